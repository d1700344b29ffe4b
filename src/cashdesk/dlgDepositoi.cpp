/*
 * Offers the teller the six kinds of deposit as toolbar buttons and function keys, and opens the
 * dialog for the one chosen. The client's id and key are kept from construction and handed on from
 * there. The normal deposit and the investment have handlers of their own, which close this menu
 * once their dialog ends; the four loan operations go through the template Abre, bound once for
 * each dialog class.
 */
#include "dlgDepositoi.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"
#include "dlgDepositoNormal.h"
#include "dlgDispercionGrupal.h"
#include "dlgDispercionIndividual.h"
#include "dlgInversion.h"

// A null `clave` is turned into an empty text, so the handlers can pass clave_.c_str() on without
// testing it.
dlgDepositoi::dlgDepositoi(wxWindow* parent, long cliente, const char* clave)
    : wxDialog(parent, wxID_ANY, "Deposito", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente), clave_(clave ? clave : "") {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    // One bitmap serves all six buttons.
    const wxBitmap imagen = imagenNuevo();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(20);
    // Three separate toolbars of two buttons each, stacked with 20 pixels above, between and below
    // them.
    sizer->Add(CrearBarra(this, {{kIdNormal, " F2-Normal                      ", L" Realizar Depósito Normal", imagen},
                                 separadorBarra(),
                                 {kIdInversion, L" F3-Inversión              ", L" Realizar Depósito de Inversión", imagen}}),
               0, wxEXPAND);
    sizer->AddSpacer(20);
    sizer->Add(CrearBarra(this, {{kIdDispersionIndividual, L" F6-Dispersión Individual  ",
                                  L" Realizar Dispersión Individual de Crédito", imagen},
                                 separadorBarra(),
                                 {kIdDispersionGrupal, L" F7-Dispersión Grupal      ",
                                  L" Realizar Dispersión de Crédito Grupal", imagen}}),
               0, wxEXPAND);
    sizer->AddSpacer(20);
    sizer->Add(CrearBarra(this, {{kIdAbonoIndividual, " F11-Abono Individual      ", L" Realizar Abono a Crédito Individual",
                                  imagen},
                                 separadorBarra(),
                                 {kIdAbonoGrupal, " F12-Abono Grupal          ", L" Realizar Abono a Crédito Grupal", imagen}}),
               0, wxEXPAND);
    sizer->AddSpacer(20);
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    Bind(wxEVT_TOOL, &dlgDepositoi::OnNormal, this, kIdNormal);
    Bind(wxEVT_TOOL, &dlgDepositoi::OnInversion, this, kIdInversion);
    // The dialog class is the template argument, so another loan operation needs its own id,
    // button, Bind and key entry.
    Bind(wxEVT_TOOL, &dlgDepositoi::Abre<dlgDispercionIndividual>, this, kIdDispersionIndividual);
    Bind(wxEVT_TOOL, &dlgDepositoi::Abre<dlgDispercionGrupal>, this, kIdDispersionGrupal);
    Bind(wxEVT_TOOL, &dlgDepositoi::Abre<dlgAbonoIndividual>, this, kIdAbonoIndividual);
    Bind(wxEVT_TOOL, &dlgDepositoi::Abre<dlgAbonoGrupal>, this, kIdAbonoGrupal);
    // The keys name the same ids as the toolbar buttons, so both must change together when an id
    // does.
    poneTeclas(this, {{WXK_F2, kIdNormal}, {WXK_F3, kIdInversion}, {WXK_F6, kIdDispersionIndividual},
                      {WXK_F7, kIdDispersionGrupal}, {WXK_F11, kIdAbonoIndividual}, {WXK_F12, kIdAbonoGrupal}});
}

// The inner braces destroy the deposit dialog, a child of this window, before Close() is called on
// its parent. The menu closes whatever ShowModal returned, so a cancelled deposit does not come
// back to it.
void dlgDepositoi::OnNormal(wxCommandEvent&) {
    {
        dlgDepositoNormal d(this, cliente_, clave_.c_str());
        d.ShowModal();
    }
    Close();
}

void dlgDepositoi::OnInversion(wxCommandEvent&) {
    {
        // The pointer from c_str() stays valid during the modal dialog because clave_ belongs to
        // this window, which outlives it.
        dlgInversion d(this, cliente_, clave_.c_str());
        d.ShowModal();
    }
    Close();
}

void dlgDepositoi::OnNoHabilitada(wxCommandEvent&) {
    // The notice is given no parent window.
    avisa(nullptr, L"Opción no habilitada", "Aviso");
}
