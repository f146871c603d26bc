// The typed-column grid: values by kind, shown texts, sums, sorting, selection, editing and events.
#include "platform/Grid.h"
#include "platform/KeyFilter.h"
#include "platform/base/QtDecimal.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Printers.h"

// The double overloads stay for numbers that are not amounts; these tests still check them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace gvb::ui;

namespace {

// The grid of a typical report: code, amount with the money mask, count, date, hidden id.
struct ReportGrid : ::testing::Test {
    Grid g;
    void SetUp() override {
        g.AddColumn({"Agencia"});
        g.AddColumn({"Monto", ColumnKind::Number, "###,###,##0.00"}).setFooterSum(true);
        g.AddColumn({"Tickets", ColumnKind::Integer});
        g.AddColumn({"Fecha", ColumnKind::Date});
        GridColumn id("elid", ColumnKind::Integer);
        id.visible = false;
        g.AddColumn(id);
    }
    void add(const QString& age, const QVariant& monto, const QVariant& tickets, const QVariant& fecha, int id) {
        int r = g.AddRow();
        g.Cells(0, r) = age;
        g.Cells(1, r) = monto;
        g.Cells(2, r) = tickets;
        g.Cells(3, r) = fecha;
        g.Cells("elid", r) = id;
    }
};

}  // namespace

TEST_F(ReportGrid, CellsKeepTypedValuesAndShowRegionalTexts) {
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    add("0001", 1234.5, 7, QDate(2024, 3, 5), 10);
    add("0002", "2,000.25", "3", "06/03/2024", 11);   // texts read with the regional rules
    add("0003", QVariant(), QVariant(), QVariant(), 12);

    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 0).AsString(), "1,234.50");
    EXPECT_EQ(g.Cells(1, 0).AsFloat(), 1234.5);
    EXPECT_EQ(g.Cells(1, 1).AsFloat(), 2000.25);
    EXPECT_EQ(g.Cells(2, 1).AsInteger(), 3);
    EXPECT_EQ(g.Cells(3, 0).AsString(), "05/03/2024");
    EXPECT_EQ(g.Cells(3, 1).AsDate(), QDate(2024, 3, 6));
    EXPECT_TRUE(g.Cells(1, 2).isEmpty());
    EXPECT_EQ(g.Cells(1, 2).AsString(), "");
    EXPECT_EQ(QString(g.Cells("elid", 1)), "11");
    EXPECT_TRUE(g.isColumnHidden(4));
    EXPECT_EQ(g.ColumnIndex("Fecha"), 3);
    EXPECT_EQ(g.ColumnIndex("nada"), -1);
    // What the view shows is the same text, right-aligned for numbers
    const QModelIndex i = g.model()->index(0, 1);
    EXPECT_EQ(i.data().toString(), "1,234.50");
    EXPECT_EQ(i.data(Grid::SortRole).toDouble(), 1234.5);
    EXPECT_TRUE(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // A text that is not a number stays visible as it came, and counts as zero
    g.Cells(1, 2) = "n/a";
    EXPECT_EQ(g.Cells(1, 2).AsString(), "n/a");
    EXPECT_EQ(g.Sum(1), 3234.75);
}

TEST_F(ReportGrid, DatesInTextColumnsShowAsTheConsoleShowsDates) {
    struct Case { QVariant value; const char* shown; };
    const Case cases[] = {
        {"2026-12-13", "13/12/2026"},                  // the server's date, read as text
        {"2026-12-13 09:05:00", "13/12/2026 09:05:00"},
        {QDate(2026, 12, 13), "13/12/2026"},
        {"2026-13-45", "2026-13-45"},                  // not a date: as it came
        {"0001-AB", "0001-AB"},
        {"2026-12-13x", "2026-12-13x"},
    };
    for (const Case& c : cases) {
        add(QString(), QVariant(), QVariant(), QVariant(), 1);
        const int r = g.RowCount() - 1;
        g.Cells(0, r) = c.value;
        EXPECT_EQ(g.Cells(0, r).AsString().toStdString(), c.shown) << c.value.toString().toStdString();
    }
}

