/*
 * Shows a table of typed cells in a QTableView: GridModel keeps every cell in one CellStore, row
 * after row with the column count as stride, and converts each value written to the form its
 * column stores. It also caches a sum per column and tells the view of new rows and changed cells
 * in batches. Grid wraps the model with a footer of sums, a header that draws spanning captions
 * and an item delegate. GridProxy stands between model and view only while a text filter is on,
 * and sorting reorders the model's own rows. CellRef and ColumnRef are handles for single cells
 * and column settings, GridUpdate brackets a fill so the view hears of it once, and ColumnTotals
 * places caller-given labels under the grid's columns.
 */
#include "platform/Grid.h"

#include "platform/KeyFilter.h"
#include "platform/QtRegional.h"
#include "platform/base/QtDecimal.h"

#include <QPalette>
#include <QRegularExpression>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gvb::ui {

namespace {
// Relative luminance from 0 (black) to 1 (white): each sRGB channel is taken back to linear light,
// then the three are weighted with green counting most. Example: white gives 0.2126 + 0.7152 +
// 0.0722 = 1 and black gives 0.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}
}  // namespace

// The lighter luminance over the darker, each plus 0.05, so the ratio runs from 1 (equal
// luminance) to 21 (black against white: 1.05 / 0.05); the order of the arguments does not matter.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns wanted unchanged when it already reaches kReadableContrast on background; otherwise the
// nearest mix of it with black or white that reaches it, or the pure end colour when even that
// falls short.
QColor readableOn(const QColor& background, const QColor& wanted) {
    if (contrastRatio(background, wanted) >= kReadableContrast) return wanted;
    // The wanted colour moved toward black or white (the one that reads better on the background) by
    // the least share that reads: its hue stays (a red on a dark fill is drawn a lighter red), so a
    // colour that means something still says it.
    const QColor black(Qt::black), white(Qt::white);
    // Only the end that contrasts more with the background is ever mixed toward; on a tie black is
    // chosen.
    const QColor end = contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
    // In the 8-bit channels it is painted in, so the painted colour is the one measured.
    const auto mix = [&](double t) {
        // Example: pure red (255, 0, 0) moved halfway (t = 0.5) toward white gives (255, 128,
        // 128), since 0 + 255 × 0.5 = 127.5 rounds to 128.
        const auto channel = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
        return QColor(channel(wanted.red(), end.red()), channel(wanted.green(), end.green()),
                      channel(wanted.blue(), end.blue()));
    };
    // The end colour is the best either end can do, so when it fails the search is skipped and it
    // is returned as is.
    if (contrastRatio(background, end) < kReadableContrast) return end;   // nothing reads better
    // Bisection on the share t of the end colour: hi always holds a share known to read (it starts
    // at 1, the end itself, checked just above) and lo one not known to, so mix(hi) always meets
    // the threshold. Twelve halvings pin t within 1/4096, finer than one step of an 8-bit channel.
    double lo = 0, hi = 1;
    for (int i = 0; i < 12; ++i) {
        const double t = (lo + hi) / 2;
        (contrastRatio(background, mix(t)) >= kReadableContrast ? hi : lo) = t;
    }
    return mix(hi);
}

namespace {

// Per-cell overrides of the column's look: an invalid fill or font colour lets the column's
// setting apply, and bold can only add to the column's bold, never switch it off.
struct CellStyle {
    QColor fill, font;
    bool bold = false;
};

using RowStyle = std::unique_ptr<std::vector<CellStyle>>;   // only rows with a styled cell carry one

// The cells, row after row, in blocks of a fixed size: growing never moves a cell, so adding a row
// costs a few stores, and a million rows never need one huge block. Cells past the end are raw
// memory; a row's cells are made when the row is added, while their cache lines are about to be
// written anyway.
class CellStore {
public:
    // Each block holds 2^14 = 16384 cells; an index splits into the block (i >> 14) and the slot
    // inside it (i & 16383), so cell 20000 is slot 3616 of block 1.
    static constexpr int kShift = 14;
    static constexpr qsizetype kBlock = qsizetype(1) << kShift;

    CellStore() = default;
    // Copying is deleted because the blocks are raw memory owned by exactly one store; moves hand
    // them over by swapping.
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    CellStore(CellStore&& o) noexcept { swap(o); }
    // The old contents are first moved into a local store, which destroys them on return; the swap
    // then takes o's blocks and leaves o empty.
    CellStore& operator=(CellStore&& o) noexcept {
        CellStore gone(std::move(*this));
        swap(o);
        return *this;
    }
    // clear() destroys every live cell and frees every block.
    ~CellStore() { clear(); }

    qsizetype size() const { return size_; }
    // No bounds check: i must be below size(); callers keep indexes in range through
    // GridModel::valid or Grid::checkCell.
    QVariant& operator[](qsizetype i) { return blocks_[std::size_t(i >> kShift)][i & (kBlock - 1)]; }
    const QVariant& operator[](qsizetype i) const { return blocks_[std::size_t(i >> kShift)][i & (kBlock - 1)]; }

    // Growing allocates whole blocks until they cover n cells and constructs only the new cells;
    // shrinking destroys cells from n on and frees blocks no longer needed. Example: growing from
    // 0 to 40000 allocates 3 blocks (49152 slots); shrinking then to 16385 keeps (16385 + 16383)
    // >> 14 = 2 blocks.
    void resize(qsizetype n) {
        if (n > size_) {
            while (qsizetype(blocks_.size()) * kBlock < n)
                blocks_.push_back(static_cast<QVariant*>(::operator new(std::size_t(kBlock) * sizeof(QVariant))));
            for (qsizetype i = size_; i < n; ++i) new (&(*this)[i]) QVariant();
            size_ = n;
            return;
        }
        for (qsizetype i = n; i < size_; ++i) (*this)[i].~QVariant();
        size_ = n;
        const std::size_t need = std::size_t((n + kBlock - 1) >> kShift);
        while (blocks_.size() > need) {
            ::operator delete(blocks_.back());
            blocks_.pop_back();
        }
    }
    void clear() { resize(0); }
    // Empty cells at pos, the later ones moving up.
    void insert(qsizetype pos, qsizetype count) {
        const qsizetype old = size_;
        resize(size_ + count);
        for (qsizetype i = old - 1; i >= pos; --i) (*this)[i + count] = std::move((*this)[i]);
        for (qsizetype i = pos; i < pos + count; ++i) (*this)[i] = QVariant();
    }
    // Later cells move down over the removed ones from front to back, then the tail, now holding
    // moved-from leftovers, is destroyed; pos + count must not exceed size().
    void remove(qsizetype pos, qsizetype count) {
        for (qsizetype i = pos; i + count < size_; ++i) (*this)[i] = std::move((*this)[i + count]);
        resize(size_ - count);
    }

private:
    void swap(CellStore& o) noexcept {
        blocks_.swap(o.blocks_);
        std::swap(size_, o.size_);
    }
    std::vector<QVariant*> blocks_;
    qsizetype size_ = 0;
};

// True only for Qt's built-in integer and floating types; a Decimal, bool, string or date is not
// numeric here.
bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// Case and surrounding spaces do not matter: " Yes " and "SI" read true, while "no", "0" and empty
// text read false.
bool truthText(const QString& s) {
    const QString t = s.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"t" || t == u"s" || t == u"si" || t == u"x" || t == u"y" || t == u"yes";
}

// Mask for money cells and their footer sum when the column sets no format of its own.
const QString kMoneyFormat = QStringLiteral("###,###,##0.00");

// A double as the decimal it reads as (0.1 is 0.1), nullopt beyond Decimal's range.
std::optional<gvb::Decimal> exactOf(double d) {
    // Infinities and NaN have no decimal form. std::to_chars without a precision writes the
    // shortest text that reads back as the same double, so 0.1 becomes "0.1" rather than its long
    // binary expansion; Decimal::parse then decides whether it fits.
    if (!std::isfinite(d)) return std::nullopt;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return gvb::Decimal::parse(std::string_view(buf, std::size_t(res.ptr - buf)));
}

// A column's sum: exact while every cell has an exact value, else (amounts beyond any money) the
// plain sum of doubles.
struct ColumnSum {
    // Meaningful only while isExact holds; once any cell has no exact value the sum lives in
    // approx instead.
    gvb::Decimal exact;
    double approx = 0;
    bool isExact = true;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
class GridModel : public QAbstractTableModel {
public:
    // Owned by the grid as its QObject parent; grid_ is used to emit the grid's signals, read its
    // palette, font and edit check, and queue footer repaints.
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // cols, filters and sums run in parallel with one entry per column; addColumn and reset keep
    // their lengths equal.
    std::vector<GridColumn> cols;
    std::vector<std::unique_ptr<KeyFilter>> filters;
    CellStore cells;                           // row after row; stride: the column count
    int nrows = 0;
    std::vector<RowStyle> styles;              // empty, or one entry per row
    // Nesting depth of BeginUpdate; while above zero no row is announced and no cell change is
    // signalled.
    int updating = 0;
    int notified = 0;                          // rows the view has been told of
    // One cached sum per column, nullopt when it must be worked out again; mutable so sum() can
    // fill it from const code.
    mutable std::vector<std::optional<ColumnSum>> sums;

    // Reports notified rather than nrows: rows added but not yet flushed stay out of the view, so
    // the count a view sees always matches the inserts it has been told of.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : notified; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(cols.size());
    }

