/*
 * Moves bank movements between memory and the server's functions. AddNew and Update share the list
 * built by argumentos and return without sending anything unless modified is set. Statements that
 * change data run between beginTransaction and commitTransaction, and answers arrive in the shared
 * gResultado, which must be read before it is cleared. Cancel and SetConciliado act on a movement
 * id passed in and leave records in memory as they were.
 */
#include "MoviBanco.h"

#include <cstdio>

void MoviBanco::Clear() {
    id = columna1 = columna2 = columna3 = columna5 = 0;
    periodo = poliza = chequera = movCargo = movAbono = 0;
    columna12 = columna13 = columna14 = 0;
    serie.clear();
    fecha = Fecha(1900, 1, 1);
    columna15.clear();
    noDocumento.clear();
    beneficiario.clear();
    tipo.clear();
    modified = false;
    isNew = false;
}

// The reads name no column, so their order is the order of the row; a read added or moved in the
// middle shifts every field after it.
void MoviBanco::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    columna1 = f.entero();
    columna2 = f.entero();
    columna3 = f.entero();
    serie = f.texto(kSerie);
    columna5 = f.entero();
    fecha = f.fecha();
    periodo = f.entero();
    poliza = f.entero();
    chequera = f.entero();
    movCargo = f.entero();
    movAbono = f.entero();
    columna12 = f.entero();
    columna13 = f.entero();
    columna14 = f.entero();
    columna15 = f.texto(kReferencia);
    noDocumento = f.texto(kNoDocumento);
    beneficiario = f.texto(kBeneficiario);
    tipo = f.texto(kTipo);
    modified = isNew = false;
}

// The fifteen values the insert sends and the update sends after the id.
std::string MoviBanco::argumentos() const {
    // Both server functions rely on this order. columna12 to columna14 are left out, so changing
    // them in memory saves nothing. The casts match each %li, which needs a long.
    return sqlf("%li,%li,%li,'%s',%li,cast('%s' as date),%li,%i,%li,%li,%li,'%s','%s','%s','%s'",
                static_cast<long>(columna1), static_cast<long>(columna2), static_cast<long>(columna3),
                q(serie).c_str(), static_cast<long>(columna5), fecha.textoBD().c_str(), static_cast<long>(periodo),
                poliza, static_cast<long>(chequera), static_cast<long>(movCargo), static_cast<long>(movAbono),
                q(columna15).c_str(), q(noDocumento).c_str(), q(beneficiario).c_str(), q(tipo).c_str());
}

// No validation: the server refuses what does not stand.
void MoviBanco::AddNew() {
    std::printf("AddNew movibanco\n");
    if (!modified) return;
    beginTransaction();
    ejecutar("select * from imovibanco(" + argumentos() + ");", "query ");
    // Without a row, id keeps the value it had before the insert.
    if (gResultado.rows() > 0) {
        id = static_cast<int>(gResultado.longValue(0, 0));
        std::printf("MovimientoID === %i\n", id);
    }
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void MoviBanco::Update() {
    if (!modified) return;
    beginTransaction();
    ejecutar(sqlf("select * from umovibanco(%li,", static_cast<long>(id)) + argumentos() + ");", "query ");
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void MoviBanco::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM smovibanco(%li);", static_cast<long>(id)); },
                        [this](int fila) { FromRow(fila); });
}

void MoviBanco::NextCheque(int chequeraId) {
    if (chequeraId < 1) return;
    ejecutar(sqlf("select * from fchequesiguiente(%i);", chequeraId), "query ");
    // Six digits are a minimum: 42 gives CH-000042, while 1234567 gives CH-1234567, still within
    // kNoDocumento. The field is assigned directly, so a record with no other change is still
    // skipped by AddNew.
    noDocumento = sqlf("CH-%06li", static_cast<long>(gResultado.longValue(0, 0)));
    std::printf("%s\n", noDocumento.c_str());
    gResultado.clear();
}

void MoviBanco::Cancel(long movimiento) {
    // An id below 1 means no movement, and nothing is sent.
    if (movimiento < 1) return;
    beginTransaction();
    ejecutar(sqlf("select * from pcancelamovibanco(%li);", movimiento), "query ");
    std::printf("Movimiento Cancelado\n");
    gResultado.clear();
    commitTransaction();
}

void MoviBanco::SetConciliado(long movimiento, int marca) {
    if (movimiento < 1) return;
    beginTransaction();
    ejecutar(sqlf("select * from uconciliado(%li,%i);", movimiento, marca), "query ");
    gResultado.clear();
    commitTransaction();
}
