// The client file of a person or a legal person, with its photo kept on the server.
#pragma once

#include "Registro.h"

// The stored members: what a row carries, motivoBaja and the flags (copied by Cliente's operator=).
struct ClienteDatos : Registro {
    // 0 in a cleared record; AddNew passes its address to the insert helper, and Select and Update
    // use it as the key.
    int id;
    // Must be above 0 to pass Validate, and NextClave needs it to ask for a key.
    int sucursal;
    // Sent as exactly three characters, padded with blanks, like usuario; only promotor is
    // required.
    std::string promotor;
    std::string usuario;
    int medioEntero;
    int motivoIngreso;
    int municipioNacimiento;
    int estadoNacimiento;
    int tipoVivienda;
    int regimenBienes;
    int estadoCivil;
    int tipoCliente;
    int tipoPersona;
    int estatus;
    int localidad;
    int colonia;
    int municipio;
    int estado;
    int ocupacion;
    int nivelEstudios;
    int conyuge;
    int empresa;
    int ocupacionConyuge;
    int empresaConyuge;
    // Not filled by NextSolicitud, which leaves its number in siguienteSolicitud.
    int noSolicitud;
    // 1 January 1900 stands for no date given, here and in Clear.
    Fecha fechaSolicitud{1900, 1, 1};
    // The text SelectByClave searches by; Validate does not ask for it.
    std::string clave;
    std::string nombre;
    std::string paterno;
    std::string materno;
    std::string telefonoCasa;
    std::string telefonoTrabajo;
    std::string celular;
    std::string telefonoRecados;
    Fecha fechaNacimiento{1900, 1, 1};
    // Stored as read or assigned; nothing in this class works it out from fechaNacimiento.
    int edad;
    std::string rfc;
    std::string curp;
    std::string ife;
    std::string correo;
    std::string calle;
    std::string noExterior;
    std::string noInterior;
    std::string entreCalles;
    std::string referencia;
    int cp;
    int sexo;
    std::string tiempoVivienda;
    double ingresoMensual;
    double ingresoExtra;
    double gastoMensual;
    int dependientes;
    std::string edadesDependientes;
    std::string nombreConyuge;
    std::string paternoConyuge;
    std::string maternoConyuge;
    double compromisoAhorro;
    int periodoAhorro;
    int negocioPropio;
    std::string horarioTrabajo;
    std::string horarioDomicilio;
    std::string puesto;
    std::string puestoConyuge;
    std::string observaciones;   // 255 characters: what the editor accepts
    std::string razonSocial;
    int motivoBaja;              // not a column: read by SelectMotivoBaja, sent only by Update
    // Declared and sent as paternal, maternal, given names, but read from the row with the given
    // names first.
    std::string paternoAdicional;
    std::string maternoAdicional;
    std::string nombreAdicional;
    double gastoAlimentos;
    double gastoLuz;
    double gastoAgua;
    double gastoRenta;
};

// Adds to the stored members their widths, setters, statements and photo handling. The split from
// ClienteDatos lets assignment copy the whole stored part in one call and still leave the scratch
// numbers alone, so a new stored member belongs in the base.
class Cliente : public ClienteDatos {
public:
    Cliente() { Clear(); }
    // Unlike assignment, copy construction takes the scratch numbers too.
    Cliente(const Cliente&) = default;
    // Copies the stored members and the flags, not the scratch numbers.
    Cliente& operator=(const Cliente& o) {
        // The base assignment covers the flags as well, since ClienteDatos derives from Registro.
        ClienteDatos::operator=(o);
        return *this;
    }

    // Scratch: the last numbers handed out by the server (kept by Clear and operator=).
    int siguienteSolicitud = 0;
    // NextClave returns a reference to this member, so a later call changes the text seen through
    // it.
    std::string siguienteClave;

    // The widths below are counted in characters of the value before escaping; FromRow and the
    // setters use the same constant for the same member, so a width is changed here and nowhere
    // else.
    static constexpr size_t kSerie = 3;
    static constexpr size_t kClave = 20;
    static constexpr size_t kNombre = 80;
    static constexpr size_t kApellido = 20;
    static constexpr size_t kTelefono = 20;
    static constexpr size_t kDocumento = 20;   // RFC, CURP, IFE
    static constexpr size_t kCorreo = 80;
    static constexpr size_t kCalle = 80;
    static constexpr size_t kNumero = 10;      // exterior and interior numbers
    static constexpr size_t kTiempoVivienda = 10;
    static constexpr size_t kEdades = 20;
    static constexpr size_t kHorario = 20;
    static constexpr size_t kPuesto = 40;
    static constexpr size_t kObservaciones = 255;
    static constexpr size_t kRazonSocial = 100;

    // Lowers both flags as well, so an editor that starts a new client sets isNew after this call.
    void Clear();
    void FromRow(int fila);

