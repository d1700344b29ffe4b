/*
 * Edits four connection settings that live in globals. The constructor copies gSucursal, gBD,
 * gServidor and gPuerto into text boxes, and OnGuardar copies the boxes back, stores the settings
 * and closes the dialog. The globals keep their old values until the save, so leaving by Escape
 * drops the typing.
 */
#include "dlgPreferencias.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "Forma.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "Valores.h"
#include "Zafre.h"

dlgPreferencias::dlgPreferencias(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferencias", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    sizer->Add(CrearBarra(this, {{kIdGuardar, " Guardar", " Guardar Preferencias", guardar_xpm}}), 0, wxEXPAND, 0);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    cajaSizer->Add(rejilla, 0, wxEXPAND, 0);

    // Adds one label and its box to the two-column grid and hands back the box for the member that
    // keeps it. Each call gives a width one above its length limit, such as 5 and 6 for the port.
    auto campo = [&](const wxString& etiqueta, const std::string& valor, int largo, int anchos) {
        rejilla->Add(new wxStaticText(caja, 0, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* texto = new wxTextCtrl(caja, 0, fromLatin1(valor), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "text");
        limitaLargo(texto, largo);
        anchoParaCeros(texto, anchos);
        rejilla->Add(texto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return texto;
    };
    sucursal = campo("Sucursal:", gSucursal, 30, 31);
    bd = campo("Base de Datos:", gBD, 30, 31);
    servidor = campo("Servidor:", gServidor, 50, 51);
    puerto = campo("Puerto:", gPuerto, 5, 6);
    soloNumeros(puerto, Numero::Entero);

    Bind(wxEVT_TOOL, &dlgPreferencias::OnGuardar, this, kIdGuardar);
    teclasDialogo(this, false);   // Escape closes without saving

    Layout();
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Centre(wxBOTH);
}

dlgPreferencias::~dlgPreferencias() = default;

void dlgPreferencias::OnGuardar(wxCommandEvent&) {
    // The globals hold ISO-8859-1 text, so the boxes are converted here and the other way in the
    // constructor. An empty box empties its setting.
    gSucursal = toLatin1(sucursal->GetValue());
    gBD = toLatin1(bd->GetValue());
    gServidor = toLatin1(servidor->GetValue());
    gPuerto = toLatin1(puerto->GetValue());

    std::printf("Guardando Paametros\n Suc = %s\n gBD = %s\n Serv= %s\n Port= %s\n", to7Bit(gSucursal).c_str(),
                to7Bit(gBD).c_str(), to7Bit(gServidor).c_str(), to7Bit(gPuerto).c_str());
    std::fflush(stdout);

    // Takes no arguments, so the globals must already hold the new values when it runs.
    GuardarConfiguracionLogin();

    Close(true);
}
