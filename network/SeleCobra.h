#pragma once
// ".:: Seleccion Cobrador ::.": ticks one collector. The caller sets `gru` to the agency's collector
// text ("code NAMES") and `trai` to its code, and reads `gru2`: the ticked collector's text, or the
// caller's own `gru` when nothing was ticked in this showing or after "Cerrar". The collectors offered
// are every one at the head office and those of the console's bank and sub-tree at a sub-bank.
#include "core/TickChoice.h"

class TfrmSeleCobra : public gvb::kit::TickChoice {
    Q_OBJECT
public:
    explicit TfrmSeleCobra(QWidget* parent = nullptr);
    ~TfrmSeleCobra() override;

protected:
    void FormShow() override;
};

extern TfrmSeleCobra* frmSeleCobra;
