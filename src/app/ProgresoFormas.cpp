#include "ProgresoFormas.h"

#include <gtk/gtk.h>

#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include "Forma.h"

ProgresoFormas::ProgresoFormas(wxWindow* padre, const wxString& titulo, const wxString& forma, size_t total)
    : ventana_(wxGetTopLevelParent(padre)), forma_(forma), total_(total) {
    if (total_ < 2) return;
    if (wxWindow* foco = wxWindow::FindFocus(); foco != nullptr && wxGetTopLevelParent(foco) == ventana_.get()) foco_ = foco;
    // Laid out for the widest text, so that it keeps its size as the numbers grow. The bar never
    // reaches its end (the last form shows the one before it as done), so the window stays up
    // through the join that follows; the destructor takes it away.
    dialogo_ = std::make_unique<wxProgressDialog>(titulo, Texto(total_ - 1), static_cast<int>(total_), padre,
                                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    // Modal for the window manager too, over the window it belongs to, as a message box is: a
    // click on that window (or any other of the program) leaves this one active and above it,
    // instead of sending it behind until the run ends.
    auto* ventana = GTK_WINDOW(dialogo_->GetHandle());
    if (padre != nullptr) gtk_window_set_transient_for(ventana, GTK_WINDOW(wxGetTopLevelParent(padre)->GetHandle()));
    gtk_window_set_modal(ventana, TRUE);
    Llenando(0);
}

ProgresoFormas::~ProgresoFormas() {
    if (!dialogo_) return;
    dialogo_.reset();
    // The focus was the run's window's: the window it belongs to takes it back, not whatever
    // window the window manager picks, and in it the control that had it (held insensitive
    // during the run, that window kept none).
    activaDeNuevo(ventana_.get());
    if (foco_ && foco_->IsShownOnScreen() && foco_->IsEnabled())
        foco_->SetFocus();
    else if (ventana_)
        ventana_->SetFocus();
}

wxString ProgresoFormas::Texto(size_t posicion) const {
    return wxString::Format("%s %zu de %zu", forma_, posicion + 1, total_);
}

void ProgresoFormas::Llenando(size_t posicion) {
    if (dialogo_ && posicion < total_) dialogo_->Update(static_cast<int>(posicion), Texto(posicion));
}
