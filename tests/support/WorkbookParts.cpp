#include "tests/support/WorkbookParts.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace gvb::test {

std::string zipParts(const Parts& parts, const std::string& encryptedPart, const std::string& storedPart) {
    const std::string path = testing::TempDir() + "/xlsx_parts_" + std::to_string(::getpid()) + ".zip";
    std::remove(path.c_str());
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(idx, 0);
        if (data.size() > (32u << 20) || name == storedPart)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        if (name == encryptedPart) zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, "clave");
    }
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(path.c_str());
    return ss.str();
}

const char* const kPackageRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

std::string workbookRels(const std::string& extra) {
    return R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
           R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/>)" +
           extra + "</Relationships>";
}

std::string workbookXml(const std::string& sheets, const std::string& pr) {
    return R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
           pr + "<sheets>" + sheets + "</sheets></workbook>";
}

std::string sheetXml(const std::string& data) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1"/><sheetData>)" +
           data + "</sheetData><pageMargins left=\"0.7\"/></worksheet>";
}

std::string oneSheetBook(const std::string& sheetData, const std::string& shared, const std::string& styles,
                         const Parts& extra) {
    Parts p{{"_rels/.rels", kPackageRels},
            {"xl/workbook.xml", workbookXml()},
            {"xl/_rels/workbook.xml.rels", workbookRels()},
            {"xl/worksheets/sheet1.xml", sheetXml(sheetData)},
            {"xl/sharedStrings.xml", shared},
            {"xl/styles.xml", styles}};
    for (const auto& [k, v] : extra) p[k] = v;
    return zipParts(p);
}

}  // namespace gvb::test
