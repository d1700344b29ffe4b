/*
 * Lays stacked blocks of result rows side by side, one column each, and supplies the branch names
 * and CSV heading for such a grid.
 */
#include "BloquesColumnas.h"

#include "Forma.h"
#include "Sesion.h"

ReportRowArray RepartirBloques(const ReportRowArray& filas, int bloques) {
    ReportRowArray rejilla;
    if (bloques <= 0) return rejilla;
    // With 7 rows and 2 blocks the size is 3, so 6 rows are used and the last is dropped. Row 4
    // then lands in grid row 1, column 2.
    const size_t tamano = filas.size() / static_cast<size_t>(bloques);
    if (tamano == 0) return rejilla;
    rejilla.assign(tamano, ReportRow(static_cast<size_t>(bloques) + 1));
    const size_t total = tamano * static_cast<size_t>(bloques);
    for (size_t i = 0; i < total; ++i) {
        const ReportRow& fila = filas[i];
        ReportRow& destino = rejilla[i % tamano];
        const size_t columna = 1 + i / tamano;
        if (columna == 1 && !fila.empty()) destino[0] = fila[0];
        if (fila.size() > 1) destino[columna] = fila[1];
    }
    return rejilla;
}

wxArrayString SucursalesActivas() {
    wxArrayString nombres;
    try {
        const Resultado& r = ejecutar("select * from ssucursal(NULL) where estatus=1;");
        for (int i = 0; i < r.rows(); ++i) nombres.Add(fromLatin1(r.value(i, 5)));
    } catch (const ErrorZafre& e) {
        Trazar(e.what());
    }
    // Reached after success and failure alike, so no result is left behind; the names are already
    // copied.
    gResultado.clear();
    return nombres;
}

wxString EncabezadoSucursales(const std::vector<DialogoReporte::Columna>& columnas) {
    wxString encabezado = "|";
    // Starts at 1 to skip the label column: branches A and B give "|A|B|".
    for (size_t c = 1; c < columnas.size(); ++c) encabezado += columnas[c].tituloPdf + "|";
    return encabezado;
}
