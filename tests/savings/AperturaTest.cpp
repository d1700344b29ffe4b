// Account opening, the contract editor and the beneficiary editor against the real server: new
// savings and investment contracts with their defaults and beneficiaries, a refused save that
// leaves nothing written, the fields of a contract no longer pending, the beneficiary rows after
// a deletion, a lookup that finds nobody, and the promissory note through real pdftk.
#include "PruebaAhorro.h"

#include <wx/datectrl.h>

#include <filesystem>

#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "ConduceAhorro.h"
#include "dlgApertura.h"
#include "dlgBeneficiario.h"
#include "dlgContrato.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;
using prueba::sqlCentro;

// Literals here are UTF-8 bytes. wxString's plain narrow conversion follows the current locale and
// could spoil the accents in names such as NÚÑEZ.
wxString u8(const std::string& t) { return wxString::FromUTF8(t); }

// The name the promoter selector shows for a demo promoter.
wxString nombreDe(const std::string& serie) {
    // Looked up with find, so an unknown serie gives an empty string and adds no entry to the
    // shared user map.
    auto it = gMapUsuarios.find(serie);
    return it == gMapUsuarios.end() ? wxString() : fromLatin1(it->second.nombre);
}

Fecha hoy() {
    // wxDateTime counts months from 0 and Fecha from 1, hence the +1: March arrives as 2 and is
    // passed as 3.
    const wxDateTime d = wxDateTime::Today();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

using prueba::agregaBeneficiario;

// A client of the test's own, with a key, in the demo branch; removed with its contracts.
class AperturaTest : public ::testing::Test {
protected:
    // The process id in the key keeps test processes running at the same time from colliding on
    // one client. RETURNING id gives the number that the contracts, the checks and TearDown then
    // use.
    void SetUp() override {
        clave = "TQA" + std::to_string(getpid());
        clienteID = std::stol(sqlCentro(
            "INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, "
            "nombre, paterno, materno, razonsocial, calle, noexterior) VALUES (1, 'PR1', 1, 1, 1, 1, 2, '" + clave +
            "', 'MARÍA JOSÉ', 'NÚÑEZ', 'ÁVILA', '', 'MORELOS', '5') RETURNING id"));
    }
    // Contracts go before the client whose id they carry. This also runs when an ASSERT has ended
    // the test early, so a failed test still removes its rows.
    void TearDown() override {
        sqlCentro("DELETE FROM contrato WHERE clienteid = " + std::to_string(clienteID) +
                  "; DELETE FROM cliente WHERE id = " + std::to_string(clienteID));
    }
    // A contract written as the editor would, pending its deposit (PAG) or active (AA).
    long contrato(const std::string& producto, double monto) {
        // The product decides four arguments at once. "PAG" matures 90 days from today and gets
        // status 4, pending its deposit; another product matures today and gets status 1, active.
        // The rate is 6.5 for both.
        const bool inversion = producto == "PAG";
        return std::stol(sqlCentro("SELECT icontrato(1, 'PR1', '" + producto + "', 0, " + std::to_string(clienteID) +
                                   ", 'PR1', 0, 0, current_date::text, (current_date + " + (inversion ? "90" : "0") +
                                   ")::text, " + std::to_string(monto) + ", 6.5, " + (inversion ? "1" : "0") +
                                   ", current_date::text, 0, 0, 0, " + (inversion ? "4" : "1") + ")"));
    }
    // Surname and relationship are fixed and the second surname is empty. The grid text "TERCERO
    // GIL " and the "ANA GIL (HIJO) 100.00 %" expected in the note depend on these values.
    void beneficiario(long contrato, const std::string& nombre, int porcentaje) {
        sqlCentro("INSERT INTO beneficiario (contratoid, nombre, paterno, materno, porcentaje, parentesco) VALUES (" +
                  std::to_string(contrato) + ", '" + nombre + "', 'GIL', '', " + std::to_string(porcentaje) + ", 'HIJO')");
    }
    std::string cuenta(const std::string& sql) { return sqlCentro(sql); }

    // As a member, the session is opened before SetUp runs and closed only after TearDown has
    // finished.
    prueba::SesionAhorro sesion{"AP", {204}};
    std::string clave;
    long clienteID = 0;
};

TEST(AperturaDemoTest, ADemoClientGetsASavingsAccountWithTwoBeneficiariesAndAnInvestmentWithTheProductsTerms) {
    prueba::SesionAhorro sesion("AD", {204});
    // The client is picked by its properties, not by a fixed key, and ORDER BY id makes the choice
    // repeatable on the same data. With no match the result is empty and the assertion below ends
    // the test.
    const std::string clave = sqlCentro(
        "SELECT clave FROM cliente WHERE estatus = 2 AND tipopersona <> 2 AND btrim(clave) <> '' ORDER BY id LIMIT 1");
    ASSERT_FALSE(clave.empty());
    const std::string serie = trimRightCopy(sesion.operador.serie);
    // The demo client stays in the database, so only the contracts entered by this session's
    // operator are deleted. A destructor does it because a failed ASSERT returns from the middle
    // of the test. Being declared after the session, it runs while the session is still open.
    struct Limpieza {
        std::string serie;
        ~Limpieza() { sqlCentro("DELETE FROM contrato WHERE usuario = '" + serie + "'"); }
    } limpieza{serie};

    dlgApertura apertura(nullptr);
    EXPECT_EQ(apertura.GetTitle(), "Apertura de Cuentas");
    // The key is typed in lower case and must still find the client. ChangeValue sends no text
    // event, so the search happens only when the tool is pressed.
    apertura.clave->ChangeValue(u8(clave).Lower());
    herramienta(&apertura, dlgApertura::kIdBuscar);
    ASSERT_GT(apertura.clienteID, 0);
    EXPECT_NE(apertura.nombre->GetValue(), "NO ENCONTRADO");
    const int antes = std::stoi(sqlCentro("SELECT count(*) FROM contrato WHERE clienteid = " +
                                          std::to_string(apertura.clienteID)));
    // The grid keeps at least ten rows: a client with 3 contracts shows 10, one with 14 shows 14.
    EXPECT_EQ(apertura.grid->GetNumberRows(), std::max(10, antes));

    // A savings account: only the contract date is open, the status is ACTIVO.
    Contrato nuevo;
    nuevo.Clear();
    {
        // Other tests may open contracts meanwhile: the number shown is the branch's next one at
        // some moment while the editor opened.
        const int siguienteAntes = std::stoi(sqlCentro("SELECT max(nocontrato) + 1 FROM contrato"));
        // Contract id 0 asks the editor for a new contract; the later tests pass a real id to open
        // an existing one.
        dlgContrato d(&apertura, apertura.clienteID, 0, nuevo);
        const int siguienteDespues = std::stoi(sqlCentro("SELECT max(nocontrato) + 1 FROM contrato"));
        EXPECT_EQ(d.GetTitle(), "Apertura");
        EXPECT_TRUE(d.producto->IsEnabled());
        EXPECT_FALSE(d.fecha->IsEnabled()) << "before a product is chosen";
        EXPECT_FALSE(d.noContrato->IsEnabled());
        // With 120 as the highest number before and one contract added by another test meanwhile,
        // the bounds are 121 and 122, and either is accepted.
        EXPECT_GE(std::stoi(d.noContrato->GetValue().ToStdString()), siguienteAntes);
        EXPECT_LE(std::stoi(d.noContrato->GetValue().ToStdString()), siguienteDespues);
        prueba::eligeTexto(d.promotor, nombreDe("PR1"));
        prueba::eligeTexto(d.producto, "AA AHORRO A LA VISTA");
        EXPECT_TRUE(d.fecha->IsEnabled());
        EXPECT_FALSE(d.monto->IsEnabled());
        EXPECT_FALSE(d.estatus->IsEnabled());
        EXPECT_EQ(d.estatus->GetValue(), "ACTIVO");
        // The shares add up to 60 + 40 = 100, the most the server accepts for one contract.
        agregaBeneficiario(d, "ANA", "LÓPEZ", "60", "HIJA");
        agregaBeneficiario(d, "LUIS", "LÓPEZ", "40", "HIJO");
        EXPECT_EQ(prueba::columna(d.grid, 0), (std::vector<std::string>{"1", "2"}));
        // The space at the end is the separator before the second surname, which is empty here.
        EXPECT_EQ(d.grid->GetCellValue(0, 1), u8("ANA LÓPEZ "));
        EXPECT_EQ(d.grid->GetCellValue(1, 2), "40.00");
        // wxTEST_DIALOG answers the modal dialogs opened by the save, in the order listed. A
        // dialog that is not listed, or a listed one that does not appear, fails the test.
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    }
    // Ordering by beneficiarioid makes the joined text follow the order of insertion; without it
    // string_agg could return the two names either way round. The status 1 stored here is the one
    // the editor shows as ACTIVO.
    EXPECT_EQ(sqlCentro("SELECT c.producto || '|' || c.estatus || '|' || c.promotor || '|' || string_agg(b.nombre || ' ' || "
                        "b.porcentaje, ',' ORDER BY b.beneficiarioid) FROM contrato c JOIN beneficiario b USING (contratoid) "
                        "WHERE c.usuario = '" + serie + "' GROUP BY c.contratoid"),
              "AA|1|PR1|ANA 60.00,LUIS 40.00");

    // An investment: maturity and rate from the product, pending its deposit.
    {
        dlgContrato d(&apertura, apertura.clienteID, 0, nuevo);
        // Beneficiaries are held in the global gMapBeneficiarios, which outlives an editor, so ANA
        // and LUIS would show up here if opening a new contract did not drop them.
        EXPECT_EQ(d.grid->GetCellValue(0, 0), "") << "a new contract starts without the beneficiaries of the last one";
        prueba::eligeTexto(d.promotor, nombreDe("PR1"));
        prueba::eligeTexto(d.producto, "PAG PAGARE A PLAZO FIJO");
        // The expected date comes from the product's own default term. The query after the save
        // then pins that term to 90 days.
        const Fecha vence = hoy().AddDays(gMapProductop["PAG"].plazoDefault);
        const wxDateTime v = d.vencimiento->GetValue();
        EXPECT_EQ(Fecha(v.GetYear(), static_cast<int>(v.GetMonth()) + 1, v.GetDay()), vence);
        EXPECT_EQ(d.tasa->GetValue(), "6.50");
        EXPECT_EQ(d.estatus->GetValue(), "PENDIENTE DE DEPOSITO");
        EXPECT_TRUE(d.monto->IsEnabled());
        EXPECT_TRUE(d.vencimiento->IsEnabled());
        // Typed with a thousands separator as a user would; the 5000.00 read back below shows that
        // the separator is removed before storing.
        d.monto->ChangeValue("5,000.00");
        agregaBeneficiario(d, "ANA", "LÓPEZ", "100", "HIJA");
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    }
    // Subtracting two dates in PostgreSQL gives whole days, so the last value is the term. The 4
    // is the stored form of PENDIENTE DE DEPOSITO.
    EXPECT_EQ(sqlCentro("SELECT estatus || '|' || monto || '|' || tasa || '|' || (vencimiento - fecha) FROM contrato "
                        "WHERE usuario = '" + serie + "' AND producto = 'PAG'"),
              "4|5000.00|6.5000|90");

    // The list shows both; the investment's "Saldo" is what the cash desk must collect.
    herramienta(&apertura, dlgApertura::kIdBuscar);
    const std::string numero = sqlCentro("SELECT nocontrato FROM contrato WHERE usuario = '" + serie + "' AND producto = 'PAG'");
    // The row is found by contract number because the client may have older contracts in the list.
    // The assertion after it stops the test before a negative row reaches the grid.
    const int r = prueba::filaCon(apertura.grid, 2, u8(numero));
    ASSERT_GE(r, 0);
    EXPECT_EQ(apertura.grid->GetCellValue(r, 1), "PAG");
    EXPECT_EQ(apertura.grid->GetCellValue(r, 5), "5000.00");
    EXPECT_EQ(apertura.grid->GetCellValue(r, 6), "PENDIENTE DE DEPOSITO");
    EXPECT_EQ(apertura.grid->GetCellValue(r, 3), fromLatin1(hoy().texto()));
}

TEST_F(AperturaTest, ABeneficiaryTheServerRefusesLeavesNeitherContractNorBeneficiaries) {
    // Each case breaks one rule only. In the first, 60 + 50 = 110 goes over 100 although both
    // relationships are given; in the second, 60 + 40 = 100 is allowed and only the empty
    // relationship is refused.
    const struct {
        const char* caso;
        const char* segundo;   // share of the second beneficiary
        const char* parentesco;
        const char* mensaje;
    } casos[] = {
        {"shares above 100, refused when the transaction commits", "50", "HIJO",
         "Los porcentajes de los beneficiarios suman más de 100"},
        {"a beneficiary without relationship", "40", "", "No ha especificado el parentesco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Contrato nuevo;
        nuevo.Clear();
        dlgContrato d(nullptr, clienteID, 0, nuevo);
        prueba::eligeTexto(d.promotor, nombreDe("PR1"));
        prueba::eligeTexto(d.producto, "AA AHORRO A LA VISTA");
        agregaBeneficiario(d, "ANA", "GIL", "60", "HIJA");
        agregaBeneficiario(d, "LUIS", "GIL", c.segundo, c.parentesco);
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar(), prueba::error(u8(c.mensaje)));
        // The fixture's client starts without contracts, so any count but 0 means that the refused
        // save left its contract behind.
        EXPECT_EQ(cuenta("SELECT count(*) FROM contrato WHERE clienteid = " + std::to_string(clienteID)), "0");
        EXPECT_EQ(cuenta("SELECT count(*) FROM beneficiario b JOIN contrato c USING (contratoid) WHERE c.clienteid = " +
                         std::to_string(clienteID)),
                  "0");
        EXPECT_EQ(gMapBeneficiarios.size(), 2u) << "the editor keeps what was typed";
    }
}

TEST_F(AperturaTest, AContractNoLongerPendingShowsEveryFieldDisabled) {
    const long activo = contrato("AA", 0);
    Contrato registro;
    registro.contratoid = activo;
    registro.Select();
    dlgContrato d(nullptr, clienteID, activo, registro);
    // The controls are of different classes, so the list holds them as wxWindow pointers. A
    // failure prints the id of the control that was left enabled.
    for (wxWindow* w : std::initializer_list<wxWindow*>{d.promotor, d.producto, d.noContrato, d.fecha, d.vencimiento,
                                                         d.monto, d.tasa, d.accion, d.cuentaEje, d.estatus})
        EXPECT_FALSE(w->IsEnabled()) << w->GetId();
    // An active contract offers no status to change to, so the list is empty while the control
    // still displays the current one.
    EXPECT_EQ(d.estatus->GetCount(), 0u);
    EXPECT_EQ(d.producto->GetValue(), "AA AHORRO A LA VISTA");
    EXPECT_EQ(d.estatus->GetValue(), "ACTIVO");

    // Pending its deposit, an investment may still change and be cancelled.
    const long pendiente = contrato("PAG", 2000);
    // The same record object is used again, so it is cleared first and nothing of the active
    // contract is carried into the pending one.
    registro.Clear();
    registro.contratoid = pendiente;
    registro.Select();
    dlgContrato p(nullptr, clienteID, pendiente, registro);
    for (wxWindow* w : std::initializer_list<wxWindow*>{p.producto, p.fecha, p.vencimiento, p.monto, p.tasa, p.estatus})
        EXPECT_TRUE(w->IsEnabled()) << w->GetId();
    // The count is asserted because asking for string 0 of an empty list is invalid. CANCELADO is
    // the single change offered, and it is stored as 3.
    ASSERT_EQ(p.estatus->GetCount(), 1u);
    EXPECT_EQ(p.estatus->GetString(0), "CANCELADO");
    EXPECT_EQ(p.monto->GetValue(), "2,000.00");
    prueba::elige(p.estatus, 0);
    wxTEST_DIALOG(herramienta(&p, dlgContrato::kIdGuardar), prueba::registrar());
    EXPECT_EQ(cuenta("SELECT estatus FROM contrato WHERE contratoid = " + std::to_string(pendiente)), "3");
}

TEST_F(AperturaTest, DeletingTheMiddleBeneficiaryRenumbersTheRowsAndEditOpensTheOneShown) {
    const long id = contrato("PAG", 3000);
    // 30 + 30 + 40 makes 100. Without SEGUNDO the total is 70, which leaves room to raise TERCERO
    // from 40 to 70 further down.
    beneficiario(id, "PRIMERO", 30);
    beneficiario(id, "SEGUNDO", 30);
    beneficiario(id, "TERCERO", 40);
    Contrato registro;
    registro.contratoid = id;
    registro.Select();
    dlgContrato d(nullptr, clienteID, id, registro);
    ASSERT_EQ(d.grid->GetNumberRows(), 3);

    // No row has been clicked yet, so editing has nothing to open and must say so.
    wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdEditarBeneficiario), prueba::error("Seleccione el registro"));
    prueba::clic(d.grid, 1);
    wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdEliminarBeneficiario),
                  prueba::ExpectMensaje("Eliminar Partida ?", "Pregunta", wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(prueba::columna(d.grid, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(d.grid->GetCellValue(1, 1), "TERCERO GIL ");
    // Row 1 belonged to SEGUNDO before the deletion. Opening TERCERO with its 40.00 shows that the
    // editor follows the rows as displayed and not their old positions.
    wxTEST_DIALOG(prueba::dobleClic(d.grid, 1), ExpectDialogo<dlgBeneficiario>([](dlgBeneficiario* b) {
                      EXPECT_EQ(b->nombre->GetValue(), "TERCERO");
                      EXPECT_EQ(b->porcentaje->GetValue(), "40.00");
                      b->porcentaje->ChangeValue("70");
                      herramienta(b, dlgBeneficiario::kIdGuardar);
                  }),
                  prueba::registrar());
    // The database is read only after the contract itself is saved. The result must show both the
    // deletion and the changed share, 30 + 70 = 100.
    wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    EXPECT_EQ(cuenta("SELECT string_agg(nombre || ' ' || porcentaje, ',' ORDER BY beneficiarioid) FROM beneficiario "
                     "WHERE contratoid = " + std::to_string(id)),
              "PRIMERO 30.00,TERCERO 70.00");
}

TEST_F(AperturaTest, AKeyThatFindsNobodyLeavesNoClientToOpenAnAccountFor) {
    // Gives the client one row in the list, so that the failed search later has something to
    // clear.
    contrato("AA", 0);
    dlgApertura apertura(nullptr);
    wxTEST_DIALOG(herramienta(&apertura, dlgApertura::kIdNuevo),
                  prueba::error("Debe seleccionar primeramente al cliente !!!"));
    wxTEST_DIALOG(herramienta(&apertura, dlgApertura::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    apertura.clave->ChangeValue(u8(clave));
    herramienta(&apertura, dlgApertura::kIdBuscar);
    EXPECT_EQ(apertura.clienteID, clienteID);
    // The dialog puts the surnames first, while the promissory note prints the given names first.
    EXPECT_EQ(apertura.nombre->GetValue(), u8("NÚÑEZ ÁVILA MARÍA JOSÉ"));
    EXPECT_EQ(apertura.grid->GetCellValue(0, 1), "AA");
    prueba::clic(apertura.grid, 0);
    EXPECT_GT(apertura.contratoID, 0);

    apertura.clave->ChangeValue("NO-EXISTE");
    herramienta(&apertura, dlgApertura::kIdBuscar);
    EXPECT_EQ(apertura.nombre->GetValue(), "NO ENCONTRADO");
    EXPECT_EQ(apertura.clienteID, 0);
    EXPECT_EQ(apertura.grid->GetCellValue(0, 1), "") << "the contracts of the client found before are gone";
    wxTEST_DIALOG(herramienta(&apertura, dlgApertura::kIdNuevo),
                  prueba::error("Debe seleccionar primeramente al cliente !!!"));
    // A contract was selected before the failed search. If its id were kept, this button would act
    // on a contract of a client no longer shown.
    wxTEST_DIALOG(herramienta(&apertura, dlgApertura::kIdContrato), prueba::error("Seleccione el registro"));

    // The key field takes what a key can hold, one character typed after another.
    apertura.clave->ChangeValue(wxString());
    // Thirty characters are more than the field accepts, so its length must stop at kLargoClave;
    // without the limit it would reach 30.
    for (int i = 0; i < 30; ++i) apertura.clave->AppendText("X");
    EXPECT_EQ(apertura.clave->GetValue().length(), static_cast<size_t>(dlgApertura::kLargoClave));
}

TEST_F(AperturaTest, ThePromissoryNoteIsFilledByPdftkWithTheClientNumberAndAmountInWords) {
    const long id = contrato("PAG", 5000);
    beneficiario(id, "ANA", 100);
    const std::string numero = cuenta("SELECT nocontrato FROM contrato WHERE contratoid = " + std::to_string(id));
    prueba::CarpetaTrabajo carpeta;
    // The template must be in the work folder before the button is pressed. The filled note gets
    // another name, pagaresofomf.pdf, so the template is not overwritten.
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/pagaresofom.pdf", carpeta.ruta() + "/pagaresofom.pdf");
    wxString abierto;
    // Stands in for the real viewer: it records which file would be opened and reports success.
    setAbridorArchivos([&](const wxString& f) {
        abierto = f;
        return true;
    });

    dlgApertura apertura(nullptr);
    apertura.clave->ChangeValue(u8(clave));
    herramienta(&apertura, dlgApertura::kIdBuscar);
    const int r = prueba::filaCon(apertura.grid, 2, u8(numero));
    ASSERT_GE(r, 0);
    prueba::clic(apertura.grid, r);
    herramienta(&apertura, dlgApertura::kIdContrato);
    // The lambda refers to the local variable abierto, so it is taken out of the global opener
    // before that variable goes away.
    setAbridorArchivos(nullptr);

    EXPECT_EQ(abierto, "pagaresofomf.pdf");
    ASSERT_TRUE(prueba::existe("pagaresofomf.pdf"));
    EXPECT_TRUE(prueba::pdfValido("pagaresofomf.pdf"));
    // Flattening merges the form fields into the page content, so the text extraction below can
    // read the values filled in.
    ASSERT_EQ(prueba::correr("pdftk pagaresofomf.pdf output plano.pdf flatten").codigo, 0);
    const std::string texto = prueba::textoPdf("plano.pdf");
    // The amount is checked twice, in figures and in words, since the two are written differently.
    // On a failure the whole extracted text is printed.
    for (const std::string& esperado : {std::string("MARÍA JOSÉ NÚÑEZ ÁVILA"), numero, std::string("$5,000.00"),
                                        std::string("CINCO MIL PESOS 00/100 M.N."), std::string("ANA GIL (HIJO) 100.00 %")})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << " en:\n" << texto;
}

}  // namespace
