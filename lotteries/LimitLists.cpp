#include "lotteries/LimitLists.h"

#include "core/Data.h"

namespace gvb::limits {

bool lotteryCodes(TfrmData& d, QStringList& codes) {
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query9, QStringLiteral("SELECT codigo_lot FROM loterias_banca2 ORDER BY posicion"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) codes << q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
    q.Close();
    return true;
}

QString receiverArgument(const QString& shown) { return shown == u"TODOS" ? QStringLiteral("0001") : shown; }

bool runDeletion(TfrmData& d, const QString& statement) {
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(statement);
    const gvb::Outcome r = d.run(gvb::Retry::Write, d.Query);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    d.Query->Close();
    return true;
}

}  // namespace gvb::limits
