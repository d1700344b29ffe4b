/*
 * Saves, loads, numbers, cancels and copies journal vouchers along with their lines in
 * gMapMoviPoliza. AddNew and Update write the header, then the lines, then ask the server whether
 * the voucher balances, all inside one BloqueTransaccion that commits last. If an ErrorZafre
 * interrupts them, they put back the list copied beforehand. Loading a voucher reloads its lines
 * too. Answers pass through the shared gResultado, so each must be read before the next statement
 * runs.
 */
#include "Poliza.h"

#include <cstdio>

void Poliza::Clear() {
    id = sucursal = periodo = numero = numeroInterno = 0;
    serie.clear();
    fecha = Fecha(1900, 1, 1);
    tipo.clear();
    tipoInterno.clear();
    concepto.clear();
    modified = false;
    isNew = true;
}

void Poliza::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    serie = f.texto(kSerie);
    periodo = f.entero();
    fecha = f.fecha();
    tipo = f.texto(kTipo);
    numero = f.entero();
    numeroInterno = f.entero();
    tipoInterno = f.texto(kTipoInterno);
    concepto = f.texto(kConcepto);
    modified = isNew = false;
}

bool Poliza::Validate() const {
    // The first failing check throws, so a record fresh from Clear stops here. The id is not
    // checked, since an insert has none yet.
    if (sucursal <= 0) throw ErrorZafre("No ha especificado la sucursal !!!");
    if (serie.empty()) throw ErrorZafre("No ha especificado la serie");
    if (periodo <= 0) throw ErrorZafre("No ha especificado el periodo !!!");
    if (tipo.empty()) throw ErrorZafre("No ha especificado el tipo de poliza");
    if (numero <= 0) throw ErrorZafre("No ha especificado el numero de poliza");
    if (numeroInterno <= 0) throw ErrorZafre("No ha especificado el numero interno");
    if (tipoInterno.empty()) throw ErrorZafre("No ha especificado el tipo interno");
    if (concepto.empty()) throw ErrorZafre("No ha especificado el concepto de la poliza");
    return true;
}

// The balance check that ends both writers: commit when the server finds the voucher balanced,
// otherwise undo the voucher and every line written (the bracket rolls back as the error leaves).
void Poliza::verificarCuadre(BloqueTransaccion& bloque) {
    if (!IsCuadrada(id)) throw ErrorZafre("No puede registrarse una poliza descuadrada, Verifique !!!");
    bloque.commit();
    // The flags fall only after the commit; a refused voucher stays modified and can be saved
    // again.
    modified = false;
    isNew = false;
}

// A failed save leaves the lines as they were before it, so that saving again repeats the whole
// write (the lines written before the failure were undone with the transaction).
void Poliza::AddNew() {
    if (!modified) return;
    Validate();
    // A full copy, taken before any line changes, because the loop below alters ids and flags in
    // the list.
    const ListaHijos<MoviPoliza> antes = gMapMoviPoliza;
    try {
        BloqueTransaccion bloque;
        ejecutar(sqlf("select %s(%i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s');",
                      numeroAlConfirmar ? "ipolizamovimiento" : "ipoliza", sucursal, q(serie).c_str(),
                      periodo, fecha.textoBD().c_str(), q(tipo).c_str(), static_cast<long>(numero),
                      static_cast<long>(numeroInterno), q(tipoInterno).c_str(), q(concepto).c_str()),
                 "query ");
        // The id must be known before the loop, which stamps it on every line it writes.
        if (gResultado.rows() > 0) id = static_cast<int>(gResultado.longValue(0, 0));
        gResultado.clear();
        std::printf("PolizaID == %i\n", id);
        for (auto& par : gMapMoviPoliza) {
            // Added and removed before the first save: the server never had it.
            if (par.second.deleted) continue;
            // The insert works on a copy, so the entry in the list changes only once its insert
            // has returned.
            MoviPoliza linea = par.second;
            linea.SetPoliza(id);
            linea.SetPeriodo(periodo);
            linea.AddNew();
            par.second = linea;
        }
        verificarCuadre(bloque);
    } catch (const ErrorZafre&) {
        gMapMoviPoliza = antes;
        throw;
    }
}

