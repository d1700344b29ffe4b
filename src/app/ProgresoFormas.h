// The window of a run that fills one form per row or member ("Cédula 37 de 101"): each form is a
// pdftk run of its own, and a long run must not look frozen. It holds the rest of the program
// while shown, so the tool that started the run cannot start it again, stays active and above
// the window it belongs to whatever the user clicks, and is gone with the object (also when the
// run throws), leaving that window active again.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstddef>
#include <memory>

class wxProgressDialog;

class ProgresoFormas {
public:
    // `forma` names one form as the window reads it ("Cédula"); a run of a single form shows no
    // window.
    ProgresoFormas(wxWindow* padre, const wxString& titulo, const wxString& forma, size_t total);
    ~ProgresoFormas();
    ProgresoFormas(const ProgresoFormas&) = delete;
    ProgresoFormas& operator=(const ProgresoFormas&) = delete;

    // Before the form at `posicion` (from 0): "<forma> <posicion + 1> de <total>", the bar at the
    // forms already filled, and the window repainted.
    void Llenando(size_t posicion);

private:
    wxString Texto(size_t posicion) const;

    std::unique_ptr<wxProgressDialog> dialogo_;
    wxWeakRef<wxWindow> ventana_;   // the window the run belongs to
    wxWeakRef<wxWindow> foco_;      // the control of that window that had the focus
    wxString forma_;
    size_t total_;
};
