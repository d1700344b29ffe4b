/*
 * Edits a voucher's header, while PartidasPoliza handles its lines over the same record. The
 * constructor shows the record received; for a new voucher, OnTipo previews a number whenever a
 * type is chosen. ControlesAModelo asks for the number again and fills the record in an order that
 * matters, since the internal number and the period depend on earlier steps. Escribir then adds or
 * updates the voucher and reports the result.
 */
#include "dlgPoliza.h"

#include "Ayuda.h"
#include "Caches.h"
#include "CamposContables.h"
#include "PolizaRegistrada.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

dlgPoliza::dlgPoliza(wxWindow* parent, Poliza registro)
    : DialogoEditor(parent, {"Poliza", kIdGuardar, kIdAyuda, kAyudaPolizas, " F10-Guardar",
                             wxString::FromUTF8("Realizar el registro de la transacción"), "Registrar ?", false}),
      poliza(std::move(registro)) {
    MarcoCampos marco(this, cuerpo(), 10);
    sucursal = marco.lista("Sucursal:", kIdSucursal, -1);
    llenaSelector(sucursal, gMapSucursales, [](const Sucursal& s) { return fromLatin1(s.nombre); });
    muestraEnSelector(sucursal, fromLatin1(gNombreSucursal));
    // Shown for information: the save takes the branch from gSucursalID, not from this selector.
    sucursal->Disable();
    marco.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    tipo = marco.lista("Tipo:", kIdTipo, -1);
    for (const char* entrada : {"Diario", "Ingresos", "Egresos", "Orden"}) tipo->Append(entrada);
    serie = marco.texto("Serie:", kIdTexto, 4, 3);
    campoFijo(serie);
    serie->ChangeValue(fromLatin1(gSerieUsuario));
    numero = marco.texto("No.:", kIdTexto, 11, 10, wxTE_RIGHT);
    campoFijo(numero);
    concepto = marco.texto("Concepto:", kIdTexto, 81, 80, wxTE_MULTILINE);
    marco.vacio(8);

    // Gets the member, not `registro`, which has been moved from. Being declared after `poliza`,
    // it is also destroyed before it.
    partidas = std::make_unique<PartidasPoliza>(this, cuerpo(), poliza);
    Bind(wxEVT_COMBOBOX, &dlgPoliza::OnTipo, this, kIdTipo);
    poneTeclas(this, {{WXK_INSERT, PartidasPoliza::kIdNuevo},
                      {WXK_DELETE, PartidasPoliza::kIdEliminar},
                      {WXK_F10, kIdGuardar},
                      {WXK_F1, kIdAyuda}});
    Trazar("SerieID " + gSerieUsuario);

    if (!poliza.isNew) {
        // An invalid date leaves the picker at its initial value. The month goes down by 1 because
        // wxDateTime counts from 0: 3 becomes March.
        if (poliza.fecha.IsValid())
            fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(poliza.fecha.dia()),
                                       static_cast<wxDateTime::Month>(poliza.fecha.mes() - 1), poliza.fecha.anio()));
        const char letra = poliza.tipo.empty() ? ' ' : poliza.tipo[0];
        // The singular words differ from the list's entries, but tipoElegido looks only at the
        // first letter. An empty or unknown type shows an empty text.
        const char* mostrado = letra == 'D' ? "Diario" : letra == 'I' ? "Ingreso" : letra == 'E' ? "Egreso" : letra == 'O' ? "Orden" : "";
        tipo->SetText(mostrado);
        concepto->ChangeValue(fromLatin1(poliza.concepto));
        serie->ChangeValue(fromLatin1(poliza.serie));
        numero->ChangeValue(wxString::Format("%li", static_cast<long>(poliza.numero)));
    }
    partidas->Llenar();
    termina(concepto);
}

std::string dlgPoliza::tipoElegido() const {
    const wxString texto = tipo->GetValue();
    return texto.empty() ? std::string() : toLatin1(texto.Left(1));
}

void dlgPoliza::OnTipo(wxCommandEvent&) {
    const wxDateTime d = fecha->GetValue();
    const std::string letra = tipoElegido();
    Trazar("Tipo ---> " + letra);
    Trazar("Ejercicio --> " + std::to_string(d.GetYear()) + "  Periodo --> " + std::to_string(d.GetMonth() + 1));
    // An existing voucher keeps its number, whatever type is chosen.
    if (!poliza.isNew) return;
    // The number shown here is only a preview, so the flag is put back: choosing a type does not
    // count by itself as an edit.
    const bool modificada = poliza.modified;
    poliza.NextNumero(letra, d.GetYear(), d.GetMonth() + 1);
    poliza.modified = modificada;
    numero->ChangeValue(wxString::Format("%li", static_cast<long>(poliza.numero)));
}

void dlgPoliza::ControlesAModelo() {
    const wxDateTime d = fecha->GetValue();
    const int dia = d.GetDay(), mes = d.GetMonth() + 1;
    int anio = d.GetYear();
    poliza.SetSucursal(gSucursalID);
    poliza.SetSerie(toLatin1(serie->GetValue()));
    const std::string letra = tipoElegido();
    if (poliza.isNew) {
        const int anterior = poliza.numero;
        // Asked again because the date may have changed since OnTipo ran. If the type was chosen
        // in March and the date then moved to April, the preview belongs to the wrong month.
        poliza.NextNumero(letra, anio, mes);
        if (poliza.numero != anterior) poliza.modified = true;
    }
    // Has to follow NextNumero, or it would copy the number from before the renewal.
    poliza.SetNumeroInterno(poliza.numero);
    poliza.SetTipoInternoP();
    poliza.SetTipo(letra);
    // Completes a two-digit year before the date and the period are set: 24 gives 2024, 25 gives
    // 1925 and 99 gives 1999.
    if (anio < 100) anio += anio < 25 ? 2000 : 1900;
    poliza.SetFecha(Fecha(anio, mes, dia));
    poliza.FindPeriodo(anio, mes);
    wxString texto = concepto->GetValue();
    poliza.SetConcepto(toLatin1(texto.Trim(true)));
}

void dlgPoliza::Escribir() {
    // Kept from before the write, because the notice afterwards still has to tell a new voucher
    // from an updated one.
    const bool nueva = poliza.isNew;
    if (nueva)
        poliza.AddNew();
    else
        poliza.Update();
    avisa(this, nueva ? textoPolizaRegistrada(poliza.id) : wxString("Registro Exitoso"), "Mensaje");
}
