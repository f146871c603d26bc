#pragma once
// "frmCambiopa": asks whether the receiver's parent changes from Label2 (the old one, "NINGUNO" when
// empty) to Label4. The answer is typed in Edit1 ("NO" at first): leaving it with anything but "SI",
// "si", "NO" or "no" puts "NO" back with "Debe Escribir SI o NO..". mipa reads 'S' after "Aceptar"
// with "SI" or "si", otherwise 'N'.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCambiopa : public TForm {
    Q_OBJECT
public:
    explicit TfrmCambiopa(QWidget* parent = nullptr);
    ~TfrmCambiopa() override;

    QLabel* Label2 = nullptr;           // the old parent
    QLabel* Label4 = nullptr;           // the new parent
    QLineEdit* Edit1 = nullptr;         // "SI o NO :"
    QLabel* mipa = nullptr;             // hidden: 'S' confirmed, 'N' not
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    void Edit1Exit();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmCambiopa* frmCambiopa;
