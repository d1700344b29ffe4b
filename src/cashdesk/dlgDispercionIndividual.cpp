/*
 * Adds the disbursement of one loan to the cart, using the contract chooser of DialogoMovimiento
 * limited to product AA. The loan list holds key and amount in one text: OnPrestamo splits it to
 * show the amount, while Guardar takes only the key from it and asks the server again for the
 * loan's id and amount. Guardar then consults prestamoEnCarrito, as the group dialog does, so that
 * neither adds a loan the cart already holds.
 */
#include "dlgDispercionIndividual.h"

#include <cstdio>

#include "Forma.h"
#include "Registro.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"

namespace caja {

// Walks the whole cart because its keys are entry numbers, not loan ids.
bool prestamoEnCarrito(long prestamo) {
    for (const auto& par : gMapDispersiones)
        if (par.second.prestamo == prestamo) return true;
    return false;
}

}  // namespace caja

dlgDispercionIndividual::dlgDispercionIndividual(wxWindow* parent, long cliente, const char* clave)
    : DialogoMovimiento(parent, L"Dispersión Individual", L"Depósito", cliente, " where rtrim(productopid)='AA'") {
    Trazar("dispersaprestamo");
    prepara(dispersion, clave);
    prestamos = marco().lista("Prestamo:", kIdPrestamo, -1);
    botonesSelector(prestamos);
    cantidad = marco().texto("Cantidad:", kIdCantidad, 16, 30, wxTE_RIGHT | wxTE_READONLY);
    cantidad->SetBackgroundColour(wxColour(180, 180, 180));
    cantidad->SetForegroundColour(wxColour(0, 0, 150));
    contratos = marco().lista("Aplicar A:", kIdContrato, -1);
    botonesSelector(contratos);
    leerSinError(sqlf("SELECT * from sprestamosxdispersar(%li);", cliente));
    // Each item reads as key, blank, amount. OnPrestamo and Guardar both split at the first blank,
    // so the key itself must not contain one.
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r)
        prestamos->Append(fromLatin1(gResultado.value(r, 1)) + " " +
                          fromLatin1(reformatMoney(gResultado.value(r, 2))));
    gResultado.clear();
    prestamos->Bind(wxEVT_COMBOBOX, &dlgDispercionIndividual::OnPrestamo, this);
    termina(false);
}

void dlgDispercionIndividual::OnPrestamo(wxCommandEvent&) {
    Trazar("", prestamos->GetSelection());
    const wxString texto = prestamos->GetValue();
    const int blanco = texto.Find(' ');
    // "L7 1,500.00" leaves "1,500.00" in the box, and a text without a blank empties it.
    // ChangeValue, unlike SetValue, sends no text event.
    cantidad->ChangeValue(blanco == wxNOT_FOUND ? wxString() : texto.Mid(blanco + 1).Strip(wxString::trailing));
}

bool dlgDispercionIndividual::Guardar(long contrato, const std::string&, double) {
    dispersion.producto = "00";
    Trazar("Contrato --> " + std::to_string(numeroElegido()));
    dispersion.contrato = contrato;
    std::string texto = toLatin1(prestamos->GetValue());
    const std::string clave = texto.substr(0, texto.find(' '));
    Trazar("Buscar -" + clave + "-");
    if (clave.empty()) {
        muestraError(nullptr, L"No ha especificado el préstamo a dispersar");
        return false;
    }
    // The list was filled when the dialog opened, so the loan is looked up again and the amount
    // stored is the server's current one, not the one on screen.
    leerSinError(sqlf("SELECT * from sprestamosxdispersar(%li);", cliente_));
    long prestamo = 0;
    double monto = 0;
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r) {
        Trazar("-" + gResultado.value(r, 1) + "-");
        // The server's key may be padded on the right, while the chosen one was cut at its first
        // blank; trimming lets "L7  " match "L7".
        if (trimRightCopy(gResultado.value(r, 1)) == clave) {
            Trazar("Prestamo encontrado");
            prestamo = static_cast<long>(gResultado.longValue(r, 0));
            monto = parseMoney(gResultado.value(r, 2));
            break;
        }
    }
    gResultado.clear();
    // The id is still 0 when the read failed or no row matched, and both cases end here.
    if (prestamo < 1) {
        muestraError(nullptr, L"El préstamo " + fromLatin1(clave) + L" ya no está por dispersar");
        return false;
    }
    if (caja::prestamoEnCarrito(prestamo)) {
        muestraError(nullptr, L"El préstamo " + fromLatin1(clave) + L" ya está en la transacción");
        return false;
    }
    dispersion.prestamo = prestamo;
    dispersion.monto = monto;
    Trazar(std::to_string(dispersion.monto));
    // The cart gets its own copy of the member, numbered after the present entries: the first is
    // 1.
    gMapDispersiones.emplace(static_cast<int>(gMapDispersiones.size()) + 1, dispersion);
    return true;
}
