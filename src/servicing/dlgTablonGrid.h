// "Tablón de Avisos": a client looked up by key (or through the client search) and the client's
// notices (ftablon); new notices and edits go through the notice editor. A lookup that finds no
// client leaves no client current, and every refill forgets the chosen row, so that a notice is
// only ever created or edited for the client listed.
#pragma once

#include "DialogoLista.h"

class wxTextCtrl;

class dlgTablonGrid : public DialogoLista {
public:
    explicit dlgTablonGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdBuscar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdAyuda = 10009 };

    wxTextCtrl* txtClave = nullptr;
    wxTextCtrl* txtNombre = nullptr;
    long clienteID = 0;   // the client whose notices are listed; 0 while none is

    void OnBuscar(wxCommandEvent& event);

protected:
    void Llenar() override;
    bool PuedeAgregar() override;
    void AbrirEditor(int posicion) override;
};
