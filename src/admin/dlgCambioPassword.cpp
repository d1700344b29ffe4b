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

void dlgCambioPassword::Escribir() {
    const char* formato = "select * from ucambiopassword(%i, '%s', '%s', '%s', '%s');";
    const std::string serie = esc(gSerieUsuario);
    const std::string sql = sqlf(formato, gSucursalID, serie.c_str(), esc(toLatin1(actual->GetValue())).c_str(),
                                 esc(toLatin1(nueva->GetValue())).c_str(), esc(toLatin1(confirmacion->GetValue())).c_str());
    // The passwords never reach the trace.
    ejecutarTrazado(sql, sqlf(formato, gSucursalID, serie.c_str(), kMascara, kMascara, kMascara));
    gResultado.clear();
}
