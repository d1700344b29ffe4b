// The message after a voucher is registered: the user finds it later by its type and number, which
// the server takes when it writes the voucher (or when the save commits, for a bank movement's),
// so the number is read back from the server after the save rather than the one proposed.
#pragma once

#include <wx/string.h>

// "Registro Exitoso" and, on a second line, the voucher as stored: "Póliza: D-15". Only the first
// line when the voucher cannot be read back (it is registered all the same).
wxString textoPolizaRegistrada(long poliza);
