/*
 * Turns a report description into positioned pages. A DataSet holds rows of QVariants under column
 * names looked up without case. A Report owns optional bands and group levels, and each band is a
 * list of Elements. Report::layout runs one LayoutRun that walks the rows once: it opens group
 * headers where a key changes, places detail bands, closes footers innermost first and breaks
 * pages before the page footer. Page-number texts are filled in after the page count is known, and
 * Page readers regroup text items into printed lines.
 */
#include "platform/base/ReportLayout.h"

#include "platform/base/QtDecimal.h"

#include "platform/base/Db.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace gvb::report {

// ---------------------------------------------------------------------------------------------
// Data

DataSet DataSet::fromResult(const db::ResultSet& result) {
    // Cells arrive as text and a SQL NULL as an invalid QVariant; numbers are read exactly later
    // by decimalOf.
    QStringList cols;
    for (const auto& c : result.columns) cols << QString::fromStdString(c);
    DataSet d(cols);
    d.rows_.reserve(result.rows.size());
    for (const auto& r : result.rows) {
        QVariantList values;
        values.reserve(qsizetype(r.size()));
        for (const auto& cell : r)
            values << (cell ? QVariant(QString::fromStdString(*cell)) : QVariant());
        d.addRow(std::move(values));
    }
    return d;
}

// Headers come from the display role and cells from the requested role; rows are already nc wide,
// so addRow's resize is skipped.
DataSet DataSet::fromModel(const QAbstractItemModel& model, int role) {
    QStringList cols;
    const int nc = model.columnCount();
    for (int c = 0; c < nc; ++c) cols << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    DataSet d(cols);
    const int nr = model.rowCount();
    d.rows_.reserve(std::size_t(nr));
    for (int r = 0; r < nr; ++r) {
        QVariantList values;
        values.reserve(nc);
        for (int c = 0; c < nc; ++c) values << model.data(model.index(r, c), role);
        d.rows_.push_back(std::move(values));
    }
    return d;
}

DataSet::DataSet(QStringList columns) : columns_(std::move(columns)) {
    // Filled from the last column to the first so that, since insert replaces, a name used twice
    // maps to its first column: "Amount", "amount" gives 0.
    for (int i = columns_.size() - 1; i >= 0; --i) index_.insert(columns_[i].toLower(), i);
}

// Lookup ignores case; an unknown name gives -1.
int DataSet::columnIndex(const QString& name) const {
    auto it = index_.constFind(name.toLower());
    return it == index_.constEnd() ? -1 : it.value();
}

void DataSet::addRow(QVariantList values) {
    // Pads a short row with null values and drops cells past the last column, so every stored row
    // has exactly one cell per column.
    values.resize(columns_.size());
    rows_.push_back(std::move(values));
}

const QVariant& DataSet::value(int row, int column) const {
    static const QVariant null;
    // Out of range, including column -1 from an unknown name, yields a shared null value.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size()) return null;
    return rows_[std::size_t(row)][column];
}

QVariant Row::value(const QString& column) const {
    if (!valid()) return {};
    return data_->value(index_, data_->columnIndex(column));
}

QString Row::text(const QString& column) const { return value(column).toString(); }

Decimal Row::number(const QString& column) const { return toDecimal(value(column)).value_or(Decimal{}); }

std::optional<Decimal> toDecimal(const QVariant& v) { return decimalOf(v); }

// Chooses the text by type. Null is empty, and dates and times take the given format or a default.
// Anything read as a number uses the mask when one is given. Doubles and Decimals print as plain
// decimals, and other values print as text.
QString formatValue(const QVariant& v, const QString& mask, const QString& dateFormat) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : dateFormat);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : dateFormat);
    case QMetaType::QTime:
        return v.toTime().toString(dateFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : dateFormat);
    default:
        break;
    }
    if (!mask.isEmpty()) {
        if (auto d = toDecimal(v)) return QString::fromStdString(formatFloat(mask.toStdString(), *d));
    }
    // Without a mask, a double prints as its shortest decimal reading rounded to six places, with
    // no trailing zeros and no exponent.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::fromStdString(Decimal::fromDouble(v.toDouble()).toString());
    if (holdsDecimal(v)) return QString::fromStdString(v.value<Decimal>().toString());
    QString text = v.toString();
    if (!dateFormat.isEmpty() && text.size() >= 10) {
        // Dates and times as the server writes them: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
        QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) return dt.toString(dateFormat);
        QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        // The plain date is taken only when the text is exactly ten characters long; longer texts
        // that are not full timestamps stay as written.
        if (d.isValid() && (text.size() == 10)) return d.toString(dateFormat);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Page setup

