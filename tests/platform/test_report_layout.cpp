// Banded layouts: pagination, groups, records across, sums, colours and value formats.
#include "platform/base/ReportLayout.h"

#include "tests/support/TestDb.h"

#include <QDate>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <set>

using namespace gvb::report;

namespace {

// A list in the way the settlement prints are laid out: header, column heads, one line per
// agency, "Totales:" with the sum, page numbers in the footer.
void describeList(Report& r) {
    r.title = "Saldos";
    // Band arguments read as x, y, width in millimetres; the column heads sit 10 mm down inside
    // the 16 mm header, so they print as their own line.
    auto& ph = r.pageHeader(16);
    ph.label(0, 0, 120, "Saldos Pendientes").bold().size(12);
    ph.label(0, 10, 30, "Codigo").bold();
    ph.label(30, 10, 80, "Nombre").bold();
    ph.label(150, 10, 40, "Saldo").bold().right();
    auto& d = r.detail(5);
    d.field(0, 0, 30, "cod_agencia");
    d.field(30, 0, 80, "nombre");
    d.field(150, 0, 40, "saldo").mask("#,##0.00").right().redNegative();
    auto& s = r.summary(8);
    s.label(100, 1, 40, "Totales:");
    s.sum(150, 1, 40, "saldo").mask("#,##0.00").right().redNegative();
    // %1 and %2 are filled with the page number and the page count, as the paging test checks.
    r.pageFooter(6).pageNumber(150, 0, 40, "Pagina : %1 de %2").right();
}

// Pointers refer into p.items, so they are only valid while that page lives.
std::vector<const Item*> itemsOn(const Page& p, const QString& text) {
    std::vector<const Item*> out;
    for (const auto& it : p.items)
        if (it.kind == Item::Kind::Text && it.text == text) out.push_back(&it);
    return out;
}

class ReportDbTest : public gvb::test::DbTest {};

TEST_F(ReportDbTest, SeveralHundredRowsPaginateWithHeadersAndTheServersTotal) {
    // LPAD makes four-digit codes starting with "0", which the code filter below relies on, and n
    // % 17 - 8 runs from -8 to 8, so the balances include negatives.
    const std::string rowsSql =
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 340) "
        "SELECT LPAD(n, 4, '0') AS cod_agencia, CONCAT('Agencia ', n) AS nombre, "
        "CAST((n % 17 - 8) * 1234.37 + n / 100 AS DECIMAL(14,2)) AS saldo FROM s ORDER BY n";
    std::vector<gvb::db::ResultSet> results;
    ASSERT_TRUE(db().admin().execute(rowsSql, &results)) << db().admin().lastError().message;
    const DataSet data = DataSet::fromResult(results.at(0));
    ASSERT_EQ(data.rowCount(), 340);
    // The server's own sum, formatted with two decimals and commas like the #,##0.00 mask, checks
    // the layout's summary sum independently.
    const std::string serverTotal = scalar(
        "SELECT FORMAT(SUM(saldo), 2, 'en_US') FROM (" + rowsSql + ") t");

    Report r;
    describeList(r);
    const Document doc = r.layout(data);
    ASSERT_GE(doc.pageCount(), 7);   // 340 lines of 5 mm on Letter

    std::vector<QString> codes;
    // Top of the 6 mm page footer band: paper height less the bottom margin and the footer height.
    const double footerTop = doc.page.paperHeight() - doc.page.bottom - 6;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[std::size_t(p)];
        const QStringList lines = page.lines();
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(lines.value(0), "Saldos Pendientes");
        EXPECT_EQ(lines.value(1), "Codigo Nombre Saldo");
        EXPECT_EQ(lines.last(), QString("Pagina : %1 de %2").arg(p + 1).arg(doc.pageCount()));
        EXPECT_EQ(itemsOn(page, "Totales:").size(), p + 1 == doc.pageCount() ? 1u : 0u);
        for (const auto& it : page.items) {
            // Keeps only texts in the code column: the name column starts at x 30 and no header,
            // total or page-number text starts with "0".
            if (it.kind != Item::Kind::Text || it.x > 20 || !it.text.startsWith("0")) continue;
            codes.push_back(it.text);
            // The 1e-6 slack absorbs rounding from summing band heights.
            EXPECT_LE(it.y + 5, footerTop + 1e-6) << "a detail line runs into the page footer";
        }
    }
    ASSERT_EQ(codes.size(), 340u);   // every row printed once, in order
    for (int i = 0; i < 340; ++i) EXPECT_EQ(codes[std::size_t(i)], QString("%1").arg(i + 1, 4, 10, QChar('0')));
    // The last line is the page footer, so the summary is second to last; lines() joins each row's
    // texts with single spaces.
    EXPECT_EQ(doc.pages.back().lines().value(doc.pages.back().lines().size() - 2),
              "Totales: " + QString::fromStdString(serverTotal));
}

