// The other systems' print layouts, registered for the test that lays each out over the widest values.
#include "othersys/Consolidada.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/RotroSis.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"

void registerOtherSystemsPrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    registerPrint(QStringLiteral("RESUMEN DE VENTA"), [](Report& r, const Widest& w) {
        TfrmRotroSis::buildReport(r, {w.header(QStringLiteral("Reporte Otros Sistemas")), w.text(30)});
    });
    // The amounts are computed from the answer's fields, rounded.
    std::vector<std::pair<QString, QString>> amounts;
    for (const QString& f : gvb::cons::kAmountFields) amounts.emplace_back(f, QStringLiteral("-9999999.99"));
    for (const QString& nameHeader : {QStringLiteral("Receptor"), QStringLiteral("Nombre")})
        registerPrint(
            QStringLiteral("Ventas Sistemas Consolidados (%1)").arg(nameHeader),
            [nameHeader](Report& r, const Widest& w) {
                gvb::cons::buildReport(r, w.header({}), w.mask(), {w.text(40), nameHeader, w.date(), w.date()});
            },
            amounts);
}
