#include "dlgPideAutorizacion.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "Valores.h"

dlgPideAutorizacion::dlgPideAutorizacion(wxWindow* parent, const wxString& porQue)
    : wxDialog(parent, wxID_ANY, "Autorizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    gAutorizacionID = 0;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND);
    if (!porQue.empty()) {
        // What needs the key, so that the supervisor knows what is authorised.
        motivo = new wxStaticText(this, wxID_ANY, porQue);
        sizer->Add(motivo, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    }
    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    marco.etiqueta("Clave Autorización:");
    clave = new wxTextCtrl(marco.caja(), kIdClave, "", wxDefaultPosition, wxSize(120, -1));
    marco.agrega(clave);
    marco.filaVacia();
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    Bind(wxEVT_TOOL, &dlgPideAutorizacion::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaAutorizaciones); }, kIdAyuda);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});
    clave->SetFocus();
}

void dlgPideAutorizacion::OnGuardar(wxCommandEvent&) {
    // The key as typed: the server decides whether it matches. It shows no key to a user who does
    // not grant them, so the key kept for the operation is the one typed, as the server reads it.
    leerSinError(sqlf("SELECT * from sautorizacion('%s');", q(toLatin1(clave->GetValue())).c_str()));
    if (gResultado.rows() > 0 && gResultado.intValue(0, 8) == 0) {
        autorizacion.autorizacionid = static_cast<long>(gResultado.longValue(0, 0));
        wxString tecleada = clave->GetValue();
        autorizacion.clave = cutToWidth(MayusculasAZ(toLatin1(tecleada.Trim(true).Trim(false))), Autorizacion::kClave);
        gAutorizacionID = static_cast<int>(autorizacion.autorizacionid);
        Trazar("AutorizacionID", autorizacion.autorizacionid);
        Close();
        return;
    }
    muestraError(nullptr, "No existe clave de autorización, Verifique !!!");
}
