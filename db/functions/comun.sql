-- Helpers every area shares. scripts/db loads this file before any other functions file.
-- All of them live in "interno": no user of the system calls them directly.

-- ---------------------------------------------------------------------------------------------
-- Dates sent as text.

CREATE OR REPLACE FUNCTION interno.fleefecha(p_texto text, p_nombre text, p_forma text DEFAULT NULL,
                                             p_opcional boolean DEFAULT false, p_mensaje text DEFAULT NULL)
RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_texto text := btrim(coalesce(p_texto, ''));
  v_anio integer;
  v_mes integer;
  v_dia integer;
  v_dias integer;
BEGIN
  -- The date in a text: day/month/year ('DD/MM/AAAA') or year-month-day ('AAAA-MM-DD'), the
  -- one p_forma names or either when it is NULL; read field by field, never by DateStyle and
  -- without a subtransaction. A blank text is NULL when p_opcional (so is a zero date),
  -- otherwise refused. p_mensaje, when given, words the refusal (%s: p_nombre, then the text).
  -- A real date outside the years the system admits is refused too (interno.ffechaadmitida).
  IF v_texto = '' OR (p_opcional AND v_texto IN ('0000-00-00', '00/00/0000')) THEN
    IF p_opcional THEN
      RETURN NULL;
    END IF;
    RAISE EXCEPTION 'No ha especificado la %', p_nombre;
  END IF;
  IF p_forma IS NOT NULL AND p_forma NOT IN ('DD/MM/AAAA', 'AAAA-MM-DD') THEN
    RAISE EXCEPTION 'La forma de fecha "%" no existe: use DD/MM/AAAA o AAAA-MM-DD', p_forma;
  END IF;
  IF coalesce(p_forma, 'AAAA-MM-DD') = 'AAAA-MM-DD' AND v_texto ~ '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}$' THEN
    v_anio := split_part(v_texto, '-', 1)::integer;
    v_mes := split_part(v_texto, '-', 2)::integer;
    v_dia := split_part(v_texto, '-', 3)::integer;
  ELSIF coalesce(p_forma, 'DD/MM/AAAA') = 'DD/MM/AAAA' AND v_texto ~ '^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}$' THEN
    v_anio := split_part(v_texto, '/', 3)::integer;
    v_mes := split_part(v_texto, '/', 2)::integer;
    v_dia := split_part(v_texto, '/', 1)::integer;
  END IF;
  v_dias := CASE WHEN v_mes = 2 THEN CASE WHEN v_anio % 4 = 0 AND (v_anio % 100 <> 0 OR v_anio % 400 = 0)
                                          THEN 29 ELSE 28 END
                 WHEN v_mes IN (4, 6, 9, 11) THEN 30 ELSE 31 END;
  IF v_anio > 0 AND v_mes BETWEEN 1 AND 12 AND v_dia BETWEEN 1 AND v_dias THEN
    RETURN interno.ffechaadmitida(make_date(v_anio, v_mes, v_dia), p_nombre, p_texto);
  END IF;
  RAISE EXCEPTION '%', format(coalesce(p_mensaje, 'La %s (%s) no es una fecha válida'), p_nombre, interno.fcita(p_texto))
    USING HINT = CASE p_forma WHEN 'DD/MM/AAAA' THEN 'Escríbala como día/mes/año (DD/MM/AAAA).'
                              WHEN 'AAAA-MM-DD' THEN 'Escríbala como año-mes-día (AAAA-MM-DD).'
                              ELSE 'Escríbala como DD/MM/AAAA o AAAA-MM-DD.' END;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fleefechaonulo(p_texto text, p_forma text DEFAULT NULL)
RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The date interno.fleefecha reads in a text, or NULL where it finds none: blank, impossible or
  -- outside the admitted years. For what only shows a value derived from a date (an age, the
  -- root of an RFC), where a refusal would reach nobody.
  RETURN interno.fleefecha(p_texto, 'fecha', p_forma, true);
EXCEPTION
  WHEN raise_exception THEN
    RETURN NULL;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Dates and amounts a writer receives.
--
-- Every date a writer records lies between 1900 and 2100: the oldest birth date of a living
-- client and the oldest voucher are well after 1900, and no operation, contract or loan of the
-- institution reaches beyond 2100. A date outside is a typing slip (year 0, 9999, a digit too
-- many) that would otherwise be stored and carried into the dates derived from it.

CREATE OR REPLACE FUNCTION interno.ffechaadmitida(p_fecha date, p_nombre text, p_texto text DEFAULT NULL)
RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The date itself, or the refusal naming the field when its year is outside 1900..2100
  -- (p_texto, when given, is what the user wrote). A null date passes: the caller decides.
  IF p_fecha IS NULL OR p_fecha BETWEEN date '1900-01-01' AND date '2100-12-31' THEN
    RETURN p_fecha;
  END IF;
  RAISE EXCEPTION 'La % (%) está fuera de las fechas admitidas: escriba una fecha entre 1900 y 2100', p_nombre,
    coalesce(p_texto, CASE WHEN p_fecha IN ('infinity', '-infinity') THEN p_fecha::text ELSE to_char(p_fecha, 'DD/MM/YYYY') END);
END;
$$;

CREATE OR REPLACE FUNCTION interno.ffechanacimiento(p_texto text, p_nombre text, p_mensaje text DEFAULT NULL)
RETURNS date LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_texto, p_nombre, 'AAAA-MM-DD', true, p_mensaje);
BEGIN
  -- A birth date sent as 'AAAA-MM-DD' (blank: NULL), refused when it falls after today: the age,
  -- RFC and CURP built from it would be false. p_nombre names the field ("fecha de nacimiento").
  IF v_fecha > current_date THEN
    RAISE EXCEPTION 'La % (%) es posterior a hoy: escriba la fecha en que nació la persona', p_nombre,
      to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  RETURN v_fecha;
END;
$$;