    // Checks against nrows, the stored rows, so code may read and write rows the view has not been
    // told of yet.
    bool valid(int col, int row) const {
        return col >= 0 && col < static_cast<int>(cols.size()) && row >= 0 && row < nrows;
    }
    int stride() const { return static_cast<int>(cols.size()); }

    // Cell of column col in row r is r × stride + col; with 5 columns, column 2 of row 3 is cell
    // 17.
    const QVariant& raw(int col, int row) const { return cells[qsizetype(row) * stride() + col]; }
    QVariant& at(int col, int row) { return cells[qsizetype(row) * stride() + col]; }

    // Null when no cell of the grid is styled, when this row has no style, or when the row's
    // vector is shorter than col.
    const CellStyle* style(int col, int row) const {
        if (styles.empty()) return nullptr;
        const auto& s = styles[row];
        return s && col < static_cast<int>(s->size()) ? &(*s)[col] : nullptr;
    }
    // Creates whatever is missing on the way: the per-row table (one null entry per row) on the
    // grid's first styled cell, the row's vector sized to the current column count, or a wider
    // vector for a column added later; returns the cell's style for writing.
    CellStyle& styleFor(int col, int row) {
        if (styles.empty()) styles.resize(nrows);
        auto& s = styles[row];
        if (!s) s = std::make_unique<std::vector<CellStyle>>();
        if (static_cast<int>(s->size()) <= col) s->resize(cols.size());
        return (*s)[col];
    }

    // A value that already has its column's type goes in as it is.
    inline QVariant normalize(int col, QVariant&& v) const {
        const int t = v.typeId();
        switch (cols[col].kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo:
        case ColumnKind::List:
            if (t == QMetaType::QString) return std::move(v);
            break;
        case ColumnKind::Money:
            if (gvb::holdsDecimal(v)) return std::move(v);
            break;
        case ColumnKind::Number:
            if (t == QMetaType::Double) return std::move(v);
            break;
        case ColumnKind::Integer:
            if (t == QMetaType::LongLong) return std::move(v);
            break;
        case ColumnKind::CheckBox:
            if (t == QMetaType::Bool) return std::move(v);
            break;
        case ColumnKind::Date:
            if (t == QMetaType::QDate || t == QMetaType::QDateTime) return std::move(v);
            break;
        default:
            break;
        }
        return normalize(col, std::as_const(v));
    }

    // Converts any value to the form its column stores; invalid and null values become an empty
    // cell, and text that cannot be read as the column's kind is kept as text so it still shows.
    QVariant normalize(int col, const QVariant& v) const {
        if (!v.isValid() || v.isNull()) return {};
        const GridColumn& c = cols[col];
        switch (c.kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo:
        case ColumnKind::List:
            if (v.typeId() == QMetaType::QString) return v;
            // Non-text values become the text the console shows: dates in the regional short form,
            // doubles through the regional number format and Decimals in their own notation.
            if (v.typeId() == QMetaType::QDate) return regional::shortDate(v.toDate());
            if (v.typeId() == QMetaType::QDateTime) return regional::shortDateTime(v.toDateTime());
            if (v.typeId() == QMetaType::Double) return regional::formatNumber(v.toDouble(), QString());
            if (gvb::holdsDecimal(v)) return QString::fromStdString(v.value<gvb::Decimal>().toString());
            return v.toString();
        case ColumnKind::Money: {
            if (gvb::holdsDecimal(v)) return v;
            // A bool counts as 1 or 0, so a ticked box copied into an amount becomes 1.
            if (v.typeId() == QMetaType::Bool) return gvb::toVariant(gvb::Decimal::fromInt(v.toBool() ? 1 : 0));
            // Example: blank text becomes an empty cell, a readable number becomes a Decimal, a
            // built-in number too large for Decimal stays a double, and text such as "abc" stays
            // text.
            if (isNumeric(v) || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
                if (!isNumeric(v) && v.toString().trimmed().isEmpty()) return {};
                if (auto d = gvb::decimalOf(v)) return gvb::toVariant(*d);
                if (isNumeric(v)) return v.toDouble();   // beyond any amount: kept as it came
            }
            return v.toString();   // not a number: shown as it came
        }
        case ColumnKind::Number: {
            // Decimals and every built-in numeric type become double; blank text becomes empty and
            // other text goes through the regional number reader.
            if (gvb::holdsDecimal(v)) return v.value<gvb::Decimal>().toDouble();
            if (isNumeric(v)) return v.toDouble();
            const QString s = v.toString();
            if (s.trimmed().isEmpty()) return {};
            if (auto d = regional::parseNumber(s)) return *d;
            return s;   // not a number: shown as it came
        }
        case ColumnKind::Integer: {
            // A whole Decimal becomes qint64 through its double value; one with a fraction stays a
            // double so nothing is cut off.
            if (gvb::holdsDecimal(v)) {
                const gvb::Decimal d = v.value<gvb::Decimal>();
                if (d.rounded(0) == d) return static_cast<qint64>(std::llround(d.toDouble()));
                return d.toDouble();
            }
            // Example: 3.0 becomes 3, 3.5 stays 3.5, and 1e16 stays a double because it is not
            // below 9e15.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                double d = v.toDouble();
                if (std::trunc(d) == d && std::fabs(d) < 9e15) return static_cast<qint64>(d);
                return d;
            }
            // Built-in integers of any width are widened to qint64.
            if (isNumeric(v)) return v.toLongLong();
            const QString s = v.toString();
            if (s.trimmed().isEmpty()) return {};
            if (auto d = regional::parseNumber(s)) {
                if (std::trunc(*d) == *d && std::fabs(*d) < 9e15) return static_cast<qint64>(*d);
                return *d;
            }
            return s;
        }
        case ColumnKind::CheckBox:
            // Text goes through truthText, so "yes" ticks the box; every other type is left to
            // QVariant's own toBool.
            if (v.typeId() == QMetaType::QString) return truthText(v.toString());
            return v.toBool();
        case ColumnKind::Date: {
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v;
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return {};
            // The regional short form is tried first, then an ISO date in the first ten
            // characters, so "yyyy-MM-dd hh:mm:ss" text keeps only its date; anything else stays
            // as text.
            QDate d = regional::parseShortDateQ(s);
            if (!d.isValid()) d = QDate::fromString(s.left(10), Qt::ISODate);
            if (d.isValid()) return d;
            return s;
        }
        case ColumnKind::Color:
            if (v.typeId() == QMetaType::QColor) return v;
            // Anything QVariant can turn into a QColor is stored as one; anything else leaves the
            // cell empty rather than showing it as text.
            if (v.canConvert<QColor>()) return v.value<QColor>();
            return {};
        // Pictures are stored as given; DecorationRole hands them to the view unchanged.
        case ColumnKind::Picture: return v;
        }
        return v;
    }

    // The text a cell shows, by kind: numbers through the column's format, dates in the regional
    // short form, check boxes as "True" or "False", colours and pictures as nothing; a cell
    // holding text where a number was expected shows that text.
    QString text(int col, int row) const {
        const QVariant& v = raw(col, row);
        const GridColumn& c = cols[col];
        switch (c.kind) {
        case ColumnKind::Money:
            if (gvb::holdsDecimal(v))
                return QString::fromStdString(
                    gvb::formatFloat((c.format.isEmpty() ? kMoneyFormat : c.format).toStdString(), v.value<gvb::Decimal>()));
            // A money cell holding a double, an amount beyond Decimal, falls back to the regional
            // number format with the column's mask, which may be empty.
            if (v.typeId() == QMetaType::Double) return regional::formatNumber(v.toDouble(), c.format);
            return v.toString();
        case ColumnKind::Number:
            if (v.typeId() == QMetaType::Double) return regional::formatNumber(v.toDouble(), c.format);
            return v.toString();
        case ColumnKind::Integer:
            if (v.typeId() == QMetaType::LongLong) {
                // Without a format an integer is printed from its qint64, so large ids never pass
                // through a double; with one it is formatted as a double.
                if (c.format.isEmpty()) return QString::number(v.toLongLong());
                return regional::formatNumber(static_cast<double>(v.toLongLong()), c.format);
            }
            if (v.typeId() == QMetaType::Double) return regional::formatNumber(v.toDouble(), c.format);
            return v.toString();
        case ColumnKind::Date:
            if (v.typeId() == QMetaType::QDate) return regional::shortDate(v.toDate());
            if (v.typeId() == QMetaType::QDateTime) return regional::shortDateTime(v.toDateTime());
            return v.toString();
        case ColumnKind::CheckBox: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case ColumnKind::Color:
        case ColumnKind::Picture: return {};
        default: return shownText(v);
        }
    }

