-- A synthetic branch, GRANDE (schema grande), at a chosen scale, for the benchmarks: clients in
-- groups, savings contracts with three years of movements under their cash-desk folios, loans
-- with schedules computed by the loan engine and their payments, the books of 36 periods (the
-- folios' daily vouchers and the branch's other vouchers) with the first 35 closed through the
-- server, the address catalogues, the chart of accounts, users with their access log, and the
-- other branches of a large institution. Run by bench/gen as the server's superuser:
--   psql -v escala=1 -v semilla=1 -f bench/gen.sql
-- Everything derives from (semilla, row number) through a hash, so one seed and scale always
-- give the same branch. Rows are written set-based with the commit-time checks left out
-- (replica role): what is written is whole by construction (every voucher balances, every
-- balance is the sum of its movements, every paid amount is within what is owed).
\set ON_ERROR_STOP 1
\timing off
SET client_min_messages = warning;
SET work_mem = '512MB';
SET maintenance_work_mem = '1GB';
SET max_parallel_workers_per_gather = 2;

-- The window of the data: 36 months ending on the last day of November 2026.
\set inicio '''2023-12-01'''
\set fin '''2026-11-30'''

SELECT greatest(round(200000 * :escala), 20)::int AS nclientes,
       greatest(round(20000 * :escala), 2)::int AS ngrupos,
       greatest(round(300000 * :escala), 30)::int AS ncontratos,
       greatest(round(5000000 * :escala), 300)::int AS nmovimientos,
       greatest(round(60000 * :escala), 10)::int AS nprestamos,
       greatest(round(1000000 * :escala), 200)::int AS nlineas,
       greatest(round(3000 * :escala), 150)::int AS ncuentas,
       greatest(round(2500 * :escala), 40)::int AS nmunicipios,
       greatest(round(30000 * :escala), 100)::int AS ncolonias,
       greatest(round(500 * :escala), 12)::int AS nusuarios,
       greatest(round(49 * :escala), 1)::int AS nsucursales,
       least(greatest(round(200 * :escala), 6), 198)::int AS nproductos \gset

-- A number in [0, 1) drawn from the seed, a row's number and a column's tag.
SELECT format($f$CREATE FUNCTION pg_temp.az(n bigint, k integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
  'SELECT (hashint8extended(n * 1009 + k, %s) & 2147483647)::float8 / 2147483648'$f$, :semilla) \gexec
-- An element of an array chosen by az.
CREATE FUNCTION pg_temp.elige(a text[], n bigint, k integer) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
  'SELECT a[1 + floor(pg_temp.az(n, k) * array_length(a, 1))::int]';
-- The series of the n-th generated user: G and two base-36 digits.
CREATE FUNCTION pg_temp.serie(n integer) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
  'SELECT ''G'' || substr(''0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'', n / 36 + 1, 1)
                || substr(''0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'', n % 36 + 1, 1)';

\echo 'gen: sucursales'
-- A previous generated institution is removed whole, a schema per transaction.
SELECT format('DROP SCHEMA IF EXISTS %I CASCADE', esquema)
  FROM public.sucursal WHERE clave = 'GRANDE' OR clave LIKE 'RAMA\_%' \gexec
CREATE TEMP TABLE gviejas AS SELECT id FROM public.sucursal WHERE clave = 'GRANDE' OR clave LIKE 'RAMA\_%';
DELETE FROM public.logacceso WHERE sucursal IN (SELECT id FROM gviejas);
DELETE FROM public.permisomodulo WHERE serie IN (SELECT serie FROM public.usuario WHERE sucursal IN (SELECT id FROM gviejas));
DELETE FROM public.usuario WHERE sucursal IN (SELECT id FROM gviejas);
DELETE FROM public.sucursal WHERE id IN (SELECT id FROM gviejas);
DELETE FROM public.productop WHERE clave ~ '^G[A-Z][0-9]{2}$';
DELETE FROM public.productoa WHERE clave ~ '^G[A-Z][0-9]{2}$';

SELECT isucursalc(17, 17007, 65, 1, 'GRANDE', 'localhost', current_database(), 'grande',
  'AV. PLAN DE AYALA', '1200', '', 62290, 'CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.', 'CPZ0503158K2',
  'ANA SOFÍA BENÍTEZ NÚÑEZ', 'RAÚL ORDÓÑEZ PEÑA', 'GRA', 3, 3, 0.15, 16.0, 3.0, 189222.00, 15000.00, 500.00,
  'ESTE COMPROBANTE ES VÁLIDO ÚNICAMENTE CON EL SELLO Y LA FIRMA DEL CAJERO', 20000.00) AS sucursal \gset
-- The institution's other branches, each with its own schema (created one per transaction).
\o /dev/null
SELECT format('SELECT isucursalc(17, 17007, 65, %s, %L, ''localhost'', current_database(), %L, ''CALLE PRINCIPAL'', %L, '''', %s, ''CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.'', ''CPZ0503158K2'', ''GERENTE DE SUCURSAL'', ''CONTADOR DE SUCURSAL'', %L, 1, 1, 0.15, 16.0, 3.0, 0, 0, 500, '''', 10000)',
              1 + k % 5, 'SUCURSAL ' || lpad(k::text, 2, '0'), 'rama_' || lpad(k::text, 2, '0'),
              k::text, 62000 + k, 'R' || lpad(k::text, 2, '0'))
  FROM generate_series(1, :nsucursales) k \gexec
\o

SET search_path = grande, public;
SET session_replication_role = replica;

\echo 'gen: catálogo de cuentas'
-- Posting accounts below the summary accounts of the branch's chart, up to the chosen count.
WITH padres AS (
  SELECT c.cuenta, c.nombre, c.rubro, c.naturaleza, c.nivel, row_number() OVER (ORDER BY c.cuenta) - 1 AS i,
         count(*) OVER () AS n
    FROM catalogo c WHERE c.afectable = 0 AND c.rubro <= 4 AND c.cuentapadre IS NOT NULL
), faltan AS (SELECT greatest(:ncuentas - (SELECT count(*) FROM catalogo), 0) AS n)
INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel, fecha)
SELECT rtrim(p.cuenta) || '-' || lpad((k / p.n + 1)::text, 3, '0'), p.cuenta,
       left(p.nombre || ' ' || pg_temp.elige(ARRAY['SUCURSAL CENTRO', 'ZONA NORTE', 'ZONA SUR', 'OFICINA MATRIZ',
            'MÓDULO TEPOZTLÁN', 'MÓDULO CUAUTLA', 'MÓDULO JIUTEPEC', 'CONVENIO ESPECIAL', 'OTROS'], k, 1) || ' '
            || (k / p.n + 1), 120),
       p.rubro, p.naturaleza, 1, p.nivel + 1, :inicio::date
  FROM generate_series(0, (SELECT n FROM faltan) - 1) k
  JOIN padres p ON p.i = k % p.n;

\echo 'gen: municipios y colonias'
INSERT INTO municipio (estadoid, nombremunicipio)
SELECT CASE WHEN k % 4 = 0 THEN 17 ELSE 1 + (k * 11) % 32 END,
       pg_temp.elige(ARRAY['SAN JUAN', 'SANTA MARÍA', 'SAN MIGUEL', 'SANTIAGO', 'SAN PEDRO', 'SAN ANDRÉS',
                           'SANTO TOMÁS', 'VILLA DE', 'SAN JOSÉ', 'SAN MARTÍN', 'SAN NICOLÁS', 'SANTA CRUZ'], k, 1)
       || ' ' || pg_temp.elige(ARRAY['TEPEYAC', 'ATLÁN', 'ZAPOTITLÁN', 'COATEPEC', 'TLALTIZAPÁN', 'OCOTLÁN',
                                   'XOCHITEPEC', 'AMATLÁN', 'TLAQUILTENANGO', 'CHALCATZINGO', 'ACATLÁN', 'TEPALCINGO',
                                   'ZACUALPAN', 'TETELA', 'HUITZILAC', 'MAZATEPEC', 'TEMIXCO', 'JANTETELCO'], k, 2)
       || CASE WHEN k >= 216 THEN ' ' || (k / 216 + 1) ELSE '' END
  FROM generate_series(0, greatest(:nmunicipios - (SELECT count(*) FROM municipio), 0) - 1) k;

