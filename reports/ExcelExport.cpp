#include "reports/ExcelExport.h"

#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace gvb::xl {

namespace {

constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;
constexpr int kMaxCellText = 32767;
// Tables of more cells than this are written in constant memory (each row goes to disk as soon
// as the next one starts; texts are stored in the cells rather than in a shared table).
constexpr long long kConstantMemoryCells = 20000;
constexpr int kProgressEvery = 256;

OpenHook& openHook() {
    static OpenHook hook;
    return hook;
}

// "%1" -> path, "%2" -> file name, in one pass so neither can inject the other.
QString fillMessage(const QString& pattern, const QString& path, const QString& name) {
    QString out;
    out.reserve(pattern.size() + path.size());
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
            out += pattern[i + 1] == u'1' ? path : name;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A range "A2:B", "A2:B26" or "C5" as 0-based sheet columns and 1-based sheet rows; lastRow 0
// when the range leaves it open.
struct Range {
    int firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
};

bool parseCell(QStringView s, int& col, int& row) {
    int i = 0;
    col = 0;
    while (i < s.size() && s[i].isLetter() && s[i].unicode() < 128) {
        col = col * 26 + (s[i].toUpper().unicode() - 'A' + 1);
        if (++i > 3) return false;
    }
    if (i == 0 || col > kMaxSheetColumns) return false;
    row = 0;
    if (i == s.size()) return true;
    bool ok = false;
    row = s.mid(i).toInt(&ok);
    return ok && row >= 1 && row <= kMaxSheetRows;
}

std::optional<Range> parseRange(const QString& text) {
    const QStringView s(text);
    const auto colon = s.indexOf(u':');
    Range r;
    int c1, r1, c2, r2;
    if (!parseCell(colon < 0 ? s : s.left(colon), c1, r1) || r1 == 0) return std::nullopt;
    if (colon < 0) {
        c2 = c1;
        r2 = r1;
    } else if (!parseCell(s.mid(colon + 1), c2, r2)) {
        return std::nullopt;
    }
    r.firstCol = std::min(c1, c2) - 1;
    r.lastCol = std::max(c1, c2) - 1;
    r.firstRow = r1;
    r.lastRow = r2;
    return r;
}

// Number formats that apply to grid cells, per sheet column: spans of grid rows with the format
// (-1 text, n >= 0 the options' n-th extra format). A later span overrides an earlier one.
struct Span {
    int firstGridRow, lastGridRow, format;
};
constexpr int kNoFormat = -2;
constexpr int kTextFormat = -1;

// --- Reading texts the way the spreadsheet does --------------------------------------------------

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Plain numbers: optional sign, digits (optionally grouped by commas in threes), optional
// fraction after a point. At most fifteen significant digits.
bool readNumber(QStringView s, double& out) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    if (b == e) return false;
    char buf[48];
    int n = 0, intDigits = 0, fracDigits = 0, significant = 0, group = 0;
    bool comma = false;
    qsizetype i = b;
    if (s[i] == u'-' || s[i] == u'+') {
        if (s[i] == u'-') buf[n++] = '-';
        ++i;
    }
    auto digit = [&](QChar c) {
        if (c != u'0' || significant > 0) ++significant;
        if (significant > 15 || n >= 44) return false;
        buf[n++] = static_cast<char>(c.unicode());
        return true;
    };
    for (; i < e; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            if (!digit(c)) return false;
            ++intDigits;
            ++group;
        } else if (c == u',') {
            if (intDigits == 0 || (comma ? group != 3 : group > 3)) return false;
            comma = true;
            group = 0;
        } else {
            break;
        }
    }
    if (comma && group != 3) return false;
    if (i < e && s[i] == u'.') {
        buf[n++] = '.';
        for (++i; i < e && isDigit(s[i]); ++i) {
            if (!digit(s[i])) return false;
            ++fracDigits;
        }
        if (fracDigits == 0) buf[n++] = '0';
    }
    if (i != e || intDigits + fracDigits == 0) return false;
    return std::from_chars(buf, buf + n, out).ec == std::errc();
}

