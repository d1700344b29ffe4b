-- The loans of a group (the group inquiry) are read from their own index instead of a pass over
-- every loan of the branch; individual loans (group 1) stay out of it.
CREATE INDEX prestamo_grupo ON prestamo (grupo, nosolicitud) WHERE grupo > 1;
