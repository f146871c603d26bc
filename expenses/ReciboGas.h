#pragma once
// ".:: Recibo de Gasto ::.": shows one expense and prints its receipt, after the printer set-up
// dialog, for who receives and who hands over the money. The payee (aNombreDe) is kept between receipts.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class Report;
}

class TfrmReciboGas : public TForm {
    Q_OBJECT
public:
    explicit TfrmReciboGas(QWidget* parent = nullptr);
    ~TfrmReciboGas() override;

    QLabel* nroGasto = nullptr;      // expense number
    QLabel* fechaGasto = nullptr;    // its date
    QLabel* descripcion = nullptr;   // description
    QLabel* concepto = nullptr;      // concept
    QLabel* montoTexto = nullptr;    // amount text
    QLabel* lamone = nullptr;    // currency
    QLineEdit* aNombreDe = nullptr;   // "A nombre de :"
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cmdImprimirClick();

    struct PrintTexts {
        QString number, bankName, businessDate, time, expenseDate, user, payee, description, amount, currency;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);
};

extern TfrmReciboGas* frmReciboGas;
