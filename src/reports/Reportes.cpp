/*
 * Sets the fonts, margins and page-break mode shared by the reports, and draws the header that the
 * table printers' rows follow.
 */
#include "Reportes.h"

#include "Sesion.h"
#include "Valores.h"

const char* const kLogoReporte = "zafre.png";

pdfReporte::pdfReporte(const wxString& titulo) : pdfReporte(Vertical, titulo) {}

pdfReporte::pdfReporte(Orientacion orientacion, const wxString& titulo) : DocumentoPdf(orientacion) {
    SetAuthor(wxString::FromUTF8("ZAFRE - Sistema de Gestión Financiera"));
    SetFont("Arial", "", 7);
    title = titulo;
    SetMargins(8, 5, -1);
    // The table printers count rows and call AddPage themselves; an automatic break would put
    // rowCount out of step with the page.
    SetAutoPageBreak(false, 0);
}

void pdfReporte::Header() {
    Image(kLogoReporte, 10, 6, 14);
    SetFont("Arial", "N", 7);
    SetY(5);
    Cell(0, 10, wxString::Format(wxS("PÁGINA: %d/{nb}"), PageNo()), SinBorde, ALaDerecha, Derecha);
    SetY(10);
    Cell(0, 10, wxString::Format("FECHA: %s", wxString(Fecha::Today().texto())), SinBorde, ALaDerecha, Derecha);
    SetFont("Arial", "B", 9);
    SetY(5);
    // An empty cell as spacer: the centred text spans 88 to 118 mm, in landscape too.
    Cell(80, 0);
    Cell(30, 10, wxString::Format("%s - %s", fromLatin1(gRazonSocial), fromLatin1(gNombreSucursal)), SinBorde,
         ALaDerecha, Centro);
    SetFont("Arial", "B", 8);
    SetY(10);
    Cell(80, 0);
    Cell(30, 10, title, SinBorde, ALaDerecha, Centro);
    // From y = 10, the body starts at 22 mm.
    Ln(12);
}

void pdfReporte::Footer() {}
