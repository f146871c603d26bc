#pragma once
// ".:: Cuentas Bancarias ::.": the bank's accounts (of every owner: the payment forms offer them to
// the sub-banks too), each with its bank. "Agregar" opens the editor TfrmBanco_agre for a new account,
// "Modificar" or a double click for the selected one; "Eliminar" deletes the selected account
// (banco_cuenta_mant), which the server allows only to the account's owner or a bank above it: a
// refusal is shown and the row stays. Changes are audited once they happened.
#include "core/ListEditor.h"

class TfrmBancos : public gvb::kit::ListForm {
    Q_OBJECT
public:
    // Columns, by name: nombre_ban "Banco", nro_cuenta "Nro. Cuenta", nombre_cue "Titular de la
    // Cta.", sucursal_ban "Sucursal", telefono "Telefono", contacto "Contacto", correo "Correo", and
    // hidden: elid (the account's id), elid_ban (its bank's id).
    explicit TfrmBancos(QWidget* parent = nullptr);
    ~TfrmBancos() override;

protected:
    gvb::Outcome read(TfrmData& d) override;
    void fillRow(gvb::Query& q, int row) override;
    void openNew() override;
    void openRow(int row) override;
    std::optional<Deletion> deletion(int row) override;
};

extern TfrmBancos* frmBancos;
