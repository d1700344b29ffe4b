// Connections beside the session's gConexion, as another workstation or the administrator would
// hold them, and the users of the system a test makes for them.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "BaseDatosPrueba.h"
#include "Nombres.h"
#include "Sesion.h"

namespace prueba {

// A raw libpq connection of its own, independent of gConexion; a refused connection throws.
class SegundaConexion {
public:
    explicit SegundaConexion(const std::string& cadena) : c_(PQconnectdb(cadena.c_str())) {
        if (PQstatus(c_) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(c_);
            PQfinish(c_);
            throw std::runtime_error(error);
        }
        try {
            registrarConexion(c_);
        } catch (...) {
            PQfinish(c_);
            throw;
        }
    }
    ~SegundaConexion() { PQfinish(c_); }
    SegundaConexion(const SegundaConexion&) = delete;
    SegundaConexion& operator=(const SegundaConexion&) = delete;

    // The parameters of a user of the system on the test server, then `extra` ("key=value …").
    static std::string comoUsuario(const std::string& login, const std::string& password, const std::string& extra = "") {
        return "host=" + env("ZAFRE_PGHOST") + " port=" + env("ZAFRE_PGPORT") + " dbname=" + env("ZAFRE_PGDB") +
               " user=" + login + " password=" + password + (extra.empty() ? "" : " " + extra);
    }
    // The cluster's superuser over the Unix socket.
    static std::string comoAdministrador() {
        return "host=" + env("ZAFRE_PGSOCK") + " port=" + env("ZAFRE_PGPORT") + " dbname=" + env("ZAFRE_PGDB") +
               " user=postgres";
    }

    PGconn* get() const { return c_; }

    // Sends a statement without waiting for it.
    void enviar(const std::string& sql) { ASSERT_EQ(PQsendQuery(c_, sql.c_str()), 1) << PQerrorMessage(c_); }
    // Whether the statement sent is still waiting after `ms` milliseconds.
    bool esperando(int ms) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < fin) {
            pollfd p{PQsocket(c_), POLLIN, 0};
            poll(&p, 1, 20);
            PQconsumeInput(c_);
            if (!PQisBusy(c_)) return false;
        }
        return true;
    }

protected:
    PGconn* c_;
};

// What tests running side by side must take one after another: while alive, no other test
// holds the same key (a lock of the server, on a connection of its own).
class CandadoPrueba {
public:
    explicit CandadoPrueba(long clave) : c_(SegundaConexion::comoAdministrador()) {
        PGresult* r = PQexec(c_.get(), ("SELECT pg_advisory_lock(" + std::to_string(clave) + ")").c_str());
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok) throw std::runtime_error(PQerrorMessage(c_.get()));
    }

private:
    SegundaConexion c_;
};

// The series of the users of the system are taken one after another: while alive, no other test
// takes a free series (the operators of the tests take them under the same lock).
class CandadoSeries : public CandadoPrueba {
public:
    CandadoSeries() : CandadoPrueba(74210) {}
};

// The loan applications the dialogs save draw the demo branch's next application number and
// loan key, the highest in use plus one: the tests that save them run one after another, or
// two would draw the same number and one would delete the other's loans by it.
class CandadoSolicitudes : public CandadoPrueba {
public:
    CandadoSolicitudes() : CandadoPrueba(74211) {}
};

// Removes what a test made of a user: its logins' access log (a series is taken again by a later
// test), permissions, user row and login role.
inline void borraUsuario(const std::string& serie, const std::string& login) {
    admin("SET client_min_messages = warning; DELETE FROM public.logacceso WHERE serie = '" + serie + "'; "
          "DELETE FROM public.permisomodulo WHERE serie = '" + serie + "'; DELETE FROM public.usuario WHERE serie = '" +
          serie + "'; DROP ROLE IF EXISTS \"" + login + "\"");
}

// A user of the system made for one test: a login role in zafre_usuarios with its user row and
// the modules it is granted, removed when the test ends. Writers of branches, users and
// permissions need modules 101 and 102, which the shared test user does not hold.
class Operador {
public:
    // `etiqueta` names the login role; the series is the next free one, taken under a lock so
    // that tests running side by side never get the same.
    Operador(const std::string& etiqueta, std::initializer_list<int> modulos)
        : login(unico("OP" + etiqueta + "_")), password("clave-" + etiqueta) {
        std::string lista;
        for (int m : modulos) lista += (lista.empty() ? "" : ",") + std::to_string(m);
        serie = admin("SELECT pg_advisory_xact_lock(74210); "
                      "CREATE ROLE \"" + login + "\" LOGIN PASSWORD '" + password + "' IN ROLE zafre_usuarios; "
                      "INSERT INTO public.usuario (serie, sucursal, cliente, departamento, cuenta, usuarioid, nombre, folio) "
                      "VALUES (public.fseriesiguiente(), 1, 0, 1, '1101', '" + login + "', 'OPERADOR DE PRUEBA', 0); "
                      "INSERT INTO public.permisomodulo (serie, modulo, permitido) "
                      "SELECT u.serie, m, 1 FROM public.usuario u, unnest(ARRAY[" + lista + "]::int[]) m "
                      "WHERE u.usuarioid = '" + login + "'; "
                      "SELECT serie FROM public.usuario WHERE usuarioid = '" + login + "'");
    }
    ~Operador() { borraUsuario(serie, login); }
    Operador(const Operador&) = delete;
    Operador& operator=(const Operador&) = delete;

    // gConexion as this user, with the path the login sets.
    void conectar() const {
        ::conectar(env("ZAFRE_PGHOST"), env("ZAFRE_PGPORT"), env("ZAFRE_PGDB"), login, password);
        registrarConexion(gConexion.get());
        gBD = env("ZAFRE_PGDB");
        gSucursal = env("ZAFRE_SUCURSAL");
        ejecutar("SET search_path = public, " + gSucursal);
        gResultado.clear();
    }

    const std::string login;
    const std::string password;
    std::string serie;
};

}  // namespace prueba
