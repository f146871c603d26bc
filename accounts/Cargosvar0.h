#pragma once
// "Cargos Varios (Agencias)": the various charges of agencies entered by one bank code on one day,
// with their total and the last charge this console entered. New charges through the charge entry
// in its day-list mode ("Insertar"), a charge deleted from the grid's pop-up, the grid exported.
#include "accounts/SettlementSheet.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCargosvar0 : public gvb::acc::SettlementSheet {
    Q_OBJECT
public:
    explicit TfrmCargosvar0(QWidget* parent = nullptr);
    ~TfrmCargosvar0() override;

    QPushButton* xbr = nullptr;         // the bank code
    QLineEdit* cLoteriar = nullptr;     // hidden: the bank code text ("CODE " or "CODE name")
    QLabel* xb = nullptr;               // total of "Monto"
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdInsertar = nullptr;
    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                       // the bank-code picker's statement
    QString fec1;                       // the list's day, yyyy-mm-dd

    void Rellenar(const QString& mode) override;
    void Limpiar() override;
    void xbrClick();
    void fechaCloseUp();
    void cmdInsertarClick();
    void MenuItem1Click();              // "Borra este cargo"
    void BitBtn1Click();

protected:
    void FormShow() override;
};
extern TfrmCargosvar0* frmCargosvar0;