CREATE TEMP TABLE gmun AS SELECT municipioid, estadoid, row_number() OVER (ORDER BY municipioid) - 1 AS i FROM municipio;
INSERT INTO colonia (tipo, municipioid, nombrecolonia, codigopostal)
SELECT pg_temp.elige(ARRAY['9', '9', '9', '18', '2', '27', '11'], k, 3)::int, m.municipioid,
       pg_temp.elige(ARRAY['CENTRO', 'EL CALVARIO', 'LA JOYA', 'LOS PINOS', 'EL MIRADOR', 'LAS PALMAS',
                           'LÁZARO CÁRDENAS', 'EMILIANO ZAPATA', 'AMPLIACIÓN', 'LA PEÑA', 'EL ROCÍO',
                           'SAN ISIDRO', 'LAS FLORES', 'BUENAVISTA', 'LA CAÑADA', 'LOMAS DE CORTÉS'], k, 1)
       || ' ' || (k / 16 + 1),
       1000 + (m.estadoid * 2900 + (k * 37) % 2900) % 98000
  FROM generate_series(0, greatest(:ncolonias - (SELECT count(*) FROM colonia), 0) - 1) k
  JOIN gmun m ON m.i = floor(pg_temp.az(k, 2) * (SELECT count(*) FROM gmun))::bigint;
CREATE TEMP TABLE gcol AS SELECT coloniaid, municipioid, codigopostal, row_number() OVER (ORDER BY coloniaid) - 1 AS i
  FROM colonia;

\echo 'gen: usuarios y bitácora de accesos'
-- Users of the branch by department (promoters, tellers, collectors, accountants…); GZZ is the
-- administrator the benchmarks log in as (a real login role with every module).
INSERT INTO public.usuario (serie, sucursal, cliente, departamento, cuenta, usuarioid, nombre, folio)
SELECT pg_temp.serie(k), :sucursal, 0, (ARRAY[2, 2, 3, 3, 8, 5, 6, 4, 1, 7, 9])[1 + k % 11], '1101-01',
       'gen_' || lower(pg_temp.serie(k)),
       pg_temp.elige(ARRAY['MARÍA', 'JOSÉ', 'GUADALUPE', 'JESÚS', 'VERÓNICA', 'RAÚL', 'MÓNICA', 'HÉCTOR',
                           'SOFÍA', 'ÓSCAR', 'LUCÍA', 'TOMÁS'], k, 1) || ' '
       || pg_temp.elige(ARRAY['HERNÁNDEZ', 'GARCÍA', 'MARTÍNEZ', 'LÓPEZ', 'PÉREZ', 'SÁNCHEZ', 'NÚÑEZ', 'IBÁÑEZ',
                              'ORDÓÑEZ', 'MÉNDEZ', 'GUTIÉRREZ', 'CASTAÑEDA'], k, 2) || ' '
       || pg_temp.elige(ARRAY['RÍOS', 'PEÑA', 'YÁÑEZ', 'DÍAZ', 'CRUZ', 'FLORES', 'CHÁVEZ', 'BENÍTEZ'], k, 3),
       0
  FROM generate_series(0, :nusuarios - 1) k;
RESET session_replication_role;
SELECT uusuarioenpostgres('GRANDE', interno.fsecretoscram('zafre-grande'), current_database(), 'grande') \gset
SELECT iusuario('GZZ', :sucursal, 0, 1, '1101-01', 'GRANDE', 'ADMINISTRADOR DE LA SUCURSAL GRANDE', 0) \gset
SET session_replication_role = replica;
INSERT INTO public.permisomodulo (serie, modulo, permitido)
SELECT u.serie, m.id, CASE WHEN u.serie = 'GZZ' OR m.departamento IN (11, u.departamento) THEN 1 ELSE 0 END
  FROM public.usuario u CROSS JOIN public.modulo m
 WHERE u.sucursal = :sucursal
ON CONFLICT (serie, modulo) DO UPDATE SET permitido = excluded.permitido;
-- Written with the triggers off: the login roles take the roles of their modules here.
SELECT interno.fsincronizamodulos(u.usuarioid) FROM public.usuario u WHERE u.sucursal = :sucursal;

CREATE TEMP TABLE gusu AS
SELECT serie, usuarioid, departamento, row_number() OVER (ORDER BY serie) - 1 AS i,
       row_number() OVER (PARTITION BY departamento ORDER BY serie) - 1 AS j
  FROM public.usuario WHERE sucursal = :sucursal AND serie <> 'GZZ';
CREATE TEMP TABLE gdep AS SELECT departamento, array_agg(serie ORDER BY serie) AS series FROM gusu GROUP BY departamento;

-- Most users open a session on most working days; one attempt in a hundred is refused.
INSERT INTO public.logacceso (fecha, serie, usuarioid, sucursal, modulo, descripcion, equipo, aplicacion, sesiones, acceso)
SELECT d + make_interval(hours => 8, mins => floor(pg_temp.az(u.i * 5000 + k, 5) * 600)::int), u.serie, u.usuarioid,
       :sucursal, 0, CASE WHEN pg_temp.az(u.i * 5000 + k, 6) < 0.01 THEN 'DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)'
                          ELSE 'INICIO DE SESIÓN' END,
       '10.1.' || (u.i / 250) || '.' || (1 + u.i % 250), 'zafre', 1,
       CASE WHEN pg_temp.az(u.i * 5000 + k, 6) < 0.01 THEN 0 ELSE 1 END
  FROM gusu u
 CROSS JOIN LATERAL (SELECT d::timestamp AS d, (d::date - :inicio::date) AS k
                       FROM generate_series(:inicio::date, :fin::date, '1 day') d) x
 WHERE extract(isodow FROM x.d) < 7 AND pg_temp.az(u.i * 5000 + x.k, 4) < 0.75
 ORDER BY 1;

\echo 'gen: clientes y grupos'
-- Surnames and given names, the most frequent first; frecuente() draws the first ones more
-- often, as a branch's files do (many HERNÁNDEZ, few IBÁÑEZ).
CREATE FUNCTION pg_temp.frecuente(a text[], n bigint, k integer) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
  'SELECT a[1 + floor(array_length(a, 1) * power(pg_temp.az(n, k), 1.6))::int]';
