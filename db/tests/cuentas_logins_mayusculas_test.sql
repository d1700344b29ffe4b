-- An account number and a login name are one whatever their case, as the other keys: the chart
-- keeps a number trimmed and in capitals, refuses it again in other letters naming it, and every
-- reader finds it however it is typed; a login name has one server role, the second spelling
-- refused naming the first. Each call as the program makes it: ADMIN logs in first.
BEGIN;
SELECT plan(29);

-- The first cell of a statement of a demo user logged in with his series, as text; the refusal's
-- message when it is refused (and then nothing of it stays).
CREATE FUNCTION pg_temp.como(p_rol text, p_serie text, p_sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v text;
  v_ruta text := current_setting('search_path');
BEGIN
  BEGIN
    EXECUTE format('SET SESSION AUTHORIZATION %I', p_rol);
    PERFORM set_config('search_path', 'public, centro', true);
    IF flogin(1, p_serie) <> 1 THEN
      RAISE EXCEPTION 'el sistema no aceptó la sesión de %', p_rol;
    END IF;
    EXECUTE format('SELECT (%s)::text', p_sql) INTO v;
    RESET SESSION AUTHORIZATION;
  EXCEPTION WHEN OTHERS THEN
    v := SQLERRM;
  END;
  PERFORM set_config('search_path', v_ruta, true);
  RETURN v;
END;
$$;
CREATE FUNCTION pg_temp.admin(p_sql text) RETURNS text LANGUAGE sql AS $$ SELECT pg_temp.como('ADMIN', 'ADM', p_sql) $$;
CREATE FUNCTION pg_temp.alta(p_funcion text, p_cuenta text) RETURNS text LANGUAGE sql AS $$
  SELECT pg_temp.admin(format($f$SELECT %s(%L, '4100', 'CUENTA DE PRUEBA', 3, 1, 1, 3, 1, current_date)$f$, p_funcion, p_cuenta));
$$;

-- The chart: one account in three spellings, for every branch and for the session's only.
CREATE TEMP TABLE alta (n integer PRIMARY KEY, caso text, resultado text);
INSERT INTO alta VALUES
  (1, 'an account in small letters for every branch', pg_temp.alta('icatalogoc', '4199-ab')),
  (2, 'the same in capitals', pg_temp.alta('icatalogoc', '4199-AB')),
  (3, 'the same mixed with blanks around it', pg_temp.alta('icatalogoc', ' 4199-Ab ')),
  (4, 'the same in the session''s branch only', pg_temp.alta('icatalogo', '4199-aB'));
SELECT is((SELECT resultado FROM alta WHERE n = 1), (SELECT count(*)::text FROM interno.fesquemassucursal()),
          'an account typed in small letters is added to every branch');
SELECT results_eq($$SELECT caso, resultado FROM alta WHERE n > 1 ORDER BY n$$,
                  $$SELECT caso, 'La cuenta 4199-AB ya existe en el catálogo' FROM alta WHERE n > 1 ORDER BY n$$,
                  'the same number in other letters is refused as that account');
SELECT is((SELECT count(*) FROM centro.catalogo WHERE upper(cuenta) = '4199-AB'), 1::bigint, 'CENTRO keeps one account');
SELECT is((SELECT count(*) FROM sur.catalogo WHERE upper(cuenta) = '4199-AB'), 1::bigint, 'SUR keeps one account');
SELECT is((SELECT string_agg(DISTINCT btrim(cuenta), ',') FROM (SELECT cuenta FROM centro.catalogo UNION ALL SELECT cuenta FROM sur.catalogo) c
            WHERE upper(cuenta) = '4199-AB'), '4199-AB', 'kept in capitals');

-- A voucher of this month posting 100.00 to it, the account typed in small letters.
CREATE FUNCTION pg_temp.asiento() RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_poliza integer := ipoliza(1, 'ADM', fperiodoid(1, extract(year FROM current_date)::integer,
                                                   extract(month FROM current_date)::integer),
                              current_date, 'D', 0, 0, 'P', 'CUENTA EN MINÚSCULAS');
BEGIN
  PERFORM imovipoliza(1, 0, v_poliza, '4199-ab', 100, 0, '', 'CARGO', 0);
  PERFORM imovipoliza(1, 0, v_poliza, '4101', 0, 100, '', 'ABONO', 0);
  RETURN v_poliza;
END;
$$;
SELECT ok(pg_temp.admin('SELECT pg_temp.asiento()') ~ '^\d+$', 'a voucher line is written to the account typed in small letters');

-- Every reader of the chart finds it by any spelling.
CREATE TEMP TABLE lector (caso text, sql text, esperado text);
INSERT INTO lector VALUES
  ('scatalogo', $$SELECT btrim(cuenta) FROM scatalogo(' 4199-ab')$$, '4199-AB'),
  ('scatalogolike by the number', $$SELECT string_agg(btrim(cuenta), ',') FROM scatalogolike('4199-a')$$, '4199-AB'),
  ('rcatalogo', $$SELECT string_agg(cuenta, ',') FROM rcatalogo('4199-ab', '4199-aB')$$, '4199-AB'),
  ('ssaldoctas', $$SELECT string_agg(cuenta, ',') FROM ssaldoctas(extract(year FROM current_date)::integer,
                                                                   extract(month FROM current_date)::integer, '4199-ab', '4199-ab', 9, 1)$$,
   '4199-AB'),
  ('sauxiliar', $$SELECT string_agg(cargo::text, ',') FROM sauxiliar(extract(year FROM current_date)::integer,
                                                                      extract(month FROM current_date)::integer, '4199-Ab', 1)$$,
   '100.00');
SELECT is(pg_temp.admin(sql), esperado, caso || ' finds the account typed in other letters') FROM lector ORDER BY caso;

-- Its writers too: a change and a checkbook by another spelling, a loan product naming it.
SELECT is(pg_temp.admin($$SELECT ucatalogoc('4199-ab', '4100', 'CUENTA CAMBIADA', 3, 1, 1, 3, 1, current_date)$$),
          (SELECT count(*)::text FROM interno.fesquemassucursal()), 'the account is changed by another spelling');
SELECT is((SELECT nombre::text FROM sur.catalogo WHERE cuenta = '4199-AB'), 'CUENTA CAMBIADA', 'in every branch');
SELECT ok(pg_temp.admin($$SELECT ichequera(1, ' 4199-aB', 'TAP-9911', 'BANCO DE PRUEBA', current_date, 0, 0, 1, 0)$$) ~ '^\d+$',
          'a checkbook names the account in other letters');
SELECT is((SELECT btrim(cuenta) FROM centro.chequera WHERE nocuenta = 'TAP-9911'), '4199-AB', 'and keeps it in capitals');
SELECT is(pg_temp.admin($$SELECT iproductoac('TCTA', '4199-ab', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
                                             1, 2, 3, 5, 1, 'AA', 2, 'PRODUCTO DE PRUEBA', 36.0, 72.0, 2, 90, 1, 0, 1, 2.5, 2, 1000.0,
                                             50000.0, 24, 1, 1, 1)$$), 'TCTA', 'a loan product names the account in small letters');
SELECT is((SELECT ctaactivovigente::text FROM public.productoa WHERE clave = 'TCTA'), '4199-AB', 'and keeps it in capitals');
SELECT is(pg_temp.admin($$SELECT dcatalogoc('4199-zz')$$), 'La cuenta 4199-zz no existe en el catálogo',
          'deleting an account that is not there is refused naming what was typed');

-- The chart refuses a number kept otherwise than in capitals.
SELECT throws_ok($$INSERT INTO centro.catalogo (cuenta, nombre, rubro, naturaleza, afectable, nivel, estatus, fecha)
                   VALUES ('4199-cd', 'X', 3, 1, 1, 3, 1, current_date)$$, '23514', NULL,
                 'the chart keeps no number in small letters');

-- Login names: one server role per name whatever its case.
CREATE TEMP TABLE login (n integer PRIMARY KEY, caso text, resultado text);
INSERT INTO login VALUES
  (1, 'a login name in small letters', pg_temp.admin(format('SELECT iusuarioenpostgres(%L, %L, ''zafre'', ''centro'')',
                                                            'zqlogin', interno.fsecretoscram('secreto1')))),
  (2, 'the same name in capitals', pg_temp.admin(format('SELECT iusuarioenpostgresc(%L, %L, ''zafre'', ''centro'')',
                                                        'ZQLOGIN', interno.fsecretoscram('secreto2')))),
  (3, 'the same name mixed with blanks around it', pg_temp.admin(format('SELECT iusuarioenpostgres(%L, %L, ''zafre'', ''centro'')',
                                                                        ' ZqLogin ', interno.fsecretoscram('secreto3')))),
  (4, 'a password set by another spelling', pg_temp.admin(format('SELECT uusuarioenpostgres(%L, %L, ''zafre'', ''centro'')',
                                                                 'ZQLOGIN', interno.fsecretoscram('secreto4'))));
SELECT is((SELECT resultado FROM login WHERE n = 1), '1', 'a login role is created');
SELECT results_eq($$SELECT caso, resultado FROM login WHERE n > 1 ORDER BY n$$,
                  $$SELECT caso, format('Ya existe en el servidor un usuario llamado "zqlogin", que sólo difiere de "%s" por mayúsculas: elija otro nombre',
                                        CASE n WHEN 3 THEN 'ZqLogin' ELSE 'ZQLOGIN' END)
                      FROM login WHERE n > 1 ORDER BY n$$,
                  'the same name in other letters is refused naming the role that has it');
SELECT is(ARRAY(SELECT rolname::text FROM pg_roles WHERE upper(rolname) = 'ZQLOGIN'), ARRAY['zqlogin'],
          'one server role for the name');
SELECT ok(pg_has_role('zqlogin', 'zafre_usuarios', 'MEMBER'), 'a user of the system');

-- So in the letters of Spanish beyond A-Z, which the server's roles, being of type name, put in
-- capitals only from A to Z: each name in small letters, then in capitals.
CREATE TEMP TABLE acento (nombre text PRIMARY KEY, otro text, primero text, segundo text);
INSERT INTO acento (nombre, otro) VALUES ('zqñu', 'ZQÑU'), ('zqéa', 'ZQÉA');
UPDATE acento SET primero = pg_temp.admin(format('SELECT iusuarioenpostgres(%L, %L, ''zafre'', ''centro'')',
                                                 nombre, interno.fsecretoscram('secreto5')));
UPDATE acento SET segundo = pg_temp.admin(format('SELECT iusuarioenpostgresc(%L, %L, ''zafre'', ''centro'')',
                                                 otro, interno.fsecretoscram('secreto6')));
SELECT results_eq($$SELECT nombre, primero, segundo FROM acento ORDER BY nombre$$,
                  $$SELECT nombre, '1', format('Ya existe en el servidor un usuario llamado "%s", que sólo difiere de "%s" por mayúsculas: elija otro nombre',
                                               nombre, otro)
                      FROM acento ORDER BY nombre$$,
                  'a name with an accent or an Ñ in capitals is refused naming the role that has it in small letters');
SELECT is(ARRAY(SELECT rolname::text FROM pg_roles WHERE upper(rolname::text COLLATE "default") IN (SELECT otro FROM acento)
                 ORDER BY rolname COLLATE "C"),
          ARRAY['zqéa', 'zqñu'], 'one server role for each name');

-- The user of one of them, granted the authorisations (316): his password set by the name in
-- capitals gives his role his modules, and logged in he grants one under his own series.
SELECT is(pg_temp.admin($$SELECT iusuario('ZQN', 1, 0, 1, '', 'zqñu', 'USUARIO CON EÑE', 0)$$), 'ZQN', 'the user''s row');
INSERT INTO permisomodulo (serie, modulo, permitido) VALUES ('ZQN', 316, 1);
SELECT pg_temp.admin(format('SELECT uusuarioenpostgres(%L, %L, ''zafre'', ''centro'')', 'ZQÑU', interno.fsecretoscram('secreto7')));
SELECT ok(pg_has_role('zqñu', interno.frolmodulo(316), 'MEMBER'), 'the role of the name in small letters holds his module');
SELECT ok(pg_temp.como('zqñu', 'ZQN', $$SELECT iautorizacion(0, 'ZQN', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'RETIRO', 0)$$) ~ '^\d+$',
          'and he grants an authorisation under his own series');

-- A writer refused for what his session holds names him by his user's row.
SELECT matches(interno.fquiensostiene(ARRAY[pg_backend_pid()]), '^el usuario \S+ \(serie ZQN, USUARIO CON EÑE\), en una transacción',
               'a writer waiting for him names him with his series and name');

SELECT * FROM finish();
ROLLBACK;
