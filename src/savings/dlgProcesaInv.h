// "Procesar vencimientos": the term investments the server finds due, with the days and interest
// it computed, and their settlement one by one. The user may leave rows out ("*P") and, where the
// investment is to be reinvested, choose to reinvest ("*R"). Each ticked row is settled by
// fretiroinversion in a transaction of its own and leaves the grid as soon as it commits, so that
// after a refusal the grid holds only what is still to settle and a second press goes on with it.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxGrid;

class dlgProcesaInv : public wxDialog {
public:
    explicit dlgProcesaInv(wxWindow* parent);

    enum { kIdGuardar = 1 };
    // Grid columns the handlers read.
    enum { kColId = 0, kColClave = 1, kColTipo = 3, kColMonto = 8, kColDiasP = 10, kColIsr = 12, kColNeto = 13,
           kColProcesa = 15, kColReinvierte = 16, kColumnas = 18 };

    wxGrid* grid = nullptr;

    // The statement that settles the investment of a row, as the row shows it.
    std::string SentenciaRetiro(int fila) const;

private:
    void LlenaGrid();
    void Procesar();
};
