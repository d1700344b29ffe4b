/*
 * Edits one collateral of a loan on a private copy, with the kind of collateral deciding which
 * controls the user may fill. The constructor builds the form, loads the client's contracts and
 * then starts an empty record or shows the stored one. Kind and contract go to the copy from their
 * own handlers, and the remaining fields are read in ControlesAModelo. Escribir then puts the copy
 * in gMapGarantias, so the read has to come first.
 */
#include "dlgGarantia.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>

#include "Caches.h"
#include "HijosPrestamo.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

namespace {

const wxColour kGris(237, 236, 235);
const wxColour kBlanco(255, 255, 255);

wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }
double monto(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }
wxString descripcionTipo(const TipoGarantia& t) { return fromLatin1(t.descripcion); }
// wxDateTime counts months from 0 and Fecha from 1, hence the + 1: March is 2 in the picker and 3
// in the record. fechaWx takes the 1 away again.
Fecha fechaDe(const wxDatePickerCtrl* picker) {
    const wxDateTime d = picker->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}
wxDateTime fechaWx(const Fecha& f) {
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(f.dia()), static_cast<wxDateTime::Month>(f.mes() - 1),
                      f.anio());
}

// Locks or unlocks a group of fields, grey meaning locked. The text in them is kept either way.
// The Refresh makes the new background show at once.
void editable(std::initializer_list<wxTextCtrl*> campos, bool si) {
    for (wxTextCtrl* c : campos) {
        c->SetEditable(si);
        c->SetBackgroundColour(si ? kBlanco : kGris);
        c->Refresh();
    }
}

}  // namespace

// `cliente` serves only to list the contracts that may back the loan; `clave` is the key in
// gMapGarantias, with -1 for a new entry.
dlgGarantia::dlgGarantia(wxWindow* parent, Prestamo& prestamo, long cliente, int clave)
    : DialogoEditor(parent, {"Garantia", kIdGuardar, -1, 0, " F10-Guardar", " Guardar", "Registrar ?", false}),
      prestamo_(prestamo), clave_(clave) {
    MarcoCampos marco(this, cuerpo());
    marco.vacio(2);
    marco.etiqueta("Tipo de Garantia:");
    tipo = CrearSelectorCache(marco.caja(), kIdTipo, 200, gMapTiposGarantia, descripcionTipo);
    marco.agrega(tipo);
    nombrePropietario = marco.texto("Nombre Propietario:", kIdCampo, 71, 70);
    ubicacion = marco.texto(L"Ubicación del Inmueble:", kIdCampo, 71, 120, wxTE_MULTILINE);
    noTomo = marco.texto("No. Tomo:", kIdCampo, 21, 20);
    noRegistro = marco.texto("No. Registro:", kIdCampo, 21, 20);
    valorComercial = marco.numero("Valor Comercial:", kIdCampo, 16, 15, Numero::Importe);
    marcaAuto = marco.texto("Marca Auto:", kIdCampo, 21, 20);
    tipoAuto = marco.texto("Tipo Auto:", kIdCampo, 21, 20);
    modeloAuto = marco.texto("Modelo Auto:", kIdCampo, 21, 20);
    valorEBC = marco.numero("Valor EBC:", kIdCampo, 16, 15, Numero::Importe);
    noSerie = marco.texto("No. Serie:", kIdCampo, 26, 25);
    noMotor = marco.texto("No. Motor:", kIdCampo, 26, 25);
    noPoliza = marco.texto(L"No. Póliza Seguro:", kIdCampo, 26, 25);
    marco.etiqueta(L"Fecha Avalúo:");
    fechaAvaluo = CrearSelectorFecha(marco.caja(), kIdFechaAvaluo);
    marco.agrega(fechaAvaluo);
    marco.etiqueta(L"Ultimo Avalúo:");
    ultimoAvaluo = CrearSelectorFecha(marco.caja(), kIdUltimoAvaluo);
    marco.agrega(ultimoAvaluo);

    // The client's contracts: "<product> <number>", each entry keeping its own contract's id.
    wxArrayString textos;
    leerSinError(sqlf("SELECT * from scontratoxcliente(%li);", cliente));
    for (int r = 0; r < gResultado.rows(); ++r) {
        // Column 3 gives the product and column 8 the contract number, padded to six digits:
        // product "AH" with number 123 reads "AH 000123".
        textos.Add(fromLatin1(gResultado.value(r, 3)) + " " +
                   wxString::Format("%06li", std::strtol(gResultado.value(r, 8).c_str(), nullptr, 10)));
        // The id in column 0 is added in the same pass as the text, so position i in the list and
        // contratos[i] are the same contract. Skipping or sorting one without the other would link
        // the loan to the wrong contract.
        contratos.push_back(static_cast<int>(std::strtol(gResultado.value(r, 0).c_str(), nullptr, 10)));
    }
    marco.etiqueta("Contrato:");
    contrato = CrearLista(marco.caja(), kIdContrato, -1, textos);
    marco.agrega(contrato);

    Bind(wxEVT_COMBOBOX, &dlgGarantia::OnTipoGarantia, this, kIdTipo);
    Bind(wxEVT_COMBOBOX, &dlgGarantia::OnContrato, this, kIdContrato);
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { garantia.SetFechaAvaluo(fechaDe(fechaAvaluo)); }, kIdFechaAvaluo);
    termina(tipo);
    // Taken after termina, so that the user cannot shrink the dialog below the size it has with
    // all its fields.
    SetMinSize(GetSize());

    auto entrada = gMapGarantias.find(clave);
    // A key that is missing from the map is handled as a new collateral, and clave_ goes back to
    // -1 so that the save adds an entry.
    if (clave < 0 || entrada == gMapGarantias.end()) {
        garantia.Clear();
        clave_ = -1;
        return;
    }
    Trazar("buscando partida ", clave);
    garantia = entrada->second;
    edicion_ = true;
    ponTexto(tipo, textoDeClave(gMapTiposGarantia, garantia.tipo, descripcionTipo));
    // Only the text fields of the record fit this loop. Amounts, dates and the two vehicle fields
    // held as integers need a conversion and follow one by one.
    for (const auto& [campo, valor] :
         {std::pair{nombrePropietario, &garantia.nombrePropietario}, std::pair{ubicacion, &garantia.ubicacion},
          std::pair{noTomo, &garantia.noTomo}, std::pair{noRegistro, &garantia.noRegistro},
          std::pair{marcaAuto, &garantia.marcaAuto}, std::pair{noSerie, &garantia.noSerie},
          std::pair{noMotor, &garantia.noMotor}, std::pair{noPoliza, &garantia.noPoliza}})
        campo->ChangeValue(fromLatin1(*valor));
    valorComercial->ChangeValue(dinero(garantia.valorComercial));
    valorEBC->ChangeValue(dinero(garantia.valorEBC));
    tipoAuto->ChangeValue(wxString::Format("%i", garantia.tipoAuto));
    modeloAuto->ChangeValue(wxString::Format("%i", garantia.modeloAuto));
    fechaAvaluo->SetValue(fechaWx(garantia.fechaAvaluo));
    ultimoAvaluo->SetValue(fechaWx(garantia.ultimoAvaluo));
}

