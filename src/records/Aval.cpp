/*
 * Maps a guarantor to and from its database row. FromRow reads thirty columns, the id first;
 * valores writes the other twenty-nine as the tail of a statement, which AddNew and Update
 * complete with their own beginnings. The writers pass lambdas to shared helpers, so validation
 * and the statement's text use the fields as they are when the helper calls them.
 */
#include "Aval.h"

void Aval::Clear() {
    avalid = empresaid = prestamoid = clienteid = tipoviviendaid = coloniaid = 0;
    tienetrabajo = negociopropio = 0;
    ingreso = ingresoextra = gasto = 0;
    // The list holds pointers because a list of strings would clear copies. A new text member must
    // be added here too.
    for (std::string* t : {&nombre, &paterno, &materno, &calle, &noexterior, &nointerior, &entrecalles, &referencia,
                           &telefonocasa, &telefonotrabajo, &celular, &telefonorecados, &horariotrabajo,
                           &horariodomicilio, &observaciones, &parentesco, &nombreadicional, &paternoadicional,
                           &maternoadicional})
        t->clear();
    modified = isNew = deleted = false;
}

void Aval::FromRow(int fila) {
    // Columns are consumed in sequence, so a swapped or missing line shifts every value after it.
    // The order is that of valores with avalid in front.
    LectorFila f(fila);
    avalid = f.entero();
    empresaid = f.entero();
    prestamoid = f.entero();
    clienteid = f.entero();
    tipoviviendaid = f.entero();
    nombre = f.texto(kNombre);
    paterno = f.texto(kApellido);
    materno = f.texto(kApellido);
    calle = f.texto(kCalle);
    noexterior = f.texto(kNumero);
    nointerior = f.texto(kNumero);
    entrecalles = f.texto(kEntreCalles);
    referencia = f.texto(kReferencia);
    coloniaid = f.entero();
    telefonocasa = f.texto(kTelefono);
    telefonotrabajo = f.texto(kTelefono);
    celular = f.texto(kTelefono);
    telefonorecados = f.texto(kTelefono);
    tienetrabajo = f.entero();
    negociopropio = f.entero();
    horariotrabajo = f.texto(kHorario);
    horariodomicilio = f.texto(kHorario);
    ingreso = f.dinero();
    ingresoextra = f.dinero();
    gasto = f.dinero();
    observaciones = f.texto(kObservaciones);
    parentesco = f.texto(kParentesco);
    nombreadicional = f.texto(kNombre);
    paternoadicional = f.texto(kApellido);
    maternoadicional = f.texto(kApellido);
    modified = isNew = deleted = false;
}

bool Aval::Validate() const {
    if (empresaid <= 0) throw ErrorZafre("No ha especificado la empresa");
    // The loan must already have its id, so a guarantor of a new loan can be written only after
    // the loan has been stored and prestamoid set. Names are not checked.
    if (prestamoid <= 0) throw ErrorZafre("No ha especificado el prestamo");
    if (tipoviviendaid <= 0) throw ErrorZafre("No ha especificado el tipo de vivienda");
    return true;
}

std::string Aval::valores() const {
    // The text starts at empresaid and ends with the closing parenthesis and semicolon, so a
    // caller supplies only what comes before. The casts to long match the %li marks, since a
    // variadic call does not convert an int by itself. Marks and arguments must be changed
    // together.
    return sqlf("%i, %li, %li, %i, '%s', '%s', '%s',                                         '%s', '%s', '%s', "
                "'%s', '%s', %li, '%s', '%s',                                        '%s', '%s', %i, %i, '%s', "
                "'%s',                                          %f, %f, %f, '%s', '%s', '%s', '%s', '%s');",
                empresaid, static_cast<long>(prestamoid), static_cast<long>(clienteid), tipoviviendaid,
                q(nombre).c_str(), q(paterno).c_str(), q(materno).c_str(), q(calle).c_str(), q(noexterior).c_str(),
                q(nointerior).c_str(), q(entrecalles).c_str(), q(referencia).c_str(), static_cast<long>(coloniaid),
                q(telefonocasa).c_str(), q(telefonotrabajo).c_str(), q(celular).c_str(), q(telefonorecados).c_str(),
                tienetrabajo, negociopropio, q(horariotrabajo).c_str(), q(horariodomicilio).c_str(), ingreso,
                ingresoextra, gasto, q(observaciones).c_str(), q(parentesco).c_str(), q(nombreadicional).c_str(),
                q(paternoadicional).c_str(), q(maternoadicional).c_str());
}

void Aval::AddNew() {
    // The helper gets the address of avalid, not its value, so it can put the new row's id there.
    insertarRegistro(*this, [this] { Validate(); }, [this] { return "select * from iaval( " + valores(); }, &avalid);
}

void Aval::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // For avalid 7 the statement begins "select * from uaval(7, " and valores continues with
        // empresaid.
        return sqlf("select * from uaval(%li, ", static_cast<long>(avalid)) + valores();
    });
}

void Aval::Delete() {
    // Only the id is used, so an incomplete guarantor can be deleted without passing Validate.
    borrarRegistro(avalid, [this] { return sqlf("SELECT * from daval(%li);", static_cast<long>(avalid)); });
}
