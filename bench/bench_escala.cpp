// The generated branch at full size, read the way the program reads it: a record by its key beside
// a bare primary-key SELECT of the same row (the loan with its children: its time per statement
// sent beside one such SELECT), the client and account searches by a fragment beside
// that same bare select, each administration list's fill beside the bare call of its function,
// and the size of the branch on disk beside the same rows as plain CSV. Every lookup goes through
// the program's own code (the record classes, the statement runner, the dialogs) on its own
// connection as the branch administrator; the references go through bare libpq on a connection of
// their own, over the same socket. The dialogs need a display: without one the benchmark runs
// itself again under xvfb-run.
#include <libpq-fe.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Catalogo.h"
#include "Cliente.h"
#include "Contrato.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Prestamo.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgBusqueda.h"
#include "dlgBusquedaCuenta.h"
#include "dlgEmpresasGrid.h"
#include "dlgGColonias.h"
#include "dlgGMunicipios.h"
#include "dlgInhabilesGrid.h"
#include "dlgSucursalGrid.h"
#include "dlgUsuarioGrid.h"

namespace {

using bench::env;

const std::string kEsquema = env("ZAFRE_SUCURSAL", "grande");
// What the benchmark adds to the branch for the lists the generator leaves empty, marked so that
// it can be found and removed again.
const char* const kMarca = "BENCH ESCALA";

using bench::Directo;

// The first cell of a result, as a number.
double numero(Directo& d, const std::string& sql) { return std::stod(d.columna(sql).at(0)); }

// The bytes of a COPY … TO STDOUT, read and counted, not kept.
double bytesCopia(Directo& d, const std::string& sql) {
    PGconn* c = d.get();
    PGresult* r = PQexec(c, sql.c_str());
    const bool copia = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    if (!copia) throw std::runtime_error(std::string(PQerrorMessage(c)) + "\n" + sql);
    double bytes = 0;
    char* buf = nullptr;
    int n;
    while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
        bytes += n;
        PQfreemem(buf);
    }
    while ((r = PQgetResult(c)) != nullptr) PQclear(r);
    if (n == -2) throw std::runtime_error(PQerrorMessage(c));
    return bytes;
}

// Keys taken across the whole table in a fixed scattered order, so that repetitions do not meet
// one row kept warm.
std::vector<std::string> muestra(Directo& d, const std::string& columna, const std::string& desde, int n) {
    return d.columna("SELECT " + columna + " FROM " + desde + " ORDER BY hashint4(" + std::to_string(n) +
                     " + row_number() OVER ()::int) LIMIT " + std::to_string(n));
}

// Cycles through a list of keys: one call, the next key.
class Rueda {
public:
    explicit Rueda(std::vector<std::string> v) : v_(std::move(v)) {
        if (v_.empty()) throw std::runtime_error("la muestra de claves está vacía: ¿se generó la sucursal?");
    }
    const std::string& siguiente() { return v_[i_++ % v_.size()]; }

private:
    std::vector<std::string> v_;
    size_t i_ = 0;
};

// The lists the generator does not fill (companies of the branch, non-working days) get a few
// hundred rows for the measurement, removed at the end.
void quitarAgregados(Directo& d) {
    d.run("DELETE FROM " + kEsquema + ".empresa WHERE nombreempresa LIKE '" + kMarca + "%';"
          "DELETE FROM public.inhabil WHERE concepto LIKE '" + kMarca + "%';");
}

void agregar(Directo& d) {
    quitarAgregados(d);
    d.run("INSERT INTO " + kEsquema + ".empresa (estadoid, municipioid, coloniaid, nombreempresa, calle, noexterior) "
          "SELECT c.estadoid, c.municipioid, c.coloniaid, '" + kMarca + " ' || k, 'CALLE ' || k, k::text "
          "  FROM generate_series(1, 300) k, LATERAL (SELECT m.estadoid, m.municipioid, o.coloniaid FROM " + kEsquema +
          ".colonia o JOIN " + kEsquema + ".municipio m ON m.municipioid = o.municipioid "
          "  ORDER BY o.coloniaid OFFSET k LIMIT 1) c");
    // Sundays of years well past the generated data, so that no schedule or teller day meets them.
    d.run("INSERT INTO public.inhabil (sucursal, fecha, concepto) "
          "SELECT s.id, d::date, '" + std::string(kMarca) + "' FROM public.sucursal s, "
          "generate_series('2040-01-07'::date, '2045-12-31', '7 days') d WHERE s.clave = upper('" + kEsquema + "')");
}

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

