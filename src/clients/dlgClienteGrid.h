// "Expedientes": the client files applied for in a year and month (scliente), or the one client a
// search finds; opens the individual's or the legal person's file and fills the client's eight
// paper forms. Row r is the client at position r of gMapClientes counted from the highest id, the
// position the client files receive. Opened from the main menu (module 200).
#pragma once

#include "DialogoLista.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgClienteGrid : public DialogoLista {
public:
    explicit dlgClienteGrid(wxWindow* parent);

    enum {
        kIdBuscar = 0, kIdActualizar = 1, kIdFisica = 2, kIdMoral = 3, kIdEditar = 4, kIdSolicitud = 7,
        kIdGarantia = 8, kIdPrestamo = 9, kIdCheckIndividual = 10, kIdCheckGrupal = 11, kIdBuro = 12,
        kIdVerificacion = 13, kIdVisita = 14, kIdEtiqueta = 5, kIdSucursal = 6, kIdAyuda = 16
    };

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    int sucursalID = 0;   // the branch of the last form that takes one

    void OnActualizar(wxCommandEvent& event);
    void OnBuscar(wxCommandEvent& event);
    void OnEditarCliente(wxCommandEvent& event);
    // One of the eight form tools (its id says which).
    void OnFormulario(wxCommandEvent& event);

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;

private:
    void CargaPeriodo();   // the cache: the clients of the year and period typed
    void Recarga();        // the cache, then the grid
};
