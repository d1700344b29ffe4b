// The menu commands of every business area that is built, each given its dialog. Part of the
// executable only: the areas' libraries sit above the application's library.
#include "Comandos.h"

#include "TopFrame.h"
#include "dlgAlerta.h"
#include "dlgAltasBajasGrid.h"
#include "dlgAsignaCartera.h"
#include "dlgConsultaSaldos.h"
#include "dlgAnalisisAlertas.h"
#include "dlgClientePLDGrid.h"
#include "dlgMonitoreoOperaciones.h"
#include "dlgParametrosPrevencion.h"
#include "dlgPersonasExpuestas.h"
#include "dlgROPI.h"
#include "dlgROPR.h"
#include "dlgRRiesgoComun.h"
#include "dlgApertura.h"
#include "dlgAutorizacion.h"
#include "dlgCaja.h"
#include "dlgCorteCaja.h"
#include "dlgEstadisticoGrid.h"
#include "dlgEstadoCuenta.h"
#include "dlgFoliosGrid.h"
#include "dlgRAnaliticoMovs.h"
#include "dlgRAutorizaciones.h"
#include "dlgTabulacionGrid.h"
#include "dlgCambioPassword.h"
#include "dlgCatalogoGrid.h"
#include "dlgClienteGrid.h"
#include "dlgConexionesActivasGrid.h"
#include "dlgEjercicio.h"
#include "dlgEmpresasGrid.h"
#include "dlgGColonias.h"
#include "dlgGMunicipios.h"
#include "dlgGrupoGrid.h"
#include "dlgInhabilesGrid.h"
#include "dlgLogAccesoGrid.h"
#include "dlgPrestamoGrid.h"
#include "dlgProductoaGrid.h"
#include "dlgParteSocialGrid.h"
#include "dlgPeriodo.h"
#include "dlgPolizas.h"
#include "dlgBalanceGeneralGrid.h"
#include "dlgBalanceGralxEjercicioGrid.h"
#include "dlgBalanceGralxSucursalGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgEdoResultadosEj.h"
#include "dlgEdoResultadosSuc.h"
#include "dlgREstadoEntidad.h"
#include "dlgRValidacionCifras.h"
#include "dlgRAnexosdelCatalogo.h"
#include "dlgReporteAuxiliarMov.h"
#include "dlgReporteCatalogo.h"
#include "dlgReporteDiario.h"
#include "dlgRLibrodeMayor.h"
#include "dlgEdoResultadosGrid.h"
#include "dlgOrigenAplicacion.h"
#include "dlgRazonesFinancieras.h"
#include "dlgSaldoCtasGrid.h"
#include "dlgProcesaInv.h"
#include "dlgProductopGrid.h"
#include "dlgRActUsuario.h"
#include "dlgRInversiones.h"
#include "dlgRSaldosInversiones.h"
#include "dlgBuroCredito.h"
#include "dlgCarteraVencidaGrid.h"
#include "dlgCobranzaEsperada.h"
#include "dlgGestionGrid.h"
#include "dlgTablonGrid.h"
#include "dlgPrestamosGrid.h"
#include "dlgRAnaliticoCreditos.h"
#include "dlgRecuperacionFecha.h"
#include "dlgSaldosPrestamosGrid.h"
#include "dlgSaldosClientesGrid.h"
#include "dlgSimuladorProductosGrid.h"
#include "dlgSucursalGrid.h"
#include "dlgTraspasaSaldos.h"
#include "dlgUsuarioGrid.h"
#include "dlgChequerasGrid.h"
#include "dlgConciliacion.h"
#include "dlgGMoviBanco.h"
#include "dlgRMovsTesoreria.h"

