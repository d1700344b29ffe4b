// The reference caches against the real server: the start-up load's statements, order and trace,
// every count against its table, the maps by name (the first row with a name wins, a reload
// forgets old names), the on-demand caches that hold only their last load, and a failed load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "Sentencias.h"
#include "Valores.h"

namespace {

// The start-up load as it must reach the server and the trace: each statement exactly as sent,
// then the line that closes its table ("entra aqui" opens two of them).
struct Paso {
    // Compared character for character with what the load sends, so the doubled semicolons of
    // sregion and sdepartamento and the mixed case of stipoVivienda belong to the expected value.
    // The same text is also expected in the trace, on the line before traza.
    const char* sentencia;
    const char* traza;
    // When true, the trace must show an "entra aqui" line before the statement itself.
    bool entraAqui;
};
// The row order is the load order. A table added to the start-up load needs its row here at the
// same position, since the sent statements are compared as a whole list and the number of rows
// with the number of start-up loaders.
const std::vector<Paso> kInicio = {
    {"SELECT * from scatalogo(NULL);", "termina de leer catalogo de Cuentas", false},
    {"SELECT * from sgrupo(NULL);", "termina de leer catalogo de Grupos", false},
    {"SELECT * from ssucursal(NULL);", "termina de leer catalogo de Sucursales", false},
    {"select * from sregion(null);;", "termina de leer regiones", false},
    {"SELECT * from susuario(NULL);", "termina de leer catalogo de Usuarios", false},
    {"select * from sdepartamento(null);;", "termina de leer departamentos", false},
    {"select * from sestado(null);", "termina de leer estados", false},
    {"select * from sclasificacioncredito(null);", "termina de leer clasificacioncredito", false},
    {"select * from sclasificacionproducto(null) order by clasificacionproductoid;", "termina de leer clasificacionproducto", false},
    {"select * from scondicionpago(null);", "termina de leer clasificacionpago", false},
    {"select * from sestadocivil(null);", "termina de leer estadosciviles", false},
    {"select * from sestatuscliente(null);", "termina de leer estatusclientes", false},
    {"select * from sestatusprestamo(null);", "termina de leer estatusprestamos", false},
    {"select * from sfinalidad(null);", "termina de leer finalidad", false},
    {"select * from sinstrumento(null);", "termina de leer instrumento", false},
    {"select * from smedioseentero(null);", "termina de leer medioseentero", false},
    {"select * from smotivobaja(null);", "termina de leer motivobaja", false},
    {"select * from smotivoingreso(null);", "termina de leer motivoingreso", false},
    {"select * from snivelestudio(null);", "termina de leer nivelestudio", false},
    {"select * from spersona(null);", "termina de leer persona", false},
    {"select * from sregimenbienes(null);", "termina de leer regimenbienes", false},
    {"select * from stipoasentamiento(null);", "termina de leer tiposasentamiento", false},
    {"select * from stipocliente(null);", "termina de leer tipocliente", false},
    {"select * from stipogarantia(null);", "termina de leer tipogarantia", false},
    {"select * from stipotablaamortizacion(null);", "termina de leer tipotablaamortizacion", false},
    {"select * from stipoVivienda(NULL);", "termina de leer tipovivienda", false},
    {"select * from smodulo(null);", "termina de leer modulo", false},
    {"select * from socupacion(null);", "termina de leer ocupacion", false},
    {"select * from sempresa(null);", "termina de leer empresas", false},
    {"select * from schequera(null);", "termina de leer chequera", false},
    {"SELECT * from sproductop(NULL);", "termina de leer catalogo de Productops", false},
    {"select * from slocalidad(null);", "termina de leer Localidades", false},
    {"SELECT * from sproductoa(NULL);", "termina de leer catalogo de Productosa", false},
    {"select * from sformula(null);", "termina de leer Formulas", false},
    {"select * from sintegrante(null);", "termina de leer Integrantes", false},
    {"select * from scalificacionburo(null);", "termina de leer Calificaciones Buro", false},
    {"select * from stipointegrante(null);", "termina de leer Tipos de Integrante", false},
    {"select * from sestatuscontrato(null);", "termina de leer Estatus de Contratos", false},
    {"select * from stablon(null);", "termina de leer tablon", false},
    {"select * from sinhabil(null);", "termina de leer inhabil", true},
    {"select * from sparametropld(null);", "termina de leer parametros de pld", true},
    {"select * from snivelriesgo(null);", "termina de leer niveles de riesgo", false},
};

// Select functions of areas that are not on this server yet: a test schema answers them with no
// rows, so that the whole load runs inside one snapshot.
const std::vector<std::pair<std::string, std::string>> kAjenas = {
    {"sclasificacioncredito", "id"},     {"sclasificacionproducto", "clasificacionproductoid"},
    {"scondicionpago", "id"},            {"sestatusprestamo", "id"},
    {"sfinalidad", "id"},                {"stipogarantia", "id"},
    {"stipotablaamortizacion", "id"},    {"sestatuscontrato", "id"},
};

// Each test gets a fresh connection as an ordinary user, while rows and schemas are created and
// removed through prueba::admin. The caches are globals that outlive a test, so a test has to load
// what it checks and cannot count on a map starting empty.
class CachesTest : public ::testing::Test {
protected:
    void SetUp() override { prueba::conectarUsuario(); }
    // The observer goes first because the vector it fills is a local of the test body, already
    // destroyed by now. Disconnecting before the clean-up ends any transaction the test left open
    // when it stopped early.
    void TearDown() override {
        gObservadorSentencias = nullptr;
        desconectar();
        for (const std::string& sql : limpieza) prueba::admin(sql);
        // CASCADE takes the functions created in the schema with it, and IF EXISTS covers a schema
        // whose creation failed after its name was set. The raised message level keeps the notices
        // of both out of the output.
        if (!esquema.empty()) prueba::admin("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
    }

    // A number read on the test's own connection (inside its transaction, when one is open).
    int numero(const std::string& sql) {
        // Goes through the shared gResultado and clears it afterwards, so a result the caller
        // still needs there would be lost. The query must return at least one row; the callers
        // pass a count(*), which gives a row even for an empty table.
        ejecutar(sql);
        int n = gResultado.intValue(0, 0);
        gResultado.clear();
        return n;
    }

    // Puts the empty stand-ins of the missing select functions on the path.
    void suplirAjenas() {
        // The process id keeps two test runs on one server apart. The name is set before the
        // schema is created, so TearDown tries the drop even if the creation fails halfway.
        esquema = "prueba_caches_" + std::to_string(getpid());
        std::string sql = "CREATE SCHEMA " + esquema + "; GRANT USAGE ON SCHEMA " + esquema + " TO zafre_usuarios;";
        for (const auto& f : kAjenas) {
            // to_regprocedure gives NULL instead of an error when no function has that signature,
            // so "t" means that public lacks it. A function the server already has is left alone
            // and the load reads its real rows.
            if (prueba::admin("SELECT to_regprocedure('public." + f.first + "(integer)') IS NULL") != "t") continue;
            // The first column takes its name from kAjenas because it can matter to the statement:
            // the one for sclasificacionproducto orders by clasificacionproductoid and would fail
            // if that column were called id. WHERE false keeps the columns and returns no rows.
            sql += "CREATE FUNCTION " + esquema + "." + f.first + "(p_id integer) RETURNS TABLE (" + f.second +
                   " integer, descripcion varchar) LANGUAGE sql AS $$ SELECT 1, ''::varchar WHERE false $$;";
            sql += "GRANT EXECUTE ON FUNCTION " + esquema + "." + f.first + "(integer) TO zafre_usuarios;";
        }
        prueba::admin(sql);
        // The test schema comes last, so a function in public or in the branch's schema wins over
        // the empty one. This must run before the caller's BEGIN: a SET made inside a transaction
        // is undone by its ROLLBACK.
        ejecutar("SET search_path = public, " + prueba::env("ZAFRE_SUCURSAL") + ", " + esquema);
        gResultado.clear();
    }

    // Empty until suplirAjenas runs, which tells TearDown that there is no schema to drop.
    std::string esquema;
    // Statements that undo what a test inserted, run in the order added once the test's connection
    // is closed.
    std::vector<std::string> limpieza;
};

// Compares text alone, the statements sent and the trace written, and looks at no rows; the empty
// functions of suplirAjenas are therefore not put on the path.
TEST_F(CachesTest, TheStartUpLoadSendsEveryStatementInOrderAndTracesEachTable) {
    std::vector<std::string> enviadas;
    // Has to be in place before LoadReferenceData, because it records statements as they are sent.
    prueba::observarSentencias(enviadas);
    prueba::CapturaSalida salida;
    LoadReferenceData();
    const std::string traza = salida.texto();

    // Both expectations come from kInicio. The sinhabil row, for example, adds one statement to
    // the list and three lines to the trace: "entra aqui", "select * from sinhabil(null);" and
    // "termina de leer inhabil".
    std::vector<std::string> esperadas;
    std::string trazaEsperada;
    for (const Paso& p : kInicio) {
        esperadas.push_back(p.sentencia);
        if (p.entraAqui) trazaEsperada += "entra aqui\n";
        trazaEsperada += std::string(p.sentencia) + "\n" + p.traza + "\n";
        // Each checkbook's start date follows its table's line.
        if (std::string(p.traza) == "termina de leer chequera")
            for (const auto& c : gMapChequeras) trazaEsperada += c.second.fechaInicio.textoBD() + "\n";
    }
    EXPECT_EQ(enviadas, esperadas);
    EXPECT_EQ(traza, trazaEsperada);
    // Ties the table to the loader list itself: one loader for each row.
    ASSERT_EQ(CargadoresInicio().size(), kInicio.size());
}

// The empty functions must exist before the transaction opens: PostgreSQL aborts a transaction at
// its first error, so one unknown function would make the server refuse the rest of the load and
// the counts too.
TEST_F(CachesTest, EveryCountIsTheNumberOfRowsItsTableHadAtTheLoad) {
    suplirAjenas();
    // One snapshot for the load and the counts: other tests write these tables meanwhile.
    ejecutar("BEGIN ISOLATION LEVEL REPEATABLE READ");
    gResultado.clear();
    LoadReferenceData();
    // Counts and sizes are copied when the array is built, so the array must come after
    // LoadReferenceData; built earlier it would hold the values of a previous load.
    struct Caso {
        const char* funcion;
        // -1 marks a table with no count variable listed, as for slocalidad and sformula; just its
        // map size is checked then.
        int cuenta;
        size_t tamano;   // entries in its map by id (or by key)
    };
    const Caso casos[] = {
        {"scatalogo(NULL)", gNumCatalogo, gMapCatalogo.size()},
        {"sgrupo(NULL)", gNumGrupos, gMapGrupos.size()},
        {"ssucursal(NULL)", gNumSucursales, gMapSucursales.size()},
        {"sregion(null)", gNumRegiones, gMapRegiones.size()},
        {"susuario(NULL)", gNumUsuarios, gMapUsuarios.size()},
        {"sdepartamento(null)", gNumDepartamentos, gMapDepartamentos.size()},
        {"sestado(null)", gNumEstados, gMapEstados.size()},
        {"sclasificacioncredito(null)", gNumClasificacionesCredito, gMapClasificacionesCredito.size()},
        {"sclasificacionproducto(null)", gNumClasificacionesProducto, gMapClasificacionesProducto.size()},
        {"scondicionpago(null)", gNumCondicionesPago, gMapCondicionesPago.size()},
        {"sestadocivil(null)", gNumEstadosCiviles, gMapEstadosCiviles.size()},
        {"sestatuscliente(null)", gNumEstatusCliente, gMapEstatusCliente.size()},
        {"sestatusprestamo(null)", gNumEstatusPrestamo, gMapEstatusPrestamo.size()},
        {"sfinalidad(null)", gNumFinalidades, gMapFinalidades.size()},
        {"sinstrumento(null)", gNumInstrumentos, gMapInstrumentos.size()},
        {"sproductop(NULL)", gNumProductop, gMapProductop.size()},
        {"smedioseentero(null)", gNumMediosEntero, gMapMediosEntero.size()},
        {"smotivobaja(null)", gNumMotivosBaja, gMapMotivosBaja.size()},
        {"smotivoingreso(null)", gNumMotivosIngreso, gMapMotivosIngreso.size()},
        {"snivelestudio(null)", gNumNivelesEstudio, gMapNivelesEstudio.size()},
        {"spersona(null)", gNumPersonas, gMapPersonas.size()},
        {"sregimenbienes(null)", gNumRegimenesBienes, gMapRegimenesBienes.size()},
        {"stipoasentamiento(null)", gNumTiposAsentamiento, gMapTiposAsentamiento.size()},
        {"stipocliente(null)", gNumTiposCliente, gMapTiposCliente.size()},
        {"stipogarantia(null)", gNumTiposGarantia, gMapTiposGarantia.size()},
        {"stipotablaamortizacion(null)", gNumTiposTablaAmortizacion, gMapTiposTablaAmortizacion.size()},
        {"stipovivienda(null)", gNumTiposVivienda, gMapTiposVivienda.size()},
        {"smodulo(null)", gNumModulos, gMapModulos.size()},
        {"socupacion(null)", gNumOcupaciones, gMapOcupaciones.size()},
        {"sempresa(null)", gNumEmpresas, gMapEmpresas.size()},
        {"schequera(null)", gNumChequeras, gMapChequeras.size()},
        {"slocalidad(null)", -1, gMapLocalidades.size()},
        {"sproductoa(NULL)", gNumProductoa, gMapProductoa.size()},
        {"sformula(null)", -1, gMapFormulas.size()},
        {"sintegrante(null)", gNumIntegrantes, gMapIntegrantes.size()},
        {"scalificacionburo(null)", gNumCalificacionesBuro, gMapCalificacionesBuro.size()},
        {"stipointegrante(null)", gNumTiposIntegrante, gMapTiposIntegrante.size()},
        {"sestatuscontrato(null)", gNumEstatusContrato, gMapEstatusContrato.size()},
        {"stablon(null)", gNumTablon, gMapTablon.size()},
        {"sinhabil(null)", gNumInhabiles, gMapInhabiles.size()},
        {"sparametropld(null)", gNumParametrosPLD, gMapParametrosPLD.size()},
        {"snivelriesgo(null)", gNumNivelesRiesgo, gMapNivelesRiesgo.size()},
    };
    for (const Caso& c : casos) {
        // Runs on the same connection and inside the open transaction, so it counts the very
        // snapshot the load read.
        const int filas = numero(std::string("SELECT count(*) FROM ") + c.funcion);
        if (c.cuenta >= 0) {
            EXPECT_EQ(c.cuenta, filas) << c.funcion;
        }
        // A repeated id would show here: ten rows with one id used twice leave nine entries in the
        // map. For a function answered with no rows, both sides are zero.
        EXPECT_EQ(c.tamano, static_cast<size_t>(filas)) << c.funcion << ": one entry per id";
    }
    EXPECT_EQ(gMapGruposPorNombre.size(), gMapGrupos.size()) << "group names are unique";
    // Occupation names may repeat, unlike group names, so this map is measured against the
    // distinct names instead of the rows. The query still needs the snapshot and must stay above
    // the ROLLBACK.
    EXPECT_EQ(gMapOcupacionesPorNombre.size(),
              static_cast<size_t>(numero("SELECT count(DISTINCT nombreocupacion) FROM socupacion(null)")));
    // Ends the snapshot. The checks below read the maps in memory and need no transaction.
    ejecutar("ROLLBACK");
    gResultado.clear();

    // The catalogues of this area hold what the rest of the system relies on.
    EXPECT_EQ(gMapTiposAsentamiento.at(9).descripcion, "COLONIA") << "the colonia editor stores 9";
    // at() throws when the id is absent, which fails the test, where operator[] would quietly
    // insert an empty entry.
    EXPECT_EQ(gMapDepartamentos.at(11).descripcion, "TODOS LOS DEPARTAMENTOS");
    for (const auto& m : gMapModulos) {
        EXPECT_EQ(gMapDepartamentos.count(m.second.departamento), 1u) << "module " << m.first;
    }
    for (const auto& s : gMapSucursales) {
        // Region 0 is accepted as a branch without a region; any other value must exist in the
        // regions map.
        if (s.second.region != 0) {
            EXPECT_EQ(gMapRegiones.count(s.second.region), 1u) << "branch " << s.first;
        }
    }
    // The accented letter tells the encodings apart: Ó is one byte in ISO-8859-1 and two in UTF-8,
    // so a description left in UTF-8 would not compare equal.
    EXPECT_EQ(gMapDepartamentos.at(1).descripcion, l1("ADMINISTRACIÓN")) << "descriptions arrive in ISO-8859-1";
}

// Rows are written by the administrator and read back through the loads. The test's own connection
// has no transaction open, so each reload sees what was committed just before it.
TEST_F(CachesTest, AMapByNameKeepsTheFirstRowWithANameAndForgetsRenamedOnes) {
    // Two users of one full name (no login role is needed to be listed), and one group.
    const std::string nombre = "CACHE " + std::to_string(getpid());
    std::vector<std::string> series;
    for (int i = 0; i < 2; ++i) {
        // The advisory lock lasts until its transaction ends, so it travels in the same call as
        // the insert that draws the serie. Users differ in usuarioid by the suffix _0 or _1 but
        // share the full name, which creates the duplicate the map by name must resolve.
        series.push_back(prueba::admin(
            "SELECT pg_advisory_xact_lock(74210); "
            "INSERT INTO public.usuario (serie, sucursal, cliente, departamento, cuenta, usuarioid, nombre, folio) "
            "VALUES (public.fseriesiguiente(), 1, 0, 1, '', 'cache_" + std::to_string(getpid()) + "_" + std::to_string(i) +
            "', '" + nombre + "', 0) RETURNING serie"));
        // Queued as soon as the row exists, so that a later failure still removes it.
        limpieza.push_back("DELETE FROM public.usuario WHERE serie = '" + series.back() + "'");
    }
    const std::string grupo = "GRUPO CACHE " + std::to_string(getpid());
    const std::string idGrupo = prueba::admin("INSERT INTO " + prueba::env("ZAFRE_SUCURSAL") +
                                              ".grupo (sucursal, nombre, integrantes, horapago) VALUES (1, '" + grupo +
                                              "', 0, '10:00') RETURNING id");
    limpieza.push_back("DELETE FROM " + prueba::env("ZAFRE_SUCURSAL") + ".grupo WHERE id = " + idGrupo);

    loadUsuarios();
    loadGrupos();
    EXPECT_EQ(gMapUsuarios.count(series[0]), 1u);
    EXPECT_EQ(gMapUsuarios.count(series[1]), 1u);
    // Stops the test here if the name is absent, before at() below would throw.
    ASSERT_EQ(gMapUsuariosPorNombre.count(nombre), 1u);
    // With both users under one key, the entry must belong to the lower serie, compared as text.
    EXPECT_EQ(gMapUsuariosPorNombre.at(nombre).serie, std::min(series[0], series[1])) << "users come in series order";
    ASSERT_EQ(gMapGruposPorNombre.count(grupo), 1u);
    EXPECT_EQ(gMapGruposPorNombre.at(grupo).id, std::stoi(idGrupo));

    // Changes the server's row alone; the maps keep the old name until loadGrupos runs again. The
    // id stays the same, so the entry by id must survive with its new name while the key by name
    // changes.
    prueba::admin("UPDATE " + prueba::env("ZAFRE_SUCURSAL") + ".grupo SET nombre = '" + grupo + " B' WHERE id = " + idGrupo);
    loadGrupos();
    EXPECT_EQ(gMapGruposPorNombre.count(grupo), 0u) << "the old name is gone";
    EXPECT_EQ(gMapGruposPorNombre.count(grupo + " B"), 1u);
    EXPECT_EQ(gMapGrupos.at(std::stoi(idGrupo)).nombre, grupo + " B");
}

TEST_F(CachesTest, AColoniaLoadHoldsOnlyTheLastMunicipalityWithItsNamesDecoded) {
    loadColonias(17007);
    // Without rows from the first municipality, the second load would have nothing to displace and
    // the checks below would prove nothing about leftovers.
    ASSERT_GT(gNumColonias, 0);
    loadColonias(17011);
    const int filas = numero("SELECT count(*) FROM scolonia(17011)");
    EXPECT_EQ(gNumColonias, filas);
    EXPECT_EQ(gMapColonias.size(), static_cast<size_t>(filas));
    bool conAcento = false;
    for (const auto& c : gMapColonias) {
        // Detects a colonia left over from 17007, which a matching total alone would not identify.
        EXPECT_EQ(c.second.municipio, 17011) << "colonia " << c.first;
        // The record keeps the name in its Latin-1 bytes while the map by name is keyed by the
        // decoded text, so a lookup has to decode first.
        const wxString nombre = fromLatin1(c.second.nombre);
        ASSERT_EQ(gMapColoniasPorNombre.count(nombre), 1u) << c.second.nombre;
        // Compares the name and not the id, because two colonias may share a name and the map
        // holds one of them.
        EXPECT_EQ(gMapColoniasPorNombre.at(nombre).nombre, c.second.nombre);
        // UTF-8 uses more bytes than characters once a letter is outside ASCII: "PEÑA" has 4
        // characters and 5 bytes.
        if (nombre.utf8_string().size() > nombre.length()) conAcento = true;
    }
    // Makes sure the decoding was really exercised; with plain ASCII names, a wrong decoding could
    // pass unnoticed.
    EXPECT_TRUE(conAcento) << "some name of the catalogue carries an accent or ñ";
}

TEST_F(CachesTest, MunicipalitiesClientsLoansAndAccountsHoldTheirLastLoad) {
    loadMunicipios(17);
    EXPECT_EQ(gNumMunicipios, numero("SELECT count(*) FROM smunicipio(17)"));
    EXPECT_GE(gNumMunicipios, 36);
    EXPECT_EQ(gMapMunicipios.begin()->first, 17001);
    for (const auto& m : gMapMunicipios) EXPECT_EQ(m.second.estado, 17);
    // A state with no municipalities: an empty answer must still clear the 36 or more entries of
    // the load before it.
    loadMunicipios(9999);
    EXPECT_EQ(gNumMunicipios, 0);
    EXPECT_TRUE(gMapMunicipios.empty());

    // The month with most client files of the demo branch, then another one.
    const Fecha hoy = Fecha::Today();
    int mejorMes = 0, mejorFilas = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        int n = numero(sqlf("SELECT count(*) FROM scliente(%i,%i)", hoy.anio(), mes));
        // The strict comparison keeps the earliest month on a tie, and months without files leave
        // mejorMes at 0, which the assertion below stops from being used as a month.
        if (n > mejorFilas) mejorFilas = n, mejorMes = mes;
    }
    ASSERT_GT(mejorFilas, 0) << "the demo branch has client files this year";
    loadClientes(hoy.anio(), mejorMes);
    EXPECT_EQ(gNumClientes, mejorFilas);
    for (const auto& c : gMapClientes) EXPECT_EQ(c.second.fechaSolicitud.mes(), mejorMes) << "client " << c.first;
    // Any month other than the best one will do: February if the best is January, otherwise
    // January. It may have no files; then the count must be 0 and the loop over the map has
    // nothing to check.
    const int otroMes = mejorMes == 1 ? 2 : 1;
    loadClientes(hoy.anio(), otroMes);
    EXPECT_EQ(gNumClientes, numero(sqlf("SELECT count(*) FROM scliente(%i,%i)", hoy.anio(), otroMes)));
    for (const auto& c : gMapClientes) EXPECT_EQ(c.second.fechaSolicitud.mes(), otroMes) << "client " << c.first;

