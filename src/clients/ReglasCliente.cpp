/*
 * Holds the rules that link a client's status, key, address and dates to the controls that show
 * them. Functions that change the record set its modified flag, directly or through its setters,
 * while those that fill lists or fields leave it alone. Selector handlers store the chosen value
 * first and then call aplicaEstatus or aplicaSucursal, which read it from the record.
 */
#include "ReglasCliente.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>

#include "CampoFecha.h"

// With ids 3, 7 and 9 in the cache, position 0 gives 9 and position 2 gives 3. The pointer refers
// to the cached entry, so it lasts only while that entry stays in the map.
const Cliente* clienteEnPosicion(int posicion) {
    if (posicion < 0 || static_cast<size_t>(posicion) >= gMapClientes.size()) return nullptr;
    auto it = gMapClientes.rbegin();
    std::advance(it, posicion);
    return &it->second;
}

std::vector<int> estatusOfrecidos(bool nuevo, int actual) {
    if (nuevo) return {1, 2};
    switch (actual) {
    case 1: return {2, 4};
    case 2: return {3};
    case 3: return {2};
    default: return {4};
    }
}

void llenaEstatus(wxOwnerDrawnComboBox* selector, bool nuevo, int actual) {
    const std::vector<int> ofrecidos = estatusOfrecidos(nuevo, actual);
    wxArrayString textos;
    // Walks the catalogue rather than the offered list, which keeps id order and skips a status
    // the catalogue lacks.
    for (const auto& par : gMapEstatusCliente)
        if (std::find(ofrecidos.begin(), ofrecidos.end(), par.first) != ofrecidos.end())
            textos.Add(fromLatin1(par.second.descripcion));
    selector->Set(textos);
}

std::vector<int> regimenesOfrecidos(int estadoCivil) {
    std::vector<int> ids;
    // Both sides must agree: for civil status 2 the left is true, so every id but 1 passes; for
    // any other it is false, so only id 1 does.
    for (const auto& par : gMapRegimenesBienes)
        if ((estadoCivil == 2) == (par.first != 1)) ids.push_back(par.first);
    return ids;
}

void aplicaRegimen(wxOwnerDrawnComboBox* selector, int estadoCivil) {
    wxArrayString textos;
    // The ids come from this same map, so the index operator adds no entry.
    for (int id : regimenesOfrecidos(estadoCivil)) textos.Add(fromLatin1(gMapRegimenesBienes[id].descripcion));
    selector->Set(textos);
}

void reiniciaPorEstado(Cliente& cliente) {
    cliente.municipio = 0;
    reiniciaPorMunicipio(cliente);
}

void reiniciaPorMunicipio(Cliente& cliente) {
    cliente.colonia = 0;
    cliente.cp = 0;
    cliente.modified = true;
}

namespace {

// The next key of the record's branch, shown in "Clave:"; false when the server refused.
bool claveNueva(wxWindow* dialogo, Cliente& cliente, wxTextCtrl* clave, bool guarda) {
    try {
        // Asked for before anything changes, so a refusal leaves both record and field as they
        // were.
        const std::string nueva = cliente.NextClave();
        if (guarda) cliente.SetClave(nueva);
        clave->ChangeValue(fromLatin1(nueva));
        return true;
    } catch (const ErrorZafre& e) {
        muestraFallo(dialogo, e);
        return false;
    }
}

}  // namespace

void aplicaEstatus(wxWindow* dialogo, Cliente& cliente, wxTextCtrl* clave, wxOwnerDrawnComboBox* motivoBaja) {
    Trazar("Valor txtClaveCliente " + toLatin1(clave->GetValue()));
    switch (cliente.estatus) {
    case 3:
        motivoBaja->Enable();
        motivoBaja->SetBackgroundColour(wxColour(255, 255, 200));
        break;
    case 2:
        // A single space counts as no key, because statuses 1 and 4 write one in the field.
        if (clave->GetValue().empty() || clave->GetValue() == " ") claveNueva(dialogo, cliente, clave, true);
        break;
    case 1:
    // Blanks only the field; the record takes it when leeEncabezado reads the header.
    case 4: clave->ChangeValue(" "); break;
    default: break;
    }
}

void aplicaSucursal(wxWindow* dialogo, Cliente& cliente, wxTextCtrl* clave) {
    if (cliente.estatus == 2) claveNueva(dialogo, cliente, clave, false);
}

void asigna(Cliente& cliente, int& miembro, int valor) {
    // Choosing the same value again does not count as a change.
    if (miembro == valor) return;
    miembro = valor;
    cliente.modified = true;
}

wxString nombrePromotor(const std::string& serie) {
    auto it = gMapUsuarios.find(serie);
    return it == gMapUsuarios.end() ? wxString() : fromLatin1(it->second.nombre);
}

void llenaPromotores(wxOwnerDrawnComboBox* selector) {
    wxArrayString nombres;
    for (const auto& par : gMapUsuarios)
        if (par.second.sucursal == gSucursalID) nombres.Add(fromLatin1(par.second.nombre));
    selector->Set(nombres);
}

void enlazaPromotor(wxWindow* dialogo, wxOwnerDrawnComboBox* selector, Cliente& cliente) {
    dialogo->Bind(wxEVT_COMBOBOX, [selector, &cliente](wxCommandEvent& ev) {
        Trazar("", ev.GetSelection());
        const std::string nombre = toLatin1(selector->GetValue());
        for (const auto& par : gMapUsuarios)
            if (par.second.nombre == nombre) {
                Trazar("Promotor" + par.second.serie);
                cliente.SetPromotor(par.second.serie);
                return;
            }
    }, selector->GetId());
}

Fecha fechaDe(const wxDatePickerCtrl* selector) {
    const wxDateTime d = selector->GetValue();
    if (!d.IsValid()) return Fecha(1900, 1, 1);
    // wxDateTime counts months from 0, so March arrives as 2 and is stored as 3; muestraFecha
    // subtracts the 1 again.
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void muestraFecha(wxDatePickerCtrl* selector, const Fecha& fecha) {
    wxDateTime d;
    if (fecha.IsValid() && fecha.anio() >= 1900)
        d.Set(static_cast<wxDateTime::wxDateTime_t>(fecha.dia()), static_cast<wxDateTime::Month>(fecha.mes() - 1),
              fecha.anio());
    else
        d.Set(1, wxDateTime::Jan, 1900);
    selector->SetValue(d);
}

wxDatePickerCtrl* creaFecha(wxWindow* padre, int id, int ceros) {
    auto* f = new wxDatePickerCtrl(padre, id, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY, wxDefaultValidator, "datectrl");
    // The lower limit equals the date muestraFecha falls back to, so the picker can always show
    // it; there is no upper limit.
    f->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
    VigilaFecha(f);
    // Equal minimum and maximum widths keep the sizer from stretching the picker.
    f->SetMinSize(wxSize(anchoCeros(ceros), -1));
    f->SetMaxSize(wxSize(anchoCeros(ceros), -1));
    return f;
}
