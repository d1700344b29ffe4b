// Raw receipt printing: the printer chosen in our "Imprimir" dialog (DialogoImpresora.h), and the
// receipt text sent to it through CUPS as one raw job "Recibo", encoded in Windows-1252 with its
// final NUL. "Imprimir a un archivo" writes those same bytes, as the printer would receive them,
// to the file named: one receipt per file.
#pragma once

#include <wx/string.h>

#include <string>

class wxWindow;

// The "Imprimir" dialog over `padre`; the chosen printer's name, or "" when the user cancels or
// chooses a file.
wxString choosePrinter(wxWindow* padre);

// The bytes a receipt printer receives for `texto`: Windows-1252 and the terminating zero.
std::string bytesRecibo(const wxString& texto);

// Writes the receipt's bytes (bytesRecibo) to `archivo`, replacing it. False, with the system's
// reason in `causa`, when the file could not be written whole.
bool guardaReciboEnArchivo(const wxString& texto, const wxString& archivo, wxString* causa);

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

// What the cash desk does for each receipt: asks for the printer and prints (or writes the file
// chosen); when that fails, says so and offers to try again (with the same or another
// destination). Returns true when the receipt reached a printer or its file, false when the user
// cancelled or gave up.
bool imprimirRecibo(wxWindow* padre, const wxString& texto);