TEST_F(ReportGrid, SumsFollowEveryChange) {
    for (int i = 0; i < 1000; ++i) add("x", 0.1, 1, QVariant(), i);
    EXPECT_EQ(g.SumText(1), "100.00");
    EXPECT_DOUBLE_EQ(g.Sum(1), 100.0);       // compensated: no drift over many cents
    EXPECT_EQ(g.SumText(2), "1000");
    g.Cells(1, 0) = 1000000;
    EXPECT_EQ(g.SumText(1), "1,000,099.90");
    g.DeleteRow(0);
    EXPECT_EQ(g.SumText(1), "99.90");
    g.ClearRows();
    EXPECT_EQ(g.SumText(1), "0.00");
    EXPECT_TRUE(g.footerVisible());
}

TEST_F(ReportGrid, SortsByValueNotByTextAndKeepsRowsTogether) {
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    add("b", 9.5, 2, QDate(2024, 1, 10), 1);
    add("a", 10, 1, QDate(2023, 12, 31), 2);
    add("C", 100, 3, QVariant(), 3);
    add("a", 1000, 4, QDate(2024, 1, 2), 4);
    g.setSelectedRow(1);   // id 2

    g.Sort(1, Qt::DescendingOrder);     // by amount, numerically
    QStringList ids;
    for (int r = 0; r < g.RowCount(); ++r) ids << g.Cells(4, r);
    EXPECT_EQ(ids.join(','), "4,3,2,1");
    EXPECT_EQ(g.Cells(4, g.SelectedRow()).AsInteger(), 2);   // the selection follows its row

    g.Sort(0);   // text, case-insensitive, stable for equal keys
    ids.clear();
    for (int r = 0; r < g.RowCount(); ++r) ids << g.Cells(4, r);
    EXPECT_EQ(ids.join(','), "4,2,1,3");

    g.Sort(3);   // dates; the empty one first
    ids.clear();
    for (int r = 0; r < g.RowCount(); ++r) ids << g.Cells(4, r);
    EXPECT_EQ(ids.join(','), "3,2,4,1");
    EXPECT_EQ(g.SortColumn(), 3);

    // A click on a header sorts by it, a second click reverses
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(g.Cells(2, 0).AsInteger(), 1);
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(g.Cells(2, 0).AsInteger(), 4);
}

TEST(GridKinds, CheckColourPictureAndPerCellStyle) {
    Grid g;
    g.AddColumn({"Marca", ColumnKind::CheckBox});
    g.AddColumn({"Slot", ColumnKind::Color});
    g.AddColumn({"Foto", ColumnKind::Picture});
    g.AddColumn({"Texto"});
    const int r = g.AddRow({true, QColor(Qt::red), QPixmap(4, 4), "hola"});
    g.AddRow({"0", QVariant(), QVariant(), "x"});
    EXPECT_TRUE(g.Cells(0, r).AsBoolean());
    EXPECT_FALSE(g.Cells(0, 1).AsBoolean());
    EXPECT_EQ(g.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(g.Cells(1, 0).AsString(), "");
    EXPECT_EQ(g.Cells(1, 0).color(), QColor(Qt::red));
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(g.model()->index(0, 2).data(Qt::DecorationRole).isNull());

    g.Cells(3, 1).setColor(QColor(0, 128, 0));
    g.Cells(3, 1).setFontColor(Qt::white);
    g.Cells(3, 1).setBold(true);
    const QModelIndex i = g.model()->index(1, 3);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.model()->index(0, 3).data(Qt::FontRole).isValid());
    g.Columns(3).setColor(Qt::cyan);
    EXPECT_EQ(g.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::cyan));
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 0));   // the cell's own wins

    // The user ticking a box
    QSignalSpy ticked(&g, &Grid::CheckChanged);
    EXPECT_TRUE(g.model()->setData(g.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(g.Cells(0, 1).AsBoolean());
    ASSERT_EQ(ticked.count(), 1);
    EXPECT_EQ(ticked[0][1].toInt(), 1);
}

TEST(GridEvents, ClicksKeysAndSelection) {
    Grid g;
    g.resize(400, 300);
    g.AddColumn({"A"});
    g.AddColumn({"B"});
    for (int i = 0; i < 5; ++i) g.AddRow({QString::number(i), "b"});
    g.show();
    EXPECT_EQ(g.SelectedRow(), -1);
    QSignalSpy dbl(&g, &Grid::CellDblClick), click(&g, &Grid::CellClick), keys(&g, &Grid::KeyDown);
    const QRect cell = g.visualRect(g.model()->index(2, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_GE(click.count(), 1);
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl[0][0].toInt(), 1);
    EXPECT_EQ(dbl[0][1].toInt(), 2);
    EXPECT_EQ(g.SelectedRow(), 2);
    QTest::keyClick(&g, Qt::Key_F4);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_F4));
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.SelectedRow(), 3);
    g.setSelectedRow(-1);
    EXPECT_EQ(g.SelectedRow(), -1);
    g.DeleteRow(99);   // out of range: nothing happens
    EXPECT_EQ(g.RowCount(), 5);
    // A cell that does not exist is an error, not an empty text
    EXPECT_THROW(g.Cells(0, g.SelectedRow()).AsString(), std::out_of_range);
    EXPECT_THROW(g.Cells(2, 0) = "x", std::out_of_range);
    EXPECT_THROW(g.Cells("nada", 0).AsString(), std::out_of_range);
}

