/*
 * Asks for a date and has the voucher given by `poliza_` duplicated onto it. OnCopiar checks the
 * date, asks for confirmation, makes the copy, reads it back and tells its series and number
 * before closing. A failure is shown and leaves the dialog open.
 */
#include "dlgCopiarPoliza.h"

#include "Anchos.h"

#include "CampoFecha.h"
#include "CamposContables.h"
#include "Imagenes.h"
#include "Poliza.h"
#include "SelectorReporte.h"

dlgCopiarPoliza::dlgCopiarPoliza(wxWindow* parent, long poliza)
    : wxDialog(parent, wxID_ANY, "Copiar poliza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      poliza_(poliza) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdCopiar, " Copiar", " Copiar poliza", editar_xpm}}), 0, wxEXPAND, 0);
    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    marco.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    marco.filaVacia();
    serie = marco.texto("Serie:", kIdTexto, 6, 5);
    campoFijo(serie);
    // For display only: OnCopiar passes gSerieUsuario itself and does not read this field.
    serie->ChangeValue(fromLatin1(gSerieUsuario));
    sizer->Fit(this);
    ajustaAlMostrar(this);
    // Taken after Fit, so the user can enlarge the dialog but not shrink it below the size its
    // fields need.
    SetMinSize(GetSize());
    CentreOnScreen(wxBOTH);
    teclasDialogo(this);
    Bind(wxEVT_TOOL, &dlgCopiarPoliza::OnCopiar, this, kIdCopiar);
}

void dlgCopiarPoliza::OnCopiar(wxCommandEvent&) {
    Trazar("", poliza_);
    // A date typed that does not exist would copy the voucher to the picker's last good date.
    if (fechaInvalida(this) != nullptr) {
        muestraError(this, MotivoFechaInvalida(fecha));
        fecha->SetFocus();
        return;
    }
    if (!preguntaSi(this, "Registrar ?")) return;
    const wxDateTime d = fecha->GetValue();
    Poliza copia;
    try {
        // wxDateTime counts months from 0, so March comes as 2 and needs the 1 added.
        copia.Duplicate(poliza_, Fecha(d.GetYear(), d.GetMonth() + 1, d.GetDay()), gSerieUsuario);
        // Reads the new voucher back, so that the notice below can show the series and number it
        // was stored with, such as "A-15".
        copia.Select();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisa(this, fromLatin1(copia.serie) + "-" + wxString::Format("%li", static_cast<long>(copia.numero)), "Copia Exito");
    Close();
}
