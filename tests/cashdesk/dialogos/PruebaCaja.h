// What the cash desk's dialog tests share: an account of a demo client opened by the test and
// removed with every folio that moved it, a count typed into a denomination grid, the "Imprimir"
// dialog answered with the test queue, and the jobs the queue's backend wrote.
#pragma once

#include <dirent.h>
#include <wx/grid.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DialogoImpresora.h"
#include "PruebaAdmin.h"
#include "dlgAbonoGrupal.h"
#include "dlgCaja.h"
#include "dlgDepositoi.h"
#include "dlgPideAutorizacion.h"
#include "dlgReimprimir.h"
#include "dlgRetiroi.h"

namespace caja_prueba {

// The first cell of a query run as the administrator in the demo branch.
inline std::string centro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// An account of the client, removed at the end with what its folios wrote: of on-demand savings
// ("AA", "RP"…) in force, or an investment (`monto` above 0) of that amount for 90 days waiting
// for its deposit.
class Cuenta {
public:
    explicit Cuenta(int cliente, const std::string& producto = "AA", const std::string& monto = "0")
        : id(centro("SELECT icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(cliente) +
                    ", 'ADM', 0, 0, current_date::text, " +
                    (monto == "0" ? "current_date::text, 0, 2, 0" : "(current_date + 90)::text, " + monto + ", 6.5, 1") +
                    ", current_date::text, 0, 0, 0, " + (monto == "0" ? "1" : "4") + ")")),
          numero(centro("SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + id)),
          producto_(producto) {}
    ~Cuenta() {
        centro("SET client_min_messages = warning;"
               "CREATE TEMP TABLE f AS SELECT DISTINCT folio FROM movimiento WHERE contratoid = " + id + ";"
               "CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio IN (SELECT folio FROM f) AND poliza IS NOT NULL;"
               "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
               "UPDATE autorizacion SET movimientoid = NULL WHERE movimientoid IN "
               "(SELECT movimientoid FROM movimiento WHERE folio IN (SELECT folio FROM f));"
               "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
               "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
               "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
               "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);"
               "DELETE FROM contrato WHERE contratoid = " + id + ";");
    }
    Cuenta(const Cuenta&) = delete;
    Cuenta& operator=(const Cuenta&) = delete;
    // A deposit registered by CAJERO's series under a folio of its own, counted as a transfer.
    void deposita(const std::string& importe) const {
        centro("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
               "BEGIN; SELECT fdeposito((SELECT folio FROM n), clienteid, 0, contratoid, 'CJ1', current_date::text, '" +
               producto_ + "', " + importe + ", 0, 'APERTURA') FROM contrato WHERE contratoid = " + id + ";"
               "SELECT itabulacion(1, 15, 1, " + importe + ", " + importe + ", '', '', '', (SELECT folio FROM n)); COMMIT;");
    }
    // As the contract lists show it: "AA 000123".
    std::string enLista() const { return producto_ + " " + numero; }
    std::string saldo() const { return centro("SELECT saldo FROM contrato WHERE contratoid = " + id); }

    const std::string id;
    const std::string numero;   // as the contract lists show it

private:
    const std::string producto_;
};

// Authorisations ADMIN grants today, removed at the end.
class Autorizaciones {
public:
    Autorizaciones() = default;
    ~Autorizaciones() {
        for (const auto& a : ids_) centro("DELETE FROM autorizacion WHERE autorizacionid = " + a);
    }
    Autorizaciones(const Autorizaciones&) = delete;
    Autorizaciones& operator=(const Autorizaciones&) = delete;

    // One for a loan (0 = none), allowing an "RP" withdrawal or not: its id.
    std::string otorga(const std::string& prestamo, int permiteRetiro) {
        ids_.push_back(centro("SELECT iautorizacion(" + prestamo + ", 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, " +
                              std::to_string(permiteRetiro) + ", 'RETIRO EN VENTANILLA', 0)"));
        return ids_.back();
    }
    static wxString clave(const std::string& id) {
        return wxString::FromUTF8(centro("SELECT clave FROM autorizacion WHERE autorizacionid = " + id));
    }
    static std::string estatus(const std::string& id) {
        return centro("SELECT estatus FROM autorizacion WHERE autorizacionid = " + id);
    }

private:
    std::vector<std::string> ids_;
};

// A count typed into a denomination grid, as the teller's edit ends.
inline void cuenta(wxGrid* grid, int fila, const wxString& texto, int columna = 0) {
    grid->SetCellValue(fila, columna, texto);
    wxGridEvent ev(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, fila, columna);
    grid->GetEventHandler()->ProcessEvent(ev);
}

// F3 with the client's key as the client file shows it; its first notice answered when it has one.
inline void buscaCliente(dlgCaja& d, int cliente) {
    const std::string id = std::to_string(cliente);
    const std::string aviso = centro("SELECT texto FROM ftablon(" + id +
                                     ") WHERE vigente = 'VIGENTE' AND fechavencimiento >= current_date LIMIT 1");
    d.clave->ChangeValue(wxString::FromUTF8(centro("SELECT clave FROM cliente WHERE id = " + id)));
    if (aviso.empty())
        prueba::herramienta(&d, dlgCaja::kIdBuscar);
    else
        wxTEST_DIALOG(prueba::herramienta(&d, dlgCaja::kIdBuscar),
                      prueba::ExpectMensaje(wxString::FromUTF8(aviso), "AVISO", wxICON_INFORMATION));
    ASSERT_EQ(d.clienteID, cliente);
}

// The withdrawal dialog F5 opens, filled and saved.
inline prueba::ExpectDialogo<dlgRetiroi> retiroDe(const Cuenta& cuenta, const char* importe) {
    return prueba::ExpectDialogo<dlgRetiroi>([&cuenta, importe](dlgRetiroi* r) {
        r->cantidad->ChangeValue(importe);
        prueba::eligeTexto(r->contratos, cuenta.enLista());
        prueba::herramienta(r, DialogoMovimiento::kIdGuardar);
    });
}

// The authorisation prompt a withdrawal opens, given a key.
inline prueba::ExpectDialogo<dlgPideAutorizacion> tecleaClave(const wxString& tecleada) {
    return prueba::ExpectDialogo<dlgPideAutorizacion>([tecleada](dlgPideAutorizacion* p) {
        p->clave->ChangeValue(tecleada);
        prueba::herramienta(p, dlgPideAutorizacion::kIdGuardar);
    });
}

// The message after a registration at the cash desk: "Registro Exitoso" and the folio, the last
// one the server holds for the session's series when the message is shown.
class ExitoConFolio : public wxExpectModalBase<wxMessageDialog, ExitoConFolio> {
public:
    explicit ExitoConFolio(std::string* folio = nullptr) : folio_(folio) {}
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        const std::string folio = centro("SELECT max(folio) FROM foliocaja WHERE serie = " + prueba::lit(gSerieUsuario));
        EXPECT_FALSE(folio.empty());
        EXPECT_EQ(dlg->GetMessage(), "Registro Exitoso\nFolio: " + folio);
        EXPECT_EQ(dlg->GetTitle(), "Mensaje");
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_NONE);
        if (folio_ != nullptr) *folio_ = folio;
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "mensaje \"Registro Exitoso\" con el folio"; }
private:
    std::string* folio_;
};

// The "Imprimir" dialog of a receipt answered with the test queue.
class ElegirImpresora : public wxExpectModalBase<DialogoImpresora> {
protected:
    int OnInvoked(DialogoImpresora* dlg) const override {
        EXPECT_TRUE(dlg->eligeImpresora(wxString::FromUTF8(prueba::env("ZAFRE_IMPRESORA"))));
        return wxID_OK;
    }
};

inline std::set<std::string> trabajos() {
    std::set<std::string> v;
    if (DIR* d = opendir(prueba::env("ZAFRE_RECIBOS_DIR").c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("trabajo-", 0) == 0) v.insert(e->d_name);
        closedir(d);
    }
    return v;
}

// The bytes of the jobs that went through after `antes` (waiting for `cuantos` of them a while).
inline std::vector<std::string> nuevosTrabajos(const std::set<std::string>& antes, size_t cuantos) {
    std::vector<std::string> nuevos;
    for (int i = 0; i < 200; ++i) {
        nuevos.clear();
        for (const auto& t : trabajos())
            if (!antes.count(t)) nuevos.push_back(t);
        if (nuevos.size() >= cuantos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // In the order the queue took them: by job number ("trabajo-10" after "trabajo-9").
    auto numero = [](const std::string& t) { return std::atol(t.c_str() + std::strlen("trabajo-")); };
    std::sort(nuevos.begin(), nuevos.end(),
              [&](const std::string& a, const std::string& b) { return numero(a) < numero(b); });
    std::vector<std::string> bytes;
    for (const auto& t : nuevos) {
        std::ifstream f(prueba::env("ZAFRE_RECIBOS_DIR") + "/" + t, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        bytes.push_back(s.str());
    }
    return bytes;
}

// The bytes of the jobs a folio's reprint sent to the printer.
inline std::vector<std::string> reimprime(const std::string& folio) {
    const auto antes = trabajos();
    {
        dlgReimprimir r(nullptr);
        PermitirModal permitir(r);
        r.CallAfter([&] {
            r.folio->ChangeValue(folio);
            wxTEST_DIALOG(prueba::herramienta(&r, dlgReimprimir::kIdImprimir), ElegirImpresora());
            r.EndModal(wxID_CANCEL);
        });
        r.ShowModal();
    }
    return nuevosTrabajos(antes, 1);
}

// The receipt of a folio as the printer must receive it: Windows-1252 and its NUL.
inline std::string bytesDelRecibo(const std::string& funcion, const std::string& folio, const std::string& serie) {
    const wxString texto = wxString::FromUTF8(centro("SELECT r FROM " + funcion + "(" + folio + ", '" + serie + "') r"));
    const wxCharBuffer b = texto.mb_str(wxCSConv("CP1252"));
    return std::string(b.data()) + '\0';
}

// The message that shows a new authorisation's key: its caption and icon checked, its text kept.
class ExpectClave : public wxExpectModalBase<wxMessageDialog, ExpectClave> {
public:
    explicit ExpectClave(wxString* clave) : clave_(clave) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), L"Autorización");
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_NONE);
        *clave_ = dlg->GetMessage();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "la clave de la autorización"; }

private:
    wxString* clave_;
};

