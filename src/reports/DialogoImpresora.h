// "Imprimir": where a receipt goes. The queues the CUPS server lists, then "Imprimir a un
// archivo" with the file's name. The toolkit's print dialog is not used for receipts: on GTK it
// answers "cancelled" even after its "Imprimir" is pressed, so nothing was ever printed.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxTextCtrl;

class DialogoImpresora : public wxDialog {
public:
    enum { kIdDestinos = wxID_HIGHEST + 1, kIdArchivo, kIdExaminar };

    // Lists the queues now; the one chosen last in this run is preselected when still listed,
    // else the user's CUPS default, else the first queue.
    explicit DialogoImpresora(wxWindow* padre);

    // The list's last entry: the receipt's bytes written to a file instead of a queue.
    static wxString entradaArchivo();

    // What is chosen: a queue's name ("" when the file is), or the file's name.
    bool aArchivo() const;
    wxString impresora() const;
    wxString archivo() const;
    // The queues as listed (without the file entry).
    const wxArrayString& colas() const { return colas_; }

    // Choose as the user would: a listed queue (false when it is not listed), or the file.
    bool eligeImpresora(const wxString& nombre);
    void eligeArchivo(const wxString& ruta);

    // Keeps the choice for the next receipt of this run.
    void recuerdaEleccion() const;

    // A file choice without a name, or a file that exists and the user would not replace, keeps
    // the dialog open.
    bool TransferDataFromWindow() override;

    wxListBox* destinos = nullptr;
    wxTextCtrl* nombreArchivo = nullptr;
    wxButton* examinar = nullptr;

private:
    void habilitaArchivo();
    void examina();

    wxArrayString colas_;
    wxString confirmado_;   // the file the save dialog already asked to replace
};
