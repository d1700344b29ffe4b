/*
 * Builds the controls of a report dialog and turns what they show back into the ids, series and
 * dates a report asks for. The lists are copied as text from the session's branch and user caches
 * when a control is built, so the caches must be filled first and later changes to them do not
 * reach an open list. No id is kept in a control: a branch is found again by comparing the shown
 * name with the cache, and a user by cutting the series off the entry. Cached texts are ISO-8859-1
 * and control texts are wxString, so each crossing goes through fromLatin1 or toLatin1.
 */
#include "SelectorReporte.h"

#include <wx/bitmap.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>

#include "Caches.h"
#include "CampoFecha.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "Valores.h"

// Gives 0 in the branch lookups only because no branch bears this name; there is no separate test
// for it.
const wxString kConsolidado = "<CONSOLIDADO>";
const wxString kTodos = "<TODOS>";

wxOwnerDrawnComboBox* CrearLista(wxWindow* padre, int id, int ancho, const wxArrayString& opciones) {
    auto* lista = new wxOwnerDrawnComboBox(padre, id, wxString(), wxDefaultPosition, wxSize(ancho, -1), opciones,
                                           wxCB_READONLY);
    // The false leaves out the blank button face behind the pictures, which follow in the order
    // normal, pressed, hovered.
    lista->SetButtonBitmaps(wxBitmap(combo_xpm), false, wxBitmap(combo_presionado_xpm), wxBitmap(combo_encima_xpm));
    return lista;
}

wxOwnerDrawnComboBox* CrearSelectorSucursal(wxWindow* padre, int id, int ancho) {
    wxArrayString nombres;
    // Takes position 0, so list positions run one ahead of the cache; a pick is therefore resolved
    // by name, not by position.
    nombres.Add(kConsolidado);
    for (const auto& [clave, sucursal] : gMapSucursales) nombres.Add(fromLatin1(sucursal.nombre));
    auto* lista = CrearLista(padre, id, ancho, nombres);
    lista->SetValue(fromLatin1(gNombreSucursal));
    return lista;
}

int SucursalElegida(const wxString& texto) {
    const std::string nombre = toLatin1(texto);
    int id = 0;
    // Runs to the end without a break so that a later match replaces an earlier one: with ids 3
    // and 8 both named NORTE this gives 8, and SucursalPorNombre gives 3.
    for (const auto& [clave, sucursal] : gMapSucursales)
        if (sucursal.nombre == nombre) id = sucursal.id;
    return id;
}

int SucursalPorNombre(const wxString& texto) {
    const std::string nombre = toLatin1(texto);
    for (const auto& [clave, sucursal] : gMapSucursales)
        if (sucursal.nombre == nombre) return sucursal.id;
    return 0;
}

int SucursalElegida(const wxString& texto, EmpateSucursal empate) {
    return empate == EmpateSucursal::MenorId ? SucursalPorNombre(texto) : SucursalElegida(texto);
}

int SucursalElegidaSinMayusculas(const wxString& texto) {
    const wxString buscado = texto.Upper();
    for (const auto& [clave, sucursal] : gMapSucursales)
        if (fromLatin1(sucursal.nombre).Upper() == buscado) return sucursal.id;
    return 0;
}

bool EsSucursalDeSesion(int id) {
    // Tested before the cache, so the login branch is accepted even when the cache does not hold
    // it.
    if (id == gSucursalID) return true;
    const auto it = gMapSucursales.find(id);
    if (it == gMapSucursales.end()) return false;
    // Trims blanks at both ends and lower-cases, so " Sur " equals "SUR". A text of blanks only
    // becomes empty. The unsigned char matters: tolower is undefined for negative values, which
    // accented Latin-1 letters can be.
    const auto minusculas = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    // Without the empty test, a session with no schema would match any branch whose schema is
    // empty too.
    return !gSucursal.empty() && minusculas(it->second.esquema) == minusculas(gSucursal);
}

wxString NombreSucursal(int id) {
    const auto it = gMapSucursales.find(id);
    return it == gMapSucursales.end() ? wxString::Format("%i", id) : fromLatin1(it->second.nombre);
}

