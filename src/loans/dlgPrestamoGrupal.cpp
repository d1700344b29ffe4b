/*
 * Captures a group's loan application or moves an existing one on, with one row per member in two
 * parallel grids: amounts and ratings in one, articles in the other. The constructor builds the
 * fields, fills the lists, loads the loan and then binds the handlers. The handlers keep prestamo,
 * the shared header record, up to date, while term fields and grid cells hold their own values
 * until OnGuardar gathers them through plazo and filas for guardaPrestamoGrupal. Row r must mean
 * the same member in both grids, and list positions become ids through estatusListados and
 * seriesUsuarios.
 */
#include "dlgPrestamoGrupal.h"

#include "Anchos.h"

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

#include "Ayuda.h"
#include "CamposPrestamo.h"
#include "Imagenes.h"
#include "PermisoModulo.h"
#include "ReglasPrestamo.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

using namespace campos_prestamo;

namespace {

// The descriptions come in map order. They fill the choice editor of the type column, and the last
// one is the default for a newly listed member.
wxArrayString tiposIntegrante() {
    wxArrayString t;
    for (const auto& par : gMapTiposIntegrante) t.Add(fromLatin1(par.second.descripcion));
    return t;
}

// The id of a member type by its description; 0 when none has it.
int idTipoIntegrante(const wxString& texto) {
    // The reverse of tiposIntegrante, needed because the grid holds only the text. If two types
    // shared a description, the first in the map would win.
    for (const auto& par : gMapTiposIntegrante)
        if (fromLatin1(par.second.descripcion) == texto) return par.first;
    return 0;
}

constexpr int kArticulo = static_cast<int>(PrestamoColumnas::kArticulo);

}  // namespace

