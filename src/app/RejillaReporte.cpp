/*
 * Shows report rows in a read-only grid and exports rows of the same kind to PDF and CSV. Query
 * results become rows of formatted texts, which the grid's table keeps and looks up cell by cell
 * as the grid paints, leaving out those meant only for export. The exports do not read the grid:
 * they work on the rows, titles and widths they are given. Each one removes the old file, writes
 * the new one and then opens it or tells the user where it is; an ErrorZafre on the way shows its
 * text instead and nothing is opened.
 */
#include "RejillaReporte.h"

#include "Anchos.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "Archivos.h"
#include "Forma.h"
#include "Valores.h"

// The rows of a report as the grid's table: a cell's text is looked up in the row store when the
// grid asks for it. Money columns are right-aligned, and a negative amount is drawn in red.
class TablaReporte : public TablaTitulada, public BytesDeCeldas {
public:
    // Gives each column with data the next position in a row's texts, so rows carry nothing for
    // empty columns: with data, empty, data, textos_ becomes 0, -1, 1.
    explicit TablaReporte(const std::vector<ColumnaRejilla>& columnas)
        : TablaTitulada(columnas.size()), textos_(columnas.size(), -1), dinero_(columnas.size(), false),
          vacioRojo_(columnas.size()) {
        int texto = 0;
        for (size_t c = 0; c < columnas.size(); ++c) {
            SetColLabelValue(static_cast<int>(c), columnas[c].titulo);
            vacioRojo_[c] = columnas[c].vacioRojo.utf8_string();
            if (columnas[c].conDatos) textos_[c] = texto++;
            // A column with a text colour of its own keeps it for negative amounts too, so it is
            // not marked here.
            dinero_[c] = columnas[c].formato == Formato::Dinero && columnas[c].negativoRojo && !columnas[c].texto.IsOk();
        }
    }

    // Counts the rows shown, not the rows held; the two differ when some are for export only.
    int GetNumberRows() override { return static_cast<int>(visibles_.size()); }
    // A text equal to the column's marker reads as blank here; GetAttr paints that cell red
    // instead.
    wxString GetValue(int row, int col) override {
        const TextoReporte* t = celda(row, col);
        return t && !esVacioRojo(t, col) ? t->wx() : wxString();
    }
    std::string_view bytesCelda(int row, int col, bool& latin1) override {
        // The bytes handed over are UTF-8, which the caller learns from this flag.
        latin1 = false;
        const TextoReporte* t = celda(row, col);
        return t && !esVacioRojo(t, col) ? std::string_view(t->utf8()) : std::string_view();
    }
    void SetValue(int, int, const wxString&) override {}   // nothing is editable
    bool IsEmptyCell(int row, int col) override {
        const TextoReporte* t = celda(row, col);
        // A marker cell counts as filled although its value reads as blank, because its stored
        // text is not empty.
        return !t || t->empty();
    }


    // Adds the colours that depend on a cell's content to whatever attribute the column has. The
    // marker is checked first and wins over both the negative red and the highlight.
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override {
        wxGridCellAttr* attr = wxGridTableBase::GetAttr(row, col, kind);
        if (kind != wxGridCellAttr::Any) return attr;   // what was set stays as it was set
        if (esVacioRojo(celda(row, col), col)) {
            // The attribute from the base may be shared by the whole column, so a copy is
            // coloured; changing it directly would paint every cell of the column. The reference
            // the base gave is released once copied, and the caller receives the copy's.
            wxGridCellAttr* marca = attr ? attr->Clone() : new wxGridCellAttr;
            if (attr) attr->DecRef();
            marca->SetBackgroundColour(wxColour(255, 0, 0));
            marca->SetTextColour(wxColour(255, 255, 255));
            return marca;
        }
        const TextoReporte* t = dinero_[static_cast<size_t>(col)] ? celda(row, col) : nullptr;
        // The sign is read from the first character of the formatted text, so "-125.00" is
        // negative while "(125.00)" would not be. The row given to both predicates is the grid's
        // row, not the position in filas_.
        const bool negativo = t && !t->empty() && t->utf8()[0] == '-' && !(sinRojo_ && sinRojo_(row));
        const bool resaltada = resaltada_ && resaltada_(row);
        if (!negativo && !resaltada) return attr;
        wxGridCellAttr* propio = attr ? attr->Clone() : new wxGridCellAttr;
        if (attr) attr->DecRef();
        // The two marks are independent: a negative amount in a highlighted row gets red text on
        // the highlight's background.
        if (negativo) propio->SetTextColour(*wxRED);
        if (resaltada) propio->SetBackgroundColour(fondo_);
        return propio;
    }

