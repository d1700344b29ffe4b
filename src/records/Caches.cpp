/*
 * Holds the reference tables in memory and fills them from the server. Most loaders go through
 * cargarPorId, which suits a single map keyed by the record's id; those with a text key, a second
 * map, another key field or no count call cargarFilas with their own insertion. Both paths end in
 * cargarFilas, which reads through the shared gResultado, so one load must finish before the next
 * begins. CargadoresInicio fixes the start-up order and LoadReferenceData walks it, while the
 * loaders with arguments run on their own and replace what their previous call left.
 */
#include "Caches.h"

#include <cstdio>

// Each map owns copies of its records. A loader clears its map before reading, so pointers,
// references and iterators into a map end with the next load of that table; keep the key instead
// and look it up again.
std::map<int, Grupo> gMapGrupos;
std::map<std::string, Grupo> gMapGruposPorNombre;
int gNumGrupos = 0;
std::map<int, Sucursal> gMapSucursales;
int gNumSucursales = 0;
std::map<int, Region> gMapRegiones;
int gNumRegiones = 0;
std::map<std::string, Usuario> gMapUsuarios;
std::map<std::string, Usuario> gMapUsuariosPorNombre;
int gNumUsuarios = 0;
std::map<int, Departamento> gMapDepartamentos;
int gNumDepartamentos = 0;
std::map<int, Estado> gMapEstados;
int gNumEstados = 0;
std::map<int, ClasificacionCredito> gMapClasificacionesCredito;
int gNumClasificacionesCredito = 0;
std::map<int, ClasificacionProducto> gMapClasificacionesProducto;
int gNumClasificacionesProducto = 0;
std::map<int, CondicionPago> gMapCondicionesPago;
int gNumCondicionesPago = 0;
std::map<int, EstadoCivil> gMapEstadosCiviles;
int gNumEstadosCiviles = 0;
std::map<int, EstatusCliente> gMapEstatusCliente;
int gNumEstatusCliente = 0;
std::map<int, EstatusPrestamo> gMapEstatusPrestamo;
int gNumEstatusPrestamo = 0;
std::map<int, Finalidad> gMapFinalidades;
int gNumFinalidades = 0;
std::map<int, MediosEntero> gMapMediosEntero;
int gNumMediosEntero = 0;
std::map<int, MotivoBaja> gMapMotivosBaja;
int gNumMotivosBaja = 0;
std::map<int, MotivoIngreso> gMapMotivosIngreso;
int gNumMotivosIngreso = 0;
std::map<int, NivelEstudio> gMapNivelesEstudio;
int gNumNivelesEstudio = 0;
std::map<int, Persona> gMapPersonas;
int gNumPersonas = 0;
std::map<int, RegimenBienes> gMapRegimenesBienes;
int gNumRegimenesBienes = 0;
std::map<int, TipoAsentamiento> gMapTiposAsentamiento;
int gNumTiposAsentamiento = 0;
std::map<int, TipoCliente> gMapTiposCliente;
int gNumTiposCliente = 0;
std::map<int, TipoGarantia> gMapTiposGarantia;
int gNumTiposGarantia = 0;
std::map<int, TipoTablaAmortizacion> gMapTiposTablaAmortizacion;
int gNumTiposTablaAmortizacion = 0;
std::map<int, TipoVivienda> gMapTiposVivienda;
int gNumTiposVivienda = 0;
std::map<int, Modulo> gMapModulos;
int gNumModulos = 0;
std::map<int, Ocupacion> gMapOcupaciones;
std::map<std::string, Ocupacion> gMapOcupacionesPorNombre;
int gNumOcupaciones = 0;
std::map<int, Empresa> gMapEmpresas;
int gNumEmpresas = 0;
std::map<int, Localidad> gMapLocalidades;
std::map<int, Instrumento> gMapInstrumentos;
int gNumInstrumentos = 0;
std::map<std::string, Productop> gMapProductop;
int gNumProductop = 0;
std::map<std::string, Productoa> gMapProductoa;
int gNumProductoa = 0;
std::map<int, Formula> gMapFormulas;
std::map<int, Integrante> gMapIntegrantes;
int gNumIntegrantes = 0;
std::map<int, CalificacionBuro> gMapCalificacionesBuro;
int gNumCalificacionesBuro = 0;
std::map<int, TipoIntegrante> gMapTiposIntegrante;
int gNumTiposIntegrante = 0;
std::map<int, EstatusContrato> gMapEstatusContrato;
int gNumEstatusContrato = 0;
std::map<int, Tablon> gMapTablon;
int gNumTablon = 0;
std::map<int, Inhabil> gMapInhabiles;
int gNumInhabiles = 0;
std::map<int, ParametroPLD> gMapParametrosPLD;
int gNumParametrosPLD = 0;
std::map<int, NivelRiesgo> gMapNivelesRiesgo;
int gNumNivelesRiesgo = 0;