void busquedas(Directo& d, std::vector<bench::Fila>& filas, Rueda& ids) {
    auto bare = [&] { d.run("SELECT * FROM " + kEsquema + ".cliente WHERE id = " + ids.siguiente()); };
    // The client search as the dialog sends it: surname and given-name fragments, accents included.
    struct Fragmento {
        const char *nombre, *paterno;
    };
    const std::vector<Fragmento> fragmentos = {{"RUB", "NÚÑ"}, {"JOAQ", "ORDÓ"}, {"MAR", "IBÁ"}, {"JOSÉ", "CASTAÑ"}};
    size_t f = 0;
    auto busca = [&] {
        const Fragmento& x = fragmentos[f++ % fragmentos.size()];
        leerSinError(sqlf("select * from sbusquedacliente('%s','%s','%s','%s');", "", q(l1(x.nombre)).c_str(),
                          q(l1(x.paterno)).c_str(), ""));
        gResultado.clear();
    };
    filas.push_back(bench::comparar("búsqueda de clientes por fragmento vs PK", busca, bare, 20, 7, 20.0));
    filas.back().nota = "sbusquedacliente, apellido y nombre con acentos";

    // The account search: a fragment of an account's name, as the search dialog loads it.
    const std::vector<std::string> textos = {"VENCIDA", "INTERESES", "CUAUTLA", "PREVENTIVA"};
    size_t t = 0;
    filas.push_back(bench::comparar("búsqueda de cuentas por texto vs PK",
                                    [&] { loadCatalogoLike(textos[t++ % textos.size()]); }, bare, 20, 7, 20.0));
    filas.back().nota = "scatalogolike a la caché de la búsqueda";

    // The search grids filled, beside the bare call of their function.
    {
        dlgBusqueda dlg(nullptr);
        dlg.paterno->SetValue(wxString::FromUTF8("NÚÑ"));
        dlg.nombre->SetValue("RUB");
        const std::string sql = sqlf("select * from sbusquedacliente('','RUB','%s','');", q(l1("NÚÑ")).c_str());
        filas.push_back(bench::comparar("llenado de la búsqueda de clientes vs función", [&] { dlg.FillGrid(); },
                                        [&] { llamar(sql); }, 10, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
    {
        dlgBusquedaCuenta dlg(nullptr);
        filas.push_back(bench::comparar("llenado de la búsqueda de cuentas vs función", [&] { dlg.FillGrid("INTERESES"); },
                                        [&] { llamar("SELECT * from scatalogolike('INTERESES');"); }, 10, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
}

void porClave(Directo& d, std::vector<bench::Fila>& filas) {
    const std::string e = kEsquema;
    {
        const auto claves = muestra(d, "clave || '|' || id", e + ".cliente", 256);
        std::vector<std::string> clave, id;
        for (const auto& c : claves) {
            clave.push_back(c.substr(0, c.find('|')));
            id.push_back(c.substr(c.find('|') + 1));
        }
        Rueda rc(clave), ri(id);
        filas.push_back(bench::comparar(
            "cliente por clave vs PK",
            [&] {
                Cliente c;
                c.SelectByClave(rc.siguiente());
            },
            [&] { d.run("SELECT * FROM " + e + ".cliente WHERE id = " + ri.siguiente()); }, 50, 7, 3.0));
        filas.back().nota = "Cliente::SelectByClave";
        Rueda ids(id);
        busquedas(d, filas, ids);
    }
    {
        Rueda ra(muestra(d, "rtrim(cuenta)", e + ".catalogo", 256)), rb(muestra(d, "rtrim(cuenta)", e + ".catalogo", 256));
        filas.push_back(bench::comparar(
            "cuenta contable por número vs PK",
            [&] {
                Catalogo c;
                c.cuenta = ra.siguiente();
                c.Select();
            },
            [&] { d.run("SELECT * FROM " + e + ".catalogo WHERE cuenta = '" + rb.siguiente() + "'"); }, 50, 7, 3.0));
        filas.back().nota = "Catalogo::Select";
    }
    // A parent with children, by its id, beside the bare select of the parent's row: parents that
    // have children of the kind named. `porSentencia`: the reference is as many bare selects as
    // the read sends statements (counted on one read), that is, the read's time per statement
    // beside one bare select.
    auto conHijos = [&](const std::string& nombre, const std::string& tabla, const std::string& id,
                        const std::string& hijos, const std::function<void(int)>& seleccionar, int reps,
                        const std::string& nota, bool porSentencia) {
        const std::string desde = e + "." + tabla + " t WHERE EXISTS (SELECT 1 FROM " + e + "." + hijos +
                                  " h WHERE h." + id + " = t." + id + ")";
        Rueda ra(muestra(d, id, desde, 256)), rb(muestra(d, id, desde, 256));
        int sentencias = 1;
        if (porSentencia) {
            sentencias = 0;
            gObservadorSentencias = [&sentencias](const std::string&) { ++sentencias; };
            seleccionar(std::stoi(ra.siguiente()));
            gObservadorSentencias = nullptr;
            if (sentencias < 1) throw std::runtime_error("la lectura de " + tabla + " no envió ninguna sentencia");
        }
        filas.push_back(bench::comparar(
            nombre, [&] { seleccionar(std::stoi(ra.siguiente())); },
            [&] {
                for (int k = 0; k < sentencias; ++k)
                    d.run("SELECT * FROM " + e + "." + tabla + " WHERE " + id + " = " + rb.siguiente());
            },
            reps, 7, 3.0));
        filas.back().nota = porSentencia ? std::to_string(sentencias) + " sentencias (" + nota + ") vs " +
                                               std::to_string(sentencias) + " selects por PK"
                                         : nota;
    };
    conHijos("préstamo con avales, garantías y tabla, por sentencia vs PK", "prestamo", "prestamoid", "aval",
             [](int id) {
                 Prestamo p;
                 p.prestamoid = id;
                 p.Select();
                 p.LoadAmortizaciones();
             },
             20, "sprestamo, savales, sgarantias, samortizaciones", true);
    conHijos("contrato con beneficiarios vs PK", "contrato", "contratoid", "beneficiario",
             [](int id) {
                 Contrato c;
                 c.contratoid = id;
                 c.Select();
             },
             50, "2 viajes por diseño: scontrato, sbeneficiarios", false);
}

// Each administration list as its dialog fills it (the load of its cache when the dialog loads
// one) beside the bare call of the function it fills from.
void listas(Directo& d, std::vector<bench::Fila>& filas) {
    auto fila = [&](const std::string& nombre, const std::function<void()>& llenado, const std::string& funcion,
                    wxGrid* grid) {
        filas.push_back(bench::comparar(nombre, llenado, [&] { llamar(funcion); }, 10, 7, 2.0));
        filas.back().nota = std::to_string(grid->GetNumberRows()) + " filas";
    };
    {
        dlgSucursalGrid dlg(nullptr);
        fila("llenado de sucursales vs ssucursal", [&] { dlg.LlenaGrid(); }, "SELECT * from ssucursal(NULL);", dlg.grid);
    }
    {
        dlgUsuarioGrid dlg(nullptr);
        fila("llenado de usuarios vs susuario", [&] { loadUsuarios(); dlg.LlenaGrid(); }, "SELECT * from susuario(NULL);",
             dlg.grid);
    }
    {
        dlgEmpresasGrid dlg(nullptr);
        fila("llenado de empresas vs sempresa", [&] { dlg.LlenaGrid(); }, "select * from sempresa(null);", dlg.grid);
    }
    {
        // The state and the municipality with the most of their kind.
        const std::string estado = d.columna("SELECT estadoid FROM " + kEsquema +
                                             ".municipio GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1").at(0);
        const std::string municipio = d.columna("SELECT municipioid FROM " + kEsquema +
                                                ".colonia GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1").at(0);
        dlgGMunicipios m(nullptr);
        m.estadoElegido = std::stoi(estado);
        fila("llenado de municipios vs smunicipio", [&] { m.LlenaGrid(); },
             "select * from smunicipio(" + estado + ") order by nombremunicipio;", m.grid);
        dlgGColonias c(nullptr);
        c.municipioElegido = std::stol(municipio);
        fila("llenado de colonias vs scolonia", [&] { c.LlenaGrid(); },
             "select * from scolonia(" + municipio + ") order by nombrecolonia;", c.grid);
    }
    {
        loadInhabiles();
        dlgInhabilesGrid dlg(nullptr);
        fila("llenado de días inhábiles vs sinhabil", [&] { loadInhabiles(); dlg.LlenaGrid(); },
             "select * from sinhabil(null);", dlg.grid);
    }
}

// The branch's tables with their indexes and toast beside the same rows as CSV. The fields hold
// megabytes, not seconds: the table's "ms" column reads MB for this row.
void tamano(Directo& d, std::vector<bench::Fila>& filas) {
    const auto tablas = d.columna("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "WHERE n.nspname = '" + kEsquema + "' AND c.relkind = 'r' ORDER BY 1");
    double disco = 0, csv = 0;
    for (const auto& t : tablas) {
        const std::string nombre = kEsquema + "." + t;
        disco += numero(d, "SELECT pg_total_relation_size('" + nombre + "')");
        csv += bytesCopia(d, "COPY " + nombre + " TO STDOUT (FORMAT csv)");
    }
    const double mb = 1024.0 * 1024.0 * 1000.0;   // seconds-as-ms fields holding MB
    filas.push_back(bench::Fila{"tamaño de la sucursal vs CSV", disco / mb, csv / mb, 3.0,
                                "MB, no ms: pg_total_relation_size de " + std::to_string(tablas.size()) +
                                    " tablas vs COPY csv"});
}

int medir(Directo& d, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGSOCK", "/tmp"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + kEsquema);
    gSucursalID = std::stoi(d.columna("SELECT id FROM public.sucursal WHERE clave = upper('" + kEsquema + "')").at(0));
    gAnchoCero = 8;
    {
        bench::Silencio silencio;
        porClave(d, filas);
        listas(d, filas);
    }
    desconectar();
    tamano(d, filas);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_escala");
    if (!pantalla.ok()) return 1;

    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        Directo d(true);
        agregar(d);
        try {
            rc = medir(d, filas);
        } catch (...) {
            quitarAgregados(d);
            throw;
        }
        quitarAgregados(d);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_escala: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