    // A text cell as the screen shows it: a date (a date value, or the server's "yyyy-MM-dd" with or
    // without its time) reads dd/mm/yyyy as every date of the console; anything else as it is.
    static QString shownText(const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return regional::shortDate(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return regional::shortDateTime(v.toDateTime());
        const QString s = v.toString();
        // Only a whole string of a date alone, or a date, one space and hh:mm:ss, matches; the
        // time part is appended as it came after the regional date. An impossible date such as
        // month 13 fails QDate and the text is shown unchanged.
        static const QRegularExpression iso(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( \\d{2}:\\d{2}:\\d{2})?$"));
        const auto m = iso.match(s);
        if (!m.hasMatch()) return s;
        const QDate d = QDate::fromString(m.captured(1), Qt::ISODate);
        if (!d.isValid()) return s;
        return regional::shortDate(d) + m.captured(2);
    }

    // A best-effort double for arithmetic: Decimals and numerics as themselves, bool as 1 or 0,
    // text through the regional reader with 0 when unreadable, and anything else (empty, date,
    // colour) as 0.
    double number(int col, int row) const {
        const QVariant& v = raw(col, row);
        if (gvb::holdsDecimal(v)) return v.value<gvb::Decimal>().toDouble();
        if (isNumeric(v)) return v.toDouble();
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
        if (v.typeId() == QMetaType::QString) return regional::parseNumber(v.toString()).value_or(0);
        return 0;
    }

    // The exact value of a numeric cell: 0 for empty cells and texts that are not numbers, nullopt
    // only for a number beyond Decimal's range.
    std::optional<gvb::Decimal> exact(int col, int row) const { return exactOf(raw(col, row)); }
    // Empty cells and values with no numeric reading count as zero so a sum can pass over them;
    // text is tried as a Decimal first, then through the regional reader, whose double is taken by
    // its shortest text.
    static std::optional<gvb::Decimal> exactOf(const QVariant& v) {
        if (!v.isValid()) return gvb::Decimal{};
        // holdsDecimal has confirmed the payload type, so the Decimal is read straight from the
        // variant's storage.
        if (gvb::holdsDecimal(v)) return *static_cast<const gvb::Decimal*>(v.constData());
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int: return gvb::Decimal::fromInt(v.toLongLong());
        case QMetaType::Double: return ui::exactOf(v.toDouble());
        case QMetaType::Bool: return gvb::Decimal::fromInt(v.toBool() ? 1 : 0);
        case QMetaType::QString: {
            const QString s = v.toString();
            if (auto d = gvb::Decimal::parse(s.toStdString())) return d;
            if (auto d = regional::parseNumber(s)) return ui::exactOf(*d);
            return gvb::Decimal{};
        }
        default:
            if (isNumeric(v)) return gvb::decimalOf(v);
            return gvb::Decimal{};
        }
    }

    // Worked out at most once between invalidations. The exact pass stops at the first cell with
    // no exact value; only then is every row walked again for the double sum, so a column of
    // ordinary amounts never pays for both passes.
    const ColumnSum& sum(int col) const {
        auto& cached = sums[col];
        if (!cached) {
            ColumnSum s;
            const int n = nrows;
            for (int r = 0; r < n && s.isExact; ++r) {
                if (auto d = exact(col, r)) s.exact += *d;
                else s.isExact = false;
            }
            if (!s.isExact)
                for (int r = 0; r < n; ++r) s.approx += number(col, r);
            cached = s;
        }
        return *cached;
    }

    // Answers every role from the stored cell and its column; an index outside the stored rows or
    // columns gives an empty variant.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const int col = index.column(), row = index.row();
        if (!valid(col, row)) return {};
        const GridColumn& c = cols[col];
        switch (role) {
        case Qt::DisplayRole:
            // Check boxes show no text, only their check state.
            if (c.kind == ColumnKind::CheckBox) return {};
            return text(col, row);
        // Editors start from the shown text (formatted number, regional date), not the raw value;
        // check boxes get their bool.
        case Qt::EditRole: return c.kind == ColumnKind::CheckBox ? raw(col, row) : QVariant(text(col, row));
        case Grid::SortRole: return raw(col, row);
        case Qt::CheckStateRole:
            if (c.kind == ColumnKind::CheckBox) return raw(col, row).toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole:
            if (c.kind == ColumnKind::Picture) return raw(col, row);
            return {};
        case Qt::BackgroundRole: return background(col, row);
        // The text colour comes from the cell style, then the column; with neither and no fill the
        // view's default applies. Otherwise the chosen colour, or the palette's text when only a
        // fill is set, goes through readableOn against the fill or the palette's base colour.
        case Qt::ForegroundRole: {
            const CellStyle* s = style(col, row);
            QColor text = s && s->font.isValid() ? s->font : c.fontColor;
            const QVariant fill = background(col, row);
            // Every pair of text and cell colours stays readable: a text too close to its cell's
            // colour (the look's light text on a light cell) is drawn black or white instead.
            const QPalette palette = grid_->palette();
            const QColor cell = fill.isValid() ? fill.value<QColor>() : palette.color(QPalette::Base);
            if (!text.isValid()) {
                // Neither a text colour nor a fill is set here, so the view's own colours stand.
                if (!fill.isValid()) return {};
                text = palette.color(QPalette::Text);
            }
            return readableOn(cell, text);
        }
        case Qt::FontRole: {
            const CellStyle* s = style(col, row);
            // A bold cell or a bold column gives the grid's font in bold; no cell setting can undo
            // a bold column.
            if ((s && s->bold) || c.bold) {
                QFont f = grid_->font();
                f.setBold(true);
                return f;
            }
            return {};
        }
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(c));
        case Qt::ToolTipRole:
            // Memo cells carry their whole raw text as a tooltip, since the cell itself shows one
            // line (word wrap is off).
            if (c.kind == ColumnKind::Memo) return raw(col, row);
            return {};
        default: return {};
        }
    }

    // Fill precedence: the cell's own fill, then the value of a Color cell, then the column's
    // colour; empty when none is set.
    QVariant background(int col, int row) const {
        const GridColumn& c = cols[col];
        const CellStyle* s = style(col, row);
        if (s && s->fill.isValid()) return s->fill;
        if (c.kind == ColumnKind::Color && raw(col, row).isValid()) return raw(col, row);
        if (c.color.isValid()) return c.color;
        return {};
    }

    // A column's explicit alignment wins; otherwise numbers sit right, check boxes and pictures
    // centred and everything else left, all vertically centred.
    static Qt::Alignment alignment(const GridColumn& c) {
        if (c.alignment) return c.alignment;
        switch (c.kind) {
        case ColumnKind::Number:
        case ColumnKind::Money:
        case ColumnKind::Integer: return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnKind::CheckBox:
        case ColumnKind::Picture: return Qt::AlignCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && section >= 0 && section < static_cast<int>(cols.size())) {
            // A header that spans columns gives no text here, so SpanHeader can draw it once
            // across the span instead of cut inside one section.
            if (role == Qt::DisplayRole) return cols[section].headerSpan > 1 ? QString() : cols[section].header;
            if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            if (role == Qt::BackgroundRole && cols[section].headerColor.isValid()) return cols[section].headerColor;
            if (role == Qt::ForegroundRole && cols[section].headerColor.isValid())
                return readableOn(cols[section].headerColor, grid_->palette().color(QPalette::ButtonText));
        }
        // Vertical headers number rows from 1.
        if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
        return {};
    }

    // readOnly wins over everything, including a check box's checkability; Color and Picture
    // columns are never editable in place.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const GridColumn& c = cols[index.column()];
        if (c.readOnly) return f;
        if (c.kind == ColumnKind::CheckBox) return f | Qt::ItemIsUserCheckable;
        if (c.editable && c.kind != ColumnKind::Color && c.kind != ColumnKind::Picture) f |= Qt::ItemIsEditable;
        return f;
    }

    // Two ways in: a check box toggle stores the bool and emits CheckChanged; an edit stores the
    // editor's text, cut to maxLength, once the grid's edit check accepts it, and emits
    // EditAccept. A rejected edit returns false and leaves the cell as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid()) return false;
        const int col = index.column(), row = index.row();
        if (!valid(col, row)) return false;
        const GridColumn& c = cols[col];
        if (role == Qt::CheckStateRole && c.kind == ColumnKind::CheckBox) {
            const bool on = value.toInt() == Qt::Checked;
            put(col, row, on);
            Q_EMIT grid_->CheckChanged(col, row, on);
            return true;
        }
        if (role != Qt::EditRole) return false;
        QString t = value.toString();
        if (c.maxLength > 0) t.truncate(c.maxLength);
        if (grid_->editCheck_ && !grid_->editCheck_(col, row, t)) return false;
        // put runs the text through normalize, so the cell gets the column's kind while EditAccept
        // still carries the text as typed.
        put(col, row, t);
        Q_EMIT grid_->EditAccept(col, row, t);
        return true;
    }

    // The one write path for cells: the old value leaves the cached sum, the normalized new one
    // enters it, then the change is queued for repaint and the footer is told.
    void put(int col, int row, QVariant&& v) {
        QVariant& slot = at(col, row);
        const bool tracked = leaveSum(col, slot);
        if (!slot.isValid()) new (&slot) QVariant(normalize(col, std::move(v)));   // an empty cell holds nothing to release
        else slot = normalize(col, std::move(v));
        enterSum(col, slot, tracked);
        changed(col, row);
    }

    // The footer sums of money, integer and check-box columns follow each write while the cell is
    // at hand (a fill never walks the column again); other sums are made again when asked.
    bool leaveSum(int col, const QVariant& old) {
        // Returns true when the cached exact sum was kept and the old value taken out of it, which
        // tells enterSum to add the new one; any other cached sum is dropped to be worked out
        // again. Example: a money sum of 10.00 with a cell going from 2.50 to 4.00 drops to 7.50
        // here and ends at 11.50.
        auto& s = sums[col];
        if (!s) return false;
        const GridColumn& c = cols[col];
        const ColumnKind k = c.kind;
        if (!s->isExact || !c.footerSum ||
            (k != ColumnKind::Money && k != ColumnKind::Integer && k != ColumnKind::CheckBox)) {
            s.reset();
            return false;
        }
        // An empty cell added nothing, so nothing is subtracted.
        if (!old.isValid()) return true;
        if (auto d = exactOf(old)) {
            s->exact -= *d;
            return true;
        }
        s.reset();
        return false;
    }
    // A new value with no exact form, a number beyond Decimal, drops the cache, and the next sum()
    // walks the column.
    void enterSum(int col, const QVariant& now, bool tracked) {
        if (!tracked) return;
        auto& s = sums[col];
        if (auto d = exactOf(now)) s->exact += *d;
        else s.reset();
    }

    // Rows not yet notified stay out of the dirty range because they reach the view whole when
    // flushed; outside an update the footer is told in every case.
    void changed(int col, int row) {
        if (updating) return;   // the update's end repaints everything once
        if (row < notified) markDirty(col, row);
        grid_->sumsChanged();
    }

    // Views hear of changed cells once per turn of the event loop, in one range: a fill that sets
    // every cell of a row after adding it does not repaint cell by cell.
    int dirtyTop = -1, dirtyBottom = -1, dirtyLeft = -1, dirtyRight = -1;
    bool dirtyQueued = false;
    // The range grows to the bounding box of every change: column 2 of row 5 and column 0 of row 9
    // give rows 5 to 9, columns 0 to 2. Only the first change since the last emit queues one.
    void markDirty(int col, int row) {
        if (dirtyTop < 0) {
            dirtyTop = dirtyBottom = row;
            dirtyLeft = dirtyRight = col;
        } else {
            dirtyTop = std::min(dirtyTop, row);
            dirtyBottom = std::max(dirtyBottom, row);
            dirtyLeft = std::min(dirtyLeft, col);
            dirtyRight = std::max(dirtyRight, col);
        }
        if (!dirtyQueued) {
            dirtyQueued = true;
            // Queued on this model, so the signal goes out once the current code returns to the
            // event loop.
            QMetaObject::invokeMethod(this, [this] { emitDirty(); }, Qt::QueuedConnection);
        }
    }
    // Clamps the range to the rows and columns that exist now, since rows or columns may have gone
    // since they were marked, and drops a range that no longer overlaps; the range is reset in
    // every case. flushPending also calls it directly.
    void emitDirty() {
        dirtyQueued = false;
        if (dirtyTop < 0) return;
        const int bottom = std::min(dirtyBottom, notified - 1);
        const int right = std::min(dirtyRight, static_cast<int>(cols.size()) - 1);
        if (dirtyTop <= bottom && dirtyLeft <= right)
            Q_EMIT dataChanged(index(dirtyTop, dirtyLeft), index(bottom, right));
        dirtyTop = dirtyBottom = dirtyLeft = dirtyRight = -1;
    }

    // With no rows every sum is known: zero.
    void invalidateSums() {
        for (auto& s : sums) {
            if (nrows == 0) s = ColumnSum{};
            else s.reset();
        }
    }

    // Brings notified up to nrows; nothing happens during an update or when no rows were added,
    // and rows are never taken away here.
    void flush() {
        if (updating) return;
        const int n = nrows;
        if (n > notified) {
            if (notified == 0) {
                // A fill from empty: the view and the proxy take the rows whole, as after a reset.
                beginResetModel();
                notified = n;
                endResetModel();
            } else {
                beginInsertRows({}, notified, n - 1);
                notified = n;
                endInsertRows();
            }
        }
    }

    // Rows at the end, their cells empty.
    int grow(int count) {
        // The new cells come in empty and the view is not told; callers flush or leave it to the
        // end of the update. Cached sums stay right because empty cells add zero.
        const int first = nrows;
        cells.resize(cells.size() + qsizetype(count) * stride());
        nrows += count;
        if (!styles.empty()) styles.resize(nrows);
        return first;
    }

    int append(int count) {
        const int first = grow(count);
        flush();
        return first;
    }

    // Strict weak order used for sorting: empty cells first, text last, every other value in
    // between. Text compares without case; Decimals compare exactly with each other and through
    // double with other numbers; other values compare by their own type, falling back to double or
    // text for mixed pairs.
    bool compare(int col, int a, int b) const {
        // Empty cells first, then numbers, then texts.
        const QVariant& x = raw(col, a);
        const QVariant& y = raw(col, b);
        auto rank = [](const QVariant& v) {
            if (!v.isValid()) return 0;
            if (v.typeId() == QMetaType::QString) return 2;
            return 1;
        };
        const int rx = rank(x), ry = rank(y);
        if (rx != ry) return rx < ry;
        // Two empty cells are equal, so the stable sort keeps their order.
        if (rx == 0) return false;
        if (rx == 2) return QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) < 0;
        const bool dx = gvb::holdsDecimal(x), dy = gvb::holdsDecimal(y);
        if (dx && dy) return x.value<gvb::Decimal>() < y.value<gvb::Decimal>();
        if (dx || dy) {
            const double a = dx ? x.value<gvb::Decimal>().toDouble() : x.toDouble();
            const double b = dy ? y.value<gvb::Decimal>().toDouble() : y.toDouble();
            return a < b;
        }
        switch (x.typeId()) {
        case QMetaType::QDate:
            if (y.typeId() == QMetaType::QDate) return x.toDate() < y.toDate();
            return x.toDateTime() < y.toDateTime();
        case QMetaType::QDateTime: return x.toDateTime() < y.toDateTime();
        // false sorts before true.
        case QMetaType::Bool: return !x.toBool() && y.toBool();
        case QMetaType::LongLong:
            if (y.typeId() == QMetaType::LongLong) return x.toLongLong() < y.toLongLong();
            return x.toDouble() < y.toDouble();
        case QMetaType::Double: return x.toDouble() < y.toDouble();
        case QMetaType::QColor: return x.value<QColor>().rgba() < y.value<QColor>().rgba();
        default: return QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) < 0;
        }
    }

    // Sorts the stored rows themselves: a stable sort builds the permutation (descending swaps the
    // arguments, so equal rows keep their order either way), persistent indexes such as the
    // current cell follow their rows, and cells and row styles are rebuilt in the new order
    // between the layout signals.
    void sort(int col, Qt::SortOrder order) override {
        if (col < 0 || col >= static_cast<int>(cols.size())) return;
        // Pending rows are announced first, so the persistent indexes being moved refer to rows
        // the view knows.
        flush();
        const int n = nrows;
        std::vector<int> perm(n);
        std::iota(perm.begin(), perm.end(), 0);
        if (order == Qt::AscendingOrder)
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) { return compare(col, a, b); });
        else
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) { return compare(col, b, a); });
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newPos(n);
        // newPos inverts the permutation: perm[i] is the old row shown at i, so newPos[old] = i.
        // Example: perm 2, 0, 1 gives newPos 1, 2, 0.
        for (int i = 0; i < n; ++i) newPos[perm[i]] = i;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from) to << index(newPos[i.row()], i.column());
        changePersistentIndexList(from, to);
        const int w = stride();
        // A second store is filled in the new order and moved in; moving cells in place would need
        // to follow the permutation's cycles.
        CellStore sorted;
        sorted.resize(cells.size());
        qsizetype k = 0;
        for (int i : perm)
            for (int c = 0; c < w; ++c) sorted[k++] = std::move(at(c, i));
        cells = std::move(sorted);
        if (!styles.empty()) {
            std::vector<RowStyle> moved(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) moved[std::size_t(i)] = std::move(styles[std::size_t(perm[i])]);
            styles = std::move(moved);
        }
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // With rows present the cells are copied into a store one column wider, leaving the last cell
    // of each row empty: 2 rows of 3 columns become 8 cells, slots 3 and 7 being the new ones. Row
    // style vectors are not widened; style() treats a short vector as no style.
    void addColumn(const GridColumn& column) {
        const int col = static_cast<int>(cols.size());
        beginInsertColumns({}, col, col);
        if (nrows > 0) {
            CellStore wider;
            wider.resize(qsizetype(nrows) * (col + 1));
            qsizetype k = 0;
            for (int r = 0; r < nrows; ++r) {
                for (int c = 0; c < col; ++c) wider[k++] = std::move(at(c, r));
                ++k;
            }
            cells = std::move(wider);
        }
        cols.push_back(column);
        filters.emplace_back();
        sums.emplace_back(ColumnSum{});   // a new column is empty: its sum is zero
        endInsertColumns();
    }

    // Drops all rows, and with columnsToo all columns, filters and sums too; kept columns get a
    // known zero sum through invalidateSums, since nrows is 0 by then.
    void reset(bool columnsToo) {
        beginResetModel();
        if (columnsToo) {
            cols.clear();
            filters.clear();
            sums.clear();
        }
        cells.clear();
        styles.clear();
        nrows = 0;
        notified = 0;
        invalidateSums();
        endResetModel();
    }

    // Inserts one empty row and announces it at once, so notified grows together with nrows;
    // Grid::InsertRow flushes pending rows first so the two already match.
    void insertAt(int row) {
        beginInsertRows({}, row, row);
        cells.insert(qsizetype(row) * stride(), stride());
        ++nrows;
        if (!styles.empty()) styles.insert(styles.begin() + row, RowStyle());
        ++notified;
        invalidateSums();
        endInsertRows();
    }

    // Removes one row and announces it at once, keeping notified in step with nrows; every cached
    // sum is dropped.
    void removeAt(int row) {
        beginRemoveRows({}, row, row);
        cells.remove(qsizetype(row) * stride(), stride());
        --nrows;
        if (!styles.empty()) styles.erase(styles.begin() + row);
        --notified;
        invalidateSums();
        endRemoveRows();
    }

    Grid* grid_;
};