CREATE FUNCTION pg_temp.apellidos() RETURNS text[] LANGUAGE sql IMMUTABLE AS $$SELECT ARRAY[
  'HERNÁNDEZ', 'GARCÍA', 'MARTÍNEZ', 'LÓPEZ', 'GONZÁLEZ', 'PÉREZ', 'RODRÍGUEZ', 'SÁNCHEZ', 'RAMÍREZ', 'CRUZ',
  'FLORES', 'GÓMEZ', 'MORALES', 'VÁZQUEZ', 'REYES', 'JIMÉNEZ', 'TORRES', 'DÍAZ', 'GUTIÉRREZ', 'RUIZ', 'MENDOZA',
  'AGUILAR', 'ORTIZ', 'MORENO', 'CASTILLO', 'ROMERO', 'ÁLVAREZ', 'MÉNDEZ', 'CHÁVEZ', 'RIVERA', 'JUÁREZ', 'RAMOS',
  'DOMÍNGUEZ', 'HERRERA', 'MEDINA', 'CASTRO', 'VARGAS', 'GUZMÁN', 'VELÁZQUEZ', 'MUÑOZ', 'ROJAS', 'DE LA CRUZ',
  'CONTRERAS', 'SALAZAR', 'LUNA', 'ORTEGA', 'SANTIAGO', 'GUERRERO', 'BAUTISTA', 'CORTÉS', 'SOTO', 'ALVARADO',
  'ESPINOZA', 'LARA', 'ÁVILA', 'RÍOS', 'CERVANTES', 'SILVA', 'DELGADO', 'VEGA', 'MÁRQUEZ', 'SANDOVAL', 'FERNÁNDEZ',
  'LEÓN', 'CARRILLO', 'MEJÍA', 'SOLÍS', 'ROSAS', 'IBARRA', 'VALDEZ', 'NÚÑEZ', 'CAMPOS', 'SANTOS', 'CAMACHO',
  'NAVARRO', 'PEÑA', 'MALDONADO', 'ROSALES', 'ACOSTA', 'MIRANDA', 'TREJO', 'VALENCIA', 'NAVA', 'PACHECO', 'HUERTA',
  'PADILLA', 'DURÁN', 'MOLINA', 'ESTRADA', 'ROBLES', 'SALINAS', 'MONTES', 'CORONA', 'VILLEGAS', 'BENÍTEZ', 'ESCOBAR',
  'ZAMORA', 'TAPIA', 'CABRERA', 'OROZCO', 'MORA', 'ACEVEDO', 'OCHOA', 'ARELLANO', 'GALLEGOS', 'ZÚÑIGA', 'BARRERA',
  'OLVERA', 'MONTOYA', 'TOLEDO', 'QUINTERO', 'BELTRÁN', 'VILLANUEVA', 'CALDERÓN', 'SERRANO', 'GALVÁN', 'FRANCO',
  'FIGUEROA', 'ARIAS', 'MATA', 'LOZANO', 'PINEDA', 'CÁRDENAS', 'AYALA', 'ZAVALA', 'MEZA', 'BRAVO', 'OSORIO',
  'VELASCO', 'AGUIRRE', 'ORDÓÑEZ', 'CASTAÑEDA', 'TÉLLEZ', 'ROMÁN', 'SALDAÑA', 'ESPÍNDOLA', 'MONTAÑO', 'ACUÑA',
  'YÁÑEZ', 'OLIVÁREZ', 'BAÑUELOS', 'IBÁÑEZ', 'MARTÍN', 'PATIÑO', 'MUÑIZ', 'CORTÁZAR', 'ARAGÓN', 'GUERRÓN']$$;
CREATE FUNCTION pg_temp.mujeres() RETURNS text[] LANGUAGE sql IMMUTABLE AS $$SELECT ARRAY[
  'MARÍA', 'GUADALUPE', 'MARGARITA', 'VERÓNICA', 'JUANA', 'ELIZABETH', 'PATRICIA', 'ROSA', 'LETICIA', 'ALEJANDRA',
  'ANA', 'MARTHA', 'SILVIA', 'GABRIELA', 'ADRIANA', 'LAURA', 'TERESA', 'CLAUDIA', 'MÓNICA', 'JOSEFINA', 'LUCÍA',
  'ANGÉLICA', 'SOFÍA', 'BEATRIZ', 'ELENA', 'DOLORES', 'ARACELI', 'YOLANDA', 'NORMA', 'SANDRA', 'LORENA', 'ESTHER',
  'CONCEPCIÓN', 'ROCÍO', 'IRMA', 'GLORIA', 'RAQUEL', 'INÉS', 'NOEMÍ', 'YESENIA', 'XÓCHITL', 'ITZEL', 'ASUNCIÓN',
  'SAGRARIO', 'MAGDALENA', 'SOCORRO', 'NAYELI', 'MIRIAM', 'RUBÍ', 'BELÉN']$$;
CREATE FUNCTION pg_temp.hombres() RETURNS text[] LANGUAGE sql IMMUTABLE AS $$SELECT ARRAY[
  'JOSÉ', 'JUAN', 'MIGUEL', 'FRANCISCO', 'JESÚS', 'ANTONIO', 'ALEJANDRO', 'PEDRO', 'MANUEL', 'RICARDO', 'LUIS',
  'JORGE', 'CARLOS', 'FERNANDO', 'ROBERTO', 'JAVIER', 'DANIEL', 'SERGIO', 'RAFAEL', 'EDUARDO', 'ARTURO', 'ÁNGEL',
  'MARTÍN', 'RAÚL', 'ANDRÉS', 'HÉCTOR', 'RAMÓN', 'RUBÉN', 'ÓSCAR', 'ENRIQUE', 'VÍCTOR', 'ALFONSO', 'SALVADOR',
  'GERARDO', 'TOMÁS', 'JOAQUÍN', 'GERMÁN', 'EFRAÍN', 'IVÁN', 'SEBASTIÁN', 'NICOLÁS', 'DAVID', 'ARMANDO', 'HUGO',
  'ISMAEL', 'AGUSTÍN', 'CRISTÓBAL', 'MOISÉS', 'ELÍAS', 'FÉLIX']$$;
-- The date each client applied: a few days before its first contract opens (see gcon).
CREATE FUNCTION pg_temp.apertura(i bigint) RETURNS date LANGUAGE sql IMMUTABLE AS
  $$SELECT '2023-12-01'::date + floor(pg_temp.az(i, 40) * 760)::int$$;
INSERT INTO cliente (sucursal, promotor, usuario, medioentero, motivoingreso, municipionacimiento, estadonacimiento,
                     tipovivienda, regimenbienes, estadocivil, tipocliente, tipopersona, estatus, localidad, colonia,
                     municipio, estado, ocupacion, nivelestudios, nosolicitud, fechasolicitud, clave, nombre, paterno,
                     materno, telefonocasa, celular, fechanacimiento, edad, rfc, curp, ife, correo, calle, noexterior,
                     entrecalles, referencia, cp, sexo, tiempovivienda, ingresomensual, ingresoextra, gastomensual,
                     dependientes, compromisoahorro, periodoahorro, negociopropio, horariotrabajo, puesto,
                     gastoalimentos, gastoluz, gastoagua, gastorenta, alta, modificacion)
