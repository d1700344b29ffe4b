/*
 * Reads the prevention parameters from a row and writes them back through server functions. AddNew
 * and Update share the eight values built by argumentos, Update putting the id in front, and both
 * hand verifica to their helper as the validation.
 */
#include "ParametroPLD.h"

void ParametroPLD::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    claveOrgano = f.texto(kClave);
    nombreAgente = f.texto(kNombre);
    paternoAgente = f.texto(kApellido);
    maternoAgente = f.texto(kApellido);
    rfcAgente = f.texto(kRfc);
    curpAgente = f.texto(kCurp);
    montoUSD = f.dinero();
    claveEntidad = f.texto(kClave);
    modified = isNew = false;
}

void ParametroPLD::verifica() const {
    // The only required field; the others may be sent empty.
    if (claveOrgano.empty()) throw ErrorZafre("No ha especificado la clave del organismo");
}

std::string ParametroPLD::argumentos() const {
    // Both server functions depend on this order; %f writes montoUSD with six decimals.
    return sqlf("'%s', '%s', '%s', '%s', '%s', '%s', %f,  '%s'", q(claveOrgano).c_str(), q(nombreAgente).c_str(),
                q(paternoAgente).c_str(), q(maternoAgente).c_str(), q(rfcAgente).c_str(), q(curpAgente).c_str(),
                montoUSD, q(claveEntidad).c_str());
}

void ParametroPLD::AddNew() {
    insertarRegistro(*this, [this] { verifica(); },
                     [this] { return "select * from iparametropld( " + argumentos() + ");"; }, &id);
}

void ParametroPLD::Update() {
    actualizarRegistro(*this, [this] { verifica(); },
                       [this] { return sqlf("select * from uparametropld(%i, ", id) + argumentos() + ");"; });
}
