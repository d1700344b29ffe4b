// Dialog tests: include this instead of <wx/testing.h>. Modal dialogs the test does not expect
// become test failures and are answered with wxID_CANCEL instead of blocking the run.
#pragma once

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <set>

#define wxTEST_DIALOG_HOOK_CLASS PruebaDialogosHook
#include <wx/testing.h>

class PruebaDialogosHook : public wxTestingModalHook {
public:
    PruebaDialogosHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_str().data(); }
};

// Failure messages show wxString as text.
inline void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_string() << '"'; }

// While alive, lets `dlg` be shown modally for real (the guard answers every other modal), so
// that a test can drive it from CallAfter and its handlers can end it with EndModal.
class PermitirModal {
public:
    explicit PermitirModal(wxDialog& dlg);
    ~PermitirModal();
private:
    wxDialog* dlg_;
};

// Escape pressed in a dialog, as the toolkit hands it to the dialog first.
inline void escape(wxDialog* dlg) {
    wxKeyEvent tecla(wxEVT_CHAR_HOOK);
    tecla.m_keyCode = WXK_ESCAPE;
    tecla.SetEventObject(dlg);
    dlg->GetEventHandler()->ProcessEvent(tecla);
}

// Lets pending events run so that shown windows are realised.
void procesarEventos(int veces = 5);
