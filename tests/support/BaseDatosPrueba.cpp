/*
 * Gives tests their database connections, branch fixtures and output capture. Server settings come
 * from environment variables read through env, which throws when one is missing. Fixture SQL goes
 * through admin, which opens and closes its own superuser connection per call, so its work is
 * committed apart from whatever gConexion has open. The user's series is fetched the same way and
 * then spliced into SQL templates.
 */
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
    // A variable set to an empty string counts as missing.
    if (!v || !*v)
        throw std::runtime_error(std::string("Falta la variable ") + nombre +
                                 ": ejecute las pruebas con scripts/test");
    return v;
}

void conectarUsuario(const std::string& rutaExtra) {
    conectar(env("ZAFRE_PGHOST"), env("ZAFRE_PGPORT"), env("ZAFRE_PGDB"), env("ZAFRE_TEST_USUARIO"),
             env("ZAFRE_TEST_PASSWORD"));
    registrarConexion(gConexion.get());
    std::string ruta = "public, " + env("ZAFRE_SUCURSAL");
    // Order matters: unqualified names resolve in public first, then the branch, and in the extra
    // schemas last.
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
    // The message and the cell are copied out before PQclear and PQfinish release their memory;
    // throwing waits until both have run.
    std::string error = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error);
    return valor;
}

void registrarSucursal(int id) {
    const std::string s = std::to_string(id);
    // An id already present ends the loop without a change. Any other unique clash advances v_n,
    // which alters the blanks around the schema name: 0 gives none before and one after, 85 gives
    // two before and six after. Past 1500 the clash is raised to the caller.
    admin("DO $$DECLARE v_n integer := 0; BEGIN\n"
          "  LOOP\n"
          "    BEGIN\n"
          "      INSERT INTO public.sucursal (id, estado, municipio, colonia, nombre, esquema, homoclave)\n"
          "      OVERRIDING SYSTEM VALUE\n"
          "      SELECT " + s + ", s.estado, s.municipio, s.colonia, '" + s + "',\n"
          "             repeat(' ', v_n / 40) || s.esquema || repeat(' ', v_n % 40 + 1), 'P' || " + s + "\n"
          "        FROM public.sucursal s WHERE s.esquema = 'centro'\n"
          "      ON CONFLICT (id) DO NOTHING;\n"
          "      EXIT;\n"
          "    EXCEPTION WHEN unique_violation THEN\n"
          "      v_n := v_n + 1;\n"
          "      IF v_n > 1500 THEN RAISE; END IF;\n"
          "    END;\n"
          "  END LOOP;\n"
          "END$$");
}

void quitarSucursal(int id) {
    admin("DO $$BEGIN DELETE FROM public.sucursal WHERE id = " + std::to_string(id) +
          "; EXCEPTION WHEN others THEN NULL; END$$");
}

CapturaSalida::CapturaSalida() {
    std::fflush(stdout);
    char nombre[] = "/tmp/zafre-salida-XXXXXX";
    tmp_ = mkstemp(nombre);
    // The open descriptor keeps the file usable after its name is gone, so nothing is left in
    // /tmp.
    unlink(nombre);
    guardado_ = dup(STDOUT_FILENO);
    dup2(tmp_, STDOUT_FILENO);
    activa_ = true;
}

std::string CapturaSalida::texto() {
    if (activa_) {
        // Buffered text must reach the temporary file before descriptor 1 points back to the real
        // output.
        std::fflush(stdout);
        dup2(guardado_, STDOUT_FILENO);
        activa_ = false;
    }
    std::string out;
    // Rewinding lets a repeated call return the same text.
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
    // Queried once per process; a failed query throws and is tried again on the next call.
    static const std::string serie =
        admin("SELECT rtrim(serie) FROM public.usuario WHERE usuarioid = '" + env("ZAFRE_TEST_USUARIO") + "'");
    return serie;
}

std::string conSerie(std::string sql) {
    const std::string serie = "'" + serieUsuario() + "'";
    // The search resumes after the inserted text, so a series that is itself TST cannot loop
    // forever.
    for (size_t i = sql.find("'TST'"); i != std::string::npos; i = sql.find("'TST'", i + serie.size()))
        sql.replace(i, 5, serie);
    return sql;
}

}  // namespace prueba
