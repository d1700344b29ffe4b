// The columns of the credit-bureau extract and of the loan analytic file: the grid title and the
// file heading of each, in file order.
#include "ColumnasCartera.h"

#include "Caches.h"
#include "SelectorReporte.h"
#include "Valores.h"

// The position of each entry is the contract, since no key ties a value to its column.
// dlgBuroCredito builds its grid from this list, asks for as many text formats as it has entries,
// and names a faulty cell by its index here. An entry added, removed or moved needs the same
// change in the columns rburocredito returns, and one placed before "cuentaactual" (index 50) also
// moves the account number that LineaPartida quotes.
const std::vector<ColumnaArchivo>& ColumnasBuro() {
    // Built on the first call and kept until the program ends, so callers may hold the reference,
    // as LineaPartida does for each row it checks. Some titles appear twice, once for the home and
    // once for the employer: "Colonia" is both "coloniapoblaciondo" and "coloniapoblacionem". Only
    // the heading or the position tells them apart, so never look a field up by its title.
    static const std::vector<ColumnaArchivo> columnas = {
        {L"CveOtorgante", L"claveotorgante"},
        {L"NombreOtorgante", L"nombreotorganteenc"},
        {L"IdMedio", L"identificadordemedio"},
        {L"FechaExtracción", L"fechaextraccion"},
        {L"NotaOtorgante", L"notaotorgante"},
        {L"ApPaterno", L"apellidopaterno"},
        {L"ApMaterno", L"apellidomaterno"},
        {L"ApAdicional", L"apellidoadicional"},
        {L"Nombres", L"nombres"},
        {L"FechaNac", L"fechanacimiento"},
        {L"RFC", L"rfc"},
        {L"CURP", L"curp"},
        {L"Nacionalidad", L"nacionalidad"},
        {L"Residencia", L"residencia"},
        {L"NoLicencia", L"numerolicenciaconducir"},
        {L"EdoCivil", L"estadocivil"},
        {L"Sexo", L"sexo"},
        {L"CveIFE", L"claveelectorife"},
        {L"NoDependientes", L"numerodependientes"},
        {L"FechaDef", L"fechadefuncion"},
        {L"IdDef", L"indicadordefuncion"},
        {L"TipoPersona", L"tipopersona"},
        {L"Domicilio", L"direcciondo"},
        {L"Colonia", L"coloniapoblaciondo"},
        {L"Delegación", L"delegacionmunicipiodo"},
        {L"Ciudad", L"ciudaddo"},
        {L"Estado", L"estadodo"},
        {L"CP", L"cpdo"},
        {L"FechaResid", L"fecharesidencia"},
        {L"NoTeléfono", L"numerotelefonodo"},
        {L"TipoDomicilio", L"tipodomicilio"},
        {L"TipoAsentamiento", L"tipoasentamiento"},
        {L"Empresa", L"nombreempresa"},
        {L"Dirección", L"direccionem"},
        {L"Colonia", L"coloniapoblacionem"},
        {L"Delegación", L"delegacionmunicipioem"},
        {L"Ciudad", L"ciudadem"},
        {L"Estado", L"estadoem"},
        {L"CP", L"cpem"},
        {L"NoTeléfono", L"numerotelefonoem"},
        {L"Extensón", L"extension"},
        {L"Fax", L"fax"},
        {L"Puesto", L"puesto"},
        {L"FechaContratación", L"fechacontratacion"},
        {L"CveMoneda", L"clavemoneda"},
        {L"SalarioMensual", L"salariomensual"},
        {L"FechaUltDEmpleo", L"fechaultimodiaempleo"},
        {L"FechaVerifEmpleo", L"fechaverificacionempleo"},
        {L"CveActualOt", L"claveactualotorgante"},
        {L"NombreOtdCta", L"nombreotorgantedcta"},
        {L"CtaActual", L"cuentaactual"},
        {L"TipoResp", L"tiporesponsabilidad"},
        {L"TipoCta", L"tipocuenta"},
        {L"TipoContrato", L"tipocontrato"},
        {L"CveUMonetaria", L"claveunidadmonetaria"},
        {L"ValorActivoVal", L"valoractivovaluacion"},
        {L"NoPagos", L"numeropagos"},
        {L"FrecPagos", L"frecuenciapagos"},
        {L"MontoPagar", L"montopagar"},
        {L"FechaApCta", L"fechaaperturacuenta"},
        {L"FechaUltPago", L"fechaultimopago"},
        {L"FechaUltCompra", L"fechaultimacompra"},
        {L"FechaCierreCta", L"fechacierrecuenta"},
        {L"FechaCorte", L"fechacorte"},
        {L"Garantía", L"garantia"},
        {L"CréditoMax", L"creditomaximo"},
        {L"SdoActual", L"saldoactual"},
        {L"LímiteCred", L"limitecredito"},
        {L"SdoVencido", L"saldovencido"},
        {L"NoPagosVenc", L"numeropagosvencidos"},
        {L"PagoActual", L"pagoactual"},
        {L"HistoricoPagos", L"historicopagos"},
        {L"CvePrevención", L"claveprevencion"},
        {L"TPagosReportados", L" totalpagosreportados"},
        {L"CveAntOtorgante", L"claveanteriorotorgante"},
        {L"NombreAntOtorgante", L"nombreanteriorotorgante"},
        {L"NoCtaAnt", L"numerocuentaanterior"},
        {L"TSdosAct", L"totalsaldosactuales"},
        {L"TSdosVenc", L"totalsaldosvencidos"},
        {L"TNombresReportados", L"totalelementosnombrereportados"},
        {L"TDomicilioRep", L"totalelementosdireccionreportados"},
        {L"TEmpleosRep", L"totalelementosempleoreportados"},
        {L"TCtasReportados", L"totalelementoscuentareportados"},
        {L"NombreOtorganteCC", L"nombreotorgantecc"},
        {L"DomicilioDevolución", L"domiciliodevolucion"},
    };
    return columnas;
}

