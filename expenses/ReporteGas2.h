#pragma once
// ".:: Reporte de Gastos II ::.": one drill below the expense summary, a new window for every drill.
// In the next-level mode ("2") it lists the concepts right below the one drilled into, with their sums
// (Tabla2); in the expense-list mode ("1") the expenses of the concept's branch (Tabla). A next level
// whose amounts add up to zero (or that has no rows) shows the expense list instead. A double click on
// a concept of Tabla2 opens the next drill.
#include "expenses/SummarySql.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

namespace gvb::report {
class Report;
}

// What the summary, or a drill, hands the drill it opens.
struct ExpenseLevelInput {
    gvb::expenses::SummaryFilter filter;
    QString idp;      // the concept drilled into
    QString nomgas;   // its name
    QString sele;     // "2" the next level, "1" the expense list
};

class TfrmReporteGas2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmReporteGas2(QWidget* parent = nullptr);
    ~TfrmReporteGas2() override;

    static inline const QString kNextLevel = QStringLiteral("2");
    static inline const QString kExpenseList = QStringLiteral("1");

    // Shown: the range, the state, the concept and the currency; hidden: the concept's id and the mode.
    QLabel* xfecha = nullptr;
    QLabel* xfecha2 = nullptr;
    QLabel* xxtado = nullptr;
    QLabel* nomgas = nullptr;
    QLabel* moneda = nullptr;
    QLabel* xidp = nullptr;
    QLabel* sele = nullptr;
    QLabel* totalGastos = nullptr;   // "Total....:"
    gvb::ui::Grid* Tabla2 = nullptr;
    QPushButton* cmdReporte = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    void setInput(const ExpenseLevelInput& input);
    const ExpenseLevelInput& input() const { return in_; }
    gvb::Decimal toto() const { return totals.sum(0); }

    void Rellenar(const QString& mode) override;
    void Tabla2DblClick(int row);
    void cmdReporteClick();
    void BitBtn1Click();

    struct PrintTexts {
        QString bank, conceptName, state, currency, time, from, to;
    };
    static void buildReport(gvb::report::Report& r, bool expenseList, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    QString statement(bool expenseList);
    ExpenseLevelInput in_;
};

extern TfrmReporteGas2* frmReporteGas2;
