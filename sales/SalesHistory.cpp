#include "sales/SalesHistory.h"

#include "core/Data.h"

namespace gvb::sales {

std::optional<QString> historyTable(const QString& name) {
    // Compared exactly: the table's name is a constant of the program, never typed.
    if (name == kAgencyHistory) return kAgencyHistory;
    if (name == kSubBankHistory) return kSubBankHistory;
    return std::nullopt;
}

QString userLotteriesCondition(const TfrmData& d) {
    return QStringLiteral(" AND if(") + d.Q(d.monlote) + QStringLiteral("=") + d.Q(QString()) +
           QStringLiteral(",1,FIND_IN_SET(cod_loteria,") + d.Q(d.monlote) + QStringLiteral("))");
}

}  // namespace gvb::sales
