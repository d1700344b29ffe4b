// What the dialog kit gives every administration dialog: Escape closes without saving (an editor
// with changes asks first; an open drop-down list takes the Escape alone), the address reads
// from the state down, number fields take only numbers, and a permission's tick changes on one
// click.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/valtext.h>

#include "dlgEmpresa.h"
#include "dlgEmpresasGrid.h"
#include "dlgSucursal.h"
#include "dlgUsuario.h"

namespace {

using prueba::ExpectDialogo;

// A character typed in a field: whether the field lets it through.
bool aceptaTecla(wxTextCtrl* campo, wxChar c) {
    wxKeyEvent tecla(wxEVT_CHAR);
    tecla.m_keyCode = c;
    tecla.m_uniChar = c;
    tecla.SetEventObject(campo);
    campo->GetValidator()->ProcessEvent(tecla);
    return tecla.GetSkipped();
}

prueba::ExpectMensaje descartar(int respuesta) {
    return prueba::ExpectMensaje(wxString::FromUTF8("Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?"),
                                 "Pregunta", wxICON_QUESTION, respuesta);
}

// An editor shown, touched by `cambia` (nullptr: nothing), then closed by Escape or its close box;
// `pregunta`: whether closing asks first.
struct CierreEditor {
    const char* caso;
    std::function<void(dlgEmpresa*)> cambia;
    bool conEscape;
    bool pregunta;
};

TEST(KitTest, EscapeClosesAListAndAnEditorWithoutSavingAndAsksFirstWhenTheEditorHasChanges) {
    const std::vector<CierreEditor> casos = {
        {"nothing touched, Escape", nullptr, true, false},
        {"nothing touched, close box", nullptr, false, false},
        {"a name typed, Escape", [](dlgEmpresa* e) { e->nombre->ChangeValue("EMPRESA QUE NO SE GUARDA"); }, true, true},
        {"a name typed, close box", [](dlgEmpresa* e) { e->nombre->ChangeValue("EMPRESA QUE NO SE GUARDA"); }, false,
         true},
        {"a state chosen, Escape", [](dlgEmpresa* e) { prueba::elige(e->estado, 3); }, true, true},
        {"typed and typed back, Escape",
         [](dlgEmpresa* e) {
             e->calle->ChangeValue("X");
             e->calle->ChangeValue("");
         },
         true, false},
    };
    prueba::SesionAdmin sesion("KE", {202});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dlgEmpresa editor(nullptr, -1);
        PermitirModal permitir(editor);
        editor.CallAfter([&] {
            auto cierra = [&] { c.conEscape ? escape(&editor) : (void)editor.Close(); };
            if (c.cambia) c.cambia(&editor);
            if (!c.pregunta) {
                cierra();   // nothing to lose: no question
                return;
            }
            // Answered No: the editor stays with what was typed.
            wxTEST_DIALOG(cierra(), descartar(wxID_NO));
            EXPECT_TRUE(editor.IsShown());
            EXPECT_TRUE(editor.HayCambiosSinGuardar());
            // Answered Yes: it closes, nothing saved.
            wxTEST_DIALOG(cierra(), descartar(wxID_YES));
        });
        sesion.enviadas.clear();
        EXPECT_EQ(editor.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(sesion.escritas().empty()) << "nothing written";
    }
    // A list has nothing of its own to lose: Escape closes it.
    dlgEmpresasGrid lista(nullptr);
    PermitirModal permitir(lista);
    lista.CallAfter([&] { escape(&lista); });
    EXPECT_EQ(lista.ShowModal(), wxID_CANCEL);
}

TEST(KitTest, EscapeInAnOpenDropDownListClosesTheListOnly) {
    prueba::SesionAdmin sesion("KL", {202});
    dlgEmpresa editor(nullptr, -1);
    PermitirModal permitir(editor);
    editor.CallAfter([&] {
        editor.estado->Popup();
        procesarEventos();
        ASSERT_TRUE(editor.estado->IsPopupShown());
        escape(&editor);
        procesarEventos();
        EXPECT_FALSE(editor.estado->IsPopupShown()) << "the list is closed";
        EXPECT_TRUE(editor.IsShown()) << "the editor stays";
        escape(&editor);   // a second Escape closes the untouched editor
    });
    EXPECT_EQ(editor.ShowModal(), wxID_CANCEL);
}

// The next window Tab reaches after `w` among its siblings.
wxWindow* siguienteConTab(wxWindow* w) {
    for (wxWindow* s = w->GetNextSibling(); s; s = s->GetNextSibling())
        if (s->IsEnabled() && s->AcceptsFocusFromKeyboard()) return s;
    return nullptr;
}

TEST(KitTest, TheAddressReadsStateMunicipalityColoniaFromTheTopAndTabFollowsIt) {
    prueba::SesionAdmin sesion("KD", {202});
    dlgEmpresa editor(nullptr, -1);
    const std::vector<std::pair<const char*, wxWindow*>> orden = {
        {"Estado", editor.estado}, {"Municipio", editor.municipio}, {"Colonia", editor.colonia}, {"C.P.", editor.cp}};
    for (size_t i = 0; i + 1 < orden.size(); ++i) {
        SCOPED_TRACE(std::string(orden[i].first) + " before " + orden[i + 1].first);
        const wxPoint a = orden[i].second->GetPosition(), b = orden[i + 1].second->GetPosition();
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << "read before";
        if (orden[i + 1].second != editor.cp)   // the postal code is computed, Tab may pass it
            EXPECT_EQ(siguienteConTab(orden[i].second), orden[i + 1].second) << "reached next by Tab";
    }
}

TEST(KitTest, NumberFieldsRefuseLettersAndTakeTheirOwnCharacters) {
    prueba::SesionAdmin sesion("KN", {101});
    dlgSucursal editor(nullptr, -1);
    struct Caso {
        wxTextCtrl* campo;
        const char* nombre;
        const char* acepta;
    };
    for (const Caso& c : {Caso{editor.tasaIVA, "Tasa IVA", "1,234.50-"}, Caso{editor.retiroMaximo, "Retiro", "1,234.50"},
                          Caso{editor.nivelOperaciones, "Nivel", "0123456789"}}) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(c.campo->GetValidator(), nullptr);
        for (wxChar letra : wxString("abcXYZ ñ"))
            EXPECT_FALSE(aceptaTecla(c.campo, letra)) << wxString(letra).utf8_string();
        for (wxChar cifra : wxString(c.acepta)) EXPECT_TRUE(aceptaTecla(c.campo, cifra)) << char(cifra);
    }
    EXPECT_FALSE(aceptaTecla(editor.nivelOperaciones, '.')) << "a level is a whole number";

    // Letters that arrived anyway (pasted) are refused at the save, before anything is sent.
    editor.tasaIVA->ChangeValue("abc");
    sesion.enviadas.clear();
    wxTEST_DIALOG(prueba::herramienta(&editor, dlgSucursal::kIdGuardar),
                  prueba::error(L"Escriba sólo números en este campo"));
    EXPECT_TRUE(sesion.enviadas.empty());
}

TEST(KitTest, APermissionTickChangesOnOneClick) {
    prueba::SesionAdmin sesion("KP", {102});
    dlgUsuario editor(nullptr, -1);
    prueba::elige(editor.departamento, 0);   // a new user's modules come with its department
    wxGrid* grid = editor.permisos[0];
    ASSERT_GT(grid->GetNumberRows(), 0);
    const wxString antes = grid->GetCellValue(0, 2);
    wxGridEvent clic(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 0, 2);
    grid->GetEventHandler()->ProcessEvent(clic);
    EXPECT_EQ(grid->GetCellValue(0, 2), antes == "1" ? "0" : "1");
    grid->GetEventHandler()->ProcessEvent(clic);
    EXPECT_EQ(grid->GetCellValue(0, 2), antes);
}

}  // namespace
