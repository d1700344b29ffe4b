/*
 * Loads one user into a form with a permission grid on each page and writes the user back to the
 * server and to gMapUsuarios. CargaForma fills the controls from the cached record. The selector
 * handlers store the chosen key at once; text, client and ticks wait for ControlesAModelo, which
 * must run before Escribir. Permissions travel through gMapPermisos: FillPermisoGrid draws them,
 * or creates them for a new user, and ReadPermisoGrid brings the ticks back.
 */
#include "dlgUsuario.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <cstdlib>

#include "Ayuda.h"
#include "Caches.h"
#include "Imagenes.h"
#include "dlgBusqueda.h"

// The menu whose modules each page shows, matched by index with kPaginasPermiso. Index and menu
// differ: the page at index 8, "Prevención", shows menu 11.
const int dlgUsuario::kGrupos[dlgUsuario::kPaginas] = {1, 2, 3, 4, 5, 6, 7, 8, 11};

namespace {

// The caption of a permission page and the size its grid is created with; ponPermiso adds rows
// when the modules need more.
struct Pagina {
    const wchar_t* caption;
    int filas;   // empty rows the grid starts with
};
const Pagina kPaginasPermiso[dlgUsuario::kPaginas] = {
    {L"     Inicio", 6}, {L"Promoción", 8}, {L"Caja", 9},          {L"Tesoreria", 4}, {L"Prestamos", 6},
    {L"Contabilidad", 36}, {L"Inversiones", 3}, {L"Cobranza", 6}, {L"Prevención", 6},
};

// Text that is no number gives 0. That covers the empty rows of a grid and the empty text the
// check box editor leaves for an unticked cell.
int enteroCelda(wxGrid* grid, int r, int c) {
    return static_cast<int>(std::strtol(toLatin1(grid->GetCellValue(r, c)).c_str(), nullptr, 10));
}

// The columns of a permission row: number and name read-only, the tick as a check box.
void ponPermiso(wxGrid* grid, int r, int modulo, const std::string& nombreModulo, int permitido) {
    // Grows the grid only when the row is missing: for row 6 of a grid with 6 rows, one row is
    // added.
    if (grid->GetNumberRows() < r + 1) grid->AppendRows(r + 1 - grid->GetNumberRows());
    grid->SetCellValue(r, 0, wxString::Format("%i", modulo));
    grid->SetReadOnly(r, 0);
    grid->SetCellValue(r, 1, fromLatin1(nombreModulo));
    grid->SetReadOnly(r, 1);
    grid->SetCellValue(r, 2, wxString::Format("%i", permitido));
    // The grid takes over the renderer and the editor, so they are not deleted here.
    grid->SetCellRenderer(r, 2, new wxGridCellBoolRenderer);
    grid->SetCellEditor(r, 2, new wxGridCellBoolEditor);
}

}  // namespace

