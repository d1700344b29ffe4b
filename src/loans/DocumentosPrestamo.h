// The documents of a loan of the loan list: the filled forms (promissory notes, contracts, the
// group application) and the amortisation tables. Each writer deletes its previous outputs first
// and returns the file to open; a form whose function returns nothing, a template that is missing
// or a pdftk run that fails throws with the reason, and nothing is opened.
#pragma once

#include <wx/string.h>

#include <string>

#include "Reportes.h"

// The loan the list has selected.
struct PrestamoElegido {
    long prestamoID = 0;
    int grupoID = 0;
    long noSolicitud = 0;
    bool grupal = false;   // its row reads "GRUPAL"
};

// The forms. The branch sent is the loan's own.
// "pi%05li-%02i.pdf" joined into "pagares.pdf"; a group's notes, one per member, with a window
// telling which of how many is being filled.
wxString pagaresIndividuales(const PrestamoElegido& p);
wxString pagareGrupal(const PrestamoElegido& p);          // "pagaregrupal1.pdf"
wxString contratoIndividual(const PrestamoElegido& p);    // "contratoindividual1.pdf"
wxString contratoGrupal(const PrestamoElegido& p);        // "contratogrupal1.pdf"
wxString solicitudGrupal(const PrestamoElegido& p);       // "solicitudgrupal1.pdf"

// The amortisation tables: one per loan (per member for a group loan) joined into "tablas.pdf",
// or the group application's into "tablagrupal.pdf".
wxString tablasIndividuales(const PrestamoElegido& p);
wxString tablaGrupal(const PrestamoElegido& p);

// The rows of one table as the server gives them: the general block (label, value) and the
// schedule (No., date, principal, interest, IVA, total, balance), the balance of each row being
// the sum of the later instalments' totals; an empty row closes the schedule.
void renglonesTablaAmortizacion(const std::string& sqlGenerales, const std::string& sqlTabla, bool grupal,
                                ReportRowArray& generales, ReportRowArray& tabla);
// Draws one table into `archivo` with the registration line at the foot of its last page.
void dibujaTablaAmortizacion(const wxString& archivo, bool grupal, const ReportRowArray& generales,
                             const ReportRowArray& tabla, const wxString& nota);
