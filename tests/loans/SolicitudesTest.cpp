// Loan applications: the schedule dates and numbering rules, the individual save that a refused
// guarantor leaves whole for a retry, the group save that writes every member or none, and the
// documents: amortisation tables laid out page by page and forms whose fields are the templates'.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>

#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "DocumentosPrestamo.h"
#include "ProgresoVisto.h"
#include "ReglasPrestamo.h"

namespace {

using prueba::admin;

// The rule the cases fix is that the due date is the delivery date plus n times the period in
// calendar days, and the first payment is the delivery date plus one period. From 1 March 2024
// with 12 instalments of 14 days, 168 days lead to 16 August and 14 days to 15 March.
TEST(ReglasSolicitud, ScheduleDatesFollowDeliveryInstalmentsAndPeriod) {
    struct Caso {
        Fecha entrega;
        int n, periodo;
        std::string vencimiento, primerPago;
    };
    // The third and fourth cases hold the zeros apart. With no instalments the due date stays at
    // delivery while the first payment still falls one period later, on 8 March; with a period of
    // 0 both dates stay at delivery. The last case crosses a year end: 20 December 2023 plus 30
    // days is 19 January 2024.
    const Caso casos[] = {{Fecha(2024, 3, 1), 12, 14, "16/08/2024", "15/03/2024"},
                          {Fecha(2012, 7, 2), 12, 7, "24/09/2012", "09/07/2012"},
                          {Fecha(2024, 3, 1), 0, 7, "01/03/2024", "08/03/2024"},
                          {Fecha(2024, 3, 1), 12, 0, "01/03/2024", "01/03/2024"},
                          {Fecha(2023, 12, 20), 2, 15, "19/01/2024", "04/01/2024"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrega.texto() + " " + std::to_string(c.n) + " x " + std::to_string(c.periodo));
        const FechasPlan f = calculaFechas(c.entrega, c.n, c.periodo);
        EXPECT_EQ(f.vencimiento.texto(), c.vencimiento);
        EXPECT_EQ(f.primerPago.texto(), c.primerPago);
    }
}

// A new key is expected when status 2 is reached from 0 or 1. A loan that starts at 1 and goes to
// 1 or 7 has an empty key, and one that starts at 2 or 3 keeps the key it has, even when the
// status does not change. A new application number is expected just in the rows marked as new,
// whatever the status.
TEST(ReglasSolicitud, ANewKeyIsDrawnOnlyWhenTheLoanIsAuthorisedAndKeptOnEveryOtherMove) {
    struct Caso {
        bool nuevo;
        int inicial, estatus;
        bool solicitud;
        ClaveAlGuardar clave;
    };
    const Caso casos[] = {{true, 0, 1, true, ClaveAlGuardar::Vacia},   {true, 0, 2, true, ClaveAlGuardar::Nueva},
                          {false, 1, 1, false, ClaveAlGuardar::Vacia}, {false, 1, 2, false, ClaveAlGuardar::Nueva},
                          {false, 1, 7, false, ClaveAlGuardar::Vacia}, {false, 2, 2, false, ClaveAlGuardar::Conserva},
                          {false, 2, 5, false, ClaveAlGuardar::Conserva}, {false, 3, 3, false, ClaveAlGuardar::Conserva}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.inicial) + " -> " + std::to_string(c.estatus) + (c.nuevo ? " nuevo" : ""));
        const Numeracion n = decideNumeracion(c.nuevo, c.inicial, c.estatus);
        EXPECT_EQ(n.nuevaSolicitud, c.solicitud);
        EXPECT_EQ(n.clave, c.clave);
    }
}

TEST(ReglasSolicitud, AMembersKeyIsTheApplicationsKeyAndItsNumber) {
    // The letters of the key come back in upper case and the member's number is appended without
    // padding, so 12 gives "-12". An application without a key gives its members none, rather than
    // a bare "-3".
    EXPECT_EQ(claveIntegrante("GRP000007", "3"), "GRP000007-3");
    EXPECT_EQ(claveIntegrante("grp000007", "12"), "GRP000007-12");
    EXPECT_EQ(claveIntegrante("", "3"), "");
}

// --- Saves against the server ------------------------------------------------------------------