// Follows the same rule of position as ColumnasBuro, here against the columns of
// ranaliticocreditos. The grid titles carry accents in places while the file headings keep to
// plain letters, as in "días" and "dias", so the two texts of an entry are edited separately.
const std::vector<ColumnaArchivo>& ColumnasAnalitico() {
    // "Fecha" stands for three columns and "Monto" for two, in the run on the last capital
    // payment, the last interest payment and the last instalment. Their headings, such as "ULT.
    // PAGO CAPITAL" and "ULT. PAGO INTERES", are what distinguish them, so their order must not
    // change on the strength of the titles.
    static const std::vector<ColumnaArchivo> columnas = {
        {L"Num. socio / cliente (1)", L"NUM. SOCIO / CLIENTE (1)"},
        {L"Nombre del socio/cliente", L"NOMBRE DEL SOCIO/CLIENTE"},
        {L"RFC", L"RFC"},
        {L"Sucursal", L"SUCURSAL"},
        {L"Tipo de acreditado (2) ", L"TIPO DE ACREDITADO (2)"},
        {L"Tipo de zona (3)", L"TIPO DE ZONA (3)"},
        {L"Num. de credito (4)", L"NUM. DE CREDITO (4)"},
        {L"Nombre comercial del producto (5)", L"NOMBRE COMERCIAL DEL PRODUCTO (5)"},
        {L"Tipo de credito (6)", L"TIPO DE CREDITO (6)"},
        {L"Clasif. Contable (7)", L"CLASIF. CONTABLE (7)"},
        {L"Tipo de cartera 8)", L"TIPO DE CARTERA 8)"},
        {L"Monto otrogado", L"MONTO OTORGADO"},
        {L"Fecha de otrogamiento", L"FECHA DE OTORGAMIENTO"},
        {L"Plazo (9)", L"PLAZO (9)"},
        {L"Fecha de vencimiento", L"FECHA DE VENCIMIENTO"},
        {L"Dias por vencer (10)", L"DIAS POR VENCER (10)"},
        {L"Forma de amortizacion o modalidad de pago (11)", L"FORMA DE AMORTIZACION O MODALIDAD DE PAGO (11)"},
        {L"Situacion del credito (12)", L"SITUACION DEL CREDITO (12)"},
        {L"Numero de reestructuras o renovaciones", L"NUMERO DE REESTRUCTURAS O RENOVACIONES"},
        {L"Num.  de pagos programados", L"NUM.  DE PAGOS PROGRAMADOS"},
        {L"Frecuencia de pago (en días)", L"FRECUENCIA DE PAGO (en dias)"},
        {L"Tipo de pago (fijo o variable)", L"TIPO DE PAGO (fijo o variable)"},
        {L"Pago minimo (13)", L"PAGO MINIMO (13)"},
        {L"Saldo exigible (14)", L"SALDO EXIGIBLE (14)"},
        {L"Fecha exigible (15)", L"FECHA EXIGIBLE (15)"},
        {L"Capital vigente (16)", L"CAPITAL VIGENTE (16)"},
        {L"Capital vencido (17)", L"CAPITAL VENCIDO (17)"},
        {L"Intereses devengados no cob. al cierre de mes (18)", L"INTERESES DEVENGADOS NO COB. AL CIERRE DE MES (18)"},
        {L"Saldo total al cierre de mes (16 + 18) ó (17+18)", L"SALDO TOTAL AL CIERRE DE MES (16 + 18) o (17+18)"},
        {L"Intereses en cuentas de ornde (19)", L"INTERESES EN CUENTAS DE ORDEN (19)"},
        {L"Intereses devengados no cobrados de cartera vigente (20)", L"INTERESES DEVENGADOS NO COBRADOS DE CARTERA VIGENTE (20)"},
        {L"Intereses vencidos (21)", L"INTERESES VENCIDOS (21)"},
        {L"Intereses del mes (22)", L"INTERESES DEL MES (22)"},
        {L"Intereses refinanciados o capitalizados (23)", L"INTERESES REFINANCIADOS O CAPITALIZADOS (23)"},
        {L"Comisiones del mes (24)", L"COMISIONES DEL MES (24)"},
        {L"Depositod de dinero en la entidad (reciprocidad)", L"DEPOSITOS DE DINERO EN LA ENTIDAD (reciprocidad)"},
        {L"Medios de pago c/liq. inmediata ", L"MEDIOS DE PAGO C/LIQ. INMEDIATA"},
        {L"Hipotecarias (valor de la garantia)", L"HIPOTECARIAS (VALOR DE LA GARANTIA)"},
        {L"Fecha de valuacion de la garantia", L"FECHA DE VALUACION DE LA GARANTIA"},
        {L"Grado de prelacion de la garantia (25)", L"GRADO DE PRELACION DE LA GARANTIA (25)"},
        {L"Otras garantias (muebles, derechos, etc.) (Valor de la Garantía)", L"OTRAS GARANTIAS (muebles, derechos, etc.) (Valor de la Garantia)"},
        {L"Porcentaje que garantiza el aval", L"PORCENTAJE QUE GARANTIZA EL AVAL"},
        {L"Ordinario/Normal (26)", L"ORDINARIA/NORMAL (26)"},
        {L"Moratoria", L"MORATORIA"},
        {L"Fecha", L"ULT. PAGO CAPITAL"},
        {L"Monto", L"MONTO ULT. PAGO CAPITAL"},
        {L"Fecha", L"ULT. PAGO INTERES"},
        {L"Monto", L"MONTO ULT. PAGO INT."},
        {L"Fecha", L"ULT. AMORTIZACION"},
        {L"Importe", L"IMPORTE ULT. AMORTIZACION"},
        {L"Vencimiento de la primera amortiz. no cubierta", L"VENCIMIENTO DE LA PRIMERA AMORTIZ. NO CUBIERTA"},
        {L"Acreditado en concurso mercantil (29)", L"ACREDITADO EN CONCURSO MERCANTIL (29)"},
        {L"Dias de mora", L"DIAS DE MORA"},
        {L"% de EPRC requerida", L"% DE EPRC REQUERIDA"},
        {L"EPRC  parte cubierta ", L"EPRC  PARTE CUBIERTA"},
        {L"EPRC  parte expuesta ", L"EPRC  PARTE EXPUESTA"},
        {L"EPRC req. total", L"EPRC REQ. TOTAL"},
        {L"EPRC Constituida", L"EPRC CONSTITUIDA"},
        {L"Acreditado relacionado (30)", L"ACREDITADO RELACIONADO (30)"},
        {L"Tipo de acreditado relacionado (31)", L"TIPO DE ACREDITADO RELACIONADO (31) "},
    };
    return columnas;
}
// Makes one column per field in the same order, so column i of the grid and of the file is field i
// of the list. The width is shared by all: the 85 bureau fields at 80 pixels take 6,800 in a grid
// 800 wide, and the 60 analytic ones at 100 take 6,000 in one 1,130 wide. An empty list gives no
// columns.
std::vector<DialogoReporte::Columna> ColumnasDeArchivo(const std::vector<ColumnaArchivo>& campos, int ancho) {
    std::vector<DialogoReporte::Columna> columnas;
    // Texto throughout, even for dates and amounts, because the values go out as the server wrote
    // them. The 0 sits where other reports give the printed width; both reports using these
    // columns pass -1 as their PDF command.
    for (const ColumnaArchivo& c : campos)
        columnas.push_back({c.titulo, ancho, Formato::Texto, c.archivo, 0, Alineacion::Izquierda, true, false});
    return columnas;
}

