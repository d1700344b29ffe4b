// The client file against the real server: every column through insert, update and the selects,
// the validation order, the numbering functions (also from concurrent sessions) and the photo,
// which one user stores and another reads back byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Cliente.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "SeriePrueba.h"

namespace {

// Exercises the client record and its photo against a live server. clienteCompleto() fills a
// record, guardado() saves it and notes its id, and TearDown deletes the noted clients once the
// test's own session is closed; esperaIguales() compares what was sent with what a fresh record
// reads back. Further tests cover validation, numbering and repeated keys. The photo tests extend
// the same fixture with a temporary working directory and a second user, because the photo is
// written to a fixed file name and has to be readable by someone other than the user who stored
// it.
const int kSucursal = 1;  // the demo branch, homoclave CEN unless the branch catalogue says otherwise

// Opened as binary so that the bytes are compared untouched. A file that cannot be opened gives an
// empty string, so comparing it with a real photo fails without stopping the test.
std::string leeArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A complete file: every member a value of its own, accents and quotes included.
Cliente clienteCompleto(const std::string& paterno) {
    // The setters mark the record as modified; the members written directly do not. Both are mixed
    // here, so the record comes out modified and ready for AddNew.
    Cliente c;
    c.isNew = true;
    c.sucursal = kSucursal;
    c.SetPromotor("PRU");
    c.SetUsuario(prueba::serieUsuario());
    c.medioEntero = 2;
    c.motivoIngreso = 3;
    c.municipioNacimiento = 17011;  // the branch's catalogue holds the municipalities of one state
    c.estadoNacimiento = 17;
    c.tipoVivienda = 2;
    c.regimenBienes = 3;
    c.estadoCivil = 2;
    c.tipoCliente = 1;
    c.tipoPersona = 1;
    c.estatus = 1;
    c.localidad = 13;
    c.colonia = 65;
    c.municipio = 17007;
    c.estado = 17;
    c.ocupacion = 17;
    c.nivelEstudios = 4;
    c.empresa = 4;
    c.ocupacionConyuge = 19;
    c.empresaConyuge = 5;
    c.noSolicitud = 4321;
    c.SetFechaSolicitud(Fecha(2031, 3, 9));
    // A single blank is the key of an application that has no client key yet; SelectByClave finds
    // nobody by it.
    c.SetClave(" ");
    c.SetNombre(l1("MARÍA JOSÉ"));
    c.SetPaterno(paterno);
    c.SetMaterno(l1("O'HIGGINS"));
    c.SetTelefonoCasa("5551000001");
    c.SetTelefonoTrabajo("5551000002");
    c.SetCelular("5551000003");
    c.SetTelefonoRecados("5551000004");
    c.SetFechaNacimiento(Fecha(1984, 2, 29));
    // The age on the application date: from 29 February 1984 to 9 March 2031 there are 47 full
    // years. It is stored as sent, so a later change of the birth date does not alter it.
    c.edad = 47;
    c.SetRFC("PEOM840229AB1");
    c.SetCURP("PEOM840229MDFRHR09");
    c.SetIFE("1234567890123");
    c.SetCorreo("maria@correo.mx");
    c.SetCalle(l1("AV. JUÁREZ"));
    c.SetNoExterior("12-A");
    c.SetNoInterior("3");
    c.SetEntreCalles(l1("HIDALGO Y MORELOS"));
    c.SetReferencia(l1("PORTÓN CAFÉ"));
    c.cp = 54321;
    c.sexo = 1;
    c.SetTiempoVivienda(l1("4 AÑOS"));
    c.ingresoMensual = 12345.67;
    c.ingresoExtra = 800.5;
    c.gastoMensual = 4000.25;
    c.dependientes = 3;
    c.SetEdadesDependientes("4, 8, 12");
    c.SetNombreConyuge(l1("JOSÉ"));
    c.SetPaternoConyuge("RUIZ");
    c.SetMaternoConyuge("SOTO");
    c.compromisoAhorro = 150.0;
    c.periodoAhorro = 2;
    c.negocioPropio = 1;
    c.SetHorarioTrabajo("9 A 18");
    c.SetHorarioDomicilio("19 A 8");
    c.SetPuesto("COMERCIANTE");
    c.SetPuestoConyuge("CHOFER");
    c.SetObservaciones(std::string(255, 'O'));
    c.SetRazonSocial("");
    c.SetPaternoAdicional("PADIC");
    c.SetMaternoAdicional("MADIC");
    c.SetNombreAdicional("NADIC");
    // Four different amounts, so that two expense columns swapped on their way to the server or
    // back would show.
    c.gastoAlimentos = 1.11;
    c.gastoLuz = 2.22;
    c.gastoAgua = 3.33;
    c.gastoRenta = 4.44;
    return c;
}

// Every stored member of two records, named in the failure message.
void esperaIguales(const Cliente& a, const Cliente& b) {
// Takes the member's name once, for the comparison and for the failure message. motivoBaja is left
// out of the list because a select does not fill it, and so are the flags and the scratch numbers.
#define IGUAL(m) EXPECT_EQ(a.m, b.m) << #m
    IGUAL(id); IGUAL(sucursal); IGUAL(promotor); IGUAL(usuario); IGUAL(medioEntero); IGUAL(motivoIngreso);
    IGUAL(municipioNacimiento); IGUAL(estadoNacimiento); IGUAL(tipoVivienda); IGUAL(regimenBienes);
    IGUAL(estadoCivil); IGUAL(tipoCliente); IGUAL(tipoPersona); IGUAL(estatus); IGUAL(localidad); IGUAL(colonia);
    IGUAL(municipio); IGUAL(estado); IGUAL(ocupacion); IGUAL(nivelEstudios); IGUAL(conyuge); IGUAL(empresa);
    IGUAL(ocupacionConyuge); IGUAL(empresaConyuge); IGUAL(noSolicitud); IGUAL(fechaSolicitud); IGUAL(clave);
    IGUAL(nombre); IGUAL(paterno); IGUAL(materno); IGUAL(telefonoCasa); IGUAL(telefonoTrabajo); IGUAL(celular);
    IGUAL(telefonoRecados); IGUAL(fechaNacimiento); IGUAL(edad); IGUAL(rfc); IGUAL(curp); IGUAL(ife);
    IGUAL(correo); IGUAL(calle); IGUAL(noExterior); IGUAL(noInterior); IGUAL(entreCalles); IGUAL(referencia);
    IGUAL(cp); IGUAL(sexo); IGUAL(tiempoVivienda); IGUAL(ingresoMensual); IGUAL(ingresoExtra);
    IGUAL(gastoMensual); IGUAL(dependientes); IGUAL(edadesDependientes); IGUAL(nombreConyuge);
    IGUAL(paternoConyuge); IGUAL(maternoConyuge); IGUAL(compromisoAhorro); IGUAL(periodoAhorro);
    IGUAL(negocioPropio); IGUAL(horarioTrabajo); IGUAL(horarioDomicilio); IGUAL(puesto); IGUAL(puestoConyuge);
    IGUAL(observaciones); IGUAL(razonSocial); IGUAL(paternoAdicional); IGUAL(maternoAdicional);
    IGUAL(nombreAdicional); IGUAL(gastoAlimentos); IGUAL(gastoLuz); IGUAL(gastoAgua); IGUAL(gastoRenta);
#undef IGUAL
}

class ClienteTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        // The photo row and the spouse references held by other clients are cleared before the
        // client itself is deleted. Only ids noted in creados are removed, so a test that calls
        // AddNew without guardado() has to add the id itself.
        for (int id : creados) {
            const std::string n = std::to_string(id);
            prueba::admin("DELETE FROM centro.foto WHERE cliente = " + n + "; UPDATE centro.cliente SET conyuge = 0 "
                          "WHERE conyuge = " + n + "; DELETE FROM centro.cliente WHERE id = " + n);
        }
    }
    // A complete file saved on the server; removed again by TearDown.
    Cliente guardado(const std::string& paterno) {
        Cliente c = clienteCompleto(paterno);
        c.AddNew();
        creados.push_back(c.id);
        return c;
    }
    // Keeps the last five digits of the process id at most: process 1234567 turns PAZ into
    // PAZ34567. Tests running at once thus get different surnames unless their ids are a multiple
    // of 100000 apart.
    std::string unico(const char* base) { return base + std::to_string(getpid() % 100000); }

    std::vector<std::string> enviadas;
    std::vector<int> creados;
};