dlgPrestamoGrupal::dlgPrestamoGrupal(wxWindow* parent, int id)
    : wxDialog(parent, wxID_ANY, "Prestamo Grupal", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", wxBitmap(guardar_xpm)}}), 0, wxEXPAND);

    MarcoCampos cab(this, sizer, 4);
    grupo = cab.lista("Grupo:", kIdGrupo, 300);
    fecha = CrearSelectorFecha(cab.caja(), kIdFecha);
    fecha->Disable();
    cab.etiqueta("Fecha:");
    cab.agrega(fecha);
    producto = cab.lista("Producto:", kIdProducto, 300);
    noSolicitud = soloLectura(cab.texto("No. de Solicitud:", kIdCampo, 11, 10, wxTE_RIGHT));
    estatus = cab.lista("Estatus:", kIdEstatus, 200);
    referencia = soloLectura(cab.texto("Referencia:", kIdCampo, 21, 20));
    promotor = cab.lista("Promotor:", kIdPromotor, 350);
    gestor = cab.lista("Gestor:", kIdGestor, 350);

    auto* paginas = new wxNotebook(this, wxID_ANY);
    sizer->Add(paginas, 1, wxEXPAND | wxALL, 5);
    auto* generales = new wxPanel(paginas);
    auto* sg = new wxBoxSizer(wxVERTICAL);
    generales->SetSizer(sg);
    MarcoCampos g(generales, sg, 6);
    montoTotal = soloLectura(g.texto("Monto:", kIdCampo, 16, 15, wxTE_RIGHT));
    finalidad = g.lista("Finalidad:", kIdFinalidad, 130);
    finalidad->Disable();
    condicionPago = g.lista(L"Condición  de Pago:", kIdCondicionPago, 200);
    noAmortizaciones = g.numero("No. de Amortizaciones:", kIdNoAmortizaciones, 11, 4, Numero::Entero, 0);
    noAmortizaciones->SetBackgroundColour(kAmarillo);
    periodoDias = g.numero(L"Periodo Días:", kIdPeriodoDias, 11, 4, Numero::Entero, 0);
    periodoDias->Disable();
    pagosGracia = g.numero("No. de Pagos de Gracia:", kIdCampo, 11, 2, Numero::Entero, 0);
    pagosGracia->Disable();
    meses = g.numero("Meses:", kIdMeses, 11, 2, Numero::Entero, 0);
    diaPago = g.numero("Dia de Pago:", kIdDiaPago, 11, 2, Numero::Entero, 0);
    meses->Disable();
    diaPago->Disable();
    quincenal = new wxCheckBox(g.caja(), kIdQuincenal, wxString());
    quincenal->Disable();
    g.etiqueta("Quincenal:");
    g.agrega(quincenal);
    fechaEntrega = CrearSelectorFecha(g.caja(), kIdFechaEntrega);
    fechaVencimiento = CrearSelectorFecha(g.caja(), kIdFechaVencimiento);
    fechaPrimerPago = CrearSelectorFecha(g.caja(), kIdFechaPrimerPago);
    fechaVencimiento->Disable();
    fechaPrimerPago->Disable();
    g.etiqueta("Fecha de Entrega:");
    g.agrega(fechaEntrega);
    g.etiqueta("Fecha de Vencimiento:");
    g.agrega(fechaVencimiento);
    g.etiqueta("Fecha de 1er Pago:");
    g.agrega(fechaPrimerPago);
    tasaNormal = g.numero("Tasa Normal:", kIdCampo, 11, 10, Numero::Importe);
    tasaMoratoria = g.numero("Tasa Moratorio:", kIdCampo, 11, 10, Numero::Importe);
    tasaNormal->SetBackgroundColour(kAmarillo);
    tasaMoratoria->SetBackgroundColour(kAmarillo);
    expediente = new wxCheckBox(g.caja(), kIdExpediente, wxString());
    g.etiqueta("Expediente Completo:");
    g.agrega(expediente);
    paginas->AddPage(generales, "     Generales", true);

    auto* montos = new wxPanel(paginas);
    auto* sm = new wxStaticBoxSizer(wxVERTICAL, montos, wxString());
    montos->SetSizer(sm);
    // The ID column has width 0: the user does not see it, but filas reads it back to tell which
    // loan each row belongs to.
    gridIntegrantes = creaGrid(sm->GetStaticBox(), wxSize(1000, 300), {{"ID.", 0}, {"No.", 50}, {"Clave", 100}, {"Nombre", 150},
                                                    {"Monto", 150}, {"Reciprocidad", 125}, {"Calif. Scoring", 120},
                                                    {"Calif. Buro", 100}, {"Ciclo", 80}, {"Integrante", 100}});
    sm->Add(gridIntegrantes, 1, wxEXPAND);
    paginas->AddPage(montos, "Montos");
    auto* articulos = new wxPanel(paginas);
    auto* sa = new wxStaticBoxSizer(wxVERTICAL, articulos, wxString());
    articulos->SetSizer(sa);
    // The first four columns repeat those of gridIntegrantes, because agregaFila writes the same
    // four values into both grids.
    gridArticulos = creaGrid(sa->GetStaticBox(), wxSize(1000, 300), {{"ID.", 0}, {"No.", 50}, {"Clave", 100}, {"Nombre", 150},
                                                  {"Articulo", 250}, {"No. de Serie", 230}, {"Factura", 200}});
    sa->Add(gridArticulos, 1, wxEXPAND);
    paginas->AddPage(articulos, L"Garantías");

    // Lists.
    {
        wxArrayString grupos;
        for (const auto& par : gMapGruposPorNombre) grupos.Add(fromLatin1(par.second.nombre));
        grupo->Set(grupos);
        wxArrayString productos;
        // Only active products with clasificacion 2 are offered. OnProducto finds the chosen one
        // again by its text, so this list and that search must use the same textoProducto.
        for (const auto& par : gMapProductoa)
            if (par.second.clasificacion == 2 && par.second.activo) productos.Add(textoProducto(par.second));
        producto->Set(productos);
        wxArrayString usuarios;
        // seriesUsuarios grows in step with the texts, so position i in either list is the user
        // with series seriesUsuarios[i]. Sorting or filtering one without the other would assign
        // the wrong person.
        for (const auto& par : gMapUsuariosPorNombre)
            if (par.second.sucursal == gSucursalID) {
                usuarios.Add(textoUsuario(par.second));
                seriesUsuarios.push_back(par.second.serie);
            }
        promotor->Set(usuarios);
        gestor->Set(usuarios);
        llenaSelector(finalidad, gMapFinalidades, textoFinalidad);
        llenaSelector(condicionPago, gMapCondicionesPago, textoCondicion);
    }

    esNuevo = id == -1;
    if (!esNuevo) {
        prestamo.prestamoid = id;
        try {
            prestamo.Select();
        } catch (const ErrorZafre& e) {
            muestraFallo(this, e);
        }
        if (prestamo.isNew) esNuevo = true;   // the loan is gone: a new application
    }
    if (esNuevo) {
        // The statuses offered depend on the one the loan was opened with: a new application may
        // take 1 or 2, one in 1 may go to 2 or 7, and one in 2 may go to 5. With any other status
        // the list holds them all, but the status is locked and carga disables the field.
        estatusListados = {1, 2};
        prestamo.Clear();
        prestamo.isNew = true;
        estatusInicial = 0;
    } else if (prestamo.estatus == 1) {
        estatusListados = {2, 7};
    } else if (prestamo.estatus == 2) {
        estatusListados = {5};
    } else {
        for (const auto& par : gMapEstatusPrestamo) estatusListados.push_back(par.first);
        estatusBloqueado = true;
    }
    {
        wxArrayString lista;
        // The texts keep the order of estatusListados, because OnEstatus turns the selected
        // position back into an id through that vector.
        for (int e : estatusListados) lista.Add(textoDeClave(gMapEstatusPrestamo, e, textoEstatus));
        estatus->Set(lista);
    }
    // Loading comes after the lists are set, since carga shows its values in them, and before the
    // handlers are bound, so events raised while loading do not reach them.
    if (!esNuevo) carga();

    Bind(wxEVT_TOOL, &dlgPrestamoGrupal::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaPrestamos); }, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgPrestamoGrupal::OnGrupo, this, kIdGrupo);
    Bind(wxEVT_COMBOBOX, &dlgPrestamoGrupal::OnProducto, this, kIdProducto);
    Bind(wxEVT_COMBOBOX, &dlgPrestamoGrupal::OnEstatus, this, kIdEstatus);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        const int i = ev.GetSelection();
        // No selection arrives as -1, so both ends are checked before the position is used as an
        // index.
        if (i >= 0 && i < static_cast<int>(seriesUsuarios.size())) prestamo.SetPromotor(seriesUsuarios[i]);
    }, kIdPromotor);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        const int i = ev.GetSelection();
        if (i >= 0 && i < static_cast<int>(seriesUsuarios.size())) prestamo.SetGestor(seriesUsuarios[i]);
    }, kIdGestor);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        auto it = entradaConTexto(gMapFinalidades, finalidad->GetValue(), textoFinalidad);
        if (it != gMapFinalidades.end()) prestamo.Asigna(prestamo.finalidad, it->first);
    }, kIdFinalidad);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        auto it = entradaConTexto(gMapCondicionesPago, condicionPago->GetValue(), textoCondicion);
        if (it != gMapCondicionesPago.end()) prestamo.Asigna(prestamo.condicionPago, it->first);
    }, kIdCondicionPago);
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { prestamo.SetFecha(fechaDe(fecha)); }, kIdFecha);
    Bind(wxEVT_DATE_CHANGED, &dlgPrestamoGrupal::OnFechaEntrega, this, kIdFechaEntrega);
    Bind(wxEVT_TEXT, &dlgPrestamoGrupal::OnNoAmortizaciones, this, kIdNoAmortizaciones);
    // Both number fields share one handler, which tells them apart by the id of the event.
    Bind(wxEVT_TEXT, &dlgPrestamoGrupal::OnNoAmortizaciones, this, kIdPeriodoDias);
    gridIntegrantes->Bind(wxEVT_GRID_CELL_CHANGED, &dlgPrestamoGrupal::OnCeldaCambiada, this);
    gridArticulos->Bind(wxEVT_GRID_CELL_CHANGED, &dlgPrestamoGrupal::OnCeldaCambiada, this);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});
    teclasDialogo(this);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& ev) {
        // Shown: the application is in the fields; what differs from here on is the user's.
        alMostrar_ = ValoresCampos(this);
        mostrado_ = true;
        ev.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& ev) {
        // The save closes by force; Escape and the close box ask before losing what was typed.
        if (ev.CanVeto() && HayCambiosSinGuardar() &&
            !preguntaSi(this, L"Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?", "Pregunta", true)) {
            ev.Veto();
            return;
        }
        ev.Skip();
    });
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    montoTotal->SetFocus();
}

