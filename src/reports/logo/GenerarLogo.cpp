// Draws the report logo: a navy rounded square with a white "Z" and a gold bar under it, as an
// 8-bit RGB PNG (libharu reads 8-bit PNGs only). Usage: generar_logo <file.png>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Side of the image in pixels. The IHDR data below holds it in a single byte, so it must not
// exceed 255.
constexpr int kLado = 96;

struct Rgb {
    uint8_t r, g, b;
};

// Writes one PNG chunk: big-endian data length, type, data and CRC. Four bytes of tipo are read,
// so it must have that many.
void fragmento(std::FILE* f, const char* tipo, const std::vector<uint8_t>& datos) {
    auto be32 = [&](uint32_t v) {
        uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        std::fwrite(b, 1, 4, f);
    };
    be32(static_cast<uint32_t>(datos.size()));
    std::fwrite(tipo, 1, 4, f);
    if (!datos.empty()) std::fwrite(datos.data(), 1, datos.size(), f);
    // The CRC covers the type and the data but not the length, so it starts on tipo and continues
    // over datos.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(tipo), 4);
    if (!datos.empty()) crc = crc32(crc, datos.data(), static_cast<uInt>(datos.size()));
    be32(static_cast<uint32_t>(crc));
}

// Distance from point p to segment ab.
double distancia(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // Position along ab of the projection of p, clamped below to 0..1 so that a point beyond an
    // end is measured to that end. The points a and b must differ, or this divides by zero.
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

Rgb pixel(int x, int y) {
    const Rgb blanco{255, 255, 255}, marino{20, 45, 100}, oro{212, 160, 40};
    // Rounded square with a 14-pixel corner radius.
    const double r = 14, m = 2;
    double cx = x + 0.5, cy = y + 0.5;
    // How far the pixel centre lies past the centres of the corner circles, at 16 and 80; 0
    // between them. Pixel (2, 2) gives 13.5 on both axes, a distance of 19.1 > 14, so it is
    // outside; pixel (48, 2) gives 0 and 13.5 and is inside.
    double qx = std::fmax(std::fmax(m + r - cx, cx - (kLado - m - r)), 0.0);
    double qy = std::fmax(std::fmax(m + r - cy, cy - (kLado - m - r)), 0.0);
    if (cx < m || cy < m || cx > kLado - m || cy > kLado - m || std::sqrt(qx * qx + qy * qy) > r) return blanco;
    // The Z: top bar, diagonal, bottom bar.
    const double g = 6.5;
    // g is half the stroke width, so the lines are 13 pixels thick with round ends.
    if (distancia(cx, cy, 26, 22, 70, 22) < g || distancia(cx, cy, 70, 22, 26, 64) < g ||
        distancia(cx, cy, 26, 64, 70, 64) < g)
        return blanco;
    if (cy > 76 && cy < 82 && cx > 22 && cx < 74) return oro;
    return marino;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_logo archivo.png\n");
        return 2;
    }
    std::vector<uint8_t> crudo;
    for (int y = 0; y < kLado; ++y) {
        // Every PNG row starts with a filter byte, which makes 96 * (1 + 3 * 96) = 27744 raw
        // bytes.
        crudo.push_back(0);  // filter: none
        for (int x = 0; x < kLado; ++x) {
            Rgb p = pixel(x, y);
            crudo.insert(crudo.end(), {p.r, p.g, p.b});
        }
    }
    uLongf largo = compressBound(static_cast<uLong>(crudo.size()));
    std::vector<uint8_t> comprimido(largo);
    // largo goes in as the buffer's capacity and comes back as the compressed size, hence the
    // resize that follows.
    if (compress2(comprimido.data(), &largo, crudo.data(), static_cast<uLong>(crudo.size()), 9) != Z_OK) return 1;
    comprimido.resize(largo);

    const std::string destino = argv[1];
    // The image is written under a temporary name and renamed after a successful close, so an
    // interrupted run leaves no partial file under the final name.
    const std::string temporal = destino + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f) {
        std::perror(temporal.c_str());
        return 1;
    }
    const uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(firma, 1, 8, f);
    std::vector<uint8_t> ihdr = {0, 0, 0, kLado, 0, 0, 0, kLado, 8, 2, 0, 0, 0};  // 8-bit RGB
    fragmento(f, "IHDR", ihdr);
    fragmento(f, "IDAT", comprimido);
    fragmento(f, "IEND", {});
    if (std::fclose(f) != 0 || std::rename(temporal.c_str(), destino.c_str()) != 0) {
        std::perror(destino.c_str());
        return 1;
    }
    return 0;
}
