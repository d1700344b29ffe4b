// "Procesar vencimientos" against the real server: five due investments of a client of the test,
// the third refused (its product has no account for the interest paid); the two before it are
// settled and leave the grid, the three from it on stay ticked and unsettled, and a second press,
// once the account is there, settles them. Rows of other clients are unticked and left alone.
#include "PruebaAhorro.h"

#include <wx/grid.h>

#include "dlgProcesaInv.h"

namespace {

using prueba::herramienta;
using prueba::sqlCentro;

prueba::ExpectMensaje pregunta() {
    return prueba::ExpectMensaje("Procesar vencimientos ?", "Pregunta", wxICON_QUESTION, wxID_YES);
}

class ProcesaInvTest : public ::testing::Test {
protected:
    void SetUp() override {
        clave = "TQV" + std::to_string(getpid());
        cliente = sqlCentro("INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, "
                            "estatus, clave, nombre, paterno, materno, razonsocial) VALUES (1, 'PR1', 1, 1, 1, 1, 2, '" +
                            clave + "', 'ANA', 'VENCE', '', '') RETURNING id");
        for (const std::string& p : {bueno, sinCuenta})
            sqlCentro("SELECT iproductopc('" + p + "', '2102-01', '', '', '" + (p == bueno ? "5102" : "") +
                      "', '', '', 2, 'AA', 'INVERSION DE PRUEBA', 0, 1, 0, 0, 0, 0, 12, 0, 0, 0, 0, 90, 0, '', '')");
        ahorro = sqlCentro("SELECT icontrato(1, 'PR1', 'AA', 0, " + cliente + ", 'PR1', 0, 0, (current_date - 200)::text, "
                           "(current_date - 200)::text, 0, 0, 0, (current_date - 200)::text, 0, 0, 0, 1)");
        // Five investments of 90 days that matured one a day, the oldest first; the third without the account.
        for (int i = 0; i < 5; ++i) {
            const std::string vence = "current_date - " + std::to_string(5 - i);
            inversion[i] = sqlCentro(
                "SELECT icontrato(1, 'PR1', '" + (i == 2 ? sinCuenta : bueno) + "', 0, " + cliente + ", 'PR1', 0, 0, (" +
                vence + " - 90)::text, (" + vence + ")::text, " + std::to_string(1000 * (i + 1)) + ", 12, " +
                (i == 4 ? "3" : "1") + ", (" + vence + " - 90)::text, 0, 90, 0, 4)");
            sqlCentro("UPDATE contrato SET estatus = 1, saldo = monto WHERE contratoid = " + inversion[i]);
        }
    }
    void TearDown() override {
        const std::string suyos = "(SELECT contratoid FROM contrato WHERE clienteid = " + cliente + ")";
        sqlCentro("CREATE TEMP TABLE polizas AS SELECT poliza FROM liquidacioninversion WHERE contratoid IN " + suyos +
                  "; DELETE FROM movimiento WHERE contratoid IN " + suyos +
                  "; DELETE FROM liquidacioninversion WHERE contratoid IN " + suyos +
                  "; DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM polizas)"
                  "; DELETE FROM poliza WHERE id IN (SELECT poliza FROM polizas)"
                  "; DELETE FROM contrato WHERE clienteid = " + cliente + " AND contratoorigen <> 0"
                  "; DELETE FROM contrato WHERE clienteid = " + cliente + "; DELETE FROM cliente WHERE id = " + cliente);
        prueba::borraProducto(bueno);
        prueba::borraProducto(sinCuenta);
    }
    // The grid rows of this test's client: column 0 (the investment's id) of each.
    std::vector<std::string> suyas(dlgProcesaInv& d) {
        std::vector<std::string> v;
        for (int r = 0; r < d.grid->GetNumberRows(); ++r)
            if (d.grid->GetCellValue(r, dlgProcesaInv::kColClave) == clave) v.push_back(d.grid->GetCellValue(r, 0).ToStdString());
        return v;
    }
    std::string estatus() {
        return sqlCentro("SELECT string_agg(estatus::text, '' ORDER BY contratoid) FROM contrato WHERE contratoid IN (" +
                         inversion[0] + "," + inversion[1] + "," + inversion[2] + "," + inversion[3] + "," + inversion[4] + ")");
    }

