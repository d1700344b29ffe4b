// The report shape: a frame of declared selectors (branch with "<CONSOLIDADO>", user or promoter
// with "<TODOS>", dates, year and period), below it a toolbar ("F2-Actualizar", "PDF", "CSV"), and
// a grid. Each column is declared once (grid title, width and format, PDF title, width and
// alignment, which is also the CSV heading) and feeds the grid, the PDF (portrait or landscape)
// and the CSV. A report says its selectors, its columns, how it reads its rows and its PDF title.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Forma.h"
#include "RejillaReporte.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;

// The client search a key field opens (dlgBusqueda): a client chosen there becomes the whole
// client cache (gClaveCliente and gNombreCompletoCliente hold its key and name) and its id is
// returned; a search closed without a choice returns 0 and leaves the cache alone. A client that
// cannot be loaded is shown under "Error".
long ClienteDeLaBusqueda(wxWindow* padre);

class DialogoReporte : public wxDialog {
public:
    struct Columna {
        wxString titulo;                    // grid title; empty: the grid's own label
        int ancho;                          // grid pixels; 0 hides the column
        Formato formato = Formato::Texto;   // money is right-aligned and negative amounts red
        wxString tituloPdf;                 // PDF title and CSV heading; empty: a grid-only column
        double anchoPdf = 0;                // millimetres
        std::optional<Alineacion> alineacion{};  // PDF alignment; none: right for money, left for the rest
        bool conDatos = true;               // false: an empty column the row texts skip
        bool enPdf = true;                  // false: a column of the CSV only (they go last)
        wxString tituloCsv{};               // the CSV heading when it is not the PDF title
        bool negativoRojo = true;           // false: a negative amount keeps the grid's colour
        Alineacion enRejilla = Alineacion::Izquierda;  // the grid's alignment when it is not money (money: right)
        wxString vacioRojo{};               // a cell holding this text shows empty, white on red
        bool identifica = false;            // repeated on each page width of a PDF too wide for one
    };

    enum class Selector {
        Sucursal,       // "<CONSOLIDADO>" and the cached branches, showing the login branch
        Usuario,        // "<TODOS>" and the cached users of the login branch
        FechaInicial,   // date pickers at today
        FechaFinal,
        Ejercicio,      // text of at most 5 characters, the current year
        Periodo,        // text of at most 3 characters, the current month
        Fecha,          // one date picker at today (`desde`)
        Lista,          // a drop-down list of `opciones`, `ancho` pixels wide, nothing chosen (`listas[id]`)
        Clave,          // a client key and its " F3 Buscar" tool (`idBuscar`): the client lookup (`claves`)
        Importe,        // a money text preset to `valor`, at most 15 characters (`importes`)
        Vacio,          // a label alone
        Descripciones,  // "<TODOS>" then `opciones` (a catalogue's descriptions); sends its position
        Casilla,        // a check box without label, not ticked (`casillas[id]`)
        Serie,          // a teller series of at most 3 characters, the user's own at first (`serie`)
        PeriodoFinal,   // the last period of a range, as Periodo (`periodoFinal`)
    };

    struct Campo {
        Selector tipo;
        wxString etiqueta;
        int id = wxID_ANY;
        wxArrayString opciones{};      // Descripciones, Lista: the entries (after "<TODOS>" for Descripciones)
        int ancho = 0;                 // Descripciones, Lista, Usuario: pixels (0: 200, 300 for Usuario)
        std::string traza{};           // Descripciones, Lista: the trace of a choice
        int idBuscar = wxID_ANY;       // Clave: the search tool
        wxString valor{};              // Importe: the preset text
    };

    struct Descripcion {
        wxString actualizar = " F2-Actualizar";   // the caption of the refresh tool
        bool exporta = true;                      // the "PDF" and "CSV" tools
        wxString pdf = " PDF";
        wxString csv = " CSV";
        int idActualizar, idPdf = -1, idCsv = -1, idAyuda;
        int seccion = 0;                          // 0: F1 opens nothing
        bool f2 = true;                           // F2 refreshes
        wxSize tamanoBarra = wxDefaultSize;
        std::vector<Campo> campos;
        int columnasCampos = 0;                   // cells per row of the selector frame (label and control are two)
        std::vector<Columna> columnas;
        wxSize tamanoGrid;
        bool numerarFilas = false;
        bool apaisado = false;                    // the PDF in landscape
        bool apaisadoL2 = false;                  // landscape in printTableL2's bold 4.5 pt
        bool filaTotal = true;                    // false: the rows end without a total (no closing rule in the PDF)
        bool conservaFilas = false;               // a refused query leaves the last fill's rows (else it empties the grid)
        Codificacion codificacionCsv = Codificacion::UTF8;
        wxString archivoPdf, archivoCsv;
        std::string trazaActualizar = "Actualizando datos";
        bool sucursalMayusculas = false;          // the branch selector shows the login branch upper-cased
        bool muestraRechazo = true;               // a refused query shows its text under "Error" (false: silence)
        bool negativosRojos = true;               // false: negative amounts keep the grid's text colour
        int columnasPorBanda = 0;                 // > 0: the landscape PDF prints its columns in bands of this many
        std::vector<Herramienta> extras;          // tools after " CSV", a separator before each; the report binds them

