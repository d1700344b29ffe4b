// The toolkit for the benchmarks that fill real dialogs: started on the X server of the session,
// or on a virtual one when there is none (the program runs itself again under xvfb-run).
#pragma once

namespace bench {

class Pantalla {
public:
    // Without a display this does not return: the process becomes its own run under xvfb-run
    // (or exits with 1 when xvfb-run cannot start). `ok()` tells whether the toolkit started.
    Pantalla(int argc, char** argv, const char* programa);
    ~Pantalla();
    Pantalla(const Pantalla&) = delete;
    Pantalla& operator=(const Pantalla&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace bench
