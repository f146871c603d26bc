#pragma once
// For tests and benchmarks only: a workbook opened with a chosen inflater back end, to read the same
// bytes through every back end the build holds, and with its sheets inflated on the reading thread
// itself (readAhead false) or, as the console reads them, on a thread of their own. The console opens
// workbooks through Workbook::open and Workbook::fromMemory, which take the build's preferred back end.
#include "platform/base/Inflater.h"
#include "platform/base/XlsxReader.h"

namespace gvb::xlsx {

struct InflaterChoice {
    static Workbook fromMemory(std::string bytes, gvb::inflate::Backend inflater, const Limits& limits = {},
                               bool readAhead = true);
};

// What gatherShown must keep of a sheet: each cell's display() as the rows forEachRow hands over give
// it, in ShownCells' form (no amounts); the sheet's used range in `used`.
ShownCells displayedCells(const Workbook& wb, int sheet, UsedRange& used);

}   // namespace gvb::xlsx
