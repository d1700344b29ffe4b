#include "Sesion.h"

#include <libpq-fe.h>

#include "Valores.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

Conexion gConexion;
Resultado gResultado;
Resultado gResultado2;
int gNivelTransaccion = 0;
bool gConectado = false;
bool gAlertaMostrada = false;
int gAnchoCero = 0;
int gSucursalID = 0;
std::string gSucursal;
std::string gServidor;
std::string gPuerto;
std::string gBD;
std::string gUsuario;
std::string gSerieUsuario;
std::string gNombreSucursal;
std::string gRazonSocial;
std::string gHomoclave;
const std::string gVersion = "1.2.2";
int gAutorizacionID = 0;
std::function<void(const std::string&)> gObservadorSentencias;

void LiberaConexion::operator()(pg_conn* c) const { PQfinish(c); }

Resultado& Resultado::operator=(Resultado&& o) noexcept {
    if (this != &o) {
        clear();
        res_ = o.res_;
        o.res_ = nullptr;
    }
    return *this;
}

void Resultado::reset(pg_result* r) {
    clear();
    res_ = r;
}

void Resultado::clear() {
    if (res_) PQclear(res_);
    res_ = nullptr;
}

bool Resultado::fallo() const {
    if (!res_) return true;
    ExecStatusType s = PQresultStatus(res_);
    return s == PGRES_NONFATAL_ERROR || s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE;
}

int Resultado::rows() const { return res_ ? PQntuples(res_) : 0; }
int Resultado::cols() const { return res_ ? PQnfields(res_) : 0; }

std::string Resultado::value(int row, int col) const {
    if (!res_ || row < 0 || col < 0 || row >= PQntuples(res_) || col >= PQnfields(res_)) return {};
    return std::string(PQgetvalue(res_, row, col), PQgetlength(res_, row, col));
}

bool Resultado::isNull(int row, int col) const {
    if (!res_ || row < 0 || col < 0 || row >= PQntuples(res_) || col >= PQnfields(res_)) return true;
    return PQgetisnull(res_, row, col) != 0;
}

int Resultado::intValue(int row, int col) const { return std::atoi(value(row, col).c_str()); }
long long Resultado::longValue(int row, int col) const { return std::atoll(value(row, col).c_str()); }
double Resultado::doubleValue(int row, int col) const { return std::atof(value(row, col).c_str()); }

std::string Resultado::bytesValue(int row, int col) const {
    if (isNull(row, col)) return {};
    size_t n = 0;
    unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(res_, row, col)), &n);
    if (!b) throw ErrorZafre(l1("Sin memoria para leer los datos del servidor"));
    std::string bytes(reinterpret_cast<const char*>(b), n);
    PQfreemem(b);
    return bytes;
}

namespace {

// libpq's own messages follow the program's UTF-8 locale, and so does a server's refusal that
// comes before the connection's encoding is set; what the program shows and keeps is ISO-8859-1.
// A message already in ISO-8859-1 (the server's, on a LATIN1 connection) is not valid UTF-8.
std::string textoLibpq(const char* texto) {
    if (!texto || !*texto) return std::string();
    const wxString unicode = wxString::FromUTF8(texto);
    return unicode.empty() ? std::string(texto) : toLatin1(unicode);
}

// A name of the connection's startup (the user, the database) in the server's own encoding:
// the server compares it byte for byte with its catalog, which holds names in UTF-8, before any
// client encoding applies. The program's 8-bit "PEÑA" would be another name there.
std::string nombreDelServidor(const std::string& texto) {
    return fromLatin1(texto).utf8_string();
}

bool contiene(const std::string& texto, std::initializer_list<const char*> partes) {
    for (const char* p : partes)
        if (texto.find(l1(p)) != std::string::npos) return true;
    return false;
}

// What a refused connection tells the clerk, in Spanish and without libpq's wording ("connection
// to server ... failed: FATAL: ..."), which follows the locales of the program and the server.
// The server answers a wrong password and a user it does not know with the same refusal, which
// says neither plainly: it becomes one sentence. A failure the server did not answer (no server
// there, a wrong address or port) names the address tried.
std::string textoConexionRechazada(PGconn* conexion, bool sinPassword, const std::string& servidor,
                                   const std::string& puerto, const std::string& bd) {
    const std::string texto = textoLibpq(PQerrorMessage(conexion));
    if (sinPassword && texto.find("no password supplied") != std::string::npos) return l1("Escriba la contraseña");
    if (PQconnectionUsedPassword(conexion) &&
        contiene(texto, {"password authentication failed", "autentificación password falló", "autenticación password falló"}))
        return l1("El usuario o la contraseña no son correctos");
    const size_t fatal = texto.rfind("FATAL:");
    if (fatal == std::string::npos)
        return l1("No se pudo conectar con el servidor ") + servidor + l1(", puerto ") + puerto +
               l1(": verifique que esté encendido y que el Servidor y el Puerto de las Preferencias sean los correctos");
    if (!bd.empty() && texto.find(bd) != std::string::npos && contiene(texto, {"does not exist", "no existe"}))
        return l1("No existe la base de datos \"") + bd + l1("\" en el servidor: verifique la Base de Datos de las Preferencias");
    if (contiene(texto, {"too many clients", "remaining connection slots", "demasiados clientes", "conexiones restantes"}))
        return l1("El servidor no admite más conexiones por ahora: intente de nuevo en unos minutos");
    if (contiene(texto, {"starting up", "shutting down", "recovery mode", "iniciándose", "apagándose", "modo de recuperación"}))
        return l1("El servidor no está listo para atender conexiones: intente de nuevo en unos momentos");
    // Any other refusal: the server's own sentence, without the severity and libpq's prefix.
    std::string motivo = texto.substr(fatal + 6);
    motivo.erase(0, motivo.find_first_not_of(" \t"));
    motivo = motivo.substr(0, motivo.find('\n'));
    return l1("El servidor rechazó la conexión: ") + motivo;
}

}  // namespace

