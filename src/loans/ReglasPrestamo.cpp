/*
 * Holds the rules for saving loans: plan dates, keys, server lookups and the writing of individual
 * and group applications. guardaPrestamoGrupal ties most of it together: it asks decideNumeracion
 * what happens to the keys, looks up each member's client and then writes one loan per member
 * inside a single transaction. The lookups return 0 when nothing is found. Saving also depends on
 * the global maps of guarantors and collateral, which are backed up for an individual loan and
 * emptied for each member of a group.
 */
#include "ReglasPrestamo.h"

#include <cctype>

#include "Forma.h"

// The first payment falls one period after delivery and maturity after all of them: 12 instalments
// of 30 days mature 360 days after delivery. Periods are plain days, not calendar months.
FechasPlan calculaFechas(const Fecha& entrega, int noAmortizaciones, int periodoDias) {
    return {entrega.AddDays(periodoDias * noAmortizaciones), entrega.AddDays(periodoDias)};
}

// A new application, or one that was in status 1, gets a new key when saved in status 2 and an
// empty one in the other statuses; an application that had already left status 1 keeps its key.
Numeracion decideNumeracion(bool esNuevo, int estatusInicial, int estatus) {
    if (esNuevo) return {true, estatus == 2 ? ClaveAlGuardar::Nueva : ClaveAlGuardar::Vacia};
    if (estatusInicial == 1) return {false, estatus == 2 ? ClaveAlGuardar::Nueva : ClaveAlGuardar::Vacia};
    return {false, ClaveAlGuardar::Conserva};
}

// A reference "ab12" and number "3" give "AB12-3". Without a reference there is no key at all,
// rather than one starting with a dash.
std::string claveIntegrante(const std::string& referencia, const std::string& numero) {
    if (referencia.empty()) return std::string();
    std::string clave = referencia + "-" + numero;
    // The cast to unsigned char is required because toupper is undefined for negative values,
    // which accented Latin-1 letters can be in a plain char.
    for (char& c : clave) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return clave;
}

int buscaClienteId(const std::string& clave) {
    if (clave.empty()) return 0;
    Trazar("Busca cliente -> " + clave);
    leerSinError(sqlf("select * from fbuscaclienteid('%s')", q(clave).c_str()));
    const int id = gResultado.rows() > 0 ? gResultado.intValue(0, 0) : 0;
    gResultado.clear();
    return id;
}

// Needs the client id from buscaClienteId, so that lookup has to run first.
int buscaIntegranteId(int grupo, int cliente) {
    if (grupo == 0) return 0;
    Trazar("Busca integrante");
    leerSinError(sqlf("select * from fbuscaintegranteid(%i, %i)", grupo, cliente));
    const int id = gResultado.rows() > 0 ? gResultado.intValue(0, 0) : 0;
    gResultado.clear();
    return id;
}

// The function name goes into the SQL unquoted, so it must be a name fixed in the program, not
// text from a field.
int buscaEntero(const char* funcion, int cliente) {
    if (cliente == 0) return 0;
    leerSinError(sqlf("select * from %s(%i)", funcion, cliente));
    const int valor = gResultado.rows() > 0 ? gResultado.intValue(0, 0) : 0;
    gResultado.clear();
    return valor;
}

double calculaReciprocidad(const std::string& producto, const std::string& clave, double monto) {
    Trazar("Calculando reciprocidad");
    leerSinError(sqlf("select * from freciprocidadsolicitud('%s','%s', %f)", q(producto).c_str(), q(clave).c_str(), monto));
    double valor = 0.0;
    if (gResultado.rows() > 0) parseMoney(valor, gResultado.value(0, 0));
    gResultado.clear();
    return valor;
}

