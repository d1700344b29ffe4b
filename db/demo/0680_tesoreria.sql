-- The demo branch's treasury: a second checkbook, and a month of bank movements on both (cheques,
-- deposits, a bank commission and a payment by transfer), each with its voucher,
-- the earlier ones reconciled. Never dated after today.
DO $$
DECLARE
  v_sucursal constant integer := 1;
  v_inicio date := date_trunc('month', current_date)::date;
  v_nacional integer;
  v_sureste integer;
  v_m record;
  v_poliza integer;
  v_fecha date;
  v_id integer;
BEGIN
  -- Writes the month once.
  IF EXISTS (SELECT 1 FROM chequera ch WHERE ch.nocuenta = '9876543210') THEN
    RETURN;
  END IF;
  SELECT ch.id INTO v_nacional FROM chequera ch WHERE ch.nocuenta = '0123456789';
  v_sureste := ichequera(v_sucursal, '1102-02', '9876543210', 'BANCO DEL SURESTE', v_inicio, 50000, 0, 500, 0);

  FOR v_m IN
    SELECT * FROM (VALUES
      (1, v_nacional, 'DE', 30000.00, '1101-01', 'FICHA 21', 'CAJA POPULAR', 'DEPÓSITO DE EFECTIVO EN BANCO', true),
      (2, v_nacional, 'CH', 4350.00, '5402', '', 'PAPELERÍA Y CONSUMIBLES SA', 'COMPRA DE PAPELERÍA', true),
      (3, v_sureste, 'DE', 12500.50, '1101-01', 'FICHA 7', 'CAJA POPULAR', 'DEPÓSITO DE EFECTIVO EN BANCO', true),
      (4, v_nacional, 'CH', 8000.00, '5402', '', 'INMOBILIARIA DEL CENTRO', 'PAGO DE RENTA DEL LOCAL', true),
      (5, v_nacional, 'TR', 15000.00, '5402', 'SPEI 0042', 'SEGUROS DEL CENTRO SA', 'PAGO DE PÓLIZA DE SEGURO POR TRANSFERENCIA', false),
      (6, v_sureste, 'DE', 9000.00, '1101-01', 'FICHA 8', 'CAJA POPULAR', 'DEPÓSITO DE EFECTIVO EN BANCO', false),
      (7, v_sureste, 'CH', 2100.00, '5402', '', 'SERVICIOS DE LIMPIEZA MORELOS', 'SERVICIO DE LIMPIEZA', false),
      (8, v_nacional, 'CO', 348.00, '5301', 'EDO CTA', 'BANCO NACIONAL', 'COMISIÓN BANCARIA', false),
      (9, v_nacional, 'CH', 1521.00, '5402', '', 'TELEFONÍA DEL SUR', 'PAGO DE TELÉFONO E INTERNET', false)
    ) AS t(dia, chequera, tipo, importe, contra, documento, beneficiario, concepto, conciliado)
    ORDER BY dia
  LOOP
    v_fecha := least(v_inicio + (v_m.dia - 1), current_date);
    IF v_m.tipo = 'CH' THEN
      v_m.documento := 'CH-' || lpad(fchequesiguiente(v_m.chequera)::text, 6, '0');
    END IF;
    v_poliza := fregistrapoliza(v_sucursal, v_fecha, CASE WHEN v_m.tipo = 'DE' THEN 'I' ELSE 'E' END, v_m.concepto, 'ADM',
      CASE WHEN v_m.tipo = 'DE'
           THEN ARRAY[ROW((SELECT cuenta FROM chequera WHERE id = v_m.chequera), v_m.importe, 0, v_m.documento, v_m.concepto),
                      ROW(v_m.contra, 0, v_m.importe, v_m.documento, v_m.concepto)]::tpartidapoliza[]
           ELSE ARRAY[ROW(v_m.contra, v_m.importe, 0, v_m.documento, v_m.concepto),
                      ROW((SELECT cuenta FROM chequera WHERE id = v_m.chequera), 0, v_m.importe, v_m.documento, v_m.concepto)]::tpartidapoliza[]
      END);
    v_id := imovibanco(0, 0, 0, 'ADM', 0, v_fecha, 0, v_poliza, v_m.chequera,
                       CASE WHEN v_m.tipo = 'DE' THEN (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cargo > 0) ELSE 0 END,
                       CASE WHEN v_m.tipo = 'DE' THEN 0 ELSE (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.abono > 0) END,
                       '', v_m.documento, v_m.beneficiario, v_m.tipo);
    IF v_m.conciliado THEN
      PERFORM uconciliado(v_id, 1);
    END IF;
  END LOOP;
END;
$$;
