#pragma once
// ".:: Valores de Maximos ::.": one sub-bank's maxima for a set of lotteries, saved with
// b_porc_max_todo (no state). The maxima list sets cCodigo, cNombre, xboto and lapre2; every box starts
// with "=" and all thirteen show.
#include "lotteries/ValueEditors.h"

class TfrmPorce_new3 : public gvb::valores::TValueSet {
    Q_OBJECT
public:
    explicit TfrmPorce_new3(QWidget* parent = nullptr);
    ~TfrmPorce_new3() override;

    static gvb::valores::SetSpec spec();
};

extern TfrmPorce_new3* frmPorce_new3;
