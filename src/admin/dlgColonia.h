// The colonia editor: name and postal code of one colonia of a given municipality, written to the
// catalogue of every branch or, with " Solo en BD local", only to the session's.
#pragma once

#include "Colonia.h"
#include "DialogoEditor.h"

class dlgColonia : public EditorCatalogo {
public:
    // iRecord: the id of the colonia to edit, or -1 for a new one.
    dlgColonia(wxWindow* parent, int iRecord, long municipio);

    wxTextCtrl* cp;
    Colonia colonia;

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    void Validar() override { colonia.Validate(); }
    void Escribir() override;
};