    // The predicate is kept and asked again each time a money cell's attribute is built, so what
    // it captures must outlive its use here.
    void SinRojo(std::function<bool(int)> fila) { sinRojo_ = std::move(fila); }

    void Resaltar(std::function<bool(int)> fila, const wxColour& fondo) {
        resaltada_ = std::move(fila);
        fondo_ = fondo;
    }

    // Puts `filas` in place of the rows held and tells the grid how many went and came.
    void Reemplazar(ReportRowArray filas, const std::vector<size_t>& soloExportacion) {
        // Taken before visibles_ is rebuilt, because GetNumberRows reads it and the grid must be
        // told how many rows it had.
        const int antes = GetNumberRows();
        filas_ = std::move(filas);
        visibles_.clear();
        visibles_.reserve(filas_.size());
        auto oculta = soloExportacion.begin();
        // Walks rows and export-only positions side by side, so soloExportacion must be in
        // ascending order: with 5 rows and {1, 3}, the grid shows 0, 2 and 4. A repeated position
        // or one past the end does no harm, but with {3, 1} row 1 would stay visible.
        for (size_t f = 0; f < filas_.size(); ++f) {
            while (oculta != soloExportacion.end() && *oculta < f) ++oculta;
            if (oculta != soloExportacion.end() && *oculta == f) continue;
            visibles_.push_back(f);
        }
        // Without a grid attached there is nobody to notify; the rows are held all the same.
        if (!GetView()) return;
        if (antes > 0) {
            // The grid keeps its own row count and learns of changes only through these messages.
            // The old rows go first and the new ones are appended after, so its count ends equal
            // to GetNumberRows.
            wxGridTableMessage borradas(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, antes);
            GetView()->ProcessTableMessage(borradas);
        }
        if (!filas_.empty()) {
            wxGridTableMessage nuevas(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, GetNumberRows());
            GetView()->ProcessTableMessage(nuevas);
        }
    }
    const ReportRowArray& Filas() const { return filas_; }

private:
    // The text of a cell; none for an empty column or beyond a short row.
    const TextoReporte* celda(int row, int col) const {
        // Two translations lead to a text: the grid row through visibles_ to the stored row, and
        // the column through textos_ to the position in that row. Out-of-range cells give null
        // rather than an error, so callers test the pointer.
        if (row < 0 || col < 0 || static_cast<size_t>(row) >= visibles_.size() ||
            static_cast<size_t>(col) >= textos_.size())
            return nullptr;
        const int texto = textos_[static_cast<size_t>(col)];
        const ReportRow& fila = filas_[visibles_[static_cast<size_t>(row)]];
        return texto >= 0 && static_cast<size_t>(texto) < fila.size() ? &fila[static_cast<size_t>(texto)] : nullptr;
    }

    bool esVacioRojo(const TextoReporte* t, int col) const {
        // An empty marker means the column has none; without that test each empty text would match
        // it and turn red.
        const std::string& marca = vacioRojo_[static_cast<size_t>(col)];
        return t && !marca.empty() && t->utf8() == marca;
    }

    std::vector<int> textos_;     // per column: its text in a row, -1 for an empty column
    // Per column: whether a negative amount is drawn in red, which is narrower than being a money
    // column.
    std::vector<bool> dinero_;
    // Per column: the text that stands for a blank red cell, in UTF-8; empty for none.
    std::vector<std::string> vacioRojo_;
    // Every row received, including those for export only.
    ReportRowArray filas_;
    std::vector<size_t> visibles_;         // per grid row: its row in `filas_`
    std::function<bool(int)> resaltada_;   // the rows drawn on `fondo_`
    std::function<bool(int)> sinRojo_;     // the rows whose negative amounts keep the grid's colour
    wxColour fondo_;
};

