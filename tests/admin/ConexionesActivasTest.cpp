// The active connections against the real server: the dialog's own session, a second session of
// another user from its workstation's address, sessions of other databases left out, and an empty
// grid when the server refuses.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RejillaReporte.h"
#include "ReportesAdminPrueba.h"
#include "dlgConexionesActivasGrid.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

class ConexionesActivasTest : public prueba::ReporteAdminTest {
protected:
    ConexionesActivasTest() : ReporteAdminTest({103}) {}

    // A session of the other user from this workstation, as another program would hold it.
    Conexion sesion(const std::string& bd) {
        const std::string cadena = "host=" + prueba::env("ZAFRE_PGHOST") + " port=" + prueba::env("ZAFRE_PGPORT") +
                                   " dbname=" + bd + " user=" + otro.login + " password=" + otro.password;
        Conexion c(PQconnectdb(cadena.c_str()));
        EXPECT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
        return c;
    }
    static size_t veces(const Filas& filas, const std::vector<std::string>& fila) {
        return static_cast<size_t>(std::count(filas.begin(), filas.end(), fila));
    }

    prueba::Operador otro{"RD", {}};
};

TEST_F(ConexionesActivasTest, OpensFilledWithTheDialogsOwnSession) {
    std::string traza;
    std::unique_ptr<dlgConexionesActivasGrid> dlg;
    {
        prueba::CapturaSalida salida;
        dlg = std::make_unique<dlgConexionesActivasGrid>(nullptr);
        traza = salida.texto();
    }
    const std::string sentencia = "select usename, client_addr from sconexionesactivas('" + gBD + "');";
    EXPECT_EQ(enviadas, std::vector<std::string>{sentencia});
    EXPECT_EQ(traza, "Llena Grid\n" + sentencia + "\n");
    EXPECT_EQ(dlg->GetTitle(), "Conexiones activas");
    ASSERT_EQ(dlg->grid->GetNumberCols(), 2);
    EXPECT_EQ(dlg->grid->GetColLabelValue(0), "Usuario");
    EXPECT_EQ(dlg->grid->GetColLabelValue(1), "Direccion IP");
    EXPECT_EQ(dlg->grid->GetColSize(0), 200);
    EXPECT_EQ(dlg->grid->GetColSize(1), 290);
    EXPECT_GT(dlg->grid->GetRowLabelSize(), 0) << "rows keep their numbers";
    EXPECT_EQ(veces(prueba::celdas(dlg->grid), {op->login, "127.0.0.1"}), 1u);
    EXPECT_FALSE(dlg->grid->IsEditable());
}

TEST_F(ConexionesActivasTest, ASecondSessionOfAnotherUserShowsWithItsAddressUntilItCloses) {
    Conexion otra = sesion(gBD);
    Conexion ajena = sesion("postgres");   // another database of the same server
    dlgConexionesActivasGrid dlg(nullptr);
    Filas filas = prueba::celdas(dlg.grid);
    EXPECT_EQ(veces(filas, {otro.login, "127.0.0.1"}), 1u) << "once, though it also holds a session on another database";

    // Refreshing twice shows the same sessions once.
    {
        prueba::CapturaSalida salida;
        prueba::herramienta(dlg, dlgConexionesActivasGrid::kIdActualizar);
        prueba::herramienta(dlg, dlgConexionesActivasGrid::kIdActualizar);
        EXPECT_TRUE(prueba::contiene(salida.texto(), "Actualizando conexiones activas\n"));
    }
    // Other tests open and close sessions meanwhile: only the test's own are counted.
    filas = prueba::celdas(dlg.grid);
    EXPECT_EQ(veces(filas, {op->login, "127.0.0.1"}), 1u);
    EXPECT_EQ(veces(filas, {otro.login, "127.0.0.1"}), 1u);

    // A closed session leaves the list (the server lets it go a moment later).
    otra.reset();
    ajena.reset();
    for (int i = 0; i < 50 && veces(prueba::celdas(dlg.grid), {otro.login, "127.0.0.1"}) > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dlg.FillGrid();
    }
    EXPECT_EQ(veces(prueba::celdas(dlg.grid), {otro.login, "127.0.0.1"}), 0u);
}

TEST_F(ConexionesActivasTest, ARefusedQuerySaysWhyAndLeavesTheGridEmpty) {
    prueba::admin("DELETE FROM public.permisomodulo WHERE serie = '" + op->serie + "'");
    std::unique_ptr<dlgConexionesActivasGrid> dlg;
    wxTEST_DIALOG(dlg = std::make_unique<dlgConexionesActivasGrid>(nullptr), prueba::ExpectError("No tiene permiso para "));
    EXPECT_EQ(dlg->grid->GetNumberRows(), 0);
}

TEST_F(ConexionesActivasTest, F1OpensItsSectionOfTheHelpBook) {
    prueba::LibroAyuda libro;
    ASSERT_TRUE(libro.abierto);
    dlgConexionesActivasGrid dlg(nullptr);
    prueba::tecla(dlg, dlgConexionesActivasGrid::kIdAyuda);
    EXPECT_EQ(libro.pagina(), "Conexiones activas");
}

}  // namespace
