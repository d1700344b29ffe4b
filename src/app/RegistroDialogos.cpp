// The menu commands of every business area that is built, each given its dialog. Part of the
// executable only: the areas' libraries sit above the application's library.
#include "Comandos.h"
#include "dlgConexionesActivasGrid.h"
#include "dlgRActUsuario.h"

namespace {

struct RegistroDialogos {
    RegistroDialogos() {
        // Each area adds its commands here: RegistrarDialogo(<command id>, AbrirModal<dlgX>);
        // Administration
        RegistrarDialogo(4, AbrirModal<dlgConexionesActivasGrid>);
        RegistrarDialogo(8, AbrirModal<dlgRActUsuario>);
    }
} registro;

}  // namespace
