// The photo tools of the individual's file against the real server: a JPEG chosen in the file
// dialog is stored and shown at 320 x 240, another user reads the same bytes through the photo's
// reader (never the large object itself), a second capture leaves one large object, a file that
// is not a JPEG changes nothing, delete frees the object, and a file not yet saved stores nothing.
#include "PruebaClientes.h"

#include <wx/filedlg.h>
#include <wx/image.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "EligeFoto.h"
#include "dlgCliente.h"

namespace {

using prueba::herramienta;

std::string leeArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

using prueba::EligeArchivo;

class FotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    }
    void TearDown() override {
        for (const auto& r : archivos) std::remove(r.c_str());
    }
    // A JPEG of the given size in the working directory; its full path.
    wxString jpeg(const std::string& nombre, int ancho, int alto, unsigned char rojo) {
        wxImage img(ancho, alto);
        img.SetRGB(wxRect(0, 0, ancho, alto), rojo, 80, 40);
        const std::string ruta = nombre + sesion.marca + ".jpg";
        EXPECT_TRUE(img.SaveFile(ruta, wxBITMAP_TYPE_JPEG));
        archivos.push_back(ruta);
        return wxGetCwd() + "/" + wxString::FromUTF8(ruta);
    }
    int objetosDe(int cliente) {
        return std::stoi(prueba::admin("SELECT count(*) FROM centro.foto f JOIN pg_largeobject_metadata m "
                                       "ON m.oid = f.objeto WHERE f.cliente = " + std::to_string(cliente)));
    }
    std::string objetoDe(int cliente) {
        return prueba::admin("SELECT objeto FROM centro.foto WHERE cliente = " + std::to_string(cliente));
    }
    // A saved file with what validation needs.
    int clienteGuardado() {
        dlgCliente d(nullptr, -1);
        prueba::eligeTexto(d.promotor, wxString::FromUTF8("JUAN CARLOS SÁNCHEZ NÚÑEZ"));
        prueba::eligeTexto(d.tipoPersona, wxString::FromUTF8("FÍSICA"));
        prueba::eligeTexto(d.estatus, "SOLICITUD");
        prueba::elige(d.ocupacion, 0);
        d.paterno->ChangeValue("foto");
        d.nombre->ChangeValue("luz");
        d.curp->ChangeValue("c");
        d.rfc->ChangeValue("r");
        d.ife->ChangeValue("i");
        d.calle->ChangeValue("calle");
        d.noExterior->ChangeValue("1");
        prueba::eligeTexto(d.estadoNacimiento, "MORELOS");
        prueba::elige(d.municipioNacimiento, 0);
        prueba::eligeTexto(d.estado, "MORELOS");
        prueba::eligeTexto(d.municipio, "CUERNAVACA");
        prueba::eligeTexto(d.colonia, "AHUATEPEC");
        prueba::elige(d.localidad, 0);
        prueba::elige(d.tipoCliente, 0);
        prueba::elige(d.motivoIngreso, 0);
        prueba::elige(d.medioEntero, 0);
        wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdGuardar), prueba::registrar());
        return d.cliente.id;
    }

    prueba::SesionClientes sesion;
    std::vector<std::string> archivos;
};

TEST_F(FotoTest, CapturedShownReadByAnotherUserReplacedAndDeleted) {
    const wxString primera = jpeg("primera", 64, 48, 200);
    {
        // Not yet saved: the capture stores nothing and shows nothing.
        dlgCliente nuevo(nullptr, -1);
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&nuevo, dlgCliente::kIdCapturarFoto), EligeArchivo(primera));
        EXPECT_TRUE(prueba::queEmpiezan(sesion.enviadas, "select * from ifoto(").empty());
        EXPECT_FALSE(nuevo.bmpFoto->GetBitmap().IsOk());
    }
    const int id = clienteGuardado();
    ASSERT_GT(id, 0);
    dlgCliente d(nullptr, prueba::posicionDeCliente(id));
    EXPECT_FALSE(d.bmpFoto->GetBitmap().IsOk()) << "no picture when the file opens";
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdCapturarFoto), EligeArchivo(primera));
    ASSERT_TRUE(d.bmpFoto->GetBitmap().IsOk());
    EXPECT_EQ(d.bmpFoto->GetBitmap().GetSize(), wxSize(320, 240)) << "scaled to the picture area";
    EXPECT_EQ(objetosDe(id), 1);

    // Another user of the client files reads the same bytes through the photo's reader, and not
    // the large object itself.
    {
        prueba::Operador otro("CF", {200});
        prueba::SegundaConexion c(prueba::SegundaConexion::comoUsuario(otro.login, otro.password));
        PGresult* r = PQexec(c.get(), ("SET search_path = public, centro; SELECT encode(imagen, 'hex') FROM sfotoimagen(" +
                                       std::to_string(id) + ")").c_str());
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        ASSERT_EQ(PQntuples(r), 1);
        EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), hex(leeArchivo(toLatin1(primera))));
        PQclear(r);
        r = PQexec(c.get(), ("SELECT lo_get(" + objetoDe(id) + ")").c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << "the large object is read only through the reader";
        PQclear(r);
    }

    // A second capture replaces the first and frees it.
    const std::string primerObjeto = objetoDe(id);
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdCapturarFoto), EligeArchivo(jpeg("segunda", 32, 32, 10)));
    EXPECT_EQ(objetosDe(id), 1) << "one large object for the client";
    EXPECT_NE(objetoDe(id), primerObjeto);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + primerObjeto), "0");

    // A file that is not a JPEG: nothing stored, the picture as it was.
    const std::string texto = "no-es-foto" + sesion.marca + ".jpg";
    std::ofstream(texto) << "esto no es una imagen";
    archivos.push_back(texto);
    const std::string segundoObjeto = objetoDe(id);
    const wxBitmap antes = d.bmpFoto->GetBitmap();
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdCapturarFoto),
                  EligeArchivo(wxGetCwd() + "/" + wxString::FromUTF8(texto)),
                  prueba::error("El archivo no es una imagen JPEG: elija otro"));
    EXPECT_EQ(objetoDe(id), segundoObjeto);
    EXPECT_TRUE(d.bmpFoto->GetBitmap().IsSameAs(antes));

    // Delete: the question, then the link and the large object go.
    wxTEST_DIALOG(herramienta(&d, dlgCliente::kIdBorrarFoto),
                  prueba::ExpectMensaje("Borrar Foto ?", "Pregunta", wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(objetosDe(id), 0);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + segundoObjeto), "0");
}

}  // namespace
