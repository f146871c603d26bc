#pragma once
// "Gastos Varios": the bank's expenses of a period in one currency, with their count and sum; a new
// expense or the reversal of a listed one through Tfrmmetagasto, a listed expense's receipt through
// TfrmReciboGas, the printed list and the export.
#include "reports/ReportForm.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace gvb::report {
class Report;
}

class TFrmGastosvar : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TFrmGastosvar(QWidget* parent = nullptr);
    ~TFrmGastosvar() override;

    QComboBox* xmoneda = nullptr;   // "BS", "COP", "USD", "BRL"
    QLabel* tgastos = nullptr;      // "Total Gastos:" the count
    QLabel* Label2 = nullptr;       // "Total....:" the sum
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdInsertar = nullptr;
    QPushButton* cmdReportes = nullptr;
    QPushButton* cmdRecibo = nullptr;
    QPushButton* BitBtn2 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* Revertir = nullptr;      // the grid's "Revertir Gasto"

    void Rellenar(const QString& mode) override;
    void cmdInsertarClick();
    void RevertirClick();
    void cmdReciboClick();
    void cmdReportesClick();
    void BitBtn2Click();

    // The printed list: page header, one line per expense, the count and sum of the printed rows.
    struct PrintTexts {
        QString bankName, time, from, to, currency;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    QString statement();
};

extern TFrmGastosvar* FrmGastosvar;
