#include "dlgSucursal.h"

#include <wx/notebook.h>
#include <wx/panel.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

namespace {

// A page of the notebook: a frame of label and field that begins with an empty row.
MarcoCampos pagina(wxNotebook* libro, const wxString& titulo) {
    auto* panel = new wxPanel(libro);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    libro->AddPage(panel, titulo);
    MarcoCampos marco(panel, sizer);
    marco.filaVacia();
    return marco;
}

wxTextCtrl* numero(MarcoCampos& marco, const wxString& etiqueta, int ceros, int maximo) {
    return marco.texto(etiqueta, kIdTextoAdmin, ceros, maximo, wxTE_RIGHT);
}

wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }

}  // namespace

dlgSucursal::dlgSucursal(wxWindow* parent, int posicion)
    : wxDialog(parent, wxID_ANY, "Sucursal", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    auto* libro = new wxNotebook(this, wxID_ANY);
    sizer->Add(libro, 1, wxEXPAND | wxALL, 5);

    MarcoCampos generales = pagina(libro, "Generales");
    nombre = generales.texto("Nombre:", kIdTextoAdmin, 51, 50);
    razonSocial = generales.texto(L"Razón Social:", kIdTextoAdmin, 41, static_cast<int>(Sucursal::kRazonSocial), wxTE_MULTILINE);
    rfc = generales.texto("RFC:", kIdTextoAdmin, 21, 20);
    gerente = generales.texto("Gerente:", kIdTextoAdmin, 41, 80, wxTE_MULTILINE);
    contador = generales.texto("Contador:", kIdTextoAdmin, 41, 80, wxTE_MULTILINE);
    generales.filaVacia();
    calle = generales.texto("Calle:", kIdTextoAdmin, 41, 80, wxTE_MULTILINE);
    noExterior = generales.texto("No. Ext.:", kIdTextoAdmin, 11, 10);
    noInterior = generales.texto("No. Int.:", kIdTextoAdmin, 11, 10);
    colonia = generales.selector("Colonia:", kIdColonia, 400, true);
    colonia->Append(wxString());
    municipio = generales.selector("Municipio:", kIdMunicipio, 400);
    municipio->Append(wxString());
    estado = generales.selector("Estado:", kIdEstado, 300);
    llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });
    cp = generales.texto("C.P.:", kIdCodigoPostal, 11, 10);
    campoCalculado(cp);
    region = generales.selector(L"Región:", kIdRegion, 200);
    llenaSelector(region, gMapRegiones, [](const Region& r) { return fromLatin1(r.descripcion); });
    generales.filaVacia();

    MarcoCampos parametros = pagina(libro, L"Parámetros");
    homoclave = parametros.texto("Homoclave:", kIdTextoAdmin, 5, 4);
    host = parametros.texto("Host:", kIdTextoAdmin, 51, 50);
    baseDatos = parametros.texto("DB:", kIdTextoAdmin, 51, 50);
    esquema = parametros.texto("Esquema:", kIdTextoAdmin, 21, 50);
    parametros.filaVacia();
    nivelOperaciones = numero(parametros, "Nivel de operaciones:", 3, 1);
    nivelPrudencial = numero(parametros, "Nivel Prudencial:", 3, 1);
    parametros.filaVacia();
    tasaIVA = numero(parametros, "Tasa IVA %:", 11, 10);
    tasaISR = numero(parametros, "Tasa ISR %:", 11, 10);
    exentoISR = numero(parametros, "Parte exenta ISR $:", 21, 20);
    tasaIDE = numero(parametros, "Tasa IDE %:", 11, 10);
    exentoIDE = numero(parametros, "Parte exenta IDE $:", 21, 20);
    parteSocial = numero(parametros, "Monto Parte Social:", 21, 20);
    leyendaRecibo = parametros.texto("Leyenda Recibo:", kIdTextoAdmin, 51, 201, wxTE_MULTILINE);
    retiroMaximo = numero(parametros, "Retiro Maximo:", 21, 20);

    Bind(wxEVT_TOOL, &dlgSucursal::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgSucursal::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgSucursal::OnColonia, this, kIdColonia);
    Bind(wxEVT_COMBOBOX, &dlgSucursal::OnMunicipio, this, kIdMunicipio);
    Bind(wxEVT_COMBOBOX, &dlgSucursal::OnEstado, this, kIdEstado);
    Bind(wxEVT_COMBOBOX, &dlgSucursal::OnRegion, this, kIdRegion);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    nombre->SetFocus();

    CargaForma(posicion);
}

dlgSucursal::~dlgSucursal() = default;

