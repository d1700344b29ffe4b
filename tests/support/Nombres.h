// Names a test gives what it makes in the shared cluster: unique to its process, so that tests
// running side by side never meet.
#pragma once

#include <unistd.h>

#include <string>

namespace prueba {

// The prefix followed by this process's id.
inline std::string unico(const std::string& prefijo) { return prefijo + std::to_string(getpid()); }

}  // namespace prueba
