/*
 * Edits one bank movement together with the voucher that books it. The constructor builds the
 * controls, settles the checkbook, and then either seeds a bank line for a new movement or loads
 * the registered movement and its voucher. The voucher's lines live in the global gMapMoviPoliza,
 * where key 0 is reserved for the bank line. A change of type or amount goes through
 * aplicaImporte(), which rewrites that line and redraws the lines. For a save, ControlesAModelo()
 * copies the controls into both models, Validar() checks the type and the voucher, and Escribir()
 * stores them.
 */
#include "dlgMoviBanco.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "CamposContables.h"
#include "Chequera.h"
#include "Imagenes.h"
#include "PolizaRegistrada.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

namespace {

// Gives the text of the selector's entries and of the preset value alike, so the preset matches
// its entry.
wxString textoChequera(const Chequera& c) { return fromLatin1(c.noCuenta); }

}  // namespace

dlgMoviBanco::dlgMoviBanco(wxWindow* parent, const wxString& noCuenta, long id)
    : DialogoEditor(parent, {"Movimiento de Banco", kIdGuardar, kIdAyuda, kAyudaPolizas, " F10-Guardar",
                             wxString::FromUTF8("Realizar el registro de la transacción"), "Registrar ?", false}) {
    MarcoCampos encabezado(this, cuerpo(), 10);
    encabezado.etiqueta("Cuenta:");
    cuenta = CrearSelectorCache(encabezado.caja(), kIdCampo, -1, gMapChequeras, textoChequera);
    encabezado.agrega(cuenta);
    encabezado.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(encabezado.caja(), kIdFecha);
    encabezado.agrega(fecha);
    mov = encabezado.lista("Mov:", kIdMov, -1);
    // The first two characters of each entry are the movement type itself: tipoElegido() cuts them
    // out, and loading compares them with movimiento.tipo. A new entry has to start with its
    // two-letter type.
    for (const wxString& entrada : {wxString("CH Cheque"), wxString("DE Deposito"), wxString::FromUTF8("CO Comisión"),
                                    wxString("TR Transferencia")})
        mov->Append(entrada);
    serie = encabezado.texto("Serie:", kIdCampo, 4, 3);
    campoFijo(serie);
    serie->ChangeValue(fromLatin1(gSerieUsuario));
    noDocumento = encabezado.texto("No.:", kIdCampo, 21, 20, wxTE_CENTRE);
    clave = encabezado.texto("Clave:", kIdCampo, 21, 20);
    encabezado.agrega(CrearBarra(encabezado.caja(), {{kIdBuscar, " F3 Buscar", " F3 Buscar", wxBitmap(buscar_xpm)}}));
    encabezado.etiqueta("");
    encabezado.etiqueta("Retirar de:");
    retirar = CrearLista(encabezado.caja(), kIdRetirar, -1, wxArrayString());
    encabezado.agrega(retirar);

    MarcoCampos datos(this, cuerpo(), 4);
    beneficiario = datos.texto("Beneficiario:", kIdCampo, 66, 65, wxTE_MULTILINE);
    saldo = datos.texto("Saldo", kIdCampo, 21, 20, wxTE_RIGHT);
    concepto = datos.texto("Concepto:", kIdCampo, 66, 65, wxTE_MULTILINE);
    cantidad = datos.numero("Cantidad:", kIdCantidad, 21, 20, Numero::Importe);

    partidas = std::make_unique<PartidasPoliza>(this, cuerpo(), poliza);
    partidas->claveFija = 0;   // the bank line
    Bind(wxEVT_COMBOBOX, &dlgMoviBanco::OnMov, this, kIdMov);
    Bind(wxEVT_TEXT, &dlgMoviBanco::OnCantidad, this, kIdCantidad);
    poneTeclas(this, {{WXK_INSERT, PartidasPoliza::kIdNuevo},
                      {WXK_DELETE, PartidasPoliza::kIdEliminar},
                      {WXK_F10, kIdGuardar},
                      {WXK_F1, kIdAyuda}});

    // The checkbook: the last cached one with the account number given.
    Trazar("fijando la chequera ");
    // With no match chequeraID stays 0, which ControlesAModelo() refuses for a new movement.
    const std::string buscada = toLatin1(noCuenta);
    for (const auto& [clave, chequera] : gMapChequeras)
        if (chequera.noCuenta == buscada) chequeraID = chequera.id;

    // The client's contracts (no client here: the list stays empty).
    leerSinError(sqlf("SELECT * from scontratoxcliente(%li);", 0L));
    // Columns 3 and 8 are read, so the result needs at least nine; a narrower one adds nothing to
    // the list.
    for (int i = 0; i < gResultado.rows() && gResultado.cols() > 8; ++i)
        retirar->Append(fromLatin1(gResultado.value(i, 3)) +
                        wxString::Format(" %06li", std::strtol(gResultado.value(i, 8).c_str(), nullptr, 10)));
    gResultado.clear();

    // The map is global: lines left by an earlier dialog would otherwise mix with this voucher's
    // and take key 0.
    gMapMoviPoliza.clear();
    if (id == 0) {
        // Goes before the bank line is built, because the line's ledger account is read from the
        // cache entry refreshed here.
        refrescaChequera();
        MoviPoliza banco;
        banco.id = banco.periodo = banco.poliza = 0;
        banco.sucursal = gSucursalID;
        auto ch = gMapChequeras.find(chequeraID);
        banco.SetCuenta(ch == gMapChequeras.end() ? std::string() : trimRightCopy(ch->second.cuenta));
        banco.cargo = banco.abono = 0;
        banco.SetReferencia(toLatin1(noDocumento->GetValue()));
        wxString conceptoTexto = concepto->GetValue();
        banco.SetConcepto(toLatin1(conceptoTexto.Trim(true)));
        banco.isNew = true;
        banco.deleted = false;
        // The map was emptied above, so size() is 0 and the line lands under key 0, where
        // aplicaImporte() and Escribir() look for it. A line added earlier would shift it.
        gMapMoviPoliza[static_cast<int>(gMapMoviPoliza.size())] = banco;
    } else {
        movimiento.id = static_cast<int>(id);
        // A failed read is reported and the dialog still opens; Escribir() refuses to update while
        // the movement is marked new.
        try {
            movimiento.Select();
            poliza.SelectByMovimiento(id);
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
        }
        // A registered movement stays on its own checkbook, whatever account the list showed.
        if (!movimiento.isNew) chequeraID = movimiento.chequera;
        // Waits until chequeraID is settled, so the balance shown is that of the movement's own
        // checkbook.
        refrescaChequera();
        concepto->ChangeValue(fromLatin1(poliza.concepto));
        auto banco = gMapMoviPoliza.find(0);
        // aplicaImporte() leaves one side at zero, so the sum is the amount: debit 0 and credit
        // 250 show 250. ChangeValue raises no text event, so loading does not rewrite the line
        // through OnCantidad().
        if (banco != gMapMoviPoliza.end()) cantidad->ChangeValue(formatMoney(banco->second.cargo + banco->second.abono));
        Trazar("Movimiento --> " + movimiento.tipo);
        for (unsigned i = 0; i < mov->GetCount(); ++i)
            if (!movimiento.tipo.empty() && toLatin1(mov->GetString(i).Left(2)) == movimiento.tipo) mov->SetSelection(static_cast<int>(i));
        // wxDateTime counts months from 0, so March, 3 in the model, is passed as 2.
        if (movimiento.fecha.IsValid())
            fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(movimiento.fecha.dia()),
                                       static_cast<wxDateTime::Month>(movimiento.fecha.mes() - 1), movimiento.fecha.anio()));
        noDocumento->ChangeValue(fromLatin1(movimiento.noDocumento));
        beneficiario->ChangeValue(fromLatin1(movimiento.beneficiario));
    }
    // When the checkbook is not cached, the account text received from the caller is shown
    // instead.
    auto ch = gMapChequeras.find(chequeraID);
    ponTexto(cuenta, ch == gMapChequeras.end() ? noCuenta : textoChequera(ch->second));
    // The checkbook comes from the caller or from the movement; chequeraID is not read from this
    // control, so it cannot be changed here.
    cuenta->Disable();
    Trazar("SerieID " + gSerieUsuario);
    partidas->Llenar();
    termina(concepto);
}

