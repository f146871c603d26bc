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
    QLabel* codigo = nullptr;    // hidden: the code
    QLabel* bancoCodigo = nullptr;           // bank code
    QLabel* bancoNombre = nullptr;           // bank name
    QLabel* agenciaCodigo = nullptr;         // agency code
    QLabel* agenciaNombre = nullptr;         // agency name
    QLabel* saldo = nullptr;                 // balance
    QLabel* ultimaVenta = nullptr;           // date of the last sale
    QLabel* montoUltimoPago = nullptr;       // amount of the last payment
    QLabel* ultimoPago = nullptr;            // date of the last payment
    QLabel* agenciaCodigoTitulo = nullptr;   // "Codigo Age:"
    QLabel* agenciaNombreTitulo = nullptr;   // "Nombre Age:"

protected:
    void FormShow() override;
};
extern TfrmMensa3* frmMensa3;
