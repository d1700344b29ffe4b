/*
 * Gives the accounting dialogs their account and branch fields and the save that closes them. A
 * selector's text doubles as its value: textoCuenta writes it from the cached record, and
 * cuentaDeTexto and sucursalDeTexto turn shown text back into an account or an id. A change to the
 * written form must therefore be made on both sides.
 */
#include "CamposContables.h"

#include "Caches.h"
#include "Imagenes.h"
#include "SelectorCache.h"
#include "dlgBusquedaCuenta.h"

wxString textoCuenta(const Catalogo& cuenta) {
    // The record "1101   ", "Caja" shows as "1101 Caja", and cuentaDeTexto gives back "1101",
    // without the record's padding.
    return fromLatin1(trimRightCopy(cuenta.cuenta) + " " + cuenta.nombre.substr(0, 40));
}

std::string cuentaDeTexto(const wxString& texto) {
    const int blanco = texto.Find(' ');
    return toLatin1(blanco == wxNOT_FOUND ? texto : texto.Left(static_cast<size_t>(blanco)));
}

wxOwnerDrawnComboBox* campoCuenta(MarcoCampos& marco, const wxString& etiqueta, int id, int pixeles, int idBuscar) {
    marco.etiqueta(etiqueta);
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    auto* selector = CrearSelectorCache(marco.caja(), id, pixeles, gMapCatalogo, textoCuenta);
    fila->Add(selector, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    fila->Add(CrearBarra(marco.caja(), {{idBuscar, wxString(), "Buscar", wxBitmap(buscar_xpm)}}), 0, 0, 0);
    marco.agrega(fila);
    return selector;
}

void buscaCuenta(wxWindow* padre, wxOwnerDrawnComboBox* selector) {
    {
        // The inner scope destroys the search dialog before the selector is filled.
        dlgBusquedaCuenta busqueda(padre);
        busqueda.ShowModal();
    }
    ponTexto(selector, gCuentaContable);
}

void anchoFijo(wxTextCtrl* campo, int pixeles) {
    campo->SetMinSize(wxSize(pixeles, -1));
    campo->SetMaxSize(wxSize(pixeles, -1));
}

int sucursalDeTexto(const wxString& texto) {
    auto it = entradaConTexto(gMapSucursales, texto, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    return it == gMapSucursales.end() ? 0 : it->second.id;
}

void campoFijo(wxTextCtrl* campo) {
    campo->SetEditable(false);
    campo->SetBackgroundColour(wxColour(237, 236, 235));
    campo->SetForegroundColour(wxColour(0, 0, 255));
}

void registraYCierra(wxDialog* dialogo, const std::function<void()>& escritura) {
    try {
        // Declared inside the try, so a refusal has already destroyed the block when muestraFallo
        // opens its message.
        BloqueTransaccion bloque;
        escritura();
        bloque.commit();
    } catch (const ErrorZafre& e) {
        muestraFallo(dialogo, e);
        return;
    }
    avisaRegistroExitoso(dialogo);
    dialogo->Close(true);
}