void dlgPrestamoGrupal::carga() {
    // Kept here as well as in the record, because OnGuardar writes grupoID over the group of the
    // copy it saves.
    grupoID = prestamo.grupo;
    noSolicitud->ChangeValue(wxString::Format("%i", prestamo.noSolicitud));
    // Only the first nine characters of the key are shown as the reference; a shorter key is shown
    // whole. OnGuardar passes on the text of this field.
    referencia->ChangeValue(fromLatin1(prestamo.clave.substr(0, 9)));
    auto g = gMapGrupos.find(prestamo.grupo);
    if (g != gMapGrupos.end()) muestraEnSelector(grupo, fromLatin1(g->second.nombre));
    // The group of an existing application cannot be changed, so OnGrupo cannot replace its stored
    // rows with the group's present members.
    grupo->Disable();
    muestraEnSelector(producto, textoDeClave(gMapProductoa, prestamo.producto, textoProducto));
    // Remembers the status as loaded. OnEstatus changes prestamo.estatus, and the save needs both
    // to decide which numbers to give.
    estatusInicial = prestamo.estatus;
    muestraEstatus(prestamo.estatus);
    muestraEnSelector(promotor, textoDeClave(gMapUsuarios, prestamo.promotor, textoUsuario));
    muestraEnSelector(gestor, textoDeClave(gMapUsuarios, prestamo.gestor, textoUsuario));
    muestraEnSelector(finalidad, textoDeClave(gMapFinalidades, prestamo.finalidad, textoFinalidad));
    muestraEnSelector(condicionPago, textoDeClave(gMapCondicionesPago, prestamo.condicionPago, textoCondicion));
    plazo().desdeModelo(prestamo, !estatusBloqueado);
    if (estatusBloqueado) {
        for (wxWindow* w : std::initializer_list<wxWindow*>{producto, estatus, condicionPago, noAmortizaciones,
                                                            periodoDias, fechaEntrega, tasaNormal, tasaMoratoria, expediente})
            w->Disable();
        // Stops editing in the members grid, so amounts and member types stay as stored. The
        // articles grid and the promotor and gestor lists are not disabled here.
        gridIntegrantes->EnableEditing(false);
    }
    LlenaGridPrestamo(prestamo.grupo, prestamo.noSolicitud);
}

