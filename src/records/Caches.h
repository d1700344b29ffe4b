// The reference caches: one process-wide ordered map per reference table with the number of rows
// its loader read, four maps by name, and the loaders that fill them from the tables' select
// functions. LoadReferenceData fills the start-up caches after the login; the colonias,
// municipalities and clients are loaded on demand by the dialogs that show them.
//
// A loader empties its maps, traces and runs its statement, builds one value per row and inserts
// it under its key without replacing what is there (the first row with a key wins), clears the
// result and writes its closing trace line. A failed statement leaves the maps empty and the
// count 0; nothing is reported.
#pragma once

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

#include "Catalogo.h"
#include "CatalogosCliente.h"
#include "CatalogosPrestamo.h"
#include "CatalogosAhorro.h"
#include "CatalogosSimples.h"
#include "Chequera.h"
#include "Cliente.h"
#include "Colonia.h"
#include "Empresa.h"
#include "Estado.h"
#include "Formula.h"
#include "Grupo.h"
#include "Inhabil.h"
#include "Instrumento.h"
#include "Integrante.h"
#include "Localidad.h"
#include "Modulo.h"
#include "Municipio.h"
#include "Ocupacion.h"
#include "ParametroPLD.h"
#include "Prestamo.h"
#include "Productoa.h"
#include "Productop.h"
#include "Sucursal.h"
#include "Tablon.h"
#include "Usuario.h"

// Start-up caches, in the order LoadReferenceData loads them.
// gMapCatalogo and gNumCatalogo (account number → account) are declared in Catalogo.h.
extern std::map<int, Grupo> gMapGrupos;
extern std::map<std::string, Grupo> gMapGruposPorNombre;
extern int gNumGrupos;
extern std::map<int, Sucursal> gMapSucursales;
extern int gNumSucursales;
extern std::map<int, Region> gMapRegiones;
extern int gNumRegiones;
extern std::map<std::string, Usuario> gMapUsuarios;            // by series code
extern std::map<std::string, Usuario> gMapUsuariosPorNombre;   // by full name
extern int gNumUsuarios;
extern std::map<int, Departamento> gMapDepartamentos;
extern int gNumDepartamentos;
extern std::map<int, Estado> gMapEstados;
extern int gNumEstados;
extern std::map<int, ClasificacionCredito> gMapClasificacionesCredito;
extern int gNumClasificacionesCredito;
extern std::map<int, ClasificacionProducto> gMapClasificacionesProducto;
extern int gNumClasificacionesProducto;
extern std::map<int, CondicionPago> gMapCondicionesPago;
extern int gNumCondicionesPago;
extern std::map<int, EstadoCivil> gMapEstadosCiviles;
extern int gNumEstadosCiviles;
extern std::map<int, EstatusCliente> gMapEstatusCliente;
extern int gNumEstatusCliente;
extern std::map<int, EstatusPrestamo> gMapEstatusPrestamo;
extern int gNumEstatusPrestamo;
extern std::map<int, Finalidad> gMapFinalidades;
extern int gNumFinalidades;
extern std::map<int, Instrumento> gMapInstrumentos;
extern int gNumInstrumentos;
extern std::map<int, MediosEntero> gMapMediosEntero;
extern int gNumMediosEntero;
extern std::map<int, MotivoBaja> gMapMotivosBaja;
extern int gNumMotivosBaja;
extern std::map<int, MotivoIngreso> gMapMotivosIngreso;
extern int gNumMotivosIngreso;
extern std::map<int, NivelEstudio> gMapNivelesEstudio;
extern int gNumNivelesEstudio;
extern std::map<int, Persona> gMapPersonas;
extern int gNumPersonas;
extern std::map<int, RegimenBienes> gMapRegimenesBienes;
extern int gNumRegimenesBienes;
extern std::map<int, TipoAsentamiento> gMapTiposAsentamiento;
extern int gNumTiposAsentamiento;
extern std::map<int, TipoCliente> gMapTiposCliente;
extern int gNumTiposCliente;
extern std::map<int, TipoGarantia> gMapTiposGarantia;
extern int gNumTiposGarantia;
extern std::map<int, TipoTablaAmortizacion> gMapTiposTablaAmortizacion;
extern int gNumTiposTablaAmortizacion;
extern std::map<int, TipoVivienda> gMapTiposVivienda;
extern int gNumTiposVivienda;
extern std::map<int, Modulo> gMapModulos;
extern int gNumModulos;
extern std::map<int, Ocupacion> gMapOcupaciones;
extern std::map<std::string, Ocupacion> gMapOcupacionesPorNombre;
extern int gNumOcupaciones;
extern std::map<int, Empresa> gMapEmpresas;
extern int gNumEmpresas;
// gMapChequeras and gNumChequeras (id → checkbook) are declared in Chequera.h.
extern std::map<std::string, Productop> gMapProductop;   // by product code
extern int gNumProductop;
extern std::map<int, Localidad> gMapLocalidades;               // no count
extern std::map<std::string, Productoa> gMapProductoa;   // by product code
extern int gNumProductoa;
extern std::map<int, Formula> gMapFormulas;                 // no count
extern std::map<int, Integrante> gMapIntegrantes;
extern int gNumIntegrantes;
extern std::map<int, CalificacionBuro> gMapCalificacionesBuro;
extern int gNumCalificacionesBuro;
extern std::map<int, TipoIntegrante> gMapTiposIntegrante;
extern int gNumTiposIntegrante;
extern std::map<int, EstatusContrato> gMapEstatusContrato;
extern int gNumEstatusContrato;
extern std::map<int, Tablon> gMapTablon;
extern int gNumTablon;
extern std::map<int, Inhabil> gMapInhabiles;
extern int gNumInhabiles;
extern std::map<int, ParametroPLD> gMapParametrosPLD;
extern int gNumParametrosPLD;
extern std::map<int, NivelRiesgo> gMapNivelesRiesgo;
extern int gNumNivelesRiesgo;

