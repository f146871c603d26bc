#pragma once
// "frmCambiopa": asks whether the receiver's parent changes from padreActual (the old one, "NINGUNO" when
// empty) to padreNuevo. The answer is typed in confirmacion, the kit's typed confirmation (core/TypedConfirm.h).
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

    QLabel* padreActual = nullptr;                 // the old parent
    QLabel* padreNuevo = nullptr;                  // the new parent
    gvb::kit::YesNoEdit* confirmacion = nullptr;   // "SI o NO :"
    QLabel* mipa = nullptr;             // hidden: 'S' confirmed, 'N' not
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmCambiopa* frmCambiopa;
