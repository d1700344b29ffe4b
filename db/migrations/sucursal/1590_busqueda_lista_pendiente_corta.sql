-- The trigram indexes of the client and account searches keep their pending list short. A GIN
-- index puts the entries of new and changed rows in a list of their own until the list reaches
-- its limit (4 MB unless set), and every search reads that whole list besides the index: after
-- the clients of a day's registrations, or a load, a search of a name fragment read hundreds of
-- pages more, and more the larger the branch. With the least limit allowed (64 kB) the list is
-- at most a few pages; the statement that fills it merges it into the index, as vacuum does.
ALTER INDEX cliente_paterno_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX cliente_materno_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX cliente_nombre_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX cliente_razonsocial_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX cliente_paterno_nombre_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX cliente_paterno_razonsocial_trgm_ix SET (gin_pending_list_limit = 64);
ALTER INDEX catalogo_nombre_trgm_ix SET (gin_pending_list_limit = 64);

-- What waits in the lists now goes into the indexes.
SELECT gin_clean_pending_list(i)
  FROM unnest(ARRAY['cliente_paterno_trgm_ix', 'cliente_materno_trgm_ix', 'cliente_nombre_trgm_ix',
                    'cliente_razonsocial_trgm_ix', 'cliente_paterno_nombre_trgm_ix',
                    'cliente_paterno_razonsocial_trgm_ix', 'catalogo_nombre_trgm_ix']::regclass[]) i;