// ---------------------------------------------------------------------------------------------
// What the view shows of the rows: the filter decides, straight from the cells' texts. Sorting
// reorders the rows themselves (on the raw values of SortRole), so the proxy keeps their order and
// the grid's row numbers stay the order shown.
class GridProxy : public QSortFilterProxyModel {
public:
    // The view shows the grid's own model while no filter is on (a million rows then cost the
    // proxy nothing); the proxy stands between them, holding the model, while a filter is on.
    GridProxy(Grid* grid, GridModel* model) : QSortFilterProxyModel(grid), model_(model) {
        setSortRole(Grid::SortRole);
        // Off until a filter is on, so the proxy does not re-sort or re-filter on every model
        // signal.
        setDynamicSortFilter(false);
    }

    // Stores the needle and columns even while the proxy is detached, so route() filters on
    // attaching; an empty column list means every column.
    void setFilter(const QString& text, std::vector<int> columns) {
        needle_ = text;
        columns_ = std::move(columns);
        if (!sourceModel()) return;   // not between the model and the view: nothing to filter yet
        // While a filter is on, a changed cell is filtered again (a row added outside an update
        // arrives empty and gets its cells afterwards).
        setDynamicSortFilter(!needle_.isEmpty());
        invalidateFilter();
    }
    const QString& needle() const { return needle_; }

