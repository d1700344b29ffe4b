// The authorisation dialogs against the real server: a supervisor grants an authorisation and is
// shown its key; a teller types it into the prompt, which accepts an unused key only (a spent one,
// as the demo's rebates left, is refused). A loan key that no loan has is refused, and quotes
// travel as text.
#include "PruebaCaja.h"

#include "dlgAutorizacion.h"
#include "dlgPideAutorizacion.h"

namespace {

using prueba::herramienta;

using caja_prueba::ExpectClave;

class AutorizacionDialogosTest : public ::testing::Test {
protected:
    void TearDown() override {
        prueba::admin("DELETE FROM centro.autorizacion WHERE serie = '" + sesion.operador.serie + "'");
    }
    // Fills and saves the grant dialog; true when it closed.
    bool otorga(const wxString& prestamo, const wxString& motivo, std::function<void(dlgAutorizacion&)> mensajes) {
        bool cerrado = false;
        dlgAutorizacion d(nullptr, -1);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            d.prestamo->ChangeValue(prestamo);
            d.motivo->ChangeValue(motivo);
            d.interesNormal->ChangeValue("1,250.506");
            d.permiteRetiro->SetValue(true);
            mensajes(d);
            cerrado = !d.IsModal();
            if (!cerrado) d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
        return cerrado;
    }
    std::string guardadas() const {
        return prueba::admin("SELECT count(*) FROM centro.autorizacion WHERE serie = '" + sesion.operador.serie + "'");
    }

    prueba::SesionAdmin sesion{"AU", {301, 312, 316}};
};

TEST_F(AutorizacionDialogosTest, AGrantedKeyIsAcceptedByThePromptAndASpentOneIsNot) {
    wxString clave;
    EXPECT_TRUE(otorga("", "retiro de o'hara y un m", [&](dlgAutorizacion& d) {
        wxTEST_DIALOG(herramienta(&d, dlgAutorizacion::kIdGuardar),
                      prueba::registrar(), ExpectClave(&clave));
    }));
    ASSERT_FALSE(clave.empty());
    EXPECT_EQ(prueba::admin("SELECT prestamoid || '|' || motivo || '|' || interesnormal || '|' || permiteretiro || '|' || "
                            "estatus FROM centro.autorizacion WHERE clave = '" + clave.ToStdString() + "'"),
              "0|RETIRO DE O'HARA Y UN M|1250.51|1|0")
        << "the reason upper-cased, its quote as typed";

    // The prompt: the key as granted gives its id.
    {
        dlgPideAutorizacion p(nullptr);
        EXPECT_EQ(gAutorizacionID, 0);
        PermitirModal permitir(p);
        p.CallAfter([&] {
            p.clave->ChangeValue(clave);
            herramienta(&p, dlgPideAutorizacion::kIdGuardar);
            if (p.IsModal()) p.EndModal(wxID_CANCEL);
        });
        p.ShowModal();
    }
    EXPECT_EQ(std::to_string(gAutorizacionID),
              prueba::admin("SELECT autorizacionid FROM centro.autorizacion WHERE clave = '" + clave.ToStdString() + "'"));

    // A key already spent (a rebate of the demo's payment history) and one no authorisation has.
    const wxString usada = prueba::admin("SELECT min(clave) FROM centro.autorizacion WHERE estatus = 1");
    ASSERT_FALSE(usada.empty());
    for (const wxString& tecleada : {usada, wxString("X'Y")}) {
        dlgPideAutorizacion p(nullptr);
        PermitirModal permitir(p);
        bool abierto = false;
        p.CallAfter([&] {
            p.clave->ChangeValue(tecleada);
            wxTEST_DIALOG(herramienta(&p, dlgPideAutorizacion::kIdGuardar),
                          prueba::error(L"No existe clave de autorización, Verifique !!!"));
            abierto = p.IsModal();
            if (abierto) p.EndModal(wxID_CANCEL);
        });
        p.ShowModal();
        EXPECT_TRUE(abierto) << tecleada;
        EXPECT_EQ(gAutorizacionID, 0) << tecleada;
    }
}

TEST_F(AutorizacionDialogosTest, ALoanKeyNoLoanHasIsRefusedAndNothingIsStored) {
    EXPECT_FALSE(otorga("no'existe-1", "BONIFICACION", [&](dlgAutorizacion& d) {
        wxTEST_DIALOG(herramienta(&d, dlgAutorizacion::kIdGuardar),
                      prueba::error(L"No existe el préstamo NO'EXISTE-1, Verifique !!!"));
    }));
    EXPECT_EQ(guardadas(), "0");
}

TEST_F(AutorizacionDialogosTest, AnEmptyReasonIsRefused) {
    EXPECT_FALSE(otorga("", "", [&](dlgAutorizacion& d) {
        wxTEST_DIALOG(herramienta(&d, dlgAutorizacion::kIdGuardar),
                      prueba::error("No ha especificado el motivo"));
    }));
    EXPECT_EQ(guardadas(), "0");
}

}  // namespace
