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
QString balanceAt(const QString& function, const QString& date) {
    return function + QStringLiteral("(") + date + QStringLiteral(",cod_agencia)");
}
QString balanceAfter(const QString& function, const QString& date) {
    return function + QStringLiteral("(date_add(") + date + QStringLiteral(", interval 1 day),cod_agencia)");
}
}  // namespace

QString managementStatement(TfrmData& d, const QDate& from, const QDate& to, bool dayMode, const QString& parentOrOwn,
                            bool own) {
    const QString a = day(d, from), b = day(d, to);
    const QString f = dayMode ? figures(QStringLiteral("sum(pendiente)"), QStringLiteral("sum(saldo)"))
                              : figures(balanceAt(QStringLiteral("b_ult_pen_rec"), a), balanceAfter(QStringLiteral("b_ult_pen_rec"), b));
    return QStringLiteral("select fecha,cod_agencia,cualnombre_rec(cod_agencia) as nombre,") + f +
           QStringLiteral(" from historico_pendiente_rec where fecha between ") + a + QStringLiteral(" and ") + b +
           (own ? QStringLiteral(" and cod_agencia=") : QStringLiteral(" and cod_padre=")) + d.Q(parentOrOwn) +
           (dayMode ? QStringLiteral(" group by fecha") : QStringLiteral(" group by cod_agencia"));
}

QString managementExpensesStatement(TfrmData& d, const QDate& from, const QDate& to) {
    return QStringLiteral("select count(*) as xxcg ,ifnull(sum(monto),0) as xxtg from gastosgene where fecha between ") +
           day(d, from) + QStringLiteral(" and ") + day(d, to) + QStringLiteral(" and codigo_ban=") + d.Q(d.BDBANCA);
}

QString subLevelStatement(TfrmData& d, const QDate& from, const QDate& to, const QString& subBank) {
    const QString a = day(d, from), b = day(d, to), c = d.Q(subBank);
    return QStringLiteral("select cod_agencia,cualnombre_rec(cod_agencia) as nombre,") +
           figures(balanceAt(QStringLiteral("b_ult_pen_rec"), a), balanceAfter(QStringLiteral("b_ult_pen_rec"), b)) +
           QStringLiteral(", 1 as tipo from historico_pendiente_rec where fecha between ") + a + QStringLiteral(" and ") + b +
           QStringLiteral(" and cod_padre=") + c + QStringLiteral(" group by cod_agencia UNION select cod_agencia,cualnombre(cod_agencia) as nombre,") +
           figures(balanceAt(QStringLiteral("b_ult_pen_age"), a), balanceAfter(QStringLiteral("b_ult_pen_age"), b),
                   gvb::rep::kAgencyDayCharges) +
           QStringLiteral(", 2 as tipo from historico_pendiente where fecha between ") + a + QStringLiteral(" and ") + b +
           QStringLiteral(" and cod_banca=") + c + QStringLiteral(" group by cod_agencia");
}

}  // namespace gvb::expenses
