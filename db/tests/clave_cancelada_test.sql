-- The key of an authorised loan that is cancelled: given up when nothing rests on it yet, and
-- then never drawn again nor taken by another loan; kept when a disbursement (cancelled since)
-- or an authorisation names the loan.
BEGIN;
SELECT plan(16);

\ir apoyo/folios.sql

SET LOCAL search_path = public, centro, tap;
-- A loan product posting to the demo chart, and a savings product to disburse into.
DO $$ BEGIN
  PERFORM iproductopc('ZKA', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO PRUEBA CLAVES', 1, 1, 1, 0, 0, 0, 2.0,
                      0, 0, 0, 0, 0, 0, '2101-02', '');
  PERFORM iproductoac('ZKC', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', '', '', '', '', '', '', '',
                      '', '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO PRUEBA CLAVES', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0,
                      0, 0, 0, 0, 0, 1, 1);
END $$;

-- An application authorised as the loan dialog saves it: with the next key of the product, or
-- the one given (a member's, or one drawn earlier).
CREATE FUNCTION pg_temp.autorizado(p_cliente integer, p_nosolicitud integer, p_grupo integer DEFAULT 1,
                                   p_clave text DEFAULT NULL)
RETURNS integer LANGUAGE sql AS $$
  SELECT iprestamo('ZKC', 'GES', 'ADM', p_grupo, 0, p_cliente, 2, 1, 1, 1,
                   coalesce(p_clave, fprestamosiguiente(1, 'ZKC')), 12, 36.0, 72.0, (current_date - 3)::text,
                   (current_date + 165)::text, (current_date + 11)::text, 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0,
                   '', 0.0, 1, 0, 'ADM', 1000, (current_date - 5)::text, p_nosolicitud, 4, '', '', '');
$$;
\ir apoyo/cambia_prestamo.sql
CREATE FUNCTION pg_temp.claves(p_id integer) RETURNS text LANGUAGE sql AS $$
  SELECT format('%s|%s|%s', estatus, clave, clavecancelada) FROM prestamo WHERE prestamoid = p_id;
$$;

------------------------------------------------------------------------------------------------
-- Nothing rests on the key: the cancellation empties it and it is never handed out again.

CREATE TEMP TABLE k (nombre text PRIMARY KEY, id integer);
INSERT INTO k VALUES ('A', pg_temp.autorizado(87, 990701));
SELECT is(pg_temp.claves((SELECT id FROM k WHERE nombre = 'A')), '2|ZKC000001|', 'the application is authorised with the first key');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT id FROM k WHERE nombre = 'A'), 5, '')$$,
                'cancelled with the key the dialog emptied');
SELECT is(pg_temp.claves((SELECT id FROM k WHERE nombre = 'A')), '5||ZKC000001',
          'the cancelled loan has no key, and the one it gave up is kept aside');
SELECT is(fprestamosiguiente(1, 'ZKC'), 'ZKC000002', 'the next key is drawn after the one given up, not the same again');
SELECT throws_ok($$SELECT pg_temp.autorizado(88, 990702, 1, 'ZKC000001')$$, 'P0001',
                 'El No. de Prestamo ZKC000001 ya pertenece a otro préstamo; guarde nuevamente para tomar otro número',
                 'a key drawn before the cancellation gave it up is refused to another loan');

-- A second cancelled loan: two loans without a key do not collide.
INSERT INTO k VALUES ('B', pg_temp.autorizado(88, 990703));
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT id FROM k WHERE nombre = 'B'), 5, '')$$,
                'a second authorised loan is cancelled the same way');
SELECT is((SELECT string_agg(pg_temp.claves(id), ',' ORDER BY nombre) FROM k), '5||ZKC000001,5||ZKC000002',
          'both cancelled loans are without a key, each keeping aside its own');

-- A group application: every member gives up its key, and the next application's key follows them.
INSERT INTO k SELECT 'G' || n, pg_temp.autorizado(40 + n, 990704, 2, 'ZKC000003-' || n) FROM generate_series(1, 2) n;
SELECT lives_ok($$SELECT pg_temp.cambia(id, 5, '') FROM k WHERE nombre ~ '^G'$$, 'the group application is cancelled');
SELECT is((SELECT string_agg(pg_temp.claves(id), ',' ORDER BY nombre) FROM k WHERE nombre ~ '^G'),
          '5||ZKC000003-1,5||ZKC000003-2', 'its members are without a key');
SELECT is(fprestamosiguiente(1, 'ZKC'), 'ZKC000004', 'and the next key follows the members'' keys given up');

------------------------------------------------------------------------------------------------
-- Something rests on the key: the cancellation keeps it.

-- A loan disbursed, its disbursement cancelled (it is authorised again): the folio and its
-- cancellation name the loan by its key.
INSERT INTO k VALUES
  ('D', pg_temp.autorizado(1, 990705)),
  ('CD', icontrato(1, 'ADM', 'ZKA', 0, 1, 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0,
                   current_date::text, 0, 0, 0, 1));
DO $$
DECLARE
  v_folio bigint := utransaccionid(1);
BEGIN
  PERFORM fdispersacredito(v_folio, 1, 0, (SELECT id FROM k WHERE nombre = 'CD'), 'CJ1', current_date::text, '00', 0, 0,
                           (SELECT id FROM k WHERE nombre = 'D'), 1000);
  PERFORM tap.al_confirmar_prestamos();
  PERFORM fcanceladispercion(current_date::text, 'CJ1', v_folio, 'ERROR DE CAPTURA', 'CJ1');
  PERFORM tap.al_confirmar_prestamos();
END $$;
SELECT is((SELECT estatus FROM prestamo WHERE prestamoid = (SELECT id FROM k WHERE nombre = 'D')), 2,
          'the loan whose disbursement was cancelled is authorised again');
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT id FROM k WHERE nombre = 'D'), 5, '')$$, 'and it is cancelled');
SELECT is(pg_temp.claves((SELECT id FROM k WHERE nombre = 'D')), '5|ZKC000004|',
          'it keeps the key its disbursement folio names');

-- An authorised loan a supervisor granted a rebate on.
INSERT INTO k VALUES ('R', pg_temp.autorizado(87, 990706));
INSERT INTO k VALUES ('AUT', iautorizacion((SELECT id FROM k WHERE nombre = 'R'), 'ADM', to_char(current_date, 'DD/MM/YYYY'),
                                           50, 0, 0, 'BONIFICACION', 0));
SELECT lives_ok($$SELECT pg_temp.cambia((SELECT id FROM k WHERE nombre = 'R'), 5, '')$$, 'a loan with an authorisation is cancelled');
SELECT is(pg_temp.claves((SELECT id FROM k WHERE nombre = 'R')), '5|ZKC000005|', 'it keeps the key the authorisation was granted for');

-- An authorised loan is never saved without its key.
INSERT INTO k VALUES ('S', pg_temp.autorizado(88, 990707));
SELECT throws_ok($$SELECT pg_temp.cambia((SELECT id FROM k WHERE nombre = 'S'), 2, '')$$, 'P0001',
                 'No ha especificado el No. de Prestamo', 'an authorised loan saved without its key is refused');

SELECT * FROM finish();
ROLLBACK;