// Until the dialog has been shown there is no snapshot to compare with, so the answer is false and
// closing asks nothing.
bool dlgPrestamoGrupal::HayCambiosSinGuardar() const { return mostrado_ && ValoresCampos(this) != alMostrar_; }

// Changes only what the list shows, not prestamo.estatus. OnEstatus relies on this to put the old
// status back on screen after a refusal.
void dlgPrestamoGrupal::muestraEstatus(int id) {
    muestraEnSelector(estatus, textoDeClave(gMapEstatusPrestamo, id, textoEstatus));
}

// --- Members -----------------------------------------------------------------------------------

void dlgPrestamoGrupal::vaciaGrids() {
    // The count is checked because row 0 does not exist in an empty grid and asking to delete from
    // it would be out of range.
    for (wxGrid* g : {gridIntegrantes, gridArticulos})
        if (g->GetNumberRows() > 0) g->DeleteRows(0, g->GetNumberRows());
}

// AppendRows adds at the end, so r must equal the current row count of both grids. The fill loops
// ensure this by emptying the grids first and passing 0, 1, 2 and so on.
void dlgPrestamoGrupal::agregaFila(int r, const wxString& id, const wxString& numero, const wxString& clave,
                                   const wxString& nombre) {
    for (wxGrid* g : {gridIntegrantes, gridArticulos}) {
        g->AppendRows(1);
        g->SetCellValue(r, 0, id);
        g->SetCellValue(r, 1, numero);
        g->SetCellValue(r, 2, clave);
        g->SetCellValue(r, 3, nombre);
        for (int c = 0; c < 4; ++c) g->SetReadOnly(r, c);
        g->SetCellAlignment(r, 1, wxALIGN_CENTRE, wxALIGN_CENTRE);
    }
    // Yellow marks the cells meant to be typed in: here article, serial number and invoice in
    // columns 4 to 6, and below the amount and the member type.
    for (int c = 4; c < 7; ++c) gridArticulos->SetCellBackgroundColour(r, c, kAmarillo);
    gridIntegrantes->SetCellBackgroundColour(r, kColMonto, kAmarillo);
    gridIntegrantes->SetCellAlignment(r, kColMonto, wxALIGN_RIGHT, wxALIGN_CENTRE);
    for (int c : {kColReciprocidad, kColScoring, kColBuro, kColCiclo}) gridIntegrantes->SetReadOnly(r, c);
    gridIntegrantes->SetCellAlignment(r, kColReciprocidad, wxALIGN_RIGHT, wxALIGN_CENTRE);
    // The grid takes ownership of the editor, so each row gets its own and none is deleted here.
    gridIntegrantes->SetCellEditor(r, kColTipo, new wxGridCellChoiceEditor(tiposIntegrante()));
    gridIntegrantes->SetCellBackgroundColour(r, kColTipo, kAmarillo);
}

