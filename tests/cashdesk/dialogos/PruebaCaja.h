// What the cash desk's dialog tests share: an "AA" account of a demo client opened by the test and
// removed with every folio that moved it, the print dialog answered with the test queue, and the
// jobs the queue's backend wrote.
#pragma once

#include <dirent.h>
#include <wx/printdlg.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PruebaAdmin.h"

namespace caja_prueba {

// The first cell of a query run as the administrator in the demo branch.
inline std::string centro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// An account of product "AA" of the client, removed at the end with what its folios wrote.
class CuentaAA {
public:
    explicit CuentaAA(int cliente)
        : id(centro("SELECT icontrato(1, 'ADM', 'AA', 0, " + std::to_string(cliente) +
                    ", 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0, current_date::text, 0, 0, 0, 1)")),
          numero(centro("SELECT lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + id)) {}
    ~CuentaAA() {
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
    // A deposit registered by CAJERO's series under a folio of its own, counted as a transfer.
    void deposita(const std::string& importe) const {
        centro("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
               "BEGIN; SELECT fdeposito((SELECT folio FROM n), clienteid, 0, contratoid, 'CJ1', current_date::text, 'AA', " +
               importe + ", 0, 'APERTURA') FROM contrato WHERE contratoid = " + id + ";"
               "SELECT itabulacion(1, 15, 1, " + importe + ", " + importe + ", '', '', '', (SELECT folio FROM n)); COMMIT;");
    }

    const std::string id;
    const std::string numero;   // as the contract lists show it
};

class ElegirImpresora : public wxExpectModalBase<wxPrintDialogBase> {
protected:
    int OnInvoked(wxPrintDialogBase* dlg) const override {
        dlg->GetPrintDialogData().GetPrintData().SetPrinterName(wxString::FromUTF8(prueba::env("ZAFRE_IMPRESORA")));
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
    std::vector<std::string> bytes;
    for (const auto& t : nuevos) {
        std::ifstream f(prueba::env("ZAFRE_RECIBOS_DIR") + "/" + t, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        bytes.push_back(s.str());
    }
    return bytes;
}

// The receipt of a folio as the printer must receive it: Windows-1252 and its NUL.
inline std::string bytesDelRecibo(const std::string& funcion, const std::string& folio, const std::string& serie) {
    const wxString texto = wxString::FromUTF8(centro("SELECT r FROM " + funcion + "(" + folio + ", '" + serie + "') r"));
    const wxCharBuffer b = texto.mb_str(wxCSConv("CP1252"));
    return std::string(b.data()) + '\0';
}

}  // namespace caja_prueba
