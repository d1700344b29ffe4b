-- The teller engine: every money movement of the cash desk, registered under the folio of one
-- teller transaction (utransaccionid hands the folio out in a transaction of its own and records
-- it in the folio register, public.foliotransaccion; the commit that registers it marks it used).
--
-- Inside the transaction the client calls, in this order: fdeposito for each deposit, fretiro
-- for each withdrawal, itabulacion for each line of the cash count, fdispersacredito for each
-- disbursement, fabonoprestamo for each loan payment (each followed by the uamortizacion of the
-- instalments it pays) and fdeposito for each investment. Each call checks what it can at once
-- and keeps the contract's balance on its row under the row's lock. When the transaction commits
-- the folio is closed whole (fcierrafoliocaja): the cash counted must be the net of its
-- movements, every loan payment must have paid exactly its split, and the folio's journal
-- voucher is written from the products' ledger accounts and the branch's cash account. A folio
-- that fails any of this is refused whole: nothing of it is kept.
--
-- A folio holds one teller's movements of one date: the server's today (interno.fdiacaja; only
-- the server's administrator, loading history, registers folios of past days). Its rows
-- (movimiento, abono, tabulacion) carry its number, so cancelling it finds exactly what it did.

------------------------------------------------------------------------------------------------
-- Catalogue of instruments.

CREATE OR REPLACE FUNCTION public.sinstrumento(p_id integer)
RETURNS TABLE (id integer, nombre varchar, importe numeric) LANGUAGE sql STABLE AS $$
  -- One instrument of the cash count, or every one (null) in id order.
  SELECT interno.fsesion();
  SELECT i.id, i.nombre, i.importe FROM instrumento i WHERE p_id IS NULL OR i.id = p_id ORDER BY i.id;
$$;

------------------------------------------------------------------------------------------------
-- Plumbing.

CREATE OR REPLACE FUNCTION interno.fsucursalcaja() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ruta name[] := current_schemas(false);
  v_esquema text := (CASE WHEN v_ruta[1] = 'public' THEN v_ruta[2] ELSE v_ruta[1] END)::text;
  v_id integer;
BEGIN
  -- The branch whose schema the session works in (the first schema on its path after public):
  -- the folios and the cash are that branch's. The schema's name is taken before the lookup, which
  -- then goes by the index of the schemas with a plan kept for the session.
  SELECT s.id INTO v_id FROM public.sucursal s
   WHERE lower(btrim(s.esquema)) = v_esquema
   ORDER BY s.id LIMIT 1;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'La sesión no tiene sucursal: la ruta de búsqueda debe incluir el esquema de una sucursal registrada';
  END IF;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fseriesesion() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie text;
BEGIN
  -- The series of the session's user, who must be granted the cash-desk registration.
  SELECT rtrim(u.serie) INTO v_serie FROM public.usuario u
   WHERE interno.fmismologin(u.usuarioid, session_user);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El usuario % no tiene serie: no puede registrar movimientos de caja', session_user;
  END IF;
  PERFORM interno.fexigepermiso(312, 'registrar movimientos de caja');
  RETURN v_serie;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fexigecuenta(p_cuenta text, p_que text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A ledger account a folio's voucher will post to: assigned, a posting account, active.
  IF btrim(coalesce(p_cuenta, '')) = '' THEN
    RAISE EXCEPTION 'No está asignada la %: no puede registrarse la póliza del folio', p_que;
  ELSIF NOT EXISTS (SELECT 1 FROM catalogo c
                     WHERE c.cuenta = interno.fcuenta(p_cuenta)::char(40) AND c.afectable = 1 AND c.estatus = 1) THEN
    RAISE EXCEPTION 'La % (%) no es una cuenta afectable y activa del catálogo de cuentas', p_que, btrim(p_cuenta);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fperiodoabierto(p_sucursal integer, p_fecha date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p record;
BEGIN
  -- The branch's period of a date is open (the voucher written at the commit needs it).
  SELECT p.periodo, p.ejercicio, p.estatus INTO v_p FROM periodo p
   WHERE p.sucursal = p_sucursal AND p.ejercicio = extract(year FROM p_fecha) AND p.periodo = extract(month FROM p_fecha);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No se encontro el periodo para la fecha especificada, Verifique !!! (%)', to_char(p_fecha, 'DD/MM/YYYY');
  ELSIF v_p.estatus <> 1 THEN
    RAISE EXCEPTION 'El periodo %/% está cerrado: no se pueden registrar movimientos de caja en él', v_p.periodo,
      v_p.ejercicio;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.frechazodiacaja(p_que text, p_fecha date, p_iniciosesion date) RETURNS text
LANGUAGE sql STABLE AS $$
  -- Why a cash movement's date is not the server's today, in words the teller can act on: a date
  -- of an earlier day on which the session was already open is an operation captured before the
  -- day changed (the workstation's clock is right: the program was open across midnight); any
  -- other date is the workstation's clock, which the login found right and has changed since.
  SELECT CASE WHEN p_fecha < current_date AND p_fecha >= p_iniciosesion
              THEN format('La %s (%s) es de un día anterior: la operación se capturó el %s y el día cambió (hoy es %s). Los movimientos de caja se registran con la fecha del día del servidor: regístrela con la fecha de hoy',
                          p_que, to_char(p_fecha, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY'),
                          to_char(current_date, 'DD/MM/YYYY'))
              ELSE format('La %s (%s) no es la de hoy (%s): los movimientos de caja se registran con la fecha del día del servidor; revise la fecha del equipo y vuelva a registrar la operación',
                          p_que, coalesce(to_char(p_fecha, 'DD/MM/YYYY'), 'sin fecha'), to_char(current_date, 'DD/MM/YYYY'))
         END;
$$;

CREATE OR REPLACE FUNCTION interno.fdiacaja(p_fecha date, p_que text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A cash-desk movement is of the server's day: a date the teller sends that is not today
  -- (the institution's today, in the clock every function of the system runs on) is refused,
  -- since a payment dated back settles less default interest and a deposit dated back earns the
  -- days it was not there. The server's administrator, who loads past history, is not bound.
  IF p_fecha IS DISTINCT FROM current_date AND NOT interno.fsuperusuario() THEN
    RAISE EXCEPTION '%', interno.frechazodiacaja(p_que, p_fecha,
      (SELECT a.backend_start::date FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()));
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fabrefolio(p_folio bigint, p_serie text, p_fecha date, p_cliente integer,
                                              p_sucursal integer)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_f foliocaja;
  v_sucursal integer;
  v_serie text;
BEGIN
  -- Opens, or prepares for a movement, the folio a movement (p_serie given) or a cash-count line
  -- (p_serie null) is registered under: a number the branch handed out that no other
  -- transaction has registered. Its first movement gives it its teller and date, and checks
  -- that the date's period is open and that the cash account can be posted to. Returns the
  -- folio's series.
  IF coalesce(p_folio, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el folio de la transacción';
  ELSIF p_fecha > current_date THEN
    RAISE EXCEPTION 'La fecha del movimiento (%) es posterior a hoy', to_char(p_fecha, 'DD/MM/YYYY');
  ELSIF p_serie IS NOT NULL THEN
    PERFORM interno.fdiacaja(p_fecha, 'fecha del movimiento');
  END IF;
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio FOR UPDATE;
  IF NOT FOUND THEN
    v_sucursal := interno.fsucursalcaja();
    IF p_folio > (SELECT s.ultimatransaccion FROM public.sucursal s WHERE s.id = v_sucursal) THEN
      RAISE EXCEPTION 'El folio % no ha sido asignado por la sucursal: tome un folio nuevo', p_folio;
    ELSIF p_sucursal IS NOT NULL AND p_sucursal <> v_sucursal THEN
      RAISE EXCEPTION 'La tabulación es de la sucursal % y el folio % de la sucursal %', p_sucursal, p_folio,
        v_sucursal;
    END IF;
    IF p_serie IS NOT NULL THEN
      v_serie := interno.fseriepropia(p_serie, 312, 'registrar movimientos de caja');
      PERFORM interno.fperiodoabierto(v_sucursal, p_fecha);
      PERFORM interno.fexigecuenta((SELECT p.cuentacaja FROM parametrocaja p), 'cuenta de caja de la sucursal');
    ELSIF NOT interno.fsuperusuario() THEN
      v_serie := interno.fseriesesion();
    END IF;
    -- Another teller sending the same number waits here for this transaction to end.
    INSERT INTO foliocaja AS f (folio, sucursal, serie, fecha, clienteid)
    VALUES (p_folio, v_sucursal, v_serie, p_fecha, CASE WHEN p_serie IS NULL THEN 0 ELSE coalesce(p_cliente, 0) END)
    ON CONFLICT ON CONSTRAINT foliocaja_pkey DO NOTHING;
    IF FOUND THEN
      RETURN v_serie;
    END IF;
    SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio FOR UPDATE;
  END IF;
  IF v_f.poliza IS NOT NULL THEN
    RAISE EXCEPTION 'El folio % ya fue registrado: tome un folio nuevo', p_folio;
  ELSIF p_sucursal IS NOT NULL AND p_sucursal <> v_f.sucursal THEN
    RAISE EXCEPTION 'La tabulación es de la sucursal % y el folio % de la sucursal %', p_sucursal, p_folio,
      v_f.sucursal;
  END IF;

  IF p_serie IS NULL THEN
    IF v_f.serie IS NULL AND NOT interno.fsuperusuario() THEN
      v_f.serie := interno.fseriesesion();
      UPDATE foliocaja f SET serie = v_f.serie WHERE f.folio = p_folio;
    END IF;
  ELSIF v_f.fecha IS NULL THEN
    -- The first movement of a folio its cash count opened.
    IF v_f.serie IS NULL THEN
      v_f.serie := interno.fseriepropia(p_serie, 312, 'registrar movimientos de caja');
    ELSIF v_f.serie <> rtrim(p_serie) THEN
      RAISE EXCEPTION 'El folio % es de la serie %: no puede registrar en él movimientos de la serie %',
        p_folio, v_f.serie, rtrim(p_serie);
    END IF;
    PERFORM interno.fperiodoabierto(v_f.sucursal, p_fecha);
    PERFORM interno.fexigecuenta((SELECT p.cuentacaja FROM parametrocaja p), 'cuenta de caja de la sucursal');
    UPDATE foliocaja f SET serie = v_f.serie, fecha = p_fecha, clienteid = coalesce(p_cliente, 0)
     WHERE f.folio = p_folio;
  ELSIF v_f.serie <> rtrim(p_serie) THEN
    RAISE EXCEPTION 'El folio % es de la serie %: no puede registrar en él movimientos de la serie %',
      p_folio, v_f.serie, rtrim(p_serie);
  ELSIF v_f.fecha <> p_fecha THEN
    RAISE EXCEPTION 'Los movimientos de un folio son de una sola fecha: el folio % es del %, no del %',
      p_folio, to_char(v_f.fecha, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  RETURN v_f.serie;
END;
$$;

CREATE OR REPLACE FUNCTION interno.ffolio(p_folio bigint, p_serie text, p_fecha date, p_cliente integer,
                                          p_sucursal integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_f record;
BEGIN
  -- The folio a movement (p_serie given) or a cash-count line (of the branch p_sucursal) goes
  -- under; returns its series. Its usual case, a folio this transaction opened for this teller
  -- and date, is one read: nobody else sees a folio until its transaction commits.
  SELECT f.serie, f.fecha, f.sucursal, f.poliza INTO v_f FROM foliocaja f WHERE f.folio = p_folio;
  IF FOUND AND v_f.poliza IS NULL AND (p_sucursal IS NULL OR v_f.sucursal = p_sucursal)
     AND ((p_serie IS NULL AND v_f.serie IS NOT NULL) OR (v_f.serie = rtrim(p_serie) AND v_f.fecha = p_fecha)) THEN
    RETURN v_f.serie;
  END IF;
  RETURN interno.fabrefolio(p_folio, p_serie, p_fecha, p_cliente, p_sucursal);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fverificacontrato(p_contrato bigint, p_encontrado boolean, p_nocontrato integer,
                                                     p_producto text, p_clienteid integer, p_cliente bigint,
                                                     p_productoenviado text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The contract a movement names exists, is the client's and is of the product the teller saw.
  IF NOT p_encontrado THEN
    IF coalesce(p_contrato, 0) <= 0 THEN
      RAISE EXCEPTION 'No ha especificado el contrato';
    END IF;
    RAISE EXCEPTION 'El contrato % no existe', p_contrato;
  ELSIF p_clienteid <> p_cliente THEN
    RAISE EXCEPTION 'El contrato % % no es del cliente %', p_producto, lpad(p_nocontrato::text, 6, '0'), p_cliente;
  ELSIF p_productoenviado IS NOT NULL AND interno.fclave(p_productoenviado) <> p_producto THEN
    RAISE EXCEPTION 'El contrato % % es del producto %, no del producto %', p_producto,
      lpad(p_nocontrato::text, 6, '0'), p_producto, interno.fclave(p_productoenviado);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.festatuscontrato(p_estatus integer) RETURNS text
LANGUAGE sql STABLE AS $$
  -- A contract status as the user knows it, in lower case.
  SELECT lower(coalesce((SELECT e.descripcion::text FROM estatuscontrato e WHERE e.estatuscontratoid = p_estatus),
                        p_estatus::text));
$$;

CREATE OR REPLACE FUNCTION interno.fautorizacionretiro(p_cliente bigint, p_producto text, p_importe numeric,
                                                      p_clave text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_rp boolean := p_producto = 'RP';
  v_clave text := upper(btrim(coalesce(p_clave, '')));
  v_a record;
BEGIN
  -- The authorisation a withdrawal needs, spent for it; null when it needs none. From "AA" above
  -- the branch's most a teller pays without one; from "RP" while the client has a loan in force.
  -- It is the one whose key the teller typed: a withdrawal authorisation (no interest to rebate),
  -- not yet used, not granted for another client's loan and, for "RP", granted to allow it.
  -- Spending it is part of the withdrawal's transaction: a folio refused leaves it unused.
  IF p_producto = 'AA' THEN
    IF p_importe <= coalesce((SELECT s.retiromaximo FROM public.sucursal s WHERE s.id = interno.fsucursalcaja()), 0) THEN
      RETURN NULL;
    END IF;
  ELSIF NOT v_rp THEN
    RETURN NULL;
  ELSIF NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.cliente = p_cliente AND p.estatus IN (3, 4)) THEN
    RETURN NULL;
  END IF;
  IF v_clave = '' THEN
    RAISE EXCEPTION 'El retiro requiere autorización: capture la clave de una autorización de retiro';
  END IF;
  PERFORM interno.fbloqueafilas('autorizacion', 'autorizacionid',
                                ARRAY(SELECT a.autorizacionid::bigint FROM autorizacion a WHERE a.clave = v_clave));
  SELECT a.autorizacionid, a.estatus, a.prestamoid, a.permiteretiro, a.interesnormal, a.interesmoratorio
    INTO v_a
    FROM autorizacion a WHERE a.clave = v_clave
     FOR UPDATE;
  IF NOT FOUND THEN
    PERFORM interno.fclaveequivocada(format('el retiro del cliente %s', p_cliente), p_clave);
    RAISE EXCEPTION 'El retiro requiere autorización: no existe la clave de autorización %', v_clave;
  ELSIF v_a.estatus <> 0 THEN
    RAISE EXCEPTION 'El retiro requiere autorización: la autorización % ya fue utilizada', v_clave;
  ELSIF v_a.interesnormal > 0 OR v_a.interesmoratorio > 0 THEN
    RAISE EXCEPTION 'El retiro requiere autorización: la autorización % es de una bonificación de intereses, no de un retiro', v_clave;
  ELSIF v_a.prestamoid <> 0 AND NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.prestamoid = v_a.prestamoid
                                                                       AND p.cliente = p_cliente) THEN
    RAISE EXCEPTION 'El retiro requiere autorización: la autorización % es de un préstamo de otro cliente', v_clave;
  ELSIF v_rp AND v_a.permiteretiro <> 1 THEN
    RAISE EXCEPTION 'El retiro requiere autorización: la autorización % no permite el retiro de reciprocidad', v_clave;
  END IF;
  UPDATE autorizacion SET estatus = 1, usuariouso = session_user, fechauso = now()
   WHERE autorizacionid = v_a.autorizacionid;
  RETURN v_a.autorizacionid;
END;
$$;

------------------------------------------------------------------------------------------------
-- Savings movements.

CREATE OR REPLACE FUNCTION public.fdeposito(
  p_transaccion bigint, p_cliente bigint, p_auxiliar bigint, p_contrato bigint, p_usuario text, p_fecha text,
  p_producto text, p_importe numeric, p_importe2 numeric, p_concepto text)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_importe numeric := round(coalesce(p_importe, 0), 2);
  v_efectivo numeric := round(coalesce(p_importe2, 0), 2);
  v_fecha date;
  v_c record;
  v_saldo numeric;
  v_id bigint;
BEGIN
  -- Deposits into a savings contract under the transaction's folio and the teller's series and
  -- raises its balance; a deposit into an investment waiting for its deposit must be of the
  -- contract's amount, by its maturity, and puts it in force, earning from that day (from its
  -- date when that is later). Returns the movement's id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['usuario', 'fecha', 'producto', 'concepto'],
    ARRAY[p_usuario, p_fecha, p_producto, p_concepto]);
  PERFORM interno.fnonulos(ARRAY['el cliente', 'la serie', 'el producto'],
                           ARRAY[p_cliente IS NULL, p_usuario IS NULL, p_producto IS NULL]);
  IF length(rtrim(p_concepto)) > 255 THEN
    PERFORM interno.flargo(rtrim(p_concepto), 'el concepto del depósito', 255);
  END IF;
  PERFORM interno.fmonto(p_importe, 'el importe del depósito'), interno.fmonto(p_importe2, 'el importe en efectivo', true);
  IF v_importe <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el importe del depósito';
  ELSIF v_efectivo < 0 OR v_efectivo > v_importe THEN
    RAISE EXCEPTION 'El importe en efectivo (%) debe estar entre 0 y el del depósito (%)', v_efectivo, v_importe;
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha del depósito', 'AAAA-MM-DD');
  PERFORM interno.fdiacaja(v_fecha, 'fecha del depósito');
  PERFORM interno.fbloqueafilas('contrato', 'contratoid', ARRAY[p_contrato]);
  SELECT c.contratoid, c.nocontrato, c.clienteid, c.producto, c.estatus, c.monto, c.vencimiento, p.clasificacion,
         p.aceptadepositos, p.ctapasivo
    INTO v_c
    FROM contrato c JOIN productop p ON p.clave = c.producto
   WHERE c.contratoid = p_contrato
     FOR UPDATE OF c;
  PERFORM interno.fverificacontrato(p_contrato, FOUND, v_c.nocontrato, v_c.producto, v_c.clienteid, p_cliente,
                                    p_producto);
  IF NOT v_c.aceptadepositos THEN
    RAISE EXCEPTION 'El producto % no acepta depósitos', v_c.producto;
  ELSIF v_c.clasificacion = 2 AND v_c.estatus <> 4 THEN
    RAISE EXCEPTION 'La inversión % % está %: sólo se deposita una vez, al abrirla', v_c.producto,
      lpad(v_c.nocontrato::text, 6, '0'), interno.festatuscontrato(v_c.estatus);
  ELSIF v_c.clasificacion = 2 AND v_c.vencimiento < v_fecha THEN
    RAISE EXCEPTION 'La inversión % % venció el %: ya no puede abrirse con su depósito; cambie su vencimiento en el contrato',
      v_c.producto, lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.vencimiento, 'DD/MM/YYYY');
  ELSIF v_c.clasificacion = 2 AND v_importe <> v_c.monto THEN
    RAISE EXCEPTION 'El depósito de la inversión % % debe ser por su monto (%)', v_c.producto,
      lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.monto, 'FM999,999,999,990.00');
  ELSIF v_c.clasificacion <> 2 AND v_c.estatus <> 1 THEN
    RAISE EXCEPTION 'El contrato % % está %: no recibe depósitos', v_c.producto, lpad(v_c.nocontrato::text, 6, '0'),
      interno.festatuscontrato(v_c.estatus);
  END IF;
  PERFORM interno.fexigecuenta(v_c.ctapasivo, format('cuenta de pasivo del producto %s', v_c.producto));

  -- An investment earns from the later of its date and the day its money arrives: the days
  -- before its deposit are no interest of the client's, whatever date the contract carries, and
  -- none is earned before its date. Nothing was paid on it yet: whatever its last interest
  -- payment said while it waited (a date since changed in the contract) does not count.
  UPDATE contrato
     SET saldo = saldo + v_importe, fechaultimomovimiento = greatest(fechaultimomovimiento, v_fecha),
         estatus = CASE WHEN v_c.clasificacion = 2 THEN 1 ELSE estatus END,
         ultimopagointeres = CASE WHEN v_c.clasificacion = 2 THEN greatest(fecha, v_fecha)
                                  ELSE ultimopagointeres END,
         folioapertura = CASE WHEN v_c.clasificacion = 2 THEN p_transaccion ELSE folioapertura END
   WHERE contratoid = v_c.contratoid
  RETURNING saldo INTO v_saldo;
  -- Under the folio this transaction opened for this teller and date; the first movement opens it.
  FOR v_intento IN 1 .. 2 LOOP
    INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, auxiliar, contratoid, producto, cuenta, deposito,
                            efectivo, saldo, concepto)
    SELECT f.folio, f.serie, v_fecha, CASE WHEN v_c.clasificacion = 2 THEN 'IN' ELSE 'DE' END, p_cliente,
           coalesce(p_auxiliar, 0), v_c.contratoid, v_c.producto, btrim(v_c.ctapasivo), v_importe, v_efectivo, v_saldo,
           left(rtrim(coalesce(p_concepto, '')), 255)
      FROM foliocaja f
     WHERE f.folio = p_transaccion AND f.poliza IS NULL AND f.serie = rtrim(p_usuario) AND f.fecha = v_fecha
    RETURNING movimientoid INTO v_id;
    EXIT WHEN FOUND;
    PERFORM interno.fabrefolio(p_transaccion, p_usuario, v_fecha, p_cliente::integer, NULL);
  END LOOP;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.fdeposito(
  p_transaccion bigint, p_cliente bigint, p_auxiliar bigint, p_contrato bigint, p_usuario text, p_fecha text,
  p_producto text, p_importe numeric, p_importe2 numeric)
RETURNS bigint LANGUAGE sql AS $$
  -- The deposit that funds an investment: a deposit without concept.
  SELECT interno.fsesion();
  SELECT interno.ftextoslatinos(ARRAY['usuario', 'fecha', 'producto'], ARRAY[p_usuario, p_fecha, p_producto]);
  SELECT public.fdeposito(p_transaccion, p_cliente, p_auxiliar, p_contrato, p_usuario, p_fecha, p_producto, p_importe,
                          p_importe2, ''::text);
$$;

CREATE OR REPLACE FUNCTION public.fretiro(
  p_transaccion bigint, p_cliente bigint, p_auxiliar bigint, p_contrato bigint, p_usuario text, p_fecha text,
  p_producto text, p_importe numeric, p_importe2 numeric, p_concepto text, p_clave text DEFAULT '')
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_importe numeric := round(coalesce(p_importe, 0), 2);
  v_efectivo numeric := round(coalesce(p_importe2, 0), 2);
  v_fecha date;
  v_c record;
  v_saldo numeric;
  v_id bigint;
  v_autorizacion integer;
BEGIN
  -- Withdraws from a savings contract under the transaction's folio and the teller's series and
  -- lowers its balance, never below zero nor below the least balance its product keeps. A
  -- withdrawal that needs an authorisation (interno.fautorizacionretiro) takes the one whose key
  -- the teller typed (p_clave), spends it and binds it to itself. Returns the movement's id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['usuario', 'fecha', 'producto', 'concepto', 'clave'],
    ARRAY[p_usuario, p_fecha, p_producto, p_concepto, p_clave]);
  PERFORM interno.fnonulos(ARRAY['el cliente', 'la serie', 'el producto'],
                           ARRAY[p_cliente IS NULL, p_usuario IS NULL, p_producto IS NULL]);
  IF length(rtrim(p_concepto)) > 255 THEN
    PERFORM interno.flargo(rtrim(p_concepto), 'el concepto del retiro', 255);
  END IF;
  IF length(btrim(p_clave)) > 10 THEN
    PERFORM interno.flargo(btrim(p_clave), 'la clave de autorización', 10);
  END IF;
  PERFORM interno.fmonto(p_importe, 'el importe del retiro'), interno.fmonto(p_importe2, 'el importe en efectivo', true);
  IF v_importe <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el importe del retiro';
  ELSIF v_efectivo < 0 OR v_efectivo > v_importe THEN
    RAISE EXCEPTION 'El importe en efectivo (%) debe estar entre 0 y el del retiro (%)', v_efectivo, v_importe;
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha del retiro', 'AAAA-MM-DD');
  PERFORM interno.fdiacaja(v_fecha, 'fecha del retiro');
  PERFORM interno.fbloqueafilas('contrato', 'contratoid', ARRAY[p_contrato]);
  SELECT c.contratoid, c.nocontrato, c.clienteid, c.producto, c.estatus, c.saldo, p.aceptaretiros, p.manejasaldo,
         p.montoinicial, p.ctapasivo
    INTO v_c
    FROM contrato c JOIN productop p ON p.clave = c.producto
   WHERE c.contratoid = p_contrato
     FOR UPDATE OF c;
  PERFORM interno.fverificacontrato(p_contrato, FOUND, v_c.nocontrato, v_c.producto, v_c.clienteid, p_cliente,
                                    p_producto);
  IF NOT v_c.aceptaretiros THEN
    RAISE EXCEPTION 'El producto % no acepta retiros', v_c.producto;
  ELSIF v_c.estatus <> 1 THEN
    RAISE EXCEPTION 'El contrato % % está %: no admite retiros', v_c.producto, lpad(v_c.nocontrato::text, 6, '0'),
      interno.festatuscontrato(v_c.estatus);
  ELSIF v_importe > v_c.saldo THEN
    RAISE EXCEPTION 'Saldo insuficiente: el contrato % % tiene %, no alcanza para retirar %', v_c.producto,
      lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.saldo, 'FM999,999,999,990.00'),
      to_char(v_importe, 'FM999,999,999,990.00');
  ELSIF v_c.manejasaldo AND v_c.saldo - v_importe < v_c.montoinicial THEN
    RAISE EXCEPTION 'El retiro dejaría el contrato % % con %, menos del saldo mínimo de % que maneja el producto',
      v_c.producto, lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.saldo - v_importe, 'FM999,999,999,990.00'),
      to_char(v_c.montoinicial, 'FM999,999,999,990.00');
  END IF;
  PERFORM interno.fexigecuenta(v_c.ctapasivo, format('cuenta de pasivo del producto %s', v_c.producto));
  v_autorizacion := interno.fautorizacionretiro(p_cliente, v_c.producto, v_importe, p_clave);

  UPDATE contrato SET saldo = saldo - v_importe, fechaultimomovimiento = greatest(fechaultimomovimiento, v_fecha)
   WHERE contratoid = v_c.contratoid
  RETURNING saldo INTO v_saldo;
  -- Under the folio this transaction opened for this teller and date; the first movement opens it.
  FOR v_intento IN 1 .. 2 LOOP
    INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, auxiliar, contratoid, producto, cuenta, retiro,
                            efectivo, saldo, concepto)
    SELECT f.folio, f.serie, v_fecha, 'RE', p_cliente, coalesce(p_auxiliar, 0), v_c.contratoid, v_c.producto,
           btrim(v_c.ctapasivo), v_importe, v_efectivo, v_saldo, left(rtrim(coalesce(p_concepto, '')), 255)
      FROM foliocaja f
     WHERE f.folio = p_transaccion AND f.poliza IS NULL AND f.serie = rtrim(p_usuario) AND f.fecha = v_fecha
    RETURNING movimientoid INTO v_id;
    EXIT WHEN FOUND;
    PERFORM interno.fabrefolio(p_transaccion, p_usuario, v_fecha, p_cliente::integer, NULL);
  END LOOP;
  IF v_autorizacion IS NOT NULL THEN
    UPDATE autorizacion SET movimientoid = v_id WHERE autorizacionid = v_autorizacion;
  END IF;
  RETURN v_id;
END;
$$;

------------------------------------------------------------------------------------------------
-- The cash count.

CREATE OR REPLACE FUNCTION public.itabulacion(p_sucursal integer, p_instrumento integer, p_cantidad numeric,
                                              p_valor numeric, p_importe numeric, p_texto1 text, p_texto2 text,
                                              p_texto3 text, p_transaccion bigint)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_cantidad numeric := round(coalesce(p_cantidad, 0), 2);
  v_valor numeric := round(coalesce(p_valor, 0), 2);
  v_importe numeric := round(coalesce(p_importe, 0), 2);
  v_pieza numeric;
  v_id bigint;
BEGIN
  -- Records one line of a folio's cash count: pieces of an instrument received (count above 0)
  -- or paid out (below 0), at its face value. Returns the line's id.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['texto1', 'texto2', 'texto3'], ARRAY[p_texto1, p_texto2, p_texto3]);
  IF length(p_texto1) > 10 OR length(p_texto2) > 20 OR length(p_texto3) > 23 THEN
    PERFORM interno.flargos(ARRAY['el primer texto', 'el segundo texto', 'el tercer texto'], ARRAY[10, 20, 23],
                            ARRAY[p_texto1, p_texto2, p_texto3]);
  END IF;
  PERFORM interno.fmonto(p_valor, 'el valor', true), interno.fmonto(abs(p_cantidad), 'la cantidad', true),
          interno.fmonto(abs(p_importe), 'el importe', true);
  IF coalesce(p_sucursal, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  PERFORM interno.fsucursalexistente(p_sucursal);
  IF coalesce(p_instrumento, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el instrumento';
  ELSIF v_cantidad = 0 THEN
    RAISE EXCEPTION 'No ha especificado la cantidad';
  END IF;
  SELECT i.importe INTO v_pieza FROM instrumento i WHERE i.id = p_instrumento;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El instrumento % no existe', p_instrumento;
  ELSIF v_valor <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el valor';
  ELSIF v_pieza > 0 AND v_valor <> v_pieza THEN
    RAISE EXCEPTION 'El valor % no es el de una pieza del instrumento % (%)', v_valor, p_instrumento, v_pieza;
  ELSIF v_importe <> round(v_cantidad * v_valor, 2) THEN
    RAISE EXCEPTION 'El importe % no es la cantidad % por el valor %', v_importe, v_cantidad, v_valor;
  END IF;
  -- Under the folio this transaction opened; a count line may open it too.
  FOR v_intento IN 1 .. 2 LOOP
    INSERT INTO tabulacion (sucursal, instrumento, cantidad, valor, importe, texto1, texto2, texto3, transaccion)
    SELECT p_sucursal, p_instrumento, v_cantidad, v_valor, v_importe, left(coalesce(p_texto1, ''), 10),
           left(coalesce(p_texto2, ''), 20), left(coalesce(p_texto3, ''), 23), f.folio
      FROM foliocaja f
     WHERE f.folio = p_transaccion AND f.poliza IS NULL AND f.sucursal = p_sucursal
       AND (f.serie IS NOT NULL OR interno.fsuperusuario())
    RETURNING id INTO v_id;
    EXIT WHEN FOUND;
    PERFORM interno.fabrefolio(p_transaccion, NULL, NULL, NULL, p_sucursal);
  END LOOP;
  RETURN v_id;
END;
$$;

------------------------------------------------------------------------------------------------
-- Loans at the cash desk.

CREATE OR REPLACE FUNCTION public.fdispersacredito(
  p_transaccion bigint, p_cliente bigint, p_auxiliar bigint, p_contrato bigint, p_usuario text, p_fecha text,
  p_producto text, p_importe numeric, p_importe2 numeric, p_prestamo bigint, p_monto numeric)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_monto numeric := round(coalesce(p_monto, 0), 2);
  v_fecha date;
  v_p record;
  v_c record;
  v_serie text;
  v_saldo numeric;
  v_id bigint;
BEGIN
  -- Disburses an authorised loan into a savings contract of its client under the transaction's
  -- folio: the contract receives the loan's amount and the loan is put in force with the date,
  -- contract and folio of its disbursement. A loan is disbursed once only. Returns the id of the
  -- contract's movement.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['usuario', 'fecha', 'producto'], ARRAY[p_usuario, p_fecha, p_producto]);
  PERFORM interno.fnonulos(ARRAY['la serie'], ARRAY[p_usuario IS NULL]);
  PERFORM interno.fmonto(p_monto, 'el monto a dispersar'), interno.fmonto(p_importe, 'el importe de la dispersión', true),
          interno.fmonto(p_importe2, 'el importe en efectivo', true);
  IF v_monto <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el monto a dispersar';
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha de la dispersión', 'AAAA-MM-DD');
  PERFORM interno.fdiacaja(v_fecha, 'fecha de la dispersión');
  PERFORM interno.fbloqueafilas('prestamo', 'prestamoid', ARRAY[p_prestamo]);
  SELECT p.prestamoid, p.clave, p.cliente, p.estatus, p.monto, p.producto, p.foliodispersion, pa.ctaactivovigente
    INTO v_p
    FROM prestamo p JOIN productoa pa ON pa.clave = p.producto
   WHERE p.prestamoid = p_prestamo
     FOR UPDATE OF p;
  IF NOT FOUND THEN
    IF coalesce(p_prestamo, 0) <= 0 THEN
      RAISE EXCEPTION 'No ha especificado el préstamo a dispersar';
    END IF;
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamo;
  ELSIF v_p.estatus IN (3, 4, 6) THEN
    RAISE EXCEPTION 'El préstamo % ya fue dispersado (folio %)', coalesce(nullif(v_p.clave, ''), v_p.prestamoid::text),
      v_p.foliodispersion;
  ELSIF v_p.estatus <> 2 THEN
    RAISE EXCEPTION 'El préstamo % está %: sólo se dispersan préstamos autorizados',
      coalesce(nullif(v_p.clave, ''), v_p.prestamoid::text), lower(interno.fdescestatus(v_p.estatus));
  ELSIF v_p.cliente <> p_cliente THEN
    RAISE EXCEPTION 'El préstamo % no es del cliente %', v_p.clave, p_cliente;
  ELSIF v_monto <> v_p.monto THEN
    RAISE EXCEPTION 'El monto a dispersar (%) no es el del préstamo % (%)', to_char(v_monto, 'FM999,999,999,990.00'),
      v_p.clave, to_char(v_p.monto, 'FM999,999,999,990.00');
  END IF;
  PERFORM interno.fbloqueafilas('contrato', 'contratoid', ARRAY[p_contrato]);
  SELECT c.contratoid, c.nocontrato, c.clienteid, c.producto, c.estatus, pp.clasificacion, pp.aceptadepositos,
         pp.ctapasivo
    INTO v_c
    FROM contrato c JOIN productop pp ON pp.clave = c.producto
   WHERE c.contratoid = p_contrato
     FOR UPDATE OF c;
  PERFORM interno.fverificacontrato(p_contrato, FOUND, v_c.nocontrato, v_c.producto, v_c.clienteid, p_cliente, NULL);
  IF v_c.clasificacion = 2 OR NOT v_c.aceptadepositos OR v_c.estatus <> 1 THEN
    RAISE EXCEPTION 'El contrato % % no puede recibir la dispersión: debe ser una cuenta de ahorro activa que acepte depósitos',
      v_c.producto, lpad(v_c.nocontrato::text, 6, '0');
  END IF;
  PERFORM interno.fexigecuenta(v_p.ctaactivovigente, format('cuenta de cartera vigente del producto de crédito %s',
                                                            v_p.producto));
  PERFORM interno.fexigecuenta(v_c.ctapasivo, format('cuenta de pasivo del producto %s', v_c.producto));
  v_serie := interno.ffolio(p_transaccion, p_usuario, v_fecha, p_cliente::integer, NULL);

  UPDATE contrato SET saldo = saldo + v_monto, fechaultimomovimiento = greatest(fechaultimomovimiento, v_fecha)
   WHERE contratoid = v_c.contratoid
  RETURNING saldo INTO v_saldo;
  INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, auxiliar, contratoid, producto, cuenta, deposito, saldo,
                          concepto, prestamoid)
  VALUES (p_transaccion, v_serie, v_fecha, 'DI', p_cliente, coalesce(p_auxiliar, 0), v_c.contratoid, v_c.producto,
          btrim(v_c.ctapasivo), v_monto, v_saldo, 'DISPERSION DEL PRESTAMO ' || coalesce(nullif(v_p.clave, ''), v_p.prestamoid::text),
          v_p.prestamoid)
  RETURNING movimientoid INTO v_id;
  UPDATE prestamo SET estatus = 3, fechadispersion = v_fecha, contratodispersion = v_c.contratoid,
                      foliodispersion = p_transaccion
   WHERE prestamoid = v_p.prestamoid;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpagadoprestamo(p_prestamo integer) RETURNS numeric(14,2)[]
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- What a loan's schedule has paid so far: principal, interest and default interest, each net
  -- of its rebates, then the IVA of interest and the IVA of default interest. In PL/pgSQL: the
  -- payment and both checks at its commit call it, and a query in a SQL function would be
  -- planned again in every transaction.
  RETURN (SELECT ARRAY[coalesce(sum(a.pagocapital), 0), coalesce(sum(a.pagointeres - a.bonificacionnormal), 0),
                       coalesce(sum(a.pagomoratorio - a.bonificacionmoratoria), 0), coalesce(sum(a.pagoiva), 0),
                       coalesce(sum(a.pagoivamoratorio), 0)]::numeric(14,2)[]
            FROM amortizacion a WHERE a.prestamoid = p_prestamo);
END;
$$;

CREATE OR REPLACE FUNCTION interno.faplicaabono(p_prestamo integer, p_capital numeric, p_interes numeric,
                                                p_moratorio numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_a record;
  v_c numeric := p_capital;
  v_i numeric := p_interes;
  v_m numeric := p_moratorio;
  v_ac numeric;
  v_ai numeric;
  v_am numeric;
  v_fecha date;
BEGIN
  -- Applies a payment the server splits itself to the loan's instalments, oldest first, each
  -- amount up to what the instalment still owes of it (its default interest as of the date of the
  -- payment this transaction registers for the loan).
  SELECT b.fecha INTO v_fecha FROM abono b
   WHERE b.prestamoid = p_prestamo AND b.transaccion = pg_current_xact_id() AND b.estatus = 1
   ORDER BY b.abonoid DESC LIMIT 1;
  FOR v_a IN SELECT s.amortizacionid, s.capital - s.pagocapital AS rc, s.interesnormal - s.pagointeres AS ri,
                    greatest(s.interesmoratorio - s.pagomoratorio, 0) AS rm, s.pagocapital, s.pagointeres,
                    s.pagomoratorio, s.pagoiva, s.pagoivamoratorio, s.bonificacionnormal, s.bonificacionmoratoria
               FROM interno.famortizacionesal(p_prestamo, coalesce(v_fecha, current_date)) s
              ORDER BY s.noamortizacion LOOP
    EXIT WHEN v_c <= 0 AND v_i <= 0 AND v_m <= 0;
    v_ac := least(v_a.rc, v_c);
    v_ai := least(v_a.ri, v_i);
    v_am := least(v_a.rm, v_m);
    CONTINUE WHEN v_ac <= 0 AND v_ai <= 0 AND v_am <= 0;
    PERFORM uamortizacion(v_a.amortizacionid, v_a.pagocapital + v_ac, v_a.pagointeres + v_ai,
                          v_a.pagomoratorio + v_am, v_a.pagoiva, v_a.pagoivamoratorio, v_a.bonificacionnormal,
                          v_a.bonificacionmoratoria);
    v_c := v_c - v_ac;
    v_i := v_i - v_ai;
    v_m := v_m - v_am;
  END LOOP;
  IF v_c > 0 OR v_i > 0 OR v_m > 0 THEN
    RAISE EXCEPTION 'El abono excede lo que adeuda el préstamo %: quedan sin aplicar capital %, interés %, moratorio %',
      (SELECT coalesce(nullif(clave, ''), prestamoid::text) FROM prestamo WHERE prestamoid = p_prestamo), v_c, v_i, v_m;
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION interno.faplicaiva(p_prestamo integer, p_iva numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_puesto numeric;
BEGIN
  -- Records on a loan's instalments the IVA a payment carried: on the IVA of the instalments
  -- whose interest is covered, oldest first; what is left (the IVA of default interest, or of
  -- interest the schedule charges none on) on the latest instalment that has payments.
  IF coalesce(p_iva, 0) <= 0 THEN
    RETURN;
  END IF;
  WITH d AS (
    SELECT a.amortizacionid, a.iva - a.pagoiva AS resta,
           sum(a.iva - a.pagoiva) OVER (ORDER BY a.noamortizacion) AS hasta
      FROM amortizacion a
     WHERE a.prestamoid = p_prestamo AND a.pagointeres > 0 AND a.iva > a.pagoiva
  ), r AS (
    SELECT d.amortizacionid, least(d.resta, greatest(p_iva - (d.hasta - d.resta), 0)) AS pone FROM d
  ), u AS (
    UPDATE amortizacion a SET pagoiva = a.pagoiva + r.pone
      FROM r WHERE a.amortizacionid = r.amortizacionid AND r.pone > 0
    RETURNING r.pone
  )
  SELECT coalesce(sum(u.pone), 0) INTO v_puesto FROM u;
  IF v_puesto < p_iva THEN
    UPDATE amortizacion SET pagoivamoratorio = pagoivamoratorio + (p_iva - v_puesto)
     WHERE amortizacionid = (SELECT a.amortizacionid FROM amortizacion a WHERE a.prestamoid = p_prestamo
                              ORDER BY (a.pagocapital > 0 OR a.pagointeres > 0 OR a.pagomoratorio > 0) DESC,
                                       CASE WHEN a.pagocapital > 0 OR a.pagointeres > 0 OR a.pagomoratorio > 0
                                            THEN -a.noamortizacion ELSE a.noamortizacion END
                              LIMIT 1);
  END IF;
END;
$$;

CREATE OR REPLACE FUNCTION public.fabonoprestamo(
  p_transaccion bigint, p_cliente bigint, p_auxiliar bigint, p_auxiliar2 bigint, p_prestamo bigint, p_serie text,
  p_fecha text, p_capital numeric, p_interesnormal numeric, p_interesmoratorio numeric, p_iva numeric,
  p_total numeric, p_total2 numeric, p_factura bigint)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_capital numeric := round(coalesce(p_capital, 0), 2);
  v_interes numeric := round(coalesce(p_interesnormal, 0), 2);
  v_moratorio numeric := round(coalesce(p_interesmoratorio, 0), 2);
  v_total numeric := round(coalesce(p_total, 0), 2);
  v_iva numeric;
  v_fecha date;
  v_p record;
  v_serie text;
  v_debe record;
  v_ivadebe numeric;
  v_clave text;
  v_cartera text;
  v_ultimo date;
  v_id bigint;
BEGIN
  -- Registers a loan payment with its split under the transaction's folio; returns its id. The
  -- payment of a single loan (p_auxiliar 0) has its instalments written by the caller with
  -- uamortizacion in this same transaction, and the commit checks that they received exactly
  -- this split; a member's share of a group payment (p_auxiliar, the member's number, above 0)
  -- is applied to the instalments here, oldest first. The IVA recorded is what the total leaves
  -- after principal and interest; no amount may exceed what the loan owes of it, the IVA what
  -- the interest and default interest paid carry.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie', 'fecha'], ARRAY[p_serie, p_fecha]);
  PERFORM interno.fnonulos(ARRAY['la serie'], ARRAY[p_serie IS NULL]);
  PERFORM interno.fmonto(p_capital, 'el capital del abono', true), interno.fmonto(p_interesnormal, 'el interés del abono', true),
          interno.fmonto(p_interesmoratorio, 'el moratorio del abono', true), interno.fmonto(p_iva, 'el IVA del abono', true),
          interno.fmonto(p_total, 'el total del abono'), interno.fmonto(p_total2, 'el importe recibido');
  IF v_total <= 0 THEN
    RAISE EXCEPTION 'El abono no tiene importe: marque las amortizaciones que se pagan';
  ELSIF round(coalesce(p_total2, 0), 2) <> v_total THEN
    RAISE EXCEPTION 'El total del abono (%) no es el importe recibido (%)', v_total, round(coalesce(p_total2, 0), 2);
  END IF;
  v_fecha := interno.fleefecha(p_fecha, 'fecha del abono', 'AAAA-MM-DD');
  PERFORM interno.fdiacaja(v_fecha, 'fecha del abono');
  PERFORM interno.fbloqueafilas('prestamo', 'prestamoid', ARRAY[p_prestamo]);
  SELECT p.prestamoid, p.clave, p.cliente, p.estatus, p.noamortizaciones, p.producto, p.sucursalid, pa.aplicaiva,
         p.fechadispersion,
         pa.ctaactivovigente, pa.ctaactivovencida, pa.ctainteresnormal, pa.ctainteresmoratorio, pa.ctapasivoiva
    INTO v_p
    FROM prestamo p JOIN productoa pa ON pa.clave = p.producto
   WHERE p.prestamoid = p_prestamo
     FOR UPDATE OF p;
  IF NOT FOUND THEN
    IF coalesce(p_prestamo, 0) <= 0 THEN
      RAISE EXCEPTION 'No ha especificado el préstamo';
    END IF;
    RAISE EXCEPTION 'El préstamo % no existe', p_prestamo;
  END IF;
  v_clave := coalesce(nullif(v_p.clave, ''), v_p.prestamoid::text);
  IF v_p.estatus NOT IN (3, 4) THEN
    RAISE EXCEPTION 'El préstamo % está %: no puede recibir abonos', v_clave, lower(interno.fdescestatus(v_p.estatus));
  ELSIF v_p.cliente <> p_cliente THEN
    RAISE EXCEPTION 'El préstamo % no es del cliente %', v_clave, p_cliente;
  END IF;
  -- A loan's payments are its history: each applies to the instalments as the earlier ones left
  -- them and settles their default interest up to its date, so none is dated before the
  -- disbursement or before a payment already registered for the loan (in force or cancelled).
  IF v_fecha < v_p.fechadispersion THEN
    RAISE EXCEPTION 'La fecha del abono (%) es anterior a la dispersión del préstamo % (%)',
      to_char(v_fecha, 'DD/MM/YYYY'), v_clave, to_char(v_p.fechadispersion, 'DD/MM/YYYY');
  END IF;
  SELECT max(b.fecha) INTO v_ultimo FROM abono b WHERE b.prestamoid = v_p.prestamoid;
  IF v_fecha < v_ultimo THEN
    RAISE EXCEPTION 'La fecha del abono (%) es anterior a la del último abono del préstamo % (%): los abonos de un préstamo se registran en el orden de sus fechas',
      to_char(v_fecha, 'DD/MM/YYYY'), v_clave, to_char(v_ultimo, 'DD/MM/YYYY');
  END IF;
  -- Each instalment's IVA is rounded to the cent on its own: the IVA sent may differ from what
  -- the total leaves by up to half a cent an instalment.
  v_iva := v_total - v_capital - v_interes - v_moratorio;
  IF v_iva < 0 OR abs(v_iva - coalesce(p_iva, 0)) > 0.005 * greatest(v_p.noamortizaciones, 1) THEN
    RAISE EXCEPTION 'El desglose del abono no suma su total: capital % + interés % + moratorio % + IVA % no es %',
      v_capital, v_interes, v_moratorio, round(coalesce(p_iva, 0), 2), v_total;
  END IF;
  -- What the loan owes at the payment's date: principal, interest and default interest (as its
  -- schedule shows it), and the IVA the payment's interest and default interest carry (the IVA
  -- sent may exceed it by the rounding of each instalment's IVA, as above).
  -- The default interest due is worked out only for a payment that brings some.
  SELECT coalesce(sum(a.capital - a.pagocapital), 0) AS capital, coalesce(sum(a.interesnormal - a.pagointeres), 0) AS interes,
         CASE WHEN v_moratorio > 0
              THEN (SELECT coalesce(sum(round(greatest(s.interesmoratorio - s.pagomoratorio, 0), 2)), 0)
                      FROM interno.famortizacionesal(v_p.prestamoid, v_fecha) s)
              ELSE 0 END AS moratorio
    INTO v_debe FROM amortizacion a WHERE a.prestamoid = v_p.prestamoid;
  v_ivadebe := CASE WHEN v_p.aplicaiva
                    THEN round((v_interes + v_moratorio) * interno.ftasaivasucursal(v_p.sucursalid) / 100, 2) ELSE 0 END;
  IF v_capital > v_debe.capital THEN
    RAISE EXCEPTION 'El abono de capital (%) excede el saldo del préstamo % (%)', to_char(v_capital, 'FM999,999,999,990.00'),
      v_clave, to_char(v_debe.capital, 'FM999,999,999,990.00');
  ELSIF v_interes > v_debe.interes THEN
    RAISE EXCEPTION 'El abono de interés normal (%) excede el que adeuda el préstamo % (%)',
      to_char(v_interes, 'FM999,999,999,990.00'), v_clave, to_char(v_debe.interes, 'FM999,999,999,990.00');
  ELSIF v_moratorio > v_debe.moratorio THEN
    RAISE EXCEPTION 'El abono de interés moratorio (%) excede el que adeuda el préstamo % (%)',
      to_char(v_moratorio, 'FM999,999,999,990.00'), v_clave, to_char(v_debe.moratorio, 'FM999,999,999,990.00');
  ELSIF v_iva > v_ivadebe + (CASE WHEN v_p.aplicaiva THEN greatest(0.005 * v_p.noamortizaciones, 0.01) ELSE 0 END) THEN
    RAISE EXCEPTION 'El IVA del abono al préstamo % (%) excede el que causan el interés normal y moratorio que paga (%): corrija el desglose',
      v_clave, to_char(v_iva, 'FM999,999,999,990.00'), to_char(v_ivadebe, 'FM999,999,999,990.00');
  END IF;
  v_cartera := CASE WHEN v_p.estatus = 4 THEN v_p.ctaactivovencida ELSE v_p.ctaactivovigente END;
  PERFORM interno.fexigecuenta(v_cartera, format('cuenta de cartera del producto de crédito %s', v_p.producto));
  IF v_interes > 0 THEN
    PERFORM interno.fexigecuenta(v_p.ctainteresnormal, format('cuenta de interés normal del producto de crédito %s',
                                                              v_p.producto));
  END IF;
  IF v_moratorio > 0 THEN
    PERFORM interno.fexigecuenta(v_p.ctainteresmoratorio,
                                 format('cuenta de interés moratorio del producto de crédito %s', v_p.producto));
  END IF;
  IF v_iva > 0 THEN
    PERFORM interno.fexigecuenta(v_p.ctapasivoiva, format('cuenta de IVA del producto de crédito %s', v_p.producto));
  END IF;
  v_serie := interno.ffolio(p_transaccion, p_serie, v_fecha, p_cliente::integer, NULL);
  IF coalesce(p_factura, 0) > 0 THEN
    UPDATE foliocaja SET factura = p_factura WHERE folio = p_transaccion AND factura = 0;
  END IF;

  INSERT INTO abono (folio, serie, fecha, clienteid, auxiliar, auxiliar2, prestamoid, estatusprestamo, capital,
                     interesnormal, interesmoratorio, iva, total, factura, pagado)
  VALUES (p_transaccion, v_serie, v_fecha, p_cliente, coalesce(p_auxiliar, 0), coalesce(p_auxiliar2, 0),
          v_p.prestamoid, v_p.estatus, v_capital, v_interes, v_moratorio, v_iva, v_total,
          greatest(coalesce(p_factura, 0), 0), interno.fpagadoprestamo(v_p.prestamoid))
  RETURNING abonoid INTO v_id;
  IF coalesce(p_auxiliar, 0) > 0 THEN
    PERFORM interno.faplicaabono(v_p.prestamoid, v_capital, v_interes, v_moratorio);
    PERFORM interno.faplicaiva(v_p.prestamoid, v_iva);
  END IF;
  RETURN v_id;
END;
$$;

CREATE OR REPLACE FUNCTION public.ufoliocliente(p_folio bigint, p_serie text, p_cliente bigint)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_serie text;
  v_f record;
BEGIN
  -- Names the client a folio was registered for, when its movements are others' (the members of
  -- a group whose payment the teller took for the client looked up): its receipts carry it. Only
  -- a folio this transaction is registering, of the caller's own series, and a client of one of
  -- its movements or a member of a group loan one of its payments is for. Returns 1.
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(ARRAY['serie'], ARRAY[p_serie]);
  v_serie := interno.fseriepropia(p_serie, 312, 'registrar movimientos de caja');
  SELECT f.folio, f.serie, f.poliza INTO v_f FROM foliocaja f WHERE f.folio = p_folio FOR UPDATE;
  IF NOT FOUND OR v_f.poliza IS NOT NULL OR v_f.serie IS DISTINCT FROM v_serie THEN
    RAISE EXCEPTION 'El folio % no está en registro por la serie %: sólo se nombra el cliente del folio que se registra',
      coalesce(p_folio, 0), v_serie;
  ELSIF NOT EXISTS (SELECT 1 FROM cliente c WHERE c.id = p_cliente) THEN
    RAISE EXCEPTION 'El cliente % no existe', coalesce(p_cliente, 0);
  ELSIF NOT EXISTS (SELECT 1 FROM movimiento m WHERE m.folio = p_folio AND m.clienteid = p_cliente)
    AND NOT EXISTS (SELECT 1 FROM abono b WHERE b.folio = p_folio AND b.clienteid = p_cliente)
    AND NOT EXISTS (SELECT 1 FROM abono b
                      JOIN prestamo m ON m.prestamoid = b.prestamoid
                      JOIN prestamo x ON x.grupo = m.grupo AND x.nosolicitud = m.nosolicitud
                     WHERE b.folio = p_folio AND b.auxiliar > 0 AND x.cliente = p_cliente) THEN
    RAISE EXCEPTION 'El folio % no tiene movimientos del cliente % ni de su grupo', p_folio, p_cliente;
  END IF;
  UPDATE foliocaja SET clienteid = p_cliente WHERE folio = p_folio;
  RETURN 1;
END;
$$;

------------------------------------------------------------------------------------------------
-- Closing a folio when its transaction commits.

CREATE OR REPLACE FUNCTION interno.fverificaabonos(p_folio bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_a record;
  v_antes numeric[];
  v_ahora numeric[];
  v_ivapuesto numeric;
BEGIN
  -- The payments of a folio whose instalments the caller wrote must have paid exactly their
  -- split; the IVA they carried is then recorded on the instalments: what the caller already
  -- marked paid of it counts, and only the rest is recorded here, never more than the payments
  -- carried.
  FOR v_a IN SELECT a.prestamoid, sum(a.capital) AS capital, sum(a.interesnormal) AS interes,
                    sum(a.interesmoratorio) AS moratorio, sum(a.iva) AS iva, min(a.abonoid) AS primero
               FROM abono a WHERE a.folio = p_folio AND a.auxiliar = 0
              GROUP BY a.prestamoid ORDER BY a.prestamoid LOOP
    SELECT a.pagado INTO v_antes FROM abono a WHERE a.abonoid = v_a.primero;
    v_ahora := interno.fpagadoprestamo(v_a.prestamoid);
    IF v_ahora[1] - v_antes[1] <> v_a.capital OR v_ahora[2] - v_antes[2] <> v_a.interes
       OR v_ahora[3] - v_antes[3] <> v_a.moratorio THEN
      RAISE EXCEPTION 'El abono al préstamo % no corresponde a las amortizaciones pagadas: capital % y amortizado %, interés % y amortizado %, moratorio % y amortizado %',
        (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p WHERE p.prestamoid = v_a.prestamoid),
        v_a.capital, v_ahora[1] - v_antes[1], v_a.interes, v_ahora[2] - v_antes[2], v_a.moratorio,
        v_ahora[3] - v_antes[3];
    END IF;
    v_ivapuesto := coalesce(v_ahora[4] + v_ahora[5] - (v_antes[4] + v_antes[5]), 0);
    IF v_ivapuesto < 0 OR v_ivapuesto > v_a.iva THEN
      RAISE EXCEPTION 'El IVA marcado como pagado en las amortizaciones del préstamo % (%) no corresponde al IVA de su abono (%): marque sólo el capital y los intereses pagados',
        (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p WHERE p.prestamoid = v_a.prestamoid),
        to_char(v_ivapuesto, 'FM999,999,999,990.00'), to_char(v_a.iva, 'FM999,999,999,990.00');
    END IF;
    -- When this folio's payments are all the payments the transaction made on the loan, the
    -- check its instalments get at commit (public.fverificapagoamortizacion) is the one just
    -- made: its note is taken off here, so that it is not made again after the voucher's number
    -- is taken, while every teller's commit waits for it.
    DELETE FROM pagoamortizacion p
     WHERE p.transaccion = pg_current_xact_id() AND p.prestamoid = v_a.prestamoid
       AND NOT EXISTS (SELECT 1 FROM abono b
                        WHERE b.prestamoid = v_a.prestamoid AND b.transaccion = pg_current_xact_id()
                          AND (b.folio <> p_folio OR b.auxiliar <> 0))
       AND NOT EXISTS (SELECT 1 FROM abono b
                        WHERE b.folio = p_folio AND b.prestamoid = v_a.prestamoid AND b.auxiliar = 0
                          AND b.transaccion IS DISTINCT FROM pg_current_xact_id());
    PERFORM interno.faplicaiva(v_a.prestamoid, v_a.iva - v_ivapuesto);
  END LOOP;
END;
$$;

CREATE OR REPLACE FUNCTION interno.frutasucursal(p_esquema name) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_camino name[] := current_schemas(false);
  v_ruta text;
BEGIN
  -- Puts a commit check on the branch whose table fired it. The session's search path is kept
  -- when it already leads there (the usual case: changing it would make every plan the checks
  -- share with the session's calls be made again); otherwise, as when the commit comes after the
  -- session left the branch's path (the loaders reset it), the path is the branch and public.
  -- Returns the path to put back, null when it was not touched.
  IF p_esquema IS NOT DISTINCT FROM (CASE WHEN v_camino[1] = 'public' THEN v_camino[2] ELSE v_camino[1] END) THEN
    RETURN NULL;
  END IF;
  v_ruta := current_setting('search_path');
  PERFORM set_config('search_path', format('%I, public', p_esquema), true);
  RETURN v_ruta;
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificapagoamortizacion() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_a record;
  v_ahora numeric[];
BEGIN
  -- When a transaction that changed what a loan's instalments have paid commits: the change must
  -- be exactly what the transaction's payments of the loan split (principal, interest and
  -- default interest, net of rebates), and the IVA it marks paid no more than they carried. Read
  -- in the branch whose table fired it. A loan whose note is gone was checked when its folio
  -- closed, over the same payments (interno.fverificaabonos).
  IF NOT EXISTS (SELECT 1 FROM pagoamortizacion p
                  WHERE p.transaccion = NEW.transaccion AND p.prestamoid = NEW.prestamoid) THEN
    IF v_ruta IS NOT NULL THEN
      PERFORM set_config('search_path', v_ruta, true);
    END IF;
    RETURN NULL;
  END IF;
  SELECT count(*) AS abonos, sum(b.capital) AS capital, sum(b.interesnormal) AS interes,
         sum(b.interesmoratorio) AS moratorio, sum(b.iva) AS iva,
         (SELECT p.pagado FROM abono p WHERE p.prestamoid = NEW.prestamoid AND p.transaccion = NEW.transaccion
           ORDER BY p.abonoid LIMIT 1) AS antes,
         (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p WHERE p.prestamoid = NEW.prestamoid)
           AS clave
    INTO v_a
    FROM abono b WHERE b.prestamoid = NEW.prestamoid AND b.transaccion = NEW.transaccion;
  IF v_a.abonos = 0 THEN
    RAISE EXCEPTION 'Las amortizaciones del préstamo % sólo se pagan con un abono registrado en caja en la misma operación',
      v_a.clave;
  END IF;
  v_ahora := interno.fpagadoprestamo(NEW.prestamoid);
  IF v_ahora[1] - v_a.antes[1] <> v_a.capital OR v_ahora[2] - v_a.antes[2] <> v_a.interes
     OR v_ahora[3] - v_a.antes[3] <> v_a.moratorio THEN
    RAISE EXCEPTION 'El abono al préstamo % no corresponde a las amortizaciones pagadas: capital % y amortizado %, interés % y amortizado %, moratorio % y amortizado %',
      v_a.clave, v_a.capital, v_ahora[1] - v_a.antes[1], v_a.interes, v_ahora[2] - v_a.antes[2], v_a.moratorio,
      v_ahora[3] - v_a.antes[3];
  ELSIF v_ahora[4] + v_ahora[5] - (v_a.antes[4] + v_a.antes[5]) NOT BETWEEN 0 AND v_a.iva THEN
    RAISE EXCEPTION 'El IVA marcado como pagado en las amortizaciones del préstamo % (%) no corresponde al IVA de su abono (%): marque sólo el capital y los intereses pagados',
      v_a.clave, to_char(v_ahora[4] + v_ahora[5] - (v_a.antes[4] + v_a.antes[5]), 'FM999,999,999,990.00'),
      to_char(v_a.iva, 'FM999,999,999,990.00');
  END IF;
  DELETE FROM pagoamortizacion p WHERE p.transaccion = NEW.transaccion AND p.prestamoid = NEW.prestamoid;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.fcierrafoliocaja() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text;
  v_f record;
  v_neto numeric;
  v_lineas bigint;
  v_contado numeric;
  v_abonos boolean;
  v_retiros boolean;
  v_pagado numeric;
  v_partidas tpartidapoliza[];
  v_poliza integer;
BEGIN
  -- Closes a folio as its transaction commits: the cash counted is the net of its movements,
  -- its withdrawals take the cash the count paid out, its loan payments paid exactly their
  -- split, and its journal voucher is written, balanced to the cent, one line per account (the
  -- savings movements keep each deposit and withdrawal).
  -- The folio register marks it used.
  -- Any failure refuses the transaction whole.
  v_ruta := interno.frutasucursal(TG_TABLE_SCHEMA);
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = NEW.folio;
  -- The voucher's lines of the products, one per account with what the folio moved in it; what
  -- they credit less what they debit is what the folio brings into the cash (a disbursement
  -- debits and credits the same amount).
  WITH linea (orden, sub, abono_, cuenta, cargo, abono, referencia, concepto) AS (
    SELECT m.movimientoid, 0, false, m.cuenta, m.retiro, m.deposito, m.producto::text,
           CASE m.tipo WHEN 'DE' THEN 'DEPOSITOS' WHEN 'RE' THEN 'RETIROS' WHEN 'IN' THEN 'INVERSIONES'
                       ELSE 'DISPERSION DE CREDITO' END
      FROM movimiento m WHERE m.folio = NEW.folio
    UNION ALL
    SELECT m.movimientoid, 1, false, pa.ctaactivovigente, m.deposito, 0, pr.clave::text, 'DISPERSION DE CREDITO'
      FROM movimiento m JOIN prestamo pr ON pr.prestamoid = m.prestamoid JOIN productoa pa ON pa.clave = pr.producto
     WHERE m.folio = NEW.folio AND m.tipo = 'DI'
    UNION ALL
    SELECT a.abonoid, l.n, true, l.cuenta, 0, l.importe, pr.clave::text, l.concepto
      FROM abono a JOIN prestamo pr ON pr.prestamoid = a.prestamoid JOIN productoa pa ON pa.clave = pr.producto
     CROSS JOIN LATERAL (VALUES
       (0, CASE WHEN a.estatusprestamo = 4 THEN pa.ctaactivovencida ELSE pa.ctaactivovigente END, a.capital,
        'ABONO A CAPITAL'),
       (1, pa.ctainteresnormal, a.interesnormal, 'INTERES NORMAL'),
       (2, pa.ctainteresmoratorio, a.interesmoratorio, 'INTERES MORATORIO'),
       (3, pa.ctapasivoiva, a.iva, 'IVA')) AS l(n, cuenta, importe, concepto)
     WHERE a.folio = NEW.folio AND l.importe > 0
  ), grupo AS (
    SELECT l.cuenta, sum(l.abono) - sum(l.cargo) AS neto, count(*) AS lineas,
           CASE WHEN count(DISTINCT l.referencia) = 1 THEN min(l.referencia) ELSE 'FOLIO ' || NEW.folio END AS referencia,
           string_agg(DISTINCT l.concepto, ' Y ' ORDER BY l.concepto) AS concepto, bool_or(l.abono_) AS abonos,
           bool_or(l.concepto = 'RETIROS') AS retiros, min(l.orden) AS orden,
           min(l.sub) AS sub
      FROM linea l GROUP BY l.cuenta
  )
  SELECT coalesce(array_agg(ROW(g.cuenta, greatest(-g.neto, 0), greatest(g.neto, 0), g.referencia,
                                g.concepto)::tpartidapoliza ORDER BY g.orden, g.sub) FILTER (WHERE g.neto <> 0), '{}'),
         coalesce(sum(g.neto), 0), coalesce(sum(g.lineas), 0), coalesce(bool_or(g.abonos), false),
         coalesce(bool_or(g.retiros), false)
    INTO v_partidas, v_neto, v_lineas, v_abonos, v_retiros
    FROM grupo g;
  IF v_lineas = 0 OR v_f.fecha IS NULL THEN
    RAISE EXCEPTION 'El folio % no tiene movimientos: no puede registrarse sólo su tabulación', NEW.folio;
  END IF;
  SELECT coalesce(sum(t.importe), 0) INTO v_contado FROM tabulacion t WHERE t.transaccion = NEW.folio;
  IF v_contado <> v_neto THEN
    RAISE EXCEPTION 'Debe capturar correctamente su tabulación: en el folio % se contaron % y el neto de sus movimientos es %',
      NEW.folio, to_char(v_contado, 'FM999,999,999,990.00'), to_char(v_neto, 'FM999,999,999,990.00');
  END IF;
  IF v_abonos THEN
    PERFORM interno.fverificaabonos(NEW.folio);
  END IF;
  IF v_retiros THEN
    -- A withdrawal's cash is what the count paid out: the notes and coins counted out less those
    -- counted in (never the transfers or cheques), given to the folio's withdrawals in their
    -- order, each at most its amount. The writer's own figure is not the count: the window sends
    -- none, as the count is taken after the cart.
    SELECT greatest(-coalesce(sum(t.importe), 0), 0) INTO v_pagado
      FROM tabulacion t JOIN public.instrumento i ON i.id = t.instrumento
     WHERE t.transaccion = NEW.folio AND i.importe > 0;
    UPDATE movimiento m SET efectivo = least(m.retiro, greatest(v_pagado - r.antes, 0))
      FROM (SELECT x.movimientoid,
                   coalesce(sum(x.retiro) OVER (ORDER BY x.movimientoid ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
                     AS antes
              FROM movimiento x WHERE x.folio = NEW.folio AND x.tipo = 'RE') r
     WHERE m.movimientoid = r.movimientoid
       AND m.efectivo IS DISTINCT FROM least(m.retiro, greatest(v_pagado - r.antes, 0));
  END IF;
  -- Registered: the folio register marks it used (before the voucher takes its number, whose
  -- counter every teller's commit waits for).
  UPDATE public.foliotransaccion r SET utilizado = true WHERE r.sucursal = v_f.sucursal AND r.folio = NEW.folio;
  IF cardinality(v_partidas) = 0 THEN
    -- Movements that cancel out on every account move nothing in the books (money moved between
    -- two savings of one product, say): the folio closes without a voucher.
    UPDATE foliocaja f SET poliza = 0 WHERE f.folio = NEW.folio;
    IF v_ruta IS NOT NULL THEN
      PERFORM set_config('search_path', v_ruta, true);
    END IF;
    RETURN NULL;
  END IF;
  v_partidas := ARRAY[ROW((SELECT p.cuentacaja FROM parametrocaja p), greatest(v_neto, 0), greatest(-v_neto, 0),
                          'FOLIO ' || NEW.folio, 'EFECTIVO EN CAJA')::tpartidapoliza] || v_partidas;
  -- The voucher takes its number last of all, when the rest of the commit's checks have run
  -- (interno.fnumerapoliza): from then on every teller's commit waits for this one.
  v_poliza := nextval(pg_get_serial_sequence('poliza', 'id'));
  UPDATE foliocaja f SET poliza = v_poliza WHERE f.folio = NEW.folio;
  PERFORM interno.fescribepoliza(v_poliza, v_f.sucursal, v_f.fecha,
                                 CASE WHEN v_neto > 0 THEN 'I' WHEN v_neto < 0 THEN 'E' ELSE 'D' END,
                                 format('CAJA %s FOLIO %s', v_f.serie, v_f.folio), v_f.serie, v_partidas, NEW.folio, true);
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

------------------------------------------------------------------------------------------------
-- Receipts.

-- The line builders are PL/pgSQL: a receipt calls them a few dozen times with arguments that are
-- expressions, which keeps a SQL body from being inlined, and a SQL function that is not inlined
-- is parsed and planned again in every transaction at every place that calls it.

CREATE OR REPLACE FUNCTION interno.frenglon(p_izquierda text, p_derecha text DEFAULT '', p_ancho integer DEFAULT 40)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- One line of a receipt: a text on the left, another right-aligned, cut to the width.
  IF coalesce(p_derecha, '') = '' THEN
    RETURN left(coalesce(p_izquierda, ''), p_ancho);
  END IF;
  RETURN rpad(left(coalesce(p_izquierda, ''), greatest(p_ancho - length(p_derecha) - 1, 0)),
              greatest(p_ancho - length(p_derecha), 0)) || right(p_derecha, p_ancho);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcentrado(p_texto text, p_ancho integer DEFAULT 40)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_texto text := left(btrim(coalesce(p_texto, '')), p_ancho);
BEGIN
  -- A receipt line with the text in its middle.
  RETURN repeat(' ', greatest((p_ancho - length(v_texto)) / 2, 0)) || v_texto;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fparrafo(p_texto text, p_ancho integer DEFAULT 40) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_clave text := format('zafre.parrafo_%s_%s', md5(coalesce(p_texto, '')), p_ancho);
  v_guardadas text := current_setting(v_clave, true);
  v_lineas text[];
BEGIN
  -- A text broken into receipt lines at its blanks (a word longer than a line is cut). In
  -- PL/pgSQL: every receipt calls it, and a query in a SQL function would be planned each time.
  -- Every receipt breaks the branch's legal name and its legend, the same two texts, and the
  -- expression takes some 50 µs a text: the session keeps each text's lines, named by the
  -- text's digest and the width.
  IF v_guardadas <> '' THEN
    RETURN v_guardadas::text[];
  END IF;
  v_lineas := (SELECT coalesce(array_agg(btrim(m[1]) ORDER BY n), '{}')
                 FROM regexp_matches(coalesce(p_texto, ''), format('\S.{0,%s}(?=\s|$)|\S{%s}', p_ancho - 1, p_ancho), 'g')
                      WITH ORDINALITY AS r(m, n));
  PERFORM set_config(v_clave, v_lineas::text, false);
  RETURN v_lineas;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fimporte(p_importe numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  -- An amount as receipts print it. Stable as to_char is, so that the caller's expression takes
  -- it in: declared immutable it was set up again as a function of its own on every call.
  SELECT to_char(p_importe, 'FM999,999,999,990.00');
$$;

CREATE OR REPLACE FUNCTION interno.fencabezadorecibo(p_folio bigint, p_titulo text) RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  p_f foliocaja;
  v_s record;
  v_cliente record;
  v_l text[] := '{}';
BEGIN
  -- The head of a folio's receipt: the institution and the branch, the receipt's title, the
  -- folio with its teller, date and time, and the folio's client, closed by a rule.
  SELECT * INTO p_f FROM foliocaja f WHERE f.folio = p_folio;
  SELECT s.nombre, s.razonsocial, s.rfc INTO v_s FROM public.sucursal s WHERE s.id = p_f.sucursal;
  SELECT c.clave, btrim(c.nombre || ' ' || c.paterno || ' ' || c.materno) AS nombre INTO v_cliente
    FROM cliente c WHERE c.id = p_f.clienteid;
  v_l := v_l || ARRAY(SELECT interno.fcentrado(r) FROM unnest(interno.fparrafo(v_s.razonsocial)) r)
             || interno.fcentrado(v_s.nombre);
  IF coalesce(v_s.rfc, '') <> '' THEN
    v_l := v_l || interno.fcentrado('RFC ' || v_s.rfc);
  END IF;
  v_l := v_l || ''::text || interno.fcentrado(p_titulo)
             || interno.frenglon('FOLIO: ' || p_f.folio, 'SERIE: ' || p_f.serie)
             || interno.frenglon('FECHA: ' || to_char(p_f.fecha, 'DD/MM/YYYY'), 'HORA: ' || to_char(p_f.registro, 'HH24:MI'));
  IF p_f.estatus = 0 THEN
    v_l := v_l || interno.fcentrado('*** FOLIO CANCELADO ***');
  END IF;
  RETURN v_l || interno.frenglon('CLIENTE: ' || coalesce(v_cliente.clave, p_f.clienteid::text))
             || interno.frenglon(coalesce(v_cliente.nombre, '')) || repeat('-', 40);
END;
$$;

CREATE OR REPLACE FUNCTION interno.fpierecibo(p_lineas text[], p_serie text, p_sucursal integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cajero text;
  v_leyenda text;
  v_l text[];
BEGIN
  -- A folio's receipt lines with its foot (the teller, the client's signature, the branch's
  -- legend): the one text of CR LF lines the printer receives.
  SELECT u.nombre INTO v_cajero FROM public.usuario u WHERE u.serie = p_serie::bpchar;
  SELECT s.leyendarecibo INTO v_leyenda FROM public.sucursal s WHERE s.id = p_sucursal;
  v_l := ARRAY[interno.frenglon('CAJERO: ' || p_serie || ' ' || coalesce(v_cajero, '')), '', '',
               interno.fcentrado('______________________________'), interno.fcentrado('FIRMA DEL CLIENTE')];
  IF coalesce(v_leyenda, '') <> '' THEN
    v_l := v_l || ''::text || interno.fparrafo(v_leyenda);
  END IF;
  RETURN array_to_string(p_lineas || v_l, E'\r\n') || E'\r\n';
END;
$$;

CREATE OR REPLACE FUNCTION interno.ftotalrecibo(p_etiqueta text, p_total numeric) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  -- The total of a receipt between two rules.
  RETURN ARRAY[repeat('-', 40), interno.frenglon(p_etiqueta, interno.fimporte(p_total)), repeat('-', 40)];
END;
$$;

CREATE OR REPLACE FUNCTION public.rfoliot(p_folio bigint, p_serie text)
RETURNS SETOF text LANGUAGE plpgsql STABLE AS $$
DECLARE
  c_raya constant text := repeat('-', 40);
  v_f foliocaja;
  v_m record;
  v_l text[];
  v_depositos numeric := 0;
  v_retiros numeric := 0;
BEGIN
  -- The receipt of a folio's deposits, withdrawals and investments for the teller's series: one
  -- text of 40-column lines ended by CR LF, with the balance each movement left in its contract.
  -- No row when the series has no such folio.
  PERFORM interno.fsesion();
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, ''));
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_l := interno.fencabezadorecibo(v_f.folio, 'RECIBO DE CAJA');
  FOR v_m IN SELECT m.tipo, m.producto, c.nocontrato, p.descripcion, m.deposito, m.retiro, m.saldo, m.concepto,
                    m.clienteid, cl.clave
               FROM movimiento m
               JOIN contrato c ON c.contratoid = m.contratoid
               JOIN productop p ON p.clave = m.producto
               LEFT JOIN cliente cl ON cl.id = m.clienteid
              WHERE m.folio = v_f.folio AND m.tipo IN ('DE', 'RE', 'IN')
              ORDER BY m.movimientoid LOOP
    v_l := v_l || interno.frenglon(v_m.producto || ' ' || lpad(v_m.nocontrato::text, 6, '0') || ' ' || v_m.descripcion);
    IF v_m.clienteid <> v_f.clienteid THEN
      v_l := v_l || interno.frenglon('  CLIENTE: ' || coalesce(v_m.clave, v_m.clienteid::text));
    END IF;
    IF v_m.concepto <> '' THEN
      v_l := v_l || interno.frenglon('  ' || v_m.concepto);
    END IF;
    v_l := v_l || interno.frenglon(CASE v_m.tipo WHEN 'RE' THEN '  RETIRO' WHEN 'IN' THEN '  INVERSION' ELSE '  DEPOSITO' END,
                                   interno.fimporte(v_m.deposito + v_m.retiro))
               || interno.frenglon('  SALDO', interno.fimporte(v_m.saldo));
    v_depositos := v_depositos + v_m.deposito;
    v_retiros := v_retiros + v_m.retiro;
  END LOOP;
  v_l := v_l || c_raya || interno.frenglon('TOTAL DEPOSITOS', interno.fimporte(v_depositos))
             || interno.frenglon('TOTAL RETIROS', interno.fimporte(v_retiros))
             || interno.frenglon('NETO', interno.fimporte(v_depositos - v_retiros)) || c_raya;
  RETURN NEXT interno.fpierecibo(v_l, v_f.serie, v_f.sucursal);
END;
$$;

CREATE OR REPLACE FUNCTION public.rfichadisperciont(p_folio bigint, p_serie text)
RETURNS SETOF text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f foliocaja;
  v_m record;
  v_l text[];
  v_total numeric := 0;
BEGIN
  -- The receipt of a folio's loan disbursements for the teller's series: each loan with its
  -- amount and the contract that received it with its new balance, one block per group member.
  -- No row when the folio disbursed nothing.
  PERFORM interno.fsesion();
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, ''));
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM movimiento m WHERE m.folio = v_f.folio AND m.tipo = 'DI') THEN
    RETURN;
  END IF;
  v_l := interno.fencabezadorecibo(v_f.folio, 'DISPERSION DE CREDITO');
  FOR v_m IN SELECT coalesce(nullif(pr.clave, ''), m.prestamoid::text) AS prestamo, m.producto, c.nocontrato,
                    m.deposito, m.saldo, m.clienteid, cl.clave,
                    btrim(cl.nombre || ' ' || cl.paterno || ' ' || cl.materno) AS nombre
               FROM movimiento m
               JOIN contrato c ON c.contratoid = m.contratoid
               LEFT JOIN prestamo pr ON pr.prestamoid = m.prestamoid
               LEFT JOIN cliente cl ON cl.id = m.clienteid
              WHERE m.folio = v_f.folio AND m.tipo = 'DI'
              ORDER BY m.movimientoid LOOP
    v_l := v_l || interno.frenglon('PRESTAMO: ' || v_m.prestamo);
    IF v_m.clienteid <> v_f.clienteid THEN
      v_l := v_l || interno.frenglon('  CLIENTE: ' || coalesce(v_m.clave, v_m.clienteid::text))
                 || interno.frenglon('  ' || coalesce(v_m.nombre, ''));
    END IF;
    v_l := v_l || interno.frenglon('  MONTO', interno.fimporte(v_m.deposito))
               || interno.frenglon('  CONTRATO ' || v_m.producto || ' ' || lpad(v_m.nocontrato::text, 6, '0'))
               || interno.frenglon('  SALDO', interno.fimporte(v_m.saldo));
    v_total := v_total + v_m.deposito;
  END LOOP;
  v_l := v_l || interno.ftotalrecibo('TOTAL DISPERSADO', v_total);
  RETURN NEXT interno.fpierecibo(v_l, v_f.serie, v_f.sucursal);
END;
$$;

CREATE OR REPLACE FUNCTION public.rfichaprestamot(p_folio bigint, p_serie text)
RETURNS SETOF text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f foliocaja;
  v_a record;
  v_l text[];
  v_total numeric := 0;
BEGIN
  -- The receipt of a folio's loan payments for the teller's series: the invoice, then each loan
  -- with the split of its payment, the instalments whose principal it had paid then and the
  -- principal the payment left owing (the same on every reprint). No row when the folio paid no
  -- loan.
  PERFORM interno.fsesion();
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, ''));
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM abono a WHERE a.folio = v_f.folio) THEN
    RETURN;
  END IF;
  v_l := interno.fencabezadorecibo(v_f.folio, 'RECIBO DE PAGO DE CREDITO');
  IF v_f.factura > 0 THEN
    v_l := v_l || interno.frenglon('FACTURA: ' || v_f.factura);
  END IF;
  FOR v_a IN SELECT coalesce(nullif(pr.clave, ''), a.prestamoid::text) AS prestamo, a.clienteid, cl.clave,
                    a.capital, a.interesnormal, a.interesmoratorio, a.iva, a.total,
                    s.capital - a.pagado[1] - a.capital AS resta, s.pagadas, s.n
               FROM abono a
               LEFT JOIN prestamo pr ON pr.prestamoid = a.prestamoid
               LEFT JOIN cliente cl ON cl.id = a.clienteid
               -- the instalments whose principal the loan had paid once this payment was applied
               CROSS JOIN LATERAL (SELECT coalesce(max(m.total), 0) AS capital, count(*) AS n,
                                          count(*) FILTER (WHERE m.hasta <= a.pagado[1] + a.capital) AS pagadas
                                     FROM (SELECT sum(x.capital) OVER (ORDER BY x.noamortizacion) AS hasta,
                                                  sum(x.capital) OVER () AS total
                                             FROM amortizacion x WHERE x.prestamoid = a.prestamoid) m) s
              WHERE a.folio = v_f.folio
              ORDER BY a.abonoid LOOP
    v_l := v_l || interno.frenglon('PRESTAMO: ' || v_a.prestamo);
    IF v_a.clienteid <> v_f.clienteid THEN
      v_l := v_l || interno.frenglon('  CLIENTE: ' || coalesce(v_a.clave, v_a.clienteid::text));
    END IF;
    v_l := v_l || interno.frenglon('  CAPITAL', interno.fimporte(v_a.capital))
               || interno.frenglon('  INTERES NORMAL', interno.fimporte(v_a.interesnormal))
               || interno.frenglon('  INTERES MORATORIO', interno.fimporte(v_a.interesmoratorio))
               || interno.frenglon('  IVA', interno.fimporte(v_a.iva))
               || interno.frenglon('  TOTAL', interno.fimporte(v_a.total))
               || interno.frenglon('  AMORTIZACIONES PAGADAS', v_a.pagadas || ' DE ' || v_a.n)
               || interno.frenglon('  SALDO DE CAPITAL', interno.fimporte(greatest(v_a.resta, 0)));
    v_total := v_total + v_a.total;
  END LOOP;
  v_l := v_l || interno.ftotalrecibo('TOTAL PAGADO', v_total);
  RETURN NEXT interno.fpierecibo(v_l, v_f.serie, v_f.sucursal);
