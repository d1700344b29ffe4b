// ZAFRE's executable. The main window and the login come with the application shell; until then
// the program reports its version and where the demo database listens.
#include <cstdio>

#include "Sesion.h"

int main() {
    std::printf("ZAFRE %s - Sistema de Gestión Financiera\n", gVersion.c_str());
    std::printf("La ventana principal aún no está construida; la base de datos demo está lista.\n");
    return 0;
}
