// The other systems' print layouts, registered for the test that lays each out over the widest values.
#include "othersys/OtherSystemsForms.h"
#include "othersys/RotroSis.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"

void registerOtherSystemsPrints() {
    gvb::rep::registerPrint(QStringLiteral("RESUMEN DE VENTA"), [](gvb::report::Report& r, const gvb::rep::Widest& w) {
        TfrmRotroSis::buildReport(r, {w.header(QStringLiteral("Reporte Otros Sistemas")), w.text(30)});
    });
}
