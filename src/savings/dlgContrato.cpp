/*
 * Edits one contract and its beneficiaries, working on its own copy of the record. The constructor
 * builds the controls, then fills them from the record or prepares them for a new one. The list
 * handlers put promoter, product, action and status into contrato as they are chosen,
 * ControlesAModelo collects the fields that have no handler, and Escribir inserts or updates.
 * Beneficiaries live in the shared gMapBeneficiarios; the grid reaches them through clavesFilas_,
 * which FillGrid rebuilds together with the rows.
 */
#include "dlgContrato.h"

#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/statbox.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Cliente.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "dlgBeneficiario.h"

namespace {

// The position in this list is the value kept in accionvencimiento, so reordering or inserting
// entries would change the meaning of saved contracts.
const wchar_t* const kAcciones[] = {L"<NO APLICA>", L"Retiro de Capital+Interes",
                                    L"Retiro de Interes Parcial y Capital al Vencimiento",
                                    L"Reinversion de Capital+Interes"};

// wxDateTime counts months from 0 and Fecha from 1: March comes as 2 and leaves as 3. enSelector
// undoes the shift.
Fecha deSelector(const wxDatePickerCtrl* selector) {
    const wxDateTime d = selector->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void enSelector(wxDatePickerCtrl* selector, const Fecha& f) {
    // An invalid date leaves the picker showing what it had, as there is no day to build a
    // wxDateTime from.
    if (!f.IsValid()) return;
    selector->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(f.dia()),
                                  static_cast<wxDateTime::Month>(f.mes() - 1), f.anio()));
}

// The key comes first, then a blank: OnProducto gets the key back with BeforeFirst(' '), so a key
// must not contain a blank itself.
wxString textoProducto(const Productop& p) { return fromLatin1(p.clave + " " + p.descripcion); }

}  // namespace

// Decides which groups of controls can be edited; estatus is ignored for a new contract. For
// example (true, 1, 0) gives true, true, false, false; (false, 2, 4) turns on all the flags; and
// an existing contract with a status other than 4 has them all off.
HabilitacionContrato habilitacionContrato(bool nuevo, long clasificacion, int estatus) {
    if (nuevo) return {true, clasificacion == 1 || clasificacion == 2, clasificacion == 2, false};
    if (estatus != 4) return {false, false, false, false};
    return {true, clasificacion == 1 || clasificacion == 2, clasificacion == 2, clasificacion == 2};
}

// Values proposed when a product is chosen. The due date is the contract date plus the product's
// term: 30 days from 1 March give 31 March. The last value is a position in the status list, not a
// status key.
DefectosProducto defectosProducto(const Productop& p, const Fecha& fechaContrato) {
    return {fechaContrato.AddDays(p.plazoDefault), p.tasaInteres, p.clasificacion == 2 ? 3 : 0};
}