TEST(ReportLayoutTest, GroupsPrintHeadersFootersAndTheirOwnSums) {
    DataSet data({"banca", "age", "monto"});
    for (int i = 0; i < 3; ++i) data.addRow({"0001", QString("A%1").arg(i), "10.50"});
    data.addRow({"0002", "B0", "-4.25"});
    data.addRow({"0002", "B1", "1.00"});
    Report r;
    auto& g = r.groupBy("banca");
    g.header(6).label(0, 0, 20, "Receptor:");
    // Repeated header(6) calls add to one band, since the three items print as a single line.
    g.header(6).field(20, 0, 20, "banca");
    g.header(6).count(60, 0, 20).prefix("Agencias: ");
    g.footer(6).label(0, 0, 30, "Sub-total");
    g.footer(6).sum(60, 0, 30, "monto").mask("#,##0.00").redNegative();
    auto& d = r.detail(5);
    d.field(0, 0, 20, "age");
    d.field(60, 0, 30, "monto").mask("#,##0.00");
    r.summary(6).label(0, 0, 30, "Totales:");
    r.summary(6).sum(60, 0, 30, "monto").mask("#,##0.00");
    // The count only counts rows where the callback returns a valid QVariant, so of the five rows
    // only -4.25 counts.
    r.summary(6).count(100, 0, 30, [](const Row& row) {
        return row.number("monto").isNegative() ? QVariant(1) : QVariant();
    }).prefix("Negativos: ");
    const Document doc = r.layout(data);
    ASSERT_EQ(doc.pageCount(), 1);
    // Sums per group: 3 x 10.50 = 31.50 and -4.25 + 1.00 = -3.25; the grand total is 31.50 - 3.25
    // = 28.25.
    EXPECT_EQ(doc.lines(), QStringList({"Receptor: 0001 Agencias: 3", "A0 10.50", "A1 10.50", "A2 10.50",
                                         "Sub-total 31.50", "Receptor: 0002 Agencias: 2", "B0 -4.25", "B1 1.00",
                                         "Sub-total -3.25", "Totales: 28.25 Negativos: 1"}));
    // Only the group footer sum has redNegative; the summary sum of 28.25 would not turn red.
    EXPECT_EQ(doc.pages[0].find("-3.25")->color, kRed);
}

TEST(ReportLayoutTest, GroupHeaderRepeatsOnEachPageItContinuesOn) {
    DataSet data({"banca", "age"});
    for (int i = 0; i < 120; ++i) data.addRow({"0001", QString("A%1").arg(i, 3, 10, QChar('0'))});
    Report r;
    r.page.paper = Paper::A4;
    // 120 detail lines of 5 mm exceed one A4 page, so the header must reappear at the top of every
    // page.
    r.groupBy("banca").header(8).repeatOnNewPage().field(0, 0, 40, "banca").prefix("Receptor: ");
    r.detail(5).field(0, 0, 40, "age");
    const Document doc = r.layout(data);
    ASSERT_GE(doc.pageCount(), 2);
    for (const auto& page : doc.pages) EXPECT_EQ(page.lines().value(0), "Receptor: 0001");
}

TEST(ReportLayoutTest, RecordsAcrossFillTheBandInOrderThenTheNext) {
    DataSet data({"numero", "valor", "signo"});
    for (int i = 1; i <= 5; ++i) data.addRow({QString("%1").arg(i * 111), QString::number(i * 10), "ARI"});
    Report r;
    r.page.left = 10;
    // Four records per band, each slot 48 mm right of the previous one.
    auto& d = r.detail(5).across(4, 48);
    d.field(0, 0, 12, "numero");
    d.field(12, 0, 20, "valor").mask("#,##0.00").right();
    d.field(34, 0, 12, "signo");
    const Document doc = r.layout(data);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.lines(), QStringList({"111 10.00 ARI 222 20.00 ARI 333 30.00 ARI 444 40.00 ARI", "555 50.00 ARI"}));
    // Slot k starts k * 48 mm to the right of the first; the fifth record opens the next band.
    for (int i = 0; i < 5; ++i) {
        const Item* it = doc.pages[0].find(QString("%1").arg((i + 1) * 111));
        ASSERT_TRUE(it);
        EXPECT_DOUBLE_EQ(it->x, 10 + (i % 4) * 48.0);
        // For the fifth record, i = 4 gives x = 10 + 0 and y one 5 mm band below the first.
        EXPECT_DOUBLE_EQ(it->y, doc.pages[0].find("111")->y + (i / 4) * 5.0);
    }
}

