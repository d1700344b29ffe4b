// The receipt's "Imprimir" dialog shown for real and driven as a teller drives it: the pointer
// and the keys of the X server (wxUIActionSimulator) pick the queue or the file and press
// "Imprimir", and the receipt's bytes must come out of the test queue or the file. Alone in its
// executable and run alone: the simulator moves the one pointer of the display.
#include <unistd.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "ApoyoReportes.h"
#include "BaseDatosPrueba.h"
#include "ColasPrueba.h"
#include "DialogoImpresora.h"
#include "PruebaDialogos.h"
#include "Recibos.h"

using namespace prueba;

namespace {

wxString u(const char* utf8) { return wxString::FromUTF8(utf8); }

// What the printer must receive, in Windows-1252 by the toolkit's converter, and the NUL.
std::string esperado(const wxString& texto) {
    const wxCharBuffer b = texto.mb_str(wxCSConv("CP1252"));
    return std::string(b.data()) + '\0';
}

std::set<std::string> trabajos() {
    std::set<std::string> v;
    if (DIR* d = opendir(env("ZAFRE_RECIBOS_DIR").c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("trabajo-", 0) == 0) v.insert(e->d_name);
        closedir(d);
    }
    return v;
}

// The bytes of the jobs that went through after `antes` (waiting a while for one).
std::vector<std::string> nuevosTrabajos(const std::set<std::string>& antes) {
    std::vector<std::string> bytes;
    for (int i = 0; i < 200 && bytes.empty(); ++i) {
        for (const auto& t : trabajos())
            if (!antes.count(t)) bytes.push_back(leerArchivo(env("ZAFRE_RECIBOS_DIR") + "/" + t));
        if (bytes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return bytes;
}

// A gesture of the teller and what shows it took: the gesture is made again (at most five times)
// when the dialog does not show it within a second.
struct Paso {
    const char* nombre;
    std::function<void(DialogoImpresora*)> gesto;
    std::function<bool(DialogoImpresora*)> hecho;
};

wxPoint centro(wxWindow* w) { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; }

void clic(const wxPoint& punto) {
    wxUIActionSimulator s;
    s.MouseMove(punto);
    wxYield();
    s.MouseClick();
}

// A click on the list's entry with that text, where the list draws it.
void clicEnEntrada(wxListBox* lista, const wxString& texto) {
    const int buscada = lista->FindString(texto, true);
    ASSERT_NE(buscada, wxNOT_FOUND) << texto;
    const wxSize tam = lista->GetClientSize();
    for (int y = 1; y < tam.y; ++y)
        if (lista->HitTest(wxPoint(tam.x / 2, y)) == buscada) {
            // The middle of the entry's rows.
            int fin = y;
            while (fin + 1 < tam.y && lista->HitTest(wxPoint(tam.x / 2, fin + 1)) == buscada) ++fin;
            clic(lista->ClientToScreen(wxPoint(tam.x / 2, (y + fin) / 2)));
            return;
        }
    ADD_FAILURE() << "la entrada " << texto << " no se ve en la lista";
}

// Lets the "Imprimir" dialog be shown for real and drives it through its steps from a timer
// while its modal loop runs; then "Imprimir" is clicked. A dialog that is not ours is left to the
// guard (a failure); a step that never shows ends the dialog cancelled, failing the test.
class Conductor : public wxModalDialogHook {
public:
    explicit Conductor(std::vector<Paso> pasos) : pasos_(std::move(pasos)) {
        pasos_.push_back({"clic en Imprimir", [](DialogoImpresora* d) { clic(centro(d->FindWindow(wxID_OK))); },
                          [](DialogoImpresora*) { return false; }});
        Register();
    }
    ~Conductor() override { Unregister(); }
    bool conducido() const { return dialogos_ > 0; }

protected:
    int Enter(wxDialog* dlg) override {
        auto* d = dynamic_cast<DialogoImpresora*>(dlg);
        if (d == nullptr) return wxID_NONE;
        ++dialogos_;
        permiso_ = std::make_unique<PermitirModal>(*d);
        paso_ = 0;
        intentos_ = 0;
        espera_ = 0;
        reloj_ = std::make_unique<wxTimer>();
        reloj_->Bind(wxEVT_TIMER, [this, d](wxTimerEvent&) { avanza(d); });
        reloj_->Start(100);
        return wxID_NONE;
    }
    void Exit(wxDialog* dlg) override {
        if (dynamic_cast<DialogoImpresora*>(dlg) == nullptr) return;
        reloj_.reset();
        permiso_.reset();
    }

private:
    void avanza(DialogoImpresora* d) {
        if (!d->IsShownOnScreen()) {
            if (++espera_ > 100) termina(d, "el diálogo no se mostró");
            return;
        }
        if (paso_ >= pasos_.size()) return;
        Paso& p = pasos_[paso_];
        if (intentos_ > 0 && p.hecho(d)) {
            ++paso_;
            intentos_ = 0;
            return;
        }
        if (intentos_ > 0 && espera_++ < 10) return;
        if (intentos_ == 5) return termina(d, p.nombre);
        d->Raise();
        wxYield();
        p.gesto(d);
        ++intentos_;
        espera_ = 0;
    }
    void termina(DialogoImpresora* d, const char* paso) {
        ADD_FAILURE() << "el paso \"" << paso << "\" no se vio en el diálogo";
        reloj_->Stop();
        d->EndModal(wxID_CANCEL);
    }

    std::vector<Paso> pasos_;
    size_t paso_ = 0;
    int intentos_ = 0;
    int espera_ = 0;
    int dialogos_ = 0;
    std::unique_ptr<PermitirModal> permiso_;
    std::unique_ptr<wxTimer> reloj_;
};

Paso eligeEntrada(const wxString& texto) {
    return {"clic en la entrada", [texto](DialogoImpresora* d) { clicEnEntrada(d->destinos, texto); },
            [texto](DialogoImpresora* d) { return d->destinos->GetStringSelection() == texto; }};
}

// A receipt goes to the queue the teller picks with the pointer: the other queue comes first in
// the list, so that the pick is what moves the choice.
TEST(ImpresoraConducida, TheQueuePickedAndImprimirClickedReceivesTheReceipt) {
    colaApagada();
    const wxString cola = wxString::FromUTF8(env("ZAFRE_IMPRESORA"));
    const wxString texto = u("FOLIO 4521\r\nDEPÓSITO  AÑO 2026\r\nTOTAL  1,250.00\r\n");
    const auto antes = trabajos();
    bool impreso = false;
    {
        Conductor conductor({eligeEntrada(cola)});
        impreso = imprimirRecibo(nullptr, texto);
        EXPECT_TRUE(conductor.conducido());
    }
    EXPECT_TRUE(impreso);
    const auto nuevos = nuevosTrabajos(antes);
    ASSERT_EQ(nuevos.size(), 1u) << "el recibo no llegó a la cola";
    EXPECT_EQ(nuevos[0], esperado(texto));
}

// "Imprimir a un archivo": the teller picks it, types the file's name and clicks "Imprimir"; the
// file holds the receipt's bytes as the queue would have received them.
TEST(ImpresoraConducida, TheFilePickedAndTypedReceivesTheReceiptsBytes) {
    // A name the simulator can type: lower-case ASCII.
    const std::string carpeta = "/tmp/zafre-conducido-" + std::to_string(getpid());
    std::filesystem::create_directories(carpeta);
    const std::string ruta = carpeta + "/recibo-1.txt";
    const wxString texto = u("FOLIO 4522\r\nRETIRO  Núñez\r\nTOTAL  300.00\r\n");
    const auto antes = trabajos();
    bool impreso = false;
    {
        Conductor conductor({eligeEntrada(DialogoImpresora::entradaArchivo()),
                             {"nombre del archivo tecleado",
                              [ruta](DialogoImpresora* d) {
                                  clic(centro(d->nombreArchivo));
                                  wxUIActionSimulator s;
                                  s.Char('a', wxMOD_CONTROL);
                                  s.Text(ruta.c_str());
                              },
                              [ruta](DialogoImpresora* d) { return d->archivo() == wxString::FromUTF8(ruta); }}});
        impreso = imprimirRecibo(nullptr, texto);
        EXPECT_TRUE(conductor.conducido());
    }
    EXPECT_TRUE(impreso);
    EXPECT_EQ(leerArchivo(ruta), esperado(texto));
    EXPECT_EQ(trabajos(), antes) << "un recibo a un archivo no va a la cola";
    std::filesystem::remove_all(carpeta);
}

}  // namespace
