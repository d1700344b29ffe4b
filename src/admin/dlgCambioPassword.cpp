#include "dlgCambioPassword.h"

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

namespace {
const char* const kMascara = "********";
}

dlgCambioPassword::dlgCambioPassword(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"Cambio de contraseña", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdCambiar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer, 2, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
    marco.filaVacia();
    actual = marco.texto(L"Contraseña actual:", kIdCampo, 30, 36, wxTE_PASSWORD);
    nueva = marco.texto(L"Contraseña nueva:", kIdCampo, 30, 36, wxTE_PASSWORD);
    confirmacion = marco.texto(L"Contraseña nueva confirmación:", kIdCampo, 30, 36, wxTE_PASSWORD);

    Bind(wxEVT_TOOL, &dlgCambioPassword::OnCambiar, this, kIdCambiar);
    Bind(wxEVT_MENU, &dlgCambioPassword::OnAyuda, this, kIdAyuda);
    poneTeclas(this, {{WXK_F10, kIdCambiar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    actual->SetFocus();
}

dlgCambioPassword::~dlgCambioPassword() = default;

void dlgCambioPassword::OnCambiar(wxCommandEvent&) {
    if (!preguntaSi(this, "Registrar  ?")) return;
    try {
        const char* formato = "select * from ucambiopassword(%i, '%s', '%s', '%s', '%s');";
        const std::string serie = esc(gSerieUsuario);
        const std::string sql = sqlf(formato, gSucursalID, serie.c_str(), esc(toLatin1(actual->GetValue())).c_str(),
                                     esc(toLatin1(nueva->GetValue())).c_str(), esc(toLatin1(confirmacion->GetValue())).c_str());
        // The passwords never reach the trace.
        ejecutarTrazado(sql, sqlf(formato, gSucursalID, serie.c_str(), kMascara, kMascara, kMascara));
        gResultado.clear();
    } catch (const ErrorZafre& e) {
        // No transaction was opened: nothing to roll back.
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgCambioPassword::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaCambioPassword); }
