// The golden-file helper: a changed cell fails and is named, and the stored file is rewritten only
// under the regenerate flag.
#include "platform/Grid.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gvb;

namespace {

void goldenFill(ui::Grid& grid, const char* second) {
    grid.SetColumns({{"codigo", "Codigo", ui::ColumnKind::Text, 60},
                     ui::GridColumn("monto", "Monto", ui::ColumnKind::Money, 90, "#,##0.00"),
                     {"oculto", "x", ui::ColumnKind::Text, 0, {}, false}});
    for (const auto& [code, amount] : {std::pair{"A1", "10.5"}, std::pair{"A2", second}}) {
        const int r = grid.AddRow();
        grid.Cells("codigo", r) = code;
        grid.Cells("monto", r) = *Decimal::parse(amount);
        grid.Cells("oculto", r) = "no se ve";
    }
}

QString goldenRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(GoldenFile, ChangedCellFailsNamedAndRewrittenOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("golden/muestra.txt");
    const QByteArray before = qgetenv("GVB_GOLDEN_REGENERATE");
    const auto restore = qScopeGuard([&] { qputenv("GVB_GOLDEN_REGENERATE", before); });
    qunsetenv("GVB_GOLDEN_REGENERATE");

    auto gather = [&](const char* second) {
        ui::Grid grid;
        goldenFill(grid, second);
        auto g = test::GoldenFile::at(path);
        g.grid(grid);
        g.label("xm", "1,245.50");
        return g;
    };

    // No stored file: fails, and writes nothing.
    EXPECT_FALSE(gather("1235").matches());
    EXPECT_FALSE(QFile::exists(path));

    qputenv("GVB_GOLDEN_REGENERATE", "1");
    EXPECT_TRUE(gather("1235").matches());
    EXPECT_EQ(goldenRead(path), "columns | Codigo | Monto\nrow 1 | A1 | 10.50\nrow 2 | A2 | 1,235.00\nlabel xm | 1,245.50\n");
    qunsetenv("GVB_GOLDEN_REGENERATE");

    EXPECT_TRUE(gather("1235").matches());
    const auto changed = gather("1235.01").matches();
    EXPECT_FALSE(changed);
    EXPECT_NE(std::string(changed.message()).find("row 2, column Monto: expected \"1,235.00\", got \"1,235.01\""),
              std::string::npos)
        << changed.message();
    EXPECT_EQ(goldenRead(path).count("1,235.00"), 1);   // untouched

    qputenv("GVB_GOLDEN_REGENERATE", "1");
    EXPECT_TRUE(gather("1235.01").matches());
    qunsetenv("GVB_GOLDEN_REGENERATE");
    EXPECT_TRUE(gather("1235.01").matches());
    EXPECT_FALSE(gather("1235").matches());
}

}  // namespace