TEST(GridEditing, MaxLengthKeyFilterListAndEditCheck) {
    Grid g;
    g.resize(500, 300);
    g.AddColumn({"Loteria"});
    g.AddColumn({"Nro"}).setEditable(true).setMaxLength(3);
    g.AddColumn({"Signo", ColumnKind::List}).setEditable(true).setItems({"ARI", "TAU"});
    KeyFilter digits(KeyFilter::withControl(KeyFilter::digits()), KeyFilter::Drop);
    g.Columns(1).setKeyFilter(&digits);
    g.AddRow({"LT1", "", ""});
    g.show();

    // Refuse numbers that are not three digits; the cell keeps its value
    g.setEditCheck([](int col, int, QString& t) { return col != 1 || t.size() == 3; });
    QSignalSpy accepted(&g, &Grid::EditAccept);
    auto* m = g.model();
    EXPECT_FALSE(m->setData(m->index(0, 1), "12", Qt::EditRole));
    EXPECT_EQ(g.Cells(1, 0).AsString(), "");
    EXPECT_TRUE(m->setData(m->index(0, 1), "12345", Qt::EditRole));   // cut to the column's length
    EXPECT_EQ(g.Cells(1, 0).AsString(), "123");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);

    // Typing into the cell editor goes through the column's key filter
    QCoreApplication::processEvents();   // the view hears of the changes above, as between two user actions
    g.setCurrentIndex(m->index(0, 1));
    g.edit(m->index(0, 1));
    auto* editor = g.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "4a5b6");
    EXPECT_EQ(editor->text(), "456");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits a finished edit from its event loop
    EXPECT_EQ(g.Cells(1, 0).AsString(), "456");

    // The list column edits with a drop-down of the column's items
    g.edit(m->index(0, 2));
    auto* box = g.viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    box->setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Cells(2, 0).AsString(), "TAU");
}

TEST(GridColumns, VisibilityHeadersAndColumnsAddedLater) {
    Grid g;
    g.AddColumn({"A"});
    g.AddRow({"a0"});
    g.AddColumn({"B", ColumnKind::Number, "#,##0"});
    g.Cells(1, 0) = 1234.4;
    EXPECT_EQ(g.Cells(1, 0).AsString(), "1,234");
    g.Columns(0).setVisible(false);
    EXPECT_TRUE(g.isColumnHidden(0));
    g.Columns(1).setHeader("Monto").setFormat("#,##0.00");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Monto");
    EXPECT_EQ(g.Cells(1, 0).AsString(), "1,234.40");
    g.ClearColumns();
    EXPECT_EQ(g.ColumnCount(), 0);
    EXPECT_EQ(g.RowCount(), 0);
}

