#pragma once
// ".:: Analisis Rentabilidad  x Meses - Receptores  ::." and ".:: Analisis Rentabilidad x Dias -  ::.":
// the play-analysis figures of one row of a play analysis (a sub-bank, an agency or a lottery) over
// the months of a year, and over the days of one of those months (a double click on a month).
//
// The opener (F4 of TfrmAnaRec, TfrmAnaRec2 and TfrmAnaAge) sets the caption and the input, then
// shows the single instance:
//
//   auto& months = gvb::ui::single<TfrmApormeses>();
//   months.setInput(in);                  // gvb::rep::MonthsInput: kind, mode, selector, row, conditions
//   months.setCaption(gvb::sales::play::kMesesReceptor);
//   months.ShowModal();
//
// Kind "A" reads the agencies' history (on a sub-bank console only its own sub-tree), any other the
// sub-banks'. Mode "R" is one sub-bank or agency (selector: the lotteries), "L" one lottery (selector:
// the sub-bank or agency, "TT" every one: for sub-banks the first-level rows, each sale once).
#include "reports/DrillInputs.h"
#include "reports/Figures.h"
#include "reports/ReportForm.h"

#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace gvb::sales {

// The grid, the totals, the colours and the fill the months and days forms share.
class PeriodAnalysisForm : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    PeriodAnalysisForm(QWidget* parent, const QString& periodColumn, const QString& periodHeader, const QString& mask);

    QLabel* tipo = nullptr;     // hidden: the kind
    QLabel* codigo = nullptr;   // the row's code
    QLabel* nombre = nullptr;   // its name
    QFrame* franjaArriba = nullptr;
    QFrame* franjaAbajo = nullptr;
    QLabel *x1 = nullptr, *x2 = nullptr, *x3 = nullptr, *x4 = nullptr, *x5 = nullptr;

    const gvb::rep::MonthsInput& input() const { return input_; }
    void Limpiar() override;

protected:
    void setKind(const QString& kind);   // tipo and the panels' colour: olive for agencies
    // Runs the statement (nothing for an empty one) and fills the grid.
    void fill(const QString& statement, const QString& period);
    // The extra condition of the agencies' history on a sub-bank console (its own sub-tree); empty
    // elsewhere. nullopt after a failed read.
    std::optional<QString> scope();
    void layOut(QLayout* header);

    gvb::rep::MonthsInput input_;

private:
    QString periodColumn_;
    gvb::rep::PlayAnalysisTotals sums_;
};

}  // namespace gvb::sales

class TfrmApormeses : public gvb::sales::PeriodAnalysisForm {
    Q_OBJECT
public:
    explicit TfrmApormeses(QWidget* parent = nullptr);
    ~TfrmApormeses() override;

    QLabel* selector = nullptr;   // hidden: the selector
    QLabel* validar = nullptr;   // hidden: the mode
    QSpinBox* ano = nullptr;     // 2021 to the business year
    QPushButton* cmdAgregar = nullptr;   // "Buscar"

    void setInput(const gvb::rep::MonthsInput& in);
    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void cmdAgregarClick();
    void anoChange();
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmApormeses* frmApormeses;

class TfrmApordias : public gvb::sales::PeriodAnalysisForm {
    Q_OBJECT
public:
    explicit TfrmApordias(QWidget* parent = nullptr);
    ~TfrmApordias() override;

    QLabel* anoTexto = nullptr;   // the year
    QLabel* mesTexto = nullptr;   // the month

    // The months form's input, its year and the month.
    void setInput(const gvb::rep::MonthsInput& in, int year, int month);
    void Rellenar(const QString& mode = gvb::rep::kList) override;

protected:
    void FormShow() override;
};
extern TfrmApordias* frmApordias;
