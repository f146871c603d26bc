#include "prizes/WinningTicketsPrint.h"

#include "platform/Report.h"
#include "reports/PrintHeader.h"

namespace gvb::prizes {

report::Band& winningTicketsHeader(report::Report& r, double height, const QString& subtitle,
                                   const WinningTicketsHead& head) {
    r.title = QStringLiteral("Tickets Ganadores - ") + subtitle;
    auto& ph = r.pageHeader(height);
    ph.label(0, 0, 100, head.bankName).bold().size(10);
    ph.label(110, 0, 86, QStringLiteral("Tickets Ganadores")).bold().size(10).right();
    ph.label(110, 5, 86, subtitle).bold().right();
    ph.label(0, 10, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(30, 10, 25, head.issued);
    ph.label(60, 10, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(90, 10, 25, head.time);
    ph.label(120, 10, 15, QStringLiteral("Usuario :"));
    ph.label(135, 10, 60, head.user);
    return ph;
}

}  // namespace gvb::prizes
