/*
 * Moves a loan between its members and the server functions: FromRow takes a row in by position,
 * and valores turns the members back into the argument list that insert and update share. The
 * writers pass their checks, statement and child work as lambdas to the helpers in Registro.cpp,
 * which decide whether anything is sent and in what order. Guarantors, collateral and schedule
 * live in process-wide lists, not in the loan, so the lists must belong to the loan being saved.
 * Queries share gResultado, which has to be read before the next statement runs.
 */
#include "Prestamo.h"

#include <cstdio>

ListaHijos<Aval> gMapAvales;
ListaHijos<Garantia> gMapGarantias;
ListaHijos<Amortizacion> gMapAmortizaciones;

namespace {

// A parent update writes each entry by its flags: a removed saved entry is deleted, one added
// and removed is skipped, and any other gets the parent's id and is inserted when it has no id
// yet (whatever its flags say), or updated.
template <class H>
void escribeHijos(ListaHijos<H>& lista, int idPadre, int H::*padre, int H::*id) {
    for (auto& par : lista) {
        // Work goes on in a copy, and the entry is replaced only after its write returns, so a
        // write that throws leaves that entry's id and flags as they were.
        H copia = par.second;
        if (copia.deleted) {
            if (!copia.isNew) copia.Delete();
            continue;
        }
        // An entry holding 0 under loan 57 becomes 57 and counts as modified, because the shared
        // writers send nothing for an unmodified record.
        if (copia.*padre != idPadre) {
            copia.*padre = idPadre;
            copia.modified = true;
        }
        if (copia.*id < 1)
            copia.AddNew();
        else
            copia.Update();
        par.second = copia;
    }
}

void traza(const char* linea) {
    std::fputs(linea, stdout);
    std::fputc('\n', stdout);
}

}  // namespace

void Prestamo::Clear() {
    // The cast limits the reset to the column base, so a column added there is covered too, while
    // the scratch numbers keep their values.
    static_cast<PrestamoColumnas&>(*this) = PrestamoColumnas();
    modified = isNew = false;
}

// Each read advances one column, from 0 to 52, so a read added, dropped or moved here shifts all
// later members; the order must match the loan selects.
void Prestamo::FromRow(int fila) {
    LectorFila f(fila);
    prestamoid = f.entero();
    sucursalid = f.entero();
    producto = f.texto(kProducto);
    gestor = f.texto(kSerie);
    usuario = f.texto(kSerie);
    grupo = f.entero();
    integrante = f.entero();
    cliente = f.entero();
    estatus = f.entero();
    finalidad = f.entero();
    clasificacion = f.entero();
    condicionPago = f.entero();
    moneda = f.entero();
    contratoDispersion = f.entero();
    folioDispersion = f.largo();
    clave = f.texto(kClave);
    amortizacionesPagadas = f.entero();
    diasAtraso = f.entero();
    noAmortizaciones = f.entero();
    tasaNormal = f.dinero();
    tasaMoratoria = f.dinero();
    fechaEntrega = f.fecha();
    fechaVencimiento = f.fecha();
    fechaPrimerPago = f.fecha();
    fechaAutorizacion = f.fecha();
    fechaDispersion = f.fecha();
    fechaLiquidacion = f.fecha();
    expedienteCompleto = f.si();
    periodoDias = f.entero();
    meses = f.entero();
    diaPago = f.entero();
    quincenal = f.si();
    reciprocidad = f.dinero();
    saldoCapital = f.dinero();
    saldoPendiente = f.dinero();
    calificacionScoring = f.dinero();
    pagosGracia = f.entero();
    reestructura = f.si();
    claveOrigen = f.texto(kClaveOrigen);
    prestamoOrigen = f.entero();
    aplicaSeguro = f.si();
    observaciones = f.texto(kObservaciones);
    montoSeguro = f.dinero();
    ciclo = f.entero();
    calificacionBuro = f.entero();
    promotor = f.texto(kSerie);
    monto = f.dinero();
    fecha = f.fecha();
    noSolicitud = f.entero();
    tipoIntegrante = f.entero();
    articulo = f.texto(kArticulo);
    noSerie = f.texto(kArticulo);
    factura = f.texto(kArticulo);
    modified = isNew = false;
}

// Stops at the first missing field and throws, so false is never returned. The writers call it
// before opening the transaction, and only when the loan is modified.
bool Prestamo::Validate() const {
    if (grupo <= 0) throw ErrorZafre("No ha especificado el Grupo");
    if (producto.empty()) throw ErrorZafre("No ha especificado el Producto");
    if (estatus <= 0) throw ErrorZafre("No ha especificado el Estatus");
    if (promotor.empty()) throw ErrorZafre("No ha especificado el Promotor");
    if (gestor.empty()) throw ErrorZafre("No ha especificado el Gestor");
    if (finalidad <= 0) throw ErrorZafre("No ha especificado la Finalidad");
    if (condicionPago <= 0) throw ErrorZafre("No ha especificado la Condicion de Pago");
    return true;
}

