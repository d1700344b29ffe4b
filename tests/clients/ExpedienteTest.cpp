// The individual's client file against the real server: a new file filled on every page, saved
// and reopened byte for byte; the numbers the server hands out; the status and key rules; the
// address cascade and the Tab order; the régimen rule; the order of the first messages; the
// question answered No; a refusal of the server; the RFC/CURP root, the age and the spouse; the opener's refusals.
#include "PruebaClientes.h"

#include "ReglasCliente.h"
#include "dlgBusqueda.h"
#include "dlgCliente.h"

namespace {

using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

// Texts a user may type that a careless statement or conversion would spoil.
const std::string kPaterno = "o'brien\\ peña";
// Small letters with accents: the stored MARÍA JOSÉ shows that í and é are raised along with the
// plain letters.
const std::string kNombre = "maría josé";

// The fixture gives each test a session and the means to fill and save a complete file, so a test
// can start from a valid client and change just the field it is about.
class ExpedienteTest : public ::testing::Test {
protected:
    // Every page of a new file, texts in small letters with accents, quotes and backslashes.
    void llena(dlgCliente& d) {
        eligeTexto(d.promotor, wxString::FromUTF8("JUAN CARLOS SÁNCHEZ NÚÑEZ"));
        eligeTexto(d.tipoPersona, wxString::FromUTF8("FÍSICA"));
        eligeTexto(d.estatus, "SOLICITUD");
        // ChangeValue sends no text event, so these values reach the record only if the dialog
        // reads its controls when it saves.
        d.paterno->ChangeValue(wxString::FromUTF8(kPaterno));
        d.materno->ChangeValue(wxString::FromUTF8("núñez"));
        d.nombre->ChangeValue(wxString::FromUTF8(kNombre));
        d.paternoAdicional->ChangeValue(wxString::FromUTF8("ibáñez"));
        d.maternoAdicional->ChangeValue("x");
        d.nombreAdicional->ChangeValue(wxString::FromUTF8("ángeles"));
        d.rfc->ChangeValue("peom800101");
        d.curp->ChangeValue("peom800101hmsrrn09");
        d.ife->ChangeValue("1234567890");
        prueba::fecha(d.fechaNacimiento, 1980, 1, 1);
        d.edad->ChangeValue("46");
        // The state has to come before the municipality, because it loads the list from which the
        // municipality is picked. Birth place and address get different municipalities, so a
        // mix-up between the two would show.
        eligeTexto(d.estadoNacimiento, "MORELOS");
        eligeTexto(d.municipioNacimiento, "CUAUTLA");
        d.calle->ChangeValue(wxString::FromUTF8("av. juárez \"la vieja\""));
        d.noExterior->ChangeValue("12-a");
        d.noInterior->ChangeValue("3");
        // The address is filled from the top down: choosing a state empties municipality, colonia,
        // locality and postal code, so another order would lose what was already chosen. The
        // postal code is not typed here, since the colonia supplies it.
        eligeTexto(d.estado, "MORELOS");
        eligeTexto(d.municipio, "CUERNAVACA");
        eligeTexto(d.colonia, "AHUATEPEC");
        elige(d.localidad, 0);
        d.entreCalles->ChangeValue("hidalgo y morelos");
        d.referencia->ChangeValue(wxString::FromUTF8("portón café"));
        d.telefonoCasa->ChangeValue("7771000001");
        d.celular->ChangeValue("7771000002");
        d.telefonoRecados->ChangeValue("7771000003");
        d.correo->ChangeValue("maria@correo.mx");
        elige(d.tipoCliente, 0);
        // Position 1 of the list is the second entry, shown as "1.- FEMENINO" and stored as 1.
        elige(d.sexo, 1);
        elige(d.estadoCivil, 0);
        // The civil status must be chosen first, because the régimen list is disabled until then
        // and its entries depend on that choice.
        elige(d.regimen, 0);
        elige(d.nivelEstudios, 0);
        elige(d.tipoVivienda, 0);
        d.tiempoVivienda->ChangeValue(wxString::FromUTF8("3 años"));
        elige(d.motivoIngreso, 0);
        elige(d.medioEntero, 0);
        elige(d.ocupacion, 0);
        d.negocioPropio->SetValue(true);
        elige(d.empresa, 0);
        d.puesto->ChangeValue("cajera");
        d.telefonoTrabajo->ChangeValue("7771000004");
        d.horarioTrabajo->ChangeValue("9 a 18");
        d.horarioDomicilio->ChangeValue("19 a 21");
        // A thousands comma and a third decimal: 1,234.567 is stored as 1234.57 and shown again as
        // 1,234.57.
        d.ingresoMensual->ChangeValue("1,234.567");
        d.ingresoExtra->ChangeValue("10");
        d.gastoMensual->ChangeValue("20.5");
        d.gastoAlimentos->ChangeValue("1");
        d.gastoLuz->ChangeValue("2");
        d.gastoAgua->ChangeValue("3");
        d.gastoRenta->ChangeValue("4");
        d.dependientes->ChangeValue("2");
        d.edadesDependientes->ChangeValue("3, 5");
        d.compromisoAhorro->ChangeValue("100");
        d.periodoAhorro->ChangeValue("7");
        d.paternoConyuge->ChangeValue(wxString::FromUTF8("gómez"));
        d.nombreConyuge->ChangeValue("pedro");
        elige(d.ocupacionConyuge, 1);
        elige(d.empresaConyuge, 0);
        d.puestoConyuge->ChangeValue("chofer");
        d.observaciones->ChangeValue(observaciones);
    }
    // Saves with Yes and gives the new client's id (0 when nothing was written).
    int guardaNuevo(dlgCliente& d) {
        // The question must appear and is answered Yes; the expected dialogs are part of the
        // check, so a missing question fails the test.
        wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::registrar());
        return d.cliente.id;
    }

