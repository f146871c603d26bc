// libFuzzer target for the whole preview of an other system's day: any bytes, read as a workbook
// and as delimited text, then previewed by a few layouts, and taken as a layout's options document,
// must end in grid rows or a message, never in a crash, a hang or unbounded memory.
// fuzz-sources: othersys/ImportPreview.cpp platform/base/Amount.cpp platform/base/XlsxReader.cpp platform/base/Inflater.cpp platform/base/Crew.cpp platform/base/InflaterZlib.cpp platform/base/DelimitedReader.cpp platform/base/NumberMask.cpp
// fuzz-libs: -lzip -lz -lpugixml
// fuzz-seeds: tests/fuzz/corpus/fuzz_xlsx
// fuzz-build-seeds: tests/othersys_workbooks
#include "othersys/ImportPreview.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pv = gvb::othersys::preview;

namespace {

pv::Layout layout(int first, int key, int gross, bool zero, std::vector<std::string> filters) {
    pv::Layout l;
    l.firstRow = first;
    l.keyColumn = key;
    l.grossColumn = gross;
    l.zeroAmounts = zero;
    l.filters = std::move(filters);
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const pv::Layout layouts[] = {layout(1, 1, 2, false, {"Total"}), layout(2, 2, 1, true, {"", "a"}),
                                  layout(3, 3, 3, false, {})};
    for (const char* ext : {".xlsx", ".csv", ".txt"}) {
        const pv::SheetResult s = pv::readSheetBytes(bytes, ext, 1);
        if (!s.sheet) continue;
        for (const pv::Layout& l : layouts) {
            const pv::Preview p = pv::build(l, *s.sheet);
            for (std::size_t row = 0; row < p.rows.size(); ++row)
                for (int column = 0; column < pv::kGridColumns; ++column) (void)pv::amountOf(p.rows[row][column]);
        }
    }
    pv::LayoutRow row;
    row.lineaIni = bytes.substr(0, 4);
    row.cargoData = bytes;
    for (int i = 1; i <= 10; ++i) row.c[i] = bytes.substr(0, static_cast<std::size_t>(i));
    (void)pv::layoutOf(row);
    return 0;
}
