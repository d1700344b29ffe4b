// What the tests of the client files share: a session of a promoter (module 200) with every cache
// the two files read, the clients each test makes (removed at its end), and small readers of the
// server's rows.
#pragma once

#include "../admin/PruebaAdmin.h"

#include <unistd.h>

#include <wx/datectrl.h>

#include "Caches.h"
#include "Cliente.h"
#include "dlgClienteMoral.h"

namespace prueba {

// Every catalogue the two client files read.
inline void cargaCatalogosClientes() {
    for (void (*cargar)() : {loadEstadosCiviles, loadEstatusCliente, loadMediosEntero, loadMotivosBaja,
                             loadMotivosIngreso, loadNivelesEstudio, loadPersonas, loadRegimenesBienes,
                             loadTiposCliente, loadTiposVivienda, loadOcupaciones, loadLocalidades})
        cargar();
}

class SesionClientes : public SesionAdmin {
public:
    explicit SesionClientes(std::initializer_list<int> modulos = {200}) : SesionAdmin("CL", modulos) {
        cargaCatalogosClientes();
        gMapClientes.clear();
        gNumClientes = 0;
        enviadas.clear();
    }
    ~SesionClientes() {
        // Every file a test saved carries the operator's series as its user.
        admin("SET search_path = public, centro; DELETE FROM cliente WHERE usuario = '" + operador.serie + "'");
        gMapClientes.clear();
        gNumClientes = 0;
    }

    // A column (or expression) of the branch's client table for one client id.
    std::string columna(int id, const std::string& expr) const {
        return admin("SET search_path = public, centro; SELECT " + expr + " FROM cliente WHERE id = " +
                     std::to_string(id));
    }

    const std::string marca = "T" + std::to_string(getpid());
};

// An error box whose text begins with `inicio` (the server's refusals name what they refuse).
class ErrorQueEmpieza : public wxExpectModalBase<wxMessageDialog, ErrorQueEmpieza> {
public:
    explicit ErrorQueEmpieza(const wxString& inicio) : inicio_(inicio) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_TRUE(dlg->GetMessage().StartsWith(inicio_)) << dlg->GetMessage().utf8_string();
        EXPECT_EQ(dlg->GetTitle(), "Error");
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "error \"" + inicio_ + "...\""; }

private:
    wxString inicio_;
};

// The position that the client files are given for a cached id (counted from the highest id).
inline int posicionDeCliente(int id) {
    int r = 0;
    for (auto it = gMapClientes.rbegin(); it != gMapClientes.rend(); ++it, ++r)
        if (it->first == id) return r;
    return -1;
}

inline void fecha(wxDatePickerCtrl* f, int anio, int mes, int dia) {
    f->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
}

// Every field of a new legal person's file, its name marked with `marca`.
inline void llenaMoral(dlgClienteMoral& d, const std::string& marca) {
    eligeTexto(d.promotor, wxString::FromUTF8("ANA LAURA RAMÍREZ OCHOA"));
    elige(d.tipoPersona, 0);
    eligeTexto(d.estatus, "SOLICITUD");
    d.razonSocial->ChangeValue(wxString::FromUTF8("panadería la espiga, s.a. de c.v. ") + marca);
    d.rfc->ChangeValue("pes900101ab1");
    elige(d.actividad, 2);
    prueba::fecha(d.fechaConstitucion, 1990, 1, 1);
    d.paterno->ChangeValue(wxString::FromUTF8("muñoz"));
    d.materno->ChangeValue("o'neil");
    d.nombre->ChangeValue(wxString::FromUTF8("inés"));
    d.curp->ChangeValue("muoi700101mmsxxx01");
    d.ife->ChangeValue("987654321");
    d.calle->ChangeValue("calle 5 de mayo");
    d.noExterior->ChangeValue("8");
    eligeTexto(d.estado, "MORELOS");
    eligeTexto(d.municipio, "CUERNAVACA");
    eligeTexto(d.colonia, "AHUATEPEC");
    elige(d.localidad, 0);
    d.telefonoCasa->ChangeValue("7773000000");
    d.correo->ChangeValue("ventas@espiga.mx");
    elige(d.tipoCliente, 0);
    elige(d.motivoIngreso, 0);
    elige(d.medioEntero, 0);
    d.observaciones->ChangeValue("cliente de prueba");
}

}  // namespace prueba