    // Members are initialised in the order they are declared, and the text below reads
    // sesion.marca, so the session must stay above it.
    prueba::SesionClientes sesion;
    // 255 characters: what "Observaciones:" accepts, with the test's mark, ñ and a quote.
    const wxString observaciones = [this] {
        // The length counts characters and not bytes, so ñ and ú count as one each, just as
        // length() does on the server. The padding then fills whatever the mark leaves free up to
        // 255.
        wxString t = wxString::FromUTF8("ñandú 'ok' \\ " + sesion.marca + " ");
        while (t.length() < 255) t += "x";
        return t;
    }();
};

TEST_F(ExpedienteTest, ANewFileFilledOnEveryPageIsSavedAndReopenedWithEveryFieldEqual) {
    int id = 0;
    {
        // Tests running beside this one may draw numbers too: the one shown was drawn while the
        // file opened.
        const auto contador = [] {
            // This reads the last number given out without drawing one, so the check does not move
            // the counter itself.
            return std::stoi(prueba::admin(
                "SET search_path = public, centro; SELECT ultimo FROM contadorcliente WHERE concepto = 'SOLICITUD'"));
        };
        // With a counter at 10, another test may draw 11, this dialog 12 and another test 13. The
        // check 10 < 12 <= 13 still holds, where asking for exactly 11 would fail now and then.
        const int antes = contador();
        dlgCliente d(nullptr, -1);
        const int despues = contador();
        EXPECT_EQ(d.GetTitle(), "Expediente Persona Fisica");
        EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "select fnosolicitudsiguiente(").size(), 1u)
            << "one application number per new file";
        EXPECT_EQ(d.noSolicitud->GetValue(), wxString::Format("%i", d.cliente.noSolicitud)) << "shown is stored";
        EXPECT_GT(d.cliente.noSolicitud, antes) << "the counter moved to the number shown";
        EXPECT_LE(d.cliente.noSolicitud, despues);
        EXPECT_EQ(d.edad->GetValue(), "0");
        EXPECT_TRUE(d.sucursal->IsEnabled());
        EXPECT_EQ(d.estatus->GetCount(), 2u) << "a new file may be an application or active";
        EXPECT_FALSE(d.regimen->IsEnabled()) << "until a civil status is chosen";
        // Type 2 is the legal person, which has its own dialog.
        for (unsigned i = 0; i < d.tipoPersona->GetCount(); ++i)
            EXPECT_NE(d.tipoPersona->GetString(i), descripcionDe(gMapPersonas, 2)) << "no legal person here";
        llena(d);
        EXPECT_EQ(d.cp->GetValue(), "62140") << "the colonia gives its postal code";
        id = guardaNuevo(d);
        ASSERT_GT(id, 0);
        EXPECT_FALSE(d.IsShown());
    }
    // This stops the test when the client is missing, because the operator[] used further down
    // would quietly add an empty client to the map.
    ASSERT_EQ(gMapClientes.count(id), 1u) << "the new file joins the cache";
    // The count is kept beside the map and has to grow with it; the session's cache started empty,
    // so one save makes 1.
    EXPECT_EQ(gNumClientes, 1);
    // Byte for byte on the server (its UTF-8 as the test writes it).
    EXPECT_EQ(sesion.columna(id, "paterno || '|' || materno || '|' || nombre || '|' || calle || '|' || referencia"),
              "O'BRIEN\\ PEÑA|NÚÑEZ|MARÍA JOSÉ|AV. JUÁREZ \"LA VIEJA\"|PORTÓN CAFÉ");
    EXPECT_EQ(sesion.columna(id, "paternoadicional || '|' || nombreadicional || '|' || tiempovivienda"),
              "IBÁÑEZ|ÁNGELES|3 AÑOS");
    // The expected text is raised with wxString's Upper, so the accented letters must come out the
    // same from the dialog's own conversion.
    EXPECT_EQ(sesion.columna(id, "observaciones"), wxString(observaciones).Upper().utf8_string());
    EXPECT_EQ(sesion.columna(id, "length(observaciones)"), "255");
    // Amounts come back with two decimals, so 20.5 reads 20.50. The postal code is the one the
    // colonia gave, and the ticked box is stored as 1.
    EXPECT_EQ(sesion.columna(id, "ingresomensual || ' ' || gastomensual || ' ' || cp || ' ' || sexo || ' ' || "
                                 "negociopropio || ' ' || estatus || ' ' || fechanacimiento"),
              "1234.57 20.50 62140 1 1 1 1980-01-01");
    // Both places lie in state 17, so only the municipalities, 17006 for birth and 17007 for the
    // address, tell the two pairs apart.
    EXPECT_EQ(sesion.columna(id, "estadonacimiento || ' ' || municipionacimiento || ' ' || estado || ' ' || municipio"),
              "17 17006 17 17007");

    // Reopened from the cache, every control shows what was typed, in capitals.
    const Cliente guardado = gMapClientes[id];
    // The dialog takes a position in the cache and not an id, so the position is looked up after
    // the save has added the client.
    dlgCliente r(nullptr, prueba::posicionDeCliente(id));
    EXPECT_FALSE(r.sucursal->IsEnabled()) << "a client's branch does not change here";
    EXPECT_EQ(r.paterno->GetValue(), wxString::FromUTF8("O'BRIEN\\ PEÑA"));
    EXPECT_EQ(r.nombre->GetValue(), wxString::FromUTF8("MARÍA JOSÉ"));
    EXPECT_EQ(r.observaciones->GetValue(), observaciones.Upper());
    EXPECT_EQ(r.municipioNacimiento->GetValue(), "CUAUTLA");
    EXPECT_EQ(r.estado->GetValue(), "MORELOS");
    EXPECT_EQ(r.municipio->GetValue(), "CUERNAVACA");
    EXPECT_EQ(r.colonia->GetValue(), "AHUATEPEC");
    EXPECT_EQ(r.cp->GetValue(), "62140");
    EXPECT_EQ(r.sexo->GetValue(), "1.- FEMENINO");
    EXPECT_EQ(r.ingresoMensual->GetValue(), "1,234.57");
    EXPECT_EQ(r.dependientes->GetValue(), "2");
    EXPECT_TRUE(r.negocioPropio->GetValue());
    EXPECT_EQ(r.estatus->GetValue(), descripcionDe(gMapEstatusCliente, 1));
    EXPECT_EQ(r.estatus->GetCount(), 2u) << "an application may become active or rejected";
    // Nothing changed: F10 asks nothing and writes nothing.
    sesion.enviadas.clear();
    // The tool runs outside wxTEST_DIALOG because no question is expected when nothing was
    // changed.
    herramienta(&r, dlgCliente::kIdGuardar);
    EXPECT_TRUE(prueba::escrituras(sesion.enviadas).empty());
    // Opening and saving untouched must leave the record as it was, although the controls were
    // filled from it and read back.
    EXPECT_EQ(r.cliente.paterno, guardado.paterno);
    EXPECT_EQ(r.cliente.observaciones, guardado.observaciones);
}

