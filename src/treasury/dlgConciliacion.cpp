/*
 * Lists one account's bank movements for a branch, year, period and series, lets the user tick the
 * reconciled ones, and stores the marks. Llenar runs the query and fills the grid together with
 * three lists: the branch and the original mark of each row, and the rows for the PDF. Recalcula
 * works out the totals again from the ticks on screen. OnRegistrar compares those ticks with the
 * original marks to decide what to refuse and what to write, so the lists must keep the grid's row
 * order.
 */
#include "dlgConciliacion.h"

#include "Anchos.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Caches.h"
#include "CamposContables.h"
#include "Chequera.h"
#include "Imagenes.h"
#include "MoviBanco.h"
#include "RejillaReporte.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

namespace {

// Title and pixel width of a grid column; a width of 0 keeps the movement's id in the grid without
// showing it.
struct ColumnaConciliacion {
    const char* titulo;
    int ancho;
};
// The order matters: the code reads the id from column 0 and the amounts from columns 8 and 9 by
// number, and Llenar builds its texts in this same order.
const ColumnaConciliacion kColumnas[] = {{"", 0},   {"Sucursal", 100},     {"Fecha", 90},       {"Serie", 50},
                                         {"Tipo", 50}, {"No", 80},          {"Beneficiario", 300}, {"Referencia", 100},
                                         {"Debe", 100}, {"Haber", 100},      {"*", 20}};
constexpr int kNumColumnas = 11;

// Only the number 1 counts as ticked; any other number counts as clear.
bool marcada(const wxString& texto) { return enteroDe(texto) == 1; }

}  // namespace

dlgConciliacion::dlgConciliacion(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Conciliación de Cuenta de Banco"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm}, separadorBarra(),
                                 {kIdPdf, " PDF", "PDF", pdf_xpm}, separadorBarra(),
                                 {kIdRegistrar, " F10-Registrar", wxString::FromUTF8("Realizar el registro de la transacción"),
                                  guardar_xpm}}),
               0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer, 10, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
    marco.etiqueta("   Sucursal:");
    sucursal = CrearSelectorSucursal(marco.caja(), kIdCampo, -1);
    ponTexto(sucursal, fromLatin1(gNombreSucursal).Upper());
    marco.agrega(sucursal);
    ejercicio = marco.texto("  Ejercicio:", kIdCampo, 6, 5);
    periodo = marco.texto("  Periodo:", kIdCampo, 4, 3);
    marco.etiqueta("  Cuenta:");
    // The picker shows account numbers, and it is that text, not the checkbook's id, that goes
    // into the query.
    cuenta = CrearSelectorCache(marco.caja(), kIdCampo, -1, gMapChequeras,
                                [](const Chequera& c) { return fromLatin1(c.noCuenta); });
    marco.agrega(cuenta);
    serie = marco.texto("  Serie:", kIdCampo, 4, 3);
    serie->ChangeValue(fromLatin1(gSerieUsuario));

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1015, 500), wxWANTS_CHARS);
    grid->CreateGrid(20, kNumColumnas);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kNumColumnas; ++c) {
        grid->SetColLabelValue(c, kColumnas[c].titulo);
        grid->SetColSize(c, kColumnas[c].ancho);
    }
    // Only the mark is edited: typed amounts were never stored.
    for (int c = 0; c < kColMarca; ++c) {
        // SetColAttr takes over the reference it is given, so each column gets an attribute of its
        // own instead of sharing one.
        auto* soloLectura = new wxGridCellAttr;
        soloLectura->SetReadOnly();
        grid->SetColAttr(c, soloLectura);
    }
    auto* marca = new wxGridCellAttr;
    marca->SetEditor(new wxGridCellBoolEditor);
    marca->SetRenderer(new wxGridCellBoolRenderer);
    grid->SetColAttr(kColMarca, marca);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 2);

    auto* totales = new wxStaticBoxSizer(wxHORIZONTAL, this, " Totales ");
    wxWindow* caja = totales->GetStaticBox();
    // Adds a label and its field to the box and returns the field. Both are children of the static
    // box, not of the dialog, as wx advises for controls inside a wxStaticBoxSizer.
    auto total = [&](const char* etiqueta) {
        totales->Add(new wxStaticText(caja, wxID_ANY, etiqueta, wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* campo = new wxTextCtrl(caja, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
        campo->SetMaxLength(12);
        anchoParaCeros(campo, 13);
        campoFijo(campo);
        totales->Add(campo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        return campo;
    };
    totalInicial = total("Saldo Inicial ....");
    totalDepositos = total("Depositos ....");
    totalRetiros = total("Retiros ....");
    totalFinal = total("Saldo Final ....");
    sizer->Add(totales, 0, wxALL | wxEXPAND, 2);

    Bind(wxEVT_TOOL, &dlgConciliacion::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_MENU, &dlgConciliacion::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgConciliacion::OnRegistrar, this, kIdRegistrar);
    Bind(wxEVT_TOOL, &dlgConciliacion::OnPdf, this, kIdPdf);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaMovimientosBanco); }, kIdAyuda);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgConciliacion::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [](wxGridEvent&) { Trazar("Conciliar movimiento "); });
    grid->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) Trazar("return presionado");
        event.Skip();
    });
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}});
    teclasDialogo(this, false);

    // This load runs while the year and period fields are still blank. Today's values, set just
    // after it, take effect at the next refresh.
    Llenar();
    ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
    periodo->ChangeValue(wxString::Format("%i", Fecha::Today().mes()));
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    grid->SetFocus();
}

