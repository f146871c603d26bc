#pragma once
// ".:: Resumen Gerencial ::.": how the first-level sub-banks stand over a range (on a sub-bank console,
// its own sub-bank): the pending balance at the first day, the sales, commission, prizes, the bank's
// day profit, adjustments, payments and sends, and the balance after the last day; or the same figures
// day by day for the whole level. A row drills into its final summary by day (TfrmRes_Fin) or, with
// "Sub-Niveles", into its next level (TfrmRES_GER11); "GASTOS" lists the bank's expenses of the range
// per currency (TfrmRes_Ger12New).
#include "reports/ReportForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QAction;

namespace gvb::rep {
class BalanceTotals;
}
namespace gvb::report {
class Report;
}

class TfrmRes_Ger : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRes_Ger(QWidget* parent = nullptr);
    ~TfrmRes_Ger() override;

    QRadioButton* rb1 = nullptr;   // "Receptor": one row per sub-bank
    QRadioButton* rb2 = nullptr;   // "Fecha": one row per day
    QLineEdit* pp1 = nullptr;      // filter on the code
    QLineEdit* pp = nullptr;       // filter on the name
    QLabel* papa = nullptr;        // the parent whose sub-banks are listed (hidden)
    gvb::rep::BalanceTotals* totales = nullptr;
    QPushButton* cmdProcesar = nullptr;     // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar"
    QPushButton* BitBtn2 = nullptr;         // "GASTOS"
    QPushButton* cmdCerrar = nullptr;
    QAction* apar1 = nullptr;               // "Sub-Niveles"

    // The bank's expenses of the range at the last fill: their number and total.
    qint64 xxcg = 0;
    gvb::Decimal xxtg;

    bool dayMode() const;
    void Rellenar(const QString& mode) override;
    void cmdProcesarClick();
    void TablaDblClick(int row);
    void apar1Click();
    void BitBtn2Click();
    void cmdReporteClick();
    void BitBtn1Click();

    struct PrintTexts {
        QString issued, time, bankName, from, to, user;
        qint64 expenses = 0;
        QString expensesTotal;
    };
    static void buildReport(gvb::report::Report& r, bool dayMode, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    QString statement();
    void filter(QLineEdit* edit, const QString& column);
};

extern TfrmRes_Ger* frmRes_Ger;
