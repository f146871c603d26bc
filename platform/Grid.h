#pragma once
// The typed-column grid of the console's forms.
//
//   Tabla->AddColumn({"Agencia"});
//   Tabla->AddColumn({"Monto", ColumnKind::Number, "###,###,##0.00"}).setFooterSum(true);
//   Tabla->AddColumn({"elid", ColumnKind::Integer}).setVisible(false);
//   int r = Tabla->AddRow();
//   Tabla->Cells(0, r) = "0001";
//   Tabla->Cells(1, r) = 1234.5;              // shown as "1,234.50"
//   QString shown = Tabla->Cells(1, r);       // "1,234.50"; .AsFloat() gives 1234.5
//   Tabla->Cells(0, r).setColor(Qt::red);
//   double total = Tabla->Sum(1);
//
// Cells are addressed (column, row) with rows in the order shown: sorting reorders the rows
// themselves. Reading or writing a cell that does not exist (a row of -1 when nothing is selected,
// say) throws std::out_of_range, which a guarded handler shows in the error box. A cell holds a value of its column's kind; text put into a number, integer or date
// column is read with the regional rules ("1,234.50", "05/03/2024"). Rows added while the grid is
// shown reach the view in one batch when control returns to the event loop, so filling 100,000
// rows one by one costs little more than filling the storage.
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

namespace gvb::ui {

class KeyFilter;
class Grid;
class GridModel;

enum class ColumnKind {
    Text,       // any text
    Memo,       // text of several lines
    Number,     // a double, shown with the column's mask (empty mask: general form)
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
    bool bold = false;
    QString name;                 // a name to find the column by, when the header is empty or repeated

    GridColumn() = default;
    GridColumn(QString h, ColumnKind k = ColumnKind::Text, QString fmt = {})
        : header(std::move(h)), kind(k), format(std::move(fmt)) {}
};

// One cell of a grid, as Cells(col, row) gives it: reads as its shown text, takes any value.
class CellRef {
public:
    CellRef(Grid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
    CellRef& operator=(const QVariant& v);
    CellRef& operator=(const QString& v) { return *this = QVariant(v); }
    CellRef& operator=(const char* v) { return *this = QVariant(QString::fromUtf8(v)); }
    template <typename T>
        requires std::is_arithmetic_v<T>
    CellRef& operator=(T v) {
        if constexpr (std::is_same_v<T, bool>) return *this = QVariant(v);
        else if constexpr (std::is_floating_point_v<T>) return *this = QVariant(static_cast<double>(v));
        else return *this = QVariant(static_cast<qint64>(v));
    }
    CellRef& operator=(const CellRef& other) { return *this = other.value(); }

    operator QString() const { return AsString(); }
    bool operator==(const QString& s) const { return AsString() == s; }

    QString AsString() const;     // the text shown
    QVariant value() const;       // the raw value (invalid when empty)
    double AsFloat() const;       // numbers as they are; text read with the regional rules; 0 when not a number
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
    ColumnRef AddColumn(const GridColumn& column);
    ColumnRef Columns(int col) { return ColumnRef(this, col); }
    int ColumnCount() const;
    int ColumnIndex(const QString& headerOrName) const;   // -1 when none
    void ClearColumns();                                   // rows go too

    // Rows
    int RowCount() const;
    int AddRow(int count = 1);                     // index of the first added row
    int AddRow(const QVariantList& values);        // a row with its values in column order
    void InsertRow(int row);
    void DeleteRow(int row);
    void ClearRows();
    bool isEmpty() const { return RowCount() == 0; }
    // Many changes at once: the view hears of them once, at EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // Cells
    CellRef Cells(int col, int row) { return CellRef(this, col, row); }
    CellRef Cell(int col, int row) { return CellRef(this, col, row); }
    CellRef Cells(const QString& column, int row) { return CellRef(this, ColumnIndex(column), row); }
    QVariant value(int col, int row) const;
    void setValue(int col, int row, const QVariant& v);
    QString text(int col, int row) const;

    // Sums and sorting
    double Sum(int col) const;                     // numeric cells (text read with the regional rules)
    QString SumText(int col) const;                // the sum under the column's mask
    void Sort(int col, Qt::SortOrder order = Qt::AscendingOrder);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    void setFooterVisible(bool on);                // shown automatically when a column has footerSum
    bool footerVisible() const;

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
    void flushPending();                           // rows added so far reach the view now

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
    void applyColumn(int col);
    void updateFooter();
    void layoutFooter();
    void sumsChanged();
    void checkCell(int col, int row) const;

    GridModel* model_;
    class Footer;
    Footer* footer_;
    bool footerForced_ = false;
    bool footerOn_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    EditCheck editCheck_;
};

}  // namespace gvb::ui
