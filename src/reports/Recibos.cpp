/*
 * Delivers a receipt to the CUPS queue or the file the user picks in a dialog. imprimirRecibo
 * drives it: it asks for the destination, sends the receipt there and, on failure, offers to start
 * again from the dialog. Both routes take their bytes from bytesRecibo, so a file holds exactly
 * what a printer would be sent. Printing is a chain of CUPS calls in which a failed step holds
 * back those that need it, and each stage leaves a line on standard output.
 */
#include "Recibos.h"

#include <cups/cups.h>

#include <wx/msgdlg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "DialogoImpresora.h"
#include "Texto1252.h"
#include "Valores.h"

namespace {

void traza(const std::string& texto) {
    std::printf("%s\n", texto.c_str());
    // Standard output is buffered when it goes to a pipe or file; flushing makes the line appear
    // at once.
    std::fflush(stdout);
}

}  // namespace

namespace {

// What the "Imprimir" dialog gave: nothing (cancelled), a printer, or a file.
struct Eleccion {
    bool aceptada = false;
    wxString impresora;
    bool aArchivo = false;
    wxString archivo;
};

Eleccion eligeDestino(wxWindow* padre) {
    DialogoImpresora dialogo(padre);
    Eleccion e;
    // Cancelling returns the defaults, with aceptada false, and leaves the remembered choice as it
    // was.
    if (dialogo.ShowModal() != wxID_OK) return e;
    dialogo.recuerdaEleccion();
    e.aceptada = true;
    e.aArchivo = dialogo.aArchivo();
    if (e.aArchivo) {
        e.archivo = dialogo.archivo();
        traza("Archivo Seleccionado");
        traza(toLatin1(e.archivo));
    } else {
        e.impresora = dialogo.impresora();
        traza("Impresora Seleccionada");
        traza(toLatin1(e.impresora));
    }
    return e;
}

}  // namespace

wxString choosePrinter(wxWindow* padre) {
    const Eleccion e = eligeDestino(padre);
    // An empty name means either cancelled or a file chosen; the caller cannot tell which.
    return e.aArchivo ? wxString() : e.impresora;
}

std::string bytesRecibo(const wxString& texto) {
    // The text in the printer's code page, sized from its bytes, and the terminating zero.
    std::string datos = aWindows1252(texto);
    // The zero is part of the data and gets printed or saved with it: "Hola" gives 5 bytes and an
    // empty text gives 1.
    datos.push_back('\0');
    return datos;
}

bool guardaReciboEnArchivo(const wxString& texto, const wxString& archivo, wxString* causa) {
    const std::string datos = bytesRecibo(texto);
    // Cleared because successful calls need not reset errno, and an old value would be reported as
    // the cause.
    errno = 0;
    std::FILE* f = std::fopen(archivo.fn_str(), "wb");
    bool bien = f != nullptr && std::fwrite(datos.data(), 1, datos.size(), f) == datos.size();
    // Saved before fclose, which may change errno.
    int error = errno;
    // Buffered data may reach the disk only at the close, so a full disk can show up here after
    // fwrite reported success. An earlier error keeps its own cause.
    if (f != nullptr && std::fclose(f) != 0 && bien) {
        bien = false;
        error = errno;
    }
    // EIO stands in when the failure left no errno, so the message does not read as success.
    if (!bien && causa != nullptr) *causa = wxString(std::strerror(error != 0 ? error : EIO), wxConvLocal);
    traza(bien ? "se escribio el recibo en el archivo" : "no se pudo escribir el archivo");
    return bien;
}

int printRawDocument(const std::string& datos, const wxString& impresora, const char* documento,
                     const TrazasImpresion& trazas) {
    const std::string nombre(impresora.utf8_str());
    // "Opening" the printer: the queue must exist on the server. An empty name reaches none
    // (CUPS would take it for the default printer).
    cups_dest_t* destino = nombre.empty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre.c_str(), nullptr);
    const bool abierta = destino != nullptr;
    // The destination served just to prove the queue exists; the calls below go by name.
    cupsFreeDests(destino ? 1 : 0, destino);
    traza(abierta ? trazas.abierta : trazas.noAbierta);

    int trabajo = abierta ? cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.c_str(), documento, 0, nullptr) : 0;
    traza(trabajo > 0 ? trazas.documento : "error ");

    // The raw format passes the bytes on without filtering, and the 1 marks this as the job's last
    // document.
    bool iniciado = trabajo > 0 && cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.c_str(), trabajo, documento,
                                                     CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    traza(iniciado ? trazas.pagina : "error");

    bool escrito = iniciado && cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.data(), datos.size()) == HTTP_STATUS_CONTINUE;
    traza(escrito ? trazas.escrito : "error");

    // Depends on iniciado and not on escrito: a document once started is finished even when the
    // write failed, so the request to the server gets closed.
    bool terminado = iniciado && cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.c_str()) == IPP_STATUS_OK;
    if (trabajo > 0 && !(escrito && terminado)) {
        // A job that did not take its data must not stay held in the queue.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.c_str(), trabajo, 0);
        return 0;
    }
    // A positive number means the server accepted the job, not that the paper has come out.
    return trabajo > 0 ? trabajo : 0;
}

int printRawReceipt(wxString texto, wxString impresora) {
    return printRawDocument(bytesRecibo(texto), impresora, "Recibo",
                            {"ok", "no se pudo abrir impresora", "StartDocPrinter  OK", "ok StartPagePrinter ",
                             "se mando a la impresora correctamente"});
}

bool imprimirRecibo(wxWindow* padre, const wxString& texto) {
    // Every retry goes back through the dialog, so the user can switch to another printer or to a
    // file.
    for (;;) {
        const Eleccion e = eligeDestino(padre);
        if (!e.aceptada) return false;
        wxString mensaje;
        if (e.aArchivo) {
            wxString causa;
            if (guardaReciboEnArchivo(texto, e.archivo, &causa)) return true;
            mensaje = wxString::Format(
                wxS("No se pudo escribir el recibo en el archivo \"%s\": %s.\n\n¿Desea intentarlo de nuevo?"), e.archivo,
                causa);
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
