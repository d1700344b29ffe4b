-- A line of a journal voucher as the server-side engines hand it to fregistrapoliza: every money
-- movement writes its voucher in its own transaction from an array of these.
CREATE TYPE public.tpartidapoliza AS (
  cuenta text,
  cargo numeric(14,2),
  abono numeric(14,2),
  referencia text,
  concepto text
);
