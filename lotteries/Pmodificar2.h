#pragma once
// ".:: Porcentaje Rec loteria::.": one sub-bank's percentages, limits and prize values for one lottery,
// saved with porc_rec_uno. The sub-bank list sets lapre2, voy "M", agencia, loteria and the thirteen
// boxes; the boxes the premia mode does not use are hidden ("0" leaves the two limits, "1" values 1 to
// 5). "Status :" ("=", "Activa", "Desactiva") starts at "=" and shows only at the head office.
#include "lotteries/ValueEditors.h"

class TfrmPmodificar2 : public gvb::valores::TValueOne {
    Q_OBJECT
public:
    explicit TfrmPmodificar2(QWidget* parent = nullptr);
    ~TfrmPmodificar2() override;

    static gvb::valores::OneSpec spec();
};

extern TfrmPmodificar2* frmPmodificar2;
