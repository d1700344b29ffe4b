// The program's language: Spanish (Mexico). Date pickers read and show day first, the calendar,
// the stock buttons ("Sí", "No", "Cancelar") and the help viewer speak Spanish, and so do libpq's
// own messages; numbers formatted into statements and files keep the "C" numeric locale.
#pragma once

// Sets the toolkit's locale to Spanish (Mexico) with its catalogues, then LC_NUMERIC back to "C".
// Where the system lacks the locale the program goes on in the system's language, with a line on
// standard output saying so; returns whether Spanish was set.
bool PonerIdiomaEspanol();
