-- The institution's registration lines printed at the foot of the amortisation tables: one row
-- per tax id of the institution, with the line of individual loans and the line of group loans.
CREATE TABLE public.registroprestamo (
  rfc varchar(12) PRIMARY KEY CHECK (btrim(rfc) <> ''),
  orden integer NOT NULL DEFAULT 1,
  individual varchar(120) NOT NULL DEFAULT '',
  grupal varchar(120) NOT NULL DEFAULT ''
);
