// A branch: identity, address, database, legal data and operating parameters, and the folios of
// its cash desk. Branches are written only through the "c" functions.
#pragma once

#include "Registro.h"

class Sucursal : public Registro {
public:
    Sucursal() { Clear(); }
    Sucursal(const Sucursal& o) : Registro(o) { *this = o; }
    // Copies every member and both flags, not the scratch folio.
    Sucursal& operator=(const Sucursal& o);

    int id;
    int estado;
    int municipio;
    int colonia;
    int region;
    std::string nombre;
    std::string host;
    std::string baseDatos;
    std::string esquema;
    std::string calle;
    std::string noExterior;
    std::string noInterior;
    long cp;
    std::string razonSocial;
    std::string rfc;
    std::string gerente;
    std::string contador;
    std::string homoclave;
    int nivelOperaciones;
    int nivelPrudencial;
    double tasaISR;
    double tasaIVA;
    double tasaIDE;
    double exentoISR;
    double exentoIDE;
    double parteSocial;
    std::string leyendaRecibo;
    double retiroMaximo;
    int ultimaTransaccion = 0;   // the folio NextTransaccion returned last

    static constexpr size_t kNombre = 50, kHost = 50, kBaseDatos = 50, kEsquema = 50, kCalle = 80,
                            kNoExterior = 10, kNoInterior = 11, kRazonSocial = 80, kRfc = 20, kGerente = 80,
                            kContador = 80, kHomoclave = 7, kLeyendaRecibo = 207;

    // A cleared branch is not new: the editor marks a new one itself.
    void Clear();
    void FromRow(int fila);

    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetHost(const std::string& t) { modified |= cambiaTexto(host, t, kHost); }
    void SetBaseDatos(const std::string& t) { modified |= cambiaTexto(baseDatos, t, kBaseDatos); }
    void SetEsquema(const std::string& t) { modified |= cambiaTexto(esquema, t, kEsquema); }
    void SetCalle(const std::string& t) { modified |= cambiaTexto(calle, t, kCalle); }
    void SetNoExterior(const std::string& t) { modified |= cambiaTexto(noExterior, t, kNoExterior); }
    void SetNoInterior(const std::string& t) { modified |= cambiaTexto(noInterior, t, kNoInterior); }
    void SetRazonSocial(const std::string& t) { modified |= cambiaTexto(razonSocial, t, kRazonSocial); }
    void SetRfc(const std::string& t) { modified |= cambiaTexto(rfc, t, kRfc); }
    void SetGerente(const std::string& t) { modified |= cambiaTexto(gerente, t, kGerente); }
    void SetContador(const std::string& t) { modified |= cambiaTexto(contador, t, kContador); }
    void SetHomoclave(const std::string& t) { modified |= cambiaTexto(homoclave, t, kHomoclave); }
    void SetLeyendaRecibo(const std::string& t) { modified |= cambiaTexto(leyendaRecibo, t, kLeyendaRecibo); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
    void Select();
    void SelectByClave(const std::string& clave);
    // The next cash-desk folio of branch `id`, committed in a bracket of its own (nested when
    // one is open). 0 for a record without id; a server refusal throws its text.
    int NextTransaccion();
};