TEST(GridBulk, BeginUpdateBatchesRowsForTheView) {
    Grid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.AddColumn({"N", ColumnKind::Integer});
    g.AddRow({1});
    QSignalSpy inserted(g.model(), &QAbstractItemModel::rowsInserted);
    g.BeginUpdate();
    for (int i = 0; i < 500; ++i) g.Cells(0, g.AddRow()) = i;
    g.Cells(0, 0) = 42;
    EXPECT_EQ(g.RowCount(), 501);
    EXPECT_EQ(g.model()->rowCount(), 1);   // the view hears of them at the end
    g.EndUpdate();
    EXPECT_EQ(g.model()->rowCount(), 501);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(g.Sum(0), 42 + 499 * 500 / 2);
}

// --- Columns declared by name, exact money, the update scope and the filter -------------------

namespace {

struct NamedGrid : ::testing::Test {
    Grid g;
    void SetUp() override {
        g.SetColumns({
            {"codigo", "Agencia", ColumnKind::Text, 70},
            {"nombre", "Nombre", ColumnKind::Text, 0},
            GridColumn("monto", "Monto", ColumnKind::Money, 110, "###,###,##0.00").withSum(),
            {"elid", "", ColumnKind::Integer, 0, {}, false},
        });
    }
    int add(const QString& codigo, const QString& nombre, const char* monto, int id) {
        const int r = g.AddRow();
        g.Cells("codigo", r) = codigo;
        g.Cells("nombre", r) = nombre;
        g.Cells("monto", r) = *gvb::Decimal::parse(monto);
        g.Cells("elid", r) = id;
        return r;
    }
    QStringList codes() {   // what the view shows, in its order
        QStringList l;
        auto* m = g.model();
        for (int r = 0; r < m->rowCount(); ++r) l << m->index(r, 0).data().toString();
        return l;
    }
};

}  // namespace

TEST_F(NamedGrid, ColumnsAreDeclaredOnceAndAddressedByName) {
    ASSERT_EQ(g.ColumnCount(), 4);
    EXPECT_EQ(g.ColumnOf("monto"), 2);
    EXPECT_EQ(g.ColumnOf("Nombre"), 1);   // a header finds its column too
    EXPECT_EQ(g.Columns("monto").header(), "Monto");
    EXPECT_EQ(g.Columns("monto").kind(), ColumnKind::Money);
    EXPECT_EQ(g.columnWidth(0), 70);
    EXPECT_TRUE(g.isColumnHidden(g.ColumnOf("elid")));
    EXPECT_TRUE(g.footerVisible());
    add("0001", "Uno", "1234.5", 7);
    EXPECT_EQ(g.text("monto", 0), "1,234.50");
    EXPECT_EQ(g.Cells("elid", 0).AsInteger(), 7);

    // A misspelled name is an error that names it, on reading and on writing.
    try {
        g.Cells("mnoto", 0) = 1;
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("mnoto"), std::string::npos) << e.what();
    }
    EXPECT_THROW(g.text("mnoto", 0), std::out_of_range);
    EXPECT_THROW(g.SumDecimal("mnoto"), std::out_of_range);
    // Declaring again replaces the columns and the rows; a repeated name is refused whole.
    EXPECT_THROW(g.SetColumns({{"a", "A", ColumnKind::Text, 0}, {"a", "B", ColumnKind::Text, 0}}), std::invalid_argument);
    EXPECT_EQ(g.ColumnCount(), 4);
    g.SetColumns({{"a", "A", ColumnKind::Text, 0}});
    EXPECT_EQ(g.ColumnCount(), 1);
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_FALSE(g.footerVisible());
}