// The order matters: the controls and their lists must exist before the record's values are put in
// them, and an existing record is read again before its status decides what the status list
// offers.
dlgContrato::dlgContrato(wxWindow* parent, long clienteID_, long contratoID_, Contrato registro)
    : DialogoEditor(parent, {"Apertura", kIdGuardar, kIdAyuda, kAyudaApertura, " F10-Guardar", " Guardar",
                             "Registrar ?", false}),
      contrato(registro), clienteID(clienteID_), contratoID(contratoID_) {
    MarcoCampos marco(this, cuerpo(), 2);
    marco.filaVacia();
    promotor = marco.lista("Promotor:", kIdPromotor, 350);
    for (const auto& par : gMapUsuarios)
        if (par.second.sucursal == gSucursalID) promotor->Append(fromLatin1(par.second.nombre));
    producto = marco.lista("Producto:", kIdProducto, 350);
    llenaSelector(producto, gMapProductop, textoProducto);
    noContrato = marco.numero("No. Contrato:", kIdCampo, 11, 10, Numero::Entero);
    marco.etiqueta("Fecha Contrato:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    marco.etiqueta("Vencimiento:");
    vencimiento = CrearSelectorFecha(marco.caja(), kIdVencimiento);
    marco.agrega(vencimiento);
    monto = marco.numero("Monto:", kIdCampo, 16, 15, Numero::Importe);
    tasa = marco.numero("Tasa:", kIdCampo, 16, 15, Numero::Importe);
    accion = marco.lista(L"Acción al Venc.:", kIdAccion, 350);
    for (const wchar_t* a : kAcciones) accion->Append(a);
    cuentaEje = marco.lista("Cta Eje ligada:", kIdCuentaEje, -1);
    cuentaEje->Append("<NO APLICA>");
    estatus = marco.lista("Estatus:", kIdEstatus, -1);
    marco.filaVacia();

    auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, " Beneficiarios ");
    caja->Add(CrearBarra(caja->GetStaticBox(), {{kIdNuevoBeneficiario, " Nuevo", " Nuevo", imagenNuevo()},
                                                {kIdEditarBeneficiario, " Editar", " Editar", imagenEditar()},
                                                {kIdEliminarBeneficiario, " Eliminar", " Eliminar", imagenEliminar()}}),
              0, wxEXPAND, 0);
    grid = new wxGrid(caja->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(460, 130));
    grid->CreateGrid(1, 3);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"No.", 40}, {"Nombre", 350}, {"%", 60}};
    for (int c = 0; c < 3; ++c) {
        grid->SetColLabelValue(c, columnas[c].titulo);
        grid->SetColSize(c, columnas[c].ancho);
    }
    grid->EnableEditing(false);
    caja->Add(grid, 1, wxEXPAND | wxALL, 2);
    cuerpo()->Add(caja, 1, wxEXPAND | wxALL, 5);

    Bind(wxEVT_COMBOBOX, &dlgContrato::OnPromotor, this, kIdPromotor);
    Bind(wxEVT_COMBOBOX, &dlgContrato::OnProducto, this, kIdProducto);
    Bind(wxEVT_COMBOBOX, &dlgContrato::OnAccion, this, kIdAccion);
    Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) { Trazar("Cuenta eje ", e.GetSelection()); }, kIdCuentaEje);
    Bind(wxEVT_COMBOBOX, &dlgContrato::OnEstatus, this, kIdEstatus);
    Bind(wxEVT_TOOL, &dlgContrato::OnNuevoBeneficiario, this, kIdNuevoBeneficiario);
    Bind(wxEVT_TOOL, &dlgContrato::OnEditarBeneficiario, this, kIdEditarBeneficiario);
    Bind(wxEVT_TOOL, &dlgContrato::OnEliminarBeneficiario, this, kIdEliminarBeneficiario);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgContrato::OnBeneficiarioClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgContrato::OnBeneficiarioDobleClick, this);

    // The statuses: every one for a new contract; for an existing one only the cancellation of an
    // investment waiting for its deposit.
    if (contrato.isNew) {
        llenaSelector(estatus, gMapEstatusContrato, [](const EstatusContrato& e) { return fromLatin1(e.descripcion); });
    } else {
        // Reads the record again by id, so the fields below show the server's current state and
        // not the copy handed in by the caller.
        contrato.contratoid = contratoID;
        contrato.Select();
        auto cancelado = gMapEstatusContrato.find(3);
        if (contrato.estatus == 4 && cancelado != gMapEstatusContrato.end())
            estatus->Append(fromLatin1(cancelado->second.descripcion));
    }
    termina(nullptr);
    noContrato->Enable(false);

    if (contrato.isNew) {
        contrato.Clear();
        // The map is global and may still hold the beneficiaries of the contract edited before;
        // without this they would be counted as entries of the new one.
        gMapBeneficiarios.clear();
        // No product is chosen yet, so classification 0 leaves just the first flag on; OnProducto
        // calls habilita again once the classification is known.
        habilita(habilitacionContrato(true, 0, 0));
        if (estatus->GetCount() > 0) estatus->SetSelection(0);
        // The proposed number goes into a disabled field, from which ControlesAModelo reads it
        // back. A failed query shows a message and the dialog still opens.
        try {
            leerSinError("SELECT * from fcontratosiguiente();");
            if (gResultado.rows() > 0) noContrato->ChangeValue(wxString::Format("%li", static_cast<long>(gResultado.longValue(0, 0))));
            gResultado.clear();
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
        }
    } else {
        auto u = gMapUsuarios.find(contrato.promotor);
        // The name is searched among the users of all branches while the list holds those of
        // gSucursalID, so it is set as text and not as a list position.
        if (u != gMapUsuarios.end()) promotor->SetText(fromLatin1(u->second.nombre));
        auto p = gMapProductop.find(contrato.producto);
        // Stays 0 when the product is not in the cache; with status 4 that leaves just the first
        // flag on.
        long clasificacion = 0;
        if (p != gMapProductop.end()) {
            producto->SetText(textoProducto(p->second));
            clasificacion = p->second.clasificacion;
        }
        habilita(habilitacionContrato(false, clasificacion, contrato.estatus));
        noContrato->ChangeValue(wxString::Format("%li", contrato.nocontrato));
        enSelector(fecha, contrato.fecha);
        enSelector(vencimiento, contrato.vencimiento);
        monto->ChangeValue(fromLatin1(formatMoney(contrato.monto)));
        tasa->ChangeValue(fromLatin1(formatMoney(contrato.tasa)));
        // A stored action outside the list selects nothing, where SetSelection would get an
        // invalid position.
        if (contrato.accionvencimiento >= 0 && contrato.accionvencimiento < static_cast<int>(accion->GetCount()))
            accion->SetSelection(contrato.accionvencimiento);
        cuentaEje->SetText(wxString::Format("%li", contrato.cuentaeje));
        auto e = gMapEstatusContrato.find(contrato.estatus);
        if (e != gMapEstatusContrato.end()) estatus->SetText(fromLatin1(e->second.descripcion));
        FillGrid();
    }
    filaBeneficiario = -1;
}

