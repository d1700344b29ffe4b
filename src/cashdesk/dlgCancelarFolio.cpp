/*
 * Cancels a folio in two trips to the server: a lookup tells what kind of folio the number, series
 * and date name, and the server function chosen by that kind then undoes it inside a transaction
 * block. The dialog keeps no state besides its fields, which are read for the lookup and, except
 * for the date, read again for the cancellation. A lookup that finds nothing, a "no" to the
 * question or a server error leaves the window open with what was typed.
 */
#include "dlgCancelarFolio.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "ReglasCaja.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

dlgCancelarFolio::dlgCancelarFolio(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Cancelar Folio", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdCancelar, " Cancelar", " Cancelar", imagenEliminar()}}), 0, wxEXPAND);
    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    marco.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    marco.filaVacia();
    folio = marco.texto("Folio:", kIdFolio, 11, 10);
    marco.filaVacia();
    serie = marco.texto("Serie:", kIdSerie, 6, 5);
    // ChangeValue fills the field without sending a text event, as SetValue would.
    serie->ChangeValue(fromLatin1(gSerieUsuario));
    marco.etiqueta("Concepto:");
    concepto = new wxTextCtrl(marco.caja(), kIdConcepto, "", wxDefaultPosition, wxSize(400, -1), wxTE_MULTILINE);
    limitaLargo(concepto, 120);
    marco.agrega(concepto);
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    Bind(wxEVT_TOOL, &dlgCancelarFolio::OnCancelar, this, kIdCancelar);
    // Escape and the close box ask before dropping a folio or a reason typed; the date and the
    // series come filled in and are no capture of their own.
    preguntaAntesDeCerrar(this, [this] { return !folio->IsEmpty() || !concepto->IsEmpty(); });
}

void dlgCancelarFolio::OnCancelar(wxCommandEvent&) {
    Trazar("Cancelando folio");
    // The date is read once, so the lookup and the cancellation name the same day.
    const std::string dia = FechaServidor(fecha);
    leerSinError(sqlf("select * from ftipodefolio(%li,'%s', '%s');", caja::leeCuenta(toLatin1(folio->GetValue())),
                      q(toLatin1(serie->GetValue())).c_str(), dia.c_str()));
    if (gResultado.fallo() || gResultado.rows() < 1) {
        // gResultado is shared by the queries, so it is emptied before the message opens. A failed
        // read and an empty answer end the same way.
        gResultado.clear();
        muestraError(this, "No existe el folio, Verifique !!!");
        return;
    }
    // A null or empty kind counts as 0 and ends in the default case below. It is read before the
    // result is cleared.
    const long tipo = gResultado.value(0, 0).empty() ? 0 : static_cast<long>(gResultado.longValue(0, 0));
    gResultado.clear();
    const char* funcion = nullptr;
    // Kinds 1 and 3 share fcanceladispercion and differ only in the trace; kind 2 goes to
    // fcancelafolio. Any other kind returns before the question, so `funcion` is set whenever the
    // SQL is built.
    switch (tipo) {
        case 1: Trazar("Cancelando dispercion "); funcion = "fcanceladispercion"; break;
        case 2: Trazar("Cancelando recibo normal "); funcion = "fcancelafolio"; break;
        case 3: Trazar("Cancelando abono a prestamo grupal "); funcion = "fcanceladispercion"; break;
        default: return;
    }
    if (!preguntaSi(this, "Cancelar Folio ?")) return;
    try {
        // An ErrorZafre thrown by the call skips commit() and leaves the block uncommitted; the
        // catch then shows it and keeps the dialog open.
        BloqueTransaccion bloque;
        // The fields again, as they stand now; the user is always the session's.
        ejecutar(sqlf("select * from %s( '%s', '%s', %li, '%s', '%s');", funcion, dia.c_str(),
                      q(toLatin1(serie->GetValue())).c_str(), caja::leeCuenta(toLatin1(folio->GetValue())),
                      q(toLatin1(concepto->GetValue())).c_str(), q(gSerieUsuario).c_str()));
        gResultado.clear();
        bloque.commit();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    EndModal(wxID_OK);
}