double PageSetup::paperWidth() const {
    // Sizes are in millimetres. Any paper other than A4 and Legal is 215.9 by 279.4, and landscape
    // swaps the two.
    double w = 215.9, h = 279.4;
    if (paper == Paper::A4) w = 210, h = 297;
    if (paper == Paper::Legal) w = 215.9, h = 355.6;
    return orientation == Orientation::Portrait ? w : h;
}

double PageSetup::paperHeight() const {
    double w = 215.9, h = 279.4;
    if (paper == Paper::A4) w = 210, h = 297;
    if (paper == Paper::Legal) w = 215.9, h = 355.6;
    return orientation == Orientation::Portrait ? h : w;
}

// ---------------------------------------------------------------------------------------------
// Description

Element& Band::add(Element e) {
    elements_.push_back(std::move(e));
    return elements_.back();
}

Element& Band::label(double x, double y, double w, const QString& text) {
    Element e(Element::Kind::Label, x, y, w, 0);
    e.text_ = text;
    return add(std::move(e));
}

Element& Band::field(double x, double y, double w, const QString& column) {
    Element e(Element::Kind::Field, x, y, w, 0);
    e.text_ = column;
    return add(std::move(e));
}

Element& Band::computed(double x, double y, double w, ValueFn fn) {
    Element e(Element::Kind::Computed, x, y, w, 0);
    e.valueFn_ = std::move(fn);
    return add(std::move(e));
}

// Adds the named column's cells; the ValueFn form adds what the function returns for each row.
Element& Band::sum(double x, double y, double w, const QString& column) {
    Element e(Element::Kind::Sum, x, y, w, 0);
    e.text_ = column;
    return add(std::move(e));
}

Element& Band::sum(double x, double y, double w, ValueFn fn) {
    Element e(Element::Kind::Sum, x, y, w, 0);
    e.valueFn_ = std::move(fn);
    return add(std::move(e));
}

// Counts the rows in the band's scope whose function result is not null.
Element& Band::count(double x, double y, double w, ValueFn fn) {
    Element e(Element::Kind::Count, x, y, w, 0);
    e.valueFn_ = std::move(fn);
    return add(std::move(e));
}

Element& Band::pageNumber(double x, double y, double w, const QString& format) {
    Element e(Element::Kind::PageNumber, x, y, w, 0);
    // At the end of layout, %1 becomes the page number and %2 the page count.
    e.text_ = format;
    return add(std::move(e));
}

Element& Band::box(double x, double y, double w, double h) {
    // A height of 0 or less stretches the box to the bottom of its band.
    return add(Element(Element::Kind::Box, x, y, w, h));
}

Element& Band::line(double x, double y, double w) {
    return add(Element(Element::Kind::Line, x, y, w, 0));
}

Band& Band::across(int count, double slotWidth) {
    across_ = std::max(1, count);
    slotWidth_ = slotWidth;
    return *this;
}

Band& Group::header(double height) {
    // A second call only changes the height; the band and its elements are kept.
    if (!header_) header_ = std::make_unique<Band>(BandKind::GroupHeader, height);
    else header_->setHeight(height);
    return *header_;
}

Band& Group::footer(double height) {
    if (!footer_) footer_ = std::make_unique<Band>(BandKind::GroupFooter, height);
    else footer_->setHeight(height);
    return *footer_;
}

namespace {
Band& bandIn(std::unique_ptr<Band>& slot, BandKind kind, double height) {
    if (!slot) slot = std::make_unique<Band>(kind, height);
    else slot->setHeight(height);
    return *slot;
}
}  // namespace

Band& Report::pageHeader(double h) { return bandIn(pageHeader_, BandKind::PageHeader, h); }
Band& Report::titleBand(double h) { return bandIn(title_, BandKind::Title, h); }
Band& Report::columnHeader(double h) { return bandIn(columnHeader_, BandKind::ColumnHeader, h); }
Band& Report::detail(double h) { return bandIn(detail_, BandKind::Detail, h); }
Band& Report::summary(double h) { return bandIn(summary_, BandKind::Summary, h); }
Band& Report::pageFooter(double h) { return bandIn(pageFooter_, BandKind::PageFooter, h); }

