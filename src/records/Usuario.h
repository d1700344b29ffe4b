// A user of the system: a login role of the database server plus a row with the user's series
// code, which is the user's identity in the business data, and its module permissions.
#pragma once

#include "PermisoModulo.h"

class Usuario : public Registro {
public:
    Usuario() { Clear(); }
    Usuario(const Usuario& o) : Registro(o) { *this = o; }
    // Copies every member, the password and both flags included; not the scratch series.
    Usuario& operator=(const Usuario& o);

    std::string serie;       // three characters, padded with blanks
    int sucursal;
    int cliente;             // client file linked to the user; 0 = none
    int departamento;
    std::string cuenta;
    std::string usuarioID;   // the login role's name
    std::string nombre;
    int folio;               // last invoice number of the series
    std::string password;    // never read back from the server
    std::string serieSiguiente;

    static constexpr size_t kSerie = 3, kCuenta = 40, kUsuarioID = 20, kNombre = 81, kPassword = 35,
                            kSerieSiguiente = 5;

    // A cleared user is not new; the password and the scratch series keep what they held.
    void Clear();
    void FromRow(int fila);

    // Stored left-aligned and padded with blanks to three characters ("%-3s").
    void SetSerie(const std::string& t);
    void SetCuenta(const std::string& t) { modified |= cambiaTexto(cuenta, t, kCuenta); }
    void SetUsuarioID(const std::string& t) { modified |= cambiaTexto(usuarioID, t, kUsuarioID); }
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetPassword(const std::string& t) { modified |= cambiaTexto(password, t, kPassword); }

    // `conPassword` false: for a user who keeps the password he has (no login-role statement).
    bool Validate(bool conPassword = true) const;
    // Login role, user row, permissions and the closing permission statement, one COMMIT.
    void AddNew() { Insertar(true); }
    void AddNewLocal() { Insertar(false); }
    // Login role, permissions by their flags and user row, one COMMIT.
    void Update() { Actualizar(true); }
    void UpdateLocal() { Actualizar(false); }
    // The same update for a user who keeps his password: no login-role statement is sent.
    void UpdateSinPassword(bool todas) { Actualizar(todas, false); }
    void Select();
    void LoadPermisos();

    // The series of a login name into `buffer` (left as it was when the name has no user).
    std::string& FindSerie(std::string& buffer, const std::string& login);
    // Takes the next invoice number of a series into `folio`; unchanged when the series has no
    // user. A server refusal throws its text.
    int NextFactura(const std::string& serie);
    // The next free series code (throws the server's text on a refusal).
    const std::string& NextSerie();

private:
    void Insertar(bool todas);
    void Actualizar(bool todas, bool conRol = true);
    void Rol(const char* funcion);
};