RejillaReporte::RejillaReporte(wxWindow* padre, wxWindowID id, const wxSize& tamano,
                               std::vector<ColumnaRejilla> columnas, bool numerarFilas)
    : wxGrid(padre, id, wxDefaultPosition, tamano), tabla_(new TablaReporte(columnas)) {
    // The grid takes ownership and deletes the table with itself; tabla_ is only a pointer for
    // later calls and must not be deleted.
    SetTable(tabla_, true);
    // Row numbers live in the row labels, so a width of 0 hides them.
    if (!numerarFilas) SetRowLabelSize(0);
    SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (size_t c = 0; c < columnas.size(); ++c) {
        const int col = static_cast<int>(c);
        SetColSize(col, columnas[c].ancho);
        const ColumnaRejilla& k = columnas[c];
        // Money is aligned right whatever alignment the column declares.
        const Alineacion alineacion = k.formato == Formato::Dinero ? Alineacion::Derecha : k.alineacion;
        // An attribute is made only for columns that depart from the defaults; SetColAttr takes
        // over its reference. GetAttr later builds on these column attributes.
        if (alineacion != Alineacion::Izquierda || k.texto.IsOk() || k.fondo.IsOk()) {
            auto* atributo = new wxGridCellAttr;
            if (alineacion == Alineacion::Derecha) atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
            if (alineacion == Alineacion::Centro) atributo->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
            if (k.texto.IsOk()) atributo->SetTextColour(k.texto);
            if (k.fondo.IsOk()) atributo->SetBackgroundColour(k.fondo);
            SetColAttr(col, atributo);
        }
    }
    EnableEditing(false);
    ajustaColumnas(this);   // the titles, before any row
    estiraUltimaColumna(this);
}

void RejillaReporte::Mostrar(ReportRowArray filas, const std::vector<size_t>& soloExportacion) {
    // Painting is held back until EndBatch, so the user does not see the grid emptied, refilled
    // and resized in steps.
    BeginBatch();
    tabla_->Reemplazar(std::move(filas), soloExportacion);
    EnableEditing(false);
    // Must follow the replacement, since it measures the new contents.
    ajustaAlContenido(this);
    EndBatch();
    ForceRefresh();
}

// Includes the export-only rows, so an index here need not match the grid row of the same number.
const ReportRowArray& RejillaReporte::Filas() const { return tabla_->Filas(); }

void RejillaReporte::SinRojo(std::function<bool(int)> fila) { tabla_->SinRojo(std::move(fila)); }

void RejillaReporte::Resaltar(std::function<bool(int)> fila, const wxColour& fondo) {
    tabla_->Resaltar(std::move(fila), fondo);
}

ReportRowArray FilasDeResultado(const Resultado& r, const std::vector<Formato>& formatos) {
    // Without a column list, format 0 applies to result column 0, format 1 to column 1, and so on.
    std::vector<int> columnas(formatos.size());
    for (size_t c = 0; c < columnas.size(); ++c) columnas[c] = static_cast<int>(c);
    return FilasDeResultado(r, formatos, columnas);
}

// Formats and columns go in pairs, so columnas needs at least as many entries as formatos: {Texto,
// Dinero} with {0, 3} gives rows of two texts, taken from result columns 0 and 3.
ReportRowArray FilasDeResultado(const Resultado& r, const std::vector<Formato>& formatos, const std::vector<int>& columnas) {
    ReportRowArray filas;
    const int n = r.rows();
    filas.reserve(static_cast<size_t>(n));
    std::string dinero;
    for (int i = 0; i < n; ++i) {
        ReportRow fila;
        fila.reserve(formatos.size());
        for (size_t c = 0; c < formatos.size(); ++c) {
            const std::string valor = r.value(i, columnas[c]);
            switch (formatos[c]) {
            case Formato::Texto:
                fila.emplace_back(valor);
                break;
            case Formato::Dinero:
                fila.emplace_back(reformatMoney(valor, dinero));
                break;
            case Formato::Fecha:
                fila.emplace_back(blankZeroDate(Fecha::Parse(valor).texto()));
                break;
            }
        }
        filas.push_back(std::move(fila));
    }
    return filas;
}