Group& Report::groupBy(const QString& column) {
    return groupBy([column](const Row& r) { return r.value(column); });
}

Group& Report::groupBy(ValueFn key) {
    groups_.emplace_back(std::move(key));
    return groups_.back();
}

// ---------------------------------------------------------------------------------------------
// Layout

struct Range {
    int first = 0, last = -1;   // inclusive; empty when last < first
};

class LayoutRun {
public:
    LayoutRun(const Report& r, const DataSet& d) : rep_(r), data_(d) {}
    Document run();

private:
    void startPage(int row);
    void finishPage();
    void place(const Band& band, int row, Range scope, const std::vector<int>& slots = {});
    void emit(const Band& band, double top, int row, Range scope, const std::vector<int>& slots);
    void emitElement(const Element& e, double left, double top, double bandHeight, int row, Range scope);
    QVariant aggregate(const Element& e, Range scope) const;
    bool sameKey(int level, int a, int b) const;

    const Report& rep_;
    const DataSet& data_;
    Document doc_;
    // cursor_ is where the next band's top goes; footerTop_ is the top of the page footer and the
    // limit for body bands.
    double cursor_ = 0, footerTop_ = 0;
    // pageRows_ holds the rows whose detail lands on the current page, the scope of page-footer
    // totals.
    bool pageHasBody_ = false;
    Range pageRows_;
    std::vector<int> openGroup_;      // per level: first row of the open group, -1 when closed
    std::vector<int> groupEnd_;       // per level: last row of the open group
    struct PageNumberRef { std::size_t page, item; QString format; };
    // Records where each page-number item sits, so its text can be written once the page count is
    // known.
    std::vector<PageNumberRef> pageNumbers_;
};

// Keys match when they are equal as QVariants, or when both are null, or both are non-null with
// the same text, so a number and its text group together.
bool LayoutRun::sameKey(int level, int a, int b) const {
    const Group& g = rep_.groups_[std::size_t(level)];
    QVariant ka = g.key_(Row(&data_, a)), kb = g.key_(Row(&data_, b));
    if (ka == kb) return true;
    return ka.isNull() == kb.isNull() && ka.toString() == kb.toString();
}

void LayoutRun::startPage(int row) {
    const std::size_t previous = doc_.pages.empty() ? 0 : doc_.pages.back().items.size();
    doc_.pages.emplace_back();
    doc_.pages.back().items.reserve(previous);
    cursor_ = rep_.page.top;
    // Worked case: A4 portrait (297 high) with a bottom margin of 10 and a footer of 8 gives a
    // footerTop_ of 279.
    footerTop_ = rep_.page.paperHeight() - rep_.page.bottom - (rep_.pageFooter_ ? rep_.pageFooter_->height() : 0);
    pageHasBody_ = false;
    pageRows_ = Range{};
    const Range all{0, data_.rowCount() - 1};
    // Fixed bands take every row as their scope and are placed without checking for room.
    auto fixed = [&](const std::unique_ptr<Band>& b) {
        if (!b) return;
        emit(*b, cursor_, row, all, {});
        cursor_ += b->height();
    };
    fixed(rep_.pageHeader_);
    // The title prints on the first page only.
    if (doc_.pages.size() == 1) fixed(rep_.title_);
    fixed(rep_.columnHeader_);
    // Open groups whose header repeats print it again below the column header, with their whole
    // group as scope.
    for (std::size_t l = 0; l < openGroup_.size(); ++l) {
        const auto& h = rep_.groups_[l].header_;
        if (openGroup_[l] >= 0 && h && h->repeat_) {
            emit(*h, cursor_, openGroup_[l], Range{openGroup_[l], groupEnd_[l]}, {});
            cursor_ += h->height();
        }
    }
}

void LayoutRun::finishPage() {
    // The scope is this page's detailed rows, so a sum here is a page total; with no rows the
    // scope is empty and the row is -1.
    if (rep_.pageFooter_) emit(*rep_.pageFooter_, footerTop_, pageRows_.last >= 0 ? pageRows_.last : -1, pageRows_, {});
}

