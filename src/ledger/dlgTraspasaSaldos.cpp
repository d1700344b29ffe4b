#include "dlgTraspasaSaldos.h"

#include "Anchos.h"

#include "CamposContables.h"
#include "Imagenes.h"
#include "SelectorReporte.h"

dlgTraspasaSaldos::dlgTraspasaSaldos(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Traspaso de saldos entre cuentas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      sucursalID(gSucursalID) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdProcesar, "Procesar", "Procesar", guardar_xpm}}), 0, wxEXPAND, 0);
    MarcoCampos marco(this, sizer);
    marco.etiqueta("Sucursal:");
    sucursal = CrearSelectorSucursal(marco.caja(), kIdSucursal, -1);
    marco.agrega(sucursal);
    cuentaInicial = campoCuenta(marco, "Cuenta Inicial:", kIdCuentaInicial, 200, kIdBuscarInicial);
    cuentaFinal = campoCuenta(marco, "Cuenta Final:", kIdCuentaFinal, 200, kIdBuscarFinal);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    teclasDialogo(this);
    Bind(wxEVT_COMBOBOX, &dlgTraspasaSaldos::OnSucursal, this, kIdSucursal);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Trazar(toLatin1(cuentaInicial->GetValue())); }, kIdCuentaInicial);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Trazar(toLatin1(cuentaFinal->GetValue())); }, kIdCuentaFinal);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { buscaCuenta(this, cuentaInicial); }, kIdBuscarInicial);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { buscaCuenta(this, cuentaFinal); }, kIdBuscarFinal);
    Bind(wxEVT_TOOL, &dlgTraspasaSaldos::OnProcesar, this, kIdProcesar);
}

void dlgTraspasaSaldos::OnSucursal(wxCommandEvent&) {
    // "<CONSOLIDADO>" names no branch: the id becomes 0 and the transfer is refused asking for a
    // branch, instead of going to the branch chosen before.
    sucursalID = sucursalDeTexto(sucursal->GetValue());
    Trazar("Sucursal ", sucursalID);
}

// What the fields lack, in the server's words (ptraspasasaldos), or an empty text when the
// transfer may be asked for.
wxString dlgTraspasaSaldos::Falta() const {
    if (sucursalID < 1) return "No ha especificado la sucursal";
    const std::string inicial = cuentaDeTexto(cuentaInicial->GetValue()), ultima = cuentaDeTexto(cuentaFinal->GetValue());
    if (inicial.empty()) return "No ha especificado la cuenta inicial";
    if (ultima.empty()) return "No ha especificado la cuenta final";
    if (inicial == ultima)
        return "La cuenta inicial y la final son la misma (" + fromLatin1(inicial) + "): elija dos cuentas distintas";
    return wxString();
}

void dlgTraspasaSaldos::OnProcesar(wxCommandEvent&) {
    // Checked before the question: the clerk answers only for a transfer that can be made.
    const wxString falta = Falta();
    if (!falta.empty()) {
        muestraError(this, falta);
        return;
    }
    if (!preguntaSi(this, "Registrar ?")) return;
    registraYCierra(this, [this] {
        ejecutar(sqlf("select * from ptraspasasaldos(%i,'%s','%s');", sucursalID,
                      q(cuentaDeTexto(cuentaInicial->GetValue())).c_str(), q(cuentaDeTexto(cuentaFinal->GetValue())).c_str()));
        gResultado.clear();
    });
}
