// A small About box: a picture across the top, the name, the version, a copyright line and a
// description, with an "&OK" button. The texts reach the controls at ApplyInfo.
#pragma once

#include <wx/dialog.h>

class wxPanel;
class wxStaticBitmap;
class wxStaticText;

class wxZafreAbout : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxZafreAbout);

public:
    wxZafreAbout() = default;
    wxZafreAbout(wxWindow* parent, const wxString& caption, const wxSize& size);
    ~wxZafreAbout() override;

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    void SetAppName(wxString name) { name_ = std::move(name); }
    void SetVersion(wxString version) { version_ = std::move(version); }
    void SetCopyright(wxString copyright) { copyright_ = std::move(copyright); }
    void SetDescription(wxString description) { description_ = std::move(description); }
    // The picture across the top.
    void SetBitmap(const wxBitmap& picture);

    // Copies the texts into the controls, sets the title "Acerca del <name>", wraps the long
    // texts inside the picture's width and fits and centres the dialog.
    void ApplyInfo();

    // The toolkit this build runs on, shown when there is no description.
    static wxString DefaultBuildText();

private:
    void CreateControls();

    wxPanel* panel_ = nullptr;
    wxStaticBitmap* picture_ = nullptr;
    wxStaticText* nameText_ = nullptr;
    wxStaticText* copyrightText_ = nullptr;
    wxStaticText* versionText_ = nullptr;
    wxStaticText* descriptionText_ = nullptr;
    wxString name_;
    wxString version_;
    wxString copyright_;
    wxString description_;
};
