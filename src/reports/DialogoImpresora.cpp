/*
 * Lets the user choose where a receipt goes, a CUPS queue or a text file, and keeps the answer for
 * the caller to read. The list box shows the queues in the order of colas_ and then one entry for
 * the file, so a selection equal to colas_.size() means the file and a smaller one indexes colas_.
 * The constructor preselects from two variables that outlive the dialog and that only
 * recuerdaEleccion() fills. Accepting passes through TransferDataFromWindow(), which holds the
 * dialog open until its checks are met.
 */
#include "DialogoImpresora.h"

#include <cups/cups.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// The choice of the last receipt of this run: a teller prints many, to the same place.
wxString gUltimaEleccion;
// Kept apart from the choice, so the path survives receipts sent to a queue in between.
wxString gUltimoArchivo;

}  // namespace

// This text is both the list entry and the remembered mark of a file choice, so both must come
// from here.
wxString DialogoImpresora::entradaArchivo() { return wxString::FromUTF8("Imprimir a un archivo"); }

DialogoImpresora::DialogoImpresora(wxWindow* padre) : wxDialog(padre, wxID_ANY, "Imprimir") {
    // The queues as CUPS lists them (the user's default marked); instances of a queue are the
    // same queue with other options, which a raw receipt does not use.
    wxString predeterminada;
    cups_dest_t* lista = nullptr;
    const int cuantas = cupsGetDests(&lista);
    for (int i = 0; i < cuantas; ++i) {
        if (lista[i].instance != nullptr) continue;
        const wxString nombre = wxString::FromUTF8(lista[i].name);
        colas_.Add(nombre);
        // When the default is an instance, skipped above, this stays empty and the first entry is
        // preselected.
        if (lista[i].is_default) predeterminada = nombre;
    }
    cupsFreeDests(cuantas, lista);

    auto* cuerpo = new wxBoxSizer(wxVERTICAL);
    cuerpo->Add(new wxStaticText(this, wxID_ANY, "Impresora:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    wxArrayString entradas = colas_;
    // Goes last and only into the copy: with three queues they are 0 to 2 and the file is 3; with
    // none the file is 0.
    entradas.Add(entradaArchivo());
    destinos = new wxListBox(this, kIdDestinos, wxDefaultPosition, wxSize(320, 150), entradas, wxLB_SINGLE);
    cuerpo->Add(destinos, 1, wxEXPAND | wxALL, 10);

    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    fila->Add(new wxStaticText(this, wxID_ANY, "Archivo:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    nombreArchivo = new wxTextCtrl(this, kIdArchivo,
                                   gUltimoArchivo.empty() ? wxFileName(wxGetHomeDir(), "recibo.txt").GetFullPath()
                                                          : gUltimoArchivo,
                                   wxDefaultPosition, wxSize(260, -1));
    fila->Add(nombreArchivo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    examinar = new wxButton(this, kIdExaminar, wxString::FromUTF8("Examinar…"));
    fila->Add(examinar, 0, wxALIGN_CENTER_VERTICAL);
    cuerpo->Add(fila, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* botones = new wxStdDialogButtonSizer;
    auto* imprimir = new wxButton(this, wxID_OK, "Imprimir");
    botones->AddButton(imprimir);
    botones->AddButton(new wxButton(this, wxID_CANCEL, "Cancelar"));
    botones->Realize();
    cuerpo->Add(botones, 0, wxEXPAND | wxALL, 10);
    imprimir->SetDefault();
    SetSizerAndFit(cuerpo);

    // A remembered queue that is no longer listed falls through to the default, then to the first
    // entry.
    if (gUltimaEleccion == entradaArchivo())
        destinos->SetSelection(static_cast<int>(colas_.size()));
    else if (!gUltimaEleccion.empty() && colas_.Index(gUltimaEleccion) != wxNOT_FOUND)
        destinos->SetSelection(colas_.Index(gUltimaEleccion));
    else if (!predeterminada.empty())
        destinos->SetSelection(colas_.Index(predeterminada));
    else
        destinos->SetSelection(0);
    // SetSelection() sends no wxEVT_LISTBOX, so the file controls are matched to the selection by
    // hand.
    habilitaArchivo();

    destinos->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { habilitaArchivo(); });
    examinar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { examina(); });
    CentreOnParent();
}

bool DialogoImpresora::aArchivo() const { return destinos->GetSelection() == static_cast<int>(colas_.size()); }

// Empty when the file entry or nothing is selected.
wxString DialogoImpresora::impresora() const {
    const int i = destinos->GetSelection();
    return i >= 0 && i < static_cast<int>(colas_.size()) ? colas_[i] : wxString();
}

wxString DialogoImpresora::archivo() const { return nombreArchivo->GetValue().Strip(wxString::both); }

// An unknown name returns false and leaves the selection as it was.
bool DialogoImpresora::eligeImpresora(const wxString& nombre) {
    const int i = colas_.Index(nombre);
    if (i == wxNOT_FOUND) return false;
    destinos->SetSelection(i);
    habilitaArchivo();
    return true;
}

// Leaves confirmado_ alone, so an existing file given here is still asked about on accepting.
void DialogoImpresora::eligeArchivo(const wxString& ruta) {
    destinos->SetSelection(static_cast<int>(colas_.size()));
    nombreArchivo->ChangeValue(ruta);
    habilitaArchivo();
}

void DialogoImpresora::recuerdaEleccion() const {
    gUltimaEleccion = aArchivo() ? entradaArchivo() : impresora();
    if (aArchivo()) gUltimoArchivo = archivo();
}

void DialogoImpresora::habilitaArchivo() {
    nombreArchivo->Enable(aArchivo());
    examinar->Enable(aArchivo());
}

void DialogoImpresora::examina() {
    const wxFileName actual(archivo());
    wxFileDialog dialogo(this, "Guardar el recibo en", actual.GetPath(), actual.GetFullName(),
                         "Texto (*.txt)|*.txt|Todos los archivos|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialogo.ShowModal() != wxID_OK) return;
    nombreArchivo->ChangeValue(dialogo.GetPath());
    // The file dialog has already asked about overwriting this path; editing the text afterwards
    // makes it differ, and the question returns.
    confirmado_ = dialogo.GetPath();
}

// wxDialog calls this on OK; returning false keeps the dialog open.
bool DialogoImpresora::TransferDataFromWindow() {
    if (destinos->GetSelection() == wxNOT_FOUND) {
        wxMessageBox("Elija la impresora", "Imprimir", wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    if (!aArchivo()) return true;
    const wxString ruta = archivo();
    if (ruta.empty()) {
        wxMessageBox("Escriba el nombre del archivo", "Imprimir", wxOK | wxICON_EXCLAMATION, this);
        nombreArchivo->SetFocus();
        return false;
    }
    // FileExists() is false for a folder, so without this check a folder would be accepted below.
    if (wxFileName::DirExists(ruta)) {
        wxMessageBox(wxString::Format(wxString::FromUTF8("\"%s\" es una carpeta: escriba el nombre del archivo"), ruta),
                     "Imprimir", wxOK | wxICON_EXCLAMATION, this);
        nombreArchivo->SetFocus();
        return false;
    }
    if (ruta != confirmado_ && wxFileName::FileExists(ruta) &&
        wxMessageBox(wxString::Format(wxString::FromUTF8("El archivo \"%s\" ya existe.\n¿Desea reemplazarlo?"), ruta),
                     "Imprimir", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return false;
    return true;
}