// Works out a row's reciprocity, ratings and cycle from the client's key and the amount already in
// the cell. It serves a newly chosen group; LlenaGridPrestamo shows the stored figures and does
// not call it.
void dlgPrestamoGrupal::actualizaFila(int r) {
    const std::string clave = toLatin1(gridIntegrantes->GetCellValue(r, kColClave));
    const int cliente = buscaClienteId(clave);
    gridIntegrantes->SetCellValue(
        r, kColReciprocidad,
        dinero(calculaReciprocidad(prestamo.producto, clave, importe(gridIntegrantes->GetCellValue(r, kColMonto)))));
    gridIntegrantes->SetCellValue(r, kColScoring, wxString::Format("%i", buscaEntero("fcalificacionscoring", cliente)));
    gridIntegrantes->SetCellValue(r, kColBuro, wxString::Format("%i", buscaEntero("fcalificacionburo", cliente)));
    gridIntegrantes->SetCellValue(r, kColCiclo, wxString::Format("%i", buscaEntero("fcicloprestamo", cliente)));
}

void dlgPrestamoGrupal::LlenaGridIntegrantes(int id) {
    Trazar("Llena Grid de integrantes");
    vaciaGrids();
    leerSinError(sqlf("select * from sintegrantesgrupo(%i, %i);", id, 1));
    // The rows are moved out of the shared gResultado before the loop, so nothing the loop calls
    // can overwrite them.
    Resultado r = std::move(gResultado);
    const wxArrayString tipos = tiposIntegrante();
    for (int i = 0; i < r.rows(); ++i) {
        agregaFila(i, fromLatin1(r.value(i, 0)), fromLatin1(r.value(i, 1)), fromLatin1(r.value(i, 2)),
                   fromLatin1(r.value(i, 3)));
        // The amount is set before actualizaFila, which reads this cell to compute the
        // reciprocity.
        gridIntegrantes->SetCellValue(i, kColMonto, "0.00");
        if (!tipos.empty()) gridIntegrantes->SetCellValue(i, kColTipo, tipos.Last());
        actualizaFila(i);
    }
    sumaMontos();
    ajustaGrids();
}

void dlgPrestamoGrupal::LlenaGridPrestamo(int id, int solicitud) {
    Trazar("Llena Grid cuando es Edicion de prestamo");
    vaciaGrids();
    leerSinError(sqlf("select * from sintegrantesprestamo(%i,%i);", id, solicitud));
    Resultado r = std::move(gResultado);
    for (int i = 0; i < r.rows(); ++i) {
        agregaFila(i, fromLatin1(r.value(i, 0)), fromLatin1(r.value(i, 1)), fromLatin1(r.value(i, 2)),
                   fromLatin1(r.value(i, 3)));
        gridIntegrantes->SetCellValue(i, kColMonto, dinero(parseMoney(r.value(i, 4))));
        gridIntegrantes->SetCellValue(i, kColReciprocidad, dinero(parseMoney(r.value(i, 5))));
        // c is both the grid column and the position in the query's result, so these kCol
        // constants must agree with the order the stored function returns.
        for (int c : {kColScoring, kColBuro, kColCiclo}) gridIntegrantes->SetCellValue(i, c, fromLatin1(r.value(i, c)));
        // The result carries the type's id, while the cell holds its description, which is what
        // the choice editor offers and what filas looks up again when saving.
        const int tipo = atoi(r.value(i, 9).c_str());
        gridIntegrantes->SetCellValue(i, kColTipo, textoDeClave(gMapTiposIntegrante, tipo, [](const TipoIntegrante& t) {
                                          return fromLatin1(t.descripcion);
                                      }));
        // Result columns 10, 11 and 12 go to article, serial number and invoice in grid columns 4,
        // 5 and 6.
        for (int c = 0; c < 3; ++c) gridArticulos->SetCellValue(i, 4 + c, fromLatin1(r.value(i, 10 + c)));
    }
    sumaMontos();
    ajustaGrids();
}

