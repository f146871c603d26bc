#pragma once
// ".:Acti_Rec:.": which change "Solo Receptores" makes to one receiver: "ACTIVAR", "DESACTIVAR" or
// "MAXIMO DEUDA" with its amount (every key but a digit types "0", Backspace included). "Aceptar"
// writes marca, xmesa and xz of TfrmActiva_desrece; "Cancelar" sets marca to "N". The choice of the
// last use stays; the caller clears the amount.
#include "platform/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmActiRec : public TForm {
    Q_OBJECT
public:
    explicit TfrmActiRec(QWidget* parent = nullptr);
    ~TfrmActiRec() override;

    QGroupBox* GroupBox1 = nullptr;     // "Activar /Descativar "
    QRadioButton* activar = nullptr;    // "ACTIVAR"
    QRadioButton* desactivar = nullptr;    // "DESACTIVAR"
    QRadioButton* maximoDeuda = nullptr;   // "MAXIMO DEUDA"
    QLineEdit* maximo = nullptr;
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;   // "Cancelar"

    void cmdAgregarClick();
    void cmdCerrarClick();
};

extern TfrmActiRec* frmActiRec;
