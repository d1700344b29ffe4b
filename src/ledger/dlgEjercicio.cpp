/*
 * Closes a fiscal year from the listing of branches. The year field drives both the listing and
 * the closing call, and the account chosen is the one sent to take the year's result. OnCerrar
 * validates year and account, asks, and then sends one call for each ticked row.
 */
#include "dlgEjercicio.h"

#include "CamposContables.h"
#include "Imagenes.h"

dlgEjercicio::dlgEjercicio(wxWindow* parent) : DialogoPeriodos(parent, "Ejercicio") {
    construye({{kIdActualizar, " F2-Actualizar", " Actualizar", actualizar_xpm},
               separadorBarra(),
               {kIdCerrar, " Cerrar", " Cerrar", guardar_xpm}},
              kIdActualizar, kIdAyuda, [this](MarcoCampos& marco) {
                  cuenta = campoCuenta(marco, "Cuenta:", kIdCuenta, -1, kIdBuscar);
                  ejercicio = marco.texto("     Ejercicio:", kIdEjercicio, 11, 10);
                  ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
              });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Trazar(toLatin1(cuenta->GetValue())); }, kIdCuenta);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { buscaCuenta(this, cuenta); }, kIdBuscar);
    Bind(wxEVT_TOOL, &dlgEjercicio::OnCerrar, this, kIdCerrar);
    // The listing needs the year field and the grid, so it comes after construye. It also has to
    // run in this constructor: during the base's, Listado would not yet resolve to this class.
    LlenaGrid();
}

std::string dlgEjercicio::Listado() const {
    return sqlf("select * from speriodocierreejercicio(%i);", static_cast<int>(enteroDe(ejercicio->GetValue())));
}

void dlgEjercicio::OnCerrar(wxCommandEvent&) {
    // Checked before the question, in the server's words (pcierraejercicio): the year and the
    // account that takes its result.
    const long anio = enteroDe(ejercicio->GetValue());
    // 1900 and 9999 are accepted, 1899 and 10000 refused. The range also makes the later cast to
    // int lossless.
    if (anio < 1900 || anio > 9999) {
        muestraError(this, wxString::Format(wxString::FromUTF8("El ejercicio %li no es válido"), anio));
        return;
    }
    if (cuentaDeTexto(cuenta->GetValue()).empty()) {
        muestraError(this, "No ha especificado la cuenta");
        return;
    }
    if (!preguntaSi(this, "Cerrar ejercicio ?")) return;
    // Every ticked row sends the same call: the server closes each branch once.
    const size_t marcadas = filasMarcadas(grid).size();
    // The calls run inside registraYCierra so that they form one transaction; moving the loop
    // outside would let some closings stand after a refusal.
    registraYCierra(this, [&] {
        for (size_t i = 0; i < marcadas; ++i) {
            Trazar("Cerrando ejercicio de sucursal");
            ejecutar(sqlf("select * from pcierraejercicio('%s', '%s', %i);", q(cuentaDeTexto(cuenta->GetValue())).c_str(),
                          q(gSerieUsuario).c_str(), static_cast<int>(enteroDe(ejercicio->GetValue()))));
            gResultado.clear();
        }
    });
}
