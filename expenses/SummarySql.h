#pragma once
// The statements of the expense summary and its drill-down, built from typed values (every value
// through d.Q): a level of the concept tree with its sums, and the expenses of a concept's branch.
#include <QDate>
#include <QString>

class TfrmData;

namespace gvb::expenses {

// What the summary and every drill below it read: the range, the state's text ("Todos" or one of
// kStates), the currency and the bank.
struct SummaryFilter {
    QDate from, to;
    QString state;
    QString currency;
    QString bank;
};

// The state as the statements take it: its first letter, "T" for "Todos".
QString stateLetter(const QString& state);

// The concepts right below `parent` ("0": the top level), each with the net sum and the count of the
// expenses of its branch (an expense booked on no such branch counts under its own concept): idg,
// des, monto, cant, tp.
QString levelStatement(TfrmData& d, const SummaryFilter& f, const QString& parent);

// The expenses booked on `conceptId` or anywhere below it: id, descripcion, monto, tp, nb, df, est,
// concilia.
QString branchExpensesStatement(TfrmData& d, const SummaryFilter& f, const QString& conceptId);

}  // namespace gvb::expenses
