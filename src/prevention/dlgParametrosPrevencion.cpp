/*
 * Edits one record of prevention parameters through a two-page notebook. The constructor builds
 * the fields, then fills them from the first entry of gMapParametrosPLD or, when the map is empty,
 * marks the record as new. The dialog works on parametro, its own copy, so reading the fields back
 * leaves the cached entry alone until Escribir hands record, map and counter to escribeRegistro.
 * Validar looks at parametro and not at the fields, so ControlesAModelo has to run before it.
 */
#include "dlgParametrosPrevencion.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Caches.h"
#include "Valores.h"

dlgParametrosPrevencion::dlgParametrosPrevencion(wxWindow* parent)
    : DialogoEditor(parent, {wxString::FromUTF8("Parametros de prevención"), kIdGuardar, kIdAyuda,
                             kAyudaParametrosPrevencion}) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 0, wxEXPAND, 0);
    wxPanel* paginas[2] = {new wxPanel(libro), new wxPanel(libro)};
    libro->AddPage(paginas[0], "Generales");
    libro->AddPage(paginas[1], "Otros");
    // SetSizer gives the sizer to its panel, which deletes it; the frame only adds rows to it.
    auto marcoDe = [](wxPanel* panel) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        return MarcoCampos(panel, sizer);
    };
    MarcoCampos generales = marcoDe(paginas[0]);
    generales.filaVacia();
    // The eight fields share the id kIdCampo, so code must tell them apart by pointer, not by id.
    claveOrgano = generales.texto("Clave organo supervisor:", kIdCampo, 21, 20);
    nombreAgente = generales.texto("Nombre agente", kIdCampo, 31, 80);
    paternoAgente = generales.texto("Paterno agente:", kIdCampo, 21, 20);
    maternoAgente = generales.texto("Materno agente:", kIdCampo, 21, 20);
    rfcAgente = generales.texto("RFC agente:", kIdCampo, 21, 20);
    curpAgente = generales.texto("CURP agente:", kIdCampo, 21, 20);
    claveEntidad = generales.texto("Clave entidad:", kIdCampo, 21, 20);
    generales.filaVacia();
    MarcoCampos otros = marcoDe(paginas[1]);
    otros.filaVacia();
    montoUSD = otros.numero("Monto USD (ROP):", kIdCampo, 16, 15, Numero::Importe);
    otros.filaVacia();

    // For an empty map begin() equals end(), so this one test covers the missing record. Later
    // entries are ignored.
    const auto primero = gMapParametrosPLD.begin();
    if (primero != gMapParametrosPLD.end()) {
        Trazar("ParametrosPLDID ", primero->first);
        Trazar("i  ", 0);
        parametro = primero->second;
        Trazar("ParametrosPrevencion ", parametro.id);
        // Must follow the creation of all the fields, since it dereferences each pointer.
        ModeloAControles();
    } else {
        // No parameters on the server yet: the first save registers them.
        parametro.isNew = true;
    }
    termina(claveOrgano);
}

// ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
// typing.
void dlgParametrosPrevencion::ModeloAControles() {
    claveOrgano->ChangeValue(fromLatin1(parametro.claveOrgano));
    nombreAgente->ChangeValue(fromLatin1(parametro.nombreAgente));
    paternoAgente->ChangeValue(fromLatin1(parametro.paternoAgente));
    maternoAgente->ChangeValue(fromLatin1(parametro.maternoAgente));
    rfcAgente->ChangeValue(fromLatin1(parametro.rfcAgente));
    curpAgente->ChangeValue(fromLatin1(parametro.curpAgente));
    claveEntidad->ChangeValue(fromLatin1(parametro.claveEntidad));
    montoUSD->ChangeValue(wxString::FromUTF8(formatMoney(parametro.montoUSD)));
}

void dlgParametrosPrevencion::ControlesAModelo() {
    Trazar("", gNumParametrosPLD);
    parametro.SetClaveOrgano(textoMayusculasLatin1(claveOrgano));
    parametro.SetNombreAgente(textoMayusculasLatin1(nombreAgente));
    parametro.SetPaternoAgente(textoMayusculasLatin1(paternoAgente));
    parametro.SetMaternoAgente(textoMayusculasLatin1(maternoAgente));
    parametro.SetRfcAgente(textoMayusculasLatin1(rfcAgente));
    parametro.SetCurpAgente(textoMayusculasLatin1(curpAgente));
    parametro.SetClaveEntidad(textoMayusculasLatin1(claveEntidad));
    const double monto = parseMoney(toLatin1(montoUSD->GetValue()));
    // The amount has no setter call here, so the flag HayCambios returns is raised by hand. With
    // 10000 stored, a field that parses to 10000 leaves it as it was; 12000 raises it.
    if (monto != parametro.montoUSD) {
        parametro.montoUSD = monto;
        parametro.modified = true;
    }
}

void dlgParametrosPrevencion::Validar() {
    if (parametro.claveOrgano.empty()) throw ErrorZafre("No ha especificado la clave del organismo");
}

void dlgParametrosPrevencion::Escribir() { escribeRegistro(parametro, gMapParametrosPLD, gNumParametrosPLD); }
