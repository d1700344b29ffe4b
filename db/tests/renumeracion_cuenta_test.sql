-- The renumbering of one ledger account, by the database superuser: the account takes its new
-- number (in capitals) with every row of its branch that names it (its subaccounts, voucher
-- lines, balances, checkbook, cash parameters, the branch's users) and with the rows every branch
-- shares when no other branch has that number; no amount moves. A branch or an account that is
-- not there, a number another account has in any case, a blank in the number, and shared rows
-- another branch also reads by that number are refused; no user of the system reaches it. A
-- branch of the test's own, so that its tables are locked by nobody else.
BEGIN;
SELECT plan(16);

SET LOCAL ROLE zafre_owner;
SELECT interno.fcreaesquemasucursal('prueba_renum');
RESET ROLE;
INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)
OVERRIDING SYSTEM VALUE SELECT 9101, estado, municipio, colonia, 'RENUM', 'prueba_renum', 'RN' FROM public.sucursal WHERE id = 1;

-- A bank account with a subaccount, a voucher with a line on it, its checkbook; the branch's cash
-- account, a user of the branch and one of CENTRO, and a loan product that post to it.
INSERT INTO prueba_renum.catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
VALUES ('1199-RN', '1100', 'BANCO RN', 0, 0, 0, 3), ('1199-RN-01', '1199-RN', 'BANCO RN UNO', 0, 0, 1, 4);
INSERT INTO prueba_renum.periodo (sucursal, ejercicio, periodo, fechainicio, fechafin)
VALUES (9101, 2030, 1, '2030-01-01', '2030-01-31');
INSERT INTO prueba_renum.saldo (periodo, cuenta, inicial, cargos, abonos, final)
SELECT id, '1199-RN-01', 10, 0, 0, 10 FROM prueba_renum.periodo;
INSERT INTO prueba_renum.chequera (sucursal, cuenta, nocuenta, banco, fechainicio)
VALUES (9101, '1199-RN-01', 'RN-1', 'BANCO', '2030-01-01');
INSERT INTO prueba_renum.poliza (sucursal, serie, periodo, fecha, tipo, numero, concepto)
SELECT 9101, 'ZRN', id, '2030-01-05', 'D', 1, 'DEPÓSITO' FROM prueba_renum.periodo;
INSERT INTO prueba_renum.movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono)
SELECT 9101, z.periodo, z.id, c.cuenta, c.cargo, c.abono
  FROM prueba_renum.poliza z, (VALUES ('1199-RN-01', 50.00, 0.00), ('4101', 0.00, 50.00)) c(cuenta, cargo, abono);
UPDATE prueba_renum.parametrocaja SET cuentacaja = '1199-RN-01';
INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre, cuenta)
VALUES ('ZRN', 9101, 3, 'TAP_RN', 'DE LA SUCURSAL', '1199-RN-01'), ('ZRO', 1, 3, 'TAP_RO', 'DE CENTRO', '1199-RN-01');
INSERT INTO public.productoa (clave, finalidad, tipotablaamortizacion, descripcion, clasificacion, ctaactivovigente)
VALUES ('ZRN', 1, 2, 'RENUMERACIÓN', 1, '1199-RN-01');
-- The voucher's checks that wait for the commit run now: the renumbering finds nothing pending.
SET CONSTRAINTS ALL IMMEDIATE;

-- What names the account: lines, balances, checkbook, cash account, users, product.
CREATE FUNCTION pg_temp.nombran(p_cuenta text) RETURNS text LANGUAGE sql AS $$
  SELECT concat_ws(' / ',
    (SELECT count(*) || ' ' || coalesce(sum(cargo), 0) || ' ' || coalesce(sum(abono), 0) FROM prueba_renum.movipoliza WHERE btrim(cuenta) = p_cuenta),
    (SELECT count(*) || ' ' || coalesce(sum(final), 0) FROM prueba_renum.saldo WHERE btrim(cuenta) = p_cuenta),
    (SELECT count(*) FROM prueba_renum.chequera WHERE btrim(cuenta) = p_cuenta),
    (SELECT count(*) FROM prueba_renum.parametrocaja WHERE cuentacaja = p_cuenta),
    (SELECT coalesce(string_agg(usuarioid, ',' ORDER BY usuarioid), '') FROM public.usuario WHERE cuenta = p_cuenta AND sucursal = 9101),
    (SELECT coalesce(string_agg(clave, ','), '') FROM public.productoa WHERE ctaactivovigente = p_cuenta));
$$;
CREATE TEMP TABLE antes AS SELECT pg_temp.nombran('1199-RN-01') AS filas;
SELECT is((SELECT filas FROM antes), '1 50.00 0.00 / 1 10.00 / 1 / 1 / TAP_RN / ZRN', 'the account of the test is named by rows of every kind');

