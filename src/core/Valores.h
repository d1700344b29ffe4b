// Value conversions every record, dialog and report shares: the money text, the Fecha date,
// and the 8-bit (ISO-8859-1) texts of records and statements.
#pragma once

#include <wx/string.h>

#include <string>

// Money text: "%-15.2f", trimmed, with ',' between thousands ("-1,234.50"); what rounds to zero
// is "0.00", without a sign.
void formatMoneyText(double valor, std::string& out);
const std::string& formatMoney(double valor, std::string& out);
std::string formatMoney(double valor);

// formatMoney(parseMoney(texto)) in one step, for the amounts a report reads as text by the
// thousand: a plain decimal ("-1234.5", up to 12 digits before the point) is written from its
// digits without going through a double; any other text goes the long way.
const std::string& reformatMoney(const std::string& texto, std::string& out);
std::string reformatMoney(const std::string& texto);

// A typed amount: commas removed, the leading number read (0 when none), rounded half up to cents
// on its typed decimal digits ("1.005" is 1.01; "-1.005" is -1.01).
void parseMoney(double& out, const std::string& texto);
double parseMoney(const std::string& texto);

// A calendar date with its display text (dd/mm/yyyy) and its database text (yyyy-mm-dd).
// Both texts are formatted again whenever the numbers change.
class Fecha {
public:
    // A year below 100 becomes 19yy from 25 to 99 and 20yy from 0 to 24. No validation.
    Fecha(int anio, int mes, int dia);
    Fecha(const Fecha&) = default;
    Fecha& operator=(const Fecha& o);

    // Either form: display when the fifth character is a digit, database otherwise.
    // An empty text gives 0/0/0 ("00/00/0000"). Never reads past the text's end. A year of
    // five digits is read whole (so the date is not valid), never cut to its first four.
    void FromText(const std::string& texto);
    static Fecha Parse(const std::string& texto);

    // A real day of the years 1 to 9999, as the server reads dates (no year 0, no fifth digit).
    bool IsValid() const;
    Fecha NextDay() const;
    Fecha PreviousDay() const;
    Fecha AddDays(int n) const;
    Fecha SubtractDays(int n) const;
    static Fecha Today();

    int anio() const { return anio_; }
    int mes() const { return mes_; }
    int dia() const { return dia_; }
    const std::string& texto() const { return texto_; }      // dd/mm/yyyy
    const std::string& textoBD() const { return textoBD_; }  // yyyy-mm-dd

    bool operator==(const Fecha& o) const { return anio_ == o.anio_ && mes_ == o.mes_ && dia_ == o.dia_; }
    bool operator!=(const Fecha& o) const { return !(*this == o); }
    bool operator<(const Fecha& o) const;

private:
    void formatear();
    static Fecha base() { return Fecha(1900, 1, 1); }

    std::string texto_;
    int anio_;
    int mes_;
    int dia_;
    std::string textoBD_;
};

// " " for the empty date "00/00/0000", the text itself otherwise.
std::string blankZeroDate(const std::string& textoFecha);

// 8-bit copy of a wide text; characters above 255 (no ISO-8859-1 byte) become '?'.
std::string toLatin1(const wxString& texto);
// ISO-8859-1 text of a UTF-8 literal of the sources (messages the data layer throws are 8-bit).
std::string l1(const char* utf8);
// Wide text of an ISO-8859-1 text read from the server or a record.
wxString fromLatin1(const std::string& texto);
// Copy without trailing white space; the first character is never removed.
std::string trimRightCopy(const std::string& texto);
// 7-bit text for map keys and traces: other characters become '_'.
std::string to7Bit(const std::string& texto);
// The capitals the forms and the login use: only the letters a to z change; accented letters and
// ñ stay as typed.
std::string MayusculasAZ(const std::string& texto);
// Cuts a text to a member's width (its characters, not counting the terminator of old).
std::string cutToWidth(const std::string& texto, size_t ancho);
