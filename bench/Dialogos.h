// For the benchmarks that have report dialogs write their files.
#pragma once

#include <string>

class wxGrid;

namespace bench {

// Makes a new folder under /tmp (named after `programa`) the working directory, so that the
// dialogs' files are written there and never opened, and makes the branch `sucursal`, named
// `nombre`, the session's branch and the only one the branch selectors offer. The folder and its
// files go when the program ends (a report's PDF at full scale is over a hundred megabytes).
// Throws when the folder cannot be made.
void preparaDialogos(const char* programa, int sucursal, const std::string& nombre);

// The row of a dialog's grid whose column 0 reads `id`; throws `error` when no row does.
int filaDeId(const wxGrid* grid, const std::string& id, const std::string& error);

}  // namespace bench
