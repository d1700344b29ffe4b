/*
 * Times work against a reference, collects failed self-checks and writes the results. comparar
 * makes a Fila from the medians of alternating rounds, and informe prints the rows and appends
 * them to files. Since the work may run under Silencio, a copy of the first standard output is
 * kept in gSalida and the table goes there. exigeIguales stores failures in a list that lives as
 * long as the process, and fallas reads it at the end.
 */
#include "Medicion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace bench {

namespace {
int gSalida = -1;

double medir(const std::function<void()>& f, int reps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Needs at least one value. With an even count it takes the upper of the middle two: of 4
    // sorted values, the third.
    return v[v.size() / 2];
}

std::string maquina() {
    char h[256] = {0};
    // The last byte is held back so that a truncated name still ends in a null.
    gethostname(h, sizeof h - 1);
    return h;
}
}  // namespace

bool rapido() {
    // Read once per process; later changes to the variable have no effect. Empty and "0" both mean
    // off.
    static const bool r = [] {
        const char* v = std::getenv("ZAFRE_BENCH_RAPIDO");
        return v != nullptr && *v != '\0' && std::string(v) != "0";
    }();
    return r;
}

int rondas(int n) { return rapido() ? std::min(n, 1) : n; }

int salidaOriginal() {
    // Copies whatever standard output is at the first call, so that call must come before any
    // redirection; Silencio's constructor makes it first.
    if (gSalida < 0) gSalida = dup(STDOUT_FILENO);
    return gSalida;
}

Silencio::Silencio() {
    salidaOriginal();
    // Text buffered so far must leave before the descriptor changes, or it would end up in
    // /dev/null.
    std::fflush(stdout);
    guardado_ = dup(STDOUT_FILENO);
    int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, STDOUT_FILENO);
    close(nulo);
}

Silencio::~Silencio() {
    // Likewise, what was buffered while silenced is flushed to /dev/null before the output
    // returns.
    std::fflush(stdout);
    dup2(guardado_, STDOUT_FILENO);
    close(guardado_);
}

Fila comparar(const std::string& nombre, const std::function<void()>& trabajo,
              const std::function<void()>& referencia, int reps, int rondas, double objetivo) {
    std::vector<double> t, r;
    if (rapido()) {
        reps = rondas = 1;
    } else {
        trabajo();  // warm-up of caches and plans
        referencia();
    }
    for (int i = 0; i < rondas; ++i) {
        t.push_back(medir(trabajo, reps));
        r.push_back(medir(referencia, reps));
    }
    // medir divides by reps and mediana needs a value, so reps and rondas must be at least 1.
    return Fila{nombre, mediana(t), mediana(r), objetivo, ""};
}

namespace {
std::vector<std::string>& fallidas() {
    static std::vector<std::string> f;
    return f;
}
}  // namespace

std::string exigeIguales(const std::string& que, const std::string& distintas) {
    if (distintas != "0") fallidas().push_back(que + ": " + distintas + " filas distintas");
    return distintas;
}

bool fallas(const char* programa) {
    for (const auto& f : fallidas()) std::fprintf(stderr, "%s: FALLA la comprobación de %s\n", programa, f.c_str());
    return !fallidas().empty();
}

void informe(const std::vector<Fila>& filas, const std::string& carpeta) {
    // Opened on a duplicate, so that fclose leaves gSalida usable for another report.
    FILE* out = fdopen(dup(salidaOriginal()), "w");
    std::fprintf(out, "%-48s %14s %14s %8s %8s %s\n", "benchmark", "cifra (ms)", "ref. (ms)", "razón", "meta", "");
    mkdir(carpeta.c_str(), 0755);
    char fecha[32];
    std::time_t ahora = std::time(nullptr);
    std::strftime(fecha, sizeof fecha, "%Y-%m-%d", std::localtime(&ahora));
    const std::string archivo = carpeta + "/" + fecha + "-" + maquina() + ".csv";
    // Asked before the stream opens, because opening creates the file; the heading is written just
    // for a new one.
    const bool nuevo = access(archivo.c_str(), F_OK) != 0;
    std::ofstream csv(archivo, std::ios::app);
    if (nuevo) csv << "fecha|maquina|benchmark|cifra_ms|referencia_ms|razon|meta\r\n";
    // bench/run gathers every benchmark's rows of one run into one table.
    const char* tabla = std::getenv("ZAFRE_BENCH_TABLA");
    std::ofstream t;
    if (tabla) t.open(tabla, std::ios::app);
    for (const auto& f : filas) {
        // A zero reference gives a ratio of 0 instead of a division by zero. 3 ms against 2 ms is
        // 1.5, which meets a target of 1.5.
        const double razon = f.referencia > 0 ? f.cifra / f.referencia : 0;
        const char* estado = f.objetivo <= 0 ? "" : (razon <= f.objetivo ? "cumple" : "NO CUMPLE");
        std::fprintf(out, "%-48s %14.4f %14.4f %8.3f %8.2f %s %s\n", f.nombre.c_str(), f.cifra * 1e3,
                     f.referencia * 1e3, razon, f.objetivo, estado, f.nota.c_str());
        csv << fecha << '|' << maquina() << '|' << f.nombre << '|' << f.cifra * 1e3 << '|' << f.referencia * 1e3
            << '|' << razon << '|' << f.objetivo << "\r\n";
        if (t.is_open())
            t << f.nombre << '|' << f.cifra * 1e3 << '|' << f.referencia * 1e3 << '|' << razon << '|' << f.objetivo
              << '|' << estado << '|' << f.nota << '\n';
    }
    std::fprintf(out, "resultados: %s\n", archivo.c_str());
    std::fclose(out);
}

}  // namespace bench
