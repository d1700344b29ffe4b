// The guarantor editor of a loan: one entry of gMapAvales (a new one with -1), edited on a copy
// over four pages ("Aval", "Domicilio", "Trabajo", "Observaciones"). The save puts the copy
// back under its key (a new one under the number of entries) and marks the loan modified; the
// guarantor reaches the server with the loan's own save. No help section.
#pragma once

#include "Aval.h"
#include "DialogoEditor.h"

class Prestamo;
class wxCheckBox;
class wxOwnerDrawnComboBox;

class dlgAval : public DialogoEditor {
public:
    dlgAval(wxWindow* parent, Prestamo& prestamo, int clave);
    ~dlgAval() override;

    enum { kIdEtiqueta = 1000, kIdCampo = 1001, kIdGuardar = 1002, kIdTipoVivienda = 1004, kIdEmpresa = 1005,
           kIdBuscaCliente = 1006 };

    void OnBuscaCliente(wxCommandEvent& event);

    Aval aval;   // the working copy

    wxTextCtrl *claveCliente, *nombre, *paterno, *materno, *parentesco, *nombreAdicional, *paternoAdicional,
        *maternoAdicional;
    wxTextCtrl *calle, *noExterior, *noInterior, *entreCalles, *referencia, *telefonoCasa, *horarioDomicilio, *celular,
        *telefonoRecados;
    wxOwnerDrawnComboBox* tipoVivienda;
    wxCheckBox *tieneTrabajo, *negocioPropio;
    wxOwnerDrawnComboBox* empresa;
    wxTextCtrl *telefonoTrabajo, *horarioTrabajo, *ingreso, *ingresoExtra, *gasto;
    wxTextCtrl* observaciones;

protected:
    void ControlesAModelo() override;
    void Escribir() override;

private:
    // Fills the six name fields from the client of a key (empty when no client has it).
    void ponNombresDe(const std::string& clave);

    Prestamo& prestamo_;
    int clave_;
    bool edicion_ = false;
};
