/*
 * Builds a report dialog from a description, fills its grid with the rows the derived report
 * reads, and exports them as PDF or CSV. construye comes first: it creates the controls and the
 * grid and keeps the settings that later steps use. FillGrid hands the rows to the grid, and both
 * exports take them from there without querying again, so they carry what the last fill left. The
 * client search at the end works through global variables shared with the search dialog.
 */
#include "DialogoReporte.h"

#include "Anchos.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/statbox.h>

#include "Ayuda.h"
#include "CampoFecha.h"
#include "Caches.h"
#include "Cliente.h"
#include "dlgBusqueda.h"
#include "Imagenes.h"
#include "SelectorReporte.h"

DialogoReporte::DialogoReporte(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

void DialogoReporte::construye(const Descripcion& d) {
    // The settings needed after construction are copied, because fills and exports run when the
    // description may be gone.
    columnas_ = d.columnas;
    apaisado_ = d.apaisado;
    apaisadoL2_ = d.apaisadoL2;
    filaTotal_ = d.filaTotal;
    conservaFilas_ = d.conservaFilas;
    codificacionCsv_ = d.codificacionCsv;
    archivoPdf_ = d.archivoPdf;
    archivoCsv_ = d.archivoCsv;
    trazaActualizar_ = d.trazaActualizar;
    muestraRechazo_ = d.muestraRechazo;
    columnasPorBanda_ = d.columnasPorBanda;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    const Herramienta separador = separadorBarra();
    const Herramienta actualizar{d.idActualizar, d.actualizar, "Actualizar", actualizar_xpm};
    wxToolBar* barra = nullptr;
    // A negative idPdf means a report with CSV only; the PDF handler below is left unbound by the
    // same test.
    if (d.exporta && d.idPdf < 0)
        barra = CrearBarra(this, {actualizar, separador, {d.idCsv, d.csv, "CSV", csv_xpm}});
    else if (d.exporta)
        barra = CrearBarra(this, {actualizar, separador, {d.idPdf, d.pdf, "PDF", pdf_xpm}, separador,
                                  {d.idCsv, d.csv, "CSV", csv_xpm}});
    else
        barra = CrearBarra(this, {actualizar, separador});
    for (const Herramienta& h : d.extras) {
        barra->AddSeparator();
        barra->AddTool(h.id, h.caption, h.imagen, h.ayuda);
    }
    // Tools added after the bar was made need another Realize to be laid out.
    if (!d.extras.empty()) barra->Realize();
    if (d.tamanoBarra != wxDefaultSize) barra->SetMinSize(d.tamanoBarra);

    if (!d.campos.empty()) {
        auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
        auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
        sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        auto* rejilla = new wxFlexGridSizer(d.columnasCampos, 0, 0);
        cajaSizer->Add(rejilla, 0, wxALL, 0);
        for (const Campo& c : d.campos) {
            // Vacio leaves this null, and AgregarCampo is still called with the label, so the
            // entry is not skipped.
            wxWindow* control = nullptr;
            // Most cases also store the control in a member. A member whose field the report does
            // not declare stays null, which is why the getters below test for it.
            switch (c.tipo) {
            case Selector::Sucursal:
                control = sucursal = CrearSelectorSucursal(caja, c.id, 200);
                if (d.sucursalMayusculas) sucursal->SetValue(sucursal->GetValue().Upper());
                sucursal->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Sucursal"); });
                break;
            case Selector::Usuario:
                control = usuario = CrearSelectorUsuario(caja, c.id, c.ancho > 0 ? c.ancho : 300, UsuarioDeLaSucursal);
                usuario->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Promotores"); });
                break;
            case Selector::FechaInicial: control = desde = CrearSelectorFecha(caja, c.id); break;
            case Selector::FechaFinal: control = hasta = CrearSelectorFecha(caja, c.id); break;
            case Selector::Ejercicio:
                control = ejercicio = CrearTextoNumero(caja, c.id, 6, 5, wxDateTime::Today().GetYear());
                break;
            case Selector::Periodo:
                // wxDateTime counts months from 0, so March gives 2 and the field starts at 3.
                control = periodo = CrearTextoNumero(caja, c.id, 4, 3, wxDateTime::Today().GetMonth() + 1);
                break;
            case Selector::PeriodoFinal:
                control = periodoFinal = CrearTextoNumero(caja, c.id, 4, 3, wxDateTime::Today().GetMonth() + 1);
                break;
            // A report with a single date keeps it in desde, the same member as the first date of
            // a range, and hasta stays null.
            case Selector::Fecha: control = desde = CrearSelectorFecha(caja, c.id); break;
            case Selector::Lista: {
                auto* lista = CrearLista(caja, c.id, c.ancho > 0 ? c.ancho : 200, c.opciones);
                // The lambda needs its own copy of the text, as it outlives the field description.
                const std::string traza = c.traza;
                lista->Bind(wxEVT_COMBOBOX, [traza](wxCommandEvent&) { Trazar(traza); });
                // Lists are kept by control id, so a report can have several and ask for each with
                // posicionElegida; ids must not repeat, or the later list replaces the earlier
                // one.
                control = listas[c.id] = lista;
                break;
            }
            case Selector::Clave: {
                // The text field and its search button share a panel so that they take one place
                // in the grid of fields.
                auto* panel = new wxPanel(caja);
                auto* fila = new wxBoxSizer(wxHORIZONTAL);
                auto* clave = new wxTextCtrl(panel, c.id);
                anchoParaCeros(clave, 21);
                limitaLargo(clave, 20);
                fila->Add(clave, 0, wxALIGN_CENTER_VERTICAL, 0);
                fila->Add(CrearBarra(panel, {{c.idBuscar, " F3 Buscar", " F3 Buscar", buscar_xpm}}), 0, wxEXPAND, 0);
                panel->SetSizer(fila);
                claves.push_back(clave);
                // The tool's event climbs from the panel to the dialog, where it is bound. Each
                // handler holds its own text field, so with several key fields every button needs
                // a different idBuscar.
                Bind(wxEVT_TOOL, [this, clave](wxCommandEvent&) { BuscaCliente(clave); }, c.idBuscar);
                control = panel;
                break;
            }
            case Selector::Importe: {
                auto* importe = new wxTextCtrl(caja, c.id, c.valor, wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
                anchoParaCeros(importe, 16);
                limitaLargo(importe, 15);
                // Amounts, like keys and description lists, are kept in the order the report
                // declares them and carry no id in the vector.
                importes.push_back(importe);
                control = importe;
                break;
            }
            case Selector::Vacio: break;
            case Selector::Casilla: control = casillas[c.id] = new wxCheckBox(caja, c.id, wxString()); break;
            case Selector::Serie:
                control = serie = new wxTextCtrl(caja, c.id, fromLatin1(gSerieUsuario));
                anchoParaCeros(serie, 4);
                limitaLargo(serie, 3);
                break;
            case Selector::Descripciones: {
                wxArrayString entradas;
                // The entry for all goes first, which shifts the options by one: option 0 of the
                // report sits at position 1 of the list.
                entradas.Add(kTodos);
                for (const wxString& o : c.opciones) entradas.Add(o);
                auto* lista = CrearLista(caja, c.id, c.ancho > 0 ? c.ancho : 200, entradas);
                const std::string traza = c.traza;
                lista->Bind(wxEVT_COMBOBOX, [traza](wxCommandEvent&) { if (!traza.empty()) Trazar(traza); });
                descripciones.push_back(lista);
                control = lista;
                break;
            }
            }
            AgregarCampo(rejilla, caja, c.etiqueta, control);
        }
    }

    // The parameters first, the toolbar below them, then the grid.
    sizer->Add(barra, 0, wxEXPAND, 0);

    std::vector<ColumnaRejilla> rejilla;
    for (const Columna& c : d.columnas) {
        ColumnaRejilla r{c.titulo, c.ancho, c.formato, c.conDatos};
        // Red needs both switches on, so a report that turns it off overrides its columns.
        r.negativoRojo = d.negativosRojos && c.negativoRojo;  // the report's switch, then the column's
        r.alineacion = c.enRejilla;
        r.vacioRojo = c.vacioRojo;
        rejilla.push_back(r);
    }
    auto* filaGrid = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(filaGrid, 1, wxEXPAND, 0);
    grid = new RejillaReporte(this, wxID_ANY, d.tamanoGrid, std::move(rejilla), d.numerarFilas);
    filaGrid->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &DialogoReporte::OnActualizar, this, d.idActualizar);
    if (d.exporta) {
        if (d.idPdf >= 0) Bind(wxEVT_TOOL, &DialogoReporte::OnPDF, this, d.idPdf);
        Bind(wxEVT_TOOL, &DialogoReporte::OnCSV, this, d.idCsv);
    }
    const int seccion = d.seccion;
    // F1 stays bound when the section is 0 or less, but then opens nothing.
    Bind(wxEVT_MENU, [seccion](wxCommandEvent&) { if (seccion > 0) MostrarAyuda(seccion); }, d.idAyuda);
    teclasDialogo(this);
    if (d.f2)
        poneTeclas(this, {{WXK_F1, d.idAyuda}, {WXK_F2, d.idActualizar}});
    else
        poneTeclas(this, {{WXK_F1, d.idAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    ajustaAlMostrar(this);
}

// Gives -1 both when the report has no such selector and when nothing is selected, as GetSelection
// then returns wxNOT_FOUND, which is -1.
int DialogoReporte::posicionElegida(const wxOwnerDrawnComboBox* selector) {
    return selector == nullptr ? -1 : selector->GetSelection();
}

void DialogoReporte::OnActualizar(wxCommandEvent&) {
    FillGrid();
    Trazar(trazaActualizar_);
}

void DialogoReporte::FillGrid() {
    Trazar("Llena Grid");
    // A date typed that is not a real one is refused before anything is read.
    if (wxDatePickerCtrl* fecha = fechaInvalida(this)) {
        muestraError(this, MotivoFechaInvalida(fecha));
        fecha->SetFocus();
        return;
    }
    ReportRowArray filas;
    // Emptied before Leer so that nothing from the previous fill is passed to Mostrar with the new
    // rows.
    soloExportacion_.clear();
    try {
        filas = Leer();
        // The shared result is released here and in the handler, so it does not outlast the fill
        // either way.
        gResultado.clear();
    } catch (const ErrorZafre& e) {
        // No connection or a refused query: nothing new to show; the last fill's rows stay for
        // the exports when the report keeps them.
        gResultado.clear();
        soloExportacion_.clear();
        // Rows and title go together: either both are dropped, or both stay and the exports still
        // describe the last good fill.
        if (!conservaFilas_) {
            grid->Mostrar(ReportRowArray());
            tituloLlenado_.clear();
        }
        // With muestraRechazo_ off, the failure leaves no message.
        if (muestraRechazo_) muestraError(this, fromLatin1(e.what()));
        return;
    }
    grid->Mostrar(std::move(filas), soloExportacion_);
    // Taken at the moment of the fill, so a parameter changed afterwards does not put a new title
    // over the old rows.
    tituloLlenado_ = TituloPdf();
}

Alineacion alineacionPdf(const DialogoReporte::Columna& c) {
    // An alignment set on the column wins; otherwise money goes to the right and the rest to the
    // left.
    if (c.alineacion) return *c.alineacion;
    return c.formato == Formato::Dinero ? Alineacion::Derecha : Alineacion::Izquierda;
}

void DialogoReporte::OnPDF(wxCommandEvent&) {
    ReportTitles titulos;
    ReportWidths anchos;
    ReportAligns alineaciones;
    ReportKeys identificadoras;
    for (const Columna& c : columnas_) {
        if (c.tituloPdf.empty() || !c.enPdf) continue;
        // The size before the push is this column's place among those exported. If the second of
        // three columns is left out, the third gets index 1, not 2; moving this below the push
        // would shift every index.
        if (c.identifica) identificadoras.push_back(static_cast<int>(titulos.size()));
        titulos.push_back(c.tituloPdf);
        anchos.push_back(c.anchoPdf);
        alineaciones.push_back(alineacionPdf(c));
    }
    if (!PuedeExportar(grid->Filas())) return;
    // The stored title is empty before the first fill and after a refused one that dropped the
    // rows; the title is then made from the current parameters.
    const wxString titulo = tituloLlenado_.empty() ? TituloPdf() : tituloLlenado_;
    // The banded export is not given the orientation, the total row or the identifying columns;
    // those settings count only in the other branch.
    if (columnasPorBanda_ > 0)
        ExportarPdfEnBandas(archivoPdf_, titulo, titulos, anchos, alineaciones, grid->Filas(), columnasPorBanda_);
    else
        ExportarPdf(archivoPdf_, titulo, titulos, anchos, alineaciones, grid->Filas(), apaisado_, apaisadoL2_,
                    filaTotal_, identificadoras);
}

void DialogoReporte::OnCSV(wxCommandEvent&) {
    wxString encabezado;
    int columnas = 0;
    for (const Columna& c : columnas_) {
        // enPdf is not looked at here, so a column kept out of the PDF still reaches the CSV if it
        // has a PDF title.
        if (c.tituloPdf.empty()) continue;
        // The bar goes before each title but the first, while columnas ends as the count: three
        // titles give "A|B|C" and 3.
        if (columnas++ > 0) encabezado += "|";
        encabezado += c.tituloCsv.empty() ? c.tituloPdf : c.tituloCsv;
    }
    if (!PuedeExportar(grid->Filas())) return;
    // A reference to the grid's own rows, not a copy; the lambda below picks them by the index it
    // is handed.
    const ReportRowArray& filas = grid->Filas();
    ExportarCsv(archivoCsv_, encabezado, filas, columnas, codificacionCsv_, [&](size_t f) { LineaPartida(filas[f]); });
}

// This getter and the two period ones give 0 when the report lacks the field, so a 0 does not
// prove that the user typed it.
int DialogoReporte::ejercicioElegido() const { return ejercicio ? static_cast<int>(enteroDe(ejercicio->GetValue())) : 0; }

int DialogoReporte::periodoElegido() const { return periodo ? static_cast<int>(enteroDe(periodo->GetValue())) : 0; }

int DialogoReporte::periodoFinalElegido() const {
    return periodoFinal ? static_cast<int>(enteroDe(periodoFinal->GetValue())) : 0;
}

int DialogoReporte::posicionElegida(int id) const {
    // find is used rather than the index operator, which would insert a null list for an unknown
    // id; such an id gives -1.
    const auto it = listas.find(id);
    return it == listas.end() ? -1 : it->second->GetSelection();
}

void DialogoReporte::BuscaCliente(wxTextCtrl* campo) {
    Trazar("Busca cliente" + textoMayusculas(campo));
    if (!campo->GetValue().empty()) {
        Trazar("Buscar cliente en base a la captura ");
        try {
            leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(textoMayusculas(campo)).c_str()));
            gResultado.clear();
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
        }
        return;
    }
    // Reached only when the field is empty: the client is then chosen in the search dialog.
    ClienteDeLaBusqueda(this);
    // ChangeValue sets the text without sending the text event that SetValue would send.
    campo->ChangeValue(gClaveCliente);
}

long ClienteDeLaBusqueda(wxWindow* padre) {
    Trazar("Presentar dialogo y seleccionar ");
    {
        // The inner block destroys the dialog before the client is read. The choice comes back in
        // gClaveCliente; the result of ShowModal is not used.
        dlgBusqueda busqueda(padre);
        busqueda.ShowModal();
    }
    // 0 stands for no client, here and after a failed read, so callers must test for it before
    // using the id.
    if (gClaveCliente.empty()) return 0;
    try {
        Cliente elegido;
        elegido.Clear();
        elegido.SelectByClave(toLatin1(gClaveCliente));
        // The cache is replaced only after the read succeeded, and it ends with this client alone,
        // so the count is set to 1 to match.
        gMapClientes.clear();
        gMapClientes[elegido.id] = elegido;
        gNumClientes = 1;
        Trazar("", elegido.id);
        return elegido.id;
    } catch (const ErrorZafre& e) {
        muestraError(padre, fromLatin1(e.what()));
    }
    return 0;
}
