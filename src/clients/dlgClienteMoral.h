// The file of a client that is a legal person ("Expediente Persona Moral"): the company's name,
// RFC, activity and date of incorporation, its legal representative (in the record's names, CURP
// and voter card), its address with one telephone, and the statistical data. Opened (through
// abreExpediente) with the client's position in gMapClientes counted from the highest id
// downwards, or -1 for a new one. Saved as the individual's file is; the state and municipality
// of birth are copies of the address's.
#pragma once

#include "EditorCliente.h"

class dlgClienteMoral : public EditorCliente {
public:
    dlgClienteMoral(wxWindow* parent, int iRecord);

    enum {
        kIdPromotor = 10006, kIdSucursal = 10007, kIdTipoPersona = 10008, kIdEstatus = 10009, kIdColonia = 10010,
        kIdMunicipio = 10011, kIdEstado = 10012, kIdLocalidad = 10013, kIdTipoCliente = 10014,
        kIdMotivoIngreso = 10015, kIdMedioEntero = 10016, kIdActividad = 10017, kIdMotivoBaja = 10018,
        kIdGuardar = 10019, kIdFechaSolicitud = 10020, kIdFechaConstitucion = 10021, kIdAyuda = 10022
    };

    wxDatePickerCtrl* fechaConstitucion;
    wxTextCtrl* razonSocial;
    wxOwnerDrawnComboBox* actividad;

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
};
