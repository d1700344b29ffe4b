/*
 * Holds the parts that accounting statement dialogs share: toolbar captions, account lists, amount
 * texts and month columns, and a dialog driven by a Definicion. That dialog takes its columns,
 * server function and title from the definition; its constructor lays them out, Leer calls the
 * function with branch, year and period, and TituloPdf formats the title.
 */
#include "CuentasEstado.h"

#include <wx/odcombo.h>

#include "CamposContables.h"
#include "Catalogo.h"
#include "DialogoReporte.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "Valores.h"

void barraSinTeclas(DialogoReporte::Descripcion& d) {
    d.actualizar = "Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.f2 = false;
}

void barraDeCuentas(DialogoReporte::Descripcion& d, int idBuscarInicial, int idBuscarFinal) {
    barraSinTeclas(d);
    // This assignment replaces any extra tools set earlier, so a dialog with more of its own must
    // add them after this call.
    d.extras = {{idBuscarInicial, wxString(), "Buscar cuenta inicial", buscar_xpm},
                {idBuscarFinal, wxString(), "Buscar cuenta final", buscar_xpm}};
}

wxArrayString listaDeCuentas() {
    wxArrayString cuentas;
    for (const auto& par : gMapCatalogo) cuentas.Add(textoCuenta(par.second));
    return cuentas;
}

void enlazaCuenta(DialogoReporte* dialogo, int idLista, int idBuscar, const std::string& traza) {
    // Call this only once the dialog is built: at() throws when the list does not exist yet. The
    // handlers outlive this call, so they hold their own copy of the pointers and of traza.
    wxOwnerDrawnComboBox* lista = dialogo->listas.at(idLista);
    lista->Bind(wxEVT_COMBOBOX, [lista, traza](wxCommandEvent&) { Trazar(traza); Trazar(cuentaDeTexto(lista->GetValue())); });
    dialogo->Bind(wxEVT_TOOL, [dialogo, lista](wxCommandEvent&) { buscaCuenta(dialogo, lista); }, idBuscar);
}

TextoReporte importeBalance(const Resultado& r, int fila, int columna) {
    // A null or empty amount stays blank instead of being formatted as money.
    if (r.isNull(fila, columna) || r.value(fila, columna).empty()) return TextoReporte();
    return TextoReporte(reformatMoney(r.value(fila, columna)));
}

// Gives 14 columns, the label, twelve months and the closing, so the rows shown must carry their
// texts in that order.
std::vector<DialogoReporte::Columna> columnasEjercicio() {
    std::vector<DialogoReporte::Columna> columnas{{" ", 300, Formato::Texto, " ", 40}};
    for (const char* mes : {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                            "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"})
        columnas.push_back({mes, 100, Formato::Dinero, mes, 12});
    columnas.push_back({"CIERRE", 150, Formato::Dinero, "CIERRE", 12});
    return columnas;
}

ReportePeriodoSucursal::ReportePeriodoSucursal(wxWindow* parent, Definicion forma)
    : DialogoReporte(parent, forma.titulo), sucursalID(gSucursalID), forma_(std::move(forma)) {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    barraSinTeclas(d);
    d.muestraRechazo = true;
    d.archivos(forma_.archivos);
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, forma_.etiquetaEjercicio, kIdEjercicio},
                     {Selector::Periodo, "     Periodo:", kIdPeriodo}});
    d.rejilla(forma_.tamano, forma_.columnas);
    construye(d);
    // Bound after the kit's own trace, so asked first; not skipped, so "Sucursal" is traced once.
    sucursal->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        Trazar("Sucursal");
        // A result of 0 is stored too and reaches the query; only its trace is left out.
        sucursalID = SucursalPorNombre(sucursal->GetValue());
        if (sucursalID != 0) Trazar("Sucursal ", sucursalID);
    });
}

ReportRowArray ReportePeriodoSucursal::Leer() {
    // The branch comes from sucursalID, which starts as the session's and changes with the
    // selector's event, while year and period are read from their selectors now.
    const Resultado& r = ejecutar(sqlf("select * from %s(%i,%i,%i);", forma_.funcion.c_str(), sucursalID,
                                       ejercicioElegido(), periodoElegido()));
    return FilasDeResultado(r, forma_.formatos);
}

wxString ReportePeriodoSucursal::TituloPdf() const {
    // tituloPdf is a format string and must accept the year first and the period second.
    return wxString::Format(forma_.tituloPdf, ejercicioElegido(), periodoElegido());
}
