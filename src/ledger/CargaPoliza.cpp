/*
 * Turns both ways a voucher read can fail, a thrown ErrorZafre and a record still isNew after
 * Select, into one outcome for the caller.
 */
#include "CargaPoliza.h"

#include <wx/string.h>

#include "Forma.h"
#include "MoviPoliza.h"

bool cargaPoliza(wxWindow* padre, Poliza& poliza) {
    try {
        poliza.Select();
    } catch (const ErrorZafre& e) {
        gMapMoviPoliza.clear();
        muestraFallo(padre, e);
        return false;
    }
    if (poliza.isNew) {
        gMapMoviPoliza.clear();
        muestraError(padre, wxString::FromUTF8("No se encontró la póliza"));
        return false;
    }
    return true;
}