enum class DateShape { None, Date, DateTimeMinutes, DateTime, TimeMinutes, Time };

// Up to `maxLen` digits at i; -1 when there are none.
int readInt(QStringView s, qsizetype& i, int maxLen) {
    int v = 0, len = 0;
    while (i < s.size() && isDigit(s[i]) && len < maxLen) {
        v = v * 10 + (s[i].unicode() - '0');
        ++i;
        ++len;
    }
    return len == 0 ? -1 : v;
}

// hh:mm or hh:mm:ss from i to the end; seconds of the day.
bool readClock(QStringView s, qsizetype i, int& seconds, bool& withSeconds) {
    const int h = readInt(s, i, 2);
    if (h < 0 || h > 23 || i >= s.size() || s[i] != u':') return false;
    ++i;
    const qsizetype m0 = i;
    const int m = readInt(s, i, 2);
    if (m < 0 || m > 59 || i - m0 != 2) return false;
    int sec = 0;
    withSeconds = false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        const qsizetype s0 = i;
        sec = readInt(s, i, 2);
        if (sec < 0 || sec > 59 || i - s0 != 2) return false;
        withSeconds = true;
    }
    if (i != s.size()) return false;
    seconds = h * 3600 + m * 60 + sec;
    return true;
}

// dd/mm/yyyy with an optional time, or a time alone; the serial day number of the sheet.
DateShape readDate(QStringView text, double& serial) {
    QStringView s = text.trimmed();
    if (s.isEmpty() || !isDigit(s[0])) return DateShape::None;
    bool withSeconds = false;
    int secs = 0;
    if (s.indexOf(u'/') < 0) {
        if (!readClock(s, 0, secs, withSeconds)) return DateShape::None;
        serial = secs / 86400.0;
        return withSeconds ? DateShape::Time : DateShape::TimeMinutes;
    }
    qsizetype i = 0;
    const int d = readInt(s, i, 2);
    if (d < 0 || i >= s.size() || s[i] != u'/') return DateShape::None;
    ++i;
    const int m = readInt(s, i, 2);
    if (m < 0 || i >= s.size() || s[i] != u'/') return DateShape::None;
    ++i;
    const qsizetype y0 = i;
    const int y = readInt(s, i, 4);
    if (y < 1900 || i - y0 != 4) return DateShape::None;
    const QDate date(y, m, d);
    if (!date.isValid()) return DateShape::None;
    long long days = QDate(1899, 12, 30).daysTo(date);
    if (date < QDate(1900, 3, 1)) --days;   // the sheet counts a 29/02/1900
    serial = static_cast<double>(days);
    if (i == s.size()) return DateShape::Date;
    if (s[i] != u' ') return DateShape::None;
    while (i < s.size() && s[i] == u' ') ++i;
    if (!readClock(s, i, secs, withSeconds)) return DateShape::None;
    serial += secs / 86400.0;
    return withSeconds ? DateShape::DateTime : DateShape::DateTimeMinutes;
}

const char* dateFormat(DateShape shape) {
    switch (shape) {
    case DateShape::Date: return "dd/mm/yyyy";
    case DateShape::DateTimeMinutes: return "dd/mm/yyyy hh:mm";
    case DateShape::DateTime: return "dd/mm/yyyy hh:mm:ss";
    case DateShape::TimeMinutes: return "hh:mm";
    case DateShape::Time: return "hh:mm:ss";
    case DateShape::None: break;
    }
    return nullptr;
}

// --- Formats ---------------------------------------------------------------------------------------