// The list is a copy of the cache at the time of the call. dlgPrestamosGrid asks for it once, in
// its constructor, so a product cached later appears only in a dialog opened afterwards.
wxArrayString EntradasProductosPrestamo() {
    wxArrayString e;
    // Added before the loop, so the choice of all products comes first and is there even when the
    // cache is empty.
    e.Add(kTodos);
    // The code leads the text because the selection is read back from it: dlgPrestamosGrid::Leer
    // passes the chosen entry through SerieElegida and sends the result as the product. Changing
    // this layout affects that step too.
    for (const auto& [clave, p] : gMapProductoa) e.Add(fromLatin1(clave + " " + p.descripcion));
    return e;
}

// Only the descriptions survive, not the ids, so the place in the list is what links an entry to
// its classification. Equal descriptions give separate entries, and unlike the product list there
// is no entry for all.
wxArrayString EntradasClasificacionesCredito() {
    wxArrayString e;
    for (const auto& [id, c] : gMapClasificacionesCredito) e.Add(fromLatin1(c.descripcion));
    return e;
}

// Keeps the order of the cache and skips nothing. That matters to dlgPrestamosGrid::Leer, which
// sends the server the number posicionElegida gives for the selection rather than this text:
// sorting or filtering here would change which status a choice stands for.
wxArrayString EntradasEstatusPrestamo() {
    wxArrayString e;
    for (const auto& [id, s] : gMapEstatusPrestamo) e.Add(fromLatin1(s.descripcion));
    return e;
}

// Works in place and moves every existing cell one position to the right, so code that indexes the
// row afterwards must count the new first cell. Call it once per fill, since a second call would
// add another number column, and only with the summary row already last, or the last loan goes
// without its number.
void NumeraFilas(ReportRowArray& filas) {
    // With two loans and a summary, i = 0 and 1 give "1" and "2", and i = 2 fails 3 < 3 and gets
    // an empty cell, which keeps the summary aligned with the columns. A single row counts as the
    // summary, and no rows means no work.
    for (size_t i = 0; i < filas.size(); ++i)
        filas[i].insert(filas[i].begin(), i + 1 < filas.size() ? TextoReporte(wxString::Format("%zu", i + 1)) : TextoReporte());
}
