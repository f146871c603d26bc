#pragma once
// The filters the agency reports over the day rows of historico_pendiente share: the sub-bank's tree,
// the group and the collector lists, the balance column ("Monto Del :") with its sign, and the
// statement of one day's agency rows they narrow.
//
//   gvb::acc::BalanceChoice balance{montode, rb1, rb2, rb3};      // FormShow: balance.reset()
//   gvb::acc::fillGroupList(*cGrupo, d, gvb::scope::kAllListed, "  ");
//   gvb::acc::fillCollectorList(*Muestra, d, gvb::scope::kAllListed);
//   const QString sql = gvb::acc::dayRowsStatement(d, fecha->Date(), balance.balance(), balance.sign(),
//       gvb::acc::dayRowConditions(d, receiver, listedCode(*cGrupo, all), listedCode(*Muestra, all)));
//
// A condition enters only for a single item chosen; a sub-bank console never leaves its own tree.
#include <QDate>
#include <QString>
#include <QStringList>

class QComboBox;
class QRadioButton;
class TfrmData;

namespace gvb {
class Outcome;
namespace rep {
class ReceiverChoice;
}
}  // namespace gvb

namespace gvb::acc {

// The column the balance filter and the print read.
enum class Balance { Pendiente, Saldo };
// "Todos" (every balance other than 0), "Solo Positivo" (above 0), "Solo Negativo" (below 0).
enum class Sign { All, Positive, Negative };

QString balanceColumn(Balance b);   // "Pendiente" or "Saldo", also the print's heading
QString comparison(Sign s);         // "<>", ">" or "<"

// "Monto Del :" (a fixed list of its two items, so no typed text reaches a statement) and the three
// sign radios.
class BalanceChoice {
public:
    BalanceChoice(QComboBox* montode, QRadioButton* rb1, QRadioButton* rb2, QRadioButton* rb3);
    // Fills "Monto Del :" with its items; the constructor of the form calls it once.
    void build();
    // "Pendiente" and "Todos".
    void reset();
    Balance balance() const;
    Sign sign() const;

private:
    QComboBox* montode_;
    QRadioButton *rb1_, *rb2_, *rb3_;
};

// `allText` first, then the groups the console may see: the upper-cased code, `separator` and the
// description; `allText` chosen. The failure is shown and returned; the list then holds only `allText`.
Outcome fillGroupList(QComboBox& combo, TfrmData& d, const QString& allText, const QString& separator);
// `allText` first, then the collectors of the console's own bank (the upper-cased code, a blank and
// the names); `allText` chosen. The failure is shown and returned.
Outcome fillCollectorList(QComboBox& combo, TfrmData& d, const QString& allText);
// The code of a list's chosen item (its text before the first blank), or "" for `allText`.
QString listedCode(const QComboBox& combo, const QString& allText);

// The agencies of a sub-bank as conditions on a day table's cod_agencia, answered from the owners'
// column and the tree table in one look-up rather than by a function on every day row: those whose
// owner is `bank` today (as cualbanca answers), or those of its whole sub-tree (as esmiag answers:
// every agency for the head office).
QString ownedBy(const TfrmData& d, const QString& bank);
QString inSubTree(const TfrmData& d, const QString& bank);

// The conditions of the sub-bank's tree, a group and a collector (codes, "" for all), each without
// its leading " and ". A sub-bank console keeps its own tree when its choice means all.
QStringList dayRowConditions(const TfrmData& d, const rep::ReceiverChoice& receiver, const QString& group,
                             const QString& collector);

// The figures of an agency's day row as its final tickets print them: loans and fixed charges on lines
// of their own, so `ajustes` holds the manual charges and the other systems' postings (ajustes +
// varios); vb, por, premios, util_dia, cargos, prestamos, pendiente, pagos, saldo as they stand.
QString agencyTicketFigures();

// One day's agency rows whose balance column compares with 0 as asked, narrowed by the conditions,
// ordered by sub-bank and agency: reso (the agency's sub-bank), fecha, cod_agencia, vn, varios, the
// ticket's figures and nombre_age.
QString dayRowsStatement(const TfrmData& d, const QDate& day, Balance b, Sign s, const QStringList& conditions);

}  // namespace gvb::acc
