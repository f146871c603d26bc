#pragma once
// ".:: Cargar Gastos Conceptos :.": adds (marca "A") or modifies (marca "M", id and the fields set by
// TfrmGastocon) one expense concept through b_gastos_concepto, whose answer is shown as it comes.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmModifigas : public TForm {
    Q_OBJECT
public:
    explicit TfrmModifigas(QWidget* parent = nullptr);
    ~TfrmModifigas() override;

    QLabel* marca = nullptr;    // hidden: "A" add, "M" modify
    QLabel* id = nullptr;       // the concept's id
    QLineEdit* xid = nullptr;   // hidden: the id sent ("0" on add)
    QLineEdit* descripcion = nullptr;     // descripcion
    QLineEdit* conceptoPadre = nullptr;   // parent: "0" or a node text
    QComboBox* tipo = nullptr;  // "0-G.Agrupador", "1-G.Final"
    QLabel* banca = nullptr;    // the bank
    QPushButton* cmdPadre = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cmdPadreClick();
    void cmdAceptarClick();

protected:
    void FormShow() override;
};

extern TfrmModifigas* frmModifigas;
