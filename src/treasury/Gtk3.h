// The few calls of GTK 3 the page setup window needs, declared here: the build has no GTK headers
// (the toolkit's packages do not bring them) and the toolkit already runs on this library, which
// the treasury links by name. The signatures are those of GTK 3's stable interface.
#pragma once

extern "C" {
// Declares with C linkage what is needed to show GTK 3's page setup dialog and read back the
// choice. A paper size goes into a page setup with orientation and margins, the setup goes to the
// dialog, the dialog is run, and the setup is then read from it. Apart from GList the structures
// stay opaque and are handled by pointer. No compiler check ties these declarations to the
// library, so signatures and enum values must match it exactly.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkPageSetup GtkPageSetup;
typedef struct _GtkPaperSize GtkPaperSize;
// Laid out in full so that a list can be walked through data and next; the field order is part of
// the binary interface.
typedef struct _GList {
    void* data;
    struct _GList* next;
    struct _GList* prev;
} GList;
// Including GTK's own headers in the same source would define this enum twice and fail to compile.
typedef enum { GTK_UNIT_NONE, GTK_UNIT_POINTS, GTK_UNIT_INCH, GTK_UNIT_MM } GtkUnit;
// The values 0 to 3 come from the order and cross to the library as integers, so the order must
// stay.
typedef enum {
    GTK_PAGE_ORIENTATION_PORTRAIT,
    GTK_PAGE_ORIENTATION_LANDSCAPE,
    GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT,
    GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
} GtkPageOrientation;
// gtk_dialog_run can return other negative values, for instance when the window is closed, so
// acceptance is a comparison with GTK_RESPONSE_OK.
enum { GTK_RESPONSE_CANCEL = -6, GTK_RESPONSE_OK = -5 };

GtkPaperSize* gtk_paper_size_new_custom(const char* name, const char* display_name, double width, double height,
                                        GtkUnit unit);
const char* gtk_paper_size_get_display_name(GtkPaperSize* size);
double gtk_paper_size_get_width(GtkPaperSize* size, GtkUnit unit);
double gtk_paper_size_get_height(GtkPaperSize* size, GtkUnit unit);
void gtk_paper_size_free(GtkPaperSize* size);

GtkPageSetup* gtk_page_setup_new(void);
// The setup copies the size, so the caller still frees its own with gtk_paper_size_free.
void gtk_page_setup_set_paper_size(GtkPageSetup* setup, GtkPaperSize* size);
GtkPaperSize* gtk_page_setup_get_paper_size(GtkPageSetup* setup);
void gtk_page_setup_set_orientation(GtkPageSetup* setup, GtkPageOrientation orientation);
GtkPageOrientation gtk_page_setup_get_orientation(GtkPageSetup* setup);
void gtk_page_setup_set_top_margin(GtkPageSetup* setup, double margin, GtkUnit unit);
void gtk_page_setup_set_bottom_margin(GtkPageSetup* setup, double margin, GtkUnit unit);
void gtk_page_setup_set_left_margin(GtkPageSetup* setup, double margin, GtkUnit unit);
void gtk_page_setup_set_right_margin(GtkPageSetup* setup, double margin, GtkUnit unit);
double gtk_page_setup_get_top_margin(GtkPageSetup* setup, GtkUnit unit);
double gtk_page_setup_get_bottom_margin(GtkPageSetup* setup, GtkUnit unit);
double gtk_page_setup_get_left_margin(GtkPageSetup* setup, GtkUnit unit);
double gtk_page_setup_get_right_margin(GtkPageSetup* setup, GtkUnit unit);

GtkWidget* gtk_page_setup_unix_dialog_new(const char* title, GtkWindow* parent);
void gtk_page_setup_unix_dialog_set_page_setup(GtkWidget* dialog, GtkPageSetup* setup);
GtkPageSetup* gtk_page_setup_unix_dialog_get_page_setup(GtkWidget* dialog);

// Blocks in a nested event loop until there is a response and leaves the dialog alive, so the
// caller destroys it afterwards.
int gtk_dialog_run(GtkWidget* dialog);
void gtk_dialog_response(GtkWidget* dialog, int response);
void gtk_widget_destroy(GtkWidget* widget);
int gtk_widget_get_visible(GtkWidget* widget);
GtkWidget* gtk_widget_get_toplevel(GtkWidget* widget);
void gtk_window_set_transient_for(GtkWindow* window, GtkWindow* parent);
// The caller frees the returned list with g_list_free, but does not own the windows in it.
GList* gtk_window_list_toplevels(void);

void g_list_free(GList* list);
void g_object_unref(void* object);
const char* g_type_name_from_instance(void* instance);
}
