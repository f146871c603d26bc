#pragma once
// The preview of an other system's day: which lines of its workbook (or delimited text) are kept,
// which fields they carry into the grid, how many lines were ignored and the totals of the sent
// columns. Qt-free (the fuzz target builds it from its sources): texts are UTF-8.
//
//   auto layout = gvb::othersys::preview::layoutOf(row);          // the system's import layout
//   if (!layout.problem.empty()) ...                                // no usable layout: refused
//   auto read = gvb::othersys::preview::readPreview(path, *layout.layout);  // readSheet, then build
//   if (!read.problem.empty()) ...                                  // the file's message
//   Preview& p = *read.preview;
//   if (!p.problem.empty()) ...                                     // a column beyond the used range
//   markCodes(p, *layout.layout, codes);                            // the system's codes in reach
//   for (i : p.rows) if (!p.marks[i].empty()) ...                   // a line that is not sent
//
// The sheet is the used range as a spreadsheet program reports it: row r, column c (both from 1)
// is the sheet's cell at (first used row + r - 1, first used column + c - 1). For each row from the
// layout's first data row to the last: the key is the key column's cell trimmed of blanks and
// control characters; an empty key, or one that holds a filter word (case-sensitive; an empty word
// matches nothing), ignores the line; otherwise a gross cell that is exactly "0" once trimmed keeps
// the line only when the layout keeps zero amounts, and any other gross cell (an empty one too)
// keeps it. A kept line's non-empty trimmed cells, in sheet order, fill grid columns 1 to 12.
//
// Nothing is sent that the staff did not see: a kept line is marked when its alternate code is
// empty, unknown to the system, outside the console's tree or the bank's own, or closed for the day by
// a bank above the console's, or when a column it sends does not
// read as an amount by the one amount rule (the text that would be sent: its first comma a point).
// An amount the file holds as text is read that way ("12,5" is 12.5) only where that is its one
// reading: a text the one amount rule reads otherwise ("1,500" is 1,500 by the rule, 1.5 sent), or
// one whose point would group thousands where a comma is the decimal mark ("1.500"), marks the line,
// naming the cell. Numbers the file holds as numbers are read as they are stored.
// The server refuses each of these the same way; a marked line counts in no total and is left out of
// the process. A line the closing would set aside because its posting would leave its code no room for
// its fixed charges and loans is marked too, by the server's verdict (markLine, kNoRoomMark: see
// ImportSender::markNoRoom). A cell holding NUL, text that is not UTF-8, or a character the server's
// single-line text rule refuses (a control, a zero-width or other invisible character, the byte-order
// mark, a line separator) refuses the whole file, naming its sheet row and column and the character.
#include "platform/base/NumberMask.h"
#include "platform/base/XlsxReader.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gvb::othersys::preview {

constexpr int kGridColumns = 13;    // "0" .. "10", "Accion", "M"
constexpr int kFieldColumns = 12;   // a kept line fills columns 1 .. 12

struct Layout {
    int firstRow = 1;               // PrimeraFilaDatos (linea_ini)
    int keyColumn = 0;              // xcol
    int grossColumn = 0;            // NroColBru
    bool zeroAmounts = false;       // MontosCero
    std::vector<std::string> filters;   // filtros
    int codeColumn = 1;             // xPos_cod_2: the grid column sent as the alternate code
    std::array<int, 11> sent{};     // xc: element i (2..10) >= 1 sends grid column i
};

// The columns of a system's row of cargos_concepto the layout is made of, as texts (an absent
// column as empty; cargo_data NULL as empty).
struct LayoutRow {
    std::string lineaIni;
    std::string cargoData;
    std::array<std::string, 11> c;  // c1 .. c10 at 1 .. 10
};

struct LayoutResult {
    std::optional<Layout> layout;
    std::string problem;            // why there is no usable layout (a message for the user)
};
LayoutResult layoutOf(const LayoutRow& row);

// The used range's cells that hold a text, by used-range row and column, in sheet order: their texts
// one after the other in one block, a line's cells by column.
class Sheet {
public:
    std::uint32_t rows = 0, columns = 0;
    std::uint32_t firstRow = 1, firstColumn = 1;   // the used range's first sheet row and column