class GuardadoSolicitudTest : public ::testing::Test {
protected:
    // The guarantor and collateral maps are globals that the save reads, so entries left by an
    // earlier test would be written with this test's loan. They are emptied again on the way out
    // for whatever runs next in the process.
    GuardadoSolicitudTest() {
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    // The rollback comes before the deletes, so that a transaction left open by a test that
    // stopped halfway is ended first. The deletes go by application number, which covers the loans
    // of a group as well as a single one. The members are destroyed after this body, so the
    // session and the list of numbers are still there while it runs.
    ~GuardadoSolicitudTest() override {
        rollbackTransaction();
        gMapAvales.clear();
        gMapGarantias.clear();
        for (int n : solicitudes) admin("DELETE FROM centro.prestamo WHERE nosolicitud = " + std::to_string(n));
    }
    // The terms every application of these tests shares.
    Prestamo terminos(const char* producto, int grupo, int estatus) {
        // The dates are set by hand, yet they agree with the schedule rule for these terms:
        // delivery on 1 March 2024 with 12 instalments of 14 days gives a first payment on 15
        // March and a due date of 16 August. Change the instalments, the period or the delivery
        // date and the other dates have to follow.
        Prestamo p;
        p.sucursalid = gSucursalID;
        p.SetProducto(producto);
        p.SetGestor("CO1");
        p.SetPromotor("PR1");
        p.SetUsuario(gSerieUsuario);
        p.grupo = grupo;
        p.estatus = estatus;
        p.finalidad = 1;
        p.condicionPago = 1;
        p.moneda = 1;
        p.noAmortizaciones = 12;
        p.periodoDias = 14;
        p.tasaNormal = 36;
        p.tasaMoratoria = 72;
        p.SetFecha(Fecha(2024, 2, 28));
        p.SetFechaEntrega(Fecha(2024, 3, 1));
        p.SetFechaVencimiento(Fecha(2024, 8, 16));
        p.SetFechaPrimerPago(Fecha(2024, 3, 15));
        // A number of this process's own: tests running at the same time never share one.
        p.noSolicitud = 600000000 + static_cast<int>(getpid() % 1000000) * 10 + static_cast<int>(solicitudes.size());
        // The number is recorded before anything is saved, so the destructor deletes the loan even
        // if the test stops in the middle. The size of this list is also the last digit of the
        // next number: with process id 12345 the first application is 600123450 and the second
        // 600123451. That leaves ten numbers to a process id before they run into those of the
        // next.
        solicitudes.push_back(p.noSolicitud);
        p.modified = true;
        p.isNew = true;
        return p;
    }
    // The ids are set to 1 so that the name alone decides between a valid guarantor and a refused
    // one: the tests pass an empty string to provoke the server's error and fill in the name for
    // the retry.
    static Aval aval(const char* nombre) {
        Aval a;
        a.empresaid = 1;
        a.tipoviviendaid = 1;
        a.nombre = nombre;
        a.paterno = "PRUEBA";
        a.isNew = a.modified = true;   // as the guarantor editor leaves a new entry
        return a;
    }
    // The query must give a single whole number, since std::stoi throws on anything else. The
    // search path lets the statements name their tables without a schema.
    static int cuenta(const std::string& sql) { return std::stoi(admin("SET search_path = public, centro; " + sql)); }

    prueba::SesionAdmin sesion{"SOL", {501, 505}};
    std::vector<int> solicitudes;
};

// The loan is saved first without guarantors, so the second save is an edit of a loan that already
// has its id. Any guarantor found after the failure can then come only from the refused save,
// which has to undo the valid first one along with the second.
TEST_F(GuardadoSolicitudTest, AGuarantorTheServerRefusesLeavesNothingAndTheRetryWritesEveryGuarantor) {
    Prestamo p = terminos("IND", 1, 1);
    p.cliente = 87;
    p.monto = 5000;
    p.tipoIntegrante = 4;
    guardaPrestamoIndividual(p);
    ASSERT_GT(p.prestamoid, 0);
    const std::string avales = "SELECT count(*) FROM aval WHERE prestamoid = " + std::to_string(p.prestamoid);

    // Two new guarantors; the second has no name, which the server refuses.
    gMapAvales[0] = aval("PRIMERO");
    gMapAvales[1] = aval("");
    p.modified = true;
    try {
        guardaPrestamoIndividual(p);
        FAIL() << "the server accepted a guarantor without a name";
    } catch (const ErrorZafre& e) {
        // A find result of 0 means that the message begins with this text; whatever follows it is
        // left free.
        EXPECT_EQ(std::string(e.what()).find("No ha especificado el nombre del aval"), 0u) << e.what();
    }
    EXPECT_EQ(cuenta(avales), 0);
    // The flags in memory must go back with the rollback. Were the first guarantor no longer
    // marked as new, the retry would take it for a row already stored and it would be missing from
    // the two counted below.
    EXPECT_TRUE(gMapAvales[0].isNew) << "the first guarantor is still to be written";
    EXPECT_TRUE(p.modified);

    gMapAvales[1].nombre = "SEGUNDO";
    guardaPrestamoIndividual(p);
    EXPECT_EQ(cuenta(avales), 2);
    EXPECT_EQ(admin("SET search_path = public, centro; SELECT string_agg(nombre, ',' ORDER BY avalid) FROM aval "
                    "WHERE prestamoid = " + std::to_string(p.prestamoid)),
              "PRIMERO,SEGUNDO");
}

// Here the loan itself is new and its guarantor is refused in the same save, so the loan's own
// insert has to be undone too. The id must return to 0 and the new mark must stay, or the retry
// would try to update a loan that no longer exists.
TEST_F(GuardadoSolicitudTest, ANewLoanRefusedByItsCollateralIsInsertedWholeOnTheRetry) {
    Prestamo p = terminos("IND", 1, 1);
    p.cliente = 87;
    p.monto = 5000;
    gMapAvales[0] = aval("");
    try {
        guardaPrestamoIndividual(p);
        FAIL() << "saved";
    } catch (const ErrorZafre&) {
    }
    EXPECT_TRUE(p.isNew);
    EXPECT_EQ(p.prestamoid, 0) << "no id of a loan the rollback removed";
    EXPECT_EQ(cuenta("SELECT count(*) FROM prestamo WHERE nosolicitud = " + std::to_string(p.noSolicitud)), 0);
    gMapAvales[0].nombre = "AVAL";
    guardaPrestamoIndividual(p);
    // The join counts a row only when the loan and its guarantor are both stored and linked by the
    // loan's id, so 1 proves that the retry wrote the pair once.
    EXPECT_EQ(cuenta("SELECT count(*) FROM prestamo p JOIN aval a USING (prestamoid) WHERE p.nosolicitud = " +
                     std::to_string(p.noSolicitud)),
              1);
}

class GrupoSolicitudTest : public GuardadoSolicitudTest {
protected:
    // The base fixture is built first, so the administrator's session exists before this query
    // runs. It takes the third group by id, and std::stoi throws if there are fewer than three.
    GrupoSolicitudTest() : grupo(std::stoi(admin("SELECT id FROM centro.grupo ORDER BY id OFFSET 2 LIMIT 1"))) {}
    // Builds one row for each amount, numbered from 1, with clients CEN000017, CEN000018 and so
    // on. An amount of 0 still makes a row, which stands for a member who takes no loan. The
    // client key has its right length while 16 + n has two digits.
    std::vector<FilaIntegrante> miembros(std::initializer_list<double> montos) {
        std::vector<FilaIntegrante> v;
        int n = 0;
        for (double m : montos) {
            ++n;
            FilaIntegrante f;
            f.numero = std::to_string(n);
            f.claveCliente = "CEN0000" + std::to_string(16 + n);
            f.monto = m;
            f.tipoIntegrante = 1;
            f.articulo = "ARTICULO " + std::to_string(n);
            v.push_back(f);
        }
        return v;
    }
    // A key of this process's own, which the product's next key never reaches.
    static std::string claveDePrueba() {
        // The key is nine characters, four letters and five digits, so it fits the buffer with its
        // terminator. Process id 1234567 gives GRPT34567.
        char clave[16];
        std::snprintf(clave, sizeof clave, "GRPT%05d", static_cast<int>(getpid() % 100000));
        return clave;
    }
    // The keys are joined in text order. string_agg skips null keys and gives null when there is
    // nothing to join, so an application without keys reads as an empty string.
    std::string claves(int solicitud) {
        return admin("SET search_path = public, centro; SELECT string_agg(clave, ',' ORDER BY clave) FROM prestamo "
                     "WHERE nosolicitud = " + std::to_string(solicitud));
    }
    int grupo;
};

// The key carries the member's number and not a running count of the loans written: with amounts
// 1000, 0 and 500 the keys end in -1 and -3, and -2 is left out. The save also hands each loan's
// id back in its row, and the skipped row stays at 0.
TEST_F(GrupoSolicitudTest, AnAuthorisedApplicationKeysEachMemberWithAnAmountAndSkipsTheOthers) {
    Prestamo comun = terminos("GRP", grupo, 2);
    const std::string referencia = claveDePrueba();
    std::vector<FilaIntegrante> filas = miembros({1000, 0, 500});
    guardaPrestamoGrupal(comun, true, 0, referencia, filas);
    EXPECT_EQ(claves(comun.noSolicitud), referencia + "-1," + referencia + "-3");
    EXPECT_GT(filas[0].prestamoid, 0);
    EXPECT_EQ(filas[1].prestamoid, 0);
    EXPECT_GT(filas[2].prestamoid, 0);
    // Both sides are lists of member ids, one in the order the loans were inserted and the other
    // by member number. They match only if the rows are written in the grid's order and each loan
    // points to its own member.
    EXPECT_EQ(admin("SET search_path = public, centro; SELECT string_agg(integrante::text, ',' ORDER BY prestamoid) "
                    "FROM prestamo WHERE nosolicitud = " + std::to_string(comun.noSolicitud)),
              admin("SET search_path = public, centro; SELECT string_agg(id::text, ',' ORDER BY numero) FROM integrante "
                    "WHERE grupo = " + std::to_string(grupo) + " AND numero IN (1, 3)"))
        << "each loan names its member";
}

// The refused row sits between two valid ones, so the first member's loan must be undone and the
// third must not be written. The ids in the rows have to be 0 again as well, because the same rows
// are saved once more after the correction.
TEST_F(GrupoSolicitudTest, AMemberTheServerRefusesLeavesNoLoanOfTheApplication) {
    Prestamo comun = terminos("GRP", grupo, 2);
    const std::string referencia = claveDePrueba();
    std::vector<FilaIntegrante> filas = miembros({1000, 700, 500});
    filas[1].claveCliente = "NADIE";   // no client: the server refuses the second member
    EXPECT_THROW(guardaPrestamoGrupal(comun, true, 0, referencia, filas), ErrorZafre);
    EXPECT_EQ(cuenta("SELECT count(*) FROM prestamo WHERE nosolicitud = " + std::to_string(comun.noSolicitud)), 0);
    for (const FilaIntegrante& f : filas) EXPECT_EQ(f.prestamoid, 0);
    // Corrected, the same rows go through.
    filas[1].claveCliente = "CEN000018";
    guardaPrestamoGrupal(comun, true, 0, referencia, filas);
    EXPECT_EQ(cuenta("SELECT count(*) FROM prestamo WHERE nosolicitud = " + std::to_string(comun.noSolicitud)), 3);
}

TEST_F(GrupoSolicitudTest, TwoApplicationsOfOneGroupNeverShareANumberButAnEditedOneKeepsItsOwn) {
    // Two promoters drew the same number for the group; the first saved. The second's members
    // must not join the first's application under it.
    Prestamo primera = terminos("GRP", grupo, 1);
    std::vector<FilaIntegrante> filas = miembros({1000, 700});
    guardaPrestamoGrupal(primera, true, 0, "", filas);
    const std::string bajo = "SELECT count(*) FROM prestamo WHERE nosolicitud = " + std::to_string(primera.noSolicitud);
    ASSERT_EQ(cuenta(bajo), 2);
    std::vector<FilaIntegrante> otras = miembros({600, 800, 500});
    // The same terms, and so the same application number, are saved again as a new application
    // with rows that have no loan ids. The refusal has to leave the two stored loans alone and
    // give no ids to the three rows.
    try {
        guardaPrestamoGrupal(primera, true, 0, "", otras);
        FAIL() << "a second application took the group's number";
    } catch (const ErrorZafre& e) {
        EXPECT_NE(std::string(e.what()).find("ya pertenece a otra solicitud"), std::string::npos) << e.what();
    }
    EXPECT_EQ(cuenta(bajo), 2);
    for (const FilaIntegrante& f : otras) EXPECT_EQ(f.prestamoid, 0);

    // The first application edited: a member added ahead of the grid's rows keeps the number,
    // and one whose amount became 0 leaves it.
    FilaIntegrante nueva = miembros({0, 0, 900})[2];
    // The new row is the third of its list, so it has number 3 and client CEN000019 and does not
    // clash with members 1 and 2. Once it is put in front, the grid holds 900, 1000 and 0, and the
    // rows already saved no longer stand at their old positions; their loans must be found by the
    // ids they carry.
    filas[1].monto = 0;
    filas.insert(filas.begin(), nueva);
    Prestamo edicion = primera;
    edicion.isNew = false;
    guardaPrestamoGrupal(edicion, false, 1, "", filas);
    EXPECT_EQ(cuenta(bajo), 2);
    // The count alone would also be 2 if the edit had done nothing, since one member joins and one
    // leaves. The amounts tell the cases apart: 1000 and 900 after the edit, 1000 and 700 before
    // it.
    EXPECT_EQ(cuenta(bajo + " AND monto IN (1000, 900)"), 2);
    EXPECT_GT(filas[0].prestamoid, 0);
    EXPECT_EQ(filas[2].prestamoid, 0);
}

TEST_F(GrupoSolicitudTest, ArticlesWithQuotesAndBackslashesComeBackAsTyped) {
    Prestamo comun = terminos("GRP", grupo, 1);
    std::vector<FilaIntegrante> filas = miembros({1000});
    // The text holds double quotes, single quotes and one backslash, the characters that break an
    // SQL literal if they are not escaped. The check below compares it with the value read back
    // from the server.
    filas[0].articulo = "TELEVISOR 32\" 'LG' \\ (NUEVO)";
    filas[0].noSerie = "SN-'1'";
    filas[0].factura = std::string(300, 'F');
    guardaPrestamoGrupal(comun, true, 0, "", filas);
    EXPECT_EQ(claves(comun.noSolicitud), "");
    // The rows are read back through the server function, whose columns 10, 11 and 12 are compared
    // with the article, the serial number and the invoice. The result set is a global that the
    // next query overwrites, so it is checked at once and cleared at the end.
    ejecutar(sqlf("select * from sintegrantesprestamo(%i,%i);", grupo, comun.noSolicitud));
    ASSERT_EQ(gResultado.rows(), 1);
    EXPECT_EQ(gResultado.value(0, 10), filas[0].articulo);
    EXPECT_EQ(gResultado.value(0, 11), "SN-'1'");
    EXPECT_EQ(gResultado.value(0, 12), std::string(250, 'F')) << "an invoice is kept to its 250 characters";
    gResultado.clear();
}

// --- Documents ---------------------------------------------------------------------------------

// The schedule rows of a table of n instalments, each of total 100.00.
ReportRowArray cuotas(int n) {
    // The last column is the balance left after each instalment: with 148 instalments it starts at
    // 14700 and ends at 0. All of them share one date, by which the rows are counted in the
    // finished page.
    ReportRowArray filas;
    for (int i = 1; i <= n; ++i)
        filas.push_back({std::to_string(i), "01/01/2025", "90.00", "10.00", "0.00", "100.00",
                         formatMoney(100.0 * (n - i))});
    // A blank row of the same seven cells closes the table, so 148 instalments make 149 rows. It
    // has no date and is not counted as an instalment.
    filas.push_back(ReportRow(7, TextoReporte("")));
    return filas;
}

int renglonesDeCuota(const std::string& texto) {
    // This counts the lines of text that hold the date cuotas gives its rows, so it relies on each
    // table row being read back as one line.
    int n = 0;
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea))
        if (linea.find("01/01/2025") != std::string::npos) ++n;
    return n;
}

