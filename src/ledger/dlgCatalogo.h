// "Cuenta": creates a ledger account or edits one, in every branch or, with " Solo en BD local",
// in the session's only, and keeps the account cache in step with what it saved. The number of an
// existing account is its key: it is shown read-only.
#pragma once

#include "Catalogo.h"
#include "DialogoEditor.h"

class wxCheckBox;

class dlgCatalogo : public DialogoEditor {
public:
    enum {
        kIdAcumula = 10005,
        kIdRubro = 10006,
        kIdNaturaleza = 10007,
        kIdTipo = 10008,
        kIdGuardar = 10009,
        kIdInactiva = 10010,
        kIdTexto = 10011,
        kIdAyuda = 10012,
        kIdBuscar = 10013,
        kIdSoloLocal = 10014,
        kIdEnterTeclado = 10015,
    };
    static constexpr int kNombreServidor = 100;   // the name's characters the server keeps

    // `posicion`: -1 a new account, else the account's position in the cache (key order).
    dlgCatalogo(wxWindow* parent, int posicion);

    void OnBuscar(wxCommandEvent& event);

    Catalogo catalogo;
    wxTextCtrl* cuenta = nullptr;
    wxOwnerDrawnComboBox* acumula = nullptr;
    wxTextCtrl* nombre = nullptr;
    wxOwnerDrawnComboBox* rubro = nullptr;
    wxOwnerDrawnComboBox* naturaleza = nullptr;
    wxOwnerDrawnComboBox* tipo = nullptr;
    wxCheckBox* inactiva = nullptr;
    wxCheckBox* soloLocal = nullptr;

protected:
    void ControlesAModelo() override;
    void Validar() override { catalogo.Validate(); }
    void Escribir() override;

private:
    // A coded field takes the position chosen in its selector.
    void eligeCodigo(wxOwnerDrawnComboBox* selector, int& campo);
};
