// Raw receipts through the test queue of scripts/test: the bytes a receipt printer receives,
// the trace of each step, the "Imprimir" dialog (its list, its file destination, cancelled), and
// the second chance after a failure. The dialog driven for real is in conducido/.
#include <unistd.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ApoyoReportes.h"
#include "BaseDatosPrueba.h"
#include "ColasPrueba.h"
#include "DialogoImpresora.h"
#include "PruebaDialogos.h"
#include "Recibos.h"

using namespace prueba;

namespace {

wxString u(const char* utf8) { return wxString::FromUTF8(utf8); }

wxString impresoraPrueba() { return wxString::FromUTF8(env("ZAFRE_IMPRESORA")); }

// The bytes of a job as the queue's backend wrote them (waits for the job to go through).
std::string trabajo(int numero) {
    const std::string archivo = env("ZAFRE_RECIBOS_DIR") + "/trabajo-" + std::to_string(numero) + ".bin";
    for (int i = 0; i < 200 && !existe(archivo); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!existe(archivo)) ADD_FAILURE() << "el trabajo " << numero << " no llegó a la impresora";
    return leerArchivo(archivo);
}

// Whether any job that went through holds the text.
bool algunTrabajoContiene(const std::string& texto) {
    Salida s = correr("cat '" + env("ZAFRE_RECIBOS_DIR") + "'/trabajo-*.bin");
    return s.texto.find(texto) != std::string::npos;
}

// Chooses a listed queue in the "Imprimir" dialog and answers "Imprimir".
class ElegirImpresora : public wxExpectModalBase<DialogoImpresora> {
public:
    explicit ElegirImpresora(const wxString& nombre) : nombre_(nombre) {}
protected:
    int OnInvoked(DialogoImpresora* dlg) const override {
        EXPECT_TRUE(dlg->eligeImpresora(nombre_)) << nombre_ << " no está en la lista";
        return wxID_OK;
    }
private:
    wxString nombre_;
};

// Chooses "Imprimir a un archivo" with the file's name and answers "Imprimir".
class ElegirArchivo : public wxExpectModalBase<DialogoImpresora> {
public:
    explicit ElegirArchivo(const std::string& ruta) : ruta_(wxString::FromUTF8(ruta)) {}
protected:
    int OnInvoked(DialogoImpresora* dlg) const override {
        dlg->eligeArchivo(ruta_);
        return wxID_OK;
    }
private:
    wxString ruta_;
};

// Checks the message box that says the receipt could not be written to its file, and gives the answer.
class MensajeSinArchivo : public wxExpectModalBase<wxMessageDialog> {
public:
    MensajeSinArchivo(const std::string& ruta, int respuesta) : ruta_(wxString::FromUTF8(ruta)), respuesta_(respuesta) {}
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Error");
        EXPECT_TRUE(dlg->GetMessage().StartsWith("No se pudo escribir el recibo en el archivo \"" + ruta_ + "\": "))
            << dlg->GetMessage();
        EXPECT_TRUE(dlg->GetMessage().Contains(u("¿Desea intentarlo de nuevo?")));
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxYES_NO);
        return respuesta_;
    }
private:
    wxString ruta_;
    int respuesta_;
};

// Checks a message of the "Imprimir" dialog itself by its start, and gives the answer.
class MensajeDelDialogo : public wxExpectModalBase<wxMessageDialog> {
public:
    MensajeDelDialogo(const wxString& inicio, int respuesta) : inicio_(inicio), respuesta_(respuesta) {}
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Imprimir");
        EXPECT_TRUE(dlg->GetMessage().StartsWith(inicio_)) << dlg->GetMessage();
        return respuesta_;
    }
private:
    wxString inicio_;
    int respuesta_;
};

// Cancels the "Imprimir" dialog.
class CancelarImpresion : public wxExpectModalBase<DialogoImpresora> {
protected:
    int OnInvoked(DialogoImpresora*) const override { return wxID_CANCEL; }
};

// Checks the message box about the failed receipt and gives the answer.
class MensajeFallo : public wxExpectModalBase<wxMessageDialog> {
public:
    MensajeFallo(const wxString& impresora, int respuesta) : impresora_(impresora), respuesta_(respuesta) {}
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Error");
        EXPECT_TRUE(dlg->GetMessage().StartsWith("No se pudo imprimir el recibo en la impresora \"" + impresora_ + "\""))
            << dlg->GetMessage();
        EXPECT_TRUE(dlg->GetMessage().Contains(u("¿Desea intentarlo de nuevo?")));
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxYES_NO);
        return respuesta_;
    }
private:
    wxString impresora_;
    int respuesta_;
};

