/*
 * Loads and saves a loan product with all 46 of its columns. cuenta turns a position into one of
 * the account members, which lets FromRow and sentencia walk the accounts in a loop instead of
 * naming each. Insert and update send the same argument list and differ only in the function name;
 * their transaction and flag handling come from Registro.cpp, while Delete opens its own
 * transaction.
 */
#include "Productoa.h"

std::string* Productoa::cuenta(int posicion) {
    // The table is local, but its pointers lead to members and stay valid as long as the object.
    // Position 0 gives ctaActivoVigente, 21 gives ctaOrdenDeudorMora, and -1 or 22 gives nullptr.
    std::string* cuentas[kCuentas] = {
        &ctaActivoVigente,  &ctaActivoVencida,     &ctaNorDevVig,         &ctaNorDevVen,
        &ctaMoraDevVig,     &ctaMoraDevVen,        &ctaActivoReserva,     &ctaPasivoIVA,
        &ctaPasivoIDE,      &ctaInteresNormal,     &ctaInteresMoratorio,  &ctaIntNorNoCobVig,
        &ctaIntMorNoCobVig, &ctaIntNorNoCobVen,    &ctaIntMorNoCobVen,    &ctaGastosReserva,
        &ctaOrdenDeudorNormal, &ctaIntNorBon,      &ctaIntMorBon,         &ctaOrdenAcreedorNormal,
        &ctaOrdenAcreedorMora, &ctaOrdenDeudorMora};
    return posicion >= 0 && posicion < kCuentas ? cuentas[posicion] : nullptr;
}

void Productoa::FromRow(int fila) {
    LectorFila f(fila);
    clave = f.texto(kClave);
    // The key took column 0, so position i reads column i + 1; the accounts end at column 22 and
    // the formulas start at 23.
    for (int i = 0; i < kCuentas; ++i) *cuenta(i) = f.texto(kCuenta);
    formulaGastoCobranza = f.entero();
    formulaSeguro = f.entero();
    formulaMoratorio = f.entero();
    formulaInteres = f.entero();
    finalidad = f.entero();
    cuentaReciprocidad = f.texto(kCuentaReciprocidad);
    tipoTablaAmortizacion = f.entero();
    descripcion = f.texto(kDescripcion);
    tasaNormal = f.dinero();
    tasaMoratoria = f.dinero();
    tantos = f.entero();
    diasTraspaso = f.entero();
    aplicaIVA = f.si();
    aplicaSeguro = f.si();
    aplicaIDE = f.si();
    porcentajeSeguro = f.dinero();
    noAvales = f.entero();
    montoInicial = f.dinero();
    montoFinal = f.dinero();
    plazoMaximo = f.entero();
    cobAmortizacionCompleta = f.si();
    clasificacion = f.entero();
    activo = f.si();
    modified = isNew = false;
}

std::string Productoa::sentencia(const char* funcion) const {
    // The escaped copies are held in named strings so that their c_str pointers stay valid through
    // the sqlf call.
    std::string c[kCuentas];
    for (int i = 0; i < kCuentas; ++i) c[i] = q(*cuenta(i));
    return sqlf("select * from %s('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
                "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', %i,  %i, %i, %i, %i, '%s', %i, '%s', "
                "%f, %f, %i, %i, %i, %i, %i, %f, %i, %f, %f, %i, %i, %i, %i );",
                funcion, q(clave).c_str(), c[0].c_str(), c[1].c_str(), c[2].c_str(), c[3].c_str(), c[4].c_str(),
                c[5].c_str(), c[6].c_str(), c[7].c_str(), c[8].c_str(), c[9].c_str(), c[10].c_str(), c[11].c_str(),
                c[12].c_str(), c[13].c_str(), c[14].c_str(), c[15].c_str(), c[16].c_str(), c[17].c_str(),
                c[18].c_str(), c[19].c_str(), c[20].c_str(), c[21].c_str(), formulaGastoCobranza, formulaSeguro,
                formulaMoratorio, formulaInteres, finalidad, q(cuentaReciprocidad).c_str(), tipoTablaAmortizacion,
                q(descripcion).c_str(), tasaNormal, tasaMoratoria, tantos, diasTraspaso, aplicaIVA ? 1 : 0,
                aplicaSeguro ? 1 : 0, aplicaIDE ? 1 : 0, porcentajeSeguro, noAvales, montoInicial, montoFinal,
                plazoMaximo, cobAmortizacionCompleta ? 1 : 0, clasificacion, activo ? 1 : 0);
}

void Productoa::AddNew() {
    // No id is read back: clave is the key and is sent with the insert.
    insertarRegistro(*this, nullptr, [this] { return sentencia("iproductoac"); }, nullptr);
}

void Productoa::Update() {
    actualizarRegistro(*this, nullptr, [this] { return sentencia("uproductoac"); });
}

void Productoa::Delete() {
    // borrarRegistro tests an int id, so the text key needs its own guard and transaction.
    if (clave.empty()) return;
    beginTransaction();
    ejecutar(sqlf("SELECT * from dproductoac('%s');", q(clave).c_str()), "query ");
    gResultado.clear();
    commitTransaction();
}

void Productoa::Select() {
    if (clave.empty()) return;
    seleccionarPor(*this, sqlf("SELECT * FROM sproductoa('%s');", q(clave).c_str()),
                   [this](int fila) { FromRow(fila); });
}
