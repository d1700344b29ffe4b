/*
 * Edits one borrower group and its members, with the grid as the working copy of the member list.
 * Added members exist only as rows until Escribir runs. ControlesAModelo brings name, hour and
 * member count into grupo, while the branch is stored as soon as it is selected. Column 0 carries
 * each member's id, where 0 means not yet stored, and that value decides between insert and
 * update.
 */
#include "dlgGrupo.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Integrante.h"
#include "Sesion.h"
#include "dlgBusqueda.h"

int clienteDeClave(const std::string& clave) {
    Trazar("Busca cliente", 0);
    Trazar(clave);
    if (clave.empty()) {
        Trazar("Presentar dialogo y seleccionar ");
        throw ErrorZafre(l1("No se encontró el cliente con clave ") + clave);
    }
    Trazar("Busca cliente por grupo");
    leerSinError(sqlf("select * from fbuscaclienteid('%s')", q(clave).c_str()));
    // No row and an id of 0 are treated alike, so a caller that gets a value back always holds a
    // positive id. The shared result is cleared before the throw, so no rows are left in it.
    const int id = gResultado.rows() > 0 ? gResultado.intValue(0, 0) : 0;
    gResultado.clear();
    if (id <= 0) throw ErrorZafre(l1("No se encontró el cliente con clave ") + clave);
    return id;
}

dlgGrupo::dlgGrupo(wxWindow* parent, int grupoId)
    : DialogoEditor(parent, {"Grupo", kIdGuardar, kIdAyuda, kAyudaGrupos, " F10-Guardar", " Guardar", "Registrar ?",
                             false}) {
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    sucursal = marco.lista("Sucursal:", kIdSucursal, -1);
    llenaSelector(sucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    nombre = marco.texto("Nombre:", kIdCampo, 41, static_cast<int>(Grupo::kNombre));
    horaPago = marco.texto("Hora de Pago:", kIdCampo, 6, static_cast<int>(Grupo::kHoraPago));

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    cuerpo()->Add(cajaSizer, 1, wxEXPAND | wxALL, 5);
    wxToolBar* barra = CrearBarra(caja, {{kIdNuevo, " Nuevo", " Nuevo", imagenNuevo()}});
    cajaSizer->Add(barra, 0, wxEXPAND, 0);
    grid = new wxGrid(caja, wxID_ANY, wxDefaultPosition, wxSize(500, 350));
    grid->CreateGrid(0, 5);
    grid->SetRowLabelSize(0);
    // Allows a column width of 0, which hides the id while Escribir can still read it from the
    // cell.
    grid->SetColMinimalAcceptableWidth(0);
    const wxString titulos[] = {"ID.", "No.", "Clave", "Nombre", "Estatus"};
    const int anchos[] = {0, 50, 100, 250, 80};
    for (int c = 0; c < 5; ++c) {
        grid->SetColLabelValue(c, titulos[c]);
        grid->SetColSize(c, anchos[c]);
        auto* attr = new wxGridCellAttr;
        if (c < 4) attr->SetReadOnly();
        if (c < 2) attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        if (c == 4) {
            // The boolean editor writes "1" for a ticked cell and an empty text for an unticked
            // one; Escribir compares with "1".
            attr->SetRenderer(new wxGridCellBoolRenderer);
            attr->SetEditor(new wxGridCellBoolEditor);
        }
        grid->SetColAttr(c, attr);
    }
    cajaSizer->Add(grid, 1, wxEXPAND, 0);
    Bind(wxEVT_TOOL, &dlgGrupo::OnNuevoIntegrante, this, kIdNuevo);
    sucursal->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const std::string texto = toLatin1(sucursal->GetValue());
        for (const auto& [id, s] : gMapSucursales)
            if (s.nombre == texto) {
                // Choosing the same branch again does not mark the group as modified. Text that
                // matches no cached branch leaves the earlier one in place.
                if (grupo.sucursal != s.id) grupo.modified = true;
                grupo.sucursal = s.id;
                return;
            }
    });

    // A negative id means a new group, which starts in the session's branch; any other id is read
    // from the server.
    if (grupoId < 0) {
        grupo.isNew = true;
        grupo.sucursal = gSucursalID;
        sucursal->SetValue(fromLatin1(gNombreSucursal).Upper());
    } else {
        grupo.id = grupoId;
        grupo.Select();
        auto it = gMapSucursales.find(grupo.sucursal);
        // If the cache lacks the group's branch, the selector is not set, but grupo.sucursal keeps
        // the stored id.
        if (it != gMapSucursales.end()) sucursal->SetValue(fromLatin1(it->second.nombre));
        nombre->ChangeValue(fromLatin1(grupo.nombre));
        horaPago->ChangeValue(fromLatin1(grupo.horaPago));
        LlenaIntegrantes();
    }
    termina(nombre);
}