-- The parent first, typed in small letters: its subaccount follows it.
SELECT ok(interno.frenumeracuenta('Prueba_Renum', '1199-RN', ' 1199-rx ') > 0, 'the parent account is renumbered');
SELECT is((SELECT string_agg(btrim(cuenta) || '<' || btrim(cuentapadre), ',' ORDER BY cuenta) FROM prueba_renum.catalogo
            WHERE cuenta LIKE '1199-R%'),
          '1199-RN-01<1199-RX,1199-RX<1100', 'under its number in capitals, its subaccount under it');

SELECT ok(interno.frenumeracuenta('prueba_renum', '1199-RN-01', '1199-RX-01') > 0, 'the subaccount is renumbered');
SELECT is(pg_temp.nombran('1199-RX-01'), (SELECT filas FROM antes),
          'every line, balance, checkbook, cash account, user and product that named it names the new number, no amount moved');
SELECT is(pg_temp.nombran('1199-RN-01') || ' / ' || (SELECT cuenta FROM public.usuario WHERE usuarioid = 'TAP_RO'),
          '0 0 0 / 0 0 / 0 / 0 /  /  / 1199-RN-01', 'nothing of the branch names the old one; a user of CENTRO keeps it');
SELECT is((SELECT count(*)::integer FROM prueba_renum.catalogo WHERE btrim(cuenta) = '1199-RX-01' AND afectable = 1
             AND nombre = 'BANCO RN UNO'), 1, 'the account keeps its name and kind');

-- The refusals, each with what to do.
SELECT throws_ok($$SELECT interno.frenumeracuenta('noexiste', '1199-RX-01', '1199-RY')$$, 'P0001',
                 'La sucursal "noexiste" no existe: dé el esquema de la sucursal (por ejemplo centro)',
                 'a branch that is not there is refused');
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-rx-01', '1199-RY')$$, 'P0001',
                 'La cuenta "1199-rx-01" no está en el catálogo de la sucursal PRUEBA_RENUM: escríbala como está en el catálogo, con sus mayúsculas y minúsculas',
                 'an account is found only as the chart has it');
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '4101')$$, 'P0001',
                 'El catálogo de la sucursal PRUEBA_RENUM ya tiene la cuenta "4101": elija para "1199-RX-01" un número que no tenga ninguna otra cuenta',
                 'a number another account has is refused');
INSERT INTO prueba_renum.catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
VALUES ('1199-RZ', '1100', 'OTRO BANCO', 0, 0, 1, 3);
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '1199-rz')$$, 'P0001',
                 'El catálogo de la sucursal PRUEBA_RENUM ya tiene la cuenta "1199-RZ": elija para "1199-RX-01" un número que no tenga ninguna otra cuenta',
                 'and so is one typed in another case');
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '1199 RY')$$, 'P0001',
                 'El número nuevo "1199 RY" no es válido: escriba de 1 a 40 caracteres sin espacios',
                 'a number with a blank inside is refused');
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '1199-rx-01')$$, 'P0001',
                 'La cuenta "1199-RX-01" ya tiene ese número: escriba el número nuevo',
                 'the same number is no renumbering');
-- CENTRO has the number too, and the product that every branch shares names it: renumbering it
-- for one branch would take it from the other.
INSERT INTO centro.catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
VALUES ('1199-RX-01', '1100', 'BANCO RX DE CENTRO', 0, 0, 1, 3);
SELECT throws_ok($$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '1199-RY')$$, 'P0001',
                 'La cuenta "1199-RX-01" la nombran productoa.ctaactivovigente, que comparten todas las sucursales, y también está en el catálogo de CENTRO: no puede renumerarse sólo en la sucursal PRUEBA_RENUM; renumere en su lugar la otra cuenta con la que choca',
                 'shared rows another branch reads by that number are refused');
SELECT is(pg_temp.nombran('1199-RX-01'), (SELECT filas FROM antes), 'and nothing was changed by any refusal');

-- No user of the system reaches it, whatever modules it holds: the administrator of the demo,
-- logged in as the program does.
CREATE FUNCTION pg_temp.como(p_usuario text, p_serie text, p_sql text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_resultado text;
  v_ruta text := current_setting('search_path');
BEGIN
  EXECUTE format('SET SESSION AUTHORIZATION %I', p_usuario);
  BEGIN
    PERFORM set_config('search_path', 'public, centro', true);
    IF public.flogin(1, p_serie) <> 1 THEN
      RAISE EXCEPTION 'el login de % no entró', p_usuario;
    END IF;
    EXECUTE p_sql INTO v_resultado;
  EXCEPTION WHEN OTHERS THEN
    v_resultado := SQLERRM;
  END;
  RESET SESSION AUTHORIZATION;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v_resultado;
END;
$$;
SELECT is(pg_temp.como('ADMIN', 'ADM', $$SELECT interno.frenumeracuenta('prueba_renum', '1199-RX-01', '1199-RY')::text$$),
          'permission denied for schema interno', 'the administrator of the system cannot call it');

SELECT * FROM finish();
ROLLBACK;
