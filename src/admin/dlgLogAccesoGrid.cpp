#include "dlgLogAccesoGrid.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "BarraHerramientas.h"
#include "Imagenes.h"
#include "RejillaReporte.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Valores.h"

namespace {

const char* const kArchivoPdf = "logacceso.pdf";
const char* const kArchivoCsv = "logacceso.csv";

}  // namespace

dlgLogAccesoGrid::dlgLogAccesoGrid(wxWindow* parent, const wxString& usuario)
    : wxDialog(parent, wxID_ANY, "Log de Accesos al Sistema", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      usuario_(usuario) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    const Herramienta separador{wxID_SEPARATOR, "", "", nullptr};
    sizer->Add(CrearBarra(this, {{kIdActualizar, "Actualizar", "Actualizar", actualizar_xpm}, separador,
                                 {kIdPdf, "PDF", "PDF", pdf_xpm}, separador,
                                 {kIdCsv, "CSV", "CSV", csv_xpm}}),
               0, wxEXPAND, 0);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* rejilla = new wxFlexGridSizer(4, 0, 0);
    cajaSizer->Add(rejilla, 0, wxALL, 0);
    desde = CrearSelectorFecha(caja, kIdDesde);
    hasta = CrearSelectorFecha(caja, kIdHasta);
    AgregarCampo(rejilla, caja, "     Fecha Inicial:", desde);
    AgregarCampo(rejilla, caja, "    Fecha Final:", hasta);

    auto* filaGrid = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(filaGrid, 1, wxEXPAND, 0);
    grid = new RejillaReporte(this, wxID_ANY, wxSize(1100, 400),
                              {{"", 0, Formato::Texto, false},
                               {"Usuario", 260},
                               {"Fecha", 150},
                               {"Modulo", 550},
                               {"Acceso", 80}});
    filaGrid->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgLogAccesoGrid::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgLogAccesoGrid::OnPDF, this, kIdPdf);
    Bind(wxEVT_TOOL, &dlgLogAccesoGrid::OnCSV, this, kIdCsv);
    Bind(wxEVT_MENU, [](wxCommandEvent&) {}, kIdAyuda);   // F1 opens nothing here
    TrazarEnter(this);
    wxAcceleratorEntry teclas[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, kIdAyuda)};
    SetAcceleratorTable(wxAcceleratorTable(1, teclas));

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
}

dlgLogAccesoGrid::~dlgLogAccesoGrid() = default;

void dlgLogAccesoGrid::OnActualizar(wxCommandEvent&) {
    FillGrid();
    Trazar("Actualizando datos");
}

void dlgLogAccesoGrid::FillGrid() {
    Trazar("Llena Grid");
    ReportRowArray filas;
    try {
        leerSinError(sqlf("select * from rlogacceso('%s', '%s', '%s' );", q(toLatin1(usuario_)).c_str(),
                          FechaServidor(desde).c_str(), FechaServidor(hasta).c_str()));
        const int n = gResultado.rows();
        filas.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The server's date and time to the minute; whether it let the user in, as a word.
            filas.push_back({gResultado.value(i, 0), gResultado.value(i, 1).substr(0, 16), gResultado.value(i, 2),
                             gResultado.intValue(i, 3) == 1 ? "Si" : "No"});
        }
        gResultado.clear();
    } catch (const ErrorZafre&) {
        filas.clear();   // no connection: nothing to show
    }
    grid->Mostrar(std::move(filas));
}

void dlgLogAccesoGrid::OnPDF(wxCommandEvent&) {
    const wxString titulo =
        wxString::Format("BITACORA DE ACCESOS DEL %s AL %s", FechaTitulo(desde), FechaTitulo(hasta));
    ExportarPdf(kArchivoPdf, titulo, {"USUARIO", "FECHA", "MODULO", "ACCESO"}, {60, 25, 100, 10}, {0, 0, 0, 0},
                grid->Filas());
}

void dlgLogAccesoGrid::OnCSV(wxCommandEvent&) {
    ExportarCsv(kArchivoCsv, "USUARIO|FECHA|MODULO|ACCESO", grid->Filas(), 4);
}
