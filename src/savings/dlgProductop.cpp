/*
 * Edits one product on two pages, general data and accounting accounts, working on a copy of the
 * record rather than on the entry in gMapProductop. The constructor builds the controls and, for
 * an existing product, ModeloAControles fills them. Choosing a classification or a "Rendimiento"
 * product changes the record at once, while the other fields are read by ControlesAModelo, which
 * has to run before Escribir stores the record and refreshes the cache. The eight accounts share
 * one index across their lists, control ids, members and setters.
 */
#include "dlgProductop.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Imagenes.h"
#include "SelectorReporte.h"
#include "dlgBusquedaCuenta.h"

namespace {

// Stands in the list for an empty `rendimiento`; it is translated both when loading and when
// choosing.
const wxString kNoAplica = "<NO APLICA>";

// The account members in the order of the account lists and their search tools.
std::string Productop::* const kMiembrosCuenta[dlgProductop::kCuentas] = {
    &Productop::ctaPasivo,      &Productop::ctaISR,           &Productop::ctaIDE,          &Productop::ctaIntPagado,
    &Productop::ctaOrdenDeudor, &Productop::ctaOrdenAcreedor, &Productop::ctaIntDevengado, &Productop::ctaIntDevNoPagado,
};
// Same order as kMiembrosCuenta: entry i of both tables must name the same account, or a value
// shown from one account would be saved into another.
void (Productop::* const kSettersCuenta[dlgProductop::kCuentas])(const std::string&) = {
    &Productop::SetCtaPasivo,      &Productop::SetCtaISR,           &Productop::SetCtaIDE,
    &Productop::SetCtaIntPagado,   &Productop::SetCtaOrdenDeudor,   &Productop::SetCtaOrdenAcreedor,
    &Productop::SetCtaIntDevengado, &Productop::SetCtaIntDevNoPagado,
};

// The key comes first and a blank follows it, so that antesDelBlanco can get the key back from the
// chosen text: "AH1 AHORRO" gives "AH1".
wxString textoProducto(const Productop& p) { return fromLatin1(p.clave + " " + p.descripcion); }

// A list's text up to its first blank (all of it when there is none).
std::string antesDelBlanco(const wxString& texto) { return toLatin1(texto.BeforeFirst(' ')); }

}  // namespace

// Accepts -1, which means a new product, or a position in the cache. With three products, 0 to 2
// are valid and 3 is not. The sign is tested before the cast, which would turn a negative number
// into a huge one.
bool dlgProductop::posicionValida(int iRecord) {
    return iRecord == -1 || (iRecord >= 0 && static_cast<size_t>(iRecord) < gMapProductop.size());
}

