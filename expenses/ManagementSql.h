#pragma once
// The management summaries' statements, built from typed values (every value through d.Q).
#include <QDate>
#include <QString>

class TfrmData;

namespace gvb::expenses {

// The summary: the sub-banks under `parent` (or the console's own, when `own` is set), one row per
// sub-bank with the pending balance at the first day and after the last, or one row per day.
QString managementStatement(TfrmData& d, const QDate& from, const QDate& to, bool dayMode, const QString& parentOrOwn,
                            bool own);
// The bank's expenses of the range, every currency together: xxcg (count), xxtg (total).
QString managementExpensesStatement(TfrmData& d, const QDate& from, const QDate& to);
// One sub-bank's level: the sub-banks right below it (tipo 1), then its own agencies (tipo 2).
QString subLevelStatement(TfrmData& d, const QDate& from, const QDate& to, const QString& subBank);

}  // namespace gvb::expenses