END;
$$;

CREATE OR REPLACE FUNCTION public.rfoliogarantiagrupot(p_folio bigint, p_serie text)
RETURNS SETOF text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f foliocaja;
  v_m record;
  v_l text[];
  v_total numeric := 0;
BEGIN
  -- The receipt of the guarantee deposits ("RP" contracts) a folio of loan payments received,
  -- for the teller's series: each member's contract, deposit and balance. No row when the folio
  -- has none.
  PERFORM interno.fsesion();
  SELECT * INTO v_f FROM foliocaja f WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, ''));
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM movimiento m WHERE m.folio = v_f.folio AND m.tipo = 'DE'
                                                          AND m.producto = 'RP') THEN
    RETURN;
  END IF;
  v_l := interno.fencabezadorecibo(v_f.folio, 'DEPOSITOS EN GARANTIA');
  FOR v_m IN SELECT m.producto, c.nocontrato, m.deposito, m.saldo, m.clienteid, cl.clave
               FROM movimiento m
               JOIN contrato c ON c.contratoid = m.contratoid
               LEFT JOIN cliente cl ON cl.id = m.clienteid
              WHERE m.folio = v_f.folio AND m.tipo = 'DE' AND m.producto = 'RP'
              ORDER BY m.movimientoid LOOP
    v_l := v_l || interno.frenglon(v_m.producto || ' ' || lpad(v_m.nocontrato::text, 6, '0'),
                                   'CLIENTE: ' || coalesce(v_m.clave, v_m.clienteid::text))
               || interno.frenglon('  DEPOSITO', interno.fimporte(v_m.deposito))
               || interno.frenglon('  SALDO', interno.fimporte(v_m.saldo));
    v_total := v_total + v_m.deposito;
  END LOOP;
  v_l := v_l || interno.ftotalrecibo('TOTAL GARANTIA', v_total);
  RETURN NEXT interno.fpierecibo(v_l, v_f.serie, v_f.sucursal);
