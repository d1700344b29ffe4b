#include "dlgRActUsuario.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Imagenes.h"
#include "RejillaReporte.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Valores.h"

namespace {

const char* const kArchivoPdf = "actusuario.pdf";
const char* const kArchivoCsv = "actusuario.csv";

}  // namespace

dlgRActUsuario::dlgRActUsuario(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Reporte de actividades de usuario", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    const Herramienta separador{wxID_SEPARATOR, "", "", nullptr};
    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm}, separador,
                                 {kIdPdf, " PDF", "PDF", pdf_xpm}, separador,
                                 {kIdCsv, " CSV", "CSV", csv_xpm}}),
               0, wxEXPAND, 0);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* rejilla = new wxFlexGridSizer(6, 0, 0);
    cajaSizer->Add(rejilla, 0, wxALL, 0);
    sucursal = CrearSelectorSucursal(caja, kIdSucursal, 200);
    desde = CrearSelectorFecha(caja, kIdDesde);
    hasta = CrearSelectorFecha(caja, kIdHasta);
    usuario = CrearSelectorUsuario(caja, kIdUsuario, 300, UsuarioDeLaSucursal);
    AgregarCampo(rejilla, caja, "Sucursal:", sucursal);
    AgregarCampo(rejilla, caja, " ", nullptr);
    AgregarCampo(rejilla, caja, "     Fecha Inicial:", desde);
    AgregarCampo(rejilla, caja, "    Fecha Final:", hasta);
    AgregarCampo(rejilla, caja, "Usuario:", usuario);

    auto* filaGrid = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(filaGrid, 1, wxEXPAND, 0);
    grid = new RejillaReporte(this, wxID_ANY, wxSize(880, 400),
                              {{"Fecha", 150, Formato::Fecha}, {"Usuario", 300}, {"Actividad", 400}});
    filaGrid->Add(grid, 1, wxEXPAND, 0);

    // The tool and F2 send the same command.
    Bind(wxEVT_TOOL, &dlgRActUsuario::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgRActUsuario::OnPDF, this, kIdPdf);
    Bind(wxEVT_TOOL, &dlgRActUsuario::OnCSV, this, kIdCsv);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaReportes); }, kIdAyuda);
    sucursal->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Sucursal"); });
    usuario->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Promotores"); });
    TrazarEnter(this);
    wxAcceleratorEntry teclas[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, kIdAyuda),
                                   wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F2, kIdActualizar)};
    SetAcceleratorTable(wxAcceleratorTable(2, teclas));

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
}

dlgRActUsuario::~dlgRActUsuario() = default;

void dlgRActUsuario::OnActualizar(wxCommandEvent&) {
    FillGrid();
    Trazar("Actualizando datos");
}

void dlgRActUsuario::FillGrid() {
    Trazar("Llena Grid");
    sucursalID = SucursalElegida(sucursal->GetValue());
    ReportRowArray filas;
    try {
        leerSinError(sqlf("select * from ractusuario(%i, '%s', '%s', '%s' );", sucursalID, FechaServidor(desde).c_str(),
                          FechaServidor(hasta).c_str(), q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
        filas = FilasDeResultado(gResultado, {Formato::Fecha, Formato::Texto, Formato::Texto});
        gResultado.clear();
    } catch (const ErrorZafre&) {
        filas.clear();   // no connection: nothing to show
    }
    grid->Mostrar(std::move(filas));
}

void dlgRActUsuario::OnPDF(wxCommandEvent&) {
    const wxString titulo =
        wxString::Format("ACTIVIDADES DE USUARIOS DEL  %s AL %s", FechaTitulo(desde), FechaTitulo(hasta));
    ExportarPdf(kArchivoPdf, titulo, {"FECHA", "USUARIO", "ACTIVIDAD"}, {50, 80, 80}, {0, 0, 0}, grid->Filas());
}

void dlgRActUsuario::OnCSV(wxCommandEvent&) {
    ExportarCsv(kArchivoCsv, "FECHA|USUARIO|ACTIVIDAD", grid->Filas(), 3);
}
