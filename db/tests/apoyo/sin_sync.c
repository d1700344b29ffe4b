/* A client that logs in as the program does (flogin first), then sends one statement in the
 * extended protocol without the Sync that ends the request, and keeps the connection open for a
 * while: its transaction stays open and the server shows the session busy, never idle.
 *   sin_sync <serie> <statement> <seconds>   (connection from the PG* variables)
 * Prints the statement's answer once the server has run it. */
#include <libpq-fe.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int falla(PGconn *c, const char *que) {
  fprintf(stderr, "%s: %s", que, PQerrorMessage(c));
  PQfinish(c);
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "uso: sin_sync <serie> <sentencia> <segundos>\n");
    return 2;
  }
  PGconn *c = PQconnectdb("");
  if (PQstatus(c) != CONNECTION_OK) return falla(c, "conexión");
  const char *serie[1] = {argv[1]};
  PGresult *r = PQexecParams(c, "SELECT flogin(1, $1)", 1, NULL, serie, NULL, NULL, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) return falla(c, "flogin");
  PQclear(r);
  if (!PQenterPipelineMode(c)) return falla(c, "modo de canalización");
  if (!PQsendQueryParams(c, argv[2], 0, NULL, NULL, NULL, NULL, 0)) return falla(c, "envío");
  if (!PQsendFlushRequest(c) || PQflush(c) != 0) return falla(c, "envío");
  r = PQgetResult(c);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) return falla(c, "sentencia");
  printf("%s\n", PQgetvalue(r, 0, 0));
  fflush(stdout);
  PQclear(r);
  sleep((unsigned)atoi(argv[3]));
  PQfinish(c);
  return 0;
}
