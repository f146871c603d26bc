#pragma once
// A report's figures as a stored text file, so every change to them is a reviewed diff.
//
//   GoldenFile golden("reports", "muestra_ventas");        // tests/reports/golden/muestra_ventas.txt
//   golden.grid(*f.Tabla);                                 // the header and every row, cells as shown
//   golden.label("xm", f.xm->text());                      // the totals under the grid
//   golden.document(printed.last().document);              // the print's lines, when asked
//   EXPECT_TRUE(golden.matches());
//
// matches() compares what was gathered with the stored file and names the first difference: for a
// grid row, the row and the column of the changed cell. The file is written only when the
// environment variable GVB_GOLDEN_REGENERATE is 1 (then matches() rewrites it and passes); a missing
// file fails and says how to create it.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace gvb::report {
struct Document;
}
namespace gvb::ui {
class Grid;
}

namespace gvb::test {

class GoldenFile {
public:
    // The file <source>/tests/<folder>/golden/<name>.txt.
    GoldenFile(const QString& folder, const QString& name);
    // A file at an explicit path (the helper's own tests).
    static GoldenFile at(const QString& path);

    void grid(const ui::Grid& grid);            // "columns | h1 | h2 ..." and "row N | c1 | c2 ..." (shown columns)
    void label(const QString& name, const QString& text);   // "label name | text"
    void document(const report::Document& doc);             // "print | line" per printed line
    // Every printed text where it is printed: "x,y [bold ]size | text", a server time of day
    // (hh:mm:ss) written as "hh:mm:ss".
    void placedTexts(const report::Document& doc);
    void line(const QString& text);                         // any other line

    QString path() const { return path_; }
    const QStringList& lines() const { return lines_; }
    static bool regenerating();                 // GVB_GOLDEN_REGENERATE is 1
    ::testing::AssertionResult matches() const;

private:
    GoldenFile() = default;
    QString path_;
    QStringList lines_;
};

}  // namespace gvb::test