// Applies the flags to the controls. The contract number is not among them: the constructor
// disables it for good.
void dlgContrato::habilita(const HabilitacionContrato& h) {
    promotor->Enable(h.promotorProducto);
    producto->Enable(h.promotorProducto);
    fecha->Enable(h.fecha);
    for (wxWindow* w : std::initializer_list<wxWindow*>{vencimiento, monto, tasa, accion, cuentaEje}) w->Enable(h.terminos);
    estatus->Enable(h.estatus);
}

// Stores the chosen product and proposes its due date, rate and status, overwriting what those
// controls showed. A code that is not in the cache keeps the previous values.
void dlgContrato::OnProducto(wxCommandEvent& event) {
    Trazar("", event.GetSelection());
    const std::string codigo = toLatin1(producto->GetValue().BeforeFirst(' '));
    contrato.SetProducto(codigo);
    auto p = gMapProductop.find(codigo);
    if (p == gMapProductop.end()) return;
    Trazar("Producto " + p->second.clave, p->second.clasificacion);
    const DefectosProducto d = defectosProducto(p->second, deSelector(fecha));
    Trazar("Fecha Vencimiento " + blankZeroDate(d.vencimiento.texto()));
    enSelector(vencimiento, d.vencimiento);
    tasa->ChangeValue(fromLatin1(formatMoney(d.tasa)));
    // An existing contract gets here only when it was opened with status 4, since the product list
    // is disabled otherwise. The constant is passed because OnEstatus may have changed
    // contrato.estatus to 3 by now, and that value would disable the controls.
    habilita(habilitacionContrato(contrato.isNew, p->second.clasificacion, contrato.isNew ? 0 : 4));
    // For an existing contract the list has at most one entry, the cancellation, so position 3
    // fails the check and cancellation is not chosen by accident. Position 0 passes when that
    // entry is there.
    if (d.posicionEstatus < static_cast<int>(estatus->GetCount())) estatus->SetSelection(d.posicionEstatus);
}

// Translates the name shown in the list into the serie kept in the contract. A name without a
// match leaves the promoter as it was.
void dlgContrato::OnPromotor(wxCommandEvent&) {
    const std::string nombre = toLatin1(promotor->GetValue());
    for (const auto& par : gMapUsuarios) {
        if (par.second.nombre != nombre) continue;
        Trazar("Serie " + par.second.serie);
        contrato.SetPromotor(par.second.serie);
        return;
    }
}

void dlgContrato::OnAccion(wxCommandEvent& event) { contrato.Asigna(contrato.accionvencimiento, event.GetSelection()); }

void dlgContrato::OnEstatus(wxCommandEvent&) { leeEstatus(); }

// Finds the status key by its description, because the list holds texts only. A text without a
// match leaves the status unchanged.
void dlgContrato::leeEstatus() {
    const std::string texto = toLatin1(estatus->GetValue());
    for (const auto& par : gMapEstatusContrato) {
        if (par.second.descripcion != texto) continue;
        Trazar("Estatus ", par.first);
        contrato.Asigna(contrato.estatus, par.first);
        return;
    }
}