TEST_F(ExpedienteTest, ActivationGivesOneNewKeyAndRemovalStoresItsReason) {
    dlgCliente d(nullptr, -1);
    llena(d);
    const int id = guardaNuevo(d);
    ASSERT_GT(id, 0);
    // Creating the file sent statements of its own; they are dropped so that the count below
    // covers the activation alone.
    sesion.enviadas.clear();
    {
        // Each step opens a new dialog from the cache, so it also shows that the save before it
        // brought the cache up to date.
        dlgCliente a(nullptr, prueba::posicionDeCliente(id));
        eligeTexto(a.estatus, descripcionDe(gMapEstatusCliente, 2));
        EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "select fclaveclientesiguiente(").size(), 1u)
            << "one key per activation";
        // The key is read before the save, since the point is that the save stores this one.
        const wxString clave = a.clave->GetValue();
        EXPECT_TRUE(clave.StartsWith("CEN")) << clave;
        wxTEST_DIALOG(herramienta(&a, dlgCliente::kIdGuardar), prueba::registrar());
        EXPECT_EQ(sesion.columna(id, "clave || ' ' || estatus"), clave.utf8_string() + " 2") << "the key shown is stored";
    }
    {
        dlgCliente b(nullptr, prueba::posicionDeCliente(id));
        EXPECT_EQ(b.estatus->GetCount(), 1u) << "an active client may only be removed";
        EXPECT_FALSE(b.motivoBaja->IsEnabled());
        eligeTexto(b.estatus, descripcionDe(gMapEstatusCliente, 3));
        EXPECT_TRUE(b.motivoBaja->IsEnabled()) << "status 3 asks for the reason";
        // Position 1 in the list corresponds to the second entry of gMapMotivosBaja, which is why
        // the checks below take std::next of its beginning.
        elige(b.motivoBaja, 1);
        wxTEST_DIALOG(herramienta(&b, dlgCliente::kIdGuardar), prueba::registrar());
    }
    EXPECT_EQ(sesion.columna(id, "estatus || ' ' || motivobaja"),
              "3 " + std::to_string(std::next(gMapMotivosBaja.begin())->first));
    // Opened once more after the removal, to show that the reason is read back from the cache into
    // its control.
    dlgCliente c(nullptr, prueba::posicionDeCliente(id));
    EXPECT_EQ(c.motivoBaja->GetValue(), descripcionDe(gMapMotivosBaja, std::next(gMapMotivosBaja.begin())->first))
        << "the last reason of removal is shown";
}

