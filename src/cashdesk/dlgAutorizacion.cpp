/*
 * Takes one new authorisation from the form to the database. The constructor builds the controls
 * over an empty record, ControlesAModelo copies them into it, Validar has the record check itself,
 * and Escribir inserts it and shows its key. Nothing is stored before Escribir, so an error thrown
 * while copying leaves no row behind.
 */
#include "dlgAutorizacion.h"

#include <wx/dateevt.h>

#include "Ayuda.h"
#include "Forma.h"
#include "Prestamo.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

// wxDateTime counts months from 0 and Fecha from 1: January arrives as 0 and becomes 1.
Fecha fechaDe(const wxDatePickerCtrl* selector) {
    const wxDateTime d = selector->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

}  // namespace

dlgAutorizacion::dlgAutorizacion(wxWindow* parent, int iRecord)
    : DialogoEditor(parent, {"Autorizacion", kIdGuardar, kIdAyuda, kAyudaAutorizaciones, " F10-Guardar", " Guardar",
                             "Registrar ?", false}) {
    // The value is only traced; the record starts empty and new whatever it is.
    Trazar("iRecord == ", iRecord);
    autorizacion.Clear();
    autorizacion.isNew = true;
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    marco.etiqueta("No. Prestamo:");
    prestamo = new wxTextCtrl(marco.caja(), kIdPrestamo, "", wxDefaultPosition, wxSize(120, -1));
    marco.agrega(prestamo);
    marco.etiqueta("Fecha:");
    fecha = CrearSelectorFecha(marco.caja(), kIdFecha);
    marco.agrega(fecha);
    interesNormal = marco.numero("Int. Normal:", kIdNormal, 16, 15, Numero::Importe);
    interesMoratorio = marco.numero("Int. Moratorio:", kIdMoratorio, 16, 15, Numero::Importe);
    marco.vacio();
    permiteRetiro = new wxCheckBox(marco.caja(), kIdRetiro, "Permitir Retiro Reciprocidad");
    marco.agrega(permiteRetiro);
    // The reason is stored with 23 characters at most: the field takes no more.
    motivo = marco.texto("Motivo:", kIdMotivo, 31, static_cast<int>(Autorizacion::kMotivo));
    marco.filaVacia();
    fecha->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { autorizacion.SetFecha(fechaDe(fecha)); });
    termina(motivo);
}

void dlgAutorizacion::ControlesAModelo() {
    autorizacion.SetFecha(fechaDe(fecha));
    autorizacion.SetMotivo(textoMayusculasLatin1(motivo));
    autorizacion.SetSerie(gSerieUsuario);
    autorizacion.Asigna(autorizacion.interesnormal, parseMoney(toLatin1(interesNormal->GetValue())));
    autorizacion.Asigna(autorizacion.interesmoratorio, parseMoney(toLatin1(interesMoratorio->GetValue())));
    autorizacion.Asigna(autorizacion.permiteretiro, permiteRetiro->GetValue() ? 1 : 0);
    autorizacion.SetClave("");
    // A loan key is looked up; one that no loan has is refused rather than stored as no loan.
    Prestamo p;
    p.clave = textoMayusculas(prestamo);
    // An empty key keeps this 0, so the authorisation is stored with no loan; a typed key must
    // give an id of at least 1.
    long id = 0;
    if (!p.clave.empty()) {
        p.SelectByClave();
        if (p.prestamoid < 1) throw ErrorZafre(toLatin1(L"No existe el préstamo ") + p.clave + ", Verifique !!!");
        id = p.prestamoid;
    }
    autorizacion.Asigna(autorizacion.prestamoid, id);
}

void dlgAutorizacion::Validar() {
    autorizacion.Validate();
}

// Select must follow AddNew: ControlesAModelo emptied the key, and the message shows the one read
// back.
void dlgAutorizacion::Escribir() {
    autorizacion.AddNew();
    autorizacion.Select();
    avisa(nullptr, fromLatin1(autorizacion.clave), L"Autorización");
    Trazar("Autorizacion");
    Trazar(autorizacion.clave);
}
