#include "dlgRetiroi.h"

#include <algorithm>

#include <wx/string.h>

#include "Autorizacion.h"
#include "Forma.h"
#include "Sesion.h"
#include "Sucursal.h"
#include "Transaccion.h"
#include "Valores.h"
#include "dlgPideAutorizacion.h"

namespace {

wxString dinero(double v) { return fromLatin1(formatMoney(v)); }

}  // namespace

dlgRetiroi::dlgRetiroi(wxWindow* parent, long cliente, const char* clave)
    : DialogoMovimiento(parent, "Retiro", "Retiro", cliente, "") {
    prepara(retiro, clave);
    camposCaptura();
    termina(false);
}

bool dlgRetiroi::autoriza(bool reciprocidad, const wxString& porQue) {
    gAutorizacionID = 0;
    std::string tecleada;   // the server shows a teller no key: the withdrawal carries the one typed
    {
        dlgPideAutorizacion pide(this, porQue);
        pide.ShowModal();
        tecleada = pide.autorizacion.clave;
    }
    if (gAutorizacionID <= 0 || tecleada.empty()) return false;
    Autorizacion a;
    a.autorizacionid = gAutorizacionID;
    a.Select();
    if (a.estatus != 0) return false;
    if (a.interesnormal > 0 || a.interesmoratorio > 0) {
        muestraError(nullptr, L"La autorización es de una bonificación de intereses: no permite el retiro");
        return false;
    }
    // It must fit: not another client's loan, and for "RP" granted to allow the withdrawal.
    if (a.prestamoid > 0 && std::find(prestamos_.begin(), prestamos_.end(), a.prestamoid) == prestamos_.end()) {
        muestraError(nullptr, L"La autorización es de un préstamo de otro cliente: no permite este retiro");
        return false;
    }
    if (reciprocidad && a.permiteretiro != 1) {
        muestraError(nullptr, L"La autorización no permite el retiro de reciprocidad");
        return false;
    }
    for (const auto& par : gMapRetiros)
        if (par.second.autorizacion == tecleada) {
            muestraError(nullptr, L"La autorización ya está en otro retiro de esta transacción: pida otra autorización");
            return false;
        }
    // Spent by the server with the folio that registers the withdrawal, not before.
    retiro.autorizacion = tecleada;
    return true;
}

bool dlgRetiroi::Guardar(long contrato, const std::string&, double saldo) {
    const double importe = importeCapturado();
    Sucursal sucursal;
    sucursal.Clear();
    sucursal.id = gSucursalID;
    sucursal.Select();
    Trazar("Retiro maximo " + std::to_string(sucursal.retiroMaximo));
    retiro.producto = productoElegido();
    prestamos_.clear();
    wxString claves;   // of the loans in force, for the prompt
    leerSinError(sqlf("SELECT * from sprestamosvigentes(%li);", cliente_));
    for (int i = 0; i < gResultado.rows(); ++i) {
        prestamos_.push_back(static_cast<long>(gResultado.longValue(i, 0)));
        claves += (claves.empty() ? "" : ", ") + fromLatin1(gResultado.value(i, 1));
    }
    gResultado.clear();
    retiro.autorizacion.clear();
    const bool sobreMaximo = retiro.producto == "AA" && importe > sucursal.retiroMaximo;
    const bool reciprocidad = retiro.producto == "RP" && !prestamos_.empty();
    if (sobreMaximo || reciprocidad) {
        // The prompt says why: the amount, and the limit or the loans that make it need a key; the
        // balance too when the amount exceeds it (the registration refuses it then).
        wxString porQue;
        if (sobreMaximo)
            porQue = L"El retiro de " + dinero(importe) + L" excede el retiro máximo de la sucursal (" +
                     dinero(sucursal.retiroMaximo) + ")";
        else
            porQue = L"El retiro de reciprocidad de " + dinero(importe) +
                     L" requiere autorización: el cliente tiene préstamos vigentes (" + claves + ")";
        if (importe > saldo)
            porQue += wxString(sobreMaximo ? " y el saldo" : "; excede el saldo") + " de la cuenta " +
                      contratos->GetValue() + " (" + dinero(saldo) + ")";
        if (!autoriza(reciprocidad, porQue)) return false;
    }
    Trazar("Contrato --> " + std::to_string(numeroElegido()));
    retiro.contrato = contrato;
    retiro.importe = importe;
    retiro.importe2 = 0.0;
    retiro.concepto = trimRightCopy(toLatin1(concepto->GetValue())).substr(0, Retiro::kConcepto);
    Trazar(std::to_string(importe));
    gMapRetiros.emplace(static_cast<int>(gMapRetiros.size()) + 1, retiro);
    return true;
}
