#pragma once
// ".:: Rerporte por Fecha Otros Sistemas ::.": one agency's results summed per day over every system,
// read from the agencies' rows the import writes.
#include "othersys/OtherSales.h"

class TfrmRotrosis21 : public TForm {
    Q_OBJECT
public:
    explicit TfrmRotrosis21(QWidget* parent = nullptr);
    ~TfrmRotrosis21() override;

    gvb::othersys::sales::LevelWindow w;
    QString code, name;
    QDate from, to;

protected:
    void FormShow() override;
};

extern TfrmRotrosis21* frmRotrosis21;
