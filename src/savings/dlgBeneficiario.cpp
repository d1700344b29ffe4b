/*
 * Edits one beneficiary in a working copy and puts it back into the shared map gMapBeneficiarios.
 * The constructor loads the copy and the fields, ControlesAModelo moves the fields into the copy,
 * and Escribir stores the copy, so it has to run after ControlesAModelo. Changes also mark the
 * caller's contract as modified, through a reference that must outlive the dialog.
 */
#include "dlgBeneficiario.h"

#include <wx/notebook.h>
#include <wx/panel.h>

#include "Ayuda.h"

dlgBeneficiario::dlgBeneficiario(wxWindow* parent, Contrato& contrato, int clave)
    : DialogoEditor(parent, {"Beneficiario", kIdGuardar, kIdAyuda, kAyudaApertura, " F10-Guardar", " Guardar",
                             "Registrar ?", false}),
      contrato_(contrato), clave_(clave) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 1, wxEXPAND, 0);
    auto* pagina = new wxPanel(libro);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    pagina->SetSizer(sizer);
    MarcoCampos marco(pagina, sizer, 2);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 40);
    paterno = marco.texto("Paterno:", kIdCampo, 21, static_cast<int>(Beneficiario::kApellido));
    materno = marco.texto("Materno:", kIdCampo, 21, static_cast<int>(Beneficiario::kApellido));
    parentesco = marco.texto("Parentesco:", kIdCampo, 21, static_cast<int>(Beneficiario::kParentesco));
    porcentaje = marco.numero("Porcentaje:", kIdCampo, 21, 20, Numero::Importe);
    marco.filaVacia();
    libro->AddPage(pagina, "Beneficiario", true);
    termina(nombre);

    beneficiario.Clear();
    auto it = gMapBeneficiarios.find(clave);
    // A key that is not in the map is handled like -1: the copy stays cleared, editando_ stays
    // false and Escribir appends.
    if (clave != -1 && it != gMapBeneficiarios.end()) {
        Trazar("buscando partida ", clave);
        beneficiario = it->second;
        nombre->ChangeValue(fromLatin1(beneficiario.nombre));
        paterno->ChangeValue(fromLatin1(beneficiario.paterno));
        materno->ChangeValue(fromLatin1(beneficiario.materno));
        parentesco->ChangeValue(fromLatin1(beneficiario.parentesco));
        porcentaje->ChangeValue(fromLatin1(formatMoney(beneficiario.porcentaje)));
        editando_ = true;
    }
}

void dlgBeneficiario::ControlesAModelo() {
    Trazar("Guardando ");
    // Trailing blanks are cut before the setters see the text, so they do not end up in the
    // record.
    beneficiario.SetNombre(trimRightCopy(toLatin1(nombre->GetValue())));
    beneficiario.SetPaterno(trimRightCopy(toLatin1(paterno->GetValue())));
    beneficiario.SetMaterno(trimRightCopy(toLatin1(materno->GetValue())));
    beneficiario.SetParentesco(trimRightCopy(toLatin1(parentesco->GetValue())));
    beneficiario.SetPorcentaje(parseMoney(toLatin1(porcentaje->GetValue())));
}

void dlgBeneficiario::Escribir() {
    if (editando_) {
        Trazar("Edicion actualizando partida ", clave_);
        // An edit marks the contract only when the copy reports a change; the copy is stored
        // either way.
        if (beneficiario.modified) {
            contrato_.modified = true;
            Trazar("si hubo cambios");
        }
        gMapBeneficiarios[clave_] = beneficiario;
        return;
    }
    // The size serves as the next key: with keys 0, 1 and 2, one of them marked deleted, the new
    // entry gets 3. If entry 1 had been erased instead, the size would be 2 and the new entry
    // would overwrite entry 2.
    Trazar("insertando beneficiario a contrato ", static_cast<long>(gMapBeneficiarios.size()));
    contrato_.modified = true;
    // Deleted entries stay in the list and count: the keys are 0, 1, 2… in the order of entry.
    gMapBeneficiarios[static_cast<int>(gMapBeneficiarios.size())] = beneficiario;
}
