// The permission-checked commands and their module numbers. The dialogs live in the business
// areas above this library: the executable registers each built one (RegistroDialogos.cpp), and an
// entry left without its opener answers "Opción no habilitada".
#include "Comandos.h"

#include <algorithm>

namespace {
std::vector<Comando>& tablaComandos() {
    static std::vector<Comando> tabla = {
        // &Inicio
        {2, 101, nullptr},    // dlgSucursalGrid
        {3, 102, nullptr},    // dlgUsuarioGrid
        {4, 103, nullptr},    // dlgConexionesActivasGrid
        {5, 104, nullptr},    // dlgInhabilesGrid
        {6, 106, nullptr},    // dlgGColonias
        {7, 107, nullptr},    // dlgGMunicipios
        {8, 108, nullptr},    // dlgRActUsuario
        {9, 109, nullptr},    // dlgCambioPassword
        // Promoción
        {10, 200, nullptr},   // dlgClienteGrid
        {11, 201, nullptr},   // dlgGrupoGrid
        {12, 202, nullptr},   // dlgEmpresasGrid
        {13, 203, nullptr},   // dlgSimuladorProductosGrid
        {14, 204, nullptr},   // dlgApertura
        {15, 205, nullptr},   // dlgAltasBajasGrid
        // &Caja
        {16, 300, nullptr},   // dlgProductopGrid
        {17, 301, nullptr},   // dlgCaja
        {18, 302, nullptr},   // dlgCorteCaja
        {19, 316, nullptr},   // dlgAutorizacion on a new authorisation: dlgAutorizacion dlg(padre, -1)
        {20, 303, nullptr},   // dlgTabulacionGrid
        {21, 304, nullptr},   // dlgEstadisticoGrid
        {22, 305, nullptr},   // dlgFoliosGrid
        {23, 306, nullptr},   // dlgParteSocialGrid
        {24, 307, nullptr},   // dlgSaldosClientesGrid
        {25, 308, nullptr},   // dlgEstadoCuenta
        {26, 313, nullptr},   // dlgRAnaliticoMovs
        {27, 317, nullptr},   // dlgRAutorizaciones
        // &Tesorería
        {28, 400, nullptr},   // dlgChequerasGrid
        {29, 401, nullptr},   // dlgGMoviBanco
        {30, 402, nullptr},   // dlgConciliacion
        {31, 403, nullptr},   // dlgRMovsTesoreria
        // &Préstamos
        {32, 500, nullptr},   // dlgProductoaGrid
        {33, 501, nullptr},   // dlgPrestamoGrid
        {34, 506, nullptr},   // dlgAsignaCartera
        {35, 502, nullptr},   // dlgSaldosPrestamosGrid
        {36, 503, nullptr},   // dlgPrestamosGrid
        {37, 504, nullptr},   // dlgBuroCredito
        // Contabilidad
        {38, 600, nullptr},   // dlgCatalogoGrid
        {39, 601, nullptr},   // dlgPolizas
        {40, 602, nullptr},   // dlgPeriodo
        {41, 637, nullptr},   // dlgEjercicio
        {42, 603, nullptr},   // dlgTraspasaSaldos
        {43, 606, nullptr},   // dlgREstadoEntidad
        {44, 608, nullptr},   // dlgBalanzaGrid
        {45, 609, nullptr},   // dlgBalanceGeneralGrid
        {46, 610, nullptr},   // dlgEdoResultadosGrid
        {47, 611, nullptr},   // dlgOrigenAplicacion
        {48, 612, nullptr},   // "Cambios en el capital": never opens a dialog
        {49, 613, nullptr},   // dlgRazonesFinancieras
        {50, 614, nullptr},   // dlgBalanceGralxEjercicioGrid
        {51, 615, nullptr},   // dlgBalanceGralxSucursalGrid
        {52, 616, nullptr},   // dlgEdoResultadosEj
        {53, 617, nullptr},   // dlgEdoResultadosSuc
        {54, 618, nullptr},   // dlgReporteCatalogo
        {55, 619, nullptr},   // dlgReporteAuxiliarMov
        {56, 620, nullptr},   // dlgReporteDiario
        {57, 621, nullptr},   // dlgRAnexosdelCatalogo
        {58, 622, nullptr},   // dlgRLibrodeMayor
        {59, 623, nullptr},   // dlgSaldoCtasGrid
        {60, 636, nullptr},   // dlgRValidacionCifras
        {61, 635, nullptr},   // dlgRAnaliticoCreditos
        // &Pagares
        {62, 700, nullptr},   // dlgProcesaInv
        {63, 701, nullptr},   // dlgRSaldosInversiones
        {64, 702, nullptr},   // dlgRInversiones
        // Cobranza
        {65, 800, nullptr},   // dlgConsultaSaldos
        {66, 801, nullptr},   // dlgGestionGrid
        {67, 802, nullptr},   // dlgTablonGrid
        {68, 803, nullptr},   // "Gestión de cobranza" report: never opens a dialog
        {69, 804, nullptr},   // dlgRecuperacionFecha
        {70, 805, nullptr},   // dlgCobranzaEsperada
        {71, 806, nullptr},   // dlgCarteraVencidaGrid
        // Prevención
        {72, 1100, nullptr},  // dlgParametrosPrevencion
        {73, 1101, nullptr},  // dlgClientePLDGrid
        {74, 1102, nullptr},  // dlgAnalisisAlertas
        {75, 1103, nullptr},  // dlgPersonasExpuestas
        {76, 1104, nullptr},  // dlgMonitoreoOperaciones
        {77, 1105, nullptr},  // dlgRRiesgoComun
        {78, 1106, nullptr},  // dlgROPR
        {79, 1107, nullptr},  // dlgROPI
        {80, 1108, nullptr},  // dlgROPP
    };
    return tabla;
}
}  // namespace

const std::vector<Comando>& Comandos() { return tablaComandos(); }

bool RegistrarDialogo(int id, AbreDialogo abre) {
    for (auto& c : tablaComandos())
        if (c.id == id) {
            c.abre = abre;
            return true;
        }
    return false;
}

const Comando* BuscarComando(int id) {
    const auto& tabla = Comandos();
    auto it = std::find_if(tabla.begin(), tabla.end(), [id](const Comando& c) { return c.id == id; });
    return it == tabla.end() ? nullptr : &*it;
}
