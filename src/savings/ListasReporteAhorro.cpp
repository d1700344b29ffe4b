/*
 * Builds the choice lists of the reports from the in-memory caches, each in a fresh array with
 * kTodos at position 0 and the entries after it in cache order.
 */
#include "ListasReporteAhorro.h"

#include "Caches.h"
#include "SelectorReporte.h"
#include "Valores.h"

wxArrayString EntradasProductos(long clasificacion) {
    wxArrayString e;
    e.Add(kTodos);
    // An empty cache, or a classification without products, leaves kTodos alone in the list.
    for (const auto& [clave, p] : gMapProductop)
        if (clasificacion == 0 || p.clasificacion == clasificacion) e.Add(fromLatin1(clave + " " + p.descripcion));
    return e;
}

wxArrayString EntradasEstatusContrato() {
    wxArrayString e;
    e.Add(kTodos);
    for (const auto& [id, s] : gMapEstatusContrato) e.Add(fromLatin1(s.descripcion));
    return e;
}

wxArrayString EntradasTiposCliente() {
    wxArrayString e;
    e.Add(kTodos);
    for (const auto& [id, t] : gMapTiposCliente) e.Add(fromLatin1(t.descripcion));
    return e;
}
