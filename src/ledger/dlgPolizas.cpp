/*
 * Lists vouchers by branch, year, month, type and series, and starts editing, cancelling, copying
 * and printing from the chosen row. Llenar runs the query and keeps each row's branch in
 * `sucursales`, parallel to the grid. The actions find the voucher through the hidden id column
 * and check its branch with deLaSesion before going on. Those that may change data refill the list
 * afterwards.
 */
#include "dlgPolizas.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "CamposContables.h"
#include "Imagenes.h"
#include "copiar.xpm"
#include "ImpresionPoliza.h"
#include "Poliza.h"
#include "CargaPoliza.h"
#include "SelectorReporte.h"
#include "dlgCopiarPoliza.h"
#include "dlgPoliza.h"

namespace {

const char* const kSeleccione = "Seleccione el registro a Editar";

}  // namespace

dlgPolizas::dlgPolizas(wxWindow* parent) : DialogoLista(parent, "Polizas") {
    Descripcion d;
    d.tamanoBarra = wxSize(1000, 60);
    // The two entries with an Accion are served by the base list; the other four are bound to this
    // class's handlers after construye.
    d.herramientas = {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm, Accion::Actualizar},
                      {kIdNueva, " Nueva", "Agregar Nueva Poliza", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, " Editar", "Editar Poliza", imagenEditar()},
                      {kIdCancelar, " Cancelar", "Cancelar", imagenEliminar()},
                      {kIdCopiar, " Copiar", "Copiar Poliza", layout_xpm},
                      {kIdPdf, " PDF", "PDF", pdf_xpm}};
    d.tamanoGrid = wxSize(1000, 550);
    // The first column has no width: it holds the voucher's id, which polizaElegida reads back
    // from the cell.
    d.columnas = {{"", 0},      {"Sucursal", 120}, {"Fecha", 90},     {"Serie", 50},
                  {"Tipo", 50}, {"No", 80},        {"Concepto", 350}, {"Referencia", 190}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaPolizas;
    d.idActualizar = kIdActualizar;
    // Makes AbrirEditor receive the voucher's id instead of a row position.
    d.edicion = Edicion::PorClave;
    construye(d, [this](wxSizer* sizer) {
        MarcoCampos marco(this, sizer, 10);
        marco.etiqueta("   Sucursal:");
        sucursal = CrearSelectorSucursal(marco.caja(), kIdSucursal, -1);
        marco.agrega(sucursal);
        ejercicio = marco.texto("  Ejercicio:", kIdEjercicio, 6, 5);
        ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
        periodo = marco.texto("  Periodo:", kIdPeriodo, 4, 3);
        periodo->ChangeValue(wxString::Format("%i", Fecha::Today().mes()));
        tipo = marco.lista("  Tipo:", kIdTipo, -1);
        for (const char* entrada : {"Diario", "Ingreso", "Egreso", "Orden", "<TODAS>"}) tipo->Append(entrada);
        tipo->SetSelection(0);
        serie = marco.texto("  Serie:", kIdSerie, 4, 3);
        serie->ChangeValue(fromLatin1(gSerieUsuario));
    });
    Bind(wxEVT_TOOL, &dlgPolizas::OnEditarPoliza, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgPolizas::OnCancelar, this, kIdCancelar);
    Bind(wxEVT_TOOL, &dlgPolizas::OnCopiar, this, kIdCopiar);
    Bind(wxEVT_TOOL, &dlgPolizas::OnPdf, this, kIdPdf);
    LlenaGrid();
}

