#include "PaginaCarta.h"

#include <cmath>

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

}  // namespace

bool ConfiguraPagina(wxWindow* padre, wxPageSetupDialogData& datos) {
    wxPrintData& impresion = datos.GetPrintData();
    GtkPageSetup* pagina = gtk_page_setup_new();
    GtkPaperSize* carta = gtk_paper_size_new_custom("carta", kPapelCarta, kAnchoCarta, kAltoCarta, GTK_UNIT_MM);
    gtk_page_setup_set_paper_size(pagina, carta);
    gtk_paper_size_free(carta);
    gtk_page_setup_set_orientation(pagina, impresion.GetOrientation() == wxLANDSCAPE ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                                     : GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_left_margin(pagina, datos.GetMarginTopLeft().x, GTK_UNIT_MM);
    gtk_page_setup_set_top_margin(pagina, datos.GetMarginTopLeft().y, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(pagina, datos.GetMarginBottomRight().x, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(pagina, datos.GetMarginBottomRight().y, GTK_UNIT_MM);

    GtkWindow* dueno = nullptr;
    if (wxWindow* ventana = padre ? wxGetTopLevelParent(padre) : nullptr)
        dueno = GTK_WINDOW(gtk_widget_get_toplevel(static_cast<GtkWidget*>(ventana->GetHandle())));
    GtkWidget* dialogo = gtk_page_setup_unix_dialog_new(wxString::FromUTF8("Configurar página").utf8_str(), dueno);
    gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialogo), pagina);
    g_object_unref(pagina);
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
    return aceptado;
}
