#pragma once
// "Eliminar Grupos": names the group that takes the place of a group being deleted in its agencies.
// The list puts the code into grupoBorrado and the other groups' codes into reemplazo; Si tells whether
// the user confirmed with "Aceptar".
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfrmGruposE : public TForm {
    Q_OBJECT
public:
    explicit TfrmGruposE(QWidget* parent = nullptr);
    ~TfrmGruposE() override;

    QLabel* grupoBorrado = nullptr;   // the group being deleted
    QComboBox* reemplazo = nullptr;   // the replacement (a drop-down list)
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    bool Si = false;                 // false at every showing until "Aceptar"

    void cmdAceptarClick();
    void cmdCancelarClick();

protected:
    void FormShow() override;
};

extern TfrmGruposE* frmGruposE;
