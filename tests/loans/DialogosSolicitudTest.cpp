// The application dialogs under Xvfb against the server: the group application saved from its
// grid (members with an amount keyed under the application's key), the authorisation a user
// without module 505 cannot choose, and the individual application's client lookup and a loan
// that is gone.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <memory>

#include "Caches.h"
#include "dlgPrestamo.h"
#include "dlgPrestamoGrupal.h"

namespace {

using prueba::admin;
using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

void cargaCatalogos() {
    for (void (*cargar)() : {loadGrupos, loadProductoas, loadEstatusPrestamo, loadFinalidades, loadCondicionesPago,
                             loadTiposIntegrante, loadTiposGarantia, loadUsuarios})
        cargar();
}

class DialogosSolicitudTest : public ::testing::Test {
protected:
    // The loans a test saved go before its operator does.
    ~DialogosSolicitudTest() override {
        for (const std::string& n : solicitudes) admin("DELETE FROM centro.prestamo WHERE nosolicitud = " + n);
        sesion.reset();
    }
    void abre(const char* etiqueta, std::initializer_list<int> modulos) {
        sesion = std::make_unique<prueba::SesionAdmin>(etiqueta, modulos);
        cargaCatalogos();
    }
    std::unique_ptr<prueba::SesionAdmin> sesion;
    std::vector<std::string> solicitudes;
};

wxString estatus(int id) { return fromLatin1(gMapEstatusPrestamo[id].descripcion); }

// A new group application of the third demo group with its terms filled in.
void llenaGrupal(dlgPrestamoGrupal& d) {
    const std::string grupo = admin("SELECT nombre FROM centro.grupo ORDER BY id OFFSET 2 LIMIT 1");
    eligeTexto(d.grupo, wxString::FromUTF8(grupo));
    ASSERT_GE(d.gridIntegrantes->GetNumberRows(), 3);
    eligeTexto(d.producto, "CREDITO GRUPAL SOLIDARIO");
    elige(d.promotor, 0);
    elige(d.gestor, 0);
    elige(d.condicionPago, 0);
    d.noAmortizaciones->SetValue("12");
    d.periodoDias->SetValue("7");
}

TEST_F(DialogosSolicitudTest, AGroupApplicationAuthorisedInTheDialogKeysTheMembersWithAnAmount) {
    abre("DSG", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    EXPECT_EQ(d.estatus->GetCount(), 2u) << "a new application is captured or authorised";
    eligeTexto(d.estatus, estatus(2));
    const wxString referencia = d.referencia->GetValue();
    EXPECT_FALSE(referencia.empty());
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    d.gridIntegrantes->SetCellValue(2, dlgPrestamoGrupal::kColMonto, "500");
    d.gridArticulos->SetCellValue(0, 4, L"ESTUFA \"MABE\" 'SEMINUEVA'");
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), prueba::exito());
    const std::string n = d.noSolicitud->GetValue().utf8_string();
    solicitudes.push_back(n);
    const std::string r = d.referencia->GetValue().utf8_string();
    EXPECT_EQ(admin("SELECT string_agg(clave || ' ' || monto || ' ' || articulo, ',' ORDER BY clave) FROM centro.prestamo "
                    "WHERE nosolicitud = " + n),
              r + "-1 1000.00 ESTUFA \"MABE\" 'SEMINUEVA'," + r + "-3 500.00 ");
    EXPECT_EQ(admin("SELECT string_agg(DISTINCT estatus::text, ',') FROM centro.prestamo WHERE nosolicitud = " + n), "2");
}

TEST_F(DialogosSolicitudTest, DecliningTheQuestionClosesWithoutSavingAnyMember) {
    abre("DSD", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    const std::string antes = admin("SELECT count(*) FROM centro.prestamo");
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_EQ(admin("SELECT count(*) FROM centro.prestamo"), antes);
}

TEST_F(DialogosSolicitudTest, WithoutModule505TheAuthorisationIsRefusedAndTheStatusShownIsTheOneKept) {
    abre("DSN", {501});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    wxTEST_DIALOG(eligeTexto(d.estatus, estatus(2)), prueba::error(L"No tiene acceso a la opción !!!"));
    EXPECT_EQ(d.prestamo.estatus, 1);
    EXPECT_EQ(d.estatus->GetValue(), estatus(1));
    EXPECT_TRUE(d.referencia->GetValue().empty());
}

TEST_F(DialogosSolicitudTest, AKeyNoClientHasLeavesTheApplicationWithoutClient) {
    abre("DSI", {501});
    dlgPrestamo d(nullptr, -1);
    d.clave->ChangeValue("CEN000012");
    herramienta(&d, dlgPrestamo::kIdBuscar);
    EXPECT_EQ(d.clienteID, 12);
    d.clave->ChangeValue("NADIE");
    herramienta(&d, dlgPrestamo::kIdBuscar);
    EXPECT_EQ(d.nombre->GetValue(), "NO ENCONTRADO");
    EXPECT_EQ(d.clienteID, 0) << "the previous client is not kept";
}

TEST_F(DialogosSolicitudTest, ALoanThatIsGoneOpensAsANewApplicationWithEmptyLists) {
    abre("DSV", {501});
    // The lists hold a loaded loan's guarantors and collateral.
    Prestamo otro;
    otro.prestamoid = std::stoi(admin("SELECT min(prestamoid) FROM centro.aval"));
    otro.Select();
    ASSERT_FALSE(gMapAvales.empty());
    const int ido = std::stoi(admin("SELECT max(prestamoid) + 1000 FROM centro.prestamo"));
    dlgPrestamo d(nullptr, ido);
    EXPECT_TRUE(d.prestamo.isNew);
    EXPECT_EQ(d.prestamo.prestamoid, ido);
    EXPECT_TRUE(gMapAvales.empty());
    EXPECT_TRUE(gMapGarantias.empty());
}

}  // namespace
