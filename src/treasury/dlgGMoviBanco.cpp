/*
 * Lists bank movements read with the smovibanco query and sends the chosen row to the movement
 * editor, the cancellation, the voucher print or the cheque print. The constructor describes the
 * toolbar, columns and filters to the base class and finishes with a fill. Each fill keeps the
 * branch of its rows in a vector parallel to the grid. Row actions take the id from column 0 of
 * the remembered row, and the row's branch is checked before the action goes on. Editing and a
 * completed cancellation fill the grid again, so rows and branches stay in step.
 */
#include "dlgGMoviBanco.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Chequera.h"
#include "Imagenes.h"
#include "ImpresionPoliza.h"
#include "MoviBanco.h"
#include "QuickPrint.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"
#include "dlgMoviBanco.h"

dlgGMoviBanco::dlgGMoviBanco(wxWindow* parent) : DialogoLista(parent, "Movimientos a Cuenta de Banco") {
    Descripcion d;
    d.tamanoBarra = wxSize(1000, 60);
    // The four entries without an Accion are the ones bound by hand at the end of this
    // constructor.
    d.herramientas = {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm, Accion::Actualizar},
                      {kIdNuevo, " Nuevo", "Agregar Nuevo Movimiento", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, " Editar", "Editar Poliza", imagenEditar()},
                      {kIdCancelar, " Cancelar", "Cancelar", imagenEliminar()},
                      {kIdPoliza, " Poliza", "Imprime Poliza", pdf_xpm},
                      {kIdCheque, " Cheque", "Imprime Cheque", imprimir_xpm}};
    d.tamanoGrid = wxSize(1000, 550);
    // Same order as the values given to ponFila in Llenar(). Column 0 has no title and no width:
    // it carries the movement id that movimientoElegido() reads back.
    d.columnas = {{"", 0},   {"Sucursal", 100},     {"Fecha", 90},       {"Serie", 50},  {"Tipo", 50},
                  {"No", 80}, {"Beneficiario", 300}, {"Referencia", 110}, {"Debe", 100}, {"Haber", 100}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaMovimientosBanco;
    d.idActualizar = kIdActualizar;
    d.edicion = Edicion::PorClave;
    construye(d, [this](wxSizer* sizer) {
        MarcoCampos marco(this, sizer, 10);
        marco.etiqueta("   Sucursal:");
        sucursal = CrearSelectorSucursal(marco.caja(), kIdSucursal, -1);
        ponTexto(sucursal, fromLatin1(gNombreSucursal).Upper());
        marco.agrega(sucursal);
        ejercicio = marco.texto("  Ejercicio:", kIdCampo, 6, 5);
        ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
        periodo = marco.texto("  Periodo:", kIdCampo, 4, 3);
        periodo->ChangeValue(wxString::Format("%i", Fecha::Today().mes()));
        marco.etiqueta("  Cuenta:");
        cuenta = CrearSelectorCache(marco.caja(), kIdCuenta, -1, gMapChequeras,
                                    [](const Chequera& c) { return fromLatin1(c.noCuenta); });
        marco.agrega(cuenta);
        serie = marco.texto("  Serie:", kIdCampo, 4, 3);
        serie->ChangeValue(fromLatin1(gSerieUsuario));
    });
    Bind(wxEVT_TOOL, &dlgGMoviBanco::OnEditarMovimiento, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgGMoviBanco::OnCancelar, this, kIdCancelar);
    Bind(wxEVT_TOOL, &dlgGMoviBanco::OnPoliza, this, kIdPoliza);
    Bind(wxEVT_TOOL, &dlgGMoviBanco::OnCheque, this, kIdCheque);
    // Comes last because Llenar() reads the five filter controls created above.
    LlenaGrid();
}

