/*
 * Edits one voucher line in a private copy, `partida`, and puts it into gMapMoviPoliza only in
 * Escribir. The amount handlers keep debit and credit exclusive while the user types.
 * ControlesAModelo moves the fields to the copy, and Escribir then marks the voucher as modified
 * if the line is new or has changed. The voucher is only pointed to, so it must outlive the
 * dialog.
 */
#include "dlgMoviPoliza.h"

#include <wx/notebook.h>
#include <wx/panel.h>

#include "CamposContables.h"
#include "PartidasPoliza.h"
#include "SelectorCache.h"

dlgMoviPoliza::dlgMoviPoliza(wxWindow* parent, Poliza* poliza, int fila)
    : DialogoEditor(parent, {"Movimiento de Poliza", kIdGuardar, -1, 0, " F10-Guardar", " Guardar", "Registrar ?", false}),
      poliza_(poliza), fila_(fila) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    auto* pagina = new wxPanel(libro, wxID_ANY);
    auto* sizerPagina = new wxBoxSizer(wxVERTICAL);
    pagina->SetSizer(sizerPagina);
    MarcoCampos marco(pagina, sizerPagina);
    cuenta = campoCuenta(marco, "Cuenta:", kIdCuenta, 200, kIdBuscar);
    cargo = marco.numero("Cargo:", kIdCargo, 16, 15, Numero::Importe);
    abono = marco.numero("Abono:", kIdAbono, 16, 15, Numero::Importe);
    // The line keeps 20 characters of reference: the field takes no more.
    referencia = marco.texto("Referencia:", kIdTexto, 41, MoviPoliza::kReferencia);
    concepto = marco.texto("Concepto:", kIdTexto, 1, 120, wxTE_MULTILINE);
    anchoFijo(concepto, 400);
    libro->AddPage(pagina, "Movimiento");
    cuerpo()->Add(libro, 1, wxEXPAND | wxALL, 2);

    Bind(wxEVT_TOOL, &dlgMoviPoliza::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_MENU, &dlgMoviPoliza::OnBuscar, this, kIdBuscar);
    cargo->Bind(wxEVT_TEXT, &dlgMoviPoliza::OnCargo, this);
    abono->Bind(wxEVT_TEXT, &dlgMoviPoliza::OnAbono, this);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F3, kIdBuscar}});

    if (fila < 0) {
        Trazar("Cargo " + toLatin1(cargo->GetValue()));
    } else {
        Trazar("buscando partida ", fila);
        // Deleted lines are not counted in row numbers, so the row has to be translated to the
        // line's key in the map.
        const int k = PartidasPoliza::claveDeFila(fila);
        if (k >= 0) {
            clave = k;
            // A copy, so that leaving the dialog without saving keeps the voucher's line as it
            // was.
            partida = gMapMoviPoliza[k];
            editando = true;
            ponTexto(cuenta, fromLatin1(partida.cuenta));
            // SetValue sends wxEVT_TEXT, so the handlers bound above run during loading. For a
            // debit of 0 and a credit of 50, the first call clears nothing and the second sets the
            // debit to 0 again, so the line shows as stored.
            cargo->SetValue(formatMoney(partida.cargo));
            abono->SetValue(formatMoney(partida.abono));
            referencia->ChangeValue(fromLatin1(partida.referencia));
            concepto->ChangeValue(fromLatin1(partida.concepto));
        }
    }
    termina(cargo);
}

void dlgMoviPoliza::OnCargo(wxCommandEvent& event) {
    Trazar("Validando Debe contra Haber");
    // Only a positive amount clears the other side; zero or an empty start of typing leaves it
    // alone. ChangeValue sends no event, so OnAbono is not triggered in return.
    if (parseMoney(toLatin1(cargo->GetValue())) > 0) abono->ChangeValue(formatMoney(0));
    event.Skip();
}

void dlgMoviPoliza::OnAbono(wxCommandEvent& event) {
    Trazar("Validando Debe contra Haber");
    if (parseMoney(toLatin1(abono->GetValue())) > 0) cargo->ChangeValue(formatMoney(0));
    event.Skip();
}

void dlgMoviPoliza::OnBuscar(wxCommandEvent&) { buscaCuenta(this, cuenta); }

void dlgMoviPoliza::ControlesAModelo() {
    const std::string numero = cuentaDeTexto(cuenta->GetValue());
    Trazar("Guardando " + numero);
    partida.SetSucursal(gSucursalID);
    partida.SetCuenta(numero);
    partida.SetCargo(parseMoney(toLatin1(cargo->GetValue())));
    partida.SetAbono(parseMoney(toLatin1(abono->GetValue())));
    partida.SetReferencia(toLatin1(referencia->GetValue()));
    wxString texto = concepto->GetValue();
    // Trims trailing blanks only; leading ones are kept.
    partida.SetConcepto(toLatin1(texto.Trim(true)));
}

void dlgMoviPoliza::Escribir() {
    if (editando) {
        Trazar("Edicion actualizando partida ", fila_);
        // An edit that changed nothing must not mark the voucher, or it would count as modified
        // for a line merely opened and saved.
        if (partida.modified) {
            poliza_->modified = true;
            Trazar("si hubo cambios");
        }
        // emplace does not replace an existing key, so the old line is erased first; reusing
        // `clave` keeps the line's place in the order.
        gMapMoviPoliza.erase(clave);
        gMapMoviPoliza.emplace(clave, partida);
    } else {
        Trazar("insertando movimientode poliza ", static_cast<long>(gMapMoviPoliza.size()));
        // The size serves as the next key: with keys 0, 1 and 2 the new line gets 3. This holds
        // only while keys run from 0 without gaps, so a deleted line has to keep its entry in the
        // map.
        gMapMoviPoliza.emplace(static_cast<int>(gMapMoviPoliza.size()), partida);
        poliza_->modified = true;
    }
}
