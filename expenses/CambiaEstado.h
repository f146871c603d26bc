#pragma once
// ".:: Cambiar Estado ::.": moves one expense (`xid`, set by the opener) to the chosen conciliation
// state through b_gasto_concilia. A refused change keeps the dialog open; a done one closes it.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfrmCambiaEstado : public TForm {
    Q_OBJECT
public:
    explicit TfrmCambiaEstado(QWidget* parent = nullptr);
    ~TfrmCambiaEstado() override;

    QLabel* xid = nullptr;            // the expense's number
    QComboBox* xestado = nullptr;     // "Pendiente", "Conciliado", "Verificar"; keeps the last choice
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cmdAceptarClick();
};

extern TfrmCambiaEstado* frmCambiaEstado;
