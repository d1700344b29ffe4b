-- Contract numbers of a branch: one after the highest given, without gaps or repeats, whoever
-- opens the contract (account opening or the reinvestment of a settled investment), and a
-- settlement whose rows are written out of order still holds together when it commits.
BEGIN;
SELECT plan(11);

DO $$ BEGIN
  PERFORM iproductopc('ZN1', '2101-01', '', '', '', '', '', 1, '', 'AHORRO DE RENDIMIENTOS', 1, 1, 1, 0, 0, 0, 2, 0, 0,
                      0, 0, 0, 0, '', '');
  PERFORM iproductopc('ZN2', '2102-01', '2302', '', '5102', '', '', 2, 'ZN1', 'INVERSION QUE SE REINVIERTE', 0, 1, 0, 0,
                      1, 0, 9, 0, 0, 0, 0, 90, 0, '', '');
END $$;

CREATE FUNCTION pg_temp.abre(p_numero integer, p_producto text DEFAULT 'ZN1') RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  -- Opens a contract of client 1 asking for a number (0: the next one): savings (ZN1) or a
  -- 90-day investment maturing today (ZN2), waiting for its deposit. Its number.
  IF p_producto = 'ZN1' THEN
    v_id := icontrato(1, 'ADM', p_producto, 0, 1, 'ADM', 0, p_numero, (current_date - 90)::text, (current_date - 90)::text,
                      0, 0, 0, (current_date - 90)::text, 0, 0, 0, 1);
  ELSE
    v_id := icontrato(1, 'ADM', p_producto, 0, 1, 'ADM', 0, p_numero, (current_date - 90)::text, current_date::text,
                      10000, 12, 3, (current_date - 90)::text, 0, 90, 0, 4);
  END IF;
  RETURN (SELECT nocontrato FROM contrato WHERE contratoid = v_id);
END;
$$;
CREATE FUNCTION pg_temp.maximo() RETURNS integer LANGUAGE sql AS $$ SELECT max(nocontrato) FROM contrato $$;

-- Account opening, one case after another on the same branch: what was asked, what it got.
CREATE TEMP TABLE caso (n integer, descripcion text, pedido integer, esperado integer, obtenido integer);
INSERT INTO caso (n, descripcion, pedido, esperado) VALUES
  (1, 'none asked: the one after the highest', 0, NULL),
  (2, 'a free number far above: that one', -10, NULL),
  (3, 'then none asked: the one after it', 0, NULL),
  (4, 'a number in use: the next one instead', -1, NULL);
DO $$
DECLARE
  v_c record;
  v_pedido integer;
BEGIN
  FOR v_c IN SELECT * FROM caso ORDER BY n LOOP
    -- -10: ten above the highest; -1: the highest, already in use.
    v_pedido := CASE v_c.pedido WHEN -10 THEN pg_temp.maximo() + 10 WHEN -1 THEN pg_temp.maximo() ELSE 0 END;
    UPDATE caso SET esperado = CASE WHEN v_c.pedido = -10 THEN v_pedido ELSE pg_temp.maximo() + 1 END WHERE n = v_c.n;
    UPDATE caso SET obtenido = pg_temp.abre(v_pedido) WHERE n = v_c.n;
  END LOOP;
END $$;
SELECT is(obtenido, esperado, 'contract number: ' || descripcion) FROM caso ORDER BY n;

-- A contract written without the counter (as a data load does) is never given again.
INSERT INTO contrato (sucursalid, promotor, producto, contratoorigen, clienteid, usuario, folioapertura, nocontrato, fecha,
                      vencimiento, monto, tasa, accionvencimiento, ultimopagointeres, pagosinteres, plazo, cuentaeje, estatus)
SELECT 1, 'ADM', 'ZN1', 0, 1, 'ADM', 0, pg_temp.maximo() + 1, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1;
CREATE TEMP TABLE cargado AS SELECT pg_temp.maximo() AS numero;
CREATE TEMP TABLE tras AS SELECT pg_temp.abre(0) AS numero;
SELECT is((SELECT numero FROM tras), (SELECT numero + 1 FROM cargado), 'a number loaded around the counter is skipped');