namespace {

// The type exists for its constructor's side effect. The single object, registro, has namespace
// scope, so the registration runs during static initialisation, before the application object
// takes control. No window may be opened and no query run at that point; the lines below just hand
// over functions to be called later. C++ leaves the order of globals in different source files
// open, so whatever RegistrarDialogo stores into must be usable at the first call. No other file
// can name registro, so inside a static library the linker could drop it together with the whole
// menu.
struct RegistroDialogos {
    // Each id from 2 to 80 is registered exactly once, except 48 and 68, which do not appear. Give
    // a new command an id that is not used below, because nothing in this constructor checks for a
    // repeat.
    RegistroDialogos() {
        // Each area adds its commands here: RegistrarDialogo(<command id>, AbrirModal<dlgX>);
        // Administration.
        RegistrarDialogo(2, AbrirModal<dlgSucursalGrid>);
        RegistrarDialogo(3, AbrirModal<dlgUsuarioGrid>);
        // The user list's "Log Accesos": the access log of the chosen user.
        gAbrirLogAccesos = [](wxWindow* padre, const wxString& serie) {
            // The user list calls through this variable instead of naming the dialog, so its code
            // needs no dependency on dlgLogAccesoGrid. The dialog lives on the stack: ShowModal
            // holds the call until the window closes, and the dialog is destroyed on return.
            dlgLogAccesoGrid dlg(padre, serie);
            dlg.ShowModal();
        };
        RegistrarDialogo(4, AbrirModal<dlgConexionesActivasGrid>);
        RegistrarDialogo(5, AbrirModal<dlgInhabilesGrid>);
        RegistrarDialogo(6, AbrirModal<dlgGColonias>);
        RegistrarDialogo(7, AbrirModal<dlgGMunicipios>);
        RegistrarDialogo(8, AbrirModal<dlgRActUsuario>);
        RegistrarDialogo(9, AbrirModal<dlgCambioPassword>);
        // Promotion.
        RegistrarDialogo(10, AbrirModal<dlgClienteGrid>);
        RegistrarDialogo(11, AbrirModal<dlgGrupoGrid>);
        // The number ties a dialog to its command, not its place in this list: 15 stands between
        // 11 and 12 because the lines are grouped by business area.
        RegistrarDialogo(15, AbrirModal<dlgAltasBajasGrid>);
        RegistrarDialogo(12, AbrirModal<dlgEmpresasGrid>);
        RegistrarDialogo(13, AbrirModal<dlgSimuladorProductosGrid>);
        // Savings.
        RegistrarDialogo(14, AbrirModal<dlgApertura>);
        // One letter separates dlgProductopGrid, command 16, from dlgProductoaGrid, command 32
        // under loans. Both are valid arguments for AbrirModal, so the compiler would accept a
        // swap without a word.
        RegistrarDialogo(16, AbrirModal<dlgProductopGrid>);
        RegistrarDialogo(23, AbrirModal<dlgParteSocialGrid>);
        RegistrarDialogo(24, AbrirModal<dlgSaldosClientesGrid>);
        RegistrarDialogo(62, AbrirModal<dlgProcesaInv>);
        RegistrarDialogo(63, AbrirModal<dlgRSaldosInversiones>);
        RegistrarDialogo(64, AbrirModal<dlgRInversiones>);
        // Loans.
        RegistrarDialogo(32, AbrirModal<dlgProductoaGrid>);
        // Loan portfolio reports.
        RegistrarDialogo(35, AbrirModal<dlgSaldosPrestamosGrid>);
        // dlgPrestamosGrid, command 36, is not dlgPrestamoGrid, command 33 a few lines below. The
        // two names differ by a single s, and either would compile in the other's place.
        RegistrarDialogo(36, AbrirModal<dlgPrestamosGrid>);
        RegistrarDialogo(37, AbrirModal<dlgBuroCredito>);
        RegistrarDialogo(61, AbrirModal<dlgRAnaliticoCreditos>);
        RegistrarDialogo(69, AbrirModal<dlgRecuperacionFecha>);
        RegistrarDialogo(33, AbrirModal<dlgPrestamoGrid>);
        // Collections.
        RegistrarDialogo(66, AbrirModal<dlgGestionGrid>);
        RegistrarDialogo(67, AbrirModal<dlgTablonGrid>);
        RegistrarDialogo(70, AbrirModal<dlgCobranzaEsperada>);
        RegistrarDialogo(71, AbrirModal<dlgCarteraVencidaGrid>);
        // Cash desk: the teller's window; the authorisation dialog always makes a new one.
        RegistrarDialogo(17, AbrirModal<dlgCaja>);
        // The cash count and the cash-desk reports.
        RegistrarDialogo(18, AbrirModal<dlgCorteCaja>);
        RegistrarDialogo(20, AbrirModal<dlgTabulacionGrid>);
        RegistrarDialogo(21, AbrirModal<dlgEstadisticoGrid>);
        RegistrarDialogo(22, AbrirModal<dlgFoliosGrid>);
        RegistrarDialogo(25, AbrirModal<dlgEstadoCuenta>);
        RegistrarDialogo(26, AbrirModal<dlgRAnaliticoMovs>);
        RegistrarDialogo(27, AbrirModal<dlgRAutorizaciones>);
        // AbrirModal<T> names just the dialog's type and leaves no room for a further constructor
        // argument. This dialog takes a second one, the -1, so the command gets its own function
        // with the same shape: it receives the parent window and returns after the modal dialog
        // has closed.
        RegistrarDialogo(19, [](wxWindow* padre) {
            dlgAutorizacion dlg(padre, -1);
            dlg.ShowModal();
        });
        // Money-laundering prevention.
        RegistrarDialogo(72, AbrirModal<dlgParametrosPrevencion>);
        // Opening this command queries the server at once, since the dialog's constructor ends by
        // filling its list. dlgAnalisisAlertas, on the next line, builds an empty window and waits
        // for the refresh.
        RegistrarDialogo(73, AbrirModal<dlgClientePLDGrid>);
        RegistrarDialogo(74, AbrirModal<dlgAnalisisAlertas>);
        RegistrarDialogo(75, AbrirModal<dlgPersonasExpuestas>);
        RegistrarDialogo(76, AbrirModal<dlgMonitoreoOperaciones>);
        RegistrarDialogo(77, AbrirModal<dlgRRiesgoComun>);
        RegistrarDialogo(78, AbrirModal<dlgROPR>);
        RegistrarDialogo(79, AbrirModal<dlgROPI>);
        // dlgROPP is declared beside dlgROPI in ReporteOperaciones.h, which is why no include
        // above carries its name.
        RegistrarDialogo(80, AbrirModal<dlgROPP>);
        // General ledger.
        RegistrarDialogo(38, AbrirModal<dlgCatalogoGrid>);
        RegistrarDialogo(39, AbrirModal<dlgPolizas>);
        RegistrarDialogo(40, AbrirModal<dlgPeriodo>);
        RegistrarDialogo(41, AbrirModal<dlgEjercicio>);
        RegistrarDialogo(42, AbrirModal<dlgTraspasaSaldos>);
        // Financial statements.
        RegistrarDialogo(44, AbrirModal<dlgBalanzaGrid>);
        RegistrarDialogo(45, AbrirModal<dlgBalanceGeneralGrid>);
        RegistrarDialogo(50, AbrirModal<dlgBalanceGralxEjercicioGrid>);
        RegistrarDialogo(51, AbrirModal<dlgBalanceGralxSucursalGrid>);
        RegistrarDialogo(55, AbrirModal<dlgReporteAuxiliarMov>);
        RegistrarDialogo(57, AbrirModal<dlgRAnexosdelCatalogo>);
        RegistrarDialogo(54, AbrirModal<dlgReporteCatalogo>);
        RegistrarDialogo(56, AbrirModal<dlgReporteDiario>);
        RegistrarDialogo(58, AbrirModal<dlgRLibrodeMayor>);
        RegistrarDialogo(46, AbrirModal<dlgEdoResultadosGrid>);
        RegistrarDialogo(47, AbrirModal<dlgOrigenAplicacion>);
        RegistrarDialogo(49, AbrirModal<dlgRazonesFinancieras>);
        RegistrarDialogo(59, AbrirModal<dlgSaldoCtasGrid>);
        RegistrarDialogo(43, AbrirModal<dlgREstadoEntidad>);
        // Commands 52 and 53 repeat the pattern of 50 and 51: the Ejercicio form comes first, then
        // the Sucursal one.
        RegistrarDialogo(52, AbrirModal<dlgEdoResultadosEj>);
        RegistrarDialogo(53, AbrirModal<dlgEdoResultadosSuc>);
        RegistrarDialogo(60, AbrirModal<dlgRValidacionCifras>);
        // Loan servicing and collections; the main window's clock opens the collection alert.
        RegistrarDialogo(65, AbrirModal<dlgConsultaSaldos>);
        // The ids of the loan commands are spread over three groups: 32 under loans, 33 and 35 to
        // 37 under the portfolio reports, and 34 here. Search for the number, not the area, before
        // taking an id as free.
        RegistrarDialogo(34, AbrirModal<dlgAsignaCartera>);
        // This is a hook without a command id, so no menu entry leads to it through this table.
        // The function is stored, not called; being set during static initialisation, it is in
        // place before the main window and its clock exist.
        gAbrirAlerta = AbrirAlerta;
        // Treasury.
        RegistrarDialogo(28, AbrirModal<dlgChequerasGrid>);
        RegistrarDialogo(29, AbrirModal<dlgGMoviBanco>);
        RegistrarDialogo(30, AbrirModal<dlgConciliacion>);
        RegistrarDialogo(31, AbrirModal<dlgRMovsTesoreria>);
    }
} registro;

}  // namespace