TEST_F(ClienteTest, EveryColumnRoundTripsThroughInsertUpdateAndBothSelects) {
    Cliente c = guardado(unico("PAZ"));
    ASSERT_GT(c.id, 0);
    EXPECT_FALSE(c.modified);
    EXPECT_FALSE(c.isNew);

    Cliente leido;
    leido.id = c.id;
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    // The amounts are compared exactly, without a tolerance, so 12345.67 has to come back as the
    // very same double.
    esperaIguales(leido, c);
    EXPECT_EQ(leido.observaciones.size(), 255u) << "the remarks hold the 255 characters the editor accepts";

    // Everything changes: an active client with a removal reason sent between legal name and additional names.
    leido.estatus = 2;
    // NextClave only hands the key out; SetClave is what puts it in the record. The update then
    // stores it, which lets the next record be found by key instead of by id.
    leido.SetClave(leido.NextClave());
    leido.SetNombre(l1("ÁNGELA"));
    leido.SetPaternoAdicional("P2");
    leido.SetMaternoAdicional("M2");
    leido.SetNombreAdicional("N2");
    leido.SetFechaNacimiento(Fecha(1990, 12, 31));
    leido.ingresoMensual = 99.99;
    leido.motivoBaja = 0;
    leido.modified = true;
    leido.Update();
    EXPECT_FALSE(leido.modified);

    Cliente porClave;
    porClave.SelectByClave(leido.clave);
    EXPECT_FALSE(porClave.isNew);
    esperaIguales(porClave, leido);

    // A removal sends its reason in its place; the server keeps it as the last removal's reason.
    porClave.estatus = 3;
    porClave.motivoBaja = 4;
    porClave.modified = true;
    porClave.Update();
    Cliente otra;
    otra.id = c.id;
    otra.Select();
    EXPECT_EQ(otra.motivoBaja, 0) << "not a column: a select leaves it 0";
    EXPECT_EQ(otra.estatus, 3);
    // SelectMotivoBaja asks the server for the last reason, returns it and also leaves it in the
    // member, without marking the record as modified.
    EXPECT_EQ(otra.SelectMotivoBaja(), 4);
    EXPECT_EQ(otra.motivoBaja, 4);
    EXPECT_FALSE(otra.modified);
}