bool AbribleEnLaSesion(wxWindow* padre, int sucursal, const wxString& que, bool femenino) {
    if (EsSucursalDeSesion(sucursal)) return true;
    Trazar(toLatin1(que) + " de otra sucursal ", sucursal);
    muestraError(padre, que + " es de la sucursal " + NombreSucursal(sucursal) +
                            (femenino ? L": ábrala" : L": ábralo") + " en una sesión de esa sucursal");
    return false;
}

wxOwnerDrawnComboBox* CrearSelectorUsuario(wxWindow* padre, int id, int ancho,
                                           const std::function<bool(const Usuario&)>& incluye) {
    wxArrayString usuarios;
    usuarios.Add(kTodos);
    // The filter is asked here and not kept. The blank after the series is what SerieElegida cuts
    // at, so a series must not contain one.
    for (const auto& [serie, usuario] : gMapUsuarios)
        if (incluye(usuario)) usuarios.Add(fromLatin1(usuario.serie + " " + usuario.nombre));
    return CrearLista(padre, id, ancho, usuarios);
}

bool UsuarioDeLaSucursal(const Usuario& u) { return u.sucursal == gSucursalID; }

wxString SerieElegida(const wxString& texto) { return texto.BeforeFirst(' '); }

wxDatePickerCtrl* CrearSelectorFecha(wxWindow* padre, int id) {
    auto* fecha = new wxDatePickerCtrl(padre, id, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                       wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // The invalid second date leaves the range open at its upper end.
    fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
    VigilaFecha(fecha);
    // Never narrower than the toolkit needs to show the whole date with its button.
    const int ancho = std::max(14 * gAnchoCero, fecha->GetBestSize().x);
    fecha->SetMinSize(wxSize(ancho, -1));
    fecha->SetMaxSize(wxSize(ancho, -1));
    return fecha;
}

// Needs a picker that holds a date, as those of CrearSelectorFecha do; FechaElegida also covers an
// empty one. The toolkit counts months from 0, hence the + 1.
std::string FechaServidor(const wxDatePickerCtrl* fecha) {
    const wxDateTime d = fecha->GetValue();
    return Fecha(d.GetYear(), d.GetMonth() + 1, d.GetDay()).textoBD();
}

wxString FechaTitulo(const wxDatePickerCtrl* fecha) {
    const wxDateTime d = fecha->GetValue();
    return wxString::Format("%02d/%02d/%04d", d.GetDay(), d.GetMonth() + 1, d.GetYear());
}

Fecha FechaElegida(const wxDatePickerCtrl* fecha) {
    const wxDateTime d = fecha->GetValue();
    if (!d.IsValid()) return Fecha(1900, 1, 1);
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void MuestraFecha(wxDatePickerCtrl* selector, const Fecha& fecha) {
    // Stays as the fallback unless the record's date is valid and within the picker's range:
    // 31/12/1899 shows as 01/01/1900.
    wxDateTime d(1, wxDateTime::Jan, 1900);
    if (fecha.IsValid() && fecha.anio() >= 1900)
        d.Set(static_cast<wxDateTime::wxDateTime_t>(fecha.dia()), static_cast<wxDateTime::Month>(fecha.mes() - 1),
              fecha.anio());
    selector->SetValue(d);
}

wxTextCtrl* CrearTextoNumero(wxWindow* padre, int id, int ceros, int maximo, int valor) {
    auto* campo = new wxTextCtrl(padre, id, wxString::Format("%i", valor));
    anchoParaCeros(campo, ceros);
    limitaLargo(campo, maximo);
    soloNumeros(campo, Numero::Entero);
    return campo;
}

// Each call fills two cells, so the sizer needs an even number of columns to keep a label and its
// control on one row.
void AgregarCampo(wxSizer* rejilla, wxWindow* padre, const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(new wxStaticText(padre, wxID_ANY, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // A label alone keeps its cell's partner empty, so every label stays beside its control.
    if (control)
        rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    else
        rejilla->AddSpacer(0);
}
