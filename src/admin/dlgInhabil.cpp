#include "dlgInhabil.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

dlgInhabil::dlgInhabil(wxWindow* parent, int iRecord)
    : wxDialog(parent, wxID_ANY, "Inhabil", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    escribeTraza("iRecord == ", iRecord);
    inhabil.Clear();
    auto it = enPosicion(gMapInhabiles, iRecord);
    const bool copiado = iRecord != -1 && it != gMapInhabiles.end();
    if (copiado) inhabil = it->second;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer, 3);
    marco.filaVacia();
    sucursal = marco.selector("Sucursal:", kIdSucursal, 300);
    llenaSelector(sucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    marco.vacio();
    marco.etiqueta("Fecha:");
    wxDateTime inicial = wxDateTime::Today();
    if (copiado) {
        escribeTraza("", inhabil.fecha.anio());
        escribeTraza("", inhabil.fecha.mes());
        escribeTraza("", inhabil.fecha.dia());
        if (inhabil.fecha.IsValid())
            inicial = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(inhabil.fecha.dia()),
                                 static_cast<wxDateTime::Month>(inhabil.fecha.mes() - 1), inhabil.fecha.anio());
    }
    fecha = new wxDatePickerCtrl(marco.caja(), kIdFecha, inicial, wxDefaultPosition, wxSize(anchoCeros(14), -1),
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
    fecha->SetMinSize(wxSize(anchoCeros(14), -1));
    fecha->SetMaxSize(wxSize(anchoCeros(14), -1));
    marco.agrega(fecha);
    marco.vacio();
    concepto = marco.texto("Concepto:", kIdConcepto, 31, 30);
    marco.vacio();

    Bind(wxEVT_TOOL, &dlgInhabil::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgInhabil::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgInhabil::OnSucursal, this, kIdSucursal);
    Bind(wxEVT_DATE_CHANGED, &dlgInhabil::OnFecha, this, kIdFecha);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    concepto->SetFocus();

    if (iRecord == -1) {
        inhabil.Clear();
        inhabil.isNew = true;
        muestraEnSelector(sucursal, fromLatin1(gNombreSucursal));
        inhabil.SetSucursal(gSucursalID);
        return;
    }
    if (!copiado) return;   // a row past the cache: an empty form
    escribeTraza("Inhabil " + inhabil.concepto);
    if (gMapSucursales.count(inhabil.sucursal))
        sucursal->SetSelection(posicionDe(gMapSucursales, inhabil.sucursal));
    concepto->ChangeValue(fromLatin1(inhabil.concepto));
}

dlgInhabil::~dlgInhabil() = default;

Fecha dlgInhabil::FechaElegida() const {
    const wxDateTime d = fecha->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void dlgInhabil::OnSucursal(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    auto s = enPosicion(gMapSucursales, n);
    if (s == gMapSucursales.end()) return;
    escribeTraza("Sucursal " + s->second.nombre);
    inhabil.SetSucursal(s->first);
}

void dlgInhabil::OnFecha(wxDateEvent&) { inhabil.SetFecha(FechaElegida()); }

void dlgInhabil::OnGuardar(wxCommandEvent&) {
    escribeTraza("", gNumInhabiles);
    try {
        inhabil.SetFecha(FechaElegida());
        inhabil.SetConcepto(textoMayusculas(concepto));
        inhabil.Validate();
        if (!preguntaSi(this, "Registrar ?")) return;
        if (inhabil.isNew) {
            inhabil.AddNew();
            gMapInhabiles[inhabil.id] = inhabil;
            ++gNumInhabiles;
        } else {
            inhabil.Update();
            gMapInhabiles.erase(inhabil.id);
            gMapInhabiles.emplace(inhabil.id, inhabil);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgInhabil::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaInhabiles); }
