/*
 * Edits one guarantor of a loan on a private copy, so that a cancelled dialog leaves gMapAvales as
 * it was. The constructor builds the four pages and then either prepares an empty record or fills
 * the controls from the entry of the given key. The two selectors write their ids to the copy as
 * soon as the user picks, while the texts, the check boxes and the amounts stay in the controls
 * until ControlesAModelo reads them. Escribir stores only what the copy holds, so ControlesAModelo
 * has to run before it. The client search fills controls alone, and the names it brings reach the
 * copy with the same read.
 */
#include "dlgAval.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>

#include "Caches.h"
#include "Cliente.h"
#include "Imagenes.h"
#include "HijosPrestamo.h"
#include "SelectorCache.h"
#include "dlgBusqueda.h"

namespace {

const wxColour kAmarillo(255, 255, 200);

// Each page gets its own panel and sizer, and the frame returned places the fields in them. The
// blank cells added here keep the first field off the top edge; they are two, enough for one row
// of the default two columns.
MarcoCampos pagina(wxNotebook* libro, const wxString& titulo, int columnas = 2) {
    auto* panel = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    libro->AddPage(panel, titulo);
    MarcoCampos marco(panel, sizer, columnas);
    marco.vacio(2);
    return marco;
}

wxTextCtrl* amarillo(wxTextCtrl* campo) {
    campo->SetBackgroundColour(kAmarillo);
    return campo;
}

wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }
// The reverse of dinero: amounts are shown through formatMoney and read back through parseMoney,
// so a change to one format needs the other changed as well.
double monto(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }
wxString nombreEmpresa(const Empresa& e) { return fromLatin1(e.nombre); }
wxString descripcionVivienda(const TipoVivienda& t) { return fromLatin1(t.descripcion); }

// The id of the client of a key (capitals), 0 when no client has it.
int clienteDeClave(const std::string& clave) {
    Cliente cliente;
    cliente.SelectByClave(clave);
    return cliente.id;
}

}  // namespace

