#pragma once
// The console's one export of a table (a report grid, or rows a form builds itself) to an Excel
// workbook (.xlsx). Every exporting form calls ExportToExcel with its own options: the file title
// and name pieces around the business date, the ranges kept as text, extra number formats, which
// columns get a header and which get their cells, how cell texts are cleaned, colour-only columns,
// header style and the messages. The file is written with libxlsxwriter; large tables are written
// row by row in constant memory.
//
// Cells are written the way the spreadsheet takes a typed-in text: inside a text range as text
// (codes keep their leading zeros), elsewhere a text that reads as a number (thousands commas
// allowed, "." decimal point) becomes a number and dd/mm/yyyy [hh:mm[:ss]] or hh:mm[:ss] a date or
// time; anything else stays text. Numbers of more than fifteen significant digits stay text, so a
// long serial is never rounded.
//
//   gvb::xl::ExportOptions o;
//   o.title = "Reporte de Vtas Global ";
//   o.businessDate = frmData->SDate();
//   o.textRanges = {"A2:B"};
//   o.cellLast = -2;                       // every column but the last
//   o.clean = gvb::xl::cleanCambio4;
//   gvb::xl::ExportToExcel(*Tabla, o);     // messages, save dialog, progress, opening: all here
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace gvb::ui {
class Grid;
}

namespace gvb::xl {

using Rgb = quint32;   // 0xRRGGBB

// A colour number of the spreadsheet's automation (red in the lowest byte: 255 is red, 65280
// green, 16711680 blue) as RGB.
constexpr Rgb rgbFromExcelColour(quint32 bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The quarter-hour slot colours of the hours-control grids as the workbook shows them: grid red
// stays red, grid green (00 80 00) becomes bright green, navy becomes blue; other colours give none.
std::optional<Rgb> slotFillColour(Rgb gridColour);

// Picture columns write nothing; a Colour column writes only the fill colour of each cell.
enum class ColumnKind { Text, Number, Date, Check, Colour, Picture };

struct CellColours {
    std::optional<Rgb> font;
    std::optional<Rgb> fill;
};

// What the export reads. Grid columns and rows are 0-based.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString headerText(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual ColumnKind columnKind(int) const { return ColumnKind::Text; }
    virtual CellColours cellColours(int, int) const { return {}; }
    // The total a column shows under its rows (empty: none).
    virtual QString footerText(int) const { return {}; }
};

// Rows of texts held in memory, for exports of data that is not in a grid.
class TableData : public ExportSource {
public:
    TableData() = default;
    explicit TableData(QStringList headers) : headers_(std::move(headers)) {}
    void setHeaders(QStringList headers) { headers_ = std::move(headers); }
    void addRow(QStringList cells) { rows_.push_back(std::move(cells)); }
    void setColumnKind(int column, ColumnKind kind) { kinds_[column] = kind; }
    void setColours(int row, int column, CellColours colours) { colours_[{row, column}] = colours; }
    void reserve(int rows) { rows_.reserve(static_cast<std::size_t>(rows)); }

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnCount() const override { return static_cast<int>(headers_.size()); }
    QString headerText(int column) const override { return headers_.value(column); }
    QString cellText(int row, int column) const override { return rows_[static_cast<std::size_t>(row)].value(column); }
    ColumnKind columnKind(int column) const override;
    CellColours cellColours(int row, int column) const override;

private:
    QStringList headers_;
    std::vector<QStringList> rows_;
    QMap<int, ColumnKind> kinds_;
    std::map<std::pair<int, int>, CellColours> colours_;
};

// A grid of the user-interface kit as an export source: its header captions, each cell's shown
// text and the fill and font colour the cell shows (its own, or its column's). Hidden columns and
// rows are exported like the others. The grid must outlive the source.
class GridSource : public ExportSource {
public:
    explicit GridSource(const ui::Grid& grid) : grid_(grid) {}
    int rowCount() const override;
    int columnCount() const override;
    QString headerText(int column) const override;
    QString cellText(int row, int column) const override;
    ColumnKind columnKind(int column) const override;
    CellColours cellColours(int row, int column) const override;
    QString footerText(int column) const override;   // the footer's sum, for columns that show one

private:
    const ui::Grid& grid_;
};

using Cleaner = std::function<QString(const QString&)>;

// The data module's cleanings, for ExportOptions::clean and columnClean: cambio4 (trailing blanks
// and thousands separators removed) and cambiocoma (commas removed).
QString cleanCambio4(const QString& text);
QString cleanCambioComa(const QString& text);

struct NumberFormatRange {
    QString range;    // "C2:L" (closed with the last data row) or a full range "C2:L40"
    QString format;   // "0.00"
};

struct ExportOptions {
    // File name: title + beforeDate + business date as dd-mm-yyyy + afterDate + ".xlsx". The
    // pieces are used as given (a title without a trailing blank runs into the date).
    QString title;
    QString beforeDate{};
    QString afterDate{};
    QDate businessDate;

