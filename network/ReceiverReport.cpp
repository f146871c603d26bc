#include "network/ReceiverReport.h"

#include "core/Data.h"
#include "core/Pickers.h"

namespace gvb::rreport {

namespace {
bool subBank(const TfrmData& d) { return d.Tipo == u"R"; }
}  // namespace

QString startText(const TfrmData& d) { return subBank(d) ? d.BDBANCA + QLatin1Char(' ') : kTodos; }

QString pickerSql(const TfrmData& d) {
    if (!subBank(d)) return QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca");
    return QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,") + d.Q(d.BDBANCA) +
           QStringLiteral(")=") + d.Q("SI");
}

void pick(QAbstractButton* xbr, QLineEdit* cLoteriar, const QString& sql, QWidget* form) {
    const TfrmData& d = *frmData;
    gvb::pickReceiver(xbr, cLoteriar, {sql, form, 12, 30, subBank(d) ? d.BDBANCA : QStringLiteral("Todos")});
}

bool allReceivers(const QString& receiverText) { return receiverText == kTodos; }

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