dlgUsuario::dlgUsuario(wxWindow* parent, int posicion)
    : DialogoEditor(parent, {"Usuario", kIdGuardar, kIdAyuda, kAyudaUsuarios, " F10-Guardar", " Guardar", "Registrar ?", false}) {
    MarcoCampos marco(this, cuerpo(), 4);
    sucursal = marco.selector("Sucursal:", kIdSucursal, 300);
    // Selectors are filled in map order, and the handlers turn a row back into a key by its
    // position in the same map. The cache and the list must therefore keep the same entries while
    // the dialog is open.
    llenaSelector(sucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    marco.etiqueta("   Clave:");
    auto* filaClave = new wxBoxSizer(wxHORIZONTAL);
    clave = new wxTextCtrl(marco.caja(), kIdTexto);
    anchoParaCeros(clave, 21);
    limitaLargo(clave, 20);
    filaClave->Add(clave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    filaClave->Add(CrearBarra(marco.caja(), {{kIdBuscar, " F3 Buscar", " F3 Buscar", buscar_xpm}}), 0,
                   wxALIGN_CENTER_VERTICAL, 0);
    marco.agrega(filaClave);
    departamento = marco.selector("Departamento:", kIdDepartamento, 300);
    llenaSelector(departamento, gMapDepartamentos, [](const Departamento& d) { return fromLatin1(d.descripcion); });
    cuenta = marco.selector("   Cuenta:", kIdCuenta, 300);
    // Each entry is the account without trailing blanks, one blank and up to 40 characters of the
    // name. OnCuenta cuts at the first blank, so the account has to stay in front.
    llenaSelector(cuenta, gMapCatalogo,
                  [](const Catalogo& c) { return fromLatin1(trimRightCopy(c.cuenta) + " " + c.nombre.substr(0, 40)); });
    usuarioID = marco.texto("Usuario:", kIdTexto, 21, 20);
    // The record holds 35 characters: the field takes no more, so what is typed is what is set.
    password = marco.texto("   Password:", kIdTexto, 30, static_cast<int>(Usuario::kPassword), wxTE_PASSWORD);
    nombre = marco.texto("Nombre:", kIdTexto, 31, 80);
    marco.vacio(2);
    factura = marco.numero("Factura No.:", kIdTexto, 11, 10, Numero::Entero);
    serie = marco.texto("  Serie:", kIdTexto, 11, 10, wxTE_RIGHT);
    campoCalculado(serie);
    soloLocal = new wxCheckBox(marco.caja(), kIdSoloLocal, " Solo en BD local");
    marco.agrega(soloLocal);
    marco.vacio(3);

    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 1, wxEXPAND | wxALL, 5);
    for (int p = 0; p < kPaginas; ++p) {
        auto* panel = new wxPanel(libro);
        auto* panelSizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(panelSizer);
        wxGrid* grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
        grid->CreateGrid(kPaginasPermiso[p].filas, 3);
        grid->SetRowLabelSize(0);
        grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
        const wxString titulos[3] = {"Clave", "Nombre", "Permiso"};
        const int anchos[3] = {100, 500, 170};
        for (int c = 0; c < 3; ++c) {
            grid->SetColLabelValue(c, titulos[c]);
            grid->SetColSize(c, anchos[c]);
        }
        // The same handler serves every grid and finds the one clicked through the event's object.
        grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgUsuario::OnCeldaClick, this);
        panelSizer->Add(grid, 1, wxEXPAND, 0);
        libro->AddPage(panel, kPaginasPermiso[p].caption, p == 0);
        permisos[p] = grid;
    }

    Bind(wxEVT_TOOL, &dlgUsuario::OnBuscarCliente, this, kIdBuscar);
    Bind(wxEVT_COMBOBOX, &dlgUsuario::OnSucursal, this, kIdSucursal);
    Bind(wxEVT_COMBOBOX, &dlgUsuario::OnDepartamento, this, kIdDepartamento);
    Bind(wxEVT_COMBOBOX, &dlgUsuario::OnCuenta, this, kIdCuenta);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F3, kIdBuscar}, {WXK_F1, kIdAyuda}});

    // No field is named here; the focus goes to the name once CargaForma has filled the form.
    termina(nullptr);

    CargaForma(posicion);
    nombre->SetFocus();
}

