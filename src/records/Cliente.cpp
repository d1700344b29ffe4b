/*
 * Loads, checks and saves a client's file through server functions, and carries its photo between
 * the server and a local file. Rows are read by position in FromRow, and two builders send the
 * same members back by position to the insert and the update, so a change in the list of columns
 * touches all of them, and Clear too. The methods share the global gResultado, which a new
 * statement refills: a value needed later must be taken out first. The photo methods also share
 * one local picture file, rewritten at each export.
 */
#include "Cliente.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The role that may create large objects, held by the users of the client files' module. A photo
// is imported as this role, so that the server (a member of it) can take the picture over; then no
// user reads the large object itself, only the photo's bytes through sfotoimagen.
const char* const kFotos = "zafre_fotos";

// A three-character series, cut or padded with blanks ("%-3.3s"), then escaped.
std::string serie3(const std::string& s) {
    // For example "AB" goes as "AB" and one blank, "ABCD" as "ABC", and an empty text as three
    // blanks. The escape comes last, so that characters it adds do not count towards the three.
    std::string t = cutToWidth(s, 3);
    t.resize(3, ' ');
    return q(t);
}

// The large object of the photo in row 0 of gResultado (0 when none).
unsigned int objetoDeFila() {
    // Read as unsigned because a number such as 3000000000 would not fit in an int. A text without
    // digits also gives 0, the same as no photo.
    return gResultado.rows() > 0 ? static_cast<unsigned int>(std::strtoul(gResultado.value(0, 0).c_str(), nullptr, 10)) : 0;
}

// Writes bytes to a file; a file not written whole is removed.
bool escribeArchivo(const char* ruta, const std::string& bytes) {
    // Binary mode matters on Windows, where text mode would write each line-feed byte of the
    // picture as two bytes.
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because the last buffered bytes are written here; a full disk may
    // show only at this point.
    f.close();
    if (!f.fail()) return true;
    std::remove(ruta);
    return false;
}

// The photo linked to a client (0 when none), then "foto.jpg" rewritten with its bytes.
unsigned int exportaFoto(long cliente) {
    ejecutar(sqlf("select * from sfoto(%li);", cliente), "query ");
    const unsigned int objeto = objetoDeFila();
    // Removed before the bytes are asked for, so that a client without a photo, or a failed read,
    // does not leave the previous client's picture to be shown as this one's.
    std::remove(Cliente::kArchivoFoto);
    bool ok = false;
    if (objeto != 0) {
        ejecutar(sqlf("select * from sfotoimagen(%li);", cliente), "query ");
        // No row, a null picture and a failed write all end the same way: no file, and -1 in the
        // trace below.
        ok = gResultado.rows() > 0 && !gResultado.isNull(0, 0) &&
             escribeArchivo(Cliente::kArchivoFoto, gResultado.bytesValue(0, 0));
        gResultado.clear();
    }
    std::printf("Resultado i %d\n", ok ? 1 : -1);
    // Returned even when the file could not be written: a number other than 0 says that a photo is
    // linked, not that the local file exists.
    return objeto;
}

}  // namespace

// The constructor relies on this for the plain numbers, which have no initialisers of their own; a
// number added to ClienteDatos must be set here or it starts undefined.
void Cliente::Clear() {
    id = sucursal = 0;
    promotor.clear();
    usuario.clear();
    medioEntero = motivoIngreso = municipioNacimiento = estadoNacimiento = tipoVivienda = regimenBienes = 0;
    estadoCivil = tipoCliente = tipoPersona = estatus = localidad = colonia = municipio = estado = 0;
    ocupacion = nivelEstudios = conyuge = empresa = ocupacionConyuge = empresaConyuge = noSolicitud = 0;
    fechaSolicitud = Fecha(1900, 1, 1);
    clave.clear();
    nombre.clear();
    paterno.clear();
    materno.clear();
    telefonoCasa.clear();
    telefonoTrabajo.clear();
    celular.clear();
    telefonoRecados.clear();
    fechaNacimiento = Fecha(1900, 1, 1);
    edad = 0;
    rfc.clear();
    curp.clear();
    ife.clear();
    correo.clear();
    calle.clear();
    noExterior.clear();
    noInterior.clear();
    entreCalles.clear();
    referencia.clear();
    cp = sexo = 0;
    tiempoVivienda.clear();
    ingresoMensual = ingresoExtra = gastoMensual = 0.0;
    dependientes = 0;
    edadesDependientes.clear();
    nombreConyuge.clear();
    paternoConyuge.clear();
    maternoConyuge.clear();
    compromisoAhorro = 0.0;
    periodoAhorro = negocioPropio = 0;
    horarioTrabajo.clear();
    horarioDomicilio.clear();
    puesto.clear();
    puestoConyuge.clear();
    observaciones.clear();
    razonSocial.clear();
    motivoBaja = 0;
    paternoAdicional.clear();
    maternoAdicional.clear();
    nombreAdicional.clear();
    gastoAlimentos = gastoLuz = gastoAgua = gastoRenta = 0.0;
    modified = false;
    isNew = false;  // a cleared client is not new
}

