// One day of the demo branch through the real dialogs, role after role, each user holding only
// the modules of its role: the promoter files two clients and opens their contracts and loan
// applications, the manager authorises the loans, the teller serves the window, the accountant
// closes the month and reads its statements, and the areas are checked to agree on what each of
// them wrote. Everything the day made is removed at its end and the months it closed are open
// again as they were.
#include "../clients/PruebaClientes.h"
#include "../savings/PruebaAhorro.h"
#include "PruebaCaja.h"
#include "ReportesAdminPrueba.h"

#include <unistd.h>

#include <wx/image.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "CamposPrestamo.h"
#include "ConduceAhorro.h"
#include "ConducePrestamos.h"
#include "EligeFoto.h"
#include "ReglasCliente.h"
#include "SelectorCache.h"
#include "dlgApertura.h"
#include "dlgCliente.h"
#include "dlgClienteMoral.h"
#include "dlgConciliacion.h"
#include "dlgCorteCaja.h"
#include "dlgContrato.h"
#include "dlgPrestamo.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"
#include "dlgAutorizacion.h"
#include "dlgBalanceGeneralGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgCancelarFolio.h"
#include "dlgDepositoNormal.h"
#include "dlgDispercionGrupal.h"
#include "dlgDispercionIndividual.h"
#include "dlgEdoResultadosGrid.h"
#include "dlgInversion.h"
#include "dlgMoviBanco.h"
#include "dlgPeriodo.h"
#include "dlgPrestamoGrupal.h"
#include "dlgPoliza.h"
#include "dlgProcesaInv.h"
#include "dlgROPI.h"
#include "dlgROPR.h"
#include "RejillaPeriodos.h"

namespace {

using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

// Runs SQL outside the program's own session and returns the result as text, which is why the
// checks compare strings such as "2 true". Unqualified names are looked up in public first and
// then in centro. Callers treat an empty result as no row or no value, and assert on it before
// pasting it into another statement.
std::string centro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }
wxString u8(const std::string& t) { return wxString::FromUTF8(t); }

// A message box answered with OK, its text kept to be compared with what the server stored.
class GuardaMensaje : public wxExpectModalBase<wxMessageDialog, GuardaMensaje> {
public:
    explicit GuardaMensaje(wxString* texto) : texto_(texto) {}

protected:
    // OnInvoked is const, so the text leaves through the pointer given to the constructor. That
    // string belongs to the caller and must outlive the wxTEST_DIALOG that uses this object. It
    // serves for messages that carry a number assigned during the save, which cannot be written
    // down as an expectation beforehand.
    int OnInvoked(wxMessageDialog* dlg) const override {
        *texto_ = dlg->GetMessage();
        return wxID_OK;
    }

private:
    wxString* texto_;
};

// The fields of a filled form as pdftk reads them back, by name.
std::map<std::string, std::string> camposForma(const std::string& pdf) {
    std::map<std::string, std::string> campos;
    std::istringstream in(prueba::correr("pdftk '" + pdf + "' dump_data_fields_utf8").texto);
    std::string linea, nombre;
    // pdftk prints a field's name on a line before its value, so the last name seen is remembered
    // until the value arrives. A field without a FieldValue line gets no entry in the map, which
    // centavos() then reports as missing.
    while (std::getline(in, linea)) {
        if (linea.rfind("FieldName: ", 0) == 0)
            nombre = linea.substr(11);
        else if (linea.rfind("FieldValue: ", 0) == 0)
            campos[nombre] = linea.substr(12);
    }
    return campos;
}

// A statement form's amount (1,234.50 or -80.00) in cents; a missing or empty field fails.
long long centavos(const std::map<std::string, std::string>& campos, const std::string& campo) {
    const auto i = campos.find(campo);
    // Dropping the comma and the point turns an amount with two decimals into cents: "1,234.50"
    // becomes 123450 and "-80.00" becomes -8000. This holds only while the form writes exactly two
    // decimals; "80.5" would read as 805. Whole cents let the statements be compared exactly, with
    // no tolerance.
    std::string digitos;
    if (i != campos.end())
        for (char c : i->second)
            if (c != ',' && c != '.') digitos += c;
    // A function that returns a value cannot use ASSERT, so the failure is recorded and 0 is
    // returned. The check on the return line also keeps std::stoll from throwing on an empty text.
    EXPECT_FALSE(digitos.empty()) << "the form's field " << campo;
    return digitos.empty() ? 0 : std::stoll(digitos);
}

// The day is one test cut into steps, and this fixture carries what a step leaves for the next:
// ids, keys, folios and loan numbers. The same fields tell limpia() what to remove, and they stay
// empty or zero until their row has been written. A new step that writes rows must therefore
// record them here as soon as they exist, or they remain in the demo branch after the test.
class DiaSucursalTest : public ::testing::Test {
protected:
    // The day's files (the photo, every PDF and CSV) in a working folder of its own; what the
    // program would open is recorded instead.
    void SetUp() override {
        // The steps rely on this folder being the current directory: the photo is saved under a
        // bare name, and the layout files announced under wxGetCwd() are read back from
        // carpeta->ruta().
        carpeta = std::make_unique<prueba::CarpetaTrabajo>();
        carpeta->copiarLogo();
        gRazonSocial = l1("CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.");
        // Returning true tells the program that the file was opened, so it carries on as usual
        // without a viewer. The recorded names are relative, and revisaArchivos() puts the folder
        // in front of them. The lambda holds this fixture's pointer, so it has to be taken out
        // before the fixture is gone.
        setAbridorArchivos([this](const wxString& archivo) {
            abiertos.push_back(archivo.utf8_string());
            return true;
        });
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when a step stopped at an ASSERT, so everything here must
        // cope with a day that ended halfway. The order matters: the opener goes first because it
        // points into this object, the user logs out next, and the rows are deleted only after
        // that.
        setAbridorArchivos(nullptr);
        if (conectado) prueba::SesionAdmin::sale();
        conectado = false;
        // These maps and the counter are globals that the dialogs read, so what the day loaded
        // would otherwise be seen by the next test in the same process.
        gMapClientes.clear();
        gNumClientes = 0;
        gMapAvales.clear();
        gMapGarantias.clear();
        limpia();
        // periodosAntes is filled when the closing of the month begins. If the day stopped earlier
        // no month was touched and there is nothing to compare. The comparison has to follow
        // limpia(), which opens the months again.
        if (!periodosAntes.empty()) {
            EXPECT_EQ(periodos(), periodosAntes) << "the branch's months as the day found them";
        }
        carpeta.reset();
    }

    // The next role's user logs in; the previous one has logged out.
    void entra(const prueba::Operador& op) {
        // Logging out depends on conectado, because the first role has no session before it. The
        // list is emptied between users so that it holds what was gathered in the current session
        // and nothing from the previous one.
        if (conectado) prueba::SesionAdmin::sale();
        enviadas.clear();
        prueba::SesionAdmin::entra(op, enviadas);
        conectado = true;
    }

    // The promoter (client files, account opening, loan applications) files an individual with his
    // photo and a legal person, both activated with a key, and opens the individual's savings
    // account and investment with their beneficiaries.
    void promotorAbreExpedientes();
    // The promoter captures an individual application with guarantors and collateral and a group
    // application; the manager authorises both (module 505 for the group).
    void solicitudesYAutorizacion();

    // The manager grants the keys the teller will need: a withdrawal from the guarantee account
    // and a rebate of 10.00 of normal interest on the individual loan.
    void otorgaAutorizaciones();
    // The teller's day: both disbursements, the deposits, the authorised withdrawal, the payment
    // with its rebate, the group payment, one folio cancelled; every receipt to the test queue.
    void cajero();
    // One registration at the window for a client: `llena` fills the cart, `paga` counts what was
    // received and paid (the net by transfer when none); every receipt named goes to the queue
    // and is the server's receipt of the folio. Returns the folio.
    std::string registra(int cliente, const std::function<void(dlgCaja&)>& llena, const std::vector<std::string>& recibos,
                         const std::function<void(dlgCaja&)>& paga = nullptr);

    // The investment reaches its maturity (its dates moved back 90 days, as time would) and the
    // savings officer settles it into the savings account.
    void liquidaInversion();

    // What every area wrote agrees: the cash count with the folios' counts and the cash account of
    // their vouchers, the balances with the movements, the instalments with the payments, every
    // folio with its balanced voucher and every number the teller drew accounted for.
    void concilia();
    // The accountant enters a manual voucher of today, writes a cheque and reconciles it, and reads
    // the month's trial balance.
    void contador();
    // The accountant closes the month through the periods dialog (the year's earlier months still
    // open first, in the order the close asks) and reads the closed month's balance sheet and
    // income statement through their dialogs: the sheet balances with the month's result, the
    // income statement's result is the sheet's result line, and both read the balances the close
    // kept, not the month's vouchers. The months closed are reopened when the day ends.
    void cierraMes();
    // The compliance officer runs the three operation reports of today and writes their layout
    // files: the relevant-operations file carries the deposit above the threshold.
    void prevencion();
    // Every PDF the day wrote passes qpdf --check and every CSV reads back.
    void revisaArchivos();

    void limpia();
    // Every month of the branch's books, whole, with the number of balances kept for them.
    std::string periodos() const {
        // Casting the whole row to text makes a change in any column show, including who opened or
        // closed the month and when. The rows are ordered by clave so that the same months always
        // give the same text, and the count of saldo rows shows whether balances kept by a close
        // were left behind.
        return centro("SELECT string_agg(p::text, ';' ORDER BY p.clave) || ' ' || (SELECT count(*) FROM saldo s JOIN periodo q "
                      "ON q.id = s.periodo WHERE q.sucursal = " + std::to_string(gSucursalID) + ") FROM periodo p WHERE "
                      "p.sucursal = " + std::to_string(gSucursalID));
    }

