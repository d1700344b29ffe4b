/*
 * Asks for a branch, a client key, a year and a month, and turns the server's answer into a filled
 * PDF. BuscaCliente is only an aid that shows whose key it is or fetches one from the search;
 * OnPDF sends whatever the key box holds, looked up or not. OnPDF removes the earlier output, runs
 * the query, fills the template and opens the result, in that order. In both handlers an
 * ErrorZafre thrown on the way clears gResultado and becomes a message.
 */
#include "dlgEstadoCuenta.h"

#include "Anchos.h"

#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Archivos.h"
#include "DialogoReporte.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "dlgBusqueda.h"
#include <cstdlib>

dlgEstadoCuenta::dlgEstadoCuenta(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Estado de Cuenta", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdPdf, " PDF", "PDF", pdf_xpm}}), 0, wxEXPAND, 0);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxEXPAND | wxALL, 5);
    auto* rejilla = new wxFlexGridSizer(3, 0, 0);
    rejilla->AddGrowableCol(2);
    cajaSizer->Add(rejilla, 1, wxEXPAND, 0);
    const auto etiqueta = [&](const wxString& texto) {
        rejilla->Add(new wxStaticText(caja, wxID_ANY, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    // Three empty labels fill the first row of the three-column grid and so leave a blank line
    // above the fields.
    for (int i = 0; i < 3; ++i) etiqueta(wxString());

    etiqueta("Sucursal:");
    sucursal = CrearSelectorSucursal(caja, kIdSucursal, 200);
    sucursal->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Sucursal"); });
    rejilla->Add(sucursal, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // The grid is filled cell by cell, so the unused third column needs an empty label; without it
    // "Clave:" would land at the end of this row.
    etiqueta(wxString());

    etiqueta("Clave:");
    auto* filaClave = new wxBoxSizer(wxHORIZONTAL);
    clave = new wxTextCtrl(caja, kIdCampo);
    anchoParaCeros(clave, 21);
    limitaLargo(clave, 20);
    filaClave->Add(clave, 0, wxALIGN_CENTER_VERTICAL, 0);
    filaClave->Add(CrearBarra(caja, {{kIdBuscar, " F3 Buscar", " F3 Buscar", buscar_xpm}}), 0, wxEXPAND, 0);
    rejilla->Add(filaClave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    nombre = new wxTextCtrl(caja, kIdCampo, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    anchoParaCeros(nombre, 31);
    limitaLargo(nombre, 30);
    nombre->SetBackgroundColour(wxColour(237, 236, 235));
    nombre->SetForegroundColour(wxColour(0, 0, 255));
    rejilla->Add(nombre, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);

    const wxDateTime hoy = wxDateTime::Today();
    etiqueta("Ejercicio:");
    ejercicio = CrearTextoNumero(caja, kIdCampo, 6, 5, hoy.GetYear());
    rejilla->Add(ejercicio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // Again fills the third cell, so that "Periodo:" starts its own row.
    etiqueta(wxString());
    etiqueta("Periodo:");
    // wxDateTime counts months from 0, so January has to be raised from 0 to 1 before it is shown.
    periodo = CrearTextoNumero(caja, kIdCampo, 4, 3, hoy.GetMonth() + 1);
    rejilla->Add(periodo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    Bind(wxEVT_TOOL, &dlgEstadoCuenta::OnPDF, this, kIdPdf);
    Bind(wxEVT_TOOL, &dlgEstadoCuenta::BuscaCliente, this, kIdBuscar);
    teclasDialogo(this);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
}

void dlgEstadoCuenta::BuscaCliente(wxCommandEvent&) {
    Trazar("Busca cliente");
    Trazar(toLatin1(clave->GetValue()));
    if (clave->GetValue().empty()) {
        // The search leaves the key and the name in globals, which are copied into the boxes
        // whatever id it returns. An id of 0 doesn't replace the client looked up before.
        const long id = ClienteDeLaBusqueda(this);
        clave->ChangeValue(gClaveCliente);
        nombre->ChangeValue(gNombreCompletoCliente);
        if (id != 0) clienteID = id;
        return;
    }
    Trazar("Buscar cliente en base a la captura ");
    try {
        leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(toLatin1(clave->GetValue())).c_str()));
        // An unknown key is reported in the name box rather than as an error, and clienteID
        // changes only when a row came back.
        if (gResultado.rows() == 0) {
            nombre->ChangeValue("NO ENCONTRADO");
        } else {
            clienteID = std::atol(gResultado.value(0, 0).c_str());
            nombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
        }
        gResultado.clear();
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
    }
}

void dlgEstadoCuenta::OnPDF(wxCommandEvent&) {
    // The output of the previous run goes first, so that an earlier client's statement isn't taken
    // for this one.
    for (const char* archivo : {"estadocuenta.fdf", "estadocuentaf.pdf"})
        quitarArchivo(archivo);
    sucursalID = SucursalElegida(sucursal->GetValue(), EmpateSucursal::MenorId);
    try {
        // The server's refusal (a key nobody has, a period that is not a month) is its reason.
        ejecutar(sqlf("SELECT * FROM redo_cta(%i,'%s',%i,%i);", sucursalID, q(toLatin1(clave->GetValue())).c_str(),
                          static_cast<int>(enteroDe(ejercicio->GetValue())),
                          static_cast<int>(enteroDe(periodo->GetValue()))));
        // The text is copied before the result is cleared. An answer without rows gives an empty
        // text, and the filling is still attempted with it.
        const wxString fdf = gResultado.rows() > 0 ? fromLatin1(gResultado.value(0, 0)) : wxString();
        gResultado.clear();
        llenarFormulario("estadocuenta.pdf", "estadocuenta.fdf", fdf, "estadocuentaf.pdf");
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
        // Nothing is opened after an error, whether it came from the query or from filling the
        // form.
        return;
    }
    abreOAvisa("estadocuentaf.pdf");
}