TEST_F(NamedGrid, MoneyStaysExactFromTheCellToTheFooter) {
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    {
        GridUpdate update(g);
        for (int i = 0; i < 100000; ++i) add("x", "x", "0.10", i);
    }
    EXPECT_EQ(g.SumDecimal("monto"), gvb::Decimal::fromInt(10000));
    EXPECT_EQ(g.SumText(2), "10,000.00");
    EXPECT_TRUE(gvb::holdsDecimal(g.value(2, 0)));
    EXPECT_EQ(g.model()->index(0, 2).data().toString(), "0.10");
    // Every way into a money cell keeps the amount it reads as.
    const int r = add("y", "y", "0", 0);
    struct Case {
        QVariant in;
        const char* exact;
        const char* shown;
    };
    const Case cases[] = {
        {0.1, "0.1", "0.10"},                                 // a double: its decimal, not 0.1000000000000000055...
        {2.675, "2.675", "2.68"},                             // the mask rounds half away from zero
        {QStringLiteral("9,999,999,999.99"), "9999999999.99", "9,999,999,999.99"},
        {qint64(-3), "-3", "-3.00"},
        {gvb::toVariant(*gvb::Decimal::parse("-0.005")), "-0.005", "-0.01"},
    };
    for (const auto& c : cases) {
        g.Cells("monto", r) = c.in;
        EXPECT_EQ(g.Cells("monto", r).AsDecimal(), *gvb::Decimal::parse(c.exact)) << c.exact;
        EXPECT_EQ(g.text("monto", r), c.shown) << c.exact;
        EXPECT_TRUE(gvb::holdsDecimal(g.value(2, r))) << c.exact;
        EXPECT_EQ(g.SumDecimal("monto"), gvb::Decimal::fromInt(10000) + *gvb::Decimal::parse(c.exact));
    }
    g.Cells("monto", r) = "n/a";   // not a number: shown as it came, counts as nothing
    EXPECT_EQ(g.text("monto", r), "n/a");
    EXPECT_EQ(g.SumDecimal("monto"), gvb::Decimal::fromInt(10000));
    g.Cells("monto", r) = QString();
    EXPECT_TRUE(g.Cells("monto", r).isEmpty());
    // A number column's footer adds the decimals its cells read as, too.
    g.AddColumn({"Tasa", ColumnKind::Number, "0.00"}).setFooterSum(true);
    for (int i = 0; i < g.RowCount(); ++i) g.Cells("Tasa", i) = 0.1;
    EXPECT_EQ(g.SumDecimal("Tasa"), *gvb::Decimal::parse("10000.1"));
    EXPECT_EQ(g.SumText(4), "10000.10");
}