// One cell format: number format (0 none, 1 text, 2 + a date shape, 16 + n the n-th extra format),
// font and fill colour, bold.
struct FormatKey {
    int number = 0;
    std::optional<Rgb> font, fill;
    bool bold = false;
    bool empty() const { return number == 0 && !font && !fill && !bold; }
    quint64 packed() const {
        return quint64(number) | (quint64(bold) << 12) | (quint64(font.has_value()) << 13) |
               (quint64(font.value_or(0) & 0xFFFFFF) << 14) | (quint64(fill.has_value()) << 38) |
               (quint64(fill.value_or(0) & 0xFFFFFF) << 39);
    }
};
constexpr int kNumberText = 1;
constexpr int kNumberDate = 2;   // + DateShape
constexpr int kNumberExtra = 16;

class Formats {
public:
    Formats(lxw_workbook* wb, const std::vector<NumberFormatRange>& extra) : wb_(wb) {
        for (const auto& f : extra) extra_.push_back(f.format.toUtf8());
    }
    lxw_format* get(const FormatKey& key) {
        if (key.empty()) return nullptr;
        const quint64 k = key.packed();
        const auto it = cache_.find(k);
        if (it != cache_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (key.number == kNumberText) format_set_num_format(f, "@");
        else if (key.number >= kNumberExtra) format_set_num_format(f, extra_[static_cast<std::size_t>(key.number - kNumberExtra)].constData());
        else if (key.number > kNumberDate) format_set_num_format(f, dateFormat(static_cast<DateShape>(key.number - kNumberDate)));
        if (key.font) format_set_font_color(f, *key.font);
        if (key.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *key.fill);
        }
        if (key.bold) format_set_bold(f);
        cache_.emplace(k, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    std::vector<QByteArray> extra_;
    std::unordered_map<quint64, lxw_format*> cache_;
};

// Column width the spreadsheet's auto-fit would give, from the longest text in characters.
double fittedWidth(int chars, bool bold) {
    const double w = chars * (bold ? 1.15 : 1.05) + 1.7;
    return std::clamp(w, 2.0, 100.0);
}

int resolveBound(int bound, int count) { return bound < 0 ? count + bound : bound; }

}  // namespace

std::optional<Rgb> slotFillColour(Rgb gridColour) {
    switch (gridColour & 0xFFFFFF) {
    case 0xFF0000: return rgbFromExcelColour(255);        // red
    case 0x008000: return rgbFromExcelColour(65280);      // bright green
    case 0x000080: return rgbFromExcelColour(16711680);   // blue
    default: return std::nullopt;
    }
}

int GridSource::rowCount() const { return grid_.RowCount(); }
int GridSource::columnCount() const { return grid_.ColumnCount(); }

QString GridSource::headerText(int column) const {
    return grid_.headerText(column);   // a header drawn across columns: its first column's
}

QString GridSource::cellText(int row, int column) const { return grid_.text(column, row); }

QString GridSource::footerText(int column) const {
    auto& grid = const_cast<ui::Grid&>(grid_);
    if (column < 0 || column >= grid.ColumnCount() || !grid.Columns(column).def().footerSum) return {};
    return grid.SumText(column);
}

ColumnKind GridSource::columnKind(int column) const {
    switch (const_cast<ui::Grid&>(grid_).Columns(column).kind()) {
    case ui::ColumnKind::Number:
    case ui::ColumnKind::Money:
    case ui::ColumnKind::Integer: return ColumnKind::Number;
    case ui::ColumnKind::Date: return ColumnKind::Date;
    case ui::ColumnKind::CheckBox: return ColumnKind::Check;
    case ui::ColumnKind::Color: return ColumnKind::Colour;
    case ui::ColumnKind::Picture: return ColumnKind::Picture;
    default: return ColumnKind::Text;
    }
}

CellColours GridSource::cellColours(int row, int column) const {
    const QAbstractItemModel* m = grid_.sourceModel();   // the grid's row numbers, whatever the view filters
    const QModelIndex at = m->index(row, column);
    CellColours out;
    const QVariant fill = m->data(at, Qt::BackgroundRole);
    const QVariant font = m->data(at, Qt::ForegroundRole);
    if (fill.canConvert<QColor>() && fill.value<QColor>().isValid()) out.fill = fill.value<QColor>().rgb() & 0xFFFFFF;
    if (font.canConvert<QColor>() && font.value<QColor>().isValid()) out.font = font.value<QColor>().rgb() & 0xFFFFFF;
    return out;
}

QString cleanCambio4(const QString& text) { return TfrmData::cambio4(text); }
QString cleanCambioComa(const QString& text) { return TfrmData::cambiocoma(text); }

ColumnKind TableData::columnKind(int column) const { return kinds_.value(column, ColumnKind::Text); }

CellColours TableData::cellColours(int row, int column) const {
    const auto it = colours_.find({row, column});
    return it == colours_.end() ? CellColours{} : it->second;
}

QString exportFileName(const ExportOptions& o) {
    Q_ASSERT(o.businessDate.isValid());
    const QString date = o.businessDate.isValid() ? o.businessDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    return gvb::ui::safeFileName(o.title + o.beforeDate + date + o.afterDate) + QStringLiteral(".xlsx");
}

WriteResult writeWorkbook(const ExportSource& src, const ExportOptions& o, const QString& path,
                          const std::function<void(int)>& progress) {
    const int rows = src.rowCount();
    const int cols = src.columnCount();
    if (rows + 1 + (o.totalsRow ? 1 : 0) > kMaxSheetRows || cols > kMaxSheetColumns)
        return {false, QStringLiteral("la tabla no cabe en una hoja")};

    const int hFirst = std::max(0, resolveBound(o.headerFirst, cols));
    const int hLast = std::min(cols - 1, resolveBound(o.headerLast, cols));
    const int cFirst = std::max(0, resolveBound(o.cellFirst, cols));
    const int cLast = std::min(cols - 1, resolveBound(o.cellLast, cols));

    // Number formats of the grid cells, by column.
    std::vector<std::vector<Span>> spans(static_cast<std::size_t>(std::max(cols, 0)));
    auto addRange = [&](const QString& text, int format) {
        const auto r = parseRange(text);
        Q_ASSERT_X(r, "writeWorkbook", "malformed range");
        if (!r) return;
        const int lastRow = r->lastRow == 0 ? rows + 1 : r->lastRow;
        for (int c = r->firstCol; c <= r->lastCol && c < cols; ++c)
            spans[static_cast<std::size_t>(c)].push_back({r->firstRow - 2, lastRow - 2, format});
    };
    for (const auto& t : o.textRanges) addRange(t, kTextFormat);
    for (std::size_t i = 0; i < o.numberFormats.size(); ++i) addRange(o.numberFormats[i].range, static_cast<int>(i));
    auto formatAt = [&](int col, int row) {
        int f = kNoFormat;
        for (const auto& s : spans[static_cast<std::size_t>(col)])
            if (row >= s.firstGridRow && row <= s.lastGridRow) f = s.format;
        return f;
    };

    // Written next to the target and moved over it once complete, so a failed export never
    // leaves a half file or destroys the previous one.
    const QFileInfo target(path);
    const QString tmpPath = target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QLatin1Char('.') +
                            QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
    const QByteArray tmpName = QFile::encodeName(tmpPath);

    lxw_workbook_options wopts{};
    wopts.constant_memory = static_cast<long long>(rows) * std::max(cols, 1) > kConstantMemoryCells ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(tmpName.constData(), &wopts);
    if (!wb) throw WorkbookError("no se pudo crear el libro");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja1");
    if (!ws) {
        workbook_close(wb);
        QFile::remove(tmpPath);
        throw WorkbookError("no se pudo crear la hoja del libro (archivos temporales)");
    }

    Formats formats(wb, o.numberFormats);
    std::vector<int> widths(static_cast<std::size_t>(std::max(cols, 0)), 0);
    std::vector<bool> boldWidth(widths.size(), false);
    auto note = [&](int col, int chars, bool bold = false) {
        auto& w = widths[static_cast<std::size_t>(col)];
        if (chars > w) {
            w = chars;
            boldWidth[static_cast<std::size_t>(col)] = bold;
        }
    };
    lxw_error err = LXW_NO_ERROR;
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    };

