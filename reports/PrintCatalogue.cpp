/*
 * Keeps a registry of print layouts, each with a name, a build function and sample values per
 * column, and recognises which registered layout produced a given document. registerPrint replaces
 * an entry of the same name or appends a new one. layoutOf rebuilds each layout with Widest
 * placeholders and sample rows, lays it out and compares the item placements as strings. The first
 * layout whose placements include every placement of the document wins.
 */
#include "reports/PrintCatalogue.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace gvb::rep {

namespace {
std::vector<PrintLayout>& layouts() {
    // A function-local static, so the vector exists on the first registration whenever that comes.
    static std::vector<PrintLayout> all;
    return all;
}
}  // namespace

QString Widest::text(int chars) const {
    static const QString kName = QStringLiteral("MARIA JOSEFINA GUTIERREZ DE MONTESINOS ");
    QString t;
    while (t.size() < chars) t += kName;
    // The fixed name is repeated and cut at chars, then trailing blanks are trimmed and 'M' pads
    // it back, so the text is always exactly chars long. For 6, "MARIA " becomes "MARIAM".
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
    // Each filter gets a 30-character placeholder value.
    for (const QString& f : filters) h.filters.emplace_back(f, text(30));
    return h;
}

void registerPrint(const QString& name, std::function<void(report::Report&, const Widest&)> build,
                   std::vector<std::pair<QString, QString>> samples) {
    auto& all = layouts();
    auto it = std::find_if(all.begin(), all.end(), [&](const PrintLayout& l) { return l.name == name; });
    // A repeated name replaces the entry in place, keeping its position in the search order.
    if (it != all.end()) *it = {name, std::move(build), std::move(samples)};
    else all.push_back({name, std::move(build), std::move(samples)});
}

const std::vector<PrintLayout>& printLayouts() { return layouts(); }

report::DataSet sampleRows(const PrintLayout& layout, const report::Report& built,
                           const std::function<QString(const report::Report::ColumnUse&)>& value, int count) {
    // Columns the built report reads come first, then the sample-only columns, each added with
    // both flags false.
    auto used = built.columnsUsed();
    // Columns that only computed values read come with the registration's samples.
    for (const auto& [column, sample] : layout.samples)
        if (std::none_of(used.begin(), used.end(), [&](const auto& u) { return u.column == column; }))
            used.push_back({column, false, false, {}});
    QStringList columns;
    for (const auto& c : used) columns << c.column;
    report::DataSet rows(columns);
    for (int n = 0; n < count; ++n) {
        QVariantList values;
        // value is asked once per column per row, so every row it returns can be identical.
        for (const auto& c : used) values << value(c);
        rows.addRow(values);
    }
    return rows;
}

namespace {

// Rows enough to fill every slot of a detail printed across the page.
constexpr int kRowsEnough = 12;

// Where an item stands on its line, whatever its text and its height on the page.
QString placeOf(const report::Item& i) {
    // Positions compare at hundredths: 12.345 becomes "1235". Text is left out, so different data
    // still give the same placement.
    const auto mm = [](double v) { return QString::number(std::lround(v * 100)); };
    return QStringList{QString::number(int(i.kind)),
                       mm(i.x),
                       mm(i.w),
                       mm(i.h),
                       mm(i.font.size),
                       QString::number(int(i.font.bold)),
                       QString::number(int(i.align))}
        .join(u' ');
}

QSet<QString> placesOf(const report::Document& doc) {
    QSet<QString> places;
    // A set, so repeated placements count once.
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items) places.insert(placeOf(i));
    return places;
}

}   // namespace

const PrintLayout* layoutOf(const report::Document& doc) {
    const QSet<QString> wanted = placesOf(doc);
    for (const PrintLayout& l : layouts()) {
        report::Report r;
        l.build(r, Widest{});
        const auto rows = sampleRows(
            l, r,
            [&](const report::Report::ColumnUse& c) {
                // A registered sample wins, matched case-insensitively. Otherwise a date column
                // gets a fixed date and every other column "1".
                for (const auto& [column, sample] : l.samples)
                    if (column.compare(c.column, Qt::CaseInsensitive) == 0) return sample;
                return c.date ? QStringLiteral("2026-12-31") : QStringLiteral("1");
            },
            kRowsEnough);
        // The document's placements must all appear among the layout's own. The result points into
        // the registry.
        if (placesOf(r.layout(rows)).contains(wanted)) return &l;
    }
    return nullptr;
}

}  // namespace gvb::rep
