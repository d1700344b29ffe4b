/*
 * Lists the group loans the server offers for a client and, on F10, turns the chosen one into one
 * Dispersion for each row the server returns for it. OnGuardar gathers those rows in a local
 * vector while it notes what speaks against them, and only a non-empty vector with no objection
 * reaches gMapDispersiones, the cart shared with the individual dialog. Both queries leave their
 * rows in the shared gResultado, so the values are copied out and the result cleared before the
 * dialog goes on.
 */
#include "dlgDispercionGrupal.h"

#include "Anchos.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"
#include "dlgDispercionIndividual.h"

dlgDispercionGrupal::dlgDispercionGrupal(wxWindow* parent, long cliente, const char* clave)
    : wxDialog(parent, wxID_ANY, L"Dispersión Grupal", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente), clave_(clave ? clave : "") {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    Trazar("dispersaprestamo");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND);
    auto* libro = new wxNotebook(this, wxID_ANY);
    auto* panel = new wxPanel(libro);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    {
        MarcoCampos marco(panel, panelSizer);
        marco.filaVacia();
        prestamos = marco.lista(L"Préstamo:", kIdPrestamo, -1);
        botonesSelector(prestamos);
    }
    panel->SetSizer(panelSizer);
    libro->AddPage(panel, "Deposito");
    sizer->Add(libro, 1, wxEXPAND);
    leerSinError(sqlf("SELECT * from sprestamosxdispersar(%li);", cliente_));
    // A failed read simply leaves the list empty. The text is shown as the server sends it, and
    // OnGuardar later takes the key from its beginning.
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r) prestamos->Append(fromLatin1(gResultado.value(r, 1)));
    gResultado.clear();
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    Bind(wxEVT_TOOL, &dlgDispercionGrupal::OnGuardar, this, kIdGuardar);
    prestamos->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Trazar("", prestamos->GetSelection()); });
    poneTeclas(this, {{WXK_F10, kIdGuardar}});
}

void dlgDispercionGrupal::OnGuardar(wxCommandEvent&) {
    // The question comes before anything is read, so a "no" leaves both the cart and the dialog as
    // they were.
    if (!preguntaSi(nullptr, "Dispersar Prestamos ?")) return;
    const std::string texto = toLatin1(prestamos->GetValue());
    // The key is what stands before the first blank: "G12 Norte" gives "G12". Without a blank,
    // find returns npos and the whole text is kept; with nothing chosen the key is empty and is
    // refused below.
    const std::string clave = texto.substr(0, texto.find(' '));
    Trazar("Buscar -" + clave + "-");
    if (clave.empty()) {
        muestraError(nullptr, L"No ha especificado el préstamo a dispersar");
        return;
    }
    leerSinError(sqlf("SELECT * from sprestamosxdispersarg('%s');", q(clave).c_str()));
    // Every member's disbursement, or none: a member without an account to receive it, or a loan
    // the cart already disburses, stops the whole group.
    std::vector<Dispersion> miembros;
    wxString sinCuenta, enCarrito;
    // A failed read skips the loop and so ends in the same message as a loan without rows. The
    // loop doesn't stop at the first objection, so that the messages can name every member or loan
    // concerned.
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r) {
        Dispersion d;
        d.cliente = static_cast<long>(gResultado.longValue(r, 1));
        d.idAuxiliar = static_cast<long>(gResultado.longValue(r, 3));
        d.contrato = static_cast<long>(gResultado.longValue(r, 6));
        d.usuario = gSerieUsuario.substr(0, MovimientoCaja::kUsuario);
        d.fecha = Fecha::Today();
        d.producto = "00";
        d.clave = gResultado.value(r, 2).substr(0, Dispersion::kClave);
        d.prestamo = static_cast<long>(gResultado.longValue(r, 0));
        d.monto = parseMoney(gResultado.value(r, 5));
        // A contract below 1 means that the server named no receiving account for this member.
        if (d.contrato < 1) sinCuenta += (sinCuenta.empty() ? "" : ", ") + fromLatin1(gResultado.value(r, 2));
        if (caja::prestamoEnCarrito(d.prestamo))
            enCarrito += (enCarrito.empty() ? "" : ", ") + fromLatin1(gResultado.value(r, 4));
        miembros.push_back(d);
    }
    gResultado.clear();
    if (miembros.empty()) {
        muestraError(nullptr, L"El préstamo " + fromLatin1(clave) + L" no tiene préstamos de integrantes por dispersar");
        return;
    }
    if (!sinCuenta.empty()) {
        muestraError(nullptr, L"Sin cuenta AA activa que reciba la dispersión: " + sinCuenta);
        return;
    }
    if (!enCarrito.empty()) {
        muestraError(nullptr, L"Ya están en la transacción los préstamos " + enCarrito);
        return;
    }
    for (const auto& d : miembros) {
        Trazar(std::to_string(d.monto));
        // Entries are numbered from the current size: with two in the cart, the next members get 3
        // and 4. emplace doesn't replace an existing key, so this relies on the keys running from
        // 1 without gaps.
        gMapDispersiones.emplace(static_cast<int>(gMapDispersiones.size()) + 1, d);
    }
    // Only the complete group ends the dialog with wxID_OK; the earlier returns leave it open for
    // another choice.
    EndDialog(wxID_OK);
}
