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
const QString kSubBankName = gvb::rep::markedOutOfRange(QStringLiteral("ifnull(n.nombre_ban,space(0))"));
const QString kAgencyName = gvb::rep::markedOutOfRange(QStringLiteral("ifnull(n.nombre_age,space(0))"),
                                                       QStringLiteral("w.cod_agencia"));

// One row for each code that `owner` owned on some day of the range, with the figures of the days it
// owned it only: a code that moved to another owner inside the range shows under each owner with
// that owner's days, and each row adds up. The pending balance is the one each stretch of owned days
// began with and the balance the one it ended with (one stretch in the usual case; a code that came
// back adds its stretches, so the row still adds up). `ownerColumn` is the day row's owner that day
// (cod_banca of an agency row, cod_padre of a sub-bank row).
struct Owned {
    QString table, ownerColumn, names, nameKey, name, charges;
};
QString ownedRows(const Owned& o, const QString& a, const QString& b, const QString& owner, const QString& tail) {
    const QString w = QStringLiteral("w.") + o.ownerColumn;
    const QString window = QStringLiteral(" over (partition by cod_agencia order by fecha)");
    return QStringLiteral("select w.cod_agencia as cod_agencia,") + o.name + QStringLiteral(" as nombre,") +
           figures(QStringLiteral("sum(if(w.antes<=>") + w + QStringLiteral(",0,w.pendiente))"),
                   QStringLiteral("sum(if(w.despues<=>") + w + QStringLiteral(",0,w.saldo))"), o.charges) +
           tail + QStringLiteral(" from (select h.*,lag(h.") + o.ownerColumn + u')' + window +
           QStringLiteral(" as antes,lead(h.") + o.ownerColumn + u')' + window + QStringLiteral(" as despues from ") +
           o.table + QStringLiteral(" h where h.fecha between ") + a + QStringLiteral(" and ") + b +
           QStringLiteral(" and h.cod_agencia in (select cod_agencia from ") + o.table +
           QStringLiteral(" where fecha between ") + a + QStringLiteral(" and ") + b + QStringLiteral(" and ") +
           o.ownerColumn + u'=' + owner + QStringLiteral(")) w left join ") + o.names + QStringLiteral(" n on n.") +
           o.nameKey + QStringLiteral("=w.cod_agencia where ") + w + u'=' + owner +
           QStringLiteral(" group by w.cod_agencia");
}
const Owned kSubBanks{QStringLiteral("historico_pendiente_rec"),
                      QStringLiteral("cod_padre"),
                      QStringLiteral("datos_banca"),
                      QStringLiteral("codigo_ban"),
                      kSubBankName,
                      gvb::rep::kSubBankDayCharges};
const Owned kAgencies{QStringLiteral("historico_pendiente"),
                      QStringLiteral("cod_banca"),
                      QStringLiteral("agencias_banca"),
                      QStringLiteral("codigo_age"),
                      kAgencyName,
                      gvb::rep::kAgencyDayCharges};
}  // namespace

QString managementStatement(TfrmData& d, const QDate& from, const QDate& to, bool dayMode, const QString& parentOrOwn,
                            bool own) {
    const QString a = day(d, from), b = day(d, to), t = QStringLiteral("historico_pendiente_rec");
    if (!dayMode && !own)
        return QStringLiteral("select '' as fecha,x.* from (") + ownedRows(kSubBanks, a, b, d.Q(parentOrOwn), {}) +
               QStringLiteral(") x");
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
    return ownedRows(kSubBanks, a, b, c, QStringLiteral(", 1 as tipo")) + QStringLiteral(" UNION ") +
           ownedRows(kAgencies, a, b, c, QStringLiteral(", 2 as tipo"));
}

}  // namespace gvb::expenses
