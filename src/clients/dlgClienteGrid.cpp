/*
 * Lists one period's clients, or a single client found by key, and opens their editors and paper
 * forms. The year and period go through loadClientes into the global cache gMapClientes, and
 * Llenar draws that cache as it stands. Rows and cache must therefore change together, because the
 * editors receive a row number and not an id. The form tools share one handler, which reads the
 * client from the cells of the chosen row and finds the rest in a table keyed by tool id.
 */
#include "dlgClienteGrid.h"

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Archivos.h"
#include "Ayuda.h"
#include "Caches.h"
#include "Valores.h"
#include "Imagenes.h"
#include "ReglasCliente.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "dlgBusqueda.h"
#include "dlgCliente.h"
#include "dlgClienteMoral.h"

namespace {

// A form tool: its function call ("%s" the client key, or "%li" the client id and "%i" the
// branch), its files and whether the call takes the branch.
struct Formulario {
    int id;
    const char* consulta;
    const char* nombre;   // <nombre>.fdf and the template <nombre>.pdf
    const char* salida;
    // True formats the key from column 4 and a fixed 1; false formats the id from column 0 and the
    // chosen branch. It has to agree with the placeholders in consulta, since nothing else checks
    // the arguments against them.
    bool porClave;
};

// The constructor binds each id found here to OnFormulario, so a new form needs a row here and a
// toolbar button with the same id.
const Formulario kFormularios[] = {
    {dlgClienteGrid::kIdSolicitud, "SELECT * FROM fsolicitud('%s',%i);", "solicitud", "solicitudf.pdf", true},
    {dlgClienteGrid::kIdGarantia, "SELECT * FROM rgarantialiquida(%li,%i,1);", "garantialiquida", "garantialiquida1.pdf", false},
    {dlgClienteGrid::kIdPrestamo, "SELECT * FROM fsolicitudprestamoindividual(%li,%i);", "solicitudprestamoindividual",
     "solicitudprestamoindividual1.pdf", false},
    {dlgClienteGrid::kIdCheckIndividual, "SELECT * FROM fchecklistindividual(%li,%i);", "checklistindividual",
     "checklistindividual1.pdf", false},
    {dlgClienteGrid::kIdCheckGrupal, "SELECT * FROM fchecklistgrupal(%li,%i);", "checklistgrupal",
     "checklistgrupal1.pdf", false},
    {dlgClienteGrid::kIdBuro, "SELECT * FROM fautorizacionburo(%li,%i);", "buro", "buro1.pdf", false},
    {dlgClienteGrid::kIdVerificacion, "SELECT * FROM fverificaciondomicilio(%li,%i);", "verificaciondomicilio",
     "verificaciondomicilio1.pdf", false},
    {dlgClienteGrid::kIdVisita, "SELECT * FROM fvisitaocular(%li,%i);", "visitaocular", "visitaocular1.pdf", false},
};

std::string descripcionDe(const std::map<int, std::string>& mapa, int id) {
    auto it = mapa.find(id);
    return it == mapa.end() ? std::string() : it->second;
}

// Reduces a cache of any entry type with a descripcion to plain id and text, so that descripcionDe
// can serve three different catalogues.
template <class M>
std::map<int, std::string> descripciones(const M& mapa) {
    std::map<int, std::string> out;
    for (const auto& [id, e] : mapa) out[id] = e.descripcion;
    return out;
}

// The first cached branch, in id order, whose name is the text; 0 for "<CONSOLIDADO>".
int primeraSucursalLlamada(const wxString& texto) {
    const std::string nombre = toLatin1(texto);
    for (const auto& [id, s] : gMapSucursales)
        if (s.nombre == nombre) return s.id;
    // Text that matches no cached name ends here too, so 0 also stands for an unknown branch.
    return 0;
}

}  // namespace

