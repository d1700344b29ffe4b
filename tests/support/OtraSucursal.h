// A second branch for a dialog test: its own schema and a row of the branch table, committed (the
// dialogs read it through their own connection) and removed with the object, with the branch
// cache loaded again both times. `copia` puts rows of the demo branch into it under the same ids,
// as two branches number their rows alike.
#pragma once

#include <unistd.h>

#include <cctype>
#include <string>

#include "BaseDatosPrueba.h"
#include "Caches.h"

namespace prueba {

class OtraSucursal {
public:
    explicit OtraSucursal(const std::string& etiqueta) {
        std::string minusculas;
        for (char c : etiqueta) minusculas += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        esquema = "prueba_" + minusculas + "_" + std::to_string(getpid());
        nombre = "PRUEBA " + etiqueta + " " + std::to_string(getpid());
        admin("SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('" + esquema + "')");
        id = admin("INSERT INTO public.sucursal (estado, municipio, colonia, region, nombre, esquema, homoclave, razonsocial) "
                   "SELECT estado, municipio, colonia, region, '" + nombre + "', '" + esquema + "', 'Q' || upper(to_hex(" +
                   std::to_string(getpid()) + ")), 'CAJA DE PRUEBA' FROM public.sucursal WHERE id = 1 RETURNING id");
        loadSucursales();
    }
    ~OtraSucursal() {
        admin("DROP SCHEMA " + esquema + " CASCADE; DELETE FROM public.sucursal WHERE id = " + id);
        loadSucursales();
    }
    OtraSucursal(const OtraSucursal&) = delete;
    OtraSucursal& operator=(const OtraSucursal&) = delete;

    // Copies the rows of a table of the demo branch that `donde` chooses, ids and all (generated
    // columns are computed again).
    void copia(const std::string& tabla, const std::string& donde) const {
        std::string condicion;   // inside the quoted text of format()
        for (char c : donde) condicion += c == '\'' ? std::string("''") : std::string(1, c);
        admin("DO $$ DECLARE v text; BEGIN "
              "SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) INTO v "
              "FROM information_schema.columns WHERE table_schema = 'centro' AND table_name = '" + tabla + "' "
              "AND is_generated = 'NEVER'; "
              "EXECUTE format('INSERT INTO " + esquema + "." + tabla + " (%1$s) OVERRIDING SYSTEM VALUE SELECT %1$s "
              "FROM centro." + tabla + " WHERE " + condicion + "', v); END $$");
    }

    std::string esquema, nombre, id;
};

}  // namespace prueba
