#pragma once
// ".:: Seleccion ::.": which document of a payment to print. "Aceptar" writes "1" ("Recibo de
// Pago"), "2" ("Ticket Final") or "3" ("Ambos") into the opener's label and closes; closing it any
// other way leaves that label as it was.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmCajaSele : public TForm {
    Q_OBJECT
public:
    explicit TfrmCajaSele(QWidget* parent = nullptr);
    ~TfrmCajaSele() override;

    QRadioButton* reciboPago = nullptr;    // "Recibo de Pago"
    QRadioButton* ticketFinal = nullptr;   // "Ticket Final"
    QRadioButton* ambos = nullptr;         // "Ambos"
    QPushButton* cmdAceptar = nullptr;
    QLabel* target = nullptr;               // set by the opener: where the choice goes

    void cmdAceptarClick();

protected:
    void FormShow() override;
};
extern TfrmCajaSele* frmCajaSele;
