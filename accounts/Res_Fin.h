#pragma once
// ".:: Resumen Final Especifico ::.": the day rows of one agency or one sub-bank over a range, with
// their totals and the adjustments and payments split by sign; a double click on a day's Ajustes or
// Pagos lists that day's movements (TfrmRes_Fin_Cv, TfrmRes_Fin_Pe). It has no menu entry: the
// management summaries and the dashboard open it with gvb::rep::openFinalSummary.
//
// `lachole` names the day table; only "historico_pendiente_rec" (a sub-bank) and
// "historico_pendiente" (an agency, for any other text) ever reach a statement.
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

namespace gvb::rep {
class BalanceTotals;
}
namespace gvb::report {
class Report;
}

class TfrmRes_Fin : public gvb::rep::ReportForm, public gvb::rep::FinalSummaryTarget {
    Q_OBJECT
public:
    explicit TfrmRes_Fin(QWidget* parent = nullptr);
    ~TfrmRes_Fin() override;

    QLabel* lachole = nullptr;   // hidden
    QLabel* merata2 = nullptr;
    QLabel* nombre = nullptr;
    QLabel* xfecha = nullptr;    // "Desde :"
    QLabel* xfecha2 = nullptr;   // "Hasta :"
    gvb::rep::BalanceTotals* totales = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* BitBtn1 = nullptr;      // "Exportar"
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::rep::FinalSummaryInput& input) override;
    bool subBank() const;

    void Rellenar(const QString& mode) override;
    void TablaCellDblClick(int col, int row);
    void cmdReporteClick();
    void BitBtn1Click();

    struct PrintTexts {
        QString bank, issued, receiver, from, to, time, user;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money);

    // The day rows of the code over the range, one row a day; "Ajustes" holds every charge of the day,
    // so that every day adds up to its balance.
    static QString statement(const TfrmData& d, const gvb::rep::FinalSummaryInput& in);

protected:
    void FormShow() override;

private:
    gvb::rep::FinalSummaryInput in_;
};

extern TfrmRes_Fin* frmRes_Fin;
