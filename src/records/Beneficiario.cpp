/*
 * Reads one beneficiary from a result row, checks it and writes it through server functions.
 * AddNew and Update act only while modified is set, run Validate first, and then work between
 * beginTransaction and commitTransaction. Each statement's result arrives in the shared
 * gResultado, which is emptied before the commit.
 */
#include "Beneficiario.h"

ListaHijos<Beneficiario> gMapBeneficiarios;

void Beneficiario::Clear() {
    beneficiarioid = contratoid = 0;
    nombre.clear();
    paterno.clear();
    materno.clear();
    porcentaje = 0;
    parentesco.clear();
    modified = deleted = false;
    isNew = true;
}

void Beneficiario::FromRow(int fila) {
    LectorFila f(fila);
    // The columns are taken by position, so these calls must keep the order in which the server
    // functions return them.
    beneficiarioid = f.largo();
    contratoid = f.largo();
    nombre = f.texto(kNombre);
    paterno = f.texto(kApellido);
    materno = f.texto(kApellido);
    porcentaje = f.dinero();
    parentesco = f.texto(kParentesco);
    modified = isNew = deleted = false;
}

bool Beneficiario::Validate() const {
    if (contratoid <= 0) throw ErrorZafre("No ha especificado el contrato");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el nombre");
    if (paterno.empty()) throw ErrorZafre("No ha especificado apellido  Paterno");
    // Written as a negated comparison so that NaN is refused along with 0 and negative shares;
    // there is no upper limit here. An empty materno passes.
    if (!(porcentaje > 0)) throw ErrorZafre("No ha especificado el porcentaje");
    if (parentesco.empty()) throw ErrorZafre("No ha especificado el parentesco");
    return true;
}

void Beneficiario::AddNew() {
    if (!modified) return;
    Validate();
    beginTransaction();
    ejecutar(sqlf("select * from ibeneficiario(%li, '%s', '%s', '%s', %f, '%s');", contratoid, q(nombre).c_str(),
                  q(paterno).c_str(), q(materno).c_str(), porcentaje, q(parentesco).c_str()),
             "query ");
    // The new id must be taken before gResultado is cleared; with no row the old id stays.
    if (gResultado.rows() > 0) beneficiarioid = static_cast<long>(gResultado.longValue(0, 0));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Beneficiario::Update() {
    if (!modified) return;
    Validate();
    beginTransaction();
    ejecutar(sqlf("select ubeneficiario(%li, %li, '%s', '%s', '%s', %f,'%s');", beneficiarioid, contratoid,
                  q(nombre).c_str(), q(paterno).c_str(), q(materno).c_str(), porcentaje, q(parentesco).c_str()),
             "query ");
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Beneficiario::Delete() {
    // Id 0 is what Clear sets, so a beneficiary without a stored id sends nothing.
    if (beneficiarioid == 0) return;
    beginTransaction();
    ejecutar(sqlf("SELECT * from dbeneficiario(%li);", beneficiarioid), "query ");
    gResultado.clear();
    commitTransaction();
}
