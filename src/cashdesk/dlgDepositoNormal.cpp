/*
 * Captures one cash deposit and puts it in gMapDepositos, the cart's shared map, when Guardar is
 * called.
 */
#include "dlgDepositoNormal.h"

#include "Forma.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"

dlgDepositoNormal::dlgDepositoNormal(wxWindow* parent, long cliente, const char* clave)
    : DialogoMovimiento(parent, "Deposito", "Deposito", cliente, "") {
    Trazar("deposito");
    prepara(deposito, clave);
    camposCaptura();
    termina(false);
}

bool dlgDepositoNormal::Guardar(long contrato, const std::string&, double) {
    deposito.importe = importeCapturado();
    Trazar("Contrato --> " + std::to_string(numeroElegido()));
    Trazar(std::to_string(deposito.importe));
    deposito.producto = productoElegido();
    deposito.contrato = contrato;
    deposito.importe2 = 0.0;
    // Trimmed first and cut afterwards, so trailing blanks do not use up the kConcepto limit.
    deposito.concepto = trimRightCopy(toLatin1(concepto->GetValue())).substr(0, Deposito::kConcepto);
    // Keys start at 1: with two deposits in the map, the new one gets key 3.
    gMapDepositos.emplace(static_cast<int>(gMapDepositos.size()) + 1, deposito);
    return true;
}
