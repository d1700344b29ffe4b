// The queues of the test CUPS server (scripts/test starts it with ZAFRE_IMPRESORA): a second
// one that is listed but accepts no job, as a receipt printer switched off at the server.
#pragma once

#include <gtest/gtest.h>

#include <wx/string.h>

#include "ApoyoReportes.h"

namespace prueba {

inline wxString colaApagada() {
    static const bool creada = [] {
        Salida s = correr("lpadmin -p Apagada -v zafre:/nonexistent && cupsdisable Apagada && cupsreject Apagada");
        if (s.codigo != 0) ADD_FAILURE() << "no se pudo crear la cola Apagada: " << s.texto;
        return s.codigo == 0;
    }();
    (void)creada;
    return "Apagada";
}

}  // namespace prueba
