/*
 * Shows an About box that is built in two stages. Create lays out the controls, and ApplyInfo
 * later puts the stored texts into them and sizes everything to the picture. The text setters only
 * store strings and can be called at any time, but SetBitmap acts on a control and so needs Create
 * to have run. Call it before ApplyInfo, which takes the wrapping width from the picture.
 */
#include "wxZafreAbout.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/platinfo.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

// Lets wxWidgets create the dialog by class name through the default constructor; the control
// pointers of such an object stay null until Create runs.
wxIMPLEMENT_DYNAMIC_CLASS(wxZafreAbout, wxDialog);

wxZafreAbout::wxZafreAbout(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

wxZafreAbout::~wxZafreAbout() = default;

bool wxZafreAbout::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    // Command events from the controls stop at this dialog instead of climbing to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, 10000, caption, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL,
                     "dialog");
    CreateControls();
    // Fits the dialog to its contents, which replaces the size passed in, and makes the result its
    // minimum size.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxZafreAbout::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    panel_ = new wxPanel(this, 10001, wxDefaultPosition, wxSize(200, 300), wxNO_BORDER | wxTAB_TRAVERSAL, "panel");
    panel_->SetBackgroundColour(wxColour(255, 255, 255));
    top->Add(panel_, 0, wxEXPAND, 0);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(panelSizer);

    picture_ = new wxStaticBitmap(panel_, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0,
                                  "staticBitmap");
    panelSizer->Add(picture_, 0, wxEXPAND, 0);

    auto* rejilla = new wxGridBagSizer(0, 0);
    rejilla->SetEmptyCellSize(wxSize(10, 20));
    panelSizer->Add(rejilla, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    const wxColour gris(192, 192, 192);
    const wxFont negrita(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold().FaceName("Arial"));

    nameText_ = new wxStaticText(panel_, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    nameText_->SetForegroundColour(wxColour(0, 0, 150));
    nameText_->SetFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).FaceName("Arial Narrow"));
    rejilla->Add(nameText_, wxGBPosition(0, 0), wxGBSpan(1, 2), wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* etiqueta = new wxStaticText(panel_, wxID_STATIC, wxGetTranslation(L"Versión: "), wxDefaultPosition,
                                      wxDefaultSize, 0, "staticText");
    etiqueta->SetForegroundColour(gris);
    etiqueta->SetFont(negrita);
    rejilla->Add(etiqueta, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_RIGHT | wxLEFT | wxBOTTOM, 5);

    copyrightText_ = new wxStaticText(panel_, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxFULL_REPAINT_ON_RESIZE, "staticText");
    rejilla->Add(copyrightText_, wxGBPosition(2, 0), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);

    versionText_ = new wxStaticText(panel_, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    "staticText");
    versionText_->SetForegroundColour(gris);
    versionText_->SetFont(negrita);
    rejilla->Add(versionText_, wxGBPosition(1, 1), wxGBSpan(1, 1), wxLEFT | wxRIGHT | wxBOTTOM, 5);

    descriptionText_ = new wxStaticText(panel_, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                                        wxFULL_REPAINT_ON_RESIZE, "staticText");
    rejilla->Add(descriptionText_, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);

    rejilla->AddGrowableRow(2);
    rejilla->AddGrowableRow(3);

    panelSizer->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* linea = new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine");
    top->Add(linea, 0, wxEXPAND, 0);

    auto* botones = new wxStdDialogButtonSizer;
    top->Add(botones, 0, wxALIGN_RIGHT | wxALL, 5);
    botones->AddButton(new wxButton(this, wxID_OK, wxGetTranslation("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button"));
    botones->Realize();

    descriptionText_->SetLabel(DefaultBuildText());
}

// The minimum size follows the bitmap so that the sizer leaves room for all of it, and the cached
// best size is dropped so that ApplyInfo measures the new picture.
void wxZafreAbout::SetBitmap(const wxBitmap& picture) {
    picture_->SetBitmap(picture);
    picture_->SetMinSize(picture.GetSize());
    picture_->InvalidateBestSize();
}

void wxZafreAbout::ApplyInfo() {
    SetTitle(wxString::Format("%s %s", wxGetTranslation("Acerca del"), name_));
    // Wrap puts line breaks into the label itself, so a repeated call has to start again from the
    // stored, unbroken strings.
    nameText_->SetLabel(name_);
    versionText_->SetLabel(version_);
    copyrightText_->SetLabel(copyright_);
    descriptionText_->SetLabel(description_.empty() ? DefaultBuildText() : description_);

    // The picture's width, also before the first layout has sized the control.
    int ancho = std::max(picture_->GetSize().GetWidth(), picture_->GetBestSize().GetWidth());
    // The 20 pixels match the grid's left and right borders of 10 each: a picture 300 wide wraps
    // the texts at 280. A width under 20 gives a negative limit, which wxWidgets takes as no
    // wrapping.
    versionText_->Wrap(ancho - 20);
    copyrightText_->Wrap(ancho - 20);
    descriptionText_->Wrap(ancho - 20);

    // Works from the inside out: the panel needs its final size before the dialog's sizer fits
    // around it, and centring comes last because it depends on the dialog's new size.
    panel_->Layout();
    panel_->GetSizer()->Fit(panel_);
    panel_->SetMinSize(panel_->GetSize());   // grow past the panel's first size with the picture
    GetSizer()->Fit(this);
    Centre(wxBOTH);
}

// The version comes from the headers compiled against and the port name, such as "gtk" or "msw",
// from the platform information; "-Unicode" is fixed text.
wxString wxZafreAbout::DefaultBuildText() {
    const wxPlatformInfo& plataforma = wxPlatformInfo::Get();
    return wxString(wxVERSION_STRING) + "-" + plataforma.GetPortIdShortName() + "-Unicode" + " build";
}
