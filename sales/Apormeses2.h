#pragma once
// ".:: Cuadre x Meses ::." and ".:: Cuadre x Dias ::.": the sales figures of one sub-bank or agency
// over a year month by month, and over a month day by day (a double click on a month).
//
// The opener (F4 on the global report or on a drill-down level) sets, on the single instance:
//   tablaHistorico  the history table: gvb::sales::kSubBankHistory for a sub-bank, kAgencyHistory for an
//           agency (any other text runs no statement);
//   codigo  the code, nombre its name;
// and shows it modally. The figures are those of the user's lotteries only.
#include "reports/Figures.h"
#include "reports/ReportForm.h"

#include <optional>

class QLabel;
class QSpinBox;
class QPushButton;

namespace gvb::sales {

// The grid, the totals and the fill both forms share.
class BalanceForm : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    BalanceForm(QWidget* parent, const QString& periodHeader, const QString& mask);

    QLabel* codigo = nullptr;   // code
    QLabel* nombre = nullptr;   // name
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;

    void Limpiar() override;

    // "SELECT <period>(fecha) as <alias>,sums from <table> where fecha between <from> and <to> and
    // cod_agencia=<code>", the user's lotteries, " group by <alias>"; nullopt for a table label that
    // is not one of the history tables.
    static std::optional<QString> statement(const TfrmData& d, const QString& tableLabel, const QString& code,
                                            const QString& period, const QString& alias, const QString& from,
                                            const QString& to);

protected:
    // Runs "SELECT <period>(fecha) as <alias>,sums from <table> where fecha between <from> and <to> and
    // cod_agencia=<code>", the user's lotteries, " group by <alias>" and fills the grid; nothing runs
    // for a table that is not one of the history tables.
    void fill(const QString& tableLabel, const QString& period, const QString& alias, const QString& from,
              const QString& to);
    // Header labels and grid in `box`'s place, totals under them.
    void layOut(QLayout* header, QWidget* extra = nullptr);

private:
    gvb::rep::SalesTotals sums_;
    QHBoxLayout* foot_ = nullptr;
};

}  // namespace gvb::sales

class TfrmApormeses2 : public gvb::sales::BalanceForm {
    Q_OBJECT
public:
    explicit TfrmApormeses2(QWidget* parent = nullptr);
    ~TfrmApormeses2() override;

    QLabel* tablaHistorico = nullptr;   // hidden: the table
    QSpinBox* ano = nullptr;          // 2021 to the business year
    QPushButton* cmdAgregar = nullptr;   // "Buscar"

    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void anoChange();
    void cmdAgregarClick();
    void TablaCellDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmApormeses2* frmApormeses2;