void LayoutRun::place(const Band& band, int row, Range scope, const std::vector<int>& slots) {
    // A forced break or a lack of room starts a new page only when the page already holds a body
    // band. A band taller than the free space is still placed on an empty page. The 1e-6 absorbs
    // rounding in the heights.
    const bool breakBefore = band.newPage_ && pageHasBody_;
    if (breakBefore || (pageHasBody_ && cursor_ + band.height() > footerTop_ + 1e-6)) {
        finishPage();
        startPage(row);
    }
    emit(band, cursor_, row, scope, slots);
    cursor_ += band.height();
    pageHasBody_ = true;
}

void LayoutRun::emit(const Band& band, double top, int row, Range scope, const std::vector<int>& slots) {
    const double left = rep_.page.left;
    // A detail band with slots prints once per slot, each one shifted right by the slot's offset.
    if (band.kind() == BandKind::Detail && !slots.empty()) {
        for (std::size_t s = 0; s < slots.size(); ++s)
            for (const Element& e : band.elements_)
                emitElement(e, left + double(s) * band.slotWidth_, top, band.height(), slots[s], scope);
        return;
    }
    for (const Element& e : band.elements_) emitElement(e, left, top, band.height(), row, scope);
}

QVariant LayoutRun::aggregate(const Element& e, Range scope) const {
    // Null results are skipped, so Count counts non-null values, and a Count without a function
    // counts every row. Sum reads non-numeric values as zero.
    Decimal total;
    long long n = 0;
    for (int i = scope.first; i <= scope.last; ++i) {
        Row r(&data_, i);
        QVariant v = e.valueFn_ ? e.valueFn_(r) : (e.kind_ == Element::Kind::Sum ? r.value(e.text_) : QVariant(1));
        if (!v.isValid() || v.isNull()) continue;
        ++n;
        if (e.kind_ == Element::Kind::Sum) total += toDecimal(v).value_or(Decimal{});
    }
    if (e.kind_ == Element::Kind::Count) return QVariant(n);
    // The sum comes back as exact decimal text that a mask reads back without loss: 0.1 three
    // times gives "0.3".
    return QVariant(QString::fromStdString(total.toString()));
}

void LayoutRun::emitElement(const Element& e, double left, double top, double bandHeight, int row, Range scope) {
    Row r(&data_, row);
    Item it;
    it.x = left + e.x_;
    it.y = top + e.y_;
    it.w = e.w_;
    it.font = e.font_;
    it.align = e.align_;
    it.color = e.color_;
    it.thickness = e.thickness_;
    it.elide = e.elide_;
    it.border = e.border_;
    it.background = e.background_;
    if (e.fillFn_ && r.valid())
        if (auto c = e.fillFn_(r)) it.background = c;

    switch (e.kind_) {
    case Element::Kind::Box:
        it.kind = Item::Kind::Box;
        it.h = e.h_ > 0 ? e.h_ : bandHeight - e.y_;
        doc_.pages.back().items.push_back(std::move(it));
        return;
    case Element::Kind::Line:
        it.kind = Item::Kind::Line;
        it.h = e.thickness_;
        doc_.pages.back().items.push_back(std::move(it));
        return;
    default:
        break;
    }

    it.kind = Item::Kind::Text;
    // Without a fixed height, text gets 1.3 times the font size in millimetres, at least 1: 10 pt
    // gives 10 × 25.4 / 72 × 1.3 ≈ 4.59.
    it.h = e.h_ > 0 ? e.h_ : std::max(e.font_.size * 25.4 / 72.0 * 1.3, 1.0);
    QVariant value;
    bool isValue = true;
    switch (e.kind_) {
    case Element::Kind::Label:
        it.text = e.text_;
        isValue = false;
        break;
    case Element::Kind::Field:
        value = r.value(e.text_);
        break;
    case Element::Kind::Computed:
        value = e.valueFn_(r);
        break;
    case Element::Kind::Sum:
    case Element::Kind::Count:
        value = aggregate(e, scope);
        break;
    case Element::Kind::PageNumber:
        // The item's index is taken before the push below; its text stays empty until run() knows
        // the page count.
        pageNumbers_.push_back({doc_.pages.size() - 1, doc_.pages.back().items.size(), e.text_});
        isValue = false;
        break;
    default:
        break;
    }
    if (isValue) {
        it.text = formatValue(value, e.mask_, e.dateFormat_);
        // The negative colour applies only when the value reads as a negative number.
        if (e.negative_) {
            auto d = toDecimal(value);
            if (d && d->isNegative()) it.color = *e.negative_;
        }
    }
    // A row's text (a name, a code) is cut to its column rather than run into the next one; a
    // number never is.
    if ((e.kind_ == Element::Kind::Field || e.kind_ == Element::Kind::Computed) && !toDecimal(value)) it.elide = true;
    // Upper case comes first, then the cut to maxChars_, then the prefix and suffix, which the cut
    // does not count; a colour function overrides the negative colour.
    if (e.upper_) it.text = it.text.toUpper();
    if (e.maxChars_ >= 0) it.text = it.text.left(e.maxChars_);
    if (!e.prefix_.isEmpty() || !e.suffix_.isEmpty()) it.text = e.prefix_ + it.text + e.suffix_;
    if (e.colorFn_)
        if (auto c = e.colorFn_(r)) it.color = *c;
    doc_.pages.back().items.push_back(std::move(it));
}

