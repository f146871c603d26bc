// libFuzzer target for a sheet inflated ahead and read where it lies in the ring: the input's first
// byte shifts the sheet, the rest is a fragment of sheet XML repeated row after row ('#' becomes the
// row's number) into a deflated sheet of 256 kB or more. Read in turn and ahead, streamed and
// gathered, every answer must agree (the same rows, or the same error in the same words), and what
// is gathered must be what each cell displays; a difference aborts.
// fuzz-sources: platform/base/XlsxReader.cpp platform/base/Inflater.cpp platform/base/Crew.cpp platform/base/InflaterZlib.cpp platform/base/DelimitedReader.cpp platform/base/NumberMask.cpp
// fuzz-libs: -lzip -lz -lpugixml
#include "platform/base/XlsxReader.h"
#include "platform/base/XlsxReaderTesting.h"
#include "tests/fuzz/FuzzBook.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gvb::xlsx;

std::string failure(const Error& e) { return "error " + std::to_string(e.code()) + ": " + e.what(); }

std::string usedText(const UsedRange& u) {
    return " used " + std::to_string(u.firstRow) + "," + std::to_string(u.firstColumn) + "-" + std::to_string(u.lastRow) +
           "," + std::to_string(u.lastColumn);
}

std::string shownText(const ShownCells& s) {
    std::string out;
    std::size_t line = 0;
    std::uint32_t from = 0;
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        while (line < s.lines.size() && s.lines[line].firstCell == i)
            out += "\nR" + std::to_string(s.lines[line++].row) + ":";
        out += std::to_string(s.cells[i].column) + (s.cells[i].written ? "w=" : "=") +
               s.text.substr(from, s.cells[i].end - from) + "|";
        from = s.cells[i].end;
    }
    return out;
}

// Every row's cells as streamed, or the error.
std::string streamed(const Workbook& wb) {
    std::string out;
    try {
        const UsedRange u = wb.forEachRow(0, [&](const Row& r) {
            out += "\nR" + std::to_string(r.index) + ":";
            for (const Cell& c : r.cells)
                out += std::to_string(c.column) + "/" + std::to_string(int(c.kind)) + "/" + c.text + "|";
            return true;
        });
        return out + usedText(u);
    } catch (const Error& e) {
        return failure(e);
    }
}

// What each cell displays, as the gathering must keep it, or the error.
std::string displayed(const Workbook& wb) {
    try {
        UsedRange u;
        const ShownCells want = displayedCells(wb, 0, u);
        return shownText(want) + usedText(u);
    } catch (const Error& e) {
        return failure(e);
    }
}

std::string gathered(const Workbook& wb) {
    ShownCells s;
    try {
        const UsedRange u = wb.gatherShown(0, s);
        return shownText(s) + usedText(u);
    } catch (const Error& e) {
        return failure(e);
    }
}

void mustAgree(const char* what, const std::string& a, const std::string& b) {
    if (a == b) return;
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    std::fprintf(stderr, "%s differ at %zu:\n  %s\n  %s\n", what, at, a.substr(from, 200).c_str(),
                 b.substr(from, 200).c_str());
    std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 20000) return 0;
    const std::string fragment(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool inRows = fragment.rfind("<row", 0) != 0;   // a fragment that is not whole rows goes inside one
    std::string sheet =
        R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    sheet += std::string(data[0] * 131u % 32768u, ' ');   // the pieces' boundaries fall elsewhere in each row
    for (int r = 1; sheet.size() < (260u << 10) && r < 200000; ++r) {
        const std::string at = std::to_string(r);
        if (inRows) sheet += "<row r=\"" + at + "\">";
        for (const char c : fragment) {
            if (c == '#')
                sheet += at;
            else
                sheet += c;
        }
        if (inRows) sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    if (sheet.size() < (256u << 10)) return 0;
    const std::string bytes = gvb::fuzz::bookWithSheet(sheet, true);
    for (const gvb::inflate::Backend backend : gvb::inflate::available()) {
        try {
            const Workbook inTurn = InflaterChoice::fromMemory(bytes, backend, {}, false);
            const Workbook ahead = InflaterChoice::fromMemory(bytes, backend, {}, true);
            const std::string rows = streamed(inTurn);
            mustAgree("streamed ahead and in turn", streamed(ahead), rows);
            const std::string shown = gathered(inTurn);
            mustAgree("gathered ahead and in turn", gathered(ahead), shown);
            mustAgree("gathered and displayed", shown, displayed(inTurn));
        } catch (const Error&) {
            // the workbook itself did not open: the same for every way of reading
        }
    }
    return 0;
}
