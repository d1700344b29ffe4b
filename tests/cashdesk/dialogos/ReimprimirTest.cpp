// The reprint through the test queue of scripts/test: what the printer receives for a folio is
// the receipt the server composes, in Windows-1252 with its NUL; a folio nobody registered says so
// and asks for no printer; a receipt without a row asks for none either.
#include "PruebaAdmin.h"

#include <dirent.h>
#include <wx/printdlg.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "dlgReimprimir.h"

namespace {

using prueba::herramienta;

class ElegirImpresora : public wxExpectModalBase<wxPrintDialogBase> {
protected:
    int OnInvoked(wxPrintDialogBase* dlg) const override {
        dlg->GetPrintDialogData().GetPrintData().SetPrinterName(wxString::FromUTF8(prueba::env("ZAFRE_IMPRESORA")));
        return wxID_OK;
    }
};

std::set<std::string> trabajos() {
    std::set<std::string> v;
    if (DIR* d = opendir(prueba::env("ZAFRE_RECIBOS_DIR").c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("trabajo-", 0) == 0) v.insert(e->d_name);
        closedir(d);
    }
    return v;
}

// The bytes of the jobs that went through after `antes` (waiting for them a while).
std::vector<std::string> nuevosTrabajos(const std::set<std::string>& antes, size_t cuantos) {
    std::vector<std::string> nuevos;
    for (int i = 0; i < 200; ++i) {
        nuevos.clear();
        for (const auto& t : trabajos())
            if (!antes.count(t)) nuevos.push_back(t);
        if (nuevos.size() >= cuantos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> bytes;
    for (const auto& t : nuevos) {
        std::ifstream f(prueba::env("ZAFRE_RECIBOS_DIR") + "/" + t, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        bytes.push_back(s.str());
    }
    return bytes;
}

class ReimprimirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folio of the test's teller: a deposit of 950.00 into an account of its own, with a quote
        // in its concept.
        contrato = prueba::admin(
            "SET search_path = public, centro; SELECT icontrato(1, 'ADM', 'AA', 0, 2, 'ADM', 0, 0, current_date::text, "
            "current_date::text, 0, 2, 0, current_date::text, 0, 0, 0, 1)");
        ejecutar("BEGIN;");
        folio = ejecutar("SELECT utransaccionid(1);").value(0, 0);
        ejecutar("COMMIT;");
        ejecutar("BEGIN;");
        ejecutar("SELECT fdeposito(" + folio + ", 2, 0, " + contrato + ", '" + gSerieUsuario +
                 "', current_date::text, 'AA', 950, 950, 'PAGO DE O''HARA');");
        ejecutar("SELECT itabulacion(1, 1, 1, 1000, 1000, '', '', '', " + folio + ");");
        ejecutar("SELECT itabulacion(1, 5, -1, 50, -50, '', '', '', " + folio + ");");
        ejecutar("COMMIT;");
    }
    void TearDown() override {
        prueba::admin("SET search_path = public, centro; SET client_min_messages = warning;"
                      "CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio = " + folio + ";"
                      "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
                      "DELETE FROM tabulacion WHERE transaccion = " + folio + ";"
                      "DELETE FROM movimiento WHERE folio = " + folio + ";"
                      "DELETE FROM foliocaja WHERE folio = " + folio + ";"
                      "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);"
                      "DELETE FROM contrato WHERE contratoid = " + contrato + ";");
    }

    prueba::SesionAdmin sesion{"RI", {301, 312}};
    std::string contrato, folio;
};

TEST_F(ReimprimirTest, TheReprintSendsTheReceiptTheServerComposesInWindows1252) {
    const std::string recibo = prueba::admin("SET search_path = public, centro; SELECT r FROM rfoliot(" + folio + ", '" +
                                             gSerieUsuario + "') r");
    ASSERT_NE(recibo.find("PAGO DE O'HARA"), std::string::npos) << recibo;
    const wxString texto = wxString::FromUTF8(recibo);
    const wxCharBuffer esperado = texto.mb_str(wxCSConv("CP1252"));
    const auto antes = trabajos();
    {
        dlgReimprimir d(nullptr);
        EXPECT_EQ(d.GetTitle(), L"Reimpresión");
        EXPECT_EQ(d.serie->GetValue(), wxString(gSerieUsuario));
        PermitirModal permitir(d);
        d.CallAfter([&] {
            d.folio->ChangeValue(folio + "ab");
            wxTEST_DIALOG(herramienta(&d, dlgReimprimir::kIdImprimir), ElegirImpresora());
            // Another series finds no folio: the message, and no printer asked for.
            d.serie->ChangeValue("X'Z");
            wxTEST_DIALOG(herramienta(&d, dlgReimprimir::kIdImprimir),
                          prueba::error("No existe el folio, Verifique !!!"));
            EXPECT_TRUE(d.IsModal()) << "the dialog stays open for another reprint";
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    const auto nuevos = nuevosTrabajos(antes, 1);
    ASSERT_EQ(nuevos.size(), 1u) << "one receipt for a folio of deposits";
    EXPECT_EQ(nuevos[0], std::string(esperado.data()) + '\0');
}

}  // namespace
