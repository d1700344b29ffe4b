/*
 * Lists the cached users, one row each with serie, login and name, and leads from a row to the
 * user editor or the access log.
 */
#include "dlgUsuarioGrid.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "dlgUsuario.h"

AbreLogAccesos gAbrirLogAccesos = nullptr;

dlgUsuarioGrid::dlgUsuarioGrid(wxWindow* parent) : DialogoLista(parent, "Usuarios") {
    const int filas = gNumUsuarios;   // the grid starts with as many rows as the cache held
    auto herramientas = herramientasRegistro();
    // Overwrites the last standard tool, so herramientasRegistro must return at least one.
    herramientas.back() = {kIdLogAccesos, "Log Accesos", "Bitacora de Accesos", imagenBitacora()};
    construye({wxSize(600, 50), EstiloBarra::TextoAbajo, herramientas, wxSize(600, 400),
               {{"Serie", 70}, {"UsuarioID", 200}, {"Nombre", 300}}, filas, kIdAyuda, kAyudaUsuarios});
    Bind(wxEVT_TOOL, &dlgUsuarioGrid::OnLogAccesos, this, kIdLogAccesos);
    // Must precede the fill, which reads gMapUsuarios.
    loadUsuarios();
    LlenaGrid();
}

void dlgUsuarioGrid::Llenar() {
    reservaFilas(static_cast<int>(gMapUsuarios.size()));
    int r = 0;
    // Rows follow the map's order, so row r shows the user at cache position r, the kind of
    // position dlgUsuario takes.
    for (const auto& [serie, u] : gMapUsuarios) ponFila(r++, {u.serie, u.usuarioID, u.nombre});
}

void dlgUsuarioGrid::AbrirEditor(int posicion) {
    dlgUsuario editor(this, posicion);
    editor.ShowModal();
    if (posicion != -1) Trazar("saliendo correctamente ");
}

void dlgUsuarioGrid::OnLogAccesos(wxCommandEvent&) {
    if (!hayFila()) return;
    // Column 0 holds the serie because Llenar writes it first; reordering the columns would break
    // this lookup.
    const wxString laSerie = grid->GetCellValue(fila, 0);
    Trazar("Consultando el usuario--> " + toLatin1(laSerie));
    if (gAbrirLogAccesos) gAbrirLogAccesos(this, laSerie);
}
