-- What a counter's draw notes for its commit's check (interno.fcontadorsinespera) lives in the
-- session's settings, which a user may set too: the note is signed with a secret of the server's,
-- which no user reads, and a note whose signature does not match is not trusted.
CREATE TABLE IF NOT EXISTS interno.secretocontador (
  unico boolean PRIMARY KEY DEFAULT true CHECK (unico),
  secreto text NOT NULL);
INSERT INTO interno.secretocontador (secreto)
VALUES (replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', ''))
ON CONFLICT (unico) DO NOTHING;
REVOKE ALL ON interno.secretocontador FROM PUBLIC;
