// Raw receipt printing: the printer chosen in the toolkit's print dialog, and the receipt text
// sent to it through CUPS as one raw job "Recibo", encoded in Windows-1252 with its final NUL.
#pragma once

#include <wx/string.h>

#include <string>

class wxWindow;

// The print dialog over `padre`; the chosen printer's name, or "" when the user cancels.
wxString choosePrinter(wxWindow* padre);

// Sends `texto` to the printer as one raw job and traces each step. Returns the job's number,
// or 0 when the printer could not be reached or refused the job (nothing is shown here).
int printRawReceipt(wxString texto, wxString impresora);

// What a raw job traces when a step succeeds (and when the printer cannot be opened); a failed
// later step traces "error " (starting the job) or "error".
struct TrazasImpresion {
    const char* abierta;
    const char* noAbierta;
    const char* documento;
    const char* pagina;
    const char* escrito;
};

// Sends bytes as they are to a printer as one raw job named `documento`, tracing each step.
// Returns the job's number, or 0 when the printer could not be reached or refused the job.
int printRawDocument(const std::string& datos, const wxString& impresora, const char* documento,
                     const TrazasImpresion& trazas);

// What the cash desk does for each receipt: asks for the printer and prints; when printing
// fails, says so and offers to try again (with the same or another printer). Returns true when
// the receipt reached a printer, false when the user cancelled or gave up.
bool imprimirRecibo(wxWindow* padre, const wxString& texto);
