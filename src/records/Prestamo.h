// A loan: one client's credit with its guarantors and collateral (child lists written with it)
// and its payment schedule, which the server computes.
#pragma once

#include "Amortizacion.h"
#include "Aval.h"
#include "Garantia.h"
#include "Registro.h"

// The columns of a loan row, in the order of the loan selects. Members the client only reads
// are named after what the server keeps in them.
struct PrestamoColumnas {
    static constexpr size_t kProducto = 4, kSerie = 3, kClave = 20, kClaveOrigen = 20, kObservaciones = 80,
                            kArticulo = 250;

    int prestamoid = 0;
    int sucursalid = 0;
    std::string producto;
    std::string gestor;
    std::string usuario;
    int grupo = 0;                  // 1 for an individual loan
    int integrante = 0;
    int cliente = 0;
    int estatus = 0;
    int finalidad = 0;
    int clasificacion = 0;          // column 10, read only: the product's credit classification
    int condicionPago = 0;
    int moneda = 0;                 // column 12: the loan dialogs send 1
    int contratoDispersion = 0;     // column 13, read only
    long long folioDispersion = 0;  // column 14, read only
    std::string clave;
    int amortizacionesPagadas = 0;  // column 16, read only
    int diasAtraso = 0;             // column 17, read only
    int noAmortizaciones = 0;
    double tasaNormal = 0;
    double tasaMoratoria = 0;
    Fecha fechaEntrega{1900, 1, 1};
    Fecha fechaVencimiento{1900, 1, 1};
    Fecha fechaPrimerPago{1900, 1, 1};
    Fecha fechaAutorizacion{1900, 1, 1};   // columns 24 to 26, read only
    Fecha fechaDispersion{1900, 1, 1};
    Fecha fechaLiquidacion{1900, 1, 1};
    bool expedienteCompleto = false;
    int periodoDias = 0;
    int meses = 0;
    int diaPago = 0;
    bool quincenal = false;
    double reciprocidad = 0;
    double saldoCapital = 0;        // columns 33 and 34, read only
    double saldoPendiente = 0;
    double calificacionScoring = 0;
    int pagosGracia = 0;
    bool reestructura = false;      // columns 37 to 42: sent as read
    std::string claveOrigen;
    int prestamoOrigen = 0;
    bool aplicaSeguro = false;
    std::string observaciones;
    double montoSeguro = 0;
    int ciclo = 0;
    int calificacionBuro = 0;
    std::string promotor;
    double monto = 0;
    Fecha fecha{1900, 1, 1};        // application date
    int noSolicitud = 0;
    int tipoIntegrante = 0;         // the individual-loan dialog sends 4
    std::string articulo;
    std::string noSerie;
    std::string factura;
};

class Prestamo : public Registro, public PrestamoColumnas {
public:
    Prestamo() { Clear(); }
    // Copies carry the columns and both flags, not the scratch numbers.
    Prestamo(const Prestamo& o) : Registro(o), PrestamoColumnas(o) {}
    Prestamo& operator=(const Prestamo& o) {
        Registro::operator=(o);
        PrestamoColumnas::operator=(o);
        return *this;
    }

    // Scratch: the numbers last drawn from the server.
    std::string claveSiguiente;
    int noSolicitudSiguiente = 0;

    void Clear();   // everything 0 or empty, dates 1900-01-01, both flags false
    void FromRow(int fila);

    void SetProducto(const std::string& t) { modified |= cambiaTexto(producto, t, kProducto); }
    void SetGestor(const std::string& t) { modified |= cambiaTexto(gestor, t, kSerie); }
    void SetUsuario(const std::string& t) { modified |= cambiaTexto(usuario, t, kSerie); }
    void SetClave(const std::string& t) { modified |= cambiaTexto(clave, t, kClave); }
    void SetPromotor(const std::string& t) { modified |= cambiaTexto(promotor, t, kSerie); }
    void SetArticulo(const std::string& t) { modified |= cambiaTexto(articulo, t, kArticulo); }
    void SetNoSerie(const std::string& t) { modified |= cambiaTexto(noSerie, t, kArticulo); }
    void SetFactura(const std::string& t) { modified |= cambiaTexto(factura, t, kArticulo); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetFechaEntrega(const Fecha& f) { modified |= cambiaFecha(fechaEntrega, f); }
    void SetFechaVencimiento(const Fecha& f) { modified |= cambiaFecha(fechaVencimiento, f); }
    void SetFechaPrimerPago(const Fecha& f) { modified |= cambiaFecha(fechaPrimerPago, f); }
    // Numbers and yes/no values: assigned under the same rule.
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    bool Validate() const;
    // The loan and its guarantors and collateral (gMapAvales, gMapGarantias), in one transaction.
    void AddNew();
    void Update();
    void Delete();
    // Load the loan by id or by key, and its guarantors and collateral into their lists.
    void Select();
    void SelectByClave();
    // The schedule into gMapAmortizaciones.
    void LoadAmortizaciones();
    // The next loan key of the branch and product, the next application number of the branch.
    const std::string& NextClave();
    int NextNoSolicitud();

private:
    std::string valores() const;   // the 41 values the writers send
    void recargaHijos();
};

// The guarantors and collateral of the loan being edited, and the schedule of the loan at hand.
extern ListaHijos<Aval> gMapAvales;
extern ListaHijos<Garantia> gMapGarantias;
extern ListaHijos<Amortizacion> gMapAmortizaciones;
