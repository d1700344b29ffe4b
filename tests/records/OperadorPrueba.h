// A user of the system made for one test: a login role in zafre_usuarios with its user row and
// the modules it is granted, removed when the test ends. Writers of branches, users and
// permissions need modules 101 and 102, which the shared test user does not hold.
#pragma once

#include <unistd.h>

#include <initializer_list>
#include <string>

#include "BaseDatosPrueba.h"
#include "Sesion.h"

namespace prueba {

// Removes what a test made of a user: permissions, user row and login role.
inline void borraUsuario(const std::string& serie, const std::string& login) {
    admin("SET client_min_messages = warning; DELETE FROM public.permisomodulo WHERE serie = '" + serie + "'; DELETE FROM public.usuario WHERE serie = '" +
          serie + "'; DROP ROLE IF EXISTS \"" + login + "\"");
}

// A name unique to this process, so tests running side by side never meet.
inline std::string unico(const std::string& prefijo) { return prefijo + std::to_string(getpid()); }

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
