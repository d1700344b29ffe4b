// Benchmark harness: times a piece of work against a reference measured in the same run,
// interleaving the two so that the machine's drift affects both alike, and prints one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Fila {
    std::string nombre;
    double cifra;        // seconds per repetition of the work
    double referencia;   // seconds per repetition of the reference
    double objetivo;     // largest acceptable ratio (0 = none)
    std::string nota;
};

// ZAFRE_BENCH_RAPIDO=1: every row measured once, with the shortest turns, so that a check (scripts/test)
// sees every benchmark run to its end on a tiny branch; its figures say nothing.
bool rapido();
// `n` rounds of a benchmark's own measuring loop, or one when rapido().
int rondas(int n);

// Runs `trabajo` and `referencia` `rondas` times each, alternating, `reps` repetitions a round;
// the figure of each is its median round divided by reps (once each, without the warm-up, when
// rapido()).
Fila comparar(const std::string& nombre, const std::function<void()>& trabajo,
              const std::function<void()>& referencia, int reps, int rondas, double objetivo);

// Prints the table on the terminal (the original standard output, even when the work's own
// output is silenced) and appends the rows to bench/results/<fecha>-<máquina>.csv.
void informe(const std::vector<Fila>& filas, const std::string& carpetaResultados);

// A benchmark's self-check: how many rows its function and its own SQL of the same rows do not
// share (Directo::diferencias). Returns the count as given; any count but "0" is kept as a
// failure, which fallas() prints and which makes the benchmark exit non-zero after its table.
std::string exigeIguales(const std::string& que, const std::string& distintas);
// Prints the self-checks that failed on standard error; true when there was any.
bool fallas(const char* programa);

// Sends standard output to /dev/null while alive (the statement trace is part of the cost, but
// not of the report).
class Silencio {
public:
    Silencio();
    ~Silencio();
private:
    int guardado_;
};

// Where the table is written: the terminal the benchmark started on.
int salidaOriginal();

}  // namespace bench
