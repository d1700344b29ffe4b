// The login state, the one database connection, the counted transaction bracket and the
// statement runner with its trace. Everything the data layer throws is an ErrorZafre.
#pragma once

#include <cstdarg>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// libpq stays inside core: the rest of the program holds its results and its connection only
// through these opaque pointers.
struct pg_result;
struct pg_conn;

// The one exception of the data layer: the server's message of a failed statement or a
// validation text. The text is ISO-8859-1, as everything the records hold.
class ErrorZafre : public std::runtime_error {
public:
    explicit ErrorZafre(const std::string& texto) : std::runtime_error(texto) {}
};

// Owner of one statement result; clears it when replaced or destroyed.
class Resultado {
public:
    Resultado() = default;
    explicit Resultado(pg_result* r) : res_(r) {}
    Resultado(Resultado&& o) noexcept : res_(o.res_) { o.res_ = nullptr; }
    Resultado& operator=(Resultado&& o) noexcept;
    Resultado(const Resultado&) = delete;
    Resultado& operator=(const Resultado&) = delete;
    ~Resultado() { clear(); }

    void reset(pg_result* r);
    void clear();
    pg_result* get() const { return res_; }
    explicit operator bool() const { return res_ != nullptr; }

    bool fallo() const;               // status 6 or 7, or no result at all
    int rows() const;
    int cols() const;
    // Text of a cell ("" for NULL or out of range) and its conversions.
    std::string value(int row, int col) const;
    bool isNull(int row, int col) const;
    int intValue(int row, int col) const;
    long long longValue(int row, int col) const;
    double doubleValue(int row, int col) const;
    // The bytes of a bytea cell, decoded from the text the server sends ("" for NULL).
    std::string bytesValue(int row, int col) const;
    std::string errorText() const;

private:
    pg_result* res_ = nullptr;
};

struct LiberaConexion {
    void operator()(pg_conn* c) const;
};
using Conexion = std::unique_ptr<pg_conn, LiberaConexion>;

// Login state. Filled by the login, read everywhere.
extern Conexion gConexion;
extern Resultado gResultado;
extern Resultado gResultado2;
extern int gNivelTransaccion;
extern bool gConectado;
extern bool gAlertaMostrada;
extern int gAnchoCero;
extern int gSucursalID;
extern std::string gSucursal;
extern std::string gServidor;
extern std::string gPuerto;
extern std::string gBD;
extern std::string gUsuario;
extern std::string gSerieUsuario;
extern std::string gNombreSucursal;
extern std::string gRazonSocial;
extern std::string gHomoclave;
extern const std::string gVersion;
extern int gAutorizacionID;

// Opens gConexion (replacing any previous one) and sets the client encoding to LATIN1.
// Throws the server's text when the connection fails.
void conectar(const std::string& servidor, const std::string& puerto, const std::string& bd,
              const std::string& usuario, const std::string& password);
// Closes gConexion and clears gConectado.
void desconectar();
// Logs a connection beside the program's own login (a tool's, a benchmark's, a test's) into the
// system under its login role, as the login does (flogin, into branch 1): the server serves only
// a session its login accepted. A role that is no user of the system is left as it is. Throws
// ErrorZafre when the server refuses the session.
void registrarConexion(pg_conn* c);

// The SCRAM-SHA-256 verifier of a password, computed here from its bytes as the login sends them
// (ISO-8859-1): the text a statement carries in the password's place, so that no password ever
// reaches the server inside SQL. Needs gConexion; throws when libpq cannot compute it.
std::string verificadorScram(const std::string& password, const std::string& rol);
// Whether the session's own user logs in with `password` on the server, port and database of
// gConexion: a second connection is opened with them and closed at once. The user is the login
// role the session connected as, never the name as typed ("cajero" logged in as CAJERO). An
// empty password is never right.
bool compruebaPassword(const std::string& password);

// The transaction bracket.
void beginTransaction();      // "BEGIN;" when the depth is 0, then depth + 1
void commitTransaction();     // depth - 1 while above 1, else "COMMIT;" and depth 0; throws when
                              // the server refuses the commit or it ended in a rollback
void rollbackTransaction();   // "ROLLBACK;" when the depth is above 0, then depth 0

// One level of the bracket held by a scope: opens it (beginTransaction) when built, commit()
// closes it (commitTransaction), and a scope left without commit(), by a throw or otherwise,
// rolls the whole transaction back (rollbackTransaction), so that nothing half-written stays.
// (Named apart from the record class Transaccion, the cash-desk transactions.)
class BloqueTransaccion {
public:
    BloqueTransaccion() { beginTransaction(); }
    ~BloqueTransaccion() {
        if (!cerrado_) rollbackTransaction();
    }
    BloqueTransaccion(const BloqueTransaccion&) = delete;
    BloqueTransaccion& operator=(const BloqueTransaccion&) = delete;

    // Closes this level; a commit the server refuses throws, and the transaction is already over.
    void commit() {
        cerrado_ = true;
        commitTransaction();
    }

private:
    bool cerrado_ = false;
};

// Escapes a text for use inside single quotes in a statement: the value travels verbatim and
// can never end its literal. Needs an open connection.
std::string esc(const std::string& texto);

// printf-style formatting of a statement into an owned string of any length.
std::string sqlf(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// Runs one statement: writes `prefijo` and the statement (or `traza`, when the statement holds
// a secret) to standard output, executes it and keeps its result in gResultado. A failed
// statement (status 6 or 7, or a lost connection) throws the server's text.
Resultado& ejecutar(const std::string& sql, const char* prefijo = "");
Resultado& ejecutarTrazado(const std::string& sql, const std::string& traza, const char* prefijo = "");
// The same, but nothing is written to standard output (the observer still sees the statement).
Resultado& ejecutarSinTraza(const std::string& sql);

// A writer's statement inside the bracket: opens it, runs "query "-traced, reads row 0 column 0
// (empty when there are no rows), clears the result and commits.
std::string ejecutarEscritura(const std::string& sql);
std::string ejecutarEscrituraTrazada(const std::string& sql, const std::string& traza);

// Large objects (the clients' photos), by their server id. Each call runs between "begin" and
// "end"; inside a transaction the caller already opened, a savepoint takes their place, so the call
// neither commits the caller's work nor, when it fails, spoils it. These control statements are
// not traced and leave gResultado alone. Without a connection nothing is sent and the call fails.
// Imports a file as a new object, made under "SET LOCAL ROLE <rol>" when `rol` is given (so
// that the members of that role can take it over); its id, or 0 when the server refused it.
unsigned int importarObjetoGrande(const std::string& ruta, const char* rol = nullptr);
// Writes the object to a file; false when the server refused (no such object, no access).
bool exportarObjetoGrande(unsigned int objeto, const std::string& ruta);
// Removes the object; false when the server refused.
bool borrarObjetoGrande(unsigned int objeto);

// Every statement sent to the server, traced or not, is also passed here when set (tests).
extern std::function<void(const std::string&)> gObservadorSentencias;
