/*
 * Shows one branch on two notebook pages and carries its data between the Sucursal record and the
 * controls. The constructor builds the fields first, then finds the record by its position in the
 * cache and lets ModeloAControles show it. The region goes into the record as soon as it is
 * chosen, while the text and number fields wait for ControlesAModelo. Changes gather in
 * sucursal.modified, which HayCambios reads, and Escribir hands the record, the cache and its
 * count to escribeRegistro.
 */
#include "dlgSucursal.h"

#include <tuple>

#include <wx/notebook.h>
#include <wx/panel.h>

#include "Ayuda.h"
#include "Caches.h"

namespace {

// A page of the notebook: a frame of label and field that begins with an empty row.
MarcoCampos pagina(wxNotebook* libro, const wxString& titulo) {
    // The panel is a child of the notebook and the sizer belongs to the panel, so wxWidgets
    // destroys both with the dialog. The frame returned only adds fields to them.
    auto* panel = new wxPanel(libro);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    libro->AddPage(panel, titulo);
    MarcoCampos marco(panel, sizer);
    marco.filaVacia();
    return marco;
}

// Amounts are shown through formatMoney and read back by monto through parseMoney; a change of
// format has to keep the two in step.
wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }

double monto(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }

}  // namespace

dlgSucursal::dlgSucursal(wxWindow* parent, int posicion)
    : DialogoEditor(parent, {"Sucursal", kIdGuardar, kIdAyuda, kAyudaSucursales}) {
    auto* libro = new wxNotebook(this, wxID_ANY);
    cuerpo()->Add(libro, 1, wxEXPAND | wxALL, 5);

    MarcoCampos generales = pagina(libro, "Generales");
    // The two numbers are the width of the field and the most characters it takes. They are
    // independent: the schema field further down is 21 wide and takes 50.
    nombre = generales.texto("Nombre:", kIdTexto, 51, 50);
    razonSocial = generales.texto(L"Razón Social:", kIdTexto, 41, static_cast<int>(Sucursal::kRazonSocial), wxTE_MULTILINE);
    rfc = generales.texto("RFC:", kIdTexto, 21, 20);
    gerente = generales.texto("Gerente:", kIdTexto, 41, 80, wxTE_MULTILINE);
    contador = generales.texto("Contador:", kIdTexto, 41, 80, wxTE_MULTILINE);
    generales.filaVacia();
    calle = generales.texto("Calle:", kIdTexto, 41, 80, wxTE_MULTILINE);
    noExterior = generales.texto("No. Ext.:", kIdTexto, 11, 10);
    noInterior = generales.texto("No. Int.:", kIdTexto, 11, 10);
    // The cascade gets its tie to the record through domicilioDe(sucursal). ControlesAModelo reads
    // none of the four address fields it builds: neighbourhood, municipality, state and postal
    // code.
    construyeDomicilio(this, generales, {kIdColonia, kIdMunicipio, kIdEstado, kIdCodigoPostal}, true, domicilioDe(sucursal));
    region = generales.selector(L"Región:", kIdRegion, 200);
    // The selector is filled in the order of gMapRegiones. OnRegion and ModeloAControles both rely
    // on that order to go between a row and a region's key.
    llenaSelector(region, gMapRegiones, [](const Region& r) { return fromLatin1(r.descripcion); });
    generales.filaVacia();

    MarcoCampos parametros = pagina(libro, L"Parámetros");
    homoclave = parametros.texto("Homoclave:", kIdTexto, 5, 4);
    host = parametros.texto("Host:", kIdTexto, 51, 50);
    baseDatos = parametros.texto("DB:", kIdTexto, 51, 50);
    esquema = parametros.texto("Esquema:", kIdTexto, 21, 50);
    parametros.filaVacia();
    nivelOperaciones = parametros.numero("Nivel de operaciones:", kIdTexto, 3, 1, Numero::Entero);
    nivelPrudencial = parametros.numero("Nivel Prudencial:", kIdTexto, 3, 1, Numero::Entero);
    parametros.filaVacia();
    tasaIVA = parametros.numero("Tasa IVA %:", kIdTexto, 11, 10, Numero::Importe);
    tasaISR = parametros.numero("Tasa ISR %:", kIdTexto, 11, 10, Numero::Importe);
    exentoISR = parametros.numero("Parte exenta ISR $:", kIdTexto, 21, 20, Numero::Importe);
    tasaIDE = parametros.numero("Tasa IDE %:", kIdTexto, 11, 10, Numero::Importe);
    exentoIDE = parametros.numero("Parte exenta IDE $:", kIdTexto, 21, 20, Numero::Importe);
    parteSocial = parametros.numero("Monto Parte Social:", kIdTexto, 21, 20, Numero::Importe);
    leyendaRecibo = parametros.texto("Leyenda Recibo:", kIdTexto, 51, 201, wxTE_MULTILINE);
    retiroMaximo = parametros.numero("Retiro Maximo:", kIdTexto, 21, 20, Numero::Importe);

    Bind(wxEVT_COMBOBOX, &dlgSucursal::OnRegion, this, kIdRegion);
    termina(nombre);

    // All the controls exist by now, which ModeloAControles needs. isNew is set after Clear, so
    // the record ends as new whatever Clear leaves in it.
    if (posicion == -1) {
        sucursal.Clear();
        sucursal.isNew = true;
        return;
    }
    // The list sends a row number, not a branch id: with branches 2, 5 and 9 in the cache,
    // position 1 is branch 5.
    auto it = enPosicion(gMapSucursales, posicion);
    if (it == gMapSucursales.end()) return;   // a row past the cache: an empty form
    sucursal = it->second;
    Trazar("Sucursal " + sucursal.nombre);
    ModeloAControles();
}

