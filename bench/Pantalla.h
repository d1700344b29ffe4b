// The toolkit for the benchmarks that fill real dialogs: started on the X server of the session,
// or on a virtual one when there is none (the program runs itself again under xvfb-run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"

namespace bench {

class Pantalla {
public:
    // Without a display this does not return: the process becomes its own run under xvfb-run
    // (or exits with 1 when xvfb-run cannot start). `ok()` tells whether the toolkit started.
    Pantalla(int argc, char** argv, const char* programa);
    ~Pantalla();
    Pantalla(const Pantalla&) = delete;
    Pantalla& operator=(const Pantalla&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The whole main of a benchmark of dialogs over GRANDE: the toolkit, the superuser's connection,
// GRANDE's id and schema handed to `medir`, and the table of its rows when it returns 0.
using MedirGrande =
    std::function<int(Directo& superusuario, int sucursal, const std::string& esquema, std::vector<Fila>& filas)>;
int principalGrande(int argc, char** argv, const char* programa, const MedirGrande& medir);

}  // namespace bench