TEST_F(ClienteTest, SeriesAreSentAsExactlyThreeCharacters) {
    Cliente c = clienteCompleto(unico("SERIE"));
    // Written past the setters so that a text too short and one too long reach AddNew: AB is sent
    // with a blank added, and the user's series loses its extra D.
    c.promotor = "AB";
    c.usuario = prueba::serieUsuario() + "D";
    c.AddNew();
    creados.push_back(c.id);
    ASSERT_GE(enviadas.size(), 2u);
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // insert and leaves its many other arguments alone.
    EXPECT_EQ(enviadas[1].rfind("select * from icliente(1, 'AB ', '" + prueba::serieUsuario() + "', 2, 3, ", 0), 0u) << enviadas[1];
    Cliente leido;
    leido.id = c.id;
    leido.Select();
    EXPECT_EQ(leido.promotor, "AB ");
    EXPECT_EQ(leido.usuario, prueba::serieUsuario());
}

TEST_F(ClienteTest, ValidationNamesTheFirstMissingFieldBeforeAnythingIsSent) {
    // Each case empties one field of a complete file; the earlier fields stay filled.
    const struct {
        // Each case holds a lambda without captures, which converts to this plain function
        // pointer. A missing status is -1, while the other numbers are missing at 0 and the texts
        // when empty.
        void (*vacia)(Cliente&);
        const char* mensaje;
    } casos[] = {
        {[](Cliente& c) { c.promotor.clear(); }, "No ha especificado el Promotor"},
        {[](Cliente& c) { c.sucursal = 0; }, "No ha especificado la Sucursal"},
        {[](Cliente& c) { c.tipoPersona = 0; }, "No ha especificado el Tipo de Persona"},
        {[](Cliente& c) { c.estatus = -1; }, "No ha especificado el Estatus para la Solicitud"},
        {[](Cliente& c) { c.ocupacion = 0; }, "No ha especificado la Ocupacion, Actividad o Giro"},
        {[](Cliente& c) { c.paterno.clear(); }, "No ha especificado el Apellido Paterno"},
        {[](Cliente& c) { c.nombre.clear(); }, "No ha especificado el Nombre"},
        {[](Cliente& c) { c.curp.clear(); }, "No ha especificado la CURP"},
        {[](Cliente& c) { c.calle.clear(); }, "No ha especificado la Calle"},
        {[](Cliente& c) { c.noExterior.clear(); }, "No ha especificado el Numero Exterior"},
        {[](Cliente& c) { c.rfc.clear(); }, "No ha especificado el RFC"},
        {[](Cliente& c) { c.ife.clear(); }, "No ha especificado el No. de IFE"},
        {[](Cliente& c) { c.estadoNacimiento = 0; }, "No ha especificado el Estado de Nacimiento"},
        {[](Cliente& c) { c.municipioNacimiento = 0; }, "No ha especificado el Municipio de Nacimiento"},
        {[](Cliente& c) { c.estado = 0; }, "No ha especificado el Estado"},
        {[](Cliente& c) { c.municipio = 0; }, "No ha especificado el Municipio"},
        {[](Cliente& c) { c.colonia = 0; }, "No ha especificado la Colonia"},
        {[](Cliente& c) { c.localidad = 0; }, "No ha especificado la Localidad"},
        {[](Cliente& c) { c.tipoCliente = 0; }, "No ha especificado el Tipo de Cliente"},
        {[](Cliente& c) { c.motivoIngreso = 0; }, "No ha especificado el Motivo de Ingreso"},
        {[](Cliente& c) { c.medioEntero = 0; }, "No ha especificado el Medio por el que se Entero"},
    };
    for (const auto& caso : casos) {
        // A fresh record for each case: a field emptied by an earlier case would otherwise still
        // be missing and its message would come first.
        Cliente c = clienteCompleto("X");
        caso.vacia(c);
        try {
            c.AddNew();
            ADD_FAILURE() << caso.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), caso.mensaje);
        }
        EXPECT_TRUE(c.modified) << caso.mensaje;
        EXPECT_TRUE(c.isNew) << caso.mensaje;
    }
    // Update validates as well. Promoter and branch are filled, the remaining fields are not, and
    // the record is refused without opening a transaction.
    Cliente limpio;
    limpio.modified = true;
    limpio.SetPromotor("PRU");
    limpio.sucursal = 1;
    EXPECT_THROW(limpio.Update(), ErrorZafre);
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ClienteTest, AClearedClientIsNotNewAndAnUnchangedOneSendsNothing) {
    Cliente c;
    EXPECT_FALSE(c.isNew);
    EXPECT_FALSE(c.modified);
    EXPECT_EQ(c.fechaSolicitud, Fecha(1900, 1, 1));
    // Both setters receive the value a cleared record already has, so the record stays unmodified
    // and the calls that follow have nothing to send.
    c.SetPaterno("");
    c.SetFechaNacimiento(Fecha(1900, 1, 1));
    c.AddNew();
    c.Update();
    c.Select();  // id 0
    EXPECT_TRUE(enviadas.empty());

    c.siguienteClave = "GUARDADA";
    c.siguienteSolicitud = 9;
    Cliente otro = clienteCompleto("OTRO");
    // Assignment to an existing record, not construction: the surname and the modified flag come
    // from the other client, while c keeps the scratch numbers it had.
    c = otro;
    EXPECT_EQ(c.paterno, "OTRO");
    EXPECT_TRUE(c.modified);
    EXPECT_EQ(c.siguienteClave, "GUARDADA") << "the scratch numbers are not copied";
    c.Clear();
    EXPECT_EQ(c.siguienteSolicitud, 9) << "nor cleared";
}