void Poliza::Update() {
    std::printf("Update poliza\n%i\n", modified ? 1 : 0);
    if (!modified) {
        std::printf("NO Entro a Update \n");
        return;
    }
    Validate();
    std::printf("Entrando a Update \n");
    const ListaHijos<MoviPoliza> antes = gMapMoviPoliza;
    try {
        BloqueTransaccion bloque;
        // Unlike the insert, this sends the id first and gSerieUsuario last.
        ejecutar(sqlf("select upoliza(%li, %i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s', '%s');",
                      static_cast<long>(id), sucursal, q(serie).c_str(), periodo, fecha.textoBD().c_str(),
                      q(tipo).c_str(), static_cast<long>(numero), static_cast<long>(numeroInterno),
                      q(tipoInterno).c_str(), q(concepto).c_str(), q(gSerieUsuario).c_str()),
                 "query ");
        gResultado.clear();
        for (auto& par : gMapMoviPoliza) {
            MoviPoliza linea = par.second;
            // Tested first, because the next branch looks only at isNew and would insert a line
            // already removed.
            if (linea.isNew && linea.deleted) {
                linea.Delete();   // never written: nothing to send
            } else if (linea.isNew) {
                linea.SetPoliza(id);
                linea.SetSucursal(sucursal);
                linea.SetPeriodo(periodo);
                linea.AddNew();
            } else if (linea.deleted) {
                linea.Delete();
            } else {
                linea.SetPoliza(id);
                // A line not marked new but without an id goes to AddNew, since an update needs an
                // id to find its row.
                if (linea.id > 0)
                    linea.Update();
                else
                    linea.AddNew();
            }
            par.second = linea;
        }
        verificarCuadre(bloque);
    } catch (const ErrorZafre&) {
        // Lines written before the failure were rolled back, so the ids and flags they gained must
        // go too.
        gMapMoviPoliza = antes;
        throw;
    }
}

void Poliza::recargarPartidas() {
    recargarHijos(gMapMoviPoliza, id, sqlf("SELECT * FROM smovipoliza(%li);", static_cast<long>(id)));
}

void Poliza::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM spoliza(%li);", static_cast<long>(id)); },
                        [this](int fila) { FromRow(fila); }, [this] { recargarPartidas(); });
}

void Poliza::SelectByMovimiento(long movimiento) {
    if (movimiento < 1) return;
    // The voucher's id arrives with the row, and recargarPartidas queries by that id, so the lines
    // can only be loaded after FromRow.
    seleccionarPor(*this, sqlf("SELECT * FROM spolizamovimiento(%li);", movimiento), [this](int fila) { FromRow(fila); },
                   [this] { recargarPartidas(); });
}

int Poliza::NextNumero(const std::string& tipoLetra, int anio, int mes) {
    try {
        ejecutar(sqlf("SELECT * FROM fnopolizasiguiente(%i,'%s',%i,%i);", gSucursalID, q(tipoLetra).c_str(), anio, mes),
                 "query ");
        // Assigned directly, so a proposed number does not set modified. Without a row the earlier
        // number stays and is returned.
        if (gResultado.rows() > 0) numero = gResultado.intValue(0, 0);
    } catch (const ErrorZafre&) {
        // Not tested: a refused proposal leaves the number as it was.
    }
    gResultado.clear();
    return numero;
}

void Poliza::FindPeriodo(int anio, int mes) {
    ejecutar(sqlf("SELECT * FROM fperiodoid(%i,%i,%i);", gSucursalID, anio, mes), "query ");
    if (gResultado.rows() == 0) {
        // Cleared before the throw so that the shared result is not left holding this query.
        gResultado.clear();
        throw ErrorZafre("No se encontro el periodo para la fecha especificada, Verifique !!!");
    }
    // This is the period's id, not the month; Validate later requires it to be above 0.
    periodo = gResultado.intValue(0, 0);
    gResultado.clear();
}

bool Poliza::IsCuadrada(long poliza) {
    ejecutar(sqlf("SELECT * FROM fcuadrada(%li);", poliza));
    // Only a first value of 1 counts as balanced; no row or any other value makes the save fail.
    const bool cuadrada = gResultado.rows() > 0 && gResultado.intValue(0, 0) == 1;
    gResultado.clear();
    return cuadrada;
}

bool Poliza::Cancel(long poliza, const std::string& serieUsuario) {
    BloqueTransaccion bloque;
    ejecutar(sqlf("SELECT * FROM pcancelapoliza(%li,'%s');", poliza, q(serieUsuario).c_str()), "query ");
    // Only an explicit 0 is a refusal; an answer without rows goes on to the commit. The value is
    // kept here because the result is cleared before it is tested.
    const bool negada = gResultado.rows() > 0 && gResultado.intValue(0, 0) == 0;
    gResultado.clear();
    if (negada) throw ErrorZafre(l1("No se realizo la cancelación de la poliza !!!"));
    bloque.commit();
    return true;
}

bool Poliza::Duplicate(long poliza, const Fecha& nuevaFecha, const std::string& serieUsuario) {
    // A statement the server refuses leaves the bracket open for the caller to roll back, as the
    // dialogs do; only the copy the server could not make is undone here.
    beginTransaction();
    ejecutar(sqlf("SELECT * from pcopiapoliza(%li,'%s','%s');", poliza, q(serieUsuario).c_str(),
                  nuevaFecha.textoBD().c_str()),
             "query ");
    int nueva = 0;   // without a row there is no copy to load
    if (gResultado.rows() > 0) {
        nueva = gResultado.intValue(0, 0);
        if (nueva == 0) {
            gResultado.clear();
            rollbackTransaction();
            throw ErrorZafre(l1("¡¡¡ No se pudo copiar la poliza !!!"));
        }
    }
    gResultado.clear();
    // Only the id moves to the copy. The other fields and gMapMoviPoliza still describe what was
    // loaded before, until Select reads the new voucher.
    id = nueva;
    std::printf("poliza nueva %i\n", id);
    commitTransaction();
    return true;
}
