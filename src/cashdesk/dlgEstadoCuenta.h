// The account statement "Estado de Cuenta" of one client for a fiscal year and a month: the server
// composes the form's text (redo_cta), pdftk fills "estadocuenta.pdf" with it into
// "estadocuentaf.pdf", which is opened. Opened from the main menu (module 308).
#pragma once

#include <wx/dialog.h>

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgEstadoCuenta : public wxDialog {
public:
    explicit dlgEstadoCuenta(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdSucursal = 10006, kIdBuscar = 10007 };

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* clave = nullptr;
    wxTextCtrl* nombre = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    long clienteID = 0;   // the client last looked up (not sent: the key is)
    int sucursalID = 0;   // the branch of the last request

    // The client of the typed key, or the client search when the key is empty.
    void BuscaCliente(wxCommandEvent& event);
    // The statement: the server's form text filled into the template and opened; a refusal of
    // the server or of pdftk is shown under "Error" and opens nothing.
    void OnPDF(wxCommandEvent& event);
};
