#pragma once
// The agency picker: its caller's SELECT yields codigo_age, nombre_age and codigo_ban; the answer
// in agencia is the chosen agency's code, one blank and its name, and rece holds its bank code
// (empty for the extra first row). See core/ListPicker.h and core/Pickers.h.
#include "core/ListPicker.h"

class TfrmBuscoAge : public gvb::ListPicker {
    Q_OBJECT
public:
    explicit TfrmBuscoAge(QWidget* parent = nullptr);

    QLabel* rece = nullptr;   // hidden: the chosen agency's codigo_ban

protected:
    void elegido(int row) override;
    void limpiarRespuesta() override;
};

extern TfrmBuscoAge* frmBuscoAge;
