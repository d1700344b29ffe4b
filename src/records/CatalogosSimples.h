// Small catalogues that only the reference caches hold: an id and the description shown in the
// selectors, cut to the catalogue's width.
#pragma once

#include "EntradaCatalogo.h"

struct Region : EntradaCatalogo<51> {};
struct Departamento : EntradaCatalogo<51> {};
struct TipoAsentamiento : EntradaCatalogo<81> {};
struct CalificacionBuro : EntradaCatalogo<41> {};
// The savings catalogues are in CatalogosAhorro.h.