TEST(ReportLayoutTest, RecordsAcrossDoNotMixGroups) {
    DataSet data({"g", "n"});
    for (const char* g : {"x", "x", "y"}) data.addRow({g, g});
    Report r;
    r.groupBy("g");
    r.detail(5).across(4, 20).field(0, 0, 10, "n");
    // The group change closes the band, so "y" starts a new line instead of taking the free third
    // slot.
    EXPECT_EQ(r.layout(data).lines(), QStringList({"x x", "y"}));
}

TEST(ReportLayoutTest, NegativesPrintRedAndColoursFollowTheRow) {
    DataSet data({"monto"});
    for (const char* v : {"-12.50", "0", "7", "-0.01"}) data.addRow({v});
    Report r;
    auto& d = r.detail(5);
    d.field(0, 0, 30, "monto").mask("#,##0.00").right().redNegative();
    d.box(40, 0, 5, 4).fillIf([](const Row& row) -> std::optional<Rgb> {
        if (row.number("monto").isNegative()) return rgb(0, 0, 128);
        return std::nullopt;
    });
    // The callback's text is recomputed for each row, and colorIf colours only rows where it
    // returns a value.
    d.computed(50, 0, 30, [](const Row& row) { return row.number("monto").isZero() ? "cero" : "otro"; })
        .colorIf([](const Row& row) -> std::optional<Rgb> {
            if (row.number("monto").isZero()) return rgb(0, 128, 0);
            return std::nullopt;
        });
    const Page page = r.layout(data).pages.at(0);
    EXPECT_EQ(page.find("-12.50")->color, kRed);
    // -0.01 still prints with two decimals and is negative, so it is red.
    EXPECT_EQ(page.find("-0.01")->color, kRed);
    EXPECT_EQ(page.find("0.00")->color, kBlack);
    EXPECT_EQ(page.find("7.00")->color, kBlack);
    EXPECT_EQ(page.find("cero")->color, rgb(0, 128, 0));
    std::vector<std::optional<Rgb>> fills;
    for (const auto& it : page.items)
        if (it.kind == Item::Kind::Box) fills.push_back(it.background);
    // One box per row in row order; only the two negative rows get the fill.
    EXPECT_EQ(fills, (std::vector<std::optional<Rgb>>{rgb(0, 0, 128), std::nullopt, std::nullopt, rgb(0, 0, 128)}));
}

TEST(ReportLayoutTest, EmptyReportPrintsOnlyWhenAsked) {
    Report r;
    describeList(r);
    // With no rows and printIfEmpty unset, layout returns a document with no pages.
    EXPECT_TRUE(r.layout(DataSet({"cod_agencia", "nombre", "saldo"})).empty());

    r.printIfEmpty = true;
    const Document doc = r.layout(DataSet({"cod_agencia", "nombre", "saldo"}));
    ASSERT_EQ(doc.pageCount(), 1);
    // Headers, the summary with a zero sum and the footer still print, on a single page.
    EXPECT_EQ(doc.lines(), QStringList({"Saldos Pendientes", "Codigo Nombre Saldo", "Totales: 0.00", "Pagina : 1 de 1"}));
}

TEST(ReportLayoutTest, ABandThatDoesNotFitMovesToTheNextPage) {
    DataSet data({"n"});
    for (int i = 0; i < 3; ++i) data.addRow({i});
    Report r;
    r.page = {Paper::Letter, Orientation::Landscape, 10, 10, 10, 10};   // 215.9 mm high
    r.detail(60).field(0, 0, 10, "n");
    r.summary(80).label(0, 0, 30, "Totales:");
    const Document doc = r.layout(data);
    // Landscape Letter with 10 mm margins leaves 215.9 - 20 = 195.9 mm; after 180 mm of details
    // the 80 mm summary does not fit in 15.9 mm.
    ASSERT_EQ(doc.pageCount(), 2);   // three details fill 180 of 195.9 mm; the summary goes on
    EXPECT_EQ(doc.pages[1].lines(), QStringList({"Totales:"}));
    // The moved band starts at the top margin of the new page.
    EXPECT_DOUBLE_EQ(doc.pages[1].find("Totales:")->y, 10);

    // A band taller than a whole page is placed anyway instead of looping.
    Report tall;
    tall.detail(400).field(0, 0, 10, "n");
    // Each 400 mm row gets its own page, so three rows give three pages.
    EXPECT_EQ(tall.layout(data).pageCount(), 3);
}

