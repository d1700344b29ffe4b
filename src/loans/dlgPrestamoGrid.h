// The loan list "Prestamos": the loans applied for in one month of one branch (or of every
// branch), the individual and group application dialogs for a new loan or the selected one, and
// the selected loan's forms and amortisation tables. Every refill starts from an empty grid.
// Each row keeps the branch whose books hold its loan: ids repeat between branches, and a loan of
// another branch than the session's is refused (it opens only in a session of its branch).
#pragma once

#include <vector>

#include "DialogoLista.h"
#include "DocumentosPrestamo.h"

class wxTextCtrl;
class wxOwnerDrawnComboBox;

class dlgPrestamoGrid : public DialogoLista {
public:
    explicit dlgPrestamoGrid(wxWindow* parent);

    enum {
        kIdIndividual = 0, kIdActualizar = 1, kIdGrupal = 2, kIdEditar = 3, kIdFiltro = 4, kIdSucursal = 5,
        kIdTablaInd = 6, kIdTablaGrup = 7, kIdPagareInd = 8, kIdPagareGrup = 9, kIdContratoInd = 10,
        kIdContratoGrup = 11, kIdSolicitudGrup = 12, kIdAyuda = 14
    };

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    std::vector<int> sucursales;   // the branch of each row of the last fill, in row order

    // The loan of the selected row; false (and "Seleccione el registro") when no row is selected,
    // and false with the reason when the row's loan is another branch's.
    bool elegido(PrestamoElegido& p);
    // Runs one document writer on the selected loan and opens what it wrote; its refusal is shown.
    void documento(wxString (*escribe)(const PrestamoElegido&));

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;

private:
    void abre(bool grupal, int id);
    // Whether the selected row's loan is the session branch's; shows why not when it is not.
    bool deLaSesion();
};
