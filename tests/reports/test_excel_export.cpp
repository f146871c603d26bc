// The Excel export: what lands in the workbook (read back with our reader and, for styles, from
// the package's XML), the file name and place, and the messages the forms show.
#include "reports/ExcelExport.h"

#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookXml.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace gvb;
using gvb::test::cellStyle;
using gvb::test::workbookPart;
using xl::ExportOptions;
using xl::TableData;
using xlsx::CellKind;

namespace {

// A save dialog that also keeps the place it was offered.
struct SaveRecorder : ui::DialogRecorder {
    QString offered;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override {
        offered = dir;
        return ui::DialogRecorder::saveFile(title, dir, filter);
    }
};

class ExcelExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        xl::setOpenHook([this](const QString& p) { opened_ << p; });
    }
    void TearDown() override {
        xl::setOpenHook({});
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    ExportOptions options(const QString& title = QStringLiteral("Reporte ")) const {
        ExportOptions o;
        o.title = title;
        o.businessDate = QDate(2024, 3, 5);
        o.askPlace = false;
        return o;
    }
    // The files of the working folder, hidden ones included.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
    QStringList opened_;
};

}  // namespace

TEST_F(ExcelExport, RoundTripKeepsTextsNumbersDatesAndLeadingZeros) {
    TableData t({"Codigo", "Agencia", "Venta", "Fecha", "Otro"});
    t.addRow({"007", "0012 Centro", "2,500.75 ", "05/03/2024", "007"});
    t.addRow({"0100", "Sur", "-12", "31/12/2023 14:05:09", "abc"});
    t.addRow({"", "x", "1234567890123456789", "", " 15 "});
    t.addRow({"1,000", "=SUMA(A1)", "7,50", "31/02/2024", "14:30"});
    auto o = options();
    o.textRanges = {"A2:B"};
    o.clean = xl::cleanCambio4;
    ui::DialogRecorder rec;
    ASSERT_TRUE(xl::ExportToExcel(t, o));
    const QString file = path("Reporte 05-03-2024.xlsx");

    const auto d = xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    struct Case { const char* ref; std::uint32_t row, col; CellKind kind; std::string shown; };
    const Case cases[] = {
        {"A1", 1, 1, CellKind::Text, "Codigo"},
        {"E1", 1, 5, CellKind::Text, "Otro"},
        {"A2", 2, 1, CellKind::Text, "007"},                 // text range: leading zeros kept
        {"B2", 2, 2, CellKind::Text, "0012 Centro"},
        {"C2", 2, 3, CellKind::Number, "2500.75"},           // cleaned, then a number
        {"D2", 2, 4, CellKind::Date, "05/03/2024"},
        {"E2", 2, 5, CellKind::Number, "7"},                 // outside the text range a code is a number
        {"A3", 3, 1, CellKind::Text, "0100"},
        {"C3", 3, 3, CellKind::Number, "-12"},
        {"D3", 3, 4, CellKind::Date, "31/12/2023 14:05:09"},
        {"E3", 3, 5, CellKind::Text, "abc"},
        {"C4", 4, 3, CellKind::Text, "1234567890123456789"}, // too many digits for a number
        {"E4", 4, 5, CellKind::Number, "15"},
        {"A5", 5, 1, CellKind::Text, "1000"},                // cleaned, but text in the text range
        {"B5", 5, 2, CellKind::Text, "=SUMA(A1)"},           // never a formula
        {"C5", 5, 3, CellKind::Number, "750"},               // the comma is a thousands separator to the cleaner
        {"D5", 5, 4, CellKind::Text, "31/02/2024"},          // not a date
        {"E5", 5, 5, CellKind::Date, "14:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        const auto* cell = d.cell(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, c.kind);
        EXPECT_EQ(cell->display(), c.shown);
    }
    EXPECT_EQ(d.cell(4, 1), nullptr);
    EXPECT_EQ(d.used.lastRow, 5u);

    EXPECT_EQ(cellStyle(file, "A2").numberFormat, "@");
    EXPECT_EQ(cellStyle(file, "A4").numberFormat, "@") << "an empty cell of a text range keeps the format";
    EXPECT_EQ(cellStyle(file, "C2").numberFormat, "General");
    EXPECT_EQ(cellStyle(file, "D2").numberFormat, "dd/mm/yyyy");
    EXPECT_EQ(cellStyle(file, "D3").numberFormat, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(cellStyle(file, "A1").numberFormat, "General") << "the header row is not in the text range";
}

TEST_F(ExcelExport, FileNamesFromTitlePiecesAndBusinessDate) {
    struct Case { const char* title; const char* before; const char* after; QDate date; const char* name; };
    const Case cases[] = {
        {"Reporte de Vtas Global ", "", "", QDate(2024, 3, 5), "Reporte de Vtas Global 05-03-2024.xlsx"},
        {"Gastos Varios", "", "", QDate(2026, 12, 11), "Gastos Varios11-12-2026.xlsx"},
        {"Lista ", "LT_10 ", " Todo", QDate(2024, 3, 5), "Lista LT_10 05-03-2024 Todo.xlsx"},
        {"Porcentaje de Agencias ", "../0001\\x-", "", QDate(2024, 3, 5), "Porcentaje de Agencias .._0001_x-05-03-2024.xlsx"},
    };
    for (const auto& c : cases) {
        ExportOptions o;
        o.title = c.title;
        o.beforeDate = c.before;
        o.afterDate = c.after;
        o.businessDate = c.date;
        EXPECT_EQ(xl::exportFileName(o), c.name);
    }
}

TEST_F(ExcelExport, SavesWhereTheUserChooses) {
    TableData t({"A"});
    t.addRow({"1"});
    auto o = options("Cargos Varios Agencias ");
    o.askPlace = true;
    const QString proposed = path("Cargos Varios Agencias 05-03-2024.xlsx");
    {
        SaveRecorder rec;
        rec.fileAnswers.push_back(proposed);
        ASSERT_TRUE(xl::ExportToExcel(t, o));
        // The dialog opens in the user's documents, not in the console's working folder.
        EXPECT_EQ(rec.offered, QDir(xl::documentsFolder()).filePath("Cargos Varios Agencias 05-03-2024.xlsx"));
        EXPECT_NE(QFileInfo(rec.offered).absolutePath(), QDir::currentPath());
        ASSERT_EQ(rec.events.size(), 2u);
        EXPECT_EQ(rec.events[0].kind, ui::DialogEvent::SaveFile);
        EXPECT_EQ(rec.last(), "El archivo : " + proposed + " fue grabado correctamente...");
        EXPECT_EQ(opened_, QStringList{proposed});
    }
    {
        // Another place; the extension is added when the user leaves it out.
        QDir(dir_.path()).mkdir("otra");
        ui::DialogRecorder rec;
        rec.fileAnswers.push_back(path("otra/mi libro"));
        ASSERT_TRUE(xl::ExportToExcel(t, o));
        EXPECT_TRUE(QFile::exists(path("otra/mi libro.xlsx")));
        EXPECT_EQ(rec.last(), "El archivo : " + path("otra/mi libro.xlsx") + " fue grabado correctamente...");
    }
    {
        // Cancelled: nothing written, nothing said.
        opened_.clear();
        QFile::remove(proposed);
        ui::DialogRecorder rec;
        EXPECT_FALSE(xl::ExportToExcel(t, o));
        EXPECT_EQ(rec.events.size(), 1u);
        EXPECT_FALSE(QFile::exists(proposed));
        EXPECT_TRUE(opened_.isEmpty());
    }
}

TEST_F(ExcelExport, EmptyTableAndUnwritableFolderMessages) {
    auto o = options();
    o.askPlace = true;
    {
        TableData empty({"A", "B"});
        ui::DialogRecorder rec;
        EXPECT_FALSE(xl::ExportToExcel(empty, o));
        EXPECT_EQ(rec.texts(), QStringList{"No hay informacion para exportar..."}) << "no save dialog either";
    }
    {
        // A folder that cannot exist: its parent is a file.
        QFile blocker(path("archivo"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TableData t({"A"});
        t.addRow({"1"});
        ui::DialogRecorder rec;
        const QString target = path("archivo/sub/Reporte.xlsx");
        rec.fileAnswers.push_back(target);
        EXPECT_FALSE(xl::ExportToExcel(t, o));
        EXPECT_EQ(rec.last(), "ERROR !!!! El archivo : " + target + " NO fue grabado..");
        EXPECT_TRUE(opened_.isEmpty());
    }
    {
        // The forms' own wordings.
        TableData t({"A"});
        t.addRow({"1"});
        auto tree = options("Arbol de Receptores ");
        tree.savedMessage = "Archivo grabado: %1";
        tree.failedMessage = "ERROR: No se pudo grabar el archivo: %2";
        ui::DialogRecorder rec;
        ASSERT_TRUE(xl::ExportToExcel(t, tree));
        EXPECT_EQ(rec.last(), "Archivo grabado: " + path("Arbol de Receptores 05-03-2024.xlsx"));
    }
}

TEST_F(ExcelExport, OverwritesTheSameDaysFileAndLeavesNoTemporaryFiles) {
    TableData first({"A"});
    first.addRow({"primero"});
    TableData second({"A"});
    second.addRow({"segundo"});
    ui::DialogRecorder rec;
    ASSERT_TRUE(xl::ExportToExcel(first, options()));
    ASSERT_TRUE(xl::ExportToExcel(second, options()));
    EXPECT_EQ(files(), QStringList{"Reporte 05-03-2024.xlsx"});
    const auto d = xlsx::Workbook::open(QFile::encodeName(path("Reporte 05-03-2024.xlsx")).toStdString()).read(0);
    EXPECT_EQ(d.cell(2, 1)->text, "segundo");

    // A failed save leaves the previous file as it was.
    const QByteArray before = [&] {
        QFile f(path("Reporte 05-03-2024.xlsx"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TableData tooWide(QStringList(16385, "x"));
    tooWide.addRow(QStringList(16385, "1"));
    EXPECT_FALSE(xl::ExportToExcel(tooWide, options()));
    QFile f(path("Reporte 05-03-2024.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(files(), QStringList{"Reporte 05-03-2024.xlsx"});
}

TEST_F(ExcelExport, ColumnBoundsOverridesAndPictureColumns) {
    TableData t({"", "Codigo", "Monto", "Nota", "Foto", "Status"});
    t.setColumnKind(4, xl::ColumnKind::Picture);
    t.addRow({"hidden", "0001", "1,250.50", "a,b ", "img", "X"});
    ui::DialogRecorder rec;

    // Headers of every column, cells of columns 1 .. count - 2; empty captions get no header.
    auto o = options();
    o.cellFirst = 1;
    o.cellLast = -2;
    o.skipEmptyHeaders = true;
    o.clean = xl::cleanCambio4;
    o.columnClean[3] = {};   // written as it stands
    ASSERT_TRUE(xl::ExportToExcel(t, o));
    const auto d = xlsx::Workbook::open(QFile::encodeName(path("Reporte 05-03-2024.xlsx")).toStdString()).read(0);
    EXPECT_EQ(d.cell(1, 1), nullptr) << "empty caption";
    EXPECT_EQ(d.cell(1, 6)->text, "Status");
    EXPECT_EQ(d.cell(2, 1), nullptr) << "column 0 left out";
    EXPECT_EQ(d.cell(2, 2)->number, 1) << "no text range: the code is a number";
    EXPECT_EQ(d.cell(2, 3)->number, 1250.5);
    EXPECT_EQ(d.cell(2, 4)->text, "a,b ");
    EXPECT_EQ(d.cell(2, 5), nullptr) << "pictures are not exported";
    EXPECT_EQ(d.cell(2, 6), nullptr) << "the last header stands over an empty column";
}

TEST_F(ExcelExport, ColoursAndNumberFormatsReachTheStyles) {
    // The hours-control layout: two text columns, then slot columns that carry only a colour.
    TableData t({"Receptor", "Cod_Age", "0", "8", "a", "m"});
    t.addRow({"0001", "0002", "", "", "", ""});
    t.setColours(0, 2, {std::nullopt, 0xFF0000});
    t.setColours(0, 3, {std::nullopt, 0x008000});
    t.setColours(0, 4, {std::nullopt, 0x000080});
    t.setColours(0, 5, {std::nullopt, 0x123456});
    auto o = options("Reporte de Horarios General ");
    o.textRanges = {"A2:B"};
    o.fillOnlyColumns = {2, 3, 4, 5};
    o.fillMap = xl::slotFillColour;
    o.headerBold = true;
    o.headerFill = xl::rgbFromExcelColour(13434828);
    ui::DialogRecorder rec;
    ASSERT_TRUE(xl::ExportToExcel(t, o));
    const QString file = path("Reporte de Horarios General 05-03-2024.xlsx");
    EXPECT_EQ(cellStyle(file, "C2").fill, "FFFF0000");
    EXPECT_EQ(cellStyle(file, "D2").fill, "FF00FF00");
    EXPECT_EQ(cellStyle(file, "E2").fill, "FF0000FF");
    EXPECT_FALSE(cellStyle(file, "F2").present) << "a colour outside the table gives no fill";
    EXPECT_EQ(cellStyle(file, "A2").numberFormat, "@");
    EXPECT_TRUE(cellStyle(file, "A1").bold);
    EXPECT_EQ(cellStyle(file, "A1").fill, "FFCCFFCC");

    // Extra number format after the text range; font colours of ordinary cells on request.
    TableData m({"Codigo", "Nombre", "Venta", "Estado"});
    m.addRow({"01", "Uno", "10", "ACTIVO"});
    m.addRow({"02", "Dos", "3.456", "INACTIVO"});
    m.setColours(1, 3, {xl::rgbFromExcelColour(204), std::nullopt});
    m.setColours(0, 3, {xl::rgbFromExcelColour(30464), std::nullopt});
    auto o2 = options("Analisis ");
    o2.textRanges = {"A2:B"};
    o2.numberFormats = {{"C2:L", "0.00"}, {"A3", "0.00"}};
    o2.cellColours = true;
    ASSERT_TRUE(xl::ExportToExcel(m, o2));
    const QString file2 = path("Analisis 05-03-2024.xlsx");
    EXPECT_EQ(cellStyle(file2, "C2").numberFormat, "0.00");
    EXPECT_EQ(cellStyle(file2, "C3").numberFormat, "0.00");
    EXPECT_EQ(cellStyle(file2, "A2").numberFormat, "@");
    EXPECT_EQ(cellStyle(file2, "A3").numberFormat, "0.00") << "the later format wins";
    EXPECT_EQ(cellStyle(file2, "D3").font, "FFCC0000");
    EXPECT_EQ(cellStyle(file2, "D2").font, "FF007700");
    const auto d = xlsx::Workbook::open(QFile::encodeName(file2).toStdString()).read(0);
    EXPECT_EQ(d.cell(3, 3)->number, 3.456);
    EXPECT_EQ(d.cell(3, 1)->kind, CellKind::Number) << "no longer text once the number format replaced it";
}

TEST_F(ExcelExport, LargeTablesAreWrittenRowByRowAndReadBack) {
    TableData t({"Codigo", "Nombre", "Monto", "Fecha"});
    const int rows = 6000;   // beyond the constant-memory threshold
    t.reserve(rows);
    for (int r = 0; r < rows; ++r)
        t.addRow({QString("%1").arg(r, 5, 10, QChar('0')), QString("Agencia %1").arg(r),
                  QString::number(r * 1.25, 'f', 2), "05/03/2024"});
    auto o = options();
    o.textRanges = {"A2:A"};
    ui::DialogRecorder rec;
    ASSERT_TRUE(xl::ExportToExcel(t, o));
    const QString file = path("Reporte 05-03-2024.xlsx");
    EXPECT_TRUE(workbookPart(file, "xl/sharedStrings.xml").empty()) << "constant memory keeps texts in the cells";
    int seen = 0;
    xlsx::Workbook::open(QFile::encodeName(file).toStdString()).forEachRow(0, [&](const xlsx::Row& row) {
        if (row.index == 1) return true;
        const int r = static_cast<int>(row.index) - 2;
        EXPECT_EQ(row.cells.size(), 4u);
        EXPECT_EQ(row.cells[0].text, QString("%1").arg(r, 5, 10, QChar('0')).toStdString());
        EXPECT_EQ(row.cells[2].number, r * 1.25);
        ++seen;
        return !HasFailure();
    });
    EXPECT_EQ(seen, rows);
}

TEST_F(ExcelExport, ExportsARealGrid) {
    // The grid as a form fills it: a code kept as text, a money column shown with its mask, a date,
    // a check box, a hidden column, slot colours and a picture; one row hidden by a search filter.
    ui::Grid grid;
    grid.AddColumn({"Cod_Age"});
    grid.AddColumn({"Monto", ui::ColumnKind::Number, "###,###,##0.00"});
    grid.AddColumn({"Fecha", ui::ColumnKind::Date});
    grid.AddColumn({"Activa", ui::ColumnKind::CheckBox});
    grid.AddColumn({"elid", ui::ColumnKind::Integer}).setVisible(false);
    grid.AddColumn({"08", ui::ColumnKind::Color});
    grid.AddColumn({"Foto", ui::ColumnKind::Picture});
    grid.AddColumn({"Nota"});
    grid.AddRow({"0007", 1234.5, QDate(2024, 3, 5), true, 41, QColor(0, 0x80, 0), QVariant(), "uno "});
    grid.AddRow({"0100", -2.25, QDate(2023, 12, 31), false, 42, QColor(0xFF, 0, 0), QVariant(), "dos"});
    grid.Cells(7, 1).setFontColor(QColor(0xCC, 0, 0));
    grid.setRowHidden(1, true);

    auto o = options("Reporte de Horarios General ");
    o.textRanges = {"A2:A"};
    o.clean = xl::cleanCambio4;
    o.fillMap = xl::slotFillColour;
    o.cellColours = true;
    ui::DialogRecorder rec;
    ASSERT_TRUE(xl::ExportToExcel(grid, o));
    const QString file = path("Reporte de Horarios General 05-03-2024.xlsx");
    const auto d = xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);

    EXPECT_EQ(d.cell(1, 1)->text, "Cod_Age");
    EXPECT_EQ(d.cell(1, 5)->text, "elid");
    EXPECT_EQ(d.cell(2, 1)->text, "0007");
    EXPECT_EQ(d.cell(2, 2)->number, 1234.5) << "the shown 1,234.50 cleaned by cambio4";
    EXPECT_EQ(d.cell(2, 3)->display(), "05/03/2024");
    EXPECT_EQ(d.cell(2, 4)->text, "True");
    EXPECT_EQ(d.cell(2, 5)->number, 41) << "hidden columns are exported";
    EXPECT_EQ(d.cell(2, 6), nullptr) << "a colour column carries no value";
    EXPECT_EQ(d.cell(2, 7), nullptr);
    EXPECT_EQ(d.cell(2, 8)->text, "uno") << "trailing blank cut";
    EXPECT_EQ(d.cell(3, 1)->text, "0100") << "hidden rows are exported";
    EXPECT_EQ(d.cell(3, 2)->number, -2.25);
    EXPECT_EQ(cellStyle(file, "F2").fill, "FF00FF00");
    EXPECT_EQ(cellStyle(file, "F3").fill, "FFFF0000");
    EXPECT_EQ(cellStyle(file, "H3").font, "FFCC0000");
    EXPECT_EQ(cellStyle(file, "A2").numberFormat, "@");
}