dlgMoviBanco::~dlgMoviBanco() { movimiento.Clear(); }

void dlgMoviBanco::refrescaChequera() {
    Trazar("Fijando Chequera ID ", chequeraID);
    auto it = gMapChequeras.find(chequeraID);
    if (it == gMapChequeras.end()) return;
    // Read into a local, so the cached entry is replaced after a successful read and stays whole
    // after a failed one. In the failed case the message is followed by the balance already
    // cached.
    Chequera leida;
    try {
        if (seleccionarRegistro(leida, chequeraID, [this] { return sqlf("SELECT * FROM schequera(%i);", chequeraID); },
                                [&leida](int fila) { leida.FromRow(fila); }))
            it->second = leida;
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
    }
    saldo->ChangeValue(formatMoney(it->second.saldoActual));
}

std::string dlgMoviBanco::tipoElegido() const { return toLatin1(mov->GetValue().Left(2)); }

void dlgMoviBanco::OnMov(wxCommandEvent&) {
    if (tipoElegido() == "CH") {
        try {
            // The next cheque number is left in movimiento.noDocumento and shown from there. On an
            // error the method returns early, so the bank line keeps the side it had.
            movimiento.NextCheque(chequeraID);
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
            return;
        }
        Trazar("Cheque siguiente " + movimiento.noDocumento);
        noDocumento->ChangeValue(fromLatin1(movimiento.noDocumento));
    }
    // The bank line follows the type chosen after the amount too.
    aplicaImporte();
}