// The two counts add up to 148, so no instalment is lost or repeated at the page break. The
// general data are ten copies of one row, because only the room they take matters here.
TEST(TablaAmortizacion, AScheduleOf148InstalmentsPuts70OnTheFirstPageAnd78OnTheSecond) {
    prueba::CarpetaTrabajo carpeta;
    carpeta.copiarLogo();
    ReportRowArray generales(10, ReportRow{"CLAVE:", "CEN000001"});
    dibujaTablaAmortizacion("tabla.pdf", false, generales, cuotas(148), "NUMERO DE REGISTRO CONDUSEF: 1-2-3");
    ASSERT_TRUE(prueba::pdfValido("tabla.pdf"));
    ASSERT_EQ(prueba::paginasPdf("tabla.pdf"), 2);
    EXPECT_EQ(renglonesDeCuota(prueba::textoPdf("tabla.pdf", 1)), 70);
    EXPECT_EQ(renglonesDeCuota(prueba::textoPdf("tabla.pdf", 2)), 78);
    // The registration line, 35 mm above the bottom edge of the last page.
    const prueba::Palabra registro = prueba::palabra(prueba::palabrasPdf("tabla.pdf", 2), "1-2-3");
    // Positions are in millimetres from the top of a letter page, 279.4 high, so the line has to
    // start below 244.4.
    EXPECT_GT(registro.y0, 279.4 - 35);
    EXPECT_EQ(prueba::textoPdf("tabla.pdf", 1).find("NUMERO DE REGISTRO"), std::string::npos)
        << "the line goes on the last page only";
    EXPECT_NE(prueba::textoPdf("tabla.pdf", 1).find("TABLA DE AMORTIZACION INDIVIDUAL"), std::string::npos);
}

