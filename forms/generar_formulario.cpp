// Writes a PDF form template from its definition: generar_formulario def.def salida.pdf
#include <fstream>
#include <iostream>

#include "Formularios.h"

// Returns 2 for wrong usage and 1 for a failed read or write. The definition is parsed completely
// before escribir starts, so a bad line leaves the output file untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: generar_formulario definicion.def plantilla.pdf\n";
        return 2;
    }
    std::ifstream entrada(argv[1]);
    if (!entrada) {
        std::cerr << "no se pudo leer " << argv[1] << "\n";
        return 1;
    }
    try {
        formularios::escribir(formularios::leer(entrada), argv[2]);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
