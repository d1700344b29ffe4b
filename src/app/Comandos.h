// The permission-checked commands of the main menu: for each command id, the module number the
// permission check asks for and the function that opens its dialog.
#pragma once

#include <wx/window.h>

#include <vector>

// Builds the command's dialog on the stack with the main window as parent, shows it modally and
// destroys it. The modal result is not read.
using AbreDialogo = void (*)(wxWindow* padre);

template <class Dialogo>
void AbrirModal(wxWindow* padre) {
    Dialogo dlg(padre);
    dlg.ShowModal();
}

struct Comando {
    int id;             // menu command id
    int modulo;         // module of the permission check
    AbreDialogo abre;   // null: a granted check answers "Opción no habilitada"
};

// Every permission-checked command, in id order (ids 2 to 80).
const std::vector<Comando>& Comandos();
// Gives a command its dialog; false for an id that is not a permission-checked command.
bool RegistrarDialogo(int id, AbreDialogo abre);
// The command of a menu id, or null.
const Comando* BuscarComando(int id);
