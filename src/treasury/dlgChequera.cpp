/*
 * Edits one checkbook in a form and writes it to the server and to the checkbook cache. The
 * constructor picks the record, builds the fields and fills them; on saving, ControlesAModelo
 * copies the fields to chequera, Validar checks it and Escribir stores it. The branch is the
 * exception: it reaches chequera when it is chosen, not when the form is read.
 */
#include "dlgChequera.h"

#include "Ayuda.h"
#include "Caches.h"
#include "CamposContables.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

namespace {

wxString nombreSucursal(const Sucursal& s) { return fromLatin1(s.nombre); }

}  // namespace

dlgChequera::dlgChequera(wxWindow* parent, int posicion)
    : DialogoEditor(parent, {"Chequera", kIdGuardar, kIdAyuda, kAyudaChequeras}) {
    Trazar("iRecord == ", posicion);
    // The record is copied out of the cache, so edits do not touch the cached entry until Escribir
    // replaces it. A position that is not found leaves chequera as default-constructed.
    if (posicion != -1) {
        auto it = enPosicion(gMapChequeras, posicion);
        if (it != gMapChequeras.end()) chequera = it->second;
    }
    MarcoCampos marco(this, cuerpo(), 3);
    marco.filaVacia();
    marco.etiqueta("Sucursal:");
    sucursal = CrearSelectorCache(marco.caja(), kIdSucursal, -1, gMapSucursales, nombreSucursal);
    marco.agrega(sucursal);
    marco.vacio();
    noCuenta = marco.texto("No. Cuenta:", kIdCampo, 31, 30);
    marco.vacio();
    banco = marco.texto("Nombre Banco:", kIdCampo, 31, 30);
    marco.vacio();
    cuenta = campoCuenta(marco, "Cuenta Contable:", kIdCuenta, 400, kIdBuscar);
    marco.vacio();
    marco.etiqueta("Fecha Inicio:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    marco.vacio();
    saldoInicial = marco.numero("Saldo Inicial:", kIdCampo, 16, 15, Numero::Importe);
    marco.vacio();
    saldoActual = marco.numero("Saldo Actual:", kIdCampo, 16, 15, Numero::Importe);
    marco.vacio();
    noCheque = marco.numero("No. Cheque:", kIdCampo, 16, 15, Numero::Entero);
    marco.vacio();
    saldoConciliado = marco.numero("Saldo Conciliado:", kIdCampo, 16, 15, Numero::Importe);
    marco.vacio();
    marco.filaVacia();

    Bind(wxEVT_COMBOBOX, &dlgChequera::OnSucursal, this, kIdSucursal);
    Bind(wxEVT_TOOL, &dlgChequera::OnBuscar, this, kIdBuscar);

    // A new checkbook starts on the session's branch. The picker's text and the model's id are set
    // separately, because showing the name does not go through OnSucursal.
    if (posicion == -1) {
        chequera.Clear();
        chequera.isNew = true;
        sucursal->SetText(fromLatin1(gNombreSucursal).Upper());
        chequera.SetSucursal(gSucursalID);
    } else {
        ModeloAControles();
    }
    termina(noCuenta);
}

void dlgChequera::ModeloAControles() {
    Trazar("Chequera " + chequera.banco);
    muestraEnSelector(sucursal, textoDeClave(gMapSucursales, chequera.sucursal, nombreSucursal));
    noCuenta->ChangeValue(fromLatin1(chequera.noCuenta));
    banco->ChangeValue(fromLatin1(chequera.banco));
    ponTexto(cuenta, fromLatin1(trimRightCopy(chequera.cuenta)));
    // wxDateTime counts months from 0, so March, 3 in the model, is passed as 2. An invalid start
    // date is not passed on, and the picker keeps the date it already shows.
    if (chequera.fechaInicio.IsValid())
        fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(chequera.fechaInicio.dia()),
                                   static_cast<wxDateTime::Month>(chequera.fechaInicio.mes() - 1),
                                   chequera.fechaInicio.anio()));
    saldoInicial->ChangeValue(formatMoney(chequera.saldoInicial));
    saldoActual->ChangeValue(formatMoney(chequera.saldoActual));
    saldoConciliado->ChangeValue(formatMoney(chequera.saldoConciliado));
    noCheque->ChangeValue(wxString::Format("%i", chequera.noCheque));
}

void dlgChequera::OnSucursal(wxCommandEvent&) {
    auto it = entradaElegida(gMapSucursales, sucursal->GetSelection());
    // With no entry chosen the model keeps its previous branch.
    if (it == gMapSucursales.end()) return;
    Trazar("Sucursal ", it->second.id);
    chequera.SetSucursal(it->second.id);
}

void dlgChequera::OnBuscar(wxCommandEvent&) { buscaCuenta(this, cuenta); }

// Reads the fields except the branch, which OnSucursal or the constructor has already set. The
// month gets back the 1 taken off in ModeloAControles.
void dlgChequera::ControlesAModelo() {
    const wxDateTime d = fecha->GetValue();
    chequera.SetFechaInicio(Fecha(d.GetYear(), d.GetMonth() + 1, d.GetDay()));
    chequera.SetNoCuenta(textoMayusculas(noCuenta));
    chequera.SetBanco(textoMayusculasLatin1(banco));
    chequera.SetSaldoInicial(parseMoney(toLatin1(saldoInicial->GetValue())));
    chequera.SetSaldoActual(parseMoney(toLatin1(saldoActual->GetValue())));
    chequera.SetNoCheque(static_cast<int>(enteroDe(noCheque->GetValue())));
    chequera.SetSaldoConciliado(parseMoney(toLatin1(saldoConciliado->GetValue())));
    chequera.SetCuenta(cuentaDeTexto(cuenta->GetValue()));
}

void dlgChequera::Escribir() {
    Trazar("Chequeras en cache ", gNumChequeras);
    // Read before the write, so that the cache step below still knows whether this was an
    // insertion, whatever AddNew leaves in the flag.
    const bool nuevo = chequera.isNew;
    if (nuevo)
        chequera.AddNew();
    else
        chequera.Update();
    // The cache keeps the checkbook as the server holds it: its balances are computed there.
    Chequera leida;
    // The row is read again by id, so chequera.id must be set by the time AddNew returns. If the
    // server returns no row, the values from the form go into the cache instead.
    leida.id = chequera.id;
    const bool hallada = seleccionarRegistro(leida, leida.id, [&leida] { return sqlf("SELECT * FROM schequera(%i);", leida.id); },
                                             [&leida](int fila) { leida.FromRow(fila); });
    guardaEnCache(gMapChequeras, gNumChequeras, hallada ? leida : chequera, nuevo);
}
