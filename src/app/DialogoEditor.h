// The editor shape: a toolbar with its save tool (F10) under which the editor lays out its
// fields, F1 for its help section, a model → controls and controls → model pair, and one save:
// the controls into the record, nothing when nothing changed, the record's rules, the question,
// the write (which keeps the cache), "Registro Exitoso" and close. A refusal at any step rolls
// back the transaction and shows the server's or the rule's text; the editor stays open.
// Closing it (Escape, the close box) with fields changed since it was shown asks first.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "Forma.h"

class DialogoEditor : public wxDialog {
public:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    // Whether a field differs from what it showed when the editor was shown (false before that
    // and once saved).
    bool HayCambiosSinGuardar() const;

protected:
    struct Descripcion {
        wxString titulo;
        int idGuardar;
        int idAyuda;      // -1: no help key (an editor without a help section)
        int seccion;
        wxString caption = " F10-Guardar";
        wxString ayuda = " Guardar";
        wxString pregunta = "Registrar ?";   // the question before the write
        bool avisaExito = true;              // "Registro Exitoso" before closing
    };

    explicit DialogoEditor(wxWindow* parent, const Descripcion& d);

    // The sizer under the toolbar, where the editor adds its frames.
    wxBoxSizer* cuerpo() const { return cuerpo_; }
    // Fits and centres the dialog and gives `foco` the focus; the editor's constructor ends here.
    void termina(wxWindow* foco);

    // The record's values into the controls (the editor calls it when it has a record).
    virtual void ModeloAControles() {}
    // The controls into the record; a text that breaks a rule throws ErrorZafre.
    virtual void ControlesAModelo() {}
    // Whether the save has something to write.
    virtual bool HayCambios() const { return true; }
    // The record's own rules (its Validate); throws ErrorZafre with the rule's text.
    virtual void Validar() {}
    // Writes the record on the server and keeps the cache; throws ErrorZafre when refused.
    virtual void Escribir() = 0;

private:
    void OnInicio(wxInitDialogEvent& event);
    void OnCerrar(wxCloseEvent& event);

    wxBoxSizer* cuerpo_;
    int seccion_;
    wxString pregunta_;
    bool avisaExito_;
    std::vector<wxString> alMostrar_;   // the fields' values when the editor was shown
    bool mostrado_ = false;
    bool guardado_ = false;
};

// What every field a user can change under `ventana` shows, in the order of the windows (a grid:
// its size and every cell). A dialog that keeps a record without the editor shape compares it
// with what it showed to know whether closing it would lose what was typed.
std::vector<wxString> ValoresCampos(const wxWindow* ventana);

// An editor of a catalogue written to every branch or, with " Solo en BD local", only to the
// session's (colonias, municipalities): its ids, its name field and that check.
class EditorCatalogo : public DialogoEditor {
public:
    enum { kIdGuardar = 10005, kIdCampo = 10006, kIdAyuda = 10007, kIdSoloLocal = 10008 };

    wxTextCtrl* nombre = nullptr;
    wxCheckBox* soloLocal = nullptr;

protected:
    EditorCatalogo(wxWindow* parent, const wxString& titulo, int seccion)
        : DialogoEditor(parent, {titulo, kIdGuardar, kIdAyuda, seccion}) {}
};

// A record that knows whether it is new: added or updated, then kept in its cache and count.
template <class R, class M>
void escribeRegistro(R& registro, M& mapa, int& cuenta) {
    const bool nuevo = registro.isNew;
    if (nuevo)
        registro.AddNew();
    else
        registro.Update();
    guardaEnCache(mapa, cuenta, registro, nuevo);
}

// A catalogue record written to every branch or, when `soloLocal`, to the session's branch only.
template <class R, class M>
void escribeGemelo(R& registro, M& mapa, int& cuenta, bool soloLocal) {
    const bool nuevo = registro.isNew;
    if (nuevo)
        soloLocal ? registro.AddNewLocal() : registro.AddNew();
    else
        soloLocal ? registro.UpdateLocal() : registro.Update();
    guardaEnCache(mapa, cuenta, registro, nuevo);
}
