/*
 * Edits an individual loan: the header, the credit terms, the ratings, and the lists of collateral
 * and guarantors. The constructor reads the loan, fills the selectors according to its state,
 * shows it and only then binds the handlers. Selector choices go straight to the record, while
 * texts, dates and computed figures are gathered in ControlesAModelo just before Escribir writes
 * the loan. Guarantors and collateral live in the global maps gMapAvales and gMapGarantias, which
 * the two child editors change and the grids redraw. Numbers shown while editing are previews, and
 * the ones saved are drawn in ControlesAModelo.
 */
#include "dlgPrestamo.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "Ayuda.h"
#include "CamposPrestamo.h"
#include "Cliente.h"
#include "Imagenes.h"
#include "ReglasPrestamo.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"
#include "dlgAval.h"
#include "dlgBusqueda.h"
#include "dlgGarantia.h"

using namespace campos_prestamo;

namespace {

wxTextCtrl* amarillo(wxTextCtrl* t) {
    t->SetBackgroundColour(kAmarillo);
    return t;
}

}  // namespace

// An id of -1 starts a new application; any other id is read from the server. The order counts:
// the record is read before the status list is filled, because the choices depend on its status,
// and before the grids, because they show its children.
dlgPrestamo::dlgPrestamo(wxWindow* parent, int id)
    : DialogoEditor(parent, {"Prestamo Individual", kIdGuardar, kIdAyuda, kAyudaPrestamos, " F10-Guardar", " F10 Guardar"}) {
    // Header.
    MarcoCampos cab(this, cuerpo(), 4);
    wxWindow* c = cab.caja();
    clave = new wxTextCtrl(c, kIdCampo);
    anchoParaCeros(clave, 21);
    limitaLargo(clave, 20);
    auto* buscar = CrearBarra(c, {{kIdBuscar, " F3 Buscar", " F3 Buscar", wxBitmap(buscar_xpm)}});
    auto* claveBuscar = new wxBoxSizer(wxHORIZONTAL);
    claveBuscar->Add(clave, 0, wxALIGN_CENTER_VERTICAL);
    claveBuscar->Add(buscar, 0, wxALIGN_CENTER_VERTICAL);
    cab.etiqueta("Clave:");
    cab.agrega(claveBuscar);
    nombre = soloLectura(cab.texto("", kIdCampo, 31, 30));
    producto = cab.lista("Producto:", kIdProducto, 300);
    fecha = CrearSelectorFecha(c, kIdFecha);
    // The date of the application is shown, not edited.
    fecha->Disable();
    cab.etiqueta("Fecha:");
    cab.agrega(fecha);
    estatus = cab.lista("Estatus:", kIdEstatus, 300);
    noSolicitud = soloLectura(cab.texto("No. de Solicitud:", kIdCampo, 11, 10, wxTE_RIGHT));
    noPrestamo = soloLectura(cab.texto("No. de Prestamo:", kIdCampo, 11, 10, wxTE_RIGHT));
    ciclo = soloLectura(cab.texto("Ciclo:", kIdCampo, 11, 10, wxTE_RIGHT));
    promotor = cab.lista("Promotor:", kIdPromotor, 350);
    gestor = cab.lista("Gestor:", kIdGestor, 350);
    for (auto* s : {producto, estatus, promotor, gestor}) s->SetBackgroundColour(kAmarillo);

    paginas = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(paginas, 1, wxEXPAND | wxALL, 5);

    // "Datos Crédito".
    auto* datos = new wxPanel(paginas);
    auto* sizerDatos = new wxBoxSizer(wxVERTICAL);
    datos->SetSizer(sizerDatos);
    MarcoCampos d(datos, sizerDatos, 4);
    monto = amarillo(d.numero("Monto:", kIdMonto, 16, 15, Numero::Importe));
    monto->SetForegroundColour(wxColour(0, 0, 255));
    reciprocidad = soloLectura(d.texto("Reciprocidad:", kIdCampo, 16, 15, wxTE_RIGHT), wxColour(255, 0, 0));
    finalidad = d.lista("Finalidad:", kIdFinalidad, 130);
    // Locked because the purpose comes with the product: OnProducto sets it in the record and
    // shows it here.
    finalidad->Disable();
    condicionPago = d.lista(L"Condición  de Pago:", kIdCondicionPago, 450);
    noAmortizaciones = amarillo(d.numero("No. de Amortizaciones:", kIdNoAmortizaciones, 11, 4, Numero::Entero, 0));
    d.vacio(2);
    periodoDias = d.numero(L"Periodo Días:", kIdPeriodoDias, 11, 4, Numero::Entero, 0);
    // Opens only when OnNoAmortizaciones sees a number of instalments, so the user enters the two
    // factors of the schedule in that order.
    periodoDias->Disable();
    d.vacio(2);
    pagosGracia = d.numero("No. de Pagos de Gracia:", kIdCampo, 11, 2, Numero::Entero, 0);
    pagosGracia->Disable();
    d.vacio(2);
    meses = d.numero("Meses:", kIdMeses, 11, 2, Numero::Entero, 0);
    diaPago = d.numero("Dia de Pago:", kIdDiaPago, 11, 2, Numero::Entero, 0);
    meses->Disable();
    diaPago->Disable();
    quincenal = new wxCheckBox(d.caja(), kIdQuincenal, wxString());
    quincenal->Disable();
    d.etiqueta("Quincenal:");
    d.agrega(quincenal);
    d.vacio(2);
    fechaEntrega = CrearSelectorFecha(d.caja(), kIdFechaEntrega);
    fechaVencimiento = CrearSelectorFecha(d.caja(), kIdFechaVencimiento);
    fechaPrimerPago = CrearSelectorFecha(d.caja(), kIdFechaPrimerPago);
    for (auto* p : {fechaVencimiento, fechaPrimerPago}) {
        // Both dates are computed and therefore locked. The range is set for them alone; the
        // delivery date, which the user picks, gets none here.
        p->SetRange(wxDateTime(1, wxDateTime::Jan, 2000), wxDateTime(12, wxDateTime::Dec, 2050));
        p->Disable();
    }
    d.etiqueta("Fecha de Entrega:");
    d.agrega(fechaEntrega);
    d.etiqueta("Fecha de Vencimiento:");
    d.agrega(fechaVencimiento);
    d.etiqueta("Fecha de 1er Pago:");
    d.agrega(fechaPrimerPago);
    d.vacio(2);
    tasaNormal = amarillo(d.numero("Tasa Normal:", kIdCampo, 11, 10, Numero::Importe));
    tasaMoratoria = amarillo(d.numero("Tasa Moratorio:", kIdCampo, 11, 10, Numero::Importe));
    // The rates are locked as well: OnProducto copies them from the product chosen.
    tasaNormal->Disable();
    tasaMoratoria->Disable();
    paginas->AddPage(datos, L"     Datos Crédito", true);

    // "Estadísticos".
    auto* estadisticos = new wxPanel(paginas);
    auto* sizerEst = new wxBoxSizer(wxVERTICAL);
    estadisticos->SetSizer(sizerEst);
    MarcoCampos e(estadisticos, sizerEst, 2);
    buro = soloLectura(e.texto(L"Calificación Buro:", kIdCampo, 11, 10, wxTE_RIGHT));
    e.filaVacia();
    scoring = soloLectura(e.texto(L"Calificación Scoring:", kIdCampo, 11, 10, wxTE_RIGHT));
    e.filaVacia();
    expediente = new wxCheckBox(e.caja(), kIdExpediente, wxString());
    e.etiqueta("Expediente Completo:");
    e.agrega(expediente);
    paginas->AddPage(estadisticos, L"Estadísticos");

    // "Garantías" and "Avales".
    const auto pagina = [this](int nuevo, int editar, int eliminar, wxGrid*& grid,
                               std::initializer_list<std::pair<wxString, int>> columnas) {
        // Builds one page with its toolbar and grid. `grid` is a reference to the member pointer,
        // so the new grid is stored directly in gridGarantias or gridAvales.
        auto* panel = new wxPanel(paginas);
        auto* caja = new wxStaticBoxSizer(wxVERTICAL, panel, wxString());
        panel->SetSizer(caja);
        caja->Add(CrearBarra(caja->GetStaticBox(), {{nuevo, " Nuevo", " Nuevo", imagenNuevo()},
                                                   {editar, " Editar", " Editar", imagenEditar()},
                                                   {eliminar, " Eliminar", " Eliminar", imagenEliminar()}}),
                  0, wxEXPAND);
        grid = creaGrid(caja->GetStaticBox(), wxSize(600, 300), columnas);
        grid->AppendRows(1);
        // Cells are not typed in: rows change only through the child editors and the toolbar.
        grid->EnableEditing(false);
        caja->Add(grid, 1, wxEXPAND);
        return panel;
    };
    paginas->AddPage(pagina(kIdNuevaGarantia, kIdEditarGarantia, kIdEliminarGarantia, gridGarantias,
                            {{"No.", 0}, {"Tipo Garantia", 350}}),
                     L"Garantías");
    paginas->AddPage(pagina(kIdNuevoAval, kIdEditarAval, kIdEliminarAval, gridAvales,
                            {{"No.", 80}, {"Clave", 140}, {"Nombre", 350}}),
                     "Avales");

    // Existing loan: read it with its guarantors and collateral.
    esNuevo = id == -1;
    if (!esNuevo) {
        // The id goes in first, as Select has no other way to know which loan to read. A failed
        // read is reported and the dialog still opens.
        prestamo.prestamoid = id;
        try {
            prestamo.Select();
        } catch (const ErrorZafre& err) {
            muestraFallo(this, err);
        }
        if (prestamo.isNew) {
            // The loan is gone: a new application under the same id, with empty lists.
            prestamo.Clear();
            // The id and the flag are set after Clear, so they hold whatever Clear leaves in the
            // record.
            prestamo.prestamoid = id;
            prestamo.isNew = true;
            gMapAvales.clear();
            gMapGarantias.clear();
        }
    }
    {
        // Offers only the active products of classification 1. With others left out, positions in
        // the list do not match positions in gMapProductoa, which is why OnProducto finds its
        // entry by text.
        wxArrayString activos;
        for (const auto& par : gMapProductoa)
            if (par.second.clasificacion == 1 && par.second.activo) activos.Add(textoProducto(par.second));
        producto->Set(activos);
    }
    llenaEstatus();
    {
        // Both user lists hold the users of the current branch only. OnPromotor and OnGestor
        // repeat this filter when they turn a text back into a user, so a change here has to be
        // made there too.
        wxArrayString usuarios;
        for (const auto& par : gMapUsuarios)
            if (par.second.sucursal == gSucursalID) usuarios.Add(textoUsuario(par.second));
        promotor->Set(usuarios);
        gestor->Set(usuarios);
    }
    llenaSelector(finalidad, gMapFinalidades, textoFinalidad);
    llenaSelector(condicionPago, gMapCondicionesPago, textoCondicion);
    if (esNuevo) {
        prestamo.Clear();
        prestamo.isNew = true;
        // The two maps are global and may still hold the children of a loan opened earlier, which
        // would otherwise be taken for this one's.
        gMapAvales.clear();
        gMapGarantias.clear();
        // 0 stands for no earlier status, so the choice of numbers on saving can tell a first save
        // from a later move.
        estatusInicial = 0;
        clienteID = 0;
    } else {
        carga();
    }
    LlenaGridGarantias();
    LlenaGridAvales();

    // Bound once the record is on screen, so that filling the controls above does not reach the
    // handlers and overwrite loaded values or draw numbers.
    Bind(wxEVT_TOOL, &dlgPrestamo::OnBuscaCliente, this, kIdBuscar);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnProducto, this, kIdProducto);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnEstatus, this, kIdEstatus);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnPromotor, this, kIdPromotor);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnGestor, this, kIdGestor);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnFinalidad, this, kIdFinalidad);
    Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnCondicionPago, this, kIdCondicionPago);
    Bind(wxEVT_DATE_CHANGED, &dlgPrestamo::OnFechaEntrega, this, kIdFechaEntrega);
    Bind(wxEVT_TEXT, &dlgPrestamo::OnNoAmortizaciones, this, kIdNoAmortizaciones);
    Bind(wxEVT_TEXT, &dlgPrestamo::OnPeriodoDias, this, kIdPeriodoDias);
    Bind(wxEVT_TEXT, &dlgPrestamo::OnMonto, this, kIdMonto);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnNuevoAval, this, kIdNuevoAval);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnEditarAval, this, kIdEditarAval);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnEliminarAval, this, kIdEliminarAval);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnNuevaGarantia, this, kIdNuevaGarantia);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnEditarGarantia, this, kIdEditarGarantia);
    Bind(wxEVT_TOOL, &dlgPrestamo::OnEliminarGarantia, this, kIdEliminarGarantia);
    // Each grid keeps its own selection; a double click edits the clicked row of its own grid.
    gridGarantias->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& ev) { renglonGarantias = ev.GetRow(); ev.Skip(); });
    gridAvales->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& ev) { renglonAvales = ev.GetRow(); ev.Skip(); });
    gridGarantias->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& ev) {
        renglonGarantias = ev.GetRow();
        // The editing handler does not look at its event, so an empty one is enough.
        wxCommandEvent nada;
        OnEditarGarantia(nada);
    });
    gridAvales->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& ev) {
        renglonAvales = ev.GetRow();
        wxCommandEvent nada;
        OnEditarAval(nada);
    });
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F3, kIdBuscar}, {WXK_F1, kIdAyuda}});
    termina(clave);
    // OnBuscaCliente reads these two globals when the search dialog closes. Emptied here, they
    // cannot bring in a client left from an earlier dialog.
    gClaveCliente = "";
    gNombreCompletoCliente = "";
}

