// The sales network's print layouts, registered for the test that lays each out over the widest values.
#include "network/Horario.h"
#include "network/Horarios2.h"
#include "network/LisAge.h"
#include "network/NetworkForms.h"
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/Seria_maq.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"

void registerNetworkPrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    registerPrint(QStringLiteral("Control de Horarios (General)"), [](Report& r, const Widest& w) {
        TfrmHorario::buildReport(r, w.bankName(), w.shortDate(), w.text(30), w.user(), w.text(30), w.shortDate(),
                                 QStringLiteral("04:00 am"));
    });
    registerPrint(QStringLiteral("Control de Horarios (Taquilla)"), [](Report& r, const Widest& w) {
        TfrmHorarios2::buildReport(r, w.bankName(), w.shortDate(), w.text(30), w.user(), w.user(), w.shortDate(), w.text(40),
                                   QStringLiteral("Septiembre"), QStringLiteral("2026"), QStringLiteral("04:00 am"));
    });
    registerPrint(QStringLiteral("REPORTE DE AGENCIAS"), [](Report& r, const Widest&) { TfrmLisAge::buildReport(r); });
    registerPrint(QStringLiteral("REPORTE DE MAQUINITAS"), [](Report& r, const Widest&) { TfrmSeria_maq::buildReport(r); });
    registerPrint(QStringLiteral("Usuarios de la Banca"), [](Report& r, const Widest& w) {
        TfrmRPTTUsuarios::buildReport(r, w.bankName(), w.text(30), w.time(), w.shortDate());
    });
    registerPrint(QStringLiteral("Consulta General de Agencias"), [](Report& r, const Widest& w) {
        TfrmRPTTAgencias::buildReport(r, w.bankName(), w.time(), w.shortDate());
    });
}