std::string Resultado::errorText() const {
    if (res_) {
        // The server's own sentence, without "ERROR:" and the function context around it.
        const char* m = PQresultErrorField(res_, PG_DIAG_MESSAGE_PRIMARY);
        if (m && *m) return m;
        m = PQresultErrorMessage(res_);
        if (m && *m) return textoLibpq(m);
    }
    if (gConexion) {
        const char* m = PQerrorMessage(gConexion.get());
        if (m && *m) return textoLibpq(m);
    }
    return l1("Sin conexión con el servidor");
}

namespace {

// Trace text: other characters than 7-bit ones become "_".
void trazar(const char* prefijo, const std::string& texto) {
    std::string linea(prefijo);
    linea.reserve(linea.size() + texto.size() + 1);
    for (unsigned char c : texto) linea += c < 0x80 ? static_cast<char>(c) : '_';
    linea += '\n';
    std::fwrite(linea.data(), 1, linea.size(), stdout);
}

// Sends a statement and keeps the result in gResultado.
void enviar(const std::string& sql) {
    if (gObservadorSentencias) gObservadorSentencias(sql);
    if (!gConexion) {
        gResultado.clear();
        throw ErrorZafre(l1("No hay conexión con el servidor"));
    }
    gResultado.reset(PQexec(gConexion.get(), sql.c_str()));
}

// What opens each function (its modules and, for some, the action a refusal names), read when
// the connection opens: the server refuses a function the user may not execute in its own words
// ("permiso denegado a la función x"), and the program says it as the menu does.
struct PermisoFuncion {
    std::string modulos;
    std::string accion;
};
std::map<std::string, PermisoFuncion> gPermisosFuncion;

void leePermisosFuncion() {
    gPermisosFuncion.clear();
    Resultado r(PQexec(gConexion.get(), "SELECT funcion, modulos, accion FROM public.sfuncionmodulo()"));
    // A role that is not a user of the system reads nothing and sees the server's own words.
    if (r.fallo()) return;
    for (int i = 0; i < r.rows(); ++i) gPermisosFuncion[r.value(i, 0)] = {r.value(i, 1), r.value(i, 2)};
}

// The refusal of a function, as the program words it; empty when the failure is another one.
std::string rechazoDeFuncion(const Resultado& r) {
    const char* estado = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    const char* mensaje = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (!estado || std::string(estado) != "42501" || !mensaje) return {};
    const std::string texto(mensaje);
    if (texto.find("funci") == std::string::npos) return {};   // "función" / "function"
    std::string funcion = texto.substr(texto.find_last_of(' ') + 1);
    funcion.erase(std::remove(funcion.begin(), funcion.end(), '"'), funcion.end());
    const auto p = gPermisosFuncion.find(funcion);
    if (p == gPermisosFuncion.end())
        return l1("No tiene acceso a la opción !!! (") + funcion + l1(" no tiene módulo asignado)");
    if (!p->second.accion.empty())
        return l1("No tiene permiso para ") + p->second.accion + l1(": pida al administrador el acceso a la opción ") +
               p->second.modulos;
    return l1("No tiene acceso a la opción !!! (módulo ") + p->second.modulos + ")";
}

// The one place where a failed statement becomes ErrorZafre: the server's text, a function the
// user may not execute said as a refusal, and a lost connection said as such.
void lanzaSiFallo() {
    if (!gResultado.fallo()) return;
    if (PQstatus(gConexion.get()) == CONNECTION_BAD)
        throw ErrorZafre(l1("Se perdió la conexión con el servidor: ") + gResultado.errorText());
    const std::string rechazo = rechazoDeFuncion(gResultado);
    throw ErrorZafre(rechazo.empty() ? gResultado.errorText() : rechazo);
}

// BEGIN, COMMIT and ROLLBACK: neither traced nor tested.
void enviarControl(const char* sql) {
    if (gObservadorSentencias) gObservadorSentencias(sql);
    if (gConexion) gResultado.reset(PQexec(gConexion.get(), sql));
    gResultado.clear();
}

// The statements around a large-object call: neither traced nor tested, and gResultado is left
// as it was.
void controlObjeto(const char* sql) {
    if (gObservadorSentencias) gObservadorSentencias(sql);
    if (gConexion) Resultado r(PQexec(gConexion.get(), sql));
}

// Runs one large-object call in its bracket (see importarObjetoGrande in the header). Returns
// whether the call succeeded.
template <class Llamada>
bool enTramoObjeto(Llamada llamada, const char* rol = nullptr) {
    const bool propio = gNivelTransaccion == 0 || !gConexion;
    controlObjeto(propio ? "begin" : "SAVEPOINT objeto_grande");
    if (rol) controlObjeto(sqlf("SET LOCAL ROLE %s", rol).c_str());
    const bool ok = gConexion && llamada(gConexion.get());
    if (propio) {
        controlObjeto("end");
    } else if (ok) {
        if (rol) controlObjeto("RESET ROLE");
        controlObjeto("RELEASE SAVEPOINT objeto_grande");
    } else {
        controlObjeto("ROLLBACK TO SAVEPOINT objeto_grande");
        controlObjeto("RELEASE SAVEPOINT objeto_grande");
    }
    return ok;
}

}  // namespace

