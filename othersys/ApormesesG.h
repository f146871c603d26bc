#pragma once
// ".:: Cuadre Por Meses  Sistemas Consolidados ::." and ".:: Integrado Por Dias ::.": one code's
// consolidated sales over a year, month by month ("ano"), and over one of its months, day by day
// ("mes"). F4 on either code level opens the months of the selected row; a double click on a month
// opens its days. Both are single instances, reused: the opener sets the input and shows the form,
// which asks when it shows.
#include "othersys/Consolidada.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace gvb::cons {
// F4 of the two code levels: the selected row's months, or "Debe selecionar un Codigo..." without a code.
void openMonths(ui::Grid& grid);

// What the month and the day forms share: the code label, the grid of a period column and the six
// amounts ("#,##0"), the totals and the export.
class PeriodForm : public rep::ReportForm {
    Q_OBJECT
public:
    PeriodForm(QWidget* parent, const QString& periodField, const QString& periodHeader, const QString& exportTitle);

    QLabel* codigoNombre = nullptr;   // code, a blank and name
    QLabel* xtipo = nullptr;     // hidden: the row's tipo
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Export."

    void BitBtn1Click();

protected:
    // Sends the request for the year (f1 and f2 both its 1 January) and fills the grid; "No existen
    // Datos!!!" when it has no rows.
    void fill(const QString& tiprep, int year, int month);
    // The header's place and the grid, totals and button under it.
    void layOut(QLayout* header);

private:
    QHBoxLayout* foot_ = nullptr;
    QString periodField_;
    QString exportTitle_;
};
}  // namespace gvb::cons

class TfrmApormesesG : public gvb::cons::PeriodForm {
    Q_OBJECT
public:
    explicit TfrmApormesesG(QWidget* parent = nullptr);
    ~TfrmApormesesG() override;

    QSpinBox* ano = nullptr;             // "AÑO:" 2021 to the business year
    QPushButton* cmdAgregar = nullptr;   // "Buscar"
    void setInput(const gvb::cons::MonthsInput& in);

    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void anoChange() { Limpiar(); }
    void cmdAgregarClick();
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmApormesesG* frmApormesesG;
