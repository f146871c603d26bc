#pragma once
// The payment rights of a console user, as both user editors show them: four radio buttons r0..r3
// ("Ninguno", "Pagos", "Ajustes", "Pagos/Ajustes") standing for the codes "0" to "3".
#include <QString>

#include <array>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace gvb {

using PaymentButtons = std::array<QRadioButton*, 4>;

// Builds the group "Permisos Para Realizar Pagos/Ajus.:" with the buttons named r0..r3; r0 is checked.
QGroupBox* buildPaymentOptions(QWidget* parent, PaymentButtons& buttons);
// Checks the button of a code; an unknown code leaves the choice as it is.
void setPaymentOption(const PaymentButtons& buttons, const QString& code);
// The code of the checked button ("0" when none is).
QString paymentOption(const PaymentButtons& buttons);

}  // namespace gvb
