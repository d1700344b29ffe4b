// A cart typed before midnight and registered after it, in the teller's window of a session opened
// as the program opens it. The cart is built through the real dialogs, then each movement is dated
// yesterday and each payment's split (with the instalments' marks) set to what yesterday's schedule
// gave: the state of a cart typed the day before. F10 asks over the window; answered Yes, every
// movement takes today's date and each payment settles today's default interest (checked against
// the schedule the server computes), the count is checked again and the cart registered once under
// one folio; answered No, the cart is kept or discarded and nothing is written. The window's own
// messages, and a refusal of the server, open over the window.
#include "PruebaCaja.h"
#include "SesionCajero.h"

#include <wx/frame.h>

#include <functional>
#include <map>
#include <sstream>

#include "Transaccion.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"
#include "dlgDepositoNormal.h"
#include "dlgDepositoi.h"

namespace {

using namespace caja_prueba;
using prueba::herramienta;

// A message box: text, caption and icon as ExpectMensaje checks them, and its parent.
class MensajeSobre : public prueba::ExpectMensaje {
public:
    MensajeSobre(const wxWindow* padre, const wxString& texto, const wxString& titulo, long icono, int respuesta = wxID_OK)
        : ExpectMensaje(texto, titulo, icono, respuesta), padre_(padre) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetParent(), padre_) << "opened over another window: " << dlg->GetMessage().utf8_string();
        return ExpectMensaje::OnInvoked(dlg);
    }

private:
    const wxWindow* padre_;
};

// A message box whose text is kept for the test to compare afterwards; caption, icon and parent checked.
class TextoSobre : public wxExpectModalBase<wxMessageDialog, TextoSobre> {
public:
    TextoSobre(const wxWindow* padre, const wxString& titulo, long icono, wxString* texto)
        : padre_(padre), titulo_(titulo), icono_(icono), texto_(texto) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        *texto_ = dlg->GetMessage();
        EXPECT_EQ(dlg->GetParent(), padre_) << "opened over another window: " << texto_->utf8_string();
        EXPECT_EQ(dlg->GetTitle(), titulo_) << texto_->utf8_string();
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, icono_) << texto_->utf8_string();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "mensaje bajo \"" + titulo_ + "\""; }

private:
    const wxWindow* padre_;
    wxString titulo_;
    long icono_;
    wxString* texto_;
};

Fecha fechaSql(const std::string& expresion) { return Fecha::Parse(centro("SELECT to_char(" + expresion + ", 'YYYY-MM-DD')")); }

std::string dinero(double v) { return formatMoney(v); }

// What a loan's oldest instalment still owed asks for, from the server's schedule of today
// (interno.famortizacionesal, the default interest accrued up to today) less the default interest
// of the last `diasAntes` days (interno.fmoratorio, as the schedule accrues it): principal,
// interest, default interest to the cent, their IVA at the branch's rate and the total. A day
// before is what the cart showed when it was typed yesterday, whatever the loan went through today.
struct Desglose {
    long long amortizacion = 0;
    double capital = 0, interes = 0, moratorio = 0, iva = 0, total = 0;
};

Desglose desglose(long prestamo, int diasAntes) {
    const std::string dias = std::to_string(diasAntes);
    std::istringstream v(centro(
        "SELECT s.amortizacionid || ' ' || c || ' ' || i || ' ' || m || ' ' || y.v || ' ' || (c + i + m + y.v) "
        "FROM interno.famortizacionesal(" + std::to_string(prestamo) + ", current_date) s "
        "JOIN prestamo p ON p.prestamoid = s.prestamoid JOIN productoa pr ON pr.clave = p.producto "
        "CROSS JOIN LATERAL (SELECT s.capital - s.pagocapital AS c, s.interesnormal - s.pagointeres AS i, "
        "round(greatest(s.interesmoratorio - s.pagomoratorio - CASE WHEN s.fecha < current_date - " + dias +
        " THEN interno.fmoratorio(s.capital - s.pagocapital, p.tasamoratoria, current_date - " + dias +
        ", current_date, interno.fbasedias(pr.formulamoratorio)) ELSE 0 END, 0), 2) AS m) x "
        "CROSS JOIN LATERAL (SELECT round((x.i + x.m) * interno.ftasaivasucursal(1) / 100, 2) AS v) y "
        "WHERE s.pagada = 0 ORDER BY s.noamortizacion LIMIT 1"));
    Desglose d;
    v >> d.amortizacion >> d.capital >> d.interes >> d.moratorio >> d.iva >> d.total;
    return d;
}