        // The selector frame: `porFila` cells a row (a label and its control are two).
        void selectores(int porFila, std::vector<Campo> lista) {
            columnasCampos = porFila;
            campos = std::move(lista);
        }

        // The grid: its size and its columns.
        void rejilla(wxSize tamano, std::vector<Columna> lista) {
            tamanoGrid = tamano;
            columnas = std::move(lista);
        }

        // The export files: <base>.pdf and <base>.csv in the working directory.
        void archivos(const wxString& base) {
            archivoPdf = base + ".pdf";
            archivoCsv = base + ".csv";
        }

        // The ids of the tools and of F1 (-1 for the exports of a report that has none).
        void ids(int actualizar, int pdf, int csv, int ayuda) {
            idActualizar = actualizar;
            idPdf = pdf;
            idCsv = csv;
            idAyuda = ayuda;
        }
    };

    // The selectors the report declared (null when it did not).
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxOwnerDrawnComboBox* usuario = nullptr;
    wxDatePickerCtrl* desde = nullptr;
    wxDatePickerCtrl* hasta = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* periodoFinal = nullptr;
    std::map<int, wxOwnerDrawnComboBox*> listas;
    std::vector<wxTextCtrl*> claves;
    std::vector<wxTextCtrl*> importes;
    RejillaReporte* grid = nullptr;
    // The Descripciones selectors, in the order declared.
    std::vector<wxOwnerDrawnComboBox*> descripciones;
    // The Casilla check boxes by id.
    std::map<int, wxCheckBox*> casillas;

    // Reads the rows into the grid and the row store the exports write; a refused query leaves
    // both empty and shows the server's text under "Error".
    void FillGrid();
    void OnActualizar(wxCommandEvent& event);
    void OnPDF(wxCommandEvent& event);
    void OnCSV(wxCommandEvent& event);
    // The columns as declared (what the grid, the PDF and the CSV are made of).
    const std::vector<Columna>& columnasDeclaradas() const { return columnas_; }

protected:
    DialogoReporte(wxWindow* parent, const wxString& titulo);
    void construye(const Descripcion& d);

    // The report's own part: its rows (throws ErrorZafre when the server refuses) and its title.
    virtual ReportRowArray Leer() = 0;
    virtual wxString TituloPdf() const { return GetTitle(); }
    // Whether the rows may be written to a file; a report that refuses says why itself.
    virtual bool PuedeExportar(const ReportRowArray& filas) { (void)filas; return true; }
    // Called from Leer: row `fila` of the rows it returns goes to the exports only (an empty line
    // the PDF and the CSV keep after a block), not to the grid. Positions in ascending order.
    void soloEnExportacion(size_t fila) { soloExportacion_.push_back(fila); }
    // A row of the CSV one of whose values holds "|" or a line end, heard while the file is
    // written: a report that refuses such a file throws ErrorZafre saying why, and no file is left.
    virtual void LineaPartida(const ReportRow& fila) { (void)fila; }

    // Integer values of the year and period texts (0 for a text that is not a number).
    int ejercicioElegido() const;
    int periodoElegido() const;
    int periodoFinalElegido() const;
    // What a Descripciones selector sends: the chosen entry's position, 0 for "<TODOS>", -1 while
    // nothing is chosen.
    static int posicionElegida(const wxOwnerDrawnComboBox* selector);
    // The position of the entry chosen in a list (0 for its first entry, -1 while none is).
    int posicionElegida(int id) const;
    // The client lookup of a key field: a typed key is looked up on the server and left as typed;
    // an empty one opens the client search, takes the key chosen and makes that client the whole
    // client cache (a search closed without a choice leaves the field empty and the cache alone).
    void BuscaCliente(wxTextCtrl* campo);

private:
    std::vector<Columna> columnas_;
    std::vector<size_t> soloExportacion_;
    bool apaisado_ = false;
    bool apaisadoL2_ = false;
    bool filaTotal_ = true;
    bool conservaFilas_ = false;
    Codificacion codificacionCsv_ = Codificacion::UTF8;
    wxString archivoPdf_, archivoCsv_;
    std::string trazaActualizar_;
    // The title as it stood when the rows shown were read: a year or a date changed afterwards
    // without refreshing does not relabel them in the PDF.
    wxString tituloLlenado_;
    bool muestraRechazo_ = true;
    int columnasPorBanda_ = 0;
};

// The PDF alignment of a column: the one it declares, else right for money and left for the rest.
Alineacion alineacionPdf(const DialogoReporte::Columna& c);
