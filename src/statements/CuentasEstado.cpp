#include "CuentasEstado.h"

#include <wx/odcombo.h>

#include "CamposContables.h"
#include "Catalogo.h"
#include "DialogoReporte.h"
#include "Imagenes.h"
#include "Valores.h"

void barraDeCuentas(DialogoReporte::Descripcion& d, int idBuscarInicial, int idBuscarFinal) {
    d.actualizar = "Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.f2 = false;
    d.extras = {{idBuscarInicial, wxString(), "Buscar cuenta inicial", buscar_xpm},
                {idBuscarFinal, wxString(), "Buscar cuenta final", buscar_xpm}};
}

wxArrayString listaDeCuentas() {
    wxArrayString cuentas;
    for (const auto& par : gMapCatalogo) cuentas.Add(textoCuenta(par.second));
    return cuentas;
}

void enlazaCuenta(DialogoReporte* dialogo, int idLista, int idBuscar, const std::string& traza) {
    wxOwnerDrawnComboBox* lista = dialogo->listas.at(idLista);
    lista->Bind(wxEVT_COMBOBOX, [lista, traza](wxCommandEvent&) { Trazar(traza); Trazar(cuentaDeTexto(lista->GetValue())); });
    dialogo->Bind(wxEVT_TOOL, [dialogo, lista](wxCommandEvent&) { buscaCuenta(dialogo, lista); }, idBuscar);
}

TextoReporte importeBalance(const Resultado& r, int fila, int columna) {
    if (r.isNull(fila, columna) || r.value(fila, columna).empty()) return TextoReporte();
    return TextoReporte(formatMoney(parseMoney(r.value(fila, columna))));
}