// The cart as it stood had it been typed yesterday: every movement dated yesterday and each
// payment's default interest, IVA and total (with the marks of a single loan's instalment) as
// yesterday's schedule gave them. Each payment pays its loan's oldest instalment still owed.
void comoAyer(const Fecha& ayer) {
    for (auto& p : gMapDepositos) p.second.fecha = ayer;
    for (auto& p : gMapRetiros) p.second.fecha = ayer;
    for (auto& p : gMapDispersiones) p.second.fecha = ayer;
    for (auto& p : gMapInversiones) p.second.fecha = ayer;
    for (auto& p : gMapAbonos) {
        Abono& a = p.second;
        const Desglose d = desglose(a.prestamoid, 1);
        if (a.idAuxiliar == 0)
            for (auto& am : gMapAmortizaciones)
                if (am.second.amortizacionid == d.amortizacion)
                    am.second.pagomoratorio += d.moratorio - a.interesmoratorio;
        a.interesmoratorio = d.moratorio;
        a.iva = d.iva;
        a.total = d.total;
        a.SetFecha(ayer);
    }
}

std::string folios() { return centro("SELECT count(*) FROM foliocaja"); }

// The loans' instalments and the clients' accounts, to see a cancellation put them back.
std::string estado(const std::string& prestamos, const std::string& clientes) {
    return centro("SELECT (SELECT string_agg(a.amortizacionid || ':' || a.pagocapital || ':' || a.pagointeres || ':' || "
                  "a.pagomoratorio, ',' ORDER BY a.amortizacionid) FROM amortizacion a WHERE a.prestamoid IN (" +
                  prestamos + ")) || ' / ' || (SELECT string_agg(k.contratoid || ':' || k.saldo, ',' ORDER BY k.contratoid) "
                  "FROM contrato k WHERE k.clienteid IN (" + clientes + "))");
}

class CarritoDiaAnteriorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's main window, which the teller's window opens over.
        principal = new wxFrame(nullptr, wxID_ANY, "ZAFRE");
        campoPrincipal = new wxTextCtrl(principal, wxID_ANY);
        principal->Show();
        wxTheApp->SetTopWindow(principal);
        procesarEventos();
        hoy = fechaSql("current_date");
        ayer = fechaSql("current_date - 1");
    }
    void TearDown() override {
        Transaccion().Clear();
        gMapAmortizaciones.clear();
        wxTheApp->SetTopWindow(nullptr);
        principal->Destroy();
        procesarEventos();
    }
    wxString pregunta() const {
        return wxString::FromUTF8("Las operaciones se capturaron el " + ayer.texto() + " y el día cambió: hoy es " +
                                  hoy.texto() + ". ¿Desea registrarlas con la fecha de hoy?");
    }
    wxString descartar() const {
        return wxString::FromUTF8("Las operaciones capturadas el " + ayer.texto() +
                                  " sólo pueden registrarse con la fecha de hoy. ¿Desea descartarlas?");
    }

    prueba::SesionCajero sesion{"DA", {301, 311, 312, 315}};
    // The focus left in the main window (as a modal closed elsewhere can leave it): a message
    // given no parent would open over that window instead of the teller's.
    void focoEnPrincipal() { campoPrincipal->SetFocus(); }

    wxFrame* principal = nullptr;
    wxTextCtrl* campoPrincipal = nullptr;
    Fecha hoy{1900, 1, 1}, ayer{1900, 1, 1};
};

// A deposit of 500.00 into the client's "AA" account, through F4's chooser.
void deposito(dlgCaja& d, const wxString& contrato) {
    desdeElSelector<dlgDepositoNormal>(d, dlgDepositoi::kIdNormal, [contrato](dlgDepositoNormal* n) {
        n->cantidad->ChangeValue("500.00");
        prueba::eligeTexto(n->contratos, contrato);
        herramienta(n, DialogoMovimiento::kIdGuardar);
    });
}

// The payment of the client's loan in force, its first instalment still owed ticked.
void abonoIndividual(dlgCaja& d) {
    desdeElSelector<dlgAbonoIndividual>(d, dlgDepositoi::kIdAbonoIndividual, [](dlgAbonoIndividual* a) {
        prueba::elige(a->prestamos, 0);
        int fila = 0;
        for (const auto& par : gMapAmortizaciones) {
            if (par.second.pagocapital < par.second.capital) break;
            ++fila;
        }
        ASSERT_LT(fila, a->rejilla->GetNumberRows());
        a->rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        herramienta(a, dlgAbonoIndividual::kIdGuardar);
    });
}