Document LayoutRun::run() {
    doc_.title = rep_.title;
    doc_.page = rep_.page;
    const int n = data_.rowCount();
    // With no rows and printIfEmpty unset, the document has no pages.
    if (n == 0 && !rep_.printIfEmpty) return std::move(doc_);
    const int levels = int(rep_.groups_.size());
    openGroup_.assign(std::size_t(levels), -1);
    groupEnd_.assign(std::size_t(levels), -1);

    // change[i]: the outermost group level that starts a new group at row i (levels: none).
    std::vector<int> change(std::size_t(n), levels);
    // Example with groups (region, city) and rows A/x, A/x, A/y, B/y: change is 0, 2, 1, 0, and a
    // change at level l restarts every inner level too.
    for (int i = 0; i < n; ++i) {
        if (i == 0) { change[0] = levels ? 0 : levels; continue; }
        for (int l = 0; l < levels; ++l)
            if (!sameKey(l, i, i - 1)) { change[std::size_t(i)] = l; break; }
    }

    // The row given here feeds the fixed bands; it is -1 when there are no rows.
    startPage(n > 0 ? 0 : -1);
    const Band* detail = rep_.detail_.get();
    const int across = detail ? detail->acrossCount() : 1;
    int i = 0;
    while (i < n) {
        // Headers of the groups that start here.
        for (int l = change[std::size_t(i)]; l < levels; ++l) {
            // A group at level l runs until the next row whose change is l or less: in the
            // example, level 0 from row 0 spans rows 0..2 and level 1 spans rows 0..1.
            int end = i + 1;
            while (end < n && change[std::size_t(end)] > l) ++end;
            openGroup_[std::size_t(l)] = i;
            groupEnd_[std::size_t(l)] = end - 1;
            const auto& h = rep_.groups_[std::size_t(l)].header_;
            if (h) {
                // Not repeated above itself when the header starts the page.
                openGroup_[std::size_t(l)] = -1;
                place(*h, i, Range{i, end - 1});
                openGroup_[std::size_t(l)] = i;
            }
        }
        // One detail band: up to `across` rows of the same groups.
        std::vector<int> slots{i};
        // Only rows that start no group join the band, so a group change always begins a fresh
        // band.
        int j = i + 1;
        while (int(slots.size()) < across && j < n && change[std::size_t(j)] >= levels) slots.push_back(j++);
        if (detail) {
            // The detail scope is every row, so a sum in the detail band is a grand total.
            if (across > 1) place(*detail, i, Range{0, n - 1}, slots);
            else place(*detail, i, Range{0, n - 1});
            // Set after place(), since a page break inside it resets pageRows_; the first row on a
            // page opens the range.
            if (pageRows_.last < 0) pageRows_.first = i;
            pageRows_.last = j - 1;
        }
        i = j;
        // Footers of the groups that end here, innermost first.
        const int endLevel = i < n ? change[std::size_t(i)] : 0;
        // After the last row endLevel is 0, so every open group closes; in the example, after row
        // 1 only level 1 closes.
        for (int l = levels - 1; l >= endLevel; --l) {
            const int first = openGroup_[std::size_t(l)];
            openGroup_[std::size_t(l)] = -1;
            const auto& f = rep_.groups_[std::size_t(l)].footer_;
            if (f) place(*f, i - 1, Range{first, i - 1});
        }
    }
    // The summary sees all rows; with none, its row is -1.
    if (rep_.summary_) place(*rep_.summary_, n - 1, Range{0, n - 1});
    finishPage();

    const QString count = QString::number(doc_.pages.size());
    // Page numbers are 1-based, and each recorded item gets its format with %1 and %2 replaced.
    for (const auto& ref : pageNumbers_) {
        QString t = ref.format;
        t.replace(QStringLiteral("%1"), QString::number(ref.page + 1)).replace(QStringLiteral("%2"), count);
        doc_.pages[ref.page].items[ref.item].text = t;
    }
    return std::move(doc_);
}

