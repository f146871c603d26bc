#include "tests/support/WorkbookXml.h"

#include "platform/base/XlsxReader.h"

#include <QFile>

#include <map>
#include <pugixml.hpp>
#include <zip.h>

namespace gvb::test {

std::string workbookPart(const QString& path, const char* part) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    std::string out;
    zip_stat_t st;
    if (zip_stat(z, part, 0, &st) == 0) {
        out.resize(st.size);
        zip_file_t* f = zip_fopen(z, part, 0);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

CellStyle cellStyle(const QString& path, const std::string& ref) {
    pugi::xml_document sheet, styles;
    const std::string sheetXml = workbookPart(path, "xl/worksheets/sheet1.xml");
    const std::string stylesXml = workbookPart(path, "xl/styles.xml");
    sheet.load_buffer(sheetXml.data(), sheetXml.size());
    styles.load_buffer(stylesXml.data(), stylesXml.size());
    CellStyle out;
    const auto cell = sheet.select_node(("//c[@r='" + ref + "']").c_str()).node();
    if (!cell) return out;
    out.present = true;
    const auto root = styles.child("styleSheet");
    pugi::xml_node xf = root.child("cellXfs").first_child();
    for (int i = 0; i < cell.attribute("s").as_int(0) && xf; ++i) xf = xf.next_sibling();
    const int fmt = xf.attribute("numFmtId").as_int(0);
    static const std::map<int, std::string> builtin{{0, "General"}, {2, "0.00"}, {49, "@"}};
    if (builtin.count(fmt)) out.numberFormat = builtin.at(fmt);
    for (auto f : root.child("numFmts").children())
        if (f.attribute("numFmtId").as_int() == fmt) out.numberFormat = f.attribute("formatCode").value();
    pugi::xml_node font = root.child("fonts").first_child();
    for (int i = 0; i < xf.attribute("fontId").as_int(0) && font; ++i) font = font.next_sibling();
    out.font = font.child("color").attribute("rgb").value();
    out.bold = font.child("b") != nullptr;
    pugi::xml_node fill = root.child("fills").first_child();
    for (int i = 0; i < xf.attribute("fillId").as_int(0) && fill; ++i) fill = fill.next_sibling();
    out.fill = fill.child("patternFill").child("fgColor").attribute("rgb").value();
    return out;
}

std::vector<std::vector<std::string>> sheetRows(const QString& path, std::uint32_t columns) {
    std::vector<std::vector<std::string>> out;
    try {
        const auto sheet = xlsx::Workbook::open(QFile::encodeName(path).toStdString()).read(0);
        for (std::uint32_t r = 1; r <= sheet.used.lastRow; ++r) {
            std::vector<std::string> row;
            for (std::uint32_t c = 1; c <= columns; ++c) row.push_back(sheet.cell(r, c) ? sheet.cell(r, c)->display() : "");
            out.push_back(std::move(row));
        }
    } catch (const xlsx::Error&) {
        out.clear();
    }
    return out;
}

}  // namespace gvb::test
