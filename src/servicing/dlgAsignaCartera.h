// "Asignación de cartera de prestamos vigente": hands the loans in force of one promoter to
// another (pcambiapromotorcartera, in one transaction).
#pragma once

#include <wx/dialog.h>
#include <wx/odcombo.h>

class dlgAsignaCartera : public wxDialog {
public:
    explicit dlgAsignaCartera(wxWindow* parent);
    enum { kIdGuardar = 10006, kIdOrigen = 10007, kIdDestino = 10008, kIdAyuda = 10009 };

    // F10: both promoters chosen and different, "Registrar ?", then the reassignment; a refusal
    // is shown and the window stays open.
    void OnGuardar(wxCommandEvent& event);
    wxString Falta() const;
    void OnAyuda(wxCommandEvent& event);

    wxOwnerDrawnComboBox* cmbPromotorOrigen = nullptr;
    wxOwnerDrawnComboBox* cmbPromotorDestino = nullptr;
};
