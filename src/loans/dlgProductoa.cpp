/*
 * Edits one loan product in a dialog of two pages, general terms and accounting accounts. The
 * constructor builds both pages, then either starts an empty record or copies the product at the
 * given position of the cache and shows it. From then on producto is the working copy: a pick in a
 * list of the general page writes to it at once, while texts, numbers, check boxes and accounts
 * reach it only through ControlesAModelo. Validar and Escribir look at producto and not at the
 * controls, so ControlesAModelo has to run before them. Escribir sends the record to the server
 * and then brings the cache into line.
 */
#include "dlgProductoa.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Imagenes.h"
#include "SelectorCache.h"
#include "dlgBusquedaCuenta.h"

namespace {

// The formatted amount is read as UTF-8, unlike the record's texts, which pass through fromLatin1
// and toLatin1.
wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }
double monto(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }
int entero(const wxTextCtrl* campo) { return static_cast<int>(enteroDe(campo->GetValue())); }

// This and textoDescripcion give the text of a list entry. The same function builds the list and,
// in ModeloAControles, turns the stored id into text, so the value shown matches its entry.
wxString textoFormula(const Formula& f) { return fromLatin1(f.nombre); }
template <class E>
wxString textoDescripcion(const E& e) { return fromLatin1(e.descripcion); }

// The 22 accounts in the order of the page: label and record position. The labels of the right
// column begin with six blanks.
struct CuentaPagina {
    const wchar_t* etiqueta;
    // Index of the account in the record, 0 to 21. It selects the combo in cuentas, the setter in
    // kSetters and the value of producto.cuenta(), and is added to kIdCuenta and kIdBuscarCuenta
    // to form the control ids.
    int posicion;
};
// Each position from 0 to 21 must appear exactly once, because loading and saving walk all of
// cuentas and a position left out would have no combo. Page order and record order differ: the
// eighth entry, "Gastos Reserva:", has position 15, so its combo is cuentas[15] and it is saved by
// kSetters[15], SetCtaGastosReserva.
constexpr CuentaPagina kCuentasPagina[Productoa::kCuentas] = {
    {L"Activo Vigente:", 0},           {L"      Activo Vencida:", 1},
    {L"Nor. Dev. Vig.:", 2},           {L"      Nor. Dev. Ven.:", 3},
    {L"Mora. Dev. Vig.:", 4},          {L"      Mora. Dev. Ven.:", 5},
    {L"Activo Reserva:", 6},           {L"      Gastos Reserva:", 15},
    {L"Pasivo IVA:", 7},               {L"      Pasivo IDE:", 8},
    {L"Interés Normal:", 9},           {L"      Interés Moratorio:", 10},
    {L"Int. Nor. No Cob. Vig.:", 11},  {L"      Int. Mor. No Cob. Vig.:", 12},
    {L"Int. Nor. No Cob. Ven.:", 13},  {L"      Int. Mor. No Cob. Ven.:", 14},
    {L"Int. Nor. Bon.:", 17},          {L"      Int. Mor. Bon.:", 18},
    {L"Orden Deudor Normal:", 16},     {L"      Orden Deudor Mora.:", 21},
    {L"Orden Acredor Normal:", 19},    {L"      Orden Acredor Mora.:", 20},
};

// The setters of the accounts, in record order.
using SetterCuenta = void (Productoa::*)(const std::string&);
// The order must agree with Productoa::cuenta(k): ModeloAControles loads combo k from cuenta(k)
// and ControlesAModelo saves it through kSetters[k]. Two entries swapped here would exchange two
// accounts on every save.
constexpr SetterCuenta kSetters[Productoa::kCuentas] = {
    &Productoa::SetCtaActivoVigente,    &Productoa::SetCtaActivoVencida,      &Productoa::SetCtaNorDevVig,
    &Productoa::SetCtaNorDevVen,        &Productoa::SetCtaMoraDevVig,         &Productoa::SetCtaMoraDevVen,
    &Productoa::SetCtaActivoReserva,    &Productoa::SetCtaPasivoIVA,          &Productoa::SetCtaPasivoIDE,
    &Productoa::SetCtaInteresNormal,    &Productoa::SetCtaInteresMoratorio,   &Productoa::SetCtaIntNorNoCobVig,
    &Productoa::SetCtaIntMorNoCobVig,   &Productoa::SetCtaIntNorNoCobVen,     &Productoa::SetCtaIntMorNoCobVen,
    &Productoa::SetCtaGastosReserva,    &Productoa::SetCtaOrdenDeudorNormal,  &Productoa::SetCtaIntNorBon,
    &Productoa::SetCtaIntMorBon,        &Productoa::SetCtaOrdenAcreedorNormal, &Productoa::SetCtaOrdenAcreedorMora,
    &Productoa::SetCtaOrdenDeudorMora,
};