void dlgConciliacion::OnActualizar(wxCommandEvent&) { Llenar(true); }

// Reloads everything from the filter fields. A refusal by the server leaves an empty list and zero
// totals, and muestraRechazo decides only whether its message is shown.
void dlgConciliacion::Llenar(bool muestraRechazo) {
    Trazar("Llena Grid");
    impresion.clear();
    llegoConciliado.clear();
    sucursales.clear();
    // An open cell editor belongs to a row about to be deleted, so it is closed first.
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    saldoInicial = depositos = retiros = saldoFinal = 0;
    // The preset is the login branch upper-cased: it names that branch whatever the case of its
    // cached name.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    const std::string sql = sqlf("select * from smovibanco(%i,%i,%i,'%s','%s');", sucursalID,
                                 static_cast<int>(enteroDe(ejercicio->GetValue())),
                                 static_cast<int>(enteroDe(periodo->GetValue())), q(toLatin1(serie->GetValue())).c_str(),
                                 q(toLatin1(cuenta->GetValue())).c_str());
    wxString rechazo;
    try {
        ejecutar(sql);
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        rechazo = fromLatin1(e.what());
    }
    // Moved out of the global, so the loop works on a result that no other query can replace.
    Resultado r = std::move(gResultado);
    // Columns up to index 11 are read below, so a result with fewer than 12 columns is treated as
    // having no rows.
    const int filas = r.cols() >= 12 ? r.rows() : 0;
    if (filas > 0) grid->AppendRows(filas);
    for (int i = 0; i < filas; ++i) {
        // The opening balance comes from column 11 of the first row; with no rows it stays at 0.
        if (i == 0) saldoInicial = parseMoney(r.value(i, 11));
        Fecha fecha(1900, 1, 1);
        fecha.FromText(r.value(i, 2));
        const std::string textoFecha = blankZeroDate(fecha.texto());
        sucursales.push_back(static_cast<int>(std::strtol(r.value(i, 1).c_str(), nullptr, 10)));
        // A branch missing from the cache gets a blank name, but its id is still kept in
        // sucursales for the checks in OnRegistrar.
        auto s = gMapSucursales.find(sucursales.back());
        const double debe = parseMoney(r.value(i, 8)), haber = parseMoney(r.value(i, 9));
        const std::string textos[kNumColumnas] = {r.value(i, 0), s == gMapSucursales.end() ? std::string() : s->second.nombre,
                                                 textoFecha, r.value(i, 3), r.value(i, 4), r.value(i, 5), r.value(i, 6),
                                                 r.value(i, 7), formatMoney(debe), formatMoney(haber), r.value(i, 10)};
        for (int c = 0; c < kNumColumnas; ++c) grid->SetCellValue(i, c, fromLatin1(textos[c]));
        // The check box reads "1" ticked and an empty text clear.
        if (!marcada(fromLatin1(textos[kColMarca]))) grid->SetCellValue(i, kColMarca, wxString());
        const bool conciliado = marcada(fromLatin1(r.value(i, 10)));
        llegoConciliado.push_back(conciliado);
        // Only reconciled movements enter the totals. With an opening balance of 1000, a ticked
        // deposit of 300, a ticked withdrawal of 120 and an unticked deposit of 500, the final
        // balance is 1180.
        if (conciliado) {
            depositos += debe;
            retiros += haber;
        }
        // These nine texts follow the column order of OnPdf and carry the mark as it was loaded.
        // The id and the branch are left out.
        impresion.push_back({textoFecha, r.value(i, 3), r.value(i, 4), r.value(i, 5), r.value(i, 6), r.value(i, 7),
                             formatMoney(debe), formatMoney(haber), std::string(conciliado ? "*" : " ")});
    }
    ajustaAlContenido(grid);
    grid->ForceRefresh();
    saldoFinal = saldoInicial + depositos - retiros;
    totalInicial->ChangeValue(formatMoney(saldoInicial));
    totalDepositos->ChangeValue(formatMoney(depositos));
    totalRetiros->ChangeValue(formatMoney(retiros));
    totalFinal->ChangeValue(formatMoney(saldoFinal));
    // The totals go in as a last row, so the PDF ends with them; when nothing was listed it is the
    // only row.
    impresion.push_back({"", "", "", "", "", "Sumas", formatMoney(depositos), formatMoney(retiros), ""});
    // Shown last, so the cleared grid and totals are already in place behind the message.
    if (muestraRechazo && !rechazo.empty()) muestraError(this, rechazo);
}

