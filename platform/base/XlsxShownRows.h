#pragma once
// Inside the console only, not part of the workbook reader's face (XlsxReader.h): a sheet's rows
// handed one by one, as they are read, to a caller that builds its own lines from what each cell
// shows (the import preview), with no block of every cell written first and read back.
//
// The cells are those Workbook::gatherShown gathers, with the same reading and the same checks of the
// XML (a malformed sheet still throws Error): each cell that shows something, its text as
// Cell::display gives it; a row without such a cell is not handed on.
#include "platform/base/XlsxReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gvb::xlsx::shown {

struct Cell {
    std::uint32_t column;    // 1-based sheet column
    bool written;            // a Text cell (held as text in the file, not as a number)
    // What it shows, valid during the call only. A row's texts lie one after the other in one block:
    // each begins where the one before ends.
    std::string_view text;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // The size of the sheet's XML once inflated, before the first row: room to reserve.
    virtual void begin(std::uint64_t sheetBytes) { (void)sheetBytes; }
    // A row (1-based sheet row) and its cells in column order. `used`: the used range of the rows read
    // so far, this one included: its first row is final (rows ascend), its columns and last row may
    // still grow. False stops the stream at this row.
    virtual bool row(std::uint32_t index, const Cell* cells, std::size_t count, const UsedRange& used) = 0;
};

// Streams the sheet into the sink; the used range of what was read (of the whole sheet when the sink
// did not stop it). Throws Error as Workbook::gatherShown does.
UsedRange stream(const Workbook& book, int sheet, RowSink& sink);

}   // namespace gvb::xlsx::shown