    // Ranges set to the text format before any value is written; a range without a closing row
    // ("A2:B") is closed with the last data row (grid rows + 1).
    QStringList textRanges{};
    std::vector<NumberFormatRange> numberFormats{};   // applied after the text ranges

    // Grid columns that get a header (row 1) and that get their cells; a negative bound counts
    // from the end (-1 is the last column, -2 the one before). Grid column k goes to sheet column k + 1.
    int headerFirst = 0, headerLast = -1;
    int cellFirst = 0, cellLast = -1;
    bool skipEmptyHeaders = false;   // no header cell for a column whose caption is empty

    Cleaner clean{};                    // every non-empty cell; empty: written as it stands
    QMap<int, Cleaner> columnClean{};   // per grid column, instead of clean (an empty Cleaner: as it stands)

    // Columns written only as the fill colour of each cell (mapped through fillMap), without text.
    QSet<int> fillOnlyColumns{};
    std::function<std::optional<Rgb>(Rgb)> fillMap{};   // empty: the cell's own colour
    bool cellColours = false;         // also write the font and fill colours of the other cells

    bool headerBold = false;
    std::optional<Rgb> headerFill{};

    // A row under the cells with each column's total as the grid's footer shows it (the exact sum
    // of a money column), written like the cells above it.
    bool totalsRow = false;

    QString progressText = QStringLiteral("Exportando a Excel....Espere un Momento....");

    // Messages; %1 is the full path of the file, %2 its name.
    QString emptyMessage = QStringLiteral("No hay informacion para exportar...");
    QString savedMessage = QStringLiteral("El archivo : %1 fue grabado correctamente...");
    QString failedMessage = QStringLiteral("ERROR !!!! El archivo : %1 NO fue grabado..");
    QString notInstalledText = QStringLiteral(" No esta instalado Excel : ");

    bool askPlace = true;        // offer the save dialog, starting at the working directory
    bool openAfterwards = true;  // hand the saved file to the desktop
};

// The file name the options give, ".xlsx" included; path separators and control characters in
// the pieces become "_".
QString exportFileName(const ExportOptions& options);

// A workbook that cannot be created at all (the stand-in for a missing spreadsheet program).
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WriteResult {
    bool saved = false;
    QString error;      // why the file was not saved
};

// Writes the table to `path` (replacing a file of that name only once the new one is complete).
// progress(row) is called now and then while the cells are written. Throws WorkbookError when no
// workbook can be made; a failure to write or save is returned.
WriteResult writeWorkbook(const ExportSource& source, const ExportOptions& options, const QString& path,
                          const std::function<void(int row)>& progress = {});

// The export as the forms run it: the empty-table message, the file name, the save dialog, a
// progress window on long tables, the saved or failed message, then the desktop opens the file.
// Returns true when the file was saved.
// The folder the save dialog opens in: the user's documents (else home), never the working folder.
QString documentsFolder();
bool ExportToExcel(const ExportSource& source, const ExportOptions& options);
bool ExportToExcel(const ui::Grid& grid, const ExportOptions& options);

// Where a saved workbook goes afterwards. The default hands it to the desktop (and does nothing on
// the offscreen platform); tests install their own. An empty hook restores the default.
using OpenHook = std::function<void(const QString& path)>;
void setOpenHook(OpenHook hook);

}  // namespace gvb::xl
