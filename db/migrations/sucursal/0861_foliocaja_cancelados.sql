-- The positions of the loans leave out the payments of cancelled folios: the few cancelled folios
-- are read from their own index instead of a pass over every folio of the branch.
CREATE INDEX foliocaja_folio_cancelado ON foliocaja (folio) WHERE estatus = 0;
