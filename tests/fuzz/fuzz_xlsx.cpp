// libFuzzer target for the workbook reader and the delimited text reader: any bytes must end in
// cells or in a gvb::xlsx::Error, never in a crash, a hang or unbounded memory.
// fuzz-sources: platform/base/XlsxReader.cpp platform/base/Inflater.cpp platform/base/InflaterZlib.cpp platform/base/DelimitedReader.cpp platform/base/NumberMask.cpp
// fuzz-libs: -lzip -lz -lpugixml
//
// Input that starts with '<' is taken as the XML of the first sheet and packed, uncompressed,
// into a small workbook with shared strings and styles, so the mutations reach the sheet parser
// instead of dying in the archive's checksums; any other input is read as a whole file.
#include "platform/base/XlsxReader.h"
#include "platform/base/XlsxReaderTesting.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

const char* kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
const char* kShared =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>a</t></si><si><r><t>b</t></r><rPh><t>c</t></rPh></si></sst>)";
const char* kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="[h]:mm"/></numFmts>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>)";

std::string packWithSheet(const char* xml, std::size_t size) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    const std::pair<const char*, std::string_view> parts[] = {
        {"_rels/.rels", kRels},
        {"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/sharedStrings.xml", kShared},
        {"xl/styles.xml", kStyles},
        {"xl/worksheets/sheet1.xml", std::string_view(xml, size)},
    };
    for (const auto& [name, data] : parts) {
        const zip_int64_t idx = zip_file_add(z, name, zip_source_buffer(z, data.data(), data.size(), 0), 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    std::string out;
    if (zip_source_open(src) == 0) {
        char buf[65536];
        zip_int64_t got;
        while ((got = zip_source_read(src, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gvb::xlsx::Limits limits;
    limits.maxSheetBytes = 64u << 20;
    limits.maxSharedStringBytes = 16u << 20;
    limits.maxOtherBytes = 4u << 20;
    limits.ratioFloor = 1u << 20;
    limits.maxCells = 200'000;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string file = size > 0 && bytes[0] == '<' ? packWithSheet(bytes, size) : std::string(bytes, size);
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