    // Row 1: the headers.
    FormatKey headerKey;
    headerKey.bold = o.headerBold;
    headerKey.fill = o.headerFill;
    lxw_format* headerFormat = formats.get(headerKey);
    for (int k = hFirst; k <= hLast; ++k) {
        const QString caption = src.headerText(k);
        if (caption.isEmpty()) {
            if (!o.skipEmptyHeaders && headerFormat) check(worksheet_write_blank(ws, 0, static_cast<lxw_col_t>(k), headerFormat));
            continue;
        }
        const QByteArray utf8 = caption.left(kMaxCellText).toUtf8();
        check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(k), utf8.constData(), headerFormat));
        note(k, static_cast<int>(caption.size()), o.headerBold);
    }

    // The cells.
    std::vector<ColumnKind> kinds;
    std::vector<const Cleaner*> cleaners;
    for (int k = 0; k < cols; ++k) {
        kinds.push_back(src.columnKind(k));
        const auto it = o.columnClean.constFind(k);
        const Cleaner* c = it != o.columnClean.constEnd() ? &it.value() : &o.clean;
        cleaners.push_back(*c ? c : nullptr);
    }
    for (int r = 0; r < rows && err == LXW_NO_ERROR; ++r) {
        if (progress && r % kProgressEvery == 0) progress(r);
        const auto sheetRow = static_cast<lxw_row_t>(r + 1);
        for (int k = cFirst; k <= cLast; ++k) {
            const auto col = static_cast<lxw_col_t>(k);
            if (kinds[static_cast<std::size_t>(k)] == ColumnKind::Picture) continue;
            FormatKey key;
            if (kinds[static_cast<std::size_t>(k)] == ColumnKind::Colour || o.fillOnlyColumns.contains(k)) {
                const auto fill = src.cellColours(r, k).fill;
                if (fill) key.fill = o.fillMap ? o.fillMap(*fill) : fill;
                if (lxw_format* f = formats.get(key)) check(worksheet_write_blank(ws, sheetRow, col, f));
                continue;
            }
            const int spanFormat = formatAt(k, r);
            if (spanFormat == kTextFormat) key.number = kNumberText;
            else if (spanFormat >= 0) key.number = kNumberExtra + spanFormat;
            if (o.cellColours) {
                const CellColours cc = src.cellColours(r, k);
                key.font = cc.font;
                if (cc.fill) key.fill = o.fillMap ? o.fillMap(*cc.fill) : cc.fill;
            }
            QString text = src.cellText(r, k);
            if (!text.isEmpty()) {
                if (const Cleaner* c = cleaners[static_cast<std::size_t>(k)]) text = (*c)(text);
            }
            if (text.isEmpty()) {
                if (lxw_format* f = formats.get(key)) check(worksheet_write_blank(ws, sheetRow, col, f));
                continue;
            }
            if (spanFormat != kTextFormat) {
                double value = 0;
                if (readNumber(text, value)) {
                    check(worksheet_write_number(ws, sheetRow, col, value, formats.get(key)));
                    note(k, static_cast<int>(text.trimmed().size()));
                    continue;
                }
                const DateShape shape = readDate(text, value);
                if (shape != DateShape::None) {
                    if (spanFormat == kNoFormat) key.number = kNumberDate + static_cast<int>(shape);
                    check(worksheet_write_number(ws, sheetRow, col, value, formats.get(key)));
                    note(k, static_cast<int>(std::strlen(dateFormat(shape))));
                    continue;
                }
            }
            if (text.size() > kMaxCellText) text.truncate(kMaxCellText);
            const QByteArray utf8 = text.toUtf8();
            check(worksheet_write_string(ws, sheetRow, col, utf8.constData(), formats.get(key)));
            note(k, static_cast<int>(text.size()));
        }
    }
    if (o.totalsRow && err == LXW_NO_ERROR) {
        const auto sheetRow = static_cast<lxw_row_t>(rows + 1);
        for (int k = cFirst; k <= cLast; ++k) {
            QString text = src.footerText(k);
            if (text.isEmpty()) continue;
            if (const Cleaner* c = cleaners[static_cast<std::size_t>(k)]) text = (*c)(text);
            const auto col = static_cast<lxw_col_t>(k);
            double value = 0;
            if (readNumber(text, value)) check(worksheet_write_number(ws, sheetRow, col, value, nullptr));
            else check(worksheet_write_string(ws, sheetRow, col, text.toUtf8().constData(), nullptr));
            note(k, static_cast<int>(text.size()));
        }
    }
    if (progress) progress(rows);

    // Auto-fit: each column as wide as its longest text.
    for (int k = 0; k < cols; ++k) {
        const int w = widths[static_cast<std::size_t>(k)];
        if (w > 0)
            worksheet_set_column(ws, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k),
                                 fittedWidth(w, boldWidth[static_cast<std::size_t>(k)]), nullptr);
    }

    const lxw_error closed = workbook_close(wb);
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(tmpPath);
        return {false, QString::fromUtf8(lxw_strerror(err != LXW_NO_ERROR ? err : closed))};
    }
    if (std::rename(tmpName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tmpPath);
        return {false, why};
    }
    return {true, {}};
}