TEST_F(NamedGrid, MoneySortsByAmountAndOffersItsRawValue) {
    add("a", "a", "10.5", 1);
    add("b", "b", "-2", 2);
    add("c", "c", "9.99", 3);
    add("d", "d", "100", 4);
    const QModelIndex i = g.model()->index(0, 2);
    EXPECT_EQ(i.data(Grid::SortRole).value<gvb::Decimal>(), *gvb::Decimal::parse("10.5"));
    g.Cells("nombre", 1).setColor(Qt::red);   // a cell's own colour travels with its row
    g.Sort(2);
    EXPECT_EQ(codes(), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(g.Cells("nombre", 0).color(), QColor(Qt::red));
    EXPECT_FALSE(g.Cells("nombre", 1).color().isValid());
    g.InsertRow(0);   // and through rows inserted and deleted above it
    EXPECT_EQ(g.Cells("nombre", 1).color(), QColor(Qt::red));
    g.DeleteRow(0);
    EXPECT_EQ(g.Cells("codigo", 0).AsString(), "b");
    EXPECT_EQ(g.Cells("nombre", 0).color(), QColor(Qt::red));
    EXPECT_EQ(g.SumDecimal("monto"), *gvb::Decimal::parse("118.49"));
    g.Sort(2, Qt::DescendingOrder);
    EXPECT_EQ(codes(), (QStringList{"d", "a", "c", "b"}));
    EXPECT_EQ(g.Cells("codigo", 0).AsString(), "d");   // rows are numbered in the order shown
}

// A fill that throws halfway (a misspelled field, a conversion error) must not leave the view
// behind the rows: today's rows show once the scope is left, and the next fill shows its own.
TEST_F(NamedGrid, AFillThatThrowsStillReachesTheView) {
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.show();
    auto fill = [&](int rows, int throwAt) {
        GridUpdate update(g);
        g.ClearRows();
        for (int i = 0; i < rows; ++i) {
            if (i == throwAt) throw std::runtime_error("no existe el campo");
            add(QString::number(i), "n", "1", i);
        }
    };
    EXPECT_THROW(fill(10, 4), std::runtime_error);
    EXPECT_FALSE(g.updating());
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.model()->rowCount(), 4);
    fill(6, -1);
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_EQ(codes().last(), "5");

    // The older pair, left open by a throw: clearing the rows ends it.
    try {
        g.BeginUpdate();
        add("x", "x", "1", 0);
        throw std::runtime_error("conversion");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(g.updating());
    EXPECT_EQ(g.model()->rowCount(), 6) << "the view waits for the update's end";
    g.ClearRows();
    EXPECT_FALSE(g.updating());
    add("nuevo", "n", "1", 1);
    EXPECT_EQ(g.model()->rowCount(), 1);
    EXPECT_EQ(codes(), QStringList{"nuevo"});

    // Clearing inside a live scope keeps the scope's batch.
    {
        GridUpdate update(g);
        g.ClearRows();
        EXPECT_TRUE(g.updating());
        add("a", "a", "1", 1);
        add("b", "b", "1", 2);
        EXPECT_EQ(g.model()->rowCount(), 0);
        {
            GridUpdate nested(g);
            add("c", "c", "1", 3);
        }
        EXPECT_EQ(g.model()->rowCount(), 0) << "only the outer scope ends the update";
    }
    EXPECT_EQ(codes(), (QStringList{"a", "b", "c"}));
}

TEST_F(NamedGrid, FilterShowsMatchingRowsAndKeepsRowNumbers) {
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.resize(500, 300);
    g.show();
    add("R1", "NORTE", "1", 1);
    add("R11", "Norte Centro", "2", 2);
    add("R2", "SUR", "3", 3);
    add("S12", "Sur Doce", "4", 4);
    g.setColumnWidth(1, 150);   // as the user left it
    g.setRowHidden(1, true);    // R11, hidden one by one: stays hidden through the filter
    g.FilterRowsByName("norte", {"nombre"});
    EXPECT_EQ(codes(), (QStringList{"R1", "R11"}));
    EXPECT_TRUE(g.isRowHidden(1));
    EXPECT_EQ(g.ShownRowCount(), 1);
    g.setRowHidden(1, false);
    EXPECT_TRUE(g.isColumnHidden(3));          // what the user sees of the columns is kept
    EXPECT_EQ(g.columnWidth(0), 70);
    EXPECT_EQ(g.columnWidth(1), 150);
    EXPECT_EQ(g.ShownRowCount(), 2);
    EXPECT_EQ(g.RowCount(), 4);                    // the rows stay, the view shows fewer
    EXPECT_TRUE(g.isRowHidden(2));
    EXPECT_EQ(g.SumDecimal("monto"), gvb::Decimal::fromInt(10));
    // Each call replaces the last; several columns at once; rows added later are filtered too.
    g.FilterRows("1", {g.ColumnOf("codigo")});
    EXPECT_EQ(codes(), (QStringList{"R1", "R11", "S12"}));
    add("T1", "TRES", "5", 5);
    add("T2", "TRES", "6", 6);
    g.flushPending();
    EXPECT_EQ(codes(), (QStringList{"R1", "R11", "S12", "T1"}));
    g.FilterRows("sur", {0, 1});
    EXPECT_EQ(codes(), (QStringList{"R2", "S12"}));
    EXPECT_EQ(g.filterText(), "sur");

    // Clicks, the selection and sorting speak in the grid's row numbers.
    QSignalSpy dbl(&g, &Grid::CellDblClick);
    const QRect cell = g.visualRect(g.model()->index(1, 0));   // the second row shown: S12
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl[0][1].toInt(), 3);
    EXPECT_EQ(g.SelectedRow(), 3);
    EXPECT_EQ(g.Cells("codigo", g.SelectedRow()).AsString(), "S12");
    g.Sort(g.ColumnOf("monto"), Qt::DescendingOrder);
    EXPECT_EQ(codes(), (QStringList{"S12", "R2"}));
    EXPECT_EQ(g.Cells("codigo", g.SelectedRow()).AsString(), "S12");
    g.setSelectedRow(g.RowCount() - 1);   // R1 after the sort: filtered out, so nothing is selected
    EXPECT_EQ(g.SelectedRow(), -1);

    g.ClearFilter();
    EXPECT_EQ(g.ShownRowCount(), 6);
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_EQ(g.columnWidth(1), 150);
    g.setRowHidden(0, true);   // rows hidden one by one still work, in row numbers
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_EQ(g.ShownRowCount(), 5);
}

