#pragma once
// For tests and benchmarks only: a workbook opened with a chosen inflater back end, to read the same
// bytes through every back end the build holds. The console opens workbooks through Workbook::open
// and Workbook::fromMemory, which take the build's preferred one.
#include "platform/base/Inflater.h"
#include "platform/base/XlsxReader.h"

namespace gvb::xlsx {

struct InflaterChoice {
    static Workbook fromMemory(std::string bytes, gvb::inflate::Backend inflater, const Limits& limits = {});
};

}   // namespace gvb::xlsx
