/*
 * Loads, checks and saves a contract together with its beneficiaries, which live in the shared
 * gMapBeneficiarios rather than in the object. Select fills the members and then that list. AddNew
 * and Update validate, open a transaction, write the contract, write a working copy of the list
 * and publish the copy after the commit. The contract goes first because each beneficiary needs
 * its id.
 */
#include "Contrato.h"

#include <cstdio>

// The numeric members have no initialisers in the class, so one added there must be reset here too
// or a new object starts with an indeterminate value. gMapBeneficiarios is left alone.
void Contrato::Clear() {
    contratoid = columna4 = clienteid = columna7 = nocontrato = cuentaeje = 0;
    sucursalid = accionvencimiento = columna15 = columna16 = estatus = 0;
    promotor.clear();
    producto.clear();
    usuario.clear();
    fecha = vencimiento = ultimopagointeres = Fecha(1900, 1, 1);
    monto = tasa = 0;
    modified = false;
    isNew = true;
}

// Columns are taken in sequence; moving one read shifts every value after it.
void Contrato::FromRow(int fila) {
    LectorFila f(fila);
    contratoid = static_cast<long>(f.largo());
    sucursalid = f.entero();
    promotor = f.texto(kSerie);
    producto = f.texto(kProducto);
    columna4 = static_cast<long>(f.largo());
    clienteid = static_cast<long>(f.largo());
    usuario = f.texto(kUsuario);
    columna7 = static_cast<long>(f.largo());
    nocontrato = static_cast<long>(f.largo());
    fecha = f.fecha();
    vencimiento = f.fecha();
    monto = f.dinero();
    tasa = f.dinero();
    accionvencimiento = f.entero();
    ultimopagointeres = f.fecha();
    columna15 = f.entero();
    columna16 = f.entero();
    cuentaeje = static_cast<long>(f.largo());
    estatus = f.entero();
    modified = isNew = false;
}

// Not a pure check: it may change vencimiento and ultimopagointeres before the values are sent.
// With a date of 10 March and a maturity of 1 March, the maturity becomes 10 March.
bool Contrato::Validate() {
    if (fecha.IsValid() && vencimiento.IsValid() && vencimiento < fecha) vencimiento = fecha;
    // Until its deposit an investment (status 4) has earned nothing: its interest starts on its
    // date, also once the date is changed (the server keeps it so whatever it is sent).
    if (isNew || estatus == 4) ultimopagointeres = fecha;
    // Only a saved contract with a status other than 4 can fail here, since the step above has
    // made both dates equal for the rest.
    if (ultimopagointeres.IsValid() && fecha.IsValid() && ultimopagointeres < fecha)
        throw ErrorZafre("La fecha de ult. pago de interes puede ser menor que la del contrato");
    return true;
}

// The contract's own modified flag also guards the beneficiaries: while it is false, neither is
// written.
void Contrato::AddNew() {
    if (!modified) return;
    Validate();
    ListaHijos<Beneficiario> lista = gMapBeneficiarios;
    beginTransaction();
    ejecutar(sqlf("select icontrato(%i, '%s', '%s', %li,  %li, '%s', %i, %i, '%s', '%s',  %f,  %f,  %i, '%s',  %i, "
                  "%i, %li, %i );",
                  sucursalid, q(promotor).c_str(), q(producto).c_str(), columna4, clienteid, q(usuario).c_str(),
                  static_cast<int>(columna7), static_cast<int>(nocontrato), fecha.textoBD().c_str(),
                  vencimiento.textoBD().c_str(), monto, tasa, accionvencimiento, ultimopagointeres.textoBD().c_str(),
                  columna15, columna16, cuentaeje, estatus),
             "query ");
    // The id must be read before the result is cleared, and before the beneficiaries are stamped
    // with it.
    if (gResultado.rows() > 0) contratoid = static_cast<long>(gResultado.longValue(0, 0));
    gResultado.clear();
    std::printf("Registrando Beneficiarios\n");
    for (auto& par : lista) {
        // An entry deleted before the first save is not inserted, but it stays in the list.
        if (par.second.deleted) continue;
        Beneficiario b = par.second;
        b.SetContratoid(contratoid);
        b.AddNew();
        par.second = b;
    }
    commitTransaction();
    gMapBeneficiarios = lista;
    modified = isNew = false;
}

void Contrato::Update() {
    if (!modified) return;
    Validate();
    ListaHijos<Beneficiario> lista = gMapBeneficiarios;
    beginTransaction();
    // The fifth and eighth values go as a literal 0, while the members columna4 and columna7 keep
    // what was read.
    ejecutar(sqlf("select ucontrato(%li, %i, '%s', '%s', %i,  %li, '%s', %i, %li, '%s', '%s',  %f,  %f,  %i, '%s',  "
                  "%i, %i, %li, %i );",
                  contratoid, sucursalid, q(promotor).c_str(), q(producto).c_str(), 0, clienteid, q(usuario).c_str(), 0,
                  nocontrato, fecha.textoBD().c_str(), vencimiento.textoBD().c_str(), monto, tasa, accionvencimiento,
                  ultimopagointeres.textoBD().c_str(), columna15, columna16, cuentaeje, estatus),
             "query ");
    gResultado.clear();
    for (auto& par : lista) {
        Beneficiario& b = par.second;
        b.SetContratoid(contratoid);
        // A deleted entry is removed on the server only if it was saved there; one that is both
        // deleted and new needs no statement.
        if (b.deleted) {
            if (!b.isNew) {
                b.Delete();
                b.isNew = true;   // no longer on the server: a later save has nothing to delete
            }
        } else if (b.isNew) {
            b.AddNew();
        } else {
            b.Update();
        }
    }
    commitTransaction();
    // Written back only once committed: a failed save leaves the list for the next attempt.
    gMapBeneficiarios = lista;
    modified = isNew = false;
}

void Contrato::Select() {
    if (contratoid < 1) return;
    // A select that fails finds nothing: the record turns new and nothing is thrown.
    seleccionarSiHay(
        *this, [this] { leerSinError(sqlf("SELECT * FROM scontrato(%li);", contratoid), "query "); },
        [this](int fila) { FromRow(fila); },
        [this] {
            // Emptied first so that no beneficiary of a previously loaded contract remains. The
            // new keys are the row numbers from 0.
            gMapBeneficiarios.clear();
            leerSinError(sqlf("SELECT * FROM sbeneficiarios(%li);", contratoid));
            for (int i = 0; i < gResultado.rows(); ++i) {
                Beneficiario b;
                b.FromRow(i);
                gMapBeneficiarios[i] = b;
            }
            gResultado.clear();
        });
}