class DocumentosTest : public ::testing::Test {
protected:
    // The templates are copied because the documents are filled from the working folder, where a
    // test may also remove one without touching the originals. Group 1 marks individual loans in
    // these queries. If a query finds no loan, sscanf reads fewer values than asked and the
    // constructor throws instead of letting the tests run with ids of 0.
    DocumentosTest() {
        for (const char* f : {"pagareindividual", "pagaregrupal", "contratoindividual", "contratogrupal", "solicitudgrupal"})
            std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/" + f + ".pdf", carpeta.ruta() + "/" + f + ".pdf");
        carpeta.copiarLogo();
        // A demo individual loan and the demo's first group application, each read in one
        // statement: loan tests running beside this one disburse and cancel loans and add
        // applications of their own meanwhile (the forms' fields do not depend on the status).
        long prestamo = 0, solicitud = 0, grupo = 0;
        const std::string uno = admin("SELECT p.prestamoid || ' ' || p.nosolicitud FROM centro.prestamo p "
                                      "WHERE p.grupo = 1 AND p.estatus IN (2, 3) ORDER BY p.prestamoid LIMIT 1");
        if (std::sscanf(uno.c_str(), "%ld %ld", &prestamo, &solicitud) != 2) throw std::runtime_error("sin préstamo individual");
        individual.prestamoID = prestamo;
        individual.noSolicitud = solicitud;
        individual.grupoID = 1;
        const std::string dos = admin("SELECT p.prestamoid || ' ' || p.nosolicitud || ' ' || p.grupo FROM centro.prestamo p "
                                      "WHERE p.grupo <> 1 ORDER BY p.nosolicitud, p.prestamoid LIMIT 1");
        if (std::sscanf(dos.c_str(), "%ld %ld %ld", &prestamo, &solicitud, &grupo) != 3)
            throw std::runtime_error("sin solicitud grupal");
        grupal.prestamoID = prestamo;
        grupal.noSolicitud = solicitud;
        grupal.grupoID = static_cast<int>(grupo);
        grupal.grupal = true;
    }
    // The folder is declared before the session, so it exists before the session opens and is
    // removed after the session has closed.
    prueba::CarpetaTrabajo carpeta;
    prueba::SesionAdmin sesion{"DOC", {501}};
    PrestamoElegido individual, grupal;
};