void dlgPolizas::Llenar() {
    Trazar("Llena Grid");
    // Remembered as the branch of the listing; deLaSesion falls back on it for a row without an
    // entry in `sucursales`.
    sucursalID = sucursalDeTexto(sucursal->GetValue());
    const wxString tipoTexto = tipo->GetValue();
    sucursales.clear();
    // Only the first letter of the type is sent: "Diario" goes as "D" and "<TODAS>" as "<".
    if (!leeLista(sqlf("select * from spolizas(%i,%i,%i,'%s','%s');", sucursalID,
                       static_cast<int>(enteroDe(ejercicio->GetValue())), static_cast<int>(enteroDe(periodo->GetValue())),
                       q(toLatin1(serie->GetValue())).c_str(), q(toLatin1(tipoTexto.Left(1))).c_str())))
        return;
    // Taken out of the global, so that another query cannot replace the rows while they are being
    // copied.
    Resultado r = std::move(gResultado);
    // The grid needs seven columns; a narrower result is treated as empty. The eighth, the row's
    // own branch, is optional, and without it the row keeps the branch of the filter.
    const int filas = r.cols() >= 7 ? r.rows() : 0;
    reemplazaFilas(filas);
    sucursales.assign(static_cast<size_t>(filas), sucursalID);
    for (int i = 0; i < filas; ++i) {
        if (r.cols() >= 8) sucursales[static_cast<size_t>(i)] = static_cast<int>(enteroDe(fromLatin1(r.value(i, 7))));
        Fecha fecha(1900, 1, 1);
        fecha.FromText(r.value(i, 2));
        ponFila(i, {r.value(i, 0), r.value(i, 1), blankZeroDate(fecha.texto()), r.value(i, 3), r.value(i, 4),
                    r.value(i, 5), r.value(i, 6)});
    }
}

long dlgPolizas::polizaElegida(const wxString& mensaje) {
    Trazar("", fila);
    // 0 stands for no voucher, which also covers a cell without a positive id. The branch check is
    // then skipped, so the user gets just the message passed in.
    const long id = hayFila() ? enteroDe(grid->GetCellValue(fila, 0)) : 0;
    if (id < 1) muestraError(this, mensaje);
    if (id < 1 || !deLaSesion()) return 0;
    return id;
}

bool dlgPolizas::deLaSesion() {
    // Without a row there is no branch to compare, so the check passes and the caller has to deal
    // with the missing row itself.
    if (!hayFila()) return true;
    const int sucursalFila = fila < static_cast<int>(sucursales.size()) ? sucursales[static_cast<size_t>(fila)] : sucursalID;
    return AbribleEnLaSesion(this, sucursalFila, L"La póliza " + grid->GetCellValue(fila, 0), true);
}

void dlgPolizas::AbrirEditor(int clave) {
    Poliza poliza;
    if (clave < 0) {
        // The lines are shared through this global map: a new voucher would otherwise open with
        // those of the voucher edited before.
        gMapMoviPoliza.clear();
    } else {
        // A double click reaches here without polizaElegida.
        if (!deLaSesion()) return;
        poliza.id = clave;
        // Needs the id set just before; if loading fails, no editor is opened.
        if (!cargaPoliza(this, poliza)) return;
    }
    dlgPoliza editor(this, poliza);
    editor.ShowModal();
}

void dlgPolizas::OnEditarPoliza(wxCommandEvent&) {
    const long id = polizaElegida(kSeleccione);
    if (id == 0) return;
    AbrirEditor(static_cast<int>(id));
    LlenaGrid();
}

void dlgPolizas::OnCancelar(wxCommandEvent&) {
    const long id = polizaElegida(kSeleccione);
    if (id == 0) return;
    if (!preguntaSi(this, "Cancelar la Poliza ?")) {
        // Declining also refreshes the list, while a failed cancellation below returns without
        // doing so.
        LlenaGrid();
        return;
    }
    try {
        Poliza::Cancel(id, gSerieUsuario);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisa(this, "Registro Exitoso", "Mensaje");
    LlenaGrid();
}

void dlgPolizas::OnCopiar(wxCommandEvent&) {
    const long id = polizaElegida("Seleccione la poliza a Copiar");
    if (id == 0) return;
    {
        dlgCopiarPoliza copia(this, id);
        copia.ShowModal();
    }
    LlenaGrid();
}

void dlgPolizas::OnPdf(wxCommandEvent&) {
    // Printing changes nothing, so the list is not refilled, but the voucher must still pass the
    // branch check.
    if (!deLaSesion()) return;
    imprimePoliza(this, grid, fila, VariantePoliza::Lista);
}
