-- A name as the watch lists are compared folds punctuation too: "CONSTRUCTORA DEL ÁRBOL, S.A. DE
-- C.V." and the listed "CONSTRUCTORA DEL ARBOL SA DE CV" are one name. Capitals, accents and Ñ
-- fold to plain letters, a hyphen, slash or underscore between words is a blank ("GARCIA-LOPEZ"),
-- every other sign that is not a letter, a digit or a blank is dropped ("S.A.", "O'BRIEN"), blanks
-- collapse to one and are trimmed.
CREATE OR REPLACE FUNCTION interno.fnombrenormal(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT btrim(regexp_replace(
           regexp_replace(
             translate(upper(coalesce(p_texto, '')),
                       'ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÑÇáàâäãéèêëíìîïóòôöõúùûüñç-/_',
                       'AAAAAEEEEIIIIOOOOOUUUUNCAAAAAEEEEIIIIOOOOOUUUUNC   '),
             '[^A-Z0-9\s]', '', 'g'),
           '\s+', ' ', 'g'));
$$;

-- The list's kept names, and its aliases beside them, normalised the same way. The column is
-- made again: a stored generated column is not recomputed when its function changes.
DROP INDEX IF EXISTS public.listapld_entrada;
DROP INDEX IF EXISTS public.listapld_nombrenormal;
ALTER TABLE public.listapld DROP COLUMN nombrenormal;
ALTER TABLE public.listapld
  ADD COLUMN nombrenormal text GENERATED ALWAYS AS
    (interno.fnombrenormal(nombre::text || ' ' || paterno::text || ' ' || materno::text)) STORED,
  ADD COLUMN aliasnormal1 text GENERATED ALWAYS AS (interno.fnombrenormal(alias1::text)) STORED,
  ADD COLUMN aliasnormal2 text GENERATED ALWAYS AS (interno.fnombrenormal(alias2::text)) STORED;
-- Two entries that differed only by punctuation are one entry now: the later one goes.
DELETE FROM public.listapld l
 USING public.listapld p
 WHERE p.lista = l.lista AND p.nombrenormal = l.nombrenormal AND upper(btrim(p.rfc)) = upper(btrim(l.rfc)) AND p.id < l.id;
CREATE UNIQUE INDEX listapld_entrada ON public.listapld (lista, nombrenormal, upper(btrim(rfc)));
CREATE INDEX listapld_nombrenormal ON public.listapld (nombrenormal);