TEST_F(ExpedienteTest, StatusTableAndKeyRules) {
    // One row of the table: whether the file is new, its present status, and the statuses offered.
    // The lists are compared as vectors, so their order counts too.
    struct Caso {
        bool nuevo;
        int actual;
        std::vector<int> ofrecidos;
    };
    // A new file may start as 1 or 2, an application (1) goes to 2 or 4, an active client (2) to
    // 3, a removed one (3) back to 2, and 4 leads nowhere but to itself.
    for (const Caso& k : std::vector<Caso>{{true, 0, {1, 2}}, {false, 1, {2, 4}}, {false, 2, {3}}, {false, 3, {2}},
                                           {false, 4, {4}}})
        EXPECT_EQ(estatusOfrecidos(k.nuevo, k.actual), k.ofrecidos) << "nuevo " << k.nuevo << " estatus " << k.actual;

    dlgCliente d(nullptr, -1);
    // From here on the list of sent statements is left to grow, because the last check counts the
    // key requests of the whole test.
    sesion.enviadas.clear();
    eligeTexto(d.estatus, descripcionDe(gMapEstatusCliente, 2));
    const wxString primera = d.clave->GetValue();
    // The control may hold a single space, which counts as no key, so it is trimmed before the
    // test for emptiness.
    EXPECT_FALSE(wxString(primera).Trim().empty()) << "status 2 on an empty key gives one";
    // The control holds Unicode and the record Latin-1, hence the conversion before they are
    // compared.
    EXPECT_EQ(toLatin1(primera), d.cliente.clave) << "shown and stored are the same key";
    eligeTexto(d.estatus, descripcionDe(gMapEstatusCliente, 1));
    EXPECT_EQ(d.clave->GetValue(), " ") << "status 1 blanks the key";
    eligeTexto(d.estatus, descripcionDe(gMapEstatusCliente, 2));
    // Going back to 1 gives up the first key; it is not remembered and shown again.
    EXPECT_NE(d.clave->GetValue(), primera) << "and status 2 replaces the blank with a new key";
    // The branch chosen while the status is 2 shows the next key of that branch.
    elige(d.sucursal, posicionDe(gMapSucursales, gSucursalID));
    // Three requests in all: the first activation, the second one after the blank, and the choice
    // of branch.
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "select fclaveclientesiguiente(").size(), 3u);
}

