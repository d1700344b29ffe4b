// The reprint through the test queue of scripts/test: what the printer receives for a folio is
// the receipt the server composes, in Windows-1252 with its NUL; a folio nobody registered says so
// and asks for no printer; a receipt without a row asks for none either.
#include "PruebaCaja.h"

#include "dlgReimprimir.h"

namespace {

using namespace caja_prueba;
using prueba::herramienta;

class ReimprimirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folio of the test's teller: a deposit of 950.00 into an account of its own, with a quote
        // in its concept.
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
    prueba::SesionAdmin sesion{"RI", {301, 312}};
    Cuenta cuenta{2};
    const std::string& contrato = cuenta.id;
    std::string folio;
};

TEST_F(ReimprimirTest, TheReprintSendsTheReceiptTheServerComposesInWindows1252) {
    const std::string esperado = bytesDelRecibo("rfoliot", folio, gSerieUsuario);
    ASSERT_NE(esperado.find("PAGO DE O'HARA"), std::string::npos) << esperado;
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
    EXPECT_EQ(nuevos[0], esperado);
}

}  // namespace
