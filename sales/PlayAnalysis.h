#pragma once
// The play analyses: triples and terminal sales, their prizes and the profit of each row, per
// sub-bank (TfrmAnaRec and its lower levels TfrmAnaRec2), per agency (TfrmAnaAge), and month by
// month or day by day (TfrmApormeses, TfrmApordias).
//
// Every statement of these forms is built here from typed values, each value through the data
// module's quoting, so the forms and the tests read the same text:
//
//   const QString sql = gvb::sales::play::subBankStatement(d, {view, cls, lottery, receiver, from, to});
//
// The grid's figures are gvb::rep::PlayAnalysisFigures (a row without sales shows 0 in its shares);
// the print and the workbook share the layout below.
#include "reports/DrillInputs.h"
#include "reports/Figures.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QDate>
#include <QString>

#include <vector>

class QLabel;
class TfrmData;

namespace gvb {
class Query;
namespace ui {
class Grid;
struct GridColumn;
}  // namespace ui
namespace report {
class Report;
}
}  // namespace gvb

namespace gvb::sales::play {

// The text of the lottery combos that stands for every lottery.
inline const QString kTodas = gvb::scope::kAllItemF;
// The selector of the terminal prize functions for every sub-bank or agency.
inline const QString kTT = QStringLiteral("TT");

inline const QString kSeleccioneReceptor = QStringLiteral("..Seleccione Receptor...");
inline const QString kDebeSeleccionarReceptor = QStringLiteral("Debe Seleccionar un Receptor...");
inline const QString kLimiteDias = QStringLiteral("No Puede Realizar este tipo de Consulta...Tiene limite de Dias..");
inline const QString kMesesReceptor = QStringLiteral(".:: Analisis x Meses x RECEPTOR ::.");
inline const QString kMesesAgencia = QStringLiteral(".:: Analisis x Meses x AGENCIA ::.");

// The lottery selector of a lottery combo: its code, or the class's "TT", "TN", "TS" for "Todas".
QString lotterySelector(const QString& combo, rep::LotteryClass cls);
// The months form's input of a row in the view by sub-bank or agency, over the lottery combo's choice:
// mode "R", the lottery selector, and the lottery itself unless it is "Todas".
void monthsOverLotteries(rep::MonthsInput& m, const QString& combo, rep::LotteryClass cls);

// ---- the sub-bank analysis ------------------------------------------------------------------------
// Views: 1 by sub-bank (the children of the chosen one), 2 by lottery, 3 by operator, 4 by product.
struct SubBankQuery {
    int view = 1;
    rep::LotteryClass cls = rep::LotteryClass::All;
    QString lottery;      // the combo's text: "Todas" or a lottery code (view 1 only)
    QString receiver;     // the chosen sub-bank's code; empty for every sub-bank
    QDate from, to;
};
QString subBankStatement(const TfrmData& d, const SubBankQuery& q);

// ---- one level below ------------------------------------------------------------------------------
struct SubLevelQuery {
    int view = 1;
    rep::LotteryClass cls = rep::LotteryClass::All;
    QString cLote;        // "Todas" or a lottery code
    bool all = false;     // the level's sub-bank text is "Todos "
    QString receiver;     // its code (the part before the first blank; may be empty)
    QString oper, sorte;
    bool operatorLevel = false;   // view 3 before its product level
    QDate from, to;
};
QString subLevelStatement(const TfrmData& d, const SubLevelQuery& q);

// ---- the agency analysis --------------------------------------------------------------------------
// Views: 1 by agency, 2 by lottery.
struct AgencyQuery {
    int view = 1;
    rep::LotteryClass cls = rep::LotteryClass::All;
    QString lottery;      // "Todas" or a lottery code (agency view)
    QString subTree;      // " and cod_agencia in (...)" of a sub-bank console, or empty
    QString receiver;     // lottery view: the chosen sub-bank's code, empty for every one
    QString agency;       // lottery view: the chosen agency's code, empty for every one
    QDate from, to;
};
QString agencyStatement(const TfrmData& d, const AgencyQuery& q);

// The agencies of a sub-bank's sub-tree as the condition " and cod_agencia in (...)", from the
// server's ShwMisAge (which quotes every code itself). nullopt after showing a failed read.
std::optional<QString> subTreeCondition(TfrmData& d, const QString& subBank);

// ---- months and days ------------------------------------------------------------------------------
// The months of `year` of one row (MonthsInput: kind "A" agencies, otherwise sub-banks; mode
// "R" one sub-bank or agency, "L" one lottery), each month's terminal prizes over that month.
// `scope` is an extra condition on the rows (a sub-bank console's sub-tree for agencies), or empty.
QString monthsStatement(const TfrmData& d, const rep::MonthsInput& in, int year, const QString& scope = {});
// The days of one month of that row, each day's terminal prizes of that day.
QString daysStatement(const TfrmData& d, const rep::MonthsInput& in, int year, int month, const QString& scope = {});

// ---- the grid -------------------------------------------------------------------------------------
// The figure columns (vtatri .. por_util) after the key columns; `mask` for the amounts, `shareMask`
// for the prize shares ("" when they have none).
std::vector<ui::GridColumn> figureColumns(const QString& mask, const QString& shareMask);

// Reads bru, brut, pre, pre_ter and util of the query's current row, writes the figures in `row` and
// adds them to the totals shown in x1 .. x5.
rep::PlayAnalysisFigures addFigures(ui::Grid& grid, int row, Query& q, rep::PlayAnalysisTotals& totals,
                                    const std::vector<QLabel*>& labels);
void showTotals(const rep::PlayAnalysisTotals& totals, const std::vector<QLabel*>& labels);

// ---- the print ------------------------------------------------------------------------------------
struct PrintSpec {
    QString title;
    QString viewCaption, classCaption;   // "Por Receptor" ..., "Todas" / "Loterias" / "Figuras"
    QString lottery, receiver;           // the lottery and sub-bank texts
    QDate from, to;
    QString head1, head2;                // the column heads of the two key columns
    QString key1, key2;                  // the statement's columns printed there
};
// Page header, column heads, one line per row (the shares of a row without sales are 0; the profit as
// plain text; its share unrounded) and "Totales:" with the sums of the unrounded differences.
// `session` gives the bank, the issue date and time and the user (rep::PrintHeader::of(d, {})).
void buildReport(report::Report& r, rep::PrintHeader session, const QString& mask, const PrintSpec& spec);

// The workbook: every column, the first two as text.
void exportGrid(ui::Grid& grid, const TfrmData& d, const QString& title);

// The user's earliest date is a real date (not before 30/12/1900): the months analysis is allowed.
bool monthsAllowed(const TfrmData& d);

}  // namespace gvb::sales::play
