// The statements the session sends, as a test sees them: collected through gObservadorSentencias
// (traced or not, BEGIN/COMMIT/ROLLBACK included) and picked out of the list.
#pragma once

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "Sesion.h"

namespace prueba {

// From now on every statement sent is appended to `enviadas`; a fixture ends it in its TearDown
// with gObservadorSentencias = nullptr.
inline void observarSentencias(std::vector<std::string>& enviadas) {
    gObservadorSentencias = [&enviadas](const std::string& s) { enviadas.push_back(s); };
}

// The statements of a list that begin with a text (case-insensitive unless told otherwise).
inline std::vector<std::string> queEmpiezan(const std::vector<std::string>& sentencias, const std::string& inicio,
                                            bool distingueMayusculas = false) {
    const auto igual = [distingueMayusculas](char a, char b) {
        if (distingueMayusculas) return a == b;
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    std::vector<std::string> v;
    for (const std::string& s : sentencias)
        if (s.size() >= inicio.size() && std::equal(inicio.begin(), inicio.end(), s.begin(), igual)) v.push_back(s);
    return v;
}

// The writers among the statements: what is not a read of the dialogs or the caches.
inline std::vector<std::string> escrituras(const std::vector<std::string>& sentencias) {
    std::vector<std::string> v;
    for (const std::string& s : sentencias) {
        std::string m = s;
        std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool lectura = m.rfind("select * from s", 0) == 0 || m.rfind("select * from f", 0) == 0 ||
                             m.rfind("select fseriesiguiente", 0) == 0 || m.rfind("select * from susuariopassword", 0) == 0;
        if (!lectura) v.push_back(s);
    }
    return v;
}

// The statements with each SCRAM-SHA-256 verifier (random salt, so never the same twice) written
// as '<verificador>': what a password's place carries, compared as text.
inline std::vector<std::string> conVerificadores(const std::vector<std::string>& sentencias) {
    static const std::regex verificador("'SCRAM-SHA-256\\$4096:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+'");
    std::vector<std::string> v;
    for (const std::string& s : sentencias) v.push_back(std::regex_replace(s, verificador, "'<verificador>'"));
    return v;
}

}  // namespace prueba
