#pragma once
// ".:: Crea Correo y Telefono ::.": adds one destination of the PDF reports with the password the
// caller puts in the hidden xclavo. A refusal (an address already listed) is shown and the editor
// stays open.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCreaCorreo : public TForm {
    Q_OBJECT
public:
    explicit TfrmCreaCorreo(QWidget* parent = nullptr);
    ~TfrmCreaCorreo() override;

    QLineEdit* xpro = nullptr;   // "Propietario:"
    QLineEdit* xcor = nullptr;   // "Correo:"
    QLineEdit* xtel = nullptr;   // "Telefono:"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QLabel* xclavo = nullptr;    // hidden, set by the caller: the password the destination gets

    void cmdAceptarClick();
    void cmdCancelarClick();

protected:
    void FormShow() override;
};

extern TfrmCreaCorreo* frmCreaCorreo;
