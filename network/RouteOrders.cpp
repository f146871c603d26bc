#include "network/RouteOrders.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace gvb::rutas {

const QStringList& weekTexts() {
    static const QStringList weeks = [] {
        QStringList l;
        for (int n = 0; n <= 54; ++n) l << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        l << kTemplateWeek;
        return l;
    }();
    return weeks;
}

bool fillActiveCollectors(TfrmData& d, QComboBox& combo) {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT codigo_cob, CualNombreCobrador(codigo_cob) nombre FROM cobrador_banca WHERE codigo_ban=") +
            d.Q(d.BDBANCA) + QStringLiteral(" AND exjs(cobrador_data,") + d.Q("estado") + QStringLiteral(")=") +
            d.Q("A") + QStringLiteral(" ORDER BY codigo_cob"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::fillCombo(combo, *r.query(), {{QStringLiteral("codigo_cob")}, {}, true});
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
    return true;
}

gvb::Outcome callRoute(TfrmData& d, const QString& order, const std::vector<std::pair<QString, QString>>& pairs) {
    std::vector<std::pair<QString, QString>> all;
    all.emplace_back(QStringLiteral("orden"), order);
    all.insert(all.end(), pairs.begin(), pairs.end());
    all.emplace_back(QStringLiteral("usu"), gvb::identity::cheuser2(d));
    all.emplace_back(QStringLiteral("ban"), gvb::identity::bank(d));
    all.emplace_back(QStringLiteral("tok"), gvb::identity::token(d));
    QStringList quoted;
    for (const auto& [key, value] : all) quoted << d.Q(key) << d.Q(value);
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(QStringLiteral("Call bl_ruta_cobrador(JSON_OBJECT(") + quoted.join(QLatin1Char(',')) +
                     QStringLiteral("))"));
    return d.run(gvb::Retry::Write, d.Query);
}

bool showReply(TfrmData& d, const gvb::Outcome& r) {
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    const QString e = r.value(QStringLiteral("e"));
    const QString mensaje = r.value(QStringLiteral("mensaje"));
    d.Query->Close();
    ShowMessage(e == u"0" ? QStringLiteral("Error al insertar Ruta..") : mensaje);
    return true;
}

}  // namespace gvb::rutas