    // In all the setters, |= keeps modified raised once any change has been seen: setting a second
    // member to the value it already has does not hide an earlier edit. Members without a setter,
    // such as sucursal, estatus and the amounts, are assigned directly, and whoever does so must
    // raise modified for the change to be noticed.
    void SetPromotor(const std::string& t) { modified |= cambiaTexto(promotor, t, kSerie); }
    void SetUsuario(const std::string& t) { modified |= cambiaTexto(usuario, t, kSerie); }
    void SetFechaSolicitud(const Fecha& f) { modified |= cambiaFecha(fechaSolicitud, f); }
    void SetClave(const std::string& t) { modified |= cambiaTexto(clave, t, kClave); }
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetPaterno(const std::string& t) { modified |= cambiaTexto(paterno, t, kApellido); }
    void SetMaterno(const std::string& t) { modified |= cambiaTexto(materno, t, kApellido); }
    void SetTelefonoCasa(const std::string& t) { modified |= cambiaTexto(telefonoCasa, t, kTelefono); }
    void SetTelefonoTrabajo(const std::string& t) { modified |= cambiaTexto(telefonoTrabajo, t, kTelefono); }
    void SetCelular(const std::string& t) { modified |= cambiaTexto(celular, t, kTelefono); }
    void SetTelefonoRecados(const std::string& t) { modified |= cambiaTexto(telefonoRecados, t, kTelefono); }
    void SetFechaNacimiento(const Fecha& f) { modified |= cambiaFecha(fechaNacimiento, f); }
    void SetRFC(const std::string& t) { modified |= cambiaTexto(rfc, t, kDocumento); }
    void SetCURP(const std::string& t) { modified |= cambiaTexto(curp, t, kDocumento); }
    void SetIFE(const std::string& t) { modified |= cambiaTexto(ife, t, kDocumento); }
    void SetCorreo(const std::string& t) { modified |= cambiaTexto(correo, t, kCorreo); }
    void SetCalle(const std::string& t) { modified |= cambiaTexto(calle, t, kCalle); }
    void SetNoExterior(const std::string& t) { modified |= cambiaTexto(noExterior, t, kNumero); }
    void SetNoInterior(const std::string& t) { modified |= cambiaTexto(noInterior, t, kNumero); }
    void SetEntreCalles(const std::string& t) { modified |= cambiaTexto(entreCalles, t, kCalle); }
    void SetReferencia(const std::string& t) { modified |= cambiaTexto(referencia, t, kCalle); }
    void SetTiempoVivienda(const std::string& t) { modified |= cambiaTexto(tiempoVivienda, t, kTiempoVivienda); }
    void SetEdadesDependientes(const std::string& t) { modified |= cambiaTexto(edadesDependientes, t, kEdades); }
    void SetNombreConyuge(const std::string& t) { modified |= cambiaTexto(nombreConyuge, t, kNombre); }
    void SetPaternoConyuge(const std::string& t) { modified |= cambiaTexto(paternoConyuge, t, kApellido); }
    void SetMaternoConyuge(const std::string& t) { modified |= cambiaTexto(maternoConyuge, t, kApellido); }
    void SetHorarioTrabajo(const std::string& t) { modified |= cambiaTexto(horarioTrabajo, t, kHorario); }
    void SetHorarioDomicilio(const std::string& t) { modified |= cambiaTexto(horarioDomicilio, t, kHorario); }
    void SetPuesto(const std::string& t) { modified |= cambiaTexto(puesto, t, kPuesto); }
    void SetPuestoConyuge(const std::string& t) { modified |= cambiaTexto(puestoConyuge, t, kPuesto); }
    void SetObservaciones(const std::string& t) { modified |= cambiaTexto(observaciones, t, kObservaciones); }
    void SetRazonSocial(const std::string& t) { modified |= cambiaTexto(razonSocial, t, kRazonSocial); }
    void SetPaternoAdicional(const std::string& t) { modified |= cambiaTexto(paternoAdicional, t, kApellido); }
    void SetMaternoAdicional(const std::string& t) { modified |= cambiaTexto(maternoAdicional, t, kApellido); }
    void SetNombreAdicional(const std::string& t) { modified |= cambiaTexto(nombreAdicional, t, kNombre); }

    // Passed to the insert and update helpers by AddNew and Update, so callers need not run it
    // first.
    bool Validate() const;
    void AddNew();
    void Update();
    void Select();
    // Fills the record from the key given and does not need id or clave to be set beforehand.
    void SelectByClave(const std::string& claveBuscada);

    // Asks the server on each call; the last answer stays in siguienteSolicitud.
    int NextSolicitud();
    const std::string& NextClave();
    // To be called after a load and before an Update that must keep the reason, because loading a
    // row resets it to 0.
    int SelectMotivoBaja();

    // The photo travels through the file "foto.jpg" of the working directory.
    static constexpr const char* kArchivoFoto = "foto.jpg";
    // Does nothing for a client id of 0 or less. On success the local file is rewritten from the
    // server; on refusal ErrorZafre reaches the caller.
    void AddNewFoto(const std::string& ruta, int cliente);
    // Returns the number of the linked object, 0 when there is none, and rewrites or removes the
    // local file as it goes.
    unsigned int SelectFoto(int cliente);
    // Works on the client id given, not on this record's own, as the other two photo methods do.
    void DeleteFoto(int cliente);

private:
    // The statement's arguments from `sucursal` to `razonSocial` (insert 1 to 64), and from the
    // additional names to the expenses (insert 65 to 71).
    std::string argumentosHastaRazonSocial() const;
    // Has to stay apart from the first block because Update puts motivoBaja between them.
    std::string argumentosFinales() const;
};
