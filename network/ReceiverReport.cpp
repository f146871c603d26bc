#include "network/ReceiverReport.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"

namespace gvb::rreport {

void pick(const TfrmData& d, QAbstractButton* xbr, QLineEdit* cLoteriar, const QString& sql, QWidget* form) {
    gvb::pickReceiver(xbr, cLoteriar,
                      {sql, form, 12, 30, gvb::scope::isSubBankConsole(d) ? d.BDBANCA : gvb::scope::kAllItem});
}

QString chosenReceiver(const QString& shown) {
    return gvb::scope::meansAll(shown, gvb::scope::kAllReceivers) ? QString() : TfrmData::mino(shown);
}

std::optional<IssueStamp> issueStamp(TfrmData& d) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("select curtime() as voy"));
    if (!r) {
        gvb::showFailure(r);
        return std::nullopt;
    }
    IssueStamp s{r.value(QStringLiteral("voy")), d.SDate().toString(QStringLiteral("dd/MM/yyyy"))};
    d.Query1->Close();
    return s;
}

}  // namespace gvb::rreport
