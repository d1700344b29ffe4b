// One module permission of a user (a child of the user being edited) and the permission check
// every guarded command runs.
#pragma once

#include <map>

#include "Registro.h"

// One module permission of a user: a child of the user being edited, and the permission check.
class PermisoModulo : public RegistroHijo {
public:
    PermisoModulo() = default;

    int id = 0;
    std::string serie;
    int modulo = 0;
    int permitido = 0;   // 1 allowed, 0 denied

    static constexpr size_t kSerie = 3;

    void FromRow(int fila);
    // Copies the text as it is (not padded).
    void SetSerie(const std::string& t) { modified |= cambiaTexto(serie, t, kSerie); }

    void AddNew();    // only when isNew
    void Update();    // only when modified
    void Delete();    // only with an id
    // The permission check: 1 allows; 0 for a user or module without an answer and for a failed
    // statement. Never throws: the menu calls it outside any handler of errors.
    int Check(const std::string& serie, int modulo);
};

// The permission list of the user being edited, keyed by module number. Inserting under a key
// already present leaves the present entry.
extern std::map<int, PermisoModulo> gMapPermisos;
// The record every permission check runs through.
extern PermisoModulo gPermisoModulo;

