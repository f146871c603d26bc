#pragma once
// What the loan and fixed-charge forms share: their amount fields, where a key that is no digit,
// point or Backspace is entered as "0", and the check of such an amount before anything is sent.
#include "platform/base/NumberMask.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;
namespace gvb::ui {
class AmountBox;
}

namespace gvb::acc {

// The amount box of a loan or fixed charge: 12 whole digits and 2 decimals, a letter typed enters "0".
gvb::ui::AmountBox* zeroKeyAmount(QWidget* parent, const QString& field, const QString& name);

// The amount typed into a box that must be above zero. The exact text "0", a text that is no number
// and a negative one are refused with `notAboveZero`; an amount beyond the column with the rule's
// own message. A refusal is shown, the box takes the focus, and the answer is nullopt. (An amount
// that reads as zero otherwise, "0.0", passes: the server refuses it.)
std::optional<gvb::Decimal> amountAboveZero(gvb::ui::AmountBox& box, const QString& notAboveZero);

}  // namespace gvb::acc