namespace {

// Every text and cell colour pair reads (contrast 4.5 or more): a light text on a light cell, as the
// dark look's text on the forms' yellow or light-green cells, is drawn black instead; a pair that
// already reads keeps its colours.
// A colour that does not read on its cell is drawn the same colour moved toward black or white until it
// reads: a grey stays a grey, a red stays a red (the import preview's marks on its dark fill).
TEST(GridColours, EveryTextReadsOnItsCell) {
    struct Case {
        QColor fill;
        QColor font;
        bool kept;
    };
    const Case cases[] = {
        {QColor(0xFF, 0xFF, 0x80), QColor(Qt::white), false},   // white on light yellow: a dark grey
        {QColor(0xC0, 0xDC, 0xC0), QColor(0xE0, 0xE0, 0xE0), false},
        {QColor(0x00, 0x00, 0x80), QColor(0x20, 0x20, 0x20), false},   // dark on navy: a light grey
        {QColor(0x00, 0x00, 0x80), QColor(Qt::yellow), true},          // reads: kept
        {QColor(Qt::red), QColor(Qt::white), false},                   // 4.0: not enough
        {QColor(0x1E, 0x1E, 0x1E), QColor(Qt::red), false},            // 4.1 on a dark fill: a lighter red
        {QColor(Qt::white), QColor(Qt::red), false},                   // 4.0 on white: a darker red
        {QColor(), QColor(Qt::blue), true},                            // on the grid's own base
    };
    Grid g;
    g.SetColumns({{"a", "A", ColumnKind::Text, 50}});
    for (const Case& c : cases) {
        const int r = g.AddRow();
        g.Cells("a", r) = "R01";
        if (c.fill.isValid()) g.Cells("a", r).setColor(c.fill);
        g.Cells("a", r).setFontColor(c.font);
        const QModelIndex i = g.model()->index(r, 0);
        const QColor drawn = i.data(Qt::ForegroundRole).value<QColor>();
        const std::string what = c.fill.name().toStdString() + " " + c.font.name().toStdString() + " drawn " +
                                 drawn.name().toStdString();
        const QColor cell = c.fill.isValid() ? c.fill : g.palette().color(QPalette::Base);
        EXPECT_GE(contrastRatio(drawn, cell), kReadableContrast) << what;
        if (c.kept) {
            EXPECT_EQ(drawn, c.font) << what;
        } else if (c.font.hsvHue() < 0) {
            EXPECT_TRUE(drawn.red() == drawn.green() && drawn.green() == drawn.blue()) << what;
        } else {
            EXPECT_NEAR(drawn.hsvHue(), c.font.hsvHue(), 3) << what;
            EXPECT_GT(drawn.hsvSaturation(), 0) << what;
        }
    }
    // A cell coloured by a form with no text colour of its own: the look's text colour, made readable.
    QPalette dark = g.palette();
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    g.setPalette(dark);
    const int r = g.AddRow();
    g.Cells("a", r).setColor(QColor(0xFF, 0xFF, 0xC0));
    const QColor look = g.model()->index(r, 0).data(Qt::ForegroundRole).value<QColor>();
    EXPECT_GE(contrastRatio(look, QColor(0xFF, 0xFF, 0xC0)), kReadableContrast);
    EXPECT_TRUE(look.red() == look.green() && look.green() == look.blue()) << look.name().toStdString();
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
}

}  // namespace

namespace {

// Totals under a grid: each stands under its column, right-aligned under an amount, and follows the
// column when it is resized, when the grid scrolls and when it is hidden; the caption stays before
// the first total.
TEST(ColumnTotals, EachTotalStandsUnderItsColumnAndFollowsIt) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* g = new Grid;
    g->SetColumns({{"nombre", "Nombre", ColumnKind::Text, 200},
                   {"monto", "Monto", ColumnKind::Money, 120},
                   {"saldo", "Saldo", ColumnKind::Money, 120}});
    auto* under = new ColumnTotals(g);
    auto* caption = new QLabel("Totales:");
    auto* monto = new QLabel("1,500.00");
    auto* saldo = new QLabel("20.00");
    under->caption(0, caption);
    under->place(0, "monto", monto);
    under->place(0, "saldo", saldo);
    lay->addWidget(g);
    lay->addWidget(under);
    w.resize(600, 300);
    w.show();
    QCoreApplication::processEvents();

