// The progress window of a run that fills one form per row or member, as the screen shows it
// while the run goes: looked at each time the run asks the server for a form, through the
// statements' observer.
#pragma once

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Sesion.h"
#include "TextosEnteros.h"

namespace prueba {

// The toolkit's progress window among the program's windows, or nullptr.
inline wxGenericProgressDialog* ventanaProgreso() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxGenericProgressDialog*>(w)) return p;
    return nullptr;
}

struct VistaProgreso {
    bool mostrada = false;
    std::string titulo, texto;
    int valor = -1, rango = -1;
    size_t hechas = 0;                 // the run's files already written (`patron`)
    std::vector<std::string> cortes;   // what the window cuts of its texts
};

// While it lives, each statement that holds `funcion` takes a look at the progress window (none
// shown: a look with `mostrada` false); the statements still reach the observer there was before.
class ProgresoVisto {
public:
    ProgresoVisto(const std::string& funcion, const wxString& patron)
        : antes_(gObservadorSentencias), funcion_(funcion), patron_(patron) {
        gObservadorSentencias = [this](const std::string& s) {
            if (antes_) antes_(s);
            if (s.find(funcion_) != std::string::npos) mira();
        };
    }
    ~ProgresoVisto() { gObservadorSentencias = antes_; }
    ProgresoVisto(const ProgresoVisto&) = delete;
    ProgresoVisto& operator=(const ProgresoVisto&) = delete;

    std::vector<VistaProgreso> vistas;

    // A look per form of the run, each finding the window up under `titulo`: at the k-th form
    // (from 1) it reads "<forma> k de <total>", its bar stands at k - 1 of `total`, the k - 1
    // files before it are written, and its texts are whole.
    void comprueba(const std::string& titulo, const std::string& forma, size_t total) const {
        ASSERT_EQ(vistas.size(), total);
        for (size_t i = 0; i < total; ++i) {
            SCOPED_TRACE(forma + " " + std::to_string(i + 1));
            const VistaProgreso& v = vistas[i];
            ASSERT_TRUE(v.mostrada);
            EXPECT_EQ(v.titulo, titulo);
            EXPECT_EQ(v.texto, forma + " " + std::to_string(i + 1) + " de " + std::to_string(total));
            EXPECT_EQ(v.valor, static_cast<int>(i));
            EXPECT_EQ(v.rango, static_cast<int>(total));
            EXPECT_EQ(v.hechas, i);
            EXPECT_TRUE(v.cortes.empty()) << v.cortes.front();
        }
    }

private:
    void mira() {
        VistaProgreso v;
        v.hechas = archivosQueCoinciden(patron_).size();
        if (wxGenericProgressDialog* p = ventanaProgreso(); p && p->IsShown()) {
            v.mostrada = true;
            v.titulo = p->GetTitle().utf8_string();
            v.texto = p->GetMessage().utf8_string();
            v.valor = p->GetValue();
            v.rango = p->GetRange();
            Anchos anchos;
            anchos.revisa(p);
            anchos.cabe(p);
            v.cortes = anchos.cortes();
        }
        vistas.push_back(v);
    }

    std::function<void(const std::string&)> antes_;
    std::string funcion_;
    wxString patron_;
};

}  // namespace prueba
