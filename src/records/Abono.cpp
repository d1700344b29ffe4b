#include "Abono.h"

#include <cstdio>

#include "Autorizacion.h"

void Abono::Register() {
    ejecutar(sqlf("select * from fabonoprestamo(%li, %li, %li, %li, %li, '%s', '%s', %f, %f, %f, %f, %f, %f, %li);",
                  transaccionid, clienteid, idAuxiliar, idAuxiliar2, prestamoid, q(cutToWidth(serie, kSerie)).c_str(),
                  fecha.textoBD().c_str(), capital, interesnormal, interesmoratorio, iva, total, total, factura),
             "query ");
    std::printf("Empieza a actualizar amortizaciones\n");
    std::printf("PrestamoID === %li\n", prestamoid);
    std::printf("Size == %zu\n", gMapAmortizaciones.size());
    // The schedule map holds the one loan the payment dialog loaded last: only its own loan's
    // instalments go with a payment, and none with a group member's, which the server applies.
    if (idAuxiliar == 0) {
        for (auto& par : gMapAmortizaciones) {
            if (par.second.prestamoid != prestamoid) continue;
            std::printf("Actualizando amortizaciones\n");
            par.second.Update();
        }
    }
    if (autorizacionid > 0)
        ejecutar(sqlf("select * from uautorizacionestatus(%li, '%s');", autorizacionid,
                      q(cutToWidth(autorizacionclave, Autorizacion::kClave)).c_str()),
                 "query ");
    gResultado.clear();
}