// A selector with its label in the frame.
template <class M, class F>
wxOwnerDrawnComboBox* selector(MarcoCampos& marco, const wxString& etiqueta, int id, int ancho, const M& mapa, F texto) {
    marco.etiqueta(etiqueta);
    // The list takes its entries from the cache in the cache's order, which the handlers in
    // construyeGenerales count on when they find an entry by its position.
    auto* combo = CrearSelectorCache(marco.caja(), id, ancho, mapa, texto);
    marco.agrega(combo);
    return combo;
}

wxCheckBox* casilla(MarcoCampos& marco, int id, const wxString& texto) {
    auto* c = new wxCheckBox(marco.caja(), id, texto);
    marco.agrega(c);
    return c;
}

// The account text of a selector: up to its first blank.
std::string cuentaDe(const wxOwnerDrawnComboBox* combo) {
    // "1101 Caja" gives "1101". A text without a blank comes back whole, so a bare account number
    // loaded from the record survives the round trip, and an empty combo gives an empty account.
    return toLatin1(combo->GetValue().BeforeFirst(' '));
}

}  // namespace

// posicion counts entries of gMapProductoa in the map's order. Both pages must be built before the
// record is loaded, since ModeloAControles writes to the controls of both.
dlgProductoa::dlgProductoa(wxWindow* parent, int posicion)
    : DialogoEditor(parent, {L"Productos de Préstamo", kIdGuardar, kIdAyuda, kAyudaProductosPrestamo}) {
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    auto* libro = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    cuerpo()->Add(libro, 0, wxEXPAND, 0);
    auto* generales = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pagCuentas = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    libro->AddPage(generales, "Generales", true);
    libro->AddPage(pagCuentas, "Cuentas");
    construyeGenerales(generales);
    construyeCuentas(pagCuentas);
    // clave is created by construyeGenerales, so this call cannot move above it.
    termina(clave);

    auto it = enPosicion(gMapProductoa, posicion);
    if (it == gMapProductoa.end()) {
        // -1, or a row past the cache: a new product.
        producto = Productoa();
        // Leaving before ModeloAControles also skips its campoCalculado(clave): the key of a new
        // product has to be typed in.
        return;
    }
    // A copy, so picks and edits leave the cached product as it was until Escribir replaces it;
    // closing without saving needs no undo.
    producto = it->second;
    Trazar(producto.clave);
    ModeloAControles();
}

dlgProductoa::~dlgProductoa() = default;

