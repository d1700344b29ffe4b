#include "dlgColonia.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "Caches.h"

dlgColonia::dlgColonia(wxWindow* parent, int iRecord, long municipio)
    : DialogoEditor(parent, {"Colonia", kIdGuardar, kIdAyuda, kAyudaCatalogosAdmin}) {
    Trazar("iRecord == ", iRecord);
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    cp = marco.numero("C.P.:", kIdCampo, 11, 10, Numero::Entero, 0);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 80);
    marco.filaVacia();
    soloLocal = new wxCheckBox(marco.caja(), kIdSoloLocal, " Solo en BD local");
    marco.agrega(soloLocal);
    marco.vacio();
    marco.filaVacia();
    termina(nombre);

    colonia = Colonia();
    colonia.SetMunicipio(static_cast<int>(municipio));
    if (iRecord == -1) {
        Trazar("Nuevo");
        return;
    }
    Trazar("Edicion ");
    colonia.isNew = false;
    loadColonias(municipio);
    auto c = gMapColonias.find(iRecord);
    if (c == gMapColonias.end()) return;   // not in that municipality: an empty form
    colonia.id = c->second.id;
    colonia.tipo = c->second.tipo;
    colonia.nombre = c->second.nombre;
    colonia.cp = c->second.cp;
    colonia.modified = c->second.modified;
    colonia.isNew = c->second.isNew;
    Trazar("Colonia " + colonia.nombre);
    ModeloAControles();
}

void dlgColonia::ModeloAControles() {
    nombre->ChangeValue(fromLatin1(colonia.nombre));
    cp->ChangeValue(wxString::Format("%i", colonia.cp));
}

void dlgColonia::ControlesAModelo() {
    colonia.SetTipo(9);
    colonia.SetNombre(textoMayusculas(nombre));
    colonia.SetCp(static_cast<int>(enteroDe(cp->GetValue())));
}

void dlgColonia::Escribir() { escribeGemelo(colonia, gMapColonias, gNumColonias, soloLocal->GetValue()); }
