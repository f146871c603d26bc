/*
 * Builds a small workbook as a zip archive held entirely in memory, using libzip. One buffer
 * source receives the archive and is kept alive past zip_close. Each part is added from a buffer
 * that points at its text, and the finished archive is then read back out of the same source into
 * a string. The steps must run in order: keep, open, add, close, then read.
 */
#pragma once
// The workbook the sheet fuzz targets put their sheet into: the standard parts, two shared strings
// (one of runs with a phonetic part, one with an escape), styles of which 1 and 4 are dates and 2 a
// duration, and the sheet's XML, zipped in memory stored or deflated.
#include <zip.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace gvb::fuzz {

// The package's root relationship, pointing the reader at xl/workbook.xml.
inline const char* const kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
inline const char* const kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// The worksheet, shared strings and styles relationships; each target is relative to the xl/
// folder.
inline const char* const kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
inline const char* const kShared =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>a</t></si><si><r><t>b</t></r><rPh><t>c</t></rPh></si>)"
    R"(<si><t>x_x0041_y</t></si></sst>)";
inline const char* const kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="[h]:mm"/></numFmts>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="0"/><xf numFmtId="22"/></cellXfs></styleSheet>)";

// The workbook around `sheet` (the whole XML of the first sheet); deflated or stored parts.
inline std::string bookWithSheet(std::string_view sheet, bool deflate) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // Raises the source's reference count so that zip_close does not free it; the written archive
    // must still be readable afterwards, and zip_source_free at the end drops this last reference.
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    // The sheet is the only caller-supplied part; the others are the static texts above.
    const std::pair<const char*, std::string_view> parts[] = {{"_rels/.rels", kRels},
                                                              {"xl/workbook.xml", kWorkbook},
                                                              {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                              {"xl/sharedStrings.xml", kShared},
                                                              {"xl/styles.xml", kStyles},
                                                              {"xl/worksheets/sheet1.xml", sheet}};
    for (const auto& [name, data] : parts) {
        // The buffer source neither copies nor owns the data, so every string_view must stay alive
        // until zip_close, which is when the parts are actually read and compressed.
        const zip_int64_t at = zip_file_add(z, name, zip_source_buffer(z, data.data(), data.size(), 0), 0);
        // Deflate uses level 1; the stored method takes 0.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(at), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 1 : 0);
    }
    // Only here is the archive written into src; before this, src holds nothing.
    zip_close(z);
    std::string out;
    // If the source cannot be reopened, an empty string is returned.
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

}   // namespace gvb::fuzz
