#pragma once
// Banded print layouts and their pagination, without widgets.
//
// A form describes its print as a Report: page setup, bands (page header, title, column header,
// group headers and footers, detail, summary, page footer) and in each band the elements placed
// on it (labels, fields bound to a column by name, computed values, sums and counts, page numbers,
// boxes and rules), each with its font, colour, alignment and number mask. layout() runs the
// description over a DataSet, a snapshot of rows copied in from a grid or a query, and yields a
// Document: pages of positioned texts, boxes and rules. The UI kit paints a Document on a printer,
// a preview or a PDF (platform/Report.h); tests read its texts.
//
// Measures are millimetres. Element positions are relative to their band; bands are placed from
// the top margin down and the page footer sits on the bottom margin. Document positions are
// absolute on the paper.
//
//   gvb::report::Report r;
//   r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
//   auto& ph = r.pageHeader(22);
//   ph.label(0, 0, 120, "Pagos y Envios Agencias").bold().size(12);
//   ph.pageNumber(150, 0, 46, "Pagina : %1");
//   auto& d = r.detail(5);
//   d.field(0, 0, 20, "cod_agencia");
//   d.field(60, 0, 25, "saldo").mask("#,##0.00").right().redNegative();
//   auto& s = r.summary(6);
//   s.label(30, 0, 25, "Totales:");
//   s.sum(60, 0, 25, "saldo").mask("#,##0.00").right().redNegative();
//   Document doc = r.layout(rows);
#include "platform/base/NumberMask.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace gvb::db { struct ResultSet; }

namespace gvb::report {

// ---------------------------------------------------------------------------------------------
// The rows a report prints: column names and a copy of the values.

class DataSet {
public:
    DataSet() = default;
    explicit DataSet(QStringList columns);

    // Text cells of a query's result (SQL NULL becomes a null value).
    static DataSet fromResult(const db::ResultSet& result);
    // The rows of a model (a grid), one column per model column named by its horizontal header
    // (Qt::DisplayRole), values read with the given role.
    static DataSet fromModel(const QAbstractItemModel& model, int role = Qt::DisplayRole);

    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const;           // case-insensitive, -1 when missing
    void addRow(QVariantList values);                     // padded or cut to the column count
    int rowCount() const { return int(rows_.size()); }
    const QVariant& value(int row, int column) const;
    bool empty() const { return rows_.empty(); }

private:
    QStringList columns_;
    QHash<QString, int> index_;     // lower-cased name -> column (the first of equal names)
    std::vector<QVariantList> rows_;
};

// One row of a DataSet, as handed to computed values, colours and group keys.
class Row {
public:
    Row() = default;
    Row(const DataSet* data, int index) : data_(data), index_(index) {}
    bool valid() const { return data_ && index_ >= 0 && index_ < data_->rowCount(); }
    int index() const { return index_; }
    // The value of a column by name; a missing column or row gives a null value.
    QVariant value(const QString& column) const;
    QVariant operator[](const QString& column) const { return value(column); }
    QString text(const QString& column) const;
    // The value read as an exact number (0 when it is empty or not a number).
    Decimal number(const QString& column) const;

private:
    const DataSet* data_ = nullptr;
    int index_ = -1;
};

// A value read as an exact number: a Decimal, numeric variants and numeric texts; nullopt otherwise.
std::optional<Decimal> toDecimal(const QVariant& value);

// ---------------------------------------------------------------------------------------------
// Page setup, fonts and colours.

enum class Paper { Letter, A4, Legal };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::Letter;
    Orientation orientation = Orientation::Portrait;
    double left = 10, top = 10, right = 10, bottom = 10;   // margins
    double paperWidth() const;     // after the orientation
    double paperHeight() const;
    double contentWidth() const { return paperWidth() - left - right; }
};

using Rgb = std::uint32_t;   // 0xRRGGBB
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb rgb(int r, int g, int b) { return Rgb((r & 255) << 16 | (g & 255) << 8 | (b & 255)); }

struct Font {
    QString family = "Arial";
    double size = 8;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Center, Right };

// ---------------------------------------------------------------------------------------------
// The description.

using ValueFn = std::function<QVariant(const Row&)>;
using ColorFn = std::function<std::optional<Rgb>(const Row&)>;