// This map and the ones after it depend on the arguments of the last call: a search text, a
// municipality, a state, or a year and month. Finding no entry here therefore does not mean that
// the record is absent from the database.
std::map<std::string, Catalogo> gMapCatalogoBusqueda;
std::map<int, Colonia> gMapColonias;
std::map<wxString, Colonia> gMapColoniasPorNombre;
int gNumColonias = 0;
std::map<int, Municipio> gMapMunicipios;
int gNumMunicipios = 0;
std::map<int, Cliente> gMapClientes;
int gNumClientes = 0;
std::map<int, Prestamo> gMapPrestamos;
int gNumPrestamos = 0;

// The text goes out through fputs and not as a printf format, so a percent sign in a traced line
// is written as it stands. fputs adds no line end, hence the separate newline. Nothing is flushed
// here; LoadReferenceData does that once after its last loader.
void trazarCarga(const char* linea) {
    std::fputs(linea, stdout);
    std::fputc('\n', stdout);
}

namespace {

// A cache keyed by the record's id, with its count.
template <class T>
void cargarPorId(std::map<int, T>& mapa, int& cuenta, const std::string& sql, const char* traza) {
    // T needs a default constructor, a FromRow(int) and a member id that can serve as the int key.
    // The map is emptied before the statement runs, so a failed read cannot leave the rows of an
    // earlier load behind.
    mapa.clear();
    // The count is the number of rows read, not the size of the map. With rows of ids 5, 7 and 7,
    // emplace keeps the first 7 and ignores the second, so cuenta becomes 3 while mapa.size() is
    // 2. Loop over the map itself rather than counting up to cuenta. The lambda may hold mapa by
    // reference because cargarFilas calls it only while it runs.
    cuenta = cargarFilas<T>(sql, traza, [&mapa](const T& v) { mapa.emplace(v.id, v); });
}

}  // namespace

// The key is the account number as text, so the map runs in string order: "10" comes before "9".
// The map and its count are defined in Catalogo.cpp, next to the record.
void loadCatalogo() {
    gMapCatalogo.clear();
    gNumCatalogo = cargarFilas<Catalogo>("SELECT * from scatalogo(NULL);", "termina de leer catalogo de Cuentas",
                                         [](const Catalogo& c) { gMapCatalogo.emplace(c.cuenta, c); });
}

// One pass over the rows fills both maps, so they come from the same reading of the table. Both
// must be cleared first, since emplace would otherwise keep the stale entries.
void loadGrupos() {
    gMapGrupos.clear();
    gMapGruposPorNombre.clear();
    gNumGrupos = cargarFilas<Grupo>("SELECT * from sgrupo(NULL);", "termina de leer catalogo de Grupos", [](const Grupo& g) {
        gMapGrupos.emplace(g.id, g);
        // Two groups with the same name both appear in the map by id, but only the first row read
        // is found by name. The two maps hold separate copies, so a change made to a record in one
        // does not show in the other.
        gMapGruposPorNombre.emplace(g.nombre, g);
    });
}

void loadSucursales() {
    cargarPorId(gMapSucursales, gNumSucursales, "SELECT * from ssucursal(NULL);", "termina de leer catalogo de Sucursales");
}

void loadRegiones() {
    cargarPorId(gMapRegiones, gNumRegiones, "select * from sregion(null);;", "termina de leer regiones");
}