dlgProductop::dlgProductop(wxWindow* parent, int iRecord)
    : DialogoEditor(parent, {"Productos", kIdGuardar, kIdAyuda, kAyudaProductos}) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 0, wxEXPAND, 0);

    // Generales.
    auto* generales = new wxPanel(libro);
    auto* sizerGenerales = new wxBoxSizer(wxVERTICAL);
    generales->SetSizer(sizerGenerales);
    MarcoCampos g(generales, sizerGenerales, 2);
    clave = g.texto("Producto:", kIdTexto, 5, static_cast<int>(Productop::kClave));
    clasificacion = g.lista(L"Clasificación:", kIdClasificacion, -1);
    // The list is filled from the map, and OnClasificacion finds the chosen entry by its position
    // in that map; sorting or adding entries on one side only would select the wrong
    // classification.
    llenaSelector(clasificacion, gMapClasificacionesProducto,
                  [](const ClasificacionProducto& c) { return fromLatin1(c.descripcion); });
    descripcion = g.texto(L"Descripción:", kIdTexto, 41, static_cast<int>(Productop::kDescripcion));
    tasaInteres = g.numero(L"Tasa Interés:", kIdTexto, 11, 10, Numero::Importe, 0);
    plazoInicial = g.numero("Plazo Inicial:", kIdTexto, 11, 10, Numero::Entero, 0);
    plazoFinal = g.numero("Plazo Final:", kIdTexto, 11, 10, Numero::Entero, 0);
    plazoDefault = g.numero("Plazo Default:", kIdTexto, 11, 10, Numero::Entero, 0);
    montoInicial = g.numero("Monto Inicial:", kIdTexto, 16, 15, Numero::Importe);
    montoFinal = g.numero("Monto Final:", kIdTexto, 16, 15, Numero::Importe);
    rendimiento = g.lista("Rendimiento:", kIdRendimiento, 350);
    rendimiento->Append(kNoAplica);
    for (const auto& par : gMapProductop) rendimiento->Append(textoProducto(par.second));
    aceptaDepositos = new wxCheckBox(g.caja(), kIdAceptaDepositos, L"Acepta Depósitos");
    aceptaRetiros = new wxCheckBox(g.caja(), kIdAceptaRetiros, "Acepta Retiros");
    manejaSaldo = new wxCheckBox(g.caja(), kIdManejaSaldo, "Maneja Saldo");
    retiroRendimientoMensual = new wxCheckBox(g.caja(), kIdRetiroRendimiento, "Retiro Rendimiento Mensual");
    for (wxCheckBox* c : {aceptaDepositos, aceptaRetiros, manejaSaldo, retiroRendimientoMensual}) g.agrega(c);
    libro->AddPage(generales, "Generales", true);

    // Parámetros: each account list with its search tool, and the flags that go with them.
    auto* parametros = new wxPanel(libro);
    auto* sizerParametros = new wxBoxSizer(wxVERTICAL);
    parametros->SetSizer(sizerParametros);
    MarcoCampos p(parametros, sizerParametros, 3);
    // One set of texts serves all eight lists. Trailing blanks are trimmed from the number so that
    // a single blank parts it from the name, which is cut to 40 characters.
    wxArrayString textosCuenta;
    for (const auto& par : gMapCatalogo)
        textosCuenta.Add(fromLatin1(trimRightCopy(par.second.cuenta) + " " + par.second.nombre.substr(0, 40)));
    // The rows in screen order, which is not the index order: after "Cuenta Int. Pagado:" (3) come
    // 6 and 7, and the order accounts 4 and 5 are last. `lista` keeps each row tied to its own
    // account wherever it is displayed.
    const struct {
        const wchar_t* etiqueta;   // null: an empty row
        int lista;                 // index of `cuentas`
    } filas[] = {{nullptr, 0},
                 {L"Cuenta Pasivo:", 0},
                 {L"Cuenta ISR:", 1},
                 {L"Cuenta IDE:", 2},
                 {nullptr, 0},
                 {L"Cuenta Int. Pagado:", 3},
                 {L"Cuenta Int. Devengado:", 6},
                 {L"Int. Dev. No Pagado:", 7},
                 {nullptr, 0},
                 {L"Cuenta Orden Deudor:", 4},
                 {L"Cuenta Orden Acredor:", 5}};
    aplicaISR = aplicaIDE = manejaCuentaOrden = nullptr;
    for (const auto& f : filas) {
        if (!f.etiqueta) {
            p.filaVacia();
            continue;
        }
        p.etiqueta(f.etiqueta);
        auto* celda = new wxFlexGridSizer(1, 3, 0, 0);
        // List and search tool ids are both a base plus the account index, so the ids from each
        // base must stay consecutive for kCuentas values.
        cuentas[f.lista] = CrearLista(p.caja(), kIdCtaPasivo + f.lista, 200, textosCuenta);
        celda->Add(cuentas[f.lista], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        celda->Add(CrearBarra(p.caja(), {{kIdBuscarPasivo + f.lista, wxString(), "Buscar", buscar_xpm}}), 0,
                   wxALIGN_CENTER_VERTICAL, 0);
        p.agrega(celda);
        // The frame has three columns, so a row without a check box still needs something in its
        // third cell; otherwise the next label would slide into it.
        wxCheckBox* tercera = nullptr;
        if (f.lista == 1) tercera = aplicaISR = new wxCheckBox(p.caja(), kIdAplicaISR, "Aplica ISR");
        if (f.lista == 2) tercera = aplicaIDE = new wxCheckBox(p.caja(), kIdAplicaIDE, "Aplica IDE");
        if (f.lista == 4)
            tercera = manejaCuentaOrden = new wxCheckBox(p.caja(), kIdManejaCuentaOrden, "Maneja Cuenta Orden");
        if (tercera)
            p.agrega(tercera);
        else
            p.vacio();
        // One handler serves the eight tools and tells them apart by the event's id.
        Bind(wxEVT_TOOL, &dlgProductop::OnBuscarCuenta, this, kIdBuscarPasivo + f.lista);
    }
    libro->AddPage(parametros, L"Parámetros", false);

    Bind(wxEVT_COMBOBOX, &dlgProductop::OnClasificacion, this, kIdClasificacion);
    Bind(wxEVT_COMBOBOX, &dlgProductop::OnRendimiento, this, kIdRendimiento);
    // F3 carries the id of the first search tool, so it always searches for the liability account,
    // whichever list has the focus.
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}, {WXK_F3, kIdBuscarPasivo}});
    termina(nullptr);
    SetMinSize(GetSize());

    if (iRecord == -1) {
        producto.Clear();
    } else {
        auto it = enPosicion(gMapProductop, iRecord);
        if (it == gMapProductop.end()) {
            // A position the cache no longer has: the save refuses it rather than make a new product.
            fueraDeRango_ = true;
        } else {
            producto = it->second;
            Trazar("Cuenta " + producto.clave);
            ModeloAControles();
        }
    }
    clave->SetFocus();
}

