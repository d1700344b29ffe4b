-- The action a refusal names for the functions whose refusal says what the user tried.
ALTER TABLE interno.funcionmodulo ADD COLUMN accion text;
