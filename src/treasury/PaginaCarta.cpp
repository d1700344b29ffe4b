#include "PaginaCarta.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/paper.h>
#include <wx/toplevel.h>

const char* const kPapelCarta = "Carta";

namespace {

bool mide(GtkPaperSize* papel, double ancho, double alto) {
    return std::fabs(gtk_paper_size_get_width(papel, GTK_UNIT_MM) - ancho) < 0.5 &&
           std::fabs(gtk_paper_size_get_height(papel, GTK_UNIT_MM) - alto) < 0.5;
}

// The text renderers of the print dialog's lists (the paper's, and the printer's own paper option).
void renderersDeListas(GtkWidget* w, std::vector<GtkCellRenderer*>& encontrados) {
    if (GTK_IS_COMBO_BOX(w)) {
        GList* celdas = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(w));
        for (GList* c = celdas; c; c = c->next)
            if (GTK_IS_CELL_RENDERER_TEXT(c->data)) encontrados.push_back(GTK_CELL_RENDERER(c->data));
        g_list_free(celdas);
    }
    if (GTK_IS_CONTAINER(w)) {
        GList* hijos = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* h = hijos; h; h = h->next) renderersDeListas(GTK_WIDGET(h->data), encontrados);
        g_list_free(hijos);
    }
}

// GTK names Letter by its own translation; the row is shown as "Carta" and stays Letter, so the
// printer still gets its Letter.
void nombraCarta(GObject* renderer, GParamSpec*, gpointer carta) {
    gchar* texto = nullptr;
    g_object_get(renderer, "text", &texto, nullptr);
    const bool esCarta = texto && std::strcmp(texto, static_cast<const char*>(carta)) == 0;
    g_free(texto);
    if (esCarta) g_object_set(renderer, "text", kPapelCarta, nullptr);
}

// The name GTK gives Letter in the language it runs in.
const char* nombreLetter() {
    static const char* const nombre = [] {
        GtkPaperSize* letter = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
        const char* n = g_strdup(gtk_paper_size_get_display_name(letter));
        gtk_paper_size_free(letter);
        return n;
    }();
    return nombre;
}

// Every list of the window shows Letter as "Carta", once.
void nombraCartaEn(GtkWidget* ventana) {
    if (g_object_get_data(G_OBJECT(ventana), "zafre-carta")) return;
    g_object_set_data(G_OBJECT(ventana), "zafre-carta", ventana);
    std::vector<GtkCellRenderer*> renderers;
    renderersDeListas(ventana, renderers);
    for (GtkCellRenderer* r : renderers)
        g_signal_connect(r, "notify::text", G_CALLBACK(nombraCarta), const_cast<char*>(nombreLetter()));
}

gboolean alMostrarImpresion(GSignalInvocationHint*, guint, const GValue* valores, gpointer) {
    GObject* objeto = static_cast<GObject*>(g_value_get_object(&valores[0]));
    if (GTK_IS_PRINT_UNIX_DIALOG(objeto)) nombraCartaEn(GTK_WIDGET(objeto));
    return TRUE;
}

}  // namespace

CartaAlImprimir::CartaAlImprimir()
    : gancho_(g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, alMostrarImpresion, nullptr,
                                         nullptr)) {}

CartaAlImprimir::~CartaAlImprimir() { g_signal_remove_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), gancho_); }

bool ConfiguraPagina(wxWindow* padre, wxPageSetupDialogData& datos) {
    wxPrintData& impresion = datos.GetPrintData();
    GtkPageSetup* pagina = gtk_page_setup_new();
    // GTK's own Letter with its default margins, as its paper list holds it: a paper of our own of
    // the same size, or other margins (the window does not show them; `datos` keep theirs), would
    // be listed a second time.
    GtkPaperSize* carta = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
    gtk_page_setup_set_paper_size_and_default_margins(pagina, carta);
    gtk_paper_size_free(carta);
    gtk_page_setup_set_orientation(pagina, impresion.GetOrientation() == wxLANDSCAPE ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                                     : GTK_PAGE_ORIENTATION_PORTRAIT);

    GtkWindow* dueno = nullptr;
    if (wxWindow* ventana = padre ? wxGetTopLevelParent(padre) : nullptr)
        dueno = GTK_WINDOW(gtk_widget_get_toplevel(static_cast<GtkWidget*>(ventana->GetHandle())));
    GtkWidget* dialogo = gtk_page_setup_unix_dialog_new(wxString::FromUTF8("Configurar página").utf8_str(), dueno);
    gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialogo), pagina);
    g_object_unref(pagina);
    nombraCartaEn(dialogo);
    const bool aceptado = gtk_dialog_run(GTK_DIALOG(dialogo)) == GTK_RESPONSE_OK;
    if (aceptado) {
        GtkPageSetup* elegida = gtk_page_setup_unix_dialog_get_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialogo));
        const GtkPageOrientation o = gtk_page_setup_get_orientation(elegida);
        impresion.SetOrientation(o == GTK_PAGE_ORIENTATION_LANDSCAPE || o == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
                                     ? wxLANDSCAPE
                                     : wxPORTRAIT);
        GtkPaperSize* papel = gtk_page_setup_get_paper_size(elegida);
        if (mide(papel, kAnchoCarta, kAltoCarta)) {
            datos.SetPaperId(wxPAPER_LETTER);
        } else {
            // Another paper of the list: the toolkit's own id for its size, or the size itself.
            const double ancho = gtk_paper_size_get_width(papel, GTK_UNIT_MM), alto = gtk_paper_size_get_height(papel, GTK_UNIT_MM);
            const wxPaperSize id = wxThePrintPaperDatabase
                                       ? wxThePrintPaperDatabase->GetSize(wxSize(static_cast<int>(std::lround(ancho * 10)),
                                                                                 static_cast<int>(std::lround(alto * 10))))
                                       : wxPAPER_NONE;
            if (id != wxPAPER_NONE)
                datos.SetPaperId(id);
            else
                datos.SetPaperSize(wxSize(static_cast<int>(std::lround(ancho)), static_cast<int>(std::lround(alto))));
        }
        g_object_unref(elegida);
    }
    gtk_widget_destroy(dialogo);
    // GTK's own window is no modal window of the toolkit: the window it was asked from is made
    // active again here, as the toolkit's are.
    if (wxWindow* ventana = padre ? wxGetTopLevelParent(padre) : nullptr) ventana->Raise();
    return aceptado;
}
