#pragma once
// "::Listado de Gastos ::.": the read-only concept picker of the concept form (filtro "1") and of the
// expense entry (filtro "2"). A double click puts the node's text into both callers' fields
// (TfrmModifigas.conceptoPadre and Tfrmmetagasto.conceptoTexto) and closes.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TQespSearchTreeview;

class TfrmListadoGas : public TForm {
    Q_OBJECT
public:
    explicit TfrmListadoGas(QWidget* parent = nullptr);
    ~TfrmListadoGas() override;

    TQespSearchTreeview* tv = nullptr;
    QLineEdit* SearchBox = nullptr;
    QLabel* filtro = nullptr;   // hidden: "1" the concept form, "2" the expense entry
    QPushButton* cmdCerrar = nullptr;

    void tvDblClick();
    // Opens the picker for a caller ("1" the concept form, "2" the expense entry).
    static void pick(const QString& filtro);

protected:
    void FormShow() override;
};

extern TfrmListadoGas* frmListadoGas;