void dlgGMoviBanco::Llenar() {
    Trazar("Llena Grid");
    // The preset is the login branch upper-cased: it names that branch whatever the case of its
    // cached name.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // Emptied before the query, so after a failed read no row is matched with a branch of the
    // earlier fill.
    sucursales.clear();
    if (!leeLista(sqlf("select * from smovibanco(%i,%i,%i,'%s','%s');", sucursalID,
                       static_cast<int>(enteroDe(ejercicio->GetValue())), static_cast<int>(enteroDe(periodo->GetValue())),
                       q(toLatin1(serie->GetValue())).c_str(), q(toLatin1(cuenta->GetValue())).c_str())))
        return;
    // Taken out of the shared gResultado, so the loop reads a local that another query cannot
    // replace.
    Resultado r = std::move(gResultado);
    // The loop reads columns 0 to 9; a narrower result counts as no rows.
    const int filas = r.cols() >= 10 ? r.rows() : 0;
    reemplazaFilas(filas);
    sucursales.assign(static_cast<size_t>(filas), 0);
    for (int i = 0; i < filas; ++i) {
        Fecha fecha(1900, 1, 1);
        fecha.FromText(r.value(i, 2));
        sucursales[static_cast<size_t>(i)] = static_cast<int>(std::strtol(r.value(i, 1).c_str(), nullptr, 10));
        // A branch missing from the cache shows a blank name, but its id is still kept for
        // deLaSesion().
        auto s = gMapSucursales.find(sucursales[static_cast<size_t>(i)]);
        ponFila(i, {r.value(i, 0), s == gMapSucursales.end() ? std::string() : s->second.nombre,
                    blankZeroDate(fecha.texto()), r.value(i, 3), r.value(i, 4), r.value(i, 5), r.value(i, 6),
                    r.value(i, 7), reformatMoney(r.value(i, 8)), reformatMoney(r.value(i, 9))});
    }
}

bool dlgGMoviBanco::PuedeAgregar() {
    Trazar("", fila);
    if (cuenta->GetValue().empty()) {
        muestraError(this, "Seleccione la cuenta de banco");
        return false;
    }
    return true;
}

// The key is refused when 0, opens a new movement when negative and an existing one when positive:
// -1 reaches the editor as 0, 57 as 57.
void dlgGMoviBanco::AbrirEditor(int clave) {
    if (clave == 0) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    // A listed movement (a double click comes here without the tool) opens only in its branch.
    if (clave > 0 && hayFila() && !deLaSesion()) return;
    dlgMoviBanco editor(this, cuenta->GetValue(), clave < 0 ? 0 : clave);
    editor.ShowModal();
}

long dlgGMoviBanco::movimientoElegido() {
    Trazar("", fila);
    const long id = hayFila() ? enteroDe(grid->GetCellValue(fila, 0)) : 0;
    if (id < 1) muestraError(this, "Seleccione el registro a Editar");
    return id < 1 ? 0 : id;
}

bool dlgGMoviBanco::deLaSesion() {
    // Expects a chosen row: callers go through hayFila() or movimientoElegido() first, since just
    // the upper bound is tested here. A row beyond the vector counts as branch 0.
    const int rama = fila < static_cast<int>(sucursales.size()) ? sucursales[static_cast<size_t>(fila)] : 0;
    return AbribleEnLaSesion(this, rama, "El movimiento " + grid->GetCellValue(fila, 0));
}

void dlgGMoviBanco::OnEditarMovimiento(wxCommandEvent&) {
    const long id = movimientoElegido();
    if (id == 0) return;
    // The branch check is inside AbrirEditor(), which double clicks also reach, so it is not
    // repeated here.
    AbrirEditor(static_cast<int>(id));
    LlenaGrid();
}

void dlgGMoviBanco::OnCancelar(wxCommandEvent&) {
    Trazar("Cancelar");
    const long id = movimientoElegido();
    if (id == 0 || !deLaSesion()) return;
    if (!preguntaSi(this, "Cancelar la Movimiento ?")) {
        LlenaGrid();
        return;
    }
    try {
        MoviBanco::Cancel(id);
    } catch (const ErrorZafre& e) {
        // A refused cancellation leaves the grid and the remembered row as they were.
        muestraFallo(this, e);
        return;
    }
    avisa(this, "Registro Exitoso", "Mensaje");
    LlenaGrid();
}

void dlgGMoviBanco::OnPoliza(wxCommandEvent&) {
    if (movimientoElegido() == 0 || !deLaSesion()) return;
    imprimePoliza(this, grid, fila, VariantePoliza::Banco);
}

void dlgGMoviBanco::OnCheque(wxCommandEvent&) {
    const long id = movimientoElegido();
    if (id == 0 || !deLaSesion()) return;
    imprimeCheque(this, id);
}
