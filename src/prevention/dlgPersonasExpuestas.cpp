/*
 * Shows the watch lists in a report grid and adds entries to them from a text file. The
 * constructor describes the report, builds it and fills it; the tool button leads to CargaListado,
 * which picks the file and refills the grid after the load. CargaArchivo has leeTexto decode the
 * whole file, cuts the text into lines and each line into fields with campos, and sends every
 * acceptable line in its own transaction. A file that cannot be read stops the load with an
 * exception, while a refused line only adds to a counter.
 */
#include "dlgPersonasExpuestas.h"

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <climits>
#include <cstdlib>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

namespace {

// The text of a file: UTF-8 unless a byte-order mark says another Unicode encoding.
wxString leeTexto(const wxString& ruta) {
    // Binary mode keeps the bytes as stored, so the byte-order mark and the line ends arrive
    // unchanged.
    wxFFile archivo(ruta, "rb");
    if (!archivo.IsOpened()) throw ErrorZafre(toLatin1("No se pudo abrir el archivo " + ruta));
    wxMemoryBuffer datos;
    char bloque[65536];
    size_t leidos;
    while ((leidos = archivo.Read(bloque, sizeof bloque)) > 0) datos.AppendData(bloque, leidos);
    // Read returns 0 at the end of the file and also on failure; only this flag tells a whole file
    // from a truncated one.
    if (archivo.Error()) throw ErrorZafre(toLatin1("No se pudo leer el archivo " + ruta));
    const char* p = static_cast<const char*>(datos.GetData());
    size_t n = datos.GetDataLen();
    const wxBOM tipo = wxConvAuto::DetectBOM(p, n);
    size_t bom = 0;
    // Here bom becomes the number of bytes to skip, so that the mark does not end up in the first
    // field. For the bytes EF BB BF 41 it is 3, and only the last byte is decoded, as "A".
    switch (tipo) {
        case wxBOM_UTF32BE:
        case wxBOM_UTF32LE: bom = 4; break;
        case wxBOM_UTF16BE:
        case wxBOM_UTF16LE: bom = 2; break;
        case wxBOM_UTF8: bom = 3; break;
        default: break;
    }
    wxString texto;
    switch (tipo) {
        case wxBOM_UTF32BE: texto = wxString(p + bom, wxMBConvUTF32BE(), n - bom); break;
        case wxBOM_UTF32LE: texto = wxString(p + bom, wxMBConvUTF32LE(), n - bom); break;
        case wxBOM_UTF16BE: texto = wxString(p + bom, wxMBConvUTF16BE(), n - bom); break;
        case wxBOM_UTF16LE: texto = wxString(p + bom, wxMBConvUTF16LE(), n - bom); break;
        case wxBOM_UTF8: texto = wxString::FromUTF8(p + bom, n - bom); break;
        default: texto = wxString::FromUTF8(p, n); break;
    }
    // A failed conversion gives an empty string, so bytes after the mark without any text mean a
    // wrong encoding. An empty file, or one that holds only the mark, has n equal to bom and
    // passes as empty text.
    if (n > bom && texto.empty())
        throw ErrorZafre(toLatin1("El archivo " + ruta + " no está escrito en UTF-8 ni en otra codificación Unicode"));
    return texto;
}

// The fields of a line split at "|": separators at the end give no field.
std::vector<wxString> campos(const wxString& linea) {
    std::vector<wxString> c;
    if (linea.empty()) return c;
    wxString resto = linea;
    while (true) {
        const int p = resto.Find('|');
        if (p == wxNOT_FOUND) {
            if (!resto.empty()) c.push_back(resto);
            break;
        }
        c.push_back(resto.Left(static_cast<size_t>(p)));
        resto = resto.Mid(static_cast<size_t>(p) + 1);
        // A separator that ends the line opens no further field: "a|b|" gives two fields and
        // "a||b" three, the middle one empty. In "a|b||" only the last separator adds nothing, so
        // the result is a, b and an empty field.
        if (resto.empty()) break;
    }
    return c;
}

}  // namespace

