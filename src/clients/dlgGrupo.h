// "Grupo": a borrower group's branch, name and payment hour, and its numbered members (added
// through the client search, taken out by unticking "Estatus"). The group and all its members are
// written in one transaction: a refused member leaves nothing half-written.
#pragma once

#include <vector>

#include "DialogoEditor.h"
#include "Grupo.h"

class wxGrid;
class wxOwnerDrawnComboBox;

class dlgGrupo : public DialogoEditor {
public:
    dlgGrupo(wxWindow* parent, int grupoId);

    enum { kIdGuardar = 10005, kIdNuevo = 10006, kIdCampo = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };

    Grupo grupo;
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* nombre = nullptr;
    wxTextCtrl* horaPago = nullptr;
    wxGrid* grid = nullptr;

    void OnNuevoIntegrante(wxCommandEvent& event);
    // Appends a member row: id 0, the next number, key, name, active.
    void AgregaIntegrante(const wxString& clave, const wxString& nombreCompleto);

protected:
    void ControlesAModelo() override;
    // A group without members is refused here, before "Registrar ?" (the server refuses it too).
    void Validar() override;
    void Escribir() override;

private:
    void LlenaIntegrantes();
    void PonFila(int r, const std::vector<wxString>& celdas);
};

// The id of the client with a key (fbuscaclienteid); a key nobody has is refused by name.
int clienteDeClave(const std::string& clave);
