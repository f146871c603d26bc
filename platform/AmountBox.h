#pragma once
// A box for an amount: the text is read by the one amount rule (platform/base/Amount.h) and the form
// gets an exact gvb::Decimal, or a refusal that names the field. Keys that can never be part of an
// amount (letters) are not accepted as typed; a "-" is, and the rule refuses it where the field takes
// no sign.
//
//   tope = named(new gvb::ui::AmountBox(this, "El tope de triples", {.integers = 12, .places = 2}), "tope");
//   const auto v = tope->take(gvb::Decimal());     // empty box: 0
//   if (!v) return;                                 // refused: shown, the box has the focus
//   d.call(..., {tope->amountText()});              // "10000" for "10,000"
//   const auto m = monto->takeNonZero("Monto Incorrecto para Procesar");   // 0: "... (Monto)"
#include "platform/base/Amount.h"

#include <QLineEdit>

#include <optional>

namespace gvb::ui {

class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    AmountBox(QWidget* parent, QString field, amount::Rule rule = {});

    const QString& field() const { return field_; }
    const amount::Rule& rule() const { return rule_; }
    void setRule(const amount::Rule& rule);

    amount::Reading reading() const;
    // The refusal of the text as it stands ("" when it reads, or when empty and whenEmpty is given).
    QString refusal(bool emptyAllowed = false) const;
    // The amount; an empty box gives whenEmpty when there is one. Otherwise the refusal is shown
    // (ShowMessage), the box takes the focus and the answer is nullopt.
    std::optional<Decimal> take(std::optional<Decimal> whenEmpty = std::nullopt);
    // The amount of a field that must not be zero (nor negative, where the rule takes no sign): a zero
    // is refused with the form's own `zeroText` followed by the field's caption, an empty box or any
    // other text by the rule's message ("Ingrese Monto", the same in every form). A refusal is shown
    // and the box takes the focus: nullopt.
    std::optional<Decimal> takeNonZero(const QString& zeroText);
    // A form's message about this field, naming it: "<text> (<field>)".
    QString withField(const QString& text) const;
    // The text the rule reads, for a routine that takes the amount as text ("" for an empty box;
    // the text as typed when it does not read, so the server refuses it in the same words).
    QString amountText() const;
    void setAmount(const Decimal& value);   // written with the column's places, thousands grouped

private:
    QString field_;
    amount::Rule rule_;
};

}  // namespace gvb::ui
