#pragma once
// The family of commission, limit and prize value forms (an agency's values, a sub-bank's percentages
// and a sub-bank's maxima): what they share without widgets. The thirteen values in the order every
// grid, editor, call and audit text takes them; the caption variants of each member; the filter radios'
// conditions; the set editors' choices; and the argument lists of the value writers, built from the
// editor's texts by a table of places, so each writer's order is written once as data:
//
//   gvb::valores::CallInput in;
//   in.owner = agencia->text(); in.lottery = cLoteria->currentText(); in.state = "A";
//   in.bank = gvb::identity::writerBank(d); in.fields = block->texts();
//   d.call(gvb::Retry::Write, d.Query1, "porc_age_uno", gvb::argsOf(arguments(porcAgeUno(), in)));
#include "lotteries/LotterySet.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace gvb::valores {

inline constexpr int kValues = 13;

struct ValueColumn {
    int number;            // 1..13
    const char* column;    // the table's column: "valor_por"
    const char* field;     // the editors' text box: "A" .. "M", the ninth "Ii"
    const char* grid;      // the lists' grid column: "XA" .. "XM"
    const char* header;    // the lists' header: "% Triple"
    const char* label;     // the one-lottery editors' label: "Porcentaje Triples:"
    bool whole;            // values 1 to 3 are whole percentages
    // A box takes more than the value holds, so that a refusal quotes what was typed whole.
    int maxLength() const { return 20; }
};

const std::array<ValueColumn, kValues>& valueColumns();
const ValueColumn& valueColumn(int number);   // 1..13; std::out_of_range otherwise

// The captions of one member of the family: where a header or label differs from the table above.
struct Captions {
    std::map<int, QString> headers;     // the list's headers
    std::map<int, QString> oneLabels;   // the one-lottery editor's labels
    std::map<int, QString> setLabels;   // the set editor's labels
    QString header(int number) const;
    QString oneLabel(int number) const;
    QString setLabel(int number) const;
};
Captions agencyCaptions();
Captions subBankCaptions();
Captions maximaCaptions();

// The texts of the thirteen fields A .. M in value order.
using Fields = std::array<QString, kValues>;

// The keep sign: an empty text, or one whose first character is "=", is sent as "=".
QString keepSign(const QString& text);
// A value as the amount rule reads it ("10,000" gives "10000", "12,5" gives "12.5"); "=" and a text
// the rule refuses pass unchanged, so the server refuses them in its own words.
QString amountArgument(const QString& text);
// The thirteen values after the keep sign, joined by "--" (the audit texts), before any conversion.
QString auditValues(const Fields& fields);

// States: the one-lottery agency editor's combo ("Activado" gives "A", anything else "D"); the other
// editors' "Status :" combo ("Activa" "A", "Desactiva" "D", any other text, "=" included, as it is).
QString comboState(const QString& comboText);
QString statusState(const QString& comboText);

// One place of a writer's argument list.
struct Place {
    enum class Kind { Owner, Lottery, Set, State, Bank, Value };
    Kind kind;
    int value = 0;            // Value: 1..13
    bool converted = false;   // Value: sent as the amount rule reads it (amountArgument)
};
using Places = std::vector<Place>;

// The agency writers' lists: porc_age_uno (19 places) and b_porc_age_todo (18).
const Places& porcAgeUno();
const Places& bPorcAgeTodo();
// A sub-bank's percentages: porc_rec_uno (19, its own order: value 3 fifth, values 8 and 9 repeated,
// value 2 fourteenth) and b_porc_rec_todo (18, the order of b_porc_age_todo).
const Places& porcRecUno();
const Places& bPorcRecTodo();
// A sub-bank's maxima: porc_max_uno (18, porc_age_uno without the state) and b_porc_max_todo (17,
// b_porc_age_todo without the state).
const Places& porcMaxUno();
const Places& bPorcMaxTodo();

struct CallInput {
    QString owner, lottery, set, state, bank;
    Fields fields;
};
// The arguments in the places' order: values with the keep sign, then converted where the place says.
QStringList arguments(const Places& places, const CallInput& in);

// The filter radios r1 .. r5 ("Todas", "Sin signo", "Con Signo", "4 Cifras", "Figuras") as the condition
// appended to a list's select; radio 1 (and anything else) appends nothing.
QString filterCondition(int radio, const gvb::lotset::Quote& quote);

// The set editors' choices for the list's filter xboto ("1" .. "5"): the lottery-set variant with the
// hidden codes "TT", "NO", "SI", "TA", "4C" and "MN", "MS", "MA", "M4"; an unknown xboto offers none.
gvb::lotset::Variant setEditorChoices(const QString& xboto);

// The radio number (1..5) a list passes to its set editor as xboto.
QString xbotoOf(int radio);

}  // namespace gvb::valores