-- An opening rolled back gives its number back: the next opening takes it.
CREATE TEMP TABLE deshecho AS SELECT pg_temp.maximo() AS numero;
DO $$ BEGIN
  PERFORM pg_temp.abre(0);
  RAISE EXCEPTION 'deshecho';
EXCEPTION WHEN raise_exception THEN NULL;
END $$;
CREATE TEMP TABLE retomado AS SELECT pg_temp.abre(0) AS numero;
SELECT is((SELECT numero FROM retomado), (SELECT numero + 1 FROM deshecho), 'an opening rolled back leaves no gap');

-- A reinvestment takes the next number too, and the settlement's rows hold together.
CREATE TEMP TABLE abiertos AS SELECT pg_temp.abre(0) AS ahorro, pg_temp.abre(0, 'ZN2') AS inversion;
CREATE TEMP TABLE inversion AS
  SELECT (SELECT contratoid FROM contrato WHERE nocontrato = a.ahorro) AS ahorro,
         (SELECT contratoid FROM contrato WHERE nocontrato = a.inversion) AS id
    FROM abiertos a;
DO $$ BEGIN
  PERFORM fdeposito(utransaccionid(1), 1, 0, (SELECT ahorro FROM inversion), 'ADM', (current_date - 90)::text, 'ZN1', 100,
                    100, 'DEPOSITO');
  PERFORM fdeposito(utransaccionid(1), 1, 0, (SELECT id FROM inversion), 'ADM', (current_date - 90)::text, 'ZN2', 10000,
                    10000);
END $$;
CREATE TEMP TABLE antes AS SELECT pg_temp.maximo() AS numero;
CREATE TEMP TABLE liquidacion AS
  SELECT fretiroinversion(btrim(k.clave), c.contratoid, 'ADM', to_char(current_date, 'DD/MM/YYYY'), c.producto, c.saldo,
                          r.neto, r.isr, c.vencimiento - c.ultimopagointeres, 1) AS id
    FROM contrato c JOIN cliente k ON k.id = c.clienteid JOIN productop p ON p.clave = c.producto
   CROSS JOIN LATERAL interno.frendimientoplazo(c.sucursalid, c.saldo, c.tasa, c.vencimiento - c.ultimopagointeres,
                                                p.aplicaisr, true) r
   WHERE c.contratoid = (SELECT id FROM inversion);
SELECT is((SELECT k.nocontrato FROM liquidacioninversion l JOIN contrato k ON k.contratoid = l.destinoid
            WHERE l.liquidacionid = (SELECT id FROM liquidacion)),
          NULL, 'a reinvestment takes its number when its transaction commits, not before');
SET CONSTRAINTS contrato_toma_numero IMMEDIATE;
SELECT is((SELECT k.nocontrato FROM liquidacioninversion l JOIN contrato k ON k.contratoid = l.destinoid
            WHERE l.liquidacionid = (SELECT id FROM liquidacion)),
          (SELECT numero + 1 FROM antes), 'a reinvestment takes the one after the highest');
CREATE TEMP TABLE siguiente AS SELECT pg_temp.abre(0) AS numero;
SELECT is((SELECT numero FROM siguiente), (SELECT numero + 2 FROM antes), 'and the next opening the one after that');
SELECT results_eq($$SELECT m.tipo::text, m.contratoid, m.saldo FROM movimiento m
                     WHERE m.liquidacionid = (SELECT id FROM liquidacion) ORDER BY m.movimientoid$$,
                  $$SELECT 'LI', i.id, 0::numeric FROM inversion i
                    UNION ALL
                    SELECT 'AL', l.destinoid, k.saldo FROM liquidacioninversion l JOIN contrato k ON k.contratoid = l.destinoid
                     WHERE l.liquidacionid = (SELECT id FROM liquidacion)$$,
                  'the settlement''s movements name it, the investment and the reinvestment with its balance');
SELECT lives_ok('SET CONSTRAINTS movimiento_liquidacionid_fkey, movimiento_contratoid_fkey IMMEDIATE',
                'the movements'' references to the settlement and the reinvestment hold as they will on commit');

SELECT * FROM finish();
ROLLBACK;