TEST_F(ClienteTest, AKeyThatFindsNothingMarksTheRecordNewAndKeepsItsMembers) {
    Cliente c;
    c.SetPaterno("ANTERIOR");
    // The process id makes the key one that no client should have. A search without a match sets
    // isNew and leaves the surname in place, so the caller must look at isNew before using the
    // members.
    c.SelectByClave("NO-EXISTE-" + std::to_string(getpid()));
    EXPECT_TRUE(c.isNew);
    EXPECT_EQ(c.paterno, "ANTERIOR");

    Cliente solicitud;
    solicitud.SelectByClave(" ");
    EXPECT_TRUE(solicitud.isNew) << "the blank key of applications is nobody's key";
    EXPECT_EQ(solicitud.id, 0);

    Cliente raro;
    raro.SelectByClave("X' OR '1'='1");
    EXPECT_TRUE(raro.isNew) << "a key with quotes is a key, never part of the statement";
}

TEST_F(ClienteTest, NumberingFunctionsHandOutNewNumbers) {
    Cliente c;
    c.sucursal = kSucursal;
    const std::string primera = c.NextClave();
    const std::string segunda = c.NextClave();
    EXPECT_NE(primera, segunda);
    EXPECT_EQ(c.siguienteClave, segunda);
    EXPECT_EQ(primera.size(), segunda.size());
    // Only the last six characters may differ between two keys of the same branch; everything
    // before them must be equal.
    EXPECT_EQ(primera.substr(0, primera.size() - 6), segunda.substr(0, segunda.size() - 6))
        << "both start with the branch homoclave";
    EXPECT_TRUE(c.clave.empty()) << "the key itself is not touched";

    const int uno = c.NextSolicitud();
    EXPECT_GT(c.NextSolicitud(), uno);
    EXPECT_EQ(c.noSolicitud, 0);
    EXPECT_FALSE(c.modified);

    // The keys belong to a branch, so a record whose branch is still 0 cannot draw one.
    Cliente sinSucursal;
    EXPECT_THROW(sinSucursal.NextClave(), ErrorZafre);
}

