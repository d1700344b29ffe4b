// The teller's windows as a clerk reads them, on the test server: the individual payment shows
// what each instalment still owes (a paid one reads "PAGADA" and cannot be ticked); Escape closes
// the cash desk's windows, asking first where something typed or a cart would be lost; and the
// authorisation prompt says why the key is asked, with the figures of the operation.
#include "PruebaCaja.h"

#include <wx/stattext.h>

#include <iostream>

#include "Caches.h"
#include "TextosEnteros.h"
#include "Transaccion.h"
#include "dlgAbonoIndividual.h"
#include "dlgCancelarFolio.h"
#include "dlgConsultaPR.h"
#include "dlgDepositoNormal.h"

namespace {

using namespace caja_prueba;
using prueba::ExpectDialogo;
using prueba::ExpectMensaje;
using prueba::herramienta;

// After the Escape that should have closed it: a window left open is reported and ended with OK,
// so that the test goes on (and ShowModal tells it).
void debioCerrar(wxDialog& d) {
    if (!d.IsModal()) return;
    ADD_FAILURE() << "Escape left \"" << d.GetTitle().utf8_string() << "\" open";
    d.EndModal(wxID_OK);
}

ExpectMensaje descartar(int respuesta) {
    return ExpectMensaje(wxString::FromUTF8("Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?"), "Pregunta",
                         wxICON_QUESTION, respuesta);
}

ExpectMensaje descartarCarrito(int respuesta) {
    return ExpectMensaje(wxString::FromUTF8("Hay operaciones sin registrar. ¿Desea descartarlas y cerrar la ventana?"),
                         "Pregunta", wxICON_QUESTION, respuesta);
}

std::string dineroSql(const std::string& expresion) { return "to_char(" + expresion + ", 'FM999,999,999,990.00')"; }

class VentanaCajeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadInstrumentos();
        loadProductops();
    }
    void TearDown() override {
        Transaccion().Clear();
        gMapAbonos.clear();
        gMapAmortizaciones.clear();
    }
    std::string folios() const { return centro("SELECT count(*) FROM foliocaja WHERE serie = " + prueba::lit(gSerieUsuario)); }

    prueba::SesionAdmin sesion{"VC", {301, 311, 312, 315}};
};

// ---- Paid instalments -------------------------------------------------------------------------

// A folio of the session's series that pays `capital` of principal alone of an instalment, as the
// cash desk registers a payment: the payment, then the instalment's new amounts paid.
std::string abonaCapital(const std::string& prestamo, const std::string& amortizacion, const std::string& capital) {
    ejecutar("BEGIN;");
    const std::string folio = ejecutar("SELECT utransaccionid(1);").value(0, 0);
    ejecutar("COMMIT;");
    const std::string pagado = centro("SELECT pagocapital + " + capital + " || ', ' || pagointeres || ', ' || pagomoratorio || ', ' || "
                                      "pagoiva || ', ' || pagoivamoratorio || ', ' || bonificacionnormal || ', ' || "
                                      "bonificacionmoratoria FROM amortizacion WHERE amortizacionid = " + amortizacion);
    ejecutar("BEGIN;");
    ejecutar("SELECT fabonoprestamo(" + folio + ", 6, 0, 0, " + prestamo + ", " + prueba::lit(gSerieUsuario) +
             ", current_date::text, " + capital + ", 0, 0, 0, " + capital + ", " + capital + ", 0);");
    ejecutar("SELECT uamortizacion(" + amortizacion + ", " + pagado + ");");
    ejecutar("SELECT itabulacion(1, 15, 1, " + capital + ", " + capital + ", '', '', '', " + folio + ");");
    ejecutar("COMMIT;");
    return folio;
}

void cancela(const std::string& folio) {
    ejecutar("BEGIN;");
    ejecutar("SELECT fcancelafolio(to_char(current_date, 'YYYY-MM-DD'), " + prueba::lit(gSerieUsuario) + ", " + folio +
             ", 'PRUEBA', " + prueba::lit(gSerieUsuario) + ");");
    ejecutar("COMMIT;");
}