class Element {
public:
    enum class Kind { Label, Field, Computed, Sum, Count, PageNumber, Box, Line };

    Element(Kind kind, double x, double y, double w, double h) : kind_(kind), x_(x), y_(y), w_(w), h_(h) {}

    Element& font(const Font& f) { font_ = f; return *this; }
    Element& family(const QString& name) { font_.family = name; return *this; }
    Element& size(double points) { font_.size = points; return *this; }
    Element& bold(bool on = true) { font_.bold = on; return *this; }
    Element& italic(bool on = true) { font_.italic = on; return *this; }
    Element& underline(bool on = true) { font_.underline = on; return *this; }
    Element& color(Rgb c) { color_ = c; return *this; }
    // Text of a negative number in red (or the given colour).
    Element& redNegative(Rgb c = kRed) { negative_ = c; return *this; }
    // A colour decided per row; nullopt keeps the element's own colour.
    Element& colorIf(ColorFn fn) { colorFn_ = std::move(fn); return *this; }
    // Background of the element's box (for a Box: its fill).
    Element& background(Rgb c) { background_ = c; return *this; }
    Element& fill(Rgb c) { background_ = c; return *this; }
    Element& fillIf(ColorFn fn) { fillFn_ = std::move(fn); return *this; }
    Element& border(Rgb c = kBlack) { border_ = c; return *this; }
    Element& align(Align a) { align_ = a; return *this; }
    Element& left() { return align(Align::Left); }
    Element& center() { return align(Align::Center); }
    Element& right() { return align(Align::Right); }
    Element& height(double h) { h_ = h; return *this; }
    Element& thickness(double mm) { thickness_ = mm; return *this; }   // rules and borders
    // Number mask ("#,##0.00"); applied to numeric values, other values print as they are.
    Element& mask(const QString& m) { mask_ = m; return *this; }
    // Format of date and time values (Qt date format); default "dd/MM/yyyy" and "HH:mm:ss".
    // "yyyy-MM-dd" texts are read as dates when a date format is given.
    Element& dateFormat(const QString& f) { dateFormat_ = f; return *this; }
    Element& upper(bool on = true) { upper_ = on; return *this; }
    Element& maxChars(int n) { maxChars_ = n; return *this; }       // keep the first n characters
    // A text longer than the item is printed cut with "…" a millimetre short of its end (names in a
    // column). A field or computed value that is not a number always is.
    Element& elide(bool on = true) { elide_ = on; return *this; }
    Element& prefix(const QString& t) { prefix_ = t; return *this; }
    Element& suffix(const QString& t) { suffix_ = t; return *this; }

    Kind kind() const { return kind_; }

private:
    friend class LayoutRun;
    friend class Band;
    friend class Report;
    Kind kind_;
    double x_, y_, w_, h_;
    QString text_;            // Label text, Field column, PageNumber format
    ValueFn valueFn_;         // Computed value, Sum/Count operand
    Font font_;
    Rgb color_ = kBlack;
    std::optional<Rgb> negative_;
    ColorFn colorFn_;
    std::optional<Rgb> background_;
    ColorFn fillFn_;
    std::optional<Rgb> border_;
    Align align_ = Align::Left;
    double thickness_ = 0.2;
    QString mask_, dateFormat_, prefix_, suffix_;
    bool upper_ = false;
    bool elide_ = false;
    int maxChars_ = -1;
};

enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band {
public:
    Band(BandKind kind, double height) : kind_(kind), height_(height) {}

    BandKind kind() const { return kind_; }
    double height() const { return height_; }
    Band& setHeight(double h) { height_ = h; return *this; }

    // Fixed text.
    Element& label(double x, double y, double w, const QString& text);
    // The value of a column of the band's row: the detail's own row; for a group header the
    // group's first row, for a group footer its last; for the summary the last row; for the page
    // bands and the title the first row printed on the page.
    Element& field(double x, double y, double w, const QString& column);
    // A value computed from the band's row.
    Element& computed(double x, double y, double w, ValueFn fn);
    // Sum of a column (or of a computed value; a null value is skipped) over the band's rows: the
    // group's rows in group bands, the page's detail rows in the page footer, every row elsewhere.
    Element& sum(double x, double y, double w, const QString& column);
    Element& sum(double x, double y, double w, ValueFn fn);
    // Number of rows in the same scope (with a function: rows whose value is not null).
    Element& count(double x, double y, double w, ValueFn fn = {});
    // Page numbers: "%1" is replaced by the page number, "%2" by the number of pages.
    Element& pageNumber(double x, double y, double w, const QString& format = "%1");
    // A rectangle, filled and/or bordered.
    Element& box(double x, double y, double w, double h);
    // A horizontal rule.
    Element& line(double x, double y, double w);

    // Detail only: records laid side by side, `count` to a band, each slot `slotWidth` wide; the
    // elements are placed for the first slot and repeated across. Records go in order, left to
    // right, then the next band.
    Band& across(int count, double slotWidth);
    int acrossCount() const { return across_; }

    // Group header only: printed again at the top of each page the group continues on.
    Band& repeatOnNewPage(bool on = true) { repeat_ = on; return *this; }
    // Start a new page before the band (a group header starting each group on its own page).
    Band& newPageBefore(bool on = true) { newPage_ = on; return *this; }

private:
    friend class LayoutRun;
    friend class Report;
    Element& add(Element e);
    BandKind kind_;
    double height_;
    std::deque<Element> elements_;
    int across_ = 1;
    double slotWidth_ = 0;
    bool repeat_ = false;
    bool newPage_ = false;
};

// A level of grouping: a new group starts where the key's value changes from one row to the next.
class Group {
public:
    explicit Group(ValueFn key) : key_(std::move(key)) {}
    // Printed before the group's first row / after its last; sums in them cover the group's rows.
    Band& header(double height);
    Band& footer(double height);

private:
    friend class LayoutRun;
    friend class Report;
    ValueFn key_;
    std::unique_ptr<Band> header_, footer_;
};

// ---------------------------------------------------------------------------------------------
// What the layout yields.

struct Item {
    enum class Kind { Text, Box, Line };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;   // mm from the paper's top-left corner
    QString text;
    Font font;
    Rgb color = kBlack;
    std::optional<Rgb> background;       // text background or box fill
    std::optional<Rgb> border;
    Align align = Align::Left;
    double thickness = 0.2;
    bool elide = false;                  // cut to the item's width with "…" when printed
};

struct Page {
    std::vector<Item> items;
    // The texts in reading order (top to bottom, then left to right).
    QStringList texts() const;
    // The texts grouped into printed lines (same top within half a millimetre), each line's texts
    // joined by one blank, empty texts left out.
    QStringList lines() const;
    // The first text item whose text is exactly `text`, or nullptr.
    const Item* find(const QString& text) const;
};

struct Document {
    QString title;
    PageSetup page;
    std::vector<Page> pages;
    int pageCount() const { return int(pages.size()); }
    bool empty() const { return pages.empty(); }
    QStringList lines() const;    // every page's lines, in order
};

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;              // name of the print job, the preview and the PDF
    PageSetup page;
    // With no rows the report prints its page bands, title and summary (true) or nothing at all:
    // layout() then returns a document without pages.
    bool printIfEmpty = false;

    // Each call returns the one band of that kind, created with the height given on first use.
    Band& pageHeader(double height);
    Band& titleBand(double height);
    Band& columnHeader(double height);
    Band& detail(double height);
    Band& summary(double height);
    Band& pageFooter(double height);
    // Groups, outermost first. The rows must already be in group order.
    Group& groupBy(const QString& column);
    Group& groupBy(ValueFn key);

    Document layout(const DataSet& data) const;

    // The columns the bands print by name (fields and sums), each once, in the order met; `number`
    // when an element shows it under a number mask, `date` under a date format. For rows made up
    // to try a layout (the widest values each column can hold).
    struct ColumnUse {
        QString column;
        bool number = false;
        bool date = false;
        QString dateFormat;
    };
    std::vector<ColumnUse> columnsUsed() const;

private:
    friend class LayoutRun;
    std::unique_ptr<Band> pageHeader_, title_, columnHeader_, detail_, summary_, pageFooter_;
    std::deque<Group> groups_;
};

// How a value prints in an element (mask, date format, case, length, prefix and suffix).
QString formatValue(const QVariant& value, const QString& mask, const QString& dateFormat = {});

}  // namespace gvb::report
