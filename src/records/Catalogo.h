// A ledger account of the chart of accounts. Its key is the account number itself, which the
// server keeps blank-padded to 40; the chart is a tree whose roots accumulate into "<NINGUNA>".
#pragma once

#include <map>
#include <string>

#include "Registro.h"

class Catalogo : public Registro {
public:
    Catalogo() { Clear(); }

    std::string cuenta;        // the account number (the key)
    std::string cuentaPadre;   // the account it accumulates into; "<NINGUNA>" for none
    std::string nombre;
    int rubro;                 // 0 "1.- Activo" … 6 "7.- Complementarias"; -1 not chosen
    int naturaleza;            // 0 deudora, 1 acreedora; -1 not chosen
    int afectable;             // 0 acumulable, 1 afectable; -1 not chosen
    int columna6;              // carried as read (the account's level); 0 for a new account
    int columna7;              // carried as read (1 active); 1 for a new account

    static constexpr size_t kCuenta = 40;
    static constexpr size_t kNombre = 120;
    static constexpr const char* kNinguna = "<NINGUNA>";

    void Clear();
    void FromRow(int fila);

    bool Validate() const;
    void AddNew();        // every branch (icatalogoc)
    void AddNewLocal();   // this branch only (icatalogo)
    void Update();        // every branch (ucatalogoc)
    void UpdateLocal();   // this branch only (ucatalogo)
    void Delete(const std::string& numero);   // every branch (dcatalogoc)
    void Select();        // by cuenta

private:
    void escribir(const char* funcion, bool alta);
};

// The account cache: account number as the server sends it → account; filled at start-up.
extern std::map<std::string, Catalogo> gMapCatalogo;
extern int gNumCatalogo;
