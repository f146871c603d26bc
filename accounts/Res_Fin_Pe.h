#pragma once
// The payments and sends of one code on one day (see Res_Fin_Cv.h).
#include "accounts/Res_Fin_Cv.h"

class TfrmRes_Fin_Pe : public gvb::acc::DayMovements {
    Q_OBJECT
public:
    explicit TfrmRes_Fin_Pe(QWidget* parent = nullptr);
    ~TfrmRes_Fin_Pe() override;
};

extern TfrmRes_Fin_Pe* frmRes_Fin_Pe;