TEST_F(ClienteTest, KeysDrawnFromConcurrentSessionsNeverRepeat) {
    const int kSesiones = 4;
    const int kClaves = 25;
    // One slot per session, created before the threads start. Each thread writes to its own slot
    // only, so no lock is needed, and the slots are read after every thread has been joined.
    std::vector<std::vector<std::string>> claves(kSesiones);
    std::vector<std::string> errores(kSesiones);
    const std::string conexion = "host=" + prueba::env("ZAFRE_PGHOST") + " port=" + prueba::env("ZAFRE_PGPORT") +
                                 " dbname=" + prueba::env("ZAFRE_PGDB") + " user=" +
                                 prueba::env("ZAFRE_TEST_USUARIO") + " password=" + prueba::env("ZAFRE_TEST_PASSWORD");
    const std::string ruta = "SET search_path = public, " + prueba::env("ZAFRE_SUCURSAL");
    std::vector<std::thread> hilos;
    for (int s = 0; s < kSesiones; ++s) {
        // s is captured by value because the loop changes it while the threads run; the rest is
        // captured by reference and outlives them thanks to the joins below.
        hilos.emplace_back([&, s] {
            // Each thread opens its own connection, as libpq does not allow two threads to use the
            // same one at once.
            PGconn* c = PQconnectdb(conexion.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                // The message is copied into the string before PQfinish, which frees the text that
                // PQerrorMessage points to.
                errores[s] = PQerrorMessage(c);
                PQfinish(c);
                return;
            }
            registrarConexion(c);
            PQclear(PQexec(c, ruta.c_str()));
            // A session stops at its first error, which the main thread then reports; it does not
            // go on drawing keys.
            for (int i = 0; i < kClaves && errores[s].empty(); ++i) {
                Resultado r(PQexec(c, "select fclaveclientesiguiente(1)"));
                if (r.fallo()) errores[s] = r.errorText();
                else claves[s].push_back(r.value(0, 0));
            }
            PQfinish(c);
        });
    }
    for (auto& h : hilos) h.join();
    // A set drops repeats, so 4 sessions with 25 keys each must leave exactly 100 entries; one key
    // handed out twice would leave 99.
    std::set<std::string> todas;
    for (int s = 0; s < kSesiones; ++s) {
        EXPECT_EQ(errores[s], "");
        todas.insert(claves[s].begin(), claves[s].end());
        EXPECT_TRUE(std::is_sorted(claves[s].begin(), claves[s].end())) << "each session sees its keys grow";
    }
    EXPECT_EQ(todas.size(), static_cast<size_t>(kSesiones * kClaves));
}

