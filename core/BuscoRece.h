#pragma once
// The sub-bank picker: its caller's SELECT yields codigo_ban and nombre_ban; the answer in agencia
// is the chosen sub-bank's code, one blank and its name (see core/ListPicker.h, core/Pickers.h).
#include "core/ListPicker.h"

class TfrmBuscoRece : public gvb::ListPicker {
    Q_OBJECT
public:
    explicit TfrmBuscoRece(QWidget* parent = nullptr);
};

extern TfrmBuscoRece* frmBuscoRece;