// Limits the status to the moves allowed: a new loan may be 1 or 2, from 1 it goes to 2 or 7, and
// from 2 only to 5. In any other status the list holds everything but is locked, so it just shows
// the current one. An id that is not in gMapEstatusPrestamo is left out.
void dlgPrestamo::llenaEstatus() {
    wxArrayString lista;
    std::vector<int> ids;
    if (esNuevo) {
        ids = {1, 2};
    } else if (prestamo.estatus == 1) {
        ids = {2, 7};
    } else if (prestamo.estatus == 2) {
        ids = {5};
    } else {
        for (const auto& par : gMapEstatusPrestamo) ids.push_back(par.first);
        estatusBloqueado = true;
        estatus->Disable();
    }
    for (int i : ids) {
        auto it = gMapEstatusPrestamo.find(i);
        if (it != gMapEstatusPrestamo.end()) lista.Add(textoEstatus(it->second));
    }
    estatus->Set(lista);
}

// Fills the controls from a record already read. Values are set without raising change events, so
// the figures shown are the stored ones and not fresh calculations.
void dlgPrestamo::carga() {
    // The client of an existing loan cannot be changed; OnBuscaCliente checks this same state.
    clave->Disable();
    clienteID = prestamo.cliente;
    Cliente cliente;
    cliente.id = static_cast<int>(clienteID);
    cliente.Select();
    clave->ChangeValue(fromLatin1(cliente.clave));
    nombre->ChangeValue(fromLatin1(cliente.paterno + " " + cliente.materno + " " + cliente.nombre));
    muestraEnSelector(producto, textoDeClave(gMapProductoa, prestamo.producto, textoProducto));
    // In status 1 or 2 the current status is not among the choices llenaEstatus offers, so it is
    // shown by its text and not by a list position.
    muestraEnSelector(estatus, textoDeClave(gMapEstatusPrestamo, prestamo.estatus, textoEstatus));
    // Keeps the status the loan was opened with. OnEstatus overwrites the one in the record, and
    // the save compares the two to decide on the loan key.
    estatusInicial = prestamo.estatus;
    noSolicitud->ChangeValue(wxString::Format("%i", prestamo.noSolicitud));
    noPrestamo->ChangeValue(fromLatin1(prestamo.clave));
    ciclo->ChangeValue(wxString::Format("%i", prestamo.ciclo));
    muestraEnSelector(promotor, textoDeClave(gMapUsuarios, prestamo.promotor, textoUsuario));
    muestraEnSelector(gestor, textoDeClave(gMapUsuarios, prestamo.gestor, textoUsuario));
    monto->ChangeValue(dinero(prestamo.monto));
    reciprocidad->ChangeValue(dinero(prestamo.reciprocidad));
    muestraEnSelector(finalidad, textoDeClave(gMapFinalidades, prestamo.finalidad, textoFinalidad));
    muestraEnSelector(condicionPago, textoDeClave(gMapCondicionesPago, prestamo.condicionPago, textoCondicion));
    plazo().desdeModelo(prestamo, true);
    buro->ChangeValue(wxString::Format("%i", prestamo.calificacionBuro));
    scoring->ChangeValue(wxString::Format("%i", static_cast<int>(prestamo.calificacionScoring)));
}

