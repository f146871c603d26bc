#pragma once
// The typed-column grid of the console's forms.
//
// Columns are declared once, each with its name, header, kind, width, format and visibility, and
// the form addresses them by name from then on:
//
//   Tabla->SetColumns({
//       {"codigo", "Agencia", ColumnKind::Text, 70},
//       GridColumn("monto", "Monto", ColumnKind::Money, 100, frmData->formato).withSum(),
//       {"elid", "", ColumnKind::Integer, 0, {}, false},          // hidden
//   });
//   {
//       ui::GridUpdate update(Tabla);        // the view hears of the rows once, even if a read throws
//       Tabla->ClearRows();
//       for (q->First(); !q->Eof(); q->Next()) {
//           const int r = Tabla->AddRow();
//           Tabla->Cells("codigo", r) = q->FieldByName("cod_agencia").AsString();
//           Tabla->Cells("monto", r) = amount;           // a gvb::Decimal: kept exact
//       }
//   }
//   gvb::Decimal total = Tabla->SumDecimal("monto");  // exact, as the footer shows it
//   Tabla->FilterRows(pp->text(), {Tabla->ColumnOf("codigo")});   // pickers: rows containing the text
//
// The older forms still add columns one by one (AddColumn) and address them by index; both ways
// reach the same columns.
//
// Cells are addressed (column, row) with rows in the order shown: sorting reorders the rows
// themselves, on each cell's raw value (SortRole), never its text. A filter only decides which rows
// the view shows (through a QSortFilterProxyModel that sits between the rows and the view while a
// filter is on): row numbers, RowCount() and the cells stay those of every row, and the grid's
// signals, SelectedRow() and setRowHidden() speak of rows in the same terms; model() is what the
// view shows (viewRow() maps a row to it), sourceModel() every row. Reading or writing a cell that
// does not exist (a row of -1 when nothing is selected, a misspelled column name) throws
// std::out_of_range, which a guarded handler shows in the error box. A cell holds a value of its
// column's kind; text put into a number, money, integer or date column is read with the regional
// rules ("1,234.50", "05/03/2024"). Outside an update each added row reaches the view at once and
// changed cells repaint once per turn of the event loop; inside a GridUpdate the view hears of
// everything once, at its end, so filling a million rows costs little more than filling the storage.
//
// Money columns hold exact gvb::Decimal amounts (a double put in is taken as the decimal it reads
// as) and their footer adds them exactly; number columns hold doubles, and their footer too adds
// the decimals the cells read as.
#include "platform/base/NumberMask.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QTableView>