std::set<std::string> camposFdf(const std::string& fdf) {
    // A field's name runs from just after "/T (" to the next closing bracket, so "/T (monto)"
    // gives "monto"; names must not contain a closing bracket themselves. The set drops repeats
    // and ignores order, which lets it be compared directly with the template's fields.
    std::set<std::string> out;
    for (size_t i = fdf.find("/T ("); i != std::string::npos; i = fdf.find("/T (", i + 1))
        out.insert(fdf.substr(i + 4, fdf.find(')', i + 4) - i - 4));
    return out;
}

// The name does three jobs: it leads to the template and to the .fdf file written beside it, and
// it becomes the test's suffix, so it must be unique and hold only characters GoogleTest accepts
// there. The flag chooses which of the fixture's two loans is passed to the function.
struct Documento {
    const char* nombre;
    wxString (*escribe)(const PrestamoElegido&);
    bool grupal;
    const char* salida;
};
const Documento kDocumentos[] = {{"pagareindividual", pagaresIndividuales, false, "pagares.pdf"},
                                 {"contratoindividual", contratoIndividual, false, "contratoindividual1.pdf"},
                                 {"pagaregrupal", pagareGrupal, true, "pagaregrupal1.pdf"},
                                 {"contratogrupal", contratoGrupal, true, "contratogrupal1.pdf"},
                                 {"solicitudgrupal", solicitudGrupal, true, "solicitudgrupal1.pdf"}};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second copy of that base.
