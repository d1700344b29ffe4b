/*
 * Edits the name of one municipality within a state fixed by the caller, starting from an empty
 * record or from the one in gMapMunicipios.
 */
#include "dlgMunicipio.h"

#include "Ayuda.h"
#include "Caches.h"

dlgMunicipio::dlgMunicipio(wxWindow* parent, int iRecord, long estado)
    : EditorCatalogo(parent, "Municipio", kAyudaCatalogosAdmin) {
    Trazar("iRecord == ", iRecord);
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 80);
    marco.filaVacia();
    soloLocal = marco.soloLocal(kIdSoloLocal);
    termina(nombre);

    const int elEstado = static_cast<int>(estado);
    municipio = Municipio();
    // Set before the early return below, so a new municipality already carries its state.
    municipio.SetEstado(elEstado);
    if (iRecord == -1) {
        Trazar("Nuevo");
        return;
    }
    Trazar("Edicion ");
    municipio.isNew = false;
    // The cache is loaded for this state before the lookup, since iRecord is searched as a key of
    // the map, not as a position.
    loadMunicipios(elEstado);
    auto m = gMapMunicipios.find(iRecord);
    if (m == gMapMunicipios.end()) return;   // not in that state: an empty form
    municipio = m->second;
    Trazar("Municipio " + municipio.nombre);
    nombre->ChangeValue(fromLatin1(municipio.nombre));
}

void dlgMunicipio::Escribir() { escribeGemelo(municipio, gMapMunicipios, gNumMunicipios, soloLocal->GetValue()); }
