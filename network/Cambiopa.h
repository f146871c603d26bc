#pragma once
// "frmCambiopa": asks whether the receiver's parent changes from Label2 (the old one, "NINGUNO" when
// empty) to Label4. The answer is typed in Edit1, the kit's typed confirmation (core/TypedConfirm.h).
// mipa reads 'S' after "Aceptar" with "SI" or "si", otherwise 'N'.
#include "core/TypedConfirm.h"
#include "platform/Form.h"

class QLabel;
class QPushButton;

class TfrmCambiopa : public TForm {
    Q_OBJECT
public:
    explicit TfrmCambiopa(QWidget* parent = nullptr);
    ~TfrmCambiopa() override;

    QLabel* Label2 = nullptr;           // the old parent
    QLabel* Label4 = nullptr;           // the new parent
    gvb::kit::YesNoEdit* Edit1 = nullptr;   // "SI o NO :"
    QLabel* mipa = nullptr;             // hidden: 'S' confirmed, 'N' not
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmCambiopa* frmCambiopa;