dlgClienteGrid::dlgClienteGrid(wxWindow* parent) : DialogoLista(parent, "Expedientes") {
    const Fecha hoy = Fecha::Today();
    // CargaPeriodo cannot be used yet, because the year and period controls it reads are created
    // further down. The cache has to be loaded before LlenaGrid draws the first list.
    loadClientes(hoy.anio(), hoy.mes());
    Descripcion d;
    d.tamanoBarra = wxSize(1100, 50);
    d.herramientas = {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm},
                      {kIdBuscar, "F3-Buscar", "Buscar", buscar_xpm},
                      {kIdFisica, wxString::FromUTF8("Pers. Física"), wxString::FromUTF8("Nueva Pers. Física"), imagenNuevo()},
                      {kIdMoral, "Pers. Moral", "Nuevo Pers. Moral", imagenNuevo()},
                      {kIdEditar, "Editar", "Editar", imagenEditar()},
                      {kIdSolicitud, "Solicitud", "Solicitud", pdf_xpm},
                      {kIdGarantia, wxString::FromUTF8("Garantía Liq."), wxString::FromUTF8("Garantía Líquida"), pdf_xpm}};
    d.tamanoGrid = wxSize(1100, 500);
    // The order is relied on elsewhere: OnFormulario reads columns 0 and 4, OnEditarCliente column
    // 6 and AbrirEditor column 7. Moving a column means changing those numbers and the alignment
    // loops in Llenar.
    d.columnas = {{"ID", 0}, {"Solicitud", 80}, {"Fecha", 120}, {"Estatus", 150}, {"Clave", 100},
                  {"Nombre", 280}, {"Tipo", 100}, {"Persona", 200}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaClientes;
    d.olvidaFila = true;
    construye(d, [this](wxSizer* sizer) {
        wxToolBar* barra2 = CrearBarra(
            this,
            {{kIdPrestamo, "Solicitud Prestamo Ind.", "Solicitud Prestamo Individual", pdf_xpm},
             separadorBarra(),
             {kIdCheckIndividual, "Check List Individual", "Check List Individual", pdf_xpm},
             separadorBarra(),
             {kIdCheckGrupal, "Check List Grupal", "Check List Grupal", pdf_xpm},
             separadorBarra(),
             {kIdBuro, "Autorizacion Buro", "Autorizacion Buro", pdf_xpm},
             separadorBarra(),
             {kIdVerificacion, wxString::FromUTF8("Verificación Domicilio"), wxString::FromUTF8("Verificación Domicilio"), pdf_xpm},
             separadorBarra(),
             {kIdVisita, "Visita Ocular", "Visita Ocular", pdf_xpm},
             separadorBarra()},
            EstiloBarra::TextoAbajo, wxSize(1270, 50));
        sizer->Add(barra2, 0, wxEXPAND, 0);
        auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
        auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
        sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        auto* fila6 = new wxFlexGridSizer(1, 6, 0, 0);
        cajaSizer->Add(fila6, 0, 0, 0);
        sucursal = CrearSelectorSucursal(caja, kIdSucursal);
        AgregarCampo(fila6, caja, "   Sucursal:", sucursal);
        // Year and period start with today's values, as the first load did, so that the fields
        // describe the list on show.
        ejercicio = CrearTextoNumero(caja, kIdEtiqueta, 6, 5, Fecha::Today().anio());
        AgregarCampo(fila6, caja, "  Ejercicio:", ejercicio);
        periodo = CrearTextoNumero(caja, kIdEtiqueta, 4, 3, Fecha::Today().mes());
        AgregarCampo(fila6, caja, "  Periodo:", periodo);
    });
    Bind(wxEVT_TOOL, &dlgClienteGrid::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_MENU, &dlgClienteGrid::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgClienteGrid::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_MENU, &dlgClienteGrid::OnBuscar, this, kIdBuscar);
    // Position -1 asks for a new client. The reload afterwards brings a client just saved into the
    // list, if it belongs to the period typed.
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { abreExpediente<dlgCliente>(this, -1); Recarga(); }, kIdFisica);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { abreExpediente<dlgClienteMoral>(this, -1); Recarga(); }, kIdMoral);
    Bind(wxEVT_TOOL, &dlgClienteGrid::OnEditarCliente, this, kIdEditar);
    for (const Formulario& f : kFormularios) Bind(wxEVT_TOOL, &dlgClienteGrid::OnFormulario, this, f.id);
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}, {WXK_F3, kIdBuscar}});
    LlenaGrid();
    GetSizer()->Fit(this);
    CentreOnScreen(wxBOTH);
}

// Walks the cache backwards without loading anything: with ids 10, 25 and 31, row 0 shows 31 and
// row 2 shows 10. A different order here would make the editors open another client than the one
// chosen.
void dlgClienteGrid::Llenar() {
    const auto estatus = descripciones(gMapEstatusCliente);
    const auto tipos = descripciones(gMapTiposCliente);
    const auto personas = descripciones(gMapPersonas);
    reemplazaFilas(static_cast<int>(gMapClientes.size()));
    int r = 0;
    for (auto it = gMapClientes.rbegin(); it != gMapClientes.rend(); ++it, ++r) {
        const Cliente& c = it->second;
        std::string fecha = c.fechaSolicitud.texto();
        // A date that was never set comes out as zeros and is shown as a blank cell.
        if (fecha == "00/00/0000") fecha = " ";
        // Person type 2 is listed by company name, the others by both surnames and then the given
        // name.
        const std::string nombre =
            c.tipoPersona == 2 ? c.razonSocial : c.paterno + " " + c.materno + " " + c.nombre;
        ponFila(r, {std::to_string(c.id), std::to_string(c.noSolicitud), fecha, descripcionDe(estatus, c.estatus),
                    c.clave, nombre, descripcionDe(tipos, c.tipoCliente), descripcionDe(personas, c.tipoPersona)});
    }
    // The grid takes ownership of an attribute passed to SetColAttr, so each column gets its own
    // object and none is deleted here.
    for (int col : {3, 6, 7}) {
        auto* centro = new wxGridCellAttr;
        centro->SetReadOnly();
        centro->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetColAttr(col, centro);
    }
    for (int col : {0, 1}) {
        auto* derecha = new wxGridCellAttr;
        derecha->SetReadOnly();
        derecha->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid->SetColAttr(col, derecha);
    }
}