// Neither map uses a numeric id: one is keyed by serie and the other by nombre, which is why
// cargarPorId does not fit. Users who share a name remain reachable by serie, while the name leads
// to the first of them read.
void loadUsuarios() {
    gMapUsuarios.clear();
    gMapUsuariosPorNombre.clear();
    gNumUsuarios = cargarFilas<Usuario>("SELECT * from susuario(NULL);", "termina de leer catalogo de Usuarios",
                                        [](const Usuario& u) {
                                            gMapUsuarios.emplace(u.serie, u);
                                            gMapUsuariosPorNombre.emplace(u.nombre, u);
                                        });
}

void loadDepartamentos() {
    cargarPorId(gMapDepartamentos, gNumDepartamentos, "select * from sdepartamento(null);;", "termina de leer departamentos");
}

void loadEstados() { cargarPorId(gMapEstados, gNumEstados, "select * from sestado(null);", "termina de leer estados"); }

void loadClasificacionesCredito() {
    cargarPorId(gMapClasificacionesCredito, gNumClasificacionesCredito, "select * from sclasificacioncredito(null);",
                "termina de leer clasificacioncredito");
}

// The order of the rows does not decide how the cache is walked later, since std::map iterates by
// ascending key.
void loadClasificacionesProducto() {
    cargarPorId(gMapClasificacionesProducto, gNumClasificacionesProducto,
                "select * from sclasificacionproducto(null) order by clasificacionproductoid;",
                "termina de leer clasificacionproducto");
}

void loadCondicionesPago() {
    cargarPorId(gMapCondicionesPago, gNumCondicionesPago, "select * from scondicionpago(null);",
                "termina de leer clasificacionpago");
}

void loadEstadosCiviles() {
    cargarPorId(gMapEstadosCiviles, gNumEstadosCiviles, "select * from sestadocivil(null);", "termina de leer estadosciviles");
}

void loadEstatusCliente() {
    cargarPorId(gMapEstatusCliente, gNumEstatusCliente, "select * from sestatuscliente(null);",
                "termina de leer estatusclientes");
}

void loadEstatusPrestamo() {
    cargarPorId(gMapEstatusPrestamo, gNumEstatusPrestamo, "select * from sestatusprestamo(null);",
                "termina de leer estatusprestamos");
}

void loadFinalidades() {
    cargarPorId(gMapFinalidades, gNumFinalidades, "select * from sfinalidad(null);", "termina de leer finalidad");
}

void loadMediosEntero() {
    cargarPorId(gMapMediosEntero, gNumMediosEntero, "select * from smedioseentero(null);", "termina de leer medioseentero");
}

void loadMotivosBaja() {
    cargarPorId(gMapMotivosBaja, gNumMotivosBaja, "select * from smotivobaja(null);", "termina de leer motivobaja");
}

void loadMotivosIngreso() {
    cargarPorId(gMapMotivosIngreso, gNumMotivosIngreso, "select * from smotivoingreso(null);", "termina de leer motivoingreso");
}

void loadNivelesEstudio() {
    cargarPorId(gMapNivelesEstudio, gNumNivelesEstudio, "select * from snivelestudio(null);", "termina de leer nivelestudio");
}

void loadPersonas() { cargarPorId(gMapPersonas, gNumPersonas, "select * from spersona(null);", "termina de leer persona"); }

void loadRegimenesBienes() {
    cargarPorId(gMapRegimenesBienes, gNumRegimenesBienes, "select * from sregimenbienes(null);",
                "termina de leer regimenbienes");
}

void loadTiposAsentamiento() {
    cargarPorId(gMapTiposAsentamiento, gNumTiposAsentamiento, "select * from stipoasentamiento(null);",
                "termina de leer tiposasentamiento");
}

void loadTiposCliente() {
    cargarPorId(gMapTiposCliente, gNumTiposCliente, "select * from stipocliente(null);", "termina de leer tipocliente");
}

void loadTiposGarantia() {
    cargarPorId(gMapTiposGarantia, gNumTiposGarantia, "select * from stipogarantia(null);", "termina de leer tipogarantia");
}

void loadTiposTablaAmortizacion() {
    cargarPorId(gMapTiposTablaAmortizacion, gNumTiposTablaAmortizacion, "select * from stipotablaamortizacion(null);",
                "termina de leer tipotablaamortizacion");
}

