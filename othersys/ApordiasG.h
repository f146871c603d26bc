#pragma once
// ".:: Integrado Por Dias ::.": one month of a code's consolidated sales, day by day (see
// othersys/ApormesesG.h). The month form sets its input; on show xmes takes the month's name.
#include "othersys/ApormesesG.h"

class TfrmApordiasG : public gvb::cons::PeriodForm {
    Q_OBJECT
public:
    explicit TfrmApordiasG(QWidget* parent = nullptr);
    ~TfrmApordiasG() override;

    QLabel* xmes = nullptr;   // the month's number when set, its name once shown
    QLabel* ano = nullptr;    // the year text
    void setInput(const gvb::cons::DaysInput& in);

    void Rellenar(const QString& mode = gvb::rep::kList) override;

protected:
    void FormShow() override;

private:
    int mes_ = 0;
};
extern TfrmApordiasG* frmApordiasG;
