// Writer of the PDF form templates that pdftk fills: Letter pages (or any size) with fixed
// labels, thin boxes and named text fields, written with a valid cross-reference table.
// Positions are millimetres from the page's top-left corner; texts are UTF-8.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace formularios {

// Where a field's text sits in its box: amounts in a column are set to the right, so that their
// units line up whatever their length.
enum class Alineacion { Izquierda, Centro, Derecha };

struct Campo {
    std::string nombre;      // the name pdftk fills (ASCII letters, digits, "_" and ".")
    double x, y, ancho, alto;
    double tamano = 10;      // points; 0 lets the viewer fit the text
    Alineacion alineacion = Alineacion::Izquierda;
    bool lineas = false;     // the text wraps onto as many lines as the box holds (with size 0, shrunk to fit)
    bool repite = false;     // another place of a field defined with "campo": shows the same value
};

struct Texto {
    double x, y;             // baseline start
    double tamano;
    std::string texto;
};

struct Pagina {
    double ancho = 215.9, alto = 279.4;
    std::vector<Texto> textos;
    std::vector<Campo> campos;
};

struct Definicion {
    std::vector<Pagina> paginas;
};

// Reads a definition, one item a line ('#' starts a comment):
//   pagina [ancho alto]
//   texto x y tamaño el texto hasta el final de la línea
//   campo nombre x y ancho alto [tamaño] [izquierda|centro|derecha] [lineas]
//   repite nombre x y ancho alto [tamaño] [izquierda|centro|derecha]   (the field once more, as
//     a name under a signature line)
// Throws std::runtime_error naming the line of a bad item.
Definicion leer(std::istream& entrada);

// Writes the template; throws std::runtime_error when the file cannot be written, a field
// name is defined twice or not plain, or a place repeats a field not defined.
void escribir(const Definicion& definicion, const std::string& archivo);

}  // namespace formularios