// The members' names and amounts whole: the grids are filled after the dialog is shown.
void dlgPrestamoGrupal::ajustaGrids() {
    for (wxGrid* g : {gridIntegrantes, gridArticulos}) ajustaAlContenido(g);
}

void dlgPrestamoGrupal::sumaMontos() {
    double total = 0;
    // The total is summed again from the cells each time and never adjusted by a difference.
    // ChangeValue then shows it without raising a text event.
    for (int r = 0; r < gridIntegrantes->GetNumberRows(); ++r) total += importe(gridIntegrantes->GetCellValue(r, kColMonto));
    montoTotal->ChangeValue(dinero(total));
}

void dlgPrestamoGrupal::OnCeldaCambiada(wxGridEvent& event) {
    const int r = event.GetRow();
    const int c = event.GetCol();
    if (event.GetEventObject() == gridArticulos) {
        // Articles, serial numbers and invoices are kept to their width.
        const wxString v = gridArticulos->GetCellValue(r, c);
        if (static_cast<int>(v.length()) > kArticulo) gridArticulos->SetCellValue(r, c, v.Left(kArticulo));
        return;
    }
    // Of the members grid only the amount feeds other cells; a changed member type is simply read
    // when saving.
    if (c != kColMonto) return;
    // The typed text is parsed and written back in money format, so later reads see one form.
    // SetCellValue raises no cell-changed event, so this does not call the handler again.
    gridIntegrantes->SetCellValue(r, c, dinero(importe(gridIntegrantes->GetCellValue(r, c))));
    sumaMontos();
    gridIntegrantes->SetCellValue(
        r, kColReciprocidad,
        dinero(calculaReciprocidad(prestamo.producto, toLatin1(gridIntegrantes->GetCellValue(r, kColClave)),
                                   importe(gridIntegrantes->GetCellValue(r, kColMonto)))));
}

// Builds one record per member by joining row r of both grids. It reads only cells, so an edit
// still open in a cell must be committed first, as OnGuardar does.
std::vector<FilaIntegrante> dlgPrestamoGrupal::filas() const {
    std::vector<FilaIntegrante> v;
    for (int r = 0; r < gridIntegrantes->GetNumberRows(); ++r) {
        FilaIntegrante f;
        f.prestamoid = entero(gridIntegrantes->GetCellValue(r, kColId));
        // In a new application the members have no loan yet, so whatever id the group query put in
        // column 0 is dropped and the row goes out with 0.
        if (esNuevo) f.prestamoid = 0;
        f.numero = toLatin1(gridIntegrantes->GetCellValue(r, kColNo));
        f.claveCliente = toLatin1(gridIntegrantes->GetCellValue(r, kColClave));
        f.monto = importe(gridIntegrantes->GetCellValue(r, kColMonto));
        f.reciprocidad = importe(gridIntegrantes->GetCellValue(r, kColReciprocidad));
        f.scoring = importe(gridIntegrantes->GetCellValue(r, kColScoring));
        f.buro = entero(gridIntegrantes->GetCellValue(r, kColBuro));
        f.ciclo = entero(gridIntegrantes->GetCellValue(r, kColCiclo));
        // A text that matches no member type, an empty cell included, gives 0.
        f.tipoIntegrante = idTipoIntegrante(gridIntegrantes->GetCellValue(r, kColTipo));
        f.articulo = toLatin1(gridArticulos->GetCellValue(r, 4));
        f.noSerie = toLatin1(gridArticulos->GetCellValue(r, 5));
        f.factura = toLatin1(gridArticulos->GetCellValue(r, 6));
        v.push_back(f);
    }
    return v;
}

// --- Header handlers -----------------------------------------------------------------------------

void dlgPrestamoGrupal::OnGrupo(wxCommandEvent&) {
    // Choosing a group rebuilds both grids from its members. Amounts and articles typed before are
    // gone, and the amounts start again at 0.00. A text that is no known group changes nothing.
    auto it = gMapGruposPorNombre.find(toLatin1(grupo->GetValue()));
    if (it == gMapGruposPorNombre.end()) return;
    grupoID = it->second.id;
    prestamo.Asigna(prestamo.grupo, grupoID);
    LlenaGridIntegrantes(grupoID);
}

