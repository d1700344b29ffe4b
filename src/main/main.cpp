// ZAFRE's executable: the application object does the rest.
#include "Zafre.h"

wxIMPLEMENT_APP(Zafre);
