// The text of one report cell, kept as UTF-8 bytes: what a dialog shows (wxString), a source
// literal (UTF-8) or a server or record text (ISO-8859-1, the std::string of the data layer)
// all become one. Compact, so that large row stores stay small and export at memory speed.
#pragma once

#include <wx/string.h>

#include <string>

class TextoReporte {
public:
    TextoReporte() = default;
    TextoReporte(const wxString& texto) : utf8_(texto.utf8_string()) {}
    TextoReporte(const char* utf8) : utf8_(utf8 ? utf8 : "") {}
    TextoReporte(const wchar_t* texto) : utf8_(wxString(texto).utf8_string()) {}
    // Record and server texts are ISO-8859-1.
    TextoReporte(const std::string& latin1);

    static TextoReporte deUtf8(std::string bytes);

    const std::string& utf8() const { return utf8_; }
    wxString wx() const { return wxString::FromUTF8(utf8_.data(), utf8_.size()); }
    bool empty() const { return utf8_.empty(); }

    friend bool operator==(const TextoReporte& a, const TextoReporte& b) { return a.utf8_ == b.utf8_; }
    friend bool operator!=(const TextoReporte& a, const TextoReporte& b) { return a.utf8_ != b.utf8_; }

private:
    std::string utf8_;
};

// Decodes one character of UTF-8 at s[i] (i advances past it); a malformed sequence gives
// U+FFFD and advances one byte.
unsigned decodificarUtf8(const std::string& s, size_t& i);