void dlgSucursal::CargaForma(int posicion) {
    if (posicion == -1) {
        sucursal.Clear();
        sucursal.isNew = true;
        return;
    }
    auto it = enPosicion(gMapSucursales, posicion);
    if (it == gMapSucursales.end()) return;   // a row past the cache: an empty form
    sucursal = it->second;
    escribeTraza("Sucursal " + sucursal.nombre);

    nombre->ChangeValue(fromLatin1(sucursal.nombre));
    host->ChangeValue(fromLatin1(sucursal.host));
    baseDatos->ChangeValue(fromLatin1(sucursal.baseDatos));
    esquema->ChangeValue(fromLatin1(sucursal.esquema));
    calle->ChangeValue(fromLatin1(sucursal.calle));
    noInterior->ChangeValue(fromLatin1(sucursal.noInterior));
    noExterior->ChangeValue(fromLatin1(sucursal.noExterior));

    // A state, municipality or colonia that is no longer in its catalogue leaves its selector
    // (and those below it) empty.
    auto e = gMapEstados.find(sucursal.estado);
    if (e != gMapEstados.end()) {
        estado->SetSelection(posicionDe(gMapEstados, sucursal.estado));
        loadMunicipios(e->first);
        llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
        auto m = gMapMunicipios.find(sucursal.municipio);
        if (m != gMapMunicipios.end()) {
            municipio->SetSelection(posicionDe(gMapMunicipios, sucursal.municipio));
            loadColonias(m->first);
            llenaSelector(colonia, gMapColoniasPorNombre, [](const Colonia& c) { return fromLatin1(c.nombre); });
            auto c = gMapColonias.find(sucursal.colonia);
            if (c != gMapColonias.end()) muestraEnSelector(colonia, fromLatin1(c->second.nombre));
        }
    }
    auto r = gMapRegiones.find(sucursal.region);
    if (r != gMapRegiones.end()) region->SetSelection(posicionDe(gMapRegiones, sucursal.region));

    cp->ChangeValue(wxString::Format("%li", sucursal.cp));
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

void dlgSucursal::OnEstado(wxCommandEvent& event) {
    const int i = event.GetSelection();
    escribeTraza("", i);
    auto e = enPosicion(gMapEstados, i);
    if (e == gMapEstados.end()) return;
    escribeTraza("Estado ", e->first);
    sucursal.modified |= cambiaValor(sucursal.estado, e->first);
    loadMunicipios(e->first);
    vaciaSelector(colonia);
    llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
    sucursal.modified = true;
}

void dlgSucursal::OnMunicipio(wxCommandEvent& event) {
    const int i = event.GetSelection();
    escribeTraza("", i);
    // The empty entry the list starts with names no municipality.
    if (municipio->GetString(i).empty()) return;
    auto m = enPosicion(gMapMunicipios, i);
    if (m == gMapMunicipios.end()) return;
    escribeTraza("Municipio ", m->first);
    sucursal.modified |= cambiaValor(sucursal.municipio, m->first);
    loadColonias(m->first);
    llenaSelector(colonia, gMapColonias, [](const Colonia& c) { return fromLatin1(c.nombre); });
    sucursal.modified = true;
}

void dlgSucursal::OnColonia(wxCommandEvent& event) {
    escribeTraza("", event.GetSelection());
    auto c = gMapColoniasPorNombre.find(colonia->GetValue());
    if (c == gMapColoniasPorNombre.end()) return;
    escribeTraza("Colonia ", c->second.id);
    sucursal.modified |= cambiaValor(sucursal.colonia, c->second.id);
    cp->ChangeValue(wxString::Format("%i", c->second.cp));
    escribeTraza("C.P. ", c->second.cp);
    sucursal.modified |= cambiaValor(sucursal.cp, static_cast<long>(c->second.cp));
    sucursal.modified = true;
}

void dlgSucursal::OnRegion(wxCommandEvent& event) {
    const int i = event.GetSelection();
    escribeTraza("", i);
    auto r = enPosicion(gMapRegiones, i);
    if (r == gMapRegiones.end()) return;
    escribeTraza("Region ", r->first);
    sucursal.modified |= cambiaValor(sucursal.region, r->first);
}

void dlgSucursal::OnGuardar(wxCommandEvent&) {
    escribeTraza("", gNumSucursales);
    try {
        sucursal.SetNombre(textoMayusculas(nombre));
        sucursal.SetHost(textoMayusculas(host));
        sucursal.SetBaseDatos(textoMayusculas(baseDatos));
        sucursal.SetEsquema(textoMayusculas(esquema));
        sucursal.SetCalle(textoMayusculas(calle));
        sucursal.SetNoExterior(textoMayusculas(noExterior));
        sucursal.SetNoInterior(textoMayusculas(noInterior));
        sucursal.SetRazonSocial(textoMayusculas(razonSocial));
        sucursal.SetRfc(textoMayusculas(rfc));
        sucursal.SetGerente(textoMayusculas(gerente));
        sucursal.SetContador(textoMayusculas(contador));
        sucursal.SetHomoclave(textoMayusculas(homoclave));
        sucursal.modified |= cambiaValor(sucursal.nivelOperaciones, static_cast<int>(enteroDe(nivelOperaciones->GetValue())));
        sucursal.modified |= cambiaValor(sucursal.nivelPrudencial, static_cast<int>(enteroDe(nivelPrudencial->GetValue())));
        auto monto = [](const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); };
        sucursal.modified |= cambiaValor(sucursal.tasaISR, monto(tasaISR));
        sucursal.modified |= cambiaValor(sucursal.tasaIVA, monto(tasaIVA));
        sucursal.modified |= cambiaValor(sucursal.tasaIDE, monto(tasaIDE));
        sucursal.modified |= cambiaValor(sucursal.exentoISR, monto(exentoISR));
        sucursal.modified |= cambiaValor(sucursal.exentoIDE, monto(exentoIDE));
        sucursal.modified |= cambiaValor(sucursal.parteSocial, monto(parteSocial));
        sucursal.SetLeyendaRecibo(textoMayusculas(leyendaRecibo));
        sucursal.modified |= cambiaValor(sucursal.retiroMaximo, monto(retiroMaximo));

        if (!sucursal.modified) return;
        sucursal.Validate();
        if (!preguntaSi(this, "Registrar ?")) return;
        if (sucursal.isNew) {
            sucursal.AddNew();
            gMapSucursales[sucursal.id] = sucursal;
            ++gNumSucursales;
        } else {
            sucursal.Update();
            gMapSucursales.erase(sucursal.id);
            gMapSucursales.emplace(sucursal.id, sucursal);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgSucursal::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaSucursales); }
