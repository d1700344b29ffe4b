/*
 * Runs one server function for each receipt and prints the text found in the first cell of its
 * answer.
 */
#include "ImpresionRecibos.h"

#include "Recibos.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

namespace caja {

int imprimeRecibos(wxWindow* padre, const std::vector<Recibo>& recibos, long folio, const std::string& serie) {
    int conTexto = 0;
    for (Recibo r : recibos) {
        leerSinError(sqlf("select * from %s(%li,'%s');", funcionRecibo(r), folio, q(serie).c_str()));
        if (gResultado.fallo() || gResultado.rows() < 1) continue;
        const std::string texto = gResultado.value(0, 0);
        // The text is already copied, so printing does not depend on the shared result.
        gResultado.clear();
        ++conTexto;
        imprimirRecibo(padre, fromLatin1(texto));
    }
    return conTexto;
}

}  // namespace caja
