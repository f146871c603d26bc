#include "expenses/SummarySql.h"

#include "core/Data.h"
#include "reports/ReportSql.h"

namespace gvb::expenses {

namespace {
// The range, the bank's own expenses.
QString rangeAndBank(TfrmData& d, const SummaryFilter& f) {
    return QStringLiteral(" gastosgene WHERE fecha BETWEEN ") + d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.from))) +
           QStringLiteral(" AND ") + d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.to))) +
           QStringLiteral(" AND codigo_ban=") + d.Q(f.bank);
}
// The state (every one for "T") and the currency.
QString stateAndCurrency(TfrmData& d, const SummaryFilter& f) {
    const QString e = d.Q(stateLetter(f.state));
    return QStringLiteral(" AND if(") + e + QStringLiteral("=") + d.Q("T") + QStringLiteral(",1,est=") + e +
           QStringLiteral(") AND exjs(gasto_data,") + d.Q("moneda") + QStringLiteral(")=") + d.Q(f.currency);
}
}  // namespace

QString stateLetter(const QString& state) { return state.left(1); }

QString levelStatement(TfrmData& d, const SummaryFilter& f, const QString& parent) {
    const QString k = d.Q(f.bank), p = d.Q(parent);
    return QStringLiteral("SELECT idg,cualgasto(idg) des,SUM(monto) monto,COUNT(*) cant,GastoTp(idg) tp FROM "
                          "(SELECT id,monto,IFNULL((SELECT id FROM gastos_concepto WHERE esmigasto(tip_gas, id,") +
           k + QStringLiteral(") AND id_pad=") + p + QStringLiteral("),tip_gas) idg FROM") + rangeAndBank(d, f) +
           QStringLiteral(" AND esmigasto(tip_gas, ") + p + QStringLiteral(",") + k + QStringLiteral(")") +
           stateAndCurrency(d, f) + QStringLiteral(") AS ab GROUP BY idg");
}

QString branchExpensesStatement(TfrmData& d, const SummaryFilter& f, const QString& conceptId) {
    const QString p = d.Q(conceptId);
    return QStringLiteral("SELECT id,descripcion,monto,tip_gas tp,CualGasto(tip_gas) nb,DATEDIFF(DATE(fechah),fecha) df, "
                          "est,IFNULL(fecha_est,") +
           d.Q("") + QStringLiteral(") as concilia FROM") + rangeAndBank(d, f) + QStringLiteral(" AND (esmigasto(tip_gas, ") +
           p + QStringLiteral(",") + d.Q(f.bank) + QStringLiteral(") OR tip_gas=") + p + QStringLiteral(")") +
           stateAndCurrency(d, f);
}

}  // namespace gvb::expenses
