// libFuzzer target for the workbook reader and the delimited text reader: any bytes must end in
// cells or in a gvb::xlsx::Error, never in a crash, a hang or unbounded memory.
// fuzz-sources: platform/base/XlsxReader.cpp platform/base/Inflater.cpp platform/base/Crew.cpp platform/base/InflaterZlib.cpp platform/base/DelimitedReader.cpp platform/base/NumberMask.cpp
// fuzz-libs: -lzip -lz -lpugixml
//
// Input that starts with '<' is taken as the XML of the first sheet and packed, uncompressed,
// into a small workbook with shared strings and styles, so the mutations reach the sheet parser
// instead of dying in the archive's checksums; any other input is read as a whole file.
#include "platform/base/XlsxReader.h"
#include "platform/base/XlsxReaderTesting.h"
#include "tests/fuzz/FuzzBook.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gvb::xlsx::Limits limits;
    limits.maxSheetBytes = 64u << 20;
    limits.maxSharedStringBytes = 16u << 20;
    limits.maxOtherBytes = 4u << 20;
    limits.ratioFloor = 1u << 20;
    limits.maxCells = 200'000;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string file = size > 0 && bytes[0] == '<' ? gvb::fuzz::bookWithSheet(std::string_view(bytes, size), false)
                                                   : std::string(bytes, size);
    // On every inflater built (ISA-L's where the build found it).
    for (const gvb::inflate::Backend backend : gvb::inflate::available()) {
        try {
            const auto wb = gvb::xlsx::InflaterChoice::fromMemory(file, backend, limits);
            for (std::size_t s = 0; s < wb.sheets().size(); ++s) {
                const auto sheet = wb.read(static_cast<int>(s));
                for (const auto& row : sheet.rows)
                    for (const auto& cell : row.cells) (void)cell.display(), (void)cell.decimal();
            }
        } catch (const gvb::xlsx::Error&) {
        }
    }
    // The same bytes as delimited text, each way.
    for (const auto d : {gvb::xlsx::Delimiter::Comma, gvb::xlsx::Delimiter::Tab, gvb::xlsx::Delimiter::Blanks}) {
        try {
            const auto sheet = gvb::xlsx::readDelimited(std::string_view(bytes, size), d, limits);
            for (const auto& row : sheet.rows)
                for (const auto& cell : row.cells) (void)cell.decimal();
        } catch (const gvb::xlsx::Error&) {
        }
    }
    return 0;
}
