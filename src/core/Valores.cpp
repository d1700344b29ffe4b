#include "Valores.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

void formatMoneyText(double valor, std::string& out) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%-15.2f", valor);
    std::string t(buf);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // A value that rounds to zero has no sign ("0.00", never "-0.00").
    const size_t inicio = !t.empty() && t[0] == '-' ? 1 : 0;
    const bool negativo = inicio == 1 && t.find_first_of("123456789") != std::string::npos;
    const size_t punto = t.find('.');
    const size_t finEntero = punto == std::string::npos ? t.size() : punto;
    // Commas between thousands, counted on the digits only.
    std::string entero = t.substr(inicio, finEntero - inicio);
    std::string conComas;
    conComas.reserve(entero.size() + entero.size() / 3);
    for (size_t i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) conComas += ',';
        conComas += entero[i];
    }
    out = (negativo ? "-" : "") + conComas + t.substr(finEntero);
}

const std::string& formatMoney(double valor, std::string& out) {
    formatMoneyText(valor, out);
    return out;
}

std::string formatMoney(double valor) {
    std::string out;
    formatMoneyText(valor, out);
    return out;
}

namespace {
// The cents of a plain decimal number that fills [desde, hasta) of the text (blanks, a sign,
// digits, an optional point and digits), rounded half away from zero on its typed digits, so that
// "1.005" is 1.01 whatever the binary value of 1.005 is. False when the text is not of that shape
// or has too many digits to count its cents exactly.
bool centavosDecimales(const char* desde, const char* hasta, long long& centavos) {
    while (desde < hasta && std::isspace(static_cast<unsigned char>(*desde))) ++desde;
    bool negativo = false;
    if (desde < hasta && (*desde == '-' || *desde == '+')) negativo = *desde++ == '-';
    long long c = 0;
    int enteros = 0, decimales = 0;
    bool punto = false, sube = false;
    for (; desde < hasta; ++desde) {
        const char ch = *desde;
        if (ch == '.' && !punto) {
            punto = true;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            if (!punto) {
                if (++enteros > 15) return false;
                c = c * 10 + (ch - '0');
            } else if (++decimales <= 2) {
                c = c * 10 + (ch - '0');
            } else if (decimales == 3) {
                sube = ch >= '5';
            }
        } else {
            return false;
        }
    }
    for (; decimales < 2; ++decimales) c *= 10;
    if (sube) ++c;
    centavos = negativo ? -c : c;
    return true;
}
}  // namespace

void parseMoney(double& out, const std::string& texto) {
    std::string limpio;
    limpio.reserve(texto.size());
    for (char c : texto)
        if (c != ',') limpio += c;
    char* fin = nullptr;
    out = std::strtod(limpio.c_str(), &fin);
    long long centavos = 0;
    if (fin != limpio.c_str() && centavosDecimales(limpio.c_str(), fin, centavos))
        out = static_cast<double>(centavos) / 100;
    else
        out = std::floor(out * 100 + 0.5) / 100;
}

double parseMoney(const std::string& texto) {
    double v;
    parseMoney(v, texto);
    return v;
}

const std::string& reformatMoney(const std::string& texto, std::string& out) {
    // Only "-"?digits("."digits)?: strtod reads all of it, so its cents are those parseMoney takes,
    // and below 10^12 the double formatMoney prints holds them exactly.
    const char* const inicio = texto.data();
    const char* const fin = inicio + texto.size();
    const char* p = inicio < fin && *inicio == '-' ? inicio + 1 : inicio;
    const char* const digitos = p;
    while (p < fin && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool simple = p > digitos && p - digitos <= 12;
    if (simple && p < fin) {
        const char* const decimales = ++p;
        if (decimales[-1] != '.') simple = false;
        while (p < fin && std::isdigit(static_cast<unsigned char>(*p))) ++p;
        simple = simple && p == fin && p > decimales;
    }
    long long centavos = 0;
    if (!simple || !centavosDecimales(inicio, fin, centavos)) return formatMoney(parseMoney(texto), out);
    const unsigned long long n = static_cast<unsigned long long>(centavos < 0 ? -centavos : centavos);
    char cifras[24];
    int k = 0;
    for (unsigned long long e = n / 100; k == 0 || e > 0; e /= 10) cifras[k++] = static_cast<char>('0' + e % 10);
    out.clear();
    if (centavos < 0) out += '-';
    while (k > 0) {
        out += cifras[--k];
        if (k > 0 && k % 3 == 0) out += ',';
    }
    out += '.';
    out += static_cast<char>('0' + n % 100 / 10);
    out += static_cast<char>('0' + n % 10);
    return out;
}

std::string reformatMoney(const std::string& texto) {
    std::string out;
    reformatMoney(texto, out);
    return out;
}

Fecha::Fecha(int anio, int mes, int dia) : anio_(anio), mes_(mes), dia_(dia) {
    if (anio_ < 100) anio_ += anio_ > 24 ? 1900 : 2000;
    formatear();
}

Fecha& Fecha::operator=(const Fecha& o) {
    anio_ = o.anio_;
    mes_ = o.mes_;
    dia_ = o.dia_;
    texto_ = o.texto_;   // both texts follow from the three numbers
    textoBD_ = o.textoBD_;
    return *this;
}

namespace {
// Appends "%0*d" of a value. By hand for the usual non-negative numbers: reading a date column
// formats two texts per row, and the C library's formatting was most of a cache's load.
void ponCifras(std::string& out, int valor, int ancho) {
    if (valor < 0) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%0*d", ancho, valor);
        out += buf;
        return;
    }
    char cifras[12];
    int n = 0;
    do {
        cifras[n++] = static_cast<char>('0' + valor % 10);
        valor /= 10;
    } while (valor > 0);
    for (int i = n; i < ancho; ++i) out += '0';
    while (n > 0) out += cifras[--n];
}
}  // namespace