// Adds up the ticked rows as the grid shows them now, starting from the opening balance of the
// last load. It changes only the total fields, while the members depositos and retiros keep the
// loaded sums.
void dlgConciliacion::Recalcula() {
    double deposito = 0, retiro = 0;
    for (int i = 0; i < grid->GetNumberRows(); ++i) {
        if (!marcada(grid->GetCellValue(i, kColMarca))) continue;
        deposito += parseMoney(toLatin1(grid->GetCellValue(i, 8)));
        retiro += parseMoney(toLatin1(grid->GetCellValue(i, 9)));
    }
    totalDepositos->ChangeValue(formatMoney(deposito));
    totalRetiros->ChangeValue(formatMoney(retiro));
    totalFinal->ChangeValue(formatMoney(saldoInicial + deposito - retiro));
}

void dlgConciliacion::OnCeldaClick(wxGridEvent& event) {
    Recalcula();
    // Without Skip the grid would not get the click, and the cell would be neither selected nor
    // edited.
    event.Skip();
}

// Works in three steps: it refuses an empty list, refuses changes to other branches' movements,
// and only then asks and writes. Nothing is sent to the server before the question is answered.
void dlgConciliacion::OnRegistrar(wxCommandEvent&) {
    Trazar("Registrar lo conciliado");
    // A tick still in the cell editor counts.
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
    // Nothing listed is nothing to register: said before the question, not "Registro Exitoso".
    bool hayMovimientos = false;
    // A row counts as a movement when its hidden id is 1 or more; the search stops at the first
    // one found.
    for (int i = 0; i < grid->GetNumberRows() && !hayMovimientos; ++i) hayMovimientos = enteroDe(grid->GetCellValue(i, 0)) >= 1;
    if (!hayMovimientos) {
        muestraError(this, wxString::FromUTF8("No hay movimientos que conciliar: elija la cuenta y el periodo y actualice (F2)"));
        return;
    }
    // A mark changed on another branch's movement is refused before the question: its id names
    // another movement in this session's books.
    const auto ticked = [this](int i) { return marcada(grid->GetCellValue(i, kColMarca)); };
    // The mark the row had when it was loaded. An index beyond the list counts as unticked, which
    // also keeps the access in range.
    const auto antes = [this](int i) {
        return static_cast<size_t>(i) < llegoConciliado.size() && llegoConciliado[static_cast<size_t>(i)];
    };
    // A row with no recorded branch counts as foreign, so a change to it is refused rather than
    // written.
    const auto deLaSesion = [this](int i) {
        return static_cast<size_t>(i) < sucursales.size() && EsSucursalDeSesion(sucursales[static_cast<size_t>(i)]);
    };
    for (int i = 0; i < grid->GetNumberRows(); ++i) {
        // Passes over rows without an id, rows whose mark is unchanged and rows of the session's
        // own branch. A foreign row that came ticked and still is does not block the registration.
        if (enteroDe(grid->GetCellValue(i, 0)) < 1 || ticked(i) == antes(i) || deLaSesion(i)) continue;
        const int rama = static_cast<size_t>(i) < sucursales.size() ? sucursales[static_cast<size_t>(i)] : 0;
        // The result is not used: the return follows in either case, so one such row stops the
        // whole registration and the ticks stay on screen.
        AbribleEnLaSesion(this, rama, "El movimiento " + grid->GetCellValue(i, 0));
        return;
    }
    if (!preguntaSi(this, "Registrar ?")) return;
    Trazar("Registrando la conciliacion");
    try {
        for (int i = 0; i < grid->GetNumberRows(); ++i) {
            const long id = enteroDe(grid->GetCellValue(i, 0));
            // Another branch's rows are left as they came (a changed one was refused above).
            if (id < 1 || !deLaSesion(i) || (!ticked(i) && !antes(i))) continue;
            Trazar("conciliando ", id);
            MoviBanco::SetConciliado(id, ticked(i) ? 1 : 0);
        }
    } catch (const ErrorZafre& e) {
        // The first failure ends the loop, so the remaining rows are not sent and the success
        // notice is not reached.
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
}

// Exports the rows that Llenar prepared. Titles, widths and alignments have nine entries each and
// must match the nine texts of each row in impresion, so a new column has to be added in all four
// places.
void dlgConciliacion::OnPdf(wxCommandEvent&) {
    ExportarPdf("conciliacion.pdf", wxString::FromUTF8("Conciliación de la Cuenta"),
                {"Fecha", "Serie", "Tipo", "No", "Beneficiario", "Referencia", "Deposito", "Retiro", "*"},
                {15, 10, 10, 20, 60, 28, 25, 25, 5}, {Alineacion::Izquierda, Alineacion::Izquierda,
                                                      Alineacion::Izquierda, Alineacion::Izquierda,
                                                      Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha,
                                                      Alineacion::Derecha, Alineacion::Centro}, impresion);
}