    // The users of the day, each with the modules of its role; they stay until what they wrote is gone.
    const prueba::Operador promotor{"DPR", {200, 204, 501}};
    // The manager holds module 505 and the promoter does not. The refusal tested on the group
    // application depends on that difference, so adding 505 to the promoter would break it.
    const prueba::Operador gerente{"DGE", {501, 505, 316}};
    const prueba::Operador cajera{"DCJ", {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 315}};
    const prueba::Operador inversiones{"DIN", {700}};
    const prueba::Operador contable{"DCO", {400, 401, 402, 403, 600, 601, 602, 603, 608, 609, 610, 614, 615, 619, 621, 637}};
    const prueba::Operador oficial{"DOC", {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}};
    // Tells whether a session is open, so that logging out is done once for each login, be it by
    // entra() or by TearDown.
    bool conectado = false;
    std::unique_ptr<prueba::CarpetaTrabajo> carpeta;
    std::vector<std::string> abiertos;
    std::vector<std::string> enviadas;
    // The process id makes the day's names differ between runs going on at the same time. It goes
    // into the client's surname, the photo's file name, the voucher concepts and the bank account,
    // and both the checks and the cleaning find their rows by it.
    const std::string marca = "D" + std::to_string(getpid());
    std::string foto;
    // Zero means not filed yet; limpia() skips a client whose id is still zero.
    int persona = 0, moral = 0;
    std::string clave;                  // the individual's key
    std::string ahorro, inversion, garantiaRP;   // contract ids
    std::string individual, grupal;     // application numbers
    std::string prestamoIndividual;     // loan id
    // Holds the loans of the group that have an amount above zero, in order of id. Later steps
    // take at(0) and at(1), so the group must keep its two funded members.
    std::vector<std::string> integrantes;   // the group's loan ids with an amount
    wxString llaveRetiro, llaveRebaja;      // the manager's keys
    std::string cajeroSerie;
    // registra() appends to this list. concilia() and limpia() paste it into SQL lists, so it must
    // hold plain numbers, with no empty entries.
    std::vector<std::string> folios;        // the teller's, in order
    std::string cancelado;                  // the folio cancelled
    std::string noCuenta, chequera;         // the day's checkbook
    std::string polizaManual;               // the accountant's voucher's concept
    std::string relevante;                  // the folio above the relevant-operation threshold
    bool tipoCambioPropio = false;          // today's exchange rate was put by the day
    // These three are taken before the first month is closed. The ids say which months to open
    // again, the saved rows restore their user and date columns, which opening a month would leave
    // different, and the full text proves at the end that nothing else changed.
    std::string periodosAbiertos;           // the ids of the months open before the close
    std::string comoEstaban;                // those months' opening rows, as SQL values
    std::string periodosAntes;              // periodos() before the close
    // The sum of the receipts found by every registration. At the end of the teller's day it must
    // equal the growth of the print queue since trabajosAntes, which reveals a job that no
    // registration accounted for.
    size_t recibosImpresos = 0;
    std::set<std::string> trabajosAntes;
};

void DiaSucursalTest::promotorAbreExpedientes() {
    entra(promotor);
    prueba::cargaCatalogosClientes();
    gMapClientes.clear();
    gNumClientes = 0;
    // Saving as JPEG needs its handler, and another test in the process may have added it already,
    // hence the search first. wxImage takes ownership of the handler, so it is not deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    {
        wxImage img(64, 48);
        img.SetRGB(wxRect(0, 0, 64, 48), 200, 80, 40);
        foto = "foto" + marca + ".jpg";
        ASSERT_TRUE(img.SaveFile(foto, wxBITMAP_TYPE_JPEG));
    }
    // The list is chosen by its text, but the text is looked up from key 2 of the catalogue. The
    // checks below expect that same 2 in the client's estatus column.
    const wxString activo = descripcionDe(gMapEstatusCliente, 2);

    // The individual: filed as an application, then his photo and the activation that gives his key.
    {
        dlgCliente d(nullptr, -1);
        eligeTexto(d.promotor, u8("JUAN CARLOS SÁNCHEZ NÚÑEZ"));
        eligeTexto(d.tipoPersona, u8("FÍSICA"));
        eligeTexto(d.estatus, "SOLICITUD");
        elige(d.ocupacion, 0);
        // The names are typed in lower case on purpose. The operations report is searched later
        // for "DÍAZ" followed by the mark, so the stored surname has to be in capitals, the
        // accented letter included.
        d.paterno->ChangeValue(u8("díaz ") + marca);
        d.materno->ChangeValue(u8("peña"));
        d.nombre->ChangeValue(u8("josé"));
        d.curp->ChangeValue("diap800101hmsrrn01");
        d.rfc->ChangeValue("diap800101");
        d.ife->ChangeValue("1234509876");
        prueba::fecha(d.fechaNacimiento, 1980, 1, 1);
        d.calle->ChangeValue("calle morelos");
        d.noExterior->ChangeValue("10");
        eligeTexto(d.estadoNacimiento, "MORELOS");
        elige(d.municipioNacimiento, 0);
        eligeTexto(d.estado, "MORELOS");
        eligeTexto(d.municipio, "CUERNAVACA");
        eligeTexto(d.colonia, "AHUATEPEC");
        elige(d.localidad, 0);
        elige(d.tipoCliente, 0);
        elige(d.motivoIngreso, 0);
        elige(d.medioEntero, 0);
        wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::registrar());
        // The id is read from the dialog after the save and kept in the fixture before the
        // assertion that follows the block, so a client that was filed is removed even if a later
        // step stops the day.
        persona = d.cliente.id;
    }
    ASSERT_GT(persona, 0);
    {
        // The dialog takes a position in the loaded clients, not an id, and -1 stood for a new
        // one. That is why the id is translated before the file is opened again.
        dlgCliente d(nullptr, prueba::posicionDeCliente(persona));
        wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdCapturarFoto), prueba::EligeArchivo(wxGetCwd() + "/" + u8(foto)));
        EXPECT_TRUE(d.bmpFoto->GetBitmap().IsOk());
        eligeTexto(d.estatus, activo);
        // The key is read once the active status is chosen and before saving. The query after the
        // block then proves that the key shown to the user is the one the server stored, together
        // with status 2.
        clave = d.clave->GetValue().utf8_string();
        wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::registrar());
    }
    EXPECT_EQ(centro("SELECT clave || ' ' || estatus FROM cliente WHERE id = " + std::to_string(persona)), clave + " 2");
    // The photo's row holds just the number of a PostgreSQL large object. Joining with
    // pg_largeobject_metadata counts the photo only if that object exists, so a row pointing to
    // nothing would give 0.
    EXPECT_EQ(centro("SELECT count(*) FROM foto f JOIN pg_largeobject_metadata m ON m.oid = f.objeto WHERE f.cliente = " +
                     std::to_string(persona)),
              "1");

    // The legal person.
    {
        dlgClienteMoral d(nullptr, -1);
        prueba::llenaMoral(d, marca);
        wxTEST_DIALOG(herramienta(&d, dlgClienteMoral::kIdGuardar), prueba::registrar());
        moral = d.cliente.id;
    }
    ASSERT_GT(moral, 0);
    {
        // The legal person follows the same two steps as the individual: filed first, then opened
        // again from its position and made active. The query below expects type 2 and status 2.
        dlgClienteMoral d(nullptr, prueba::posicionDeCliente(moral));
        eligeTexto(d.estatus, activo);
        wxTEST_DIALOG(herramienta(&d, dlgClienteMoral::kIdGuardar), prueba::registrar());
    }
    EXPECT_EQ(centro("SELECT tipopersona || ' ' || estatus FROM cliente WHERE id = " + std::to_string(moral)), "2 2");

    // The individual's savings account and investment, each with its beneficiaries.
    for (void (*cargar)() : {loadClasificacionesProducto, loadProductops, loadEstatusContrato}) cargar();
    dlgApertura apertura(nullptr);
    // The client is found with the key his activation gave him, as a promoter would do. The
    // assertion on the id matters because the three contracts below are opened for whatever client
    // this dialog holds.
    apertura.clave->ChangeValue(u8(clave));
    herramienta(&apertura, dlgApertura::kIdBuscar);
    ASSERT_EQ(apertura.clienteID, persona);
    const wxString promotor = fromLatin1(gMapUsuarios["PR1"].nombre);
    Contrato nuevo;
    // The same cleared contract is handed to the three dialogs as their blank starting point, so
    // that no field begins with an undefined value.
    nuevo.Clear();
    {
        dlgContrato d(&apertura, apertura.clienteID, 0, nuevo);
        eligeTexto(d.promotor, promotor);
        eligeTexto(d.producto, "AA AHORRO A LA VISTA");
        // The shares of one contract's beneficiaries add up to 100: here 60 and 40, and a single
        // 100 for each of the other two contracts.
        prueba::agregaBeneficiario(d, "ANA", "DÍAZ", "60", "HIJA");
        prueba::agregaBeneficiario(d, "LUIS", "DÍAZ", "40", "HIJO");
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    }
    {
        dlgContrato d(&apertura, apertura.clienteID, 0, nuevo);
        eligeTexto(d.promotor, promotor);
        eligeTexto(d.producto, "PAG PAGARE A PLAZO FIJO");
        d.monto->ChangeValue("5,000.00");
        prueba::agregaBeneficiario(d, "ANA", "DÍAZ", "100", "HIJA");
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    }
    {
        dlgContrato d(&apertura, apertura.clienteID, 0, nuevo);
        eligeTexto(d.promotor, promotor);
        elige(d.producto, prueba::entradaQueEmpieza(d.producto, "RP "));
        prueba::agregaBeneficiario(d, "LUIS", "DÍAZ", "100", "HIJO");
        wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdGuardar), prueba::registrar());
    }
    const std::string de = " FROM contrato WHERE clienteid = " + std::to_string(persona);
    // The client was filed minutes ago and has one contract of each product, so client and product
    // are enough to find a single id. Picking by product would stop being unique if the day opened
    // a second contract of the same kind.
    ahorro = centro("SELECT contratoid" + de + " AND producto = 'AA'");
    inversion = centro("SELECT contratoid" + de + " AND producto = 'PAG'");
    garantiaRP = centro("SELECT contratoid" + de + " AND producto = 'RP'");
    ASSERT_FALSE(garantiaRP.empty());
    ASSERT_FALSE(ahorro.empty());
    ASSERT_FALSE(inversion.empty());
    // The savings and guarantee contracts start in status 1, but the investment starts in 4. It
    // passes to 1 when the teller receives its 5,000.00, which is checked after that deposit.
    // Ordering by beneficiary id keeps the shares in the order they were typed, 60 before 40.
    EXPECT_EQ(centro("SELECT string_agg(c.producto || ' ' || c.estatus || ' ' || b.porcentaje, ',' ORDER BY c.producto, "
                     "b.beneficiarioid) FROM contrato c JOIN beneficiario b USING (contratoid) WHERE c.clienteid = " +
                     std::to_string(persona)),
              "AA 1 60.00,AA 1 40.00,PAG 4 100.00,RP 1 100.00");
}

