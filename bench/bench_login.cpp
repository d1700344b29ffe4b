// Login to main window ready: the login's statements (connection, search path, branch, series,
// version, date and session) and every start-up cache, through the login and the loaders, against
// the same statements sent by bare libpq, each cell read once, in the same run. No window is shown.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "AperturaSesion.h"
#include "Caches.h"
#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

std::string env(const char* n, const char* defecto) {
    const char* v = std::getenv(n);
    return v && *v ? v : defecto;
}

// Every cell of a result, read as the loaders read them.
size_t leer(PGresult* r) {
    size_t n = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        for (int c = 0; c < PQnfields(r); ++c) n += std::strlen(PQgetvalue(r, i, c));
    return n;
}

// The branch at the scale the figure is asked for: 2,500 municipalities, 50 branches, 500 users,
// 3,000 ledger accounts and 200 products (savings and loan), topped up from what the demo has.
// Every added row carries "PRUEBA DE CARGA" so that the cleanup removes exactly them.
const char* const kEscala = R"SQL(
SET client_min_messages = warning;
INSERT INTO municipio (estadoid, nombremunicipio)
SELECT 1 + g % 32, 'MUNICIPIO PRUEBA DE CARGA ' || g
  FROM generate_series(1, 2500 - (SELECT count(*) FROM municipio)) g;
INSERT INTO public.sucursal (estado, municipio, colonia, nombre, esquema, homoclave)
SELECT s.estado, s.municipio, s.colonia, 'PRUEBA DE CARGA ' || g, 'carga_' || g, 'PC' || lpad(g::text, 3, '0')
  FROM generate_series(1, 50 - (SELECT count(*) FROM public.sucursal)) g,
       (SELECT estado, municipio, colonia FROM public.sucursal ORDER BY id LIMIT 1) s;
INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre)
SELECT lpad(g::text, 3, '0'), (SELECT min(id) FROM public.sucursal), 1, 'carga_' || g, 'USUARIO PRUEBA DE CARGA ' || g
  FROM generate_series(1, 500 - (SELECT count(*) FROM public.usuario)) g;
INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
VALUES ('9990', NULL, 'CUENTAS PRUEBA DE CARGA', 5, 0, 0, 1);
INSERT INTO catalogo (cuenta, cuentapadre, nombre, rubro, naturaleza, afectable, nivel)
SELECT '9990-' || lpad(g::text, 4, '0'), '9990', 'CUENTA PRUEBA DE CARGA ' || g, 5, 0, 1, 2
  FROM generate_series(1, 3000 - (SELECT count(*) FROM catalogo)) g;
INSERT INTO public.productop (clave, ctapasivo, clasificacion, descripcion)
SELECT 'X' || lpad(g::text, 3, '0'), '9990-0001', (SELECT min(clasificacionproductoid) FROM public.clasificacionproducto),
       'AHORRO PRUEBA DE CARGA ' || g
  FROM generate_series(1, 100 - (SELECT count(*) FROM public.productop)) g;
INSERT INTO public.productoa (clave, clasificacion, finalidad, tipotablaamortizacion, descripcion)
SELECT 'Y' || lpad(g::text, 3, '0'), (SELECT min(clasificacioncreditoid) FROM public.clasificacioncredito),
       (SELECT min(finalidadid) FROM public.finalidad),
       (SELECT min(tipotablaamortizacionid) FROM public.tipotablaamortizacion), 'CREDITO PRUEBA DE CARGA ' || g
  FROM generate_series(1, 100 - (SELECT count(*) FROM public.productoa)) g;
ANALYZE;
)SQL";

