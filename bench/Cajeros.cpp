/*
 * Supplies the concurrent benchmarks with tellers and undoes what those tellers register. cajeros
 * tops up the branch, makes each teller a login and leaves the administrator's search_path on the
 * branch's schema, which the unqualified table names in the other two functions rely on.
 * guardarCaja copies rows into temporary tables of that session, and restaurarCaja reads them and
 * drops them. All three must therefore be given the same Enlace, in that order, with one restore
 * for each save.
 */
#include "Cajeros.h"

#include <cstdlib>
#include <stdexcept>

namespace bench {

std::vector<Cajero> cajeros(Enlace& admin, int sucursal, const std::string& esquema, int n, const std::string& password) {
    const std::string s = std::to_string(sucursal);
    // The count must be exactly 2, so a user holding just one of the modules 301 and 312 is left
    // out. The text has no final semicolon because it is embedded below as a subquery.
    const std::string deCaja = "SELECT u.serie FROM public.usuario u WHERE u.sucursal = " + s +
                               " AND u.departamento = (SELECT departamento FROM public.modulo WHERE id = 312)"
                               " AND (SELECT count(*) FROM public.permisomodulo p WHERE p.serie = u.serie"
                               " AND p.modulo IN (301, 312) AND p.permitido = 1) = 2";
    // Starts at the number of tellers already there: with 3 present and n = 5 it adds
    // bench_cajero_3 and bench_cajero_4, and with 5 or more it adds none. Both inserts go in one
    // string, which the server runs as one transaction, so no user is left without its modules.
    // The second finds the new user by usuarioid, since its serie was drawn inside the first.
    for (int k = std::atoi(admin.run("SELECT count(*) FROM (" + deCaja + ") c").c_str()); k < n; ++k)
        admin.run("INSERT INTO public.usuario (serie, sucursal, cliente, departamento, cuenta, usuarioid, nombre, folio) "
                  "SELECT public.fseriesiguiente(), " + s + ", 0, departamento, '1101-01', 'bench_cajero_" +
                  std::to_string(k) + "', 'CAJERO " + std::to_string(k) + " DEL BANCO DE PRUEBAS', 0 "
                  "FROM public.modulo WHERE id = 312;"
                  "INSERT INTO public.permisomodulo (serie, modulo, permitido) SELECT u.serie, m, 1 "
                  "FROM public.usuario u, unnest(ARRAY[301, 312]) m WHERE u.usuarioid = 'bench_cajero_" +
                  std::to_string(k) + "' ON CONFLICT (serie, modulo) DO UPDATE SET permitido = 1");
    std::vector<Cajero> v;
    for (int k = 0; k < n; ++k) {
        // run returns a single cell, so login and serie travel in one text, split at the first
        // blank. The ORDER BY is what makes each OFFSET pick a different teller.
        const std::string fila = admin.run("SELECT usuarioid || ' ' || rtrim(serie) FROM public.usuario WHERE serie IN (" +
                                           deCaja + ") ORDER BY serie OFFSET " + std::to_string(k) + " LIMIT 1");
        const auto blanco = fila.find(' ');
        // An offset past the last teller gives no row, which run turns into "", and that has no
        // blank.
        if (blanco == std::string::npos)
            throw std::runtime_error("GRANDE no tiene " + std::to_string(n) + " cajeros: llénela con bench/gen");
        Cajero c{fila.substr(0, blanco), fila.substr(blanco + 1)};
        // An error in either SELECT ends the string and becomes its result, so run throws for
        // both.
        admin.run("SELECT uusuarioenpostgres('" + c.login + "', interno.fsecretoscram('" + password +
                  "'), current_database(), '" + esquema + "'); SELECT interno.fsincronizamodulos('" + c.login + "')");
        v.push_back(c);
    }
    admin.run("SET search_path = public, " + esquema);
    return v;
}

void guardarCaja(Enlace& admin, int sucursal, const std::string& contratos, const std::string& prestamos) {
    const std::string s = std::to_string(sucursal);
    // IN () is a syntax error in PostgreSQL, while IN (NULL) matches no row. An empty list thus
    // still creates its table, empty but with the right columns, for restaurarCaja to read.
    const std::string k = contratos.empty() ? "NULL" : contratos, p = prestamos.empty() ? "NULL" : prestamos;
    // Contracts keep just the columns that are updated back; loans and their amortizacion rows are
    // copied whole because they are deleted and inserted again. A second save before the restore
    // fails, as the table names are taken. The consecutivopoliza rows are chosen by the current
    // month, so the restore must run in the same month.
    admin.run("CREATE TEMP TABLE antes_folio AS SELECT ultimatransaccion FROM public.sucursal WHERE id = " + s + ";"
              "CREATE TEMP TABLE antes_contrato AS SELECT contratoid, saldo, fechaultimomovimiento FROM contrato "
              "WHERE contratoid IN (" + k + ");"
              "CREATE TEMP TABLE antes_prestamo AS SELECT * FROM prestamo WHERE prestamoid IN (" + p + ");"
              "CREATE TEMP TABLE antes_amortizacion AS SELECT * FROM amortizacion WHERE prestamoid IN (" + p + ");"
              "CREATE TEMP TABLE antes_factura AS SELECT serie, folio FROM public.usuario WHERE sucursal = " + s + ";"
              "CREATE TEMP TABLE antes_consecutivo AS SELECT * FROM consecutivopoliza WHERE sucursal = " + s +
              " AND ejercicio = extract(year FROM current_date) AND mes = extract(month FROM current_date)");
}

void restaurarCaja(Enlace& admin, int sucursal) {
    const std::string s = std::to_string(sucursal);
    // The replica role keeps ordinary triggers, foreign key checks among them, from firing on
    // these deletes and inserts. Table f is filled first because the later deletes find their rows
    // through it: with a saved counter of 100, folios 101 and 102 enter it and 100 does not.
    // abonoamortizacion goes before abono, through which its rows are found. OVERRIDING SYSTEM
    // VALUE lets rows return with their own identity values. The string is one transaction, so a
    // failure undoes the deletes and the SET too.
    admin.run("SET session_replication_role = replica;"
              "CREATE TEMP TABLE f AS SELECT folio, poliza FROM foliocaja WHERE folio > (SELECT ultimatransaccion "
              "FROM antes_folio);"
              "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM f);"
              "DELETE FROM poliza WHERE id IN (SELECT poliza FROM f);"
              "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
              "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM abonoamortizacion WHERE abonoid IN (SELECT abonoid FROM abono WHERE folio IN (SELECT folio FROM f));"
              "DELETE FROM abono WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
              "UPDATE contrato c SET saldo = a.saldo, fechaultimomovimiento = a.fechaultimomovimiento "
              "  FROM antes_contrato a WHERE a.contratoid = c.contratoid;"
              "DELETE FROM amortizacion WHERE prestamoid IN (SELECT prestamoid FROM antes_prestamo);"
              "INSERT INTO amortizacion OVERRIDING SYSTEM VALUE SELECT * FROM antes_amortizacion;"
              "DELETE FROM prestamo WHERE prestamoid IN (SELECT prestamoid FROM antes_prestamo);"
              "INSERT INTO prestamo OVERRIDING SYSTEM VALUE SELECT * FROM antes_prestamo;"
              "UPDATE public.usuario u SET folio = a.folio FROM antes_factura a WHERE a.serie = u.serie;"
              "DELETE FROM consecutivopoliza WHERE sucursal = " + s + " AND ejercicio = extract(year FROM current_date) "
              "   AND mes = extract(month FROM current_date);"
              "INSERT INTO consecutivopoliza SELECT * FROM antes_consecutivo;"
              "DELETE FROM public.foliotransaccion WHERE sucursal = " + s + " AND folio > (SELECT ultimatransaccion "
              "FROM antes_folio);"
              "UPDATE public.sucursal SET ultimatransaccion = (SELECT ultimatransaccion FROM antes_folio) WHERE id = " + s +
              ";"
              "DROP TABLE f, antes_folio, antes_contrato, antes_prestamo, antes_amortizacion, antes_factura, "
              "antes_consecutivo; RESET session_replication_role");
}

}  // namespace bench
