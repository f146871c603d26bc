#pragma once
// ".:: Maximos x Loteria ::.": one sub-bank's maxima for one lottery, saved with porc_max_uno (no
// state). The maxima list sets lapre2, voy "M", agencia, loteria and the thirteen boxes; in add mode
// (voy "A", the list's hidden "Agregar") the lottery is chosen from the catalogue.
#include "lotteries/ValueEditors.h"

class TfrmMmodificar : public gvb::valores::TValueOne {
    Q_OBJECT
public:
    explicit TfrmMmodificar(QWidget* parent = nullptr);
    ~TfrmMmodificar() override;

    static gvb::valores::OneSpec spec();
};

extern TfrmMmodificar* frmMmodificar;
