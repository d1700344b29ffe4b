// The small catalogues of savings, as the reference caches hold them: an id and a description.
#pragma once

#include "EntradaCatalogo.h"

struct EstatusContrato : EntradaCatalogo<41> {};
struct ClasificacionProducto : EntradaCatalogo<81> {};
