#include "expenses/ExpenseKit.h"

#include "core/Data.h"
#include "platform/Dialogs.h"
#include "reports/ReportSql.h"

namespace gvb::expenses {

bool dateRefused(const TfrmData& d, const QDate& from) {
    if (!d.tipox(from)) return false;
    ShowMessage(QStringLiteral("No puede procesar Fechas menores a : ") + gvb::rep::shortDate(d.dias));
    return true;
}

std::optional<QString> writerAnswer(TfrmData& d, const QString& function, const gvb::SqlArgs& args, const QString& alias) {
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, function, args, alias);
    if (!r) {
        gvb::showFailure(r);
        return std::nullopt;
    }
    const QString answer = r.value(alias);
    d.Query1->Close();
    return answer;
}

std::optional<QString> serverTime(TfrmData& d) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("select curtime() as voy"));
    if (!r) {
        gvb::showFailure(r);
        return std::nullopt;
    }
    const QString voy = r.value(QStringLiteral("voy"));
    d.Query->Close();
    return voy;
}

}  // namespace gvb::expenses
