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
// The state (every one for "T") and the currency. The currency is read as exjs() reads it (a stored
// JSON is valid by the table's check), without a function call for every expense.
QString stateAndCurrency(TfrmData& d, const SummaryFilter& f) {
    const QString e = d.Q(stateLetter(f.state)), path = d.Q("$.moneda");
    return QStringLiteral(" AND if(") + e + QStringLiteral("=") + d.Q("T") + QStringLiteral(",1,est=") + e +
           QStringLiteral(") AND COALESCE(JSON_VALUE(gasto_data,") + path + QStringLiteral("),JSON_QUERY(gasto_data,") + path +
           QStringLiteral("))=") + d.Q(f.currency);
}
}  // namespace

QString stateLetter(const QString& state) { return state.left(1); }

QString levelStatement(TfrmData& d, const SummaryFilter& f, const QString& parent) {
    const QString k = d.Q(f.bank), p = d.Q(parent);
    // What esmigasto() answers for one expense at a time, for the whole branch at once: the bank's
    // concepts below the parent (the parent of the bank, or "0" for its root), each with the concept
    // right below the parent it lies under. An expense of the bank outside that tree (under the root
    // only: a concept whose parent is not of the bank) is summed under its own concept.
    return QStringLiteral("WITH RECURSIVE pad (id) AS (SELECT gas_id(") + p +
           QStringLiteral(")), rama (id, idg) AS (SELECT c.id, c.id FROM pad JOIN gastos_concepto c ON c.id_pad = pad.id "
                          "WHERE c.banca=") +
           k + QStringLiteral(" AND (pad.id = 0 OR EXISTS (SELECT 1 FROM gastos_concepto a WHERE a.id = pad.id AND a.banca=") + k +
           QStringLiteral(")) UNION SELECT c.id, r.idg FROM rama r JOIN gastos_concepto c ON c.id_pad = r.id AND c.banca=") + k +
           QStringLiteral(") SELECT ab.idg,n.descripcion des,SUM(ab.monto) monto,COUNT(*) cant,n.tipo tp FROM "
                          "(SELECT e.monto,IFNULL(r.idg,e.tip_gas) idg FROM (SELECT monto,tip_gas FROM") +
           rangeAndBank(d, f) + stateAndCurrency(d, f) +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM gastos_concepto c WHERE c.id = tip_gas AND c.banca=") + k +
           QStringLiteral(")) e JOIN pad LEFT JOIN rama r ON r.id = e.tip_gas WHERE pad.id = 0 OR r.id IS NOT NULL) AS ab "
                          "LEFT JOIN gastos_concepto n ON n.id = ab.idg GROUP BY ab.idg");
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
