#pragma once
// The preview of an other system's day: which lines of its workbook (or delimited text) are kept,
// which fields they carry into the grid, how many lines were ignored and the totals of the sent
// columns. Qt-free (the fuzz target builds it from its sources): texts are UTF-8.
//
//   auto layout = gvb::othersys::preview::layoutOf(row);          // the system's import layout
//   if (!layout.problem.empty()) ...                                // no usable layout: refused
//   auto sheet = gvb::othersys::preview::readSheet(path, firstRow);  // the file's used range
//   if (!sheet.problem.empty()) ...                                 // the file's message
//   auto p = gvb::othersys::preview::build(*layout.layout, *sheet.sheet);
//   if (!p.problem.empty()) ...                                     // a column beyond the used range
//
// The sheet is the used range as a spreadsheet program reports it: row r, column c (both from 1)
// is the sheet's cell at (first used row + r - 1, first used column + c - 1). For each row from the
// layout's first data row to the last: the key is the key column's cell trimmed of blanks and
// control characters; an empty key, or one that holds a filter word (case-sensitive; an empty word
// matches nothing), ignores the line; otherwise a gross cell that is exactly "0" once trimmed keeps
// the line only when the layout keeps zero amounts, and any other gross cell (an empty one too)
// keeps it. A kept line's non-empty trimmed cells, in sheet order, fill grid columns 1 to 12.
#include "platform/base/NumberMask.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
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

// The used range's cells that hold a text, by used-range row and column.
struct Sheet {
    std::uint32_t rows = 0, columns = 0;
    std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::string>>> lines;   // row -> (column, text)
    const std::string* cell(std::uint32_t row, std::uint32_t column) const;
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

using GridRow = std::array<std::string, kGridColumns>;

struct Preview {
    std::vector<GridRow> rows;
    int ignored = 0;                            // xno
    std::array<Decimal, 11> totals{};           // of grid columns 2 .. 10
    std::string problem;                        // a layout column beyond the used range
};
Preview build(const Layout& layout, const Sheet& sheet);

// Trimmed of blanks and control characters at both ends.
std::string trimmed(const std::string& text);
// A cell's text as it is sent: its first comma turned into a point.
std::string sentText(const std::string& cell);
// The number a cell counts in a total: what its sent text spells, 0 when it spells none.
Decimal amountOf(const std::string& cell);

}  // namespace gvb::othersys::preview
