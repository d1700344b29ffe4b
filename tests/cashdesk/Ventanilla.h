// A teller's connection to the demo branch beside the session's, as another workstation holds it:
// each statement answers its first cell or "ERROR: " and the server's message.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "SegundaConexion.h"

namespace prueba {

class Ventanilla : public SegundaConexion {
public:
    explicit Ventanilla(const Operador& op)
        : SegundaConexion(comoUsuario(op.login, op.password, "options='-c search_path=public,centro'")), serie(op.serie) {}

    std::string valor(const std::string& sql) { return resultado(PQexec(get(), sql.c_str())); }
    std::string respuesta() {
        std::string v;
        while (PGresult* r = PQgetResult(get())) v = resultado(r);
        return v;
    }
    const std::string serie;

private:
    static std::string resultado(PGresult* r) {
        std::string v;
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
            const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            v = std::string("ERROR: ") + (m ? m : "");
        } else if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            v = PQgetvalue(r, 0, 0);
        }
        PQclear(r);
        return v;
    }
};

}  // namespace prueba