std::string Prestamo::valores() const {
    // 41 of the 53 columns go out; prestamoid, sucursalid and the ten read-only columns stay
    // behind. The list ends with the closing parenthesis, so callers supply only the function name
    // and what precedes the values.
    return sqlf("'%s', '%s', '%s', %i, %li, %li, %i, %i, %i, %i, '%s', %i, %f, %f, '%s', '%s', '%s', %i, %i, %i, %i, "
                "%i, %f, %f, %i, %i, '%s', %i, %i, '%s', %f, %i, %i, '%s', %f, '%s', %li, %i, '%s', '%s', '%s' );",
                q(producto).c_str(), q(gestor).c_str(), q(usuario).c_str(), grupo, static_cast<long>(integrante),
                static_cast<long>(cliente), estatus, finalidad, condicionPago, moneda, q(clave).c_str(),
                noAmortizaciones, tasaNormal, tasaMoratoria, fechaEntrega.textoBD().c_str(),
                fechaVencimiento.textoBD().c_str(), fechaPrimerPago.textoBD().c_str(), expedienteCompleto ? 1 : 0,
                periodoDias, meses, diaPago, quincenal ? 1 : 0, reciprocidad, calificacionScoring, pagosGracia,
                reestructura ? 1 : 0, q(claveOrigen).c_str(), prestamoOrigen, aplicaSeguro ? 1 : 0,
                q(observaciones).c_str(), montoSeguro, ciclo, calificacionBuro, q(promotor).c_str(), monto,
                fecha.textoBD().c_str(), static_cast<long>(noSolicitud), tipoIntegrante, q(articulo).c_str(),
                q(noSerie).c_str(), q(factura).c_str());
}

void Prestamo::AddNew() {
    // prestamoid is passed by address and filled from the insert's result before the child lambda
    // runs, so the children are inserted under the new id.
    insertarRegistro(*this, [this] { Validate(); }, [this] { return "select iprestamo(" + valores(); }, &prestamoid,
                     [this] {
                         traza("Registrando Avales");
                         insertarHijos(gMapAvales, prestamoid, &Aval::prestamoid);
                         traza("Registrando Garantias");
                         insertarHijos(gMapGarantias, prestamoid, &Garantia::prestamoid);
                     });
}

void Prestamo::Update() {
    // The loan's own modified flag gates everything: while it is false, changes made only in the
    // child lists are not written.
    actualizarRegistro(
        *this, [this] { Validate(); },
        [this] { return sqlf("select uprestamo(%li, ", static_cast<long>(prestamoid)) + valores(); },
        [this] {
            escribeHijos(gMapAvales, prestamoid, &Aval::prestamoid, &Aval::avalid);
            escribeHijos(gMapGarantias, prestamoid, &Garantia::prestamoid, &Garantia::garantiaid);
        });
}

void Prestamo::Delete() {
    borrarRegistro(prestamoid, [this] { return sqlf("SELECT * from dprestamo(%i);", prestamoid); });
}

void Prestamo::recargaHijos() {
    recargarHijos(gMapAvales, prestamoid, sqlf("SELECT * FROM savales(%li);", static_cast<long>(prestamoid)));
    recargarHijos(gMapGarantias, prestamoid, sqlf("SELECT * FROM sgarantias(%li);", static_cast<long>(prestamoid)));
}

void Prestamo::Select() {
    seleccionarRegistro(
        *this, prestamoid, [this] { return sqlf("SELECT * FROM sprestamo(%li);", static_cast<long>(prestamoid)); },
        [this](int fila) { FromRow(fila); }, [this] { recargaHijos(); });
}

// FromRow sets prestamoid before recargaHijos runs, so the lists follow the loan found by key.
// When no row comes back, the lists keep their former contents.
void Prestamo::SelectByClave() {
    if (clave.empty()) return;
    seleccionarPor(*this, sqlf("SELECT * FROM sprestamo('%s');", q(clave).c_str()), [this](int fila) { FromRow(fila); },
                   [this] { recargaHijos(); });
}

void Prestamo::LoadAmortizaciones() {
    if (prestamoid < 1) return;
    recargarHijos(gMapAmortizaciones, prestamoid,
                  sqlf("SELECT * FROM samortizaciones(%li);", static_cast<long>(prestamoid)));
}

const std::string& Prestamo::NextClave() {
    ejecutar(sqlf("select fprestamosiguiente(%i, '%s');", sucursalid, q(producto).c_str()));
    // The key goes to the scratch member and not to clave, so drawing it does not mark the loan
    // modified. The returned reference shows a new value after the next call.
    claveSiguiente = cutToWidth(gResultado.value(0, 0), kClave);
    gResultado.clear();
    return claveSiguiente;
}

int Prestamo::NextNoSolicitud() {
    ejecutar(sqlf("select fnosolicitudprestamosiguiente(%i);", sucursalid));
    noSolicitudSiguiente = gResultado.intValue(0, 0);
    gResultado.clear();
    return noSolicitudSiguiente;
}
