// The sales' print layouts, registered for the test that lays each out over the widest values.
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"
#include "sales/Agelin.h"
#include "sales/ClasiAge.h"
#include "sales/CuaPc.h"
#include "sales/Cuamaqui.h"
#include "sales/PlayAnalysis.h"
#include "sales/RPRece2.h"
#include "sales/RPRece21.h"
#include "sales/RPTAgencias.h"
#include "sales/RPTListas.h"
#include "sales/RPTNumeros2.h"
#include "sales/RPTVentas2.h"
#include "sales/SalesForms.h"
#include "sales/VentasGene.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"
#include "sales/megalistas.h"
#include "sales/rptnumeros21.h"

void registerSalesPrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    const Widest widest;
    const QString number = QStringLiteral("9999");
    const QString amount = QStringLiteral("-9999999.99");
    registerPrint(QStringLiteral("Agencias en Linea"),
                  [](Report& r, const Widest& w) {
                      TfrmAgelin::buildReport(r,
                                              w.header(QStringLiteral(".:: Reporte Agencias en Linea ::."),
                                                       {QStringLiteral("Receptor:"), QStringLiteral("Grupo :")}),
                                              99999);
                  },
                  {{"cuantas", number}});
    registerPrint(QStringLiteral("Clasificacion de Agencias"), [](Report& r, const Widest& w) {
        TfrmClasiAge::buildReport(r, w.header({}), w.text(30), w.text(30), w.date(), 99999);
    });
    for (const auto* form : {&TfrmCuapc::listTexts(), &Tfrmcuamaqui::listTexts()})
        for (const bool all : {true, false})
            registerPrint(form->printTitle + (all ? QStringLiteral(" (Todos)") : QStringLiteral(" (Receptor)")),
                          [form, all](Report& r, const Widest& w) {
                              gvb::sales::DeviceSalesList::buildReport(r, *form,
                                                                       {w.header({}), w.mask(), w.date(), w.date(), all,
                                                                        w.text(40), w.amount()});
                          });
    {
        gvb::sales::play::PrintSpec spec;
        spec.title = QStringLiteral("Analisis de Jugada");
        spec.viewCaption = widest.text(20);
        spec.classCaption = widest.text(20);
        spec.lottery = widest.text(30);
        spec.receiver = widest.text(30);
        spec.from = spec.to = widest.date();
        spec.head1 = QStringLiteral("Operadora");
        spec.head2 = QStringLiteral("Producto");
        spec.key1 = QStringLiteral("age");
        spec.key2 = QStringLiteral("nom");
        registerPrint(spec.title,
                      [spec](Report& r, const Widest& w) { gvb::sales::play::buildReport(r, w.header({}), w.mask(), spec); },
                      {{"age", widest.text(10)},
                       {"nom", widest.text(12)},
                       {"bru", amount},
                       {"brut", amount},
                       {"pre", amount},
                       {"pre_ter", amount},
                       {"util", amount}});
    }
    for (const bool byDate : {false, true})
        registerPrint(byDate ? QStringLiteral("General de Ventas x Receptores (Fecha)")
                             : QStringLiteral("General de Ventas x Receptores"),
                      [byDate](Report& r, const Widest& w) {
                          TfrmRPRece2::buildReport(r, w.header({}), w.mask(), byDate, w.text(30), w.date(), w.date());
                      },
                      {{"brutas", amount},
                       {"netas", amount},
                       {"premios", amount},
                       {"utilidad", amount},
                       {"gan", amount},
                       {"comision", amount}});
    registerPrint(QStringLiteral("General de Ventas x Fecha"),
                  [](Report& r, const Widest& w) {
                      TfrmRPRece21::buildDateReport(r, w.header({}), w.mask(), QStringLiteral("Receptor"), w.text(10),
                                                    w.text(40), w.date(), w.date());
                  },
                  {{"brutas", amount}, {"netas", amount}, {"premios", amount}, {"gan", amount}});
    registerPrint(QStringLiteral("Receptores de Agencia"),
                  [](Report& r, const Widest& w) {
                      TfrmRPRece21::buildLevelReport(r, w.header({}), w.mask(), w.text(10), w.text(40), w.date(), w.date(),
                                                     gvb::Decimal::parse("-9999999.99").value_or(gvb::Decimal()));
                  },
                  {{"brutas", amount}, {"netas", amount}, {"premio", amount}, {"gan", amount}, {"comision", amount}});
    registerPrint(QStringLiteral("General por Loteria"),
                  [](Report& r, const Widest& w) {
                      TfrmRPTAgencias::buildReport(r, w.bankName(), w.user(), w.date(), w.time(), w.text(30), w.text(40),
                                                   w.date(), w.amount(), w.mask());
                  },
                  {{"numero", QStringLiteral("999")}, {"signo", widest.text(12)}});
    registerPrint(QStringLiteral("Generales por Loterias"),
                  [](Report& r, const Widest& w) {
                      TfrmRPTListas::buildReport(r, w.bankName(), w.user(), w.date(), w.time(), w.text(30), w.date(),
                                                 w.text(40), QStringLiteral("9999999999"), w.amount(), w.amount(),
                                                 w.amount(), w.mask());
                  },
                  {{"numero", QStringLiteral("999")}, {"signo", widest.text(12)}});
    registerPrint(QStringLiteral("Buscar Numeros"), [](Report& r, const Widest& w) {
        TfrmRPTNumeros2::buildReport(r, {w.bankName(), w.time(), w.shortDate(), w.shortDate(), QStringLiteral("999"),
                                         w.text(30), w.text(20), w.amount(), w.mask()});
    });
    registerPrint(QStringLiteral("Listado de Tickets con Numeros"), [](Report& r, const Widest& w) {
        Tfrmrptnumeros21::buildReport(r, {w.bankName(), w.time(), w.shortDate(), QStringLiteral("999"), w.shortDate(),
                                          w.amount(), w.mask()});
    });
    registerPrint(QStringLiteral("Megalistas"), [](Report& r, const Widest& w) {
        Tfrmmegalistas::buildReport(r, w.bankName(), w.date(), w.time(), w.text(40), w.mask());
    });
    for (const auto g : {gvb::sales::AgencySalesGrouping::Fecha, gvb::sales::AgencySalesGrouping::Agencia,
                         gvb::sales::AgencySalesGrouping::Loteria})
        for (const bool figures : {false, true})
            registerPrint(QStringLiteral("Reporte de Ventas x Agencia (%1%2)")
                              .arg(int(g))
                              .arg(figures ? QStringLiteral(", con Receptor") : QString()),
                          [g, figures](Report& r, const Widest& w) {
                              std::optional<gvb::sales::SubBankFigures> f;
                              const auto big = gvb::Decimal::parse("-9999999.99").value_or(gvb::Decimal());
                              if (figures) f = gvb::sales::SubBankFigures{big, big, big};
                              TfrmRPTVentas2::buildReport(r,
                                                          w.header({},
                                                                   {QStringLiteral("Receptor:"), QStringLiteral("Grupo:"),
                                                                    QStringLiteral("Agencia:"), QStringLiteral("Loteria:")}),
                                                          w.mask(), g, f);
                          },
                          {{"fecha", QStringLiteral("2026-12-31")},
                           {"codigo", widest.text(10)},
                           {"loteria", widest.text(20)},
                           {"nombre", widest.text(40)}});
    registerPrint(QStringLiteral("Resumen Gral de Ventas"),
                  [](Report& r, const Widest& w) {
                      TfrmVentasGene::buildReport(r,
                                                  w.header(QStringLiteral("Resumen Gral de Ventas"),
                                                           {QStringLiteral("Consulta General"), QStringLiteral("Receptor:"),
                                                            QStringLiteral("Grupo:")}),
                                                  w.mask());
                  },
                  {{"age", widest.text(10)},
                   {"nombre", widest.text(40)},
                   {"vendidos", QStringLiteral("99999")},
                   {"anulados", QStringLiteral("99999")},
                   {"brutas", amount},
                   {"anulado", amount}});
    const QStringList agencyFilters{QStringLiteral("Receptor:"), QStringLiteral("Agencia:")};
    registerPrint(QStringLiteral("Ventas x Taquilla Anulada"), [agencyFilters](Report& r, const Widest& w) {
        TfrmVentasGene11A::buildReport(r, w.header(QStringLiteral("Ventas x Taquilla Anulada"), agencyFilters), w.mask());
    });
    registerPrint(QStringLiteral("Ventas x Taquilla"), [agencyFilters](Report& r, const Widest& w) {
        TfrmVentasGene11T::buildReport(r, w.header(QStringLiteral("Ventas x Taquilla "), agencyFilters), w.mask());
    });
    registerPrint(QStringLiteral("Ventas x Usuario"),
                  [](Report& r, const Widest& w) {
                      TfrmVentasGene11U::buildReport(r,
                                                     w.header(QStringLiteral("Ventas x Usuario"),
                                                              {QStringLiteral("Receptor:"), QStringLiteral("Agencia")}),
                                                     w.mask());
                  },
                  {{"usu", widest.text(15)},
                   {"T", QStringLiteral("99999")},
                   {"anulados", QStringLiteral("99999")},
                   {"Monto", amount},
                   {"Vanulados", amount}});
}
