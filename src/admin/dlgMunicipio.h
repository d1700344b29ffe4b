// The municipality editor: the name of one municipality of a given state, written to the catalogue
// of every branch or, with " Solo en BD local", only to the session's.
#pragma once

#include "DialogoEditor.h"
#include "Municipio.h"

class dlgMunicipio : public EditorCatalogo {
public:
    // iRecord: the id of the municipality to edit, or -1 for a new one.
    dlgMunicipio(wxWindow* parent, int iRecord, long estado);

    Municipio municipio;

protected:
    void ControlesAModelo() override { municipio.SetNombre(textoMayusculasLatin1(nombre)); }
    void Validar() override { municipio.Validate(); }
    void Escribir() override;
};
