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

wxString choosePrinter(wxWindow* padre) {
    wxPrintData datos;
    wxPrintDialogData datosDialogo(datos);
    wxPrintDialog dialogo(padre, &datosDialogo);
    if (dialogo.ShowModal() != wxID_OK) return wxString();
    wxPrintDialogData elegido = dialogo.GetPrintDialogData();
    wxPrintData impresion = elegido.GetPrintData();
    if (!impresion.IsOk()) return wxString();
    traza("Impresora Seleccionada");
    wxString nombre = impresion.GetPrinterName();
    if (nombre.empty()) traza("El nombre de la impresora esta vacio");
    traza(toLatin1(nombre));
    return nombre;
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
        wxString impresora = choosePrinter(padre);
        if (impresora.empty()) return false;
        if (printRawReceipt(texto, impresora) > 0) return true;
        wxString mensaje = wxString::Format(
            wxS("No se pudo imprimir el recibo en la impresora \"%s\".\nVerifique que esté encendida y "
                "conectada.\n\n¿Desea intentarlo de nuevo?"),
            impresora);
        if (wxMessageBox(mensaje, "Error", wxYES_NO | wxICON_ERROR, padre) != wxYES) return false;
    }
}