void DiaSucursalTest::solicitudesYAutorizacion() {
    entra(promotor);
    prueba::cargaCatalogosPrestamo();
    loadTiposVivienda();
    // The status lists are chosen by their text, so the texts are taken from keys 1 and 2 of the
    // catalogue. The queries on estatus below expect those same numbers, first 1 and then 2.
    const wxString capturado = fromLatin1(gMapEstatusPrestamo[1].descripcion);
    const wxString autorizado = fromLatin1(gMapEstatusPrestamo[2].descripcion);
    // The guarantors and the collateral being typed live in global maps. Entries left from another
    // application would be added to the ones this step captures and would spoil the counts of 2
    // and 1.
    gMapAvales.clear();
    gMapGarantias.clear();
    {
        dlgPrestamo d(nullptr, -1);
        d.clave->ChangeValue(u8(clave));
        herramienta(&d, dlgPrestamo::kIdBuscar);
        ASSERT_EQ(d.clienteID, persona);
        eligeTexto(d.producto, textoDeClave(gMapProductoa, std::string("IND"), campos_prestamo::textoProducto));
        eligeTexto(d.estatus, capturado);
        for (wxOwnerDrawnComboBox* s : {d.promotor, d.gestor, d.finalidad, d.condicionPago}) elige(s, 0);
        d.monto->ChangeValue("6000");
        d.noAmortizaciones->SetValue("12");
        d.periodoDias->SetValue("14");
        for (const char* n : {"PRIMER AVAL", "SEGUNDO AVAL"})
            wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdNuevoAval), prueba::aval(n));
        wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdNuevaGarantia), prueba::garantia(u8("JOSÉ DÍAZ")));
        // Two boxes appear in turn, the confirmation and the success notice, and wxTEST_DIALOG
        // needs an expectation for each, in that order. The loan's id is filled by the save, so it
        // is read afterwards; an id of 0 is taken as a failed save by the assertion below.
        wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
        individual = d.noSolicitud->GetValue().utf8_string();
        prestamoIndividual = std::to_string(d.prestamo.prestamoid);
    }
    ASSERT_NE(prestamoIndividual, "0");
    {
        dlgPrestamoGrupal d(nullptr, -1);
        prueba::llenaGrupal(d);
        eligeTexto(d.estatus, capturado);
        // Without module 505 the promoter may not authorise it.
        wxTEST_DIALOG(eligeTexto(d.estatus, autorizado), prueba::error(L"No tiene acceso a la opción !!!"));
        // Two members receive an amount. The query after the save expects exactly two loan rows,
        // 1000.00 and 1500.00, both still in status 1, which also shows that the refused
        // authorisation left no trace.
        d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1500");
        d.gridIntegrantes->SetCellValue(1, dlgPrestamoGrupal::kColMonto, "1000");
        d.gridArticulos->SetCellValue(0, 4, "REFRIGERADOR");
        wxString mensaje;
        // The application number is given by the save, so the message cannot be foretold: its text
        // is kept, and then compared with the number the dialog shows.
        wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), GuardaMensaje(&mensaje));
        grupal = d.noSolicitud->GetValue().utf8_string();
        EXPECT_EQ(mensaje.utf8_string(), "Registro Exitoso\nSolicitud: " + grupal);
    }
    ASSERT_FALSE(grupal.empty());
    const std::string deGrupo = " FROM prestamo WHERE nosolicitud = " + grupal;
    EXPECT_EQ(centro("SELECT string_agg(monto::text || ' ' || estatus, ',' ORDER BY monto)" + deGrupo), "1000.00 1,1500.00 1");
    EXPECT_EQ(centro("SELECT count(*) FROM aval WHERE prestamoid = " + prestamoIndividual), "2");
    EXPECT_EQ(centro("SELECT count(*) FROM garantia WHERE prestamoid = " + prestamoIndividual), "1");

    // The manager authorises both.
    entra(gerente);
    // The catalogues are loaded again because a different user is now logged in. The status texts
    // taken earlier are still good for choosing in the lists.
    prueba::cargaCatalogosPrestamo();
    loadTiposVivienda();
    {
        dlgPrestamo d(nullptr, std::stoi(prestamoIndividual));
        eligeTexto(d.estatus, autorizado);
        wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
    }
    {
        // The group's dialog is opened through one of its loans; the lowest id serves, since all
        // of them share the application number.
        dlgPrestamoGrupal d(nullptr, std::stoi(centro("SELECT min(prestamoid)" + deGrupo)));
        eligeTexto(d.estatus, autorizado);
        wxString mensaje;
        wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), GuardaMensaje(&mensaje));
        // The members' loan keys differ in a numbered ending, and the message names what they
        // share. With keys X-1 and X-2 the expression leaves X for both, and DISTINCT makes it a
        // single row. If the members had different stems the query would give more than one and
        // the comparison would fail.
        EXPECT_EQ(mensaje.utf8_string(), "Registro Exitoso\nReferencia: " +
                                             centro("SELECT DISTINCT regexp_replace(btrim(clave), '-[0-9]+$', '')" + deGrupo +
                                                    " AND monto > 0"));
    }
    EXPECT_EQ(centro("SELECT estatus || ' ' || (btrim(clave) <> '')::text FROM prestamo WHERE prestamoid = " +
                     prestamoIndividual),
              "2 true");
    EXPECT_EQ(centro("SELECT string_agg(DISTINCT estatus::text, ',')" + deGrupo + " AND monto > 0"), "2");
    EXPECT_EQ(centro("SELECT count(*) FROM aval WHERE prestamoid = " + prestamoIndividual), "2")
        << "the authorisation keeps the guarantors";
    const std::string ids = centro("SELECT string_agg(prestamoid::text, ',' ORDER BY prestamoid)" + deGrupo + " AND monto > 0");
    // Splits the list of ids at its commas. With "12,15" the first turn takes "12" and moves to
    // position 3; there find() reports no more commas, so the end of the text closes the last id,
    // "15". An empty list runs no turn and the size check below reports it.
    for (size_t i = 0, j; i < ids.size(); i = j + 1) {
        j = ids.find(',', i);
        if (j == std::string::npos) j = ids.size();
        integrantes.push_back(ids.substr(i, j - i));
    }
    EXPECT_EQ(integrantes.size(), 2u);
}