dlgSucursal::~dlgSucursal() = default;

// Fields are filled with ChangeValue, which sends no text event, so showing a record does not look
// like typing.
void dlgSucursal::ModeloAControles() {
    nombre->ChangeValue(fromLatin1(sucursal.nombre));
    host->ChangeValue(fromLatin1(sucursal.host));
    baseDatos->ChangeValue(fromLatin1(sucursal.baseDatos));
    esquema->ChangeValue(fromLatin1(sucursal.esquema));
    calle->ChangeValue(fromLatin1(sucursal.calle));
    noInterior->ChangeValue(fromLatin1(sucursal.noInterior));
    noExterior->ChangeValue(fromLatin1(sucursal.noExterior));
    muestraDomicilio(sucursal.estado, sucursal.municipio, sucursal.colonia, sucursal.cp);
    auto r = gMapRegiones.find(sucursal.region);
    // A region absent from the cache leaves the selector blank, but the record keeps its number,
    // since only OnRegion changes it.
    if (r != gMapRegiones.end()) region->SetSelection(posicionDe(gMapRegiones, sucursal.region));
    razonSocial->ChangeValue(fromLatin1(sucursal.razonSocial));
    rfc->ChangeValue(fromLatin1(sucursal.rfc));
    gerente->ChangeValue(fromLatin1(sucursal.gerente));
    contador->ChangeValue(fromLatin1(sucursal.contador));
    homoclave->ChangeValue(fromLatin1(sucursal.homoclave));
    nivelOperaciones->ChangeValue(wxString::Format("%i", sucursal.nivelOperaciones));
    nivelPrudencial->ChangeValue(wxString::Format("%i", sucursal.nivelPrudencial));
    tasaISR->ChangeValue(dinero(sucursal.tasaISR));
    tasaIVA->ChangeValue(dinero(sucursal.tasaIVA));
    tasaIDE->ChangeValue(dinero(sucursal.tasaIDE));
    exentoISR->ChangeValue(dinero(sucursal.exentoISR));
    exentoIDE->ChangeValue(dinero(sucursal.exentoIDE));
    parteSocial->ChangeValue(dinero(sucursal.parteSocial));
    leyendaRecibo->ChangeValue(fromLatin1(sucursal.leyendaRecibo));
    retiroMaximo->ChangeValue(dinero(sucursal.retiroMaximo));
}

