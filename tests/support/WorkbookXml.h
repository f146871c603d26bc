#pragma once
// What the tests read from a written workbook beyond its values: one part of the file, and the style
// of one cell of the first sheet as the workbook's XML gives it (the reader gives values only).
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace gvb::test {

// The part's bytes ("xl/styles.xml"); empty when the file or the part is missing.
std::string workbookPart(const QString& path, const char* part);

struct CellStyle {
    std::string numberFormat = "General", font, fill;   // font and fill: "FFRRGGBB", or ""
    bool bold = false;
    bool present = false;   // the cell exists in the sheet (a value or a styled blank)
};
// ref: "B3".
CellStyle cellStyle(const QString& path, const std::string& ref);

// The first sheet of a written workbook read back, each row's first `columns` cells as shown (an
// empty cell as ""); empty when the file cannot be read.
std::vector<std::vector<std::string>> sheetRows(const QString& path, std::uint32_t columns);

}  // namespace gvb::test
