// The accounts' print layouts, registered for the test that lays each out over the widest values.
#include "accounts/AccountsForms.h"
#include "accounts/Cargopago3.h"
#include "accounts/CargosFijos.h"
#include "accounts/Conci.h"
#include "accounts/Conciliation.h"
#include "accounts/DayRowReport.h"
#include "accounts/FinalSummary.h"
#include "accounts/Prestamos.h"
#include "accounts/RGCVPE.h"
#include "accounts/RPTPendientes.h"
#include "accounts/Res_Fin.h"
#include "accounts/cargapago2.h"
#include "accounts/cargapago2_rece.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"

void registerAccountsPrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    for (const auto kind : {TfrmRGCVPE::Kind::Agencies, TfrmRGCVPE::Kind::SubBanks})
        registerPrint(kind == TfrmRGCVPE::Kind::Agencies ? QStringLiteral("Rpte. Gral. Cargo Var/Pagos y Envios (Age)")
                                                         : QStringLiteral("Rpte. Gral. Cargo Var/Pagos y Envios (Rece)"),
                      [kind](Report& r, const Widest& w) {
                          TfrmRGCVPE::buildReport(r, {TfrmRGCVPE::printTitle(kind), w.bankName(), w.time(), w.text(30),
                                                      w.text(30), w.user(), w.date(), w.date(), w.date(),
                                                      kind == TfrmRGCVPE::Kind::Agencies, w.mask()});
                      },
                      {{"dias", "-9999"}});
    for (const bool subBanks : {false, true})
        for (const auto grouping : {gvb::acc::SummaryGrouping::Fecha, gvb::acc::SummaryGrouping::Codigo})
            registerPrint(QStringLiteral("Resumen Final (%1) por %2")
                              .arg(subBanks ? QStringLiteral("Rece") : QStringLiteral("Age"),
                                   grouping == gvb::acc::SummaryGrouping::Fecha ? QStringLiteral("Fecha")
                                                                                : QStringLiteral("Codigo")),
                          [subBanks, grouping](Report& r, const Widest& w) {
                              gvb::acc::SummaryPrint p;
                              p.subBanks = subBanks;
                              p.grouping = grouping;
                              p.bankName = w.bankName();
                              p.receiver = w.text(30);
                              p.agency = w.text(30);
                              p.issued = w.shortDate();
                              p.time = w.time();
                              p.user = w.user();
                              p.from = w.shortDate();
                              p.to = w.shortDate();
                              p.mask = w.mask();
                              gvb::acc::buildSummaryReport(r, p);
                          });
    for (const bool subBanks : {false, true})
        registerPrint(subBanks ? QStringLiteral("Ticket Final (Rece)") : QStringLiteral("Ticket Final (Age)"),
                      [subBanks](Report& r, const Widest& w) {
                          gvb::acc::buildTicketReport(r, {subBanks, w.shortDate(), w.shortDate(), w.time(), w.user(),
                                                          w.text(30), w.mask()});
                      },
                      {{"cod_agencia", Widest().text(10)}, {"nombre_age", Widest().text(40)}});
    registerPrint(QStringLiteral("Saldos Pendientes (Cuadre x Motorizado)"), [](Report& r, const Widest& w) {
        TfrmRPTPendientes::buildReport(r, {w.shortDate(), w.bankName(), w.user(), w.text(30), w.text(30), w.text(30),
                                           w.time(), w.shortDate(), QString(40, QLatin1Char('F')), w.mask()});
    });
    registerPrint(QStringLiteral("Recibo de Pago (Age)"), [](Report& r, const Widest& w) {
        TfrmCargopago3::buildReceipt(r, {QStringLiteral("99999999"), w.shortDate(), w.time(), w.text(50), w.shortDate(),
                                         w.text(40), QStringLiteral("-9999999.99"), w.bankName(), w.mask()});
    });
    registerPrint(QStringLiteral("Ticket de Pagos (Age)"), [](Report& r, const Widest& w) {
        TfrmCargopago3::buildTicket(r, {w.text(50), w.shortDate(), w.time(), w.user(), w.mask()});
    });
    registerPrint(QStringLiteral("Cargos Fijos (Age)"), [](Report& r, const Widest& w) {
        TfrmRPTCargos::buildReport(r, {w.bankName(), w.time(), w.shortDate()});
    }, {{"estado", "Desactivado"}});   // the statement's state, not a table's column
    for (const QString& title : {QStringLiteral("Prestamos Agencias"), QStringLiteral("Prestamos Receptor")})
        registerPrint(title, [title](Report& r, const Widest& w) {
            TfrmPrestamos::buildReport(r, {title, w.bankName(), w.shortDate(), w.user()});
        }, {{"cod", Widest().text(10)}, {"LMMJVSD", "LMMJVSD"}});
    registerPrint(QStringLiteral("Resumen Final por Dia"), [](Report& r, const Widest& w) {
        TfrmRes_Fin::buildReport(r, {w.bankName(), w.shortDate(), w.text(30), w.shortDate(), w.shortDate(), w.time(), w.user()},
                                 w.mask());
    });
    registerPrint(QStringLiteral("Pagos y Envios (Age)"), [](Report& r, const Widest& w) {
        Tfrmcargapago2::buildReport(r, {w.bankName(), w.shortDate(), w.time(), w.text(30), w.shortDate(), w.user(),
                                        w.text(30), w.text(30), QStringLiteral("99999")});
    });
    registerPrint(QStringLiteral("Pagos y Envios (Rece)"), [](Report& r, const Widest& w) {
        Tfrmcargapago2_rece::buildReport(r, {w.bankName(), w.shortDate(), w.time(), w.shortDate(), w.user(),
                                             QStringLiteral("99999")});
    });
    // The conciliation drills: by code and the movements print their header once, at the top.
    const auto level = [](const QString& title, const QString& place, std::vector<gvb::acc::conci::PrintColumn> columns) {
        registerPrint(title, [title, place, columns](Report& r, const Widest& w) {
            auto h = w.header(title, {place, QStringLiteral("Tipo de Cargo:")});
            h.once = true;
            gvb::acc::conci::buildLevelReport(r, h, columns, w.mask(), {});
        });
    };
    level(QStringLiteral("Conciliacion por Codigo"), QStringLiteral("Receptor:"), gvb::acc::conci::ByCode::printColumns());
    level(QStringLiteral("Conciliacion Movimientos (Pagos)"), QStringLiteral("Agencia:"),
          gvb::acc::conci::Movements::printColumns(true));
    level(QStringLiteral("Conciliacion Movimientos (Cargos)"), QStringLiteral("Agencia:"),
          gvb::acc::conci::Movements::printColumns(false));
    registerPrint(QStringLiteral("Concilia Pagos-Envios Receptor"), [](Report& r, const Widest& w) {
        gvb::acc::conci::buildLevelReport(r,
                                          w.header(QStringLiteral("Concilia Pagos-Envios Receptor"),
                                                   {QStringLiteral("Receptor:"), QStringLiteral("Moneda:")}),
                                          TfrmConci_rece4::printColumns(), w.mask(), w.amount());
    });
}
