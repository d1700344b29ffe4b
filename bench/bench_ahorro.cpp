// Account opening and the savings products on the generated branch, through the program's own
// code on its own connection as the branch administrator, beside bare libpq references on a
// connection of their own: the opening lookup (fclientexclave and scontratoxcliente for the client
// with the most contracts) beside two bare primary-key selects; the product list's fill beside
// sproductop; a contract saved with three beneficiaries beside the same rows inserted by plain
// INSERTs in one transaction; and the promissory note's FDF beside a bare primary-key select, both
// bare over libpq on one connection.
// The product list needs a display: without one the benchmark runs itself again under xvfb-run.
#include <wx/grid.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "Beneficiario.h"
#include "Caches.h"
#include "Contrato.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgProductopGrid.h"

namespace {

using bench::Directo;
using bench::env;

const std::string kEsquema = env("ZAFRE_SUCURSAL", "grande");

void llamar(const std::string& sql) {
    leerSinError(sql);
    gResultado.clear();
}

// The contracts the benchmark writes are those after the branch's last one when it began (the
// program's under the administrator's series, as the contract dialog saves them; the references'
// under the same), removed with their beneficiaries.
void quitarAgregados(Directo& d, const std::string& ultimo) {
    d.run("DELETE FROM " + kEsquema + ".contrato WHERE contratoid > " + ultimo);
}

int medir(Directo& d, std::vector<bench::Fila>& filas) {
    const std::string e = kEsquema;
    // The client with the most contracts, a promoter and a savings product of the branch.
    const auto cliente = d.columna("SELECT c.id || '|' || btrim(c.clave) FROM " + e + ".cliente c JOIN " + e +
                                   ".contrato k ON k.clienteid = c.id WHERE btrim(c.clave) <> '' "
                                   "GROUP BY c.id ORDER BY count(*) DESC, c.id LIMIT 1").at(0);
    const std::string clienteID = cliente.substr(0, cliente.find('|'));
    const std::string clave = cliente.substr(cliente.find('|') + 1);
    const std::string contratos = d.valor("SELECT count(*) FROM " + e + ".contrato WHERE clienteid = " + clienteID);
    const std::string sucursal = d.valor("SELECT id FROM public.sucursal WHERE clave = upper('" + e + "')");
    const std::string promotor = d.valor("SELECT rtrim(serie) FROM public.usuario WHERE sucursal = " + sucursal +
                                         " ORDER BY serie LIMIT 1");
    const std::string producto = d.valor("SELECT clave FROM public.productop WHERE clasificacion = 1 ORDER BY clave LIMIT 1");
    const std::string nota = d.valor("SELECT b.contratoid FROM " + e + ".beneficiario b ORDER BY b.contratoid LIMIT 1");
    const std::string otroContrato = d.valor("SELECT min(contratoid) FROM " + e + ".contrato WHERE clienteid = " + clienteID);
    if (promotor.empty() || producto.empty() || nota.empty()) throw std::runtime_error("la sucursal no tiene datos de ahorro");
    const std::string login = env("ZAFRE_BENCH_LOGIN", "GRANDE");
    const std::string serie = d.valor("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" + login + "')");
    if (serie.empty()) throw std::runtime_error("el usuario " + login + " no es usuario del sistema");
    const std::string ultimo = d.valor("SELECT coalesce(max(contratoid), 0) FROM " + e + ".contrato");

    conectar(env("ZAFRE_PGSOCK", "/tmp"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"), login,
             env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + e);
    gSucursalID = std::stoi(sucursal);
    gAnchoCero = 8;
    {
        bench::Silencio silencio;
        loadClasificacionesProducto();
        loadProductops();

        filas.push_back(bench::comparar(
            "apertura: cliente y sus contratos vs 2 PK",
            [&] {
                llamar("SELECT * from fclientexclave('" + q(clave) + "');");
                llamar("SELECT * from scontratoxcliente(" + clienteID + ");");
            },
            [&] {
                d.run("SELECT * FROM " + e + ".cliente WHERE id = " + clienteID);
                d.run("SELECT * FROM " + e + ".contrato WHERE contratoid = " + otroContrato);
            },
            20, 7, 3.0));
        filas.back().nota = "fclientexclave + scontratoxcliente, " + contratos + " contratos";

        {
            dlgProductopGrid lista(nullptr);
            filas.push_back(bench::comparar("llenado de productos vs sproductop", [&] { lista.LlenaGrid(); },
                                            [&] { llamar("SELECT * from sproductop(NULL);"); }, 10, 7, 2.0));
            filas.back().nota = std::to_string(lista.grid->GetNumberRows()) + " productos";
        }

        auto nuevo = [&] {
            Contrato c;
            c.Clear();
            c.Asigna(c.sucursalid, gSucursalID);
            c.SetPromotor(promotor);
            c.SetProducto(producto);
            c.Asigna(c.clienteid, std::stol(clienteID));
            c.SetUsuario(serie);
            c.SetFecha(Fecha(2026, 12, 1));
            c.SetVencimiento(Fecha(2026, 12, 1));
            c.Asigna(c.estatus, 1);
            gMapBeneficiarios.clear();
            for (int i = 0; i < 3; ++i) {
                Beneficiario b;
                b.SetNombre("BENEFICIARIO " + std::to_string(i + 1));
                b.SetPaterno("PRUEBA");
                b.SetParentesco("HIJO");
                b.SetPorcentaje(i == 2 ? 34 : 33);
                gMapBeneficiarios[i] = b;
            }
            c.AddNew();
        };
        auto insertos = [&] {
            d.run("BEGIN; WITH c AS (INSERT INTO " + e + ".contrato (sucursalid, promotor, producto, clienteid, usuario, "
                  "nocontrato, fecha, vencimiento, ultimopagointeres, estatus) SELECT " + sucursal + ", '" + promotor +
                  "', '" + producto + "', " + clienteID + ", '" + serie + "', max(nocontrato) + 1, '2026-12-01', "
                  "'2026-12-01', '2026-12-01', 1 FROM " + e + ".contrato RETURNING contratoid) "
                  "INSERT INTO " + e + ".beneficiario (contratoid, nombre, paterno, porcentaje, parentesco) "
                  "SELECT c.contratoid, 'BENEFICIARIO ' || i, 'PRUEBA', CASE i WHEN 3 THEN 34 ELSE 33 END, 'HIJO' "
                  "FROM c, generate_series(1, 3) i; COMMIT;");
        };
        try {
            filas.push_back(bench::comparar("contrato con tres beneficiarios vs INSERT", nuevo, insertos, 5, 7, 3.0));
            filas.back().nota = "icontrato + 3 ibeneficiario en una transacción, revisión al confirmar";
        } catch (...) {
            quitarAgregados(d, ultimo);
            throw;
        }
        quitarAgregados(d, ultimo);

        // The note and its primary-key select on one connection (see Directo.h).
        Directo u(true);
        u.run("SET search_path = public, " + e);
        filas.push_back(bench::comparar("pagaré (FDF) vs PK", [&] { u.run("SELECT * FROM fpagaresofom(" + nota + ");"); },
                                        [&] { u.run("SELECT * FROM " + e + ".contrato WHERE contratoid = " + nota); },
                                        20, 7, 3.0));
        filas.back().nota = "fpagaresofom con domicilio, beneficiarios e importe con letra";
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_ahorro");
    if (!pantalla.ok()) return 1;
    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        Directo d(true);
        rc = medir(d, filas);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_ahorro: %s\n", ex.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
