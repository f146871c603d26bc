// The expenses' print layouts, registered for the test that lays each out over the widest values.
#include "expenses/Concilia.h"
#include "expenses/ExpenseForms.h"
#include "expenses/Gastosvar.h"
#include "expenses/ReciboGas.h"
#include "expenses/ReporteGas.h"
#include "expenses/ReporteGas2.h"
#include "expenses/Res_Ger.h"
#include "expenses/Res_Ger11.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"

void registerExpensePrints() {
    using gvb::rep::registerPrint;
    using gvb::rep::Widest;
    using gvb::report::Report;
    registerPrint(QStringLiteral("Recibo de Gasto"), [](Report& r, const Widest& w) {
        TfrmReciboGas::buildReport(r, {QStringLiteral("99999999"), w.bankName(), w.shortDate(), w.time(), w.shortDate(),
                                       w.user(), w.text(40), w.text(60), w.amount(), QStringLiteral("USD")});
    });
    for (const bool dayMode : {false, true})
        registerPrint(dayMode ? QStringLiteral("Resumen Gerencial por Dia") : QStringLiteral("Resumen Gerencial"),
                      [dayMode](Report& r, const Widest& w) {
                          TfrmRes_Ger::buildReport(r, dayMode,
                                                   {w.shortDate(), w.time(), w.bankName(), w.shortDate(), w.shortDate(),
                                                    w.user(), 99999, w.amount()},
                                                   w.mask());
                      });
    registerPrint(QStringLiteral("Resumen Gerencial Especifico"), [](Report& r, const Widest& w) {
        TfrmRES_GER11::buildReport(r,
                                   {w.bankName(), w.shortDate(), w.time(), w.text(30), w.shortDate(), w.shortDate(),
                                    w.user()},
                                   w.mask());
    });
    registerPrint(QStringLiteral("Reporte de Gastos"), [](Report& r, const Widest& w) {
        TfrmReporteGas::buildReport(r, {w.bankName(), QStringLiteral("USD"), w.time(), w.shortDate(), w.shortDate()},
                                    w.mask());
    });
    for (const bool expenseList : {false, true})
        registerPrint(expenseList ? QStringLiteral("Reporte de Gastos Detallado (Gastos)")
                                  : QStringLiteral("Reporte de Gastos Detallado (Conceptos)"),
                      [expenseList](Report& r, const Widest& w) {
                          TfrmReporteGas2::buildReport(r, expenseList,
                                                       {w.bankName(), w.text(40), QStringLiteral("Conciliado"),
                                                        QStringLiteral("USD"), w.time(), w.shortDate(), w.shortDate()},
                                                       w.mask());
                      });
    for (const auto& spec : {TfrmConcilia::listSpec(), TFrmGastosvar::listSpec()})
        registerPrint(spec.printTitle,
                      [spec](Report& r, const Widest& w) {
                          gvb::expenses::PeriodList::buildReport(r, spec,
                                                                 {w.bankName(), w.time(), w.shortDate(), w.shortDate(),
                                                                  QStringLiteral("USD")},
                                                                 w.mask());
                      },
                      {{"tip_gas", QStringLiteral("999")}});   // the expense's type
}