    auto column = [&](const char* name) {
        const int c = g->ColumnOf(name);
        const int x = g->viewport()->mapTo(&w, QPoint(g->columnViewportPosition(c), 0)).x();
        return std::pair{x, x + g->columnWidth(c)};
    };
    auto under_ = [&](QLabel* l, const char* name) {
        const auto [from, to] = column(name);
        const int x = l->mapTo(&w, QPoint(0, 0)).x();
        return l->isVisible() && x >= from && x + l->width() <= to && x + l->width() >= to - 4;
    };
    EXPECT_TRUE(under_(monto, "monto"));
    EXPECT_TRUE(under_(saldo, "saldo"));
    EXPECT_TRUE(monto->alignment() & Qt::AlignRight);
    EXPECT_LE(caption->mapTo(&w, QPoint(caption->width(), 0)).x(), monto->mapTo(&w, QPoint(0, 0)).x());

    g->setColumnWidth(0, 260);   // a column resized
    QCoreApplication::processEvents();
    EXPECT_TRUE(under_(monto, "monto"));
    EXPECT_TRUE(under_(saldo, "saldo"));

    w.resize(300, 300);          // the grid scrolls to its last column
    QCoreApplication::processEvents();
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(under_(saldo, "saldo"));
    g->horizontalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(saldo->isVisible());   // its column is out of sight

    w.resize(600, 300);
    g->Columns("monto").setVisible(false);   // a hidden column takes its total with it
    QCoreApplication::processEvents();
    EXPECT_FALSE(monto->isVisible());
    EXPECT_TRUE(under_(saldo, "saldo"));
}

}  // namespace

namespace {

// What the grid paints under the console's dark look, for the cell colours the forms use (a payment's
// Id on light peach, red amounts on red cells, yellow and light-green rows, the charges' green): the
// text's own pixels contrast with the cell by 4.5 or more, whatever text colour the form asked for.
TEST(GridColours, WhatIsPaintedReadsOnEveryCellColourTheFormsUse) {
    struct Pair { QColor fill, font; };
    const Pair pairs[] = {
        {QColor(240, 202, 166), QColor(Qt::white)}, {QColor(240, 202, 166), QColor()},
        {QColor(255, 0, 0), QColor(255, 0, 0)},     {QColor(255, 0, 0), QColor()},
        {QColor(255, 255, 0), QColor()},            {QColor(192, 220, 192), QColor()},
        {QColor(0, 128, 0), QColor()},              {QColor(0, 128, 0), QColor(0, 128, 0)},
        {QColor(Qt::white), QColor()},              {QColor(255, 0, 0), QColor(0, 128, 0)},
    };
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    Grid g;
    g.setStyle(fusion.get());
    QPalette dark = g.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    g.setPalette(dark);
    QFont big = g.font();
    big.setPixelSize(22);
    big.setBold(true);
    g.setFont(big);
    g.verticalHeader()->setDefaultSectionSize(34);
    g.SetColumns({{"id", "Id", ColumnKind::Text, 160}});
    for (const Pair& p : pairs) {
        const int r = g.AddRow();
        g.Cells("id", r) = "8888";
        g.Cells("id", r).setColor(p.fill);
        if (p.font.isValid()) g.Cells("id", r).setFontColor(p.font);
    }
    g.resize(220, 34 * (std::size(pairs) + 2));
    g.show();
    QCoreApplication::processEvents();
    g.clearSelection();
    g.setCurrentIndex({});
    const QImage shot = g.viewport()->grab().toImage();
    for (int r = 0; r < static_cast<int>(std::size(pairs)); ++r) {
        const QRect cell = g.visualRect(g.model()->index(r, 0)).adjusted(4, 4, -4, -4);
        double best = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                best = std::max(best, contrastRatio(QColor(shot.pixel(x, y)), pairs[r].fill));
        EXPECT_GE(best, kReadableContrast) << pairs[r].fill.name().toStdString() << " / "
                                           << (pairs[r].font.isValid() ? pairs[r].font.name().toStdString() : "look");
    }
}

}  // namespace