// --- Client, product, status and the other selectors ---------------------------------------------

void dlgPrestamo::OnBuscaCliente(wxCommandEvent&) {
    // F3 is also a keyboard shortcut and can arrive while the key field is locked, so the lock is
    // checked here.
    if (!clave->IsEnabled()) return;
    const std::string texto = textoMayusculas(clave);
    // An empty field opens the search dialog, which answers through gClaveCliente and
    // gNombreCompletoCliente. A typed key is looked up directly.
    if (texto.empty()) {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
        clave->ChangeValue(gClaveCliente);
        nombre->ChangeValue(gNombreCompletoCliente);
        std::string buscada = toLatin1(gClaveCliente);
        while (!buscada.empty() && buscada.back() == ' ') buscada.pop_back();
        // Gives 0 when the key has no client, the same mark of "no client" that the other branch
        // uses.
        clienteID = buscaClienteId(buscada);
    } else {
        clave->ChangeValue(fromLatin1(texto));
        leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(texto).c_str()));
        if (gResultado.rows() == 0) {
            // A key nobody has: no client, so the save is refused until one is found.
            nombre->ChangeValue("NO ENCONTRADO");
            clienteID = 0;
        } else {
            // Column 0 of the answer is the client's id and column 1 the name shown.
            clienteID = gResultado.intValue(0, 0);
            nombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
        }
        // Emptied before the lookups below, which make queries of their own.
        gResultado.clear();
    }
    // A client chosen after the product: its branch, cycle and ratings are the new client's.
    if (!prestamo.producto.empty()) ActualizaCalificaciones();
    // Recalculated whatever the outcome, since the reciprocity depends on the client key as well
    // as on the product and the amount.
    MuestraReciprocidad();
}

