/*
 * Keeps one record's editing dialog from losing typed values and carries out its save. As the
 * dialog is initialised, the values in its fields are taken as a flat list of strings; on closing,
 * a second list is taken and compared with it. A save checks the fields, moves them into the
 * record, asks and writes, stopping at the first step that declines or throws. A finished write
 * sets a flag that keeps the closing question quiet.
 */
#include "DialogoEditor.h"

#include "Anchos.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "Ayuda.h"
#include "CampoFecha.h"
#include "Imagenes.h"

namespace {

// What every field a user can change shows, in the order of the windows.
void valoresDe(const wxWindow* ventana, std::vector<wxString>& valores) {
    // Values carry no field name and are compared by position, so a field added or removed after
    // the first reading counts as a change.
    for (const wxWindow* w : ventana->GetChildren()) {
        if (w->IsTopLevel()) continue;   // a dialog of its own is not this editor's field
        if (auto* f = wxDynamicCast(w, wxDatePickerCtrl)) {
            const wxDateTime d = f->GetValue();
            // An invalid date still adds an empty string, so the values after it keep their
            // positions.
            valores.push_back(d.IsValid() ? d.FormatISODate() : wxString());
            continue;   // its inner text is the same date
        }
        // This also matches wxOwnerDrawnComboBox, which derives from wxComboCtrl; not descending
        // keeps its inner text field from being listed twice.
        if (auto* c = wxDynamicCast(w, wxComboCtrl)) {
            valores.push_back(c->GetValue());
            continue;
        }
        // A choice gives text and position, as in "A|2", so two entries with the same text still
        // differ.
        if (auto* t = wxDynamicCast(w, wxTextCtrl))
            valores.push_back(t->GetValue());
        else if (auto* k = wxDynamicCast(w, wxCheckBox))
            valores.push_back(k->GetValue() ? "1" : "0");
        else if (auto* r = wxDynamicCast(w, wxRadioButton))
            valores.push_back(r->GetValue() ? "1" : "0");
        else if (auto* e = wxDynamicCast(w, wxChoice))
            valores.push_back(e->GetStringSelection() + "|" + wxString::Format("%i", e->GetSelection()));
        else if (auto* l = wxDynamicCast(w, wxListBox))
            valores.push_back(wxString::Format("%i", l->GetSelection()));
        else if (auto* n = wxDynamicCast(w, wxSpinCtrl))
            valores.push_back(wxString::Format("%i", n->GetValue()));
        else if (auto* g = wxDynamicCast(w, wxGrid)) {
            // The size goes first: a 2x3 and a 3x2 grid holding the same six texts must not
            // compare equal.
            valores.push_back(wxString::Format("%ix%i", g->GetNumberRows(), g->GetNumberCols()));
            for (int i = 0; i < g->GetNumberRows(); ++i)
                for (int j = 0; j < g->GetNumberCols(); ++j) valores.push_back(g->GetCellValue(i, j));
            // The grid's inner windows, an open cell editor among them, are not fields of their
            // own.
            continue;
        }
        valoresDe(w, valores);
    }
}

}  // namespace

std::vector<wxString> ValoresCampos(const wxWindow* ventana) {
    std::vector<wxString> valores;
    valoresDe(ventana, valores);
    return valores;
}

DialogoEditor::DialogoEditor(wxWindow* parent, const Descripcion& d)
    : wxDialog(parent, wxID_ANY, d.titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cuerpo_(new wxBoxSizer(wxVERTICAL)), seccion_(d.seccion), pregunta_(d.pregunta), avisaExito_(d.avisaExito) {
    // The dialog owns the sizer from here on; cuerpo_ merely points to it.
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
    ajustaAlMostrar(this);
    Bind(wxEVT_INIT_DIALOG, &DialogoEditor::OnInicio, this);
    Bind(wxEVT_CLOSE_WINDOW, &DialogoEditor::OnCerrar, this);
}

// A field that code fills after this event counts as the user's change, so the record has to be
// loaded before the dialog is shown.
void DialogoEditor::OnInicio(wxInitDialogEvent& event) {
    // Shown: the record is in the controls; what differs from here on is the user's.
    alMostrar_.clear();
    valoresDe(this, alMostrar_);
    mostrado_ = true;
    event.Skip();
}

// The fields are read afresh, so a value typed and then put back is no change.
bool DialogoEditor::HayCambiosSinGuardar() const {
    if (!mostrado_ || guardado_) return false;
    std::vector<wxString> ahora;
    valoresDe(this, ahora);
    return ahora != alMostrar_;
}

void DialogoEditor::OnCerrar(wxCloseEvent& event) {
    // A close that cannot be vetoed goes ahead without a question.
    if (event.CanVeto() && HayCambiosSinGuardar() &&
        !preguntaSi(this, L"Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?", "Pregunta", true)) {
        event.Veto();
        return;
    }
    // Skipping hands the event to wxDialog's own handler, which does the closing.
    event.Skip();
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
        // This comes first because HayCambios and Validar judge the record, not the controls;
        // after a "no" to the question the record keeps what was stored here.
        ControlesAModelo();
        if (!HayCambios()) return;
        Validar();
        if (!preguntaSi(this, pregunta_)) return;
        Escribir();
        // Set only once Escribir has returned, and before Close, whose handler would otherwise ask
        // about unsaved changes.
        guardado_ = true;
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    if (avisaExito_) avisaRegistroExitoso(this);
    Close();
}

void DialogoEditor::OnAyuda(wxCommandEvent&) { MostrarAyuda(seccion_); }
