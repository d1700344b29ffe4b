// "Altas, Bajas, Re-Ingresos" under Xvfb on the real server: the rows of the dates and filters
// chosen, the landscape PDF and the CSV read back.
#include "PruebaClientes.h"

#include <wx/odcombo.h>

#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "dlgAltasBajasGrid.h"

namespace {

using prueba::herramienta;

// The client and its status history are written straight into the database, then the dialog's own
// tools read, filter and export them, so the grid, the PDF and the CSV are compared with the same
// known rows.
TEST(AltasBajas, ListsTheChangesOfTheRangeAndWritesThePdfAndTheCsv) {
    prueba::SesionClientes sesion{{205}};
    prueba::CarpetaTrabajo carpeta;
    carpeta.copiarLogo();
    gRazonSocial = l1("CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.");
    std::vector<std::string> abiertos;
    setAbridorArchivos([&](const wxString& a) {
        abiertos.push_back(a.utf8_string());
        return true;
    });
    // The key carries the session's mark, which lets the test pick its own rows out of whatever
    // else the range returns.
    const std::string clave = "AB" + sesion.marca;
    // The insert copies two columns from client 41, so without that client the SELECT gives no row
    // and nothing is inserted. Of the three status rows, 5 and 20 January 1999 fall inside the
    // range asked for below and 1 March falls outside it.
    prueba::admin("SET search_path = public, centro; INSERT INTO cliente (sucursal, promotor, usuario, medioentero, "
                  "motivoingreso, tipocliente, tipopersona, estatus, nombre, paterno, materno, clave, calle) "
                  "SELECT 1, '" + sesion.operador.serie + "', '" + sesion.operador.serie + "', medioentero, motivoingreso, "
                  "1, 1, 2, 'JOSÉ', 'PEÑA', 'ÑÚÑEZ', '" + clave + "', 'ÁLAMOS' FROM cliente WHERE id = 41;"
                  "INSERT INTO clienteestatus (cliente, fecha, estatus) SELECT c.id, e.f, e.s FROM cliente c, "
                  "(VALUES (date '1999-01-05', 2), (date '1999-01-20', 3), (date '1999-03-01', 2)) e(f, s) "
                  "WHERE c.clave = '" + clave + "'");

    dlgAltasBajasGrid d(nullptr);
    EXPECT_EQ(d.grid->GetNumberRows(), 0) << "nothing is read until Actualizar";
    prueba::fecha(d.desde, 1999, 1, 1);
    prueba::fecha(d.hasta, 1999, 1, 31);
    prueba::elige(d.usuario, 0);   // <TODOS>
    herramienta(&d, dlgAltasBajasGrid::kIdActualizar);
    std::vector<std::string> nuestras;
    // Column 1 is the key; columns 0, 2, 4 and 6 are promoter, name, date and status, in the order
    // of the CSV header checked below.
    for (int r = 0; r < d.grid->GetNumberRows(); ++r)
        if (d.grid->GetCellValue(r, 1) == clave)
            nuestras.push_back((d.grid->GetCellValue(r, 0) + "|" + d.grid->GetCellValue(r, 2) + "|" +
                                d.grid->GetCellValue(r, 4) + "|" + d.grid->GetCellValue(r, 6)).utf8_string());
    const std::string p = sesion.operador.serie;
    // Two of the three status rows are expected, the earlier date first, since comparing vectors
    // also checks the order.
    EXPECT_EQ(nuestras, (std::vector<std::string>{p + "|PEÑA ÑÚÑEZ JOSÉ|05/01/1999|ACTIVO",
                                                  p + "|PEÑA ÑÚÑEZ JOSÉ|20/01/1999|BAJA"}));

    // Status position 3 (BAJA) only.
    prueba::elige(d.estatus, 3);
    herramienta(&d, dlgAltasBajasGrid::kIdActualizar);
    // Here -1 means that no row has that text in column 4, so the row of 5 January, with status 2,
    // was filtered out.
    EXPECT_EQ(prueba::filaCon(d.grid, 4, "05/01/1999"), -1);
    ASSERT_GE(prueba::filaCon(d.grid, 4, "20/01/1999"), 0);

    herramienta(&d, dlgAltasBajasGrid::kIdPdf);
    herramienta(&d, dlgAltasBajasGrid::kIdCsv);
    EXPECT_EQ(abiertos, (std::vector<std::string>{"altasbajas.pdf", "altasbajas.csv"}));
    EXPECT_TRUE(prueba::pdfValido("altasbajas.pdf"));
    const std::string texto = prueba::textoPdf("altasbajas.pdf");
    EXPECT_NE(texto.find("ALTAS, BAJAS Y REINGRESOS DEL 01/01/1999 AL 31/01/1999"), std::string::npos) << texto;
    EXPECT_NE(texto.find("PRMOTOR"), std::string::npos);
    EXPECT_NE(texto.find("PEÑA ÑÚÑEZ JOSÉ"), std::string::npos);
    const std::string csv = prueba::leerArchivo("altasbajas.csv");
    // Searching backwards from position 0 can match only at the very start, so nothing may stand
    // before the header, not even a byte order mark.
    EXPECT_EQ(csv.rfind("PROMOTOR|CLAVE|NOMBRE|DIRECCIÓN|FECHA|TIPO|ESTATUS\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find(p + "|" + clave + "|PEÑA ÑÚÑEZ JOSÉ|ÁLAMOS"), std::string::npos) << csv;
    EXPECT_NE(csv.find("|20/01/1999|SOCIO|BAJA\r\n"), std::string::npos) << csv;
    // The opener holds a reference to the local vector, so one left in place would write to a dead
    // object when a later test opens a file.
    setAbridorArchivos(nullptr);
}

}  // namespace