// Only the branch goes into the record here. Cycle and ratings are kept in members and shown, and
// ControlesAModelo later reads them from the fields. Without a client, clienteID is 0: no client
// is read, the branch becomes 0 and the three lookups are made with 0.
void dlgPrestamo::ActualizaCalificaciones() {
    Cliente cliente;
    cliente.id = static_cast<int>(clienteID);
    if (clienteID > 0) cliente.Select();
    prestamo.Asigna(prestamo.sucursalid, clienteID > 0 ? cliente.sucursal : 0);
    cicloCliente = buscaEntero("fcicloprestamo", static_cast<int>(clienteID));
    ciclo->ChangeValue(wxString::Format("%i", cicloCliente));
    buroCliente = buscaEntero("fcalificacionburo", static_cast<int>(clienteID));
    buro->ChangeValue(wxString::Format("%i", buroCliente));
    scoringCliente = buscaEntero("fcalificacionscoring", static_cast<int>(clienteID));
    scoring->ChangeValue(wxString::Format("%i", scoringCliente));
}

// The result is only shown; it gets into the record when ControlesAModelo parses the text of the
// field. Every change of client, product or amount has to pass through here to keep it current.
void dlgPrestamo::MuestraReciprocidad() {
    reciprocidadCalculada = calculaReciprocidad(prestamo.producto, toLatin1(clave->GetValue()), importe(monto->GetValue()));
    reciprocidad->ChangeValue(dinero(reciprocidadCalculada));
}