void DiaSucursalTest::otorgaAutorizaciones() {
    entra(gerente);
    // The loan has a key once it is authorised, so this step cannot come before
    // solicitudesYAutorizacion().
    const std::string prestamo = centro("SELECT clave FROM prestamo WHERE prestamoid = " + prestamoIndividual);
    // One authorisation to grant: where to leave the key the dialog shows, and what is typed to
    // obtain it. The pointer leads to a field of the fixture, because the teller types that key in
    // a later session.
    struct Llave {
        wxString* clave;
        const char* motivo;
        const char* interes;
        bool retiro;
    };
    for (const Llave& l : {Llave{&llaveRetiro, "RETIRO DE GARANTIA", "0", true},
                           Llave{&llaveRebaja, "BONIFICACION", "10.00", false}}) {
        dlgAutorizacion d(nullptr, -1);
        PermitirModal permitir(d);
        // ShowModal does not return until the dialog is closed, so the typing is queued beforehand
        // and runs when the modal loop starts. The lambda may hold references to the loop's
        // variables because ShowModal ends within the same turn.
        d.CallAfter([&] {
            d.prestamo->ChangeValue(u8(prestamo));
            d.motivo->ChangeValue(l.motivo);
            d.interesNormal->ChangeValue(l.interes);
            d.permiteRetiro->SetValue(l.retiro);
            wxTEST_DIALOG(herramienta(&d, dlgAutorizacion::kIdGuardar), prueba::registrar(), caja_prueba::ExpectClave(l.clave));
            // The dialog has to be closed or the test would wait for ever. If saving has closed it
            // already, EndModal must not be called a second time, hence the question.
            if (d.IsModal()) d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
        EXPECT_FALSE(l.clave->empty()) << l.motivo;
    }
}

std::string DiaSucursalTest::registra(int cliente, const std::function<void(dlgCaja&)>& llena,
                                      const std::vector<std::string>& recibos, const std::function<void(dlgCaja&)>& paga) {
    // The print queue and the last folio are noted before the dialog opens, and what is new
    // afterwards belongs to this registration. Jobs sent by anyone else to the same queue in the
    // meantime would be counted as receipts and make the step fail.
    const auto antes = caja_prueba::trabajos();
    // Kept as text because it runs twice, before and after. It looks at the teller's own series,
    // so folios registered under another series do not matter, and it gives 0 when the series has
    // none.
    const std::string ultimo = "SELECT coalesce(max(folio), 0) FROM foliocaja WHERE serie = '" + cajeroSerie + "'";
    const std::string previo = centro(ultimo);
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            caja_prueba::buscaCliente(d, cliente);
            llena(d);
            if (paga) {
                paga(d);
            } else {
                // Without a callback for the count, the net shown by the dialog is entered whole
                // as received, so the cash matches whatever interest the server worked out. A net
                // of 0.00 needs no count.
                const wxString neto = d.totalNeto->GetValue();
                if (neto != "0.00") caja_prueba::cuenta(d.recibido, 14, neto, 2);   // received by transfer
            }
            const caja_prueba::ExitoConFolio exito;
            // The number of expected boxes is fixed where wxTEST_DIALOG is written, and the
            // printer is asked for once per receipt. One receipt takes this branch and any other
            // number takes the one that expects two printers, so a registration with three
            // receipts would need a branch of its own.
            if (recibos.size() == 1) {
                wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(), exito, caja_prueba::ElegirImpresora());
            } else {
                wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(), exito, caja_prueba::ElegirImpresora(),
                              caja_prueba::ElegirImpresora());
            }
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    const std::string folio = centro(ultimo);
    EXPECT_NE(folio, previo) << "a folio registered";
    // The same number as before means that nothing was registered. Returning here keeps an older
    // folio, not written by the day, from entering the list whose rows limpia() deletes.
    if (folio == previo) return "";
    // The folio is noted before its receipts are checked, so it is also cleaned up when the
    // printing fails.
    folios.push_back(folio);
    const auto impresos = caja_prueba::nuevosTrabajos(antes, recibos.size());
    EXPECT_EQ(impresos.size(), recibos.size()) << "folio " << folio;
    // Each job is compared byte for byte with the receipt produced for the same folio and series.
    // The loop is bounded by both sizes, because a wrong number of jobs was reported above without
    // stopping the function.
    for (size_t i = 0; i < recibos.size() && i < impresos.size(); ++i)
        EXPECT_EQ(impresos[i], caja_prueba::bytesDelRecibo(recibos[i], folio, cajeroSerie)) << recibos[i] << " " << folio;
    recibosImpresos += impresos.size();
    return folio;
}

void DiaSucursalTest::cajero() {
    entra(cajera);
    // The series comes from the login, so it can be copied only after entra(). registra() looks
    // for the folios by it, and concilia() checks the cash count and the drawn numbers with it.
    cajeroSerie = gSerieUsuario;
    loadInstrumentos();
    loadProductops();
    trabajosAntes = caja_prueba::trabajos();
    // Rebuilds a contract's entry as the lists show it: the product and the number padded to six
    // digits, such as "AA 000012" for contract number 12. Choosing by the full text prevents
    // taking another contract of the same client.
    const auto enLista = [](const std::string& contrato) {
        return u8(centro("SELECT producto || ' ' || lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + contrato));
    };
    // F4's ordinary deposit into a contract.
    const auto deposito = [](dlgCaja& d, const wxString& contrato, const char* importe, const char* concepto) {
        // The expectations follow the order in which the windows appear: first the selector of
        // deposit kinds, where the ordinary one is pressed, and then the movement's own dialog.
        // Saving there puts the deposit in the cart; nothing is registered until registra()
        // presses its button.
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                      prueba::ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdNormal); }),
                      prueba::ExpectDialogo<dlgDepositoNormal>([&](dlgDepositoNormal* n) {
                          n->cantidad->ChangeValue(importe);
                          eligeTexto(n->contratos, contrato);
                          n->concepto->ChangeValue(concepto);
                          herramienta(n, DialogoMovimiento::kIdGuardar);
                      }));
    };
    // All balances of the client in one text, ordered by product, so that each check also proves
    // that the contracts not involved stayed as they were.
    const auto saldos = [&] {
        return centro("SELECT string_agg(producto || ' ' || saldo, ',' ORDER BY producto) FROM contrato WHERE clienteid = " +
                      std::to_string(persona));
    };

    // The individual loan, disbursed into the savings account.
    registra(persona, [&](dlgCaja& d) {
        caja_prueba::desdeElSelector<dlgDispercionIndividual>(d, dlgDepositoi::kIdDispersionIndividual,
                                                             [&](dlgDispercionIndividual* i) {
            prueba::elige(i->prestamos, 0);
            // The dialog must propose the full amount of the application, since the teller does
            // not type it.
            EXPECT_EQ(i->cantidad->GetValue(), "6,000.00");
            eligeTexto(i->contratos, enLista(ahorro));
            herramienta(i, DialogoMovimiento::kIdGuardar);
        });
    }, {"rfichadisperciont"});
    EXPECT_EQ(centro("SELECT estatus FROM prestamo WHERE prestamoid = " + prestamoIndividual), "3") << "in force";

    // The group's loans, from its first member with an amount.
    const int miembro = std::stoi(centro("SELECT cliente FROM prestamo WHERE prestamoid = " + integrantes.at(0)));
    const std::string claveMiembro = centro("SELECT btrim(clave) FROM prestamo WHERE prestamoid = " + integrantes.at(0));
    registra(miembro, [&](dlgCaja& d) {
        // The loan is picked by how its entry begins, using the first funded member's key. The
        // query below wants a single distinct status, so one disbursement has to bring the loans
        // of both members to 3.
        caja_prueba::desdeElSelector<dlgDispercionGrupal>(d, dlgDepositoi::kIdDispersionGrupal, [&](dlgDispercionGrupal* g) {
            caja_prueba::eligeInicio(g->prestamos, claveMiembro);
            wxTEST_DIALOG(herramienta(g, dlgDispercionGrupal::kIdGuardar),
                          prueba::ExpectMensaje("Dispersar Prestamos ?", "Pregunta", wxICON_QUESTION, wxID_YES));
        });
    }, {"rfichadisperciont"});
    EXPECT_EQ(centro("SELECT string_agg(DISTINCT estatus::text, ',') FROM prestamo WHERE nosolicitud = " + grupal +
                     " AND monto > 0"),
              "3");

    // Deposits in notes: the savings account, the investment's amount and the guarantee account.
    registra(persona, [&](dlgCaja& d) {
        deposito(d, enLista(ahorro), "1,000.00", "DEPOSITO");
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                      prueba::ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdInversion); }),
                      prueba::ExpectDialogo<dlgInversion>([&](dlgInversion* i) {
                          eligeTexto(i->contratos, enLista(inversion));
                          EXPECT_EQ(i->cantidad->GetValue(), "5,000.00");
                          herramienta(i, DialogoMovimiento::kIdGuardar);
                      }));
        // The three deposits add up to 1,000 + 5,000 + 1,000 = 7,000.00, which the callback covers
        // with seven pieces of the first row of the count, worth 1,000 each.
        deposito(d, enLista(garantiaRP), "1,000.00", "GARANTIA");
        EXPECT_EQ(d.totalNeto->GetValue(), "7,000.00");
    }, {"rfoliot"}, [](dlgCaja& d) { caja_prueba::cuenta(d.recibido, 0, "7"); });
    // The savings account shows 7,000.00 because the loan's 6,000.00 had been credited to it
    // before the deposit of 1,000.00.
    EXPECT_EQ(saldos(), "AA 7000.00,PAG 5000.00,RP 1000.00");
    EXPECT_EQ(centro("SELECT estatus FROM contrato WHERE contratoid = " + inversion), "1") << "the investment in force";

    // A withdrawal from the guarantee account while the loan is in force: the manager's key.
    registra(persona, [&](dlgCaja& d) {
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), prueba::ExpectDialogo<dlgRetiroi>([&](dlgRetiroi* r) {
                          r->cantidad->ChangeValue("500.00");
                          eligeTexto(r->contratos, enLista(garantiaRP));
                          herramienta(r, DialogoMovimiento::kIdGuardar);
                      }),
                      caja_prueba::tecleaClave(llaveRetiro));
        // The map is the cart's list of withdrawals. It is looked at before registering, to prove
        // that the key was accepted and the withdrawal is waiting there. The 500.00 is then
        // counted on the paid side, as it leaves the till.
        EXPECT_EQ(gMapRetiros.size(), 1u);
    }, {"rfoliot"}, [](dlgCaja& d) { caja_prueba::cuenta(d.pagado, 1, "1"); });
    EXPECT_EQ(saldos(), "AA 7000.00,PAG 5000.00,RP 500.00");

    // The first instalment of the individual loan, with the manager's rebate.
    registra(persona, [&](dlgCaja& d) {
        caja_prueba::desdeElSelector<dlgAbonoIndividual>(d, dlgDepositoi::kIdAbonoIndividual, [&](dlgAbonoIndividual* a) {
            prueba::elige(a->prestamos, 0);
            // The instalment has to be marked before asking for the rebate, which applies to what
            // is marked. Typing the key is enough: the 10.00 comes from the authorisation, and the
            // grid must show it before saving.
            a->rejilla->SetCellValue(0, dlgAbonoIndividual::kColMarca, "1");
            wxTEST_DIALOG(herramienta(a, dlgAbonoIndividual::kIdBonificar), caja_prueba::tecleaClave(llaveRebaja));
            EXPECT_EQ(a->rejilla->GetCellValue(0, dlgAbonoIndividual::kColBonNormal), "10.00");
            herramienta(a, dlgAbonoIndividual::kIdGuardar);
        });
        EXPECT_EQ(gMapAbonos.size(), 1u);
    }, {"rfichaprestamot"});
    // The rebate touches the interest and not the principal, so the first instalment must show its
    // capital paid in full as well as the 10.00. registra() receives no count here, and the net is
    // covered by transfer.
    EXPECT_EQ(centro("SELECT bonificacionnormal || ' ' || (pagocapital = capital)::text FROM amortizacion WHERE prestamoid = " +
                     prestamoIndividual + " ORDER BY noamortizacion LIMIT 1"),
              "10.00 true");

    // The group's first instalment.
    registra(miembro, [&](dlgCaja& d) {
        caja_prueba::desdeElSelector<dlgAbonoGrupal>(d, dlgDepositoi::kIdAbonoGrupal, [&](dlgAbonoGrupal* g) {
            caja_prueba::eligeInicio(g->prestamos, claveMiembro);
            herramienta(g, dlgAbonoGrupal::kIdGuardar);
        });
        EXPECT_FALSE(gMapAbonos.empty());
    }, {"rfichaprestamot"});

    // A deposit taken by mistake, cancelled from its dialog.
    cancelado = registra(persona, [&](dlgCaja& d) {
        deposito(d, enLista(ahorro), "100.00", "DEPOSITO EQUIVOCADO");
    }, {"rfoliot"}, [](dlgCaja& d) { caja_prueba::cuenta(d.recibido, 3, "1"); });
    // An empty folio would leave the queries below incomplete, so the day stops here if the
    // deposit was not registered.
    ASSERT_FALSE(cancelado.empty());
    {
        dlgCancelarFolio f(nullptr);
        PermitirModal permitir(f);
        f.CallAfter([&] {
            f.folio->ChangeValue(cancelado);
            f.concepto->ChangeValue("CAPTURA EQUIVOCADA");
            wxTEST_DIALOG(herramienta(&f, dlgCancelarFolio::kIdCancelar), caja_prueba::cancelarFolio(), prueba::exito());
        });
        // Unlike the teller's dialog, which registra() closes itself, this one has to close with
        // OK by its own means once the cancellation succeeds.
        EXPECT_EQ(f.ShowModal(), wxID_OK);
    }
    // Status 0 marks a cancelled folio and 1 one in force. The row stays and the cancellation gets
    // a folio of its own, which is why the later steps also look at foliocancelacion.
    EXPECT_EQ(centro("SELECT estatus FROM foliocaja WHERE folio = " + cancelado), "0");
    EXPECT_EQ(saldos(), "AA 7000.00,PAG 5000.00,RP 500.00") << "the cancellation takes its deposit back";
    // A deposit above the relevant-operation threshold, in notes.
    relevante = registra(persona, [&](dlgCaja& d) {
        deposito(d, enLista(ahorro), "250,000.00", "VENTA DE UN TERRENO");
    }, {"rfoliot"}, [](dlgCaja& d) { caja_prueba::cuenta(d.recibido, 0, "250"); });
    // The savings account goes from 7,000.00 to 257,000.00; the cancelled 100.00 is not in it.
    EXPECT_EQ(saldos(), "AA 257000.00,PAG 5000.00,RP 500.00");
    EXPECT_EQ(caja_prueba::trabajos().size() - trabajosAntes.size(), recibosImpresos) << "every receipt, and no other job";
}

