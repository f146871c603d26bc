#include "expenses/SummarySql.h"

#include "core/Data.h"
#include "reports/ReportSql.h"

#include <QRegularExpression>

namespace gvb::expenses {

namespace {
// The expenses the summary reads: the range, the bank's own, the state (every one for "T") and the
// currency. The currency is read as exjs() reads it (a stored JSON is valid by the table's check),
// without a function call for every expense.
QString expensesOf(TfrmData& d, const SummaryFilter& f) {
    const QString e = d.Q(stateLetter(f.state)), path = d.Q("$.moneda");
    return QStringLiteral("fecha BETWEEN ") + d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.from))) + QStringLiteral(" AND ") +
           d.Q(TfrmData::lafecha(gvb::rep::shortDate(f.to))) + QStringLiteral(" AND codigo_ban=") + d.Q(f.bank) +
           QStringLiteral(" AND if(") + e + QStringLiteral("=") + d.Q("T") + QStringLiteral(",1,est=") + e +
           QStringLiteral(") AND COALESCE(JSON_VALUE(gasto_data,") + path + QStringLiteral("),JSON_QUERY(gasto_data,") +
           path + QStringLiteral("))=") + d.Q(f.currency);
}

// The root of the tree: "0" as esmigasto() reads it.
bool isRoot(const QString& parent) {
    static const QRegularExpression zero(QStringLiteral("^0{1,9}$"));
    return zero.match(parent.trimmed()).hasMatch();
}
}  // namespace

QString stateLetter(const QString& state) { return state.left(1); }

QString levelStatement(TfrmData& d, const SummaryFilter& f, const QString& parent) {
    const QString k = d.Q(f.bank), p = d.Q(parent);
    // What esmigasto() answers for one expense at a time, for the whole branch at once: the bank's
    // concepts below the parent (the parent of the bank, or "0" for its root), each with the concept
    // right below the parent it lies under (rama). Below a concept the branch's concepts lead to their
    // expenses; under the root every expense of the bank counts, and one outside the tree (a concept
    // whose parent is not of the bank) is summed under its own concept.
    const QString branch =
        QStringLiteral("WITH RECURSIVE pad (id) AS (SELECT gas_id(") + p +
        QStringLiteral(
            ")), rama (id, idg) AS (SELECT c.id, c.id FROM pad JOIN gastos_concepto c ON c.id_pad = pad.id "
            "WHERE c.banca=") +
        k + QStringLiteral(" AND (pad.id = 0 OR EXISTS (SELECT 1 FROM gastos_concepto a WHERE a.id = pad.id AND a.banca=") +
        k +
        QStringLiteral(")) UNION SELECT c.id, r.idg FROM rama r JOIN gastos_concepto c ON c.id_pad = r.id AND c.banca=") +
        k + QStringLiteral(") ");
    const QString sums = QStringLiteral(",n.descripcion des,SUM(monto) monto,COUNT(*) cant,n.tipo tp FROM ");
    // The server guesses a recursive table at a row or two and would read the bank's month first:
    // the branch leads, each of its concepts to its expenses by their index.
    if (!isRoot(parent))
        return branch + QStringLiteral("SELECT r.idg") + sums +
               QStringLiteral(
                   "rama r STRAIGHT_JOIN gastosgene ON tip_gas = r.id LEFT JOIN gastos_concepto n ON n.id = r.idg WHERE ") +
               expensesOf(d, f) + QStringLiteral(" GROUP BY r.idg");
    // Under the root the month's expenses are summed by concept first, and those few sums follow the
    // tree.
    return branch +
           QStringLiteral(
               "SELECT IFNULL(r.idg,g.tip_gas) idg,n.descripcion des,SUM(g.monto) monto,SUM(g.cant) cant,"
               "n.tipo tp FROM pad JOIN (SELECT tip_gas,SUM(monto) monto,COUNT(*) cant FROM gastosgene WHERE ") +
           expensesOf(d, f) +
           QStringLiteral(" GROUP BY tip_gas) g JOIN gastos_concepto k ON k.id = g.tip_gas AND k.banca=") + k +
           QStringLiteral(
               " LEFT JOIN rama r ON r.id = g.tip_gas LEFT JOIN gastos_concepto n ON n.id = IFNULL(r.idg,g.tip_gas) "
               "WHERE pad.id = 0 GROUP BY 1");
}

QString branchExpensesStatement(TfrmData& d, const SummaryFilter& f, const QString& conceptId) {
    const QString p = d.Q(conceptId);
    return QStringLiteral(
               "SELECT id,descripcion,monto,tip_gas tp,CualGasto(tip_gas) nb,DATEDIFF(DATE(fechah),fecha) df, "
               "est,IFNULL(fecha_est,") +
           d.Q("") + QStringLiteral(") as concilia FROM gastosgene WHERE ") + expensesOf(d, f) +
           QStringLiteral(" AND (esmigasto(tip_gas, ") + p + QStringLiteral(",") + d.Q(f.bank) +
           QStringLiteral(") OR tip_gas=") + p + QStringLiteral(")");
}

}  // namespace gvb::expenses
