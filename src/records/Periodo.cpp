/*
 * Opens and closes accounting periods on the server. Open and Close differ only in the function
 * name given to procesar, which discards the answer, so estatus in memory stays as it was.
 */
#include "Periodo.h"

void Periodo::Clear() {
    id = sucursal = ejercicio = periodo = estatus = 0;
    usuario.clear();
    fechaInicio = Fecha(1900, 1, 1);
    fechaFin = Fecha(1900, 1, 1);
    texto.clear();
    modified = false;
    isNew = false;
}

// No modified guard and no validation: the server decides.
void Periodo::procesar(const char* funcion) {
    beginTransaction();
    ejecutar(sqlf("select * from %s(%i, %i, %i, '%s');", funcion, sucursal, ejercicio, periodo, q(usuario).c_str()));
    gResultado.clear();
    commitTransaction();
    modified = false;
    isNew = false;
}

void Periodo::Open() { procesar("pabreperiodo"); }
void Periodo::Close() { procesar("pcierraperiodo"); }
