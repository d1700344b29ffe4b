// The branch editor: name, legal data, address, the connection data of the branch's database and
// its operating parameters. Opened by the branch list with the branch's position in the branch
// cache (-1 for a new branch); a save writes the branch, updates the cache and closes the editor.
#pragma once

#include "CascadaDomicilio.h"
#include "DialogoEditor.h"
#include "Sucursal.h"

// F10 saves only when something changed.
class dlgSucursal : public DialogoEditor, public CascadaDomicilio {
public:
    dlgSucursal(wxWindow* parent, int posicion);
    ~dlgSucursal() override;

    void OnRegion(wxCommandEvent& event);

    enum { kIdCodigoPostal = 10004, kIdColonia = 10006, kIdMunicipio = 10007, kIdEstado = 10008, kIdRegion = 10009,
           kIdAyuda = 10010, kIdGuardar = 10011 };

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

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    // A new branch always goes to its rules, so an empty form hears what it lacks.
    bool HayCambios() const override { return sucursal.modified || sucursal.isNew; }
    void Validar() override { sucursal.Validate(); }
    void Escribir() override;
};
