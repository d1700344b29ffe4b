// What the tests of the access reports share: a user of the test connected as the login leaves
// it, a working folder of its own for the exported files, the files the dialog asked to open
// (no viewer starts), the statements sent and the lines traced.
#pragma once

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SegundaConexion.h"
#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "Ayuda.h"
#include "BaseDatosPrueba.h"
#include "PruebaDialogos.h"
#include "Sesion.h"
#include "Valores.h"

namespace prueba {

// Sends a toolbar tool's command to a dialog, as a click on the tool does.
inline void herramienta(wxDialog& dlg, int id) {
    wxCommandEvent ev(wxEVT_TOOL, id);
    wxWindow* barra = dlg.FindWindow("toolbar");
    ev.SetEventObject(barra);
    barra->GetEventHandler()->ProcessEvent(ev);
}

// The texts of a grid, row by row.
inline std::vector<std::vector<std::string>> celdas(const wxGrid* grid) {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        out.emplace_back();
        for (int c = 0; c < grid->GetNumberCols(); ++c) out.back().push_back(grid->GetCellValue(r, c).utf8_string());
    }
    return out;
}

// The lines of a text file ended by CR LF; a line without its CR LF is reported.
inline std::vector<std::string> lineasCrLf(const std::string& texto) {
    std::vector<std::string> lineas;
    size_t inicio = 0;
    for (size_t i = texto.find("\r\n"); i != std::string::npos; i = texto.find("\r\n", inicio)) {
        lineas.push_back(texto.substr(inicio, i - inicio));
        inicio = i + 2;
    }
    if (inicio != texto.size()) ADD_FAILURE() << "última línea sin CR LF: " << texto.substr(inicio);
    return lineas;
}

// Whether `texto` holds `parte`.
inline bool contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The demo's ledger year for the reports read in January: the first year whose January is open
// and holds vouchers. The demo closes a year seven months after it ended and writes vouchers into
// this year's January, so on any day this is last year or this one, whatever year it is now.
inline const std::string& anioDemo() {
    static const std::string anio = admin(
        "SELECT min(p.ejercicio) FROM centro.periodo p WHERE p.sucursal = 1 AND p.periodo = 1 AND p.estatus = 1 "
        "AND EXISTS (SELECT 1 FROM centro.poliza z WHERE z.periodo = p.id)");
    return anio;
}

// A year no branch has opened: well past the last one the demo opened.
inline const std::string& anioSinAbrir() {
    static const std::string anio = admin("SELECT max(ejercicio) + 5 FROM centro.periodo");
    return anio;
}

// A message box with this text under "Error" and the stop icon, answered with OK.
class ExpectError : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectError(const wxString& inicio) : inicio_(inicio) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_TRUE(dlg->GetMessage().StartsWith(inicio_)) << dlg->GetMessage().utf8_string();
        EXPECT_EQ(dlg->GetTitle(), "Error");
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_ERROR);
        return wxID_OK;
    }

private:
    wxString inicio_;
};

// A message box that may come up (a refusal the case accepts in some runs), its text kept.
class RechazoPosible : public wxExpectModalBase<wxMessageDialog, RechazoPosible> {
public:
    explicit RechazoPosible(wxString& texto) : texto_(texto) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        texto_ = dlg->GetMessage();
        return wxID_OK;
    }

private:
    wxString& texto_;
};

// The ids of the active branches. Other tests add and remove branches while a report by branch
// is filled, and the server reads the active ones at each fill: a by-branch case runs again
// until these stood still from before its dialog opened to after its fill.
inline std::string sucursalesActivas() {
    return admin("SELECT string_agg(id::text, ',' ORDER BY id) FROM public.sucursal WHERE estatus = 1");
}

// Fills a report that reads every active branch, again when another test added or removed a
// branch during the fill (the server may then refuse a branch that went away); a refusal while the
// branches stood still is a failure.
template <class D>
void llenaConSucursalesQuietas(D& dlg) {
    for (int intento = 0; intento < 5; ++intento) {
        const std::string antes = sucursalesActivas();
        wxString rechazo;
        wxTEST_DIALOG(dlg.FillGrid(), RechazoPosible(rechazo).Optional());
        if (sucursalesActivas() != antes) continue;
        EXPECT_TRUE(rechazo.empty()) << rechazo.utf8_string();
        return;
    }
    ADD_FAILURE() << "las sucursales activas cambiaron durante cada intento";
}

// The program's help book, opened from the folder the program runs in, and closed again.
class LibroAyuda {
public:
    LibroAyuda() {
        const wxString anterior = wxGetCwd();
        wxSetWorkingDirectory(ZAFRE_APP_DIR);
        abierto = initHelp();
        wxSetWorkingDirectory(anterior);
    }
    ~LibroAyuda() {
        cerrarAyuda();
        wxTheApp->ProcessIdle();
    }
    // The title of the page the help window shows; empty while no help window is open.
    wxString pagina() const {
        if (!gAyuda || !gAyuda->GetFrame()) return wxString();
        return gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle();
    }
    bool abierto = false;
};

// Sends a key's command to a dialog, as its accelerator does.
inline void tecla(wxDialog& dlg, int id) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(&dlg);
    dlg.GetEventHandler()->ProcessEvent(ev);
}

// A report test: a user of the test holding `modulos`, connected with the path the login sets,
// the login state the page header reads, a working folder with the logo, and what was sent,
// traced and opened.
class ReporteAdminTest : public ::testing::Test {
protected:
    explicit ReporteAdminTest(std::initializer_list<int> modulos) : op(std::make_unique<Operador>("RA", modulos)) {}

    void SetUp() override {
        carpeta = std::make_unique<CarpetaTrabajo>();
        carpeta->copiarLogo();
        op->conectar();
        gSucursalID = 1;
        gNombreSucursal = "CENTRO";
        gRazonSocial = l1("CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.");
        gSerieUsuario = op->serie;
        gAnchoCero = 8;
        setAbridorArchivos([this](const wxString& archivo) {
            abiertos.push_back(archivo.utf8_string());
            return true;
        });
        gObservadorSentencias = [this](const std::string& s) { enviadas.push_back(s); };
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        setAbridorArchivos(nullptr);
        desconectar();
        carpeta.reset();
    }

    std::string archivo(const std::string& nombre) const { return carpeta->ruta() + "/" + nombre; }

    std::unique_ptr<Operador> op;
    std::unique_ptr<CarpetaTrabajo> carpeta;
    std::vector<std::string> enviadas;
    std::vector<std::string> abiertos;
};

}  // namespace prueba