SELECT :sucursal, pr.series[1 + k % array_length(pr.series, 1)], 'GZZ', 1 + k % 5, 1 + k % 5, m.municipioid, m.estadoid,
       1 + k % 5, 1 + k % 3, 1 + k % 6, 1 + (k % 20 = 0)::int, 1, x.estatus, 0, c.coloniaid, c.municipioid, m.estadoid,
       0, 1 + k % 7, k, x.solicitud, 'GRA' || lpad(k::text, 6, '0'), x.nombre, x.paterno, x.materno,
       '777' || lpad(((k::bigint * 7919) % 10000000)::text, 7, '0'), '777' || lpad(((k::bigint * 104729) % 10000000)::text, 7, '0'),
       x.nacimiento, extract(year FROM age(x.solicitud, x.nacimiento))::int,
       translate(left(x.paterno, 2) || left(x.materno, 1) || left(x.nombre, 1), 'ÁÉÍÓÚÑ', 'AEIOUX')
         || to_char(x.nacimiento, 'YYMMDD') || 'H' || (k % 10) || 'A',
       translate(left(x.paterno, 2) || left(x.materno, 1) || left(x.nombre, 1), 'ÁÉÍÓÚÑ', 'AEIOUX')
         || to_char(x.nacimiento, 'YYMMDD') || (CASE WHEN x.mujer THEN 'M' ELSE 'H' END) || 'MSRNS0' || (k % 10),
       lpad((k * 31)::text, 13, '0'), '',
       pg_temp.elige(ARRAY['AV. BENITO JUÁREZ', 'MIGUEL HIDALGO', 'JOSÉ MARÍA MORELOS', '5 DE MAYO', 'INDEPENDENCIA',
                           'IGNACIO ZARAGOZA', 'AQUILES SERDÁN', 'LÁZARO CÁRDENAS', 'NIÑOS HÉROES',
                           'JOSEFA ORTIZ DE DOMÍNGUEZ', 'EMILIANO ZAPATA', 'CUAUHTÉMOC'], k, 7),
       (1 + k % 300)::text, 'ENTRE ALLENDE Y ALDAMA', 'FRENTE A LA IGLESIA', c.codigopostal, 2 - x.mujer::int,
       (1 + k % 20) || ' AÑOS', 3000 + (k * 37) % 25000, (k * 13) % 3000, 2000 + (k * 17) % 12000, k % 5,
       100 * (1 + k % 10), 7 * (1 + k % 4), k % 2, '9:00 A 18:00', 'COMERCIANTE', 1500 + k % 2000, 200, 100,
       (k % 3) * 1500, x.solicitud, x.solicitud
  FROM generate_series(1, :nclientes) k
 CROSS JOIN LATERAL (
   SELECT pg_temp.az(k, 10) < 0.55 AS mujer,
          pg_temp.apertura(k) - floor(pg_temp.az(k, 41) * 10)::int AS solicitud,
          '1950-01-01'::date + floor(pg_temp.az(k, 11) * 18000)::int AS nacimiento,
          CASE WHEN pg_temp.az(k, 12) < 0.90 THEN 2 WHEN pg_temp.az(k, 12) < 0.93 THEN 1
               WHEN pg_temp.az(k, 12) < 0.99 THEN 3 ELSE 4 END AS estatus,
          pg_temp.frecuente(pg_temp.apellidos(), k, 13) AS paterno,
          pg_temp.frecuente(pg_temp.apellidos(), k, 14) AS materno,
          CASE WHEN pg_temp.az(k, 10) < 0.55 THEN pg_temp.frecuente(pg_temp.mujeres(), k, 15)
               ELSE pg_temp.frecuente(pg_temp.hombres(), k, 15) END
          || CASE WHEN pg_temp.az(k, 17) < 0.25
                  THEN ' ' || CASE WHEN pg_temp.az(k, 10) < 0.55 THEN pg_temp.frecuente(pg_temp.mujeres(), k, 18)
                                   ELSE pg_temp.frecuente(pg_temp.hombres(), k, 18) END
                  ELSE '' END AS nombre) x
  JOIN gcol c ON c.i = floor(pg_temp.az(k, 16) * (SELECT count(*) FROM gcol))::bigint
  JOIN gmun m ON m.municipioid = c.municipioid
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 2) pr
 ORDER BY k;
CREATE TEMP TABLE gcli AS SELECT id, nosolicitud AS k, fechasolicitud, estatus FROM cliente WHERE clave LIKE 'GRA%';
CREATE UNIQUE INDEX ON gcli (k);
ANALYZE gcli;

INSERT INTO clienteestatus (cliente, fecha, estatus, motivobaja, usuario, registro)
SELECT c.id, c.fechasolicitud, least(c.estatus, 2), 0, 'GZZ', c.fechasolicitud FROM gcli c
UNION ALL
SELECT c.id, least(c.fechasolicitud + 200, :fin::date), c.estatus, CASE WHEN c.estatus = 3 THEN 1 + c.k % 5 ELSE 0 END,
       'GZZ', least(c.fechasolicitud + 200, :fin::date)
  FROM gcli c WHERE c.estatus IN (3, 4);
UPDATE cliente c SET motivobaja = 1 + c.nosolicitud % 5 WHERE c.estatus = 3 AND c.clave LIKE 'GRA%';
INSERT INTO contadorcliente (concepto, ultimo) VALUES ('CLAVE ' || :sucursal, :nclientes), ('SOLICITUD', :nclientes)
ON CONFLICT (concepto) DO UPDATE SET ultimo = greatest(contadorcliente.ultimo, excluded.ultimo);

-- Groups of five members: the first clients of the branch, in order.
INSERT INTO grupo (sucursal, nombre, integrantes, horapago)
SELECT :sucursal, 'GRUPO ' || pg_temp.elige(ARRAY['LAS MARGARITAS', 'MUJERES DE ÉXITO', 'EL PROGRESO', 'SAN JOSÉ',
                                                 'NUEVO AMANECER', 'LA ESPERANZA', 'LOS GIRASOLES', 'UNIÓN Y FUERZA',
                                                 'MANOS TRABAJADORAS', 'LAS ORQUÍDEAS', 'LA MONTAÑA',
                                                 'CORAZÓN VALIENTE'], g, 1) || ' ' || g,
       5, lpad((9 + g % 9)::text, 2, '0') || ':00'
  FROM generate_series(1, :ngrupos) g ORDER BY g;
CREATE TEMP TABLE ggru AS SELECT id, row_number() OVER (ORDER BY id) AS g FROM grupo;
INSERT INTO integrante (cliente, grupo, numero, activo)
SELECT c.id, gr.id, n, 1
  FROM ggru gr CROSS JOIN generate_series(1, 5) n
  JOIN gcli c ON c.k = (gr.g - 1) * 5 + n
 ORDER BY gr.id, n;

\echo 'gen: productos'
-- Savings products GA01… (on demand), GS01… (share capital) and GP01… (term); loan products
-- GC01… of each amortisation-table kind, all on the accounts of the branch's chart.
INSERT INTO public.productop (clave, ctapasivo, ctaisr, ctaide, ctaintpagado, clasificacion, descripcion, manejasaldo,
                              aceptadepositos, aceptaretiros, aplicaide, aplicaisr, tasainteres, plazoinicial,
                              plazofinal, montoinicial, montofinal, plazodefault, ctaintdevengado)
SELECT x.clave, x.cuenta, '2302', '2303', x.gasto, x.clas, x.descripcion || ' ' || n, x.clas <> 2, true, x.clas = 1,
       true, x.clas <> 3, x.tasa, x.plazo, x.plazo * 12, x.minimo, 0, x.plazo, x.devengado
  FROM generate_series(1, :nproductos / 2) n
 CROSS JOIN LATERAL (SELECT CASE n % 3 WHEN 1 THEN 'GA' WHEN 2 THEN 'GS' ELSE 'GP' END || lpad(n::text, 2, '0') AS clave,
                            CASE n % 3 WHEN 1 THEN '2101-01' WHEN 2 THEN '3101' ELSE '2102-01' END AS cuenta,
                            CASE n % 3 WHEN 1 THEN '5101' WHEN 2 THEN '' ELSE '5102' END AS gasto,
                            CASE n % 3 WHEN 1 THEN 1 WHEN 2 THEN 3 ELSE 2 END AS clas,
                            CASE n % 3 WHEN 1 THEN 'AHORRO A LA VISTA' WHEN 2 THEN 'PARTE SOCIAL'
                                       ELSE 'PAGARÉ A PLAZO' END AS descripcion,
                            CASE n % 3 WHEN 1 THEN 2.5 WHEN 2 THEN 0 ELSE 6.5 END + (n % 7) * 0.25 AS tasa,
                            CASE n % 3 WHEN 0 THEN 28 * (1 + n % 12) ELSE 0 END AS plazo,
                            CASE n % 3 WHEN 1 THEN 0 WHEN 2 THEN 500 ELSE 1000 END AS minimo,
                            CASE n % 3 WHEN 1 THEN '2101-02' WHEN 2 THEN '' ELSE '2102-02' END AS devengado) x;
INSERT INTO public.productoa (clave, ctaactivovigente, ctaactivovencida, ctanordevvig, ctanordevven, ctaactivoreserva,
                              ctapasivoiva, ctainteresnormal, ctainteresmoratorio, ctaintnornocobven, ctagastosreserva,
                              ctaordendeudornormal, ctaordenacreedornormal, formulagastocobranza, formulaseguro,
                              formulamoratorio, formulainteres, finalidad, cuentareciprocidad, tipotablaamortizacion,
                              descripcion, tasanormal, tasamoratoria, tantos, diastraspaso, aplicaiva, noavales,
                              montoinicial, montofinal, plazomaximo, clasificacion, activo)