    // Loans: the demo branch's months with loans, this year or the one before.
    std::vector<std::pair<int, int>> meses;
    // This year's months come first, each year in ascending order. With loans in March of this
    // year and November of the last, meses holds those two in that order.
    for (int anio : {hoy.anio(), hoy.anio() - 1})
        for (int mes = 1; mes <= 12; ++mes)
            if (numero(sqlf("SELECT count(*) FROM sprestamo(%i,%i)", anio, mes)) > 0) meses.emplace_back(anio, mes);
    // Guards the reads of meses[0] and meses[1] below.
    ASSERT_GE(meses.size(), 2u) << "the demo branch has loans in two months";
    for (const auto& m : {meses[0], meses[1]}) {
        loadPrestamos(m.first, m.second);
        EXPECT_EQ(gNumPrestamos, numero(sqlf("SELECT count(*) FROM sprestamo(%i,%i)", m.first, m.second)));
        EXPECT_EQ(gMapPrestamos.size(), static_cast<size_t>(gNumPrestamos));
        for (const auto& p : gMapPrestamos) {
            // Year and month are both checked, since the two loads may fall in the same month of
            // different years.
            EXPECT_EQ(p.second.fecha.anio(), m.first) << "loan " << p.first;
            EXPECT_EQ(p.second.fecha.mes(), m.second) << "loan " << p.first;
        }
    }

