#pragma once
// ".:: Avisos de Pago ::.": the payment notice of one agency (marca "A") or one sub-bank (any other
// marca): its balance into tomorrow, the date of its last sale and the amount and date of its last
// payment. The settlement sheets open it with F8 on a row.
#include "platform/Form.h"

class QLabel;

class TfrmMensa3 : public TForm {
    Q_OBJECT
public:
    explicit TfrmMensa3(QWidget* parent = nullptr);
    ~TfrmMensa3() override;

    QLabel* marca = nullptr;     // hidden: "A" agency, anything else a sub-bank
    QLabel* Label17 = nullptr;   // hidden: the code
    QLabel* Label2 = nullptr;    // bank code
    QLabel* Label4 = nullptr;    // bank name
    QLabel* Label6 = nullptr;    // agency code
    QLabel* Label8 = nullptr;    // agency name
    QLabel* Label15 = nullptr;   // balance
    QLabel* Label13 = nullptr;   // date of the last sale
    QLabel* Label11 = nullptr;   // amount of the last payment
    QLabel* Label10 = nullptr;   // date of the last payment
    QLabel* Label5 = nullptr;    // "Codigo Age:"
    QLabel* Label7 = nullptr;    // "Nombre Age:"

protected:
    void FormShow() override;
};
extern TfrmMensa3* frmMensa3;