void guardaPrestamoIndividual(Prestamo& prestamo) {
    // Copies of the loan and both global lists are taken before writing, because a save that fails
    // halfway may already have changed them.
    const Prestamo antes = prestamo;
    const ListaHijos<Aval> avales = gMapAvales;
    const ListaHijos<Garantia> garantias = gMapGarantias;
    try {
        if (prestamo.isNew)
            prestamo.AddNew();
        else
            prestamo.Update();
    } catch (const ErrorZafre&) {
        // The transaction is undone first, then memory is put back as it was, so the dialog can
        // correct the data and save again; the error goes on to the caller.
        rollbackTransaction();
        prestamo = antes;
        gMapAvales = avales;
        gMapGarantias = garantias;
        throw;
    }
}

void guardaPrestamoGrupal(const Prestamo& comun, bool esNuevo, int estatusInicial, const std::string& referencia,
                          std::vector<FilaIntegrante>& filas) {
    const Numeracion n = decideNumeracion(esNuevo, estatusInicial, comun.estatus);
    // An authorised application being cancelled: its members take the application's key as the
    // dialog shows it, none once "cancelled" was chosen, not the keys they have.
    const bool cancelada = !esNuevo && estatusInicial == 2 && comun.estatus == 5;
    // Results are kept by row, apart from filas. A row without an amount keeps 0, so its loan id
    // is cleared at the end.
    std::vector<int> ids(filas.size(), 0);
    // The members the application already has are written before the ones it gains: the server
    // lets a new member take the application's number only once this transaction has touched
    // the application, so that another application of the group can never share it.
    std::vector<size_t> orden;
    // Rows with loan ids 0, 15, 0 and 16 are written in the order 1, 3, 0, 2; the index still
    // points to the right row of filas and ids.
    for (size_t i = 0; i < filas.size(); ++i)
        if (!esNuevo && filas[i].prestamoid > 0) orden.push_back(i);
    for (size_t i = 0; i < filas.size(); ++i)
        if (esNuevo || filas[i].prestamoid <= 0) orden.push_back(i);
    BloqueTransaccion bloque;
    for (const size_t i : orden) {
        const FilaIntegrante& f = filas[i];
        // A row with no amount is not a loan: one already stored is deleted, a new one is skipped.
        if (f.monto <= 0) {
            if (!esNuevo && f.prestamoid > 0) {
                Prestamo borrado;
                borrado.prestamoid = f.prestamoid;
                borrado.Delete();
            }
            continue;
        }
        Trazar("Registrando integrante ", static_cast<long>(i));
        // Starts from the shared terms and then replaces what belongs to the member.
        Prestamo p = comun;
        p.prestamoid = esNuevo ? 0 : f.prestamoid;
        p.isNew = esNuevo || f.prestamoid == 0;
        // The fields below are mostly assigned directly, not through setters, so the mark that
        // there is something to write is set by hand.
        p.modified = true;
        p.cliente = buscaClienteId(f.claveCliente);
        p.integrante = buscaIntegranteId(comun.grupo, p.cliente);
        p.reciprocidad = f.reciprocidad;
        p.monto = f.monto;
        p.calificacionScoring = f.scoring;
        p.calificacionBuro = f.buro;
        p.ciclo = f.ciclo;
        p.SetArticulo(f.articulo);
        p.SetNoSerie(f.noSerie);
        p.SetFactura(f.factura);
        if (f.tipoIntegrante > 0) p.tipoIntegrante = f.tipoIntegrante;
        // The key is read again from the server, since the row does not carry it, and is built
        // only if the stored one is empty.
        if (n.clave == ClaveAlGuardar::Conserva && f.prestamoid > 0 && !cancelada) {
            Prestamo guardado;
            guardado.prestamoid = f.prestamoid;
            guardado.Select();
            p.clave = guardado.clave.empty() ? claveIntegrante(referencia, f.numero) : guardado.clave;
        } else {
            p.SetClave(claveIntegrante(referencia, f.numero));
        }
        // A member's loan carries no guarantors or collateral of another's.
        gMapAvales.clear();
        gMapGarantias.clear();
        if (p.isNew)
            p.AddNew();
        else
            p.Update();
        ids[i] = p.prestamoid;
    }
    bloque.commit();
    // Runs after the commit, so if a write throws the rows keep the ids they had.
    for (size_t i = 0; i < filas.size(); ++i) filas[i].prestamoid = ids[i];
}
