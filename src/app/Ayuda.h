// The help book "ayuda.zip" of the working directory and its controller. Each dialog opens its
// own section with F1; the main window opens the contents.
#pragma once

#include <wx/html/helpctrl.h>

// Sections of the book (the IDs of ayuda.hhc), one table for the whole program: each dialog opens
// its own with F1, and several dialogs may share one. The areas add theirs here.
enum SeccionAyuda {
    kAyudaVentanaPrincipal = 1,
    kAyudaPreferencias = 2,
    kAyudaAcerca = 3,
    kAyudaInicioSesion = 4,
    kAyudaBusquedaCliente = 5,
    // Administration.
    kAyudaSucursales = 12,           // branch list and editor
    kAyudaUsuarios = 13,             // user list and editor
    kAyudaConexionesActivas = 14,
    kAyudaLogAcceso = 15,            // the access log's page (its F1 opens nothing)
    // Clients.
    kAyudaClientes = 21,             // client list, its forms and both client files
    kAyudaGrupos = 22,               // group list and group editor
    kAyudaEmpresas = 23,             // company list and editor
    // Savings.
    kAyudaApertura = 25,             // account opening and the contract editor
    kAyudaProductos = 31,            // savings product list and editor
    kAyudaCatalogosAdmin = 41,       // non-working days, colonia and municipality editors, password change
    kAyudaColoniasMunicipios = 42,   // colonia and municipality catalogues
    kAyudaAltasBajas = 261,          // client additions and removals report
    // Cash desk.
    kAyudaCaja = 32,                 // the cash desk window
    kAyudaAutorizaciones = 41,       // authorisations (granted, and asked for at the cash desk)
    kAyudaReportes = 263,            // the reports (the users' activity report opens it)
    // Collections.
    kAyudaTablon = 25,               // the notice board
    kAyudaAvisoTablon = 41,          // the notice editor
    // Loans.
    kAyudaProductosPrestamo = 51,    // loan product list and editor
    kAyudaPrestamos = 52,            // the loan list, the loan applications, their forms and tables
    kAyudaSimuladorProductos = 263,  // the product simulator, a page of the reports' section
    kAyudaParteSocial = 262,         // the share capital report
    kAyudaActUsuario = 264,          // the users' activity report's own page
    kAyudaBusquedaCuenta = 601,
    kAyudaBuroCredito = 533,         // the credit-bureau extract
    kAyudaRecuperacion = 842,        // recoveries by date
    // Money-laundering prevention.
    kAyudaParametrosPrevencion = 12,   // the prevention parameters
    kAyudaRiesgoClientes = 21,         // the clients' risk levels (the list)
    kAyudaRiesgoCliente = 52,          // a client's risk level (the editor)
    kAyudaPrevencion = 261,            // watch lists, alerts, monitoring and the prevention reports
    // General ledger.
    kAyudaCatalogoCuentas = 601,     // chart of accounts list and editor (with the account search)
    kAyudaPolizas = 602,             // voucher list, editor, copy and printout
    kAyudaPeriodos = 22,             // accounting periods and the fiscal-year close
    // Financial statements.
    kAyudaBalanceEjercicio = 60907,  // the balance sheet by fiscal year
    kAyudaBalanceSucursal = 60908,   // the balance sheet by branch
    kAyudaReporteDiario = 61003,     // the journal report
    kAyudaResultadosEjercicio = 60909,  // the income statement by fiscal year
    kAyudaResultadosSucursal = 60910,   // the income statement by branch
    // The cash count and the cash-desk reports (the authorisations report opens kAyudaReportes).
    kAyudaTabulacion = 331,
    kAyudaEstadistico = 332,
    kAyudaFolios = 333,
    kAyudaCorteCaja = 334,
    kAyudaAnaliticoMovs = 335,
    // Treasury (the bank movement editor opens the vouchers' section, kAyudaPolizas).
    kAyudaChequeras = 41,            // checkbook list and editor
    kAyudaMovimientosBanco = 42,     // bank movement list and the reconciliation
    kAyudaReporteTesoreria = 263,    // the treasury movement report, a page of the reports' section
};

extern wxHtmlHelpController* gAyuda;

// Creates gAyuda over "ayuda.zip" (read through the zip file-system handler). A missing or
// unreadable book is reported by the toolkit; the controller still exists. Returns whether the
// book was added.
bool initHelp();

// Deletes gAyuda (the exit command).
void cerrarAyuda();

// Opens the book at a section; at its contents when the section is 0.
void MostrarAyuda(int seccion = 0);
