// Every print layout the console registers, laid out over rows that hold the widest value each of its
// columns can take (the largest amounts, the longest names the tables keep): no two texts overlap or
// run together, every text fits its item at the print's font, and dates and amounts print as the
// screens show them.
#include "app/Forms.h"
#include "platform/FormRegistry.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintCatalogue.h"
#include "tests/support/CoreFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace gvb::test {
namespace {

class PrintLayouts : public CoreDb {
protected:
    void SetUp() override {
        CoreDb::SetUp();
        ui::FormRegistry::instance().clear();
        registerAllForms();
        // What the tables can hold, by column name: the longest text, or that the column is a number.
        for (const auto& r : rows("SELECT LOWER(COLUMN_NAME), MAX(IFNULL(CHARACTER_MAXIMUM_LENGTH, 0)), "
                                  "MAX(DATA_TYPE IN ('int', 'bigint', 'smallint', 'tinyint', 'decimal')) + "
                                  "MAX(DATA_TYPE = 'decimal'), "
                                  "MAX(DATA_TYPE IN ('date', 'datetime', 'timestamp')) "
                                  "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() GROUP BY 1"))
            schema_[QString::fromStdString(r[0])] = {std::stoi(r[1]), r[2] != "0", r[2] == "2", r[3] == "1"};
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        CoreDb::TearDown();
    }

    QString widest(const rep::PrintLayout& l, const report::Report::ColumnUse& c) const {
        const rep::Widest w;
        for (const auto& [column, value] : l.samples)
            if (column.compare(c.column, Qt::CaseInsensitive) == 0) return value;
        if (c.date) return QStringLiteral("2026-12-31 23:59:59");
        if (c.number) return QStringLiteral("-9999999.99");
        const auto it = schema_.find(c.column.toLower());
        if (it == schema_.end()) return w.text(20);
        if (it->second.date) return QStringLiteral("2026-12-31");
        if (it->second.amount) return QStringLiteral("-9999999.99");
        if (it->second.number) return QStringLiteral("9999999");   // ids and counts up to ten million
        return w.text(std::clamp(it->second.chars, 1, kLongestName));
    }

    // Values printed otherwise than the screens show them: a date as the database keeps it, an
    // amount of thousands without its separators.
    static QStringList unlikeTheScreen(const report::Document& doc) {
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\b"));
        static const QRegularExpression bareThousands(QStringLiteral("^-?\\d{4,}\\.\\d{2}$"));
        QStringList found;
        for (int n = 0; n < doc.pageCount(); ++n)
            for (const QString& t : doc.pages[std::size_t(n)].texts()) {
                if (isoDate.match(t.trimmed()).hasMatch())
                    found << QStringLiteral("page %1: \"%2\" is a date as the database keeps it").arg(n + 1).arg(t);
                if (bareThousands.match(t.trimmed()).hasMatch())
                    found << QStringLiteral("page %1: \"%2\" has no thousands separators").arg(n + 1).arg(t);
            }
        return found;
    }

    // Names are cut where the tables allow more than anybody is called.
    static constexpr int kLongestName = 40;
    struct Column {
        int chars = 0;
        bool number = false, amount = false, date = false;
    };
    std::map<QString, Column> schema_;
};

TEST(PrintLayoutFaults, AreFoundAndNamed) {
    report::Report r;
    auto& d = r.detail(5);
    d.field(82, 0, 24, "monto").mask("#,##0.00").right();   // an amount right up against the date
    d.field(106, 0, 20, "fecha");
    d.label(130, 0, 20, "Ajuste");                          // two headers on one spot
    d.label(140, 0, 20, "Saldo Final");
    d.label(0, 0, 10, "Reporte General");                   // wider than its item
    report::DataSet rows({"monto", "fecha"});
    rows.addRow({"-15.00", "11/12/2026"});
    const QString needs = QString::number(report::textWidthMm("Reporte General", report::Font{}), 'f', 1);
    EXPECT_EQ(report::layoutFaults(r.layout(rows)).join(u'\n'),
              "page 1: \"Reporte General\" needs " + needs + " mm, its item is 10.0 mm\n"
              "page 1: \"-15.00\" and \"11/12/2026\" run together\n"
              "page 1: \"Ajuste\" and \"Saldo Final\" overlap");
    // Apart by the gap, and every text inside its item: nothing to say.
    report::Report fine;
    fine.detail(5).field(82, 0, 22, "monto").mask("#,##0.00").right();
    fine.detail(5).field(106, 0, 20, "fecha");
    EXPECT_EQ(report::layoutFaults(fine.layout(rows)).join(u'\n').toStdString(), "");
}

TEST_F(PrintLayouts, EveryLayoutReadsWithTheWidestValues) {
    const auto& layouts = rep::printLayouts();
    QStringList names, faults;
    for (const rep::PrintLayout& l : layouts) {
        names << l.name;
        report::Report r;
        l.build(r, rep::Widest{});
        const auto rows = rep::sampleRows(l, r, [&](const report::Report::ColumnUse& c) { return widest(l, c); });
        const report::Document doc = r.layout(rows);
        EXPECT_FALSE(doc.empty()) << l.name.toStdString();
        QStringList found = report::layoutFaults(doc);
        found += unlikeTheScreen(doc);
        found.removeDuplicates();   // the same fault on every row

        for (const QString& f : found) faults << l.name + QStringLiteral(": ") + f;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    for (const char* named : {"Rpte. Gral. Cargo Var/Pagos y Envios (Age)", "Rpte. Gral. Cargo Var/Pagos y Envios (Rece)",
                              "Resumen Final (Rece) por Fecha", "Resumen Final (Age) por Codigo", "Ticket Final (Rece)",
                              "Ticket Final (Age)",
                              "RESUMEN DE VENTA"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(named))) << named;
}

}  // namespace
}  // namespace gvb::test