class CadaDocumento : public DocumentosTest, public ::testing::WithParamInterface<Documento> {};

// pdftk runs as the program runs it; the template's fields and the flattened text are read with
// qpdf and poppler.
TEST_P(CadaDocumento, EachFormFillsEveryFieldOfItsTemplateAndNoOther) {
    const Documento& c = GetParam();
    EXPECT_EQ(c.escribe(c.grupal ? grupal : individual).utf8_string(), c.salida);
    EXPECT_TRUE(prueba::pdfValido(c.salida));
    // Equality of the two sets checks both directions at once: a field of the template that is not
    // filled and a filled field that the template lacks both fail.
    EXPECT_EQ(camposFdf(prueba::leerArchivo(std::string(c.nombre) + ".fdf")),
              prueba::camposPdf(std::string(c.nombre) + ".pdf"));
    ASSERT_TRUE(prueba::aplanar(c.salida, "plano.pdf"));
    EXPECT_NE(prueba::textoPdf("plano.pdf").find("CAJA POPULAR ZAFRE"), std::string::npos)
        << "the loan's branch fills the creditor";
}

INSTANTIATE_TEST_SUITE_P(Forma, CadaDocumento, ::testing::ValuesIn(kDocumentos),
                         [](const ::testing::TestParamInfo<Documento>& i) { return std::string(i.param.nombre); });

TEST_F(DocumentosTest, AGroupRowGivesOneNoteAndOneTablePerMemberAndOldOnesAreDeletedFirst) {
    const int miembros = std::stoi(admin("SELECT count(*) FROM centro.prestamo WHERE nosolicitud = " +
                                         std::to_string(grupal.noSolicitud)));
    // The old files take a number three past the last member. With application 12 and 5 members
    // they are pi00012-08.pdf and ta00012-08.pdf, names the new run never writes over, so they can
    // disappear only by being deleted. Left in place and joined, they would also add pages to the
    // counts below.
    const wxString viejo = wxString::Format("pi%05li-%02i.pdf", grupal.noSolicitud, miembros + 3);
    const wxString vieja = wxString::Format("ta%05li-%02i.pdf", grupal.noSolicitud, miembros + 3);
    for (const wxString& f : {viejo, vieja}) std::filesystem::copy_file("pagaregrupal.pdf", f.utf8_string());
    {
        // As each member's note is asked for, a window reads its number among the group's and the
        // notes before it are filled.
        prueba::ProgresoVisto progreso("fpagareindividual", wxString::Format("pi%05li-*.pdf", grupal.noSolicitud));
        EXPECT_EQ(pagaresIndividuales(grupal), "pagares.pdf");
        progreso.comprueba("Pagarés", "Pagaré", static_cast<size_t>(miembros));
    }
    EXPECT_EQ(prueba::ventanaProgreso(), nullptr) << "the window is gone once the notes are joined";
    EXPECT_EQ(prueba::paginasPdf("pagares.pdf"), miembros);
    EXPECT_FALSE(prueba::existe(viejo.utf8_string()));
    EXPECT_EQ(tablasIndividuales(grupal), "tablas.pdf");
    EXPECT_TRUE(prueba::pdfValido("tablas.pdf"));
    EXPECT_EQ(prueba::paginasPdf("tablas.pdf"), miembros);
    EXPECT_FALSE(prueba::existe(vieja.utf8_string()));
    EXPECT_NE(prueba::textoPdf("tablas.pdf", 1).find("NUMERO DE REGISTRO CONDUSEF: 2756-439-008543"), std::string::npos)
        << "a member's table carries the group line of the loan's branch";
    EXPECT_EQ(tablaGrupal(grupal), "tablagrupal.pdf");
    EXPECT_NE(prueba::textoPdf("tablagrupal.pdf").find("TABLA DE AMORTIZACION GRUPAL"), std::string::npos);
}

bool contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// How many times `parte` is in `texto`.
size_t veces(const std::string& texto, const std::string& parte) {
    // The search resumes after the whole match, so overlapping matches count once: "AA" is found
    // twice in "AAAA". The part must not be empty, or the position would never advance.
    size_t n = 0;
    for (size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + parte.size())) ++n;
    return n;
}

