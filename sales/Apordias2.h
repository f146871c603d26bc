#pragma once
// ".:: Cuadre x Dias ::.": one month of the balance by months, day by day. Opened by a double click
// on a month of TfrmApormeses2, which sets codigo (code), nombre (name), anoTexto (year), mesTexto
// (month number) and tablaHistorico (hidden: the table). No buttons: the window's close box closes it.
#include "sales/Apormeses2.h"

class TfrmApordias2 : public gvb::sales::BalanceForm {
    Q_OBJECT
public:
    explicit TfrmApordias2(QWidget* parent = nullptr);
    ~TfrmApordias2() override;

    QLabel* anoTexto = nullptr;         // the year
    QLabel* mesTexto = nullptr;         // the month
    QLabel* tablaHistorico = nullptr;   // hidden: the table

    // The range the day statement sends: year-month-01 to year-month-31, the month without a
    // leading zero (the server compares the texts as dates, so a shorter month loses no day).
    static std::pair<QString, QString> dayRange(const QString& year, const QString& month);
    void Rellenar(const QString& mode = gvb::rep::kList) override;

protected:
    void FormShow() override;
};
extern TfrmApordias2* frmApordias2;
