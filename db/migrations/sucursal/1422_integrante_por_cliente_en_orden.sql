-- A client's latest group membership is its last one by id: the client's index carries the id, so
-- that the group checklist reads it from the end of the index instead of sorting the memberships.
DROP INDEX IF EXISTS integrante_cliente_ix;
CREATE INDEX integrante_cliente_ix ON integrante (cliente, id);