SELECT 'GC' || lpad(n::text, 2, '0'), x.vigente, x.vencida, '1305', '1405', '1501', '2301', '4101', '4103', '6103', '5201',
       '6104', '7104', 1, 2, 3, 5 + n % 2, 1 + n % 7, 'GA01', 1 + n % 3,
       x.descripcion || ' ' || n, 24 + (n % 13) * 3, 2 * (24 + (n % 13) * 3), 2, 90, n % 4 <> 0, (n % 4 <> 1)::int,
       500, 150000, 24, x.clas, true
  FROM generate_series(1, :nproductos - :nproductos / 2) n
 CROSS JOIN LATERAL (SELECT CASE n % 4 WHEN 1 THEN '1302' WHEN 2 THEN '1303' WHEN 3 THEN '1304' ELSE '1301' END AS vigente,
                            CASE n % 4 WHEN 1 THEN '1402' WHEN 2 THEN '1403' WHEN 3 THEN '1404' ELSE '1401' END AS vencida,
                            CASE n % 4 WHEN 1 THEN 'CRÉDITO GRUPAL' WHEN 2 THEN 'CAPITAL DE TRABAJO'
                                       WHEN 3 THEN 'MEJORA DE VIVIENDA' ELSE 'CRÉDITO AL CONSUMO' END AS descripcion,
                            CASE n % 4 WHEN 1 THEN 2 ELSE 1 END AS clas) x;
-- Term investments pay capital and yield into the first on-demand product.
UPDATE public.productop SET rendimiento = 'GA01'
 WHERE clave ~ '^GP[0-9]{2}$' AND EXISTS (SELECT 1 FROM public.productop WHERE clave = 'GA01');
CREATE TEMP TABLE gpro AS
SELECT clave, left(clave, 2) AS clase, row_number() OVER (PARTITION BY left(clave, 2) ORDER BY clave) - 1 AS j,
       count(*) OVER (PARTITION BY left(clave, 2)) AS n, ctapasivo AS cuenta, plazodefault AS plazo, tasainteres AS tasa
  FROM public.productop WHERE clave ~ '^G[ASP][0-9]{2}$';

\echo 'gen: contratos'
-- Contract i belongs to client i while there are clients, then to any client. Four in five are
-- on-demand savings, one in eight share capital, the rest term investments.
CREATE TEMP TABLE gcon AS
SELECT i, c.id AS cliente, p.clave AS producto, p.clase, p.cuenta, p.tasa, greatest(p.plazo, 28) AS plazo,
       greatest(pg_temp.apertura(i), c.fechasolicitud) AS fecha,
       CASE p.clase WHEN 'GA' THEN 6 + floor(pg_temp.az(i, 42) * 29 * :nmovimientos / (:ncontratos * 16.2))::int
                    WHEN 'GS' THEN 1 + floor(pg_temp.az(i, 42) * 3)::int ELSE 1 END AS nmov
  FROM generate_series(1, :ncontratos) i
 CROSS JOIN LATERAL (SELECT CASE WHEN i <= :nclientes THEN i
                                 ELSE 1 + floor(pg_temp.az(i, 43) * :nclientes)::int END AS k,
                            CASE WHEN pg_temp.az(i, 44) < 0.80 THEN 'GA' WHEN pg_temp.az(i, 44) < 0.925 THEN 'GS'
                                 ELSE 'GP' END AS clase) x
  JOIN gcli c ON c.k = x.k
  JOIN gpro p ON p.clase = x.clase AND p.j = i % p.n;

-- Movements: deposits, and on on-demand accounts a withdrawal after each deposit of at most what
-- it brought, so no balance ever falls below zero. Dates spread from the opening to the end.
CREATE TEMP TABLE gmov AS
SELECT c.i AS contrato, k,
       (c.fecha + floor((k + 0.9 * pg_temp.az(c.i * 64 + k, 45)) * (:fin::date - c.fecha) / c.nmov)::int) AS fecha,
       CASE WHEN c.clase = 'GP' THEN 'IN' WHEN c.clase = 'GA' AND k % 2 = 1 THEN 'RE' ELSE 'DE' END AS tipo,
       CASE WHEN c.clase = 'GA' AND k % 2 = 1 THEN 0 ELSE d.importe END AS deposito,
       CASE WHEN c.clase = 'GA' AND k % 2 = 1
            THEN greatest(round((d.anterior * (0.1 + 0.8 * pg_temp.az(c.i * 64 + k, 47)))::numeric, 2), 0.01)
            ELSE 0 END AS retiro
  FROM gcon c
 CROSS JOIN LATERAL generate_series(0, c.nmov - 1) k
 CROSS JOIN LATERAL (
   SELECT CASE c.clase WHEN 'GS' THEN 500
                       WHEN 'GP' THEN 1000 * (1 + floor(pg_temp.az(c.i, 46) * 50))
                       ELSE round((50 + pg_temp.az(c.i * 64 + k, 46) * 4950)::numeric, -1) END::numeric AS importe,
          round((50 + pg_temp.az(c.i * 64 + k - 1, 46) * 4950)::numeric, -1) AS anterior) d;

\echo 'gen: préstamos'
-- Loans: one in four of a group member; older loans are paid off, recent ones in force, the
-- newest still in process. Written as applications, given their schedules by the engine, then
-- their statuses.
CREATE TEMP TABLE gpre AS
SELECT x.i, x.cliente, x.grupo, x.integrante, p.clave AS producto, p.finalidad, p.clasificacion,
       x.noamort, x.periodo, x.estatus,
       CASE x.estatus WHEN 1 THEN :fin::date - floor(pg_temp.az(x.i, 61) * 30)::int
                      WHEN 2 THEN :fin::date - 5 - floor(pg_temp.az(x.i, 61) * 20)::int
                      WHEN 7 THEN :fin::date - floor(pg_temp.az(x.i, 61) * 200)::int
                      WHEN 5 THEN :inicio::date + floor(pg_temp.az(x.i, 61) * 1000)::int
                      WHEN 6 THEN :inicio::date + floor(pg_temp.az(x.i, 61) * (760 - x.noamort * x.periodo))::int
                      WHEN 4 THEN :fin::date - 30 - x.noamort * x.periodo + floor(pg_temp.az(x.i, 61) * 20)::int
                      ELSE :fin::date - floor(pg_temp.az(x.i, 61) * (x.noamort * x.periodo - 10))::int END AS fecha,
       (500 * (2 + floor(pg_temp.az(x.i, 62) * 120)))::numeric(14,2) AS monto,
       p.tasanormal, p.tasamoratoria
  FROM (SELECT i, c.id AS cliente, coalesce(g.id, 1) AS grupo, CASE WHEN y.engrupo THEN 1 + i % 5 ELSE 0 END AS integrante,
               y.noamort, y.periodo, y.estatus
          FROM generate_series(1, :nprestamos) i
         CROSS JOIN LATERAL (
           SELECT i % 4 = 0 AS engrupo, 1 + (i / 4) % :ngrupos AS gnum,
                  (ARRAY[12, 16, 24, 26, 52])[1 + i % 5] AS noamort, (ARRAY[30, 14, 15, 14, 7])[1 + i % 5] AS periodo,
                  CASE WHEN pg_temp.az(i, 60) < 0.04 THEN 1 WHEN pg_temp.az(i, 60) < 0.07 THEN 2
                       WHEN pg_temp.az(i, 60) < 0.45 THEN 3 WHEN pg_temp.az(i, 60) < 0.53 THEN 4
                       WHEN pg_temp.az(i, 60) < 0.56 THEN 5 WHEN pg_temp.az(i, 60) < 0.96 THEN 6 ELSE 7 END AS estatus) y
          LEFT JOIN ggru g ON y.engrupo AND g.g = y.gnum
          JOIN gcli c ON c.k = CASE WHEN y.engrupo THEN (y.gnum - 1) * 5 + 1 + i % 5
                                    ELSE 1 + floor(pg_temp.az(i, 63) * :nclientes)::int END) x
  JOIN (SELECT q.*, row_number() OVER (ORDER BY q.clave) - 1 AS j, count(*) OVER () AS n
          FROM public.productoa q WHERE q.clave ~ '^GC[0-9]{2}$') p
    ON p.j = CASE WHEN x.grupo > 1 THEN 0 ELSE 1 + x.i % greatest(p.n - 1, 1) END % p.n;

INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, integrante, cliente, estatus, finalidad,
                      clasificacion, condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega,
                      fechavencimiento, fechaprimerpago, fechaautorizacion, fechadispersion, expedientecompleto,
                      periododias, reciprocidad, calificacionscoring, ciclo, calificacionburo, promotor, monto, fecha,
                      nosolicitud, tipointegrante)
SELECT :sucursal, p.producto, co.series[1 + p.i % array_length(co.series, 1)], 'GZZ', p.grupo, p.integrante, p.cliente,
       least(p.estatus, 2), p.finalidad, p.clasificacion, 1 + p.i % 4,
       CASE WHEN p.estatus IN (2, 3, 4, 6) THEN p.producto || lpad(p.i::text, 7, '0') ELSE '' END,
       p.noamort, p.tasanormal, p.tasamoratoria, p.fecha + 3, p.fecha + 3 + p.periodo * p.noamort,
       p.fecha + 3 + p.periodo, CASE WHEN p.estatus IN (2, 3, 4, 5, 6) THEN p.fecha + 1 END,
       CASE WHEN p.estatus IN (3, 4, 6) THEN p.fecha + 3 END, p.estatus <> 1, p.periodo, round(p.monto * 0.10, 2),
       500 + p.i % 300, 1 + p.i % 4, 600 + p.i % 150, pr.series[1 + p.i % array_length(pr.series, 1)], p.monto,
       p.fecha, p.i, CASE WHEN p.grupo > 1 THEN 1 + p.i % 4 ELSE 4 END
  FROM gpre p
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 8) co
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 2) pr
 ORDER BY p.i;
RESET session_replication_role;
DO $$
DECLARE
  v_desde integer := 0;
  v_ids integer[];
BEGIN
  -- The engine computes the schedules ten thousand loans at a time.
  LOOP
    SELECT array_agg(prestamoid ORDER BY prestamoid) INTO v_ids
      FROM (SELECT prestamoid FROM prestamo WHERE prestamoid > v_desde ORDER BY prestamoid LIMIT 10000) x;
    EXIT WHEN v_ids IS NULL;
    PERFORM pgeneraamortizaciones(v_ids);
    v_desde := v_ids[array_length(v_ids, 1)];
  END LOOP;
END $$;
SET session_replication_role = replica;
UPDATE prestamo p SET estatus = g.estatus,
                      fechaliquidacion = CASE WHEN g.estatus = 6 THEN p.fechavencimiento END
  FROM gpre g WHERE g.i = p.nosolicitud AND g.estatus > 2;

-- What each loan paid: everything for paid-off loans, what fell due up to a week before the end
-- for loans in force (one in ten a fortnight late), the first two months of overdue loans.
-- Each payment pays one instalment whole, as the cash desk's writers leave it (uamortizacion):
-- the default interest settled up to the later of the payment's date and the due date, on the
-- principal the instalment owed, and the payment's date as the last one. bench/comprueba-abonos.sql
-- replays a sample through the writers and compares.
CREATE TEMP TABLE gabo AS
SELECT x.*, greatest(x.fecha, x.vence) AS fechamoratorio,
       interno.fmoratorio(x.capital, x.tasamoratoria, x.vence, greatest(x.fecha, x.vence), x.basedias) AS moratorio
  FROM (SELECT a.amortizacionid, a.prestamoid, p.nosolicitud::bigint * 1000 + a.noamortizacion AS orden, p.cliente,
               p.producto, p.estatus, least(a.fecha, :fin::date) AS fecha, a.fecha AS vence, a.capital, a.interesnormal,
               a.iva, a.total, p.tasamoratoria, interno.fbasedias(q.formulamoratorio) AS basedias,
               coalesce(sum(a.capital) OVER w, 0) AS capitalprevio, coalesce(sum(a.interesnormal) OVER w, 0) AS interesprevio,
               coalesce(sum(a.iva) OVER w, 0) AS ivaprevio
          FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid
          JOIN public.productoa q ON q.clave = p.producto
         WHERE (p.estatus = 6)
            OR (p.estatus = 3 AND a.fecha <= :fin::date - CASE WHEN p.nosolicitud % 10 = 0 THEN 21 ELSE 7 END)
            OR (p.estatus = 4 AND a.fecha <= p.fechaentrega + 60)
        WINDOW w AS (PARTITION BY a.prestamoid ORDER BY a.noamortizacion
                     ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)) x;
UPDATE amortizacion a SET pagocapital = a.capital, pagointeres = a.interesnormal, pagoiva = a.iva, fechapago = g.fecha,
                          interesmoratorio = g.moratorio, fechamoratorio = g.fechamoratorio
  FROM gabo g WHERE g.amortizacionid = a.amortizacionid;
-- A loan paid off was settled by its last payment.
UPDATE prestamo p SET fechaliquidacion = u.fecha
  FROM (SELECT prestamoid, max(fecha) AS fecha FROM gabo GROUP BY prestamoid) u
 WHERE u.prestamoid = p.prestamoid AND p.estatus = 6;

-- Guarantors for half the individual loans, all working for one employer; collateral for one in ten.
INSERT INTO empresa (estadoid, municipioid, coloniaid, nombreempresa, calle, noexterior, codigopostal)
SELECT m.estadoid, m.municipioid, c.coloniaid, 'EMPLEADOR DE LOS AVALES', 'CALLE MORELOS', '1', c.codigopostal
  FROM colonia c JOIN municipio m ON m.municipioid = c.municipioid ORDER BY c.coloniaid LIMIT 1;
INSERT INTO aval (empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle, noexterior,
                  entrecalles, telefonocasa, celular, tienetrabajo, ingreso, gasto, parentesco)
SELECT (SELECT min(empresaid) FROM empresa), p.prestamoid, 0, 1 + p.nosolicitud % 3,
       pg_temp.elige(ARRAY['MARÍA', 'JOSÉ', 'GUADALUPE', 'FRANCISCO', 'JUANA', 'RAÚL'], p.nosolicitud, 70),
       pg_temp.elige(ARRAY['HERNÁNDEZ', 'GARCÍA', 'MARTÍNEZ', 'LÓPEZ', 'NÚÑEZ'], p.nosolicitud, 71),
       pg_temp.elige(ARRAY['PÉREZ', 'SÁNCHEZ', 'RAMÍREZ', 'CRUZ', 'ORDÓÑEZ'], p.nosolicitud, 72),
       'CALLE MORELOS', (1 + p.nosolicitud % 200)::text, 'ENTRE ALLENDE Y ALDAMA',
       '777' || lpad((p.nosolicitud * 37 % 10000000)::text, 7, '0'), '777' || lpad((p.nosolicitud * 91 % 10000000)::text, 7, '0'),
       1, 7000 + p.nosolicitud % 9000, 3500 + p.nosolicitud % 3000,
       pg_temp.elige(ARRAY['HERMANO', 'ESPOSA', 'PRIMO', 'VECINO'], p.nosolicitud, 73)
  FROM prestamo p WHERE p.grupo = 1 AND p.nosolicitud % 2 = 1;
