// Workbooks a spreadsheet program wrote (the fixtures converted by LibreOffice at build time) preview
// to their golden grids, numbers as the program stored them and codes with their leading zeros; the
// same lines as tab-separated text preview to the same grid.
#include "othersys/ImportPreview.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace gvb::othersys::preview {
namespace {

QStringList previewLines(const std::string& path, const Layout& l) {
    const SheetResult s = readSheet(path, l.firstRow);
    if (!s.sheet) return {QString::fromStdString("problem | " + s.problem)};
    const Preview p = build(l, *s.sheet);
    QStringList out;
    for (std::size_t row = 0; row < p.rows.size(); ++row) {
        QStringList cells;
        for (int i = 1; i <= kFieldColumns; ++i) cells << QString::fromStdString(std::string(p.rows[row][i]));
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        out << "row | " + cells.join(" | ");
    }
    out << QStringLiteral("ignored | %1").arg(p.ignored);
    QStringList totals;
    for (int i = 2; i <= 10; ++i) totals << QString::fromStdString(p.totals[i].toString());
    out << "totals | " + totals.join(" | ");
    return out;
}

TEST(ImportWorkbooks, WorkbooksLibreOfficeWrotePreviewToTheirGoldenGrids) {
    struct Case {
        const char* name;
        Layout layout;
    } cases[] = {
        {"sistema_codigos", {3, 1, 4, false, {"Total"}}},
        {"sistema_filtros", {3, 1, 2, true, {"Subtotal", "total"}}},
    };
    test::TempFolder dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string book = test::buildDir() + "/tests/othersys_workbooks/" + k.name + ".xlsx";
        ASSERT_TRUE(QFile::exists(QString::fromStdString(book)))
            << "LibreOffice did not convert the fixture (scripts/setup installs it)";
        const QStringList lines = previewLines(book, k.layout);
        test::GoldenFile golden("othersys", QStringLiteral("import_") + k.name);
        for (const QString& l : lines) golden.line(l);
        EXPECT_TRUE(golden.matches());

        // The same lines as text, tab-separated.
        std::ifstream csv(test::sourceDir() + "/tests/othersys/fixtures/" + k.name + ".csv");
        std::stringstream text;
        text << csv.rdbuf();
        std::string tabs = text.str();
        std::replace(tabs.begin(), tabs.end(), ',', '\t');
        const std::string txt = (dir.path() + "/").toStdString() + k.name + ".txt";
        std::ofstream(txt, std::ios::binary) << tabs;
        EXPECT_EQ(previewLines(txt, k.layout), lines);
    }
}

}  // namespace
}  // namespace gvb::othersys::preview