    // Hands sorting to the model, so rows are reordered in storage and the proxy keeps that order.
    void sort(int column, Qt::SortOrder order) override { model_->sort(column, order); }

    // Puts the proxy between the grid's model and its view, or takes it out, keeping what the user
    // sees of the columns, the rows hidden one by one and the selected row.
    static void route(Grid* g, GridModel* model, GridProxy* proxy, bool filtered) {
        QAbstractItemModel* want = filtered ? static_cast<QAbstractItemModel*>(proxy) : model;
        if (g->model() == want) return;
        const QByteArray header = g->horizontalHeader()->saveState();
        const int current = g->SelectedRow();
        std::vector<int> hidden;
        // Hidden rows are remembered as grid rows, because the view's row numbers change when
        // another model stands in front of it.
        for (int v = 0; v < g->model()->rowCount(); ++v)
            if (g->QTableView::isRowHidden(v)) hidden.push_back(g->gridRow(v));
        if (filtered) {
            // The proxy gets its source before it becomes the view's model, so the view never sees
            // it empty.
            proxy->setSourceModel(model);
            proxy->setDynamicSortFilter(true);
        }
        QItemSelectionModel* old = g->selectionModel();
        g->QTableView::setModel(want);
        // QTableView::setModel makes a new selection model and leaves the old one alive, so it is
        // deleted here.
        delete old;
        // Detached only after the view has let go of it, so an idle proxy holds no mapping of the
        // rows.
        if (!filtered) proxy->setSourceModel(nullptr);
        g->horizontalHeader()->restoreState(header);
        // Restored through Grid::setRowHidden, which maps each grid row to its new view row and
        // skips rows the filter hides.
        for (int r : hidden) g->setRowHidden(r, true);
        if (current >= 0) g->setSelectedRow(current);
    }

protected:
    // Matches the needle without case anywhere in a cell's shown text, so a money cell matches on
    // its formatted form; listed columns out of range are ignored, and a source row beyond nrows
    // is rejected.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (needle_.isEmpty() || parent.isValid()) return true;
        const int n = static_cast<int>(model_->cols.size());
        if (row < 0 || row >= model_->nrows) return false;
        auto shows = [&](int c) {
            return c >= 0 && c < n && model_->text(c, row).contains(needle_, Qt::CaseInsensitive);
        };
        if (columns_.empty()) {
            for (int c = 0; c < n; ++c)
                if (shows(c)) return true;
            return false;
        }
        for (int c : columns_)
            if (shows(c)) return true;
        return false;
    }

    // Same order as the model's own sort, on source rows.
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        return model_->compare(a.column(), a.row(), b.row());
    }

private:
    GridModel* model_;
    QString needle_;
    std::vector<int> columns_;
};

// ---------------------------------------------------------------------------------------------
namespace {

// Builds editors that keep to the column's kind, maximum length, alignment and key filter, and
// hands their text back through setData for conversion.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(Grid* grid, GridModel* model) : QStyledItemDelegate(grid), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int col = index.column();
        const GridColumn& c = model_->cols[col];
        // A column without a key filter, or with a null one, edits unfiltered.
        KeyFilter* filter = col < static_cast<int>(model_->filters.size()) ? model_->filters[col].get() : nullptr;
        if (c.kind == ColumnKind::List) {
            auto* box = new QComboBox(parent);
            // Editable with NoInsert: the user may type text outside the list, but it is not added
            // to the list.
            box->setEditable(true);
            box->addItems(c.items);
            box->setInsertPolicy(QComboBox::NoInsert);
            if (c.maxLength > 0) box->lineEdit()->setMaxLength(c.maxLength);
            if (filter) filter->attach(box->lineEdit());
            return box;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
        // Only the horizontal part of the alignment applies to a line edit.
        edit->setAlignment(GridModel::alignment(c) & Qt::AlignHorizontal_Mask);
        if (filter) filter->attach(edit);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString t = index.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText(t);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(t);
    }

    // Always stores text under EditRole; GridModel::setData converts it and may reject it.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentText(), Qt::EditRole);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text(), Qt::EditRole);
    }

private:
    GridModel* model_;
};

}  // namespace

// The sums under the columns that ask for one, aligned with the columns as they scroll and resize.
class Grid::Footer : public QWidget {
public:
    explicit Footer(Grid* grid) : QWidget(grid), grid_(grid) {}
    // Draws a separator line, then for every visible column with footerSum its SumText in bold
    // inside the column's section, inset 3 pixels each side and aligned like the column's cells.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QHeaderView* h = grid_->horizontalHeader();
        // The footer is a child of the grid under the viewport, and header positions are viewport
        // coordinates, so they are shifted by the viewport's x in footer coordinates;
        // sectionViewportPosition already follows horizontal scrolling.
        const int x0 = grid_->viewport()->x() - x();
        for (int c = 0; c < grid_->ColumnCount(); ++c) {
            const GridColumn& col = grid_->model_->cols[c];
            if (!col.footerSum || h->isSectionHidden(c)) continue;
            QRect r(x0 + h->sectionViewportPosition(c) + 3, 0, h->sectionSize(c) - 6, height());
            p.drawText(r, int(GridModel::alignment(col) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                       grid_->SumText(c));
        }
    }

private:
    Grid* grid_;
};

// The grid's column headers: a header whose column spans several columns has its text drawn across
// them (an hour over its four quarters), never cut to one narrow column.
class SpanHeader : public QHeaderView {
public:
    SpanHeader(Grid* grid, GridModel* model) : QHeaderView(Qt::Horizontal, grid), model_(model) {}

protected:
    // Each section is painted as usual, then, when a spanning header covers it, that header's text
    // is drawn across the whole span with clipping off. The search looks back at most 64 columns
    // and stops at the first spanning column met. Example: column 4 with span 4 covers 4 to 7;
    // painting section 6 looks at 6, 5, then 4 and draws across sections 4 to 7.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        painter->save();
        QHeaderView::paintSection(painter, rect, logical);
        painter->restore();
        const auto& cols = model_->cols;
        for (int first = logical; first >= 0 && first > logical - 64; --first) {
            if (first >= static_cast<int>(cols.size())) continue;
            const int span = cols[first].headerSpan;
            if (span <= 1) continue;
            // The nearest spanning column to the left ends before this section, so no span covers
            // it.
            if (first + span <= logical) return;
            int width = 0;
            // Adds the widths of the spanned sections that exist; a span past the last column
            // stops there.
            for (int s = first; s < first + span && s < count(); ++s) width += sectionSize(s);
            const QRect all(sectionViewportPosition(first), rect.top(), width, rect.height());
            painter->save();
            painter->setClipping(false);
            const QVariant fg = model_->headerData(first, Qt::Horizontal, Qt::ForegroundRole);
            painter->setPen(fg.isValid() ? fg.value<QColor>() : palette().color(QPalette::ButtonText));
            painter->drawText(all, Qt::AlignCenter, cols[first].header);
            painter->restore();
            return;
        }
    }

private:
    GridModel* model_;
};

// ---------------------------------------------------------------------------------------------
Grid::Grid(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), proxy_(new GridProxy(this, model_)), footer_(new Footer(this)) {
    setHorizontalHeader(new SpanHeader(this, model_));
    setModel(model_);
    setItemDelegate(new GridDelegate(this, model_));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels; the vertical header only carries row sizes, since
    // it is hidden.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    setWordWrap(false);
    footer_->hide();
    // A click on a sortable column sorts ascending, or descending when that column is already
    // sorted ascending; other columns ignore the click.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (col < 0 || col >= ColumnCount() || !model_->cols[col].sortable) return;
        const Qt::SortOrder o = (sortColumn_ == col && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                         : Qt::AscendingOrder;
        Sort(col, o);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Clicks report grid columns and rows, mapped back through the proxy while a filter is on.
        const QModelIndex g = toGrid(i);
        if (g.isValid()) Q_EMIT CellClick(g.column(), g.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        const QModelIndex g = toGrid(i);
        if (g.isValid()) Q_EMIT CellDblClick(g.column(), g.row());
    });
    // The footer's sums follow column widths and horizontal scrolling.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    auto resetSums = [this] { sumsChanged(); };   // the model keeps its sums itself
    connect(model_, &QAbstractItemModel::rowsInserted, this, resetSums);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, resetSums);
    connect(model_, &QAbstractItemModel::modelReset, this, resetSums);
}