INSERT INTO garantia (prestamoid, tipo, nombrepropietario, ubicacion, valorcomercial, fechaavaluo, ultimoavaluo)
SELECT p.prestamoid, 8, 'EL ACREDITADO', 'LOTE ' || p.nosolicitud || ', COL. CENTRO', 2 * p.monto, p.fecha - 5, p.fecha - 5
  FROM prestamo p WHERE p.grupo = 1 AND p.nosolicitud % 10 = 2;

\echo 'gen: folios de caja'
-- Every movement and every loan payment has its folio, handed out in the order of the days; the
-- teller of a day is one of the branch's tellers.
CREATE TEMP TABLE gope AS
SELECT o.*, t.series[1 + abs((o.fecha - :inicio::date) * 3 + o.folio % 3) % array_length(t.series, 1)] AS serie
  FROM (SELECT row_number() OVER (ORDER BY fecha, clase, orden) AS folio, fecha, clase, ref, k
          FROM (SELECT fecha, 'M' AS clase, contrato::bigint AS ref, k, contrato::bigint * 1000 + k AS orden FROM gmov
                UNION ALL
                SELECT fecha, 'A', amortizacionid, 0, orden FROM gabo) x) o
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 3) t;
CREATE INDEX ON gope (clase, ref, k);
ANALYZE gope;
ANALYZE gmov;
ANALYZE gcon;
ANALYZE gabo;

\echo 'gen: periodos'
RESET session_replication_role;
DO $$
DECLARE
  v_s integer := (SELECT id FROM public.sucursal WHERE clave = 'GRANDE');
  v_m date := '2023-12-01';
BEGIN
  -- The periods of the window and those up to this month, opened in order through the server.
  WHILE v_m <= greatest(current_date, '2026-12-01') LOOP
    PERFORM pabreperiodo(v_s, extract(year FROM v_m)::int, extract(month FROM v_m)::int, 'GZZ');
    v_m := v_m + interval '1 month';
  END LOOP;
END $$;
SET search_path = grande, public;
SET session_replication_role = replica;

\echo 'gen: pólizas'
-- The daily voucher of the cash desk: what each day's folios moved, netted by account against
-- the cash account; every folio of the day points at it.
CREATE TEMP TABLE gdia AS
SELECT fecha, cuenta, sum(neto) AS neto
  FROM (SELECT m.fecha, c.cuenta, m.retiro - m.deposito AS neto FROM gmov m JOIN gcon c ON c.i = m.contrato
        UNION ALL
        SELECT m.fecha, '1101-01', m.deposito - m.retiro FROM gmov m
        UNION ALL
        SELECT a.fecha, x.cuenta, -x.importe
          FROM gabo a JOIN public.productoa q ON q.clave = a.producto
         CROSS JOIN LATERAL (VALUES (q.ctaactivovigente, a.capital), (q.ctainteresnormal, a.interesnormal),
                                    (q.ctapasivoiva, a.iva), ('1101-01', -a.total)) x(cuenta, importe)) x
 GROUP BY fecha, cuenta
HAVING sum(neto) <> 0;

-- The branch's other vouchers: four lines each on accounts of the whole chart, up to the
-- chosen number of lines.
CREATE TEMP TABLE gafe AS
SELECT cuenta, row_number() OVER (ORDER BY cuenta) - 1 AS i FROM catalogo WHERE afectable = 1;
CREATE TEMP TABLE gpol AS
SELECT v, :inicio::date + floor(pg_temp.az(v, 90) * (:fin::date - :inicio::date + 1))::int AS fecha,
       (ARRAY['D', 'D', 'I', 'E'])[1 + v % 4] AS tipo
  FROM generate_series(1, greatest((:nlineas - (SELECT count(*) FROM gdia)) / 4, 1)) v;

CREATE TEMP TABLE gpolizas AS
SELECT x.*, row_number() OVER (PARTITION BY x.periodo, x.tipo ORDER BY x.fecha, x.v) AS numero
  FROM (SELECT d.fecha, 'I' AS tipo, -1 * row_number() OVER (ORDER BY d.fecha) AS v, p.id AS periodo
          FROM (SELECT DISTINCT fecha FROM gdia) d JOIN periodo p ON d.fecha BETWEEN p.fechainicio AND p.fechafin
        UNION ALL
        SELECT g.fecha, g.tipo, g.v, p.id FROM gpol g JOIN periodo p ON g.fecha BETWEEN p.fechainicio AND p.fechafin) x;

INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto, estatus,
                    fechaalta, usuariocancela, fechacancela)
SELECT :sucursal, CASE WHEN g.v < 0 THEN 'GZZ' ELSE cont.series[1 + g.v % array_length(cont.series, 1)] END, g.periodo,
       g.fecha, g.tipo, g.numero, g.numero, 'P',
       CASE WHEN g.v < 0 THEN 'MOVIMIENTOS DE CAJA DEL ' || to_char(g.fecha, 'DD/MM/YYYY')
            ELSE pg_temp.elige(ARRAY['PAGO DE NÓMINA', 'RENTA DEL LOCAL', 'COMPRA DE PAPELERÍA', 'DEPRECIACIÓN DEL MES',
                                     'ESTIMACIÓN PREVENTIVA', 'TRASPASO ENTRE BANCOS', 'COMISIONES BANCARIAS',
                                     'PAGO DE LUZ Y TELÉFONO', 'PROVISIÓN DE INTERESES', 'AJUSTE CONTABLE'], g.v, 91)
                 || ' ' || g.numero END,
       CASE WHEN g.v > 0 AND g.v % 50 = 0 THEN 0 ELSE 1 END,
       g.fecha + time '18:00' + (abs(g.v) % 300) * interval '1 second',
       CASE WHEN g.v > 0 AND g.v % 50 = 0 THEN 'GZZ' END,
       CASE WHEN g.v > 0 AND g.v % 50 = 0 THEN g.fecha + time '19:00' END
  FROM gpolizas g
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 6) cont
 ORDER BY g.fecha, g.v;

CREATE TEMP TABLE gpolid AS
SELECT z.id, z.periodo, z.fecha, z.tipo, z.numero, g.v
  FROM poliza z JOIN gpolizas g ON g.periodo = z.periodo AND g.tipo = z.tipo AND g.numero = z.numero;
CREATE INDEX ON gpolid (v);
ANALYZE gpolid;

INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
SELECT :sucursal, z.periodo, z.id, d.cuenta, greatest(d.neto, 0), greatest(-d.neto, 0), to_char(d.fecha, 'YYYYMMDD'),
       'MOVIMIENTOS DE CAJA', 0
  FROM gdia d
  JOIN gpolid z ON z.v < 0 AND z.fecha = d.fecha
 ORDER BY z.id, d.cuenta;

INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto, origen)
SELECT :sucursal, z.periodo, z.id, a.cuenta, l.cargo, l.abono, 'REF ' || z.numero, 'PARTIDA ' || l.n, 0
  FROM gpolid z
 CROSS JOIN LATERAL (SELECT round((100 + pg_temp.az(z.v, 92) * 20000)::numeric, 2) AS a,
                            round((100 + pg_temp.az(z.v, 93) * 20000)::numeric, 2) AS b,
                            0.1 + 0.8 * pg_temp.az(z.v, 94) AS f) x
 CROSS JOIN LATERAL (VALUES (1, x.a, 0::numeric), (2, x.b, 0),
                            (3, 0, round((x.a + x.b) * x.f::numeric, 2)),
                            (4, 0, x.a + x.b - round((x.a + x.b) * x.f::numeric, 2))) l(n, cargo, abono)
  JOIN gafe a ON a.i = floor(pg_temp.az(z.v * 4 + l.n, 95) * (SELECT count(*) FROM gafe))::bigint
 WHERE z.v > 0
 ORDER BY z.id, l.n;

INSERT INTO consecutivopoliza (sucursal, tipo, ejercicio, mes, ultimo)
SELECT :sucursal, z.tipo, p.ejercicio, p.periodo, max(z.numero)
  FROM gpolid z JOIN periodo p ON p.id = z.periodo GROUP BY z.tipo, p.ejercicio, p.periodo