void dlgGrupo::PonFila(int r, const std::vector<wxString>& celdas) {
    // Grows the grid just enough to hold row r: with 2 rows and r = 4 it appends 3. Existing rows
    // are overwritten and none is removed.
    if (grid->GetNumberRows() < r + 1) grid->AppendRows(r + 1 - grid->GetNumberRows());
    for (size_t c = 0; c < celdas.size(); ++c) grid->SetCellValue(r, static_cast<int>(c), celdas[c]);
}

void dlgGrupo::LlenaIntegrantes() {
    Trazar("Llena Grid de integrantes");
    leerSinError(sqlf("select * from sintegrantesgrupo(%i,%i);", grupo.id, 0));
    // The rows are moved into a local, which frees the global result for other queries while the
    // grid is filled.
    Resultado filas = std::move(gResultado);
    gResultado.clear();
    for (int r = 0; r < filas.rows(); ++r) {
        std::vector<wxString> celdas;
        // Values are copied by position, so the query has to return id, number, key, name and
        // active in the grid's column order.
        for (int c = 0; c < 5; ++c) celdas.push_back(fromLatin1(filas.value(r, c)));
        PonFila(r, celdas);
    }
    grid->ForceRefresh();
}

void dlgGrupo::AgregaIntegrante(const wxString& clave, const wxString& nombreCompleto) {
    const int n = grid->GetNumberRows();
    // With 3 rows present the new member gets number 4.
    PonFila(n, {"0", wxString::Format("%i", n + 1), clave, nombreCompleto, "1"});
    grid->ForceRefresh();
}

void dlgGrupo::OnNuevoIntegrante(wxCommandEvent&) {
    // Cleared first, so that closing the search without a choice is not mistaken for the key of an
    // earlier search.
    gClaveCliente.clear();
    {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
    }
    if (gClaveCliente.empty()) return;
    AgregaIntegrante(gClaveCliente, gNombreCompletoCliente);
}

void dlgGrupo::ControlesAModelo() {
    Trazar("", gNumGrupos);
    grupo.SetNombre(textoMayusculasLatin1(nombre));
    // Adding a row does not touch grupo by itself; the difference in count is what marks it as
    // modified. Unticked members count too.
    if (grupo.integrantes != grid->GetNumberRows()) grupo.modified = true;
    grupo.integrantes = grid->GetNumberRows();
    grupo.SetHoraPago(textoMayusculas(horaPago));
}

void dlgGrupo::Validar() {
    grupo.Validate();
    if (grid->GetNumberRows() == 0) throw ErrorZafre(l1("El grupo no tiene integrantes: agregue al menos uno con \"Nuevo\""));
}

void dlgGrupo::Escribir() {
    // Every member's client first: a key nobody has stops the save before anything is written.
    std::vector<int> clientes;
    for (int r = 0; r < grid->GetNumberRows(); ++r) clientes.push_back(clienteDeClave(toLatin1(grid->GetCellValue(r, 2))));
    // Taken before the write, so that a failure can restore the group exactly, and nuevo still
    // tells afterwards whether it was an insert.
    const Grupo antes = grupo;
    const bool nuevo = grupo.isNew;
    try {
        BloqueTransaccion bloque;
        if (nuevo)
            grupo.AddNew();
        else
            grupo.Update();
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            Integrante m;
            m.id = static_cast<int>(enteroDe(grid->GetCellValue(r, 0)));
            m.cliente = clientes[static_cast<size_t>(r)];
            // The group is written before its members because a new group's id is needed here.
            m.grupo = grupo.id;
            m.numero = static_cast<int>(enteroDe(grid->GetCellValue(r, 1)));
            m.activo = grid->GetCellValue(r, 4) == "1";
            // The member is rebuilt from cells that keep no trace of what changed, so each row is
            // marked for writing.
            m.modified = true;
            if (m.id != 0) {
                Trazar("Actualizando integrante ", m.numero);
                m.Update();
            } else {
                Trazar("Agregando integrante ", m.numero);
                m.AddNew();
            }
        }
        bloque.commit();
    } catch (const ErrorZafre&) {
        grupo = antes;   // nothing was written: a new group stays new
        throw;
    }
    // Reached only after the commit, so a refused save never alters the cached groups.
    guardaEnCache(gMapGrupos, gNumGrupos, grupo, nuevo);
}
