/*
 * Edits one notice held in memory, from the controls to the cache. The constructor builds the
 * fields and then either prepares a new notice or shows the existing one; ControlesAModelo copies
 * the controls back into tablon, and Escribir writes it. The branch is the exception: its handler
 * updates tablon as soon as the user chooses. Code that assigns a field of tablon directly must
 * raise its modified flag when the value changes.
 */
#include "dlgTablon.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Caches.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

// The notice is taken by value, so edits here never touch the caller's copy.
dlgTablon::dlgTablon(wxWindow* parent, long cliente, int id, Tablon entrada)
    : DialogoEditor(parent, {L"Tablón de Avisos", kIdGuardar, kIdAyuda, kAyudaAvisoTablon}),
      tablon(std::move(entrada)), clienteID(cliente), tablonID(id) {
    // The frame is three cells wide, and the vacio calls fill the cells without a control;
    // dropping one would shift the fields after it.
    MarcoCampos marco(this, cuerpo(), 3);
    marco.vacio(3);
    cmbSucursal = marco.lista("Sucursal:", kIdSucursal, -1);
    marco.vacio();
    llenaSelector(cmbSucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    cmbPromotor = marco.lista("Promotor:", kIdPromotor, 350);
    marco.vacio();
    llenaSelector(cmbPromotor, gMapUsuarios, [](const Usuario& u) { return fromLatin1(u.nombre); });
    marco.etiqueta(L"Fecha Tablón:");
    dpFecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(dpFecha);
    marco.vacio();
    marco.etiqueta("Fecha Vigencia:");
    dpFechaVigencia = CrearSelectorFecha(marco.caja(), kIdFechaVigencia);
    marco.agrega(dpFechaVigencia);
    marco.vacio();
    chkVigencia = new wxCheckBox(marco.caja(), kIdVigencia, "Vigencia:");
    marco.agrega(chkVigencia);
    marco.vacio(2);
    txtTexto = marco.texto(L"Texto Tablón:", kIdTexto, 71, static_cast<int>(Tablon::kTexto), wxTE_MULTILINE);
    termina(txtTexto);

    cmbSucursal->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        Trazar("", cmbSucursal->GetSelection());
        // The position in the list is used as a position in gMapSucursales, so the list must keep
        // the order of the map it was filled from.
        const auto it = enPosicion(gMapSucursales, cmbSucursal->GetSelection());
        if (it == gMapSucursales.end()) return;
        Trazar("Sucursal ", it->first);
        if (tablon.sucursal != it->first) tablon.modified = true;
        tablon.sucursal = it->first;
    });
    if (tablon.isNew) {
        // Clear comes first so that it cannot undo the branch and the modified flag set below it.
        // A new notice starts in the session's branch.
        tablon.Clear();
        muestraEnSelector(cmbSucursal, fromLatin1(gNombreSucursal).Upper());
        tablon.sucursal = gSucursalID;
        tablon.modified = true;
        return;
    }
    const auto s = gMapSucursales.find(tablon.sucursal);
    // A branch no longer in the cache is simply not shown; tablon.sucursal keeps its value unless
    // the user chooses another.
    if (s != gMapSucursales.end()) muestraEnSelector(cmbSucursal, fromLatin1(s->second.nombre));
    const auto u = gMapUsuarios.find(tablon.serie);
    if (u != gMapUsuarios.end()) muestraEnSelector(cmbPromotor, fromLatin1(u->second.nombre));
    MuestraFecha(dpFecha, tablon.fecha);
    MuestraFecha(dpFechaVigencia, tablon.fechaVigencia);
    txtTexto->ChangeValue(fromLatin1(tablon.texto));
    chkVigencia->SetValue(tablon.vigencia != 0);
}

void dlgTablon::ControlesAModelo() {
    Trazar("ClienteID ---> ", clienteID);
    // A new notice passes id 0; an existing one keeps its id.
    if (tablon.id != tablonID) tablon.modified = true;
    tablon.id = tablonID;
    if (tablon.cliente != clienteID) tablon.modified = true;
    tablon.cliente = static_cast<int>(clienteID);
    tablon.SetSerie(gSerieUsuario);
    tablon.SetFecha(FechaElegida(dpFecha));
    tablon.SetFechaVigencia(FechaElegida(dpFechaVigencia));
    // The box knows only 0 and 1, so a stored value of 2 shows as ticked, comes back as 1 and
    // marks the notice as modified.
    const int vigencia = chkVigencia->GetValue() ? 1 : 0;
    if (tablon.vigencia != vigencia) tablon.modified = true;
    tablon.vigencia = vigencia;
    tablon.SetTexto(textoMayusculasLatin1(txtTexto));
}

void dlgTablon::Escribir() { escribeRegistro(tablon, gMapTablon, gNumTablon); }
