// Writers of the catalogues whose server functions come in twins (one writes every branch, the
// other only the session's): the common insert and update, traced without the "query " prefix.
#pragma once

#include "Registro.h"

// Insert: nothing unless modified; validate; bracket; statement; new id from row 0 column 0 when
// there is a row; commit; flags cleared. Returns false when nothing was sent.
bool insertarGemelo(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql, int& id);
// Update: the same steps, nothing read back.
bool actualizarGemelo(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql);
