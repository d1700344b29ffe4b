#pragma once
// Collects what the toolkit logs as warnings or errors while it is the active log target: in the
// program each of them ends up in a message box the user has to close.
#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class ErroresRegistrados : public wxLog {
public:
    std::vector<wxString> mensajes;

protected:
    void DoLogTextAtLevel(wxLogLevel nivel, const wxString& texto) override {
        if (nivel <= wxLOG_Warning) mensajes.push_back(texto);
    }
};
