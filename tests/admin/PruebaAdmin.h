// What the tests of the administration dialogs share: a session as an operator of the test with
// the login state and the caches the dialogs read, the statements sent, message-box and dialog
// expectations, and the gestures of a user (a tool, a choice in a list, a click on a row).
#pragma once

#include "PruebaDialogos.h"

#include <libpq-fe.h>

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "Valores.h"

namespace prueba {

// Checks a message box's text, caption and icon, then answers it.
class ExpectMensaje : public wxExpectModalBase<wxMessageDialog, ExpectMensaje> {
public:
    ExpectMensaje(const wxString& texto, const wxString& titulo, long icono, int respuesta = wxID_OK)
        : texto_(texto), titulo_(titulo), icono_(icono), respuesta_(respuesta) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), texto_);
        EXPECT_EQ(dlg->GetTitle(), titulo_) << texto_.utf8_string();
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, icono_) << "icono de " << texto_.utf8_string();
        return respuesta_;
    }
    wxString GetDefaultDescription() const override { return "mensaje \"" + texto_ + "\""; }

private:
    wxString texto_, titulo_;
    long icono_;
    int respuesta_;
};

inline ExpectMensaje registrar(int respuesta = wxID_YES) {
    return ExpectMensaje("Registrar ?", "Pregunta", wxICON_QUESTION, respuesta);
}
inline ExpectMensaje exito() { return ExpectMensaje("Registro Exitoso", L"Información", wxICON_NONE); }
inline ExpectMensaje error(const wxString& texto) { return ExpectMensaje(texto, "Error", wxICON_ERROR); }
inline ExpectMensaje eliminar(const wxString& texto, int respuesta) {
    return ExpectMensaje(texto, "Eliminar", wxICON_QUESTION, respuesta);
}

// A dialog of class D opened modally: `accion` drives it (its own message boxes are answered by
// the expectations that follow this one), then it is answered with Cancel.
template <class D>
class ExpectDialogo : public wxExpectModalBase<D, ExpectDialogo<D>> {
public:
    explicit ExpectDialogo(std::function<void(D*)> accion = nullptr) : accion_(std::move(accion)) {}

protected:
    int OnInvoked(D* dlg) const override {
        if (accion_) accion_(dlg);
        return wxID_CANCEL;
    }

private:
    std::function<void(D*)> accion_;
};

// A tool (or the key bound to its id).
inline void herramienta(wxWindow* dlg, int id) {
    wxCommandEvent ev(wxEVT_TOOL, id);
    ev.SetEventObject(dlg);
    dlg->GetEventHandler()->ProcessEvent(ev);
}

// The user picks entry i of a drop-down list.
inline void elige(wxOwnerDrawnComboBox* lista, int i) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(lista->GetCount()));
    lista->SetSelection(i);
    wxCommandEvent ev(wxEVT_COMBOBOX, lista->GetId());
    ev.SetInt(i);
    ev.SetString(lista->GetString(i));
    ev.SetEventObject(lista);
    lista->GetEventHandler()->ProcessEvent(ev);
}

// The user picks the entry with this text.
inline void eligeTexto(wxOwnerDrawnComboBox* lista, const wxString& texto) {
    int i = lista->FindString(texto, true);
    ASSERT_NE(i, wxNOT_FOUND) << texto.utf8_string();
    elige(lista, i);
}

inline void clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent ev(grid->GetId(), tipo, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(ev);
}
inline void dobleClic(wxGrid* grid, int fila) { clic(grid, fila, wxEVT_GRID_CELL_LEFT_DCLICK); }

inline std::vector<std::string> columna(wxGrid* grid, int c) {
    std::vector<std::string> v;
    for (int r = 0; r < grid->GetNumberRows(); ++r) v.push_back(grid->GetCellValue(r, c).utf8_string());
    return v;
}

// The row of the grid whose column c holds the text, or -1.
inline int filaCon(wxGrid* grid, int c, const wxString& texto) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (grid->GetCellValue(r, c) == texto) return r;
    return -1;
}

// A session of the dialogs as an operator of the test granted `modulos`: the login state of the
// demo branch, every cache the administration dialogs read, and the statements sent.
class SesionAdmin {
public:
    SesionAdmin(const std::string& etiqueta, std::initializer_list<int> modulos) : operador(etiqueta, modulos) {
        entra(operador, enviadas);
    }
    ~SesionAdmin() { sale(); }
    SesionAdmin(const SesionAdmin&) = delete;
    SesionAdmin& operator=(const SesionAdmin&) = delete;

    // The login of an operator: the state and caches the dialogs read, the statements sent
    // collected in `enviadas` until sale().
    static void entra(const Operador& op, std::vector<std::string>& enviadas) {
        op.conectar();
        gUsuario = op.login;
        gSerieUsuario = op.serie;
        gSucursalID = std::stoi(admin("SELECT id FROM public.sucursal WHERE clave = upper('" + gSucursal + "')"));
        gNombreSucursal = l1(admin("SELECT nombre FROM public.sucursal WHERE id = " + std::to_string(gSucursalID)).c_str());
        for (void (*cargar)() : {loadSucursales, loadRegiones, loadUsuarios, loadDepartamentos, loadEstados, loadModulos,
                                 loadEmpresas, loadInhabiles, loadCatalogo})
            cargar();
        observarSentencias(enviadas);
    }
    static void sale() {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
    }

    std::vector<std::string> escritas() const { return escrituras(enviadas); }

    Operador operador;
    std::vector<std::string> enviadas;
};

// A SQL literal of a UTF-8 text of a test.
inline std::string lit(const std::string& t) {
    std::string out = "'";
    for (char c : t) out += (c == '\'') ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace prueba
