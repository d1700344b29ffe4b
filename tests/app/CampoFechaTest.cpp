// A date field of the kit never takes another date for one it cannot read: the save of an editor
// refuses an impossible date typed in it, with the field's text in the message, before anything
// is asked or written; a real date goes on to the question.
#include "PruebaApp.h"

#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include "CampoFecha.h"
#include "DialogoEditor.h"
#include "SelectorReporte.h"

namespace {

class EditorConFecha : public DialogoEditor {
public:
    enum { kIdGuardar = 10101, kIdAyuda = 10102, kIdFecha = 10103 };
    explicit EditorConFecha(wxWindow* parent) : DialogoEditor(parent, {"Prueba", kIdGuardar, -1, 0}) {
        fecha = CrearSelectorFecha(this, kIdFecha);
        cuerpo()->Add(fecha);
        termina(fecha);
    }
    wxDatePickerCtrl* fecha;
    int escritos = 0;

protected:
    void Escribir() override { ++escritos; }
};

// "Registrar ?" answered No: the save went as far as the question.
class NoRegistrar : public wxExpectModalBase<wxMessageDialog> {
protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), "Registrar ?");
        return wxID_NO;
    }
};

void guarda(EditorConFecha& d) {
    wxCommandEvent ev(wxEVT_TOOL, EditorConFecha::kIdGuardar);
    d.OnGuardar(ev);
}

TEST(CampoFechaTest, TheSaveRefusesADateThatDoesNotExistAndKeepsItsText) {
    EditorConFecha d(nullptr);
    wxTextCtrl* texto = TextoDeFecha(d.fecha);
    ASSERT_NE(texto, nullptr);
    const struct {
        const char* escrito;
        const wchar_t* mensaje;
    } casos[] = {
        {"31/02/2026", L"La fecha \"31/02/2026\" no existe: escríbala como DD/MM/AAAA"},
        {"29/02/2025", L"La fecha \"29/02/2025\" no existe: escríbala como DD/MM/AAAA"},
        {"31/04/2026", L"La fecha \"31/04/2026\" no existe: escríbala como DD/MM/AAAA"},
        {"10/13/2026", L"La fecha \"10/13/2026\" no existe: escríbala como DD/MM/AAAA"},
        {"1O/03/2026", L"La fecha \"1O/03/2026\" no existe: escríbala como DD/MM/AAAA"},
        {"10/03/2026 x", L"La fecha \"10/03/2026 x\" no existe: escríbala como DD/MM/AAAA"},
        {"", L"No ha escrito la fecha: escríbala como DD/MM/AAAA"},
    };
    for (const auto& c : casos) {
        texto->ChangeValue(c.escrito);
        EXPECT_FALSE(FechaEscritaValida(d.fecha)) << c.escrito;
        EXPECT_EQ(fechaInvalida(&d), d.fecha) << c.escrito;
        wxTEST_DIALOG(guarda(d), prueba::ExpectMensaje(c.mensaje, "Error", wxICON_ERROR));
        EXPECT_EQ(texto->GetValue(), c.escrito);
        EXPECT_EQ(d.escritos, 0) << c.escrito;
    }
    for (const char* escrito : {"29/02/2028", "1/3/2026", " 10/03/2026 "}) {
        texto->ChangeValue(escrito);
        EXPECT_TRUE(FechaEscritaValida(d.fecha)) << escrito;
        wxTEST_DIALOG(guarda(d), NoRegistrar());
    }
    EXPECT_EQ(d.escritos, 0);
}

}  // namespace
