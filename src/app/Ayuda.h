// The help book "ayuda.zip" of the working directory and its controller. Each dialog opens its
// own section with F1; the main window opens the contents.
#pragma once

#include <wx/html/helpctrl.h>

// Sections of the book (the IDs of ayuda.hhc). The dialogs of each area add theirs.
enum SeccionAyuda {
    kAyudaVentanaPrincipal = 1,
    kAyudaPreferencias = 2,
    kAyudaAcerca = 3,
};

extern wxHtmlHelpController* gAyuda;

// Creates gAyuda over "ayuda.zip" (read through the zip file-system handler). A missing or
// unreadable book is reported by the toolkit; the controller still exists. Returns whether the
// book was added.
bool initHelp();

// Deletes gAyuda (the exit command).
void cerrarAyuda();

// Opens the book at a section; at its contents when the section is 0.
void MostrarAyuda(int seccion = 0);