TEST_F(VentanaCajeroTest, AnInstalmentShowsWhatItStillOwesAndAPaidOneReadsPagadaWithoutABoxToTick) {
    const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = 'IND000001'");
    ASSERT_FALSE(prestamo.empty());
    // The demo's history paid the first instalments; the first one still owed gets 100.00 of its
    // principal now, through the server's payment.
    const std::string parcial = centro("SELECT amortizacionid FROM amortizacion WHERE prestamoid = " + prestamo +
                                       " AND (pagocapital < capital OR pagointeres < interesnormal) ORDER BY noamortizacion LIMIT 1");
    ASSERT_FALSE(parcial.empty());
    const std::string folioParcial = abonaCapital(prestamo, parcial, "100");
    // Row by row, from the tables: what is still owed of principal and interest and, from the
    // schedule's reader, of default interest; and whether the instalment is paid.
    const std::string esperado = centro(
        "SELECT string_agg(" + dineroSql("a.capital - a.pagocapital") + " || ' ' || " +
        dineroSql("a.interesnormal - a.pagointeres") + " || ' ' || " +
        dineroSql("greatest(round(s.interesmoratorio, 2) - a.pagomoratorio, 0)") + " || ' ' || "
        "CASE WHEN a.pagocapital >= a.capital AND a.pagointeres >= a.interesnormal "
        "AND a.pagomoratorio >= s.interesmoratorio THEN 'PAGADA' ELSE '0' END, ' | ' ORDER BY a.noamortizacion) "
        "FROM amortizacion a JOIN samortizaciones(" + prestamo + ") s USING (amortizacionid) WHERE a.prestamoid = " + prestamo);
    const std::string pagadas = centro("SELECT count(*) FROM amortizacion WHERE prestamoid = " + prestamo +
                                       " AND pagocapital >= capital AND pagointeres >= interesnormal");
    ASSERT_NE(pagadas, "0") << "the demo's loan has paid instalments";

    dlgAbonoIndividual d(nullptr, 6, "CEN000006");
    PermitirModal permitir(d);
    int filaParcial = -1;
    d.CallAfter([&] {
        prueba::eligeTexto(d.prestamos, wxString::FromUTF8(centro(
            "SELECT clave || ' ' || " + dineroSql("saldo") + " FROM sprestamosvigentes(6) WHERE clave = 'IND000001'")));
        std::string mostrado;
        for (int i = 0; i < d.rejilla->GetNumberRows(); ++i) {
            if (i > 0) mostrado += " | ";
            for (int c : {dlgAbonoIndividual::kColCapital, dlgAbonoIndividual::kColInteres, dlgAbonoIndividual::kColMoratorio})
                mostrado += d.rejilla->GetCellValue(i, c).utf8_string() + " ";
            mostrado += d.rejilla->GetCellValue(i, dlgAbonoIndividual::kColMarca).utf8_string();
            if (d.rejilla->GetCellValue(i, dlgAbonoIndividual::kColId) == parcial) filaParcial = i;
        }
        EXPECT_EQ(mostrado, esperado);
        EXPECT_GT(filaParcial, 0);
        for (int i = 0; i < filaParcial; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d.rejilla->GetCellValue(i, dlgAbonoIndividual::kColSubtotal), "0.00");
            // The teller's tick: the box's editor does not start on a paid instalment.
            EXPECT_TRUE(d.rejilla->IsReadOnly(i, dlgAbonoIndividual::kColMarca));
            d.rejilla->SetGridCursor(i, dlgAbonoIndividual::kColMarca);
            EXPECT_FALSE(d.rejilla->CanEnableCellControl());
            EXPECT_EQ(d.rejilla->GetCellValue(i, dlgAbonoIndividual::kColMarca), "PAGADA");
        }
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    ASSERT_GT(filaParcial, 0);

    // The partly paid instalment ticked pays exactly what it still owes: the cash desk registers it.
    const std::string resto = centro("SELECT " + dineroSql("capital - pagocapital") +
                                     " FROM amortizacion WHERE amortizacionid = " + parcial);
    std::string folio;
    {
        dlgCaja caja(nullptr);
        PermitirModal permitirCaja(caja);
        caja.CallAfter([&] {
            buscaCliente(caja, 6);
            desdeElSelector<dlgAbonoIndividual>(caja, dlgDepositoi::kIdAbonoIndividual, [&](dlgAbonoIndividual* a) {
                prueba::eligeTexto(a->prestamos, a->prestamos->GetString(d.prestamos->GetSelection()));
                a->rejilla->SetCellValue(filaParcial, dlgAbonoIndividual::kColMarca, "1");
                EXPECT_TRUE(a->Recalcular());
                EXPECT_EQ(a->pago->GetValue(), a->rejilla->GetCellValue(filaParcial, dlgAbonoIndividual::kColSubtotal));
                herramienta(a, dlgAbonoIndividual::kIdGuardar);
            });
            if (gMapAbonos.size() != 1u) {
                ADD_FAILURE() << "the payment is not in the cart";
                return caja.EndModal(wxID_CANCEL);
            }
            EXPECT_EQ(formatMoney(gMapAbonos.at(1).capital), resto);
            cuenta(caja.recibido, 14, caja.totalNeto->GetValue(), 2);   // received by transfer
            wxTEST_DIALOG(herramienta(&caja, dlgCaja::kIdRegistrar), prueba::registrar(), ExitoConFolio(&folio),
                          ElegirImpresora());
            caja.EndModal(wxID_CANCEL);
        });
        caja.ShowModal();
    }
    ASSERT_FALSE(folio.empty());
    EXPECT_EQ(centro("SELECT (pagocapital >= capital AND pagointeres >= interesnormal)::text FROM amortizacion "
                     "WHERE amortizacionid = " + parcial), "true");
    cancela(folio);
    cancela(folioParcial);
    EXPECT_EQ(centro("SELECT count(*) FROM amortizacion WHERE prestamoid = " + prestamo +
                     " AND pagocapital >= capital AND pagointeres >= interesnormal"), pagadas);
}

// ---- Escape -----------------------------------------------------------------------------------

// A movement window of the cash desk: untouched, Escape closes it; with an amount typed it asks
// first, No keeps the amount, Yes closes with nothing added to the cart.
template <class D>
void escapeEnMovimiento(const char* titulo) {
    SCOPED_TRACE(titulo);
    {
        D d(nullptr, 6, "CEN000006");
        PermitirModal permitir(d);
        d.CallAfter([&] {
            escape(&d);
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    D d(nullptr, 6, "CEN000006");
    PermitirModal permitir(d);
    d.CallAfter([&] {
        d.cantidad->ChangeValue("250.00");
        wxTEST_DIALOG(escape(&d), descartar(wxID_NO));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.cantidad->GetValue(), "250.00");
        wxTEST_DIALOG(escape(&d), descartar(wxID_YES));
        debioCerrar(d);
    });
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(gMapDepositos.empty() && gMapRetiros.empty());
}

TEST_F(VentanaCajeroTest, EscapeClosesTheDepositAndWithdrawalWindowsAskingFirstWhenAnAmountIsTyped) {
    escapeEnMovimiento<dlgDepositoNormal>("deposito");
    escapeEnMovimiento<dlgRetiroi>("retiro");
    // Nothing to lose in F4's chooser and in the prompt: Escape closes them.
    {
        dlgDepositoi d(nullptr, 6, "CEN000006");
        PermitirModal permitir(d);
        d.CallAfter([&] {
            escape(&d);
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    dlgPideAutorizacion p(nullptr);
    PermitirModal permitir(p);
    p.CallAfter([&] {
        p.clave->ChangeValue("ABC");
        escape(&p);
        debioCerrar(p);
    });
    EXPECT_EQ(p.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(gAutorizacionID, 0);
}

// "Cancelar Folio": with nothing typed (its date and series come filled in) Escape closes it at
// once; with a folio or a reason typed it asks the movement windows' question, No keeps both
// fields as typed, Yes closes without cancelling anything.
TEST_F(VentanaCajeroTest, EscapeInTheFolioCancellationAsksFirstWhenAFolioOrAReasonIsTyped) {
    {
        dlgCancelarFolio d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            escape(&d);
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    struct Caso {
        const char* que;
        const char* folio;
        const char* concepto;
    };
    const Caso casos[] = {{"folio and reason", "681", "RETIRO CAPTURADO POR ERROR"},
                          {"folio alone", "681", ""},
                          {"reason alone", "", "RETIRO CAPTURADO POR ERROR"}};
    const std::string antes = centro("SELECT count(*) FROM foliocaja WHERE estatus = 0");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        dlgCancelarFolio d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            d.folio->ChangeValue(c.folio);
            d.concepto->ChangeValue(c.concepto);
            wxTEST_DIALOG(escape(&d), descartar(wxID_NO));
            EXPECT_TRUE(d.IsModal());
            EXPECT_EQ(d.folio->GetValue(), c.folio);
            EXPECT_EQ(d.concepto->GetValue(), c.concepto);
            wxTEST_DIALOG(escape(&d), descartar(wxID_YES));
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(centro("SELECT count(*) FROM foliocaja WHERE estatus = 0"), antes) << "nothing cancelled";
}

TEST_F(VentanaCajeroTest, EscapeClosesTheIndividualPaymentAskingFirstWhenAnInstalmentIsTicked) {
    {
        dlgAbonoIndividual d(nullptr, 6, "CEN000006");
        PermitirModal permitir(d);
        d.CallAfter([&] {
            prueba::elige(d.prestamos, 0);   // a loan chosen, nothing ticked
            escape(&d);
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    dlgAbonoIndividual d(nullptr, 6, "CEN000006");
    PermitirModal permitir(d);
    d.CallAfter([&] {
        prueba::elige(d.prestamos, 0);
        int fila = 0;
        while (fila < d.rejilla->GetNumberRows() && d.rejilla->GetCellValue(fila, dlgAbonoIndividual::kColMarca) == "PAGADA")
            ++fila;
        if (fila >= d.rejilla->GetNumberRows()) {
            ADD_FAILURE() << "no instalment to tick";
            return d.EndModal(wxID_OK);
        }
        d.rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        wxTEST_DIALOG(escape(&d), descartar(wxID_NO));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.rejilla->GetCellValue(fila, dlgAbonoIndividual::kColMarca), "1");
        wxTEST_DIALOG(escape(&d), descartar(wxID_YES));
        debioCerrar(d);
    });
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(gMapAbonos.empty());
}

TEST_F(VentanaCajeroTest, EscapeInTheCashDeskAsksBeforeDroppingTheCartAndNoKeepsIt) {
    Cuenta cuentaAhorro{6};
    const std::string antes = folios();
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            // A count being typed takes the Escape: the cell gives up its edit, the window stays.
            d.recibido->SetGridCursor(0, 0);
            d.recibido->EnableCellEditControl();
            EXPECT_TRUE(d.recibido->IsCellEditControlShown());
            escape(&d);
            EXPECT_TRUE(d.IsModal());
            d.recibido->DisableCellEditControl();
            escape(&d);   // no client, no cart
            debioCerrar(d);
        });
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        buscaCliente(d, 6);
        desdeElSelector<dlgDepositoNormal>(d, dlgDepositoi::kIdNormal, [&](dlgDepositoNormal* n) {
            n->cantidad->ChangeValue("300.00");
            prueba::eligeTexto(n->contratos, cuentaAhorro.enLista());
            herramienta(n, DialogoMovimiento::kIdGuardar);
        });
        EXPECT_EQ(gMapDepositos.size(), 1u);
        const wxString carrito = d.carrito->GetCellValue(0, 3);
        EXPECT_EQ(carrito, "300.00");
        wxTEST_DIALOG(escape(&d), descartarCarrito(wxID_NO));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(gMapDepositos.size(), 1u) << "No keeps the cart";
        EXPECT_EQ(d.carrito->GetCellValue(0, 3), carrito);
        wxTEST_DIALOG(escape(&d), descartarCarrito(wxID_YES));
        debioCerrar(d);
    });
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(folios(), antes) << "nothing registered";
    EXPECT_EQ(cuentaAhorro.saldo(), "0.00");
}

// ---- Why the key is asked ---------------------------------------------------------------------

// The texts a window shows besides its fields' labels ("Clave Autorización:") and blanks.
void textosDe(const wxWindow* w, wxString* textos) {
    for (const wxWindow* hijo : w->GetChildren()) {
        if (auto* t = wxDynamicCast(hijo, wxStaticText)) {
            const wxString texto = t->GetLabel();
            if (!texto.Strip(wxString::both).empty() && !texto.EndsWith(":"))
                *textos += (textos->empty() ? "" : "\n") + texto;
        }
        textosDe(hijo, textos);
    }
}

// What the prompt a save opens says, shown whole; the prompt is closed without a key.
ExpectDialogo<dlgPideAutorizacion> leeMotivo(wxString* motivo) {
    return ExpectDialogo<dlgPideAutorizacion>([motivo](dlgPideAutorizacion* p) {
        textosDe(p, motivo);
        p->Show();
        procesarEventos();
        prueba::Anchos anchos;
        anchos.revisa(p);
        p->Hide();
        EXPECT_TRUE(anchos.cortes().empty()) << prueba::juntos(anchos.cortes());
    });
}

TEST_F(VentanaCajeroTest, ThePromptSaysWhatNeedsTheKeyWithTheOperationsFigures) {
    const std::string maximo = centro("SELECT retiromaximo FROM public.sucursal WHERE id = 1");
    Cuenta ahorro{6}, garantia{6, "RP"};
    ahorro.deposita(centro("SELECT " + maximo + " + 1000"));
    garantia.deposita("1000");
    const std::string saldo = centro("SELECT " + dineroSql("saldo") + " FROM contrato WHERE contratoid = " + ahorro.id);
    const std::string tope = centro("SELECT " + dineroSql(maximo + "::numeric"));
    const std::string vigentes = centro("SELECT string_agg(clave, ', ' ORDER BY prestamoid) FROM sprestamosvigentes(6)");
    struct Caso {
        const char* que;
        const Cuenta* cuenta;
        std::string importe;   // SQL
        std::string motivo;
    };
    const Caso casos[] = {
        {"above the branch's limit", &ahorro, maximo + " + 500",
         "El retiro de " + centro("SELECT " + dineroSql(maximo + " + 500")) + " excede el retiro máximo de la sucursal (" +
             tope + ")"},
        {"above the limit and the balance", &ahorro, maximo + " + 5000",
         "El retiro de " + centro("SELECT " + dineroSql(maximo + " + 5000")) + " excede el retiro máximo de la sucursal (" +
             tope + ") y el saldo de la cuenta " + ahorro.enLista() + " (" + saldo + ")"},
        {"reciprocity while a loan is in force", &garantia, "500",
         "El retiro de reciprocidad de 500.00 requiere autorización: el cliente tiene préstamos vigentes (" + vigentes + ")"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        dlgRetiroi r(nullptr, 6, "CEN000006");
        r.cantidad->ChangeValue(wxString::FromUTF8(centro("SELECT " + c.importe)));
        prueba::eligeTexto(r.contratos, c.cuenta->enLista());
        wxString motivo;
        wxTEST_DIALOG(herramienta(&r, DialogoMovimiento::kIdGuardar), leeMotivo(&motivo));
        EXPECT_EQ(motivo.utf8_string(), c.motivo);
        EXPECT_TRUE(gMapRetiros.empty());
    }
}

// The rebate's reason tells what the loan owes today, the figures the loans' balance inquiry (F8)
// shows for it: the interest of the instalments due by today (not of those still to come) and the
// default interest accrued to today. Each loan here has instalments not yet due with interest.
TEST_F(VentanaCajeroTest, TheRebatesReasonTellsWhatTheLoanOwesTodayAsTheBalanceInquiryShows) {
    for (const char* clave : {"IND000001", "IND000010"}) {
        SCOPED_TRACE(clave);
        const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = '" + std::string(clave) + "'");
        ASSERT_FALSE(prestamo.empty());
        const long cliente = std::stol(centro("SELECT cliente FROM prestamo WHERE prestamoid = " + prestamo));
        const std::string claveCliente = centro("SELECT clave FROM cliente WHERE id = " + std::to_string(cliente));
        // From the tables: the interest still owed of the instalments due by today, and that of
        // those still to come, which the reason must leave out.
        const std::string vencido = centro("SELECT " + dineroSql("coalesce(sum(interesnormal - pagointeres), 0)") +
                                           " FROM amortizacion WHERE prestamoid = " + prestamo + " AND fecha <= current_date");
        ASSERT_NE(centro("SELECT sum(interesnormal - pagointeres) > 0 FROM amortizacion WHERE prestamoid = " + prestamo +
                         " AND fecha > current_date"),
                  "f")
            << "the loan has interest in instalments not yet due";

        // What F8 shows, read from its window.
        std::string normalF8, moratorioF8;
        {
            dlgConsultaPR f8(nullptr, cliente);
            for (int r = 0; r < f8.rejilla->GetNumberRows(); ++r) {
                if (f8.rejilla->GetCellValue(r, 1) != clave) continue;
                normalF8 = f8.rejilla->GetCellValue(r, 7).utf8_string();
                moratorioF8 = f8.rejilla->GetCellValue(r, 8).utf8_string();
            }
        }
        ASSERT_FALSE(normalF8.empty()) << "F8 lists the loan";
        EXPECT_EQ(normalF8, vencido) << "F8's interest is that of the instalments due by today";

        dlgAbonoIndividual a(nullptr, cliente, claveCliente.c_str());
        prueba::eligeTexto(a.prestamos, wxString::FromUTF8(centro(
            "SELECT clave || ' ' || " + dineroSql("saldo") + " FROM sprestamosvigentes(" + std::to_string(cliente) +
            ") WHERE clave = '" + clave + "'")));
        ASSERT_EQ(a.prestamoElegido, std::stol(prestamo));
        wxString motivo;
        wxTEST_DIALOG(herramienta(&a, dlgAbonoIndividual::kIdBonificar), leeMotivo(&motivo));
        EXPECT_EQ(motivo.utf8_string(), "La bonificación de intereses del préstamo " + std::string(clave) +
                                            " requiere autorización (adeuda interés normal " + normalF8 + " y moratorio " +
                                            moratorioF8 + ")");
        std::cout << claveCliente << " " << clave << ": F8 interés " << normalF8 << ", moratorio " << moratorioF8
                  << "; la bonificación: " << motivo.utf8_string() << std::endl;
    }
}

}  // namespace