TEST_F(ClienteTest, AKeyGivenToAnotherClientIsRefusedAndTheRecordStaysDirty) {
    Cliente a = clienteCompleto(unico("UNO"));
    a.estatus = 2;
    a.SetClave(a.NextClave());
    a.AddNew();
    // Saved without guardado(), so the id is noted here for TearDown to remove.
    creados.push_back(a.id);

    Cliente b = clienteCompleto(unico("DOS"));
    b.estatus = 2;
    b.SetClave(a.clave);
    try {
        b.AddNew();
        ADD_FAILURE() << "a repeated key was accepted";
    } catch (const ErrorZafre& e) {
        // The whole text is compared, so the server's message has to arrive with nothing added
        // around it.
        EXPECT_EQ(std::string(e.what()), "La clave " + a.clave + " ya pertenece a otro cliente");
    }
    // Ends the transaction that the refusal left open. The record is untouched by it: still
    // modified, still new, and with no id.
    rollbackTransaction();
    EXPECT_TRUE(b.modified);
    EXPECT_TRUE(b.isNew);
    EXPECT_EQ(b.id, 0);
}

// The photo: the working directory of these tests is a folder of their own, as "foto.jpg" is a
// fixed name in it.
class FotoClienteTest : public ClienteTest {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // six X.
        char plantilla[] = "/tmp/zafre-foto-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        char actual[4096];
        ASSERT_NE(getcwd(actual, sizeof actual), nullptr);
        anterior = actual;
        ASSERT_EQ(chdir(carpeta.c_str()), 0);
        // Connects last, once the working directory has changed. A failed ASSERT above returns at
        // once, but TearDown still runs, which is why it checks whether the earlier directory was
        // ever noted.
        ClienteTest::SetUp();
    }
    void TearDown() override {
        // The open session may belong to the second user, so the base class closes it before that
        // user's object is released. The process then leaves the folder, and both files are
        // deleted because rmdir removes only an empty directory.
        ClienteTest::TearDown();
        segundoUsuario.reset();
        if (!anterior.empty()) {
            EXPECT_EQ(chdir(anterior.c_str()), 0);
        }
        std::remove((carpeta + "/foto.jpg").c_str());
        std::remove((carpeta + "/original.jpg").c_str());
        rmdir(carpeta.c_str());
    }
    // A JPEG-looking file of random bytes, large enough to take several large-object pages.
    std::string escribeOriginal() {
        // Seeded with the process id, so the bytes are the same at each call within one test
        // process. The file measures 4 + 70000 + 3 = 70007 bytes.
        std::mt19937 azar(static_cast<unsigned>(getpid()));
        std::string bytes = "\xFF\xD8\xFF\xE0";
        for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(azar() & 0xFF);
        // The length is given because the text starts with a zero byte; without it the string
        // would end up empty and the closing marker would be lost.
        bytes += std::string("\0\xFF\xD9", 3);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the function returns.
        std::ofstream(carpeta + "/original.jpg", std::ios::binary) << bytes;
        return bytes;
    }
    // A second user of the system, as an administrator would create one, granted the clients'
    // module (200) that stores and reads the photos.
    void conectarComoOtroUsuario() {
        // The list type is spelled out because make_unique cannot deduce it from bare braces.
        segundoUsuario = std::make_unique<prueba::Operador>("FOTO", std::initializer_list<int>{200});
        desconectar();
        segundoUsuario->conectar();
    }
    int objetosDe(int cliente) {
        // The join counts a photo row only if its large object still exists, so a link to a freed
        // object counts as 0. An object without a link does not show here, which is why some tests
        // look it up by its number as well.
        return std::stoi(prueba::admin("SELECT count(*) FROM centro.foto f JOIN pg_largeobject_metadata m "
                                       "ON m.oid = f.objeto WHERE f.cliente = " + std::to_string(cliente)));
    }

    std::string carpeta;
    std::string anterior;
    std::unique_ptr<prueba::Operador> segundoUsuario;
};