// The text of a filled form once flattened, page by page (0: all).
std::string textoLleno(const std::string& pdf, int pagina = 0) {
    // The flattened copy has the same name each time, so plano.pdf holds the last form read, and a
    // check of word positions must come before the next call. The message that takes the first
    // overprinted item is built only when the check fails, when the list is not empty.
    EXPECT_TRUE(prueba::aplanar(pdf, "plano.pdf"));
    const auto encimados = prueba::encimados("plano.pdf");
    EXPECT_TRUE(encimados.empty()) << pdf << ": " << encimados.size() << " overprinted, the first: " << encimados.front();
    return prueba::textoPdf("plano.pdf", pagina);
}

// The loan papers read as the documents they are: the note's unconditional promise with the amount
// in figures and in words, its place and date, and the debtor's and guarantors' signature lines
// under their names; the contracts and the group application with a signature place for each
// party. Demo loans: an individual one with a guarantor, and the first group application. The
// individual papers and the group's are two cases, each filling a few forms.
TEST_F(DocumentosTest, TheIndividualLoanPapersPromiseToPayAndCarryTheirSignatureLines) {
    PrestamoElegido conAval;
    conAval.prestamoID = std::stol(admin("SELECT prestamoid FROM centro.prestamo WHERE clave = 'VIV000001'"));
    conAval.noSolicitud = std::stol(admin("SELECT nosolicitud FROM centro.prestamo WHERE clave = 'VIV000001'"));
    conAval.grupoID = 1;
    const std::string aval = admin("SELECT concat_ws(' ', nombre, paterno, materno) FROM centro.aval WHERE prestamoid = " +
                                   std::to_string(conAval.prestamoID) + " ORDER BY avalid LIMIT 1");
    const std::string deudor = admin("SELECT concat_ws(' ', c.paterno, c.materno, c.nombre) FROM centro.prestamo p "
                                     "JOIN centro.cliente c ON c.id = p.cliente WHERE p.prestamoid = " +
                                     std::to_string(conAval.prestamoID));
    const std::string lugar = admin("SELECT m.nombremunicipio || ', ' || to_char(p.fecha, 'DD/MM/YYYY') FROM centro.prestamo p "
                                    "JOIN public.sucursal s ON s.id = p.sucursalid JOIN centro.municipio m "
                                    "ON m.municipioid = s.municipio WHERE p.prestamoid = " + std::to_string(conAval.prestamoID));
    ASSERT_FALSE(aval.empty()) << "the demo loan has its guarantor";
    // The words expected in the note, DIEZ MIL QUINIENTOS PESOS 00/100 M.N., are written out by
    // hand below, so the stored amount is checked first. A change in the demo data then shows here
    // and not as a fault of the note.
    ASSERT_EQ(admin("SELECT monto FROM centro.prestamo WHERE clave = 'VIV000001'"), "10500.00");

    {
        prueba::ProgresoVisto progreso("fpagareindividual", "pi*.pdf");
        ASSERT_EQ(pagaresIndividuales(conAval), "pagares.pdf");
        ASSERT_EQ(progreso.vistas.size(), 1u);
        EXPECT_FALSE(progreso.vistas[0].mostrada) << "a single note shows no window";
    }
    std::string nota = textoLleno("pagares.pdf");
    for (const std::string& t : {std::string("PAGARÉ"), std::string("Debo y pagaré incondicionalmente a la orden del acreedor"),
                                 std::string("10,500.00"), std::string("DIEZ MIL QUINIENTOS PESOS 00/100 M.N."), lugar,
                                 std::string("Firma del deudor"), std::string("Firma del aval"), aval})
        EXPECT_TRUE(contiene(nota, t)) << t << "\n" << nota;
    EXPECT_EQ(veces(nota, deudor), 2u) << "the debtor as debtor and under the signature line\n" << nota;
    // The debtor's and the guarantor's names stand under their lines, above the words that say whose.
    {
        // These words come from the flattened note left by the call above; the contract read
        // further down replaces it. The debtor's word starts at position 0, so a page without it
        // fails the check that it stands lower than 180 mm.
        const auto palabras = prueba::palabrasPdf("plano.pdf", 1);
        // The last "deudor" of the page: the word under the debtor's signature line.
        prueba::Palabra firma{};
        for (const prueba::Palabra& w : palabras)
            if (w.texto == "deudor") firma = w;
        // The guarantor's surname with "Firma del aval" right under it.
        const std::string apellido = aval.substr(aval.rfind(' ') + 1);
        // The surname is the last word of the guarantor's name. It counts as standing over the
        // caption when the word "aval" starts less than 12 mm below it and the two overlap
        // sideways within a margin of 40 mm. With the surname ending at 200, the caption has to
        // start between 200 and 212.
        bool bajoLinea = false;
        for (const prueba::Palabra& w : palabras)
            for (const prueba::Palabra& f : palabras)
                if (w.texto == apellido && f.texto == "aval" && f.y0 > w.y1 && f.y0 < w.y1 + 12 && f.x0 < w.x1 + 40 &&
                    f.x1 > w.x0 - 40)
                    bajoLinea = true;
        EXPECT_TRUE(bajoLinea) << apellido << " right above \"Firma del aval\"";
        EXPECT_GT(firma.y0, 180.0) << "the signatures below the promise";
    }

    ASSERT_EQ(contratoIndividual(conAval), "contratoindividual1.pdf");
    const std::string contrato = textoLleno("contratoindividual1.pdf");
    for (const char* t : {"EL ACREDITADO", "POR EL ACREDITANTE", "firman el presente contrato"})
        EXPECT_TRUE(contiene(contrato, t)) << t << "\n" << contrato;
    EXPECT_EQ(veces(contrato, deudor), 2u) << contrato;
    EXPECT_GE(veces(contrato, "CAJA POPULAR ZAFRE"), 2u) << "the creditor named where it signs\n" << contrato;
}

