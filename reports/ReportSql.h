#pragma once
// SQL pieces the report forms share, each built from typed values with every value through the data
// module's quoting:
//
//   - the ticket-line table of a day: ren_tickets for the business date, historico_ren_tickets for
//     any other day, decided on dates, never on texts;
//   - the print selection of the ticked rows: " and cod_agencia in ('A1','A2')";
//   - the conditions one form hands another (a sales kind, a lottery class, a lottery, an agency):
//     the forms pass the typed value and the form that runs the statement builds its condition here,
//     so no form ever puts statement text into another form's statement.
#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

class TfrmData;

namespace gvb::rep {

// ---- ticket lines --------------------------------------------------------------------------------
QString ticketLinesTable(const QDate& day, const QDate& businessDate);

// ---- the accounts' day rows ---------------------------------------------------------------------
// Every charge of a day in one adjustments figure, as a screen or print with one adjustments column
// shows it, so that pendiente + util_dia + adjustments - pagos = saldo: the manual charges, the other
// systems' postings, the fixed charges and the loan instalments of an agency's row; a sub-bank's row
// has no other systems' column.
inline const QString kAgencyDayCharges = QStringLiteral("(ajustes + varios + cargos + prestamos)");
inline const QString kSubBankDayCharges = QStringLiteral("(ajustes + cargos + prestamos)");
// A code's name on a day screen, followed by " FUERA DE RANGO" while the code is set aside (its figures
// would leave the day rows' range: acc_fuera_rango): it still has its rows, which keep the balance it
// last carried. `code` is the statement's code column.
inline const QString kOutOfRangeMark = QStringLiteral(" FUERA DE RANGO");
inline QString markedOutOfRange(const QString& name, const QString& code = QStringLiteral("cod_agencia")) {
    return QStringLiteral("CONCAT(") + name +
           QStringLiteral(", IF(EXISTS (SELECT 1 FROM acc_fuera_rango fr WHERE fr.cod = ") + code +
           QStringLiteral("), ' FUERA DE RANGO', SPACE(0)))");
}

// A marked name cut to `maxChars` for a narrow print column: the name gives way, the mark stays whole.
// Any other name is returned as it stands (the column cuts it).
inline QString keepingOutOfRangeMark(const QString& name, int maxChars) {
    if (name.size() <= maxChars || !name.endsWith(kOutOfRangeMark)) return name;
    return name.left(std::max<qsizetype>(0, maxChars - kOutOfRangeMark.size())) + kOutOfRangeMark;
}

// ---- print selection ----------------------------------------------------------------------------
// " and <column> in ('a','b',...)", each key quoted by d.Q(); empty when there is no key (the form
// decides what printing nothing ticked means). `column` is the form's own constant, never input.
QString inSelection(const TfrmData& d, const QString& column, const QStringList& keys);
// The same for date keys, each written in the compact form of lafecha (yyyymmdd).
QString inSelection(const TfrmData& d, const QString& column, const std::vector<QDate>& keys);

// ---- conditions handed between forms ------------------------------------------------------------
// Sales kind of the global report (its "Ventas a Mostrar"): every lottery, lotteries proper or
// figures; the condition on lote_config(cod_loteria,3).
enum class SalesKind { All, Lotteries, Figures };
QString salesKindCondition(SalesKind kind);

// The user's lottery restriction (monlote, read at sign-in: empty for every lottery, else the codes
// joined by ","): " AND if('<monlote>'='',1,FIND_IN_SET(cod_loteria,'<monlote>'))", values through
// d.Q(). Every level of a drill-down adds it, so no level shows other lotteries than the one above.
QString userLotteriesCondition(const TfrmData& d);

// Lottery class of the play analyses ("Todas", "Loterias", "Figuras"): its selector for the terminal
// prize functions ("TT", "TN", "TS") and its condition on sig_lot(cod_loteria).
enum class LotteryClass { All, Lotteries, Figures };
QString lotteryClassSelector(LotteryClass cls);
QString lotteryClassCondition(const TfrmData& d, LotteryClass cls);
// The condition the lottery combos of the play analyses use on lote_config(cod_loteria,3).
QString lotteryClassConfigCondition(LotteryClass cls);

// " and cod_loteria=" + the quoted code; empty for an empty code.
QString lotteryCondition(const TfrmData& d, const QString& lottery);
// " and cod_agencia=" + the quoted code; empty for an empty code.
QString agencyCondition(const TfrmData& d, const QString& agency);

// The platform's short date text (dd/mm/yyyy) of a date that travels to another form or a label.
QString shortDate(const QDate& date);
// 'yyyy-mm-dd' cut out of a dd/mm/yyyy text (characters 7-10, 4-5 and 1-2), as the statements write
// the day a label or a date box shows.
QString isoOfShortDate(const QString& shortDate);

}  // namespace gvb::rep