QString documentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QDir(docs).exists() ? docs : QDir::homePath();
}

bool ExportToExcel(const ExportSource& source, const ExportOptions& o) {
    if (source.rowCount() == 0) {
        ShowMessage(o.emptyMessage);
        return false;
    }
    QString path = QDir::current().absoluteFilePath(exportFileName(o));
    if (o.askPlace) {
        QString chosen = SaveFileDialog(QStringLiteral("Exportar a Excel"), QDir(documentsFolder()).filePath(exportFileName(o)),
                                        QStringLiteral("Libro de Excel (*.xlsx)"));
        if (chosen.isEmpty()) return false;
        if (!chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) chosen += QStringLiteral(".xlsx");
        path = QFileInfo(chosen).absoluteFilePath();
    }
    const QString shown = QDir::toNativeSeparators(path);
    const QString name = QFileInfo(path).fileName();

    std::unique_ptr<QProgressDialog> window;
    const int rows = source.rowCount();
    std::function<void(int)> progress;
    if (static_cast<long long>(rows) * std::max(source.columnCount(), 1) >= kConstantMemoryCells) {
        window = std::make_unique<QProgressDialog>(o.progressText, QString(), 0, rows);
        window->setWindowTitle(QStringLiteral(".:: Grabando Excel ::."));
        window->setWindowModality(Qt::ApplicationModal);
        window->setMinimumDuration(300);
        window->setCancelButton(nullptr);
        progress = [&](int row) {
            window->setValue(row);
            window->setLabelText(o.progressText + QStringLiteral("\nFila: ") + QString::number(row));
        };
    }

    WriteResult result;
    try {
        result = writeWorkbook(source, o, path, progress);
    } catch (const WorkbookError& e) {
        window.reset();
        ShowMessage(QStringLiteral("WorkbookError") + o.notInstalledText + QString::fromUtf8(e.what()));
        return false;
    }
    window.reset();
    if (!result.saved) {
        qWarning("Excel export to %s failed: %s", qPrintable(shown), qPrintable(result.error));
        ShowMessage(fillMessage(o.failedMessage, shown, name));
        return false;
    }
    ShowMessage(fillMessage(o.savedMessage, shown, name));
    if (o.openAfterwards) {
        if (openHook()) {
            openHook()(path);
        } else {
            const QString platform = QGuiApplication::platformName();
            if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
                QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        }
    }
    return true;
}

bool ExportToExcel(const ui::Grid& grid, const ExportOptions& options) {
    return ExportToExcel(GridSource(grid), options);
}

void setOpenHook(OpenHook hook) { openHook() = std::move(hook); }

}  // namespace gvb::xl
