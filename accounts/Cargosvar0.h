#pragma once
// "Cargos Varios (Agencias)": the various charges of agencies entered by one bank code on one day,
// with their total and the last charge this console entered. New charges through the charge entry
// in its day-list mode ("Insertar"), a charge deleted from the grid's pop-up, the grid exported.
#include "accounts/ChargeDayList.h"

#include <QString>

class QLineEdit;
class QPushButton;

class TfrmCargosvar0 : public gvb::acc::ChargeDayList {
    Q_OBJECT
public:
    explicit TfrmCargosvar0(QWidget* parent = nullptr);
    ~TfrmCargosvar0() override;

    QPushButton* xbr = nullptr;         // the bank code
    QLineEdit* cLoteriar = nullptr;     // hidden: the bank code text ("CODE " or "CODE name")
    QString XSQL;                       // the bank-code picker's statement

    void Rellenar(const QString& mode) override;
    void xbrClick();
    void cmdInsertarClick() override;
    void MenuItem1Click() override;     // "Borra este cargo"
    void BitBtn1Click() override;

protected:
    void FormShow() override;
};
extern TfrmCargosvar0* frmCargosvar0;
