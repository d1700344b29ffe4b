// "Gestión de Cobranza": the collection items of a period (rgestion) with their paid mark, the
// report and the CSV, and " CEDULA", which fills one collection card per item (fcedulacobranza
// asked with the item's own branch, and the form "cedulacobranza.pdf") and joins them, in the
// list's order, into "cedulacobranzai.pdf".
#pragma once

#include "DialogoReporte.h"

class dlgGestionGrid : public DialogoReporte {
public:
    explicit dlgGestionGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdCedula = 10007, kIdActualizar = 10008,
           kIdSucursal = 10009, kIdPromotor = 10010, kIdProducto = 10011, kIdEstatus = 10012, kIdDesde = 10013,
           kIdHasta = 10014, kIdBuscar1 = 10015, kIdBuscar2 = 10016, kIdAyuda = 10017 };

    // What an unpaid item holds in the status column of the exports (the grid shows it as an
    // empty red cell).
    static const char* const kNoPagado;
    // The status text of an item from rgestion's last column: "1" once it is paid whole, "0" while
    // it is not.
    static wxString Estatus(const std::string& valor);

    int sucursalID = 0;     // the branch of the last fill (0: every branch)
    int numRenglones = 0;   // the rows of the last fill

    void OnCedula(wxCommandEvent& event);
    // The card run: deletes the cards of an earlier run and the joined file (stopping when one
    // stays), fills a card per row of the last fill and joins them in row order, a window telling
    // which card of how many is being filled meanwhile. Returns the joined file; throws ErrorZafre
    // with the reason.
    wxString GeneraCedulas();

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the period of the last fill, which the rows are of
};