void Fecha::formatear() {
    texto_.clear();
    ponCifras(texto_, dia_, 2);
    texto_ += '/';
    ponCifras(texto_, mes_, 2);
    texto_ += '/';
    ponCifras(texto_, anio_, 4);
    textoBD_.clear();
    ponCifras(textoBD_, anio_, 4);
    textoBD_ += '-';
    ponCifras(textoBD_, mes_, 2);
    textoBD_ += '-';
    ponCifras(textoBD_, dia_, 2);
}

namespace {
// The C library's integer conversion of the characters [desde, desde+n) that exist in the text.
int numero(const std::string& t, size_t desde, size_t n) {
    if (desde >= t.size()) return 0;
    char buf[16];   // the few characters of a date's field, without a string of their own
    const size_t m = std::min({n, t.size() - desde, sizeof buf - 1});
    std::memcpy(buf, t.data() + desde, m);
    buf[m] = '\0';
    return std::atoi(buf);
}
}  // namespace

void Fecha::FromText(const std::string& texto) {
    size_t cifras = 0;   // the digits the text starts with
    while (cifras < texto.size() && std::isdigit(static_cast<unsigned char>(texto[cifras]))) ++cifras;
    if (texto.empty()) {
        anio_ = mes_ = dia_ = 0;
    } else if (cifras > 4) {
        // A year of five digits or more: kept whole, so that the date is not valid.
        anio_ = numero(texto, 0, 5);
        mes_ = dia_ = 0;
    } else if (texto.size() > 4 && std::isdigit(static_cast<unsigned char>(texto[4]))) {
        dia_ = numero(texto, 0, 2);
        mes_ = numero(texto, 3, 2);
        anio_ = numero(texto, 6, 5);   // a fifth digit makes the year too long, not another year
    } else {
        anio_ = numero(texto, 0, 4);
        mes_ = numero(texto, 5, 2);
        dia_ = numero(texto, 8, 2);
    }
    formatear();
}

Fecha Fecha::Parse(const std::string& texto) {
    Fecha f = base();
    f.FromText(texto);
    return f;
}

bool Fecha::IsValid() const {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (anio_ < 1 || anio_ > 9999 || mes_ < 1 || mes_ > 12) return false;
    const bool bisiesto = (anio_ % 4 == 0 && anio_ % 100 != 0) || anio_ % 400 == 0;
    const int maximo = dias[mes_ - 1] + (mes_ == 2 && bisiesto ? 1 : 0);
    return dia_ >= 1 && dia_ <= maximo;
}

Fecha Fecha::NextDay() const {
    if (!IsValid()) return base();
    Fecha f(anio_, mes_, dia_ + 1);
    if (f.IsValid()) return f;
    f = Fecha(anio_, mes_ + 1, 1);
    if (f.IsValid()) return f;
    return Fecha(anio_ + 1, 1, 1);
}

Fecha Fecha::PreviousDay() const {
    if (!IsValid()) return base();
    Fecha f(anio_, mes_, dia_ - 1);
    if (f.IsValid()) return f;
    for (int d = 31; d >= 28; --d) {
        f = Fecha(anio_, mes_ - 1, d);
        if (f.IsValid()) return f;
    }
    return Fecha(anio_ - 1, 12, 31);
}

Fecha Fecha::AddDays(int n) const {
    if (!IsValid()) return base();
    if (n < 0) return SubtractDays(-n);
    Fecha f = *this;
    for (int i = 0; i < n; ++i) f = f.NextDay();
    return f;
}

Fecha Fecha::SubtractDays(int n) const {
    if (!IsValid()) return base();
    if (n < 0) return AddDays(-n);
    Fecha f = *this;
    for (int i = 0; i < n; ++i) f = f.PreviousDay();
    return f;
}

Fecha Fecha::Today() {
    std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    return Fecha(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool Fecha::operator<(const Fecha& o) const {
    if (anio_ != o.anio_) return anio_ < o.anio_;
    if (mes_ != o.mes_) return mes_ < o.mes_;
    return dia_ < o.dia_;
}

std::string blankZeroDate(const std::string& textoFecha) {
    return textoFecha == "00/00/0000" ? std::string(" ") : textoFecha;
}

std::string toLatin1(const wxString& texto) {
    std::string out;
    out.reserve(texto.length());
    for (wxString::const_iterator it = texto.begin(); it != texto.end(); ++it) {
        wxUniChar c = *it;
        out += c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?';
    }
    return out;
}

std::string l1(const char* utf8) { return toLatin1(wxString::FromUTF8(utf8)); }

wxString fromLatin1(const std::string& texto) {
    wxString out;
    out.reserve(texto.size());
    for (unsigned char c : texto) out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

std::string trimRightCopy(const std::string& texto) {
    std::string out = texto;
    size_t fin = out.size();
    while (fin > 1 && std::isspace(static_cast<unsigned char>(out[fin - 1]))) --fin;
    out.resize(fin);
    return out;
}

std::string to7Bit(const std::string& texto) {
    std::string out = texto;
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = '_';
    return out;
}

std::string cutToWidth(const std::string& texto, size_t ancho) {
    return texto.size() > ancho ? texto.substr(0, ancho) : texto;
}

std::string MayusculasAZ(const std::string& texto) {
    std::string r = texto;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}