dlgPersonasExpuestas::dlgPersonasExpuestas(wxWindow* parent)
    : ReportePrevencion(parent, "Personas politicamente expuestas") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaPrevencion;
    d.sucursalMayusculas = true;
    d.muestraRechazo = true;
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal}});
    d.archivos("personasexpuestas");
    d.apaisado = true;
    d.extras = {{kIdCargar, " Cargar listado", "Cargar listado", imagenLayout()}};
    const auto T = Formato::Texto;
    // These seven columns follow the order of the query's result; Leer must list one format for
    // each.
    d.rejilla(wxSize(1180, 400), {{wxString::FromUTF8("Nombre ó razon social"), 250, T, "NOMBRE O RAZON SOCIAL", 20},
                                  {"Paterno", 150, T, "PATERNO", 20},
                                  {"Materno", 150, T, "MATERNO", 20},
                                  {"RFC", 100, T, "RFC", 20},
                                  {"Alias", 200, T, "ALIAS", 20},
                                  {"Alias", 200, T, "ALIAS", 20},
                                  {"Tipo Lista", 100, T, "TIPO LISTA", 20}});
    construye(d);
    Bind(wxEVT_TOOL, &dlgPersonasExpuestas::CargaListado, this, kIdCargar);
    // The first fill waits for this constructor because the overrides of this class are not in
    // force while the base constructor runs.
    FillGrid();
}

ReportRowArray dlgPersonasExpuestas::Leer() {
    ejecutar("select * from spersonasexpuestas();");
    const auto T = Formato::Texto;
    return FilasDeResultado(gResultado, {T, T, T, T, T, T, T});
}

void dlgPersonasExpuestas::CargaListado(wxCommandEvent&) {
    wxFileDialog dialogo(this, "Seleccione el Archivo", ".", wxString(), "CSV Archivos (*.csv)|*.csv", wxFD_OPEN);
    if (dialogo.ShowModal() != wxID_OK) return;
    Trazar(toLatin1(dialogo.GetPath()));
    Trazar(toLatin1(dialogo.GetFilename()));
    Carga carga;
    try {
        // A file that cannot be opened, read or decoded throws before any line is sent, so the
        // handler leaves without a summary or a refill.
        carga = CargaArchivo(dialogo.GetPath());
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    avisa(this, wxString::Format("%d registros cargados, %d rechazados", carga.cargados, carga.rechazados),
          wxString::FromUTF8("Información"));
    FillGrid();
}

dlgPersonasExpuestas::Carga dlgPersonasExpuestas::CargaArchivo(const wxString& ruta) {
    Carga carga;
    // Lines end at CR LF, LF or CR: a file written with CR alone is as many lines as it shows.
    wxString texto = leeTexto(ruta);
    // Pairs are replaced first. In the other order "a\r\nb" would become "a\n\nb", with an empty
    // line in between.
    texto.Replace("\r\n", "\n");
    texto.Replace("\r", "\n");
    wxStringTokenizer lineas(texto, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lineas.HasMoreTokens()) {
        const wxString linea = lineas.GetNextToken();
        Trazar(toLatin1(linea));
        // Blank lines count neither as loaded nor as refused. Strip returns a trimmed copy, so
        // linea keeps its blanks.
        if (linea.Strip(wxString::both).empty()) continue;
        const std::vector<wxString> c = campos(linea);
        if (c.size() < 7) {
            // A line that is not an entry is counted as refused, never passed over in silence.
            Trazar("Renglón sin sus siete campos: rechazado");
            ++carga.rechazados;
            continue;
        }
        Trazar(toLatin1("Tipo Lista --> " + c[6]));
        // The list number: leading blanks and a sign allowed, read up to the first non-digit.
        const std::string numero = toLatin1(c[6]);
        const char* inicio = numero.c_str();
        char* fin = nullptr;
        const long lista = std::strtol(inicio, &fin, 10);
        // When no digit was read, fin stays at inicio: "abc" is refused, while "12abc" gives 12
        // and goes on. The limits protect the cast to int below; with a 64-bit long, 3000000000 is
        // refused instead of changing value.
        if (fin == inicio || lista < INT_MIN || lista > INT_MAX) {
            Trazar("Tipo de lista sin número: renglón rechazado");
            ++carga.rechazados;
            continue;
        }
        try {
            // The block lives inside the try, so an exception destroys it uncommitted before the
            // handler runs, and the next line starts with a new one.
            BloqueTransaccion bloque;
            // The list number is sent first although it is the last of the seven fields; the other
            // six keep the order of the file. Fields beyond the seventh are not sent.
            ejecutar(sqlf("select * from ilistapld(%i,'%s','%s','%s','%s','%s','%s');", static_cast<int>(lista),
                          q(toLatin1(c[0])).c_str(), q(toLatin1(c[1])).c_str(), q(toLatin1(c[2])).c_str(),
                          q(toLatin1(c[3])).c_str(), q(toLatin1(c[4])).c_str(), q(toLatin1(c[5])).c_str()));
            gResultado.clear();
            bloque.commit();
            // Counted only after the commit, so a line whose commit throws adds to the refused
            // ones alone.
            ++carga.cargados;
        } catch (const ErrorZafre& e) {
            Trazar(e.what());
            ++carga.rechazados;
        }
    }
    return carga;
}
