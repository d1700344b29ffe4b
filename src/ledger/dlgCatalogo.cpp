/*
 * Edits one ledger account and mirrors the saved record in the account cache. The constructor lays
 * out the fields and, for an existing account, copies its cache entry into `catalogo`. The code
 * selectors write to that record as soon as they are used, the text fields only when
 * ControlesAModelo runs, so that has to come before Escribir. Escribir touches the cache only
 * after the database write has returned.
 */
#include "dlgCatalogo.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "CamposContables.h"
#include "Forma.h"
#include "SelectorCache.h"

namespace {

// Pads on the right with blanks to 40 characters: "1000" gets 36 of them. The width is a minimum,
// so a longer text is not cut here.
std::string rellenado(const std::string& texto) { return sqlf("%-40s", texto.c_str()); }

wxOwnerDrawnComboBox* codigos(MarcoCampos& marco, const wxString& etiqueta, int id,
                              std::initializer_list<const char*> entradas) {
    wxOwnerDrawnComboBox* selector = marco.lista(etiqueta, id, -1);
    for (const char* e : entradas) selector->Append(e);
    return selector;
}

}  // namespace

dlgCatalogo::dlgCatalogo(wxWindow* parent, int posicion)
    : DialogoEditor(parent, {"Cuenta", kIdGuardar, kIdAyuda, kAyudaCatalogoCuentas}) {
    MarcoCampos marco(this, cuerpo());
    cuenta = marco.texto("Cuenta:", kIdTexto, 41, Catalogo::kCuenta);
    acumula = campoCuenta(marco, "Acumula A:", kIdAcumula, -1, kIdBuscar);
    // The server keeps 100 characters of the name: the field takes no more.
    nombre = marco.texto("Nombre:", kIdTexto, 1, kNombreServidor, wxTE_MULTILINE);
    anchoFijo(nombre, 400);
    rubro = codigos(marco, "Rubro:", kIdRubro,
                    {"1.- Activo", "2.- Pasivo", "3.- Capital", "4.- Ingreso", "5.- Egreso", "6.- Orden",
                     "7.- Complementarias"});
    naturaleza = codigos(marco, "Naturaleza:", kIdNaturaleza, {"Deudora", "Acredora"});
    tipo = codigos(marco, "Tipo:", kIdTipo, {"Acumulable", "Afectable"});
    marco.vacio();
    inactiva = new wxCheckBox(marco.caja(), kIdInactiva, "Cuenta Inactiva");
    marco.agrega(inactiva);
    marco.vacio();
    soloLocal = new wxCheckBox(marco.caja(), kIdSoloLocal, " Solo en BD local");
    marco.agrega(soloLocal);

    Bind(wxEVT_TOOL, &dlgCatalogo::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_MENU, &dlgCatalogo::OnBuscar, this, kIdBuscar);
    // The three selectors share eligeCodigo, each with its own field of `catalogo`. The field is
    // looked up when the event comes, so binding before the record is loaded below does no harm.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { eligeCodigo(rubro, catalogo.rubro); }, kIdRubro);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { eligeCodigo(naturaleza, catalogo.naturaleza); }, kIdNaturaleza);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { eligeCodigo(tipo, catalogo.afectable); }, kIdTipo);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { avisa(this, "Caracter invalido, Verifique !!!", wxString::FromUTF8("Información")); },
         kIdEnterTeclado);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}, {WXK_F3, kIdBuscar}, {WXK_NUMPAD_ENTER, kIdEnterTeclado}});

    // A negative position becomes end(), so a new account skips the copy and keeps the default
    // record and an editable number.
    auto it = posicion < 0 ? gMapCatalogo.end() : enPosicion(gMapCatalogo, posicion);
    if (it != gMapCatalogo.end()) {
        catalogo = it->second;
        Trazar("Cuenta " + catalogo.cuenta);
        cuenta->SetEditable(false);
    }
    if (posicion >= 0) {
        cuenta->ChangeValue(fromLatin1(catalogo.cuenta));
        nombre->ChangeValue(fromLatin1(catalogo.nombre));
        ponTexto(acumula, fromLatin1(catalogo.cuentaPadre));
        // SetSelection sends no wxEVT_COMBOBOX, so showing the stored codes does not run
        // eligeCodigo and does not mark the record as modified.
        rubro->SetSelection(catalogo.rubro);
        naturaleza->SetSelection(catalogo.naturaleza);
        tipo->SetSelection(catalogo.afectable);
    }
    termina(cuenta);
}

// The code is the zero-based position, not the digit in the entry's text: "1.- Activo" stores 0,
// and "Afectable", second in its list, stores 1. Reordering the entries would change the meaning
// of stored codes.
void dlgCatalogo::eligeCodigo(wxOwnerDrawnComboBox* selector, int& campo) {
    const int elegido = selector->GetSelection();
    if (elegido != campo) {
        campo = elegido;
        catalogo.modified = true;
    }
}

void dlgCatalogo::OnBuscar(wxCommandEvent&) { buscaCuenta(this, acumula); }

void dlgCatalogo::ControlesAModelo() {
    // An account number is kept in capitals, as the server keeps it: the cache holds it so too.
    const std::string numero = MayusculasLatin1(toLatin1(wxString(cuenta->GetValue()).Trim(true).Trim(false)));
    if (numero != catalogo.cuenta) {
        catalogo.cuenta = rellenado(numero);
        catalogo.modified = true;
    }
    const std::string texto = toLatin1(nombre->GetValue());
    if (texto != catalogo.nombre) {
        // The cut keeps the name within the record's own limit, whatever the field let through.
        catalogo.nombre = texto.substr(0, Catalogo::kNombre);
        catalogo.modified = true;
    }
    const std::string padre = MayusculasLatin1(cuentaDeTexto(acumula->GetValue()));
    if (padre != catalogo.cuentaPadre) {
        catalogo.cuentaPadre = rellenado(padre);
        catalogo.modified = true;
    }
}

void dlgCatalogo::Escribir() {
    // Read before the write, so that the cache step below does not depend on what the write does
    // to the flag.
    const bool nueva = catalogo.isNew;
    if (nueva)
        soloLocal->GetValue() ? catalogo.AddNewLocal() : catalogo.AddNew();
    else
        soloLocal->GetValue() ? catalogo.UpdateLocal() : catalogo.Update();
    if (nueva) {
        gMapCatalogo[catalogo.cuenta] = catalogo;
        ++gNumCatalogo;
    } else {
        // emplace leaves an existing entry as it is, so the old one has to go first or the cache
        // would keep the values from before the edit.
        gMapCatalogo.erase(catalogo.cuenta);
        gMapCatalogo.emplace(catalogo.cuenta, catalogo);
    }
}
