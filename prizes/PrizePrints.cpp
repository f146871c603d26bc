// The prizes' print layouts, registered for the test that lays each out over the widest values.
#include "platform/base/ReportLayout.h"
#include "prizes/PrizeForms.h"
#include "prizes/RPRece2111.h"
#include "prizes/TKGanador.h"
#include "prizes/TKGanador1.h"
#include "reports/PrintCatalogue.h"

void registerPrizePrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    registerPrint(QStringLiteral("Ticket Detallado"),
                  [](Report& r, const Widest& w) {
                      TfrmRPRece2111::buildReport(r,
                                                  {w.text(10), w.text(40), QStringLiteral("9999999999"), w.shortDate(),
                                                   w.time(), w.text(40), w.user(), QStringLiteral("ANULADO"), w.amount()});
                  },
                  {{"monto", "-9999999.99"}});
    registerPrint(QStringLiteral("Tickets Ganadores (Consulta General)"),
                  [](Report& r, const Widest& w) {
                      TfrmTKGanador::buildReport(r,
                                                 {w.bankName(), w.shortDate(), w.time(), w.text(30), w.text(30),
                                                  w.shortDate(), w.shortDate(), w.user()},
                                                 w.mask());
                  },
                  {{"nocanc", QStringLiteral("99999")},
                   {"canc", QStringLiteral("99999")},
                   {"tt", QStringLiteral("99999")},
                   {"vnocan", QStringLiteral("-9999999.99")},
                   {"vcan", QStringLiteral("-9999999.99")},
                   {"tm", QStringLiteral("-9999999.99")}});
    registerPrint(QStringLiteral("Tickets Ganadores (Consulta x Agencia)"), [](Report& r, const Widest& w) {
        TfrmTKGanador1::buildReport(r,
                                    {w.bankName(), w.shortDate(), w.time(), w.shortDate(), w.shortDate(), w.text(30),
                                     w.text(50), w.user(), w.text(20)},
                                    w.mask());
    });
}
