-- Each access-log row names the server session it was written in (its process and start), so
-- the login registers a session once from what the server knows, not from a setting the caller
-- could have set beforehand.
ALTER TABLE public.logacceso ADD COLUMN IF NOT EXISTS sesion text;
CREATE INDEX IF NOT EXISTS logacceso_sesion_ix ON public.logacceso (sesion) WHERE sesion IS NOT NULL;
