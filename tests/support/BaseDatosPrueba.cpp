#include "BaseDatosPrueba.h"
#include "SeriePrueba.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Sesion.h"

namespace prueba {

std::string env(const char* nombre) {
    const char* v = std::getenv(nombre);
    if (!v || !*v)
        throw std::runtime_error(std::string("Falta la variable ") + nombre +
                                 ": ejecute las pruebas con scripts/test");
    return v;
}

void conectarUsuario(const std::string& rutaExtra) {
    conectar(env("ZAFRE_PGHOST"), env("ZAFRE_PGPORT"), env("ZAFRE_PGDB"), env("ZAFRE_TEST_USUARIO"),
             env("ZAFRE_TEST_PASSWORD"));
    std::string ruta = "public, " + env("ZAFRE_SUCURSAL");
    if (!rutaExtra.empty()) ruta += ", " + rutaExtra;
    Resultado r(PQexec(gConexion.get(), ("SET search_path = " + ruta).c_str()));
    if (r.fallo()) throw std::runtime_error(r.errorText());
}

std::string admin(const std::string& sql) {
    std::string cadena = "host=" + env("ZAFRE_PGSOCK") + " port=" + env("ZAFRE_PGPORT") +
                         " dbname=" + env("ZAFRE_PGDB") + " user=postgres client_encoding=UTF8";
    PGconn* c = PQconnectdb(cadena.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string e = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(e);
    }
    PGresult* r = PQexec(c, sql.c_str());
    ExecStatusType s = PQresultStatus(r);
    std::string valor;
    if (s == PGRES_TUPLES_OK && PQntuples(r) > 0) valor = PQgetvalue(r, 0, 0);
    std::string error = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error);
    return valor;
}

CapturaSalida::CapturaSalida() {
    std::fflush(stdout);
    char nombre[] = "/tmp/zafre-salida-XXXXXX";
    tmp_ = mkstemp(nombre);
    unlink(nombre);
    guardado_ = dup(STDOUT_FILENO);
    dup2(tmp_, STDOUT_FILENO);
    activa_ = true;
}

std::string CapturaSalida::texto() {
    if (activa_) {
        std::fflush(stdout);
        dup2(guardado_, STDOUT_FILENO);
        activa_ = false;
    }
    std::string out;
    lseek(tmp_, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(tmp_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

CapturaSalida::~CapturaSalida() {
    texto();
    close(guardado_);
    close(tmp_);
}

std::string serieUsuario() {
    static const std::string serie =
        admin("SELECT rtrim(serie) FROM public.usuario WHERE usuarioid = '" + env("ZAFRE_TEST_USUARIO") + "'");
    return serie;
}

std::string conSerie(std::string sql) {
    const std::string serie = "'" + serieUsuario() + "'";
    for (size_t i = sql.find("'TST'"); i != std::string::npos; i = sql.find("'TST'", i + serie.size()))
        sql.replace(i, 5, serie);
    return sql;
}

}  // namespace prueba
