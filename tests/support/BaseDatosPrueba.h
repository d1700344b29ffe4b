// What tests need of the throwaway server that scripts/test starts: its address (from the
// environment scripts/test exports), a connection as the test user through the session layer,
// and an administrator connection for fixtures.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace prueba {

std::string env(const char* nombre);

// Connects gConexion as the system's test user; search_path = public, <branch>[, extra].
void conectarUsuario(const std::string& rutaExtra = "");

// Runs SQL (UTF-8, as the sources) as the cluster's superuser over the Unix socket; throws on failure.
// Returns the first cell of the last result ("" when none).
std::string admin(const std::string& sql);

// A throwaway branch of a test, registered in the branch table under `id` (named by its number),
// whose books the demo branch's schema keeps beside its own: the server refuses a branch id the
// table does not hold. Kept if already there. A branch's key is its schema's name in capitals, so
// each takes that name with blanks of its own around it (the schema lookup trims them).
void registrarSucursal(int id);
// Removes it again once the test has removed what it wrote for it (left in place while in use).
void quitarSucursal(int id);

// Captures what the session layer writes to standard output.
class CapturaSalida {
public:
    CapturaSalida();
    ~CapturaSalida();
    std::string texto();   // what was written so far (stops the capture)
private:
    int guardado_ = -1;
    int tmp_ = -1;
    bool activa_ = false;
};

}  // namespace prueba