TEST_F(FotoClienteTest, OneUserStoresThePhotoAndAnotherReadsItBackByteForByte) {
    Cliente c = guardado(unico("FOTO"));
    const std::string original = escribeOriginal();
    c.AddNewFoto("original.jpg", c.id);
    EXPECT_EQ(leeArchivo("foto.jpg"), original) << "the stored photo comes back at once";
    EXPECT_EQ(objetosDe(c.id), 1);

    conectarComoOtroUsuario();
    // Without this, the copy written when the photo was stored would satisfy the comparison below
    // even if the second user had read nothing.
    std::remove("foto.jpg");
    Cliente otro;
    const unsigned int objeto = otro.SelectFoto(c.id);
    EXPECT_NE(objeto, 0u);
    EXPECT_EQ(leeArchivo("foto.jpg"), original);

    // The user who deletes is not the one who stored the photo, so this also shows that the right
    // to remove it does not depend on who imported it.
    otro.DeleteFoto(c.id);
    EXPECT_FALSE(std::ifstream("foto.jpg").good()) << "foto.jpg goes with the photo";
    EXPECT_EQ(otro.SelectFoto(c.id), 0u);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + std::to_string(objeto)), "0")
        << "the large object is freed, not left behind";
}

// Another user of the client files holds the role the pictures are imported as: the picture is
// never his to read or overwrite, neither between its import and its link (which commit together)
// nor once linked; he reads the photo through its reader only.
TEST_F(FotoClienteTest, APictureIsNeverAnotherUsersLargeObjectBeforeOrAfterItsLink) {
    Cliente c = guardado(unico("AJENA"));
    const std::string original = escribeOriginal();
    prueba::Operador otro("FOTOB", {200});
    prueba::SegundaConexion conexion(prueba::SegundaConexion::comoUsuario(otro.login, otro.password));
    // The other user's direct calls on the object: "aceptada", or the SQLSTATE of the refusal.
    const auto intenta = [&conexion](const std::string& objeto) {
        std::vector<std::string> resultados;
        for (const std::string& sql : {"SELECT length(lo_get(" + objeto + "))", "SELECT lo_put(" + objeto + ", 0, '\\x00')"}) {
            // Each statement runs in a transaction of its own, so the refusal of the read does not
            // make the write fail for that reason.
            PGresult* r = PQexec(conexion.get(), sql.c_str());
            // Null when the result carries no SQLSTATE; the line below turns that into a question
            // mark instead of building a string from a null pointer.
            const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            resultados.push_back(PQresultStatus(r) == PGRES_TUPLES_OK ? "aceptada" : estado ? estado : "?");
            PQclear(r);
        }
        return resultados;
    };
    std::string objeto;
    std::vector<std::string> antesDelVinculo;
    // Replaces the plain recorder to act when the linking statement is seen: the picture is
    // already imported but its transaction is not committed, and at that point the other session
    // tries to reach it.
    gObservadorSentencias = [&](const std::string& s) {
        enviadas.push_back(s);
        if (s.rfind("select * from ifoto(", 0) != 0) return;
        // The text up to the parenthesis is 20 characters long, so this takes the first argument,
        // up to the comma: from "select * from ifoto(16500, ..." it gets 16500.
        objeto = s.substr(20, s.find(',') - 20);
        antesDelVinculo = intenta(objeto);
    };
    c.AddNewFoto("original.jpg", c.id);
    // The lambda refers to variables of this test, while TearDown still runs after they are gone,
    // so the plain recorder is put back first.
    prueba::observarSentencias(enviadas);
    ASSERT_FALSE(objeto.empty());
    // 42704 is PostgreSQL's code for an object that does not exist, as an uncommitted import looks
    // from another session. After the commit the object is visible and the answer becomes 42501,
    // insufficient privilege.
    EXPECT_EQ(antesDelVinculo, (std::vector<std::string>{"42704", "42704"}))
        << "before its link the picture does not exist for anyone else";
    EXPECT_EQ(intenta(objeto), (std::vector<std::string>{"42501", "42501"})) << "once linked, it is refused";

    // PQexec runs both statements and returns the result of the last one, here the picture.
    PGresult* r = PQexec(conexion.get(), ("SET search_path = public, centro; SELECT imagen FROM sfotoimagen(" +
                                          std::to_string(c.id) + ")").c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    size_t n = 0;
    // The picture arrives as the text form of a bytea. PQunescapeBytea decodes it into memory of
    // its own and puts its length in n; that memory is released with PQfreemem, apart from the
    // result.
    unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r, 0, 0)), &n);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(b), n) == original) << "the reader gives it whole, as imported";
    PQfreemem(b);
    PQclear(r);
}

