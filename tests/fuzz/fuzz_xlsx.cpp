// libFuzzer target for the workbook reader: any bytes must end in a workbook or in a
// gvb::xlsx::Error, never in a crash, a hang or unbounded memory. The reader's source is compiled
// into the target directly, so the target needs only libzip and pugixml.
#include "platform/base/XlsxReader.cpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gvb::xlsx::Limits limits;
    limits.maxSheetBytes = 64u << 20;
    limits.maxSharedStringBytes = 16u << 20;
    limits.maxOtherBytes = 4u << 20;
    limits.ratioFloor = 1u << 20;
    limits.maxCells = 200'000;
    try {
        const auto wb = gvb::xlsx::Workbook::fromMemory(std::string(reinterpret_cast<const char*>(data), size), limits);
        for (std::size_t s = 0; s < wb.sheets().size(); ++s) {
            const auto sheet = wb.read(static_cast<int>(s));
            for (const auto& row : sheet.rows)
                for (const auto& cell : row.cells) (void)cell.display();
        }
    } catch (const gvb::xlsx::Error&) {
    }
    return 0;
}
