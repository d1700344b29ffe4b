// Windows-1252, the 8-bit code page of the PDF fonts (WinAnsiEncoding) and of the receipt
// printers. A character the code page cannot hold becomes '?'.
#pragma once

#include <wx/string.h>

#include <string>

// Appends the Windows-1252 bytes of `texto` to `out`.
void agregarWindows1252(const wxString& texto, std::string& out);
std::string aWindows1252(const wxString& texto);
// The same from UTF-8 bytes.
void agregarWindows1252(const std::string& utf8, std::string& out);