void Cliente::FromRow(int fila) {
    // The reader moves on one column per call, so the sequence below is the server's column order.
    // A line added, dropped or moved shifts every value after it.
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    promotor = f.texto(kSerie);
    usuario = f.texto(kSerie);
    medioEntero = f.entero();
    motivoIngreso = f.entero();
    municipioNacimiento = f.entero();
    estadoNacimiento = f.entero();
    tipoVivienda = f.entero();
    regimenBienes = f.entero();
    estadoCivil = f.entero();
    tipoCliente = f.entero();
    tipoPersona = f.entero();
    estatus = f.entero();
    localidad = f.entero();
    colonia = f.entero();
    municipio = f.entero();
    estado = f.entero();
    ocupacion = f.entero();
    nivelEstudios = f.entero();
    conyuge = f.entero();
    empresa = f.entero();
    ocupacionConyuge = f.entero();
    empresaConyuge = f.entero();
    noSolicitud = f.entero();
    fechaSolicitud = f.fecha();
    clave = f.texto(kClave);
    nombre = f.texto(kNombre);
    paterno = f.texto(kApellido);
    materno = f.texto(kApellido);
    telefonoCasa = f.texto(kTelefono);
    telefonoTrabajo = f.texto(kTelefono);
    celular = f.texto(kTelefono);
    telefonoRecados = f.texto(kTelefono);
    fechaNacimiento = f.fecha();
    edad = f.entero();
    rfc = f.texto(kDocumento);
    curp = f.texto(kDocumento);
    ife = f.texto(kDocumento);
    correo = f.texto(kCorreo);
    calle = f.texto(kCalle);
    noExterior = f.texto(kNumero);
    noInterior = f.texto(kNumero);
    entreCalles = f.texto(kCalle);
    referencia = f.texto(kCalle);
    cp = f.entero();
    sexo = f.entero();
    tiempoVivienda = f.texto(kTiempoVivienda);
    ingresoMensual = f.dinero();
    ingresoExtra = f.dinero();
    gastoMensual = f.dinero();
    dependientes = f.entero();
    edadesDependientes = f.texto(kEdades);
    nombreConyuge = f.texto(kNombre);
    paternoConyuge = f.texto(kApellido);
    maternoConyuge = f.texto(kApellido);
    compromisoAhorro = f.dinero();
    periodoAhorro = f.entero();
    negocioPropio = f.entero();
    horarioTrabajo = f.texto(kHorario);
    horarioDomicilio = f.texto(kHorario);
    puesto = f.texto(kPuesto);
    puestoConyuge = f.texto(kPuesto);
    observaciones = f.texto(kObservaciones);
    razonSocial = f.texto(kRazonSocial);
    // The rows carry the additional names as given names, paternal, maternal (columns 65 to 67).
    nombreAdicional = f.texto(kNombre);
    paternoAdicional = f.texto(kApellido);
    maternoAdicional = f.texto(kApellido);
    gastoAlimentos = f.dinero();
    gastoLuz = f.dinero();
    gastoAgua = f.dinero();
    gastoRenta = f.dinero();
    // The row has no such column, so a loaded client holds 0 until SelectMotivoBaja is called; an
    // Update before that sends the 0.
    motivoBaja = 0;
    modified = isNew = false;
}

