// Gestures on the loan application dialogs that more than one test makes: the catalogues they
// read, a guarantor or a piece of collateral entered through their editors, and a group
// application's terms.
#pragma once

#include "../admin/PruebaAdmin.h"

#include "Caches.h"
#include "dlgAval.h"
#include "dlgGarantia.h"
#include "dlgPrestamoGrupal.h"

namespace prueba {

inline void cargaCatalogosPrestamo() {
    for (void (*cargar)() : {loadGrupos, loadProductoas, loadEstatusPrestamo, loadFinalidades, loadCondicionesPago,
                             loadTiposIntegrante, loadTiposGarantia, loadUsuarios})
        cargar();
}

// The guarantor editor: checks the name it opens with, names the guarantor and saves.
inline ExpectDialogo<dlgAval> aval(const wxString& nombre, const wxString& antes = wxString()) {
    return ExpectDialogo<dlgAval>([=](dlgAval* a) {
        EXPECT_EQ(a->nombre->GetValue(), antes) << "the editor opens on the entry of the row chosen";
        a->nombre->ChangeValue(nombre);
        a->paterno->ChangeValue("PRUEBA");
        elige(a->tipoVivienda, 0);
        wxTEST_DIALOG(herramienta(a, dlgAval::kIdGuardar), registrar());
    });
}

// The collateral editor: checks the owner it opens with, enters collateral of type 8 and saves.
inline ExpectDialogo<dlgGarantia> garantia(const wxString& propietario, const wxString& antes = wxString()) {
    return ExpectDialogo<dlgGarantia>([=](dlgGarantia* g) {
        EXPECT_EQ(g->nombrePropietario->GetValue(), antes) << "the editor opens on the entry of the row chosen";
        elige(g->tipo, posicionDe(gMapTiposGarantia, 8));
        g->nombrePropietario->ChangeValue(propietario);
        wxTEST_DIALOG(herramienta(g, dlgGarantia::kIdGuardar), registrar());
    });
}

// A new group application of the third demo group with its terms filled in.
inline void llenaGrupal(dlgPrestamoGrupal& d) {
    const std::string grupo = admin("SELECT nombre FROM centro.grupo ORDER BY id OFFSET 2 LIMIT 1");
    eligeTexto(d.grupo, wxString::FromUTF8(grupo));
    ASSERT_GE(d.gridIntegrantes->GetNumberRows(), 3);
    eligeTexto(d.producto, "CREDITO GRUPAL SOLIDARIO");
    elige(d.promotor, 0);
    elige(d.gestor, 0);
    elige(d.condicionPago, 0);
    d.noAmortizaciones->SetValue("12");
    d.periodoDias->SetValue("7");
}

}  // namespace prueba
