-- Treasury: checkbooks and bank movements. Each movement is booked by its journal voucher (written
-- first, in the same transaction); the movement's amounts are its voucher's lines on the
-- checkbook's ledger account, so balances always agree with the books.

CREATE OR REPLACE FUNCTION interno.fnocheque(p_tipo text, p_nodocumento text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_doc text := upper(btrim(coalesce(p_nodocumento, '')));
BEGIN
  -- The cheque number of a "CH" movement's document ("CH-000042" or "42"); 0 for other movements.
  IF p_tipo <> 'CH' THEN
    RETURN 0;
  ELSIF v_doc !~ '^(CH-)?[0-9]{1,6}$' THEN
    RAISE EXCEPTION 'El número de cheque "%" no es válido: escríbalo como CH-000000', p_nodocumento;
  ELSIF regexp_replace(v_doc, '^CH-', '')::integer = 0 THEN
    RAISE EXCEPTION 'El número de cheque no puede ser cero';
  END IF;
  RETURN regexp_replace(v_doc, '^CH-', '')::integer;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftipomovimiento(p_tipo text) RETURNS char(2)
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The movement type: CH cheque, DE deposit, CO commission, TR transfer.
  PERFORM interno.fnonulos(ARRAY['el tipo de movimiento'], ARRAY[p_tipo IS NULL]);
  IF upper(btrim(coalesce(p_tipo, ''))) NOT IN ('CH', 'DE', 'CO', 'TR') THEN
    RAISE EXCEPTION 'El tipo de movimiento "%" no es válido: use CH (cheque), DE (depósito), CO (comisión) o TR (transferencia)',
      interno.fcita(coalesce(p_tipo, ''));
  END IF;
  RETURN upper(btrim(p_tipo));
END;
$$;

CREATE OR REPLACE FUNCTION interno.fverificacheque(p_chequera integer, p_cheque integer, p_movimiento integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_nocuenta text;
BEGIN
  -- A cheque number is given once per checkbook (a cancelled cheque keeps its number); the
  -- checkbook's last number follows the highest one given. The caller holds the checkbook locked.
  IF p_cheque = 0 THEN
    RETURN;
  END IF;
  IF EXISTS (SELECT 1 FROM movibanco b WHERE b.chequera = p_chequera AND b.cheque = p_cheque
                AND b.id IS DISTINCT FROM p_movimiento) THEN
    SELECT ch.nocuenta INTO v_nocuenta FROM chequera ch WHERE ch.id = p_chequera;
    RAISE EXCEPTION 'El cheque CH-% ya fue registrado en la cuenta %', lpad(p_cheque::text, 6, '0'), v_nocuenta;
  END IF;
  UPDATE chequera ch SET nocheque = greatest(ch.nocheque, p_cheque) WHERE ch.id = p_chequera;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Checkbooks
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fvalidachequera(p_id integer, p_sucursal integer, p_cuenta text, p_nocuenta text,
                                                   p_banco text, p_nocheque bigint) RETURNS char(40)
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta char(40);
BEGIN
  -- Checks a checkbook's fields; returns its ledger account.
  IF p_sucursal IS NULL OR p_sucursal < 1 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  PERFORM interno.fsucursaldesesion(p_sucursal);
  IF interno.fcuenta(p_cuenta) IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la cuenta';
  ELSIF nullif(btrim(p_nocuenta), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la NoCuenta';
  ELSIF nullif(btrim(p_banco), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el nombre del banco';
  ELSIF p_nocheque IS NULL OR p_nocheque NOT BETWEEN 0 AND 999999 THEN
    RAISE EXCEPTION 'El número de cheque debe estar entre 0 y 999999';
  END IF;
  v_cuenta := interno.fcuentaafectable(p_cuenta);
  IF EXISTS (SELECT 1 FROM chequera ch WHERE ch.nocuenta = interno.fclave(p_nocuenta) AND ch.id IS DISTINCT FROM p_id) THEN
    RAISE EXCEPTION 'Ya existe una chequera con el número de cuenta %', interno.fclave(p_nocuenta);
  END IF;
  RETURN v_cuenta;
END;
$$;

CREATE OR REPLACE FUNCTION public.ichequera(p_sucursal integer, p_cuenta text, p_nocuenta text, p_banco text,
                                            p_fechainicio date, p_saldoinicial numeric, p_saldoactual numeric,
                                            p_nocheque integer, p_saldoconciliado numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta char(40);
  v_id integer;
BEGIN
  -- Registers a checkbook. Its current and reconciled balances are the opening balance plus its
  -- movements, so the ones typed are not kept.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'nocuenta', 'banco'], ARRAY[p_cuenta, p_nocuenta, p_banco]);
  PERFORM interno.flargo(btrim(p_nocuenta), 'el número de cuenta bancaria', 30),
          interno.flargo(btrim(p_banco), 'el banco', 30);
  PERFORM interno.fmonto(p_saldoinicial, 'el saldo inicial', true), interno.ffechaadmitida(p_fechainicio, 'fecha de inicio');
  v_cuenta := interno.fvalidachequera(NULL, p_sucursal, p_cuenta, p_nocuenta, p_banco, p_nocheque);
  INSERT INTO chequera (sucursal, cuenta, nocuenta, banco, fechainicio, saldoinicial, nocheque)
  VALUES (p_sucursal, v_cuenta, left(interno.fclave(p_nocuenta), 30), left(btrim(p_banco), 30),
          coalesce(p_fechainicio, current_date), round(coalesce(p_saldoinicial, 0), 2), p_nocheque)
  RETURNING chequera.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.uchequera(p_id integer, p_sucursal integer, p_cuenta text, p_nocuenta text,
                                            p_banco text, p_fechainicio date, p_saldoinicial numeric,
                                            p_saldoactual numeric, p_nocheque bigint, p_saldoconciliado numeric)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_ch record;
  v_cuenta char(40);
  v_ultimo integer;
  v_primero date;
BEGIN
  -- Changes a checkbook. Its ledger account stays once it has movements, its cheque number never
  -- goes below a cheque already given and it cannot start after its first movement.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['cuenta', 'nocuenta', 'banco'], ARRAY[p_cuenta, p_nocuenta, p_banco]);
  PERFORM interno.fnonulos(ARRAY['la chequera'], ARRAY[p_id IS NULL]);
  PERFORM interno.flargo(btrim(p_nocuenta), 'el número de cuenta bancaria', 30),
          interno.flargo(btrim(p_banco), 'el banco', 30);
  PERFORM interno.fmonto(p_saldoinicial, 'el saldo inicial', true), interno.ffechaadmitida(p_fechainicio, 'fecha de inicio');
  SELECT * INTO v_ch FROM chequera ch WHERE ch.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La chequera % no existe', p_id;
  END IF;
  v_cuenta := interno.fvalidachequera(p_id, p_sucursal, p_cuenta, p_nocuenta, p_banco, p_nocheque);
  IF v_cuenta <> v_ch.cuenta AND EXISTS (SELECT 1 FROM movibanco b WHERE b.chequera = p_id) THEN
    RAISE EXCEPTION 'La chequera % tiene movimientos: no puede cambiar su cuenta contable', v_ch.nocuenta;
  END IF;
  SELECT max(b.cheque), min(b.fecha) INTO v_ultimo, v_primero FROM movibanco b WHERE b.chequera = p_id;
  IF p_nocheque < coalesce(v_ultimo, 0) THEN
    RAISE EXCEPTION 'El número de cheque no puede ser menor que el último cheque dado (CH-%)', lpad(v_ultimo::text, 6, '0');
  ELSIF p_fechainicio > v_primero THEN
    RAISE EXCEPTION 'La fecha de inicio no puede ser posterior al primer movimiento de la chequera (%)',
      to_char(v_primero, 'DD/MM/YYYY');
  END IF;
  UPDATE chequera ch
     SET sucursal = p_sucursal, cuenta = v_cuenta, nocuenta = left(interno.fclave(p_nocuenta), 30),
         banco = left(btrim(p_banco), 30), fechainicio = coalesce(p_fechainicio, ch.fechainicio),
         saldoinicial = round(coalesce(p_saldoinicial, 0), 2), nocheque = p_nocheque
   WHERE ch.id = p_id;
  RETURN p_id;
END;
$$;

-- A checkbook keeps the sum of its movements in force (their voucher lines on its ledger account)
-- and of those reconciled, so that its balance is a key read: summed when read, a cheque's balance
-- check went through every movement the checkbook ever had. The triggers below keep both sums
-- whoever writes the movement or its lines; db/tests/tesoreria_saldos_test.sql compares them with
-- the movements.

CREATE OR REPLACE FUNCTION interno.fsumaachequera(p_chequera integer, p_poliza integer, p_conciliado integer,
                                                  p_signo integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Adds (p_signo 1) or takes away (-1) one movement in force: its voucher's lines on the
  -- checkbook's account, in the path's branch schema.
  UPDATE chequera ch
     SET movimientos = ch.movimientos + p_signo * l.neto,
         conciliados = ch.conciliados + CASE WHEN p_conciliado = 1 THEN p_signo * l.neto ELSE 0 END
    FROM (SELECT coalesce(sum(m.cargo - m.abono), 0) AS neto
            FROM chequera c JOIN movipoliza m ON m.poliza = p_poliza AND m.cuenta = c.cuenta
           WHERE c.id = p_chequera) l
   WHERE ch.id = p_chequera AND l.neto <> 0;
END;
$$;

CREATE OR REPLACE FUNCTION interno.tgsaldochequeramovimiento() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_previa text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_cambia boolean := TG_OP <> 'UPDATE'
                      OR (OLD.estatus, OLD.conciliado, OLD.chequera, OLD.poliza)
                         IS DISTINCT FROM (NEW.estatus, NEW.conciliado, NEW.chequera, NEW.poliza);
BEGIN
  -- A movement written, cancelled, reconciled, moved or deleted: its old part leaves its
  -- checkbook's sums and its new part enters them. The table's own schema is the one written,
  -- whatever the session's path names first. A movement in force that is new, or whose type,
  -- checkbook or voucher changed, is checked at the commit; a cheque's funds too.
  IF v_cambia AND TG_OP <> 'INSERT' AND OLD.estatus = 1 THEN
    PERFORM interno.fsumaachequera(OLD.chequera, OLD.poliza, OLD.conciliado, -1);
  END IF;
  IF v_cambia AND TG_OP <> 'DELETE' AND NEW.estatus = 1 THEN
    PERFORM interno.fsumaachequera(NEW.chequera, NEW.poliza, NEW.conciliado, 1);
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.estatus = 1
     AND (TG_OP = 'INSERT' OR (OLD.estatus, OLD.tipo, OLD.chequera, OLD.poliza)
                              IS DISTINCT FROM (NEW.estatus, NEW.tipo, NEW.chequera, NEW.poliza)) THEN
    INSERT INTO movimientorevision AS r (movibanco, fondos) VALUES (NEW.id, NEW.tipo = 'CH')
    ON CONFLICT (transaccion, movibanco) DO UPDATE SET fondos = r.fondos OR excluded.fondos;
  END IF;
  IF v_previa IS NOT NULL THEN
    PERFORM set_config('search_path', v_previa, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION interno.tgsaldochequerapartidas() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_previa text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_poliza integer[];
  v_cuenta char(40)[];
  v_importe numeric[];
BEGIN
  -- Voucher lines written, changed or deleted (one statement's, as transition tables): those of
  -- a movement in force move its checkbook's sums. Every teller's voucher writes its lines here:
  -- they are let go after one key read, finding no movement on their voucher.
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM partidasnuevas n JOIN movibanco b ON b.poliza = n.poliza) THEN
      SELECT array_agg(n.poliza), array_agg(n.cuenta), array_agg(n.cargo - n.abono)
        INTO v_poliza, v_cuenta, v_importe FROM partidasnuevas n;
    END IF;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(v.poliza), array_agg(v.cuenta), array_agg(v.abono - v.cargo)
      INTO v_poliza, v_cuenta, v_importe FROM partidasviejas v;
  ELSE
    SELECT array_agg(x.poliza), array_agg(x.cuenta), array_agg(x.importe)
      INTO v_poliza, v_cuenta, v_importe
      FROM (SELECT n.poliza, n.cuenta, n.cargo - n.abono AS importe FROM partidasnuevas n
            UNION ALL
            SELECT v.poliza, v.cuenta, v.abono - v.cargo FROM partidasviejas v) x;
  END IF;
  -- Each movement whose bank lines changed is checked at the commit: a cheque that took money
  -- out of its checkbook, for its funds too.
  IF v_poliza IS NOT NULL THEN
    WITH m AS (
      SELECT b.id, b.chequera, b.conciliado, b.tipo, sum(l.importe) AS neto
        FROM unnest(v_poliza, v_cuenta, v_importe) AS l(poliza, cuenta, importe)
        JOIN movibanco b ON b.poliza = l.poliza AND b.estatus = 1
        JOIN chequera c ON c.id = b.chequera AND c.cuenta = l.cuenta
       GROUP BY b.id
    ), suma AS (
      UPDATE chequera ch
         SET movimientos = ch.movimientos + d.neto, conciliados = ch.conciliados + d.conciliado
        FROM (SELECT m.chequera, sum(m.neto) AS neto, coalesce(sum(m.neto) FILTER (WHERE m.conciliado = 1), 0) AS conciliado
                FROM m GROUP BY m.chequera) d
       WHERE ch.id = d.chequera
    )
    INSERT INTO movimientorevision AS r (movibanco, fondos)
    SELECT m.id, m.tipo = 'CH' AND m.neto < 0 FROM m
    ON CONFLICT (transaccion, movibanco) DO UPDATE SET fondos = r.fondos OR excluded.fondos;
  END IF;
  IF v_previa IS NOT NULL THEN
    PERFORM set_config('search_path', v_previa, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION interno.tgsaldochequeracuenta() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_previa text := interno.frutasucursal(TG_TABLE_SCHEMA);
BEGIN
  -- A checkbook moved to another ledger account: its sums are those of its movements' lines on
  -- the new one.
  SELECT coalesce(sum(m.cargo - m.abono), 0), coalesce(sum(m.cargo - m.abono) FILTER (WHERE b.conciliado = 1), 0)
    INTO NEW.movimientos, NEW.conciliados
    FROM movibanco b JOIN movipoliza m ON m.poliza = b.poliza AND m.cuenta = NEW.cuenta
   WHERE b.chequera = NEW.id AND b.estatus = 1;
  IF v_previa IS NOT NULL THEN
    PERFORM set_config('search_path', v_previa, true);
  END IF;
  RETURN NEW;
END;
$$;

CREATE OR REPLACE FUNCTION public.schequera(p_id integer)
RETURNS TABLE (id integer, sucursal integer, cuenta char(40), nocuenta varchar, banco varchar, fechainicio date,
               saldoinicial numeric, saldoactual numeric, nocheque integer, saldoconciliado numeric)
LANGUAGE sql STABLE AS $$
  -- One checkbook, or all (NULL) in id order, with its current balance (opening balance plus its
  -- movements in force) and its reconciled balance (plus the reconciled ones); for the treasury's
  -- modules, nothing for the others.
  SELECT interno.fsesion();
  SELECT ch.id, ch.sucursal, ch.cuenta, ch.nocuenta, ch.banco, ch.fechainicio, ch.saldoinicial,
         ch.saldoinicial + ch.movimientos, ch.nocheque, ch.saldoinicial + ch.conciliados
    FROM chequera ch
   WHERE (p_id IS NULL OR ch.id = p_id) AND interno.fvedatosde('{ichequera,smovibanco}')
   ORDER BY ch.id;
$$;

CREATE OR REPLACE FUNCTION public.fchequesiguiente(p_chequera integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ch record;
BEGIN
  -- The next cheque number of a checkbook (nothing is reserved: the movement takes it).
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['la chequera'], ARRAY[p_chequera IS NULL]);
  SELECT ch.nocuenta, ch.nocheque INTO v_ch FROM chequera ch WHERE ch.id = p_chequera;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La chequera % no existe', p_chequera;
  ELSIF v_ch.nocheque >= 999999 THEN
    RAISE EXCEPTION 'La cuenta % ya no tiene números de cheque: registre una chequera nueva', v_ch.nocuenta;
  END IF;
  RETURN v_ch.nocheque + 1;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Bank movements
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fpartidabanco(p_poliza integer, p_cuenta char(40), p_partida integer)
RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A movement's link to its bank line: the line must be on the checkbook's account of that voucher.
  IF p_partida <> 0 AND NOT EXISTS (SELECT 1 FROM movipoliza m
                                     WHERE m.id = p_partida AND m.poliza = p_poliza AND m.cuenta = p_cuenta) THEN
    RAISE EXCEPTION 'La partida % no es la de la cuenta de banco en la póliza del movimiento', p_partida;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.ipolizamovimiento(p_sucursal integer, p_serie text, p_periodo integer, p_fecha date,
                                                    p_tipo text, p_numero bigint, p_numerointerno bigint,
                                                    p_tipointerno text, p_concepto text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  -- The voucher header of a bank movement, as ipoliza registers it, but numbered when its
  -- transaction commits: the movement editor writes the lines, checks the balance and writes the
  -- movement before the month's voucher counter is locked, so movements registered at once on
  -- different checkbooks wait for one another only while they commit.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'tipo', 'tipointerno', 'concepto'],
    ARRAY[p_serie, p_tipo, p_tipointerno, p_concepto]);
  PERFORM interno.fsucursaldesesion(p_sucursal);
  PERFORM interno.flargo(rtrim(p_concepto), 'el concepto de la póliza', 255);
  RETURN interno.fescribecabecera(p_sucursal, p_serie, p_periodo, p_fecha, p_tipo, p_numero, p_numerointerno,
                                  p_tipointerno, p_concepto, true);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fsinfondos(p_nocuenta text, p_importe numeric, p_saldo numeric) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- Refuses a cheque of p_importe on a checkbook whose balance without it is p_saldo, when it
  -- does not cover it.
  IF p_importe > p_saldo THEN
    RAISE EXCEPTION 'El cheque por % excede el saldo de la cuenta % (%): registre antes un depósito o reduzca el importe',
      to_char(p_importe, 'FM999,999,999,990.00'), p_nocuenta, to_char(p_saldo, 'FM999,999,999,990.00');
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fchequeconfondos(p_chequera integer, p_tipo text, p_partida integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_importe numeric;
  v_saldo numeric;
  v_nocuenta text;
BEGIN
  -- Refuses a cheque for more than its checkbook's balance (opening balance plus the movements in
  -- force, as schequera shows it); p_partida is the cheque's line on the bank account.
  IF p_tipo <> 'CH' THEN
    RETURN;
  END IF;
  SELECT m.abono INTO v_importe FROM movipoliza m WHERE m.id = p_partida;
  SELECT btrim(ch.nocuenta), ch.saldoinicial + ch.movimientos INTO v_nocuenta, v_saldo
    FROM chequera ch WHERE ch.id = p_chequera;
  PERFORM interno.fsinfondos(v_nocuenta, v_importe, v_saldo);
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificamovimientobanco() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_fondos boolean;
  v_b record;
BEGIN
  -- When a transaction that wrote a bank movement, or changed its type or its voucher's lines,
  -- commits: the movement's lines on its checkbook's account must still go the way of its type
  -- (a deposit's into the bank, any other's out of it), and a cheque that took money out must be
  -- within the checkbook's kept balance. A movement no longer in force needs neither. Read in the
  -- branch whose table fired it; the note goes with the check, so a later change in the same
  -- transaction is noted and checked again.
  DELETE FROM movimientorevision r WHERE r.transaccion = NEW.transaccion AND r.movibanco = NEW.movibanco
  RETURNING r.fondos INTO v_fondos;
  IF FOUND THEN
    SELECT b.tipo, btrim(ch.cuenta) AS cuenta, btrim(ch.nocuenta) AS nocuenta,
           ch.saldoinicial + ch.movimientos AS saldo, l.lineas, l.neto
      INTO v_b
      FROM movibanco b
      JOIN chequera ch ON ch.id = b.chequera
     CROSS JOIN LATERAL (SELECT count(*) AS lineas, coalesce(sum(m.cargo - m.abono), 0) AS neto
                           FROM movipoliza m WHERE m.poliza = b.poliza AND m.cuenta = ch.cuenta) l
     WHERE b.id = NEW.movibanco AND b.estatus = 1;
    IF NOT FOUND THEN
      NULL;
    ELSIF v_b.lineas = 0 THEN
      RAISE EXCEPTION 'La póliza del movimiento no tiene partida en la cuenta de banco % de la chequera', v_b.cuenta;
    ELSIF v_b.tipo = 'DE' AND v_b.neto <= 0 THEN
      RAISE EXCEPTION 'Un depósito entra al banco: la partida de la cuenta de banco % debe ir al cargo', v_b.cuenta;
    ELSIF v_b.tipo <> 'DE' AND v_b.neto >= 0 THEN
      RAISE EXCEPTION 'Un % sale del banco: la partida de la cuenta de banco % debe ir al abono',
        CASE v_b.tipo WHEN 'CH' THEN 'cheque' WHEN 'CO' THEN 'cargo por comisión' ELSE 'traspaso' END, v_b.cuenta;
    ELSIF v_b.tipo = 'CH' AND v_fondos AND v_b.saldo < 0 THEN
      -- The kept balance holds the cheque: without it, it is the balance the cheque drew on.
      PERFORM interno.fsinfondos(v_b.nocuenta, -v_b.neto, v_b.saldo - v_b.neto);
    END IF;
  END IF;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.imovibanco(p_sucursal bigint, p_cliente bigint, p_contrato bigint, p_serie text,
                                             p_transaccion bigint, p_fecha date, p_periodo bigint, p_poliza integer,
                                             p_chequera bigint, p_movcargo bigint, p_movabono bigint,
                                             p_referencia text, p_nodocumento text, p_beneficiario text,
                                             p_tipo text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo char(2);
  v_ch record;
  v_z record;
  v_p record;
  v_cheque integer;
  v_id integer;
BEGIN
  -- Registers a bank movement on a checkbook, tied to the voucher just written for it; a cheque
  -- takes its number from the checkbook's series.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'referencia', 'nodocumento', 'beneficiario', 'tipo'],
    ARRAY[p_serie, p_referencia, p_nodocumento, p_beneficiario, p_tipo]);
  v_tipo := interno.ftipomovimiento(p_tipo);
  -- A branch whose books are another schema's is refused: the movement would land in this one's.
  PERFORM interno.fsucursaldesesion(p_sucursal);
  PERFORM interno.flargo(p_referencia, 'la referencia del movimiento', 20),
          interno.flargo(btrim(p_nodocumento), 'el número de documento', 20),
          interno.flargo(rtrim(p_beneficiario), 'el beneficiario', 100);
  IF coalesce(p_cliente, 0) <> 0 THEN
    PERFORM interno.fexisteid('cliente', 'id', p_cliente, 'el cliente');
  END IF;
  IF coalesce(p_contrato, 0) <> 0 THEN
    PERFORM interno.fexisteid('contrato', 'contratoid', p_contrato, 'el contrato');
  END IF;
  PERFORM interno.fseriepropia(p_serie, '{}', 'registrar movimientos bancarios', false),
          interno.ffechaadmitida(p_fecha, 'fecha del movimiento');
  SELECT * INTO v_ch FROM chequera ch WHERE ch.id = p_chequera FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No ha especificado la chequera del movimiento';
  ELSIF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  END IF;
  v_id := interno.fpolizaescritura(p_poliza);
  SELECT * INTO v_z FROM poliza z WHERE z.id = v_id;
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_z.periodo;
  IF EXISTS (SELECT 1 FROM movibanco b WHERE b.poliza = v_z.id) THEN
    RAISE EXCEPTION 'La póliza %-% ya es la de otro movimiento bancario', v_z.tipo, v_z.numero;
  ELSIF p_fecha IS NULL OR p_fecha NOT BETWEEN v_p.fechainicio AND v_p.fechafin THEN
    RAISE EXCEPTION 'La fecha del movimiento no corresponde al periodo %/% de su póliza', v_p.periodo, v_p.ejercicio;
  ELSIF p_fecha < v_ch.fechainicio THEN
    RAISE EXCEPTION 'La fecha del movimiento es anterior al inicio de la chequera (%)', to_char(v_ch.fechainicio, 'DD/MM/YYYY');
  ELSIF NOT EXISTS (SELECT 1 FROM movipoliza m WHERE m.poliza = v_z.id AND m.cuenta = v_ch.cuenta) THEN
    RAISE EXCEPTION 'La póliza del movimiento no tiene partida en la cuenta de banco % de la chequera', btrim(v_ch.cuenta);
  END IF;
  PERFORM interno.fpartidabanco(v_z.id, v_ch.cuenta, coalesce(p_movcargo, 0)::integer);
  PERFORM interno.fpartidabanco(v_z.id, v_ch.cuenta, coalesce(p_movabono, 0)::integer);
  -- The bank line's side follows the movement's type, as the editor writes it: a deposit brings
  -- money into the bank (a debit to its account), a cheque, a commission or a transfer takes it out.
  IF v_tipo = 'DE' AND (coalesce(p_movabono, 0) <> 0
                        OR NOT EXISTS (SELECT 1 FROM movipoliza m WHERE m.id = p_movcargo AND m.cargo > 0 AND m.abono = 0)) THEN
    RAISE EXCEPTION 'Un depósito entra al banco: la partida de la cuenta de banco % debe ir al cargo', btrim(v_ch.cuenta);
  ELSIF v_tipo <> 'DE' AND (coalesce(p_movcargo, 0) <> 0
                            OR NOT EXISTS (SELECT 1 FROM movipoliza m WHERE m.id = p_movabono AND m.abono > 0 AND m.cargo = 0)) THEN
    RAISE EXCEPTION 'Un % sale del banco: la partida de la cuenta de banco % debe ir al abono',
      CASE v_tipo WHEN 'CH' THEN 'cheque' WHEN 'CO' THEN 'cargo por comisión' ELSE 'traspaso' END, btrim(v_ch.cuenta);
  END IF;
  v_cheque := interno.fnocheque(v_tipo, p_nodocumento);
  PERFORM interno.fverificacheque(v_ch.id, v_cheque, NULL);
  PERFORM interno.fchequeconfondos(v_ch.id, v_tipo, coalesce(p_movabono, 0)::integer);

  INSERT INTO movibanco (sucursal, cliente, contrato, serie, transaccion, fecha, periodo, poliza, chequera,
                         movcargo, movabono, cheque, referencia, nodocumento, beneficiario, tipo)
  VALUES (CASE WHEN p_sucursal > 0 THEN p_sucursal ELSE v_ch.sucursal END, coalesce(p_cliente, 0),
          coalesce(p_contrato, 0), left(btrim(p_serie), 3), coalesce(p_transaccion, 0), p_fecha, v_z.periodo,
          v_z.id, v_ch.id, coalesce(p_movcargo, 0), coalesce(p_movabono, 0), v_cheque,
          left(coalesce(p_referencia, ''), 20),
          CASE WHEN v_cheque > 0 THEN 'CH-' || lpad(v_cheque::text, 6, '0') ELSE left(btrim(coalesce(p_nodocumento, '')), 20) END,
          left(rtrim(coalesce(p_beneficiario, '')), 100), v_tipo)
  RETURNING movibanco.id INTO v_id;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.umovibanco(p_id bigint, p_sucursal bigint, p_cliente bigint, p_contrato bigint,
                                             p_serie text, p_transaccion bigint, p_fecha date, p_periodo bigint,
                                             p_poliza integer, p_chequera bigint, p_movcargo bigint,
                                             p_movabono bigint, p_referencia text, p_nodocumento text,
                                             p_beneficiario text, p_tipo text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo char(2);
  v_b record;
  v_p record;
  v_inicio date;
  v_cheque integer;
BEGIN
  -- Changes a bank movement of an open period. Its checkbook, voucher and month stay; a movement
  -- that is cancelled or reconciled is not changed. What its new type and its voucher's lines
  -- must hold is checked when the transaction commits (public.fverificamovimientobanco).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['serie', 'referencia', 'nodocumento', 'beneficiario', 'tipo'],
    ARRAY[p_serie, p_referencia, p_nodocumento, p_beneficiario, p_tipo]);
  v_tipo := interno.ftipomovimiento(p_tipo);
  PERFORM interno.fnonulos(ARRAY['el movimiento'], ARRAY[p_id IS NULL]);
  -- A branch whose books are another schema's is refused: the movement would land in this one's.
  PERFORM interno.fsucursaldesesion(p_sucursal);
  PERFORM interno.flargo(p_referencia, 'la referencia del movimiento', 20),
          interno.flargo(btrim(p_nodocumento), 'el número de documento', 20),
          interno.flargo(rtrim(p_beneficiario), 'el beneficiario', 100);
  IF coalesce(p_cliente, 0) <> 0 THEN
    PERFORM interno.fexisteid('cliente', 'id', p_cliente, 'el cliente');
  END IF;
  IF coalesce(p_contrato, 0) <> 0 THEN
    PERFORM interno.fexisteid('contrato', 'contratoid', p_contrato, 'el contrato');
  END IF;
  PERFORM interno.fseriepropia(p_serie, '{}', 'modificar movimientos bancarios', false),
          interno.ffechaadmitida(p_fecha, 'fecha del movimiento');
  SELECT * INTO v_b FROM movibanco b WHERE b.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El movimiento % no existe', p_id;
  ELSIF v_b.estatus <> 1 THEN
    RAISE EXCEPTION 'El movimiento % está cancelado y no puede modificarse', p_id;
  ELSIF v_b.conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % está conciliado: desmárquelo en la conciliación antes de modificarlo', p_id;
  ELSIF coalesce(p_chequera, 0) NOT IN (0, v_b.chequera) THEN
    RAISE EXCEPTION 'No puede cambiar la cuenta de banco de un movimiento registrado: cancélelo y registre uno nuevo';
  ELSIF coalesce(p_poliza, 0) NOT IN (0, v_b.poliza) THEN
    RAISE EXCEPTION 'No puede cambiar la póliza de un movimiento registrado';
  ELSIF nullif(btrim(p_serie), '') IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la serie';
  END IF;
  SELECT ch.fechainicio INTO v_inicio FROM chequera ch WHERE ch.id = v_b.chequera FOR UPDATE;
  PERFORM interno.fpolizaescritura(v_b.poliza);
  SELECT * INTO v_p FROM periodo p WHERE p.id = v_b.periodo;
  IF p_fecha IS NULL OR p_fecha NOT BETWEEN v_p.fechainicio AND v_p.fechafin THEN
    RAISE EXCEPTION 'No puede cambiar el mes de un movimiento registrado: cancélelo y registre uno nuevo';
  ELSIF p_fecha < v_inicio THEN
    RAISE EXCEPTION 'La fecha del movimiento es anterior al inicio de la chequera (%)', to_char(v_inicio, 'DD/MM/YYYY');
  END IF;
  v_cheque := interno.fnocheque(v_tipo, p_nodocumento);
  PERFORM interno.fverificacheque(v_b.chequera, v_cheque, v_b.id);

  UPDATE movibanco b
     SET sucursal = CASE WHEN p_sucursal > 0 THEN p_sucursal ELSE b.sucursal END,
         cliente = coalesce(p_cliente, 0), contrato = coalesce(p_contrato, 0), serie = left(btrim(p_serie), 3),
         transaccion = coalesce(p_transaccion, 0), fecha = p_fecha, cheque = v_cheque,
         referencia = left(coalesce(p_referencia, ''), 20),
         nodocumento = CASE WHEN v_cheque > 0 THEN 'CH-' || lpad(v_cheque::text, 6, '0')
                            ELSE left(btrim(coalesce(p_nodocumento, '')), 20) END,
         beneficiario = left(rtrim(coalesce(p_beneficiario, '')), 100), tipo = v_tipo,
         escritura = pg_current_xact_id()
   WHERE b.id = v_b.id;
  RETURN v_b.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.pcancelamovibanco(p_id bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
BEGIN
  -- Cancels a bank movement of an open period together with its voucher: both stop counting.
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['el movimiento'], ARRAY[p_id IS NULL]);
  SELECT * INTO v_b FROM movibanco b WHERE b.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El movimiento % no existe', p_id;
  ELSIF v_b.estatus <> 1 THEN
    RAISE EXCEPTION 'El movimiento % ya está cancelado', p_id;
  ELSIF v_b.conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % está conciliado: desmárquelo en la conciliación antes de cancelarlo', p_id;
  END IF;
  PERFORM interno.fpolizaescritura(v_b.poliza, 'update');
  UPDATE movibanco b SET estatus = 0, usuariocancela = session_user, fechacancela = now() WHERE b.id = v_b.id;
  UPDATE poliza z SET estatus = 0, usuariocancela = session_user, fechacancela = now() WHERE z.id = v_b.poliza;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.uconciliado(p_id bigint, p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_b record;
BEGIN
  -- Marks (1) or unmarks (0) a movement as reconciled with the bank. Marking a movement that is
  -- already marked changes nothing: answers 0; a change answers 1.
  PERFORM interno.fsesion();
  PERFORM interno.fnonulos(ARRAY['el movimiento'], ARRAY[p_id IS NULL]);
  IF p_marca IS NULL OR p_marca NOT IN (0, 1) THEN
    RAISE EXCEPTION 'La marca de conciliación debe ser 0 o 1';
  END IF;
  SELECT * INTO v_b FROM movibanco b WHERE b.id = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El movimiento % no existe', p_id;
  ELSIF v_b.estatus <> 1 THEN
    RAISE EXCEPTION 'El movimiento % está cancelado: no puede conciliarse', p_id;
  ELSIF v_b.conciliado = p_marca THEN
    RETURN 0;
  END IF;
  UPDATE movibanco b SET conciliado = p_marca, fechaconciliado = CASE WHEN p_marca = 1 THEN now() END
   WHERE b.id = v_b.id;
  RETURN 1;
END;
$$;

CREATE OR REPLACE FUNCTION public.smovibanco(p_id bigint)
RETURNS TABLE (id integer, sucursal integer, cliente integer, contrato integer, serie varchar, transaccion integer,
               fecha date, periodo integer, poliza integer, chequera integer, movcargo integer, movabono integer,
               estatus integer, conciliado integer, cheque integer, referencia varchar, nodocumento varchar,
               beneficiario varchar, tipo char(2))
LANGUAGE sql STABLE AS $$
  -- One bank movement.
  SELECT interno.fsesion();
  SELECT b.id, b.sucursal, b.cliente, b.contrato, b.serie, b.transaccion, b.fecha, b.periodo, b.poliza, b.chequera,
         b.movcargo, b.movabono, b.estatus::integer, b.conciliado::integer, b.cheque, b.referencia, b.nodocumento,
         b.beneficiario, b.tipo
    FROM movibanco b WHERE b.id = p_id;
$$;

-- ---------------------------------------------------------------------------------------------
-- Treasury readers of several branches
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fesquemastesoreria(p_sucursal integer) RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_esquema text;
BEGIN
  -- The schemas a treasury reader reads for a branch: {NULL} when the branch's books are the
  -- session's (read in place, the usual call, which asks only the branch table and the path), the
  -- branch's schema otherwise (refused when the database has none); for 0 every branch schema. A
  -- branch the branch table does not hold is refused.
  IF coalesce(p_sucursal, 0) = 0 THEN
    RETURN interno.fesquemasreporte(0);
  END IF;
  SELECT lower(btrim(s.esquema::text)) INTO v_esquema FROM public.sucursal s WHERE s.id = p_sucursal;
  IF NOT FOUND THEN
    PERFORM interno.fsucursalexistente(p_sucursal);
  ELSIF interno.fesesquemadesesion(v_esquema) THEN
    RETURN ARRAY[NULL::text];
  END IF;
  RETURN ARRAY[interno.fesquemadesucursal(p_sucursal)];
END;
$$;

-- One branch schema's rows of the bank-movement list, read by the static query over the tables of
-- the session's path while it points at that schema (interno.fusaesquema; NULL: the session's
-- own, read in place): the session keeps the plan of its own branch's list.
CREATE OR REPLACE FUNCTION interno.smovibancorama(p_esquema text, p_sucursal integer, p_ejercicio integer,
                                                  p_periodo integer, p_serie text, p_nocuenta text)
RETURNS TABLE (id integer, sucursal integer, fecha date, serie varchar, tipo char(2), nodocumento varchar,
               beneficiario varchar, referencia varchar, debe numeric, haber numeric, conciliado integer,
               saldoinicial numeric)
-- No JIT: the estimate of the balance before the month counts it for every checkbook, which put a
-- month of one checkbook over the JIT threshold at full size; compiling took 50 of its 67 ms.
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_ruta text := CASE WHEN p_esquema IS NOT NULL THEN interno.fusaesquema(p_esquema) END;
  v_desde date := make_date(p_ejercicio, greatest(p_periodo, 1), 1);
BEGIN
  -- smovibanco's rows of one branch schema (p_sucursal 0: all of its branches), in date order.
  -- PL/pgSQL, so that the session keeps the plan.
  RETURN QUERY
    WITH mes AS (
      SELECT b.id, b.sucursal, b.fecha, b.serie, b.tipo, b.nodocumento, b.beneficiario, b.referencia, b.conciliado,
             b.poliza, b.chequera, ch.cuenta
        FROM periodo q
        JOIN movibanco b ON b.periodo = q.id
        JOIN chequera ch ON ch.id = b.chequera
       WHERE q.ejercicio = p_ejercicio AND (p_periodo = 0 OR q.periodo = p_periodo)
         AND b.estatus = 1
         AND (p_sucursal = 0 OR b.sucursal = p_sucursal)
         AND (p_serie = '' OR b.serie = p_serie)
         AND (p_nocuenta = '' OR ch.nocuenta = p_nocuenta)
    ), previo AS MATERIALIZED (
      -- Materialized: inlined, the sum was worked out again for every movement of the month. It
      -- reads the checkbook's own earlier movements and each one's bank line, not every line of a
      -- ledger account that several checkbooks share. The date bound is written on the pair
      -- (checkbook, date) so that only the checkbook's index can take it: on the date alone the
      -- kept plan walked every movement of every checkbook before the month.
      SELECT ch.id, ch.saldoinicial + coalesce((
               SELECT sum(l.importe)
                 FROM movibanco a
                 CROSS JOIN LATERAL (SELECT sum(m.cargo - m.abono) AS importe FROM movipoliza m
                                      WHERE m.poliza = a.poliza AND m.cuenta = ch.cuenta) l
                WHERE a.chequera = ch.id AND (a.chequera, a.fecha) < (ch.id, v_desde)
                  AND a.estatus = 1 AND a.conciliado = 1), 0) AS saldo
        FROM chequera ch
       WHERE ch.id IN (SELECT x.chequera FROM mes x)
    )
    SELECT x.id, x.sucursal, x.fecha, x.serie, x.tipo, x.nodocumento, x.beneficiario, x.referencia,
           coalesce(i.debe, 0), coalesce(i.haber, 0), x.conciliado::integer, p.saldo
      FROM mes x
      JOIN previo p ON p.id = x.chequera
      LEFT JOIN LATERAL (
        SELECT sum(m.cargo) AS debe, sum(m.abono) AS haber
          FROM movipoliza m WHERE m.poliza = x.poliza AND m.cuenta = x.cuenta) i ON true
     ORDER BY x.fecha, x.id;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.smovibanco(p_sucursal integer, p_ejercicio integer, p_periodo integer,
                                             p_serie text, p_nocuenta text)
RETURNS TABLE (id integer, sucursal integer, fecha date, serie varchar, tipo char(2), nodocumento varchar,
               beneficiario varchar, referencia varchar, debe numeric, haber numeric, conciliado integer,
               saldoinicial numeric)
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_esquemas text[];
  v_serie text := coalesce(interno.fclave(p_serie), '');
  v_nocuenta text := coalesce(interno.fclave(p_nocuenta), '');
BEGIN
  -- The movements in force of a year and month (0 the whole year) for a branch (0 all), a series
  -- (empty all) and a bank account number (empty all), in date order, with their debit and credit
  -- to the bank, the reconciled mark and the checkbook's reconciled balance before the month
  -- (worked out once per checkbook). A branch is read in the schema of its books, whatever the
  -- session's; 0 reads every branch schema.
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursalexistente(p_sucursal) END;
  -- (Period 0 is the whole year: its year must be a valid one all the same.)
  PERFORM interno.fperiodovalido(p_ejercicio, CASE WHEN p_periodo = 0 THEN 1 ELSE p_periodo END, false);
  v_esquemas := interno.fesquemastesoreria(p_sucursal);
  -- One schema gives its rows in order; several schemas' rows are sorted together (ids repeat
  -- between them, so a day's rows go schema by schema).
  IF cardinality(v_esquemas) = 1 THEN
    RETURN QUERY SELECT * FROM interno.smovibancorama(v_esquemas[1], p_sucursal, p_ejercicio, p_periodo, v_serie,
                                                      v_nocuenta);
    RETURN;
  END IF;
  RETURN QUERY
    SELECT r.* FROM unnest(v_esquemas) WITH ORDINALITY AS e(esquema, n)
     CROSS JOIN LATERAL interno.smovibancorama(e.esquema, p_sucursal, p_ejercicio, p_periodo, v_serie, v_nocuenta) r
     ORDER BY r.fecha, e.n, r.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.spolizamovimiento(p_movimiento bigint)
RETURNS TABLE (id integer, sucursal integer, serie varchar, periodo integer, fecha date, tipo char(1),
               numero integer, numerointerno integer, tipointerno varchar, concepto varchar)
LANGUAGE sql STABLE AS $$
  -- The voucher header of a bank movement.
  SELECT interno.fsesion();
  SELECT z.id, z.sucursal, z.serie, z.periodo, z.fecha, z.tipo, z.numero, z.numerointerno, z.tipointerno, z.concepto
    FROM movibanco b JOIN poliza z ON z.id = b.poliza WHERE b.id = p_movimiento;
$$;

-- ---------------------------------------------------------------------------------------------
-- Cheque and treasury report
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION interno.fimportechequeletra(p_importe numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- The amount in words as the cheque writes it: the words of every form, between parentheses.
  SELECT '(' || interno.fimporteletra(p_importe) || ')';
$$;

CREATE OR REPLACE FUNCTION public.rformatocheque(p_movimiento bigint)
RETURNS TABLE (linea text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A cheque movement's cheque, one text line per row laid out with blanks for a Letter page: the
  -- town and date, beneficiary and amount, the amount in words, then the stub with the voucher.
  -- One statement reads the movement with its voucher's lines already written out and their
  -- totals and returns the page as one array (a loop over it set the whole expression up again in
  -- every transaction; a record read first and the page built by a second statement cost a second
  -- executor start-up on every call). A movement that is not a cheque in force gives no rows. The
  -- town and the account names are looked up by key (LIMIT 1 keeps each a keyed lookup: joined
  -- whole, the kept plan hashed every town and every account on each call). Amounts are written
  -- as the receipts write them.
  PERFORM interno.fsesion();
  RETURN QUERY SELECT unnest(
    ARRAY['',
          repeat(' ', 45) || concat_ws(', ', upper(nullif(btrim(v_m.lugar), '')),
                                       extract(day FROM v_m.fecha)::integer || ' DE '
                                       || interno.fnombremes(extract(month FROM v_m.fecha)::integer) || ' DE '
                                       || extract(year FROM v_m.fecha)::integer),
          '',
          '     ' || rpad(upper(btrim(v_m.beneficiario)), 60) || '  $' || interno.fimporte(v_m.importe),
          '',
          '     ' || interno.fimportechequeletra(v_m.importe)]
    || array_fill(''::text, ARRAY[12])
    || ARRAY['     POLIZA: ' || CASE v_m.tipo WHEN 'E' THEN 'EGRESO' WHEN 'I' THEN 'INGRESO'
                                              WHEN 'D' THEN 'DIARIO' ELSE 'ORDEN' END
             || ' ' || v_m.tipo || '-' || lpad(v_m.numero::text, 6, '0'),
             '     CONCEPTO: ' || btrim(v_m.concepto),
             '',
             '     ' || rpad('CUENTA', 20) || rpad('NOMBRE', 40) || lpad('DEBE', 16) || lpad('HABER', 16)]
    -- No lines leave the totals row empty (NULL), as it always was.
    || v_m.lineas
    || ('     ' || repeat(' ', 60) || lpad(interno.fimporte(v_m.cargos), 16) || lpad(interno.fimporte(v_m.abonos), 16)))
    FROM (
      SELECT b.fecha, b.beneficiario, z.tipo, z.numero, z.concepto, s.lugar,
             l.importe, l.lineas, l.cargos, l.abonos
        FROM movibanco b
        JOIN chequera ch ON ch.id = b.chequera
        JOIN poliza z ON z.id = b.poliza
        LEFT JOIN LATERAL (
          SELECT coalesce(nullif(btrim(mu.nombremunicipio), ''), s.nombre) AS lugar
            FROM public.sucursal s
            LEFT JOIN LATERAL (SELECT x.nombremunicipio FROM municipio x WHERE x.municipioid = s.municipio LIMIT 1) mu
              ON true
           WHERE s.id = b.sucursal LIMIT 1) s ON true
        CROSS JOIN LATERAL (
          SELECT coalesce(sum(m.abono) FILTER (WHERE m.cuenta = ch.cuenta), 0) AS importe,
                 sum(m.cargo) AS cargos, sum(m.abono) AS abonos,
                 array_agg('     ' || rpad(btrim(m.cuenta), 20) || rpad(left(coalesce(c.nombre, ''), 38), 40)
                           || lpad(interno.fimporte(m.cargo), 16) || lpad(interno.fimporte(m.abono), 16)
                           ORDER BY m.id) AS lineas
            FROM movipoliza m
            LEFT JOIN LATERAL (SELECT x.nombre FROM catalogo x WHERE x.cuenta = m.cuenta LIMIT 1) c ON true
           WHERE m.poliza = b.poliza) l
       WHERE b.id = p_movimiento AND b.tipo = 'CH' AND b.estatus = 1
  ) v_m;
END;
$$;

-- One branch schema's part of the treasury report, read by static queries over the tables of the
-- session's path while it points at that schema (interno.fusaesquema; NULL: the session's own,
-- read in place), so that the session keeps their plans: the balance of the checkbooks booked on a ledger account before a month, and the
-- month's movements in force with their bank lines.
CREATE OR REPLACE FUNCTION interno.fsaldotesoreriarama(p_esquema text, p_desde date, p_cuenta char(40),
                                                       p_sucursal integer) RETURNS numeric
-- Generic plans: the planner judged each call's own plan cheaper and planned the report again on
-- every call, which cost about as much as running it.
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text := CASE WHEN p_esquema IS NOT NULL THEN interno.fusaesquema(p_esquema) END;
  v_saldo numeric;
BEGIN
  -- The checkbooks' opening balance plus every movement in force before the month (branch 0: all
  -- of the schema's). The sum names the checkbooks and the account itself (every checkbook read is
  -- booked on it): the kept plan then reads that account's lines by their index, where over the
  -- checkbooks taken once it went line by line through every earlier movement's voucher.
  SELECT coalesce((SELECT sum(c.saldoinicial) FROM chequera c
                    WHERE c.cuenta = p_cuenta AND (p_sucursal = 0 OR c.sucursal = p_sucursal)), 0)
         + coalesce((SELECT sum(m.cargo - m.abono)
                       FROM chequera c JOIN movibanco a ON a.chequera = c.id
                       JOIN movipoliza m ON m.poliza = a.poliza AND m.cuenta = c.cuenta
                      WHERE c.cuenta = p_cuenta AND (p_sucursal = 0 OR c.sucursal = p_sucursal)
                        AND a.estatus = 1 AND a.fecha < p_desde AND m.cuenta = p_cuenta), 0)
    INTO v_saldo;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN v_saldo;
END;
$$;

CREATE OR REPLACE FUNCTION interno.rmovstesoreriarama(p_esquema text, p_desde date, p_cuenta char(40),
                                                      p_sucursal integer)
RETURNS TABLE (id integer, fecha date, nodocumento varchar, beneficiario varchar, tipo char(2), cargo numeric,
               abono numeric)
LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_ruta text := CASE WHEN p_esquema IS NOT NULL THEN interno.fusaesquema(p_esquema) END;
BEGIN
  -- The month's movements in force of the checkbooks booked on the account (branch 0: all of the
  -- schema's), each with its bank lines' debit and credit.
  RETURN QUERY
    SELECT a.id, a.fecha, a.nodocumento, a.beneficiario, a.tipo,
           coalesce(sum(m.cargo), 0), coalesce(sum(m.abono), 0)
      FROM chequera c JOIN movibanco a ON a.chequera = c.id
      LEFT JOIN movipoliza m ON m.poliza = a.poliza AND m.cuenta = c.cuenta
     WHERE c.cuenta = p_cuenta AND (p_sucursal = 0 OR c.sucursal = p_sucursal)
       AND a.estatus = 1 AND a.fecha >= p_desde AND a.fecha < (p_desde + interval '1 month')::date
     GROUP BY a.id;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.rmovstesoreria(p_ejercicio integer, p_periodo integer, p_cuenta text,
                                                 p_sucursal integer)
RETURNS TABLE (fecha date, movimiento text, tipomovimiento text, saldoinicial numeric, depositos numeric,
               retiros numeric, saldofinal numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_desde date;
  v_cuenta char(40);
  v_esquemas text[];
  v_inicial numeric;
BEGIN
  -- The month's movements in force of the checkbooks booked on a ledger account, in date order,
  -- each with the running balance before and after it. The balance starts at the checkbooks'
  -- opening balance plus every movement in force before the month. A branch is read in the schema
  -- of its books, whatever the session's; 0 reads every branch schema as one account: the
  -- branches' opening balances added up and one running balance through all their movements by
  -- date, so that each row starts where the one above ended and the last closes at the account's
  -- balance over the institution (the report shows no branch to tell separate balances apart).
  PERFORM interno.fsesion();
  PERFORM CASE WHEN p_sucursal <> 0 THEN interno.fsucursalexistente(p_sucursal) END;
  PERFORM interno.fperiodovalido(p_ejercicio, p_periodo, false);
  IF nullif(btrim(p_cuenta), '') IS NULL THEN
    RETURN;
  END IF;
  v_desde := make_date(p_ejercicio, p_periodo, 1);
  v_cuenta := interno.fcuenta(p_cuenta)::char(40);
  v_esquemas := interno.fesquemastesoreria(p_sucursal);
  SELECT coalesce(sum(interno.fsaldotesoreriarama(e, v_desde, v_cuenta, p_sucursal)), 0) INTO v_inicial
    FROM unnest(v_esquemas) AS e;
  -- Ids repeat between schemas: a day's movements go schema by schema, each schema's by id.
  RETURN QUERY
    WITH mes AS (
      SELECT e.n, r.* FROM unnest(v_esquemas) WITH ORDINALITY AS e(esquema, n)
       CROSS JOIN LATERAL interno.rmovstesoreriarama(e.esquema, v_desde, v_cuenta, p_sucursal) r
    ), corrido AS (
      SELECT x.*, v_inicial + sum(x.cargo - x.abono) OVER (ORDER BY x.fecha, x.n, x.id) AS despues
        FROM mes x
    )
    SELECT r.fecha, btrim(r.nodocumento || ' ' || r.beneficiario),
           CASE r.tipo WHEN 'CH' THEN 'CHEQUE' WHEN 'DE' THEN 'DEPOSITO' WHEN 'CO' THEN 'COMISION'
                       ELSE 'TRANSFERENCIA' END,
           r.despues - r.cargo + r.abono, r.cargo, r.abono, r.despues
      FROM corrido r
     ORDER BY r.fecha, r.n, r.id;
END;
$$;