TEST(ReportLayoutTest, PaperSizesFollowTheOrientation) {
    PageSetup s;
    EXPECT_DOUBLE_EQ(s.paperWidth(), 215.9);
    EXPECT_DOUBLE_EQ(s.paperHeight(), 279.4);
    s = {Paper::A4, Orientation::Landscape, 10, 10, 10, 10};
    EXPECT_DOUBLE_EQ(s.paperWidth(), 297);
    EXPECT_DOUBLE_EQ(s.paperHeight(), 210);
    // The width of 297 less the 10 mm margins on either side gives 277.
    EXPECT_DOUBLE_EQ(s.contentWidth(), 277);
}

TEST(ReportLayoutTest, TitlePrintsOnTheFirstPageOnlyAndFieldsTakeTheBandsRow) {
    DataSet data({"fecha", "nombre", "hora"});
    for (int i = 0; i < 60; ++i)
        data.addRow({QString("2024-03-%1").arg(i % 28 + 1, 2, 10, QChar('0')), "agencia la esquina de la plaza",
                     QVariant(QTime(8, i % 60, 5))});
    Report r;
    r.titleBand(10).label(0, 0, 50, "Ticket Detallado");
    // The field takes the row's name, uppercased and then cut to ten characters, giving "AGENCIA
    // LA".
    r.pageHeader(6).field(0, 0, 50, "nombre").upper().maxChars(10);
    auto& d = r.detail(5);
    d.field(0, 0, 30, "fecha").dateFormat("dd/MM/yyyy");
    d.field(40, 0, 30, "hora");
    r.summary(5).field(0, 0, 30, "fecha").prefix("Ultimo: ").dateFormat("dd/MM/yyyy");
    const Document doc = r.layout(data);
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].lines().mid(0, 3), QStringList({"AGENCIA LA", "Ticket Detallado", "01/03/2024 08:00:05"}));
    EXPECT_EQ(doc.pages[1].lines().value(0), "AGENCIA LA");
    EXPECT_FALSE(doc.pages[1].find("Ticket Detallado"));
    // A summary field takes the last row's value: row 59 gives day 59 % 28 + 1 = 4, so 2024-03-04.
    EXPECT_EQ(doc.pages.back().lines().last(), "Ultimo: 04/03/2024");
}

TEST(ReportLayoutTest, ValuesFormatByType) {
    EXPECT_EQ(formatValue(QVariant(), "#,##0.00"), "");
    EXPECT_EQ(formatValue(QDate(2024, 3, 5), {}), "05/03/2024");
    EXPECT_EQ(formatValue(QString("2024-03-05 14:30:00"), {}, "dd/MM/yyyy HH:mm"), "05/03/2024 14:30");
    // Without a mask a numeric-looking text keeps its leading zeros.
    EXPECT_EQ(formatValue(QString("0001"), {}), "0001");                // codes stay text without a mask
    EXPECT_EQ(formatValue(QString("Todos"), "#,##0.00"), "Todos");      // not a number: as it is
    EXPECT_EQ(formatValue(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(formatValue(qlonglong(-7), "#,##0"), "-7");
    EXPECT_EQ(formatValue(0.1 + 0.2, {}), "0.3");
}

TEST(ReportLayoutTest, DataSetCopiesAModel) {
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"Codigo", "Monto"});
    model.setItem(0, 0, new QStandardItem("0001"));
    model.setItem(0, 1, new QStandardItem("12.50"));
    model.setItem(1, 0, new QStandardItem("0002"));
    model.setItem(1, 1, new QStandardItem("-3"));
    DataSet data = DataSet::fromModel(model);
    model.clear();   // a snapshot: the model may change afterwards
    ASSERT_EQ(data.rowCount(), 2);
    // Column lookup ignores case, so "monto" finds the "Monto" header at index 1.
    EXPECT_EQ(data.columnIndex("monto"), 1);
    Row row(&data, 1);
    EXPECT_EQ(row.text("Codigo"), "0002");
    EXPECT_EQ(row.number("MONTO"), gvb::Decimal::fromInt(-3));
    // An unknown column yields an invalid QVariant instead of failing.
    EXPECT_FALSE(row.value("missing").isValid());
}

}  // namespace
