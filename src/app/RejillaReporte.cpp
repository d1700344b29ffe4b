#include "RejillaReporte.h"

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <utility>

#include "Archivos.h"
#include "Valores.h"

RejillaReporte::RejillaReporte(wxWindow* padre, wxWindowID id, const wxSize& tamano,
                               std::vector<ColumnaRejilla> columnas, bool numerarFilas)
    : wxGrid(padre, id, wxDefaultPosition, tamano), columnas_(std::move(columnas)) {
    CreateGrid(0, static_cast<int>(columnas_.size()));
    if (!numerarFilas) SetRowLabelSize(0);
    SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (size_t c = 0; c < columnas_.size(); ++c) {
        const int col = static_cast<int>(c);
        if (!columnas_[c].titulo.empty()) SetColLabelValue(col, columnas_[c].titulo);
        SetColSize(col, columnas_[c].ancho);
        if (columnas_[c].formato == Formato::Dinero) {
            auto* atributo = new wxGridCellAttr;
            atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
            SetColAttr(col, atributo);
        }
    }
    EnableEditing(false);
}

void RejillaReporte::Mostrar(ReportRowArray filas) {
    filas_ = std::move(filas);
    const int n = static_cast<int>(filas_.size());
    BeginBatch();
    if (GetNumberRows() > 0) DeleteRows(0, GetNumberRows());
    if (n > 0) AppendRows(n);
    const wxColour rojo(*wxRED);
    for (int i = 0; i < n; ++i) {
        const ReportRow& fila = filas_[static_cast<size_t>(i)];
        size_t texto = 0;
        for (size_t c = 0; c < columnas_.size(); ++c) {
            if (!columnas_[c].conDatos) continue;
            if (texto >= fila.size()) break;
            const TextoReporte& celda = fila[texto++];
            const int col = static_cast<int>(c);
            SetCellValue(i, col, celda.wx());
            if (columnas_[c].formato == Formato::Dinero && !celda.empty() && celda.utf8()[0] == '-')
                SetCellTextColour(i, col, rojo);
        }
    }
    EnableEditing(false);
    EndBatch();
    ForceRefresh();
}

ReportRowArray FilasDeResultado(const Resultado& r, const std::vector<Formato>& formatos) {
    ReportRowArray filas;
    const int n = r.rows();
    filas.reserve(static_cast<size_t>(n));
    std::string dinero;
    for (int i = 0; i < n; ++i) {
        ReportRow fila;
        fila.reserve(formatos.size());
        for (size_t c = 0; c < formatos.size(); ++c) {
            const std::string valor = r.value(i, static_cast<int>(c));
            switch (formatos[c]) {
            case Formato::Texto:
                fila.emplace_back(valor);
                break;
            case Formato::Dinero:
                fila.emplace_back(formatMoney(parseMoney(valor), dinero));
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

namespace {

void mostrarError(const ErrorZafre& e) { wxMessageBox(fromLatin1(e.what()), "Error", wxOK | wxICON_ERROR); }

void borrar(const wxString& archivo) {
    if (wxFileExists(archivo)) wxRemoveFile(archivo);
}

}  // namespace

void ExportarPdf(const wxString& archivo, const wxString& titulo, const ReportTitles& titulos,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, const ReportRowArray& filas) {
    try {
        borrar(archivo);
        pdfReporte reporte(titulo);
        reporte.AliasNbPages("{nb}");
        reporte.rowCount = 0;
        printTable(reporte, titulos, filas, anchos, alineaciones, static_cast<int>(titulos.size()));
        reporte.SaveAsFile(archivo);
    } catch (const ErrorZafre& e) {
        mostrarError(e);
        return;
    }
    abrirArchivo(archivo);
}

void ExportarCsv(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas) {
    try {
        borrar(archivo);
        escribirCSV(archivo, encabezado, filas, columnas);
    } catch (const ErrorZafre& e) {
        mostrarError(e);
        return;
    }
    abrirArchivo(archivo);
}

void Trazar(const std::string& texto) {
    std::printf("%s\n", to7Bit(texto).c_str());
    std::fflush(stdout);
}

void TrazarEnter(wxDialog* dialogo) {
    dialogo->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& ev) {
        if (ev.GetKeyCode() == WXK_RETURN || ev.GetKeyCode() == WXK_NUMPAD_ENTER) Trazar("return presionado");
        ev.Skip();
    });
}