// Creates the fields in the order they are laid out and then connects the lists to the record.
// Keyboard navigation follows the creation order as well, so moving a line moves the field in
// both.
void dlgProductoa::construyeGenerales(wxWindow* pagina) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    pagina->SetSizer(sizer);
    MarcoCampos marco(pagina, sizer, 4);
    marco.filaVacia();
    clasificacion = selector(marco, L"Clasificación:", kIdClasificacion, 200, gMapClasificacionesCredito,
                             textoDescripcion<ClasificacionCredito>);
    marco.vacio(2);
    clave = marco.texto("Producto:", kIdTexto, 5, static_cast<int>(Productoa::kClave));
    descripcion = marco.texto(L"Descripción:", kIdTexto, 41, static_cast<int>(Productoa::kDescripcion));
    marco.filaVacia();
    finalidad = selector(marco, "Finalidad:", kIdFinalidad, 200, gMapFinalidades, textoDescripcion<Finalidad>);
    reciprocidad = selector(marco, "    Cuenta Reciprocidad:", kIdReciprocidad, 300, gMapProductop,
                            textoDescripcion<Productop>);
    tipoTabla = selector(marco, "Tipo Tabla Amort.:", kIdTipoTabla, 300, gMapTiposTablaAmortizacion,
                         textoDescripcion<TipoTablaAmortizacion>);
    gastoCobranza = selector(marco, "    Gasto de Cobranza:", kIdGastoCobranza, 200, gMapFormulas, textoFormula);
    moratorio = selector(marco, "Moratorio:", kIdMoratorio, 200, gMapFormulas, textoFormula);
    interes = selector(marco, L"    Interés:", kIdInteres, 200, gMapFormulas, textoFormula);
    seguro = selector(marco, "Seguro:", kIdSeguro, 200, gMapFormulas, textoFormula);
    // The number fields and the two text fields share kIdTexto, as no handler here needs to tell
    // them apart; ControlesAModelo reads them through their pointers.
    porcentajeSeguro = marco.numero("    % Seguro:", kIdTexto, 11, 10, Numero::Importe, 0);
    tasaNormal = marco.numero("Tasa Normal:", kIdTexto, 11, 10, Numero::Importe, 0);
    tasaMoratoria = marco.numero("Tasa Moratorio:", kIdTexto, 11, 10, Numero::Importe, 0);
    tantos = marco.numero("Tantos:", kIdTexto, 11, 10, Numero::Entero, 0);
    diasTraspaso = marco.numero(L"Días Traspaso:", kIdTexto, 10, 10, Numero::Entero, 0);
    montoInicial = marco.numero("Monto Inicial:", kIdTexto, 15, 14, Numero::Importe);
    montoFinal = marco.numero("Monto Final:", kIdTexto, 15, 14, Numero::Importe);
    plazoMaximo = marco.numero(L"Plazo Máximo:", kIdTexto, 11, 10, Numero::Entero, 0);
    noAvales = marco.numero("No. Avales:", kIdTexto, 11, 10, Numero::Entero, 0);
    aplicaIVA = casilla(marco, kIdAplicaIVA, "Aplica IVA:");
    aplicaIDE = casilla(marco, kIdAplicaIDE, "Aplica IDE:");
    aplicaSeguro = casilla(marco, kIdAplicaSeguro, "Aplica Seguro:");
    cobCompleta = casilla(marco, kIdCobCompleta, L"Cob. Amortización Completa:");
    activo = casilla(marco, kIdActivo, "Activo:");
    marco.vacio(3);

    // A pick writes its entry's id (or, for the reciprocity product, its key) into the record at
    // once; the entry is found by its position, the list being the cache in its order.
    auto alElegir = [this](int id, auto& mapa, auto asigna) {
        // The combo's event travels up to the dialog, and the id picks out the list it came from.
        // mapa is captured by reference, which works because the maps passed are global caches
        // that outlive this function; asigna is a local and must be copied.
        Bind(wxEVT_COMBOBOX, [this, &mapa, asigna](wxCommandEvent& ev) {
            Trazar("", ev.GetSelection());
            auto it = entradaElegida(mapa, ev.GetSelection());
            // A selection that matches no entry writes nothing, and the record keeps its previous
            // value.
            if (it == mapa.end()) return;
            asigna(it->first);
        }, id);
    };
    // Makes the writer for one int field of the record. The pointer to member lets one lambda
    // serve the seven lists whose key is an int.
    auto asignaId = [this](int Productoa::*miembro, const char* nombre) {
        return [this, miembro, nombre](int id) {
            Trazar(nombre, id);
            producto.Asigna(producto.*miembro, id);
        };
    };
    alElegir(kIdClasificacion, gMapClasificacionesCredito, asignaId(&Productoa::clasificacion, "Clasificacion "));
    alElegir(kIdFinalidad, gMapFinalidades, asignaId(&Productoa::finalidad, "Finalidad "));
    alElegir(kIdTipoTabla, gMapTiposTablaAmortizacion, asignaId(&Productoa::tipoTablaAmortizacion, "Tipo Tabla "));
    // Four lists are filled from gMapFormulas. Only the control id separates them, so each id must
    // stay paired with its own formula field.
    alElegir(kIdGastoCobranza, gMapFormulas, asignaId(&Productoa::formulaGastoCobranza, "Gasto Cobranza "));
    alElegir(kIdMoratorio, gMapFormulas, asignaId(&Productoa::formulaMoratorio, "Moratorio "));
    alElegir(kIdInteres, gMapFormulas, asignaId(&Productoa::formulaInteres, "Interes "));
    alElegir(kIdSeguro, gMapFormulas, asignaId(&Productoa::formulaSeguro, "Seguro "));
    // The key of this cache is a string, so asignaId does not fit and the list gets a writer of
    // its own.
    alElegir(kIdReciprocidad, gMapProductop, [this](const std::string& clave) {
        Trazar("Reciprocidad " + clave);
        producto.SetCuentaReciprocidad(clave);
    });
}

