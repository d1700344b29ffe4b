// A session opened as the program opens it: an operator of the test logs in through the login's
// own statements (AbrirSesion: the connection, the branch's path, the version, the workstation's
// date and the session registered with flogin), then the program's caches are loaded as at start.
// The statements sent from then on are collected.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "AperturaSesion.h"
#include "Caches.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Sesion.h"

namespace prueba {

class SesionCajero {
public:
    SesionCajero(const std::string& etiqueta, std::initializer_list<int> modulos) : operador(etiqueta, modulos) {
        gServidor = env("ZAFRE_PGHOST");
        gPuerto = env("ZAFRE_PGPORT");
        gBD = env("ZAFRE_PGDB");
        gSucursal = env("ZAFRE_SUCURSAL");
        if (AbrirSesion(operador.login, operador.password) != AperturaSesion::Conectado)
            throw std::runtime_error("el servidor rechazó el inicio de sesión de " + operador.login);
        gUsuario = operador.login;
        LoadReferenceData();
        observarSentencias(enviadas);
    }
    ~SesionCajero() {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
    }
    SesionCajero(const SesionCajero&) = delete;
    SesionCajero& operator=(const SesionCajero&) = delete;

    // How many of the statements sent since `desde` begin with `inicio`.
    size_t cuantas(const std::string& inicio, size_t desde = 0) const {
        const std::vector<std::string> despues(enviadas.begin() + static_cast<long>(std::min(desde, enviadas.size())),
                                               enviadas.end());
        return queEmpiezan(despues, inicio).size();
    }

    Operador operador;
    std::vector<std::string> enviadas;
};

}  // namespace prueba
