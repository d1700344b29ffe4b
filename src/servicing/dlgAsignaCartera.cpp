#include "dlgAsignaCartera.h"

#include "Anchos.h"

#include "Ayuda.h"
#include "Caches.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "Sesion.h"

namespace {
// A selector of every cached user, "<series> <name>" in series order, light yellow.
wxOwnerDrawnComboBox* selectorPromotor(MarcoCampos& marco, const wxString& etiqueta, int id) {
    wxOwnerDrawnComboBox* cmb = marco.lista(etiqueta, id, 350);
    cmb->SetBackgroundColour(wxColour(255, 255, 200));
    llenaSelector(cmb, gMapUsuarios,
                  [](const Usuario& u) { return fromLatin1(u.serie) + " " + fromLatin1(u.nombre); });
    return cmb;
}

// The series of a selector's entry: what stands before its first blank.
std::string serieDe(const wxOwnerDrawnComboBox* cmb) { return toLatin1(cmb->GetValue().BeforeFirst(' ')); }
}  // namespace

dlgAsignaCartera::dlgAsignaCartera(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Asignación de cartera de prestamos vigente"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " F10 Guardar", guardar_xpm}}), 0, wxEXPAND);
    MarcoCampos marco(this, sizer, 4, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
    marco.filaVacia();
    cmbPromotorOrigen = selectorPromotor(marco, "Promotor Origen:", kIdOrigen);
    cmbPromotorDestino = selectorPromotor(marco, "Promotor Destino:", kIdDestino);
    marco.filaVacia();
    SetSizer(sizer);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    sizer->SetSizeHints(this);
    Centre();
    teclasDialogo(this);
    Bind(wxEVT_TOOL, &dlgAsignaCartera::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgAsignaCartera::OnAyuda, this, kIdAyuda);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});
}

// What the choices lack, in the server's words (pcambiapromotorcartera), or an empty text.
wxString dlgAsignaCartera::Falta() const {
    const std::string origen = serieDe(cmbPromotorOrigen), destino = serieDe(cmbPromotorDestino);
    if (origen.empty()) return "Seleccione el promotor de origen";
    if (destino.empty()) return "Seleccione el promotor de destino";
    if (origen == destino)
        return "El promotor de origen y el de destino son el mismo (" + fromLatin1(origen) + "): seleccione otro destino";
    return wxString();
}

void dlgAsignaCartera::OnGuardar(wxCommandEvent&) {
    // Checked before the question: the clerk answers only for a change that can be made.
    const wxString falta = Falta();
    if (!falta.empty()) {
        muestraError(this, falta);
        return;
    }
    if (!preguntaSi(this, "Registrar ?")) return;
    try {
        // One transaction: a refusal rolls it back whole (muestraFallo).
        ejecutarEscritura(sqlf("select * from pcambiapromotorcartera('%s','%s');",
                               esc(serieDe(cmbPromotorOrigen)).c_str(), esc(serieDe(cmbPromotorDestino)).c_str()));
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgAsignaCartera::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaPrestamos); }