Grid::~Grid() = default;

QAbstractItemModel* Grid::sourceModel() const { return model_; }

// View indexes come straight from the model while no filter is on, otherwise from the proxy and
// are mapped to the source.
QModelIndex Grid::toGrid(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid()) return {};
    if (viewIndex.model() == model_) return viewIndex;
    return proxy_->mapToSource(viewIndex);
}

// -1 for rows the view does not know yet (not notified), for a grid with no columns (no index
// exists), and for rows the filter hides.
int Grid::viewRow(int row) const {
    if (row < 0 || row >= model_->notified || ColumnCount() == 0) return -1;
    if (model() == model_) return row;
    const QModelIndex i = proxy_->mapFromSource(model_->index(row, 0));
    return i.isValid() ? i.row() : -1;
}

// -1 for view rows out of range or a grid with no columns; otherwise the stored row behind the
// view row.
int Grid::gridRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= model()->rowCount() || ColumnCount() == 0) return -1;
    if (model() == model_) return viewRow;
    return proxy_->mapToSource(proxy_->index(viewRow, 0)).row();
}

// Every name is checked before anything changes, so a duplicate throws with the old columns
// intact; unnamed columns may repeat. Replacing the columns also drops every row.
void Grid::SetColumns(const std::vector<GridColumn>& columns) {
    QStringList names;
    for (const GridColumn& c : columns) {
        if (c.name.isEmpty()) continue;
        if (names.contains(c.name))
            throw std::invalid_argument(
                QStringLiteral("Columna repetida \"%1\" en la rejilla %2").arg(c.name, objectName()).toStdString());
        names << c.name;
    }
    ClearColumns();
    for (const GridColumn& c : columns) AddColumn(c);
}

int Grid::ColumnOf(const QString& name) const {
    const int col = ColumnIndex(name);
    if (col < 0)
        throw std::out_of_range(
            QStringLiteral("No existe la columna \"%1\" en la rejilla %2").arg(name, objectName()).toStdString());
    return col;
}

// Pending rows and repaints go out first, so the view's counts match the model before the column
// insert is signalled.
ColumnRef Grid::AddColumn(const GridColumn& column) {
    flushPending();
    const int col = ColumnCount();
    model_->addColumn(column);
    applyColumn(col);
    return ColumnRef(this, col);
}

int Grid::ColumnCount() const { return static_cast<int>(model_->cols.size()); }

// Names are searched before headers, so a name wins over another column's equal header; -1 when
// neither matches.
int Grid::ColumnIndex(const QString& key) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (model_->cols[i].name == key) return i;
    for (int i = 0; i < ColumnCount(); ++i)
        if (model_->cols[i].header == key) return i;
    return -1;
}

// Sets the update depth to the number of live GridUpdate scopes, as ClearRows does, then drops
// columns and rows and the sort indicator; the footer hides unless forced on.
void Grid::ClearColumns() {
    model_->updating = scopes_;
    model_->reset(true);
    sortColumn_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    updateFooter();
}

// A column with no width gets its header's text width plus 24 pixels, at least 30 for a check box
// and 60 for anything else: a 20-pixel header on a text column gets 60.
void Grid::applyColumn(int col) {
    const GridColumn& c = model_->cols[col];
    setColumnHidden(col, !c.visible);
    if (c.width > 0) {
        setColumnWidth(col, c.width);
    } else {
        const int w = fontMetrics().horizontalAdvance(c.header) + 24;
        setColumnWidth(col, std::max(w, c.kind == ColumnKind::CheckBox ? 30 : 60));
    }
    updateFooter();
}

int Grid::RowCount() const { return model_->nrows; }

// Returns the first new row; with a count of 0 or less nothing is added and the current row count
// comes back.
int Grid::AddRow(int count) {
    if (count <= 0) return RowCount();
    return model_->append(count);
}

// Values go straight into the new empty cells after conversion, without put's sum bookkeeping or
// repaint, so the sums are dropped once afterwards. Values past the last column are ignored and
// missing ones leave cells empty.
int Grid::AddRow(const QVariantList& values) {
    const int row = model_->grow(1);
    const int n = std::min<int>(values.size(), ColumnCount());
    for (int c = 0; c < n; ++c) model_->at(c, row) = model_->normalize(c, QVariant(values[c]));
    model_->invalidateSums();
    model_->flush();
    return row;
}

// The position is clamped, so a row past the end is appended and a negative one goes first.
void Grid::InsertRow(int row) {
    flushPending();
    row = std::clamp(row, 0, RowCount());
    model_->insertAt(row);
}

// Rows out of range are ignored.
void Grid::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    flushPending();
    model_->removeAt(row);
}

void Grid::ClearRows() {
    // An update that no live scope holds was left open by a fill that failed: it ends here, or the
    // view would never hear of another row.
    model_->updating = scopes_;
    model_->reset(false);
}

void Grid::BeginUpdate() { ++model_->updating; }

bool Grid::updating() const { return model_->updating > 0; }

// Extra calls are ignored and only the outermost one acts: rows known before the update repaint
// whole, new rows are announced by flush, and the footer is refreshed.
void Grid::EndUpdate() {
    if (model_->updating == 0) return;
    if (--model_->updating) return;
    // Everything changed while updating: rows added reach the view, existing ones repaint.
    const int known = model_->notified;
    model_->flush();
    if (known > 0 && ColumnCount() > 0)
        Q_EMIT model_->dataChanged(model_->index(0, 0), model_->index(known - 1, ColumnCount() - 1));
    updateFooter();
}

// Brings the view up to date before a structural change: pending rows are announced and, outside
// an update, the queued dirty range goes out now rather than after the change, when its rows might
// no longer be the same cells.
void Grid::flushPending() {
    model_->flush();
    if (!model_->updating) model_->emitDirty();
}

// The common case costs one check; the throw is kept in outOfRange.
void Grid::checkCell(int col, int row) const {
    if (Q_LIKELY(model_->valid(col, row))) return;
    outOfRange(col, row);
}

void Grid::outOfRange(int col, int row) const {
    throw std::out_of_range(QStringLiteral("Celda fuera de rango (columna %1, fila %2) en la rejilla %3")
                                .arg(col)
                                .arg(row)
                                .arg(objectName())
                                .toStdString());
}

// The stored, converted value, not the shown text; throws std::out_of_range for a cell outside the
// grid.
QVariant Grid::value(int col, int row) const {
    checkCell(col, row);
    return model_->raw(col, row);
}

void Grid::setValue(int col, int row, const QVariant& v) {
    checkCell(col, row);
    model_->put(col, row, QVariant(v));
}

void Grid::setValue(int col, int row, QVariant&& v) {
    checkCell(col, row);
    model_->put(col, row, std::move(v));
}

QString Grid::text(int col, int row) const {
    checkCell(col, row);
    return model_->text(col, row);
}

// Exact when every cell had an exact value, otherwise the double sum converted; an unknown column
// gives zero.
gvb::Decimal Grid::SumDecimal(int col) const {
    if (col < 0 || col >= ColumnCount()) return {};
    const ColumnSum& s = model_->sum(col);
    return s.isExact ? s.exact : gvb::Decimal::fromDouble(s.approx);
}

double Grid::Sum(int col) const {
    if (col < 0 || col >= ColumnCount()) return 0;
    const ColumnSum& s = model_->sum(col);
    return s.isExact ? s.exact.toDouble() : s.approx;
}

// Integer sums default to the mask "0" and money to kMoneyFormat; other kinds use the column's
// format even when empty. A sum that is not exact goes through the regional number format instead
// of formatFloat.
QString Grid::SumText(int col) const {
    if (col < 0 || col >= ColumnCount()) return {};
    const GridColumn& c = model_->cols[col];
    const ColumnSum& s = model_->sum(col);
    QString mask = c.format;
    if (c.kind == ColumnKind::Integer && mask.isEmpty()) mask = QStringLiteral("0");
    if (c.kind == ColumnKind::Money && mask.isEmpty()) mask = kMoneyFormat;
    if (!s.isExact) return regional::formatNumber(s.approx, mask);
    return QString::fromStdString(gvb::formatFloat(mask.toStdString(), s.exact));
}

// Remembers column and order so a second header click reverses it; the sort reaches the model
// through the proxy whether or not the proxy is the view's model.
void Grid::Sort(int col, Qt::SortOrder order) {
    if (col < 0 || col >= ColumnCount()) return;
    sortColumn_ = col;
    sortOrder_ = order;
    proxy_->sort(col, order);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(col, order);
}

// Forcing on shows the footer even with no summing column; forcing off still leaves it shown while
// any column has footerSum.
void Grid::setFooterVisible(bool on) {
    footerForced_ = on;
    updateFooter();
}

bool Grid::footerVisible() const { return footerOn_; }