ON CONFLICT (sucursal, tipo, ejercicio, mes) DO UPDATE SET ultimo = excluded.ultimo;

\echo 'gen: movimientos'
INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, factura, poliza, estatus, registro)
SELECT o.folio, :sucursal, o.serie, o.fecha, coalesce(c.cliente, a.cliente), 0, z.id, 1,
       o.fecha + time '09:00' + (o.folio % 480) * interval '1 minute'
  FROM gope o
  LEFT JOIN gcon c ON o.clase = 'M' AND c.i = o.ref
  LEFT JOIN gabo a ON o.clase = 'A' AND a.amortizacionid = o.ref
  LEFT JOIN gpolid z ON z.v < 0 AND z.fecha = o.fecha
 ORDER BY o.folio;

-- Contracts with their kept balance and their last movement; each id is its contract number.
INSERT INTO contrato (contratoid, sucursalid, promotor, producto, clienteid, usuario, nocontrato, fecha, vencimiento, monto, tasa,
                      accionvencimiento, ultimopagointeres, pagosinteres, plazo, estatus, saldo, fechaultimomovimiento)
OVERRIDING SYSTEM VALUE
SELECT c.i, :sucursal, pr.series[1 + c.i % array_length(pr.series, 1)], c.producto, c.cliente, 'GZZ', c.i, c.fecha,
       CASE WHEN c.clase = 'GP' THEN c.fecha + c.plazo ELSE c.fecha END,
       CASE WHEN c.clase = 'GP' THEN s.saldo ELSE 0 END, c.tasa,
       CASE WHEN c.clase <> 'GP' THEN 0 WHEN c.i % 5 = 0 THEN 3 ELSE 1 END, c.fecha,   -- one in five reinvests
       0, CASE WHEN c.clase = 'GP' THEN c.plazo ELSE 0 END, 1, s.saldo, s.ultimo
  FROM gcon c
  JOIN (SELECT contrato, sum(deposito - retiro) AS saldo, max(fecha) AS ultimo FROM gmov GROUP BY contrato) s
    ON s.contrato = c.i
 CROSS JOIN (SELECT series FROM gdep WHERE departamento = 2) pr
 ORDER BY c.i;
SELECT setval(pg_get_serial_sequence('grande.contrato', 'contratoid'), (SELECT max(contratoid) FROM contrato)) \gset

INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, retiro, efectivo,
                        saldo, concepto)
SELECT o.folio, o.serie, m.fecha, m.tipo, c.cliente, c.i, c.producto, c.cuenta, m.deposito, m.retiro,
       m.deposito + m.retiro, sum(m.deposito - m.retiro) OVER (PARTITION BY m.contrato ORDER BY m.k),
       CASE m.tipo WHEN 'RE' THEN 'RETIRO EN VENTANILLA' WHEN 'IN' THEN 'INVERSION'
                   ELSE CASE c.clase WHEN 'GS' THEN 'PARTE SOCIAL' ELSE 'DEPOSITO' END END
  FROM gmov m
  JOIN gcon c ON c.i = m.contrato
  JOIN gope o ON o.clase = 'M' AND o.ref = m.contrato AND o.k = m.k
 ORDER BY o.folio;

INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco)
SELECT c.i, pg_temp.elige(ARRAY['MARÍA JOSÉ', 'JOSÉ ÁNGEL', 'LUCÍA', 'TOMÁS', 'INÉS'], c.i, 80),
       pg_temp.elige(ARRAY['HERNÁNDEZ', 'NÚÑEZ', 'IBÁÑEZ', 'PEÑA'], c.i, 81),
       pg_temp.elige(ARRAY['GARCÍA', 'RÍOS', 'DÍAZ', 'CRUZ'], c.i, 82), 100,
       pg_temp.elige(ARRAY['HIJO(A)', 'CÓNYUGE', 'HERMANO(A)', 'MADRE'], c.i, 83)
  FROM gcon c WHERE c.i % 3 = 0;

INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal, interesmoratorio,
                   iva, total, factura, pagado)
SELECT o.folio, o.serie, a.fecha, a.cliente, a.prestamoid, 3, a.capital, a.interesnormal, 0, a.iva, a.total,
       o.folio::int, ARRAY[a.capitalprevio, a.interesprevio, 0, a.ivaprevio, 0]::numeric(14,2)[]
  FROM gabo a
  JOIN gope o ON o.clase = 'A' AND o.ref = a.amortizacionid
 ORDER BY o.folio;
-- What each payment applied to its instalment (public.fregistraaplicacion's rows).
INSERT INTO abonoamortizacion (abonoid, amortizacionid, pagocapital, pagointeres, pagoiva, interesmoratorio, fechamoratorio)
SELECT b.abonoid, a.amortizacionid, a.capital, a.interesnormal, a.iva, a.moratorio, a.fechamoratorio
  FROM gabo a
  JOIN gope o ON o.clase = 'A' AND o.ref = a.amortizacionid
  JOIN abono b ON b.folio = o.folio
 ORDER BY b.abonoid;
UPDATE public.sucursal SET ultimatransaccion = (SELECT max(folio) FROM gope) WHERE id = :sucursal;

RESET session_replication_role;
\echo 'gen: cierre de periodos'
DO $$
DECLARE
  v_s integer := (SELECT id FROM public.sucursal WHERE clave = 'GRANDE');
  v_m date := '2023-12-01';
BEGIN
  -- Every period of the window but the last is closed through the server, which keeps its balances.
  WHILE v_m < '2026-11-01' LOOP
    PERFORM pcierraperiodo(v_s, extract(year FROM v_m)::int, extract(month FROM v_m)::int, 'GZZ');
    v_m := v_m + interval '1 month';
  END LOOP;
END $$;

\echo 'gen: estadísticas'
SET search_path = grande, public;
VACUUM (ANALYZE) cliente, clienteestatus, grupo, integrante, contrato, beneficiario, movimiento, foliocaja, abono,
  abonoamortizacion, prestamo, amortizacion, aval, garantia, poliza, movipoliza, saldo, periodo, catalogo, municipio, colonia,
  public.usuario, public.permisomodulo, public.logacceso, public.sucursal, public.productop, public.productoa;

-- The branch's fingerprint: the same scale and seed must always give the same one, whatever
-- ids the shared series gave the branch itself.
SELECT md5(string_agg(h::text, ',' ORDER BY t)) AS huella
  FROM (SELECT 1 AS t, sum(hashtextextended((to_jsonb(c) - 'sucursal')::text, 0)::numeric) AS h FROM cliente c
        UNION ALL SELECT 2, sum(hashtextextended(m::text, 0)::numeric) FROM movimiento m
        UNION ALL SELECT 3, sum(hashtextextended((to_jsonb(p) - 'sucursalid')::text, 0)::numeric) FROM prestamo p
        UNION ALL SELECT 4, sum(hashtextextended((to_jsonb(a) - 'amortizacionid')::text, 0)::numeric) FROM amortizacion a
        UNION ALL SELECT 7, sum(hashtextextended((to_jsonb(a) - 'abonoid' - 'transaccion')::text, 0)::numeric) FROM abono a
        UNION ALL SELECT 8, sum(hashtextextended((to_jsonb(x) - 'abonoid' - 'amortizacionid')::text
                                                 || b.folio, 0)::numeric)
                    FROM abonoamortizacion x JOIN abono b ON b.abonoid = x.abonoid
        UNION ALL SELECT 5, sum(hashtextextended((to_jsonb(m) - 'sucursal')::text, 0)::numeric) FROM movipoliza m
        UNION ALL SELECT 6, sum(hashtextextended((l.fecha, l.serie, l.descripcion, l.acceso)::text, 0)::numeric)
                    FROM public.logacceso l WHERE l.sucursal = :sucursal) x \gset
\echo 'gen: huella' :huella
