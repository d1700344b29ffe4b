-- A function with no modules (NULL) is a step that the server's own writers call inside their
-- operation: no user may execute it alone (interno.fdefinepasointerno).
ALTER TABLE interno.funcionmodulo ALTER COLUMN modulos DROP NOT NULL;