TEST_F(ExpedienteTest, CascadeAndRegimenRule) {
    dlgCliente d(nullptr, -1);
    eligeTexto(d.estado, "MORELOS");
    eligeTexto(d.municipio, "CUERNAVACA");
    eligeTexto(d.colonia, "AHUATEPEC");
    // The cascade is filled to its lowest level so that each level has something to lose when the
    // state is chosen again.
    elige(d.localidad, 0);
    EXPECT_EQ(d.cp->GetValue(), "62140");
    EXPECT_GT(d.cliente.colonia, 0);
    // The record keeps the postal code as a number, while the control shows it as text.
    EXPECT_EQ(d.cliente.cp, 62140);
    // The birth place loads another state's municipalities: the address's list still maps right.
    eligeTexto(d.estadoNacimiento, "CIUDAD DE MÉXICO");
    eligeTexto(d.municipio, "CUAUTLA");
    // A choice is a position in a list that must be turned into an id. Birth place and address
    // each need their own list for that: with one shared list, the municipalities just loaded for
    // the birth place would give CUAUTLA a wrong id instead of 17006.
    EXPECT_EQ(d.cliente.municipio, 17006);
    // MORELOS was already the state, so choosing the same one again also counts as a new choice
    // and empties the levels below.
    eligeTexto(d.estado, "MORELOS");
    EXPECT_EQ(d.cliente.municipio, 0) << "a state empties the municipality";
    EXPECT_EQ(d.cliente.colonia, 0);
    EXPECT_EQ(d.cliente.localidad, 0);
    EXPECT_EQ(d.cliente.cp, 0);
    EXPECT_TRUE(d.municipio->GetValue().empty());
    // For the colonia the list itself must be empty as well, since no municipality is chosen that
    // could supply its entries.
    EXPECT_EQ(d.colonia->GetCount(), 0u);
    EXPECT_TRUE(d.colonia->GetValue().empty());
    EXPECT_TRUE(d.localidad->GetValue().empty());
    EXPECT_TRUE(d.cp->GetValue().empty());

    // Married (2): every régimen but 1; any other civil status: régimen 1 only.
    eligeTexto(d.estadoCivil, descripcionDe(gMapEstadosCiviles, 2));
    EXPECT_TRUE(d.regimen->IsEnabled());
    // The list holds one entry fewer than the map; the next check shows that the one left out is
    // régimen 1.
    EXPECT_EQ(d.regimen->GetCount(), gMapRegimenesBienes.size() - 1);
    EXPECT_EQ(d.regimen->FindString(descripcionDe(gMapRegimenesBienes, 1), true), wxNOT_FOUND);
    eligeTexto(d.estadoCivil, descripcionDe(gMapEstadosCiviles, 1));
    // The test stops here if the list is not a single entry, because the next line reads entry 0.
    ASSERT_EQ(d.regimen->GetCount(), 1u);
    EXPECT_EQ(d.regimen->GetString(0), descripcionDe(gMapRegimenesBienes, 1));
}

