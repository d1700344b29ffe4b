-- The demo branch's books: open month by month from the month of its oldest loan (some fifteen
-- months ago, so that every folio of its loans' histories finds its period open; the months of
-- the past years are closed in 0640) to the end of the current year, a checkbook, and the
-- vouchers of a few months of operation (never dated after today), some of them booked through
-- bank movements.
DO $$
DECLARE
  v_sucursal constant integer := 1;
  v_anio integer := extract(year FROM current_date);
  v_hoy integer := extract(month FROM current_date);
  v_mes integer;
  v_periodo date := date_trunc('month', current_date - 460)::date;
  v_chequera integer;
  v_poliza integer;

BEGIN
  -- Opens the months and writes the demo's books.
  WHILE v_periodo <= make_date(v_anio, 12, 1) LOOP
    PERFORM pabreperiodo(v_sucursal, extract(year FROM v_periodo)::integer, extract(month FROM v_periodo)::integer, 'ADM');
    v_periodo := (v_periodo + interval '1 month')::date;
  END LOOP;
  v_chequera := ichequera(v_sucursal, '1102-01', '0123456789', 'BANCO NACIONAL', make_date(v_anio, 1, 1), 0, 0, 0, 0);

  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, 1, 2), current_date), 'I', 'APORTACIÓN INICIAL DE PARTES SOCIALES', 'ADM',
    ARRAY[ROW('1101-01', 250000, 0, 'ACTA 001', 'APORTACIÓN DE SOCIOS FUNDADORES'),
          ROW('3101', 0, 250000, 'ACTA 001', 'PARTES SOCIALES')]::tpartidapoliza[]);

  -- Cash taken to the bank: a deposit movement and its voucher.
  v_poliza := fregistrapoliza(v_sucursal, least(make_date(v_anio, 1, 3), current_date), 'I', 'DEPÓSITO DE EFECTIVO EN BANCO', 'ADM',
    ARRAY[ROW('1102-01', 200000, 0, 'FICHA 1', 'DEPÓSITO EN CUENTA DE CHEQUES'),
          ROW('1101-01', 0, 200000, 'FICHA 1', 'SALIDA DE CAJA')]::tpartidapoliza[]);
  PERFORM imovibanco(0, 0, 0, 'ADM', 0, least(make_date(v_anio, 1, 3), current_date), 0, v_poliza, v_chequera,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'), 0,
                     '', 'FICHA 1', 'CAJA POPULAR', 'DE');

  -- Office furniture paid by cheque.
  v_poliza := fregistrapoliza(v_sucursal, least(make_date(v_anio, 1, 5), current_date), 'E', 'COMPRA DE MOBILIARIO DE OFICINA', 'ADM',
    ARRAY[ROW('1701', 18500, 0, 'FACT 4410', 'ESCRITORIOS Y SILLAS'),
          ROW('1102-01', 0, 18500, 'CH-000001', 'PAGO CON CHEQUE')]::tpartidapoliza[]);
  PERFORM imovibanco(0, 0, 0, 'ADM', 0, least(make_date(v_anio, 1, 5), current_date), 0, v_poliza, v_chequera, 0,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'),
                     '', 'CH-' || lpad(fchequesiguiente(v_chequera)::text, 6, '0'), 'MUEBLES DEL CENTRO SA DE CV', 'CH');

  v_mes := least(2, v_hoy);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 10), current_date), 'I', 'CAPTACIÓN DE AHORRO DEL MES', 'ADM',
    ARRAY[ROW('1101-01', 85000, 0, '', 'DEPÓSITOS EN VENTANILLA'),
          ROW('2101-01', 0, 85000, '', 'DEPÓSITOS DE AHORRO')]::tpartidapoliza[]);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 12), current_date), 'I', 'INVERSIONES A PLAZO FIJO', 'ADM',
    ARRAY[ROW('1101-01', 60000, 0, '', 'INVERSIONES RECIBIDAS'),
          ROW('2102-01', 0, 60000, '', 'PAGARÉS A 90 DÍAS')]::tpartidapoliza[]);

  v_mes := least(3, v_hoy);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 4), current_date), 'E', 'OTORGAMIENTO DE CRÉDITOS', 'ADM',
    ARRAY[ROW('1302', 120000, 0, 'GRUPO LAS ROSAS', 'CRÉDITO GRUPAL'),
          ROW('1301', 45000, 0, 'CONSUMO', 'CRÉDITOS AL CONSUMO'),
          ROW('1101-01', 0, 165000, '', 'DISPERSIÓN EN VENTANILLA')]::tpartidapoliza[]);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 28), current_date), 'D', 'CREACIÓN DE ESTIMACIÓN PREVENTIVA', 'ADM',
    ARRAY[ROW('5201', 2400, 0, '', 'CALIFICACIÓN DE CARTERA'),
          ROW('1501', 0, 2400, '', 'ESTIMACIÓN DE CARTERA VIGENTE')]::tpartidapoliza[]);

  v_mes := least(4, v_hoy);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 6), current_date), 'I', 'COBRANZA DE CRÉDITOS GRUPALES', 'ADM',
    ARRAY[ROW('1101-01', 23800, 0, 'GRUPO LAS ROSAS', 'PAGOS EN VENTANILLA'),
          ROW('1302', 0, 20030, '', 'CAPITAL'),
          ROW('4101', 0, 3250, '', 'INTERESES ORDINARIOS'),
          ROW('2301', 0, 520, '', 'IVA DE INTERESES')]::tpartidapoliza[]);
  v_poliza := fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 8), current_date), 'E', 'PAGO DE RENTA DEL LOCAL', 'ADM',
    ARRAY[ROW('5402', 8000, 0, '', 'RENTA DEL MES'),
          ROW('1102-01', 0, 8000, '', 'PAGO CON CHEQUE')]::tpartidapoliza[]);
  PERFORM imovibanco(0, 0, 0, 'ADM', 0, least(make_date(v_anio, v_mes, 8), current_date), 0, v_poliza, v_chequera, 0,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'),
                     '', 'CH-' || lpad(fchequesiguiente(v_chequera)::text, 6, '0'), 'INMOBILIARIA DEL CENTRO', 'CH');

  v_mes := least(5, v_hoy);
  v_poliza := fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 2), current_date), 'E', 'COMISIÓN BANCARIA', 'ADM',
    ARRAY[ROW('5301', 250, 0, '', 'MANEJO DE CUENTA'),
          ROW('1102-01', 0, 250, '', 'CARGO DEL BANCO')]::tpartidapoliza[]);
  PERFORM imovibanco(0, 0, 0, 'ADM', 0, least(make_date(v_anio, v_mes, 2), current_date), 0, v_poliza, v_chequera, 0,
                     (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'),
                     '', 'EDO CTA', 'BANCO NACIONAL', 'CO');
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 15), current_date), 'E', 'PAGO DE NÓMINA QUINCENAL', 'ADM',
    ARRAY[ROW('5401', 32000, 0, '', 'SUELDOS'),
          ROW('1101-01', 0, 32000, '', 'PAGO EN EFECTIVO')]::tpartidapoliza[]);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 28), current_date), 'D', 'INTERESES DEVENGADOS DE AHORRO', 'ADM',
    ARRAY[ROW('5101', 410, 0, '', 'INTERESES DEL MES'),
          ROW('2101-01', 0, 410, '', 'CAPITALIZACIÓN A CUENTAS')]::tpartidapoliza[]);
  PERFORM fregistrapoliza(v_sucursal, least(make_date(v_anio, v_mes, 28), current_date), 'O', 'GARANTÍAS PRENDARIAS RECIBIDAS', 'ADM',
    ARRAY[ROW('6101', 150000, 0, '', 'GARANTÍAS DE CRÉDITOS'),
          ROW('7101', 0, 150000, '', 'POR CONTRA')]::tpartidapoliza[]);
END;
$$;
