/*
 * Produces the balance-sheet form as a PDF from one call to fbalance. OnSucursal keeps sucursalID
 * in step with the selector, and FillPdfForm combines that id with the year, period and unit
 * fields as they stand when the tool is used. The answer is a single cell of FDF text, which
 * llenarFormulario merges with the template. File names are fixed, so each run replaces the output
 * of the one before.
 */
#include "dlgBalanceGeneralGrid.h"

#include "Anchos.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Archivos.h"
#include "Forma.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

namespace {
// The template is only read as input to the fill; the other two names are working files that
// FillPdfForm removes and writes again.
const char* const kPlantilla = "balancegeneral.pdf";
const char* const kFdf = "balancegeneral.fdf";
const char* const kLleno = "balancegeneralf.pdf";
}

// sucursalID starts as the session's branch because no selection event has run yet; FillPdfForm
// can therefore be used without touching the selector.
dlgBalanceGeneralGrid::dlgBalanceGeneralGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Balance General", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      sucursalID(gSucursalID) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdPdf, " PDF", "PDF", pdf_xpm}}), 0, wxEXPAND, 0);
    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALL | wxEXPAND, 5);
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    cajaSizer->Add(rejilla, 0, wxALL, 0);
    const Fecha hoy = Fecha::Today();
    sucursal = CrearSelectorSucursal(caja, kIdSucursal, 200);
    AgregarCampo(rejilla, caja, "Sucursal:", sucursal);
    ejercicio = CrearTextoNumero(caja, kIdEjercicio, 6, 5, hoy.anio());
    AgregarCampo(rejilla, caja, "Ejercicio:", ejercicio);
    periodo = CrearTextoNumero(caja, kIdPeriodo, 4, 3, hoy.mes());
    AgregarCampo(rejilla, caja, "Periodo:", periodo);
    miles = new wxCheckBox(caja, kIdMiles, wxString());
    AgregarCampo(rejilla, caja, "En Miles:", miles);
    Bind(wxEVT_TOOL, &dlgBalanceGeneralGrid::FillPdfForm, this, kIdPdf);
    sucursal->Bind(wxEVT_COMBOBOX, &dlgBalanceGeneralGrid::OnSucursal, this);
    teclasDialogo(this);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
}

// The only place where the id changes after construction. FillPdfForm reads sucursalID and not the
// selector's text, so a choice that skipped this handler would not reach the query.
void dlgBalanceGeneralGrid::OnSucursal(wxCommandEvent&) {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    Trazar("SucursalID === ", sucursalID);
}

void dlgBalanceGeneralGrid::FillPdfForm(wxCommandEvent&) {
    // The last run's files go first: a fill that fails leaves nothing stale to open.
    for (const char* archivo : {kFdf, kLleno})
        quitarArchivo(archivo);
    try {
        const Resultado& r =
            ejecutar(sqlf("SELECT * FROM fbalance(%i,%i,%i,%i);", static_cast<int>(enteroDe(ejercicio->GetValue())),
                          static_cast<int>(enteroDe(periodo->GetValue())), sucursalID, miles->GetValue() ? 1 : 0));
        // No row and an empty first cell are treated alike: both end with the message, and
        // llenarFormulario is not called.
        if (r.rows() < 1 || r.value(0, 0).empty()) {
            gResultado.clear();
            muestraError(this, wxString::FromUTF8("El servidor no devolvió el balance del periodo: no se generó el formulario"));
            return;
        }
        // Copied before gResultado is cleared, since the fill below still needs the text.
        const wxString fdf = fromLatin1(r.value(0, 0));
        gResultado.clear();
        llenarFormulario(kPlantilla, kFdf, fdf, kLleno);
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    // Both failure paths return earlier, so the form is opened only after llenarFormulario has
    // finished without an ErrorZafre.
    abreOAvisa(kLleno);
}
