#include "platform/AmountBox.h"

#include "platform/Dialogs.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace gvb::ui {

AmountBox::AmountBox(QWidget* parent, QString field, amount::Rule rule)
    : QLineEdit(parent), field_(std::move(field)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setRule(rule);
}

void AmountBox::setRule(const amount::Rule& rule) {
    rule_ = rule;
    // What may be typed at all; whether it reads as an amount is the rule's to say. A "-" is taken
    // where the field has no sign too, so the rule refuses "-5" ("no puede ser negativo") instead
    // of the box storing 5 as though the sign had never been typed.
    if (!validator())
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[ 0-9.,+-]*$")), this));
}

amount::Reading AmountBox::reading() const { return amount::read(text().toStdString(), rule_); }

QString AmountBox::refusal(bool emptyAllowed) const {
    const amount::Reading r = reading();
    if (r || (emptyAllowed && r.fault == amount::Fault::Empty)) return {};
    return QString::fromStdString(amount::message(field_.toStdString(), text().toStdString(), r.fault, rule_));
}

std::optional<Decimal> AmountBox::take(std::optional<Decimal> whenEmpty) {
    const amount::Reading r = reading();
    if (r) return r.value;
    if (r.fault == amount::Fault::Empty && whenEmpty) return whenEmpty;
    ::ShowMessage(refusal());
    setFocus();
    return std::nullopt;
}

// An empty box is the rule's refusal ("Ingrese Monto"), the same in every form; only a zero takes
// the form's own words.
std::optional<Decimal> AmountBox::takeNonZero(const QString& zeroText) {
    const amount::Reading r = reading();
    if (r && !r.value.isZero()) return r.value;
    ::ShowMessage(r ? withField(zeroText) : refusal());
    setFocus();
    return std::nullopt;
}

QString AmountBox::withField(const QString& text) const { return text.trimmed() + QStringLiteral(" (") + field_ + u')'; }

QString AmountBox::amountText() const {
    const std::string n = amount::normalized(text().toStdString());
    return n.empty() ? text().trimmed() : QString::fromStdString(n);
}

void AmountBox::setAmount(const Decimal& value) {
    // Thousands grouped, as every amount shows; the rule reads "1,500,000.25" back as it was.
    std::string mask = "#,##0";
    if (rule_.places > 0) mask += "." + std::string(static_cast<size_t>(rule_.places), '0');
    setText(QString::fromStdString(formatFloat(mask, value.rounded(rule_.places))));
}

}  // namespace gvb::ui
