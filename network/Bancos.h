#pragma once
// ".:: Cuentas Bancarias ::.": the bank's accounts (of every owner: the payment forms offer them to
// the sub-banks too), each with its bank. "Agregar" opens the editor TfrmBanco_agre for a new account,
// "Modificar" or a double click for the selected one; "Eliminar" deletes the selected account
// (banco_cuenta_mant), which the server allows only to the account's owner or a bank above it: a
// refusal is shown and the row stays. Changes are audited once they happened.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmBancos : public TForm {
    Q_OBJECT
public:
    explicit TfrmBancos(QWidget* parent = nullptr);
    ~TfrmBancos() override;

    // Columns, by name: nombre_ban "Banco", nro_cuenta "Nro. Cuenta", nombre_cue "Titular de la
    // Cta.", sucursal_ban "Sucursal", telefono "Telefono", contacto "Contacto", correo "Correo", and
    // hidden: elid (the account's id), elid_ban (its bank's id).
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void cmdModificarClick();
    void cmdEliminarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmBancos* frmBancos;