// `clave` is the key of the entry in gMapAvales, not the guarantor's id on the server, which the
// record carries as avalid. The controls are built and the handlers bound first; the last part
// chooses between a new entry and an existing one.
dlgAval::dlgAval(wxWindow* parent, Prestamo& prestamo, int clave)
    : DialogoEditor(parent, {"Aval", kIdGuardar, -1, 0, " F10-Guardar", " Guardar", "Registrar ?", false}),
      prestamo_(prestamo), clave_(clave) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 1, wxEXPAND, 0);

    MarcoCampos generales = pagina(libro, "Aval");
    generales.etiqueta("Clave:");
    auto* filaClave = new wxBoxSizer(wxHORIZONTAL);
    claveCliente = new wxTextCtrl(generales.caja(), kIdCampo);
    anchoParaCeros(claveCliente, 21);
    limitaLargo(claveCliente, 20);
    filaClave->Add(claveCliente, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    filaClave->Add(CrearBarra(generales.caja(), {{kIdBuscaCliente, " F3 Buscar", " F3 Buscar", wxBitmap(buscar_xpm)}}));
    generales.agrega(filaClave);
    nombre = amarillo(generales.texto("Nombre: ", kIdEtiqueta, 41, 40));
    paterno = amarillo(generales.texto("Paterno: ", kIdEtiqueta, 21, 20));
    materno = amarillo(generales.texto("Materno: ", kIdEtiqueta, 21, 20));
    parentesco = amarillo(generales.texto("Parentesco:", kIdEtiqueta, 21, 20));
    nombreAdicional = generales.texto("Nombre Adicional: ", kIdEtiqueta, 41, 40);
    paternoAdicional = generales.texto("Paterno Adicional: ", kIdEtiqueta, 21, 20);
    maternoAdicional = generales.texto("Materno Adicional: ", kIdEtiqueta, 21, 20);

    MarcoCampos domicilio = pagina(libro, "Domicilio");
    calle = amarillo(domicilio.texto("Calle:", kIdCampo, 41, 50));
    noExterior = amarillo(domicilio.texto("No. Ext.:", kIdCampo, 11, 10));
    noInterior = domicilio.texto("No. Int.:", kIdCampo, 11, 10);
    entreCalles = domicilio.texto("Entre Calles:", kIdCampo, 51, 50);
    referencia = domicilio.texto("Referencia Domicilio:", kIdCampo, 51, 50);
    telefonoCasa = domicilio.texto(L"Teléfono Casa:", kIdCampo, 21, 20);
    horarioDomicilio = domicilio.texto("Horario de Domicilio:", kIdCampo, 21, 20);
    celular = domicilio.texto("Celular:", kIdCampo, 21, 20);
    telefonoRecados = domicilio.texto(L"Teléfono Recados:", kIdCampo, 21, 20);
    domicilio.etiqueta("Tipo de Vivienda:");
    // The list must keep the order of gMapTiposVivienda, since the handler bound below turns a
    // list position back into a map entry.
    tipoVivienda = CrearSelectorCache(domicilio.caja(), kIdTipoVivienda, 200, gMapTiposVivienda, descripcionVivienda);
    tipoVivienda->SetBackgroundColour(kAmarillo);
    domicilio.agrega(tipoVivienda);

    MarcoCampos trabajo = pagina(libro, "Trabajo");
    trabajo.etiqueta("Tiene Trabajo:");
    tieneTrabajo = new wxCheckBox(trabajo.caja(), kIdEtiqueta, wxString());
    trabajo.agrega(tieneTrabajo);
    trabajo.etiqueta("Negocio Propio:");
    negocioPropio = new wxCheckBox(trabajo.caja(), kIdEtiqueta, wxString());
    trabajo.agrega(negocioPropio);
    trabajo.etiqueta("Empresa:");
    empresa = CrearSelectorCache(trabajo.caja(), kIdEmpresa, 400, gMapEmpresas, nombreEmpresa);
    // Selecting from code raises no selection event, so this changes only what is seen. The branch
    // for a new guarantor stores the id of the same first company in the copy.
    if (!gMapEmpresas.empty()) empresa->SetSelection(0);
    trabajo.agrega(empresa);
    telefonoTrabajo = trabajo.texto("Telefono del Trabajo:", kIdCampo, 21, 20);
    horarioTrabajo = trabajo.texto("Horario de Trabajo:", kIdCampo, 21, 20);
    ingreso = trabajo.numero("Ingreso Mensual $:", kIdCampo, 11, 10, Numero::Importe);
    ingresoExtra = trabajo.numero("Ingreso Extra $:", kIdCampo, 11, 10, Numero::Importe);
    gasto = trabajo.numero("Gasto Mensual $:", kIdCampo, 11, 10, Numero::Importe);

    MarcoCampos notas = pagina(libro, "Observaciones", 1);
    // The record holds 254 characters of observations: the field takes no more.
    observaciones = notas.texto("Observaciones:", kIdCampo, 61, static_cast<int>(Aval::kObservaciones), wxTE_MULTILINE);

    Bind(wxEVT_TOOL, &dlgAval::OnBuscaCliente, this, kIdBuscaCliente);
    // The only way a housing type chosen by the user gets into the copy: ControlesAModelo does not
    // read the selectors. A position that matches no entry leaves the stored id as it was. The
    // company handler below works the same way.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        auto it = entradaElegida(gMapTiposVivienda, ev.GetSelection());
        if (it != gMapTiposVivienda.end()) aval.Asigna(aval.tipoviviendaid, it->first);
    }, kIdTipoVivienda);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        auto it = entradaElegida(gMapEmpresas, ev.GetSelection());
        if (it != gMapEmpresas.end()) aval.Asigna(aval.empresaid, it->first);
    }, kIdEmpresa);
    termina(nombre);

    auto entrada = gMapAvales.find(clave);
    // A negative key asks for a new guarantor, and a key that is no longer in the map is treated
    // alike.
    if (clave < 0 || entrada == gMapAvales.end()) {
        aval.Clear();
        // The company stored is the one the list shows.
        aval.empresaid = gMapEmpresas.empty() ? 1 : gMapEmpresas.begin()->first;
        // A new guarantor counts as modified from the start, even when the user leaves every
        // control as it was.
        aval.modified = true;
        // Drops a key that was not found: asked for 7 with no entry 7, the editor goes on with -1
        // and edicion_ false, and the save adds an entry instead of looking for number 7.
        clave_ = -1;
        return;
    }
    aval = entrada->second;
    edicion_ = true;
    Trazar("Cliente ", aval.clienteid);
    std::string claveTexto;
    // The record links the client by id, but the user works with the client's key, so the key is
    // looked up for display. Without a linked client there is no query and the field stays blank.
    if (aval.clienteid > 0) {
        leerSinError(sqlf("select * from fbuscaclavecliente(%i)", aval.clienteid));
        if (gResultado.rows() > 0) claveTexto = gResultado.value(0, 0);
        // gResultado is shared by the queries of the program, so the value is copied out before
        // the result is emptied.
        gResultado.clear();
    }
    claveCliente->ChangeValue(fromLatin1(claveTexto));
    // Pairs each control with the address of its field in the copy. A text field added to the
    // dialog needs a pair here and another in ControlesAModelo, or it would be shown without being
    // saved, or saved without being shown. ChangeValue raises no text event.
    for (const auto& [campo, valor] :
         {std::pair{nombre, &aval.nombre}, std::pair{paterno, &aval.paterno}, std::pair{materno, &aval.materno},
          std::pair{parentesco, &aval.parentesco}, std::pair{nombreAdicional, &aval.nombreadicional},
          std::pair{paternoAdicional, &aval.paternoadicional}, std::pair{maternoAdicional, &aval.maternoadicional},
          std::pair{calle, &aval.calle}, std::pair{noExterior, &aval.noexterior}, std::pair{noInterior, &aval.nointerior},
          std::pair{entreCalles, &aval.entrecalles}, std::pair{referencia, &aval.referencia},
          std::pair{telefonoCasa, &aval.telefonocasa}, std::pair{horarioDomicilio, &aval.horariodomicilio},
          std::pair{celular, &aval.celular}, std::pair{telefonoRecados, &aval.telefonorecados},
          std::pair{telefonoTrabajo, &aval.telefonotrabajo}, std::pair{horarioTrabajo, &aval.horariotrabajo},
          std::pair{observaciones, &aval.observaciones}})
        campo->ChangeValue(fromLatin1(*valor));
    ingreso->ChangeValue(dinero(aval.ingreso));
    ingresoExtra->ChangeValue(dinero(aval.ingresoextra));
    gasto->ChangeValue(dinero(aval.gasto));
    tieneTrabajo->SetValue(aval.tienetrabajo != 0);
    negocioPropio->SetValue(aval.negociopropio != 0);
    // Both selectors are set from the text of the stored id, built by the same function that
    // filled their lists; the two have to agree for the entry to be found.
    ponTexto(tipoVivienda, textoDeClave(gMapTiposVivienda, aval.tipoviviendaid, descripcionVivienda));
    ponTexto(empresa, textoDeClave(gMapEmpresas, aval.empresaid, nombreEmpresa));
}

