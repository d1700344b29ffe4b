/*
 * Edits one company on a private copy of its cache entry. The constructor builds the fields and
 * the address cascade first, then picks a blank record or the entry at the given position and
 * shows it. On saving, ControlesAModelo copies the typed texts into the copy and Escribir passes
 * it on with the cache and its counter.
 */
#include "dlgEmpresa.h"

#include "Ayuda.h"
#include "Caches.h"

dlgEmpresa::dlgEmpresa(wxWindow* parent, int iRecord)
    : DialogoEditor(parent, {"Empresa", kIdGuardar, kIdAyuda, kAyudaEmpresas}) {
    MarcoCampos marco(this, cuerpo());
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdTexto, 51, 50, wxTE_MULTILINE);
    calle = marco.texto("Calle:", kIdTexto, 41, 40, wxTE_MULTILINE);
    noExterior = marco.texto("No. Ext.:", kIdTexto, 11, 10);
    noInterior = marco.texto("No. Int.:", kIdTexto, 11, 10);
    // Construction gets its address through domicilioDe(empresa); ControlesAModelo copies the six
    // typed fields and leaves state, municipality, colonia and postal code alone.
    construyeDomicilio(this, marco, {kIdColonia, kIdMunicipio, kIdEstado, kIdTexto}, false, domicilioDe(empresa));
    entreCalles = marco.texto("Entre Calles:", kIdTexto, 41, 40, wxTE_MULTILINE);
    referencia = marco.texto("Referencia Domicilio:", kIdTexto, 51, 50, wxTE_MULTILINE);
    marco.vacio();
    termina(nombre);

    if (iRecord == -1) {
        empresa = Empresa();   // numbers 0, texts empty, not modified, new
        return;
    }
    // The argument is a position in key order, not an id: with keys 3, 7 and 12, position 1 opens
    // company 7.
    auto it = enPosicion(gMapEmpresas, iRecord);
    if (it == gMapEmpresas.end()) {
        empresa.isNew = false;   // a row past the cache: an empty form
        return;
    }
    // Assigned by value, so typing and cancelling leave the cache entry as it was.
    empresa = it->second;
    Trazar("Empresa " + empresa.nombre);
    ModeloAControles();
}

dlgEmpresa::~dlgEmpresa() = default;

void dlgEmpresa::ModeloAControles() {
    nombre->ChangeValue(fromLatin1(empresa.nombre));
    calle->ChangeValue(fromLatin1(empresa.calle));
    noExterior->ChangeValue(fromLatin1(empresa.noExterior));
    noInterior->ChangeValue(fromLatin1(empresa.noInterior));
    entreCalles->ChangeValue(fromLatin1(empresa.entreCalles));
    referencia->ChangeValue(fromLatin1(empresa.referencia));
    muestraDomicilio(empresa.estado, empresa.municipio, empresa.colonia, empresa.cp);
}

void dlgEmpresa::ControlesAModelo() {
    Trazar("", gNumEmpresas);
    empresa.SetNombre(textoMayusculasLatin1(nombre));
    empresa.SetCalle(textoMayusculasLatin1(calle));
    empresa.SetNoExterior(textoMayusculasLatin1(noExterior));
    empresa.SetNoInterior(textoMayusculasLatin1(noInterior));
    empresa.SetEntreCalles(textoMayusculasLatin1(entreCalles));
    empresa.SetReferencia(textoMayusculasLatin1(referencia));
}

void dlgEmpresa::Escribir() { escribeRegistro(empresa, gMapEmpresas, gNumEmpresas); }
