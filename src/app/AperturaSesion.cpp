#include "AperturaSesion.h"

#include <cstdio>

#include "Sesion.h"
#include "Sucursal.h"
#include "Usuario.h"
#include "Valores.h"

namespace {

// 1 from the server lets the login go on; 0 (or no row) refuses it.
bool aceptado() { return gResultado.intValue(0, 0) != 0; }

}  // namespace

AperturaSesion AbrirSesion(const std::string& usuario, const std::string& password) {
    if (gConectado) desconectar();
    conectar(gServidor, gPuerto, gBD, usuario, password);

    // The search path, in a bracket of its own (untraced, outside the counted bracket) whose
    // opening and closing must succeed.
    ejecutarSinTraza("BEGIN;");
    const std::string ruta = sqlf("%s, %s", "public", gSucursal.c_str());
    ejecutarSinTraza(sqlf("select set_config(cast('search_path' as varchar),%39scast('%s' as varchar),%48scast('f' as bool));",
                          "", esc(ruta).c_str(), ""));
    ejecutarSinTraza("COMMIT;");
    gResultado.clear();

    // Branch and user: without a row the login goes on with the cleared values.
    Sucursal sucursal;
    sucursal.Clear();
    sucursal.SelectByClave(MayusculasAZ(gSucursal));
    gNombreSucursal = sucursal.nombre;
    gRazonSocial = sucursal.razonSocial;
    gSucursalID = sucursal.id;
    gHomoclave = sucursal.homoclave;

    Usuario usr;
    usr.Clear();
    usr.FindSerie(usr.serie, usuario);
    gSerieUsuario = usr.serie;

    gConectado = true;

    ejecutarSinTraza(sqlf("select * from fversionvalida(%i,'%s');", gSucursalID, esc(gVersion).c_str()));
    if (!aceptado()) return AperturaSesion::VersionRechazada;
    gResultado.clear();

    ejecutarSinTraza(sqlf("select serverdate('%.10s');", esc(Fecha::Today().textoBD()).c_str()));
    if (!aceptado()) return AperturaSesion::FechaRechazada;
    gResultado.clear();

    // The server registers the session; the client asks twice.
    for (int vez = 0; vez < 2; ++vez) {
        ejecutar(sqlf("select * from flogin(%i, '%s');", gSucursalID, esc(gSerieUsuario).c_str()));
        if (!aceptado()) return AperturaSesion::SesionRechazada;
        gResultado.clear();
    }
    std::fflush(stdout);
    return AperturaSesion::Conectado;
}

MensajeRechazo MensajeDeRechazo(AperturaSesion rechazo) {
    switch (rechazo) {
        case AperturaSesion::VersionRechazada:
            return {wxString::FromUTF8("\nLA VERSION CON LA QUE INTENTA ACCEDER ES INCORRECTA\n\n¡¡¡ VERIFIQUE CON EL "
                                       "ADMINISTRADOR DEL SISTEMA !!!\n\n\nGRACIAS POR UTILIZAR ZAFRE."),
                    "ERROR EN VERSION"};
        case AperturaSesion::FechaRechazada:
            return {"La fecha de TU computadora NO COINCIDE con la del SERVIDOR", "ERROR EN FECHA"};
        case AperturaSesion::SesionRechazada:
            return {"\nDEMASIADAS SESIONES EN LA BASE DE DATOS,\n\n VERIFIQUE !!!", "ERROR DE SESION"};
        case AperturaSesion::Conectado:
            break;
    }
    return {};
}
