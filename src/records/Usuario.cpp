/*
 * Keeps users, their module permissions and their login roles on the server. Insertar and
 * Actualizar write them in one transaction, the role first when one is sent, and todas selects the
 * server functions whose names end in c. Permissions live in the shared gMapPermisos and not in
 * the user, so the map must hold the right user's entries before a save. The other queries only
 * read a user or draw the next number or series.
 */
#include "Usuario.h"

#include <cstdio>

namespace {

// A diagnostic line of the trace (7-bit, as every traced text).
void trazaLinea(const std::string& texto) {
    std::string linea = to7Bit(texto) + "\n";
    // Written as plain bytes, so a percent sign in the text is not taken for a format.
    std::fwrite(linea.data(), 1, linea.size(), stdout);
}

// True for an empty text as well as for one of spaces only, since the search finds nothing in
// either.
bool enBlanco(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// Fills gMapPermisos from the rows of the last result, keyed by module; the first row of a
// module stays.
void llenaPermisos() {
    for (int i = 0; i < gResultado.rows(); ++i) {
        PermisoModulo p;
        p.FromRow(i);
        // emplace never replaces an entry, so the map has to be emptied before loading another
        // user, or the old permissions would win.
        gMapPermisos.emplace(p.modulo, p);
    }
    gResultado.clear();
}

}  // namespace

Usuario& Usuario::operator=(const Usuario& o) {
    if (this == &o) return *this;
    serie = o.serie;
    sucursal = o.sucursal;
    cliente = o.cliente;
    departamento = o.departamento;
    cuenta = o.cuenta;
    usuarioID = o.usuarioID;
    nombre = o.nombre;
    folio = o.folio;
    password = o.password;
    modified = o.modified;
    isNew = o.isNew;
    return *this;
}

void Usuario::Clear() {
    serie.clear();
    cuenta.clear();
    usuarioID.clear();
    nombre.clear();
    sucursal = cliente = departamento = folio = 0;
    modified = isNew = false;
}

// The password is not among the columns, so a loaded user has none from the server; Validate can
// therefore be told not to ask for it.
void Usuario::FromRow(int fila) {
    LectorFila f(fila);
    serie = f.texto(kSerie);
    sucursal = f.entero();
    cliente = f.entero();
    departamento = f.entero();
    cuenta = f.texto(kCuenta);
    usuarioID = f.texto(kUsuarioID);
    nombre = f.texto(kNombre);
    folio = f.entero();
    modified = isNew = false;
}

void Usuario::SetSerie(const std::string& t) {
    // Pads the series with spaces to three characters: "A" is stored with two spaces after it, and
    // an empty text becomes three spaces.
    modified |= cambiaTexto(serie, sqlf("%-3s", t.c_str()), kSerie);
}

// Actualizar asks for the password only when it also sends the role, the one place that uses it.
// Folio 0 is accepted; only a negative one is refused.
bool Usuario::Validate(bool conPassword) const {
    if (sucursal <= 0) throw ErrorZafre("No se ha especificado la Sucursal");
    if (departamento <= 0) throw ErrorZafre("No se ha especificado el Departamento");
    if (usuarioID.empty()) throw ErrorZafre("No se ha especificado el UsuarioID");
    if (cuenta.empty()) throw ErrorZafre("No se ha especificado la cuenta");
    if (nombre.empty()) throw ErrorZafre("No se ha especificado el nombre del Usuario");
    if (folio < 0) throw ErrorZafre("No se ha especificado el Folio");
    // empty() would not do here, because SetSerie turns an empty text into spaces.
    if (enBlanco(serie)) throw ErrorZafre("No se ha especificado la Serie");
    if (conPassword && password.empty()) throw ErrorZafre("No se ha especificado el Password");
    return true;
}

// The login role's statement carries, in the password's place, the SCRAM verifier computed here:
// the password itself never reaches the server. The trace shows it masked.
void Usuario::Rol(const char* funcion) {
    // One format serves the statement and its trace, so the two cannot drift apart. The function
    // name goes in unquoted, and the callers pass fixed names.
    const char* formato = "select * from %s('%s', '%s', '%s', '%s');";
    std::string sql = sqlf(formato, funcion, q(usuarioID).c_str(), q(verificadorScram(password, usuarioID)).c_str(),
                           q(gBD).c_str(), q(gSucursal).c_str());
    std::string traza = sqlf(formato, funcion, q(usuarioID).c_str(), "********", q(gBD).c_str(),
                             q(gSucursal).c_str());
    ejecutarTrazado(sql, traza);
    gResultado.clear();
}

void Usuario::Insertar(bool todas) {
    if (!modified) return;
    Validate();
    // Nothing here closes the bracket when a later step throws; the caller has to roll back.
    beginTransaction();
    Rol(todas ? "iusuarioenpostgresc" : "iusuarioenpostgres");
    trazaLinea("UsuarioID" + usuarioID);
    ejecutar(sqlf(todas ? "select iusuarioc('%s', %i, %i, %i, '%s', '%s', '%s', %i);"
                        : "select iusuario('%s', %i, %i, %i, '%s', '%s', '%s', %i);",
                  q(serie).c_str(), sucursal, cliente, departamento, q(cuenta).c_str(), q(usuarioID).c_str(),
                  q(nombre).c_str(), folio));
    gResultado.clear();
    for (auto& par : gMapPermisos) {
        if (par.second.deleted) continue;
        PermisoModulo copia = par.second;
        // AddNew sends nothing for an entry that is not new, so permissions that came from the
        // server are marked new to be written under this user's series.
        copia.isNew = true;
        copia.SetSerie(serie);
        copia.AddNew();
        // Stored back only once AddNew has succeeded, so an entry the server refuses stays as it
        // was.
        par.second = copia;
    }
    ejecutar(sqlf(todas ? "select * from ipermisomoduloc('%s');" : "select * from ipermisomodulo('%s');",
                  q(serie).c_str()));
    gResultado.clear();
    commitTransaction();
    // The flags drop only after the commit. Lowered earlier, a failed save could not be repeated,
    // because the test on modified would return at once.
    modified = isNew = false;
}

void Usuario::Actualizar(bool todas, bool conRol) {
    if (!modified) return;
    Validate(conRol);
    beginTransaction();
    if (conRol) Rol(todas ? "uusuarioenpostgresc" : "uusuarioenpostgres");
    for (auto& par : gMapPermisos) {
        // Each entry is handled on a copy, and only one that is neither new nor deleted is stored
        // back. After a save the map can therefore still hold entries marked new or deleted;
        // LoadPermisos reads the stored state again.
        PermisoModulo copia = par.second;
        copia.SetSerie(serie);
        if (copia.isNew && copia.deleted) {
            copia.Delete();
        } else if (copia.isNew) {
            copia.AddNew();   // the list keeps the entry as it was
        } else if (copia.deleted) {
            copia.Delete();
        } else {
            if (copia.id < 1)
                copia.AddNew();   // sends nothing: the entry is not new
            else
                copia.Update();
            par.second = copia;
        }
    }
    ejecutar(sqlf(todas ? "select uusuarioc('%s', %i, %i, %i, '%s', '%s', '%s', %i);"
                        : "select uusuario('%s', %i, %i, %i, '%s', '%s', '%s', %i);",
                  q(serie).c_str(), sucursal, cliente, departamento, q(cuenta).c_str(), q(usuarioID).c_str(),
                  q(nombre).c_str(), folio));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Usuario::LoadPermisos() {
    gMapPermisos.clear();
    leerSinError(sqlf("select * from spermisomodulo('%s') order by moduloid;", q(serie).c_str()));
    llenaPermisos();
    trazaLinea("termina de leer permisos");
}

void Usuario::Select() {
    // A blank series returns without a query, leaving both the record and gMapPermisos as they
    // were.
    if (enBlanco(serie)) return;
    seleccionarSiHay(*this, [this] { leerSinError(sqlf("SELECT * FROM susuario('%s');", q(serie).c_str())); },
                     [this](int fila) { FromRow(fila); },
                     [this] {
                         gMapPermisos.clear();
                         // This query reuses gResultado, so it may run only once FromRow has taken
                         // the user's own row.
                         leerSinError(sqlf("SELECT * FROM spermisomodulo('%s');", q(serie).c_str()));
                         llenaPermisos();
                     });
}

std::string& Usuario::FindSerie(std::string& buffer, const std::string& login) {
    leerSinError(sqlf("SELECT * FROM fbuscaserie('%s');", q(login).c_str()));
    // With no row the buffer keeps what the caller put in it, which is how an unknown login can be
    // told. The user record itself is not touched.
    if (gResultado.rows() > 0) buffer = cutToWidth(gResultado.value(0, 0), kSerie);
    gResultado.clear();
    return buffer;
}

int Usuario::NextFactura(const std::string& s) {
    // An invoice number that cannot be drawn is an error, not number 0.
    ejecutar(sqlf("SELECT * FROM ffacturasiguiente('%s');", q(s).c_str()));
    // The number goes into this object's folio, replacing the user's own, and with no row the old
    // folio is returned. Transaccion::Register calls this on a fresh Usuario. The series used is
    // the argument, not the member.
    if (gResultado.rows() > 0) folio = gResultado.intValue(0, 0);
    gResultado.clear();
    return folio;
}

const std::string& Usuario::NextSerie() {
    ejecutar("select fseriesiguiente();");
    if (gResultado.rows() > 0) serieSiguiente = cutToWidth(gResultado.value(0, 0), kSerieSiguiente);
    gResultado.clear();
    // The reference points at storage the next call overwrites, so a caller that keeps the series
    // must copy it.
    return serieSiguiente;
}