struct CarritoDeAyer {
    const char* caso;
    int cliente;
    std::string prestamos;   // the loans it pays
    std::string clientes;    // whose accounts it moves
    std::function<void(dlgCaja&)> llena;
    size_t depositos, abonos;
    std::vector<std::string> recibos;
};

TEST_F(CarritoDiaAnteriorTest, AnsweredYesTheCartIsWorkedOutForTodayAndRegisteredOnceUnderOneFolio) {
    const CarritoDeAyer casos[] = {
        {"depósito y abono individual de un préstamo vencido", 16, "16", "16",
         [](dlgCaja& d) {
             deposito(d, "AA 000022");
             abonoIndividual(d);
         },
         1, 1, {"rfichaprestamot"}},
        {"abono grupal con garantía", 41, "35,36,37,38", "41,42,43,44",
         abonoGrupalConGarantia,
         1, 4, {"rfichaprestamot", "rfoliogarantiagrupot"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string antes = estado(c.prestamos, c.clientes), foliosAntes = folios();
        const size_t enviadas = sesion.enviadas.size();
        const auto trabajosAntes = trabajos();
        std::map<long, Desglose> deHoy, deAyer;   // by loan
        std::string folio;
        {
            dlgCaja d(principal);
            PermitirModal permitir(d);
            // An assertion that stops the steps still ends the window.
            const auto pasos = [&] {
                buscaCliente(d, c.cliente);
                c.llena(d);
                ASSERT_EQ(gMapDepositos.size(), c.depositos);
                ASSERT_EQ(gMapAbonos.size(), c.abonos);
                comoAyer(ayer);
                d.FillCartGrid();
                for (const auto& p : gMapAbonos) {
                    deAyer[p.second.prestamoid] = desglose(p.second.prestamoid, 1);
                    deHoy[p.second.prestamoid] = desglose(p.second.prestamoid, 0);
                    EXPECT_NE(dinero(deAyer[p.second.prestamoid].moratorio), dinero(deHoy[p.second.prestamoid].moratorio))
                        << "the loan " << p.second.prestamoid << " is overdue: its default interest grows with the day";
                }
                const wxString netoAyer = d.totalNeto->GetValue();
                cuenta(d.recibido, 14, netoAyer, 2);   // the net of yesterday's cart, received by transfer

                // F10: the question over the window; Yes dates the cart today and works the payments out
                // again, which no longer squares with the count: said, and nothing is written.
                wxString aviso;
                focoEnPrincipal();
                wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                              MensajeSobre(&d, pregunta(), "Pregunta", wxICON_QUESTION, wxID_YES),
                              TextoSobre(&d, "Aviso", wxICON_WARNING, &aviso));
                wxString esperado = wxString::FromUTF8("Con la fecha de hoy (" + hoy.texto() +
                                                       ") los abonos pagan el interés moratorio de hoy:");
                double neto = 0;
                for (const auto& p : gMapDepositos) {
                    EXPECT_EQ(p.second.fecha, hoy);
                    neto += p.second.importe;
                }
                for (const auto& p : gMapAbonos) {
                    const Abono& a = p.second;
                    const Desglose& e = deHoy[a.prestamoid];
                    EXPECT_EQ(a.fecha, hoy) << a.prestamoid;
                    EXPECT_EQ(dinero(a.capital), dinero(e.capital)) << a.prestamoid;
                    EXPECT_EQ(dinero(a.interesnormal), dinero(e.interes)) << a.prestamoid;
                    EXPECT_EQ(dinero(a.interesmoratorio), dinero(e.moratorio)) << a.prestamoid << " today's default interest";
                    EXPECT_NEAR(a.iva, e.iva, 0.011) << a.prestamoid;
                    EXPECT_NEAR(a.total, e.total, 0.011) << a.prestamoid;
                    EXPECT_EQ(dinero(a.total), dinero(a.capital + a.interesnormal + a.interesmoratorio +
                                                      parseMoney(dinero(a.iva))))
                        << a.prestamoid;
                    esperado += wxString::FromUTF8("\n" + a.clave + ": " + dinero(deAyer[a.prestamoid].total) + " → " +
                                                   dinero(a.total));
                    neto += a.total;
                    std::printf("abono al préstamo %li: %s -> %s (moratorio %s -> %s)\n", a.prestamoid,
                                dinero(deAyer[a.prestamoid].total).c_str(), dinero(a.total).c_str(),
                                dinero(deAyer[a.prestamoid].moratorio).c_str(), dinero(a.interesmoratorio).c_str());
                }
                EXPECT_EQ(d.totalNeto->GetValue(), dinero(neto)) << "the totals show the cart of today";
                esperado += wxString::FromUTF8("\nTotal ....: ") + netoAyer + wxString::FromUTF8(" → " + dinero(neto) +
                                                "\n\nLa tabulación ya no cuadra con el nuevo total: corríjala y "
                                                "presione F10 para registrar.");
                EXPECT_EQ(aviso, esperado);
                const int filaAbono = static_cast<int>(c.depositos);
                EXPECT_EQ(d.carrito->GetCellValue(filaAbono, 3), dinero(gMapAbonos.begin()->second.total))
                    << "the cart grid shows the payment of today";
                EXPECT_EQ(sesion.cuantas("SELECT * FROM utransaccionid", enviadas), 0u) << "no folio drawn yet";
                EXPECT_EQ(folios(), foliosAntes);

                // The count corrected, F10 registers at once: no question about the day again.
                cuenta(d.recibido, 14, d.totalNeto->GetValue(), 2);
                const MensajeSobre registrar(&d, "Registrar ?", "Pregunta", wxICON_QUESTION, wxID_YES);
                if (c.recibos.size() == 1) {
                    wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), registrar, ExitoConFolio(&folio),
                                  ElegirImpresora());
                } else {
                    wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), registrar, ExitoConFolio(&folio),
                                  ElegirImpresora(), ElegirImpresora());
                }
                EXPECT_TRUE(gMapAbonos.empty() && gMapDepositos.empty());
            };
            d.CallAfter([&] {
                pasos();
                d.EndModal(wxID_CANCEL);
            });
            d.ShowModal();
        }
        ASSERT_FALSE(folio.empty());
        EXPECT_EQ(std::stol(folios()), std::stol(foliosAntes) + 1) << "one folio";
        EXPECT_EQ(sesion.cuantas("SELECT * FROM utransaccionid", enviadas), 1u) << "one folio drawn";
        // Each movement once, dated today; each payment settles today's default interest.
        EXPECT_EQ(centro("SELECT count(*) || ' ' || bool_and(fecha = current_date) FROM movimiento WHERE folio = " + folio),
                  std::to_string(c.depositos) + " true");
        std::string abonos;
        for (const auto& p : deHoy)
            abonos += (abonos.empty() ? "" : ",") + std::to_string(p.first) + ":" + dinero(p.second.moratorio);
        EXPECT_EQ(centro("SELECT string_agg(prestamoid || ':' || to_char(interesmoratorio, 'FM999,990.00'), ',' "
                         "ORDER BY prestamoid) || ' ' || bool_and(fecha = current_date) FROM abono WHERE folio = " + folio),
                  abonos + " true");
        for (const auto& p : deHoy)
            EXPECT_EQ(centro("SELECT pagada FROM interno.famortizacionesal(" + std::to_string(p.first) +
                             ", current_date) WHERE amortizacionid = " + std::to_string(p.second.amortizacion)),
                      "1")
                << "the instalment of loan " << p.first << " owes nothing more today";
        const auto impresos = nuevosTrabajos(trabajosAntes, c.recibos.size());
        EXPECT_EQ(impresos.size(), c.recibos.size());
        for (size_t i = 0; i < std::min(impresos.size(), c.recibos.size()); ++i)
            EXPECT_EQ(impresos[i], bytesDelRecibo(c.recibos[i], folio, gSerieUsuario)) << c.recibos[i];

        // The folio cancelled, as F7 does: the loans and accounts are back where they were.
        ejecutar("BEGIN;");
        ejecutar("SELECT fcanceladispercion(to_char(current_date, 'YYYY-MM-DD'), " + prueba::lit(gSerieUsuario) + ", " +
                 folio + ", 'PRUEBA DEL DIA ANTERIOR', " + prueba::lit(gSerieUsuario) + ");");
        ejecutar("COMMIT;");
        gResultado.clear();
        EXPECT_EQ(estado(c.prestamos, c.clientes), antes);
    }
}

