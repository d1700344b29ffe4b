// The entries of the savings reports' lists, from the caches: "<TODOS>" and then the products
// ("code description", of one classification or of all), the contract statuses or the client types.
#pragma once

#include <wx/arrstr.h>

// `clasificacion` 0: every product.
wxArrayString EntradasProductos(long clasificacion);
wxArrayString EntradasEstatusContrato();
wxArrayString EntradasTiposCliente();