const char* const kLimpieza = R"SQL(
SET client_min_messages = warning;
DELETE FROM public.productoa WHERE descripcion LIKE 'CREDITO PRUEBA DE CARGA %';
DELETE FROM public.productop WHERE descripcion LIKE 'AHORRO PRUEBA DE CARGA %';
DELETE FROM catalogo WHERE nombre LIKE 'CUENTA PRUEBA DE CARGA %';
DELETE FROM catalogo WHERE nombre = 'CUENTAS PRUEBA DE CARGA';
DELETE FROM public.usuario WHERE nombre LIKE 'USUARIO PRUEBA DE CARGA %';
DELETE FROM public.sucursal WHERE nombre LIKE 'PRUEBA DE CARGA %';
DELETE FROM municipio WHERE nombremunicipio LIKE 'MUNICIPIO PRUEBA DE CARGA %';
)SQL";

// Runs a script as the cluster's administrator on the branch's schema.
void comoAdministrador(const std::string& sql) {
    const std::string cadena = "host=" + env("ZAFRE_PGSOCK", "/tmp") + " port=" + env("ZAFRE_PGPORT", "5439") +
                               " dbname=" + env("ZAFRE_PGDB", "zafre") + " user=postgres";
    PGconn* c = PQconnectdb(cadena.c_str());
    std::string error = PQstatus(c) == CONNECTION_OK ? "" : PQerrorMessage(c);
    if (error.empty()) {
        PGresult* r = PQexec(c, ("SET search_path = " + env("ZAFRE_SUCURSAL", "centro") + ", public;" + sql).c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace

int main() {
    gServidor = env("ZAFRE_PGHOST", "127.0.0.1");
    gPuerto = env("ZAFRE_PGPORT", "5439");
    gBD = env("ZAFRE_PGDB", "zafre");
    gSucursal = env("ZAFRE_SUCURSAL", "centro");
    const std::string usuario = env("ZAFRE_BENCH_LOGIN", "ADMIN");
    const std::string password = env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-admin");

    try {
        comoAdministrador(kEscala);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_login: no se pudo preparar la sucursal a escala: %s\n", e.what());
        return 1;
    }

    // The statements of one login and load, as the program sends them (taken from a first run).
    std::vector<std::string> sentencias;
    try {
        bench::Silencio silencio;
        gObservadorSentencias = [&](const std::string& s) { sentencias.push_back(s); };
        if (AbrirSesion(usuario, password) != AperturaSesion::Conectado) throw ErrorZafre("el servidor rechazó la sesión");
        LoadReferenceData();
        gObservadorSentencias = nullptr;
        desconectar();
    } catch (const ErrorZafre& e) {
        std::fprintf(stderr, "bench_login: %s\n", e.what());
        return 1;
    }

    const char* claves[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "application_name", nullptr};
    const char* valores[] = {gServidor.c_str(), gPuerto.c_str(), gBD.c_str(), usuario.c_str(), password.c_str(), "10",
                             "zafre", nullptr};
    std::vector<bench::Fila> filas;
    size_t leidos = 0;
    {
        bench::Silencio silencio;
        filas.push_back(bench::comparar(
            "login y catálogos vs libpq",
            [&] {
                AbrirSesion(usuario, password);
                LoadReferenceData();
                desconectar();
            },
            [&] {
                PGconn* c = PQconnectdbParams(claves, valores, 0);
                PQsetClientEncoding(c, "LATIN1");
                for (const std::string& s : sentencias) {
                    PGresult* r = PQexec(c, s.c_str());
                    leidos += leer(r);
                    PQclear(r);
                }
                PQfinish(c);
            },
            5, 9, 1.5));
    }
    filas.back().nota = std::to_string(sentencias.size()) + " sentencias, " + std::to_string(gNumSucursales) +
                        " sucursales, " + std::to_string(gNumUsuarios) + " usuarios, " + std::to_string(gNumModulos) +
                        " módulos, " + std::to_string(gNumCatalogo) + " cuentas, " +
                        std::to_string(gNumProductop + gNumProductoa) + " productos";
    try {
        comoAdministrador(kLimpieza);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_login: %s\n", e.what());
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return leidos > 0 ? 0 : 1;
}
