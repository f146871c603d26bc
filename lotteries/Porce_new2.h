#pragma once
// ".:: Modificar Porcentajes Receptor ::.": one sub-bank's values for a set of lotteries, saved with
// b_porc_rec_todo. The sub-bank list sets cCodigo, cNombre, xboto (its filter) and lapre2 (the premia
// mode, which hides the boxes the mode does not use). Every box starts with "="; "Status :" shows only
// at the head office.
#include "lotteries/ValueEditors.h"

class TfrmPorce_new2 : public gvb::valores::TValueSet {
    Q_OBJECT
public:
    explicit TfrmPorce_new2(QWidget* parent = nullptr);
    ~TfrmPorce_new2() override;

    static gvb::valores::SetSpec spec();
};

extern TfrmPorce_new2* frmPorce_new2;