// The question of the folio cancellation, answered Yes.
inline prueba::ExpectMensaje cancelarFolio() {
    return prueba::ExpectMensaje("Cancelar Folio ?", "Pregunta", wxICON_QUESTION, wxID_YES);
}

// The first entry of a list whose text starts with `inicio`.
inline void eligeInicio(wxOwnerDrawnComboBox* lista, const std::string& inicio) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
        if (lista->GetString(i).utf8_string().rfind(inicio, 0) == 0) return prueba::elige(lista, static_cast<int>(i));
    ADD_FAILURE() << "no entry starts with " << inicio;
}

// F4's chooser answered with one of its tools, then the movement dialog it opens.
template <class D>
void desdeElSelector(dlgCaja& d, int tool, std::function<void(D*)> llena) {
    wxTEST_DIALOG(prueba::herramienta(&d, dlgCaja::kIdDeposito),
                  prueba::ExpectDialogo<dlgDepositoi>([tool](dlgDepositoi* c) { prueba::herramienta(c, tool); }),
                  prueba::ExpectDialogo<D>(llena));
}

// F4's group payment of the demo's GRP000001 (the client looked up is member 1, client 41): the four
// members' payments, and another member's guarantee of 100.00, registered before the payments.
inline void abonoGrupalConGarantia(dlgCaja& d) {
    desdeElSelector<dlgAbonoGrupal>(d, dlgDepositoi::kIdAbonoGrupal, [](dlgAbonoGrupal* g) {
        eligeInicio(g->prestamos, "GRP000001-1");
        ASSERT_EQ(g->miembros, 4);
        g->rejilla->SetCellValue(2, dlgAbonoGrupal::kColGarantia, "100.00");
        prueba::herramienta(g, dlgAbonoGrupal::kIdGuardar);
    });
}

}  // namespace caja_prueba
