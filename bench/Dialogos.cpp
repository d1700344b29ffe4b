/*
 * Sets up the process so that report dialogs can run unattended: a temporary working directory, an
 * opener that does nothing, and the session's globals reduced to one branch. It should run before
 * the dialogs are built or write files.
 */
#include "Dialogos.h"

#include <unistd.h>

#include <wx/grid.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Archivos.h"
#include "Caches.h"
#include "Sesion.h"

namespace bench {

void preparaDialogos(const char* programa, int sucursal, const std::string& nombre) {
    std::string plantilla = std::string("/tmp/") + programa + ".XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> ruta(plantilla.begin(), plantilla.end());
    ruta.push_back('\0');
    const char* carpeta = mkdtemp(ruta.data());
    if (carpeta == nullptr || chdir(carpeta) != 0) throw std::runtime_error("no se pudo crear la carpeta de los archivos");
    // Static because the atexit handler can capture nothing and runs long after this function has
    // returned.
    static std::string creada;
    creada = carpeta;
    std::atexit([] {
        std::error_code ignorado;
        std::filesystem::remove_all(creada, ignorado);
    });
    setAbridorArchivos([](const wxString&) { return true; });
    gSucursalID = sucursal;
    gNombreSucursal = nombre;
    Sucursal rama;
    rama.id = sucursal;
    rama.nombre = nombre;
    gMapSucursales = {{sucursal, rama}};
}

int filaDeId(const wxGrid* grid, const std::string& id, const std::string& error) {
    for (int i = 0; i < grid->GetNumberRows(); ++i)
        if (grid->GetCellValue(i, 0) == wxString(id)) return i;
    throw std::runtime_error(error);
}

}  // namespace bench
