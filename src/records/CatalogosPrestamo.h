// The small catalogues of loans, as the reference caches hold them: an id and a description.
#pragma once

#include "EntradaCatalogo.h"

struct EstatusPrestamo : EntradaCatalogo<41> {};
struct TipoTablaAmortizacion : EntradaCatalogo<41> {};
struct TipoGarantia : EntradaCatalogo<51> {};
struct ClasificacionCredito : EntradaCatalogo<81> {};
struct CondicionPago : EntradaCatalogo<81> {};
struct Finalidad : EntradaCatalogo<81> {};
