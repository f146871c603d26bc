// One total for the same rows wherever it shows: the grid's footer, the report's summary and the
// workbook's totals row, all exact (a million times 0.10 is 100,000.00, not 99,999.99999...).
#include "platform/Grid.h"
#include "platform/Dialogs.h"
#include "platform/base/QtDecimal.h"
#include "platform/base/ReportLayout.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

#include <optional>

using namespace gvb;

namespace {

struct Rows {
    const char* name;
    std::vector<std::pair<const char*, int>> amounts;   // an amount and how many rows of it
    const char* total;                                   // as the money mask shows it
};

class MoneyTotals : public ::testing::TestWithParam<Rows> {};

TEST_P(MoneyTotals, GridReportAndWorkbookAgree) {
    const Rows& rows = GetParam();
    const QString mask = QStringLiteral("###,###,##0.00");

    ui::Grid grid;
    grid.SetColumns({{"codigo", "Codigo", ui::ColumnKind::Text, 60},
                     ui::GridColumn("monto", "Monto", ui::ColumnKind::Money, 120, mask).withSum()});
    Decimal expected;
    {
        ui::GridUpdate update(grid);
        for (const auto& [text, count] : rows.amounts) {
            const Decimal amount = *Decimal::parse(text);
            for (int i = 0; i < count; ++i) {
                const int r = grid.AddRow();
                grid.Cells("codigo", r) = QStringLiteral("A%1").arg(r);
                grid.Cells("monto", r) = amount;
                expected += amount;
            }
        }
    }
    ASSERT_EQ(grid.model()->rowCount(), grid.RowCount());

    // The grid's footer.
    EXPECT_EQ(grid.SumDecimal("monto"), expected);
    EXPECT_EQ(grid.SumText(grid.ColumnOf("monto")), rows.total);

    // The report's summary over the grid's raw values.
    report::Report r;
    r.summary(6).sum(60, 0, 40, "Monto").mask(mask).right();
    const report::Document doc =
        r.layout(report::DataSet::fromModel(*grid.sourceModel(), ui::Grid::SortRole));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{rows.total});

    // The workbook: every cell and the totals row under them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    xl::ExportOptions o;
    o.title = QStringLiteral("Totales ");
    o.businessDate = QDate(2024, 3, 5);
    o.textRanges = {"A2:A"};
    o.clean = xl::cleanCambio4;
    o.totalsRow = true;
    const QString file = dir.filePath(QStringLiteral("totales.xlsx"));
    ASSERT_TRUE(xl::writeWorkbook(xl::GridSource(grid), o, file).saved);

    Decimal cells;
    std::optional<Decimal> total;
    int dataRows = 0;
    const auto lastRow = static_cast<std::uint32_t>(grid.RowCount() + 2);
    xlsx::Workbook::open(QFile::encodeName(file).toStdString()).forEachRow(0, [&](const xlsx::Row& row) {
        if (row.index == 1) return true;
        const xlsx::Cell* c = row.find(2);
        EXPECT_NE(c, nullptr) << row.index;
        if (!c) return false;
        EXPECT_EQ(c->kind, xlsx::CellKind::Number) << row.index;
        const auto value = Decimal::parse(c->display());
        EXPECT_TRUE(value) << c->display();
        if (row.index == lastRow) {
            total = value;
            EXPECT_EQ(row.find(1), nullptr) << "only the summed column has a total";
        } else {
            cells += value.value_or(Decimal{});
            ++dataRows;
        }
        return !::testing::Test::HasFailure();
    });
    EXPECT_EQ(dataRows, grid.RowCount());
    EXPECT_EQ(cells, expected);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, expected);
    EXPECT_EQ(QString::fromStdString(formatFloat(mask.toStdString(), *total)), rows.total);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MoneyTotals,
    ::testing::Values(Rows{"MillionDimesAndTenBillions", {{"0.10", 1000000}, {"9999999999.99", 1}}, "10,000,099,999.99"},
                      Rows{"CentsThatCancel", {{"0.01", 3}, {"-0.03", 1}, {"0.10", 7}, {"-0.70", 1}}, "0.00"},
                      Rows{"NegativeTotal", {{"-9999999999.99", 2}, {"0.01", 1}}, "-19,999,999,999.97"}),
    [](const ::testing::TestParamInfo<Rows>& i) { return std::string(i.param.name); });

}  // namespace