void loadTiposVivienda() {
    cargarPorId(gMapTiposVivienda, gNumTiposVivienda, "select * from stipoVivienda(NULL);", "termina de leer tipovivienda");
}

void loadModulos() { cargarPorId(gMapModulos, gNumModulos, "select * from smodulo(null);", "termina de leer modulo"); }

// Follows the pattern of loadGrupos: both maps are emptied, then filled from the same rows, and
// gNumOcupaciones counts the rows even where a repeated name adds nothing to the second map.
void loadOcupaciones() {
    gMapOcupaciones.clear();
    gMapOcupacionesPorNombre.clear();
    gNumOcupaciones = cargarFilas<Ocupacion>("select * from socupacion(null);", "termina de leer ocupacion",
                                             [](const Ocupacion& o) {
                                                 gMapOcupaciones.emplace(o.id, o);
                                                 gMapOcupacionesPorNombre.emplace(o.nombre, o);
                                             });
}

void loadEmpresas() { cargarPorId(gMapEmpresas, gNumEmpresas, "select * from sempresa(null);", "termina de leer empresas"); }

void loadChequeras() {
    cargarPorId(gMapChequeras, gNumChequeras, "select * from schequera(null);", "termina de leer chequera");
    // After the closing line, the start date of each checkbook is traced in id order. This loop
    // goes over the map, so a repeated id yields one date only.
    for (const auto& c : gMapChequeras) trazarCarga(c.second.fechaInicio.textoBD().c_str());
}

void loadInstrumentos() {
    cargarPorId(gMapInstrumentos, gNumInstrumentos, "select * from sinstrumento(null);", "termina de leer instrumento");
}

// Keyed by the text clave, as loadProductoas does for its own table, so the insertion is written
// out instead of using cargarPorId.
void loadProductops() {
    gMapProductop.clear();
    gNumProductop = cargarFilas<Productop>("SELECT * from sproductop(NULL);", "termina de leer catalogo de Productops",
                                           [](const Productop& p) { gMapProductop.emplace(p.clave, p); });
}

void loadProductoas() {
    gMapProductoa.clear();
    gNumProductoa = cargarFilas<Productoa>("SELECT * from sproductoa(NULL);", "termina de leer catalogo de Productosa",
                                           [](const Productoa& p) { gMapProductoa.emplace(p.clave, p); });
}

// The row count returned by cargarFilas is dropped because this cache has no counter; use
// gMapFormulas.size() where a number is needed. The same holds for loadLocalidades.
void loadFormulas() {
    gMapFormulas.clear();
    cargarFilas<Formula>("select * from sformula(null);", "termina de leer Formulas",
                         [](const Formula& f) { gMapFormulas.emplace(f.id, f); });
}

void loadLocalidades() {
    gMapLocalidades.clear();
    cargarFilas<Localidad>("select * from slocalidad(null);", "termina de leer Localidades",
                           [](const Localidad& l) { gMapLocalidades.emplace(l.id, l); });
}

void loadIntegrantes() {
    cargarPorId(gMapIntegrantes, gNumIntegrantes, "select * from sintegrante(null);", "termina de leer Integrantes");
}

void loadCalificacionesBuro() {
    cargarPorId(gMapCalificacionesBuro, gNumCalificacionesBuro, "select * from scalificacionburo(null);",
                "termina de leer Calificaciones Buro");
}

void loadTiposIntegrante() {
    cargarPorId(gMapTiposIntegrante, gNumTiposIntegrante, "select * from stipointegrante(null);",
                "termina de leer Tipos de Integrante");
}

void loadEstatusContrato() {
    cargarPorId(gMapEstatusContrato, gNumEstatusContrato, "select * from sestatuscontrato(null);",
                "termina de leer Estatus de Contratos");
}

void loadTablon() { cargarPorId(gMapTablon, gNumTablon, "select * from stablon(null);", "termina de leer tablon"); }

void loadInhabiles() {
    // loadParametrosPLD writes this same line, so in the output only the lines that follow tell
    // which of the two loaders was entered.
    trazarCarga("entra aqui");
    cargarPorId(gMapInhabiles, gNumInhabiles, "select * from sinhabil(null);", "termina de leer inhabil");
}

