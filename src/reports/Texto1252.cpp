/*
 * Turns text into single-byte Windows-1252, one code point at a time. Both agregarWindows1252
 * overloads feed code points to byte1252, which passes through those that have the same value in
 * the code page and leaves the rest to byteExtendido. The output grows by one byte per decoded
 * character, and what out already held is kept.
 */
#include "Texto1252.h"

#include "TextoReporte.h"

namespace {

// The byte of a character outside ISO-8859-1 that Windows-1252 keeps in 0x80..0x9F; '?' if none.
char byteExtendido(wxUint32 c) {
    switch (c) {
        case 0x20AC: return '\x80';
        case 0x201A: return '\x82';
        case 0x0192: return '\x83';
        case 0x201E: return '\x84';
        case 0x2026: return '\x85';
        case 0x2020: return '\x86';
        case 0x2021: return '\x87';
        case 0x02C6: return '\x88';
        case 0x2030: return '\x89';
        case 0x0160: return '\x8A';
        case 0x2039: return '\x8B';
        case 0x0152: return '\x8C';
        case 0x017D: return '\x8E';
        case 0x2018: return '\x91';
        case 0x2019: return '\x92';
        case 0x201C: return '\x93';
        case 0x201D: return '\x94';
        case 0x2022: return '\x95';
        case 0x2013: return '\x96';
        case 0x2014: return '\x97';
        case 0x02DC: return '\x98';
        case 0x2122: return '\x99';
        case 0x0161: return '\x9A';
        case 0x203A: return '\x9B';
        case 0x0153: return '\x9C';
        case 0x017E: return '\x9E';
        case 0x0178: return '\x9F';
        default: return '?';
    }
}

char byte1252(wxUint32 c) {
    // ASCII and 0xA0..0xFF have the same numbers in both sets, so 0xE9 goes out as byte 0xE9,
    // while 0x20AC goes on to the table and becomes 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    return byteExtendido(c);  // C1 controls (0x80..0x9F as characters) have no glyph: '?'
}

}  // namespace

void agregarWindows1252(const wxString& texto, std::string& out) {
    for (wxUniChar u : texto) out += byte1252(u.GetValue());
}

void agregarWindows1252(const std::string& utf8, std::string& out) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            // decodificarUtf8 moves i itself, by at least one byte, so the loop ends even on
            // malformed input, whose U+FFFD comes out as '?'.
            out += byte1252(decodificarUtf8(utf8, i));
        }
    }
}

std::string aWindows1252(const wxString& texto) {
    std::string out;
    out.reserve(texto.length());
    agregarWindows1252(texto, out);
    return out;
}
