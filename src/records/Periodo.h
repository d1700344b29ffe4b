// An accounting period of a branch: a month of a fiscal year, opened and closed by the server.
#pragma once

#include <string>

#include "Registro.h"

class Periodo : public Registro {
public:
    Periodo() { Clear(); }

    int id;
    int sucursal;
    std::string usuario;   // series of the user who opens or closes it
    int ejercicio;
    int periodo;           // month, 1 to 12
    int estatus;           // 1 open, any other value closed
    Fecha fechaInicio{1900, 1, 1};
    Fecha fechaFin{1900, 1, 1};
    std::string texto;

    static constexpr size_t kUsuario = 3;
    static constexpr size_t kTexto = 32;

    void Clear();
    void SetUsuario(const std::string& t) { modified |= cambiaTexto(usuario, t, kUsuario); }

    // Open (or reopen) and close the period `periodo` of `ejercicio` for `sucursal`.
    void Open();
    void Close();

private:
    void procesar(const char* funcion);
};
