#pragma once
// ".:: Mantenimiento de Cuentas ::.": adds or changes one bank account. The caller sets the hidden
// labels before every showing: elido (the account's id, "0" for a new one), baco (its bank's id),
// audito (the audit verb, "Agrego " or "Modifico "), and fills the boxes and locks the bank and the
// account number for a change. On show the bank list is read again and the bank whose id is baco's
// is selected (a new account starts on the first bank); when no bank has that id none is selected,
// and "Aceptar" asks for one. "Aceptar" calls banco_cuenta_mant with the console's bank; a refusal is
// shown and the editor stays open, a success is audited and closes it.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmBanco_agre : public TForm {
    Q_OBJECT
public:
    explicit TfrmBanco_agre(QWidget* parent = nullptr);
    ~TfrmBanco_agre() override;

    QComboBox* banco = nullptr;      // "Banco.........:" items "id name", by id
    QLineEdit* nro_cue = nullptr;    // "Nro.Cuenta..:"
    QLineEdit* nom_cue = nullptr;    // "Titular.........:"
    QLineEdit* sucursal = nullptr;   // "Sucursal......:"
    QLineEdit* telefono = nullptr;   // "Telefono.....:"
    QLineEdit* contacto = nullptr;   // "Contacto....:"
    QLineEdit* correo = nullptr;     // "Correo.......:"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Set by the caller (hidden).
    QLabel* elido = nullptr;
    QLabel* baco = nullptr;
    QLabel* audito = nullptr;

    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmBanco_agre* frmBanco_agre;
