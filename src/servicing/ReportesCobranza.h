// What the collection reports share: the reports' help section, the branch selector preset to
// the login branch upper-cased, a refused fill shown with the rows of the last one kept, and the
// export files <archivos>.pdf and <archivos>.csv.
#pragma once

#include "DialogoReporte.h"

DialogoReporte::Descripcion DescripcionCobranza(int actualizar, int pdf, int csv, int ayuda, const wxString& archivos);