class QLabel;
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace gvb::ui {

class KeyFilter;
class Grid;

// Readability of a text colour on a background: the contrast ratio of their relative luminances
// (1 to 21; 4.5 or more reads well), and the text colour to draw: the wanted one when it reads well
// enough, else the same colour moved toward black or white (whichever contrasts more) until it reads:
// a red on a dark fill is drawn a lighter red, never plain white.
double contrastRatio(const QColor& a, const QColor& b);
inline constexpr double kReadableContrast = 4.5;
QColor readableOn(const QColor& background, const QColor& wanted);
class GridModel;
class GridProxy;

enum class ColumnKind {
    Text,       // any text
    Memo,       // text of several lines
    Number,     // a double, shown with the column's mask (empty mask: general form)
    Money,      // an exact gvb::Decimal, shown with the column's mask (empty mask: "###,###,##0.00")
    Integer,    // a whole number, shown plain or with the column's mask
    CheckBox,   // a tick the user can toggle
    Date,       // a date (or date and time), shown as the regional short date
    List,       // text chosen from the column's items (editable: a drop-down list)
    Color,      // no text: the cell is filled with its colour value
    Picture     // an image (QPixmap, QImage or QIcon)
};

struct GridColumn {
    QString header;
    ColumnKind kind = ColumnKind::Text;
    QString format;               // number mask, e.g. "###,###,##0.00" or "#,##0"
    bool visible = true;
    int width = 0;                // 0: fitted to the header
    Qt::Alignment alignment = {}; // default: numbers right, check boxes and pictures centred, others left
    bool editable = false;        // check boxes are always tickable unless readOnly
    bool readOnly = false;
    int maxLength = 0;            // editable text: at most this many characters
    QStringList items;            // List columns: the drop-down items
    bool sortable = true;         // a click on the header sorts by the column
    bool footerSum = false;       // the footer shows the column's sum
    QColor color;                 // fill of every cell of the column
    QColor fontColor;
    QColor headerColor;           // fill of the column's header (invalid: the header's own)
    int headerSpan = 1;           // the header's text is drawn across this many columns from this one
    bool bold = false;
    QString name;                 // a name to find the column by, when the header is empty or repeated

    GridColumn() = default;
    GridColumn(QString h, ColumnKind k = ColumnKind::Text, QString fmt = {})
        : header(std::move(h)), kind(k), format(std::move(fmt)) {}
    // A column declared by name: what the form calls it, the header the user reads, its kind, its
    // width (0: fitted to the header), its number mask and whether it is shown.
    GridColumn(QString name_, QString header_, ColumnKind kind_, int width_, QString format_ = {}, bool visible_ = true)
        : header(std::move(header_)), kind(kind_), format(std::move(format_)), visible(visible_), width(width_),
          name(std::move(name_)) {}

    GridColumn& withSum(bool on = true) { footerSum = on; return *this; }
    GridColumn& withAlignment(Qt::Alignment a) { alignment = a; return *this; }
    GridColumn& asEditable(bool on = true) { editable = on; return *this; }
    GridColumn& asReadOnly(bool on = true) { readOnly = on; return *this; }
    GridColumn& withMaxLength(int n) { maxLength = n; return *this; }
    GridColumn& withItems(QStringList list) { items = std::move(list); return *this; }
    GridColumn& unsortable() { sortable = false; return *this; }
};

// One cell of a grid, as Cells(col, row) gives it: reads as its shown text, takes any value.
class CellRef {
public:
    CellRef(Grid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
    CellRef& operator=(const QVariant& v);
    CellRef& operator=(QVariant&& v);
    CellRef& operator=(const QString& v);
    CellRef& operator=(const char* v) { return *this = QString::fromUtf8(v); }
    CellRef& operator=(const QDate& v);
    template <typename T>
        requires std::is_arithmetic_v<T>
    CellRef& operator=(T v) {
        if constexpr (std::is_same_v<T, bool>) return setBool(v);
        else if constexpr (std::is_floating_point_v<T>) return setDouble(static_cast<double>(v));
        else return setInteger(static_cast<qint64>(v));
    }
    CellRef& operator=(const CellRef& other) { return *this = other.value(); }
    CellRef& operator=(const gvb::Decimal& v);

    operator QString() const { return AsString(); }
    bool operator==(const QString& s) const { return AsString() == s; }

    QString AsString() const;     // the text shown
    QVariant value() const;       // the raw value (invalid when empty)
    // Numbers as they are; text read with the regional rules; 0 when not a number. Not for amounts.
    [[deprecated("an amount is AsDecimal()")]] double AsFloat() const;
    gvb::Decimal AsDecimal() const;   // the exact amount (a double as the decimal it reads as); 0 when not a number
    qint64 AsInteger() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    bool isEmpty() const;

    QColor color() const;         // per-cell fill (invalid: the column's or the grid's)
    void setColor(const QColor& c);
    QColor fontColor() const;
    void setFontColor(const QColor& c);
    bool bold() const;
    void setBold(bool b);

private:
    CellRef& setBool(bool v);
    CellRef& setDouble(double v);
    CellRef& setInteger(qint64 v);
    template <typename T>
    CellRef& setTyped(const T& v, ColumnKind native);

    Grid* grid_;
    int col_, row_;
};

// A column of a grid, as Columns(i) gives it; changes show at once.
class ColumnRef {
public:
    ColumnRef(Grid* grid, int col) : grid_(grid), col_(col) {}
    const GridColumn& def() const;
    int index() const { return col_; }
    QString header() const { return def().header; }
    ColumnKind kind() const { return def().kind; }
    bool visible() const { return def().visible; }
    ColumnRef& setHeader(const QString& h);
    ColumnRef& setVisible(bool v);
    ColumnRef& setFormat(const QString& f);
    ColumnRef& setItems(const QStringList& items);
    ColumnRef& setWidth(int w);
    ColumnRef& setAlignment(Qt::Alignment a);
    ColumnRef& setEditable(bool e);
    ColumnRef& setMaxLength(int n);
    ColumnRef& setSortable(bool s);
    ColumnRef& setFooterSum(bool s);
    ColumnRef& setColor(const QColor& c);
    ColumnRef& setFontColor(const QColor& c);
    ColumnRef& setHeaderColor(const QColor& c);
    ColumnRef& setHeaderSpan(int columns);
    int headerSpan() const { return def().headerSpan; }
    ColumnRef& setBold(bool b);
    // Typed keys of the cell editor pass through this filter (the grid keeps its own copy).
    ColumnRef& setKeyFilter(const KeyFilter* filter);

private:
    Grid* grid_;
    int col_;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole + 1;     // the raw value sorting compares

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Columns
    // The grid's columns, declared once (rows go too). Names must be unique (a repeated name throws
    // std::invalid_argument); a column without a name is reached by header or index.
    void SetColumns(const std::vector<GridColumn>& columns);
    ColumnRef AddColumn(const GridColumn& column);
    ColumnRef Columns(int col) { return ColumnRef(this, col); }
    QString headerText(int col) const;   // the column's header, also where it is drawn across columns
    ColumnRef Columns(const QString& name) { return ColumnRef(this, ColumnOf(name)); }
    int ColumnCount() const;
    int ColumnIndex(const QString& headerOrName) const;   // -1 when none
    int ColumnOf(const QString& name) const;               // by name, else header; throws std::out_of_range when none
    void ClearColumns();                                   // rows go too

    // Rows
    int RowCount() const;
    int AddRow(int count = 1);                     // index of the first added row
    int AddRow(const QVariantList& values);        // a row with its values in column order
    void InsertRow(int row);
    void DeleteRow(int row);
    void ClearRows();                              // also ends an update a failed fill left open
    bool isEmpty() const { return RowCount() == 0; }
    // Many changes at once: the view hears of them once, at EndUpdate. Prefer a GridUpdate scope,
    // which ends the update however the fill ends; ClearRows() ends any update no live scope holds.
    void BeginUpdate();
    void EndUpdate();
    bool updating() const;

    // Cells
    CellRef Cells(int col, int row) { return CellRef(this, col, row); }
    CellRef Cell(int col, int row) { return CellRef(this, col, row); }
    CellRef Cells(const QString& column, int row) { return CellRef(this, ColumnOf(column), row); }
    QVariant value(int col, int row) const;
    void setValue(int col, int row, const QVariant& v);
    void setValue(int col, int row, QVariant&& v);
    QString text(int col, int row) const;
    QString text(const QString& column, int row) const { return text(ColumnOf(column), row); }

    // Sums and sorting
    // The exact sum of a column's numeric cells (text read with the regional rules), as its footer
    // shows it.
    gvb::Decimal SumDecimal(int col) const;
    gvb::Decimal SumDecimal(const QString& column) const { return SumDecimal(ColumnOf(column)); }
    [[deprecated("an amount is SumDecimal()")]] double Sum(int col) const;   // the same as a double
    QString SumText(int col) const;                // the sum under the column's mask
    void Sort(int col, Qt::SortOrder order = Qt::AscendingOrder);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    void setFooterVisible(bool on);                // shown automatically when a column has footerSum
    bool footerVisible() const;

    // Filtering: the view shows only the rows where one of the given columns (none given: any
    // column) shows the text, upper and lower case alike; an empty text shows every row. Each call
    // replaces the previous filter; rows added later are filtered as they arrive.
    void FilterRows(const QString& text, const QList<int>& columns = {});
    void FilterRowsByName(const QString& text, const QStringList& columns);
    void ClearFilter() { FilterRows(QString()); }
    QString filterText() const;
    int ShownRowCount() const;                     // rows the view shows (after the filter and hidden rows)
    // Rows hidden one by one, in the grid's row numbers (a row the filter leaves out counts as hidden).
    void setRowHidden(int row, bool hide);
    bool isRowHidden(int row) const;

    // Selection (whole rows by default)
    int SelectedRow() const;                       // -1 when none
    void setSelectedRow(int row);
    int SelectedColumn() const;
    void setRowSelect(bool wholeRows);

    // An edited cell arrives here before it is stored; return false to refuse it (the cell keeps its
    // value), or change the text. Without a check every edit is taken.
    using EditCheck = std::function<bool(int col, int row, QString& text)>;
    void setEditCheck(EditCheck check);

    GridModel* gridModel() const { return model_; }
    QAbstractItemModel* sourceModel() const;       // every row, in the grid's row numbers (model() is what the view shows)
    int viewRow(int row) const;                    // the view's row of a grid row, -1 when filtered out
    int gridRow(int viewRow) const;                // the grid row of a view row, -1 when none
    void flushPending();                           // rows added so far reach the view now
    // As wide as every shown column with the frame and the scroll bar, so a form laid out around the
    // grid opens showing all its columns (up to the screen's width, TForm::contentsSize).
    QSize sizeHint() const override;

Q_SIGNALS:
    void CellClick(int col, int row);
    void CellDblClick(int col, int row);
    void SelectCell(int col, int row);             // the current cell changed
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void CheckChanged(int col, int row, bool checked);   // the user ticked or cleared a box
    void EditAccept(int col, int row, const QString& text);   // an edit was stored

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class CellRef;
    friend class ColumnRef;
    friend class GridModel;
    friend class GridUpdate;
    void applyColumn(int col);
    void updateFooter();
    void layoutFooter();
    void sumsChanged();
    void checkCell(int col, int row) const;
    [[noreturn]] Q_DECL_COLD_FUNCTION void outOfRange(int col, int row) const;

    QModelIndex toGrid(const QModelIndex& viewIndex) const;

    GridModel* model_;
    GridProxy* proxy_;
    int scopes_ = 0;                               // live GridUpdate scopes
    class Footer;
    Footer* footer_;
    bool footerForced_ = false;
    bool footerOn_ = false;
    bool footerQueued_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    EditCheck editCheck_;
};

// Totals under a grid's columns: each label stands under its column, right-aligned under amounts,
// and follows it when the grid scrolls or a column is resized; a label whose column is hidden or
// scrolled out of sight is hidden. Lines stack downwards; a line's caption stands at the grid's
// left, before the first label of its line.
//
//   auto* under = new gvb::ui::ColumnTotals(Tabla, this);
//   under->caption(0, new QLabel("TOTALES:"));
//   under->place(0, "monto", xm);                 // xm keeps its name and text; only its place changes
//   outer->addWidget(Tabla, 1);
//   outer->addWidget(under);
class ColumnTotals : public QWidget {
public:
    explicit ColumnTotals(Grid* grid, QWidget* parent = nullptr);
    void place(int line, const QString& column, QLabel* label);
    void place(int line, int column, QLabel* label);
    void caption(int line, QLabel* label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void relayout();
    int lineHeight() const;
    struct Item {
        int line;
        int column;       // -1: the line's caption
        QLabel* label;
    };
    QPointer<Grid> grid_;
    std::vector<Item> items_;
    int lines_ = 0;
};

// Many changes at once, ended however the scope is left (an exception included): the view hears
// of the rows added and the cells changed once, when the last scope closes.
class GridUpdate {
public:
    explicit GridUpdate(Grid& grid);
    explicit GridUpdate(Grid* grid) : GridUpdate(*grid) {}
    ~GridUpdate();
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    Grid& grid_;
};

}  // namespace gvb::ui