void dlgPrestamoGrupal::OnProducto(wxCommandEvent&) {
    auto it = entradaConTexto(gMapProductoa, producto->GetValue(), textoProducto);
    if (it == gMapProductoa.end()) return;
    try {
        // The product goes into the record first, because the reciprocity loop below computes with
        // prestamo.producto.
        prestamo.SetProducto(it->first);
        // The product's own rates replace whatever the rate fields held, including rates typed by
        // hand.
        tasaNormal->ChangeValue(dinero(it->second.tasaNormal));
        tasaMoratoria->ChangeValue(dinero(it->second.tasaMoratoria));
        prestamo.Asigna(prestamo.sucursalid, gSucursalID);
        // This number is only a preview. OnGuardar puts back the one the record holds and asks
        // again if the save is to give a new one.
        if (esNuevo) noSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
        // A new application already in status 2 previews its key. One loaded in 1 and still there
        // has the reference blanked. One loaded in 1 and moved to 2 skips both branches and keeps
        // the key OnEstatus drew, as does a loan loaded in 2.
        if (prestamo.estatus == 2) {
            if (esNuevo) referencia->ChangeValue(fromLatin1(prestamo.NextClave()));
        } else if (estatusInicial <= 1) {
            referencia->ChangeValue("");
        }
        // Reciprocity depends on the product as well as on the amount, so each member's figure is
        // computed again.
        for (int r = 0; r < gridIntegrantes->GetNumberRows(); ++r)
            gridIntegrantes->SetCellValue(
                r, kColReciprocidad,
                dinero(calculaReciprocidad(prestamo.producto, toLatin1(gridIntegrantes->GetCellValue(r, kColClave)),
                                           importe(gridIntegrantes->GetCellValue(r, kColMonto)))));
        gridIntegrantes->ForceRefresh();
        // The purpose follows the product; its list is disabled, so this is how a new application
        // gets one.
        prestamo.Asigna(prestamo.finalidad, it->second.finalidad);
        muestraEnSelector(finalidad, textoDeClave(gMapFinalidades, prestamo.finalidad, textoFinalidad));
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}

void dlgPrestamoGrupal::OnEstatus(wxCommandEvent& event) {
    const int i = event.GetSelection();
    if (i < 0 || i >= static_cast<int>(estatusListados.size())) return;
    // The position is turned into a status id: in a new application the list is 1 and 2, so
    // position 1 means status 2.
    const int nuevo = estatusListados[i];
    if (nuevo == 2) {
        PermisoModulo permiso;
        // Status 2 is the one choice here that needs a permission. Any answer other than 1 is a
        // refusal, and the record is left before the new status reaches it.
        if (permiso.Check(gSerieUsuario, 505) != 1) {
            muestraError(this, L"No tiene acceso a la opción !!!");
            // The loan keeps its status, and the list shows it.
            muestraEstatus(prestamo.estatus > 0 ? prestamo.estatus : 1);
            // A new application may have no status yet; after a refusal it settles at 1, matching
            // what the list now shows.
            if (prestamo.estatus <= 0) prestamo.Asigna(prestamo.estatus, 1);
            return;
        }
    }
    prestamo.Asigna(prestamo.estatus, nuevo);
    try {
        // A key is drawn when the application is authorised, and any other status leaves it
        // without one: a cancelled application's members give their keys up (the server keeps a
        // key where a disbursement or an authorisation already names the member's loan).
        if (nuevo == 2)
            referencia->ChangeValue(fromLatin1(prestamo.NextClave()));
        else
            referencia->ChangeValue("");
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}

void dlgPrestamoGrupal::calculaFechas() { plazo().calculaFechas(); }

// Groups the term controls so that loading, date calculation and saving share one implementation.
// The order of the list must follow the order CamposPlazo expects: two controls of the same type
// swapped would still compile.
CamposPlazo dlgPrestamoGrupal::plazo() const {
    return {noAmortizaciones, periodoDias, pagosGracia, meses, diaPago, tasaNormal, tasaMoratoria,
            quincenal, expediente, fecha, fechaEntrega, fechaVencimiento, fechaPrimerPago};
}

void dlgPrestamoGrupal::OnFechaEntrega(wxDateEvent&) {
    // The record takes the new date before the dependent fields are dealt with, so both work from
    // the same delivery date.
    prestamo.SetFechaEntrega(fechaDe(fechaEntrega));
    plazo().entregaCambiada(this);
}

void dlgPrestamoGrupal::OnNoAmortizaciones(wxCommandEvent& event) {
    // This runs at each keystroke, so the number of instalments may be missing halfway through an
    // edit; the dates are then left as they were.
    if (falta(noAmortizaciones)) return;
    // Only a change in the number of instalments opens the period field, and a loan with a locked
    // status keeps it closed.
    if (event.GetId() == kIdNoAmortizaciones) {
        periodoDias->SetBackgroundColour(kAmarillo);
        periodoDias->Enable(!estatusBloqueado);
    }
    calculaFechas();
}

// --- Save --------------------------------------------------------------------------------------

void dlgPrestamoGrupal::OnGuardar(wxCommandEvent&) {
    // The application number the loan holds, not one shown ahead: a new application has none
    // until it is written.
    noSolicitud->ChangeValue(wxString::Format("%i", prestamo.noSolicitud));
    if (wxTextCtrl* campo = numeroInvalido(this)) {
        muestraError(this, L"Escriba sólo números en este campo");
        campo->SetFocus();
        return;
    }
    if (gridIntegrantes->GetNumberRows() == 0) {
        muestraError(this, "No existen integrantes para el prestamo");
        return;
    }
    // An amount still being typed is not in its cell yet. Both grids commit their open editor
    // before the sum and before filas; otherwise 5000 typed just before F10 would count as the old
    // value.
    gridIntegrantes->SaveEditControlValue();
    gridArticulos->SaveEditControlValue();
    sumaMontos();
    // Only the total is checked, so members with 3000.00 and 0.00 pass here, while a group with
    // 0.00 throughout is stopped.
    if (importe(montoTotal->GetValue()) <= 0) {
        muestraError(this, "No se han especificado los importes");
        return;
    }
    // The numbers this save gives, told with "Registro Exitoso": the clerk quotes them later.
    Numeracion n{false, ClaveAlGuardar::Conserva};
    try {
        // The record is validated before the question, so the user is not asked to confirm
        // something that is then refused.
        prestamo.Validate();
        Trazar("Actualizando Prestamo");
        if (!preguntaSi(this, "Registrar ?")) {
            // Declining closes the application without saving.
            Close(true);
            return;
        }
        // Compares the status as loaded with the present one to decide whether this save gives an
        // application number and whether the key is new, emptied or kept.
        n = decideNumeracion(esNuevo, estatusInicial, prestamo.estatus);
        // Numbers drawn here go into the fields first, and the save below takes them from there.
        // When the key is kept, the reference field is left as it stands.
        if (n.nuevaSolicitud) noSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
        if (n.clave == ClaveAlGuardar::Nueva) referencia->ChangeValue(fromLatin1(prestamo.NextClave()));
        if (n.clave == ClaveAlGuardar::Vacia) referencia->ChangeValue("");
        // The term fields, group and number are written into a copy, so a failed save does not
        // leave them half applied in the dialog's own record.
        Prestamo comun = prestamo;
        plazo().aModelo(comun);
        comun.Asigna(comun.grupo, grupoID);
        comun.Asigna(comun.noSolicitud, entero(noSolicitud->GetValue()));
        std::vector<FilaIntegrante> miembros = filas();
        // The common data and the member rows travel in one call, along with the status as loaded,
        // which the record no longer holds once OnEstatus has changed it.
        guardaPrestamoGrupal(comun, esNuevo, estatusInicial, toLatin1(referencia->GetValue()), miembros);
    } catch (const ErrorZafre& e) {
        // After a failure the dialog stays open with its fields and grids as typed, so the user
        // can correct them and save again.
        muestraFallo(this, e);
        return;
    }
    wxString exito = "Registro Exitoso";
    // Only numbers given by this save are announced; moving an application on without a new number
    // or key shows the plain message.
    if (n.nuevaSolicitud) exito += "\nSolicitud: " + noSolicitud->GetValue();
    if (n.clave == ClaveAlGuardar::Nueva) exito += "\nReferencia: " + referencia->GetValue();
    avisa(this, exito, L"Información");
    // A forced close cannot be vetoed, so the close handler skips its question about unsaved
    // changes.
    Close(true);
}
