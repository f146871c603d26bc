#include "expenses/ManagementSql.h"

#include "core/Data.h"
#include "reports/ReportSql.h"

namespace gvb::expenses {

namespace {
QString day(TfrmData& d, const QDate& date) { return d.Q(TfrmData::lafecha(gvb::rep::shortDate(date))); }

// The sums of a group of day rows, between the two balances; "ajustes" holds every charge of the day
// (`charges`, the table's), so that pendiente + util_dia + ajustes - pagos = saldo.
QString figures(const QString& first, const QString& last, const QString& charges = gvb::rep::kSubBankDayCharges) {
    return first + QStringLiteral(" as pendiente,sum(vb) as brutas,sum(vb-vn) as por,sum(premios) as premios,sum(pagos) as "
                                  "pagos,sum") +
           charges + QStringLiteral(" as ajustes,sum(util_dia) as util_dia,") + last + QStringLiteral(" as saldo");
}
// A code's balance after its last day row before `bound` (0 when it has none), read by key beside the
// group's sums (b_ult_pen_rec and b_ult_pen_age answer the same, a call for every row).
QString balanceBefore(const QString& table, const QString& bound) {
    return QStringLiteral("IFNULL((SELECT x.saldo FROM ") + table + QStringLiteral(" x WHERE x.cod_agencia=") + table +
           QStringLiteral(".cod_agencia AND x.fecha<") + bound + QStringLiteral(" ORDER BY x.fecha DESC LIMIT 1),0)");
}
QString balanceAfter(const QString& table, const QString& date) {
    return balanceBefore(table, QStringLiteral("date_add(") + date + QStringLiteral(", interval 1 day)"));
}
// The day rows of a table with their codes' names, joined once.
const QString kSubBankRows = QStringLiteral(
    " from historico_pendiente_rec left join datos_banca n on n.codigo_ban=cod_agencia where fecha between ");
const QString kAgencyRows = QStringLiteral(
    " from historico_pendiente left join agencias_banca n on n.codigo_age=cod_agencia where fecha between ");
const QString kSubBankName = QStringLiteral("ifnull(n.nombre_ban,space(0))");
const QString kAgencyName = QStringLiteral("ifnull(n.nombre_age,space(0))");
}  // namespace

QString managementStatement(TfrmData& d, const QDate& from, const QDate& to, bool dayMode, const QString& parentOrOwn,
                            bool own) {
    const QString a = day(d, from), b = day(d, to), t = QStringLiteral("historico_pendiente_rec");
    const QString f = dayMode ? figures(QStringLiteral("sum(pendiente)"), QStringLiteral("sum(saldo)"))
                              : figures(balanceBefore(t, a), balanceAfter(t, b));
    return QStringLiteral("select fecha,cod_agencia,") + kSubBankName + QStringLiteral(" as nombre,") + f + kSubBankRows +
           a + QStringLiteral(" and ") + b +
           (own ? QStringLiteral(" and cod_agencia=") : QStringLiteral(" and cod_padre=")) + d.Q(parentOrOwn) +
           (dayMode ? QStringLiteral(" group by fecha") : QStringLiteral(" group by cod_agencia"));
}

QString managementExpensesStatement(TfrmData& d, const QDate& from, const QDate& to) {
    return QStringLiteral("select count(*) as xxcg ,ifnull(sum(monto),0) as xxtg from gastosgene where fecha between ") +
           day(d, from) + QStringLiteral(" and ") + day(d, to) + QStringLiteral(" and codigo_ban=") + d.Q(d.BDBANCA);
}

QString subLevelStatement(TfrmData& d, const QDate& from, const QDate& to, const QString& subBank) {
    const QString a = day(d, from), b = day(d, to), c = d.Q(subBank);
    const QString subBanks = QStringLiteral("historico_pendiente_rec"), agencies = QStringLiteral("historico_pendiente");
    return QStringLiteral("select cod_agencia,") + kSubBankName + QStringLiteral(" as nombre,") +
           figures(balanceBefore(subBanks, a), balanceAfter(subBanks, b)) + QStringLiteral(", 1 as tipo") + kSubBankRows +
           a + QStringLiteral(" and ") + b + QStringLiteral(" and cod_padre=") + c +
           QStringLiteral(" group by cod_agencia UNION select cod_agencia,") + kAgencyName + QStringLiteral(" as nombre,") +
           figures(balanceBefore(agencies, a), balanceAfter(agencies, b), gvb::rep::kAgencyDayCharges) +
           QStringLiteral(", 2 as tipo") + kAgencyRows + a + QStringLiteral(" and ") + b +
           QStringLiteral(" and cod_banca=") + c + QStringLiteral(" group by cod_agencia");
}

}  // namespace gvb::expenses
