/*
 * Provides the movement window that the savings and loan details build on, and the savings detail
 * itself. A derived constructor passes its columns and export layout to the base, sets leeBloque
 * when it has a header block, and calls llena, which stores the query, the formats and the
 * optional completion step before the first fill. LlenaGrid can then repeat the read from those
 * members. Both exports take the rows held by the grid without querying the movements again.
 */
#include "dlgConsultaHD.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Cliente.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Productop.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

ColumnaRejilla columnaDinero(const char* titulo) {
    return {titulo, 100, Formato::Dinero, true, wxNullColour, wxNullColour, false};
}

// Leaves the grid empty and the window unfitted and uncentred; llena does the rest, so a derived
// constructor has to call it.
DetalleMovimientos::DetalleMovimientos(wxWindow* parent, const wxString& titulo, const wxSize& tamano,
                                       std::vector<ColumnaRejilla> columnas, bool filasCompletas,
                                       Exportacion exportacion)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      exportacion_(std::move(exportacion)) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdPdf, " PDF", "PDF", pdf_xpm}, separadorBarra(), {kIdCsv, " CSV", "CSV", csv_xpm}}),
               0, wxEXPAND);
    rejilla = new RejillaReporte(this, kIdRejilla, tamano, std::move(columnas));
    if (filasCompletas) rejilla->SetSelectionMode(wxGrid::wxGridSelectRows);
    sizer->Add(rejilla, 1, wxEXPAND);
    // SetSizer alone does not size the window; the Fit in llena does, once the rows are in.
    SetSizer(sizer);
    Bind(wxEVT_TOOL, &DetalleMovimientos::OnPdf, this, kIdPdf);
    Bind(wxEVT_TOOL, &DetalleMovimientos::OnCsv, this, kIdCsv);
}

// The block has seven rows even when the client's texts are empty. OnPdf takes a non-empty
// `bloque` as already read, so a lookup that found nothing is not repeated for the next PDF.
void DetalleMovimientos::bloqueCliente(const Cliente& c, const wxString& etiqueta, const wxString& texto) {
    bloque = {{"", ""},
              {"CLAVE:", c.clave},
              {"", ""},
              {"NOMBRE:", c.nombre + " " + c.paterno + " " + c.materno},
              {"", ""},
              {etiqueta, texto},
              {"", ""}};
}

void DetalleMovimientos::llena(const std::string& sql, const std::vector<Formato>& formatos, Completa completa) {
    // The three members are set before LlenaGrid, which takes no arguments and works only from
    // them.
    consulta_ = sql;
    formatos_ = formatos;
    completa_ = std::move(completa);
    LlenaGrid();
    GetSizer()->Fit(this);
    ajustaAlMostrar(this);
    Centre();
}

void DetalleMovimientos::LlenaGrid() {
    Trazar("Llena Grid");
    leerSinError(consulta_);
    ReportRowArray filas;
    if (!gResultado.fallo()) {
        filas = FilasDeResultado(gResultado, formatos_);
        // The completion step reads the raw result next to the formatted rows, so it has to run
        // before gResultado is cleared. A failed read skips it and shows a grid without rows.
        if (completa_) completa_(filas, gResultado);
    }
    gResultado.clear();
    rejilla->Mostrar(std::move(filas));
}

void DetalleMovimientos::OnPdf(wxCommandEvent&) {
    Trazar("Generar Archivo PDF");
    const Exportacion& e = exportacion_;
    // The header block is read for the first PDF only and kept in `bloque` for later ones.
    if (e.conBloque && bloque.empty() && leeBloque) leeBloque();
    if (e.conBloque)
        ExportarPdfConBloque(e.archivo + ".pdf", e.titulo, bloque, {30, 50}, e.titulos, e.anchos, e.alineaciones,
                             rejilla->Filas(), true);
    else
        ExportarPdf(e.archivo + ".pdf", e.titulo, e.titulos, e.anchos, e.alineaciones, rejilla->Filas());
}

void DetalleMovimientos::OnCsv(wxCommandEvent&) {
    Trazar("Generar Archivo CSV");
    wxString encabezado;
    // The first title gets no separator because the text is still empty: FECHA, SERIE and FOLIO
    // become FECHA|SERIE|FOLIO. The number of titles is passed on below as the column count, 6 for
    // the savings detail.
    for (const auto& t : exportacion_.titulos) encabezado += (encabezado.empty() ? "" : "|") + t;
    ExportarCsv(exportacion_.archivo + ".csv", encabezado, rejilla->Filas(),
                static_cast<int>(exportacion_.titulos.size()));
}

dlgConsultaHD::dlgConsultaHD(wxWindow* parent, long cliente, const std::string& producto, long contrato)
    : DetalleMovimientos(parent, "Analitico de Haberes", wxSize(550, 300),
                         {{"Fecha", 100}, {"Serie", 50}, {"Folio", 70}, columnaDinero("Deposito"),
                          columnaDinero("Retiro"), columnaDinero("Saldo")},
                         true,
                         {"detallemovimientos", "ANALITICO DE MOVIMIENTOS DE HABERES",
                          {"FECHA", "SERIE", "FOLIO", "DEPOSITO", "RETIRO", "SALDO"}, {30, 30, 30, 30, 40, 40},
                          {Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha,
                           Alineacion::Derecha, Alineacion::Derecha}, true}) {
    // `producto` is captured by copy: the constructor's parameter is a reference, and this runs
    // only when a PDF is asked for, after the constructor has returned.
    leeBloque = [this, cliente, producto] {
        Cliente c;
        c.Clear();
        c.id = static_cast<int>(cliente);
        Productop p;
        p.Clear();
        p.SetClave(producto);
        try {
            // The client is read first. If that throws, the product is not read either; if only
            // the product fails, the client's data already read still goes into the block.
            c.Select();
            p.Select();
        } catch (const ErrorZafre&) {
            // Not found: its header texts stay empty.
            gResultado.clear();
        }
        bloqueCliente(c, "PRODUCTO:", fromLatin1(p.descripcion));
    };
    // One format for each of the six columns, in the order of the grid and of the export titles.
    llena(sqlf("select * from sconsultasaldod(%li,'%s', %li);", cliente, q(producto).c_str(), contrato),
          {Formato::Fecha, Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero, Formato::Dinero});
}
