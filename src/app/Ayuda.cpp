/*
 * Owns one help controller, gAyuda: initHelp replaces it, and MostrarAyuda does nothing while it
 * is null.
 */
#include "Ayuda.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>

wxHtmlHelpController* gAyuda = nullptr;

bool initHelp() {
    // wxFileSystem keeps each handler it is given, so a repeated call must not add another.
    static bool manejador = false;
    if (!manejador) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        manejador = true;
    }
    delete gAyuda;
    gAyuda = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    wxFileName libro("ayuda.zip");
    libro.MakeAbsolute();
    return gAyuda->AddBook(libro, false);
}

void cerrarAyuda() {
    delete gAyuda;
    gAyuda = nullptr;
}

void MostrarAyuda(int seccion) {
    if (!gAyuda) return;
    if (seccion > 0)
        gAyuda->DisplaySection(seccion);
    else
        gAyuda->DisplayContents();
}
