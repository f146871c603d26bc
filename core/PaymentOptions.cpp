#include "core/PaymentOptions.h"

#include "platform/Form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace gvb {

QGroupBox* buildPaymentOptions(QWidget* parent, PaymentButtons& buttons) {
    static const char* const texts[4] = {"Ninguno", "Pagos", "Ajustes", "Pagos/Ajustes"};
    auto* group = new QGroupBox(QStringLiteral("Permisos Para Realizar Pagos/Ajus.:"), parent);
    auto* layout = new QHBoxLayout(group);
    for (int i = 0; i < 4; ++i) {
        buttons[i] = ui::named(new QRadioButton(QString::fromUtf8(texts[i]), group), QStringLiteral("r%1").arg(i));
        layout->addWidget(buttons[i]);
    }
    buttons[0]->setChecked(true);
    return group;
}

void setPaymentOption(const PaymentButtons& buttons, const QString& code) {
    bool ok = false;
    const int i = code.toInt(&ok);
    if (ok && code.size() == 1 && i >= 0 && i < 4) buttons[i]->setChecked(true);
}

QString paymentOption(const PaymentButtons& buttons) {
    for (int i = 1; i <= 3; ++i)
        if (buttons[i]->isChecked()) return QString::number(i);
    return QStringLiteral("0");
}

}  // namespace gvb