Document Report::layout(const DataSet& data) const { return LayoutRun(*this, data).run(); }

std::vector<Report::ColumnUse> Report::columnsUsed() const {
    // Lists the columns named by Field and Sum elements in the order the bands print, once each
    // regardless of case. A column is numeric when any use has a mask or is a sum. It is a date
    // when any use has a date format, and the last format visited wins.
    std::vector<ColumnUse> used;
    auto visit = [&](const Band* b) {
        if (!b) return;
        for (const Element& e : b->elements_) {
            if ((e.kind_ != Element::Kind::Field && e.kind_ != Element::Kind::Sum) || e.text_.isEmpty()) continue;
            auto it = std::find_if(used.begin(), used.end(),
                                   [&](const ColumnUse& u) { return u.column.compare(e.text_, Qt::CaseInsensitive) == 0; });
            if (it == used.end()) it = used.insert(used.end(), ColumnUse{e.text_, false, false, {}});
            it->number = it->number || !e.mask_.isEmpty() || e.kind_ == Element::Kind::Sum;
            if (!e.dateFormat_.isEmpty()) {
                it->date = true;
                it->dateFormat = e.dateFormat_;
            }
        }
    };
    for (const Band* b : {pageHeader_.get(), title_.get(), columnHeader_.get()}) visit(b);
    for (const Group& g : groups_) visit(g.header_.get());
    visit(detail_.get());
    // Footers are visited innermost group first, as they print.
    for (auto g = groups_.rbegin(); g != groups_.rend(); ++g) visit(g->footer_.get());
    for (const Band* b : {summary_.get(), pageFooter_.get()}) visit(b);
    return used;
}

// ---------------------------------------------------------------------------------------------
// Reading a document

namespace {
// Text items by printed line (tops within half a millimetre of the line's first item), each line
// left to right.
std::vector<std::vector<const Item*>> textLines(const Page& p) {
    std::vector<const Item*> all;
    for (const auto& it : p.items)
        if (it.kind == Item::Kind::Text) all.push_back(&it);
    std::stable_sort(all.begin(), all.end(), [](const Item* a, const Item* b) { return a->y < b->y; });
    std::vector<std::vector<const Item*>> lines;
    double top = 0;
    for (const Item* it : all) {
        // A line is measured from its first item: tops 10.0, 10.4 and 10.6 give one line of two
        // items and a new line at 10.6.
        if (lines.empty() || it->y - top > 0.5) {
            lines.emplace_back();
            top = it->y;
        }
        lines.back().push_back(it);
    }
    for (auto& l : lines)
        std::stable_sort(l.begin(), l.end(), [](const Item* a, const Item* b) { return a->x < b->x; });
    return lines;
}
}  // namespace

QStringList Page::texts() const {
    QStringList out;
    for (const auto& l : textLines(*this))
        for (const Item* it : l) out << it->text;
    return out;
}

// Each printed line is joined by single spaces; empty texts are skipped, and lines left with
// nothing are dropped.
QStringList Page::lines() const {
    QStringList out;
    for (const auto& l : textLines(*this)) {
        QStringList parts;
        for (const Item* it : l)
            if (!it->text.isEmpty()) parts << it->text;
        if (!parts.isEmpty()) out << parts.join(' ');
    }
    return out;
}

// Exact match on the first text item in the order items were emitted, not in reading order;
// nullptr when there is none.
const Item* Page::find(const QString& text) const {
    for (const auto& it : items)
        if (it.kind == Item::Kind::Text && it.text == text) return &it;
    return nullptr;
}

QStringList Document::lines() const {
    QStringList out;
    for (const auto& p : pages) out << p.lines();
    return out;
}

}  // namespace gvb::report
