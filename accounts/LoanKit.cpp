#include "accounts/LoanKit.h"

#include "platform/AmountBox.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/KeyFilter.h"
#include "platform/base/Amount.h"

namespace gvb::acc {

gvb::ui::AmountBox* zeroKeyAmount(QWidget* parent, const QString& field, const QString& name) {
    auto* box = gvb::ui::named(new gvb::ui::AmountBox(parent, field, {.integers = 12, .places = 2}), name);
    gvb::ui::KeyFilter::install(box, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits() + QLatin1Char('.')),
                                gvb::ui::KeyFilter::Zero);
    return box;
}

std::optional<gvb::Decimal> amountAboveZero(gvb::ui::AmountBox& box, const QString& notAboveZero) {
    const QString typed = box.text();
    const gvb::amount::Reading r = box.reading();
    QString refusal;
    if (typed == QLatin1String("0") || r.fault == gvb::amount::Fault::NotANumber ||
        r.fault == gvb::amount::Fault::Negative || r.fault == gvb::amount::Fault::Empty)
        refusal = notAboveZero;
    else if (!r)
        refusal = box.refusal();
    if (refusal.isEmpty()) return r.value;
    ShowMessage(refusal);
    box.setFocus();
    return std::nullopt;
}

}  // namespace gvb::acc
