#include "DialogoEditor.h"

#include <wx/datectrl.h>

#include "Ayuda.h"
#include "CampoFecha.h"
#include "Imagenes.h"

DialogoEditor::DialogoEditor(wxWindow* parent, const Descripcion& d)
    : wxDialog(parent, wxID_ANY, d.titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cuerpo_(new wxBoxSizer(wxVERTICAL)), seccion_(d.seccion), pregunta_(d.pregunta), avisaExito_(d.avisaExito) {
    SetSizer(cuerpo_);
    cuerpo_->Add(CrearBarra(this, {{d.idGuardar, d.caption, d.ayuda, guardar_xpm}}), 0, wxEXPAND, 0);
    Bind(wxEVT_TOOL, &DialogoEditor::OnGuardar, this, d.idGuardar);
    if (d.idAyuda >= 0) {
        Bind(wxEVT_MENU, &DialogoEditor::OnAyuda, this, d.idAyuda);
        poneTeclas(this, {{WXK_F10, d.idGuardar}, {WXK_F1, d.idAyuda}});
    } else {
        poneTeclas(this, {{WXK_F10, d.idGuardar}});
    }
    teclasDialogo(this);
}

void DialogoEditor::termina(wxWindow* foco) {
    cuerpo_->Fit(this);
    CentreOnScreen(wxBOTH);
    if (foco) foco->SetFocus();
}

void DialogoEditor::OnGuardar(wxCommandEvent&) {
    // A letter pasted into a number field is refused before anything is read.
    if (wxTextCtrl* campo = numeroInvalido(this)) {
        muestraError(this, L"Escriba sólo números en este campo");
        campo->SetFocus();
        return;
    }
    if (wxDatePickerCtrl* fecha = fechaInvalida(this)) {
        muestraError(this, MotivoFechaInvalida(fecha));
        fecha->SetFocus();
        return;
    }
    try {
        ControlesAModelo();
        if (!HayCambios()) return;
        Validar();
        if (!preguntaSi(this, pregunta_)) return;
        Escribir();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    if (avisaExito_) avisaRegistroExitoso(this);
    Close();
}

void DialogoEditor::OnAyuda(wxCommandEvent&) { MostrarAyuda(seccion_); }