// Fills the controls from the record. ChangeValue is used for the text fields because, unlike
// SetValue, it sends no text event. SetText on the lists writes the visible text without needing a
// matching entry.
void dlgProductop::ModeloAControles() {
    if (producto.rendimiento.empty()) {
        rendimiento->SetText(kNoAplica);
    } else {
        auto r = gMapProductop.find(producto.rendimiento);
        // A key the cache does not have shows as blank, but the record keeps it: `rendimiento`
        // changes only when the user picks an entry.
        rendimiento->SetText(r == gMapProductop.end() ? wxString() : textoProducto(r->second));
    }
    // The stored number, which need not be one of the list's entries (number and name).
    for (int i = 0; i < kCuentas; ++i) cuentas[i]->SetText(fromLatin1(producto.*kMiembrosCuenta[i]));
    // An unknown classification also shows as blank, and the record's value stays until another is
    // chosen.
    auto c = gMapClasificacionesProducto.find(static_cast<int>(producto.clasificacion));
    clasificacion->SetText(c == gMapClasificacionesProducto.end() ? wxString() : fromLatin1(c->second.descripcion));
    clave->ChangeValue(fromLatin1(producto.clave));
    // The update names the product by its key: an existing product keeps it.
    clave->SetEditable(false);
    campoCalculado(clave);
    descripcion->ChangeValue(fromLatin1(producto.descripcion));
    manejaSaldo->SetValue(producto.manejaSaldo);
    aceptaDepositos->SetValue(producto.aceptaDepositos);
    aceptaRetiros->SetValue(producto.aceptaRetiros);
    aplicaIDE->SetValue(producto.aplicaIDE);
    aplicaISR->SetValue(producto.aplicaISR);
    manejaCuentaOrden->SetValue(producto.manejaCuentaOrden);
    retiroRendimientoMensual->SetValue(producto.retiroRendimientoMensual);
    tasaInteres->ChangeValue(fromLatin1(formatMoney(producto.tasaInteres)));
    montoInicial->ChangeValue(fromLatin1(formatMoney(producto.montoInicial)));
    montoFinal->ChangeValue(fromLatin1(formatMoney(producto.montoFinal)));
    plazoInicial->ChangeValue(wxString::Format("%li", static_cast<long>(producto.plazoInicial)));
    plazoFinal->ChangeValue(wxString::Format("%li", static_cast<long>(producto.plazoFinal)));
    plazoDefault->ChangeValue(wxString::Format("%li", static_cast<long>(producto.plazoDefault)));
}

