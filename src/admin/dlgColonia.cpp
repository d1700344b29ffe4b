/*
 * Edits one colonia found by its id. The constructor prepares the record and loads the
 * municipality's colonias before looking the id up, ControlesAModelo copies the fields back, and
 * Escribir hands over the record with the local-only choice.
 */
#include "dlgColonia.h"

#include "Ayuda.h"
#include "Caches.h"

dlgColonia::dlgColonia(wxWindow* parent, int iRecord, long municipio)
    : EditorCatalogo(parent, "Colonia", kAyudaCatalogosAdmin) {
    Trazar("iRecord == ", iRecord);
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    cp = marco.numero("C.P.:", kIdCampo, 11, 10, Numero::Entero, 0);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 80);
    marco.filaVacia();
    soloLocal = marco.soloLocal(kIdSoloLocal);
    termina(nombre);

    colonia = Colonia();
    // ControlesAModelo never sets the municipality, so a new colonia has only this value.
    colonia.SetMunicipio(static_cast<int>(municipio));
    if (iRecord == -1) {
        Trazar("Nuevo");
        return;
    }
    Trazar("Edicion ");
    // Cleared before the lookup, so an id that is not found leaves a blank record that is not
    // marked new.
    colonia.isNew = false;
    loadColonias(municipio);
    auto c = gMapColonias.find(iRecord);
    if (c == gMapColonias.end()) return;   // not in that municipality: an empty form
    colonia = c->second;
    Trazar("Colonia " + colonia.nombre);
    ModeloAControles();
}

void dlgColonia::ModeloAControles() {
    nombre->ChangeValue(fromLatin1(colonia.nombre));
    cp->ChangeValue(wxString::Format("%i", colonia.cp));
}

void dlgColonia::ControlesAModelo() {
    colonia.SetTipo(9);
    colonia.SetNombre(textoMayusculasLatin1(nombre));
    colonia.SetCp(static_cast<int>(enteroDe(cp->GetValue())));
}

void dlgColonia::Escribir() { escribeGemelo(colonia, gMapColonias, gNumColonias, soloLocal->GetValue()); }
