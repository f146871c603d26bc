#pragma once
// What the forms reading the sales history share (the global report, its drill-down levels and the
// balance by months and days):
//
//   - the two history tables, named only by these constants: a form handed a table's name (the
//     balance by months takes it in a hidden label) runs its statement only when the name is one of
//     them, so no text from elsewhere ever becomes part of a statement;
//   - the user's lottery restriction (monlote, read at sign-in: empty for every lottery, else the
//     user's lottery codes separated by commas), the same condition on cod_loteria wherever these
//     forms read the history, so drilling down never shows figures of other lotteries.
#include "reports/ReportSql.h"

#include <QString>

#include <optional>

class TfrmData;

namespace gvb::sales {

inline const QString kAgencyHistory = QStringLiteral("historico_ganancias");
inline const QString kSubBankHistory = QStringLiteral("historico_ganancias_rec");

// The history table a text names, or nullopt for any other text.
std::optional<QString> historyTable(const QString& name);

// " AND if('<monlote>'='',1,FIND_IN_SET(cod_loteria,'<monlote>'))", values through d.Q().
using gvb::rep::userLotteriesCondition;

}  // namespace gvb::sales
