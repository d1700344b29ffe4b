-- Balances of a closed period per summary account, added up from its posting accounts when the
-- period closes, so that reading a closed period's balances is one indexed read whatever the size
-- of the chart. Dropped with the period's other kept balances when it reopens.
CREATE TABLE saldoresumen (
  periodo integer NOT NULL REFERENCES periodo (id) ON DELETE CASCADE,
  cuenta char(40) NOT NULL REFERENCES catalogo (cuenta) ON DELETE CASCADE,
  inicial numeric(16,2) NOT NULL,
  cargos numeric(16,2) NOT NULL,
  abonos numeric(16,2) NOT NULL,
  final numeric(16,2) NOT NULL,
  PRIMARY KEY (periodo, cuenta)
);

-- The periods closed before this table existed get theirs from what they kept.
SELECT interno.fguardasaldosresumen(p.id) FROM periodo p WHERE p.estatus = 0;
