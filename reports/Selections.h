#pragma once
// The selections of the report forms, each described per form as data:
//
//   gvb::rep::ReceiverChoice receiver{xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}};
//   gvb::rep::AgencyChoice agency{xba, cCodAgencia, {gvb::scope::kAllAgencies, 8, 200}};
//   receiver.changed = [this] { agency.follow(data(), receiver.text()); Limpiar(); };
//   // FormShow:
//   receiver.reset(data());  agency.follow(data(), receiver.text());
//   // "Procesar":
//   const QString rece = receiver.all() ? QString() : receiver.code();
//
// The sub-bank: the picker's statement comes from gvb::scope (the console's sub-tree at a sub-bank
// console, which offers its own code as the picker's extra row), its start text is the form's "all"
// text at the head bank ("Todos " or "TODOS ") and the console's own code and a blank at a sub-bank
// console. The agency: the chosen sub-bank's direct agencies; for all, every agency at the head bank
// or the console's own direct agencies. "All" is decided everywhere by gvb::scope::meansAll (the exact
// text, its trailing blank included); the code sent is the text's part before its first blank (mino).
//
// Combos: the groups the console may see ("Todos" first; items "CODE" or "CODE  descripcion"), and the
// lotteries, products and operators of loterias_banca2 ("all" item first, items upper-cased).
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "reports/ReportSql.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;
class TfrmData;

namespace gvb {
class Outcome;
namespace ui {
class CodeCombo;
}
}  // namespace gvb

namespace gvb::rep {

struct ReceiverSelection {
    QString allText = scope::kAllReceivers;   // "Todos " or "TODOS "
    int dx = 12;                              // the picker opens at the form's corner plus (dx, dy)
    int dy = 30;
    // The picker's extra row: empty for the usual one (the all text's word at the head bank, the
    // console's own code at a sub-bank console); a form that offers "Todos" on both consoles says so.
    QString extraRow{};
    // The start is the console's own code and a blank on every console, and the head bank's picker
    // has no extra row (a form without an "all" choice).
    bool ownStart = false;
};

class ReceiverChoice {
public:
    ReceiverChoice(QAbstractButton* button, QLineEdit* box, ReceiverSelection selection = {});

    // The start: the picker's statement and the start text on the button and in the box.
    void reset(const TfrmData& d);
    // Opens the picker (its extra row "Todos"/"TODOS", or the console's own code). A choice goes to
    // the button and the box; a cancel puts the box's text back on the button. `changed` runs when
    // the box's text changed. Returns the picker's answer.
    PickerAnswer pick(QWidget* form);

    QString text() const;      // "code name", the all text, or the own code and a blank
    QString code() const;      // the part before the first blank
    bool all() const;          // the text means every sub-bank
    const QString& statement() const { return XSQL; }
    const ReceiverSelection& selection() const { return selection_; }

    std::function<void()> changed;   // what a new choice clears or resets
    QString XSQL;

private:
    QAbstractButton* button_;
    QLineEdit* box_;
    ReceiverSelection selection_;
    QString todo_;
};

struct AgencySelection {
    QString allText = scope::kAllAgencies;    // "TODAS "
    QString receiverAllText = scope::kAllReceivers;   // how the sub-bank box says "all"
    int dx = 8;
    int dy = 200;
};

class AgencyChoice {
public:
    AgencyChoice(QAbstractButton* button, QLineEdit* box, AgencySelection selection = {});

    // Back to "all" and the picker narrowed to what the sub-bank choice `receiverText` allows (the
    // forms' CambioAge).
    void follow(const TfrmData& d, const QString& receiverText);
    PickerAnswer pick(QWidget* form);

    QString text() const;
    QString code() const;
    bool all() const;
    const QString& statement() const { return XSQL1; }

    std::function<void()> changed;
    QString XSQL1;

private:
    QAbstractButton* button_;
    QLineEdit* box_;
    AgencySelection selection_;
};

// ---- combos ---------------------------------------------------------------------------------------
enum class GroupItems {
    Code,                 // "CODE"
    CodeAndDescription,   // "CODE  descripcion" (two blanks)
};
// "Todos" (code "Todos") and the console's groups (each item's code: the upper-cased group),
// "Todos" chosen. The failure is shown and returned; the combo then holds only "Todos".
Outcome fillGroups(ui::CodeCombo& combo, TfrmData& d, GroupItems items, const QString& allText = scope::kAllItem);

enum class Catalogue {
    Lotteries,   // codigo_lot, in display order (posicion)
    Products,    // distinct producto
    Operators,   // distinct operadora
};
// `allText` and every item of the catalogue upper-cased, `allText` chosen; for lotteries, only those
// of the class. The failure is shown and returned; the combo then holds only `allText`.
Outcome fillCatalogue(QComboBox& combo, TfrmData& d, Catalogue what, const QString& allText,
                      LotteryClass cls = LotteryClass::All);

}  // namespace gvb::rep
