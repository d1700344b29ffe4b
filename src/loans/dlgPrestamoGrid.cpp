/*
 * Lists the loans of one branch, year and month, and starts from a chosen row what can be done
 * with that loan. The constructor describes the toolbar and columns, builds the three filters and
 * binds the tools; Llenar turns the filters into one query and copies the result into the grid and
 * a parallel vector of branches. Opening a listed loan and writing a document both read the
 * selected row and both pass deLaSesion first. Cell texts double as data: the id, application
 * number and class are read back from columns 0, 1 and 8, so column order and wording matter.
 */
#include "dlgPrestamoGrid.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "dlgPrestamo.h"
#include "dlgPrestamoGrupal.h"

dlgPrestamoGrid::dlgPrestamoGrid(wxWindow* parent) : DialogoLista(parent, "Prestamos") {
    const auto pdf = [](int id, const wxString& caption, const wxString& ayuda) {
        return HerramientaLista{id, caption, ayuda, wxBitmap(pdf_xpm)};
    };
    Descripcion d{wxSize(1270, 50),
                  EstiloBarra::TextoAbajo,
                  {{kIdActualizar, " F2-Actualizar", "Actualizar", wxBitmap(actualizar_xpm), Accion::Actualizar},
                   {kIdIndividual, "Indivivual", "Nuevo Prestamo Individual", imagenNuevo()},
                   {kIdGrupal, "Grupal", "Nuevo Prestamo Grupal", imagenNuevo()},
                   {kIdEditar, "Editar", "Editar", imagenEditar(), Accion::Editar},
                   pdf(kIdTablaInd, "Tabla Ind.", L"Tablas de Amortización Individual"),
                   pdf(kIdTablaGrup, "Tabla Grup.", L"Tablas de Amortización Grupal"),
                   pdf(kIdPagareInd, L"Pagaré Ind.", L"Pagaré Individual"),
                   pdf(kIdPagareGrup, L"Pagaré Grup.", L"Pagaré Grupal"),
                   pdf(kIdContratoInd, "Contrato Ind.", "Contrato Individual"),
                   pdf(kIdContratoGrup, "Contrato Grup.", "Contrato Grupal"),
                   pdf(kIdSolicitudGrup, "Solicitud Grup.", "Solicitud Grupal")},
                  wxSize(1240, 500),
                  {{"ID", 0}, {"Solicitud", 100}, {"Referencia", 120}, {"Fecha", 120}, {"Estatus", 180},
                   {"Clave", 150}, {"Nombre", 300}, {"Monto", 120}, {L"Clasificación", 120}},
                  0,
                  kIdAyuda,
                  kAyudaPrestamos,
                  kIdActualizar};
    // The lambda below captures hoy by reference, so it must have run before this constructor
    // returns.
    const wxDateTime hoy = wxDateTime::Today();
    construye(d, [this, &hoy](wxSizer* destino) {
        auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
        auto* fila = new wxFlexGridSizer(1, 12, 0, 0);
        sucursal = CrearSelectorSucursal(caja->GetStaticBox(), kIdSucursal);
        ejercicio = CrearTextoNumero(caja->GetStaticBox(), kIdFiltro, 6, 5, hoy.GetYear());
        // GetMonth counts from 0, hence the + 1: in March it gives 2 and the filter starts at 3.
        periodo = CrearTextoNumero(caja->GetStaticBox(), kIdFiltro, 4, 3, hoy.GetMonth() + 1);
        AgregarCampo(fila, caja->GetStaticBox(), "Sucursal:", sucursal);
        AgregarCampo(fila, caja->GetStaticBox(), " ", nullptr);
        AgregarCampo(fila, caja->GetStaticBox(), "Ejercicio:", ejercicio);
        AgregarCampo(fila, caja->GetStaticBox(), " ", nullptr);
        AgregarCampo(fila, caja->GetStaticBox(), "Periodo:", periodo);
        AgregarCampo(fila, caja->GetStaticBox(), " ", nullptr);
        caja->Add(fila, 0, wxALL, 5);
        destino->Add(caja, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    });
    // An id of -1 asks for a new loan. The dialog is modal, so the list is read again once it
    // closes, whether or not anything was saved.
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { abre(false, -1); LlenaGrid(); }, kIdIndividual);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { abre(true, -1); LlenaGrid(); }, kIdGrupal);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(tablasIndividuales); }, kIdTablaInd);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(tablaGrupal); }, kIdTablaGrup);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(pagaresIndividuales); }, kIdPagareInd);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(pagareGrupal); }, kIdPagareGrup);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(contratoIndividual); }, kIdContratoInd);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(contratoGrupal); }, kIdContratoGrup);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { documento(solicitudGrupal); }, kIdSolicitudGrup);
    LlenaGrid();
}

