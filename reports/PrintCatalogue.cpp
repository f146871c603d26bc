#include "reports/PrintCatalogue.h"

#include <algorithm>

namespace gvb::rep {

namespace {
std::vector<PrintLayout>& layouts() {
    static std::vector<PrintLayout> all;
    return all;
}
}  // namespace

QString Widest::text(int chars) const {
    static const QString kName = QStringLiteral("MARIA JOSEFINA GUTIERREZ DE MONTESINOS ");
    QString t;
    while (t.size() < chars) t += kName;
    return t.left(chars).trimmed().leftJustified(chars, QLatin1Char('M'));
}

PrintHeader Widest::header(const QString& title, const QStringList& filters) const {
    PrintHeader h;
    h.title = title;
    h.bankName = bankName();
    h.issued = date();
    h.time = time();
    h.user = user();
    h.from = date();
    h.to = date();
    for (const QString& f : filters) h.filters.emplace_back(f, text(30));
    return h;
}

void registerPrint(const QString& name, std::function<void(report::Report&, const Widest&)> build,
                   std::vector<std::pair<QString, QString>> samples) {
    auto& all = layouts();
    auto it = std::find_if(all.begin(), all.end(), [&](const PrintLayout& l) { return l.name == name; });
    if (it != all.end()) *it = {name, std::move(build), std::move(samples)};
    else all.push_back({name, std::move(build), std::move(samples)});
}

const std::vector<PrintLayout>& printLayouts() { return layouts(); }

}  // namespace gvb::rep
