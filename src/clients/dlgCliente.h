// The file of a client who is an individual ("Expediente Persona Fisica"): header, and the pages
// Generales, Domicilio, Estadísticos, Trabajo, Conyuge, Observaciones, Foto and Firma. Opened
// (through abreExpediente) with the client's position in gMapClientes counted from the highest id
// downwards, or -1 for a new client. Each choice in a selector goes into the record at once; F10
// reads the fields, validates, asks "Registrar ?", writes and closes without a message.
#pragma once

#include <wx/checkbox.h>
#include <wx/statbmp.h>

#include "EditorCliente.h"

class dlgCliente : public EditorCliente {
public:
    dlgCliente(wxWindow* parent, int iRecord);

    enum {
        kIdPromotor = 10006, kIdSucursal = 10007, kIdTipoPersona = 10008, kIdEstatus = 10009,
        kIdMunicipioNac = 10010, kIdEstadoNac = 10011, kIdColonia = 10012, kIdMunicipio = 10013,
        kIdEstado = 10014, kIdLocalidad = 10015, kIdTipo = 10016, kIdSexo = 10017, kIdEstadoCivil = 10018,
        kIdRegimen = 10019, kIdNivelEstudios = 10020, kIdTipoVivienda = 10021, kIdMotivoIngreso = 10022,
        kIdMedioEntero = 10023, kIdOcupacion = 10024, kIdEmpresa = 10026, kIdOcupacionConyuge = 10028,
        kIdEmpresaConyuge = 10029, kIdMotivoBaja = 10030, kIdGuardar = 10031, kIdFechaSolicitud = 10032,
        kIdFechaNac = 10033, kIdAyuda = 10034, kIdBuscarConyuge = 10035, kIdRfcCurp = 10037,
        kIdVerFoto = 10038, kIdCapturarFoto = 10039, kIdBorrarFoto = 10040
    };

    // Generales.
    wxTextCtrl *paternoAdicional, *maternoAdicional, *nombreAdicional, *edad;
    wxDatePickerCtrl* fechaNacimiento;
    wxOwnerDrawnComboBox *municipioNacimiento, *estadoNacimiento;
    // Domicilio (the address's other fields: EditorCliente and CascadaDomicilio).
    wxTextCtrl *celular, *telefonoRecados;
    // Estadísticos (client type, reason for joining and way of learning: EditorCliente).
    wxOwnerDrawnComboBox *sexo, *estadoCivil, *regimen, *nivelEstudios, *tipoVivienda;
    wxTextCtrl* tiempoVivienda;
    // Trabajo.
    wxOwnerDrawnComboBox *ocupacion, *empresa;
    wxCheckBox* negocioPropio;
    wxTextCtrl *puesto, *telefonoTrabajo, *horarioTrabajo, *horarioDomicilio, *ingresoMensual, *ingresoExtra,
        *gastoMensual, *gastoAlimentos, *gastoLuz, *gastoAgua, *gastoRenta, *dependientes, *edadesDependientes,
        *compromisoAhorro, *periodoAhorro;
    // Conyuge.
    wxTextCtrl *claveConyuge, *paternoConyuge, *maternoConyuge, *nombreConyuge, *puestoConyuge;
    wxOwnerDrawnComboBox *ocupacionConyuge, *empresaConyuge;
    // Foto.
    wxStaticBitmap* bmpFoto;

    long idClienteConyuge = 0;
    std::string szClaveConyuge;

    // The tools and handlers, public so that the tests drive them as the user does.
    void OnFechaNacimiento(wxDateEvent& event);
    void OnRfcCurp(wxCommandEvent& event);
    void OnBuscarConyuge(wxCommandEvent& event);
    void OnVerFoto(wxCommandEvent& event);
    void OnCapturarFoto(wxCommandEvent& event);
    void OnBorrarFoto(wxCommandEvent& event);

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;

private:
    void construyeGenerales(wxWindow* pagina);
    void construyePaginaDomicilio(wxWindow* pagina);
    void construyeEstadisticos(wxWindow* pagina);
    void construyeTrabajo(wxWindow* pagina);
    void construyeConyuge(wxWindow* pagina);
    void enlazaSelectores();
    void llenaLocalidades();
    void muestraFoto();
};
