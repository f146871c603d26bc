#pragma once
// Takes the ticket detail's place in the tests of the forms that drill into it: its hidden fields
// codigo, agencia, fecha, ticket and bandera (resting at "S", as the detail's does), registered under
// the detail's class name by registerTicketDetailStandIn() (a registration for FormsOn<...>).
// A FormDriver records each opening with those fields (Opening::controls).
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"

#include <QLabel>

namespace gvb::test {

class TicketDetailStandIn : public TForm {
public:
    TicketDetailStandIn() {
        setObjectName(QStringLiteral("frmRPRece2111"));
        for (const char* n : {"codigo", "agencia", "fecha", "ticket", "bandera"})
            gvb::ui::named(new QLabel(this), QString::fromLatin1(n));
        field("bandera")->setText(QStringLiteral("S"));
    }
    QLabel* field(const char* name) const { return findChild<QLabel*>(QLatin1String(name)); }
};

inline void registerTicketDetailStandIn() {
    gvb::ui::registerForm<TicketDetailStandIn>(QStringLiteral("TfrmRPRece2111"));
}

}  // namespace gvb::test