// Adds label, list and search button for each account. The loop follows the page, but every combo
// is stored under its record position, which lets the load and save loops ignore the layout.
void dlgProductoa::construyeCuentas(wxWindow* pagina) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    pagina->SetSizer(sizer);
    MarcoCampos marco(pagina, sizer, 4);
    marco.filaVacia();
    for (int k = 0; k < Productoa::kCuentas; ++k) {
        const CuentaPagina& c = kCuentasPagina[k];
        // The first four accounts of the page separate number and name with one blank, the
        // others with three.
        const wxString separador = k < 4 ? " " : "   ";
        marco.etiqueta(c.etiqueta);
        auto* fila = new wxBoxSizer(wxHORIZONTAL);
        // An entry reads as account, separator and at most 40 characters of the name. Whichever
        // separator is used, cuentaDe recovers the account by cutting at the first blank.
        auto* combo = CrearSelectorCache(marco.caja(), kIdCuenta + c.posicion, 200, gMapCatalogo,
                                         [&separador](const Catalogo& cuenta) {
                                             return fromLatin1(trimRightCopy(cuenta.cuenta)) + separador +
                                                    fromLatin1(cuenta.nombre.substr(0, 40));
                                         });
        fila->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        // Both id bases need 22 consecutive free ids, one per record position: "Gastos Reserva:"
        // uses kIdCuenta + 15 and kIdBuscarCuenta + 15.
        const int idBuscar = kIdBuscarCuenta + c.posicion;
        fila->Add(CrearBarra(marco.caja(), {{idBuscar, wxString(), "Buscar", wxBitmap(buscar_xpm)}}), 0, 0, 0);
        marco.agrega(fila);
        cuentas[static_cast<size_t>(c.posicion)] = combo;
        const int posicionCuenta = c.posicion;
        // The position is captured by value because the handler runs long after the loop has
        // ended.
        Bind(wxEVT_TOOL, [this, posicionCuenta](wxCommandEvent&) { OnBuscarCuenta(posicionCuenta); }, idBuscar);
    }
}

void dlgProductoa::OnBuscarCuenta(int posicion) {
    // The search says nothing of how it closed: its result is emptied while it is open, so an
    // empty result after it means no pick; the previous result is then put back for the others.
    const wxString anterior = gCuentaContable;
    gCuentaContable.clear();
    {
        dlgBusquedaCuenta busqueda(this);
        busqueda.ShowModal();
    }
    if (gCuentaContable.empty()) {
        gCuentaContable = anterior;
        return;
    }
    // The pick changes only the combo here; the record receives it in ControlesAModelo.
    // gCuentaContable keeps the new account, since the earlier value is put back only when nothing
    // was picked.
    ponTexto(cuentas[static_cast<size_t>(posicion)], gCuentaContable);
}

// Runs only for an existing product, from the constructor. Text fields are filled with
// ChangeValue, which, unlike SetValue, sends no text event.
void dlgProductoa::ModeloAControles() {
    for (int k = 0; k < Productoa::kCuentas; ++k)
        ponTexto(cuentas[static_cast<size_t>(k)], fromLatin1(*producto.cuenta(k)));
    // Shows the stored key itself, while the list offers descriptions. The text is not read back
    // on saving; only a pick changes this field of the record.
    ponTexto(reciprocidad, fromLatin1(producto.cuentaReciprocidad));
    ponTexto(tipoTabla, textoDeClave(gMapTiposTablaAmortizacion, producto.tipoTablaAmortizacion,
                                     textoDescripcion<TipoTablaAmortizacion>));
    ponTexto(gastoCobranza, textoDeClave(gMapFormulas, producto.formulaGastoCobranza, textoFormula));
    ponTexto(seguro, textoDeClave(gMapFormulas, producto.formulaSeguro, textoFormula));
    ponTexto(moratorio, textoDeClave(gMapFormulas, producto.formulaMoratorio, textoFormula));
    ponTexto(interes, textoDeClave(gMapFormulas, producto.formulaInteres, textoFormula));
    ponTexto(finalidad, textoDeClave(gMapFinalidades, producto.finalidad, textoDescripcion<Finalidad>));
    clave->ChangeValue(fromLatin1(producto.clave));
    // The key names the product on the server: an existing product keeps it.
    campoCalculado(clave);
    descripcion->ChangeValue(fromLatin1(producto.descripcion));
    tasaNormal->ChangeValue(dinero(producto.tasaNormal));
    tasaMoratoria->ChangeValue(dinero(producto.tasaMoratoria));
    tantos->ChangeValue(wxString::Format("%i", producto.tantos));
    diasTraspaso->ChangeValue(wxString::Format("%i", producto.diasTraspaso));
    porcentajeSeguro->ChangeValue(dinero(producto.porcentajeSeguro));
    noAvales->ChangeValue(wxString::Format("%i", producto.noAvales));
    montoInicial->ChangeValue(dinero(producto.montoInicial));
    montoFinal->ChangeValue(dinero(producto.montoFinal));
    plazoMaximo->ChangeValue(wxString::Format("%i", producto.plazoMaximo));
    aplicaIVA->SetValue(producto.aplicaIVA);
    aplicaIDE->SetValue(producto.aplicaIDE);
    aplicaSeguro->SetValue(producto.aplicaSeguro);
    cobCompleta->SetValue(producto.cobAmortizacionCompleta);
    ponTexto(clasificacion, textoDeClave(gMapClasificacionesCredito, producto.clasificacion,
                                         textoDescripcion<ClasificacionCredito>));
    activo->SetValue(producto.activo);
}

