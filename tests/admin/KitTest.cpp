// What the dialog kit gives every administration dialog: Escape closes without saving, number
// fields take only numbers, and a permission's tick changes on one click.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/valtext.h>

#include "dlgEmpresa.h"
#include "dlgEmpresasGrid.h"
#include "dlgSucursal.h"
#include "dlgUsuario.h"

namespace {

using prueba::ExpectDialogo;

// Escape pressed in a dialog, as the toolkit hands it to the dialog first.
void escape(wxDialog* dlg) {
    wxKeyEvent tecla(wxEVT_CHAR_HOOK);
    tecla.m_keyCode = WXK_ESCAPE;
    tecla.SetEventObject(dlg);
    dlg->GetEventHandler()->ProcessEvent(tecla);
}

// A character typed in a field: whether the field lets it through.
bool aceptaTecla(wxTextCtrl* campo, wxChar c) {
    wxKeyEvent tecla(wxEVT_CHAR);
    tecla.m_keyCode = c;
    tecla.m_uniChar = c;
    tecla.SetEventObject(campo);
    campo->GetValidator()->ProcessEvent(tecla);
    return tecla.GetSkipped();
}

TEST(KitTest, EscapeClosesAListAndAnEditorWithoutSaving) {
    prueba::SesionAdmin sesion("KE", {202});
    dlgEmpresasGrid lista(nullptr);
    PermitirModal permitir(lista);
    int respuesta = 0;
    lista.CallAfter([&] {
        // "Nuevo" opens the editor; something is typed, then Escape leaves it.
        wxTEST_DIALOG(prueba::herramienta(&lista, dlgEmpresasGrid::kIdNuevo),
                      ExpectDialogo<dlgEmpresa>([](dlgEmpresa* editor) {
                          editor->nombre->ChangeValue("EMPRESA QUE NO SE GUARDA");
                          escape(editor);
                          EXPECT_FALSE(editor->IsShown());
                      }));
        escape(&lista);
    });
    sesion.enviadas.clear();
    respuesta = lista.ShowModal();
    EXPECT_EQ(respuesta, wxID_CANCEL);
    EXPECT_TRUE(sesion.escritas().empty()) << "nothing written";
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
