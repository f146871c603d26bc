#include "reports/PrintHeader.h"

#include "core/base/Data.h"
#include "platform/base/ReportLayout.h"
#include "reports/ReportSql.h"

namespace gvb::rep {

PrintHeader PrintHeader::of(const TfrmData& d, const QString& title) {
    PrintHeader h;
    h.title = title;
    h.bankName = d.NombreBanca;
    h.issued = d.SDate();
    h.time = d.NowTime().toString(QStringLiteral("HH:mm:ss"));
    h.user = d.cheuser2;
    return h;
}

double addPrintHeader(report::Report& r, const PrintHeader& h) {
    if (r.title.isEmpty()) r.title = h.title.isEmpty() ? kDefaultPrintTitle : h.title;
    constexpr double line = 5;
    const int lines = 3 + int(h.filters.size() + 1) / 2;
    const double height = lines * line + 2;
    report::Band& b = h.once ? r.titleBand(height) : r.pageHeader(height);
    const double w = r.page.contentWidth();
    // The title keeps the wider part; a long bank name is cut short of it.
    b.label(0, 0, w * 0.4 - 2, h.bankName).bold().size(10).elide();
    b.label(w * 0.4, 0, w * 0.6, h.title).bold().size(10).right();
    b.label(0, line, 30, QStringLiteral("Fecha de emisión:"));
    b.label(30, line, 25, shortDate(h.issued));
    b.label(60, line, 30, QStringLiteral("Hora de Emisión:"));
    b.label(90, line, 25, h.time);
    b.label(120, line, 15, QStringLiteral("Usuario :"));
    b.label(135, line, w - 135, h.user).elide();
    double y = 2 * line;
    if (h.from) {
        b.label(0, y, 15, QStringLiteral("Desde:"));
        b.label(15, y, 25, shortDate(*h.from));
    }
    if (h.to) {
        b.label(45, y, 15, QStringLiteral("Hasta:"));
        b.label(60, y, 25, shortDate(*h.to));
    }
    y += line;
    for (std::size_t i = 0; i < h.filters.size(); ++i) {
        const double x = (i % 2) * (w / 2);
        b.label(x, y, 30, h.filters[i].first);
        b.label(x + 30, y, w / 2 - 32, h.filters[i].second).elide();
        if (i % 2 == 1) y += line;
    }
    return height;
}

std::optional<QString> serverTime(TfrmData& d) {
    const Outcome r = d.select(Retry::Read, d.SQL, QStringLiteral("SELECT time_format(curtime(),") + d.Q(QStringLiteral("%H:%i:%s")) +
                                                          QStringLiteral(") AS hora"));
    if (!r) {
        showFailure(r);
        return std::nullopt;
    }
    const QString t = r.value(QStringLiteral("hora"));
    r.query()->Close();
    return t;
}

}  // namespace gvb::rep
