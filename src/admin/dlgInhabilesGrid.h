// The non-working days list: the days of the cache (number hidden, date and concept), with the
// doors to the day editor and to the deletion of a day ("Esta Usted Seguro de Eliminar el día
// Inhabil"). "Editar" without a row: "Seleccione el registro a Editar".
#pragma once

#include "DialogoLista.h"

class dlgInhabilesGrid : public DialogoLista {
public:
    explicit dlgInhabilesGrid(wxWindow* parent);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
    void Borrar(int id) override;
};