dlgAval::~dlgAval() = default;

// Overwrites what was typed in the six fields, but leaves the relationship alone. Nothing goes to
// the copy here.
void dlgAval::ponNombresDe(const std::string& clave) {
    Cliente cliente;
    cliente.SelectByClave(clave);
    // Clear makes sure that nothing read or left over from a failed lookup is shown: the six
    // fields go blank.
    if (cliente.id == 0) cliente.Clear();
    paterno->ChangeValue(fromLatin1(cliente.paterno));
    materno->ChangeValue(fromLatin1(cliente.materno));
    nombre->ChangeValue(fromLatin1(cliente.nombre));
    paternoAdicional->ChangeValue(fromLatin1(cliente.paternoAdicional));
    maternoAdicional->ChangeValue(fromLatin1(cliente.maternoAdicional));
    nombreAdicional->ChangeValue(fromLatin1(cliente.nombreAdicional));
}

// A typed key that the server knows fills the names at once. With an empty or unknown key the
// search dialog opens, and its choice comes back through the global gClaveCliente.
void dlgAval::OnBuscaCliente(wxCommandEvent&) {
    const std::string clave = textoMayusculas(claveCliente);
    if (!clave.empty()) {
        leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(clave).c_str()));
        // The answer is kept before the result is emptied, and the result is emptied before
        // ponNombresDe makes its own lookup.
        const bool hay = gResultado.rows() > 0;
        gResultado.clear();
        if (hay) {
            ponNombresDe(clave);
            return;
        }
    }
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
    claveCliente->ChangeValue(gClaveCliente);
    ponNombresDe(toLatin1(gClaveCliente));
}