void dlgUsuario::CargaForma(int posicion) {
    passwordGuardado.clear();
    if (posicion == -1) {
        usuario.Clear();
        usuario.isNew = true;
        // A new user's list starts empty: nothing of the user edited before is given to the new one.
        gMapPermisos.clear();
        try {
            usuario.SetSerie(usuario.NextSerie());
            serie->ChangeValue(fromLatin1(usuario.NextSerie()));
        } catch (const ErrorZafre& e) {
            // Without a series the save is refused ("No se ha especificado la Serie").
            muestraError(this, fromLatin1(e.what()));
        }
        muestraEnSelector(sucursal, fromLatin1(gNombreSucursal).Upper());
        // The number is stored directly, beside the name just shown, because otherwise only a
        // choice in the selector (OnSucursal) sets it.
        usuario.modified |= cambiaValor(usuario.sucursal, gSucursalID);
        Trazar("SucursalID ", gSucursalID);
        // The permission grids stay empty for a new user until a department is chosen, when
        // OnDepartamento fills them.
        return;
    }
    auto it = enPosicion(gMapUsuarios, posicion);
    if (it == gMapUsuarios.end()) return;   // a row past the cache: an empty form
    usuario = it->second;
    // Has to come before the grids are drawn at the end, since they take their rows from
    // gMapPermisos.
    usuario.LoadPermisos();
    // The user name of a stored user cannot be typed over, though ControlesAModelo still reads it
    // from the disabled field.
    usuarioID->Enable(false);
    Trazar("Usuario " + usuario.nombre);
    Trazar("SucursalID =", usuario.sucursal);

    auto s = gMapSucursales.find(usuario.sucursal);
    if (s != gMapSucursales.end()) {
        Trazar("Nombre sucursal " + s->second.nombre);
        sucursal->SetSelection(posicionDe(gMapSucursales, usuario.sucursal));
    }
    if (gMapDepartamentos.count(usuario.departamento))
        departamento->SetSelection(posicionDe(gMapDepartamentos, usuario.departamento));
    // The user's account: its entry of the list (the number and the name), or the number alone.
    int posCuenta = 0;
    bool hallada = false;
    // Both accounts are compared without trailing blanks, so "1101  " matches "1101". The count
    // runs along with the map because the selector has the same order.
    for (const auto& par : gMapCatalogo) {
        if (trimRightCopy(par.first) == trimRightCopy(usuario.cuenta)) {
            cuenta->SetSelection(posCuenta);
            hallada = true;
            break;
        }
        ++posCuenta;
    }
    if (!hallada) muestraEnSelector(cuenta, fromLatin1(usuario.cuenta));
    Trazar("lClienteID -> ", usuario.cliente);
    // 0 stands for no client, which is also what ControlesAModelo stores when the key is blank.
    if (usuario.cliente > 0)
        LoadClaveCliente(usuario.cliente);
    else
        claveCliente.clear();
    clave->ChangeValue(fromLatin1(claveCliente));
    usuarioID->ChangeValue(fromLatin1(usuario.usuarioID));
    nombre->ChangeValue(fromLatin1(usuario.nombre));
    factura->ChangeValue(wxString::Format("%li", static_cast<long>(usuario.folio)));
    serie->ChangeValue(fromLatin1(usuario.serie));
    // The password is read apart from the rest because Escribir clears it from the cached copy.
    LoadPassword(usuario);
    password->ChangeValue(fromLatin1(passwordGuardado));
    // The department passed is 0 because it plays no part when the permissions already exist.
    for (int p = 0; p < kPaginas; ++p) FillPermisoGrid(permisos[p], false, kGrupos[p], 0);
}

void dlgUsuario::LoadClaveCliente(int cliente) {
    Trazar("ClienteID -> ", cliente);
    leerSinError(sqlf("select * from fbuscaclavecliente(%i)", cliente));
    // The text is taken out of the shared gResultado before it is cleared. No row leaves the key
    // blank.
    claveCliente = gResultado.rows() > 0 ? cutToWidth(gResultado.value(0, 0), 20) : std::string();
    gResultado.clear();
}

void dlgUsuario::LoadPassword(const Usuario& u) {
    leerSinError(sqlf("select * from susuariopassword('%s')", q(u.serie).c_str()));
    // Without a row the field is left empty, which on saving a stored user means that the password
    // is kept. The cut matches the length the field accepts.
    passwordGuardado = gResultado.rows() > 0 ? cutToWidth(gResultado.value(0, 0), Usuario::kPassword) : std::string();
    gResultado.clear();
}

