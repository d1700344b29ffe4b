// The report classes every PDF report is drawn on: Letter pages in millimetres with the common
// page header (logo, page number of the total, date, institution and branch, report title) and
// an empty footer. pdfReporte is portrait; pdfReporteL and pdfReporteL2 are landscape.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "DocumentoPdf.h"

// The row store of a report dialog: its rows in order, each the cell texts as displayed.
using ReportRow = std::vector<TextoReporte>;
using ReportRowArray = std::vector<ReportRow>;

// The logo of the page header, read from the working directory.
extern const char* const kLogoReporte;  // "zafre.png"

class pdfReporte : public DocumentoPdf {
public:
    explicit pdfReporte(const wxString& titulo);

    void Header() override;
    void Footer() override;

    wxString title;
    // Rows drawn since the caller's reset; the table printers break pages on it.
    uint32_t rowCount = 0;

protected:
    pdfReporte(Orientacion orientacion, const wxString& titulo);
};

// Landscape, for printTableL.
class pdfReporteL : public pdfReporte {
public:
    explicit pdfReporteL(const wxString& titulo) : pdfReporte(Horizontal, titulo) {}
};

// Landscape, for printTableL2, printBoxedTable and printRows5.
class pdfReporteL2 : public pdfReporte {
public:
    explicit pdfReporteL2(const wxString& titulo) : pdfReporte(Horizontal, titulo) {}
};
