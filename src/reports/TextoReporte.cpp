/*
 * Converts ISO-8859-1 to UTF-8 and UTF-8 to code points, so that stored cell text has one
 * encoding.
 */
#include "TextoReporte.h"

TextoReporte::TextoReporte(const std::string& latin1) {
    utf8_.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8_ += static_cast<char>(c);
        } else {
            // Two bytes are enough up to 0xFF: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
            // 0x29).
            utf8_ += static_cast<char>(0xC0 | (c >> 6));
            utf8_ += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

TextoReporte TextoReporte::deUtf8(std::string bytes) {
    TextoReporte t;
    t.utf8_ = std::move(bytes);
    return t;
}

unsigned decodificarUtf8(const std::string& s, size_t& i) {
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte tells the length; 0 marks a continuation byte out of place or an invalid lead
    // byte.
    int largo = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (largo == 0 || i + largo > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: for a length of 3 the mask is 0x7F >> 3 = 0x0F.
    unsigned cp = c & (0x7F >> largo);
    for (int k = 1; k < largo; ++k) {
        const unsigned char d = s[i + k];
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += largo;
    return cp;
}