bool Cliente::Validate() const {
    struct Requisito {
        bool falta;
        const char* mensaje;
    };
    // The order decides the message: on a cleared client every condition here holds, and the
    // missing promotor is the one reported. Members not listed, such as materno, the telephones,
    // the dates and the amounts, may stay empty.
    const Requisito requisitos[] = {
        {promotor.empty(), "No ha especificado el Promotor"},
        {sucursal <= 0, "No ha especificado la Sucursal"},
        {tipoPersona <= 0, "No ha especificado el Tipo de Persona"},
        {estatus <= 0, "No ha especificado el Estatus para la Solicitud"},
        {ocupacion <= 0, "No ha especificado la Ocupacion, Actividad o Giro"},
        {paterno.empty(), "No ha especificado el Apellido Paterno"},
        {nombre.empty(), "No ha especificado el Nombre"},
        {curp.empty(), "No ha especificado la CURP"},
        {calle.empty(), "No ha especificado la Calle"},
        {noExterior.empty(), "No ha especificado el Numero Exterior"},
        {rfc.empty(), "No ha especificado el RFC"},
        {ife.empty(), "No ha especificado el No. de IFE"},
        {estadoNacimiento <= 0, "No ha especificado el Estado de Nacimiento"},
        {municipioNacimiento <= 0, "No ha especificado el Municipio de Nacimiento"},
        {estado <= 0, "No ha especificado el Estado"},
        {municipio <= 0, "No ha especificado el Municipio"},
        {colonia <= 0, "No ha especificado la Colonia"},
        {localidad <= 0, "No ha especificado la Localidad"},
        {tipoCliente <= 0, "No ha especificado el Tipo de Cliente"},
        {motivoIngreso <= 0, "No ha especificado el Motivo de Ingreso"},
        {medioEntero <= 0, "No ha especificado el Medio por el que se Entero"},
    };
    for (const auto& r : requisitos)
        if (r.falta) throw ErrorZafre(r.mensaje);
    // The result is true or an exception, so callers learn of a refusal only by catching
    // ErrorZafre.
    return true;
}

// Builds the shared middle of both statements, piece by piece: 3 + 11 + 11 + 8 + 2 + 9 + 7 + 4 + 3
// + 6 = 64 arguments. The server takes them by position, in the order in which FromRow reads them
// after the id.
std::string Cliente::argumentosHastaRazonSocial() const {
    std::string a = sqlf("%i, '%s', '%s', ", sucursal, serie3(promotor).c_str(), serie3(usuario).c_str());
    a += sqlf("%i, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i, ", medioEntero, motivoIngreso, municipioNacimiento,
              estadoNacimiento, tipoVivienda, regimenBienes, estadoCivil, tipoCliente, tipoPersona, estatus,
              localidad);
    // The casts go with the %li conversions, which expect a long where the members are int.
    a += sqlf("%li, %i, %i, %i, %i, %li, %i, %i, %i, %li, '%s', ", static_cast<long>(colonia), municipio, estado,
              ocupacion, nivelEstudios, static_cast<long>(conyuge), empresa, ocupacionConyuge, empresaConyuge,
              static_cast<long>(noSolicitud), fechaSolicitud.textoBD().c_str());
    // Pointers avoid copying the texts; the order of the list is the order of the arguments. Each
    // text is escaped on its own before the quotes go round it.
    for (const std::string* t : {&clave, &nombre, &paterno, &materno, &telefonoCasa, &telefonoTrabajo, &celular,
                                 &telefonoRecados})
        a += "'" + q(*t) + "', ";
    a += sqlf("'%s', %i, ", fechaNacimiento.textoBD().c_str(), edad);
    for (const std::string* t : {&rfc, &curp, &ife, &correo, &calle, &noExterior, &noInterior, &entreCalles,
                                 &referencia})
        a += "'" + q(*t) + "', ";
    a += sqlf("%li, %i, '%s', %f, %f, %f, %i, ", static_cast<long>(cp), sexo, q(tiempoVivienda).c_str(),
              ingresoMensual, ingresoExtra, gastoMensual, dependientes);
    for (const std::string* t : {&edadesDependientes, &nombreConyuge, &paternoConyuge, &maternoConyuge})
        a += "'" + q(*t) + "', ";
    a += sqlf("%f, %i, %i, ", compromisoAhorro, periodoAhorro, negocioPropio);
    // The last piece has no trailing comma, so each caller adds the separator before what follows.
    a += sqlf("'%s', '%s', '%s', '%s', '%s', '%s'", q(horarioTrabajo).c_str(), q(horarioDomicilio).c_str(),
              q(puesto).c_str(), q(puestoConyuge).c_str(), q(observaciones).c_str(), q(razonSocial).c_str());
    return a;
}

// Seven arguments, with no comma before or after. Their order differs from the row's, where the
// given names come first, so this list cannot be copied from FromRow.
std::string Cliente::argumentosFinales() const {
    // The additional names go as paternal, maternal, given names.
    return sqlf("'%s', '%s', '%s', %f, %f, %f, %f", q(paternoAdicional).c_str(), q(maternoAdicional).c_str(),
                q(nombreAdicional).c_str(), gastoAlimentos, gastoLuz, gastoAgua, gastoRenta);
}

