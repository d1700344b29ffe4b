// What the loan record tests share: a fixture with a loan product of their own and a client
// file of their own ahead of the branch's on the search path (so the clients the loans name
// exist whatever the branch holds), numbers no other test process uses, and builders.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Prestamo.h"
#include "Productoa.h"
#include "Sentencias.h"
#include "SegundaConexion.h"
#include "SeriePrueba.h"

namespace prueba {

// ctest runs every test in a process of its own, in parallel: each process has its own
// product key, schema and application numbers.
inline std::string sufijoProceso() {
    const char* digitos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int n = static_cast<int>(getpid()) % (36 * 36 * 36);
    std::string s(3, '0');
    for (int i = 2; i >= 0; --i, n /= 36) s[i] = digitos[n % 36];
    return s;
}

class PrestamoPrueba : public ::testing::Test {
protected:
    // Its applications take numbers of their own in the demo branch, which the tests that draw
    // the branch's next number must not draw meanwhile.
    prueba::CandadoSolicitudes candado;
    const std::string producto = "Z" + sufijoProceso();
    const std::string esquema = "prueba_prestamo_" + std::to_string(getpid());
    const int solicitudBase = 700000000 + static_cast<int>(getpid() % 1000000) * 100;

    void SetUp() override {
        admin("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + esquema + " CASCADE; CREATE SCHEMA " +
              esquema + "; CREATE TABLE " + esquema +
              ".cliente (clienteid integer PRIMARY KEY, sucursalid integer NOT NULL); INSERT INTO " + esquema +
              ".cliente VALUES (1, 1), (2, 1), (3, 1); GRANT USAGE ON SCHEMA " + esquema +
              " TO zafre_owner, zafre_usuarios; GRANT SELECT ON " + esquema + ".cliente TO zafre_owner;");
        conectarUsuario();
        Resultado r(PQexec(gConexion.get(), ("SET search_path = public, " + esquema + ", " +
                                             env("ZAFRE_SUCURSAL")).c_str()));
        if (r.fallo()) throw std::runtime_error(r.errorText());
        gMapAvales.clear();
        gMapGarantias.clear();
        gMapAmortizaciones.clear();
        enviadas.clear();
        prueba::observarSentencias(enviadas);
    }

    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        const std::string sucursal = env("ZAFRE_SUCURSAL");
        admin("SET client_min_messages = warning; DELETE FROM " + sucursal + ".prestamo WHERE producto = '" + producto +
              "'; DELETE FROM public.productoa WHERE clave = '" + producto + "'; DROP SCHEMA IF EXISTS " + esquema +
              " CASCADE;");
    }

    // The test's product, written on the server as the product editor would.
    void creaProducto(int tipoTabla = 2, int aplicaIVA = 1) {
        admin("SELECT public.iproductoac('" + producto +
              "', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', 0, 0, 3, 5, 1, "
              "'', " + std::to_string(tipoTabla) + ", 'PRUEBA', 36.0, 72.0, 2, 90, " + std::to_string(aplicaIVA) +
              ", 0, 0, 0.0, 1, 0.0, 0.0, 0, 0, 1, 1)");
    }

    // A complete individual application of 12 fortnightly instalments, as the loan dialog leaves it.
    Prestamo nuevoPrestamo(int estatus, int solicitud, const std::string& clave = "") {
        Prestamo p;
        p.isNew = true;
        p.SetProducto(producto);
        p.SetGestor("GES");
        p.SetUsuario(prueba::serieUsuario());
        p.SetPromotor("PRO");
        p.Asigna(p.grupo, 1);
        p.Asigna(p.cliente, 1);
        p.Asigna(p.estatus, estatus);
        p.Asigna(p.finalidad, 1);
        p.Asigna(p.condicionPago, 1);
        p.Asigna(p.moneda, 1);
        p.SetClave(clave);
        p.Asigna(p.noAmortizaciones, 12);
        p.Asigna(p.periodoDias, 14);
        p.Asigna(p.tasaNormal, 36.0);
        p.Asigna(p.tasaMoratoria, 72.0);
        const Fecha entrega(2031, 3, 3);
        p.SetFechaEntrega(entrega);
        p.SetFechaVencimiento(entrega.AddDays(14 * 12));
        p.SetFechaPrimerPago(entrega.AddDays(14));
        p.Asigna(p.monto, 10000.0);
        p.SetFecha(Fecha(2031, 3, 1));
        p.Asigna(p.noSolicitud, solicitud);
        p.Asigna(p.tipoIntegrante, 4);
        p.Asigna(p.calificacionScoring, 650.0);
        return p;
    }

    static Aval nuevoAval(const std::string& nombre, int empresa = 1) {
        Aval a;
        a.isNew = true;
        a.SetNombre(nombre);
        a.SetPaterno("PAZ");
        a.Asigna(a.empresaid, empresa);
        a.Asigna(a.tipoviviendaid, 1);
        return a;
    }

    static Garantia nuevaGarantia(int tipo) {
        Garantia g;
        g.Asigna(g.tipo, tipo);
        g.SetMarcaAuto("NISSAN");
        return g;
    }

    // Statements sent whose text begins with the given one.
    std::vector<std::string> enviadasQueEmpiezan(const std::string& inicio) const {
        return prueba::queEmpiezan(enviadas, inicio, true);
    }

    // The name of each statement sent ("BEGIN;", "iprestamo", "iaval"…), to compare sequences.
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

    std::vector<std::string> enviadas;
};

}  // namespace prueba
