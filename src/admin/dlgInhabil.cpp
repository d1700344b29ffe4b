/*
 * Edits one non-working day: branch, date and concept. The record is copied from the cache before
 * the controls exist, because the date picker takes its starting date when created. OnSucursal and
 * OnFecha update the record while the user works, and ControlesAModelo adds the date and concept
 * on saving, but not the branch.
 */
#include "dlgInhabil.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>

#include "Ayuda.h"
#include "Caches.h"
#include "CampoFecha.h"

dlgInhabil::dlgInhabil(wxWindow* parent, int iRecord)
    : DialogoEditor(parent, {"Inhabil", kIdGuardar, kIdAyuda, kAyudaCatalogosAdmin}) {
    Trazar("iRecord == ", iRecord);
    inhabil.Clear();
    auto it = enPosicion(gMapInhabiles, iRecord);
    // Position -1 and positions past the end both leave this false; the code after the controls
    // are built tells the two apart.
    const bool copiado = iRecord != -1 && it != gMapInhabiles.end();
    if (copiado) inhabil = it->second;

    // With three columns, a row is a label, a control and an empty cell; without the vacio calls
    // the next label would slide up into the third column.
    MarcoCampos marco(this, cuerpo(), 3);
    marco.filaVacia();
    sucursal = marco.selector("Sucursal:", kIdSucursal, 300);
    llenaSelector(sucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    marco.vacio();
    marco.etiqueta("Fecha:");
    wxDateTime inicial = wxDateTime::Today();
    if (copiado) {
        Trazar("", inhabil.fecha.anio());
        Trazar("", inhabil.fecha.mes());
        Trazar("", inhabil.fecha.dia());
        // wxDateTime counts months from 0 and Fecha from 1, so March goes in as 3 - 1 = 2. A date
        // that is not valid leaves today in the picker.
        if (inhabil.fecha.IsValid())
            inicial = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(inhabil.fecha.dia()),
                                 static_cast<wxDateTime::Month>(inhabil.fecha.mes() - 1), inhabil.fecha.anio());
    }
    fecha = new wxDatePickerCtrl(marco.caja(), kIdFecha, inicial, wxDefaultPosition, wxSize(anchoCeros(14), -1),
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // The invalid date as upper bound means no upper limit.
    fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
    VigilaFecha(fecha);
    fecha->SetMinSize(wxSize(anchoCeros(14), -1));
    fecha->SetMaxSize(wxSize(anchoCeros(14), -1));
    marco.agrega(fecha);
    marco.vacio();
    concepto = marco.texto("Concepto:", kIdConcepto, 31, 30);
    marco.vacio();

    Bind(wxEVT_COMBOBOX, &dlgInhabil::OnSucursal, this, kIdSucursal);
    Bind(wxEVT_DATE_CHANGED, &dlgInhabil::OnFecha, this, kIdFecha);
    termina(concepto);

    if (iRecord == -1) {
        inhabil.Clear();
        inhabil.isNew = true;
        muestraEnSelector(sucursal, fromLatin1(gNombreSucursal));
        // Showing the branch name does not store its id, so the session's branch is set in the
        // record here as well.
        inhabil.SetSucursal(gSucursalID);
        return;
    }
    if (!copiado) return;   // a row past the cache: an empty form
    Trazar("Inhabil " + inhabil.concepto);
    // A branch missing from the cache leaves the selector without a selection, while the record
    // keeps its branch id.
    if (gMapSucursales.count(inhabil.sucursal))
        sucursal->SetSelection(posicionDe(gMapSucursales, inhabil.sucursal));
    concepto->ChangeValue(fromLatin1(inhabil.concepto));
}

Fecha dlgInhabil::FechaElegida() const {
    const wxDateTime d = fecha->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void dlgInhabil::OnSucursal(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    auto s = enPosicion(gMapSucursales, n);
    if (s == gMapSucursales.end()) return;
    Trazar("Sucursal " + s->second.nombre);
    inhabil.SetSucursal(s->first);
}

void dlgInhabil::OnFecha(wxDateEvent&) { inhabil.SetFecha(FechaElegida()); }

void dlgInhabil::ControlesAModelo() {
    Trazar("", gNumInhabiles);
    // Read again here because OnFecha runs on a change; a new day saved with the initial date
    // untouched would otherwise carry no date from the picker.
    inhabil.SetFecha(FechaElegida());
    inhabil.SetConcepto(textoMayusculasLatin1(concepto));
}

void dlgInhabil::Escribir() { escribeRegistro(inhabil, gMapInhabiles, gNumInhabiles); }
