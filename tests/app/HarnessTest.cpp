// The dialog-test harness itself: a small real dialog shown modally and driven from the test,
// its message box answered through wxTEST_DIALOG, and the harness failing when it should.
#include <gtest/gtest-spi.h>

#include "PruebaDialogos.h"

namespace {

// A dialog of the system's shape: a name field and a save button that refuses an empty name.
class dlgNombre : public wxDialog {
public:
    explicit dlgNombre(wxWindow* padre) : wxDialog(padre, wxID_ANY, "Nombre", wxDefaultPosition, wxDefaultSize,
                                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        texto = new wxTextCtrl(this, 10001);
        sizer->Add(texto, 0, wxEXPAND | wxALL, 5);
        auto* guardar = new wxButton(this, 10002, " F10-Guardar");
        sizer->Add(guardar, 0, wxALL, 5);
        guardar->Bind(wxEVT_BUTTON, &dlgNombre::OnGuardar, this);
        SetSizerAndFit(sizer);
    }
    // An empty name shows the message and returns with the dialog still open; any other text is
    // stored in guardado before the modal loop ends, so the caller can read it after ShowModal.
    void OnGuardar(wxCommandEvent&) {
        if (texto->GetValue().empty()) {
            wxMessageBox("No ha especificado el nombre", "Error", wxOK | wxICON_ERROR, this);
            return;
        }
        guardado = texto->GetValue();
        EndModal(wxID_OK);
    }
    wxTextCtrl* texto;
    wxString guardado;
};

// The click is processed synchronously: the call returns only after the handler has finished,
// including any message box it shows. The id must belong to a child of the dialog, since the
// result of FindWindow is used at once.
void pulsar(wxWindow* dlg, int id) {
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(dlg->FindWindow(id));
    dlg->FindWindow(id)->GetEventHandler()->ProcessEvent(ev);
}

// Checks the text and caption of a message box, then answers it.
class ExpectMensaje : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMensaje(const wxString& texto, const wxString& titulo) : texto_(texto), titulo_(titulo) {}
protected:
    // A mismatch is recorded as a nonfatal failure and the box is still answered with OK, so the
    // dialog's code goes on.
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), texto_);
        EXPECT_EQ(dlg->GetTitle(), titulo_);
        return wxID_OK;
    }
private:
    wxString texto_, titulo_;
};

TEST(Harness, EmptyNameShowsTheValidationMessageThenAnAccentedNameSaves) {
    dlgNombre dlg(nullptr);
    PermitirModal permitir(dlg);
    dlg.CallAfter([&] {
        wxTEST_DIALOG(pulsar(&dlg, 10002), ExpectMensaje("No ha especificado el nombre", "Error"));
        // The refused save must leave the dialog modal, or the second attempt would have nothing
        // to end.
        EXPECT_TRUE(dlg.IsModal());
        dlg.texto->ChangeValue(wxString::FromUTF8("Ñandú"));
        pulsar(&dlg, 10002);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(dlg.guardado, wxString::FromUTF8("Ñandú"));
}

TEST(Harness, AnUnexpectedMessageBoxIsReportedAndCancelled) {
    // The macro expects exactly one nonfatal failure whose text contains the given words; the
    // whole dialog run sits inside it so that the failure is caught there.
    EXPECT_NONFATAL_FAILURE(
        {
            dlgNombre dlg(nullptr);
            PermitirModal permitir(dlg);
            dlg.CallAfter([&] {
                pulsar(&dlg, 10002);  // the validation message nobody expects
                // The name is still empty, so the save did not end the dialog; without this
                // ShowModal would not return.
                dlg.EndModal(wxID_CANCEL);
            });
            dlg.ShowModal();
        },
        "inesperado");
}

TEST(Harness, AnExpectedMessageThatNeverShowsIsReported) {
    // "Oso" is a valid name, so the save shows no message and ends the dialog itself; the unused
    // expectation is the failure looked for.
    EXPECT_NONFATAL_FAILURE(
        {
            dlgNombre dlg(nullptr);
            PermitirModal permitir(dlg);
            dlg.texto->ChangeValue("Oso");
            dlg.CallAfter([&] { wxTEST_DIALOG(pulsar(&dlg, 10002), wxExpectModal<wxMessageDialog>(wxID_OK)); });
            dlg.ShowModal();
        },
        "was not shown");
}

TEST(Harness, AWrongMessageTextIsReported) {
    // Only the text differs and the caption matches, which keeps it to the single failure the
    // macro accepts.
    EXPECT_NONFATAL_FAILURE(
        {
            dlgNombre dlg(nullptr);
            PermitirModal permitir(dlg);
            dlg.CallAfter([&] {
                wxTEST_DIALOG(pulsar(&dlg, 10002), ExpectMensaje("Otro texto", "Error"));
                dlg.EndModal(wxID_CANCEL);
            });
            dlg.ShowModal();
        },
        "Otro texto");
}

}  // namespace