void dlgMoviBanco::OnCantidad(wxCommandEvent&) { aplicaImporte(); }

// Puts the amount on one side of the bank line and sets the voucher type to match. With 1500
// typed, CH gives debit 0, credit 1500 and type E; DE gives debit 1500, credit 0 and type I. With
// no recognised type the line keeps its values.
void dlgMoviBanco::aplicaImporte() {
    if (cantidad->GetValue().empty()) return;
    auto banco = gMapMoviPoliza.find(0);
    if (banco == gMapMoviPoliza.end()) return;
    MoviPoliza& linea = banco->second;
    const double importe = parseMoney(toLatin1(cantidad->GetValue()));
    const std::string tipo = tipoElegido();
    // The flag is lowered so that, after the setters, it tells whether this call changed the line,
    // and just then is the voucher marked too. The earlier value is joined back afterwards, so an
    // older pending change is not lost.
    const bool antes = linea.modified;
    linea.modified = false;
    if (tipo == "CH" || tipo == "CO" || tipo == "TR") {
        linea.SetCargo(0);
        linea.SetAbono(importe);
        poliza.SetTipo("E");
    } else if (tipo == "DE") {
        linea.SetCargo(importe);
        linea.SetAbono(0);
        poliza.SetTipo("I");
    }
    if (linea.modified) poliza.modified = true;
    linea.modified = linea.modified || antes;
    partidas->Llenar();
}

