-- Loan portfolio reports: the days-past-due bands (each with the payment code the credit bureau
-- expects and the percentage of the balance the reserve must hold) and the portfolio settings
-- (the reserve on the part a liquid collateral covers, the grantor's data of the bureau file).
-- Both are data the institution edits; the rows below are where a new installation starts.

CREATE TABLE public.bandamora (
  bandamoraid integer PRIMARY KEY CHECK (bandamoraid > 0),
  diasdesde integer NOT NULL CHECK (diasdesde >= 0),
  diashasta integer CHECK (diashasta IS NULL OR diashasta >= diasdesde),   -- null: no upper end
  clavepago varchar(2) NOT NULL CHECK (btrim(clavepago) <> ''),
  porcentajereserva numeric(9,4) NOT NULL CHECK (porcentajereserva BETWEEN 0 AND 100),
  UNIQUE (diasdesde)
);

INSERT INTO public.bandamora (bandamoraid, diasdesde, diashasta, clavepago, porcentajereserva) VALUES
  (1, 0, 0, '01', 1),
  (2, 1, 29, '02', 4),
  (3, 30, 59, '03', 15),
  (4, 60, 89, '04', 30),
  (5, 90, 119, '05', 50),
  (6, 120, 179, '06', 75),
  (7, 180, NULL, '07', 100)
ON CONFLICT (bandamoraid) DO NOTHING;

CREATE TABLE public.parametrocartera (
  id boolean PRIMARY KEY DEFAULT true CHECK (id),
  porcentajecubierto numeric(9,4) NOT NULL DEFAULT 0.5 CHECK (porcentajecubierto BETWEEN 0 AND 100),
  claveotorgante varchar(10) NOT NULL DEFAULT '0000000000',
  nombreotorgante varchar(40) NOT NULL DEFAULT 'CAJA POPULAR',
  domiciliodevolucion varchar(160) NOT NULL DEFAULT ''
);
INSERT INTO public.parametrocartera (id) VALUES (true) ON CONFLICT (id) DO NOTHING;
