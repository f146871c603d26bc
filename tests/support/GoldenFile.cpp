#include "tests/support/GoldenFile.h"

#include "platform/Grid.h"
#include "platform/base/ReportLayout.h"
#include "tests/support/BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace gvb::test {

namespace {

const QString kSep = QStringLiteral(" | ");

QStringList goldenCells(const QString& line) { return line.split(kSep); }

// "row 3, column Monto: expected "10.00", got "10.01"" when both lines are grid rows of the same
// shape; otherwise the two lines.
QString goldenDifference(const QStringList& stored, int at, const QString& want, const QString& got) {
    const QStringList a = goldenCells(want), b = goldenCells(got);
    if (a.size() == b.size() && a.value(0).startsWith(QStringLiteral("row ")) && a.value(0) == b.value(0)) {
        QStringList header;
        for (int i = at; i >= 0; --i)
            if (stored.at(i).startsWith(QStringLiteral("columns") + kSep)) {
                header = goldenCells(stored.at(i));
                break;
            }
        for (int c = 1; c < a.size(); ++c)
            if (a.at(c) != b.at(c))
                return QStringLiteral("%1, column %2: expected \"%3\", got \"%4\"")
                    .arg(a.at(0), header.value(c, QString::number(c)), a.at(c), b.at(c));
    }
    return QStringLiteral("line %1: expected \"%2\", got \"%3\"").arg(at + 1).arg(want, got);
}

}  // namespace

GoldenFile::GoldenFile(const QString& folder, const QString& name)
    : path_(QString::fromStdString(sourceDir()) + QStringLiteral("/tests/") + folder + QStringLiteral("/golden/") + name +
            QStringLiteral(".txt")) {}

GoldenFile GoldenFile::at(const QString& path) {
    GoldenFile g;
    g.path_ = path;
    return g;
}

void GoldenFile::grid(const ui::Grid& g) {
    auto& grid = const_cast<ui::Grid&>(g);
    QList<int> shown;
    QStringList header{QStringLiteral("columns")};
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (grid.Columns(c).visible()) {
            shown << c;
            header << grid.Columns(c).header();
        }
    lines_ << header.join(kSep);
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList cells{QStringLiteral("row %1").arg(r + 1)};
        for (int c : shown) cells << grid.text(c, r);
        lines_ << cells.join(kSep);
    }
}

void GoldenFile::label(const QString& name, const QString& text) {
    lines_ << QStringLiteral("label ") + name + kSep + text;
}

void GoldenFile::document(const report::Document& doc) {
    for (const QString& l : doc.lines()) lines_ << QStringLiteral("print") + kSep + l;
}

void GoldenFile::placedTexts(const report::Document& doc) {
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const auto& page : doc.pages)
        for (const auto& item : page.items)
            if (item.kind == report::Item::Kind::Text)
                lines_ << QStringLiteral("%1,%2 %3%4 | %5")
                              .arg(item.x, 0, 'f', 1)
                              .arg(item.y, 0, 'f', 1)
                              .arg(item.font.bold ? "bold " : "")
                              .arg(item.font.size)
                              .arg(time.match(item.text).hasMatch() ? QStringLiteral("hh:mm:ss") : item.text);
}

void GoldenFile::line(const QString& text) { lines_ << text; }

bool GoldenFile::regenerating() { return qEnvironmentVariable("GVB_GOLDEN_REGENERATE") == QLatin1String("1"); }

::testing::AssertionResult GoldenFile::matches() const {
    if (regenerating()) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QFile out(path_);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return ::testing::AssertionFailure() << "cannot write " << path_.toStdString();
        out.write((lines_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return ::testing::AssertionSuccess() << "rewrote " << path_.toStdString();
    }
    QFile in(path_);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return ::testing::AssertionFailure() << "no stored file " << path_.toStdString()
                                             << "; run the test with GVB_GOLDEN_REGENERATE=1 to write it, then review it";
    QString text = QString::fromUtf8(in.readAll());
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    const QStringList stored = text.split(QLatin1Char('\n'));
    const qsizetype n = std::min(stored.size(), lines_.size());
    for (qsizetype i = 0; i < n; ++i)
        if (stored.at(i) != lines_.at(i))
            return ::testing::AssertionFailure() << path_.toStdString() << ": "
                                                 << goldenDifference(stored, int(i), stored.at(i), lines_.at(i)).toStdString();
    if (stored.size() != lines_.size())
        return ::testing::AssertionFailure() << path_.toStdString() << ": " << stored.size() << " lines stored, "
                                             << lines_.size() << " now; first extra: \""
                                             << (stored.size() > lines_.size() ? stored.at(n) : lines_.at(n)).toStdString()
                                             << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace gvb::test