    // A cell after the ones added before (rows ascending, a row's columns ascending); `written` when
    // the file holds it as text (a text cell of a workbook, a field of delimited text that is not a
    // plain number), not as a number.
    [[gnu::always_inline]] void add(std::uint32_t row, std::uint32_t column, std::string_view text, bool written = false) {
        if (lines_.empty() || lines_.back().row != row) startLine(row);
        addToLine(column, text, written);
    }
    // The same in two steps: a line (after the last), then its cells.
    [[gnu::always_inline]] void startLine(std::uint32_t row) {
        lines_.push_back({row, static_cast<std::uint32_t>(cells_.size())});
    }
    [[gnu::always_inline]] void addToLine(std::uint32_t column, std::string_view text, bool written = false) {
        text_.append(text);
        cells_.push_back({column, written, static_cast<std::uint32_t>(text_.size())});
    }
    // Room for this many cells and bytes of text.
    void reserve(std::size_t lines, std::size_t cells, std::size_t textBytes) {
        lines_.reserve(lines);
        cells_.reserve(cells);
        text_.reserve(textBytes);
    }
    // Keeps the cells within rows first .. last and columns left .. right of the positions they were
    // added at, numbered from there (first and left become 1).
    void keepWithin(std::uint32_t first, std::uint32_t last, std::uint32_t left, std::uint32_t right);
    // The cell's text, or nullopt when it holds none.
    std::optional<std::string_view> cell(std::uint32_t row, std::uint32_t column) const;

    // The lines that hold a cell, in order; a line's cells are [firstCell, the next line's).
    // (row, firstCell); (column, written: held as text in the file, not as a number, end: where its
    // text ends in the block, beginning where the one before ends): as the workbook reader gathers them.
    using Line = xlsx::ShownCells::Line;
    using Cell = xlsx::ShownCells::Cell;
    // The cells a workbook reader gathered, taken whole (the sheet's own are dropped).
    void take(xlsx::ShownCells&& shown) {
        lines_ = std::move(shown.lines);
        cells_ = std::move(shown.cells);
        text_ = std::move(shown.text);
        amounts_ = std::move(shown.amounts);
    }
    const std::vector<Line>& lines() const { return lines_; }
    std::size_t lineEnd(std::size_t line) const {
        return line + 1 < lines_.size() ? lines_[line + 1].firstCell : cells_.size();
    }
    const Cell& cellAt(std::size_t i) const { return cells_[i]; }
    std::string_view textAt(std::size_t i) const {
        const std::uint32_t from = i == 0 ? 0 : cells_[i - 1].end;
        return std::string_view(text_.data() + from, cells_[i].end - from);
    }
    // The exact value, in millionths, of a number cell the workbook reader read with its text
    // (xlsx::ShownCells::amounts); kNoAmount when none was read (the text is then read again).
    static constexpr std::int64_t kNoAmount = xlsx::ShownCells::kNoAmount;
    std::int64_t amountAt(std::size_t i) const { return amounts_.size() == cells_.size() ? amounts_[i] : kNoAmount; }
    const std::int64_t* amounts() const { return amounts_.size() == cells_.size() ? amounts_.data() : nullptr; }
    std::size_t cellCount() const { return cells_.size(); }
    std::string_view block() const { return text_; }   // every cell's text, one after the other
    // The block itself, taken out: the sheet is left without its texts.
    std::string takeBlock() { return std::move(text_); }

private:
    std::vector<Line> lines_;
    std::vector<Cell> cells_;
    std::string text_;
    std::vector<std::int64_t> amounts_;   // beside cells_, or empty
};

struct SheetResult {
    std::optional<Sheet> sheet;
    std::string problem;            // the message to show; empty when read
};
// The file's messages, in order: no file (a folder is none); a file that cannot be read; a kind we
// do not read (only .xlsx, .csv, .txt and .prn); a reader failure with its checklist; fewer used
// rows than the first data row, or no used column.
SheetResult readSheet(const std::string& path, int firstRow);
// The same, from a workbook or delimited text held in memory (`extension` as ".xlsx", ".csv"...).
SheetResult readSheetBytes(std::string bytes, const std::string& extension, int firstRow);

// The grid's rows, held compactly: the sheet's block of text (or a copy of it), and where each
// row's fields lie in it.
class Grid {
public:
    class Row {
    public:
        // Field 0 .. 12 ("" for a field the line does not fill).
        std::string_view operator[](int column) const { return grid_->field(row_, column); }

    private:
        friend class Grid;
        Row(const Grid* grid, std::size_t row) : grid_(grid), row_(row) {}
        const Grid* grid_;
        std::size_t row_;
    };
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row operator[](std::size_t row) const { return Row(this, row); }
    std::string_view field(std::size_t row, int column) const {
        if (column < 1 || column > kFieldColumns) return {};
        const std::uint32_t* b = &rows_[row].at[2 * static_cast<std::size_t>(column - 1)];
        return std::string_view(text_.data() + b[0], b[1] - b[0]);
    }

