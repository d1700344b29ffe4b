// The photo chooser of the client file answered with a file, as the user would choose it: the
// toolkit's chooser learns the path asynchronously, so the events run until it reports it.
#pragma once

#include "PruebaDialogos.h"

#include <wx/filedlg.h>

namespace prueba {

class EligeArchivo : public wxExpectModalBase<wxFileDialog, EligeArchivo> {
public:
    explicit EligeArchivo(const wxString& ruta) : ruta_(ruta) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), "Seleccione el Archivo");
        EXPECT_EQ(dlg->GetWildcard(), "JPG Archivos (*.jpg)|*.jpg");
        dlg->SetPath(ruta_);
        for (int i = 0; i < 200 && dlg->GetPath() != ruta_; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        EXPECT_EQ(dlg->GetPath(), ruta_);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "archivo " + ruta_; }

private:
    wxString ruta_;
};

}  // namespace prueba
