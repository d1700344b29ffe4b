// Raw receipts through the test queue of scripts/test: the bytes a receipt printer receives,
// the trace of each step, the print dialog cancelled, and the second chance after a failure.
#include <unistd.h>

#include <wx/printdlg.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ApoyoReportes.h"
#include "BaseDatosPrueba.h"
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

// Chooses a printer in the print dialog: sets its name and answers OK.
class ElegirImpresora : public wxExpectModalBase<wxPrintDialogBase> {
public:
    explicit ElegirImpresora(const wxString& nombre) : nombre_(nombre) {}
protected:
    int OnInvoked(wxPrintDialogBase* dlg) const override {
        dlg->GetPrintDialogData().GetPrintData().SetPrinterName(nombre_);
        return wxID_OK;
    }
private:
    wxString nombre_;
};

// Answers OK with "Imprimir a un archivo" chosen: no printer, the output to a file.
class ElegirArchivo : public wxExpectModalBase<wxPrintDialogBase> {
protected:
    int OnInvoked(wxPrintDialogBase* dlg) const override {
        wxPrintData& datos = dlg->GetPrintDialogData().GetPrintData();
        datos.SetPrinterName("");
        datos.SetPrintMode(wxPRINT_MODE_FILE);
        datos.SetFilename("output.pdf");
        return wxID_OK;
    }
};

// Checks the message box that says the receipt was not printed because no receipt printer was
// chosen, and gives the answer.
class MensajeSinImpresora : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit MensajeSinImpresora(int respuesta) : respuesta_(respuesta) {}
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Error");
        EXPECT_TRUE(dlg->GetMessage().StartsWith(u("El recibo no se imprimió"))) << dlg->GetMessage();
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxYES_NO);
        return respuesta_;
    }
private:
    int respuesta_;
};

// Cancels the print dialog.
class CancelarImpresion : public wxExpectModalBase<wxPrintDialogBase> {
protected:
    int OnInvoked(wxPrintDialogBase*) const override { return wxID_CANCEL; }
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
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirImpresora("Apagada"),
                  MensajeFallo("Apagada", wxID_YES), ElegirImpresora(impresoraPrueba()));
    EXPECT_TRUE(impreso);
    for (int i = 0; i < 200 && !algunTrabajoContiene(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(algunTrabajoContiene(marca));
}

TEST(Recibos, PrintingToAFileSaysTheReceiptWasNotPrintedAndOffersThePrinterAgain) {
    const std::string marca = "ARCHIVO-" + std::to_string(getpid());
    bool impreso = true;
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirArchivo(), MensajeSinImpresora(wxID_NO));
    EXPECT_FALSE(impreso);
    EXPECT_FALSE(wxFileExists("output.pdf"));
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, marca), ElegirArchivo(), MensajeSinImpresora(wxID_YES),
                  ElegirImpresora(impresoraPrueba()));
    EXPECT_TRUE(impreso);
    for (int i = 0; i < 200 && !algunTrabajoContiene(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(algunTrabajoContiene(marca));
}

TEST(Recibos, ATellerWhoGivesUpAfterAFailureGetsFalse) {
    bool impreso = true;
    wxTEST_DIALOG(impreso = imprimirRecibo(nullptr, "nada"), ElegirImpresora("Apagada"), MensajeFallo("Apagada", wxID_NO));
    EXPECT_FALSE(impreso);
}

}  // namespace
