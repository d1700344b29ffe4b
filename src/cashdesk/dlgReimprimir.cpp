/*
 * Looks up a folio typed by the user and passes what the server finds to the receipt printer. The
 * constructor lays out the date, folio and series fields and binds the toolbar button to
 * OnImprimir, which reads all three at that moment, so nothing is kept between two prints.
 */
#include "dlgReimprimir.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "ImpresionRecibos.h"
#include "Imagenes.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

dlgReimprimir::dlgReimprimir(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"Reimpresión", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdImprimir, " Imprimir", " Imprimir", imprimir_xpm}}), 0, wxEXPAND);
    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    marco.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    marco.filaVacia();
    folio = marco.texto("Folio:", kIdFolio, 11, 10);
    marco.filaVacia();
    serie = marco.texto("Serie:", kIdSerie, 6, 5);
    // The series starts as the session user's own; it is retyped only for another teller's folio.
    serie->ChangeValue(fromLatin1(gSerieUsuario));
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    Bind(wxEVT_TOOL, &dlgReimprimir::OnImprimir, this, kIdImprimir);
}

void dlgReimprimir::OnImprimir(wxCommandEvent&) {
    const std::string laSerie = toLatin1(serie->GetValue());
    const long numero = caja::leeCuenta(toLatin1(folio->GetValue()));
    leerSinError(sqlf("select * from ftipodefolio(%li,'%s', '%s');", numero, q(laSerie).c_str(),
                      FechaServidor(fecha).c_str()));
    // A failed query and an unknown folio end the same way, and the dialog stays open for a
    // correction.
    if (gResultado.fallo() || gResultado.rows() < 1) {
        muestraError(this, "No existe el folio, Verifique !!!");
        return;
    }
    const long tipo = static_cast<long>(gResultado.longValue(0, 0));
    const long transaccion = static_cast<long>(gResultado.longValue(0, 1));
    // Both numbers are copied out first, because clearing empties the shared result.
    gResultado.clear();
    caja::imprimeRecibos(this, caja::recibosDeTipo(tipo), transaccion, laSerie);
}