END;
$$;

------------------------------------------------------------------------------------------------
-- What the cash desk window reads.

CREATE OR REPLACE FUNCTION public.sprestamosvigentes(p_clienteid bigint)
RETURNS TABLE (prestamoid integer, clave varchar, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The client's loans in force (current or overdue) with the principal they still owe.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT p.prestamoid, p.clave,
           coalesce((SELECT sum(a.capital - a.pagocapital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid),
                    0)::numeric(14,2)
      FROM prestamo p
     WHERE p.cliente = p_clienteid AND p.estatus IN (3, 4)
     ORDER BY p.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.ftipodefolio(p_folio integer, p_serie text, p_fecha text)
RETURNS TABLE (tipo integer, folio bigint)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha del folio', 'AAAA-MM-DD');
BEGIN
  -- The registered folio of that number, teller's series and date, with the kind of receipt it
  -- prints: 1 when it disbursed a loan, else 3 when it paid one, else 2 (deposits, withdrawals,
  -- investments). No row when there is no such folio.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT CASE WHEN EXISTS (SELECT 1 FROM movimiento m WHERE m.folio = f.folio AND m.tipo = 'DI') THEN 1
                WHEN EXISTS (SELECT 1 FROM abono a WHERE a.folio = f.folio) THEN 3
                ELSE 2 END, f.folio
      FROM foliocaja f
     WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, '')) AND f.fecha = v_fecha AND f.poliza IS NOT NULL;