void loadParametrosPLD() {
    trazarCarga("entra aqui");
    cargarPorId(gMapParametrosPLD, gNumParametrosPLD, "select * from sparametropld(null);", "termina de leer parametros de pld");
}

void loadNivelesRiesgo() {
    cargarPorId(gMapNivelesRiesgo, gNumNivelesRiesgo, "select * from snivelriesgo(null);", "termina de leer niveles de riesgo");
}

void loadCatalogoLike(const std::string& patron) {
    // Emptied before the text is escaped, so that the early return below also leaves an empty
    // result and not the accounts of the previous search.
    gMapCatalogoBusqueda.clear();
    std::string sql;
    try {
        // Only the building of the statement sits inside the try: q can throw ErrorZafre when it
        // escapes the typed text. The closing trace line is then written by hand, because
        // cargarFilas, which normally writes it, is not reached.
        sql = sqlf("SELECT * from scatalogolike('%s');", q(patron).c_str());
    } catch (const ErrorZafre&) {
        trazarCarga("termina de leer catalogo like de Cuentas");
        return;   // no connection to escape the text with: nothing found
    }
    cargarFilas<Catalogo>(sql, "termina de leer catalogo like de Cuentas",
                          [](const Catalogo& c) { gMapCatalogoBusqueda.emplace(c.cuenta, c); });
}

// Holds one municipality at a time: a call for another one discards the colonias of the first from
// both maps. The argument is a long and is formatted with %li; the specifier has to follow the
// type if either changes.
void loadColonias(long municipio) {
    gMapColonias.clear();
    gMapColoniasPorNombre.clear();
    gNumColonias = cargarFilas<Colonia>(sqlf("select * from scolonia(%li) order by coloniaid;", municipio),
                                        "termina de leer colonias", [](const Colonia& c) {
                                            gMapColonias.emplace(c.id, c);
                                            // The rows arrive in coloniaid order and emplace keeps
                                            // the first, so a repeated name leads to the lowest
                                            // id. If ids 12 and 40 are both called Centro, the map
                                            // by name gives 12, the map by id holds both, and
                                            // gNumColonias is 2. The key is decoded text, so look
                                            // it up with a wxString and not with the raw Latin-1
                                            // bytes.
                                            gMapColoniasPorNombre.emplace(fromLatin1(c.nombre), c);
                                        });
}

void loadMunicipios(int estado) {
    cargarPorId(gMapMunicipios, gNumMunicipios, sqlf("select * from smunicipio(%i) order by municipioid;", estado),
                "termina de leer municipios");
}

// Year and month go to the server function as plain numbers: loadClientes(2024, 3) runs "select *
// from scliente(2024,3);". The cache then holds that answer alone, as earlier months are not kept.
void loadClientes(int anio, int mes) {
    cargarPorId(gMapClientes, gNumClientes, sqlf("select * from scliente(%i,%i);", anio, mes), "termina de leer Clientes");
}

// Takes the same arguments as loadClientes but keys the map by prestamoid, which cargarPorId
// cannot do because it reads the member id.
void loadPrestamos(int anio, int mes) {
    gMapPrestamos.clear();
    gNumPrestamos = cargarFilas<Prestamo>(sqlf("select * from sprestamo(%i,%i);", anio, mes), "termina de leer Prestamos",
                                          [](const Prestamo& p) { gMapPrestamos.emplace(p.prestamoid, p); });
}

