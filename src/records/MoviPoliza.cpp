/*
 * Holds the shared list of voucher lines and builds the insert, update and delete statement of a
 * line. Insert and update hand Validate to their helper as a callback, and Validate looks the
 * account up in the cached catalogue gMapCatalogo. Poliza walks gMapMoviPoliza when it saves,
 * stamps its id on the lines it writes and calls the writers here.
 */
#include "MoviPoliza.h"

#include "Catalogo.h"

ListaHijos<MoviPoliza> gMapMoviPoliza;

namespace {
// Trims both ends: " 1101 " has ini 1 and last character 4, so 4 characters are kept. Blank text
// returns early, because substr would throw on npos.
std::string sinBlancos(const std::string& t) {
    const size_t ini = t.find_first_not_of(" \t\r\n");
    if (ini == std::string::npos) return {};
    return t.substr(ini, t.find_last_not_of(" \t\r\n") - ini + 1);
}
}  // namespace

void MoviPoliza::Clear() {
    id = sucursal = periodo = poliza = columna9 = 0;
    cuenta.clear();
    cargo = abono = 0.0;
    referencia.clear();
    concepto.clear();
    modified = false;
    // A cleared line counts as new, so the voucher's Update inserts it; FromRow marks a loaded
    // line as stored.
    isNew = true;
    deleted = false;
}

void MoviPoliza::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    periodo = f.entero();
    poliza = f.entero();
    cuenta = f.texto(kCuenta);
    cargo = f.dinero();
    abono = f.dinero();
    referencia = f.texto(kReferencia);
    concepto = f.texto(kConcepto);
    columna9 = f.entero();
    modified = isNew = deleted = false;
}

bool MoviPoliza::Validate() const {
    if (sucursal <= 0) throw ErrorZafre("No ha especificado la sucursal !");
    if (cuenta.empty()) throw ErrorZafre("No ha especificado la cuenta");
    // Exactly one side may carry an amount: 100 and 0 pass, 100 and 50 or 0 and 0 are refused.
    if (cargo != 0 && abono != 0) throw ErrorZafre("No puede registrar cargo y abono en un solo movimiento");
    if (cargo == 0 && abono == 0) throw ErrorZafre(l1("No ha especificado la cantidad del cargo ó abono"));
    // Only a posting account of the cache takes lines; an account the cache lacks is left to the server.
    const std::string buscada = sinBlancos(cuenta);
    for (const auto& par : gMapCatalogo) {
        // Both sides are trimmed, so padding does not hide a match; the first match decides.
        if (sinBlancos(par.second.cuenta) != buscada) continue;
        if (par.second.afectable == 1) return true;
        throw ErrorZafre("La cuenta no es afectable.\nDebe seleccionar una cuenta afectable.");
    }
    return true;
}

void MoviPoliza::AddNew() {
    insertarRegistro(*this, [this] { Validate(); }, [this] {
        return sqlf("select imovipoliza(%i, %i,  %li, '%s', %f, %f, '%s', '%s', %li );", sucursal, periodo,
                    static_cast<long>(poliza), q(cuenta).c_str(), cargo, abono, q(referencia).c_str(),
                    q(concepto).c_str(), static_cast<long>(columna9));
    }, &id);
}

void MoviPoliza::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        return sqlf("select umovipoliza(%li, %i, %i,  %li, '%s', %f, %f, '%s', '%s', %i );", static_cast<long>(id),
                    sucursal, periodo, static_cast<long>(poliza), q(cuenta).c_str(), cargo, abono,
                    q(referencia).c_str(), q(concepto).c_str(), columna9);
    });
}

void MoviPoliza::Delete() {
    borrarRegistro(id, [this] { return sqlf("SELECT * from dmovipoliza(%li);", static_cast<long>(id)); });
}