TEST(Recibos, ThePrinterReceivesTheTextInWindows1252FollowedByItsNul) {
    struct Caso {
        const char* nombre;
        wxString texto;
        std::string bytes;
    };
    const std::vector<Caso> casos = {
        {"vacío", "", std::string(1, '\0')},
        {"ASCII con saltos", "FOLIO 123\r\nTOTAL 50.00\r\n", std::string("FOLIO 123\r\nTOTAL 50.00\r\n") + '\0'},
        {"eñe, acentos y signos", u("¡AÑO NUEVO! Depósito de Núñez: ¿recibió?"),
         std::string("\xA1" "A\xD1O NUEVO! Dep\xF3sito de N\xFA\xF1" "ez: \xBFrecibi\xF3?") + '\0'},
        {"fuera del código", u("€ 10 – Ωk"), std::string("\x80 10 \x96 ?k") + '\0'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int numero = printRawReceipt(c.texto, impresoraPrueba());
        ASSERT_GT(numero, 0);
        EXPECT_EQ(trabajo(numero), c.bytes);
    }
}

TEST(Recibos, EachStepIsTracedAndAFailureIsReportedToTheCaller) {
    std::string ok, mal, vacio;
    int numero, sinImpresora, sinNombre;
    {
        CapturaSalida captura;
        numero = printRawReceipt("traza", impresoraPrueba());
        ok = captura.texto();
    }
    {
        CapturaSalida captura;
        sinImpresora = printRawReceipt("traza", "NoExiste");
        mal = captura.texto();
    }
    {
        CapturaSalida captura;
        sinNombre = printRawReceipt("traza", "");
        vacio = captura.texto();
    }
    EXPECT_GT(numero, 0);
    EXPECT_EQ(ok, "ok\nStartDocPrinter  OK\nok StartPagePrinter \nse mando a la impresora correctamente\n");
    EXPECT_EQ(sinImpresora, 0);
    EXPECT_EQ(mal, "no se pudo abrir impresora\nerror \nerror\nerror\n");
    EXPECT_EQ(sinNombre, 0);
    EXPECT_EQ(vacio, mal);
}

TEST(Recibos, ACancelledPrintDialogPrintsAndShowsNothing) {
    wxString elegida = "sin llamar";
    std::string traza;
    {
        CapturaSalida captura;
        wxTEST_DIALOG(elegida = choosePrinter(nullptr), CancelarImpresion());
        traza = captura.texto();
    }
    EXPECT_EQ(elegida, "");
    EXPECT_EQ(traza, "");

    const std::string marca = "CANCELADO-" + std::to_string(getpid());
    bool impreso = true;
    // No message box either: the guard fails the test on any modal not expected here.
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), CancelarImpresion());
    EXPECT_FALSE(impreso);
    // A receipt sent after it goes through the same queue: once it is out, the first one would be too.
    trabajo(printRawReceipt("siguiente", impresoraPrueba()));
    EXPECT_FALSE(algunTrabajoContiene(marca));
}

TEST(Recibos, TheChosenPrinterNameIsReturnedAndTraced) {
    wxString elegida;
    std::string traza;
    {
        CapturaSalida captura;
        wxTEST_DIALOG(elegida = choosePrinter(nullptr), ElegirImpresora(impresoraPrueba()));
        traza = captura.texto();
    }
    EXPECT_EQ(elegida, impresoraPrueba());
    EXPECT_EQ(traza, "Impresora Seleccionada\n" + impresoraPrueba().ToStdString() + "\n");
}

TEST(Recibos, AReceiptThatFailedIsToldToTheTellerWhoCanPrintItAgain) {
    const std::string marca = "REINTENTO-" + std::to_string(getpid());
    bool impreso = false;
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirImpresora(colaApagada()),
                  MensajeFallo(colaApagada(), wxID_YES), ElegirImpresora(impresoraPrueba()));
    EXPECT_TRUE(impreso);
    for (int i = 0; i < 200 && !algunTrabajoContiene(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(algunTrabajoContiene(marca));
}

// "Imprimir a un archivo" writes what the printer would have received for the same receipt.
TEST(Recibos, AReceiptPrintedToAFileHoldsTheBytesThePrinterReceives) {
    CarpetaTrabajo carpeta;
    const wxString texto = u("FOLIO 77\r\nDepósito de Núñez  1,250.00\r\n");
    const std::string ruta = carpeta.ruta() + "/recibo.txt";
    bool impreso = false;
    std::string traza;
    {
        CapturaSalida captura;
        wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, texto), ElegirArchivo(ruta));
        traza = captura.texto();
    }
    EXPECT_TRUE(impreso);
    EXPECT_EQ(traza, "Archivo Seleccionado\n" + ruta + "\nse escribio el recibo en el archivo\n");
    const int numero = printRawReceipt(texto, impresoraPrueba());
    ASSERT_GT(numero, 0);
    EXPECT_EQ(leerArchivo(ruta), trabajo(numero));
    EXPECT_EQ(leerArchivo(ruta), std::string("FOLIO 77\r\nDep\xF3sito de N\xFA\xF1" "ez  1,250.00\r\n") + '\0');

    // A file that cannot be written is told, and another destination may be chosen.
    const std::string sinCarpeta = carpeta.ruta() + "/no-existe/recibo.txt";
    const std::string marca = "ARCHIVO-" + std::to_string(getpid());
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirArchivo(sinCarpeta), MensajeSinArchivo(sinCarpeta, wxID_NO));
    EXPECT_FALSE(impreso);
    EXPECT_FALSE(existe(sinCarpeta));
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirArchivo(sinCarpeta), MensajeSinArchivo(sinCarpeta, wxID_YES),
                  ElegirImpresora(impresoraPrueba()));
    EXPECT_TRUE(impreso);
    for (int i = 0; i < 200 && !algunTrabajoContiene(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(algunTrabajoContiene(marca));
}

TEST(Recibos, ATellerWhoGivesUpAfterAFailureGetsFalse) {
    bool impreso = true;
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, "nada"), ElegirImpresora(colaApagada()),
                  MensajeFallo(colaApagada(), wxID_NO));
    EXPECT_FALSE(impreso);
}