void DiaSucursalTest::liquidaInversion() {
    // This is done directly in the database because no dialog can change these dates. The three
    // move together: the term and the last interest payment start 90 days ago and the maturity is
    // today, so the contract is due and has 90 days of interest to settle.
    centro("UPDATE contrato SET fecha = current_date - 90, ultimopagointeres = current_date - 90, vencimiento = current_date "
           "WHERE contratoid = " + inversion);
    entra(inversiones);
    for (void (*cargar)() : {loadClasificacionesProducto, loadProductops, loadEstatusContrato}) cargar();
    const std::string antes = centro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro);
    std::string interesNeto;
    {
        dlgProcesaInv d(nullptr);
        int fila = -1;
        // The branch may have other matured investments in the list. They are unmarked so that
        // this settlement does not touch contracts that limpia() would not restore. The day's own
        // row is recognised by its contract id in the first column.
        for (int r = 0; r < d.grid->GetNumberRows(); ++r) {
            if (d.grid->GetCellValue(r, 0).utf8_string() == inversion)
                fila = r;
            else
                d.grid->SetCellValue(r, dlgProcesaInv::kColProcesa, "0");
        }
        ASSERT_GE(fila, 0) << "the matured investment is listed";
        EXPECT_EQ(d.grid->GetCellValue(fila, 8), "5,000.00");
        // The net interest is taken from the screen before processing, to check that the amount
        // credited is the one the officer saw.
        interesNeto = d.grid->GetCellValue(fila, 13).utf8_string();
        d.grid->SetCellValue(fila, dlgProcesaInv::kColProcesa, "1");
        wxTEST_DIALOG(herramienta(&d, dlgProcesaInv::kIdGuardar),
                      prueba::ExpectMensaje("Procesar vencimientos ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
    }
    EXPECT_EQ(centro("SELECT estatus || ' ' || saldo FROM contrato WHERE contratoid = " + inversion), "2 0.00");
    std::string neto;
    for (char c : interesNeto)
        if (c != ',') neto += c;
    // The subtraction is done by the server with exact decimals. With a balance of 257000.00
    // before and, say, 80.00 of net interest, the account must reach 262080.00, and taking away
    // 257000.00, 5000 and 80.00 leaves 0.00. The commas were removed because the amount is pasted
    // into SQL.
    EXPECT_EQ(centro("SELECT saldo - " + antes + " - 5000 - " + (neto.empty() ? "0" : neto) +
                     " FROM contrato WHERE contratoid = " + ahorro),
              "0.00")
        << "capital and net interest into the savings account";
    EXPECT_EQ(centro("SELECT count(*) FROM liquidacioninversion l JOIN poliza z ON z.id = l.poliza WHERE l.contratoid = " +
                     inversion),
              "1")
        << "the settlement's voucher";
}

// A figure as the reports show it ("1,234.50", "-100.00") as the server writes it.
std::string cifra(const wxString& texto) {
    // Empty cells become "0" so that the sums built from these figures remain valid SQL. A minus
    // sign is kept, which is why the callers leave spaces around their own operators.
    std::string s;
    for (char c : texto.utf8_string())
        if (c != ',') s += c;
    return s.empty() ? "0" : s;
}

void DiaSucursalTest::concilia() {
    std::string lista;
    for (const std::string& f : folios) lista += (lista.empty() ? "" : ",") + f;
    ASSERT_FALSE(lista.empty());
    // A cancellation is a folio apart, linked from the one it cancels. Including it lets the
    // cancelled 100.00 appear both coming in and going out, so the totals agree with a cash count
    // that lists the two.
    const std::string losFolios = "(SELECT folio FROM foliocaja WHERE folio IN (" + lista + ") UNION "
                                  "SELECT foliocancelacion FROM foliocaja WHERE folio IN (" + lista + ") AND foliocancelacion IS NOT NULL)";

    // The cash count of the teller's day, as the teller reads it.
    entra(cajera);
    {
        dlgCorteCaja corte(nullptr);
        EXPECT_EQ(corte.serie->GetValue(), wxString(cajeroSerie));
        // Disbursements credited to a contract ("DI") are listed beside the cash but move none: the
        // loan pays the contract.
        std::string instrumentos = "0", resumen = "0", detalle = "0", dispersado = "0";
        // The grids are added up as a text such as "0 + 7000.00 + -500.00" which the server then
        // evaluates, avoiding the rounding of doubles. The leading 0 keeps the expression valid
        // when a grid has no rows.
        for (const auto& f : prueba::celdas(corte.tabulacion)) instrumentos += " + " + cifra(u8(f.at(2)));
        for (const auto& f : prueba::celdas(corte.resumen))
            (f.at(0) == "DI" ? dispersado : resumen) += " + " + cifra(u8(f.at(4)));
        for (const auto& f : prueba::celdas(corte.detalle))
            if (f.at(0) != "DI") detalle += " + " + cifra(u8(f.at(6))) + " - " + cifra(u8(f.at(7)));
        // The disbursements must add up to the three loans: 6,000 + 1,500 + 1,000 = 8,500.00.
        EXPECT_EQ(centro("SELECT (" + dispersado + ")::numeric(14,2)"),
                  centro("SELECT sum(monto) FROM prestamo WHERE prestamoid IN (" + prestamoIndividual + "," +
                         integrantes.at(0) + "," + integrantes.at(1) + ")"));
        // The dialog shows the whole day of the teller's series, while this sum covers the folios
        // of the test. They agree only if that series has no other cash movement today, so the
        // teller's user must not be shared with other tests.
        const std::string contado = centro("SELECT coalesce(sum(importe), 0) FROM tabulacion WHERE transaccion IN " + losFolios);
        // A third, independent source: debits less credits posted to the cash account by the
        // vouchers of the same folios. The account is read from the branch's parameters instead of
        // being written here.
        const std::string caja = centro("SELECT coalesce(sum(m.cargo - m.abono), 0) FROM foliocaja f JOIN movipoliza m ON "
                                        "m.poliza = f.poliza WHERE f.folio IN " + losFolios +
                                        " AND m.cuenta = (SELECT cuentacaja FROM parametrocaja)");
        EXPECT_EQ(centro("SELECT (" + instrumentos + ")::numeric(14,2) || ' ' || (" + resumen + ")::numeric(14,2) || ' ' || (" +
                         detalle + ")::numeric(14,2)"),
                  contado + " " + contado + " " + contado)
            << "tabulation, summary and detail of the count against the folios' counts";
        EXPECT_EQ(caja, contado) << "what the vouchers posted to the cash account";
        // Both files are produced for revisaArchivos(), which reads them from the recorded list at
        // the end.
        prueba::herramienta(corte, DialogoBloques::kIdPdf);
        prueba::herramienta(corte, DialogoBloques::kIdCsv);
    }

    // Every folio with its balanced voucher (none only where nothing moved in the books).
    EXPECT_EQ(centro("SELECT count(*) FROM foliocaja f WHERE f.folio IN " + losFolios + " AND (f.poliza IS NULL OR "
                     "(f.poliza > 0 AND NOT EXISTS (SELECT 1 FROM poliza z WHERE z.id = f.poliza)))"),
              "0")
        << "a folio without its voucher";
    EXPECT_EQ(centro("SELECT count(*) FROM (SELECT f.poliza FROM foliocaja f JOIN movipoliza m ON m.poliza = f.poliza "
                     "WHERE f.folio IN " + losFolios + " GROUP BY f.poliza HAVING sum(m.cargo) <> sum(m.abono)) x"),
              "0")
        << "an unbalanced voucher";
    // Every number the teller drew today: registered, cancelled or "NO UTILIZADO".
    EXPECT_EQ(centro("SELECT count(*) FROM public.foliotransaccion r LEFT JOIN foliocaja f ON f.folio = r.folio "
                     "WHERE r.sucursal = 1 AND r.serie = '" + cajeroSerie + "' AND r.sorteo::date = current_date AND NOT ("
                     "(r.estatus = 'UTILIZADO' AND f.estatus IN (0, 1)) OR (r.estatus = 'NO UTILIZADO' AND f.folio IS NULL))"),
              "0");
    // Both pairs have to appear: "UTILIZADO 0" from the cancelled folio and "UTILIZADO 1" from
    // those in force. Cancelling therefore does not turn a drawn number back into an unused one.
    EXPECT_EQ(centro("SELECT string_agg(DISTINCT r.estatus || ' ' || f.estatus, ',') FROM public.foliotransaccion r JOIN "
                     "foliocaja f ON f.folio = r.folio WHERE r.sucursal = 1 AND r.folio IN " + losFolios),
              "UTILIZADO 0,UTILIZADO 1");

    // Balances are the sums of the movements; instalments are the payments applied.
    EXPECT_EQ(centro("SELECT count(*) FROM contrato c WHERE c.clienteid = " + std::to_string(persona) +
                     " AND c.saldo <> (SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m WHERE m.contratoid = "
                     "c.contratoid)"),
              "0");
    const std::string prestamos = prestamoIndividual + "," + integrantes.at(0) + "," + integrantes.at(1);
    // For each loan the left side puts the principal marked as paid on the schedule beside the
    // principal in the payments. The expected text repeats the schedule's own figure on both
    // sides, so the two texts match only when the payments add up to it. Folios that are not in
    // force are left out.
    EXPECT_EQ(centro("SELECT string_agg(p.prestamoid || ':' || (SELECT coalesce(sum(a.pagocapital), 0) FROM amortizacion a "
                     "WHERE a.prestamoid = p.prestamoid) || '=' || (SELECT coalesce(sum(b.capital), 0) FROM abono b JOIN "
                     "foliocaja f USING (folio) WHERE b.prestamoid = p.prestamoid AND f.estatus = 1), ',' ORDER BY p.prestamoid) "
                     "FROM prestamo p WHERE p.prestamoid IN (" + prestamos + ")"),
              centro("SELECT string_agg(p.prestamoid || ':' || x || '=' || x, ',' ORDER BY p.prestamoid) FROM prestamo p, "
                     "LATERAL (SELECT coalesce(sum(a.pagocapital), 0) AS x FROM amortizacion a WHERE a.prestamoid = p.prestamoid) s "
                     "WHERE p.prestamoid IN (" + prestamos + ")"))
        << "principal paid on the schedules against the payments of the folios in force";
    EXPECT_EQ(centro("SELECT count(*) FROM abono b JOIN foliocaja f USING (folio) WHERE f.estatus = 1 AND b.prestamoid IN (" +
                     prestamos + ")"),
              "3")
        << "the individual payment and the group's two members";
}

void DiaSucursalTest::revisaArchivos() {
    int pdfs = 0, csvs = 0;
    for (const std::string& a : abiertos) {
        SCOPED_TRACE(a);
        // The recorded names are relative to the working folder, so the path is completed here.
        const std::string ruta = carpeta->ruta() + "/" + a;
        // The length is checked first because size() - 4 on a shorter name would wrap round to a
        // huge position and compare() would throw.
        if (a.size() > 4 && a.compare(a.size() - 4, 4, ".pdf") == 0) {
            ++pdfs;
            EXPECT_TRUE(prueba::pdfValido(ruta));
            EXPECT_FALSE(prueba::textoPdf(ruta).empty());
        } else if (a.size() > 4 && a.compare(a.size() - 4, 4, ".csv") == 0) {
            ++csvs;
            EXPECT_GT(prueba::lineasCrLf(prueba::leerArchivo(ruta)).size(), 1u);
        }
    }
    // Without these two checks the loop would pass in silence if no dialog had opened a file at
    // all.
    EXPECT_GE(pdfs, 1);
    EXPECT_GE(csvs, 1);
}

void DiaSucursalTest::prevencion() {
    // The statement returns a row only when it inserts one. If today already had a rate, the
    // result is empty, the flag stays false and limpia() leaves that rate alone. It is written
    // before the officer's catalogues are loaded.
    tipoCambioPropio = centro("INSERT INTO tipocambio VALUES (current_date, 20) ON CONFLICT (fecha) DO NOTHING "
                              "RETURNING true") == "t";
    entra(oficial);
    gSucursalID = 1;
    gNombreSucursal = "CENTRO";
    for (void (*cargar)() : {loadSucursales, loadNivelesRiesgo, loadParametrosPLD}) cargar();
    // A report to run: its name, which is also the name of the server's function and of the file,
    // how to create its dialog, and the function's arguments. The dialog is created inside the
    // loop, once the catalogues above are loaded, and each one is destroyed before the next.
    struct Reporte {
        const char* funcion;
        std::function<std::unique_ptr<ReporteOperaciones>()> crea;
        std::string argumentos;
    };
    const std::string hoy = "current_date::text, current_date::text";
    const std::vector<Reporte> reportes = {
        {"ropi", [] { return std::make_unique<dlgROPI>(nullptr); }, "(1, " + hoy + ")"},
        {"ropp", [] { return std::make_unique<dlgROPP>(nullptr); }, "(1, " + hoy + ")"},
        {"ropr", [] { return std::make_unique<dlgROPR>(nullptr); }, "(1, " + hoy + ", 10000)"},
    };
    for (const Reporte& r : reportes) {
        SCOPED_TRACE(r.funcion);
        auto dlg = r.crea();
        dlg->desde->SetValue(wxDateTime::Today());
        dlg->hasta->SetValue(wxDateTime::Today());
        herramienta(dlg.get(), ReporteOperaciones::kIdActualizar);
        wxTEST_DIALOG(herramienta(dlg.get(), ReporteOperaciones::kIdLayout),
                      prueba::ExpectMensaje(wxString::Format(L"Se guardó %s.003 en %s", r.funcion, wxGetCwd()),
                                            L"Información", wxICON_INFORMATION));
        const std::string archivo = carpeta->ruta() + "/" + r.funcion + ".003";
        // The expected file is built from the rows of the server's function: values in column
        // order joined by semicolons, one line per row ended by CR and LF, ordered by folio.
        // coalesce gives an empty text when there are no operations, so an empty file is also a
        // correct result.
        const std::string esperado = centro("SELECT coalesce(string_agg(array_to_string(ARRAY(SELECT value FROM "
                                            "json_each_text(row_to_json(r))), ';') || E'\\r\\n', '' ORDER BY r.folio), '') "
                                            "FROM " + std::string(r.funcion) + r.argumentos + " r");
        const std::string escrito = prueba::leerArchivo(archivo);
        EXPECT_EQ(escrito, esperado);
        // The comparison above would also pass with two empty texts, so this report is searched
        // for the day's own client. The assertion on the line comes before the search, because an
        // empty text is contained in any file.
        if (std::string(r.funcion) == "ropr") {
            const std::string linea = centro("SELECT array_to_string(ARRAY(SELECT value FROM json_each_text(row_to_json(r))), "
                                             "';') || E'\\r\\n' FROM ropr" + r.argumentos + " r WHERE r.paterno = " +
                                             prueba::lit("DÍAZ " + marca));
            ASSERT_FALSE(linea.empty()) << "the deposit above the threshold is a relevant operation";
            EXPECT_TRUE(prueba::contiene(escrito, linea));
            EXPECT_TRUE(prueba::contiene(linea, "250000")) << linea;
        }
        for (const std::string& l : prueba::lineasCrLf(escrito)) EXPECT_FALSE(l.empty());
    }
}

void DiaSucursalTest::contador() {
    entra(contable);
    loadSucursales();
    const std::string concepto = "AJUSTE DEL DIA " + marca;
    // The voucher's lines travel to the dialog through this global map. It is emptied before and
    // after, otherwise lines of one voucher would end up in the next.
    gMapMoviPoliza.clear();
    for (const auto& l : {std::make_tuple("1101-01", 150.0, 0.0, "A"), std::make_tuple("3101", 0.0, 150.0, "B")}) {
        MoviPoliza m;
        m.sucursal = gSucursalID;
        m.cuenta = std::get<0>(l);
        m.cargo = std::get<1>(l);
        m.abono = std::get<2>(l);
        m.referencia = std::get<3>(l);
        // The index is worked out before the new entry is created, so the two lines get keys 0 and
        // 1. One debits 150.00 and the other credits it; the voucher is balanced, as the query
        // after saving confirms.
        gMapMoviPoliza[static_cast<int>(gMapMoviPoliza.size())] = m;
    }
    {
        dlgPoliza d(nullptr, Poliza());
        elige(d.tipo, 0);
        d.concepto->ChangeValue(u8(concepto));
        wxString mensaje;
        wxTEST_DIALOG(herramienta(&d, dlgPoliza::kIdGuardar), prueba::registrar(), GuardaMensaje(&mensaje));
        // Here u8 is the prefix of the literal and not the function of that name above. The type
        // and number are given by the server during the save, hence the query after the message.
        EXPECT_EQ(mensaje.utf8_string(), u8"Registro Exitoso\nPóliza: " +
                                             centro("SELECT tipo || '-' || numero FROM poliza WHERE concepto = " + prueba::lit(concepto)));
    }
    gMapMoviPoliza.clear();
    EXPECT_EQ(centro("SELECT sum(m.cargo) || ' ' || sum(m.abono) FROM poliza z JOIN movipoliza m ON m.poliza = z.id "
                     "WHERE z.concepto = " + prueba::lit(concepto)),
              "150.00 150.00");

    // A cheque on the branch's checkbook, then reconciled.
    noCuenta = "DIA-" + marca;
    // The checkbook belongs to the day alone. Its id is kept in the fixture, and through it the
    // checks below find the cheque and limpia() removes the bank movement, the voucher and the
    // checkbook.
    chequera = centro("SELECT ichequera(" + std::to_string(gSucursalID) + ", '1102-01', " + prueba::lit(noCuenta) +
                      ", 'BANCO DEL DIA', date_trunc('month', current_date)::date, 5000, 0, 40, 0)");
    // The catalogue is loaded after the checkbook has been created, so that the dialogs find the
    // new account.
    loadChequeras();
    {
        dlgMoviBanco m(nullptr, u8(noCuenta), 0);
        eligeTexto(m.mov, "CH Cheque");
        m.concepto->ChangeValue(u8("PAGO A PROVEEDOR " + marca));
        m.beneficiario->ChangeValue("PAPELERIA DEL CENTRO");
        m.cantidad->SetValue("1,250.00");
        MoviPoliza gasto;
        gasto.sucursal = gSucursalID;
        gasto.SetCuenta("5402");
        gasto.SetCargo(1250);
        gasto.SetAbono(0);
        gasto.isNew = true;
        // The expense line is put straight into the global map, so the dialog's grid has to be
        // refilled to take it in.
        gMapMoviPoliza[1] = gasto;
        m.partidas->Llenar();
        wxString mensaje;
        wxTEST_DIALOG(herramienta(&m, dlgMoviBanco::kIdGuardar), prueba::registrar(), GuardaMensaje(&mensaje));
        EXPECT_EQ(mensaje.utf8_string(), u8"Registro Exitoso\nPóliza: " +
                                             centro("SELECT z.tipo || '-' || z.numero FROM movibanco b JOIN poliza z ON z.id = b.poliza "
                                                    "WHERE b.chequera = " + chequera));
    }
    gMapMoviPoliza.clear();
    const std::string cheque = centro("SELECT id FROM movibanco WHERE chequera = " + chequera + " AND tipo = 'CH'");
    ASSERT_FALSE(cheque.empty());
    // Only the expense's debit of 1,250.00 was entered by hand. The credits must equal it, which
    // proves that saving the cheque added the bank's side of the voucher.
    EXPECT_EQ(centro("SELECT sum(m.cargo) || ' ' || sum(m.abono) FROM movibanco b JOIN movipoliza m ON m.poliza = b.poliza "
                     "WHERE b.id = " + cheque),
              "1250.00 1250.00");
    {
        dlgConciliacion c(nullptr);
        eligeTexto(c.cuenta, u8(noCuenta));
        herramienta(&c, dlgConciliacion::kIdActualizar);
        // The cheque is found by its id in the first column; the assertion guards against marking
        // row -1 if it is not listed.
        const int fila = prueba::filaCon(c.grid, 0, u8(cheque));
        ASSERT_GE(fila, 0);
        c.grid->SetCellValue(fila, dlgConciliacion::kColMarca, "1");
        prueba::clic(c.grid, 0);
        herramienta(&c, dlgConciliacion::kIdPdf);
        wxTEST_DIALOG(herramienta(&c, dlgConciliacion::kIdRegistrar), prueba::registrar(), prueba::exito());
    }
    EXPECT_EQ(centro("SELECT conciliado FROM movibanco WHERE id = " + cheque), "1");

    // The month's trial balance: debits equal credits, as the server adds its roots.
    const wxDateTime hoy = wxDateTime::Today();
    // wxDateTime counts the months from 0, while the books count them from 1.
    const std::string ejercicio = std::to_string(hoy.GetYear()), periodo = std::to_string(static_cast<int>(hoy.GetMonth()) + 1);
    dlgBalanzaGrid b(nullptr);
    b.ejercicio->ChangeValue(ejercicio);
    b.periodo->ChangeValue(periodo);
    b.FillGrid();
    const int n = std::stoi(centro("SELECT count(*) FROM sbalanza(" + ejercicio + ", " + periodo + ", '0', '99999', 0, 1)"));
    ASSERT_GT(n, 0);
    // The grid has one row more than the server's function returns. That last row, at index n,
    // holds the totals compared below.
    ASSERT_EQ(b.grid->GetNumberRows(), n + 1);
    EXPECT_EQ(b.grid->GetCellValue(n, 3), b.grid->GetCellValue(n, 4)) << "debits equal credits";
    // Only the rows marked '1' are added, since the other rows repeat amounts that are already
    // inside those. The server's figure goes through formatMoney() so that it can be compared with
    // the text in the cell.
    EXPECT_EQ(b.grid->GetCellValue(n, 3).utf8_string(),
              formatMoney(std::stod(centro("SELECT sum(cargos) FROM sbalanza(" + ejercicio + ", " + periodo +
                                           ", '0', '99999', 0, 1) WHERE marca = '1'"))));
    polizaManual = concepto;
}

void DiaSucursalTest::cierraMes() {
    const wxDateTime hoy = wxDateTime::Today();
    const int anio = hoy.GetYear(), mes = static_cast<int>(hoy.GetMonth()) + 1;
    // Selects this branch's open months up to today's. The key joins year and month, so March 2026
    // is 202603 and a plain comparison follows the calendar. The queries that use it must all run
    // before the first close, because closing changes the estatus it asks for.
    const std::string deLaSucursal = " FROM periodo WHERE sucursal = " + std::to_string(gSucursalID) +
                                     " AND estatus = 1 AND clave <= " + std::to_string(anio * 100 + mes);
    // What the months open until today looked like, to give them back as they were.
    periodosAntes = periodos();
    // Each month becomes a row of SQL values for limpia(). %L quotes the text and writes NULL for
    // a missing value, and the casts give the column a type even when all its values are NULL, as
    // with months that have not been closed before.
    comoEstaban = centro("SELECT string_agg(format('(%s, %L::varchar, %L::timestamptz, %L::varchar, %L::timestamptz)', "
                         "id, usuarioabre, fechaabre, usuariocierra, fechacierra), ',')" + deLaSucursal);
    periodosAbiertos = centro("SELECT string_agg(id::text, ',')" + deLaSucursal);
    const std::string meses = centro("SELECT string_agg(clave::text, ',' ORDER BY clave)" + deLaSucursal);
    ASSERT_FALSE(meses.empty()) << "today's month is open";
    {
        dlgPeriodo d(nullptr);
        std::istringstream lista(meses);
        // The months are closed one at a time, oldest first. For "202603" the first four
        // characters give the year, and the rest goes through a number to lose its zero, so "03"
        // is typed as "3".
        for (std::string clave; std::getline(lista, clave, ',');) {
            SCOPED_TRACE(clave);
            d.ejercicio->ChangeValue(clave.substr(0, 4));
            d.periodo->ChangeValue(std::to_string(std::stoi(clave.substr(4))));
            herramienta(&d, dlgPeriodo::kIdActualizar);
            // The grid can list several branches for the month, so the row is found by the
            // branch's number and just that one is marked.
            const int fila = prueba::filaCon(d.grid, kColSucursal, wxString::Format("%i", gSucursalID));
            ASSERT_GE(fila, 0);
            EXPECT_EQ(d.grid->GetCellValue(fila, kColEstatus), "ABIERTO");
            d.grid->SetCellValue(fila, kColProcesar, "1");
            wxTEST_DIALOG(herramienta(&d, dlgPeriodo::kIdCerrar),
                          prueba::ExpectMensaje("Cerrar periodos ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
        }
    }
    const std::string periodo = centro("SELECT id FROM periodo WHERE sucursal = " + std::to_string(gSucursalID) +
                                       " AND ejercicio = " + std::to_string(anio) + " AND periodo = " + std::to_string(mes));
    // From here on the statements must come from what the close kept, so the rest makes no sense
    // unless the month is really closed.
    ASSERT_EQ(centro("SELECT estatus FROM periodo WHERE id = " + periodo), "0") << "today's month closed";

    // Both forms filled through their dialogs for the closed month, read back as pdftk reads them.
    for (const char* base : {"balancegeneral", "edoresultados"})
        std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/" + base + ".pdf", carpeta->ruta() + "/" + base + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    // Fills both statements and reads them back at once, because a second call writes to the same
    // two file names. Returning the fields and not the paths is what allows the results of two
    // calls to be compared.
    const auto formas = [&] {
        dlgBalanceGeneralGrid b(nullptr);
        b.ejercicio->ChangeValue(std::to_string(anio));
        b.periodo->ChangeValue(std::to_string(mes));
        herramienta(&b, dlgBalanceGeneralGrid::kIdPdf);
        dlgEdoResultadosGrid r(nullptr);
        r.ejercicio->ChangeValue(std::to_string(anio));
        r.periodo->ChangeValue(std::to_string(mes));
        herramienta(&r, DialogoFormaEstado::kIdPdf);
        return std::make_pair(camposForma(carpeta->ruta() + "/balancegeneralf.pdf"),
                              camposForma(carpeta->ruta() + "/edoresultadosf.pdf"));
    };
    const auto leidas = formas();
    const auto& balance = leidas.first;
    const auto& resultados = leidas.second;
    const auto b = [&](const char* campo) { return centavos(balance, campo); };
    // The amounts are whole cents, so the equality is exact and one cent of difference fails.
    EXPECT_EQ(b("totalactivo"), b("totalpasivo") + b("capitalcontribuido") + b("capitalganado") + b("resultado"))
        << "total assets against liabilities, capital and the month's result";
    EXPECT_EQ(b("totalpasivocapital"), b("totalactivo"));
    EXPECT_EQ(centavos(resultados, "resultado_acumulado"), b("resultado")) << "the income statement's result";

    // A change to the month's vouchers after the close (the cheque's lines 1,000.00 larger) is not
    // in what the close kept, so the closed month's statements do not show it. The change is
    // undone at once: the cheque's voucher stays as the day wrote it.
    const std::string poliza = centro("SELECT poliza FROM movibanco WHERE chequera = " + chequera + " AND tipo = 'CH'");
    ASSERT_FALSE(poliza.empty());
    // Debits and credits change by the same 1,000.00, so the voucher stays balanced at 2,250.00
    // while altered. The statements could then differ only by reading the vouchers. Calling it
    // with "-" undoes it, since both lines are still above zero and are selected again.
    const auto cambia = [&](const char* signo) {
        centro(std::string("UPDATE movipoliza SET cargo = cargo ") + signo + " 1000 WHERE poliza = " + poliza +
               " AND cargo > 0; UPDATE movipoliza SET abono = abono " + signo + " 1000 WHERE poliza = " + poliza +
               " AND abono > 0");
    };
    const std::string guardado = "SELECT string_agg(btrim(cuenta) || ' ' || cargos || ' ' || abonos, ',' ORDER BY cuenta) "
                                 "FROM saldo WHERE periodo = " + periodo;
    const std::string antes = centro(guardado);
    cambia("+");
    const auto despues = formas();
    // Confirms that the change was in place while the second pair of statements was produced;
    // otherwise their being equal would prove nothing.
    EXPECT_EQ(centro("SELECT sum(cargo) || ' ' || sum(abono) FROM movipoliza WHERE poliza = " + poliza), "2250.00 2250.00");
    // The change is undone before the comparisons, and nothing between the two calls returns
    // early, so a mismatch does not leave the voucher altered.
    cambia("-");
    EXPECT_EQ(despues.first, balance) << "the balance sheet of the closed month";
    EXPECT_EQ(despues.second, resultados) << "the income statement of the closed month";
    EXPECT_EQ(centro(guardado), antes) << "the kept balances";
    EXPECT_EQ(centro("SELECT sum(cargo) || ' ' || sum(abono) FROM movipoliza WHERE poliza = " + poliza), "1250.00 1250.00");
}

void DiaSucursalTest::limpia() {
    // The whole cleaning is built as one text and sent once. Each part is added only if its field
    // was filled, so it also serves a day that stopped early. Within a part, the voucher numbers
    // are copied to a temporary table first: the rows that name them are deleted before the
    // vouchers, and afterwards there would be no way to find them.
    std::string sql = "SET client_min_messages = warning;";
    // The months the day closed open again, last first (their kept balances go), as they were opened.
    if (!periodosAbiertos.empty())
        sql += "DO $$ DECLARE p record; BEGIN FOR p IN SELECT * FROM periodo WHERE id IN (" + periodosAbiertos +
               ") AND estatus = 0 ORDER BY clave DESC LOOP PERFORM pabreperiodo(p.sucursal, p.ejercicio, p.periodo, 'DCO'); "
               "END LOOP; END $$;"
               "UPDATE periodo p SET usuarioabre = v.abre, fechaabre = v.abierto, usuariocierra = v.cierra, fechacierra = "
               "v.cerrado FROM (VALUES " + comoEstaban + ") v(id, abre, abierto, cierra, cerrado) WHERE p.id = v.id;";
    // The voucher is found by its concept, which carries the run's mark, so vouchers of other runs
    // are not matched.
    if (!polizaManual.empty())
        sql += "DELETE FROM movipoliza WHERE poliza IN (SELECT id FROM poliza WHERE concepto = " + prueba::lit(polizaManual) +
               "); DELETE FROM poliza WHERE concepto = " + prueba::lit(polizaManual) + ";";
    // The bank movement is what links the checkbook to its vouchers, so its voucher numbers are
    // saved before it is deleted.
    if (!chequera.empty())
        sql += "CREATE TEMP TABLE b AS SELECT poliza FROM movibanco WHERE chequera = " + chequera + ";"
               "DELETE FROM movibanco WHERE chequera = " + chequera + ";"
               "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM b);"
               "DELETE FROM poliza WHERE id IN (SELECT poliza FROM b);"
               "DELETE FROM chequera WHERE id = " + chequera + ";";
    if (tipoCambioPropio) sql += "DELETE FROM tipocambio WHERE fecha = current_date;";
    // The teller's folios with their cancellations: what they moved in other clients' accounts is
    // taken back, then their rows go.
    std::string lista;
    // An empty list would make "IN ()", which is not valid SQL, so the part below is added only if
    // some folio was registered.
    for (const std::string& f : folios) lista += (lista.empty() ? "" : ",") + f;
    if (!lista.empty())
        sql += "CREATE TEMP TABLE f AS SELECT folio FROM foliocaja WHERE folio IN (" + lista + ") UNION "
               "SELECT foliocancelacion FROM foliocaja WHERE folio IN (" + lista + ") AND foliocancelacion IS NOT NULL;"
               "CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio IN (SELECT folio FROM f) AND poliza IS NOT NULL;"
               "UPDATE contrato c SET saldo = c.saldo - m.neto FROM (SELECT contratoid, sum(deposito - retiro) AS neto "
               "FROM movimiento WHERE folio IN (SELECT folio FROM f) GROUP BY contratoid) m WHERE m.contratoid = c.contratoid "
               "AND c.clienteid NOT IN (" + std::to_string(persona) + ", " + std::to_string(moral) + ");"
               "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
               "UPDATE autorizacion SET movimientoid = NULL WHERE movimientoid IN "
               "(SELECT movimientoid FROM movimiento WHERE folio IN (SELECT folio FROM f));"
               "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
               "DELETE FROM abono WHERE folio IN (SELECT folio FROM f);"
               "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
               "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
               "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);";
    // The keys are looked up by their text, and one that was not granted is empty and gets
    // skipped. By now the folios' part has cut the link from the authorisations to their
    // movements.
    for (const wxString& llave : {llaveRetiro, llaveRebaja})
        if (!llave.empty()) sql += "DELETE FROM autorizacion WHERE clave = " + prueba::lit(llave.utf8_string()) + ";";
    for (const std::string& n : {individual, grupal})
        if (!n.empty()) sql += "DELETE FROM prestamo WHERE nosolicitud = " + n + ";";
    // Both clients were created by the day, so everything under their contracts goes without
    // working out balances. The temporary table carries the client's id in its name because both
    // turns end up in the same text. The photo's large object is released before its row is
    // deleted, as the row holds the only reference to it, and contracts that come from another one
    // go before the rest.
    for (int id : {persona, moral}) {
        if (id == 0) continue;
        const std::string c = std::to_string(id);
        const std::string suyos = "(SELECT contratoid FROM contrato WHERE clienteid = " + c + ")";
        sql += "CREATE TEMP TABLE l" + c + " AS SELECT poliza FROM liquidacioninversion WHERE contratoid IN " + suyos + ";"
               "DELETE FROM movimiento WHERE contratoid IN " + suyos + ";"
               "DELETE FROM liquidacioninversion WHERE contratoid IN " + suyos + ";"
               "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM l" + c + ");"
               "DELETE FROM poliza WHERE id IN (SELECT poliza FROM l" + c + ");"
               "DELETE FROM beneficiario WHERE contratoid IN " + suyos + ";"
               "DELETE FROM contrato WHERE clienteid = " + c + " AND contratoorigen <> 0;"
               "DELETE FROM contrato WHERE clienteid = " + c + ";"
               "SELECT lo_unlink(objeto) FROM foto WHERE cliente = " + c + ";"
               "DELETE FROM foto WHERE cliente = " + c + ";"
               "DELETE FROM cliente WHERE id = " + c + ";";
    }
    centro(sql);
}

// An ASSERT inside a step ends that step and not the test, so HasFatalFailure() is asked before
// going on with ids that may be missing. The order is part of the test: the accountant writes
// before the month is closed, cierraMes() uses the session contador() opened, and revisaArchivos()
// comes last because it reads the files recorded by the others. Returning early still leads to
// TearDown and its cleaning.
TEST_F(DiaSucursalTest, ABranchDayThroughTheDialogsLeavesEveryAreaInAgreement) {
    promotorAbreExpedientes();
    if (HasFatalFailure()) return;
    solicitudesYAutorizacion();
    if (HasFatalFailure()) return;
    otorgaAutorizaciones();
    cajero();
    if (HasFatalFailure()) return;
    liquidaInversion();
    if (HasFatalFailure()) return;
    contador();
    if (HasFatalFailure()) return;
    cierraMes();
    if (HasFatalFailure()) return;
    concilia();
    if (HasFatalFailure()) return;
    prevencion();
    revisaArchivos();
}

}  // namespace