END;
$$;

------------------------------------------------------------------------------------------------
-- Loans at the cash desk: what awaits disbursement, a group's payment, the balance inquiries,
-- the rebates a payment may carry and the cancellation of a folio.

CREATE OR REPLACE FUNCTION public.sprestamosxdispersar(p_clienteid bigint)
RETURNS TABLE (prestamoid integer, clave varchar, monto numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The client's authorised loans not yet disbursed, with the amount to disburse.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT p.prestamoid, p.clave, p.monto::numeric
      FROM prestamo p
     WHERE p.cliente = p_clienteid AND p.estatus = 2 AND p.foliodispersion = 0
     ORDER BY p.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sprestamosxdispersarg(p_clave text)
RETURNS TABLE (prestamoid integer, clienteid integer, clavecliente varchar, integrante integer, clave varchar,
               monto numeric, contratoid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- From the key of one member loan, every member loan of that group loan (same group and
  -- application) awaiting disbursement: the member, its number, the amount and the member's
  -- active "AA" account that receives it (0 when the member has none). An empty key gives no row.
  PERFORM interno.fsesion();
  IF btrim(coalesce(p_clave, '')) = '' THEN
    RETURN;
  END IF;
  RETURN QUERY
    SELECT m.prestamoid, m.cliente, c.clave, m.integrante, m.clave, m.monto::numeric,
           coalesce((SELECT k.contratoid FROM contrato k
                      WHERE k.clienteid = m.cliente AND k.producto = 'AA' AND k.estatus = 1
                      ORDER BY k.contratoid LIMIT 1), 0)
      FROM prestamo g
      JOIN prestamo m ON m.grupo = g.grupo AND m.nosolicitud = g.nosolicitud
      JOIN cliente c ON c.id = m.cliente
     -- (clave <> '' lets the key be found through its index, which leaves the empty keys out)
     WHERE g.clave = interno.fclave(p_clave) AND g.clave <> '' AND m.estatus = 2 AND m.foliodispersion = 0
     ORDER BY m.integrante, m.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.scalculopagogrupo(p_clienteid bigint, p_clave text)
RETURNS TABLE (prestamoid integer, integrante integer, clave varchar, nombre text, noamortizacion integer,
               capital numeric, interes numeric, moratorio numeric, iva numeric, subtotal numeric, pago numeric,
               garantia numeric, total numeric, clienteid integer, contratogarantia integer, atraso integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tasaiva numeric;
BEGIN
  -- For each member loan in force of the group loan of that key (the key of one of the client's
  -- loans), the oldest instalment it owes: principal, interest and default interest to today
  -- still owed, their IVA, the subtotal the member pays ("pago" starts at it), the guarantee and
  -- the days late. The amounts are those fabonoprestamo takes for the member's payment.
  -- The guarantee asked at each payment is the loan's reciprocity not yet held in the member's
  -- "RP" account, spread over the instalments still owed, to the cent (0 when the member has
  -- no "RP" account, or its account already holds the reciprocity).
  -- The branch's IVA rate (16 when it has none), read here: the general reader finds its table's
  -- columns by name with a dynamic statement that is planned again at every call.
  PERFORM interno.fsesion();
  v_tasaiva := coalesce((SELECT s.tasaiva FROM public.sucursal s WHERE s.id = interno.fsucursalcaja()), 16);
  RETURN QUERY
    SELECT m.prestamoid, m.integrante, c.clave, btrim(c.nombre || ' ' || c.paterno || ' ' || c.materno),
           a.noamortizacion, a.rc, a.ri, a.rm, a.riva, a.rc + a.ri + a.rm + a.riva, a.rc + a.ri + a.rm + a.riva,
           g.garantia, a.rc + a.ri + a.rm + a.riva + g.garantia, m.cliente, coalesce(rp.contratoid, 0),
           greatest(current_date - a.fecha, 0)
      FROM prestamo x
      JOIN prestamo m ON m.grupo = x.grupo AND m.nosolicitud = x.nosolicitud AND m.estatus IN (3, 4)
      JOIN cliente c ON c.id = m.cliente
      JOIN productoa pa ON pa.clave = m.producto
     -- The days of the year of the loan's default interest, as interno.fbasedias reads them,
     -- joined once per member instead of called on every instalment.
     LEFT JOIN public.formula fb ON fb.formulaid = pa.formulamoratorio AND fb.valor1 IN (360, 365)
     CROSS JOIN LATERAL (SELECT coalesce(fb.valor1::integer, 360) AS basedias) b
     CROSS JOIN LATERAL (
       SELECT s.noamortizacion, s.fecha, (s.capital - s.pagocapital)::numeric AS rc,
              (s.interesnormal - s.pagointeres)::numeric AS ri,
              round(greatest(d.moratorio - s.pagomoratorio, 0), 2)::numeric AS rm,
              CASE WHEN pa.aplicaiva
                   THEN round(((s.interesnormal - s.pagointeres) + greatest(d.moratorio - s.pagomoratorio, 0))
                              * v_tasaiva / 100, 2)
                   ELSE 0 END::numeric AS riva
         FROM amortizacion s
        -- The default interest due today, as the loan's schedule shows it (the member loans are
        -- all in force): read here with the instalments rather than through the schedule's
        -- reader once per member.
        CROSS JOIN LATERAL (
          SELECT s.interesmoratorio
                 + interno.fmoratorio(s.capital - s.pagocapital, m.tasamoratoria,
                                      greatest(s.fecha, coalesce(s.fechamoratorio, s.fecha)), current_date,
                                      b.basedias) AS moratorio) d
        WHERE s.prestamoid = m.prestamoid
          AND NOT (s.pagocapital >= s.capital AND s.pagointeres >= s.interesnormal AND s.pagomoratorio >= d.moratorio)
        ORDER BY s.noamortizacion LIMIT 1) a
      LEFT JOIN LATERAL (SELECT k.contratoid, k.saldo FROM contrato k
                          WHERE k.clienteid = m.cliente AND k.producto = 'RP' AND k.estatus = 1
                          ORDER BY k.contratoid LIMIT 1) rp ON true
     -- The instalments still owed are counted only for a member whose guarantee is short.
     CROSS JOIN LATERAL (
       SELECT CASE WHEN rp.contratoid IS NULL OR m.reciprocidad <= rp.saldo THEN 0
                   ELSE round((m.reciprocidad - rp.saldo)
                              / greatest((SELECT count(*) FROM amortizacion z WHERE z.prestamoid = m.prestamoid
                                             AND (z.pagocapital < z.capital OR z.pagointeres < z.interesnormal)), 1),
                              2) END::numeric AS garantia) g
     WHERE x.cliente = p_clienteid AND x.clave = interno.fclave(coalesce(p_clave, '')) AND x.clave <> ''
     ORDER BY m.integrante, m.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldo(p_clienteid bigint, p_fecha text)
RETURNS TABLE (contratoid integer, producto varchar, descripcion varchar, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de la consulta', 'DD/MM/AAAA');
BEGIN
  -- The client's savings and investment contracts with their balance at the end of a day (the
  -- sum of their movements up to it), by product and contract number.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT k.contratoid, k.producto, p.descripcion,
           coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m
                      WHERE m.contratoid = k.contratoid AND m.fecha <= v_fecha), 0)::numeric
      FROM contrato k JOIN productop p ON p.clave = k.producto
     WHERE k.clienteid = p_clienteid
     ORDER BY k.producto, k.nocontrato;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldod(p_clienteid bigint, p_producto text, p_contratoid bigint)
