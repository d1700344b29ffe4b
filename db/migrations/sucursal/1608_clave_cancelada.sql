-- A loan cancelled before anything came to rest on its key gives the key up, and keeps here the
-- key it held: the next key of a product is drawn after the highest in use, and this one must
-- never be handed out again (its contract and note may have been printed and signed).
ALTER TABLE prestamo ADD COLUMN clavecancelada varchar(20) NOT NULL DEFAULT '';
CREATE INDEX prestamo_clavecancelada ON prestamo (clavecancelada) WHERE clavecancelada <> '';
