// The company editor: name and address of one company (employer), with the cascade of state,
// municipality and colonia selectors. Opened by the company list with the company's position in
// the company cache (-1 for a new company).
#pragma once

#include <wx/dialog.h>

#include "Empresa.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgEmpresa : public wxDialog {
public:
    dlgEmpresa(wxWindow* parent, int iRecord);
    ~dlgEmpresa() override;

    // F10: the texts in capitals into the record; when valid, "Registrar ?"; on Yes the company
    // is written, the cache updated, "Registro Exitoso" shown and the editor closed.
    void OnGuardar(wxCommandEvent& event);
    void OnEstado(wxCommandEvent& event);
    void OnMunicipio(wxCommandEvent& event);
    // A colonia gives the postal code, which cannot be typed.
    void OnColonia(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdColonia = 10006, kIdMunicipio = 10007, kIdEstado = 10008, kIdAyuda = 10009, kIdGuardar = 10010 };

    wxTextCtrl* nombre;
    wxTextCtrl* calle;
    wxTextCtrl* noExterior;
    wxTextCtrl* noInterior;
    wxTextCtrl* entreCalles;
    wxTextCtrl* referencia;
    wxTextCtrl* cp;
    wxOwnerDrawnComboBox* municipio;
    wxOwnerDrawnComboBox* colonia;
    wxOwnerDrawnComboBox* estado;
    Empresa empresa;
};