// Moves the controls into the record before Escribir. Product, promoter and action are not read
// here, as their handlers have already stored them.
void dlgContrato::ControlesAModelo() {
    contrato.SetFecha(deSelector(fecha));
    contrato.SetVencimiento(deSelector(vencimiento));
    Cliente cliente;
    cliente.Clear();
    cliente.id = static_cast<int>(clienteID);
    cliente.Select();
    // The branch comes from the client's record, read just above, and not from the branch of the
    // session.
    contrato.Asigna(contrato.sucursalid, cliente.sucursal);
    contrato.Asigna(contrato.columna4, 0L);
    contrato.Asigna(contrato.clienteid, clienteID);
    contrato.SetUsuario(gSerieUsuario);
    contrato.Asigna(contrato.columna7, 0L);
    contrato.Asigna(contrato.nocontrato, enteroDe(noContrato->GetValue()));
    contrato.Asigna(contrato.monto, parseMoney(toLatin1(monto->GetValue())));
    contrato.Asigna(contrato.tasa, parseMoney(toLatin1(tasa->GetValue())));
    contrato.Asigna(contrato.columna15, 0);
    // Repeated here because a status set with SetSelection in code sends no event, so OnEstatus
    // has not seen it.
    leeEstatus();
}

void dlgContrato::Escribir() {
    if (contrato.isNew)
        contrato.AddNew();
    else
        contrato.Update();
}

// Rebuilds the rows from the map, skipping deleted entries, and records in clavesFilas_ the key
// behind each row. With keys 0, 1 (deleted) and 2, the rows are numbered 1 and 2 and clavesFilas_
// holds 0 and 2.
void dlgContrato::FillGrid() {
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    Trazar("Total de Beneficiarios ", static_cast<long>(gMapBeneficiarios.size()));
    clavesFilas_.clear();
    for (const auto& [clave, b] : gMapBeneficiarios) {
        if (b.deleted) continue;
        // Taken before push_back, so it is the index of the row about to be appended.
        const int r = static_cast<int>(clavesFilas_.size());
        grid->AppendRows(1);
        grid->SetCellValue(r, 0, wxString::Format("%i", r + 1));
        grid->SetCellValue(r, 1, fromLatin1(b.nombre + " " + b.paterno + " " + b.materno));
        grid->SetCellValue(r, 2, fromLatin1(formatMoney(b.porcentaje)));
        clavesFilas_.push_back(clave);
    }
    grid->EnableEditing(false);
    grid->EndBatch();
}

// Gives the map key of the chosen row, or -1 after a message. Callers must stop on a negative
// result: abreBeneficiario takes -1 as a request for a new beneficiary.
int dlgContrato::claveElegida() {
    const int fila = filaBeneficiario;
    // The grid of a new contract starts with one blank row that has no key; the empty cell and the
    // size of clavesFilas_ both rule it out.
    if (fila < 0 || fila >= grid->GetNumberRows() || grid->GetCellValue(fila, 0).empty() ||
        static_cast<size_t>(fila) >= clavesFilas_.size()) {
        muestraError(this, "Seleccione el registro");
        return -1;
    }
    return clavesFilas_[static_cast<size_t>(fila)];
}

void dlgContrato::abreBeneficiario(int clave) {
    {
        // The editor writes to gMapBeneficiarios and to contrato.modified through the reference,
        // so there is no result to collect; the grid is rebuilt even after a cancel.
        dlgBeneficiario editor(this, contrato, clave);
        editor.ShowModal();
    }
    FillGrid();
}

void dlgContrato::OnBeneficiarioClick(wxGridEvent& event) {
    filaBeneficiario = event.GetRow();
    event.Skip();
}

void dlgContrato::OnBeneficiarioDobleClick(wxGridEvent& event) {
    // The row is set here as well, so the edit does not depend on the single-click handler having
    // run.
    filaBeneficiario = event.GetRow();
    wxCommandEvent e;
    OnEditarBeneficiario(e);
}

void dlgContrato::OnNuevoBeneficiario(wxCommandEvent&) {
    Trazar("Nueva Partida");
    abreBeneficiario(-1);
}

void dlgContrato::OnEditarBeneficiario(wxCommandEvent&) {
    const int clave = claveElegida();
    if (clave < 0) return;
    Trazar("Editar", filaBeneficiario);
    abreBeneficiario(clave);
}

void dlgContrato::OnEliminarBeneficiario(wxCommandEvent&) {
    const int clave = claveElegida();
    if (clave < 0) return;
    Trazar("Borrar   ", filaBeneficiario);
    if (!preguntaSi(this, "Eliminar Partida ?")) return;
    // The key comes from clavesFilas_, which was filled from this map, so operator[] finds an
    // existing entry and does not create one.
    Beneficiario& b = gMapBeneficiarios[clave];
    Trazar("Borrar " + b.nombre);
    // Marked and not erased: dlgBeneficiario uses the map's size as the next key, and erasing
    // would make it reuse one. FillGrid leaves the entry out.
    b.deleted = true;
    // Set by hand because the change is in the map and not in a field of the contract.
    contrato.modified = true;
    FillGrid();
}
