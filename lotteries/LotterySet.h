#pragma once
// The set of lotteries a bulk operation applies to, as a stored routine receives it: a fixed code for
// a whole kind ("TT", "T", "TN", "TS", "TA", "4C"), or the list of the ticked lotteries' ids, or
// "O-"/"P-" followed by the ticked operators or products. Each form that chooses a set describes its
// variant once, in a table of choices (LotterySetSelector.h shows the widgets); this part has no
// widgets and no database, so the argument it builds is tested as a table of cases.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace gvb::lotset {

// The message of a checklist choice with nothing ticked; nothing is sent then.
inline const QString kNoneTicked = QStringLiteral("Debe seleccionar al menos una Lotería");

enum class SetKind {
    Fixed,       // a whole kind: the choice's fixed code is the argument, no checklist
    Lotteries,   // the checklist lists lotteries; the argument is the ticked ids
    Operators,   // the checklist lists operators; the argument is "O-" and the ticked operators
    Products,    // the checklist lists products; the argument is "P-" and the ticked products
};

// How ids are joined: each followed by ",", or (blocking and the limit editors) a "," only after an id
// of exactly three characters.
enum class CommaRule { AfterEveryId, AfterThreeCharacterIds };

// How a checklist entry reads: the lottery code upper-cased, as stored (the set editors), or (the
// activation) the value widened to 20 characters and followed by its state.
enum class EntryStyle { UpperCode, StoredCode, WithState };

// A checklist statement, built from the program's own text with every value quoted by `quote` (the
// data module's Q at run time).
using Quote = std::function<QString(const QString&)>;
using Statement = std::function<QString(const Quote& quote)>;

struct Choice {
    QString shown;       // the entry of the visible combo cLoteria
    QString hidden;      // the entry of its hidden twin Muestra at the same position
    SetKind kind = SetKind::Fixed;
    QString fixedCode;   // Fixed: the argument sent
    // The checklist's statement. Lotteries: rows with codigo_lot and id (and estado_lot for the
    // activation's lines); Operators and Products: rows with estado_lot and valueField.
    Statement statement;
    QString valueField;  // Operators and Products: the column holding the value ("operadora", "producto")
};

struct Variant {
    std::vector<Choice> choices;
    CommaRule comma = CommaRule::AfterEveryId;
    EntryStyle entries = EntryStyle::UpperCode;
    // A Fixed choice keeps the checklist shown before it (the blocking form) instead of emptying it.
    bool fixedKeepsChecklist = false;
};

// The checklist statements of the lotteries by sign kind, in catalogue order: `select` is the form's
// own text up to the sign column ("SELECT * FROM loterias_banca2 WHERE signo_lot"); then "=" and the
// kind quoted, or the animal lotteries' NOT IN ('si','no','PE').
Statement lotteriesOfKind(const QString& select, const QString& kind);
Statement animalLotteries(const QString& select);

// What "Aceptar" sends: ok with the argument, or not ok with the message to show (nothing is sent).
struct SetArgument {
    bool ok = false;
    QString value;
    QString message;
};

// The argument for the choice at `choice` with the hidden values (ids, or operator or product values)
// of the ticked checklist entries in checklist order. A choice out of range is a programming error and
// throws std::out_of_range.
SetArgument setArgument(const Variant& variant, int choice, const QStringList& tickedValues);

// The activation's checklist line: the value, one blank, blanks up to a width of 20 for the value,
// then "Activa" for state "A" and "Desactiva" otherwise.
QString lineWithState(const QString& value, const QString& state);

}  // namespace gvb::lotset
