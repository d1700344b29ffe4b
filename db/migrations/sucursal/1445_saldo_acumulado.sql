-- What each closed period's fiscal year has moved per account up to and including it (posting
-- accounts and the summary accounts' totals), written by the period's close after its balances and
-- dropped with them when it reopens: the general ledger and the entity statement of a closed month
-- read one period's figures instead of adding up every month of its year.
CREATE TABLE saldoacumulado (
  periodo integer NOT NULL REFERENCES periodo (id) ON DELETE CASCADE,
  cuenta char(40) NOT NULL REFERENCES catalogo (cuenta) ON DELETE CASCADE,
  cargos numeric(16,2) NOT NULL,
  abonos numeric(16,2) NOT NULL,
  PRIMARY KEY (periodo, cuenta)
);

-- The periods closed before this table existed, each after the one before it.
DO $$
DECLARE
  v_id integer;
BEGIN
  FOR v_id IN SELECT p.id FROM periodo p WHERE p.estatus = 0 ORDER BY p.sucursal, p.clave LOOP
    PERFORM interno.fguardasaldoacumulado(v_id);
  END LOOP;
END;
$$;
