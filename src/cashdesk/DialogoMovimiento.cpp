/*
 * Gives the cash desk's movement dialogs their common frame, contract list and save. A derived
 * dialog adds its fields through marco() once this constructor has run, then calls termina, which
 * fills the list and discards the frame helper. On save, OnGuardar finds the chosen contract again
 * in a fresh query, copies what it needs from the shared gResultado and passes it to the derived
 * Guardar. Unsaved typing is detected by comparing the fields with a snapshot taken when the
 * dialog is shown.
 */
#include "DialogoMovimiento.h"

#include "Anchos.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdlib>

#include "Caches.h"
#include "DialogoEditor.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

DialogoMovimiento::DialogoMovimiento(wxWindow* parent, const wxString& titulo, const wxString& pagina, long cliente,
                                     const std::string& filtro)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente), filtro_(filtro) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND);
    auto* libro = new wxNotebook(this, wxID_ANY);
    auto* panel = new wxPanel(libro);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    // Lives only until termina deletes it, so marco() and camposCaptura must not be used after
    // that.
    marco_ = new MarcoCampos(panel, panelSizer);
    marco_->filaVacia();
    panel->SetSizer(panelSizer);
    libro->AddPage(panel, pagina);
    sizer->Add(libro, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_TOOL, &DialogoMovimiento::OnGuardar, this, kIdGuardar);
    poneTeclas(this, {{WXK_F10, kIdGuardar}});
    teclasDialogo(this);
    // The snapshot waits for this event because the derived dialog has not yet added its fields
    // when this constructor runs.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& ev) {
        // Shown: what differs from here on is the teller's.
        alMostrar_ = ValoresCampos(this);
        mostrado_ = true;
        ev.Skip();
    });
    // The save closes without asking: it marks the dialog saved first.
    preguntaAntesDeCerrar(this, [this] { return HayCaptura(); });
}

// Compares values rather than recording edits, so a field put back to its opening value does not
// count as typed.
bool DialogoMovimiento::HayCaptura() const { return mostrado_ && !guardado_ && ValoresCampos(this) != alMostrar_; }

void DialogoMovimiento::termina(bool inversiones) {
    // contratos and cantidad must already exist when termina is called, since both are used here
    // without a check.
    contratos->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        Trazar("", contratos->GetSelection());
        AlElegir();
    });
    leerSinError(sqlf("SELECT * from scontratoxcliente(%li)%s;", cliente_, filtro_.c_str()));
    for (int i = 0; i < gResultado.rows(); ++i) {
        const std::string clave = gResultado.value(i, 3);
        const auto p = gMapProductop.find(clave);
        // Only a product known to have classification 2 is left out; a code missing from
        // gMapProductop is still listed.
        if (!inversiones && p != gMapProductop.end() && p->second.clasificacion == 2) continue;
        // Product "AH" with contract 123 becomes "AH 000123". productoElegido and numeroElegido
        // split the entry at its first blank, so this layout and theirs must change together.
        contratos->Append(fromLatin1(clave) + wxString::Format(" %06li", static_cast<long>(gResultado.longValue(i, 8))));
    }
    gResultado.clear();
    delete marco_;
    marco_ = nullptr;
    GetSizer()->Fit(this);
    ajustaAlMostrar(this);
    Centre();
    cantidad->SetFocus();
}

std::string DialogoMovimiento::productoElegido() const {
    const std::string texto = toLatin1(contratos->GetValue());
    // Without a blank, find gives npos and the whole text is returned; with no entry chosen that
    // is an empty code.
    return texto.substr(0, texto.find(' '));
}

long DialogoMovimiento::numeroElegido() const {
    const std::string texto = toLatin1(contratos->GetValue());
    const size_t blanco = texto.find(' ');
    // Base 10 is stated because of the leading zeros: "000123" must give 123 and not be read as
    // octal.
    return blanco == std::string::npos ? 0 : std::strtol(texto.c_str() + blanco + 1, nullptr, 10);
}

// Leaves its result loaded in gResultado. The caller reads the columns of the returned row from
// it, must run no other query before that, and clears it afterwards, also when the answer is -1.
int DialogoMovimiento::filaDelContrato(long numero) const {
    leerSinError(sqlf("SELECT * from scontratoxcliente(%li)%s;", cliente_, filtro_.c_str()));
    for (int i = 0; i < gResultado.rows(); ++i)
        if (gResultado.longValue(i, 8) == numero) return i;
    return -1;
}

// Writes to producto and descripcion, which camposCaptura creates; a dialog without those fields
// needs its own override. ChangeValue sets the text without sending a text event.
void DialogoMovimiento::AlElegir() {
    const std::string clave = productoElegido();
    producto->ChangeValue(fromLatin1(clave));
    const auto p = gMapProductop.find(clave);
    descripcion->ChangeValue(p == gMapProductop.end() ? wxString() : fromLatin1(p->second.descripcion));
}

void DialogoMovimiento::OnGuardar(wxCommandEvent&) {
    // A movement without its contract, or without an amount, never enters the cart.
    const long numero = numeroElegido();
    const int fila = contratos->GetSelection() < 0 ? -1 : filaDelContrato(numero);
    if (fila < 0) {
        gResultado.clear();
        muestraError(nullptr, "No ha especificado el contrato");
        return;
    }
    // Copied out before the clear, so that Guardar does not depend on gResultado and can run
    // queries of its own.
    const long contrato = static_cast<long>(gResultado.longValue(fila, 0));
    const std::string productoContrato = gResultado.value(fila, 3);
    const double monto = parseMoney(gResultado.value(fila, 11));
    gResultado.clear();
    // An ErrorZafre, such as the one importeCapturado throws for a missing amount, is shown and
    // leaves the dialog open with its fields as typed.
    try {
        if (Guardar(contrato, productoContrato, monto)) {
            guardado_ = true;
            Close();
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(nullptr, e);
    }
}

void DialogoMovimiento::camposCaptura() {
    cantidad = marco_->numero("Cantidad:", kIdCantidad, 16, 15, Numero::Importe);
    contratos = marco_->lista("Aplicar A:", kIdContrato, -1);
    botonesSelector(contratos);
    producto = new wxTextCtrl(marco_->caja(), kIdProducto, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    anchoParaCeros(producto, 5);
    limitaLargo(producto, 4);
    descripcion = new wxTextCtrl(marco_->caja(), kIdDescripcion, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    anchoParaCeros(descripcion, 41);
    limitaLargo(descripcion, 40);
    // Filled by the choice of a contract: Tab goes from the contract to the concept.
    for (wxTextCtrl* t : {producto, descripcion}) {
        campoCalculado(t);
        marco_->agrega(t);
    }
    marco_->etiqueta("Concepto:");
    concepto = new wxTextCtrl(marco_->caja(), kIdConcepto, "", wxDefaultPosition, wxSize(400, -1), wxTE_MULTILINE);
    limitaLargo(concepto, 120);
    marco_->agrega(concepto);
}

double DialogoMovimiento::importeCapturado() const {
    const double importe = parseMoney(toLatin1(cantidad->GetValue()));
    // Tested apart from zero so that the message can quote what was typed.
    if (importe < 0) throw ErrorZafre("El importe debe ser mayor que cero (" + toLatin1(cantidad->GetValue()) + ")");
    if (importe == 0) throw ErrorZafre("No ha especificado el importe");
    return importe;
}