void conectar(const std::string& servidor, const std::string& puerto, const std::string& bd,
              const std::string& usuario, const std::string& password) {
    // Without JIT: the program's statements gain little from compiling (the largest reports had
    // turned it off one by one), and once one statement compiles, the compiler stays loaded in
    // the session and the parallel workers of every later statement load it too, some 50 ms a
    // statement.
    const char* claves[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                            "application_name", "options", nullptr};
    const std::string base = nombreDelServidor(bd), rol = nombreDelServidor(usuario);
    const char* valores[] = {servidor.c_str(), puerto.c_str(), base.c_str(), rol.c_str(),
                             password.c_str(), "10", "zafre", "-c jit=off", nullptr};
    gResultado.clear();
    gResultado2.clear();
    gNivelTransaccion = 0;
    gConexion.reset(PQconnectdbParams(claves, valores, 0));
    if (!gConexion || PQstatus(gConexion.get()) != CONNECTION_OK) {
        std::string texto = gConexion ? textoConexionRechazada(gConexion.get(), password.empty(), servidor, puerto, bd) : l1("Sin memoria para la conexión");
        gConexion.reset();
        gConectado = false;
        throw ErrorZafre(texto);
    }
    if (PQsetClientEncoding(gConexion.get(), "LATIN1") != 0) {
        std::string texto = textoLibpq(PQerrorMessage(gConexion.get()));
        gConexion.reset();
        gConectado = false;
        throw ErrorZafre(texto);
    }
    leePermisosFuncion();
}

std::string verificadorScram(const std::string& password, const std::string& rol) {
    if (!gConexion) throw ErrorZafre(l1("No hay conexión con el servidor"));
    char* v = PQencryptPasswordConn(gConexion.get(), password.c_str(), rol.c_str(), "scram-sha-256");
    if (!v) throw ErrorZafre(PQerrorMessage(gConexion.get()));
    std::string verificador(v);
    PQfreemem(v);
    return verificador;
}