void dlgPrestamoGrid::Llenar() {
    const int sucursalID = SucursalElegida(sucursal->GetValue());
    const std::string sql = sqlf("select * from sprestamogrid(%i, %i, %i);", sucursalID,
                                 static_cast<int>(enteroDe(ejercicio->GetValue())),
                                 static_cast<int>(enteroDe(periodo->GetValue())));
    Trazar(sql);
    // Emptied before the read, so a failed query leaves no branches of the previous fill to be
    // matched with rows.
    sucursales.clear();
    if (!leeLista(sql)) return;
    reemplazaFilas(gResultado.rows());
    sucursales.assign(static_cast<size_t>(gResultado.rows()), 0);
    for (int i = 0; i < gResultado.rows(); ++i) {
        // Column 9 of the result is the branch. The grid ends at column 8 and does not show it, so
        // this vector is where deLaSesion finds it.
        sucursales[static_cast<size_t>(i)] = static_cast<int>(enteroDe(fromLatin1(gResultado.value(i, 9))));
        Fecha fecha(1900, 1, 1);
        fecha.FromText(gResultado.value(i, 3));
        double monto = 0;
        parseMoney(monto, gResultado.value(i, 7));
        // A date that prints as 00/00/0000 is shown as a blank. The values follow the column order
        // declared in the constructor.
        ponFila(i, {gResultado.value(i, 0), gResultado.value(i, 1), gResultado.value(i, 2),
                    fecha.texto() == "00/00/0000" ? std::string(" ") : fecha.texto(), gResultado.value(i, 4),
                    gResultado.value(i, 5), gResultado.value(i, 6), formatMoney(monto), gResultado.value(i, 8)});
    }
    gResultado.clear();
    for (int c : {1, 4, 8}) {
        // SetColAttr takes over the reference to the attribute, so each column gets its own object
        // and nothing is deleted here.
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetColAttr(c, attr);
    }
    for (int c : {0, 7}) {
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid->SetColAttr(c, attr);
    }
    grid->ForceRefresh();
}

bool dlgPrestamoGrid::elegido(PrestamoElegido& p) {
    if (!hayFila()) {
        muestraError(this, "Seleccione el registro");
        return false;
    }
    // This comes before the loan is read: ids repeat between branches, so the id of another
    // branch's row could bring up a different loan.
    if (!deLaSesion()) return false;
    p.prestamoID = enteroDe(grid->GetCellValue(fila, 0));
    p.noSolicitud = enteroDe(grid->GetCellValue(fila, 1));
    p.grupal = grid->GetCellValue(fila, 8).ToStdString() == "GRUPAL";
    // The grid has no group column, so the loan is read by its id to learn its group. A failed
    // read throws out of here and is caught in documento.
    Prestamo prestamo;
    prestamo.prestamoid = static_cast<int>(p.prestamoID);
    prestamo.Select();
    p.grupoID = prestamo.grupo;
    Trazar("Prestamo elegido ", p.prestamoID);
    return true;
}

// The try covers both the selection and the writer, so an ErrorZafre from either ends as a message
// and not outside the event handler.
void dlgPrestamoGrid::documento(wxString (*escribe)(const PrestamoElegido&)) {
    PrestamoElegido p;
    try {
        if (!elegido(p)) return;
        const wxString archivo = escribe(p);
        abreOAvisa(archivo);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}

void dlgPrestamoGrid::AbrirEditor(int posicion) {
    // posicion serves only as a guard; the id and the class come from fila, the selected row.
    if (posicion < 0 || !hayFila()) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    if (!deLaSesion()) return;
    abre(grid->GetCellValue(fila, 8).ToStdString() == "GRUPAL", static_cast<int>(enteroDe(grid->GetCellValue(fila, 0))));
}

void dlgPrestamoGrid::abre(bool grupal, int id) {
    if (grupal) {
        dlgPrestamoGrupal d(this, id);
        d.ShowModal();
    } else {
        dlgPrestamo d(this, id);
        d.ShowModal();
    }
}

bool dlgPrestamoGrid::deLaSesion() {
    // Callers check hayFila first, because a negative fila would pass this comparison and index
    // outside the vector. A row past the end of the vector gives branch 0.
    const int sucursal = fila < static_cast<int>(sucursales.size()) ? sucursales[static_cast<size_t>(fila)] : 0;
    return AbribleEnLaSesion(this, sucursal, L"El préstamo " + grid->GetCellValue(fila, 0));
}