// The next window Tab reaches after `w` among its siblings.
wxWindow* siguienteConTab(wxWindow* w) {
    // Tab follows the order of the siblings, so the walk passes over disabled windows and those
    // that take no focus from the keyboard, such as labels.
    for (wxWindow* s = w->GetNextSibling(); s; s = s->GetNextSibling())
        if (s->IsEnabled() && s->AcceptsFocusFromKeyboard()) return s;
    // The walk does not wrap round to the first sibling, so the last control has no successor
    // here.
    return nullptr;
}

TEST_F(ExpedienteTest, TabReadsTheNamesDownTheirColumnAndThePlacesFromTheState) {
    dlgCliente d(nullptr, -1);
    // The steps pair each control with the one expected next, and the text names the pair in a
    // failure. Moving a control's creation in the dialog can change this order even when the
    // layout looks the same.
    const std::vector<std::tuple<const char*, wxWindow*, wxWindow*>> pasos = {
        {"Paterno -> Materno", d.paterno, d.materno},
        {"Materno -> Nombre", d.materno, d.nombre},
        {"Nombre -> Paterno Adic", d.nombre, d.paternoAdicional},
        {"Paterno Adic -> Materno Adic", d.paternoAdicional, d.maternoAdicional},
        {"Materno Adic -> Nombre Adic", d.maternoAdicional, d.nombreAdicional},
        {"Nombre Adic -> RFC", d.nombreAdicional, d.rfc},
        {"Estado Nac -> Municipio Nac", d.estadoNacimiento, d.municipioNacimiento},
        {"Estado -> Municipio", d.estado, d.municipio},
        {"Municipio -> Colonia", d.municipio, d.colonia},
    };
    // EXPECT lets the loop go on, so one run reports each pair that is out of order.
    for (const auto& [paso, desde, hasta] : pasos) EXPECT_EQ(siguienteConTab(desde), hasta) << paso;
    // The address page lays them out from the top: state, municipality, colonia.
    d.Show();
    // The address page is selected and the pending events are handled first, because the positions
    // read next are final only after the page has been laid out.
    d.notebook->SetSelection(1);
    procesarEventos();
    // Positions are relative to the parent window, so they can be compared only while the three
    // controls share one page.
    const wxPoint e = d.estado->GetPosition(), m = d.municipio->GetPosition(), c = d.colonia->GetPosition();
    // The municipality may stand below the state or to its right on the same row; both read as
    // after it.
    EXPECT_TRUE(e.y < m.y || (e.y == m.y && e.x < m.x)) << "Estado before Municipio";
    EXPECT_LT(m.y, c.y) << "Colonia under Municipio";
}

TEST_F(ExpedienteTest, FirstMessagesInOrderAndNoWritesNothing) {
    dlgCliente d(nullptr, -1);
    // Each step supplies what the last message asked for, so the next message shows which check
    // follows. Changing the order of the checks in the dialog breaks this test.
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::error("No ha especificado el Promotor"));
    eligeTexto(d.promotor, wxString::FromUTF8("JUAN CARLOS SÁNCHEZ NÚÑEZ"));
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::error("No ha especificado el Tipo de Persona"));
    eligeTexto(d.tipoPersona, wxString::FromUTF8("FÍSICA"));
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar),
                  prueba::error("No ha especificado el Estatus para la Solicitud"));
    eligeTexto(d.estatus, "SOLICITUD");
    elige(d.ocupacion, 0);
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::error("No ha especificado el Apellido Paterno"));
    llena(d);
    sesion.enviadas.clear();
    // The file is complete now, so the validation passes and the question appears; this time it is
    // answered No.
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_TRUE(prueba::escrituras(sesion.enviadas).empty()) << "No writes nothing";
    // An answer of No must leave no trace in three places: no write sent, no id given to the
    // record, and no client added to the cache.
    EXPECT_EQ(d.cliente.id, 0);
    EXPECT_TRUE(gMapClientes.empty());
}

