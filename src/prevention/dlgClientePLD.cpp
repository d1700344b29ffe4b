/*
 * Edits one client's risk level. The constructor loads the entry for a given id, or starts a new
 * one for -1. BuscaCliente changes only clienteElegido and the visible texts, while OnNivelRiesgo
 * writes straight into entrada. ControlesAModelo carries the chosen client into entrada, and it
 * has to run before Validar, which checks entrada and not the controls.
 */
#include "dlgClientePLD.h"

#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Cliente.h"
#include "Imagenes.h"
#include "Registro.h"
#include "dlgBusqueda.h"

dlgClientePLD::dlgClientePLD(wxWindow* parent, int id)
    : DialogoEditor(parent, {"Conoce a tu cliente", kIdGuardar, kIdAyuda, kAyudaRiesgoCliente, " F10-Guardar",
                             " F10 Guardar"}) {
    MarcoCampos marco(this, cuerpo(), 4);
    clave = marco.texto("Clave:", kIdCampo, 21, 20);
    marco.agrega(CrearBarra(this, {{kIdBuscar, " F3 Buscar", " F3 Buscar", wxBitmap(buscar_xpm)}}));
    marco.vacio();
    nombre = new wxTextCtrl(marco.caja(), kIdCampo, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    anchoParaCeros(nombre, 31);
    nombre->SetBackgroundColour(wxColour(237, 236, 235));
    nombre->SetForegroundColour(wxColour(0, 0, 255));
    marco.agrega(nombre);
    nivel = marco.lista("NivelRiesgo:", kIdNivel, 300);
    nivel->SetBackgroundColour(wxColour(255, 255, 200));
    llenaSelector(nivel, gMapNivelesRiesgo, [](const NivelRiesgo& n) { return fromLatin1(n.descripcion); });
    Bind(wxEVT_TOOL, &dlgClientePLD::BuscaCliente, this, kIdBuscar);
    Bind(wxEVT_COMBOBOX, &dlgClientePLD::OnNivelRiesgo, this, kIdNivel);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}, {WXK_F3, kIdBuscar}});

    if (id == -1) {
        entrada.isNew = true;
    } else {
        entrada.id = id;
        entrada.modified = true;
        try {
            entrada.Select();
            clave->Disable();
            Cliente cliente;
            cliente.Clear();
            cliente.id = entrada.cliente;
            cliente.Select();
            clave->ChangeValue(fromLatin1(cliente.clave));
            nombre->ChangeValue(fromLatin1(cliente.paterno + " " + cliente.materno + " " + cliente.nombre));
            // Matching the loaded entry's client keeps ControlesAModelo from seeing a change where
            // none was made.
            clienteElegido = cliente.id;
            const auto n = gMapNivelesRiesgo.find(entrada.nivelRiesgo);
            // A level missing from the map leaves the selector without a text, while entrada keeps
            // its id.
            if (n != gMapNivelesRiesgo.end()) nivel->SetValue(fromLatin1(n->second.descripcion));
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
        }
    }
    // The client search hands back its choice through these two globals. Clearing them keeps a
    // client picked in an earlier dialog from passing for this one's.
    gClaveCliente.clear();
    gNombreCompletoCliente.clear();
    termina(clave);
}

void dlgClientePLD::BuscaCliente(wxCommandEvent&) {
    const std::string buscada = textoMayusculas(clave);
    // An empty key opens the search window; a typed one is looked up on the server directly.
    if (buscada.empty()) {
        {
            dlgBusqueda busqueda(this);
            busqueda.ShowModal();
        }
        clave->ChangeValue(gClaveCliente);
        nombre->ChangeValue(gNombreCompletoCliente);
        gClaveCliente.Trim(true);
        // Reset before the lookup, so an empty key or a failed query ends with no client chosen
        // instead of the previous one.
        clienteElegido = 0;
        if (gClaveCliente.empty()) return;
        try {
            Cliente cliente;
            cliente.Clear();
            cliente.SelectByClave(toLatin1(gClaveCliente));
            clienteElegido = cliente.id;
        } catch (const ErrorZafre& e) {
            muestraError(this, fromLatin1(e.what()));
        }
        return;
    }
    try {
        ejecutar(sqlf("SELECT * from fclientexclave('%s');", q(buscada).c_str()));
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    if (gResultado.rows() == 0) {
        // A key that finds no client leaves no client chosen: saving asks for one.
        nombre->ChangeValue("NO ENCONTRADO");
        clienteElegido = 0;
    } else {
        // The first column is the client's id and the second the name to show.
        clienteElegido = std::stol(gResultado.value(0, 0));
        nombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
    }
    gResultado.clear();
}

void dlgClientePLD::OnNivelRiesgo(wxCommandEvent&) {
    const std::string elegido = toLatin1(nivel->GetValue());
    // The selector holds descriptions, not ids, so the id is found again by comparing texts.
    // Descriptions must stay distinct: the first match wins.
    for (const auto& [id, n] : gMapNivelesRiesgo)
        if (n.descripcion == elegido) {
            entrada.nivelRiesgo = id;
            entrada.modified = true;
            return;
        }
}

void dlgClientePLD::ControlesAModelo() {
    if (clienteElegido != entrada.cliente) {
        entrada.cliente = static_cast<int>(clienteElegido);
        entrada.modified = true;
    }
}

void dlgClientePLD::Validar() {
    // A client that was never chosen or not found arrives here as 0 and is refused, so neither
    // AddNew nor Update should be reached with it.
    if (entrada.cliente < 1) throw ErrorZafre("No ha especificado la clave");
    if (entrada.nivelRiesgo < 1) throw ErrorZafre("No ha especificado el nivel de riesgo");
}

void dlgClientePLD::Escribir() {
    if (entrada.isNew)
        entrada.AddNew();
    else
        entrada.Update();
}
