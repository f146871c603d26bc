#pragma once
// ".:: Seleccion Tipo de Premia ::.": the premia mode of the receiver editor. The editor sets gru (the
// description it shows) and trai (its mode) and reads gru2 afterwards. The list offers the modes '0'
// to '2' (Memo1 holds their codes beside the items); the item of trai is ticked, or the mode '2' when
// trai is none of them (a stored '3'). Ticking an item enables "Aceptar", which hands the editor the
// ticked mode; "Cerrar" gives back gru, so the editor keeps what it had.
#include "core/TickChoice.h"

class TfrmSelePremia : public gvb::kit::TickChoice {
    Q_OBJECT
public:
    explicit TfrmSelePremia(QWidget* parent = nullptr);
    ~TfrmSelePremia() override;

protected:
    void FormShow() override;
    void chosen() override;
};

extern TfrmSelePremia* frmSelePremia;