TEST_F(DocumentosTest, TheGroupLoanPapersPromiseToPayAndCarryASignatureForEachMember) {
    // The group application's members, by plain SQL.
    std::vector<std::string> integrantes;
    {
        // The names come back in one value separated by line breaks, which getline splits into the
        // list. They are ordered by loan id because the signature pages number the members in that
        // order, as the "Integrante" check below expects.
        std::istringstream in(admin("SELECT string_agg(concat_ws(' ', c.paterno, c.materno, c.nombre), E'\\n' "
                                    "ORDER BY p.prestamoid) FROM centro.prestamo p JOIN centro.cliente c ON c.id = p.cliente "
                                    "WHERE p.nosolicitud = " + std::to_string(grupal.noSolicitud)));
        for (std::string l; std::getline(in, l);) integrantes.push_back(l);
    }
    ASSERT_GE(integrantes.size(), 2u);
    // The FM prefix removes the padding that to_char would add, so the sum reads as it is printed,
    // for instance 10,500.00, and can be searched for in the note.
    const std::string suma = admin("SELECT to_char(sum(monto), 'FM999,999,990.00') FROM centro.prestamo WHERE nosolicitud = " +
                                   std::to_string(grupal.noSolicitud));
    ASSERT_EQ(pagareGrupal(grupal), "pagaregrupal1.pdf");
    const std::string nota = textoLleno("pagaregrupal1.pdf");
    for (const std::string& t : {std::string("PAGARÉ GRUPAL"), std::string("debemos y pagaremos incondicionalmente"),
                                 std::string("mancomunada y solidaria"), std::string("FIRMA"), suma, std::string("PESOS"),
                                 std::string("M.N.")})
        EXPECT_TRUE(contiene(nota, t)) << t << "\n" << nota;
    for (const std::string& n : integrantes) EXPECT_TRUE(contiene(nota, n)) << n;

    struct Firmas {
        const char* salida;
        wxString (*escribe)(const PrestamoElegido&);
        const char* titulo;
        const char* otro;
    };
    // Both forms must have exactly two pages, and only the second is read, so a name printed among
    // the data of the first page cannot pass for a signature place.
    for (const Firmas& f : {Firmas{"contratogrupal1.pdf", contratoGrupal, "FIRMAS DEL CONTRATO", "POR EL ACREDITANTE"},
                            Firmas{"solicitudgrupal1.pdf", solicitudGrupal, "FIRMAS DE LA SOLICITUD", "PROMOTOR"}}) {
        SCOPED_TRACE(f.salida);
        ASSERT_EQ(f.escribe(grupal).utf8_string(), f.salida);
        ASSERT_EQ(prueba::paginasPdf(f.salida), 2);
        const std::string firmas = textoLleno(f.salida, 2);
        EXPECT_TRUE(contiene(firmas, f.titulo)) << firmas;
        EXPECT_TRUE(contiene(firmas, f.otro)) << firmas;
        for (size_t i = 0; i < integrantes.size(); ++i) {
            EXPECT_TRUE(contiene(firmas, integrantes[i])) << integrantes[i] << " signs\n" << firmas;
            EXPECT_TRUE(contiene(firmas, "Integrante " + std::to_string(i + 1))) << firmas;
        }
    }
}

// The two failures treat an earlier output differently. The wrong kind of loan is refused before
// any file is touched, so the old contract stays. With the template missing, the old output must
// already be gone when the error arrives, or the user could open it as if it were the new one.
TEST_F(DocumentosTest, AnIndividualContractOfAGroupRowOrAMissingTemplateIsReportedAndNothingIsLeftToOpen) {
    std::filesystem::copy_file("pagaregrupal.pdf", "contratoindividual1.pdf");
    try {
        contratoIndividual(grupal);
        FAIL() << "an individual contract of a group loan";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "El prestamo es grupal, no se puede generar formato, Verifique !!! ");
    }
    EXPECT_TRUE(prueba::existe("contratoindividual1.pdf")) << "nothing is touched";
    std::filesystem::remove("contratogrupal.pdf");
    std::filesystem::copy_file("pagaregrupal.pdf", "contratogrupal1.pdf");
    EXPECT_THROW(contratoGrupal(grupal), ErrorZafre);
    EXPECT_FALSE(prueba::existe("contratogrupal1.pdf")) << "no earlier output is left to be opened";
}

}  // namespace
