-- Money-laundering prevention shared by every branch: the dollar's exchange rate by day and the
-- watch lists, with the normalised name both the lists and the client files are compared by.

-- A name as the lists are compared: capitals, accents and Ñ folded to plain letters, blanks
-- collapsed to one and trimmed. Immutable: generated columns are computed with it.
CREATE OR REPLACE FUNCTION interno.fnombrenormal(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT btrim(regexp_replace(
           translate(upper(coalesce(p_texto, '')),
                     'ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÑÇáàâäãéèêëíìîïóòôöõúùûüñç',
                     'AAAAAEEEEIIIIOOOOOUUUUNCAAAAAEEEEIIIIOOOOOUUUUNC'),
           '\s+', ' ', 'g'));
$$;

-- Pesos per dollar of each day; an operation is valued at the latest rate on or before its date.
CREATE TABLE public.tipocambio (
  fecha date PRIMARY KEY,
  pesospordolar numeric(12,6) NOT NULL CHECK (pesospordolar > 0)
);

-- Persons on a watch list: list 1 is "OFAC", any other number "PEP".
CREATE TABLE public.listapld (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  lista integer NOT NULL,
  nombre varchar(50) NOT NULL DEFAULT '',
  paterno varchar(30) NOT NULL DEFAULT '',
  materno varchar(30) NOT NULL DEFAULT '',
  rfc varchar(14) NOT NULL DEFAULT '',
  alias1 varchar(50) NOT NULL DEFAULT '',
  alias2 varchar(50) NOT NULL DEFAULT '',
  registro timestamptz NOT NULL DEFAULT now(),
  nombrenormal text GENERATED ALWAYS AS
    (interno.fnombrenormal(nombre::text || ' ' || paterno::text || ' ' || materno::text)) STORED,
  CHECK (btrim(nombre) <> '' OR btrim(paterno) <> '')
);
CREATE UNIQUE INDEX listapld_entrada ON public.listapld (lista, nombrenormal, upper(btrim(rfc)));
CREATE INDEX listapld_nombrenormal ON public.listapld (nombrenormal);
CREATE INDEX listapld_rfc ON public.listapld (upper(btrim(rfc))) WHERE btrim(rfc) <> '';

-- A line of the unusual and worrying operations reports: the 41 values of the regulator's file.
CREATE TYPE public.tfilaoperacionpld AS (
  tipo text, periodo text, folio text, organo text, clavesujeto text, localidad text, sucursal text,
  tipooperacion text, instrumento text, cuenta text, monto text, moneda text, fecha text,
  fechadeteccion text, nacionalidad text, tipopersona text, razonsocial text, nombre text,
  paterno text, materno text, rfc text, curp text, fechanacimiento text, domicilio text, colonia text,
  ciudad text, telefono text, actividad text, agente text, agentepaterno text, agentematerno text,
  agenterfc text, agentecurp text, consecutivo text, cuentarelacionada text, sujetorelacionado text,
  titular text, titularpaterno text, titularmaterno text, descripcion text, razon text
);