RETURNS TABLE (fecha date, serie varchar, folio bigint, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql STABLE SET enable_bitmapscan = off AS $$
BEGIN
  -- The movements of one of the client's contracts of that product, in the order they were
  -- registered, with the balance the contract kept after each (cancelled ones and their
  -- reversals included: the balance is what they left).
  -- The contract is checked once by its key, and the movements are read in order from the
  -- contract's index (contract, movement): the kept plan would otherwise gather them with a
  -- bitmap and sort them on every call.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT m.fecha, m.serie, m.folio, m.deposito::numeric, m.retiro::numeric, m.saldo::numeric
      FROM movimiento m
     WHERE m.contratoid = p_contratoid
       AND EXISTS (SELECT FROM contrato k
                    WHERE k.contratoid = p_contratoid AND k.clienteid = p_clienteid
                      AND k.producto = interno.fclave(coalesce(p_producto, '')))
     ORDER BY m.movimientoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldoprestamos(p_clienteid bigint, p_fecha text)
RETURNS TABLE (prestamoid integer, clave varchar, fechaentrega date, fechavencimiento date, producto varchar,
               descripcion varchar, capital numeric, interes numeric, moratorio numeric, iva numeric, total numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha de la consulta', 'DD/MM/AAAA');
  v_tasaiva numeric;
BEGIN
  -- What each of the client's loans in force owes at a date: all its principal still unpaid, the
  -- interest of the instalments due by then, the default interest accrued to then on the unpaid
  -- principal of overdue instalments, and the IVA of both interests when its product charges it.
  -- The branch's IVA rate (16 when it has none), read here: the general reader finds its table's
  -- columns by name with a dynamic statement that is planned again at every call.
  PERFORM interno.fsesion();
  v_tasaiva := coalesce((SELECT s.tasaiva FROM public.sucursal s WHERE s.id = interno.fsucursalcaja()), 16);
  RETURN QUERY
    SELECT p.prestamoid, p.clave, coalesce(p.fechadispersion, p.fechaentrega), p.fechavencimiento, p.producto,
           pa.descripcion, s.capital, s.interes, s.moratorio,
           CASE WHEN pa.aplicaiva THEN round((s.interes + s.moratorio) * v_tasaiva / 100, 2) ELSE 0 END::numeric,
           s.capital + s.interes + s.moratorio
             + CASE WHEN pa.aplicaiva THEN round((s.interes + s.moratorio) * v_tasaiva / 100, 2) ELSE 0 END
      FROM prestamo p
      JOIN productoa pa ON pa.clave = p.producto
     -- The days of the year of the loan's default interest, as interno.fbasedias reads them,
     -- joined once per loan instead of called on every instalment.
     LEFT JOIN public.formula fb ON fb.formulaid = pa.formulamoratorio AND fb.valor1 IN (360, 365)
     CROSS JOIN LATERAL (SELECT coalesce(fb.valor1::integer, 360) AS basedias) b
     CROSS JOIN LATERAL (
       SELECT coalesce(sum(a.capital - a.pagocapital), 0)::numeric AS capital,
              coalesce(sum(a.interesnormal - a.pagointeres) FILTER (WHERE a.fecha <= v_fecha), 0)::numeric AS interes,
              round(coalesce(sum(greatest(a.interesmoratorio - a.pagomoratorio
                                          + CASE WHEN a.fecha < v_fecha AND a.capital > a.pagocapital
                                                 THEN interno.fmoratorio(a.capital - a.pagocapital, p.tasamoratoria,
                                                                         greatest(a.fecha, coalesce(a.fechamoratorio, a.fecha)),
                                                                         v_fecha, b.basedias)
                                                 ELSE 0 END, 0)), 0), 2)::numeric AS moratorio
         FROM amortizacion a WHERE a.prestamoid = p.prestamoid) s
     WHERE p.cliente = p_clienteid AND p.estatus IN (3, 4)
     ORDER BY p.prestamoid;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldoprestamosd(p_prestamoid bigint)
RETURNS TABLE (fecha date, serie varchar, folio bigint, capital numeric, interes numeric, moratorio numeric,
               iva numeric, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- A loan's disbursement and its payments in force, in date and folio order, with the principal
  -- the loan still owed after each. The disbursement is found through its folio.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT x.fecha, x.serie, x.folio, x.capital, x.interes, x.moratorio, x.iva,
           (sum(x.prestado) OVER w - sum(x.capital) OVER w)::numeric
      FROM (SELECT m.fecha, m.serie, m.folio, 0::numeric AS capital, 0::numeric AS interes, 0::numeric AS moratorio,
                   0::numeric AS iva, m.deposito::numeric AS prestado, 0 AS orden, m.movimientoid AS id
              FROM prestamo p
              JOIN movimiento m ON m.folio = p.foliodispersion AND m.prestamoid = p.prestamoid
             WHERE p.prestamoid = p_prestamoid AND m.tipo = 'DI' AND m.estatus = 1
            UNION ALL
            SELECT a.fecha, a.serie, a.folio, a.capital, a.interesnormal, a.interesmoratorio, a.iva, 0, 1, a.abonoid
              FROM abono a
             WHERE a.prestamoid = p_prestamoid AND a.estatus = 1) x
    WINDOW w AS (ORDER BY x.fecha, x.orden, x.id)
     ORDER BY x.fecha, x.orden, x.id;
END;
$$;

CREATE OR REPLACE FUNCTION public.sconsultasaldoprestamosdgrupales(p_prestamoid bigint)
RETURNS TABLE (fecha date, serie varchar, folio bigint, capital numeric, interes numeric, moratorio numeric,
               iva numeric, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- The payments in force of the group loan one member loan belongs to (every member loan of its
  -- group and application), one row per folio, with the group's principal still owed after each.
  PERFORM interno.fsesion();
  RETURN QUERY
    SELECT x.fecha, x.serie, x.folio, x.capital, x.interes, x.moratorio, x.iva,
           (t.prestado - sum(x.capital) OVER (ORDER BY x.fecha, x.folio))::numeric
      FROM (SELECT min(a.fecha) AS fecha, min(a.serie)::varchar AS serie, a.folio, sum(a.capital)::numeric AS capital,
                   sum(a.interesnormal)::numeric AS interes, sum(a.interesmoratorio)::numeric AS moratorio,
                   sum(a.iva)::numeric AS iva
              FROM prestamo g
              JOIN prestamo m ON m.grupo = g.grupo AND m.nosolicitud = g.nosolicitud
              JOIN abono a ON a.prestamoid = m.prestamoid AND a.estatus = 1
             WHERE g.prestamoid = p_prestamoid
             GROUP BY a.folio) x
     CROSS JOIN (SELECT coalesce(sum(m.monto) FILTER (WHERE m.foliodispersion <> 0), 0) AS prestado
                   FROM prestamo g JOIN prestamo m ON m.grupo = g.grupo AND m.nosolicitud = g.nosolicitud
                  WHERE g.prestamoid = p_prestamoid) t
     ORDER BY x.fecha, x.folio;
END;
$$;

CREATE OR REPLACE FUNCTION public.fregistraaplicacion() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_abono bigint;
BEGIN
  -- What a payment registered in this transaction changed on an instalment of its loan (the
  -- latest payment of the loan, when the transaction has several), kept for its cancellation.
  -- Changes made without a payment (maintenance) or by a cancellation are not kept; a
  -- cancellation says so in a table that only the server writes, never in a setting a caller
  -- could set before paying.
  IF EXISTS (SELECT 1 FROM interno.cancelacionencurso c WHERE c.transaccion = pg_current_xact_id()) THEN
    RETURN NULL;
  END IF;
  SELECT max(b.abonoid) INTO v_abono
    FROM abono b WHERE b.prestamoid = NEW.prestamoid AND b.transaccion = pg_current_xact_id() AND b.estatus = 1;
  IF v_abono IS NULL THEN
    RETURN NULL;
  END IF;
  -- With the amounts, the default interest the instalment holds settled after the payment and the
  -- date it runs to (an instalment never settled holds none, from its due date): the history the
  -- position of the loan at any date is rebuilt from.
  INSERT INTO abonoamortizacion AS x (abonoid, amortizacionid, pagocapital, pagointeres, pagoiva, pagomoratorio,
                                      pagoivamoratorio, bonificacionnormal, bonificacionmoratoria, interesmoratorio,
                                      fechamoratorio)
  VALUES (v_abono, NEW.amortizacionid, NEW.pagocapital - OLD.pagocapital, NEW.pagointeres - OLD.pagointeres,
          NEW.pagoiva - OLD.pagoiva, NEW.pagomoratorio - OLD.pagomoratorio, NEW.pagoivamoratorio - OLD.pagoivamoratorio,
          NEW.bonificacionnormal - OLD.bonificacionnormal, NEW.bonificacionmoratoria - OLD.bonificacionmoratoria,
          NEW.interesmoratorio, coalesce(NEW.fechamoratorio, NEW.fecha))
  ON CONFLICT (abonoid, amortizacionid) DO UPDATE
     SET pagocapital = x.pagocapital + excluded.pagocapital, pagointeres = x.pagointeres + excluded.pagointeres,
         pagoiva = x.pagoiva + excluded.pagoiva, pagomoratorio = x.pagomoratorio + excluded.pagomoratorio,
         pagoivamoratorio = x.pagoivamoratorio + excluded.pagoivamoratorio,
         bonificacionnormal = x.bonificacionnormal + excluded.bonificacionnormal,
         bonificacionmoratoria = x.bonificacionmoratoria + excluded.bonificacionmoratoria,
         interesmoratorio = excluded.interesmoratorio, fechamoratorio = excluded.fechamoratorio;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION public.fverificabonificacion() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_ruta text := interno.frutasucursal(TG_TABLE_SCHEMA);
  v_b record;
BEGIN
  -- When a payment that changed an instalment commits: the loan's rebates stay within what its
  -- spent authorisations grant (normal and default interest apart), and no instalment is rebated
  -- more interest than it settles. Read in the branch whose table fired it.
  -- (The schedule and the authorisations are each read once.)
  SELECT p.prestamoid, coalesce(nullif(p.clave, ''), p.prestamoid::text) AS clave, a.normal, a.moratoria,
         u.autnormal, u.autmoratoria, a.excede
    INTO v_b
    FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid
   CROSS JOIN LATERAL (
     SELECT coalesce(sum(x.bonificacionnormal), 0) AS normal, coalesce(sum(x.bonificacionmoratoria), 0) AS moratoria,
            min(x.noamortizacion) FILTER (WHERE x.bonificacionnormal > x.pagointeres
                                             OR x.bonificacionmoratoria > x.pagomoratorio) AS excede
       FROM amortizacion x WHERE x.prestamoid = p.prestamoid) a
   CROSS JOIN LATERAL (
     SELECT coalesce(sum(y.interesnormal), 0) AS autnormal, coalesce(sum(y.interesmoratorio), 0) AS autmoratoria
       FROM autorizacion y WHERE y.prestamoid = p.prestamoid AND y.estatus = 1) u
   WHERE b.abonoid = NEW.abonoid;
  IF v_b.normal > v_b.autnormal THEN
    RAISE EXCEPTION 'La bonificación de interés normal del préstamo % (%) excede lo autorizado (%)', v_b.clave,
      to_char(v_b.normal, 'FM999,999,999,990.00'), to_char(v_b.autnormal, 'FM999,999,999,990.00');
  ELSIF v_b.moratoria > v_b.autmoratoria THEN
    RAISE EXCEPTION 'La bonificación de interés moratorio del préstamo % (%) excede lo autorizado (%)', v_b.clave,
      to_char(v_b.moratoria, 'FM999,999,999,990.00'), to_char(v_b.autmoratoria, 'FM999,999,999,990.00');
  ELSIF v_b.excede IS NOT NULL THEN
    RAISE EXCEPTION 'La amortización % del préstamo % bonifica más interés del que liquida', v_b.excede, v_b.clave;
  END IF;
  IF v_ruta IS NOT NULL THEN
    PERFORM set_config('search_path', v_ruta, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcancelacionposible(p_neto numeric, p_queda numeric, p_manejasaldo boolean,
                                                       p_inversion boolean, p_minimo numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  -- Whether taking back a folio's net movement on a contract (p_neto) may leave it with p_queda:
  -- zero or more, and, for a product that keeps a least balance, that balance or more, or empty.
  SELECT p_queda >= 0 AND NOT (p_neto > 0 AND p_manejasaldo AND NOT p_inversion AND p_queda <> 0
                               AND p_queda < p_minimo);
$$;

CREATE OR REPLACE FUNCTION interno.fconsejocancelacion(p_folio bigint, p_contrato bigint, p_neto numeric) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_k record;
  v_posterior bigint;
  v_falta numeric;
BEGIN
  -- What would let a folio refused for what it left on a contract (p_neto, its net movement on it)
  -- be cancelled: a later folio of the contract whose own cancellation leaves the balance this one
  -- needs, and which may itself be cancelled; else a deposit that brings the balance to what this
  -- one needs (nothing, or the product's least balance); else nothing the teller can do.
  SELECT k.saldo, k.estatus, p.manejasaldo, p.clasificacion = 2 AS inversion, p.montoinicial, p.aceptadepositos
    INTO v_k
    FROM contrato k JOIN productop p ON p.clave = k.producto WHERE k.contratoid = p_contrato;
  SELECT x.folio INTO v_posterior
    FROM (SELECT m.folio, sum(m.deposito - m.retiro) AS neto FROM movimiento m
           WHERE m.contratoid = p_contrato AND m.estatus = 1 AND m.folio <> 0 AND m.folio <> p_folio
             AND m.movimientoid > (SELECT max(y.movimientoid) FROM movimiento y
                                    WHERE y.folio = p_folio AND y.contratoid = p_contrato)
           GROUP BY m.folio) x
    JOIN foliocaja f ON f.folio = x.folio AND f.estatus = 1 AND f.foliocancelado IS NULL AND f.poliza IS NOT NULL
   WHERE interno.fcancelacionposible(x.neto, v_k.saldo - x.neto, v_k.manejasaldo, v_k.inversion, v_k.montoinicial)
     AND interno.fcancelacionposible(p_neto, v_k.saldo - x.neto - p_neto, v_k.manejasaldo, v_k.inversion,
                                     v_k.montoinicial)
   ORDER BY x.folio
   LIMIT 1;
  IF v_posterior IS NOT NULL THEN
    RETURN format('Cancele antes el folio %s, posterior, de ese contrato', v_posterior);
  END IF;
  v_falta := CASE WHEN v_k.saldo - p_neto < 0 THEN p_neto - v_k.saldo
                  ELSE v_k.montoinicial - (v_k.saldo - p_neto) END;
  IF NOT v_k.inversion AND v_k.aceptadepositos AND v_k.estatus = 1 AND v_falta > 0 THEN
    RETURN format('Un depósito de al menos %s al contrato %s y permitiría cancelarlo',
                  to_char(v_falta, 'FM999,999,999,990.00'),
                  CASE WHEN v_k.saldo - p_neto < 0 THEN 'cubriría lo que le falta'
                       ELSE 'lo llevaría a su saldo mínimo' END);
  END IF;
  RETURN 'Ni un depósito ni la cancelación de otro folio lo permiten';
END;
$$;

CREATE OR REPLACE FUNCTION interno.fcancelafoliocaja(p_fecha text, p_serie text, p_folio bigint, p_concepto text,
                                                     p_usuario text) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha date := interno.fleefecha(p_fecha, 'fecha del folio', 'AAAA-MM-DD');
  v_concepto text := rtrim(left(btrim(coalesce(p_concepto, '')), 120));
  v_f foliocaja;
  v_usuario text;
  v_nuevo bigint;
  v_antes text;
  v_m record;
  v_c record;
  v_l record;
  v_posterior bigint;
  v_tipo text;
  v_partidas tpartidapoliza[];
  v_poliza integer := 0;
  v_reversos movimiento[] := ARRAY[]::movimiento[];
  v_saldos numeric[] := ARRAY[]::numeric[];
  v_r movimiento;
BEGIN
  -- Cancels a registered folio whole, once: the folio's row is locked first, so a second teller
  -- cancelling it at the same moment waits and is refused. A folio of the cancelling teller,
  -- dated today, reverses what the cancelled one did: its movements (the money taken back from
  -- the contracts that received it, which must still hold it; an investment awaits its deposit
  -- again; a disbursed loan is authorised again), its loan payments (what each applied to each
  -- instalment, rebates and IVA included, and the loan's status; only the loan's latest payments
  -- in force), its cash count and its voucher. The cancelled folio keeps its rows, marked
  -- cancelled, with the reason and the folio that reversed it; a past day's count never changes.
  -- Returns the cancelling folio. Its number is drawn as the last act, once everything is
  -- checked and reversed: the branch's folio counter, which every teller's folio takes in turn,
  -- is then held only for writing the rows that carry it.
  PERFORM interno.flargo(btrim(p_concepto), 'el concepto de la cancelación', 120);
  PERFORM interno.fbloqueafilas('foliocaja', 'folio', ARRAY[p_folio]);
  SELECT * INTO v_f FROM foliocaja f
   WHERE f.folio = p_folio AND f.serie = rtrim(coalesce(p_serie, '')) AND f.fecha = v_fecha AND f.poliza IS NOT NULL
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el folio % de la serie % del %', coalesce(p_folio, 0), rtrim(coalesce(p_serie, '')),
      to_char(v_fecha, 'DD/MM/YYYY');
  ELSIF v_f.estatus = 0 THEN
    RAISE EXCEPTION 'El folio % ya fue cancelado (folio de cancelación %)', v_f.folio, v_f.foliocancelacion;
  ELSIF v_f.foliocancelado IS NOT NULL THEN
    RAISE EXCEPTION 'El folio % es la cancelación del folio %: no puede cancelarse', v_f.folio, v_f.foliocancelado;
  ELSIF v_concepto = '' THEN
    RAISE EXCEPTION 'No ha especificado el concepto de la cancelación';
  END IF;
  v_usuario := interno.fseriepropia(p_usuario, 311, 'cancelar folios');
  PERFORM interno.fperiodoabierto(v_f.sucursal, current_date);

  -- The contracts the folio moved, locked in one order before their balances are read.
  PERFORM interno.fbloqueafilas('contrato', 'contratoid',
                                ARRAY(SELECT DISTINCT m.contratoid::bigint FROM movimiento m
                                       WHERE m.folio = v_f.folio AND m.estatus = 1));

  -- The savings movements, each reversed under the cancelling folio at the end in this order,
  -- with the balance it leaves: per contract, what the folio's withdrawals took goes back first,
  -- then the deposits are taken back, latest first, so that no balance on the way is below the
  -- one the contract is left with. A disbursement's loan is authorised again.
  FOR v_m IN
    SELECT m AS fila, m.tipo, m.prestamoid,
           k.saldo + sum(m.retiro - m.deposito) OVER (PARTITION BY m.contratoid
                                                           ORDER BY m.retiro > 0 DESC, m.movimientoid DESC) AS queda
      FROM movimiento m JOIN contrato k ON k.contratoid = m.contratoid
     WHERE m.folio = v_f.folio AND m.estatus = 1
     ORDER BY m.retiro > 0 DESC, m.movimientoid DESC LOOP
    IF v_m.tipo = 'DI' THEN
      IF EXISTS (SELECT 1 FROM abono a WHERE a.prestamoid = v_m.prestamoid AND a.estatus = 1 AND a.folio <> v_f.folio) THEN
        RAISE EXCEPTION 'No puede cancelarse el folio %: el préstamo % ya tiene abonos vigentes; cancele primero sus abonos',
          v_f.folio, (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p
                       WHERE p.prestamoid = v_m.prestamoid);
      END IF;
      UPDATE prestamo SET estatus = 2, fechadispersion = NULL, contratodispersion = 0, foliodispersion = 0
       WHERE prestamoid = v_m.prestamoid AND estatus IN (3, 4) AND foliodispersion = v_f.folio;
      IF NOT FOUND THEN
        RAISE EXCEPTION 'No puede cancelarse el folio %: el préstamo % ya no está vigente con esta dispersión',
          v_f.folio, v_m.prestamoid;
      END IF;
    END IF;
    v_reversos := v_reversos || v_m.fila;
    v_saldos := v_saldos || v_m.queda;
  END LOOP;

  -- Each contract the folio moved is judged by what the whole folio did to it: reversing every
  -- movement of the folio on it must leave it at zero or more, and a product that keeps a least
  -- balance at that balance or more, or empty as it was before its first deposit (a folio of
  -- several deposits is taken back whole, not deposit by deposit). An investment awaits its
  -- deposit again only when it holds nothing else.
  FOR v_c IN
    SELECT k.contratoid, k.nocontrato, k.producto, k.saldo, k.estatus, x.neto, x.inversion,
           k.saldo - x.neto AS queda, p.clasificacion, p.manejasaldo, p.montoinicial
      FROM (SELECT m.contratoid, sum(m.deposito) - sum(m.retiro) AS neto, bool_or(m.tipo = 'IN') AS inversion
              FROM movimiento m WHERE m.folio = v_f.folio AND m.estatus = 1 GROUP BY m.contratoid) x
      JOIN contrato k ON k.contratoid = x.contratoid
      JOIN productop p ON p.clave = k.producto
     ORDER BY k.contratoid LOOP
    IF v_c.queda < 0 THEN
      RAISE EXCEPTION 'No puede cancelarse el folio %: el contrato % % tiene % y cancelar el folio lo dejaría con %; ya no cuenta con los % que el folio depositó. %',
        v_f.folio, v_c.producto, lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.saldo, 'FM999,999,999,990.00'),
        to_char(v_c.queda, 'FM999,999,999,990.00'), to_char(v_c.neto, 'FM999,999,999,990.00'),
        interno.fconsejocancelacion(v_f.folio, v_c.contratoid, v_c.neto);
    ELSIF v_c.neto > 0 AND v_c.manejasaldo AND v_c.clasificacion <> 2 AND v_c.queda <> 0
          AND v_c.queda < v_c.montoinicial THEN
      RAISE EXCEPTION 'No puede cancelarse el folio %: el contrato % % tiene % y cancelar el folio lo dejaría con %, menos del saldo mínimo de % que maneja el producto, sin quedar en cero. %',
        v_f.folio, v_c.producto, lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.saldo, 'FM999,999,999,990.00'),
        to_char(v_c.queda, 'FM999,999,999,990.00'), to_char(v_c.montoinicial, 'FM999,999,999,990.00'),
        interno.fconsejocancelacion(v_f.folio, v_c.contratoid, v_c.neto);
    ELSIF v_c.inversion AND (v_c.estatus <> 1 OR v_c.queda <> 0) THEN
      RAISE EXCEPTION 'No puede cancelarse el folio %: la inversión % % ya no tiene sólo el depósito que la abrió',
        v_f.folio, v_c.producto, lpad(v_c.nocontrato::text, 6, '0');
    END IF;
  END LOOP;

  -- An investment waiting for its deposit again earns from its date until a deposit says later.
  UPDATE contrato k
     SET saldo = k.saldo - x.neto,
         estatus = CASE WHEN x.inversion THEN 4 ELSE k.estatus END,
         ultimopagointeres = CASE WHEN x.inversion THEN k.fecha ELSE k.ultimopagointeres END,
         folioapertura = CASE WHEN x.inversion THEN 0 ELSE k.folioapertura END
    FROM (SELECT m.contratoid, sum(m.deposito) - sum(m.retiro) AS neto, bool_or(m.tipo = 'IN') AS inversion
            FROM movimiento m WHERE m.folio = v_f.folio AND m.estatus = 1 GROUP BY m.contratoid) x
   WHERE k.contratoid = x.contratoid;
  UPDATE movimiento SET estatus = 0 WHERE folio = v_f.folio AND estatus = 1;

  -- The loan payments, loan by loan: only the loan's latest payments in force are taken back.
  FOR v_l IN SELECT a.prestamoid, min(a.abonoid) AS primero, max(a.abonoid) AS ultimo,
                    array_agg(a.abonoid) AS abonos
               FROM abono a WHERE a.folio = v_f.folio AND a.estatus = 1
              GROUP BY a.prestamoid ORDER BY a.prestamoid LOOP
    PERFORM interno.fbloqueafilas('prestamo', 'prestamoid', ARRAY[v_l.prestamoid::bigint]);
    SELECT a.folio INTO v_posterior FROM abono a
     WHERE a.prestamoid = v_l.prestamoid AND a.estatus = 1 AND a.abonoid > v_l.ultimo ORDER BY a.abonoid LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'No puede cancelarse el folio %: el préstamo % tiene un abono posterior vigente (folio %); cancele primero ese folio',
        v_f.folio, (SELECT coalesce(nullif(p.clave, ''), p.prestamoid::text) FROM prestamo p
                     WHERE p.prestamoid = v_l.prestamoid), v_posterior;
    ELSIF EXISTS (SELECT 1 FROM unnest(v_l.abonos) b(id)
                   WHERE NOT EXISTS (SELECT 1 FROM abonoamortizacion x WHERE x.abonoid = b.id)) THEN
      RAISE EXCEPTION 'No puede cancelarse el folio %: no se conoce lo que su abono aplicó a cada amortización', v_f.folio;
    END IF;
    INSERT INTO interno.cancelacionencurso (transaccion, folio) VALUES (pg_current_xact_id(), v_f.folio);
    UPDATE amortizacion a
       SET pagocapital = a.pagocapital - x.pagocapital, pagointeres = a.pagointeres - x.pagointeres,
           pagoiva = a.pagoiva - x.pagoiva, pagomoratorio = a.pagomoratorio - x.pagomoratorio,
           pagoivamoratorio = a.pagoivamoratorio - x.pagoivamoratorio,
           bonificacionnormal = a.bonificacionnormal - x.bonificacionnormal,
           bonificacionmoratoria = a.bonificacionmoratoria - x.bonificacionmoratoria
      FROM (SELECT y.amortizacionid, sum(y.pagocapital) AS pagocapital, sum(y.pagointeres) AS pagointeres,
                   sum(y.pagoiva) AS pagoiva, sum(y.pagomoratorio) AS pagomoratorio,
                   sum(y.pagoivamoratorio) AS pagoivamoratorio, sum(y.bonificacionnormal) AS bonificacionnormal,
                   sum(y.bonificacionmoratoria) AS bonificacionmoratoria
              FROM abonoamortizacion y WHERE y.abonoid = ANY (v_l.abonos) GROUP BY y.amortizacionid) x
     WHERE a.amortizacionid = x.amortizacionid;
    DELETE FROM interno.cancelacionencurso c WHERE c.transaccion = pg_current_xact_id() AND c.folio = v_f.folio;
    -- A loan the payment settled is in force again, as it was when it was paid.
    UPDATE prestamo p SET estatus = b.estatusprestamo, fechaliquidacion = NULL
      FROM abono b WHERE b.abonoid = v_l.primero AND p.prestamoid = v_l.prestamoid AND p.estatus = 6;
    UPDATE abono SET estatus = 0 WHERE abonoid = ANY (v_l.abonos);
  END LOOP;

  -- The voucher's lines: the original's with debits and credits swapped.
  IF v_f.poliza > 0 THEN
    SELECT CASE z.tipo WHEN 'I' THEN 'E' WHEN 'E' THEN 'I' ELSE z.tipo END INTO v_tipo FROM poliza z WHERE z.id = v_f.poliza;
    SELECT array_agg(ROW(btrim(m.cuenta), m.abono, m.cargo, m.referencia, m.concepto)::tpartidapoliza ORDER BY m.id)
      INTO v_partidas FROM movipoliza m WHERE m.poliza = v_f.poliza;
  END IF;

  -- The cancelling folio, drawn and registered in this transaction, and what carries its number.
  v_antes := interno.fesperaacotada();
  BEGIN
    UPDATE public.sucursal s SET ultimatransaccion = s.ultimatransaccion + 1 WHERE s.id = v_f.sucursal
    RETURNING s.ultimatransaccion INTO v_nuevo;
  EXCEPTION WHEN lock_not_available THEN
    PERFORM interno.fnegadafilas(format('el folio de caja de la sucursal %s', v_f.sucursal), 'public.sucursal', 'id = ANY ($1)',
                                 ARRAY[v_f.sucursal]);
  END;
  PERFORM set_config('lock_timeout', v_antes, true);
  INSERT INTO public.foliotransaccion (sucursal, folio, serie, utilizado) VALUES (v_f.sucursal, v_nuevo, v_usuario, true);
  INSERT INTO foliocaja (folio, sucursal, serie, fecha, clienteid, factura, foliocancelado)
  VALUES (v_nuevo, v_f.sucursal, v_usuario, current_date, v_f.clienteid, 0, v_f.folio);
  FOR v_i IN 1 .. cardinality(v_reversos) LOOP
    v_r := v_reversos[v_i];
    INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, auxiliar, contratoid, producto, cuenta, deposito, retiro,
                            efectivo, saldo, concepto, prestamoid)
    VALUES (v_nuevo, v_usuario, current_date, CASE WHEN v_r.deposito > 0 THEN 'RE' ELSE 'DE' END, v_r.clienteid,
            v_r.auxiliar, v_r.contratoid, v_r.producto, v_r.cuenta, v_r.retiro, v_r.deposito, v_r.efectivo, v_saldos[v_i],
            left('CANCELACION DEL FOLIO ' || v_f.folio || ': ' || v_concepto, 255), v_r.prestamoid);
  END LOOP;

  -- The cash count, reversed under the cancelling folio.
  INSERT INTO tabulacion (sucursal, instrumento, cantidad, valor, importe, texto1, texto2, texto3, transaccion)
  SELECT t.sucursal, t.instrumento, -t.cantidad, t.valor, -t.importe, t.texto1, t.texto2, t.texto3, v_nuevo
    FROM tabulacion t WHERE t.transaccion = v_f.folio ORDER BY t.id;

  -- The reversing voucher, in today's period.
  IF v_f.poliza > 0 THEN
    v_poliza := fregistrapoliza(v_f.sucursal, current_date, v_tipo,
                                format('CAJA %s CANCELACION DEL FOLIO %s', v_usuario, v_f.folio), v_usuario, v_partidas,
                                v_nuevo);
  END IF;
  UPDATE foliocaja SET poliza = v_poliza WHERE folio = v_nuevo;
  UPDATE foliocaja
     SET estatus = 0, usuariocancela = v_usuario, fechacancela = now(), conceptocancela = v_concepto,
         foliocancelacion = v_nuevo
   WHERE folio = v_f.folio;
  RETURN v_nuevo;
END;
$$;

CREATE OR REPLACE FUNCTION public.fcancelafolio(p_fecha text, p_serie text, p_folio bigint, p_concepto text,
                                                p_usuario text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
  -- Cancels a folio of deposits, withdrawals and investments (and whatever else it holds).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['fecha', 'serie', 'concepto', 'usuario'],
    ARRAY[p_fecha, p_serie, p_concepto, p_usuario]);
  RETURN interno.fcancelafoliocaja(p_fecha, p_serie, p_folio, p_concepto, p_usuario);
END;
$$;

CREATE OR REPLACE FUNCTION public.fcanceladispercion(p_fecha text, p_serie text, p_folio bigint, p_concepto text,
                                                     p_usuario text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
  -- Cancels a folio of disbursements or of loan payments (and whatever else it holds).
  PERFORM interno.fsesion();
  PERFORM interno.ftextoslatinos(
    ARRAY['fecha', 'serie', 'concepto', 'usuario'],
    ARRAY[p_fecha, p_serie, p_concepto, p_usuario]);
  RETURN interno.fcancelafoliocaja(p_fecha, p_serie, p_folio, p_concepto, p_usuario);
END;
$$;