const std::vector<CargadorInicio>& CargadoresInicio() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The sequence of entries is the run order. A loader that is not listed here is
    // not run by LoadReferenceData, and one with parameters does not fit the function pointer
    // type.
    static const std::vector<CargadorInicio> tabla = {
        {"loadCatalogo", loadCatalogo},
        {"loadGrupos", loadGrupos},
        {"loadSucursales", loadSucursales},
        {"loadRegiones", loadRegiones},
        {"loadUsuarios", loadUsuarios},
        {"loadDepartamentos", loadDepartamentos},
        {"loadEstados", loadEstados},
        {"loadClasificacionesCredito", loadClasificacionesCredito},
        {"loadClasificacionesProducto", loadClasificacionesProducto},
        {"loadCondicionesPago", loadCondicionesPago},
        {"loadEstadosCiviles", loadEstadosCiviles},
        {"loadEstatusCliente", loadEstatusCliente},
        {"loadEstatusPrestamo", loadEstatusPrestamo},
        {"loadFinalidades", loadFinalidades},
        {"loadInstrumentos", loadInstrumentos},
        {"loadMediosEntero", loadMediosEntero},
        {"loadMotivosBaja", loadMotivosBaja},
        {"loadMotivosIngreso", loadMotivosIngreso},
        {"loadNivelesEstudio", loadNivelesEstudio},
        {"loadPersonas", loadPersonas},
        {"loadRegimenesBienes", loadRegimenesBienes},
        {"loadTiposAsentamiento", loadTiposAsentamiento},
        {"loadTiposCliente", loadTiposCliente},
        {"loadTiposGarantia", loadTiposGarantia},
        {"loadTiposTablaAmortizacion", loadTiposTablaAmortizacion},
        {"loadTiposVivienda", loadTiposVivienda},
        {"loadModulos", loadModulos},
        {"loadOcupaciones", loadOcupaciones},
        {"loadEmpresas", loadEmpresas},
        {"loadChequeras", loadChequeras},
        {"loadProductops", loadProductops},
        {"loadLocalidades", loadLocalidades},
        {"loadProductoas", loadProductoas},
        {"loadFormulas", loadFormulas},
        {"loadIntegrantes", loadIntegrantes},
        {"loadCalificacionesBuro", loadCalificacionesBuro},
        {"loadTiposIntegrante", loadTiposIntegrante},
        {"loadEstatusContrato", loadEstatusContrato},
        {"loadTablon", loadTablon},
        {"loadInhabiles", loadInhabiles},
        {"loadParametrosPLD", loadParametrosPLD},
        {"loadNivelesRiesgo", loadNivelesRiesgo},
    };
    return tabla;
}

void LoadReferenceData() {
    // Pointers to the counters, so that one loop can reset them all. A new cache with a count
    // needs its counter added here as well as its loader in CargadoresInicio; neither list is
    // derived from the other.
    int* cuentas[] = {
        &gNumCatalogo, &gNumGrupos, &gNumSucursales, &gNumRegiones, &gNumUsuarios, &gNumDepartamentos, &gNumEstados,
        &gNumClasificacionesCredito, &gNumClasificacionesProducto, &gNumCondicionesPago, &gNumEstadosCiviles,
        &gNumEstatusCliente, &gNumEstatusPrestamo, &gNumFinalidades, &gNumMediosEntero, &gNumMotivosBaja,
        &gNumMotivosIngreso, &gNumNivelesEstudio, &gNumPersonas, &gNumRegimenesBienes, &gNumTiposAsentamiento,
        &gNumTiposCliente, &gNumTiposGarantia, &gNumTiposTablaAmortizacion, &gNumTiposVivienda, &gNumModulos,
        &gNumOcupaciones, &gNumEmpresas, &gNumChequeras, &gNumInstrumentos, &gNumProductop, &gNumProductoa, &gNumIntegrantes, &gNumCalificacionesBuro, &gNumTiposIntegrante,
        &gNumEstatusContrato, &gNumTablon, &gNumInhabiles, &gNumParametrosPLD, &gNumNivelesRiesgo,
        &gNumColonias, &gNumMunicipios, &gNumClientes, &gNumPrestamos,
    };
    // All counts drop to 0 before the first loader runs, so a count whose loader has not had its
    // turn reads 0 and not a value from an earlier run. The maps are not touched here: each loader
    // empties its own. The counts of colonias, municipalities, clients and loans are reset too,
    // and stay 0 until their own loaders are called.
    for (int* c : cuentas) *c = 0;
    // The loaders run one after another on the calling thread, so the function returns only when
    // the last has finished.
    for (const CargadorInicio& c : CargadoresInicio()) c.cargar();
    // Pushes out the buffered trace lines, which might otherwise appear much later when standard
    // output is not a terminal.
    std::fflush(stdout);
}
