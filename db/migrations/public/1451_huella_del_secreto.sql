-- The fingerprint of each login role's secret as the system last set it (the user editor, the
-- password change): a secret changed outside the system (ALTER ROLE <itself> PASSWORD, which
-- PostgreSQL lets any role do) no longer matches, and the login refuses it.
CREATE TABLE IF NOT EXISTS interno.huellasecreto (
  rol text PRIMARY KEY,
  huella text NOT NULL,
  fecha timestamptz NOT NULL DEFAULT now()
);