void dlgMoviBanco::ControlesAModelo() {
    Trazar("Registrando movimiento ");
    // Thrown before either model is touched, so a missing checkbook leaves them unchanged.
    if (chequeraID == 0 || gMapChequeras.count(chequeraID) == 0) throw ErrorZafre("Seleccione la cuenta de banco");
    const wxDateTime d = fecha->GetValue();
    // GetMonth() starts at 0; the models and the number lookup take months from 1.
    const int anio = d.GetYear(), mes = d.GetMonth() + 1, dia = d.GetDay();
    poliza.SetSucursal(gSucursalID);
    poliza.SetSerie(toLatin1(serie->GetValue()));
    const std::string tipo = tipoElegido();
    if (poliza.isNew) {
        const std::string letra = tipo == "CH" || tipo == "CO" || tipo == "TR" ? "E" : "I";
        poliza.NextNumero(letra, anio, mes);
    }
    poliza.SetNumeroInterno(poliza.numero);
    poliza.SetTipoInternoP();
    poliza.SetFecha(Fecha(anio, mes, dia));
    // Has to run before movimiento.SetPeriodo() below, which copies the period found here so that
    // both records share it.
    poliza.FindPeriodo(anio, mes);
    wxString conceptoTexto = concepto->GetValue();
    poliza.SetConcepto(toLatin1(conceptoTexto.Upper().Trim(true)));

    movimiento.SetSerie(toLatin1(serie->GetValue()));
    movimiento.SetFecha(Fecha(anio, mes, dia));
    movimiento.SetPeriodo(poliza.periodo);
    movimiento.SetChequera(chequeraID);
    wxString beneficiarioTexto = beneficiario->GetValue();
    movimiento.SetBeneficiario(toLatin1(beneficiarioTexto.Trim(true)));
    movimiento.SetTipo(tipo);
    movimiento.SetNoDocumento(toLatin1(noDocumento->GetValue()));
}

void dlgMoviBanco::Validar() {
    // Before "Registrar ?": the movement's type (the server's words, imovibanco) and the voucher's
    // required fields (checked again as it is written).
    const std::string tipo = tipoElegido();
    if (tipo != "CH" && tipo != "DE" && tipo != "CO" && tipo != "TR")
        throw ErrorZafre(toLatin1(wxString::FromUTF8("El tipo de movimiento \"") + fromLatin1(tipo) +
                                  wxString::FromUTF8("\" no es válido: use CH (cheque), DE (depósito), CO (comisión) o TR (transferencia)")));
    poliza.Validate();
}

void dlgMoviBanco::Escribir() {
    // Remembered before writing, because the closing message depends on how the voucher stood at
    // the start.
    const bool nuevo = poliza.isNew;
    try {
        // Declared inside the try: an exception destroys the block before commit() is reached and
        // before the handler shows its message.
        BloqueTransaccion bloque;
        if (poliza.isNew) {
            Trazar("Registrar Poliza");
            Trazar(" Dando de alta poliza");
            poliza.numeroAlConfirmar = true;
            // The voucher goes first, since the movement stores the ids of the voucher and of its
            // bank line.
            poliza.AddNew();
            const MoviPoliza& banco = gMapMoviPoliza.at(0);
            Trazar("Valor del Debe " + formatMoney(banco.cargo));
            // The bank line's id goes to the side it was booked on, and the other side gets 0. For
            // a line with id 42, a deposit of 500 gives 42 as debit and 0 as credit; a cheque
            // gives 0 and 42. A zero amount counts as credit.
            movimiento.SetMovCargo(banco.cargo > 0 ? banco.id : 0);
            movimiento.SetMovAbono(banco.cargo > 0 ? 0 : banco.id);
            movimiento.SetPoliza(poliza.id);
            Trazar(" Valor de polizaid ", poliza.id);
            Trazar(" Danto de alta movibanco ");
            movimiento.modified = true;
            movimiento.AddNew();
            Trazar("MovimientoID ", movimiento.id);
        } else {
            if (movimiento.isNew || poliza.isNew)
                throw ErrorZafre(toLatin1(wxString::FromUTF8("No se encontró la póliza del movimiento")));
            movimiento.modified = true;
            movimiento.Update();
            poliza.Update();
        }
        bloque.commit();
    } catch (const ErrorZafre& e) {
        // Neither the movement nor its voucher stays written; the dialog closes.
        muestraFallo(this, e);
        return;
    }
    avisa(this, nuevo ? textoPolizaRegistrada(poliza.id) : wxString("Registro Exitoso"), "Mensaje");
}
