// The client files on the generated branch, through the program's own code: the statements that
// open an existing file from the cache (the municipalities of the birth state and of the address's
// state, the address's colonias, the last reason of removal and the spouse's key) beside as many
// bare primary-key selects; the spouse lookup (fclientexclave and the file by its key) beside two
// bare key selects; and the update of a file with its checks beside a bare UPDATE of the same row
// by primary key, in the record's own transaction and alone. The references go through bare libpq
// on a connection of their own.
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Cliente.h"
#include "Directo.h"
#include "Medicion.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

using bench::Directo;
using bench::env;

const std::string kEsquema = env("ZAFRE_SUCURSAL", "grande");

// Files taken across the table in a fixed scattered order, so that repetitions do not meet one
// row kept warm: "id|clave|estadonacimiento|estado|municipio|conyuge".
std::vector<std::vector<std::string>> muestra(Directo& d, const std::string& donde, int n) {
    std::vector<std::vector<std::string>> filas;
    for (const std::string& t : d.columna(
             "SELECT id || '|' || clave || '|' || estadonacimiento || '|' || estado || '|' || municipio || '|' || "
             "conyuge FROM " + kEsquema + ".cliente WHERE " + donde + " ORDER BY hashint4(id) LIMIT " + std::to_string(n))) {
        std::vector<std::string> campos;
        size_t i = 0, j;
        while ((j = t.find('|', i)) != std::string::npos) {
            campos.push_back(t.substr(i, j - i));
            i = j + 1;
        }
        campos.push_back(t.substr(i));
        filas.push_back(campos);
    }
    if (filas.empty()) throw std::runtime_error("no hay expedientes que medir: ¿se generó la sucursal?");
    return filas;
}

void llamar(const std::string& sql) {
    leerSinError(sql);
    gResultado.clear();
}

void medir(Directo& d, std::vector<bench::Fila>& filas) {
    const auto expedientes = muestra(d, "estatus = 2 AND btrim(clave) <> '' AND estado > 0 AND municipio > 0", 256);
    size_t a = 0, b = 0;
    auto bare = [&](size_t& i) {
        d.run("SELECT * FROM " + kEsquema + ".cliente WHERE id = " + expedientes[i++ % expedientes.size()][0]);
    };

    filas.push_back(bench::comparar(
        "apertura de un expediente desde el caché vs 5 PK",
        [&] {
            const auto& e = expedientes[a++ % expedientes.size()];
            loadMunicipios(std::stoi(e[2]));
            loadMunicipios(std::stoi(e[3]));
            loadColonias(std::stol(e[4]));
            Cliente c;
            c.id = std::stoi(e[0]);
            c.SelectMotivoBaja();
            llamar("select * from fbuscaclavecliente(" + (e[5] != "0" ? e[5] : e[0]) + ")");
        },
        [&] {
            for (int k = 0; k < 5; ++k) bare(b);
        },
        20, 7, 3.0));
    filas.back().nota = "2 smunicipio, scolonia, fultimomotivobajaid, fbuscaclavecliente";

    filas.push_back(bench::comparar(
        "cónyuge por clave vs 2 selects por clave",
        [&] {
            const std::string& clave = expedientes[a++ % expedientes.size()][1];
            llamar(sqlf("SELECT * from fclientexclave('%s');", q(clave).c_str()));
            Cliente c;
            c.SelectByClave(clave);
        },
        [&] {
            const std::string& clave = expedientes[b++ % expedientes.size()][1];
            // The key's index leaves out blank keys: the select names its condition to be read by it.
            for (int k = 0; k < 2; ++k)
                d.run("SELECT * FROM " + kEsquema + ".cliente WHERE clave = '" + clave + "' AND btrim(clave) <> ''");
        },
        50, 7, 3.0));
    filas.back().nota = "fclientexclave + scliente(clave)";

    // The update writes back what the file holds: every check runs, the row is rewritten. The
    // generated files leave occupation and locality unchosen, which the file's own rules require:
    // they get the catalogues' first.
    const int ocupacion = std::stoi(d.valor("SELECT coalesce(min(ocupacionid), 1) FROM public.ocupacion"));
    const int localidad = std::stoi(d.valor("SELECT coalesce(min(localidadid), 1) FROM " + kEsquema + ".localidad"));
    std::vector<Cliente> leidos;
    for (size_t k = 0; k < 64 && k < expedientes.size(); ++k) {
        Cliente c;
        c.id = std::stoi(expedientes[k][0]);
        c.Select();
        if (c.ocupacion <= 0) c.ocupacion = ocupacion;
        if (c.localidad <= 0) c.localidad = localidad;
        leidos.push_back(c);
    }
    // The record sends its update inside a transaction of its own, BEGIN and COMMIT being two round
    // trips more; the bare UPDATE is sent the same way, so that the row weighs the update and its
    // checks, not the number of round trips.
    filas.push_back(bench::comparar(
        "ucliente vs UPDATE por PK",
        [&] {
            Cliente& c = leidos[a++ % leidos.size()];
            c.modified = true;
            c.Update();
        },
        [&] {
            d.run("BEGIN");
            d.run("UPDATE " + kEsquema + ".cliente SET modificacion = now() WHERE id = " +
                  std::to_string(leidos[b++ % leidos.size()].id));
            d.run("COMMIT");
        },
        20, 7, 3.0));
    filas.back().nota = "Cliente::Update con sus revisiones, sin cambio de estatus; la referencia en BEGIN, UPDATE, COMMIT";

    // The server's part alone: the statement each file's update sends, run by itself (the
    // record wraps it in its own BEGIN and COMMIT, two more round trips the bare UPDATE lacks).
    std::vector<std::string> sentencias;
    gObservadorSentencias = [&sentencias](const std::string& s) {
        if (s.find("ucliente(") != std::string::npos) sentencias.push_back(s);
    };
    for (Cliente& c : leidos) {
        c.modified = true;
        c.Update();
    }
    gObservadorSentencias = nullptr;
    if (sentencias.size() != leidos.size()) throw std::runtime_error("no se capturó la sentencia de ucliente");
    filas.push_back(bench::comparar(
        "ucliente (la sentencia sola) vs UPDATE por PK",
        [&] { llamar(sentencias[a++ % sentencias.size()]); },
        [&] {
            d.run("UPDATE " + kEsquema + ".cliente SET modificacion = now() WHERE id = " +
                  std::to_string(leidos[b++ % leidos.size()].id));
        },
        20, 7, 3.0));
    filas.back().nota = "select * from ucliente(...) en su propia transacción, con sus revisiones";
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        Directo d(true);
        conectar(env("ZAFRE_PGSOCK", "/tmp"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
        registrarConexion(gConexion.get());
        llamar("SET search_path = public, " + kEsquema);
        {
            bench::Silencio silencio;
            medir(d, filas);
        }
        desconectar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_clientes: %s\n", e.what());
        return 1;
    }
    bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return 0;
}