    prueba::SesionAhorro sesion{"PV", {700}};
    std::string clave, cliente, ahorro, inversion[5];
    std::string bueno = prueba::claveProducto('V'), sinCuenta = prueba::claveProducto('W');
};

TEST_F(ProcesaInvTest, ARefusedRowStopsTheRunTheSettledRowsLeaveAndARetrySettlesTheRest) {
    dlgProcesaInv d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Procesar vencimientos");
    for (int r = 0; r < d.grid->GetNumberRows(); ++r)
        if (d.grid->GetCellValue(r, dlgProcesaInv::kColClave) != clave) d.grid->SetCellValue(r, dlgProcesaInv::kColProcesa, "0");
    ASSERT_EQ(suyas(d), (std::vector<std::string>(std::begin(inversion), std::end(inversion))));
    const int fila = prueba::filaCon(d.grid, 0, inversion[0]);
    // 1,000.00 for 90 days at 12 %: 30.00 gross, no ISR; "*R" only where the action is 3.
    EXPECT_EQ(d.grid->GetCellValue(fila, 8), "1,000.00");
    EXPECT_EQ(d.grid->GetCellValue(fila, 10), "90");
    EXPECT_EQ(d.grid->GetCellValue(fila, 11), "30.00");
    EXPECT_EQ(d.grid->GetCellValue(fila, 13), "30.00");
    EXPECT_EQ(d.grid->GetCellValue(fila, dlgProcesaInv::kColReinvierte), "0");
    EXPECT_TRUE(d.grid->IsReadOnly(fila, dlgProcesaInv::kColReinvierte));
    const int quinta = prueba::filaCon(d.grid, 0, inversion[4]);
    EXPECT_EQ(d.grid->GetCellValue(quinta, dlgProcesaInv::kColReinvierte), "1");
    EXPECT_FALSE(d.grid->IsReadOnly(quinta, dlgProcesaInv::kColReinvierte));
    // The amounts as the grid shows them, six decimals; the date day first.
    EXPECT_EQ(d.SentenciaRetiro(fila),
              "select * from fretiroinversion('" + clave + "'," + inversion[0] + ",'" + gSerieUsuario + "','" +
                  Fecha::Today().texto() + "','" + bueno + "',1000.000000,30.000000,0.000000,90,0);");

    const std::string numero = sqlCentro("SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + inversion[2]);
    wxTEST_DIALOG(herramienta(&d, dlgProcesaInv::kIdGuardar), pregunta(),
                  prueba::error(wxString::FromUTF8("No está asignada la cuenta de intereses pagados del producto " + sinCuenta +
                                                   " : no puede liquidarse la inversión " + sinCuenta + " " + numero)));
    EXPECT_EQ(estatus(), "22111");
    EXPECT_EQ(suyas(d), (std::vector<std::string>{inversion[2], inversion[3], inversion[4]}));
    for (const auto& id : {inversion[2], inversion[3], inversion[4]})
        EXPECT_EQ(d.grid->GetCellValue(prueba::filaCon(d.grid, 0, id), dlgProcesaInv::kColProcesa), "1") << id;
    EXPECT_EQ(gNivelTransaccion, 0);

    sqlCentro("UPDATE productop SET ctaintpagado = '5102' WHERE clave = '" + sinCuenta + "'");
    wxTEST_DIALOG(herramienta(&d, dlgProcesaInv::kIdGuardar), pregunta(), prueba::exito());
    EXPECT_EQ(estatus(), "22222");
    // Capital and net interest of the first four into the savings; the fifth reinvested, under a
    // contract number its commit gave it.
    EXPECT_EQ(sqlCentro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro), "10300.00");
    EXPECT_EQ(sqlCentro("SELECT monto || '|' || estatus || '|' || (nocontrato > 0) FROM contrato WHERE contratoorigen = " +
                        inversion[4]),
              "5150.00|1|true");
    // Each settlement's voucher took its number, a number of its own, when its transaction committed.
    EXPECT_EQ(sqlCentro("SELECT count(DISTINCT z.numero) || '|' || count(*) FILTER (WHERE z.numero IS NULL OR "
                        "z.numerointerno <> z.numero) FROM liquidacioninversion l JOIN poliza z ON z.id = l.poliza "
                        "WHERE l.contratoid IN (" + inversion[0] + "," + inversion[1] + "," + inversion[2] + "," +
                        inversion[3] + "," + inversion[4] + ")"),
              "5|0");
}

// Two workstations settle the same investment: the second waits for the first's lock and is
// refused once the first commits; the investment is settled once.
TEST_F(ProcesaInvTest, TwoConnectionsSettlingOneInvestmentOnlyOneSucceeds) {
    const std::string llamada = "select * from fretiroinversion('" + clave + "'," + inversion[0] + ",'" + gSerieUsuario +
                                "','" + Fecha::Today().texto() + "','" + bueno + "',1000,30,0,90,0);";
    prueba::SegundaConexion otra(prueba::SegundaConexion::comoUsuario(
        sesion.operador.login, sesion.operador.password, "options='-c search_path=public,centro'"));
    beginTransaction();
    ejecutar(llamada);
    otra.enviar("BEGIN; " + llamada + " COMMIT;");
    EXPECT_TRUE(otra.esperando(300)) << "the second settlement waits for the first";
    commitTransaction();
    EXPECT_FALSE(otra.esperando(5000));
    std::string error;
    while (PGresult* r = PQgetResult(otra.get())) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) error = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        PQclear(r);
    }
    const std::string numero = sqlCentro("SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + inversion[0]);
    EXPECT_EQ(error, "La inversión " + bueno + " " + numero + " ya fue liquidada");   // the second connection speaks UTF-8
    EXPECT_EQ(sqlCentro("SELECT count(*) FROM liquidacioninversion WHERE contratoid = " + inversion[0]), "1");
    EXPECT_EQ(sqlCentro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro), "1030.00");
}

TEST_F(ProcesaInvTest, NothingTickedSaysSoAndCallsNothing) {
    dlgProcesaInv d(nullptr);
    for (int r = 0; r < d.grid->GetNumberRows(); ++r) d.grid->SetCellValue(r, dlgProcesaInv::kColProcesa, "");
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&d, dlgProcesaInv::kIdGuardar), pregunta(), prueba::error("Seleccione el registro"));
    EXPECT_EQ(estatus(), "11111");
    for (const auto& s : sesion.enviadas) EXPECT_EQ(s.find("fretiroinversion"), std::string::npos) << s;
}

}  // namespace
