// The loan key through the status choices of the application dialogs under Xvfb: an authorised
// loan (or group application) cancelled in the dialog is stored without its key, the key it gave
// up kept aside; an application whose key was emptied and then authorised again stores the key
// drawn last.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <memory>

#include "CamposPrestamo.h"
#include "Caches.h"
#include "ConducePrestamos.h"
#include "SelectorCache.h"
#include "dlgPrestamo.h"
#include "dlgPrestamoGrupal.h"

namespace {

using prueba::admin;
using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

// Checks what the server stores as a loan's key and as the key it gave up while its status is
// changed in the individual and group application dialogs. A test saves an application, chooses
// statuses in the same or a reopened dialog, saves again and reads the rows back with claves or a
// direct query. Application numbers saved are collected in solicitudes, which the destructor uses
// to delete the loans while the session's operator still exists. The catalogues have to be loaded
// first, because statuses are chosen by their description.
wxString estatus(int id) { return fromLatin1(gMapEstatusPrestamo[id].descripcion); }

class ClaveCanceladaTest : public ::testing::Test {
protected:
    prueba::CandadoSolicitudes candado;   // first made, last gone
    ClaveCanceladaTest() {
        prueba::cargaCatalogosPrestamo();
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    // The loans a test saved go before its operator does.
    ~ClaveCanceladaTest() override {
        for (const std::string& n : solicitudes) admin("DELETE FROM centro.prestamo WHERE nosolicitud = " + n);
        // Ended by hand after the deletes; left to the member's own destruction it would still
        // come later than this body, but before candado is released.
        sesion.reset();
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    // A new individual application of client 12 saved in a status; returns its loan id.
    int individual(int est) {
        dlgPrestamo d(nullptr, -1);
        // The lookup fills in the client and has to come before the save, as an application
        // belongs to a client.
        d.clave->ChangeValue("CEN000012");
        herramienta(&d, dlgPrestamo::kIdBuscar);
        eligeTexto(d.producto, textoDeClave(gMapProductoa, std::string("IND"), campos_prestamo::textoProducto));
        eligeTexto(d.estatus, estatus(est));
        for (wxOwnerDrawnComboBox* s : {d.promotor, d.gestor, d.finalidad, d.condicionPago}) elige(s, 0);
        d.monto->ChangeValue("5000");
        d.noAmortizaciones->SetValue("12");
        d.periodoDias->SetValue("14");
        wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
        // The number is read after the save, when it is the one really taken.
        solicitudes.push_back(d.noSolicitud->GetValue().utf8_string());
        return d.prestamo.prestamoid;
    }
    // Status, key and key given up of a loan, as stored.
    static std::string claves(const std::string& donde) {
        // Fields are joined with bars and loans with commas: status 5 with no key and a given-up
        // key K reads 5||K. A null in one of the three columns would drop that loan from the text,
        // so such a row shows up as missing.
        return admin("SELECT string_agg(estatus || '|' || clave || '|' || clavecancelada, ',' ORDER BY clave, "
                     "clavecancelada) FROM centro.prestamo WHERE " + donde);
    }
    static std::string clavesDe(int id) { return claves("prestamoid = " + std::to_string(id)); }

    // Held by pointer so that the destructor can end the session at a chosen moment.
    std::unique_ptr<prueba::SesionAdmin> sesion = std::make_unique<prueba::SesionAdmin>("DCC", std::initializer_list<int>{501, 505});
    std::vector<std::string> solicitudes;
};

TEST_F(ClaveCanceladaTest, AnAuthorisedLoanCancelledInTheDialogIsStoredWithoutItsKey) {
    // Saved directly as authorised, so the loan has a key from the start.
    const int id = individual(2);
    const std::string clave = admin("SELECT clave FROM centro.prestamo WHERE prestamoid = " + std::to_string(id));
    ASSERT_FALSE(clave.empty());

    dlgPrestamo d(nullptr, id);
    EXPECT_EQ(d.noPrestamo->GetValue().utf8_string(), clave);
    ASSERT_EQ(d.estatus->GetCount(), 1u) << "an authorised loan can only be cancelled";
    eligeTexto(d.estatus, estatus(5));
    EXPECT_EQ(d.noPrestamo->GetValue(), "") << "choosing cancelled empties the key";
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
    EXPECT_EQ(clavesDe(id), "5||" + clave) << "stored cancelled, without a key; the key given up kept aside";
    // Asks the server's own function for the next key of branch product IND, to see that the
    // cancelled loan's key is not handed out a second time.
    EXPECT_NE(admin("SET search_path = public, centro; SELECT fprestamosiguiente(1, 'IND')"), clave) << "the key given up is not drawn again";
}

TEST_F(ClaveCanceladaTest, AnApplicationWhoseKeyWasEmptiedAndAuthorisedAgainStoresTheKeyDrawnLast) {
    struct Caso {
        const char* caso;
        // The statuses chosen one after another in a single dialog, with no save between them.
        std::vector<int> elegidos;
        const char* esperado;   // status stored and whether it has a key
    };
    const Caso casos[] = {
        {"authorised, rejected, authorised again", {2, 7, 2}, "2 con clave"},
        {"authorised, then rejected", {2, 7}, "7 sin clave"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Saved as captured first, so the dialog below opens on a stored loan that has no key.
        const int id = individual(1);
        dlgPrestamo d(nullptr, id);
        for (int e : c.elegidos) {
            eligeTexto(d.estatus, estatus(e));
            // The key field has to be filled exactly while the status is 2, so it is compared
            // after each choice and not just at the end.
            EXPECT_EQ(d.noPrestamo->GetValue().empty(), e != 2) << "status " << e;
        }
        wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
        // Read after the save, to compare the field as the operator is left seeing it with the
        // stored row.
        const std::string mostrada = d.noPrestamo->GetValue().utf8_string();
        EXPECT_EQ(admin("SELECT estatus || CASE WHEN clave = '' THEN ' sin clave' ELSE ' con clave' END "
                        "FROM centro.prestamo WHERE prestamoid = " + std::to_string(id)),
                  c.esperado);
        EXPECT_EQ(admin("SELECT clave FROM centro.prestamo WHERE prestamoid = " + std::to_string(id)), mostrada)
            << "the key stored is the one the dialog showed last";
    }
}

TEST_F(ClaveCanceladaTest, AnAuthorisedGroupApplicationCancelledInTheDialogLeavesEveryMemberWithoutItsKey) {
    std::string n;
    {
        dlgPrestamoGrupal d(nullptr, -1);
        prueba::llenaGrupal(d);
        eligeTexto(d.estatus, estatus(2));
        // Rows 0 and 2 get an amount and row 1 none, so two loans are stored and the gap shows how
        // members are numbered.
        d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
        d.gridIntegrantes->SetCellValue(2, dlgPrestamoGrupal::kColMonto, "500");
        wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(),
                      prueba::ExpectDialogo<wxMessageDialog>());
        n = d.noSolicitud->GetValue().utf8_string();
        // Noted before the first assertion that could end the test, so the loans are deleted even
        // if it fails.
        solicitudes.push_back(n);
    }
    const std::string miembros = "nosolicitud = " + n;
    // A member's key is the application's key plus a dash and the member's number; the first nine
    // characters are the common part.
    const std::string referencia = admin("SELECT left(min(clave), 9) FROM centro.prestamo WHERE " + miembros);
    // The suffixes follow the grid rows, -1 for row 0 and -3 for row 2, without closing the gap of
    // row 1. The bar at the end is followed by an empty given-up key.
    ASSERT_EQ(claves(miembros), "2|" + referencia + "-1|,2|" + referencia + "-3|");

    // One member's loan id is enough to open the whole group application; here it is the lowest.
    dlgPrestamoGrupal d(nullptr, std::stoi(admin("SELECT min(prestamoid) FROM centro.prestamo WHERE " + miembros)));
    EXPECT_EQ(d.referencia->GetValue().utf8_string(), referencia);
    eligeTexto(d.estatus, estatus(5));
    EXPECT_EQ(d.referencia->GetValue(), "") << "choosing cancelled empties the application's key";
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), prueba::exito());
    // Both keys are now empty, so the order of the two loans comes from the second sort field, the
    // key given up.
    EXPECT_EQ(claves(miembros), "5||" + referencia + "-1,5||" + referencia + "-3")
        << "every member stored cancelled without a key, the key it gave up kept aside";
}

}  // namespace
