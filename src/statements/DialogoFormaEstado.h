// The statement forms' dialog: a branch (or all), a fiscal year, a period and "En Miles", and one
// tool that asks the server for the statement's whole FDF text and has pdftk fill the form's
// template with it. Each statement says its title, its files and its call.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class DialogoFormaEstado : public wxDialog {
public:
    enum { kIdPdf = 0, kIdSucursal = 10001, kIdEjercicio = 10002, kIdPeriodo = 10003, kIdMiles = 10004 };

    // The " PDF" tool: the FDF text of the chosen branch, year, period and unit into
    // <base>.fdf, the filled form into <base>f.pdf, which is opened. A refused call or no row
    // shows the server's text or "No se obtuvo información", and pdftk is not run; a failing
    // pdftk is shown too. The last request's files go first, so nothing stale is opened.
    void FillPdfForm(wxCommandEvent& event);

    int sucursalID = 0;   // the branch of the last request (0: all)
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxCheckBox* miles = nullptr;

protected:
    DialogoFormaEstado(wxWindow* parent, const wxString& titulo, const wxString& base);

    // The call of the statement with the four values (year, period, branch id, 1 in thousands).
    virtual std::string Consulta(int ejercicio, int periodo, int sucursal, int miles) const = 0;

private:
    const wxString base_;
};