// On-demand caches: what their loader read last.
extern std::map<std::string, Catalogo> gMapCatalogoBusqueda;   // the accounts of the last search; no count
extern std::map<int, Colonia> gMapColonias;
extern std::map<wxString, Colonia> gMapColoniasPorNombre;   // the name decoded from ISO-8859-1
extern int gNumColonias;
extern std::map<int, Municipio> gMapMunicipios;
extern int gNumMunicipios;
extern std::map<int, Cliente> gMapClientes;
extern int gNumClientes;
extern std::map<int, Prestamo> gMapPrestamos;
extern int gNumPrestamos;

// Start-up loaders (no arguments), in their order.
void loadCatalogo();
void loadGrupos();
void loadSucursales();
void loadRegiones();
void loadUsuarios();
void loadDepartamentos();
void loadEstados();
void loadClasificacionesCredito();
void loadClasificacionesProducto();
void loadCondicionesPago();
void loadEstadosCiviles();
void loadEstatusCliente();
void loadEstatusPrestamo();
void loadFinalidades();
void loadMediosEntero();
void loadMotivosBaja();
void loadMotivosIngreso();
void loadNivelesEstudio();
void loadPersonas();
void loadRegimenesBienes();
void loadTiposAsentamiento();
void loadTiposCliente();
void loadTiposGarantia();
void loadTiposTablaAmortizacion();
void loadTiposVivienda();
void loadModulos();
void loadOcupaciones();
void loadEmpresas();
void loadChequeras();
void loadLocalidades();
void loadInstrumentos();
void loadProductops();
void loadProductoas();
void loadFormulas();
void loadIntegrantes();
void loadCalificacionesBuro();
void loadTiposIntegrante();
void loadEstatusContrato();
void loadTablon();
void loadInhabiles();
void loadParametrosPLD();
void loadNivelesRiesgo();

// On-demand loaders.
void loadCatalogoLike(const std::string& patron);   // the accounts the server matches with a typed text
void loadColonias(long municipio);    // the colonias of one municipality, in id order
void loadMunicipios(int estado);      // the municipalities of one state, in id order
void loadClientes(int anio, int mes); // the clients of one year and month
void loadPrestamos(int anio, int mes);  // the loans of one year and month

// A start-up loader by name, as LoadReferenceData runs them.
struct CargadorInicio {
    const char* nombre;
    void (*cargar)();
};
// The start-up loaders in their order (those whose records are not in the tree yet are missing).
const std::vector<CargadorInicio>& CargadoresInicio();

// Sets every count to 0, then runs the start-up loaders in their order, each to its end.
void LoadReferenceData();

// Writes one line of the load trace to standard output.
void trazarCarga(const char* linea);

// What every loader does with its statement: traces and runs it, builds a T from each row with
// FromRow and hands it to `guardar`, clears the result, writes `traza`. Returns the number of rows
// (0 when the statement failed). For loaders of other areas' records that join the caches.
template <class T, class Guardar>
int cargarFilas(const std::string& sql, const char* traza, Guardar guardar) {
    leerSinError(sql);
    const int filas = gResultado.rows();
    for (int i = 0; i < filas; ++i) {
        T valor;
        valor.FromRow(i);
        guardar(valor);
    }
    gResultado.clear();
    trazarCarga(traza);
    return filas;
}
