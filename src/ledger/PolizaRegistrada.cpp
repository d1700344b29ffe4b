#include "PolizaRegistrada.h"

#include "Forma.h"
#include "Poliza.h"

wxString textoPolizaRegistrada(long poliza) {
    wxString texto = "Registro Exitoso";
    try {
        ejecutar(sqlf("SELECT * FROM spoliza(%li);", poliza));
        if (gResultado.rows() > 0) {
            Poliza leida;
            leida.FromRow(0);
            texto += wxString::FromUTF8("\nPóliza: ") + fromLatin1(leida.tipo) + wxString::Format("-%i", leida.numero);
        }
    } catch (const ErrorZafre& e) {
        // The save is committed: a failed read back must not present it as refused.
        Trazar(std::string("No se pudo leer la poliza registrada: ") + e.what());
    }
    gResultado.clear();
    return texto;
}
