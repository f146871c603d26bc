#pragma once
// ".:: Reporte de Gastos ::.": the bank's expenses of a range, one currency and one state (or all),
// summed by the top-level concepts of its tree, with each concept's share of the grand total and the
// pie of those shares (F7). A double click drills into a concept's next level, "Todos Los Gastos" into
// its expenses, each in a new TfrmReporteGas2.
//
// Two modes: free (the menu empties monedaFija: the dates go to the business date and everything is left
// to the user) and fixed (the caller sets the dates and puts a currency in monedaFija: dates, state and
// currency are locked, the currency chosen, and the summary filled at once).
#include "expenses/SummarySql.h"
#include "reports/ReportForm.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace gvb::report {
class Report;
}

class TfrmReporteGas : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmReporteGas(QWidget* parent = nullptr);
    ~TfrmReporteGas() override;

    QComboBox* xestado = nullptr;   // "Todos", "Pendiente", "Conciliado", "Verificar"
    QComboBox* xmoneda = nullptr;   // "BS", "COP", "USD", "BRL"
    QLabel* monedaFija = nullptr;   // the currency a caller fixes; empty: the free mode
    QLabel* baca = nullptr;         // the bank the summary reads, set at every showing
    QLabel* totalGastos = nullptr;       // "Total....:" the grand total of the last fill
    QPushButton* cmdAgregar = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;   // "Reportes"
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* ReportexFecha1 = nullptr;   // "Todos Los Gastos"

    // The grand total of the last fill.
    gvb::Decimal toto() const { return totals.sum(0); }
    // The filter the form's controls give.
    gvb::expenses::SummaryFilter filter() const;

    void Rellenar(const QString& mode) override;
    void TablaDblClick(int row);
    void ReportexFecha1Click();
    void cmdReporteClick();
    void BitBtn1Click();
    // F7: the chart of the last fill, when that fill found rows.
    void showChart();

    struct PrintTexts {
        QString bank, currency, time, from, to;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

protected:
    void FormShow() override;

private:
    void openDrill(int row, const QString& sele);
};

extern TfrmReporteGas* frmReporteGas;
