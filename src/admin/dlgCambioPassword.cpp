/*
 * Changes the logged-in user's own password. ControlesAModelo copies the three masked fields into
 * strings, Validar checks those strings and Escribir sends the server call, so they must run in
 * that order. Neither of the last two reads the controls again.
 */
#include "dlgCambioPassword.h"

#include "Ayuda.h"

namespace {
const char* const kMascara = "********";
}

dlgCambioPassword::dlgCambioPassword(wxWindow* parent)
    : DialogoEditor(parent, {L"Cambio de contraseña", kIdCambiar, kIdAyuda, kAyudaCatalogosAdmin, " F10-Guardar",
                             " Guardar", "Registrar  ?"}) {
    MarcoCampos marco(this, cuerpo(), 2, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
    marco.filaVacia();
    actual = marco.texto(L"Contraseña actual:", kIdCampo, 30, 36, wxTE_PASSWORD);
    nueva = marco.texto(L"Contraseña nueva:", kIdCampo, 30, 36, wxTE_PASSWORD);
    confirmacion = marco.texto(L"Contraseña nueva confirmación:", kIdCampo, 30, 36, wxTE_PASSWORD);
    termina(actual);
}

void dlgCambioPassword::ControlesAModelo() {
    actual_ = toLatin1(actual->GetValue());
    nueva_ = toLatin1(nueva->GetValue());
    confirmacion_ = toLatin1(confirmacion->GetValue());
}

void dlgCambioPassword::Validar() {
    if (actual_.empty()) throw ErrorZafre(l1("No ha especificado la Contraseña actual"));
    if (!compruebaPassword(actual_)) throw ErrorZafre(l1("La Contraseña actual no es correcta: escríbala de nuevo"));
    if (nueva_.empty()) throw ErrorZafre(l1("No ha especificado la Contraseña nueva"));
    // Two empty entries would compare equal, so the check for an empty new password has to come
    // before this one.
    if (nueva_ != confirmacion_)
        throw ErrorZafre(l1("La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo"));
}

void dlgCambioPassword::Escribir() {
    // The current password was proven on its own connection: its place carries nothing. The new
    // one travels as its verifier, the same text as new password and confirmation.
    const char* formato = "select * from ucambiopassword(%i, '%s', '%s', '%s', '%s');";
    const std::string serie = esc(gSerieUsuario);
    // Computed once and used in both places, so the server receives identical texts for the new
    // password and its confirmation.
    const std::string verificador = esc(verificadorScram(nueva_, gUsuario));
    const std::string sql = sqlf(formato, gSucursalID, serie.c_str(), "", verificador.c_str(), verificador.c_str());
    // The trace text is built from the same format with masks, so the verifier stays out of it; a
    // change to the arguments must be made in both calls.
    ejecutarTrazado(sql, sqlf(formato, gSucursalID, serie.c_str(), kMascara, kMascara, kMascara));
    gResultado.clear();
}