// Only the cache changes here; the rows on screen no longer correspond to it until LlenaGrid runs.
void dlgClienteGrid::CargaPeriodo() {
    loadClientes(static_cast<int>(enteroDe(ejercicio->GetValue())), static_cast<int>(enteroDe(periodo->GetValue())));
}

void dlgClienteGrid::Recarga() {
    CargaPeriodo();
    LlenaGrid();
}

void dlgClienteGrid::OnActualizar(wxCommandEvent&) { Recarga(); }

void dlgClienteGrid::OnBuscar(wxCommandEvent&) {
    Trazar("Busca cliente");
    {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
    }
    // Trim cuts blanks at the right end, so a key made only of spaces counts as no choice.
    gClaveCliente.Trim();
    if (gClaveCliente.empty()) return;
    Cliente cliente;
    cliente.Clear();
    try {
        // The query fills a local record, so a failure leaves both the cache and the grid
        // untouched.
        cliente.SelectByClave(toLatin1(gClaveCliente));
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    // A key the list's query does not find leaves the list as it was (a blank client would
    // open, and save over, client 0).
    if (cliente.id <= 0) return;
    // The cache is replaced along with the grid, so the found client is row 0 and also position 0
    // for the editors.
    gMapClientes.clear();
    gMapClientes[cliente.id] = cliente;
    gNumClientes = 1;
    LlenaGrid();
}

void dlgClienteGrid::AbrirEditor(int posicion) {
    // The choice rests on the description drawn in column 7, which must read exactly "MORAL". Any
    // other text, and a position outside the grid such as -1, goes to the individual's editor.
    if (posicion >= 0 && posicion < grid->GetNumberRows() && toLatin1(grid->GetCellValue(posicion, 7)) == "MORAL")
        abreExpediente<dlgClienteMoral>(this, posicion);
    else
        abreExpediente<dlgCliente>(this, posicion);
    CargaPeriodo();   // the period's list comes back after every editor, also after a search
}

void dlgClienteGrid::OnEditarCliente(wxCommandEvent&) {
    Trazar("", fila);
    if (!hayFila()) {
        muestraError(this, "Seleccione el registro a Editar");
    } else {
        Trazar(toLatin1(grid->GetCellValue(fila, 6)));
        AbrirEditor(fila);
    }
    // AbrirEditor reloads the cache but does not draw it, so the grid is refreshed here. This also
    // runs when no row was chosen.
    Recarga();
}

// For the tool kIdBuro, client 25 and branch 3, the statement is "SELECT * FROM
// fautorizacionburo(25,3);", and llenarFormulario receives buro.pdf, buro.fdf and buro1.pdf. The
// file is opened only if no step threw.
void dlgClienteGrid::OnFormulario(wxCommandEvent& event) {
    const Formulario* f = nullptr;
    for (const Formulario& g : kFormularios)
        if (g.id == event.GetId()) f = &g;
    if (f == nullptr) return;
    if (f->porClave) Trazar("", fila);
    if (!hayFila()) {
        muestraError(this, "Seleccione el registro");
        return;
    }
    const wxString nombre = f->nombre;
    const wxString salida = f->salida;
    // Neither an earlier run's form (perhaps another client's) nor a failed run is ever opened.
    for (const wxString& viejo : {nombre + ".fdf", salida})
        quitarArchivo(viejo);
    std::string consulta;
    if (f->porClave) {
        consulta = sqlf(f->consulta, q(toLatin1(grid->GetCellValue(fila, 4))).c_str(), 1);
    } else {
        // The branch is looked up again on each run, so a change in the selector counts at once.
        // Forms filled by key skip this and leave sucursalID as it was.
        sucursalID = primeraSucursalLlamada(sucursal->GetValue());
        consulta = sqlf(f->consulta, enteroDe(grid->GetCellValue(fila, 0)), sucursalID);
    }
    try {
        Trazar(consulta);
        // A refusal of the server is shown with its reason, never handed to pdftk as an empty form.
        ejecutar(consulta);
        // The first cell of the first row holds the form's whole text. It is taken out before
        // clear() empties the shared result; without rows the text is empty.
        const wxString fdf = gResultado.rows() > 0 ? fromLatin1(gResultado.value(0, 0)) : wxString();
        gResultado.clear();
        llenarFormulario(nombre + ".pdf", nombre + ".fdf", fdf, salida);
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraFallo(this, e);
        return;
    }
    abreOAvisa(salida);
}
