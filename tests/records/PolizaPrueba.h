// What the ledger and treasury record tests share: the books of a registered branch of their own
// inside the demo branch's schema (ctest runs every test in a process of its own, in parallel: the
// branch id comes from the process id), removed again when the test ends, and the statements sent.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Catalogo.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "SeriePrueba.h"

namespace libros {

inline int sucursalPrueba() { return 100000 + getpid() % 900000; }

// Everything the branch wrote in the books, in the order the references allow.
inline void borrarLibros(int sucursal) {
    const std::string s = std::to_string(sucursal);
    prueba::admin("SET search_path = public, centro;"
                  "DELETE FROM movibanco WHERE chequera IN (SELECT id FROM chequera WHERE sucursal = " + s + ");"
                  "DELETE FROM chequera WHERE sucursal = " + s + ";"
                  "DELETE FROM saldo WHERE periodo IN (SELECT id FROM periodo WHERE sucursal = " + s + ");"
                  "DELETE FROM movipoliza WHERE poliza IN (SELECT id FROM poliza WHERE sucursal = " + s + ");"
                  "DELETE FROM poliza WHERE sucursal = " + s + ";"
                  "DELETE FROM consecutivopoliza WHERE sucursal = " + s + ";"
                  "DELETE FROM periodo WHERE sucursal = " + s + ";");
}

// Opens the months [desde, hasta] of a year for the branch, as the accountant would.
inline void abrirPeriodos(int sucursal, int anio, int desde, int hasta) {
    for (int m = desde; m <= hasta; ++m)
        prueba::admin("SET search_path = public, centro; SELECT pabreperiodo(" + std::to_string(sucursal) + ", " +
                      std::to_string(anio) + ", " + std::to_string(m) + ", 'TST')");
}

// The account cache, loaded the way the start-up loader does it.
inline void cargarCatalogo() {
    gMapCatalogo.clear();
    ejecutar("SELECT * from scatalogo(NULL);");
    for (int i = 0; i < gResultado.rows(); ++i) {
        Catalogo c;
        c.FromRow(i);
        gMapCatalogo.emplace(c.cuenta, c);
    }
    gNumCatalogo = static_cast<int>(gMapCatalogo.size());
    gResultado.clear();
}

// A test connected as the system's user, with a branch of its own and the statements it sends.
class LibrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        sucursal = sucursalPrueba();
        borrarLibros(sucursal);
        prueba::registrarSucursal(sucursal);
        prueba::conectarUsuario();
        gSucursalID = sucursal;
        gSerieUsuario = prueba::serieUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        borrarLibros(sucursal);
        prueba::quitarSucursal(sucursal);
    }
    // The first cell of a query run as the administrator in the demo schema.
    static std::string consulta(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }
    // Whether a statement starting with `inicio` was sent.
    bool seEnvio(const std::string& inicio) const { return !prueba::queEmpiezan(enviadas, inicio, true).empty(); }

    int sucursal = 0;
    std::vector<std::string> enviadas;
};

}  // namespace libros