TEST_F(ExpedienteTest, ARefusalOfTheServerLeavesCacheAndDialogAsTheyWere) {
    dlgCliente d(nullptr, -1);
    llena(d);
    const int id = guardaNuevo(d);
    ASSERT_GT(id, 0);
    // The street is copied out of the cache before the failed save, so that there is an old value
    // to compare with afterwards.
    const std::string calleAntes = gMapClientes[id].calle;
    dlgCliente r(nullptr, prueba::posicionDeCliente(id));
    eligeTexto(r.estatus, descripcionDe(gMapEstatusCliente, 2));
    // Choosing status 2 has drawn this key, but so far it stands only in the dialog and not in the
    // client's row.
    const wxString clave = r.clave->GetValue();
    // The client as its own spouse: the server refuses the update.
    prueba::admin("SET search_path = public, centro; UPDATE cliente SET clave = '" + clave.utf8_string() +
                  "' WHERE id = " + std::to_string(id));
    // The administrator's update has put the same key on the client's own row, so the server finds
    // the client itself when it looks for the spouse.
    r.claveConyuge->ChangeValue(clave);
    r.calle->ChangeValue("otra calle");
    // Two dialogs are expected in this order: the question, answered Yes, and then the server's
    // refusal.
    wxTEST_DIALOG(herramienta(&r, dlgCliente::kIdGuardar), prueba::registrar(),
                  prueba::error(L"El cónyuge no puede ser el mismo cliente"));
    EXPECT_EQ(gMapClientes[id].calle, calleAntes) << "the cache keeps the old file";
    // The dialog had already chosen status 2, so a 1 here shows that the cache is changed only
    // after the server accepts.
    EXPECT_EQ(gMapClientes[id].estatus, 1);
    EXPECT_EQ(r.calle->GetValue(), "otra calle") << "the dialog keeps what was typed";
    EXPECT_TRUE(r.cliente.modified) << "so that F10 tries again";
    // The row keeps both the old street and the old status, so nothing of the refused update
    // stayed behind. The key is not compared, because the administrator changed it.
    EXPECT_EQ(sesion.columna(id, "calle || ' ' || estatus"), "AV. JUÁREZ \"LA VIEJA\" 1");
}

TEST_F(ExpedienteTest, RootAgeAndSpouse) {
    dlgCliente d(nullptr, -1);
    d.paterno->ChangeValue(wxString::FromUTF8("pérez"));
    d.materno->ChangeValue(wxString::FromUTF8("lópez"));
    d.nombre->ChangeValue(wxString::FromUTF8("josé luis"));
    prueba::fecha(d.fechaNacimiento, 1985, 12, 1);
    // The handler is called directly with an event carrying the picker's date, so age and record
    // are checked without relying on the picker to send one.
    wxDateEvent ev(d.fechaNacimiento, d.fechaNacimiento->GetValue(), wxEVT_DATE_CHANGED);
    d.OnFechaNacimiento(ev);
    // The expected age comes from the server's calendar, so the test does not go stale. age()
    // counts full years: on 30 November 2020 this birth date gives 34, and one day later 35.
    const int anios = std::stoi(prueba::admin("SELECT extract(year FROM age(current_date, date '1985-12-01'))::int"));
    EXPECT_EQ(d.edad->GetValue(), wxString::Format("%i", anios));
    EXPECT_EQ(d.cliente.fechaNacimiento, Fecha(1985, 12, 1));
    herramienta(&d, dlgCliente::kIdRfcCurp);
    // PE comes from pérez, its first letter and first vowel after it, L from lópez, and L from
    // luis, because josé is passed over when a second name follows. 851201 is the date as year,
    // month and day. The accents are dropped.
    EXPECT_EQ(d.rfc->GetValue(), "PELL851201");
    EXPECT_EQ(d.curp->GetValue(), "PELL851201");

    // The spouse is an active client already on the server. Blank keys are trimmed away in the
    // query because a key may be a single space.
    const std::string clave = prueba::admin(
        "SET search_path = public, centro; SELECT clave FROM cliente WHERE estatus = 2 AND btrim(clave) <> '' ORDER BY id LIMIT 1");
    const std::string nombres = prueba::admin("SET search_path = public, centro; SELECT paterno || '|' || nombre FROM "
                                              "cliente WHERE clave = '" + clave + "'");
    // The key is typed in small letters, so the search has to raise it before it looks for the
    // client.
    d.claveConyuge->ChangeValue(wxString::FromUTF8(clave).Lower());
    herramienta(&d, dlgCliente::kIdBuscarConyuge);
    EXPECT_GT(d.idClienteConyuge, 0);
    // Surname and name are compared as one string with what the server holds for that key, so both
    // must come from the client found.
    EXPECT_EQ((d.paternoConyuge->GetValue() + "|" + d.nombreConyuge->GetValue()).utf8_string(), nombres);
}