void Cliente::AddNew() {
    insertarRegistro(*this, [this] { Validate(); },
                     [this] {
                         // 64 + 7 = 71 arguments; the id is left out because the server assigns
                         // it, and motivoBaja because an insert does not take it.
                         return "select * from icliente(" + argumentosHastaRazonSocial() + ", " + argumentosFinales() +
                                ");";
                     },
                     &id);
}

void Cliente::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // 1 + 64 + 1 + 7 = 73 arguments: the id leads, and motivoBaja stands between the two
        // blocks as number 66.
        return sqlf("select * from ucliente(%li, ", static_cast<long>(id)) + argumentosHastaRazonSocial() +
               sqlf(", %i, ", motivoBaja) + argumentosFinales() + ");";
    });
}

void Cliente::Select() {
    // Searches by the id already in the record, so the caller sets it first.
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM scliente(%li);", static_cast<long>(id)); },
                        [this](int fila) { FromRow(fila); });
}

void Cliente::SelectByClave(const std::string& claveBuscada) {
    // The same server function as in Select, given a quoted text instead of a number; the quotes
    // must stay, and the key is escaped since it comes from the caller.
    seleccionarPor(*this, sqlf("SELECT * FROM scliente('%s');", q(claveBuscada).c_str()),
                   [this](int fila) { FromRow(fila); });
}

int Cliente::NextSolicitud() {
    ejecutar("select fnosolicitudsiguiente();");
    // Kept in the scratch member only: noSolicitud does not change until the caller assigns it.
    siguienteSolicitud = gResultado.intValue(0, 0);
    return siguienteSolicitud;
}

const std::string& Cliente::NextClave() {
    // The key depends on the branch, so sucursal must be set before the call.
    ejecutar(sqlf("select fclaveclientesiguiente(%i);", sucursal));
    siguienteClave = cutToWidth(gResultado.value(0, 0), kClave);
    return siguienteClave;
}

int Cliente::SelectMotivoBaja() {
    ejecutar(sqlf("select fultimomotivobajaid(%li);", static_cast<long>(id)));
    // Stored without raising modified, since reading the reason is not an edit.
    motivoBaja = gResultado.intValue(0, 0);
    return motivoBaja;
}

void Cliente::AddNewFoto(const std::string& ruta, int cliente) {
    // A client not yet saved has no id to link a photo to, so nothing is imported.
    if (cliente <= 0) return;
    // The picture is imported and linked in one transaction: committed alone, it would be left,
    // linked to nobody, to every user of the role of the photos to read or overwrite. A refusal
    // takes it away with the rollback (inside the caller's transaction, the caller's).
    const bool propia = gNivelTransaccion == 0;
    // The level is read before this call because opening the transaction would change the answer.
    beginTransaction();
    try {
        // The import comes before the export below, which deletes the local picture file; ruta may
        // therefore name that same file.
        const unsigned int objeto = importarObjetoGrande(ruta, kFotos);
        ejecutarEscritura(sqlf("select * from ifoto(%u,%li);", objeto, static_cast<long>(cliente)));
        commitTransaction();
    } catch (const ErrorZafre&) {
        // Only a transaction opened here is undone here; within a caller's, the rethrown error
        // leaves that decision to the caller.
        if (propia) rollbackTransaction();
        throw;
    }
    // Reads the picture back from the server, so the local file shows what was stored and not
    // merely what was sent.
    exportaFoto(cliente);
}

unsigned int Cliente::SelectFoto(int cliente) { return exportaFoto(cliente); }

void Cliente::DeleteFoto(int cliente) {
    if (cliente <= 0) return;
    // The number is looked up while the link still exists; after dfoto there would be nothing left
    // to find it by.
    ejecutar(sqlf("select * from sfoto(%li);", static_cast<long>(cliente)), "query ");
    const unsigned int objeto = objetoDeFila();
    // The server frees the large object with the link; a refusal is reported, not ignored.
    ejecutar(sqlf("select * from dfoto(%li);", static_cast<long>(cliente)), "query ");
    gResultado.clear();
    // Otherwise the deleted picture would remain on disk and could still be displayed.
    std::remove(kArchivoFoto);
    const bool ok = borrarObjetoGrande(objeto);
    std::printf("Resultado i %d\n", ok ? 1 : -1);
}
