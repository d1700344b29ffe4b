#include "Recibos.h"

#include <cups/cups.h>

#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include <cstdio>
#include <string>

#include "Texto1252.h"
#include "Valores.h"

namespace {

void traza(const std::string& texto) {
    std::printf("%s\n", texto.c_str());
    std::fflush(stdout);
}

}  // namespace

namespace {

// What the print dialog gave: nothing (cancelled), a printer, or a destination that is not one
// (the dialog's "Imprimir a un archivo", or no printer named).
struct Eleccion {
    bool aceptada = false;
    wxString impresora;
    bool aArchivo = false;
};

Eleccion eligeImpresora(wxWindow* padre) {
    wxPrintData datos;
    wxPrintDialogData datosDialogo(datos);
    wxPrintDialog dialogo(padre, &datosDialogo);
    Eleccion e;
    if (dialogo.ShowModal() != wxID_OK) return e;
    wxPrintDialogData elegido = dialogo.GetPrintDialogData();
    wxPrintData impresion = elegido.GetPrintData();
    if (!impresion.IsOk()) return e;
    e.aceptada = true;
    traza("Impresora Seleccionada");
    e.impresora = impresion.GetPrinterName();
    if (e.impresora.empty()) traza("El nombre de la impresora esta vacio");
    traza(toLatin1(e.impresora));
    e.aArchivo = impresion.GetPrintMode() == wxPRINT_MODE_FILE;
    return e;
}

}  // namespace

wxString choosePrinter(wxWindow* padre) {
    const Eleccion e = eligeImpresora(padre);
    return e.aArchivo ? wxString() : e.impresora;
}

int printRawDocument(const std::string& datos, const wxString& impresora, const char* documento,
                     const TrazasImpresion& trazas) {
    const std::string nombre(impresora.utf8_str());
    // "Opening" the printer: the queue must exist on the server. An empty name reaches none
    // (CUPS would take it for the default printer).
    cups_dest_t* destino = nombre.empty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre.c_str(), nullptr);
    const bool abierta = destino != nullptr;
    cupsFreeDests(destino ? 1 : 0, destino);
    traza(abierta ? trazas.abierta : trazas.noAbierta);

    int trabajo = abierta ? cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.c_str(), documento, 0, nullptr) : 0;
    traza(trabajo > 0 ? trazas.documento : "error ");

    bool iniciado = trabajo > 0 && cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.c_str(), trabajo, documento,
                                                     CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    traza(iniciado ? trazas.pagina : "error");

    bool escrito = iniciado && cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.data(), datos.size()) == HTTP_STATUS_CONTINUE;
    traza(escrito ? trazas.escrito : "error");

    bool terminado = iniciado && cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.c_str()) == IPP_STATUS_OK;
    if (trabajo > 0 && !(escrito && terminado)) {
        // A job that did not take its data must not stay held in the queue.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.c_str(), trabajo, 0);
        return 0;
    }
    return trabajo > 0 ? trabajo : 0;
}

int printRawReceipt(wxString texto, wxString impresora) {
    // The text in the printer's code page, sized from its bytes, and the terminating zero.
    std::string datos = aWindows1252(texto);
    datos.push_back('\0');
    return printRawDocument(datos, impresora, "Recibo",
                            {"ok", "no se pudo abrir impresora", "StartDocPrinter  OK", "ok StartPagePrinter ",
                             "se mando a la impresora correctamente"});
}

bool imprimirRecibo(wxWindow* padre, const wxString& texto) {
    for (;;) {
        const Eleccion e = eligeImpresora(padre);
        if (!e.aceptada) return false;
        wxString mensaje;
        if (e.aArchivo || e.impresora.empty()) {
            // A receipt goes to the receipt printer's queue as it is; a file or no printer at
            // all would take nothing, and the teller must know the receipt was not printed.
            mensaje = wxS("El recibo no se imprimió: el destino elegido no es una impresora de recibos.\n"
                          "Elija la impresora de recibos.\n\n¿Desea intentarlo de nuevo?");
        } else {
            if (printRawReceipt(texto, e.impresora) > 0) return true;
            mensaje = wxString::Format(
                wxS("No se pudo imprimir el recibo en la impresora \"%s\".\nVerifique que esté encendida y "
                    "conectada.\n\n¿Desea intentarlo de nuevo?"),
                e.impresora);
        }
        if (wxMessageBox(mensaje, "Error", wxYES_NO | wxICON_ERROR, padre) != wxYES) return false;
    }
}