// Picks one of three page layouts; apaisadoL2 is tested first, so it wins when both landscape
// flags are set. The number of columns printed is the number of titles.
void ExportarPdf(const wxString& archivo, const wxString& titulo, const ReportTitles& titulos,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, const ReportRowArray& filas,
                 bool apaisado, bool apaisadoL2, bool conTotal, const ReportKeys& identificadoras) {
    try {
        quitarArchivo(archivo);
        const int columnas = static_cast<int>(titulos.size());
        if (apaisadoL2) {
            pdfReporteL2 reporte(titulo);
            // "{nb}" is the placeholder the PDF library replaces with the total number of pages
            // when the document is finished.
            reporte.AliasNbPages("{nb}");
            printTableL2(reporte, titulos, filas, anchos, alineaciones, columnas, conTotal, identificadoras);
            reporte.SaveAsFile(archivo);
        } else if (apaisado) {
            pdfReporteL reporte(titulo);
            reporte.AliasNbPages("{nb}");
            printTableL(reporte, titulos, filas, anchos, alineaciones, columnas, conTotal, identificadoras);
            reporte.SaveAsFile(archivo);
        } else {
            pdfReporte reporte(titulo);
            reporte.AliasNbPages("{nb}");
            reporte.rowCount = 0;
            printTable(reporte, titulos, filas, anchos, alineaciones, columnas, conTotal, identificadoras);
            reporte.SaveAsFile(archivo);
        }
    } catch (const ErrorZafre& e) {
        muestraError(nullptr, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(archivo);
}

// Splits a table too wide for a page into groups of columns, printed one after another in the same
// document. With 10 titles and porBanda 4, the groups are columns 0-3, 4-7 and 8-9. Widths and
// alignments must have at least as many entries as titles, since they are cut at the same
// positions.
void ExportarPdfEnBandas(const wxString& archivo, const wxString& titulo, const ReportTitles& titulos,
                         const ReportWidths& anchos, const ReportAligns& alineaciones, const ReportRowArray& filas,
                         int porBanda) {
    try {
        quitarArchivo(archivo);
        pdfReporteL reporte(titulo);
        reporte.AliasNbPages("{nb}");
        const size_t total = titulos.size();
        // At least one column per group: a step of 0 would never move the loop forward.
        const size_t banda = static_cast<size_t>(std::max(1, porBanda));
        for (size_t desde = 0; desde < total; desde += banda) {
            const size_t hasta = std::min(total, desde + banda);
            const ReportTitles t(titulos.begin() + desde, titulos.begin() + hasta);
            const ReportWidths a(anchos.begin() + desde, anchos.begin() + hasta);
            const ReportAligns al(alineaciones.begin() + desde, alineaciones.begin() + hasta);
            ReportRowArray parte;
            parte.reserve(filas.size());
            for (const ReportRow& fila : filas) {
                ReportRow r;
                // A row shorter than the table is filled with empty texts, so each group's rows
                // have as many cells as its titles.
                for (size_t c = desde; c < hasta; ++c) r.push_back(c < fila.size() ? fila[c] : TextoReporte());
                parte.push_back(std::move(r));
            }
            printTableL(reporte, t, parte, a, al, static_cast<int>(hasta - desde));
        }
        reporte.SaveAsFile(archivo);
    } catch (const ErrorZafre& e) {
        muestraError(nullptr, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(archivo);
}

// Prints a block of rows without titles, then the main table below it in the same document; the
// block has its own widths and column count, independent of the table's.
void ExportarPdfConBloque(const wxString& archivo, const wxString& titulo, const ReportRowArray& bloque,
                          const ReportWidths& anchosBloque, const ReportTitles& titulos, const ReportWidths& anchos,
                          const ReportAligns& alineaciones, const ReportRowArray& filas, bool subtotales,
                          const ReportAligns& alineacionesBloque, bool conTotal) {
    try {
        quitarArchivo(archivo);
        pdfReporte reporte(titulo);
        reporte.AliasNbPages("{nb}");
        // With no alignments given for the block, all its columns go to the left.
        printRows(reporte, bloque, anchosBloque,
                  alineacionesBloque.empty() ? ReportAligns(anchosBloque.size(), Alineacion::Izquierda) : alineacionesBloque,
                  static_cast<int>(anchosBloque.size()));
        if (subtotales)
            printTableSubtotals(reporte, titulos, filas, anchos, alineaciones, static_cast<int>(titulos.size()), conTotal);
        else
            printTable(reporte, titulos, filas, anchos, alineaciones, static_cast<int>(titulos.size()), conTotal);
        reporte.SaveAsFile(archivo);
    } catch (const ErrorZafre& e) {
        muestraError(nullptr, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(archivo);
}

void ExportarCsvConBloque(const wxString& archivo, const ReportRowArray& bloque, const wxString& encabezado,
                          const ReportRowArray& filas, int columnas) {
    // One file of rows of their own widths: the block as it is, the heading as a one-text row, and
    // each row cut or padded to `columnas`.
    ReportRowArray todo(bloque);
    // The extra row is the heading between block and table.
    todo.reserve(bloque.size() + 1 + filas.size());
    todo.push_back({TextoReporte(encabezado)});
    for (const ReportRow& fila : filas) {
        // With columnas 3, a row of 5 texts loses the last two and a row of 2 gains an empty one.
        // columnas must not be negative here: converted to size_t it would ask resize for an
        // enormous row.
        ReportRow r(fila.begin(), fila.begin() + std::min(fila.size(), static_cast<size_t>(columnas)));
        r.resize(static_cast<size_t>(columnas));
        todo.push_back(std::move(r));
    }
    // The heading is already among the rows, so none is passed. Removing the old file, reporting
    // errors and opening the result are left to this call.
    ExportarCsv(archivo, wxString(), todo, -1);
}

// Lays out the cash summary and the count by instrument as one block of rows 14 cells wide, with
// the amounts from cell 6 on and the cells between left empty.
ReportRowArray FilasBloqueCaja(const ReportRowArray& resumen, const ReportRowArray& tabulacion) {
    const auto fila = [](std::initializer_list<std::pair<size_t, TextoReporte>> textos) {
        // Positions are written without a check, so they must stay below 14.
        ReportRow r(14);
        for (const auto& [posicion, texto] : textos) r[posicion] = texto;
        return r;
    };
    // A missing cell in a short source row becomes an empty text.
    const auto texto = [](const ReportRow& r, size_t c) { return c < r.size() ? r[c] : TextoReporte(); };
    ReportRowArray bloque;
    // The 4 are the two heading rows and the two blank rows: 3 summary rows and 2 instruments make
    // 9.
    bloque.reserve(resumen.size() + tabulacion.size() + 4);
    bloque.push_back(fila({{0, TextoReporte("TP")}, {1, TextoReporte(wxString::FromUTF8("DESCRIPCIÓN"))},
                           {6, TextoReporte("DEPOSITO")}, {7, TextoReporte("RETIRO")}, {8, TextoReporte("SALDO")}}));
    for (const ReportRow& r : resumen)
        bloque.push_back(fila({{0, texto(r, 0)}, {1, texto(r, 1)}, {6, texto(r, 2)}, {7, texto(r, 3)}, {8, texto(r, 4)}}));
    bloque.push_back(ReportRow(14));
    bloque.push_back(fila({{0, TextoReporte("INSTRUMENTO")}, {6, TextoReporte("CANTIDAD")}, {7, TextoReporte("TOTAL")}}));
    for (const ReportRow& r : tabulacion) bloque.push_back(fila({{0, texto(r, 0)}, {6, texto(r, 1)}, {7, texto(r, 2)}}));
    bloque.push_back(ReportRow(14));
    return bloque;
}

// Removal and writing share one try, so an ErrorZafre from either is shown and the file is not
// opened.
void ExportarCsv(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas,
                 Codificacion codificacion, const AvisoLineaPartida& alPartirse) {
    try {
        quitarArchivo(archivo);
        escribirCSV(archivo, encabezado, filas, columnas, codificacion, alPartirse);
    } catch (const ErrorZafre& e) {
        muestraError(nullptr, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(archivo);
}