dlgGarantia::~dlgGarantia() = default;

// The id of the kind decides what can be filled: 8 opens the property fields, 7 the vehicle
// fields, both of them the appraisal dates, and 2, 4, 5 and 6 the contract. Kinds 1 and 3 open
// none of these. With 5, for example, both text groups turn grey, the dates are disabled and the
// contract list is enabled.
void dlgGarantia::OnTipoGarantia(wxCommandEvent& event) {
    Trazar("", event.GetSelection());
    auto it = entradaElegida(gMapTiposGarantia, event.GetSelection());
    if (it == gMapTiposGarantia.end()) return;
    const int id = it->first;
    Trazar("Tipo garantia ", id);
    // Stored before the range check, so a kind outside 1 to 8 is still kept in the copy; the
    // controls then stay as they were.
    garantia.Asigna(garantia.tipo, id);
    if (id < 1 || id > 8) return;
    const bool inmueble = id == 8, auto_ = id == 7, fechas = id == 7 || id == 8;
    const bool conContrato = id == 2 || id == 4 || id == 5 || id == 6;
    editable({nombrePropietario, ubicacion, noTomo, noRegistro, valorComercial}, inmueble);
    editable({marcaAuto, tipoAuto, modeloAuto, valorEBC, noSerie, noMotor, noPoliza}, auto_);
    fechaAvaluo->Enable(fechas);
    ultimoAvaluo->Enable(fechas);
    contrato->Enable(conContrato);
    contrato->SetBackgroundColour(conContrato ? kBlanco : kGris);
}

// The only place where the contract enters the copy. A selection of -1, which wxWidgets gives when
// nothing is chosen, or one past the end of contratos changes nothing.
void dlgGarantia::OnContrato(wxCommandEvent& event) {
    const int i = event.GetSelection();
    if (i < 0 || static_cast<size_t>(i) >= contratos.size()) return;
    Trazar("Contrato ", contratos[static_cast<size_t>(i)]);
    garantia.Asigna(garantia.contrato, contratos[static_cast<size_t>(i)]);
}

// Reads the fields of every kind, locked ones too, since locking does not empty them. Kind and
// contract are not read here, as their handlers have already stored them. Trailing blanks are cut
// from the four property texts.
void dlgGarantia::ControlesAModelo() {
    Trazar("Guardando ");
    garantia.SetNombrePropietario(trimRightCopy(toLatin1(nombrePropietario->GetValue())));
    garantia.SetUbicacion(trimRightCopy(toLatin1(ubicacion->GetValue())));
    garantia.SetNoTomo(trimRightCopy(toLatin1(noTomo->GetValue())));
    garantia.SetNoRegistro(trimRightCopy(toLatin1(noRegistro->GetValue())));
    garantia.Asigna(garantia.valorComercial, monto(valorComercial));
    garantia.SetMarcaAuto(toLatin1(marcaAuto->GetValue()));
    // The record holds this field and the next as integers although the form takes free text, so
    // they go through enteroDe.
    garantia.Asigna(garantia.tipoAuto, static_cast<int>(enteroDe(tipoAuto->GetValue())));
    garantia.Asigna(garantia.modeloAuto, static_cast<int>(enteroDe(modeloAuto->GetValue())));
    garantia.Asigna(garantia.valorEBC, monto(valorEBC));
    garantia.SetNoSerie(toLatin1(noSerie->GetValue()));
    garantia.SetNoMotor(toLatin1(noMotor->GetValue()));
    garantia.SetNoPoliza(toLatin1(noPoliza->GetValue()));
    garantia.SetFechaAvaluo(fechaDe(fechaAvaluo));
    garantia.SetUltimoAvaluo(fechaDe(ultimoAvaluo));
}

// edicion_ tells an existing entry from a new one, and the key returned is kept in clave_.
void dlgGarantia::Escribir() { clave_ = devuelveALista(gMapGarantias, garantia, clave_, edicion_, prestamo_, "insertando garantia al prestamo "); }
