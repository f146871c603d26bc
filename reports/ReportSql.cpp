#include "reports/ReportSql.h"

#include "core/base/Data.h"
#include "platform/base/Regional.h"

namespace gvb::rep {

QString ticketLinesTable(const QDate& day, const QDate& businessDate) {
    return day == businessDate ? QStringLiteral("ren_tickets") : QStringLiteral("historico_ren_tickets");
}

namespace {

QString reportSqlInList(const QString& column, const QStringList& quoted) {
    if (quoted.isEmpty()) return {};
    return QStringLiteral(" and ") + column + QStringLiteral(" in (") + quoted.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

}  // namespace

QString inSelection(const TfrmData& d, const QString& column, const QStringList& keys) {
    QStringList quoted;
    for (const QString& k : keys) quoted << d.Q(k);
    return reportSqlInList(column, quoted);
}

QString inSelection(const TfrmData& d, const QString& column, const std::vector<QDate>& keys) {
    QStringList quoted;
    for (const QDate& k : keys) quoted << d.Q(TfrmData::lafecha(shortDate(k)));
    return reportSqlInList(column, quoted);
}

QString userLotteriesCondition(const TfrmData& d) {
    return QStringLiteral(" AND if(") + d.Q(d.monlote) + QStringLiteral("=") + d.Q(QString()) +
           QStringLiteral(",1,FIND_IN_SET(cod_loteria,") + d.Q(d.monlote) + QStringLiteral("))");
}

QString salesKindCondition(SalesKind kind) {
    switch (kind) {
    case SalesKind::All: return {};
    case SalesKind::Lotteries: return QStringLiteral(" and lote_config(cod_loteria,3)=1");
    case SalesKind::Figures: return QStringLiteral(" and lote_config(cod_loteria,3)=0");
    }
    return {};
}

QString lotteryClassSelector(LotteryClass cls) {
    switch (cls) {
    case LotteryClass::All: return QStringLiteral("TT");
    case LotteryClass::Lotteries: return QStringLiteral("TN");
    case LotteryClass::Figures: return QStringLiteral("TS");
    }
    return QStringLiteral("TT");
}

QString lotteryClassCondition(const TfrmData& d, LotteryClass cls) {
    switch (cls) {
    case LotteryClass::All: return {};
    case LotteryClass::Lotteries: return QStringLiteral(" and sig_lot(cod_loteria)=") + d.Q("N");
    case LotteryClass::Figures: return QStringLiteral(" and sig_lot(cod_loteria)=") + d.Q("S");
    }
    return {};
}

QString lotteryClassConfigCondition(LotteryClass cls) {
    switch (cls) {
    case LotteryClass::All: return {};
    case LotteryClass::Lotteries: return QStringLiteral(" and lote_config(cod_loteria,3)=1");
    case LotteryClass::Figures: return QStringLiteral(" and lote_config(cod_loteria,3)=0");
    }
    return {};
}

QString lotteryCondition(const TfrmData& d, const QString& lottery) {
    if (lottery.isEmpty()) return {};
    return QStringLiteral(" and cod_loteria=") + d.Q(lottery);
}

QString agencyCondition(const TfrmData& d, const QString& agency) {
    if (agency.isEmpty()) return {};
    return QStringLiteral(" and cod_agencia=") + d.Q(agency);
}

QString shortDate(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::fromStdString(regional::shortDate({date.year(), date.month(), date.day()}));
}

QString isoOfShortDate(const QString& t) {
    return t.mid(6, 4) + QLatin1Char('-') + t.mid(3, 2) + QLatin1Char('-') + t.mid(0, 2);
}

}  // namespace gvb::rep
