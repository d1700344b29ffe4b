// A client's risk level ("Conoce a tu cliente"): the client by key (F3 looks it up, or opens the
// client search when the key is empty) and one level of gMapNivelesRiesgo; F10 saves it through
// iclientepld or uclientepld. Built with -1 for a new entry or with an entry's id.
#pragma once

#include "ClientePLD.h"
#include "DialogoEditor.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgClientePLD : public DialogoEditor {
public:
    dlgClientePLD(wxWindow* parent, int id);

    enum { kIdCampo = 10005, kIdGuardar = 10006, kIdNivel = 10007, kIdBuscar = 10008, kIdAyuda = 10009 };

    ClientePLD entrada;
    long clienteElegido = 0;   // 0: no client chosen
    wxTextCtrl* clave = nullptr;
    wxTextCtrl* nombre = nullptr;
    wxOwnerDrawnComboBox* nivel = nullptr;

    void BuscaCliente(wxCommandEvent& event);
    void OnNivelRiesgo(wxCommandEvent& event);

protected:
    void ControlesAModelo() override;
    bool HayCambios() const override { return entrada.modified; }
    void Validar() override;
    void Escribir() override;
};
