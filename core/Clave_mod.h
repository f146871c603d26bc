#pragma once
// The signed-in user's own password change (F9 in the main menu): the current password, the new one
// twice. The new password is stored with b_usu_cam and from then on the lock form and the next
// change expect it. A call the server refused or that did not get through says so and changes
// nothing: the old password stays in force and nothing is audited.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmClave_mod : public TForm {
    Q_OBJECT
public:
    explicit TfrmClave_mod(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;           // "MODIFICAR CLAVE "
    QLineEdit* cla_act = nullptr;       // the current password
    QLineEdit* cla_nue = nullptr;       // the new password
    QLineEdit* cla_rcl = nullptr;       // the new password again
    QPushButton* cmdAgregar = nullptr;  // "Procesar"
    QPushButton* cmdCerrar = nullptr;   // "Cerrar"

    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmClave_mod* frmClave_mod;