void dlgAval::ControlesAModelo() {
    Trazar("Guardando ");
    // The same pairs as in the constructor, with setters in place of fields. These go first, so
    // when the client key is refused further down, the copy already has the new texts, while the
    // map entry is still untouched.
    for (const auto& [campo, poner] :
         {std::pair{nombre, &Aval::SetNombre}, std::pair{paterno, &Aval::SetPaterno}, std::pair{materno, &Aval::SetMaterno},
          std::pair{parentesco, &Aval::SetParentesco}, std::pair{nombreAdicional, &Aval::SetNombreAdicional},
          std::pair{paternoAdicional, &Aval::SetPaternoAdicional}, std::pair{maternoAdicional, &Aval::SetMaternoAdicional},
          std::pair{calle, &Aval::SetCalle}, std::pair{noExterior, &Aval::SetNoExterior},
          std::pair{noInterior, &Aval::SetNoInterior}, std::pair{entreCalles, &Aval::SetEntreCalles},
          std::pair{referencia, &Aval::SetReferencia}, std::pair{telefonoCasa, &Aval::SetTelefonoCasa},
          std::pair{horarioDomicilio, &Aval::SetHorarioDomicilio}, std::pair{celular, &Aval::SetCelular},
          std::pair{telefonoRecados, &Aval::SetTelefonoRecados}, std::pair{telefonoTrabajo, &Aval::SetTelefonoTrabajo},
          std::pair{horarioTrabajo, &Aval::SetHorarioTrabajo}, std::pair{observaciones, &Aval::SetObservaciones}})
        (aval.*poner)(textoMayusculasLatin1(campo));
    // A key that names no client is the user's to correct: the link is not dropped in silence.
    const std::string clave = textoMayusculas(claveCliente);
    // An empty key is valid and stores 0, a guarantor who is not a client. Only a key that was
    // typed and finds nobody stops the save.
    int cliente = 0;
    if (!clave.empty()) {
        cliente = clienteDeClave(clave);
        if (cliente == 0) throw ErrorZafre("No existe un cliente con la clave " + clave);
    }
    aval.Asigna(aval.clienteid, cliente);
    // The flags are integers in the record: 1 when ticked, 0 when not. On loading, any value other
    // than 0 shows as ticked.
    aval.Asigna(aval.tienetrabajo, tieneTrabajo->GetValue() ? 1 : 0);
    aval.Asigna(aval.negociopropio, negocioPropio->GetValue() ? 1 : 0);
    aval.Asigna(aval.ingreso, monto(ingreso));
    aval.Asigna(aval.ingresoextra, monto(ingresoExtra));
    aval.Asigna(aval.gasto, monto(gasto));
}

// A new entry takes the number of entries as its key: with 0, 1 and 2 in the map it becomes 3.
// That relies on deleted guarantors being flagged and not erased. If 0 were erased, the count
// would be 2, a key already in use.
void dlgAval::Escribir() { clave_ = devuelveALista(gMapAvales, aval, clave_, edicion_, prestamo_, "insertando aval a prestamo "); }
