// The files a report or form dialog writes and hands on: separated text files (the pipe CSV
// and the ";" layout files), opening a file with the desktop's default application, and the
// form filler pdftk (filling a form from FDF text, joining PDFs). Failures throw ErrorZafre with
// a Spanish text the dialog shows.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "Reportes.h"

enum class Codificacion { UTF8, Latin1 };

// Called with the position of a row one of whose values holds the separator or a line end,
// once the row is written: the row would read back as other fields. To throw stops the writing
// and leaves no new file; to return writes the row as it is.
using AvisoLineaPartida = std::function<void(size_t fila)>;

// One line per row, the row's texts joined by `separador` (an ASCII character), each line ended
// by CR LF, no quoting; the header line first when it is not empty. Writes `columnas` texts per
// row (-1: all the row holds; a short row gets empty texts). The file is replaced whole or left
// as it was.
void escribirSeparado(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas,
                      char separador, int columnas = -1, Codificacion codificacion = Codificacion::UTF8,
                      const AvisoLineaPartida& alPartirse = nullptr);

// The pipe-separated CSV export: a header line, UTF-8 without a byte-order mark.
void escribirCSV(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas = -1,
                 Codificacion codificacion = Codificacion::UTF8, const AvisoLineaPartida& alPartirse = nullptr);

// A regulatory layout file: values joined by ";", no header, UTF-8. A row whose line would not
// carry `columnas` fields (a value holding ";" or a line end) throws, naming the row, and nothing
// is written.
void escribirLayout(const wxString& archivo, const ReportRowArray& filas, int columnas = -1);

// Removes an earlier run's file when it is there (asking to remove a missing file would log an
// error box). True when no file of that name is left.
bool quitarArchivo(const wxString& archivo);

// Opens a generated file with the desktop's default application without waiting for it.
// Returns false when no application could be started (traced, nothing shown).
bool abrirArchivo(const wxString& archivo);
// Replaces how files are opened (tests record the call instead of starting a viewer).
// An empty function restores the desktop's launcher.
void setAbridorArchivos(std::function<bool(const wxString&)> abridor);

// Writes FDF text for pdftk: literal strings that hold letters beyond ASCII become UTF-16BE hex
// strings, the rest stays as it is; the text is followed by CR LF (an empty text gives an empty
// file).
void escribirFDF(const wxString& archivo, const wxString& textoFdf);

// Fills `plantilla` (a PDF form of the working directory) with the FDF text into `salida`:
// writes `archivoFdf`, runs "pdftk <plantilla> fill_form <archivoFdf> output <salida> dont_ask"
// and waits for it. A missing template, or pdftk failing, throws with a clear message.
void llenarFormulario(const wxString& plantilla, const wxString& archivoFdf, const wxString& textoFdf,
                      const wxString& salida);

// Joins PDFs in the order given: "pdftk <entradas…> cat output <salida> dont_ask".
void unirPdf(const std::vector<wxString>& entradas, const wxString& salida);
// The files of the working directory (or of the pattern's folder) that match a pattern such as
// "ced-*.pdf", in name order.
std::vector<wxString> archivosQueCoinciden(const wxString& patron);
