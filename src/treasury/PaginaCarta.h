// The page setup window the cheque goes through: GTK's own page setup window on Letter, whose
// lists show Letter once, as "Carta" (GTK's Spanish translation calls it "US Letter"), as the print
// dialog's lists do. The toolkit's page setup dialog cannot show that name: it rebuilds the paper
// from its paper id on every conversion.
#pragma once

#include <wx/cmndata.h>

class wxWindow;

// The paper: its name in the window and its size in millimetres.
extern const char* const kPapelCarta;
constexpr double kAnchoCarta = 215.9;
constexpr double kAltoCarta = 279.4;

// Shows the window over `datos`: their orientation and margins, on Carta; true when confirmed,
// and then `datos` hold the orientation and the paper chosen (Carta is wxPAPER_LETTER; another
// paper is its size) and keep their margins, which the window does not show.
bool ConfiguraPagina(wxWindow* padre, wxPageSetupDialogData& datos);

// While alive, the toolkit's print dialog shows Letter as "Carta" in its paper list, as the page
// setup window does; the paper chosen stays GTK's Letter, which is what the printer receives.
class CartaAlImprimir {
public:
    CartaAlImprimir();
    ~CartaAlImprimir();
    CartaAlImprimir(const CartaAlImprimir&) = delete;
    CartaAlImprimir& operator=(const CartaAlImprimir&) = delete;

private:
    unsigned long gancho_;
};