// Copies what the pick handlers have not already written. The lists of the general page are absent
// on purpose: their ids are in producto since the moment of the pick.
void dlgProductoa::ControlesAModelo() {
    Trazar("", gNumProductoa);
    // An existing product must keep the key its cache entry is filed under, because Escribir
    // erases the old entry by that key.
    if (producto.isNew) producto.SetClave(textoMayusculas(clave));
    producto.SetDescripcion(textoMayusculasLatin1(descripcion));
    // Amounts are parsed back from the displayed text, so even an untouched field passes through
    // formatting and parsing before it is saved.
    producto.Asigna(producto.tasaNormal, monto(tasaNormal));
    producto.Asigna(producto.tasaMoratoria, monto(tasaMoratoria));
    producto.Asigna(producto.tantos, entero(tantos));
    producto.Asigna(producto.diasTraspaso, entero(diasTraspaso));
    producto.Asigna(producto.porcentajeSeguro, monto(porcentajeSeguro));
    producto.Asigna(producto.noAvales, entero(noAvales));
    producto.Asigna(producto.montoInicial, monto(montoInicial));
    producto.Asigna(producto.montoFinal, monto(montoFinal));
    producto.Asigna(producto.plazoMaximo, entero(plazoMaximo));
    producto.Asigna(producto.aplicaIVA, aplicaIVA->GetValue());
    producto.Asigna(producto.aplicaIDE, aplicaIDE->GetValue());
    producto.Asigna(producto.aplicaSeguro, aplicaSeguro->GetValue());
    producto.Asigna(producto.cobAmortizacionCompleta, cobCompleta->GetValue());
    // Accounts are taken from the combo's text and not from its selection, so one loaded from the
    // record, picked in the list or set by the search is handled alike.
    for (int k = 0; k < Productoa::kCuentas; ++k) (producto.*kSetters[k])(cuentaDe(cuentas[static_cast<size_t>(k)]));
    producto.Asigna(producto.activo, activo->GetValue());
}

// Stops at the first failure by throwing, the key before the description, so one message is raised
// at a time. An existing product returns before both checks.
void dlgProductoa::Validar() {
    if (!producto.isNew) return;
    if (producto.clave.empty()) throw ErrorZafre("No ha especificado la clave del producto");
    // The accented letter is why this message starts as a wide literal and is converted to
    // Latin-1; the one above is plain ASCII.
    if (producto.descripcion.empty()) throw ErrorZafre(toLatin1(L"No ha especificado la descripción del producto"));
}

void dlgProductoa::Escribir() {
    // The cache and its count follow the server: a refused write raises before either changes.
    if (producto.isNew) {
        producto.AddNew();
        Trazar("Termina Alta");
        // emplace does not overwrite. If the key is already cached, the entry there stays and the
        // count is not raised, which keeps gNumProductoa from counting a product twice.
        if (gMapProductoa.emplace(producto.clave, producto).second) {
            Trazar("Inserto en map");
            ++gNumProductoa;
            Trazar("Actualizo no de productos");
        }
    } else {
        producto.Update();
        // Without the erase, emplace would find the key taken and leave the old data in the cache.
        // One entry goes out and one comes in, so gNumProductoa stays unchanged.
        gMapProductoa.erase(producto.clave);
        gMapProductoa.emplace(producto.clave, producto);
    }
}
