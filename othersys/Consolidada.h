#pragma once
// What the consolidated sales forms share: the request to bl_venta_global_consolidada (one JSON
// document written by gvb::json::consolidatedRequest, parsed before it is sent, bound as :p_json),
// the six amounts of a row, and the print of the two code levels.
//
//   auto r = gvb::cons::request(d, gvb::json::kPorCodigo, rec, fecha->Date(), fecha2->Date());
//   const auto outcome = gvb::cons::ask(d, d.Query, r);
//   if (!outcome) return;                                // a malformed document: its error was shown
//   gvb::Query* q = rows(*outcome, gvb::rep::kNoExistenDatos);
//
// The family: TfrmRPRecG2 (the sub-banks), TfrmRPRecG21 (one level below a sub-bank, a new window per
// opening), TfrmRPRecG22 (one code by system), TfrmApormesesG and TfrmApordiasG (one code's year by
// month and one month by day). What one hands the next travels in the structs below.
#include "core/base/JsonText.h"
#include "platform/base/NumberMask.h"
#include "reports/PrintHeader.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TfrmData;

namespace gvb {
class Outcome;
class Query;
namespace report {
class Report;
}
namespace ui {
class Grid;
struct GridColumn;
}  // namespace ui
}  // namespace gvb

namespace gvb::rep {
class RunningTotals;
}

namespace gvb::cons {

inline const QString kCall = QStringLiteral("CALL bl_venta_global_consolidada(:p_json)");
inline const QString kSubBank = QStringLiteral("0");   // tipo of a sub-bank row (which has rows below it)
inline const QString kTitulo = QStringLiteral("Ventas Global Sistemas Consolidados ");
inline const QString kTituloNivel = QStringLiteral("Ventas Global Sis Conso II ");
inline const QString kTituloMes = QStringLiteral("Ventas Global Consolida Mes ");

// The request of a kind for `rec` with the console's bank, user and token.
json::ConsolidatedRequest request(const TfrmData& d, const QString& tiprep, const QString& rec, const QDate& f1,
                                  const QDate& f2);
// cual of a row's tipo: 0 for a sub-bank, 1 for anything else.
int cualOf(const QString& tipo);

// Sends the request on q (closed first). The document is parsed before anything is sent: a malformed
// one shows the parser's error and gives nullopt. Otherwise the call's outcome.
std::optional<Outcome> ask(TfrmData& d, Query* q, const json::ConsolidatedRequest& r);

// The six amounts of a row, in the order of the grids and the totals: brutas, comision, premios,
// utilidad, gbanca, grecAge.
inline const QStringList kAmountFields{QStringLiteral("brutas"),   QStringLiteral("comision"),
                                       QStringLiteral("premios"),  QStringLiteral("utilidad"),
                                       QStringLiteral("gbanca"),   QStringLiteral("grecAge")};
// The six money columns named after those fields, with the given headers and mask.
std::vector<ui::GridColumn> amountColumns(const QStringList& headers, const QString& mask);
// The amounts of the query's current row (a null as 0).
std::vector<Decimal> amountsOf(Query& q);

// The grid of the two code levels: "codigo", "nombre" (their headers given), the six amounts
// ("#,##0.00") and the hidden "tipo".
void setCodeColumns(ui::Grid& grid, const QString& nameHeader, const QStringList& amountHeaders);
enum class CodeCells {
    Rounded,         // commission and profit through RoundEuros, the rest as returned
    AsReturned,      // every amount as returned; a sub-bank's code cell RGB(192, 220, 192)
};
// Fills the grid with the rows of a "codigo" answer, code and name upper-cased, and the six totals:
// gross, prizes and both gains summed as returned, commission and profit after RoundEuros.
void fillCodes(ui::Grid& grid, Query& q, rep::RunningTotals& totals, CodeCells cells);

// The print of the two code levels: "Ventas Sistemas Consolidados", one line per row with its amounts
// rounded, profit and both gains red when negative, and the totals of the amounts as returned.
struct PrintTexts {
    QString receptor;     // "Receptor:" (the request's code, or code and name)
    QString nameHeader;   // "Receptor" or "Nombre"
    QDate from, to;
};
// `session` gives the bank, the issue date and time and the user (rep::PrintHeader::of(d, {})).
void buildReport(report::Report& r, rep::PrintHeader session, const QString& mask, const PrintTexts& t);

// ---- what one form hands the next ------------------------------------------------------------------
struct LevelInput {       // TfrmRPRecG21
    QString code, name;
    QDate fecha, fecha2;
    Decimal comige;       // the commission of the row one level up
};
struct SystemsInput {     // TfrmRPRecG22
    QString code, name;
    QDate fecha, fecha2;
    QString tipo;
};
struct MonthsInput {      // TfrmApormesesG
    QString code, name;
    QString tipo;
};
struct DaysInput {        // TfrmApordiasG
    QString label;        // code, a blank and name
    QString mes;          // the month number text of the month row
    QString tipo;
    QString ano;          // the year text
};

// "Enero" .. "Diciembre" for 1..12; "" otherwise.
QString NombreMes(int month);

}  // namespace gvb::cons