// Fills one page in one of two ways. For a new user it goes through the modules of the menu and
// gives each a starting permission; for a stored one it shows what gMapPermisos holds, and depto
// is not used. Rows are rewritten from the top on each call.
void dlgUsuario::FillPermisoGrid(wxGrid* grid, bool nuevo, int grupo, int depto) {
    int r = 0;
    grid->BeginBatch();
    if (nuevo) {
        for (const auto& par : gMapModulos) {
            const Modulo& m = par.second;
            if (m.menu != grupo) continue;
            // With department 3 chosen, modules of departments 3 and 11 start ticked and one of
            // department 5 does not. This 11 is a module's department, not the menu 11 of kGrupos.
            const int permitido = (m.departamento == depto || m.departamento == 11) ? 1 : 0;
            ponPermiso(grid, r, m.id, m.nombre, permitido);
            PermisoModulo p;
            p.SetSerie(usuario.serie);
            p.modified |= cambiaValor(p.modulo, m.id);
            p.modified |= cambiaValor(p.permitido, enteroCelda(grid, r, 2));
            // emplace keeps an entry that is already there, so after a second choice of department
            // the map still holds the first permissions. The grid shows the new ones, and
            // ReadPermisoGrid copies them into the map on saving.
            gMapPermisos.emplace(m.id, p);
            ++r;
        }
    } else {
        for (const auto& par : gMapPermisos) {
            auto m = gMapModulos.find(par.second.modulo);
            // A permission whose module is not in gMapModulos gets no row on any page, so
            // ReadPermisoGrid leaves it as it was.
            if (m == gMapModulos.end() || m->second.menu != grupo) continue;
            ponPermiso(grid, r, m->second.id, m->second.nombre, par.second.permitido);
            ++r;
        }
    }
    // Ends the batch begun above, which holds back repainting while the rows change; the two calls
    // must stay paired.
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgUsuario::ReadPermisoGrid(wxGrid* grid) {
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        // Rows are matched by module number, not by position. An empty row reads as module 0 and
        // is passed over when the map has no such entry.
        auto it = gMapPermisos.find(enteroCelda(grid, r, 0));
        if (it == gMapPermisos.end()) continue;
        it->second.modified |= cambiaValor(it->second.permitido, enteroCelda(grid, r, 2));
    }
}

void dlgUsuario::OnSucursal(wxCommandEvent& event) {
    const int i = event.GetSelection();
    Trazar("", i);
    auto s = enPosicion(gMapSucursales, i);
    if (s == gMapSucursales.end()) return;
    Trazar("Sucursal ", s->first);
    usuario.modified |= cambiaValor(usuario.sucursal, s->first);
}

void dlgUsuario::OnDepartamento(wxCommandEvent& event) {
    const int i = event.GetSelection();
    Trazar("", i);
    auto d = enPosicion(gMapDepartamentos, i);
    if (d == gMapDepartamentos.end()) return;
    Trazar("Departamento ", d->first);
    usuario.modified |= cambiaValor(usuario.departamento, d->first);
    // For a new user the department decides the starting ticks. For a stored user the pages are
    // only drawn again from gMapPermisos, and the permissions do not follow the department.
    for (int p = 0; p < kPaginas; ++p) FillPermisoGrid(permisos[p], usuario.isNew, kGrupos[p], d->first);
}

void dlgUsuario::OnCuenta(wxCommandEvent& event) {
    const int i = event.GetSelection();
    Trazar("", i);
    auto c = enPosicion(gMapCatalogo, i);
    if (c == gMapCatalogo.end()) return;
    Trazar("Cuenta " + c->first);
    // The account comes from the text shown, not from the map's key, so trailing blanks stay out:
    // "1101 CAJA" gives "1101".
    usuario.SetCuenta(toLatin1(cuenta->GetValue().BeforeFirst(' ')));
}

void dlgUsuario::OnCeldaClick(wxGridEvent& event) {
    Trazar("Renglon ", event.GetRow());
    Trazar("Columna ", event.GetCol());
    // The permission's tick changes on one click, not on a click that opens its editor first.
    auto* grid = dynamic_cast<wxGrid*>(event.GetEventObject());
    if (grid && event.GetCol() == 2 && event.GetRow() < grid->GetNumberRows() &&
        !grid->GetCellValue(event.GetRow(), 0).empty()) {
        const bool marcado = enteroCelda(grid, event.GetRow(), 2) != 0;
        grid->SetCellValue(event.GetRow(), 2, marcado ? "0" : "1");
        grid->SetGridCursor(event.GetRow(), 2);
        return;
    }
    // Clicks on other columns or on empty rows go on to the grid, which moves its cursor as usual.
    // A click that changed a tick returned before this.
    event.Skip();
}