// Order matters: to clear, the proxy leaves the view before its needle is emptied; to filter, the
// needle is set first so the proxy filters as it is attached, or at once when it already is.
void Grid::FilterRows(const QString& text, const QList<int>& columns) {
    flushPending();
    std::vector<int> cols(columns.begin(), columns.end());
    if (text.isEmpty()) {
        GridProxy::route(this, model_, proxy_, false);
        proxy_->setFilter(text, std::move(cols));
    } else {
        proxy_->setFilter(text, std::move(cols));
        GridProxy::route(this, model_, proxy_, true);
    }
}

// Every name is resolved first, so an unknown name throws and the current filter stays as it is.
void Grid::FilterRowsByName(const QString& text, const QStringList& columns) {
    QList<int> cols;
    for (const QString& name : columns) cols << ColumnOf(name);
    FilterRows(text, cols);
}

QString Grid::filterText() const { return proxy_->needle(); }

// Counts the view's rows, so rows the filter removes and rows hidden one by one are both left out,
// as are rows not yet announced.
int Grid::ShownRowCount() const {
    int n = 0;
    const int rows = model()->rowCount();
    for (int r = 0; r < rows; ++r)
        if (!QTableView::isRowHidden(r)) ++n;
    return n;
}

// Takes a grid row; a row the filter hides, or one the view does not know yet, is ignored.
void Grid::setRowHidden(int row, bool hide) {
    flushPending();
    const int v = viewRow(row);
    if (v >= 0) QTableView::setRowHidden(v, hide);
}

// A row the view does not show for any reason, filtered out or not yet announced, reads as hidden.
bool Grid::isRowHidden(int row) const {
    const int v = viewRow(row);
    return v < 0 || QTableView::isRowHidden(v);
}

// Shows the footer when forced or when any column sums, reserving its height as a bottom viewport
// margin so rows never run under it; repaints it whenever shown.
void Grid::updateFooter() {
    bool want = footerForced_;
    for (const auto& c : model_->cols) want = want || c.footerSum;
    if (want != footerOn_) {
        footerOn_ = want;
        const int h = want ? fontMetrics().height() + 8 : 0;
        setViewportMargins(0, 0, 0, h);
        footer_->setVisible(want);
        layoutFooter();
    }
    if (footerOn_) footer_->update();
}

void Grid::sumsChanged() {
    // Once per turn of the event loop, however many cells changed.
    if (!footerOn_ || footerQueued_) return;
    // footerQueued_ keeps later requests from queuing another repaint before the first one runs.
    footerQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            footerQueued_ = false;
            if (footerOn_) footer_->update();
        },
        Qt::QueuedConnection);
}

// Places the footer right under the viewport, across the frame's inner width, in the margin
// updateFooter reserved.
void Grid::layoutFooter() {
    if (!footerOn_) return;
    const int h = fontMetrics().height() + 8;
    const QRect vp = viewport()->geometry();
    int bottom = vp.bottom() + 1;
    footer_->setGeometry(contentsRect().left(), bottom, contentsRect().width(), h);
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    layoutFooter();
}

// Asks for at least the width of every column plus the frame, the vertical header when shown, and
// a vertical scroll bar's room unless that is switched off.
QSize Grid::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    const QHeaderView* h = horizontalHeader();
    int width = 2 * frameWidth() + h->length();
    if (verticalHeader()->isVisible()) width += verticalHeader()->width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

// ---------------------------------------------------------------------------------------------
ColumnTotals::ColumnTotals(Grid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    QHeaderView* h = grid_->horizontalHeader();
    // Changes to the columns' sizes, order or scroll position, and any resize, move or show of the
    // grid or its viewport, lay the labels out again.
    auto again = [this] { relayout(); };
    connect(h, &QHeaderView::sectionResized, this, again);
    connect(h, &QHeaderView::sectionMoved, this, again);
    connect(h, &QHeaderView::geometriesChanged, this, again);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
}

// The name is resolved through ColumnOf, which throws for an unknown column.
void ColumnTotals::place(int line, const QString& column, QLabel* label) {
    place(line, grid_->ColumnOf(column), label);   // a misspelled name fails here, not silently
}

void ColumnTotals::place(int line, int column, QLabel* label) {
    (void)grid_->Columns(column).def();   // a column that does not exist throws here
    // The strip becomes the label's parent; numeric columns align right like their cells, all
    // others left.
    label->setParent(this);
    const ColumnKind k = grid_->Columns(column).kind();
    const bool number = k == ColumnKind::Money || k == ColumnKind::Number || k == ColumnKind::Integer;
    label->setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    items_.push_back({line, column, label});
    // lines_ grows to the highest line used plus one, and updateGeometry lets the layout give the
    // strip that many lines of height.
    lines_ = std::max(lines_, line + 1);
    updateGeometry();
    relayout();
}

// Column -1 marks a caption, which relayout stretches over the free space of its line left of the
// line's first column label.
void ColumnTotals::caption(int line, QLabel* label) {
    label->setParent(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    items_.push_back({line, -1, label});
    lines_ = std::max(lines_, line + 1);
    updateGeometry();
    relayout();
}

int ColumnTotals::lineHeight() const { return fontMetrics().height() + 6; }

QSize ColumnTotals::sizeHint() const { return {0, lines_ * lineHeight()}; }

void ColumnTotals::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

// The relayout is queued because while the event is handled the viewport's final geometry may not
// be in place yet; the event is never consumed.
bool ColumnTotals::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, [this] { relayout(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, e);
}

// Positions come from the grid's viewport, in this strip's coordinates: the strip may stand anywhere
// under the grid in the form's layout.
void ColumnTotals::relayout() {
    if (!grid_) return;
    const QHeaderView* h = grid_->horizontalHeader();
    QWidget* vp = grid_->viewport();
    // left is the viewport's left edge in this strip's coordinates.
    const int left = mapFromGlobal(vp->mapToGlobal(QPoint(0, 0))).x();
    const int right = left + vp->width();
    // Per line, the x where its first shown label starts; a line with no shown label keeps right,
    // so its caption may take the viewport's full width.
    std::vector<int> firstX(lines_, right);
    for (const Item& it : items_) {
        if (it.column < 0) continue;
        const int c = it.column;
        const int x = left + h->sectionViewportPosition(c);
        // Each label is clipped to the visible part of its section and inset 2 pixels each side; a
        // hidden section or one scrolled fully out hides its label.
        const int from = std::max(x, left), to = std::min(x + h->sectionSize(c), right);
        const bool shown = !h->isSectionHidden(c) && to - from > 0;
        it.label->setVisible(shown);
        if (!shown) continue;
        it.label->setGeometry(from + 2, it.line * lineHeight(), to - from - 4, lineHeight());
        firstX[it.line] = std::min(firstX[it.line], from);
    }
    for (const Item& it : items_) {
        if (it.column >= 0) continue;
        const int from = std::max(0, left);
        // Example: with the viewport starting at x 0 and the line's first label at x 120, the
        // caption starts at 2 with width 120 − 0 − 4 = 116; a negative width becomes 0.
        it.label->setGeometry(from + 2, it.line * lineHeight(), std::max(0, firstX[it.line] - from - 4), lineHeight());
        it.label->show();
    }
}

// The current row when it is selected, else the first selected row, else the row of the first
// selected cell, else -1; always a grid row.
int Grid::SelectedRow() const {
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !selectionModel() || !selectionModel()->isSelected(i)) {
        const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
        if (!rows.isEmpty()) return toGrid(rows.first()).row();
        const auto cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
        return cells.isEmpty() ? -1 : toGrid(cells.first()).row();
    }
    return toGrid(i).row();
}

// The proxy filters rows only, so the view's column is the grid's column.
int Grid::SelectedColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

// A row out of range, or one the view does not show, clears the selection and the current cell.
// Otherwise the row's first visible column becomes current, the whole row is selected in row mode,
// and the view scrolls to it.
void Grid::setSelectedRow(int row) {
    flushPending();
    const int v = row >= 0 && row < RowCount() ? viewRow(row) : -1;
    if (v < 0) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    int col = 0;
    while (col < ColumnCount() && isColumnHidden(col)) ++col;
    // With every column hidden, column 0 is used anyway.
    if (col >= ColumnCount()) col = 0;
    const QModelIndex i = model()->index(v, col);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                             (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                : QItemSelectionModel::NoUpdate));
    scrollTo(i);
}

void Grid::setRowSelect(bool wholeRows) { setSelectionBehavior(wholeRows ? SelectRows : SelectItems); }

void Grid::setEditCheck(EditCheck check) { editCheck_ = std::move(check); }

// KeyDown goes out before the view handles the key, so listeners see keys that start an edit or
// move the cursor too.
void Grid::keyPressEvent(QKeyEvent* e) {
    Q_EMIT KeyDown(e->key(), e->modifiers());
    QTableView::keyPressEvent(e);
}

// SelectCell reports the new current cell as a grid column and row.
void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    const QModelIndex g = toGrid(current);
    if (g.isValid()) Q_EMIT SelectCell(g.column(), g.row());
}

// ---------------------------------------------------------------------------------------------
CellRef& CellRef::operator=(const QVariant& v) {
    // Goes through setValue, which checks the cell and writes a copy of v.
    grid_->setValue(col_, row_, v);
    return *this;
}

