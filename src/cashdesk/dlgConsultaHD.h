// "Analitico de Haberes": the movements of one of the client's savings contracts with the
// balance each left, under a header block of the client and the product; exported as a PDF
// report and a pipe-separated CSV file. DetalleMovimientos is the shape the loan details share.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "RejillaReporte.h"

class Cliente;

// A money column of a movement detail, 100 pixels wide: a negative amount keeps its sign, uncoloured.
ColumnaRejilla columnaDinero(const char* titulo);

// A movement detail: toolbar " PDF" and " CSV", a grid filled once by the constructor, and the
// exports written from the rows shown (with the header block, when there is one).
class DetalleMovimientos : public wxDialog {
public:
    enum { kIdPdf = 2, kIdCsv = 3, kIdRejilla = 11901 };

    struct Exportacion {
        wxString archivo;        // file name without extension, in the working directory
        wxString titulo;         // PDF title
        ReportTitles titulos;
        ReportWidths anchos;
        ReportAligns alineaciones;
        bool conBloque = true;   // header block and printTableSubtotals; printTable alone otherwise
    };

    void OnPdf(wxCommandEvent& event);
    void OnCsv(wxCommandEvent& event);
    // Runs the reader of the constructor's fill again and shows its rows.
    void LlenaGrid();

    RejillaReporte* rejilla = nullptr;
    ReportRowArray bloque;   // the header block: label and value rows, read when the PDF is made

protected:
    DetalleMovimientos(wxWindow* parent, const wxString& titulo, const wxSize& tamano,
                       std::vector<ColumnaRejilla> columnas, bool filasCompletas, Exportacion exportacion);
    // The seven rows of the header block: the client's key and name, then a label and its text.
    void bloqueCliente(const Cliente& cliente, const wxString& etiqueta, const wxString& texto);
    // How the header block is read: only the PDF shows it, so the window opens without its reads.
    std::function<void()> leeBloque;
    // Completes the rows read from the reader's result (the result at hand), before they are shown.
    using Completa = std::function<void(ReportRowArray& filas, const Resultado& resultado)>;
    // The grid's reader: runs it (traced), shows its rows (completed by `completa` when given)
    // and fits the window to them.
    void llena(const std::string& sql, const std::vector<Formato>& formatos, Completa completa = nullptr);

private:
    Exportacion exportacion_;
    std::string consulta_;
    std::vector<Formato> formatos_;
    Completa completa_;
};

class dlgConsultaHD : public DetalleMovimientos {
public:
    dlgConsultaHD(wxWindow* parent, long cliente, const std::string& producto, long contrato);
};
