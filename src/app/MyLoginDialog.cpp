/*
 * Asks for user and password, opens the session with them and closes once it is open. The
 * constructor lays out the window, presets the last user and clears old export files, so merely
 * creating the dialog touches the disk. An attempt ends in one of three ways: an error keeps the
 * dialog for another try, a refusal ends the process through a replaceable function pointer, and
 * success records the user and closes.
 */
#include "MyLoginDialog.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "AperturaSesion.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgPreferencias.h"

namespace {

// std::exit runs no destructors of local objects, so the dialog on the stack or in a running event
// loop is not unwound.
void terminar(int estado) {
    std::fflush(stdout);
    std::exit(estado);
}

}  // namespace

// Called through the pointer so that a replacement can return; callers must therefore still be
// correct after the call.
void (*gTerminarProceso)(int estado) = terminar;

MyLoginDialog::MyLoginDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "ZAFRE", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    sizer->Add(CrearBarra(this, {{kIdIniciarSesion, L" Iniciar Sesión", L" Iniciar Sesión", sesion_xpm},
                                 separadorBarra(),
                                 {kIdPreferencias, " Preferencias", " Preferencias", editar_xpm}}),
               0, wxEXPAND, 0);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    cajaSizer->Add(rejilla, 0, wxEXPAND, 0);

    // The labels and fields are the dialog's own windows that the frame's sizer places inside the
    // frame: made the frame's children, the toolkit drew the frame lower than the sizer had placed
    // it, and the dialog cut its lower border off.
    rejilla->Add(new wxStaticText(this, kIdEtiqueta, "Usuario:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                 wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    usuario = new wxTextCtrl(this, kIdUsuario, wxString(), wxDefaultPosition, wxSize(150, -1));
    rejilla->Add(usuario, 0, wxALL, 5);
    rejilla->Add(new wxStaticText(this, kIdEtiqueta, "Password:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                 wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    password = new wxTextCtrl(this, kIdPassword, wxString(), wxDefaultPosition, wxSize(150, -1),
                              wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    rejilla->Add(password, 0, wxALL, 5);

    // ChangeValue sets the text without sending a text event.
    usuario->ChangeValue(fromLatin1(gUsuario));

    // The tool and the password field have the same id, 10005; the event type bound here is what
    // tells them apart.
    Bind(wxEVT_TOOL, &MyLoginDialog::OnIniciarSesion, this, kIdIniciarSesion);
    Bind(wxEVT_TOOL, &MyLoginDialog::OnPreferencias, this, kIdPreferencias);
    // Enter reaches this handler only because the field was created with wxTE_PROCESS_ENTER.
    password->Bind(wxEVT_TEXT_ENTER, &MyLoginDialog::OnIniciarSesion, this);

    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Centre(wxBOTH);
    password->SetFocus();

    deleteLeftoverFiles();
}

MyLoginDialog::~MyLoginDialog() = default;

void MyLoginDialog::OnIniciarSesion(wxCommandEvent&) {
    // The user editor stores login names in capitals, accented letters and ñ included: the name
    // typed is looked up the same way. The setting keeps what was typed, and only once the login
    // succeeds.
    const std::string tecleado = toLatin1(usuario->GetValue());
    const std::string clave = toLatin1(password->GetValue());
    AperturaSesion resultado;
    try {
        resultado = AbrirSesion(MayusculasLatin1(tecleado), clave);
    } catch (const ErrorZafre& e) {
        // A failed attempt must not leave the session marked as connected, since that flag is the
        // dialog's outcome.
        gConectado = false;
        wxString texto = fromLatin1(e.what());
        texto.Trim();
        wxMessageBox(texto, L"Conexión", wxOK | wxICON_ERROR, nullptr);
        return;
    }
    if (resultado != AperturaSesion::Conectado) {
        const MensajeRechazo m = MensajeDeRechazo(resultado);
        wxMessageBox(m.texto, m.titulo, wxOK | wxICON_ERROR, nullptr);
        // Of the refusals, only the rejected date disconnects here before the process ends.
        if (resultado == AperturaSesion::FechaRechazada) desconectar();
        gTerminarProceso(0);
        // Needed when gTerminarProceso returns: otherwise a refused login would go on to store the
        // user and close as if it had succeeded.
        return;
    }
    gUsuario = tecleado;
    Close(true);
}

void MyLoginDialog::OnPreferencias(wxCommandEvent&) {
    dlgPreferencias dlg(this);
    dlg.ShowModal();
}

void deleteLeftoverFiles() {
    wxLogNull silencio;   // a file that cannot be deleted is not reported
    wxDir dir(wxGetCwd());
    if (!dir.IsOpened()) return;
    for (const char* patron : {"*.csv", "cc0*.pdf", "ci0*.pdf", "pi0*.pdf", "si0*.pdf", "ta0*.pdf"}) {
        wxArrayString archivos;
        wxString nombre;
        // Names are gathered before anything is deleted, so the directory is not changed while it
        // is being read; sorting then fixes the order of deletion and trace.
        for (bool hay = dir.GetFirst(&nombre, patron, wxDIR_FILES); hay; hay = dir.GetNext(&nombre))
            archivos.push_back(nombre);
        archivos.Sort();
        for (const wxString& a : archivos) {
            wxFileName ruta(dir.GetName(), a);
            // Leaves the whole function, so the remaining patterns are not tried either.
            if (!wxRemoveFile(ruta.GetFullPath())) return;
            std::printf("%s\n", to7Bit(toLatin1(ruta.GetFullPath())).c_str());
        }
    }
    std::fflush(stdout);
}
