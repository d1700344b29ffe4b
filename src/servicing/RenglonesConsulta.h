// The report rows of the balance inquiry, built from the server's texts of one result row: what
// was paid and what remains of each instalment, the heading blocks of a loan (PDF and CSV forms)
// and the weekly rows of the group controls. No toolkit window and no server: tested headless.
#pragma once

#include <string>
#include <vector>

#include "Reportes.h"

using TextosFila = std::vector<std::string>;   // the texts of one result row, ISO-8859-1

// A server date as the inquiry shows it: dd/mm/yyyy, one blank for the zero date.
std::string fechaConsulta(const std::string& texto);
// A server amount as the inquiry shows it: "1,234.50".
std::string dineroConsulta(const std::string& texto);

// What was paid of an instalment (fconsultaamortizacion's columns): due date, payment date (empty
// in the last instalment), days late, principal, interest, IVA and default interest paid, "0.00",
// the total paid, "0.00".
ReportRow RenglonPagado(const TextosFila& c, bool ultima);
// What remains of it: due date, "", days late, principal, interest, IVA and default interest
// still owed, then "0.00" three times.
ReportRow RenglonPendiente(const TextosFila& c);

// The labels of a loan's heading: 14 of an individual loan, 13 of a group application.
const std::vector<const char*>& EtiquetasIndividual();
const std::vector<const char*>& EtiquetasGrupal();
// The heading block of the PDF: an empty line, a line per label pair (left label and value, an
// empty cell, right label and value; empty cells where the right pair is missing), an empty line.
ReportRowArray BloquePdf(const std::vector<const char*>& etiquetas, const TextosFila& valores);
// The heading block of a CSV of `ancho` texts a line: the left pair, `hueco` empty texts, the
// right pair, then empty texts to the width.
ReportRowArray BloqueCsv(const std::vector<const char*>& etiquetas, const TextosFila& valores, int ancho, int hueco);

// A row of the group payment control (22 texts): number, key, the name's first 10 characters,
// amount, payment and guarantee (empty in the two leading rows, fila 0 and 1), the 16 weeks.
ReportRow RenglonControlPagos(const TextosFila& c, int fila);
// A row of the consignment control (24 texts): the 23 columns as sent, then an empty "OBS".
ReportRow RenglonControlAhorro(const TextosFila& c);
