// The series a test records under: the system's test user's own, as the server requires of every
// writer (the test user's connection records nothing under another series).
#pragma once

#include <string>

namespace prueba {

// The series of the system's test user (ZAFRE_TEST_USUARIO).
std::string serieUsuario();
// The text with each 'TST' (a fixture's series) as the test user's own series.
std::string conSerie(std::string sql);

}  // namespace prueba