void dlgUsuario::OnBuscarCliente(wxCommandEvent&) {
    const std::string texto = textoMayusculas(clave);
    Trazar("Busca cliente" + texto);
    try {
        if (!texto.empty()) {
            Trazar("Buscar cliente en base a la captura ");
            leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(texto).c_str()));
            // The answer is kept before the shared result is cleared. A key that is not found goes
            // on to the search dialog, as a blank one does.
            const bool existe = gResultado.rows() > 0;
            gResultado.clear();
            if (existe) return;   // a key the server knows stays as typed
        } else {
            Trazar("Presentar dialogo y seleccionar ");
        }
        {
            // The block ends the dialog's life before its choice is used; the choice comes back in
            // the global gClaveCliente.
            dlgBusqueda busqueda(this);
            busqueda.ShowModal();
        }
        clave->ChangeValue(gClaveCliente);
        Cliente elegido;
        elegido.Clear();
        elegido.SelectByClave(toLatin1(gClaveCliente));
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
    }
}

// Gathers what the handlers have not stored already; branch, department and account are in the
// record by now. It also settles conservaPassword_, which Escribir needs.
void dlgUsuario::ControlesAModelo() {
    Trazar("", gNumUsuarios);
    // An empty password means "leave it alone" only for a stored user. For a new one the empty
    // text goes into the record.
    conservaPassword_ = !usuario.isNew && password->GetValue().empty();
    usuario.SetUsuarioID(textoMayusculasLatin1(usuarioID));
    usuario.SetNombre(textoMayusculasLatin1(nombre));
    usuario.modified |= cambiaValor(usuario.folio, static_cast<int>(enteroDe(factura->GetValue())));
    usuario.SetSerie(textoMayusculas(serie));
    if (!conservaPassword_) usuario.SetPassword(toLatin1(password->GetValue()));
    const std::string laClave = textoMayusculas(clave);
    int idCliente = 0;
    // The record keeps the client's number, not its key, so the key is looked up on each save; a
    // blank key stores 0 and removes the link.
    if (!laClave.empty()) {
        Cliente c;
        c.Clear();
        c.SelectByClave(laClave);
        idCliente = c.id;
    }
    usuario.modified |= cambiaValor(usuario.cliente, idCliente);
    for (wxGrid* grid : permisos) ReadPermisoGrid(grid);
    // Marked without condition: ReadPermisoGrid marks the permissions it changes, not the user, so
    // a change of ticks alone would otherwise leave the user unmarked.
    usuario.modified = true;
}

// Picks the write by three facts: new or stored, every branch or the local database only, and
// password kept or replaced. The cache is touched only afterwards, so a write that throws leaves
// it as it was.
void dlgUsuario::Escribir() {
    const bool todas = !soloLocal->GetValue();
    // Taken before the write, so the count at the end does not depend on what the write does to
    // isNew.
    const bool nuevo = usuario.isNew;
    if (nuevo) {
        if (todas)
            usuario.AddNew();
        else
            usuario.AddNewLocal();
    } else {
        // Tested before the choice of databases, which this call receives as its argument, so a
        // kept password holds for both.
        if (conservaPassword_)
            usuario.UpdateSinPassword(todas);
        else if (todas)
            usuario.Update();
        else
            usuario.UpdateLocal();
        // The old entry is searched by the series inside the record, not by its key, and removed
        // before the new copy goes in under the series. erase invalidates the iterator, so the
        // loop has to stop there.
        for (auto it = gMapUsuarios.begin(); it != gMapUsuarios.end(); ++it) {
            if (it->second.serie == usuario.serie) {
                Trazar("Encontrado");
                gMapUsuarios.erase(it);
                break;
            }
        }
    }
    Usuario copia = usuario;
    copia.password.clear();   // the cache keeps no password
    gMapUsuarios[usuario.serie] = copia;
    // Only a new user raises the count; replacing an entry leaves it unchanged.
    if (nuevo) ++gNumUsuarios;
}