// Brings in everything that hangs on the product: rates, purpose, ratings and reciprocity. Both
// number fields are refreshed too, but only as a preview.
void dlgPrestamo::OnProducto(wxCommandEvent&) {
    auto it = entradaConTexto(gMapProductoa, producto->GetValue(), textoProducto);
    if (it == gMapProductoa.end()) return;
    // Covers the whole sequence, as several steps ask the server. After an error the steps already
    // taken stay, and the user sees the message with the dialog still open.
    try {
        prestamo.SetProducto(it->first);
        tasaNormal->ChangeValue(dinero(it->second.tasaNormal));
        tasaMoratoria->ChangeValue(dinero(it->second.tasaMoratoria));
        ActualizaCalificaciones();
        // A number shown ahead. Another application may take it before this one is saved, so
        // ControlesAModelo discards it and draws again.
        if (esNuevo) noSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
        // A new loan being authorised shows the key it would get, and an existing one in status 2
        // keeps the key on screen. In any other status the key is blanked only if the loan was
        // opened with status 0 or 1; one opened further on keeps it.
        if (prestamo.estatus == 2) {
            if (esNuevo) noPrestamo->ChangeValue(fromLatin1(prestamo.NextClave()));
        } else if (estatusInicial <= 1) {
            noPrestamo->ChangeValue("");
        }
        MuestraReciprocidad();
        // The selector is locked, so the product's purpose is written to the record directly and
        // then shown.
        prestamo.Asigna(prestamo.finalidad, it->second.finalidad);
        muestraEnSelector(finalidad, textoDeClave(gMapFinalidades, prestamo.finalidad, textoFinalidad));
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}

void dlgPrestamo::OnEstatus(wxCommandEvent&) {
    auto it = entradaConTexto(gMapEstatusPrestamo, estatus->GetValue(), textoEstatus);
    if (it == gMapEstatusPrestamo.end()) return;
    // Stored before the key is drawn, so the new status stays even if drawing fails. The save goes
    // by this value.
    prestamo.Asigna(prestamo.estatus, it->first);
    try {
        // A key is drawn when the loan is authorised, and any other status leaves it without one:
        // a cancelled loan gives its key up (the server keeps it where a disbursement or an
        // authorisation already names the loan).
        if (it->first == 2)
            noPrestamo->ChangeValue(fromLatin1(prestamo.NextClave()));
        else
            noPrestamo->ChangeValue("");
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}

// The list holds texts, so the user is found by comparing them under the same branch filter that
// filled it. The first match in map order wins if two users share a text. The record keeps the
// user's `serie`, not the position.
void dlgPrestamo::OnPromotor(wxCommandEvent&) {
    const int i = promotor->GetSelection();
    for (const auto& par : gMapUsuarios)
        if (par.second.sucursal == gSucursalID && textoUsuario(par.second) == promotor->GetString(i)) {
            prestamo.SetPromotor(par.second.serie);
            return;
        }
}

// Works like OnPromotor, over the same users, but stores the choice as the loan's collector field.
void dlgPrestamo::OnGestor(wxCommandEvent&) {
    const int i = gestor->GetSelection();
    for (const auto& par : gMapUsuarios)
        if (par.second.sucursal == gSucursalID && textoUsuario(par.second) == gestor->GetString(i)) {
            prestamo.SetGestor(par.second.serie);
            return;
        }
}

void dlgPrestamo::OnFinalidad(wxCommandEvent&) {
    auto it = entradaConTexto(gMapFinalidades, finalidad->GetValue(), textoFinalidad);
    if (it != gMapFinalidades.end()) prestamo.Asigna(prestamo.finalidad, it->first);
}

void dlgPrestamo::OnCondicionPago(wxCommandEvent&) {
    auto it = entradaConTexto(gMapCondicionesPago, condicionPago->GetValue(), textoCondicion);
    if (it != gMapCondicionesPago.end()) prestamo.Asigna(prestamo.condicionPago, it->first);
}

// --- Schedule dates and amount -----------------------------------------------------------------

void dlgPrestamo::CalculaFechas() { plazo().calculaFechas(); }

// Gathers the schedule controls for the code that handles them, and is built anew at each use
// because it holds only pointers. The order must follow the fields of CamposPlazo: two
// neighbouring controls of the same type could be swapped without a compile error, and their
// values would then be mixed up.
CamposPlazo dlgPrestamo::plazo() const {
    return {noAmortizaciones, periodoDias, pagosGracia, meses, diaPago, tasaNormal, tasaMoratoria,
            quincenal, expediente, fecha, fechaEntrega, fechaVencimiento, fechaPrimerPago};
}

void dlgPrestamo::OnFechaEntrega(wxDateEvent&) {
    // The record takes the new date first; the dates that depend on it are handled next.
    prestamo.SetFechaEntrega(fechaDe(fechaEntrega));
    plazo().entregaCambiada(this);
}

// Does nothing while the number is missing, for instance when the user has just emptied the field
// to type another. Once there is one, the period opens and the dates are recalculated.
void dlgPrestamo::OnNoAmortizaciones(wxCommandEvent&) {
    if (falta(noAmortizaciones)) return;
    periodoDias->SetBackgroundColour(kAmarillo);
    periodoDias->Enable();
    CalculaFechas();
}

// The period completes the schedule. By the rule in ReglasPrestamo.h, delivery on 1 March with 4
// instalments of 7 days gives a first payment on 8 March and maturity on 29 March.
void dlgPrestamo::OnPeriodoDias(wxCommandEvent&) {
    if (falta(periodoDias)) return;
    CalculaFechas();
}

void dlgPrestamo::OnMonto(wxCommandEvent&) {
    // The event comes with each keystroke; an emptied field keeps the last reciprocity until a new
    // amount is typed.
    if (monto->GetValue().empty()) return;
    MuestraReciprocidad();
}

// --- Guarantors and collateral -----------------------------------------------------------------

void dlgPrestamo::LlenaGridGarantias() {
    if (gridGarantias->GetNumberRows() > 0) gridGarantias->DeleteRows(0, gridGarantias->GetNumberRows());
    // filasGarantias translates grid rows into map keys and is rebuilt together with the rows.
    // With keys 0, 1 and 2 and entry 1 deleted, the grid has two rows and filasGarantias holds 0
    // and 2, so the second row edits entry 2.
    filasGarantias.clear();
    for (const auto& [k, g] : gMapGarantias) {
        // Deleted entries are hidden but stay in the map, where the loan's save can still find
        // them.
        if (g.deleted) continue;
        // Taken before the key is added, so it is the index of the row about to be appended; the
        // number shown is one more.
        const int r = static_cast<int>(filasGarantias.size());
        gridGarantias->AppendRows(1);
        gridGarantias->SetCellValue(r, 0, wxString::Format("%i", r + 1));
        auto t = gMapTiposGarantia.find(g.tipo);
        gridGarantias->SetCellValue(r, 1, t == gMapTiposGarantia.end() ? wxString() : fromLatin1(t->second.descripcion));
        filasGarantias.push_back(k);
    }
    // Leaves one blank row for looks. It has no key in filasGarantias, so entradaDeFila rejects a
    // click on it.
    if (filasGarantias.empty()) gridGarantias->AppendRows(1);
    gridGarantias->ForceRefresh();
}

void dlgPrestamo::LlenaGridAvales() {
    if (gridAvales->GetNumberRows() > 0) gridAvales->DeleteRows(0, gridAvales->GetNumberRows());
    filasAvales.clear();
    // The guarantors' client keys in one query, matched by guarantor id.
    std::map<int, wxString> claves;
    // An unsaved loan has no guarantors on the server, so it asks with 0. Column 0 is the
    // guarantor's id and column 2 the client key.
    leerSinError(sqlf("select * from savalesgrid(%i);", prestamo.isNew ? 0 : prestamo.prestamoid));
    for (int i = 0; i < gResultado.rows(); ++i) claves[gResultado.intValue(i, 0)] = fromLatin1(gResultado.value(i, 2));
    gResultado.clear();
    for (const auto& [k, a] : gMapAvales) {
        if (a.deleted) continue;
        const int r = static_cast<int>(filasAvales.size());
        gridAvales->AppendRows(1);
        gridAvales->SetCellValue(r, 0, wxString::Format("%i", r + 1));
        auto c = claves.find(a.avalid);
        // The key comes from the server and not from the map entry, so a guarantor added but not
        // saved yet has this cell blank.
        if (c != claves.end()) gridAvales->SetCellValue(r, 1, c->second);
        gridAvales->SetCellValue(r, 2, fromLatin1(a.nombre + " " + a.paterno + " " + a.materno));
        filasAvales.push_back(k);
    }
    if (filasAvales.empty()) gridAvales->AppendRows(1);
    gridAvales->ForceRefresh();
}

// Turns the selected row into a map key. With nothing selected, or the blank row of an empty grid,
// it tells the user and returns -1; callers must stop on a negative value.
int dlgPrestamo::entradaDeFila(const std::vector<int>& filas, int renglon) {
    if (renglon < 0 || renglon >= static_cast<int>(filas.size())) {
        muestraError(this, "Seleccione el registro");
        return -1;
    }
    return filas[renglon];
}

void dlgPrestamo::OnNuevoAval(wxCommandEvent&) {
    {
        // The inner block destroys the editor before the grid is redrawn. The editor has already
        // put its result in gMapAvales, so its return value is not needed; after a cancel the grid
        // is drawn again unchanged.
        dlgAval editor(this, prestamo, -1);
        editor.ShowModal();
    }
    LlenaGridAvales();
}

void dlgPrestamo::OnEditarAval(wxCommandEvent&) {
    // Row and key differ as soon as a guarantor has been deleted, so the editor gets the key from
    // filasAvales and never the row number.
    const int k = entradaDeFila(filasAvales, renglonAvales);
    if (k < 0) return;
    {
        dlgAval editor(this, prestamo, k);
        editor.ShowModal();
    }
    LlenaGridAvales();
}

void dlgPrestamo::OnEliminarAval(wxCommandEvent&) {
    const int k = entradaDeFila(filasAvales, renglonAvales);
    if (k < 0 || !preguntaSi(this, "Eliminar Partida ?")) return;
    // Flagged, not erased, so that the save can remove it from the server and the keys of the
    // other entries stay put. Until the loan is saved nothing is deleted there.
    gMapAvales[k].deleted = true;
    // The loan itself has to count as changed, because its children are written with it.
    prestamo.modified = true;
    // The rows below move up, so the old index would point to the next guarantor: after deleting
    // the second of three, it would be the third. A repeated click now asks for a selection
    // instead.
    renglonAvales = -1;
    LlenaGridAvales();
}

void dlgPrestamo::OnNuevaGarantia(wxCommandEvent&) {
    // The editor lists the client's contracts as possible backing, so a client has to be chosen
    // first.
    if (clienteID < 1) {
        muestraError(this, "Debe seleccionar primeramente al cliente !!!");
    } else {
        dlgGarantia editor(this, prestamo, clienteID, -1);
        editor.ShowModal();
    }
    LlenaGridGarantias();
}

void dlgPrestamo::OnEditarGarantia(wxCommandEvent&) {
    const int k = entradaDeFila(filasGarantias, renglonGarantias);
    if (k < 0) return;
    {
        dlgGarantia editor(this, prestamo, clienteID, k);
        editor.ShowModal();
    }
    LlenaGridGarantias();
}

void dlgPrestamo::OnEliminarGarantia(wxCommandEvent&) {
    const int k = entradaDeFila(filasGarantias, renglonGarantias);
    if (k < 0 || !preguntaSi(this, "Eliminar Partida ?")) return;
    // Follows the same rule as the guarantors: the entry is flagged, the loan marked as changed
    // and the selection dropped, since the rows are about to shift.
    gMapGarantias[k].deleted = true;
    prestamo.modified = true;
    renglonGarantias = -1;
    LlenaGridGarantias();
}

// --- Save ------------------------------------------------------------------------------------

void dlgPrestamo::ControlesAModelo() {
    // The application number the loan holds, not one shown ahead; then the numbers whose turn has
    // come, shown at once.
    noSolicitud->ChangeValue(wxString::Format("%i", prestamo.noSolicitud));
    // Compares the status the loan was opened with to the one now in the record, so it has to run
    // after the user's choice has been stored by OnEstatus and before anything below changes the
    // number fields.
    const Numeracion n = decideNumeracion(prestamo.isNew, estatusInicial, prestamo.estatus);
    if (n.nuevaSolicitud) noSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
    // Drawn again even if OnEstatus already showed a key, as that one was only a preview and may
    // have been taken since.
    if (n.clave == ClaveAlGuardar::Nueva) noPrestamo->ChangeValue(fromLatin1(prestamo.NextClave()));
    if (n.clave == ClaveAlGuardar::Vacia) noPrestamo->ChangeValue("");
    prestamo.Asigna(prestamo.cliente, static_cast<int>(clienteID));
    // Group 1 and member type 4 are fixed for every loan saved from this dialog, whatever the
    // record held before.
    prestamo.Asigna(prestamo.grupo, 1);
    prestamo.Asigna(prestamo.tipoIntegrante, 4);
    // Number and key are read back from their fields, so these two lines must come after the ones
    // that draw them.
    prestamo.Asigna(prestamo.noSolicitud, entero(noSolicitud->GetValue()));
    prestamo.SetClave(textoMayusculas(noPrestamo));
    // Passes the schedule fields to the record through the same set of controls that carga filled
    // them with.
    plazo().aModelo(prestamo);
    // This and the values below are parsed from the text on screen. For an existing loan whose
    // product, client and amount were not touched, they are the figures carga showed, so saving
    // does not recalculate them.
    prestamo.Asigna(prestamo.reciprocidad, importe(reciprocidad->GetValue()));
    prestamo.Asigna(prestamo.monto, importe(monto->GetValue()));
    prestamo.Asigna(prestamo.calificacionScoring, importe(scoring->GetValue()));
    prestamo.Asigna(prestamo.calificacionBuro, entero(buro->GetValue()));
    prestamo.Asigna(prestamo.ciclo, entero(ciclo->GetValue()));
}

// Writes the record as ControlesAModelo left it, together with both child maps. A refusal comes
// out as an error and is not caught here; the record is then back as it was before the write, so
// the user can save again from the same dialog.
void dlgPrestamo::Escribir() { guardaPrestamoIndividual(prestamo); }
