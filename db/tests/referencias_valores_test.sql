-- The values a writer receives: an id its table does not hold, a required text left empty and a
-- text longer than its column are refused with a message that names the field (and the limit, for
-- a text), and nothing is written.
BEGIN;
SELECT plan(7);

-- tap.sucursalprueba(ids…): throwaway branches whose books the session's schema keeps.
\ir apoyo/sucursal_prueba.sql
SELECT tap.sucursalprueba(9002);

-- Every function of public that takes a text, called once for each of its text arguments with
-- 10,000 letters there (the other texts empty, numbers 1, dates today, flags false), each call in
-- a subtransaction: whatever it answers, never the server's bare width error, which names no
-- field, and never a message that repeats what it was given. Generated over pg_proc: a writer
-- added later is covered without touching this file.
CREATE TEMP TABLE respuesta_larga (funcion text, argumento integer, mensaje text);
DO $$
DECLARE
  v_f record;
  v_args text;
  v_mensaje text;
BEGIN
  FOR v_f IN
    SELECT p.oid::regprocedure AS firma, p.proname, p.proargtypes::regtype[] AS tipos, a.n
      FROM pg_proc p
     CROSS JOIN LATERAL unnest(p.proargtypes::regtype[]) WITH ORDINALITY a(t, n)
     WHERE p.pronamespace = 'public'::regnamespace AND p.prokind = 'f'
       AND p.proowner = 'zafre_owner'::regrole AND p.prorettype <> 'trigger'::regtype
       AND a.t IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype)
     ORDER BY 1, 4
  LOOP
    SELECT string_agg(CASE WHEN i = v_f.n THEN 'repeat(''x'', 10000)'
                           WHEN t IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype) THEN format('''''::%s', t)
                           WHEN t = 'date'::regtype THEN 'current_date'
                           WHEN t = 'boolean'::regtype THEN 'false'
                           ELSE format('1::%s', t) END, ', ' ORDER BY i)
      INTO v_args
      FROM unnest(v_f.tipos) WITH ORDINALITY u(t, i);
    BEGIN
      EXECUTE format('SELECT %I(%s)', v_f.proname, v_args);
      v_mensaje := NULL;
      RAISE EXCEPTION USING ERRCODE = 'ZZ000';
    EXCEPTION
      WHEN SQLSTATE 'ZZ000' THEN NULL;
      WHEN OTHERS THEN v_mensaje := SQLERRM;
    END;
    INSERT INTO respuesta_larga VALUES (v_f.firma::text, v_f.n, v_mensaje);
  END LOOP;
END;
$$;
SELECT is(ARRAY(SELECT format('%s, argument %s: %s', funcion, argumento, mensaje) FROM respuesta_larga
                 WHERE mensaje ~* 'too long for type|demasiado largo para el tipo' ORDER BY 1),
          '{}'::text[], 'no function answers an over-long text with the bare width error');
SELECT is(ARRAY(SELECT format('%s, argument %s: %s…', funcion, argumento, left(mensaje, 60)) FROM respuesta_larga
                 WHERE octet_length(mensaje) > 400 ORDER BY 1),
          '{}'::text[], 'no message repeats a huge text it was given');

-- The writers of the program, each with one bad value. A case names the field the message must
-- give; what each would have written is counted before and after.
-- The file's other ids (occupations, companies, locality, place of birth) go by name, 0 unchosen.
CREATE FUNCTION pg_temp.cliente(p_estado integer, p_municipio integer, p_colonia integer,
                                p_calle text DEFAULT 'CALLE', p_nombre text DEFAULT 'REFERENCIA',
                                p_ocupacion integer DEFAULT 9, p_empresa integer DEFAULT 0,
                                p_localidad integer DEFAULT 0, p_ocupacionconyuge integer DEFAULT 0,
                                p_empresaconyuge integer DEFAULT 0, p_estadonac integer DEFAULT 0,
                                p_municipionac integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT icliente(1, 'PRU', 'USU', 1, 2, p_municipionac, p_estadonac, 1, 1, 1, 1, 1, 1, p_localidad, p_colonia,
                  p_municipio, p_estado, p_ocupacion, 2, 0, p_empresa, p_ocupacionconyuge, p_empresaconyuge,
                  0, '2030-05-10', '', p_nombre, 'TAPREF', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, '', '', '',
                  '', p_calle, '12', '', '', '', 62000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '',
                  '', '', '', '', '', 0, 0, 0, 0);
$$;
CREATE FUNCTION pg_temp.cambiacliente(p_estado integer, p_municipio integer, p_colonia integer,
                                      p_ocupacion integer DEFAULT 9, p_empresa integer DEFAULT 0,
                                      p_localidad integer DEFAULT 0, p_ocupacionconyuge integer DEFAULT 0,
                                      p_empresaconyuge integer DEFAULT 0, p_estadonac integer DEFAULT 0,
                                      p_municipionac integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
  SELECT ucliente(c.id, 1, 'PRU', 'USU', 1, 2, p_municipionac, p_estadonac, 1, 1, 1, 1, 1, 1, p_localidad, p_colonia,
                  p_municipio, p_estado, p_ocupacion, 2, 0, p_empresa, p_ocupacionconyuge, p_empresaconyuge,
                  0, '2030-05-10', '', 'REFERENCIA', 'TAPREF', 'NÚÑEZ', '', '', '', '', '1985-02-28', 45, '', '',
                  '', '', 'CALLE', '12', '', '', '', 62000, 1, '', 0, 0, 0, 0, '', '', '', '', 0, 0, 0, '', '', '', '',
                  '', '', 0, '', '', '', 0, 0, 0, 0)
    FROM cliente c WHERE c.paterno = 'TAPREF' AND c.nombre = 'BIEN';
$$;
-- The same client written well first: the bad cases differ from it in one value.
SELECT pg_temp.cliente(17, 17007, 65, 'CALLE', 'BIEN');

-- A voucher of branch 9002 in an open period with one line, and a bank movement of a checkbook:
-- the writers below would change them but for the bad value.
CREATE TEMP TABLE fijo AS SELECT pabreperiodo(9002, 2050, 3, 'TST') AS periodo;
ALTER TABLE fijo ADD COLUMN poliza integer, ADD COLUMN linea integer, ADD COLUMN chequera integer,
                 ADD COLUMN movimiento integer;
UPDATE fijo SET periodo = (SELECT id FROM fperiodoid(9002, 2050, 3));
UPDATE fijo SET poliza = ipoliza(9002, 'TST', periodo, '2050-03-10', 'D', 0, 0, 'P', 'POLIZA A MANO');
UPDATE fijo SET linea = imovipoliza(9002, periodo, poliza, '1102-01', 10, 0, 'REF', 'PARTIDA', 0);
UPDATE fijo SET chequera = ichequera(9002, '1102-01', 'TAP-REF', 'BANCO', '2050-03-01', 0, 0, 0, 0);
CREATE FUNCTION pg_temp.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;
CREATE FUNCTION pg_temp.deposito(p_referencia text, p_beneficiario text, p_cliente bigint DEFAULT 0)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer := fregistrapoliza(9002, '2050-03-10', 'I', 'DEPOSITO', 'TST',
                                      pg_temp.partidas('1102-01', '100', '0', '4302', '0', '100'));
BEGIN
  RETURN imovibanco(0, p_cliente, 0, 'TST', 0, '2050-03-10', 0, v_poliza, (SELECT chequera FROM fijo),
                    (SELECT min(id) FROM movipoliza WHERE poliza = v_poliza AND cuenta = '1102-01'), 0,
                    p_referencia, 'FICHA', p_beneficiario, 'DE');
END;
$$;
UPDATE fijo SET movimiento = pg_temp.deposito('', 'BENEFICIARIO');
CREATE FUNCTION pg_temp.cambiadeposito(p_documento text, p_contrato bigint DEFAULT 0) RETURNS integer LANGUAGE sql AS $$
  SELECT umovibanco(b.id, 0, 0, p_contrato, 'TST', 0, b.fecha, 0, b.poliza, b.chequera, b.movcargo, b.movabono, '',
                    p_documento, 'BENEFICIARIO', 'DE')
    FROM movibanco b WHERE b.id = (SELECT movimiento FROM fijo);
$$;

CREATE FUNCTION pg_temp.escrito() RETURNS bigint[] LANGUAGE sql AS $$
  SELECT ARRAY[(SELECT count(*) FROM public.listapld), (SELECT count(*) FROM cliente),
               (SELECT count(*) FROM cliente WHERE estado <> 17 OR municipio <> 17007 OR colonia <> 65),
               (SELECT count(*) FROM poliza), (SELECT count(*) FROM movipoliza), (SELECT count(*) FROM movibanco),
               (SELECT count(*) FROM public.sucursal), (SELECT count(*) FROM empresa), (SELECT count(*) FROM grupo),
               (SELECT count(*) FROM aval), (SELECT count(*) FROM garantia), (SELECT count(*) FROM beneficiario),
               (SELECT count(*) FROM public.parametropld), (SELECT count(*) FROM chequera),
               (SELECT count(*) FROM municipio), (SELECT count(*) FROM colonia), (SELECT count(*) FROM catalogo),
               (SELECT count(*) FROM movimiento), (SELECT count(*) FROM tabulacion),
               (SELECT count(*) FROM autorizacion),
               (SELECT length(concepto) FROM poliza WHERE id = (SELECT poliza FROM fijo)),
               (SELECT length(concepto) FROM movipoliza WHERE id = (SELECT linea FROM fijo)),
               (SELECT length(nodocumento) + contrato FROM movibanco WHERE id = (SELECT movimiento FROM fijo))];
$$;
CREATE TEMP TABLE antes AS SELECT pg_temp.escrito() AS cuentas;

CREATE TEMP TABLE caso (n serial, llamada text, mensaje text);
INSERT INTO caso (llamada, mensaje) VALUES
  -- Watch lists: a list given (any number), the name given and every text within its column.
  ($$SELECT ilistapld(NULL, 'TAP', 'REFERENCIA', '', '', '', '')$$,
   'No ha especificado la lista: 1 (OFAC) o cualquier otro número (PEP)'),
  ($$SELECT ilistapld(1, '  ', 'REFERENCIA', '', '', '', '')$$,
   'No ha especificado el nombre o razón social de la persona de la lista'),
  ($$SELECT ilistapld(1, repeat('N', 51), 'REFERENCIA', '', '', '', '')$$,
   'Escriba el nombre en no más de 50 caracteres: el texto escrito tiene 51'),
  ($$SELECT ilistapld(2, 'TAP', 'REFERENCIA', '', repeat('R', 15), '', '')$$,
   'Escriba el RFC en no más de 14 caracteres: el texto escrito tiene 15'),
  ($$SELECT ilistapld(2, 'TAP', 'REFERENCIA', '', '', '', repeat('A', 10000))$$,
   'Escriba el segundo alias en no más de 50 caracteres: el texto escrito tiene 10000'),
  -- The client's address: each id in its catalogue, the colonia in its municipality, the
  -- municipality in its state.
  ($$SELECT pg_temp.cliente(99, 17007, 65)$$, 'No existe el estado 99: elíjalo de la lista'),
  ($$SELECT pg_temp.cliente(17, 99999, 65)$$,
   'No existe el municipio 99999 en el catálogo de la sucursal: elíjalo de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 12345)$$,
   'No existe la colonia 12345 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17001, 65)$$,
   'La colonia CENTRO no pertenece al municipio AMACUZAC: elija de nuevo la colonia'),
  ($$SELECT pg_temp.cliente(15, 17007, 65)$$, format(
   'El municipio CUERNAVACA no pertenece al estado %s: elija de nuevo el municipio y la colonia',
   (SELECT nombreestado FROM public.estado WHERE estadoid = 15))),
  ($$SELECT pg_temp.cliente(17, 0, 65)$$,
   'La colonia CENTRO pide su municipio: elija el municipio y de nuevo la colonia'),
  ($$SELECT pg_temp.cliente(0, 17007, 65)$$,
   'El municipio CUERNAVACA pide su estado: elija el estado y de nuevo el municipio'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, repeat('C', 81))$$,
   'Escriba la calle en no más de 80 caracteres: el texto escrito tiene 81'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, 'CALLE', repeat('N', 10000))$$,
   'Escriba el nombre en no más de 80 caracteres: el texto escrito tiene 10000'),
  ($$SELECT pg_temp.cambiacliente(17, 99999, 65)$$,
   'No existe el municipio 99999 en el catálogo de la sucursal: elíjalo de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17001, 65)$$,
   'La colonia CENTRO no pertenece al municipio AMACUZAC: elija de nuevo la colonia'),
  -- The file's other ids: each one chosen in its catalogue, the municipality of birth in the state
  -- of birth; on opening and on changing the file.
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_ocupacion => 99999)$$, 'No existe la ocupación 99999: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_empresa => 99999)$$,
   'No existe la empresa 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_localidad => 99999)$$,
   'No existe la localidad 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_ocupacionconyuge => -1)$$,
   'No existe la ocupación del cónyuge -1: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_empresaconyuge => 99999)$$,
   'No existe la empresa del cónyuge 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_estadonac => 99, p_municipionac => 17007)$$,
   'No existe el estado de nacimiento 99: elíjalo de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_estadonac => 17, p_municipionac => 11)$$,
   'No existe el municipio de nacimiento 11 en el catálogo de la sucursal: elíjalo de la lista'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_estadonac => 0, p_municipionac => 17007)$$,
   'El municipio de nacimiento CUERNAVACA pide su estado: elija el estado de nacimiento y de nuevo el municipio'),
  ($$SELECT pg_temp.cliente(17, 17007, 65, p_estadonac => 15, p_municipionac => 17007)$$, format(
   'El municipio de nacimiento CUERNAVACA no pertenece al estado de nacimiento %s: elija de nuevo el municipio',
   (SELECT nombreestado FROM public.estado WHERE estadoid = 15))),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_ocupacion => 99999)$$,
   'No existe la ocupación 99999: elíjala de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_empresa => 99999)$$,
   'No existe la empresa 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_localidad => 99999)$$,
   'No existe la localidad 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_ocupacionconyuge => 99999)$$,
   'No existe la ocupación del cónyuge 99999: elíjala de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_empresaconyuge => 99999)$$,
   'No existe la empresa del cónyuge 99999 en el catálogo de la sucursal: elíjala de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_estadonac => 99)$$,
   'No existe el estado de nacimiento 99: elíjalo de la lista'),
  ($$SELECT pg_temp.cambiacliente(17, 17007, 65, p_estadonac => 15, p_municipionac => 17001)$$, format(
   'El municipio de nacimiento AMACUZAC no pertenece al estado de nacimiento %s: elija de nuevo el municipio',
   (SELECT nombreestado FROM public.estado WHERE estadoid = 15))),
  -- Vouchers and their lines.
  ($$SELECT ipoliza(9002, 'TST', periodo, '2050-03-10', 'D', 0, 0, 'P', repeat('C', 256)) FROM fijo$$,
   'Escriba el concepto de la póliza en no más de 255 caracteres: el texto escrito tiene 256'),
  ($$SELECT upoliza(poliza, 9002, 'TST', periodo, '2050-03-10', 'D', 0, 0, 'P', repeat('C', 256), 'TST') FROM fijo$$,
   'Escriba el concepto de la póliza en no más de 255 caracteres: el texto escrito tiene 256'),
  ($$SELECT ipolizamovimiento(9002, 'TST', periodo, '2050-03-10', 'E', 0, 0, 'P', repeat('C', 300)) FROM fijo$$,
   'Escriba el concepto de la póliza en no más de 255 caracteres: el texto escrito tiene 300'),
  ($$SELECT imovipoliza(9002, periodo, poliza, '1102-01', 10, 0, repeat('R', 21), 'CONCEPTO', 0) FROM fijo$$,
   'Escriba la referencia de la partida en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT umovipoliza(linea, 9002, periodo, poliza, '1102-01', 10, 0, 'REF', repeat('C', 256), 0) FROM fijo$$,
   'Escriba el concepto de la partida en no más de 255 caracteres: el texto escrito tiene 256'),
  -- Bank movements: references, documents and beneficiaries within their columns; the client and
  -- the contract, when given, must exist.
  ($$SELECT pg_temp.deposito(repeat('R', 21), 'BENEFICIARIO')$$,
   'Escriba la referencia del movimiento en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT pg_temp.deposito('', repeat('B', 101))$$,
   'Escriba el beneficiario en no más de 100 caracteres: el texto escrito tiene 101'),
  ($$SELECT pg_temp.cambiadeposito(repeat('D', 21))$$,
   'Escriba el número de documento en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT pg_temp.deposito('', 'BENEFICIARIO', 2147483647)$$, 'No existe el cliente 2147483647'),
  ($$SELECT pg_temp.cambiadeposito('FICHA', 2147483647)$$, 'No existe el contrato 2147483647'),
  -- Branches: texts within their columns, the address in the branch's own catalogues.
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', repeat('C', 81), '1', '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$,
   'Escriba la calle en no más de 80 caracteres: el texto escrito tiene 81'),
  ($$SELECT isucursalc(17, 99999, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$,
   'No existe el municipio 99999 en el catálogo de la sucursal: elíjalo de la lista'),
  ($$SELECT usucursalc(s.id, 17, 17001, 65, 1, s.nombre, s.host, s.basedatos, s.esquema, s.calle, s.noexterior,
                       s.nointerior, s.cp, s.razonsocial, s.rfc, s.gerente, s.contador, s.homoclave, 1, 1, 0, 0, 0, 0,
                       0, 0, '', 0) FROM public.sucursal s WHERE s.clave = 'CENTRO'$$,
   'La colonia CENTRO no pertenece al municipio AMACUZAC: elija de nuevo la colonia'),
  -- Branches: every text the branch form requires, on registration and on change.
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', ' ', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado el servidor'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', '', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado la base de datos'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', '', '1', '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado la calle'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', NULL, '', 62000,
                       'R', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado el número exterior'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       '', 'RFC', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado la razón social'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', '  ', 'G', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado el RFC'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', 'RFC', '', 'C', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado el nombre del gerente'),
  ($$SELECT isucursalc(17, 17007, 65, 1, 'TAP REF', 'localhost', 'zafre', 'tap_ref', 'CALLE', '1', '', 62000,
                       'R', 'RFC', 'G', '', 'TRF', 1, 1, 0, 0, 0, 0, 0, 0, '', 0)$$, 'No ha especificado el nombre del contador'),
  ($$SELECT usucursalc(s.id, 17, 17007, 65, 1, s.nombre, '', s.basedatos, s.esquema, s.calle, s.noexterior,
                       s.nointerior, s.cp, s.razonsocial, s.rfc, s.gerente, s.contador, s.homoclave, 1, 1, 0, 0, 0, 0,
                       0, 0, '', 0) FROM public.sucursal s WHERE s.clave = 'CENTRO'$$, 'No ha especificado el servidor'),
  ($$SELECT usucursalc(s.id, 17, 17007, 65, 1, s.nombre, s.host, s.basedatos, s.esquema, s.calle, ' ',
                       s.nointerior, s.cp, s.razonsocial, s.rfc, s.gerente, s.contador, s.homoclave, 1, 1, 0, 0, 0, 0,
                       0, 0, '', 0) FROM public.sucursal s WHERE s.clave = 'CENTRO'$$, 'No ha especificado el número exterior'),
  ($$SELECT usucursalc(s.id, 17, 17007, 65, 1, s.nombre, s.host, s.basedatos, s.esquema, s.calle, s.noexterior,
                       s.nointerior, s.cp, s.razonsocial, NULL, s.gerente, s.contador, s.homoclave, 1, 1, 0, 0, 0, 0,
                       0, 0, '', 0) FROM public.sucursal s WHERE s.clave = 'CENTRO'$$, 'No ha especificado el RFC'),
  ($$SELECT usucursalc(s.id, 17, 17007, 65, 1, s.nombre, s.host, s.basedatos, s.esquema, s.calle, s.noexterior,
                       s.nointerior, s.cp, s.razonsocial, s.rfc, s.gerente, '', s.homoclave, 1, 1, 0, 0, 0, 0,
                       0, 0, '', 0) FROM public.sucursal s WHERE s.clave = 'CENTRO'$$, 'No ha especificado el nombre del contador'),
  -- The rest of the writers with texts.
  ($$SELECT iempresa(17, 17007, 65, repeat('E', 101), 'CALLE', '1', '', '', '', 62000)$$,
   'Escriba el nombre de la empresa en no más de 100 caracteres: el texto escrito tiene 101'),
  ($$SELECT igrupo(1, repeat('G', 51), 5, '10:00')$$,
   'Escriba el nombre del grupo en no más de 50 caracteres: el texto escrito tiene 51'),
  ($$SELECT ugrupo(1, 1, 'GRUPO', 5, '10:00 h')$$,
   'Escriba la hora de pago en no más de 5 caracteres: el texto escrito tiene 7'),
  ($$SELECT iaval(1, 1, 0, 1, 'AVAL', 'PATERNO', '', 'CALLE', '1', '', '', '', 65, '', '', '', '', 0, 0, '', '', 0, 0, 0,
                  repeat('O', 255), '', '', '', '')$$,
   'Escriba las observaciones en no más de 254 caracteres: el texto escrito tiene 255'),
  ($$SELECT iaval(1, 1, 0, 1, 'AVAL', 'PATERNO', '', 'CALLE', '1', '', '', '', 12345, '', '', '', '', 0, 0, '', '', 0, 0, 0,
                  '', '', '', '', '')$$,
   'No existe la colonia 12345'),
  ($$SELECT igarantia(1, 1, 0, 1, 'PROPIETARIO', repeat('U', 121), '', '', 0, 1, '', 0, 0, 0, '', '', '', '2030-01-01',
                      '2030-01-01')$$,
   'Escriba la ubicación en no más de 120 caracteres: el texto escrito tiene 121'),
  ($$SELECT igarantia(1, 1, 2147483647, 1, 'PROPIETARIO', '', '', '', 0, 1, '', 0, 0, 0, '', '', '', '2030-01-01',
                      '2030-01-01')$$,
   'No existe el contrato 2147483647'),
  ($$SELECT ibeneficiario(1, 'NOMBRE', 'PATERNO', repeat('M', 21), 50, 'HIJO')$$,
   'Escriba el apellido materno del beneficiario en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT ibeneficiario(1, 'NOMBRE', 'PATERNO', '', 50, repeat('P', 21))$$,
   'Escriba el parentesco del beneficiario en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT iparametropld('ORG', repeat('N', 81), '', '', '', '', 0, '')$$,
   'Escriba el nombre del agente en no más de 80 caracteres: el texto escrito tiene 81'),
  ($$SELECT ichequera(1, '1102', repeat('9', 31), 'BANCO', current_date, 0, 0, 1, 0)$$,
   'Escriba el número de cuenta bancaria en no más de 30 caracteres: el texto escrito tiene 31'),
  ($$SELECT icatalogo('9999-99', '', repeat('N', 121), 1, 1, 1, 3, 1, current_date)$$,
   'Escriba el nombre de la cuenta en no más de 120 caracteres: el texto escrito tiene 121'),
  ($$SELECT imunicipio(17, repeat('M', 81))$$,
   'Escriba el nombre del municipio en no más de 80 caracteres: el texto escrito tiene 81'),
  ($$SELECT icolonia(9, 17007, repeat('C', 81), 62000)$$,
   'Escriba el nombre de la colonia en no más de 80 caracteres: el texto escrito tiene 81'),
  -- The cash desk: the concept of a deposit, a withdrawal and a cancellation, a withdrawal's key, a count line's texts,
  -- the reason of an authorisation.
  ($$SELECT fdeposito(1, 1, 0, 1, 'TST', '2050-03-10', 'AH', 100, 100, repeat('C', 256))$$,
   'Escriba el concepto del depósito en no más de 255 caracteres: el texto escrito tiene 256'),
  ($$SELECT fretiro(1, 1, 0, 1, 'TST', '2050-03-10', 'AH', 100, 100, repeat('C', 256))$$,
   'Escriba el concepto del retiro en no más de 255 caracteres: el texto escrito tiene 256'),
  ($$SELECT fretiro(1, 1, 0, 1, 'TST', '2050-03-10', 'AH', 100, 100, '', repeat('K', 11))$$,
   'Escriba la clave de autorización en no más de 10 caracteres: el texto escrito tiene 11'),
  ($$SELECT fcancelafolio('2050-03-10', 'TST', 1, repeat('C', 121), 'TST')$$,
   'Escriba el concepto de la cancelación en no más de 120 caracteres: el texto escrito tiene 121'),
  ($$SELECT itabulacion(1, 1, 1, 100, 100, '', repeat('T', 21), '', 1)$$,
   'Escriba el segundo texto en no más de 20 caracteres: el texto escrito tiene 21'),
  ($$SELECT iautorizacion(0, 'TST', '10/03/2050', 0, 0, 1, repeat('M', 24), 0)$$,
   'Escriba el motivo en no más de 23 caracteres: el texto escrito tiene 24');

CREATE FUNCTION pg_temp.respuesta(p_llamada text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  -- What a call answers: its error's message, or 'escribió' when it went through.
  EXECUTE p_llamada;
  RETURN 'escribió';
EXCEPTION
  WHEN OTHERS THEN RETURN SQLERRM;
END;
$$;
SELECT is(ARRAY(SELECT format('%s: %s', c.n, r.respuesta) FROM caso c
                 CROSS JOIN LATERAL (SELECT pg_temp.respuesta(c.llamada) AS respuesta) r
                 WHERE r.respuesta IS DISTINCT FROM c.mensaje ORDER BY c.n),
          '{}'::text[], 'each writer refuses the bad value with the field (and its limit) named');
SELECT is(pg_temp.escrito(), (SELECT cuentas FROM antes), 'and none of them wrote anything');

-- The well-formed twins of a few cases go through: the refusals above come from the value alone.
SELECT is(pg_temp.respuesta($$SELECT ilistapld(2, repeat('N', 50), 'REFERENCIA', '', repeat('R', 14), '', repeat('A', 50))$$),
          'escribió', 'a watch-list entry at every limit is written');
SELECT is(ARRAY[pg_temp.respuesta($$SELECT pg_temp.cliente(17, 17007, 65, repeat('C', 80), 'OTRO')$$),
                pg_temp.respuesta($$SELECT pg_temp.cliente(0, 0, 0)$$)],
          ARRAY['escribió', 'escribió'], 'a client at the street''s limit, or without an address, is written');
SELECT is(ARRAY[pg_temp.respuesta($$SELECT pg_temp.cliente(17, 17007, 65, 'CALLE', 'IDS', 21, 5, 20, 1, 1, 17, 17001)$$),
                pg_temp.respuesta($$SELECT pg_temp.cambiacliente(17, 17007, 65, 21, 5, 20, 1, 1, 17, 17001)$$)],
          ARRAY['escribió', 'escribió'], 'a client whose occupations, companies, locality and birthplace exist is written');

SELECT * FROM finish();
ROLLBACK;
