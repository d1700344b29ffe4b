// The menu commands of every business area that is built, each given its dialog. Part of the
// executable only: the areas' libraries sit above the application's library.
#include "Comandos.h"

namespace {

struct RegistroDialogos {
    RegistroDialogos() {
        // Each area adds its commands here: RegistrarDialogo(<command id>, AbrirModal<dlgX>);
    }
} registro;

}  // namespace
