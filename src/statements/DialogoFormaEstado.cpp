/*
 * Turns a few dialog fields into one server call and the server's answer into a filled PDF form.
 * The constructor lays out branch, year, period and unit, and its tool runs FillPdfForm. That
 * method removes the previous output, gets the SQL from the derived class's Consulta, hands the
 * returned FDF text to llenarFormulario and opens the result. A derived class supplies only a
 * title, a base file name and the query.
 */
#include "DialogoFormaEstado.h"

#include "Anchos.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Archivos.h"
#include "Forma.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

DialogoFormaEstado::DialogoFormaEstado(wxWindow* parent, const wxString& titulo, const wxString& base)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      base_(base) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdPdf, " PDF", "PDF", pdf_xpm}}), 0, wxEXPAND, 0);
    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    cajaSizer->Add(rejilla, 0, wxALL, 0);
    const Fecha hoy = Fecha::Today();
    sucursal = CrearSelectorSucursal(caja, kIdSucursal, 200);
    AgregarCampo(rejilla, caja, "Sucursal:", sucursal);
    ejercicio = CrearTextoNumero(caja, kIdEjercicio, 6, 5, hoy.anio());
    AgregarCampo(rejilla, caja, "Ejercicio:", ejercicio);
    periodo = CrearTextoNumero(caja, kIdPeriodo, 4, 3, hoy.mes());
    AgregarCampo(rejilla, caja, "Periodo:", periodo);
    rejilla->Add(new wxStaticText(caja, wxID_ANY, "En Miles:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    miles = new wxCheckBox(caja, kIdMiles, wxString());
    rejilla->Add(miles, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    Bind(wxEVT_TOOL, &DialogoFormaEstado::FillPdfForm, this, kIdPdf);
    teclasDialogo(this);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnParent(wxBOTH);
}

void DialogoFormaEstado::FillPdfForm(wxCommandEvent&) {
    // With base_ "edoresultados" the text goes to edoresultados.fdf and the filled form to
    // edoresultadosf.pdf. The template, edoresultados.pdf, is not in the removal list below and
    // must stay.
    const wxString fdf = base_ + ".fdf";
    const wxString lleno = base_ + "f.pdf";
    for (const wxString& archivo : {fdf, lleno})
        quitarArchivo(archivo);
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    try {
        const std::string sql = Consulta(static_cast<int>(enteroDe(ejercicio->GetValue())),
                                         static_cast<int>(enteroDe(periodo->GetValue())), sucursalID,
                                         miles->GetValue() ? 1 : 0);
        const Resultado& r = ejecutar(sql);
        // The row count is tested first, so cell (0, 0) is read only when there is a row.
        if (r.rows() < 1 || r.value(0, 0).empty()) {
            gResultado.clear();
            muestraError(this, wxString::FromUTF8("No se obtuvo información"));
            return;
        }
        // The text is copied into its own string before gResultado is cleared; the fill then works
        // from the copy.
        const wxString texto = fromLatin1(r.value(0, 0));
        gResultado.clear();
        llenarFormulario(base_ + ".pdf", fdf, texto, lleno);
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    // Reached only when the fill ended without an ErrorZafre; the other paths return after their
    // message.
    abreOAvisa(lleno);
}