TEST_F(CarritoDiaAnteriorTest, AnsweredNoTheCartIsKeptOrDiscardedAndNothingIsWritten) {
    const std::string foliosAntes = folios();
    const std::string antes = estado("16", "16");
    dlgCaja d(principal);
    PermitirModal permitir(d);
    const auto pasos = [&] {
        buscaCliente(d, 16);
        deposito(d, "AA 000022");
        abonoIndividual(d);
        ASSERT_EQ(gMapAbonos.size(), 1u);
        comoAyer(ayer);
        d.FillCartGrid();
        cuenta(d.recibido, 14, d.totalNeto->GetValue(), 2);
        const double total = gMapAbonos.at(1).total;
        const wxString neto = d.totalNeto->GetValue();

        // No, and not discarded either: the cart stays as it was, yesterday's.
        focoEnPrincipal();
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                      MensajeSobre(&d, pregunta(), "Pregunta", wxICON_QUESTION, wxID_NO),
                      MensajeSobre(&d, descartar(), "Pregunta", wxICON_QUESTION, wxID_NO));
        ASSERT_EQ(gMapAbonos.size(), 1u);
        EXPECT_EQ(gMapAbonos.at(1).fecha, ayer);
        EXPECT_EQ(gMapAbonos.at(1).total, total);
        EXPECT_EQ(gMapDepositos.at(1).fecha, ayer);
        EXPECT_EQ(d.totalNeto->GetValue(), neto);
        EXPECT_EQ(d.recibido->GetCellValue(14, 2), neto);

        // Asked again, and discarded: the cart and the count are emptied, the client stays.
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                      MensajeSobre(&d, pregunta(), "Pregunta", wxICON_QUESTION, wxID_NO),
                      MensajeSobre(&d, descartar(), "Pregunta", wxICON_QUESTION, wxID_YES));
        EXPECT_TRUE(gMapAbonos.empty() && gMapDepositos.empty() && gMapTabulacion.empty());
        EXPECT_EQ(d.carrito->GetCellValue(0, 3), "");
        EXPECT_EQ(d.carrito->GetCellValue(1, 3), "");
        EXPECT_EQ(d.totalNeto->GetValue(), "");
        EXPECT_EQ(d.recibido->GetCellValue(14, 2), "");
        EXPECT_EQ(d.clienteID, 16);
        EXPECT_FALSE(d.nombre->GetValue().empty());
        // An empty cart: F10 does nothing.
        herramienta(&d, dlgCaja::kIdRegistrar);
    };
    d.CallAfter([&] {
        pasos();
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(sesion.cuantas("SELECT * FROM utransaccionid"), 0u) << "no folio drawn";
    EXPECT_EQ(sesion.cuantas("SELECT * FROM ffacturasiguiente"), 0u) << "no invoice number drawn";
    EXPECT_EQ(folios(), foliosAntes);
    EXPECT_EQ(estado("16", "16"), antes) << "nothing written";
}

TEST_F(CarritoDiaAnteriorTest, TheWindowsMessagesAndTheServersRefusalOpenOverTheTellersWindow) {
    const Cuenta ahorro{16};
    dlgCaja d(principal);
    PermitirModal permitir(d);
    const auto pasos = [&] {
        focoEnPrincipal();
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                      MensajeSobre(&d, "Debe seleccionar primeramente al cliente !!!", "Error", wxICON_ERROR));
        buscaCliente(d, 16);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(ahorro, "1,000.00"));
        ASSERT_EQ(gMapRetiros.size(), 1u);
        focoEnPrincipal();
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                      MensajeSobre(&d, wxString::FromUTF8("Debe capturar correctamente su tabulación, Verifique !!!"),
                                   "Error", wxICON_ERROR));
        cuenta(d.pagado, 1, "2");   // two 500 notes
        focoEnPrincipal();
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                      MensajeSobre(&d, "Registrar ?", "Pregunta", wxICON_QUESTION, wxID_YES),
                      MensajeSobre(&d,
                                   "Saldo insuficiente: el contrato AA " + ahorro.numero +
                                       " tiene 0.00, no alcanza para retirar 1,000.00",
                                   "Error", wxICON_ERROR));
        EXPECT_EQ(gMapRetiros.size(), 1u) << "the cart is kept";
    };
    d.CallAfter([&] {
        pasos();
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
}

}  // namespace
