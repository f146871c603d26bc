#pragma once
// "Gastos Varios": the bank's expenses of a period in one currency, with their count and sum; a new
// expense or the reversal of a listed one through Tfrmmetagasto, a listed expense's receipt through
// TfrmReciboGas, the printed list and the export.
#include "expenses/PeriodList.h"

class QAction;
class QPushButton;

class TFrmGastosvar : public gvb::expenses::PeriodList {
    Q_OBJECT
public:
    explicit TFrmGastosvar(QWidget* parent = nullptr);
    ~TFrmGastosvar() override;
    // The list's titles and columns (its print is registered with them).
    static Spec listSpec();

    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdInsertar = nullptr;
    QPushButton* cmdReportes = nullptr;
    QPushButton* cmdRecibo = nullptr;
    QPushButton* BitBtn2 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* Revertir = nullptr;      // the grid's "Revertir Gasto"

    void cmdInsertarClick();
    void RevertirClick();
    void cmdReciboClick();

protected:
    void fillExtra(gvb::Query& q, int row) override;
};

extern TFrmGastosvar* FrmGastosvar;
