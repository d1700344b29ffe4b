// What the two client files (the individual's and the legal person's) share as dialogs: the
// header (promoter, branch, person type, application number and date, key, status and reason of
// removal) with its handlers, the notebook, the address cascade that forgets what a new state or
// municipality leaves behind, the loading of a new or cached client and the save of the record.
#pragma once

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <functional>

#include "CascadaDomicilio.h"
#include "Cliente.h"
#include "DialogoEditor.h"

class EditorCliente : public DialogoEditor, public CascadaDomicilio {
public:
    wxOwnerDrawnComboBox *promotor, *sucursal, *tipoPersona, *estatus, *motivoBaja;
    wxTextCtrl *noSolicitud, *clave;
    wxDatePickerCtrl* fechaSolicitud;
    wxNotebook* notebook;
    // Fields both files have, each laid out by its own file: the names (a legal person's are its
    // representative's), RFC, CURP, voter card, the address and the statistics.
    wxTextCtrl *paterno, *materno, *nombre, *rfc, *curp, *ife, *calle, *noExterior, *noInterior, *entreCalles,
        *referencia, *telefonoCasa, *correo, *observaciones;
    wxOwnerDrawnComboBox *localidad, *tipoCliente, *motivoIngreso, *medioEntero;
    Cliente cliente;

protected:
    struct Ids {
        int promotor, sucursal, tipoPersona, estatus, motivoBaja, fechaSolicitud, guardar, ayuda;
    };
    // `moral`: the person types offered are the legal person's only (2), otherwise every other one.
    EditorCliente(wxWindow* parent, const wxString& titulo, const Ids& ids, bool moral);

    // A page of the notebook: a panel with a vertical sizer, for a MarcoCampos.
    wxPanel* pagina(const wxString& titulo, bool elegida = false);
    // The address page up to the telephone: a blank row, "Calle:", "No. Ext.:", "No. Int.:", then
    // "Estado:", "Municipio:", "Colonia:" and "C.P.:" (a new state leaves municipality, colonia and
    // postal code unchosen, a new municipality the colonia and postal code, then `alReiniciar`
    // runs), "Localidad:", "Entre Calles:", "Referencia Domicilio:" and the telephone under its
    // label; the file adds what follows.
    struct IdsDomicilio {
        int colonia, municipio, estado, localidad;
    };
    void domicilio(MarcoCampos& marco, const IdsDomicilio& ids, const wxString& etiquetaTelefono,
                   std::function<void()> alReiniciar);

    enum class Carga { Nuevo, Existente, Nada };
    // A new client (-1: the next application number, the session's branch) or the client at a
    // position of the cache (its values through ModeloAControles, then its last reason of
    // removal); Nada past the end of the cache.
    Carga carga(int iRecord);
    // The header's values of the record, and of the fields both files have.
    void muestraEncabezado();
    void muestraComunes();
    // The header's fields into the record (the application number and the key), and the fields
    // both files have.
    void leeEncabezado();
    void leeComunes();
    // Binds the selectors both files have (locality, client type, reason for joining, way of
    // learning), once the file built them.
    void enlazaComunes();

    bool HayCambios() const override { return cliente.modified; }
    void Validar() override { cliente.Validate(); }
    void Escribir() override;
};