CREATE OR REPLACE FUNCTION interno.frangofechas(p_desde date, p_hasta date) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses a report's range whose initial date comes after its final one: it would list nothing.
  IF p_desde > p_hasta THEN
    RAISE EXCEPTION 'La fecha inicial (%) es posterior a la final (%)',
      to_char(p_desde, 'DD/MM/YYYY'), to_char(p_hasta, 'DD/MM/YYYY');
  END IF;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Fiscal periods a report reads.
--
-- The periods of a fiscal year are its months, 1 to 12; 13 is the year-end close's, opened and
-- closed by the close itself. A report of a period or a year that no branch it covers has opened
-- would list nothing, or lines without amounts: it is refused with what is wrong instead.

CREATE OR REPLACE FUNCTION interno.fperiodovalido(p_ejercicio integer, p_periodo integer,
                                                  p_cierre boolean DEFAULT true)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_ultimo constant integer := CASE WHEN p_cierre THEN 13 ELSE 12 END;
BEGIN
  -- Refuses a year outside the dates the system admits (1900 to 2100) and a period outside the
  -- months (and 13, the year-end close's, when p_cierre).
  PERFORM interno.fnonulos(ARRAY['el ejercicio', 'el periodo'], ARRAY[p_ejercicio IS NULL, p_periodo IS NULL]);
  IF p_ejercicio NOT BETWEEN 1900 AND 2100 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido: escriba un año entre 1900 y 2100', p_ejercicio;
  ELSIF p_periodo NOT BETWEEN 1 AND v_ultimo THEN
    RAISE EXCEPTION '%', CASE WHEN p_cierre
      THEN format('El periodo %s no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio', p_periodo)
      ELSE format('El periodo %s no es válido: los periodos son los meses, de 1 a 12', p_periodo) END;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fexigeperiodo(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                                 p_cierre boolean DEFAULT true)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses what fperiodovalido refuses, and a period that no branch the report covers
  -- (p_sucursal; 0 every branch) has opened.
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo, p_cierre);
  IF NOT EXISTS (SELECT 1 FROM interno.fsucursalesestado(coalesce(p_sucursal, 0)) b
                  WHERE interno.fperiodoestado(b.sucursal, b.esquema, p_ejercicio, p_periodo)) THEN
    RAISE EXCEPTION 'El periodo %/% no ha sido abierto', p_periodo, p_ejercicio;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fexigeejercicio(p_sucursal integer, p_ejercicio integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Refuses a fiscal year of which no branch the report covers (p_sucursal; 0 every branch) has
  -- opened any period.
  PERFORM interno.fperiodovalido(p_ejercicio, 1);
  IF NOT EXISTS (SELECT 1 FROM interno.fsucursalesestado(coalesce(p_sucursal, 0)) b
                  CROSS JOIN generate_series(1, 13) AS g(periodo)
                  WHERE interno.fperiodoestado(b.sucursal, b.esquema, p_ejercicio, g.periodo)) THEN
    RAISE EXCEPTION 'El ejercicio % no ha sido abierto', p_ejercicio;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fmonto(p_monto numeric, p_nombre text, p_admitecero boolean DEFAULT false)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_monto numeric;
BEGIN
  -- An amount a writer records, to the cent: above zero (or zero too, when p_admitecero: a null
  -- then passes as null and the caller decides) and within the columns' numeric(14,2). p_nombre
  -- names the field with its article ("el monto del préstamo"), as the refusal reads it.
  IF p_monto IS NULL AND p_admitecero THEN
    RETURN NULL;
  ELSIF p_monto = 'NaN' THEN
    RAISE EXCEPTION '% no es un importe válido', upper(left(p_nombre, 1)) || substr(p_nombre, 2);
  END IF;
  v_monto := round(p_monto, 2);
  IF v_monto IS NULL OR (v_monto = 0 AND NOT p_admitecero) THEN
    RAISE EXCEPTION 'No ha especificado %', p_nombre;
  ELSIF v_monto < 0 THEN
    -- The adjective agrees with the field's article: "la reciprocidad ... negativa".
    RAISE EXCEPTION '% no puede ser % (%)', upper(left(p_nombre, 1)) || substr(p_nombre, 2),
      CASE WHEN lower(p_nombre) LIKE 'las %' THEN 'negativas' WHEN lower(p_nombre) LIKE 'la %' THEN 'negativa'
           WHEN lower(p_nombre) LIKE 'los %' THEN 'negativos' ELSE 'negativo' END,
      CASE WHEN v_monto > -1e20 THEN to_char(v_monto, 'FM9,999,999,999,999,999,990.00') ELSE v_monto::text END;
  ELSIF v_monto >= 1e12 THEN
    RAISE EXCEPTION '% (%) excede el máximo admitido de 999,999,999,999.99', upper(left(p_nombre, 1)) || substr(p_nombre, 2),
      CASE WHEN v_monto < 1e20 THEN to_char(v_monto, 'FM9,999,999,999,999,999,990.00') ELSE v_monto::text END;
  END IF;
  RETURN v_monto;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftasa(p_tasa numeric, p_nombre text, p_requerida boolean DEFAULT false,
                                        p_maximo numeric DEFAULT 99999.9999)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_tasa numeric;
BEGIN
  -- A rate or percentage a writer records, to four places: zero or above and within p_maximo
  -- (by default the columns' numeric(9,4)). A null passes as null unless p_requerida. p_nombre
  -- names the field with its article ("la tasa normal"), as the refusal reads it.
  IF p_tasa IS NULL AND NOT p_requerida THEN
    RETURN NULL;
  ELSIF p_tasa IS NULL THEN
    RAISE EXCEPTION 'No ha especificado %', p_nombre;
  ELSIF p_tasa = 'NaN' THEN
    RAISE EXCEPTION '% no es un número válido', upper(left(p_nombre, 1)) || substr(p_nombre, 2);
  END IF;
  v_tasa := round(p_tasa, 4);
  IF v_tasa < 0 THEN
    RAISE EXCEPTION '% no puede ser menor que cero (%)', upper(left(p_nombre, 1)) || substr(p_nombre, 2),
      CASE WHEN v_tasa > -1e20 THEN to_char(v_tasa, 'FM9,999,999,999,999,999,990.0000') ELSE v_tasa::text END;
  ELSIF v_tasa > p_maximo THEN
    RAISE EXCEPTION '% (%) excede el máximo admitido de %', upper(left(p_nombre, 1)) || substr(p_nombre, 2),
      CASE WHEN v_tasa < 1e20 THEN to_char(v_tasa, 'FM9,999,999,999,999,999,990.0000') ELSE v_tasa::text END,
      to_char(p_maximo, 'FM9,999,999,999,990.0000');
  END IF;
  RETURN v_tasa;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- The branches a consolidated report reads.

CREATE OR REPLACE FUNCTION interno.fesquemassucursal() RETURNS SETOF text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A branch schema is one that keeps its own migration record. PL/pgSQL, so that the session
  -- keeps the plan: every consolidated report and every branch lookup asks for this list.
  RETURN QUERY
    SELECT n.nspname::text
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relname = 'version_esquema' AND c.relkind = 'r'
     ORDER BY 1;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsucursaldeesquema(p_esquema text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The branch whose books a schema keeps, as a consolidated result names each of its rows: the
  -- lowest id of the branch table that names the schema (as the session's branch is found), 0
  -- when none does.
  RETURN coalesce((SELECT min(s.id) FROM public.sucursal s WHERE lower(btrim(s.esquema)) = lower(btrim(p_esquema))), 0);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsucursalexistente(p_sucursal bigint) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The one check of a branch id a caller names: refused unless the branch table holds it (NULL
  -- passes: each caller says which field is missing). Never replaced by the session's branch.
  IF p_sucursal IS NOT NULL AND NOT EXISTS (SELECT 1 FROM public.sucursal s WHERE s.id = p_sucursal) THEN
    RAISE EXCEPTION 'La sucursal % no existe en el catálogo de sucursales: elija una sucursal registrada', p_sucursal;
  END IF;
  RETURN p_sucursal::integer;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsucursaldesesion(p_sucursal bigint) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_s record;
BEGIN
  -- The check of a writer or a reader that works on the session's books only, given a branch id:
  -- a branch the table does not hold is refused (interno.fsucursalexistente), and so is one whose
  -- books are another schema's, which would otherwise be read or written in the session's
  -- (another branch's client of the same number, a group under another branch's id). 0 and NULL
  -- pass: each caller says what they mean.
  IF coalesce(p_sucursal, 0) = 0 THEN
    RETURN p_sucursal::integer;
  END IF;
  SELECT lower(btrim(s.esquema)) AS esquema, btrim(s.nombre) AS nombre INTO v_s
    FROM public.sucursal s WHERE s.id = p_sucursal;
  IF NOT FOUND THEN
    PERFORM interno.fsucursalexistente(p_sucursal);
  ELSIF v_s.esquema IS DISTINCT FROM interno.fesquemaactual() THEN
    RAISE EXCEPTION 'Los datos de la sucursal % están en sus propios libros: ábralos en una sesión de esa sucursal',
      v_s.nombre;
  END IF;
  RETURN p_sucursal::integer;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Forms filled by pdftk.

CREATE OR REPLACE FUNCTION interno.fcadenafdfhex(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_hex text := '';
  v_c integer;
BEGIN
  -- A text as a PDF UTF-16BE hex string (<FEFF...>), letters beyond 16 bits as surrogate pairs.
  -- Spanish text (Latin-1 letters, 00xx in UTF-16) is turned at once, anything else letter by letter.
  -- The hex digits are put in capitals by the C rules: the database's own collation would ask ICU.
  -- Each pair of digits is taken whole (\&): a pattern without a group is matched the fast way.
  IF p_texto ~ '^[\x01-\xff]*$' THEN
    RETURN '<FEFF' || upper(regexp_replace(encode(convert_to(p_texto, 'LATIN1'), 'hex'), '..', '00\&', 'g') COLLATE "C") || '>';
  END IF;
  FOR i IN 1 .. length(p_texto) LOOP
    v_c := ascii(substr(p_texto, i, 1));
    v_hex := v_hex || CASE WHEN v_c < 65536 THEN lpad(upper(to_hex(v_c)), 4, '0')
                           ELSE upper(to_hex(55296 + ((v_c - 65536) >> 10))) || upper(to_hex(56320 + ((v_c - 65536) & 1023))) END;
  END LOOP;
  RETURN '<FEFF' || v_hex || '>';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcadenafdf(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- A PDF string of a form's name or value, in ASCII only: a literal string with \, ( and )
  -- escaped, or, when the text holds letters beyond ASCII, a UTF-16BE hex string (<FEFF...>).
  -- One immutable expression, so that the form's code takes it in instead of calling it per field
  -- (and so only immutable calls inside it). ASCII is told by the text's length in bytes, which in
  -- the system's UTF-8 database exceeds its length in letters exactly when a letter is beyond
  -- ASCII: no pattern match for each field of each form.
  SELECT CASE WHEN octet_length(coalesce(p_texto, '')) = length(coalesce(p_texto, ''))
              THEN '(' || replace(replace(replace(replace(replace(coalesce(p_texto, ''), '\', '\\'), '(', '\('), ')', '\)'),
                                          E'\r', '\r'), E'\n', '\n') || ')'
              ELSE interno.fcadenafdfhex(p_texto) END;
$$;

CREATE OR REPLACE FUNCTION interno.ffdf(p_campos text[], p_valores text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_n integer := coalesce(cardinality(p_campos), 0);
  v_campo integer := array_lower(p_campos, 1);
  v_valor integer := array_lower(p_valores, 1);
  v_texto text := E'%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n';
BEGIN
  -- The whole FDF text that fills a form: each field's name with its value, in the order given
  -- (a NULL value fills the field with nothing). Built by plain expressions, without a query:
  -- every form of the system goes through here.
  IF v_n <> coalesce(cardinality(p_valores), 0) THEN
    RAISE EXCEPTION 'El formulario tiene % campos y % valores: deben ser tantos valores como campos',
      v_n, coalesce(cardinality(p_valores), 0);
  END IF;
  FOR i IN 0 .. v_n - 1 LOOP
    IF coalesce(p_campos[v_campo + i], '') = '' THEN
      RAISE EXCEPTION 'Un campo del formulario no tiene nombre';
    END IF;
    -- The field is put together first and added to the text once: the text so far is copied
    -- once per field, not once per piece.
    v_texto := v_texto || ('<< /T ' || interno.fcadenafdf(p_campos[v_campo + i]) || ' /V '
                           || interno.fcadenafdf(p_valores[v_valor + i]) || E' >>\n');
  END LOOP;
  RETURN v_texto || E'] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF';
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Amounts in words, as a cheque or a promissory note writes them.

CREATE OR REPLACE FUNCTION interno.fcentenasletra(p_n integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- 1 to 999 in words before a noun (UN, VEINTIÚN, CIENTO UN), spelt with their written accents
  -- (DIECISÉIS, VEINTIDÓS, VEINTITRÉS, VEINTISÉIS); '' for 0.
  SELECT btrim(
    CASE WHEN p_n = 100 THEN 'CIEN'
         WHEN p_n >= 100 THEN (ARRAY['CIENTO', 'DOSCIENTOS', 'TRESCIENTOS', 'CUATROCIENTOS', 'QUINIENTOS',
                                     'SEISCIENTOS', 'SETECIENTOS', 'OCHOCIENTOS', 'NOVECIENTOS'])[p_n / 100]
         ELSE '' END
    || ' ' ||
    CASE WHEN p_n % 100 = 0 THEN ''
         WHEN p_n % 100 < 30 THEN
           (ARRAY['UN', 'DOS', 'TRES', 'CUATRO', 'CINCO', 'SEIS', 'SIETE', 'OCHO', 'NUEVE', 'DIEZ', 'ONCE', 'DOCE',
                  'TRECE', 'CATORCE', 'QUINCE', 'DIECISÉIS', 'DIECISIETE', 'DIECIOCHO', 'DIECINUEVE', 'VEINTE',
                  'VEINTIÚN', 'VEINTIDÓS', 'VEINTITRÉS', 'VEINTICUATRO', 'VEINTICINCO', 'VEINTISÉIS',
                  'VEINTISIETE', 'VEINTIOCHO', 'VEINTINUEVE'])[p_n % 100]
         ELSE (ARRAY['TREINTA', 'CUARENTA', 'CINCUENTA', 'SESENTA', 'SETENTA', 'OCHENTA', 'NOVENTA'])[p_n % 100 / 10 - 2]
              || coalesce(' Y ' || (ARRAY['UN', 'DOS', 'TRES', 'CUATRO', 'CINCO', 'SEIS', 'SIETE', 'OCHO',
                                          'NUEVE'])[nullif(p_n % 10, 0)], '') END);
$$;

CREATE OR REPLACE FUNCTION interno.fimporteletra(p_importe numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_importe numeric := round(p_importe, 2);
  v_entero bigint;
  v_millones integer;
  v_grupo integer;
  v_letra text;
  v_texto text;
BEGIN
  -- An amount in words as a Mexican cheque writes it: "MIL QUINIENTOS PESOS 50/100 M.N.".
  -- The four groups of three digits (thousands of millions, millions, thousands, units) go
  -- through one call of interno.fcentenasletra in a loop: a promissory note or a form writes one
  -- amount per call, and each expression of a function is set up again in every transaction.
  IF v_importe IS NULL THEN
    RETURN NULL;
  END IF;
  IF v_importe < 0 OR v_importe >= 1000000000000 THEN
    RAISE EXCEPTION 'El importe % no puede escribirse con letra: debe estar entre 0 y 999,999,999,999.99',
      p_importe;
  END IF;
  v_entero := trunc(v_importe);
  IF v_entero = 0 THEN
    v_texto := 'CERO PESOS';
  ELSIF v_entero = 1 THEN
    v_texto := 'UN PESO';
  ELSE
    v_millones := (v_entero / 1000000)::integer;
    FOR i IN 1 .. 4 LOOP
      v_grupo := CASE i WHEN 1 THEN v_millones / 1000 WHEN 2 THEN v_millones % 1000
                        WHEN 3 THEN (v_entero / 1000 % 1000)::integer ELSE (v_entero % 1000)::integer END;
      v_letra := CASE WHEN v_grupo = 0 THEN NULL ELSE interno.fcentenasletra(v_grupo) END;
      v_texto := concat_ws(' ', nullif(v_texto, ''),
                           CASE WHEN i = 2 THEN CASE WHEN v_millones = 1 THEN 'UN MILLÓN'
                                                     WHEN v_millones > 1 THEN concat_ws(' ', v_letra, 'MILLONES') END
                                WHEN i = 4 THEN v_letra
                                WHEN v_grupo = 0 OR (i = 1 AND v_millones <= 1) THEN NULL
                                WHEN v_grupo = 1 THEN 'MIL'
                                ELSE v_letra || ' MIL' END);
    END LOOP;
    v_texto := v_texto || CASE WHEN v_entero % 1000000 = 0 THEN ' DE PESOS' ELSE ' PESOS' END;
  END IF;
  RETURN v_texto || ' ' || lpad(((v_importe - v_entero) * 100)::integer::text, 2, '0') || '/100 M.N.';
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Who may execute each function of the system.
--
-- The server's own EXECUTE privilege is the check, so a call the user may make costs nothing more
-- than the call. Each module has a role of its own in each database (interno.frolmodulo); a user's
-- login role is a member of the roles of the modules its series holds (kept so by the triggers on
-- usuario and permisomodulo, db/functions/usuario.sql); each function in public is executable by
-- the roles of its modules only (interno.fpermisosfunciones, db/functions/interno.sql, after every
-- load). The modules of each function are in interno.funcionmodulo, filled from
-- db/seed/permisos.sql with interno.fdefinepermiso: a function with no row is executable by
-- nobody but the data's owner; an empty list of modules opens it to every user. Every function
-- runs as the data's owner, so what it calls is not checked again. The program words a refusal
-- ("No tiene acceso a la opción !!!" and the modules, or the action given here) from the same
-- table, read through sfuncionmodulo when it connects.

DROP FUNCTION IF EXISTS interno.fpermiso(text, text);
DROP FUNCTION IF EXISTS interno.fmodulospermitidos(text);
DROP FUNCTION IF EXISTS interno.fllamadaanidada();
DROP FUNCTION IF EXISTS interno.fdefinepermiso(text, integer[]);

CREATE OR REPLACE FUNCTION interno.fdefinepermiso(p_funcion text, p_modulos integer[], p_accion text DEFAULT NULL)
RETURNS void LANGUAGE sql AS $$
  -- Records (or replaces) the modules that open a function, and the action a refusal names.
  INSERT INTO interno.funcionmodulo AS f (funcion, modulos, accion)
  VALUES (lower(p_funcion), coalesce(p_modulos, '{}'), p_accion)
  ON CONFLICT (funcion) DO UPDATE SET modulos = excluded.modulos, accion = excluded.accion;
$$;

CREATE OR REPLACE FUNCTION interno.fdefinepasointerno(p_funcion text) RETURNS void
LANGUAGE sql AS $$
  -- Records a function that only the server's own writers call, inside their operation: no
  -- user may execute it alone, whatever modules he holds.
  INSERT INTO interno.funcionmodulo AS f (funcion, modulos, accion)
  VALUES (lower(p_funcion), NULL, NULL)
  ON CONFLICT (funcion) DO UPDATE SET modulos = NULL, accion = NULL;
$$;

CREATE OR REPLACE FUNCTION interno.frolmodulo(p_modulo integer) RETURNS text
LANGUAGE sql STABLE AS $$
  -- The role of a module in this database: roles belong to the whole server, and two databases
  -- of one server give the same user different modules.
  SELECT format('zafre_%s_m%s', current_database(), p_modulo);
$$;

DROP FUNCTION IF EXISTS interno.fcontadorsinespera();
DROP FUNCTION IF EXISTS interno.fcontadorsinespera(integer);
DROP FUNCTION IF EXISTS interno.ffilasescritas();

CREATE OR REPLACE FUNCTION interno.fllamadassesion() RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- How many times the session has read the accepted sessions so far (its index and its table),
  -- as the server's own counts of this transaction keep it: every function a user may call reads
  -- them first (interno.fsesion), the login too, so the number grows with every call a user makes.
  RETURN coalesce(pg_stat_get_xact_numscans('interno.sesion'::regclass), 0)
       + coalesce(pg_stat_get_xact_numscans('interno.sesion_pkey'::regclass), 0);
END;
$$;

CREATE OR REPLACE FUNCTION interno.ffilascontador(p_tablas oid[]) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The rows inserted, updated or deleted so far in the counters' own tables p_tablas and in the
  -- large objects' (their data and their list), with those of the session's earlier transactions
  -- the server has not yet reported. A large object is the one thing a user writes without
  -- calling a function (the photos' role imports the pictures), so no call count tells of it.
  RETURN (SELECT coalesce(sum(pg_stat_get_xact_tuples_inserted(t) + pg_stat_get_xact_tuples_updated(t)
                              + pg_stat_get_xact_tuples_deleted(t)), 0)
            FROM unnest(p_tablas || ARRAY['pg_catalog.pg_largeobject'::regclass,
                                          'pg_catalog.pg_largeobject_metadata'::regclass]::oid[]) t);
END;
$$;

CREATE OR REPLACE FUNCTION interno.ffirmacontador(p_filas text, p_tablas text, p_llamadas text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The signature of what a draw noted for its commit's check, for this session and transaction
  -- (told by its start: the first draw comes before the transaction has an id), with the
  -- server's secret: a user may set the settings that hold the note (and read them), never sign
  -- another.
  RETURN encode(sha256(convert_to(concat_ws('|', (SELECT s.secreto FROM interno.secretocontador s),
                                            pg_backend_pid(), transaction_timestamp(),
                                            coalesce(p_filas, ''), coalesce(p_tablas, ''), coalesce(p_llamadas, '')),
                                  'UTF8')), 'hex');
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcontadorsinespera(p_filas integer, p_tablas regclass[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  -- What an earlier draw of the transaction noted, when it is that draw's (signed).
  v_firmada boolean := current_setting('zafre.firmacontador', true)
                       = interno.ffirmacontador(current_setting('zafre.filascontador', true),
                                                current_setting('zafre.tablascontador', true),
                                                current_setting('zafre.llamadascontador', true));
  v_tope text := CASE WHEN v_firmada THEN nullif(current_setting('zafre.filascontador', true), '') END;
  v_tablas oid[] := CASE WHEN v_firmada THEN coalesce(nullif(current_setting('zafre.tablascontador', true), '')::oid[], '{}')
                         ELSE '{}' END;
BEGIN
  -- For a counter that hands out its next number in a transaction of its own (the cash folio,
  -- the invoice): notes how many rows the transaction may have written at its commit, the
  -- draw's own p_filas in its tables p_tablas and no more, so that the commit may then skip the
  -- wait for the disk (interno.tcontadorsinespera decides). The counter's row lock is held until
  -- the commit, and every other teller waits for it: a wait for the disk inside it made the
  -- tellers wait for each other's disk in turn. The server's per-transaction counts also hold
  -- the rows of the session's earlier transactions not yet reported, so the count starts from
  -- what they say before the first draw; a transaction that had written before it never skips
  -- the wait. Having written nothing, it holds rows only in the counters' own tables, so those
  -- are all the start needs to read (a table it only locked could make the commit count more,
  -- never less). It notes too how many calls the session had made (interno.fllamadassesion),
  -- so that the commit knows whether a user called anything after the draw; the server's
  -- administrator, who may write without calling anything, is always counted in full. The note
  -- is signed (interno.ffirmacontador): the user may set those settings himself, before the draw
  -- or after it, and a note he set counts for nothing.
  SELECT array_agg(DISTINCT t) INTO v_tablas FROM unnest(v_tablas || p_tablas::oid[]) t;
  IF v_tope IS NULL THEN
    v_tope := CASE WHEN pg_current_xact_id_if_assigned() IS NULL THEN interno.ffilascontador(v_tablas)::text ELSE '-1' END;
  END IF;
  IF v_tope <> '-1' THEN
    v_tope := (v_tope::bigint + p_filas)::text;
  END IF;
  PERFORM set_config('zafre.filascontador', v_tope, true);
  PERFORM set_config('zafre.tablascontador', v_tablas::text, true);
  PERFORM set_config('zafre.llamadascontador',
                     CASE WHEN interno.fsuperusuario() THEN '' ELSE interno.fllamadassesion()::text END, true);
  PERFORM set_config('zafre.firmacontador',
                     interno.ffirmacontador(current_setting('zafre.filascontador'), current_setting('zafre.tablascontador'),
                                            current_setting('zafre.llamadascontador')), true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.ffilasescritas(p_tablas oid[]) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The rows inserted, updated or deleted by the transaction so far in the tables it holds a lock
  -- to write in (it holds one on every table and on the large objects it has written in, until
  -- its end) and in the tables p_tablas, with the rows of the session's earlier transactions in
  -- them whose counts the server has not yet reported (it reports them only between
  -- transactions). The rest of the catalogue is left out: a user writes there only through the
  -- large objects. The tables are found through the session's locks: summed over every table of
  -- the database, the count grew with the branches it holds (some 11,000 relations for 50
  -- branches), and the cash desk asks it twice for every folio and every invoice.
  RETURN (SELECT coalesce(sum(pg_stat_get_xact_tuples_inserted(c.oid) + pg_stat_get_xact_tuples_updated(c.oid)
                              + pg_stat_get_xact_tuples_deleted(c.oid)), 0)
            FROM pg_catalog.pg_class c
           WHERE c.oid IN (SELECT l.relation FROM pg_catalog.pg_locks l
                            WHERE l.pid = pg_backend_pid() AND l.locktype = 'relation' AND l.relation IS NOT NULL
                              AND l.mode IN ('RowExclusiveLock', 'ShareRowExclusiveLock', 'ExclusiveLock',
                                             'AccessExclusiveLock')
                           UNION
                           SELECT unnest(p_tablas))
             AND c.relkind = 'r' AND (c.relnamespace <> 'pg_catalog'::regnamespace
                                      OR c.oid IN ('pg_largeobject'::regclass, 'pg_largeobject_metadata'::regclass)));
END;
$$;

CREATE OR REPLACE FUNCTION interno.tcontadorsinespera() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE
  v_filas text := nullif(current_setting('zafre.filascontador', true), '');
  v_tablas oid[] := coalesce(nullif(current_setting('zafre.tablascontador', true), '')::oid[], '{}');
  v_llamadas text := nullif(current_setting('zafre.llamadascontador', true), '');
  v_firmada boolean := current_setting('zafre.firmacontador', true)
                       = interno.ffirmacontador(current_setting('zafre.filascontador', true),
                                                current_setting('zafre.tablascontador', true),
                                                current_setting('zafre.llamadascontador', true));
BEGIN
  -- Fires at the commit of a transaction that drew a counter's number. When the counters' rows
  -- are all it wrote, its commit does not wait for the disk: the log is written in order, so the
  -- number is on disk before any transaction that uses it commits, and a crash before then loses
  -- only a number nobody has used (it is handed out again). A transaction that wrote anything
  -- else (a cart that drew its folio inside it, say) keeps its commit as it was: its data must
  -- be on disk when the caller is told it is saved. It runs at the commit, outside the writer's
  -- function, so as the data's owner; with no setting of its own, which would undo its change.
  -- It runs while the counter's row is locked, every other teller waiting: the counters' own
  -- rows and the large objects' are counted first, and the rest of the transaction's writes are
  -- known without reading the server's lock table when the session is a user's that called
  -- nothing after the draw (but for a large object, a user writes only through the functions,
  -- each of which asks for the session first), read there only otherwise (the server's
  -- administrator writes by hand). A note the draw did not sign was set by hand: the commit
  -- keeps its wait.
  IF v_firmada AND v_filas IS NOT NULL AND v_filas <> '-1' AND interno.ffilascontador(v_tablas) <= v_filas::bigint
     AND (v_llamadas = interno.fllamadassesion()::text OR interno.ffilasescritas(v_tablas) <= v_filas::bigint) THEN
    PERFORM set_config('synchronous_commit', 'off', true);
  END IF;
  RETURN NULL;
END;
$$;

-- The decision waits for the commit, when every write of the transaction is known.
DROP TRIGGER IF EXISTS sucursal_contador ON public.sucursal;
CREATE CONSTRAINT TRIGGER sucursal_contador AFTER UPDATE OF ultimatransaccion ON public.sucursal
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION interno.tcontadorsinespera();
DROP TRIGGER IF EXISTS usuario_contador ON public.usuario;
CREATE CONSTRAINT TRIGGER usuario_contador AFTER UPDATE OF folio ON public.usuario
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION interno.tcontadorsinespera();

-- The two below are PL/pgSQL: a SQL body that is not inlined (a subquery keeps both from it) is
-- parsed and planned again at every call, and every invoice number the cash desk takes asks them.

CREATE OR REPLACE FUNCTION interno.fserieusuario() RETURNS bpchar
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The series of the session's user (null for a role that is not a user of the system).
  RETURN (SELECT u.serie FROM public.usuario u
           WHERE interno.fmismologin(u.usuarioid, session_user) LIMIT 1);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fveusuario(p_serie bpchar) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_propia bpchar := interno.fserieusuario();
BEGIN
  -- Whether the session may read the user data of a series: its own, or any with module 102
  -- (users) or as the server's administrator. The own series is asked apart: in one expression,
  -- a plan made for the call's values folds the comparison away, looks cheaper than the kept
  -- plan and is made again at every call.
  IF p_serie = v_propia THEN
    RETURN true;
  END IF;
  RETURN EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper)
      OR EXISTS (SELECT 1 FROM public.permisomodulo p
                  WHERE p.serie = v_propia AND p.modulo = 102 AND p.permitido = 1);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- The values a writer receives: ids its tables must hold, texts that must be given, texts that
-- must fit their column. Each refusal names the field; none repeats the text it refuses.

CREATE OR REPLACE FUNCTION interno.fexisteid(p_tabla text, p_columna text, p_id bigint, p_campo text)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_existe boolean;
BEGIN
  -- Refuses an id that the table (found on the session's path, so a branch table is the branch's
  -- own) does not hold in the column; a NULL id too. The table's name goes through regclass and
  -- the column's through %I: neither can carry SQL. One primary-key probe.
  IF p_id IS NOT NULL THEN
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', p_tabla::regclass, p_columna)
      INTO v_existe USING p_id;
  END IF;
  IF NOT coalesce(v_existe, false) THEN
    RAISE EXCEPTION 'No existe % %', p_campo, coalesce(p_id::text, '(ninguno)')
      USING HINT = 'Elíjalo de la lista.';
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.frequerido(p_texto text, p_campo text)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses a required text that is missing or only blanks.
  IF coalesce(btrim(p_texto), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado %', p_campo;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fnonulos(p_campos text[], p_nulos boolean[])
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses the first of a writer's needed values that came as NULL, whatever its type: the
  -- fields (with their article) and whether each is NULL, in the same order.
  FOR i IN 1 .. cardinality(p_campos) LOOP
    IF p_nulos[i] THEN
      RAISE EXCEPTION 'No ha especificado %', p_campos[i];
    END IF;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.flargo(p_texto text, p_campo text, p_limite integer)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses a text longer than its column: the message gives the field, its limit and the length
  -- written, never the text itself (it may be thousands of letters long).
  IF length(p_texto) > p_limite THEN
    RAISE EXCEPTION 'Escriba % en no más de % caracteres: el texto escrito tiene %', p_campo, p_limite, length(p_texto);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftextoslatinos(p_campos text[], p_textos text[])
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_posicion integer;
BEGIN
  -- Refuses, naming its field, a text with a character the program cannot carry: it talks to the
  -- server in LATIN1, and a row holding one could no longer be read at the desk. Every writer
  -- asks it first, with each of its texts (arguments of other kinds as their text); the common
  -- case costs one match over them all. The message never quotes the text, which would fail in
  -- the same way.
  IF coalesce(array_to_string(p_textos, ''), '') !~ '[^\u0001-\u00ff]' THEN
    RETURN;
  END IF;
  FOR i IN 1 .. cardinality(p_campos) LOOP
    v_posicion := length(substring(p_textos[i] FROM '^[\u0001-\u00ff]*')) + 1;
    IF v_posicion <= length(p_textos[i]) THEN
      RAISE EXCEPTION 'El dato "%" lleva un carácter que el programa no puede guardar (el %º): escríbalo solo con letras, números y signos del español',
        p_campos[i], v_posicion;
    END IF;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fmayusculas(p_texto text)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  -- A name in capitals letter by letter within LATIN1, accents and Ñ included, as the program's
  -- forms write it ("josé peña": "JOSÉ PEÑA"). Not upper(): it makes ß two letters and ÿ and µ
  -- letters LATIN1 lacks, a name the program could no longer read or that outgrows its column.
  SELECT translate(p_texto, 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                            'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ');
$$;

CREATE OR REPLACE FUNCTION interno.fmismologin(p_uno text, p_otro text)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- Whether two login names are one user's: equal in the database's own capitals, as the user
  -- table's unique index takes them ("peña" and "PEÑA" are one name). A role's name and the
  -- session's are of type name, whose collation "C" puts only A-Z in capitals: both are compared
  -- in the database's collation whatever they come in. Inlined, a lookup of the user table by
  -- upper(usuarioid) still uses that index.
  SELECT upper(p_uno COLLATE "default") = upper(p_otro COLLATE "default");
$$;

CREATE OR REPLACE FUNCTION interno.fclave(p_clave text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- A key as the system keeps and looks it up (clients, products, loans, accounts...): without
  -- the blanks around it and in capitals, as the login takes a user's name, so that "cen000999"
  -- and " CEN000999" are the key CEN000999. Capitals by interno.fmayusculas, within LATIN1.
  -- Null stays null.
  SELECT interno.fmayusculas(btrim(p_clave));
$$;

CREATE OR REPLACE FUNCTION interno.fcita(p_texto text)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  -- A text the user wrote, as a message quotes it: its first 40 letters, "..." when there were
  -- more (the program reads messages in LATIN1, which has no ellipsis letter).
  SELECT CASE WHEN length(p_texto) > 40 THEN left(p_texto, 40) || '...' ELSE p_texto END;
$$;

CREATE OR REPLACE FUNCTION interno.flargos(p_campos text[], p_limites integer[], p_textos text[])
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- interno.flargo for each text of a writer with many, in one call: the texts, their fields and
  -- their limits in the same order.
  FOR i IN 1 .. cardinality(p_campos) LOOP
    IF length(p_textos[i]) > p_limites[i] THEN
      PERFORM interno.flargo(p_textos[i], p_campos[i], p_limites[i]);
    END IF;
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fvedatosde(p_funciones text[]) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Whether the session may read what these functions show: its login role holds the role of one
  -- of their modules (interno.funcionmodulo), as for executing them, or it is the server's
  -- administrator. For the readers every user may execute, as the program loads them at login:
  -- they answer only a user whose modules show their rows, and nothing to the others.
  -- Each module's role is looked up by its name: joined to the role catalogue, the membership was
  -- tested role by role through the catalogue at every call of a reader. Each function is found
  -- by its key (the fence keeps the planner from scanning the whole table for the list), and the
  -- modules are asked first: a user holding one never reaches the administrator's test, a scan of
  -- the role catalogue, and the administrator is a member of every role anyway.
  RETURN EXISTS (SELECT 1 FROM unnest(p_funciones) x(funcion)
                  CROSS JOIN LATERAL (SELECT f.modulos FROM interno.funcionmodulo f
                                       WHERE f.funcion = x.funcion OFFSET 0) f
                  CROSS JOIN LATERAL unnest(f.modulos) m(modulo)
                  CROSS JOIN LATERAL to_regrole(quote_ident(interno.frolmodulo(m.modulo))) r(oid)
                  WHERE r.oid IS NOT NULL AND pg_has_role(session_user, r.oid, 'MEMBER'))
      OR EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsuperusuario() RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- Whether the session is the server's administrator (loaders, demo, maintenance). In PL/pgSQL:
  -- every teller's count line and instalment asks, and a SQL body would be planned at each call.
  RETURN coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user), false);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fseriepropia(p_serie text, p_modulos integer[], p_accion text,
                                                p_deusuario boolean DEFAULT true) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie text := rtrim(coalesce(p_serie, ''));
  v_login text;
BEGIN
  -- The series an operation is recorded under: a user's, and, unless the server's administrator
  -- runs it, the session user's own, granted one of the operation's modules (none asked when
  -- p_modulos is empty: a step inside an operation whose writer asked them already). Every
  -- writer that takes the caller's series asks here. Without p_deusuario the administrator may
  -- record under any series, even none (the ledger's loaders and tests do).
  IF v_serie <> '' THEN
    SELECT u.usuarioid INTO v_login FROM public.usuario u WHERE u.serie = v_serie::bpchar;
  END IF;
  IF interno.fmismologin(v_login, session_user) THEN
    IF cardinality(p_modulos) > 0
       AND NOT EXISTS (SELECT 1 FROM public.permisomodulo p
                        WHERE p.serie = v_serie::bpchar AND p.modulo = ANY (p_modulos) AND p.permitido = 1) THEN
      RAISE EXCEPTION 'No tiene permiso para %: pida al administrador el acceso a la opción %', p_accion,
        array_to_string(p_modulos, ' o ');
    END IF;
  ELSIF NOT p_deusuario AND interno.fsuperusuario() THEN
    RETURN v_serie;
  ELSIF v_serie = '' THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  ELSIF v_login IS NULL THEN
    RAISE EXCEPTION 'La serie % no es de ningún usuario del sistema', interno.fcita(v_serie);
  ELSIF NOT interno.fsuperusuario() THEN
    RAISE EXCEPTION 'La serie % no es la suya: no puede % con la serie de otro usuario', interno.fcita(v_serie), p_accion;
  END IF;
  RETURN v_serie;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fseriepropia(p_serie text, p_modulo integer, p_accion text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The same check for an operation of one module.
  RETURN interno.fseriepropia(p_serie, ARRAY[p_modulo], p_accion);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsexo(p_sexo integer, p_tipopersona integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  -- A client's sex as every paper prints it, from the client file's code: 0 male, 1 female. A
  -- company (legal person, 2) has none, whatever its cleared code says. Files that take one letter
  -- take the first ("M", "F").
  SELECT CASE WHEN p_tipopersona = 2 THEN '' WHEN p_sexo = 0 THEN 'MASCULINO' WHEN p_sexo = 1 THEN 'FEMENINO'
              ELSE '' END;
$$;

CREATE OR REPLACE FUNCTION interno.fmovimientovigente(p_movimiento text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  -- The condition (over branch schema %1$I) that a savings movement, the row p_movimiento of
  -- movimiento, counts in a report's sums. A cancellation marks the cancelled movement 0 and
  -- writes its reversal, in force, under the cancelling folio (the one whose foliocancelado is
  -- set): both are left out, so that a report's balances agree with the contracts' and show no
  -- deposit or withdrawal that never happened. Settlement movements (folio 0) count.
  SELECT format($q$(%1$s.estatus = 1 AND NOT EXISTS (SELECT 1 FROM %%1$I.foliocaja x_c
                     WHERE x_c.folio = %1$s.folio AND x_c.foliocancelado IS NOT NULL))$q$, p_movimiento);
$f$;

CREATE OR REPLACE FUNCTION interno.fgarantiasliquidas(p_esquema text, p_fecha date)
RETURNS TABLE (prestamoid integer, garantia numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The cash collateral of the loans of a branch at a date, the one valuation every report takes:
  -- the balance then (movements in force dated up to it, a cancelled one and its reversal left
  -- out, never below 0) of the savings pledged to
  -- each loan as liquid guarantee in force, each pledged contract counted once however many times
  -- it was pledged to the loan. Loans without such a pledge have no row.
  RETURN QUERY EXECUTE format($q$
    SELECT z.prestamoid, greatest(coalesce(sum(m.deposito - m.retiro), 0), 0)::numeric(14,2)
      FROM (SELECT DISTINCT g.prestamoid, g.contrato FROM %1$I.garantia g
             WHERE g.tipo IN (2, 4, 5, 6) AND g.estatus = 0 AND g.contrato > 0) z
      LEFT JOIN %1$I.movimiento m ON m.contratoid = z.contrato AND m.fecha <= $1
                                  AND $q$ || interno.fmovimientovigente('m') || $q$
     GROUP BY z.prestamoid$q$, p_esquema)
    USING p_fecha;
END;
$$;
