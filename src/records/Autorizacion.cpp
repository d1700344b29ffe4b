/*
 * Reads, creates, deletes and spends rebate or withdrawal authorisations, with each write in a
 * begin and commit pair. AddNew takes the new id from the server's answer, and the other
 * operations identify the record by that id.
 */
#include "Autorizacion.h"

void Autorizacion::Clear() {
    autorizacionid = prestamoid = 0;
    serie.clear();
    fecha = Fecha(1900, 1, 1);
    interesnormal = interesmoratorio = 0;
    permiteretiro = estatus = 0;
    motivo.clear();
    clave.clear();
    modified = false;
    isNew = true;
}

void Autorizacion::FromRow(int fila) {
    LectorFila f(fila);
    autorizacionid = static_cast<long>(f.largo());
    prestamoid = static_cast<long>(f.largo());
    serie = f.texto(kSerie);
    fecha = f.fecha();
    interesnormal = f.dinero();
    interesmoratorio = f.dinero();
    permiteretiro = f.entero();
    motivo = f.texto(kMotivo);
    estatus = f.entero();
    clave = f.texto(kClave);
    modified = isNew = false;
}

bool Autorizacion::Validate() const {
    if (serie.empty()) throw ErrorZafre("No ha especificado la serie");
    if (motivo.empty()) throw ErrorZafre("No ha especificado el motivo");
    return true;
}

void Autorizacion::AddNew() {
    // A record in which nothing was set is skipped silently, even when it is new.
    if (!modified) return;
    // Checked before the transaction begins, so a missing series or reason throws with none opened
    // here.
    Validate();
    beginTransaction();
    // The date goes in its display form, day first.
    ejecutar(sqlf("select * from iautorizacion(%li, '%s', '%s', %f, %f, %i, '%s', %i);", prestamoid, q(serie).c_str(),
                  q(blankZeroDate(fecha.texto())).c_str(), interesnormal, interesmoratorio, permiteretiro,
                  q(motivo).c_str(), estatus),
             "query ");
    // The first value of the answer is the new id; without a row the old one stays, 0 after Clear.
    if (gResultado.rows() > 0) autorizacionid = static_cast<long>(gResultado.longValue(0, 0));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Autorizacion::Delete() {
    // 0 is the id of a record not yet stored, so there is nothing to delete. The fields keep their
    // values after a deletion.
    if (autorizacionid == 0) return;
    beginTransaction();
    ejecutar(sqlf("SELECT * from dautorizacion(%li);", autorizacionid), "query ");
    gResultado.clear();
    commitTransaction();
}

void Autorizacion::Select() {
    if (autorizacionid < 1) return;
    // A select that fails finds nothing: the record turns new and nothing is thrown.
    seleccionarSiHay(
        *this, [this] { leerSinError(sqlf("SELECT * FROM sautorizacion(%li);", autorizacionid), "query "); },
        [this](int fila) { FromRow(fila); });
}

void Autorizacion::UpdateEstatus() {
    beginTransaction();
    // clave is a public member that can be filled without SetClave, so it is cut to kClave, ten
    // characters, before it is quoted.
    ejecutar(sqlf("select * from uautorizacionestatus(%li, '%s');", autorizacionid, q(cutToWidth(clave, kClave)).c_str()),
             "query ");
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}