// Turns the position chosen in the list into the key of the map entry at that position and stores
// the key. A position with no entry leaves the record as it was.
void dlgProductop::OnClasificacion(wxCommandEvent& event) {
    const int n = event.GetSelection();
    auto it = enPosicion(gMapClasificacionesProducto, n);
    if (it == gMapClasificacionesProducto.end()) return;
    Trazar("", n);
    Trazar(toLatin1(clasificacion->GetString(static_cast<unsigned>(n))));
    Trazar("ClasificacionProducto ", it->first);
    producto.Asigna(producto.clasificacion, static_cast<long>(it->first));
}

void dlgProductop::OnRendimiento(wxCommandEvent&) {
    const wxString texto = rendimiento->GetValue();
    // The "does not apply" entry has to be tested first, since it contains a blank itself: cut at
    // that blank it would be stored as "<NO" instead of an empty key.
    producto.SetRendimiento(texto == kNoAplica ? std::string() : antesDelBlanco(texto));
}

void dlgProductop::OnBuscarCuenta(wxCommandEvent& event) {
    // The distance from the first search id is the account index: kIdBuscarPasivo + 3 gives 3, the
    // interest paid account.
    const int i = event.GetId() - kIdBuscarPasivo;
    if (i < 0 || i >= kCuentas) return;
    // The search answers through gCuentaContable: emptied first, so that a search closed without
    // a choice brings back no account of an earlier search.
    gCuentaContable.clear();
    {
        dlgBusquedaCuenta busqueda(this);
        busqueda.ShowModal();
    }
    // Only the list's text changes here; the account reaches the record when ControlesAModelo
    // reads the list. Without a choice the previous text remains.
    if (!gCuentaContable.empty()) cuentas[i]->SetText(gCuentaContable);
}

// Copies the controls into the record, refusing first if the position opened was not in the cache,
// so nothing is copied in that case. Classification and `rendimiento` are absent because their
// handlers have already set them.
void dlgProductop::ControlesAModelo() {
    if (fueraDeRango_) throw ErrorZafre("El producto ya no existe: cierre y actualice la lista de productos");
    Trazar("", gNumProductop);
    producto.SetClave(textoMayusculasLatin1(clave));
    producto.SetDescripcion(textoMayusculasLatin1(descripcion));
    producto.Asigna(producto.manejaSaldo, manejaSaldo->GetValue());
    producto.Asigna(producto.aceptaDepositos, aceptaDepositos->GetValue());
    producto.Asigna(producto.aceptaRetiros, aceptaRetiros->GetValue());
    producto.Asigna(producto.aplicaIDE, aplicaIDE->GetValue());
    producto.Asigna(producto.aplicaISR, aplicaISR->GetValue());
    producto.Asigna(producto.manejaCuentaOrden, manejaCuentaOrden->GetValue());
    producto.Asigna(producto.tasaInteres, parseMoney(toLatin1(tasaInteres->GetValue())));
    producto.Asigna(producto.plazoInicial, static_cast<int>(enteroDe(plazoInicial->GetValue())));
    producto.Asigna(producto.plazoFinal, static_cast<int>(enteroDe(plazoFinal->GetValue())));
    producto.Asigna(producto.montoInicial, parseMoney(toLatin1(montoInicial->GetValue())));
    producto.Asigna(producto.montoFinal, parseMoney(toLatin1(montoFinal->GetValue())));
    producto.Asigna(producto.plazoDefault, static_cast<int>(enteroDe(plazoDefault->GetValue())));
    producto.Asigna(producto.retiroRendimientoMensual, retiroRendimientoMensual->GetValue());
    // The accounts in the record's writing order.
    for (int i : {0, 1, 2, 3, 6, 7, 4, 5}) (producto.*kSettersCuenta[i])(antesDelBlanco(cuentas[i]->GetValue()));
}

// Writes to the database before touching the cache, so that an exception from AddNew or Update
// leaves gMapProductop and its count as they were.
void dlgProductop::Escribir() {
    if (producto.isNew) {
        producto.AddNew();
        gMapProductop.emplace(producto.clave, producto);
        ++gNumProductop;
    } else {
        producto.Update();
        // emplace does not replace an existing key, so the old copy has to be erased first or the
        // lists would go on showing the former values. One entry leaves and one enters, which is
        // why gNumProductop is not changed here.
        gMapProductop.erase(producto.clave);
        gMapProductop.emplace(producto.clave, producto);
    }
}
