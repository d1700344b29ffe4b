// What the tests of the savings dialogs share: the session of the administration tests plus the
// savings caches, product keys of their own (four characters, one per test and process) and
// removal of what a test wrote.
#pragma once

#include "../admin/PruebaAdmin.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace prueba {

class SesionAhorro : public SesionAdmin {
public:
    SesionAhorro(const std::string& etiqueta, std::initializer_list<int> modulos) : SesionAdmin(etiqueta, modulos) {
        for (void (*cargar)() : {loadClasificacionesProducto, loadProductops, loadEstatusContrato}) cargar();
        enviadas.clear();
    }
};

// A product key no other test process uses: a letter and three digits of the process id.
inline std::string claveProducto(char letra) {
    char texto[8];
    std::snprintf(texto, sizeof texto, "%c%03d", letra, static_cast<int>(getpid() % 1000));
    return texto;
}

// Removes a product with whatever contracts and beneficiaries a test gave it.
inline void borraProducto(const std::string& clave) {
    admin("SET search_path = public, centro; DELETE FROM contrato WHERE producto = '" + clave +
          "'; DELETE FROM productop WHERE clave = '" + clave + "'");
}

// The first entry of a list that begins with a text, or -1.
inline int entradaQueEmpieza(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
        if (lista->GetString(i).StartsWith(inicio)) return static_cast<int>(i);
    return -1;
}

inline std::string sqlCentro(const std::string& sql) { return admin("SET search_path = public, centro; " + sql); }

}  // namespace prueba
