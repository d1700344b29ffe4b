// What the savings and cash-desk record tests share: products of their own (ctest runs every test
// in a process of its own, in parallel: the keys come from the process id), contracts of a demo
// client under them, an approved loan, a teller of their own, and the removal of everything the
// test wrote, its folios and their vouchers included.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Sesion.h"

namespace caja {

// Three characters no other test process has at the same time.
inline std::string sufijo() {
    const char* digitos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int n = static_cast<int>(getpid()) % (36 * 36 * 36);
    std::string s(3, '0');
    for (int i = 2; i >= 0; --i, n /= 36) s[i] = digitos[n % 36];
    return s;
}

// The first cell of a query run as the administrator in the demo branch.
inline std::string consulta(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// A demo client in force ("ACTIVO"), chosen by the process id so that tests running at once work
// on different clients: a removed one cannot open contracts.
inline int clienteActivo() {
    return std::stoi(consulta("SELECT id FROM cliente WHERE estatus = 2 ORDER BY id OFFSET " +
                              std::to_string(getpid() % 200) + " LIMIT 1"));
}

// Removes what the products of a test left: folios and their vouchers, contracts, loans, products.
inline void borrar(const std::string& ahorro, const std::string& inversion, const std::string& credito) {
    const std::string productos = "('" + ahorro + "', '" + inversion + "')";
    consulta("SET client_min_messages = warning;"
             "CREATE TEMP TABLE f AS SELECT folio FROM movimiento WHERE producto IN " + productos +
             " UNION SELECT a.folio FROM abono a JOIN prestamo p ON p.prestamoid = a.prestamoid WHERE p.producto = '" +
             credito + "';"
             "CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio IN (SELECT folio FROM f) AND poliza IS NOT NULL;"
             "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
             "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
             "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
             "DELETE FROM abono WHERE folio IN (SELECT folio FROM f);"
             "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
             "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);"
             "DELETE FROM contrato WHERE producto IN " + productos + ";"
             "DELETE FROM autorizacion WHERE prestamoid IN (SELECT prestamoid FROM prestamo WHERE producto = '" + credito + "');"
             "DELETE FROM prestamo WHERE producto = '" + credito + "';"
             // Loan products before savings products: a branch being created meanwhile locks them
             // in that order (its tables' keys to each), and the other order deadlocks with it.
             "DELETE FROM productoa WHERE clave = '" + credito + "';"
             "DELETE FROM productop WHERE clave IN " + productos + ";");
}

class CajaPrueba : public ::testing::Test {
protected:
    const std::string suf = sufijo();
    const std::string ahorro = "A" + suf;      // savings that keep 100.00 at least
    const std::string inversion = "I" + suf;   // a term investment of 1,000.00 to 50,000.00
    const std::string credito = "L" + suf;     // a loan product posting to the demo chart
    const int cliente = clienteActivo();

    void creaProductos() {
        borrar(ahorro, inversion, credito);
        consulta("SELECT iproductopc('" + ahorro + "', '2101-01', '', '', '5101', '', '', 1, '', 'AHORRO " + suf +
                 "', 1, 1, 1, 0, 0, 0, 2.0, 0, 0, 100, 0, 0, 0, '2101-02', '');"
                 "SELECT iproductopc('" + inversion + "', '2102-01', '2302', '', '5102', '', '', 2, '', 'INVERSION " +
                 suf + "', 0, 1, 0, 0, 1, 0, 6.5, 30, 360, 1000, 50000, 90, 0, '2102-02', '');"
                 "SELECT iproductoac('" + credito + "', '1301', '1401', '', '', '', '', '', '2301', '', '4101', '4103', "
                 "'', '', '', '', '', '', '', '', '', '', '', 0, 0, 3, 5, 1, '', 2, 'CREDITO " + suf +
                 "', 36.0, 72.0, 2, 90, 1, 0, 0, 0.0, 0, 0, 0, 0, 0, 1, 1)");
    }

    // A savings contract of the test's client (status 1), with a balance put in by a folio of its own.
    int nuevoAhorro(double saldo = 0) {
        const int id = std::stoi(consulta("SELECT icontrato(1, 'ADM', '" + ahorro + "', 0, " + std::to_string(cliente) +
                                          ", 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0, "
                                          "current_date::text, 0, 0, 0, 1)"));
        if (saldo > 0) {
            const std::string importe = std::to_string(saldo);
            consulta("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
                     "BEGIN; SELECT fdeposito((SELECT folio FROM n), " + std::to_string(cliente) + ", 0, " +
                     std::to_string(id) + ", 'CJ1', current_date::text, '" + ahorro + "', " + importe + ", 0, 'APERTURA');"
                     "SELECT itabulacion(1, 15, 1, " + importe + ", " + importe + ", '', '', '', (SELECT folio FROM n));"
                     "COMMIT;");
        }
        return id;
    }

    // An investment of the test's client waiting for its deposit.
    int nuevaInversion(double monto) {
        return std::stoi(consulta("SELECT icontrato(1, 'ADM', '" + inversion + "', 0, " + std::to_string(cliente) +
                                  ", 'ADM', 0, 0, current_date::text, (current_date + 90)::text, " +
                                  std::to_string(monto) + ", 6.5, 1, current_date::text, 0, 0, 0, 4)"));
    }

    // An approved loan of the test's client, 12 fortnightly instalments, the first due in 11 days.
    // Its application number is the branch's next, drawn under the lock of the tests that save
    // applications: a number of its own could be the very one such a test has just drawn.
    int nuevoPrestamo(int n, double monto) {
        prueba::CandadoSolicitudes candado;
        return std::stoi(consulta(
            "SELECT iprestamo('" + credito + "', 'GES', 'ADM', 1, 0, " + std::to_string(cliente) + ", 2, 1, 1, 1, '" +
            credito + "-" + std::to_string(n) + "', 12, 36.0, 72.0, (current_date - 3)::text, (current_date + 165)::text, "
            "(current_date + 11)::text, 0, 14, 0, 0, 0, 0.0, 650.0, 0, 0, '', 0, 0, '', 0.0, 1, 0, 'ADM', " +
            std::to_string(monto) + ", (current_date - 5)::text, (SELECT coalesce(max(nosolicitud), 0) + 1 FROM prestamo)"
            ", 4, '', '', '')"));
    }

    static double saldo(int contrato) {
        return std::stod(consulta("SELECT saldo FROM contrato WHERE contratoid = " + std::to_string(contrato)));
    }
    // The sum of a contract's movements, which its balance must always equal.
    static double sumaMovimientos(int contrato) {
        return std::stod(consulta("SELECT coalesce(sum(deposito - retiro), 0) FROM movimiento WHERE contratoid = " +
                                  std::to_string(contrato)));
    }

    // The name of each statement sent ("BEGIN;", "fdeposito"…), to compare sequences.
    std::vector<std::string> secuencia() const {
        std::vector<std::string> v;
        for (const auto& s : enviadas) {
            size_t p = s.find('(');
            if (p == std::string::npos) {
                v.push_back(s);
                continue;
            }
            size_t a = p;
            while (a > 0 && (std::isalnum(static_cast<unsigned char>(s[a - 1])) || s[a - 1] == '_')) --a;
            v.push_back(s.substr(a, p - a));
        }
        return v;
    }

    void observar() {
        enviadas.clear();
        prueba::observarSentencias(enviadas);
    }
    void terminar() {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        borrar(ahorro, inversion, credito);
    }

    std::vector<std::string> enviadas;
};

}  // namespace caja