// The dialog lists what the CUPS server lists (as lpstat tells it), then the file; the destination
// chosen last comes preselected.
TEST(Recibos, TheDialogListsTheServersQueuesThenTheFileAndOffersTheLastChoiceFirst) {
    colaApagada();
    Salida lpstat = correr("LC_ALL=C lpstat -e");
    ASSERT_EQ(lpstat.codigo, 0) << lpstat.texto;
    wxArrayString esperadas = wxSplit(wxString::FromUTF8(lpstat.texto).Trim(), '\n');
    esperadas.Sort();
    {
        DialogoImpresora d(nullptr);
        wxArrayString listadas = d.colas();
        listadas.Sort();
        EXPECT_EQ(listadas, esperadas);
        ASSERT_EQ(d.destinos->GetCount(), d.colas().size() + 1);
        EXPECT_EQ(d.destinos->GetString(d.destinos->GetCount() - 1), u("Imprimir a un archivo"));
        EXPECT_EQ(d.GetTitle(), "Imprimir");
        EXPECT_NE(d.destinos->GetSelection(), wxNOT_FOUND);
        // The file's name is asked only for the file.
        ASSERT_TRUE(d.eligeImpresora(impresoraPrueba()));
        EXPECT_FALSE(d.nombreArchivo->IsEnabled());
        d.eligeArchivo("/tmp/r.txt");
        EXPECT_TRUE(d.nombreArchivo->IsEnabled());
        EXPECT_TRUE(d.aArchivo());
        EXPECT_EQ(d.impresora(), "");
        EXPECT_FALSE(d.eligeImpresora("NoExiste"));
    }
    for (const wxString& ultima : {colaApagada(), impresoraPrueba()}) {
        SCOPED_TRACE(ultima.utf8_string());
        wxString elegida;
        wxTEST_DIALOG(elegida = choosePrinter(nullptr), ElegirImpresora(ultima));
        EXPECT_EQ(elegida, ultima);
        DialogoImpresora d(nullptr);
        EXPECT_EQ(d.impresora(), ultima);
    }
    CarpetaTrabajo carpeta;
    const std::string ruta = carpeta.ruta() + "/ultimo.txt";
    wxTEST_DIALOG(imprimirRecibo(nullptr, "x"), ElegirArchivo(ruta));
    DialogoImpresora d(nullptr);
    EXPECT_TRUE(d.aArchivo());
    EXPECT_EQ(d.archivo(), wxString::FromUTF8(ruta));
}

// "Imprimir" with the file chosen: what keeps the dialog open, and what lets it through.
TEST(Recibos, TheFileDestinationNeedsANameAndAsksBeforeReplacingAFile) {
    CarpetaTrabajo carpeta;
    const std::string existente = carpeta.ruta() + "/existe.txt";
    { std::FILE* f = std::fopen(existente.c_str(), "w"); std::fputs("anterior", f); std::fclose(f); }
    struct Caso {
        const char* nombre;
        std::string ruta;
        const char* mensaje;   // the start of the message shown, "" for none
        int respuesta;
        bool pasa;
    };
    const std::vector<Caso> casos = {
        {"sin nombre", "  ", "Escriba el nombre del archivo", wxID_OK, false},
        {"una carpeta", carpeta.ruta(), "\"", wxID_OK, false},
        {"nuevo", carpeta.ruta() + "/nuevo.txt", "", 0, true},
        {"existente, no reemplazar", existente, "El archivo \"", wxID_NO, false},
        {"existente, reemplazar", existente, "El archivo \"", wxID_YES, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DialogoImpresora d(nullptr);
        d.eligeArchivo(wxString::FromUTF8(c.ruta));
        bool pasa = !c.pasa;
        if (*c.mensaje) {
            const wxString inicio = wxString::FromUTF8(c.mensaje);
            wxTEST_DIALOG(pasa = d.TransferDataFromWindow(), MensajeDelDialogo(inicio, c.respuesta));
        } else {
            pasa = d.TransferDataFromWindow();
        }
        EXPECT_EQ(pasa, c.pasa);
    }
    EXPECT_EQ(leerArchivo(existente), "anterior");
}

}  // namespace