TEST_F(ExpedienteTest, ASpouseKeyNobodyHasOpensTheSearchAndClosingItEmptiesTheSpouse) {
    dlgCliente d(nullptr, -1);
    d.claveConyuge->ChangeValue("NO-EXISTE");
    // The names and the id start with values that belong to no search, so that emptying them can
    // be seen.
    d.paternoConyuge->ChangeValue("x");
    d.nombreConyuge->ChangeValue("y");
    d.idClienteConyuge = 7;
    // The unknown key leads to the search dialog, and the test closes it without choosing a
    // client.
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdBuscarConyuge), prueba::ExpectDialogo<dlgBusqueda>());
    EXPECT_TRUE(d.claveConyuge->GetValue().empty());
    EXPECT_TRUE(d.paternoConyuge->GetValue().empty());
    EXPECT_TRUE(d.nombreConyuge->GetValue().empty());
    // Zero stands for no spouse; the old id must not outlive the names, or a save could link a
    // client that the dialog no longer shows.
    EXPECT_EQ(d.idClienteConyuge, 0);
}

// The texts are written as single Latin-1 bytes with hex escapes. A literal is split after \xf1
// because the letter a is itself a hex digit and would be taken into the escape.
TEST(Mayusculas, LetterByLetterInIso88591) {
    struct Caso {
        const char* escrito;
        const char* guardado;
    };
    // ISO-8859-1 bytes: à-þ take their capitals; ÷ (F7), ß (DF) and ÿ (FF) have none and stay.
    for (const Caso& k : std::vector<Caso>{{"pe\xf1" "a", "PE\xd1" "A"},
                                           {"\xe1\xe9\xed\xf3\xfa\xfc", "\xc1\xc9\xcd\xd3\xda\xdc"},
                                           {"o'brien \\ 12-a", "O'BRIEN \\ 12-A"},
                                           {"\xf7\xdf\xff", "\xf7\xdf\xff"},
                                           {"\xc1NGEL", "\xc1NGEL"}})
        EXPECT_EQ(MayusculasLatin1(k.escrito), k.guardado) << k.escrito;
}

// The new session has an empty cache, so position 5 lies past its end. The position -1, used
// elsewhere, asks for a new file and is not an error.
TEST(ExpedienteAbrir, APositionPastTheCacheOpensNothing) {
    prueba::SesionClientes sesion;
    wxTEST_DIALOG(abreExpediente<dlgCliente>(nullptr, 5), prueba::error("Seleccione el registro a Editar"));
}

// The dialog's constructor asks the server for the application number, so the refusal comes before
// there is a dialog to show; abreExpediente has to turn it into a message.
TEST(ExpedienteAbrir, AServerErrorWhileBuildingIsShownAndTheFileDoesNotOpen) {
    // A user without module 200 may not take an application number.
    prueba::SesionClientes sesion({201});
    // Only the beginning of the message is compared, so the test does not depend on what follows
    // it.
    wxTEST_DIALOG(abreExpediente<dlgCliente>(nullptr, -1), prueba::ErrorQueEmpieza(L"No tiene acceso a la opción !!!"));
}

}  // namespace