    // Accounts matching a text, in account order; a quote travels escaped. Other tests add and
    // remove accounts meanwhile: the load is read again until the count held still around it.
    int cuentas = -1;
    // Equal counts before and after the load end the loop, and cuentas then describes the rows the
    // load saw. After five tries that all moved, the last count is compared as it stands.
    for (int intento = 0; intento < 5; ++intento) {
        const int antes = numero("SELECT count(*) FROM scatalogolike('caja')");
        loadCatalogoLike("caja");
        cuentas = numero("SELECT count(*) FROM scatalogolike('caja')");
        if (cuentas == antes) break;
    }
    EXPECT_FALSE(gMapCatalogoBusqueda.empty());
    EXPECT_EQ(gMapCatalogoBusqueda.size(), static_cast<size_t>(cuentas));
    for (const auto& c : gMapCatalogoBusqueda) EXPECT_EQ(c.first, c.second.cuenta);
    // An unescaped quote would end the SQL text early. The map was just filled by the search for
    // "caja", so finding it empty also shows that the earlier matches were dropped.
    loadCatalogoLike("o'higgins");
    EXPECT_TRUE(gMapCatalogoBusqueda.empty());
}

// Both loads succeed first, so the empty maps and zero counts at the end can come only from the
// failed ones and not from caches that were never filled.
TEST_F(CachesTest, AFailedLoadLeavesItsMapEmptyAndItsCountZero) {
    loadRegiones();
    loadColonias(17007);
    ASSERT_GT(gNumRegiones, 0);
    // From here the loads have no connection. They must return normally, since an exception would
    // fail the test, and TearDown will call desconectar a second time on the closed connection.
    desconectar();
    loadRegiones();
    loadColonias(17007);
    EXPECT_EQ(gNumRegiones, 0);
    EXPECT_TRUE(gMapRegiones.empty());
    EXPECT_EQ(gNumColonias, 0);
    EXPECT_TRUE(gMapColonias.empty());
    EXPECT_TRUE(gMapColoniasPorNombre.empty());
}

}  // namespace
