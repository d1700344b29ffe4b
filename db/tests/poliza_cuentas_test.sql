-- The accounts of a voucher the server writes (fregistrapoliza): each line with an amount must
-- post to an account that exists, is a posting account and is active; the first line in the
-- order given that does not is the one refused, and lines of zero are left out unchecked.
-- Branch 1 of the demo, today's open period; nothing is kept.
BEGIN;
SELECT plan(8);

CREATE FUNCTION tap.partidas(VARIADIC p text[]) RETURNS tpartidapoliza[] LANGUAGE sql AS $$
  SELECT array_agg(ROW(p[i], p[i + 1]::numeric, p[i + 2]::numeric, '', '')::tpartidapoliza ORDER BY i)
    FROM generate_series(1, array_length(p, 1), 3) i;
$$;

-- An active posting account made inactive for the test.
UPDATE catalogo SET estatus = 0 WHERE cuenta = '5402';

CREATE TEMP TABLE caso (n integer, partidas tpartidapoliza[], mensaje text, que text);
INSERT INTO caso VALUES
  (1, tap.partidas('  ', '10', '0', '3101', '0', '10'), 'No ha especificado la cuenta', 'a line without account'),
  (2, tap.partidas('1101-01', '10', '0', 'ZZ99', '0', '10'),
   'La cuenta ZZ99 no existe en el catálogo de cuentas', 'an account not in the chart'),
  (3, tap.partidas('1101', '10', '0', '3101', '0', '10'),
   E'La cuenta 1101 no es afectable.\nDebe seleccionar una cuenta afectable.', 'a summary account'),
  (4, tap.partidas('1101-01', '10', '0', ' 5402 ', '0', '10'),
   'La cuenta 5402 está inactiva: no admite movimientos', 'an inactive account, typed with blanks'),
  (5, tap.partidas('1101-01', '10', '0', 'ZZ98', '0', '5', '1101', '0', '5'),
   'La cuenta ZZ98 no existe en el catálogo de cuentas', 'of two bad lines, the first given'),
  (6, tap.partidas('5402', '10', '0', '1101', '0', '10'),
   'La cuenta 5402 está inactiva: no admite movimientos', 'the first given, whatever its fault');

SELECT throws_ok(format($$SELECT fregistrapoliza(1, current_date, 'D', 'CUENTAS', 'ZPR',
                                                 (SELECT partidas FROM caso WHERE n = %s))$$, c.n),
                 'P0001', c.mensaje, c.que)
  FROM caso c ORDER BY c.n;

-- A line of zero is left out: its account is not looked at, and the voucher has the other two.
CREATE TEMP TABLE cero AS
  SELECT fregistrapoliza(1, current_date, 'D', 'CUENTAS', 'ZPR',
                         tap.partidas('1101-01', '10', '0', 'ZZ97', '0', '0', '3101', '0', '10')) AS id;
SELECT is((SELECT array_agg(rtrim(m.cuenta) ORDER BY m.id) FROM movipoliza m WHERE m.poliza = (SELECT id FROM cero)),
          ARRAY['1101-01', '3101'], 'a line of zero with an unknown account is left out, the others kept in order');
SELECT is((SELECT count(*) FROM poliza z WHERE z.concepto = 'CUENTAS'), 1::bigint, 'and no refused voucher was left');

SELECT * FROM finish();
ROLLBACK;
