#pragma once
// ".:: Reporte por Fecha Otros sistemas ::.": the day rows of one code for one system: a sub-bank's
// from the sub-banks' rows, an agency's (agency set) from the agencies' rows; "No existen Datos!!!"
// without any.
#include "othersys/OtherSales.h"

class TfrmRotrosis3 : public TForm {
    Q_OBJECT
public:
    explicit TfrmRotrosis3(QWidget* parent = nullptr);
    ~TfrmRotrosis3() override;

    gvb::othersys::sales::LevelWindow w;
    QString merata;          // code, a blank and name
    QDate from, to;
    QString system;
    bool agency = false;

protected:
    void FormShow() override;
};

extern TfrmRotrosis3* frmRotrosis3;
