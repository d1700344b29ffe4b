// The user editor: branch, linked client file, department, ledger account, login name and
// password, name, invoice number and series of one user, and on nine tabbed grids the user's
// permission for every module. Opened by the user list with the user's position in the user
// cache (-1 for a new user); a save writes the login role, the user and the permissions in one
// transaction, updates the cache and closes the editor.
//
// The server keeps no passwords, only their secrets: the password field of an existing user
// starts empty, and left empty it keeps the password the user has.
#pragma once

#include <string>

#include "DialogoEditor.h"
#include "Usuario.h"

class wxCheckBox;
class wxGrid;
class wxGridEvent;

// F10 closes without "Registro Exitoso" once the user is written.
class dlgUsuario : public DialogoEditor {
public:
    dlgUsuario(wxWindow* parent, int posicion);

    // Fills a permission grid with the modules of tab `grupo`: for a new user every module of the
    // module cache, ticked by default for `departamento` (or every department), each added to the
    // permission list; otherwise the user's permission list.
    void FillPermisoGrid(wxGrid* grid, bool nuevo, int grupo, int departamento);
    // Reads a grid's ticks back into the permission list.
    void ReadPermisoGrid(wxGrid* grid);
    // The key of the linked client file, or an empty key.
    void LoadClaveCliente(int cliente);
    // The password the server gives for the user (it keeps none: an empty text).
    void LoadPassword(const Usuario& u);

    void OnSucursal(wxCommandEvent& event);
    // Fills the nine grids again for the chosen department.
    void OnDepartamento(wxCommandEvent& event);
    void OnCuenta(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);
    // F3: a key the server knows stays; otherwise the client search gives one.
    void OnBuscarCliente(wxCommandEvent& event);

    enum { kIdSucursal = 10006, kIdDepartamento = 10007, kIdCuenta = 10008, kIdAyuda = 10009, kIdBuscar = 10010,
           kIdGuardar = 10011, kIdSoloLocal = 10012 };
    static constexpr int kPaginas = 9;
    static const int kGrupos[kPaginas];

    Usuario usuario;
    std::string claveCliente;
    std::string passwordGuardado;

    wxOwnerDrawnComboBox* sucursal;
    wxTextCtrl* clave;
    wxOwnerDrawnComboBox* departamento;
    wxOwnerDrawnComboBox* cuenta;
    wxTextCtrl* usuarioID;
    wxTextCtrl* password;
    wxTextCtrl* nombre;
    wxTextCtrl* factura;
    wxTextCtrl* serie;
    wxCheckBox* soloLocal;
    wxGrid* permisos[kPaginas];

protected:
    void ControlesAModelo() override;
    void Validar() override { usuario.Validate(!conservaPassword_); }
    void Escribir() override;

private:
    void CargaForma(int posicion);
    // An existing user whose password field is left empty keeps the password the user has.
    bool conservaPassword_ = false;
};
