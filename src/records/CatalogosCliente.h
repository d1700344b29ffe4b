// The simple catalogues that client files, group members and risk levels point to.
#pragma once

#include "EntradaCatalogo.h"

struct EstatusCliente : EntradaCatalogo<41> {};
struct Persona : EntradaCatalogo<41> {};
struct TipoCliente : EntradaCatalogo<51> {};
struct EstadoCivil : EntradaCatalogo<41> {};
struct RegimenBienes : EntradaCatalogo<41> {};
struct NivelEstudio : EntradaCatalogo<41> {};
struct TipoVivienda : EntradaCatalogo<41> {};
struct MotivoIngreso : EntradaCatalogo<41> {};
struct MotivoBaja : EntradaCatalogo<81> {};
struct MediosEntero : EntradaCatalogo<41> {};
struct TipoIntegrante : EntradaCatalogo<51> {};
struct NivelRiesgo : EntradaCatalogo<31> {};