bool compruebaPassword(const std::string& password) {
    if (!gConexion) throw ErrorZafre(l1("No hay conexión con el servidor"));
    // Without a password libpq would look for one elsewhere (PGPASSWORD, the password file).
    if (password.empty()) return false;
    const char* claves[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                            "application_name", nullptr};
    const char* valores[] = {PQhost(gConexion.get()), PQport(gConexion.get()), PQdb(gConexion.get()),
                             PQuser(gConexion.get()), password.c_str(), "10", "zafre", nullptr};
    Conexion prueba(PQconnectdbParams(claves, valores, 0));
    return prueba && PQstatus(prueba.get()) == CONNECTION_OK;
}

void registrarConexion(pg_conn* c) {
    Resultado r(PQexec(c, "SELECT public.flogin(1, s.serie) FROM public.fbuscaserie(session_user::text) s"));
    if (r.fallo()) throw ErrorZafre(r.errorText());
    if (r.rows() > 0 && r.value(0, 0) == "0") throw ErrorZafre(l1("El servidor rechazó la sesión: demasiadas sesiones abiertas"));
}

void desconectar() {
    gResultado.clear();
    gResultado2.clear();
    gConexion.reset();
    gConectado = false;
    gNivelTransaccion = 0;
}

void beginTransaction() {
    if (gNivelTransaccion == 0) enviarControl("BEGIN;");
    ++gNivelTransaccion;
}

void commitTransaction() {
    if (gNivelTransaccion > 1) {
        --gNivelTransaccion;
        return;
    }
    gNivelTransaccion = 0;
    if (gObservadorSentencias) gObservadorSentencias("COMMIT;");
    if (!gConexion) return;
    // A commit can still be refused (a check the server makes when the transaction ends), or
    // end in a rollback (a statement failed and its error was not acted on): either way nothing
    // was kept, which must not pass for success.
    gResultado.reset(PQexec(gConexion.get(), "COMMIT;"));
    std::string error;
    if (gResultado.fallo())
        error = gResultado.errorText();
    else if (std::string(PQcmdStatus(gResultado.get())) == "ROLLBACK")
        error = l1("La transacción fue cancelada por el servidor: no se registró nada");
    gResultado.clear();
    if (!error.empty()) throw ErrorZafre(error);
}

void rollbackTransaction() {
    if (gNivelTransaccion > 0) enviarControl("ROLLBACK;");
    gNivelTransaccion = 0;
}

std::string esc(const std::string& texto) {
    if (!gConexion) throw ErrorZafre(l1("No hay conexión con el servidor"));
    std::string out(texto.size() * 2 + 1, '\0');
    int error = 0;
    size_t n = PQescapeStringConn(gConexion.get(), &out[0], texto.data(), texto.size(), &error);
    if (error) throw ErrorZafre(textoLibpq(PQerrorMessage(gConexion.get())));
    out.resize(n);
    return out;
}

std::string sqlf(const char* formato, ...) {
    va_list args;
    va_start(args, formato);
    va_list copia;
    va_copy(copia, args);
    int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&out[0], out.size() + 1, formato, args);
    va_end(args);
    return out;
}

Resultado& ejecutarTrazado(const std::string& sql, const std::string& traza, const char* prefijo) {
    trazar(prefijo, traza);
    enviar(sql);
    lanzaSiFallo();
    return gResultado;
}

Resultado& ejecutarSinTraza(const std::string& sql) {
    enviar(sql);
    lanzaSiFallo();
    return gResultado;
}

Resultado& ejecutar(const std::string& sql, const char* prefijo) {
    return ejecutarTrazado(sql, sql, prefijo);
}

std::string ejecutarEscrituraTrazada(const std::string& sql, const std::string& traza) {
    beginTransaction();
    ejecutarTrazado(sql, traza, "query ");
    std::string valor = gResultado.rows() > 0 ? gResultado.value(0, 0) : std::string();
    gResultado.clear();
    commitTransaction();
    return valor;
}

std::string ejecutarEscritura(const std::string& sql) { return ejecutarEscrituraTrazada(sql, sql); }

unsigned int importarObjetoGrande(const std::string& ruta, const char* rol) {
    Oid objeto = InvalidOid;
    enTramoObjeto([&](PGconn* c) {
        objeto = lo_import(c, ruta.c_str());
        return objeto != InvalidOid;
    }, rol);
    return objeto;
}

bool exportarObjetoGrande(unsigned int objeto, const std::string& ruta) {
    return enTramoObjeto([&](PGconn* c) { return lo_export(c, objeto, ruta.c_str()) >= 0; });
}

bool borrarObjetoGrande(unsigned int objeto) {
    return enTramoObjeto([&](PGconn* c) { return lo_unlink(c, objeto) >= 0; });
}