    // Room for this many rows.
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    // The text the rows' fields are taken from.
    void setText(std::string text) { text_ = std::move(text); }
    // A new row whose fields the caller sets, every one: field c (1 .. 12) is text
    // [at[2c - 2], at[2c - 1]), empty when both are equal.
    std::uint32_t* addRow() { return rows_.emplace_back().at.data(); }
    // The other grid's rows after these (its text is the same as this one's).
    void append(const Grid& other) { rows_.insert(rows_.end(), other.rows_.begin(), other.rows_.end()); }

private:
    struct Bounds {
        Bounds() {}   // left unset: each row is written whole once, not cleared first
        std::array<std::uint32_t, 2 * kFieldColumns> at;
    };
    std::string text_;
    std::vector<Bounds> rows_;
};

struct Preview {
    Grid rows;
    std::vector<std::uint32_t> lines;           // each row's sheet row
    std::vector<std::string> marks;             // why a row is not sent; empty when it is
    int ignored = 0;                            // xno
    std::array<Decimal, 11> totals{};           // of grid columns 2 .. 10, over the rows that are sent
    std::string problem;                        // a layout column beyond the used range
    // The rows of the day the closing would take away (no line of the file sends their code) and keeps
    // as they were because their removal would leave a code without room: each named by its code and
    // the cod_2 it bears ("A11 (X-A11)": after a rename that cod_2 may name another code), and the
    // closing's words.
    std::vector<std::pair<std::string, std::string>> kept;
    int marked() const;
    // "Fila 9 (X-ZZ): Codigo alterno desconocido: X-ZZ", one per marked row.
    std::vector<std::string> markedLines(const Layout& layout) const;
    // "Fila del dia de A1 (X-A1): SIN MARGEN: ...", one per kept row.
    std::vector<std::string> keptLines() const;
};
Preview build(const Layout& layout, const Sheet& sheet);
// The same, the grid taking the sheet's block of text instead of a copy of it (the sheet is left
// without its texts).
Preview build(const Layout& layout, Sheet&& sheet);

// A file's preview by the layout, or why there is none: readSheet's messages, in its order.
struct PreviewResult {
    std::optional<Preview> preview;
    std::string problem;
};
// readSheet, then build: a workbook's lines are built as they are read, beside the reading.
PreviewResult readPreview(const std::string& path, const Layout& layout);

// What the server knows of an alternate code of the system, for the console's bank and the day.
struct CodeInfo {
    bool inReach = false;   // its agency or sub-bank lies strictly below the bank (never the bank's own)
    std::string closedBy;   // a bank above that closed the code's line of the day, or empty
    bool own = false;       // the code is the bank's own (out of reach: a bank imports no line of its own)
    bool guarded = false;   // it, or a sub-bank above it its line rolls up to, has an active fixed charge or a loan
    CodeInfo() = default;
    CodeInfo(bool reach, std::string by = {}, bool ownCode = false, bool guardedCode = false)   // NOLINT: a code's reach
        : inReach(reach), closedBy(std::move(by)), own(ownCode), guarded(guardedCode) {}
};
// The system's alternate codes: cod_2 -> what the server knows of it.
using Codes = std::map<std::string, CodeInfo>;
// Marks the rows the server would refuse by their code, in its words: a code the system does not know,
// one the console may not import (outside its tree, or the bank's own), and one a bank above closed
// for the day; and totals the rows left unmarked again.
void markCodes(Preview& p, const Layout& layout, const Codes& codes);
// The start of the mark of a line the closing would set aside because its posting would leave its code
// no room for its fixed charges and loans (the server's verdict, asked once the codes are marked).
inline constexpr std::string_view kNoRoomMark = "SIN MARGEN";
// Marks a row for `why` (a verdict of the server), taking it out of the totals if it was not marked.
void markLine(Preview& p, std::size_t row, const std::string& why);

// Trimmed of blanks and control characters at both ends.
std::string trimmed(std::string_view text);
// A cell's text as it is sent: its first comma turned into a point.
std::string sentText(std::string_view cell);
// The number a cell counts in a total: what its text spells by the providers' reading of the amount
// rule; none when it spells none (an unsent column's unreadable text counts nothing; a sent one marks
// its line, which leaves the totals).
std::optional<Decimal> amountOf(std::string_view cell);
// Why a sent cell is no amount ("C4: \"1.234.50\" no es un número válido ..."), or empty: an empty
// cell is 0. `written`: the file holds the cell as text, which may read two ways (see above).
std::string amountFault(int column, std::string_view cell, bool written = false);
// 1 when the text is not valid UTF-8 or holds what the server's rule for a single-line text refuses:
// NUL or any other control character (also one a workbook wrote as "&#1;" or "&#x1b;"), an invisible
// format character (zero-width, direction overrides, the byte-order mark) or a line or paragraph
// separator.
bool badText(std::string_view text);
// What badText finds first, named for the user ("NUL", "texto que no es UTF-8", "un caracter de ancho
// cero (U+200B)", "la marca de orden de bytes (BOM, U+FEFF)"...), or empty when the text is clean.
std::string badTextName(std::string_view text);

}  // namespace gvb::othersys::preview
