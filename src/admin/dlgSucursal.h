// The branch editor: name, legal data, address, the connection data of the branch's database and
// its operating parameters. Opened by the branch list with the branch's position in the branch
// cache (-1 for a new branch); a save writes the branch, updates the cache and closes the editor.
#pragma once

#include <wx/dialog.h>

#include "Sucursal.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgSucursal : public wxDialog {
public:
    dlgSucursal(wxWindow* parent, int posicion);
    ~dlgSucursal() override;

    // F10: the form into the record; when something changed and it is valid, "Registrar ?";
    // on Yes the branch is written, the cache updated, "Registro Exitoso" shown and the editor closed.
    void OnGuardar(wxCommandEvent& event);
    // The address selectors cascade: a state lists its municipalities, a municipality its
    // colonias; a colonia gives the postal code.
    void OnEstado(wxCommandEvent& event);
    void OnMunicipio(wxCommandEvent& event);
    void OnColonia(wxCommandEvent& event);
    void OnRegion(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum {
        kIdCodigoPostal = 10004,
        kIdColonia = 10006,
        kIdMunicipio = 10007,
        kIdEstado = 10008,
        kIdRegion = 10009,
        kIdAyuda = 10010,
        kIdGuardar = 10011,
    };

    Sucursal sucursal;

    // Page "Generales".
    wxTextCtrl* nombre;
    wxTextCtrl* razonSocial;
    wxTextCtrl* rfc;
    wxTextCtrl* gerente;
    wxTextCtrl* contador;
    wxTextCtrl* calle;
    wxTextCtrl* noExterior;
    wxTextCtrl* noInterior;
    wxOwnerDrawnComboBox* colonia;
    wxOwnerDrawnComboBox* municipio;
    wxOwnerDrawnComboBox* estado;
    wxTextCtrl* cp;
    wxOwnerDrawnComboBox* region;
    // Page "Parámetros".
    wxTextCtrl* homoclave;
    wxTextCtrl* host;
    wxTextCtrl* baseDatos;
    wxTextCtrl* esquema;
    wxTextCtrl* nivelOperaciones;
    wxTextCtrl* nivelPrudencial;
    wxTextCtrl* tasaIVA;
    wxTextCtrl* tasaISR;
    wxTextCtrl* exentoISR;
    wxTextCtrl* tasaIDE;
    wxTextCtrl* exentoIDE;
    wxTextCtrl* parteSocial;
    wxTextCtrl* leyendaRecibo;
    wxTextCtrl* retiroMaximo;

private:
    void CargaForma(int posicion);
};