void dlgSucursal::OnRegion(wxCommandEvent& event) {
    const int i = event.GetSelection();
    Trazar("", i);
    // Turns the selected row into a key by counting through the map: with regions 3, 7 and 9, row
    // 1 gives region 7.
    auto r = enPosicion(gMapRegiones, i);
    if (r == gMapRegiones.end()) return;
    Trazar("Region ", r->first);
    // The mark is added with |=, so choosing the same region again cannot erase a change noted
    // earlier.
    sucursal.modified |= cambiaValor(sucursal.region, r->first);
}

// Copies the fields into the record before it is validated and written. The region is left out
// because OnRegion has already stored it. A new field needs its line here and in ModeloAControles,
// or it is shown without being saved, or saved without being shown.
void dlgSucursal::ControlesAModelo() {
    Trazar("", gNumSucursales);
    // Names, addresses and the RFC take their capitals whole (Ñ and accents too), as the client
    // files do; the connection's host, database and schema and the homoclave are keys of a to z,
    // capitalised as the login capitalises the branch it looks up.
    for (const auto& [campo, poner, entera] :
         {std::tuple{nombre, &Sucursal::SetNombre, true}, std::tuple{host, &Sucursal::SetHost, false},
          std::tuple{baseDatos, &Sucursal::SetBaseDatos, false}, std::tuple{esquema, &Sucursal::SetEsquema, false},
          std::tuple{calle, &Sucursal::SetCalle, true}, std::tuple{noExterior, &Sucursal::SetNoExterior, true},
          std::tuple{noInterior, &Sucursal::SetNoInterior, true}, std::tuple{razonSocial, &Sucursal::SetRazonSocial, true},
          std::tuple{rfc, &Sucursal::SetRfc, true}, std::tuple{gerente, &Sucursal::SetGerente, true},
          std::tuple{contador, &Sucursal::SetContador, true}, std::tuple{homoclave, &Sucursal::SetHomoclave, false}})
        (sucursal.*poner)(entera ? textoMayusculasLatin1(campo) : textoMayusculas(campo));
    // Each number is compared with the stored one, so a save without edits to it adds no change.
    sucursal.modified |= cambiaValor(sucursal.nivelOperaciones, static_cast<int>(enteroDe(nivelOperaciones->GetValue())));
    sucursal.modified |= cambiaValor(sucursal.nivelPrudencial, static_cast<int>(enteroDe(nivelPrudencial->GetValue())));
    // Pairs each amount field with its member, so the same compare and mark serves them all. The
    // order of the pairs does not matter, but a field paired with the wrong member would store its
    // amount under another parameter.
    for (const auto& [campo, miembro] :
         {std::pair{tasaISR, &Sucursal::tasaISR}, std::pair{tasaIVA, &Sucursal::tasaIVA}, std::pair{tasaIDE, &Sucursal::tasaIDE},
          std::pair{exentoISR, &Sucursal::exentoISR}, std::pair{exentoIDE, &Sucursal::exentoIDE},
          std::pair{parteSocial, &Sucursal::parteSocial}})
        sucursal.modified |= cambiaValor(sucursal.*miembro, monto(campo));
    // The receipt text takes whole capitals like the names, accents included.
    sucursal.SetLeyendaRecibo(textoMayusculasLatin1(leyendaRecibo));
    sucursal.modified |= cambiaValor(sucursal.retiroMaximo, monto(retiroMaximo));
}

void dlgSucursal::Escribir() { escribeRegistro(sucursal, gMapSucursales, gNumSucursales); }