CellRef& CellRef::operator=(QVariant&& v) {
    // The fill loop's path: everything below is inlined here.
    GridModel* m = grid_->model_;
    // Same check and write as Grid::setValue, reached without the extra calls.
    if (Q_UNLIKELY(!m->valid(col_, row_))) grid_->outOfRange(col_, row_);
    m->put(col_, row_, std::move(v));
    return *this;
}

// A value of the column's own type is made straight in its cell; any other goes through the
// column's reading rules.
namespace {
// Qt's own constructor where it has one (no call through the type's table), else fromValue.
template <typename T>
QVariant variantOf(const T& v) {
    if constexpr (std::is_constructible_v<QVariant, const T&>) return QVariant(v);
    else return QVariant::fromValue(v);
}
}  // namespace

// When the column is of the value's own kind the value is stored as is, skipping normalize;
// otherwise it goes through put and is converted like any write. Sum bookkeeping and repaint are
// the same either way. Example: a QString written to a Money column becomes a Decimal when
// readable, while one written to a Text column is stored directly.
template <typename T>
CellRef& CellRef::setTyped(const T& v, ColumnKind native) {
    GridModel* m = grid_->model_;
    if (Q_UNLIKELY(!m->valid(col_, row_))) grid_->outOfRange(col_, row_);
    if (m->cols[std::size_t(col_)].kind != native) {
        m->put(col_, row_, variantOf(v));
        return *this;
    }
    QVariant& slot = m->at(col_, row_);
    const bool tracked = m->leaveSum(col_, slot);
    // An invalid slot holds nothing to release, so the value is built in place over it.
    if (!slot.isValid()) new (&slot) QVariant(variantOf(v));
    else slot = variantOf(v);
    m->enterSum(col_, slot, tracked);
    m->changed(col_, row_);
    return *this;
}

// Each typed setter names the column kind that stores its type unchanged.
CellRef& CellRef::operator=(const gvb::Decimal& v) { return setTyped(v, ColumnKind::Money); }
CellRef& CellRef::operator=(const QString& v) { return setTyped(v, ColumnKind::Text); }
CellRef& CellRef::operator=(const QDate& v) { return setTyped(v, ColumnKind::Date); }
CellRef& CellRef::setBool(bool v) { return setTyped(v, ColumnKind::CheckBox); }
CellRef& CellRef::setDouble(double v) { return setTyped(v, ColumnKind::Number); }
CellRef& CellRef::setInteger(qint64 v) { return setTyped(v, ColumnKind::Integer); }

// The value the footer sums use: empty or unreadable cells give zero, and a number beyond Decimal
// also gives zero here.
gvb::Decimal CellRef::AsDecimal() const {
    grid_->checkCell(col_, row_);
    return grid_->model_->exact(col_, row_).value_or(gvb::Decimal{});
}

QString CellRef::AsString() const { return grid_->text(col_, row_); }
QVariant CellRef::value() const { return grid_->value(col_, row_); }

// Reads through GridModel::number, so text that is not a number gives 0.
double CellRef::AsFloat() const {
    grid_->checkCell(col_, row_);
    return grid_->model_->number(col_, row_);
}

// qint64 cells come back exactly; anything else is rounded from its double reading, halves away
// from zero, so 2.5 gives 3 and -2.5 gives -3.
qint64 CellRef::AsInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    grid_->checkCell(col_, row_);
    return static_cast<qint64>(std::llround(grid_->model_->number(col_, row_)));
}

// Text is read through truthText, the same rule a check box column applies when it stores text.
bool CellRef::AsBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) return truthText(v.toString());
    return v.toBool();
}

// Dates and date-times give their date; text is read in the regional short form, then as ISO from
// its first ten characters; anything else gives an invalid QDate.
QDate CellRef::AsDate() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    const QDate shown = regional::parseShortDateQ(s);
    return shown.isValid() ? shown : QDate::fromString(s.left(10), Qt::ISODate);   // the server's own text
}

// Both must hold: a check box shows "False" and a Color cell holds a colour with no text, so
// neither counts as empty.
bool CellRef::isEmpty() const { return AsString().isEmpty() && !value().isValid(); }

// The cell's own fill, else a Color cell's value; the column's colour is not reported here.
QColor CellRef::color() const {
    grid_->checkCell(col_, row_);
    const CellStyle* s = grid_->model_->style(col_, row_);
    if (s && s->fill.isValid()) return s->fill;
    if (grid_->model_->cols[col_].kind == ColumnKind::Color) return value().value<QColor>();
    return {};
}

// Sets the cell's own fill, which outranks a Color cell's value and the column colour; the first
// styled cell creates the grid's row style table.
void CellRef::setColor(const QColor& c) {
    grid_->checkCell(col_, row_);
    grid_->model_->styleFor(col_, row_).fill = c;
    grid_->model_->changed(col_, row_);
}

// An invalid colour when the cell has no style or no font colour of its own; the column's font
// colour is not reported here.
QColor CellRef::fontColor() const {
    grid_->checkCell(col_, row_);
    const CellStyle* s = grid_->model_->style(col_, row_);
    return s ? s->font : QColor();
}

void CellRef::setFontColor(const QColor& c) {
    grid_->checkCell(col_, row_);
    grid_->model_->styleFor(col_, row_).font = c;
    grid_->model_->changed(col_, row_);
}

// Only the cell's own bold; a bold column is not reported here.
bool CellRef::bold() const {
    grid_->checkCell(col_, row_);
    const CellStyle* s = grid_->model_->style(col_, row_);
    return s && s->bold;
}

void CellRef::setBold(bool b) {
    grid_->checkCell(col_, row_);
    grid_->model_->styleFor(col_, row_).bold = b;
    grid_->model_->changed(col_, row_);
}

// ---------------------------------------------------------------------------------------------
const GridColumn& ColumnRef::def() const { return grid_->model_->cols.at(col_); }

namespace {
// Applies f to the column's definition, then tells the views: a header change when headers is set,
// every row of the column as changed, and a viewport repaint. An unknown column is skipped
// silently and the ref returned.
template <typename F>
ColumnRef& change(ColumnRef& ref, Grid* grid, GridModel* model, int col, F f, bool headers = false) {
    if (col < 0 || col >= static_cast<int>(model->cols.size())) return ref;
    f(model->cols[col]);
    if (headers) Q_EMIT model->headerDataChanged(Qt::Horizontal, col, col);
    if (model->rowCount() > 0)
        Q_EMIT model->dataChanged(model->index(0, col), model->index(model->rowCount() - 1, col));
    grid->viewport()->update();
    return ref;
}
}  // namespace

ColumnRef& ColumnRef::setHeader(const QString& h) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.header = h; }, true);
}
// Besides the stored flag the view hides the column, and the footer may appear or hide.
ColumnRef& ColumnRef::setVisible(bool v) {
    change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.visible = v; });
    grid_->setColumnHidden(col_, !v);
    grid_->updateFooter();
    return *this;
}
ColumnRef& ColumnRef::setFormat(const QString& f) {
    change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.format = f; });
    grid_->updateFooter();
    return *this;
}
ColumnRef& ColumnRef::setItems(const QStringList& items) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.items = items; });
}
// Stores the width and sizes the view's column at once.
ColumnRef& ColumnRef::setWidth(int w) {
    change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.width = w; });
    grid_->setColumnWidth(col_, w);
    return *this;
}
ColumnRef& ColumnRef::setAlignment(Qt::Alignment a) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.alignment = a; });
}
ColumnRef& ColumnRef::setEditable(bool e) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.editable = e; });
}
ColumnRef& ColumnRef::setMaxLength(int n) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.maxLength = n; });
}
ColumnRef& ColumnRef::setSortable(bool s) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.sortable = s; });
}
ColumnRef& ColumnRef::setFooterSum(bool s) {
    change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.footerSum = s; });
    grid_->updateFooter();
    return *this;
}
ColumnRef& ColumnRef::setColor(const QColor& col) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.color = col; });
}
ColumnRef& ColumnRef::setHeaderColor(const QColor& col) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.headerColor = col; }, true);
}
QString Grid::headerText(int col) const {
    if (col < 0 || col >= ColumnCount()) return {};
    return model_->cols[static_cast<std::size_t>(col)].header;
}

// Spans below 1 are stored as 1, which means no span.
ColumnRef& ColumnRef::setHeaderSpan(int columns) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.headerSpan = std::max(1, columns); }, true);
}
ColumnRef& ColumnRef::setFontColor(const QColor& col) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.fontColor = col; });
}
ColumnRef& ColumnRef::setBold(bool b) {
    return change(*this, grid_, grid_->model_, col_, [&](GridColumn& c) { c.bold = b; });
}
// Guard for a fill: the constructor opens an update and the destructor closes it even when the
// fill throws, while scopes_ counts live guards so ClearRows and ClearColumns can close updates
// that no guard holds.
GridUpdate::GridUpdate(Grid& grid) : grid_(grid) {
    ++grid_.scopes_;
    grid_.BeginUpdate();
}

GridUpdate::~GridUpdate() {
    --grid_.scopes_;
    grid_.EndUpdate();
}

// The grid keeps its own clone with no parent, so the caller's filter need not outlive it; null
// removes the column's filter and unknown columns are ignored.
ColumnRef& ColumnRef::setKeyFilter(const KeyFilter* filter) {
    auto& filters = grid_->model_->filters;
    if (col_ < 0 || col_ >= static_cast<int>(filters.size())) return *this;
    filters[col_].reset(filter ? filter->clone(nullptr) : nullptr);
    return *this;
}

}  // namespace gvb::ui