TEST_F(FotoClienteTest, ANewPhotoReplacesTheOldOneAndFreesIt) {
    Cliente c = guardado(unico("DOSFOTOS"));
    escribeOriginal();
    c.AddNewFoto("original.jpg", c.id);
    // The number of the first object is noted before the replacement, since afterwards nothing
    // links to it and it could not be looked up through the client.
    const unsigned int primero = c.SelectFoto(c.id);
    std::ofstream("original.jpg", std::ios::binary) << "\xFF\xD8 segunda \xFF\xD9";
    c.AddNewFoto("original.jpg", c.id);
    EXPECT_EQ(leeArchivo("foto.jpg"), "\xFF\xD8 segunda \xFF\xD9");
    EXPECT_NE(c.SelectFoto(c.id), primero);
    EXPECT_EQ(objetosDe(c.id), 1);
    // objetosDe sees linked objects only, so the old one is looked up by its number to show that
    // it was freed and not merely unlinked.
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + std::to_string(primero)), "0");
}

TEST_F(FotoClienteTest, NoClientNoFileAndNoPhotoAreHandled) {
    std::ofstream("foto.jpg") << "anterior";
    Cliente c;
    c.AddNewFoto("original.jpg", 0);
    c.DeleteFoto(0);
    EXPECT_TRUE(enviadas.empty()) << "client id 0 sends nothing";
    EXPECT_EQ(leeArchivo("foto.jpg"), "anterior") << "and touches no file";

    Cliente sinFoto = guardado(unico("SINFOTO"));
    // Having no photo is not an error: the result is 0, and the foto.jpg left from before is
    // removed.
    EXPECT_EQ(sinFoto.SelectFoto(sinFoto.id), 0u);
    EXPECT_FALSE(std::ifstream("foto.jpg").good()) << "the previous client's photo is not shown";

    EXPECT_THROW(sinFoto.AddNewFoto("no-existe.jpg", sinFoto.id), ErrorZafre) << "a file that cannot be read";
    rollbackTransaction();
    EXPECT_EQ(objetosDe(sinFoto.id), 0);

    escribeOriginal();
    // Drops the statements recorded so far, so the search below can find only the link attempted
    // for the client that does not exist.
    enviadas.clear();
    EXPECT_THROW(sinFoto.AddNewFoto("original.jpg", 999999999), ErrorZafre) << "a client that does not exist";
    rollbackTransaction();
    const auto ifoto = std::find_if(enviadas.begin(), enviadas.end(),
                                    [](const std::string& s) { return s.rfind("select * from ifoto(", 0) == 0; });
    ASSERT_NE(ifoto, enviadas.end());
    const std::string objeto = ifoto->substr(20, ifoto->find(',') - 20);
    // A number other than 0 shows that the picture had been imported before the link was refused;
    // without that, finding no object afterwards would prove nothing.
    EXPECT_NE(objeto, "0");
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + objeto), "0")
        << "a refused photo leaves no large object behind";
}

TEST_F(FotoClienteTest, InsideTheCallersTransactionThePhotoIsUndoneByItsRollback) {
    Cliente c = guardado(unico("TRANSACCION"));
    escribeOriginal();
    // With a transaction already open, AddNewFoto works inside it and leaves it at level 1. The
    // caller's rollback then undoes the import and the link together.
    beginTransaction();
    c.AddNewFoto("original.jpg", c.id);
    EXPECT_EQ(gNivelTransaccion, 1) << "the photo did not end the caller's transaction";
    rollbackTransaction();
    EXPECT_EQ(objetosDe(c.id), 0);
    EXPECT_EQ(c.SelectFoto(c.id), 0u);
}

}  // namespace
