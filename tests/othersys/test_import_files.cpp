// Files the import must survive: empty, truncated, bombs, huge sheets, broken references, entity
// declarations, old and encrypted workbooks, a folder, text that is not UTF-8. Each ends in a
// message, never a crash or a hang.
#include "othersys/ImportPreview.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookParts.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fstream>

namespace gvb::othersys::preview {
namespace {

// Index 0 of this shared string table is "007", so any cell with t="s" and value 0 reads as that
// text, leading zeros kept.
const char* const kShared =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>007</t></si></sst>)";
const char* const kStyles =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)";

// Wraps row XML in a one-sheet workbook with these strings and styles; extra supplies further
// parts by name, as the entity case does for the sheet itself.
std::string book(const std::string& rows, const test::Parts& extra = {}) {
    return test::oneSheetBook(rows, kShared, kStyles, extra);
}

const char* const kOpenFailure = "Error al abrir el archivo: ";
// A failure to open gives kOpenFailure, a detail and then this checklist, in that order.
const char* const kChecklist =
    "\r\nVerifica que:\r\n1. El archivo no esté abierto\r\n2. La ruta sea correcta\r\n3. Tengas permisos de lectura";

TEST(ImportFiles, HostileFilesEndInAMessage) {
    test::TempFolder dir;
    const QString root = dir.path();
    // The temporary stream writes the bytes in binary mode and closes at the end of the statement,
    // so the file is complete before it is read.
    auto put = [&](const std::string& name, const std::string& bytes) {
        const std::string path = (root + "/").toStdString() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    const std::string good = book(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>5</v></c></row>)");
    // The explicit length of 8 keeps exactly the given bytes, and 2000 zero bytes follow.
    // encrypted appends EncryptionInfo with a zero byte after each character.
    std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    ole.append(2000, '\0');
    std::string encrypted = ole;
    for (char c : std::string("EncryptionInfo")) encrypted += std::string{c, '\0'};
    std::string full;
    // One single-cell row for each of 1048576 rows, far past the 200000-row limit named in the
    // expected message.
    for (std::uint32_t r = 1; r <= 1048576; ++r) full += "<row><c><v>7</v></c></row>";
    // A folder with a workbook's name, which readSheet must treat as a file that does not exist.
    QDir(root).mkdir("carpeta.xlsx");

    struct Case {
        const char* what;
        std::string path;
        std::string message;   // the whole message, or its start when `prefix`
        bool prefix;
    } cases[] = {
        {"empty", put("vacio.xlsx", ""), kOpenFailure, true},
        {"truncated", put("corto.xlsx", good.substr(0, good.size() / 2)), kOpenFailure, true},
        {"zip bomb", put("bomba.xlsx", book(std::string(80u << 20, ' '))), kOpenFailure, true},
        {"every row of a sheet", put("alto.xlsx", book(full)),
         "El archivo tiene demasiados datos para un dia (mas de 200000 filas, 2000000 celdas o 64 MB de texto)", false},
        {"shared string out of range", put("ss.xlsx", book(R"(<row r="1"><c t="s"><v>9</v></c></row>)")), kOpenFailure, true},
        {"cell beyond the last column", put("col.xlsx", book(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")),
         kOpenFailure, true},
        {"entity declarations",
         put("dtd.xlsx", book("", {{"xl/worksheets/sheet1.xml",
                                    R"(<!DOCTYPE x [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><worksheet>&b;</worksheet>)"}})),
         kOpenFailure, true},
        {"old binary renamed", put("viejo.xlsx", ole), kOpenFailure, true},
        {"encrypted", put("clave.xlsx", encrypted), kOpenFailure, true},
        {"a folder", (root + "/carpeta.xlsx").toStdString(), "El archivo no existe: " + (root + "/carpeta.xlsx").toStdString(),
         false},
        {"a workbook with nothing in it", put("nada.xlsx", book("")), "El archivo no tiene suficientes datos", false},
    };
    // Every case must end without a sheet. Prefix cases must start with the failure text, end with
    // the checklist and be longer than both together, so a detail sits between them.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const SheetResult r = readSheet(k.path, 1);
        EXPECT_FALSE(r.sheet);
        if (k.prefix) {
            // rfind with position 0 equals 0 only when problem starts with message.
            EXPECT_EQ(r.problem.rfind(k.message, 0), 0u) << r.problem;
            EXPECT_GT(r.problem.size(), k.message.size() + std::string(kChecklist).size()) << r.problem;
            EXPECT_EQ(r.problem.substr(r.problem.size() - std::string(kChecklist).size()), kChecklist);
        } else {
            EXPECT_EQ(r.problem, k.message);
        }
    }
}

TEST(ImportFiles, AWholeHeightUsedRangeAndTextThatIsNotUtf8StillPreview) {
    test::TempFolder dir;
    // Data starts on row 2, with the key in column 1 and the gross amount in column 2.
    Layout l;
    l.firstRow = 2;
    l.keyColumn = 1;
    l.grossColumn = 2;

    // A1 and A1048576: the used range is the whole height, two lines hold anything.
    const std::string tall = (dir.path() + "/alto.xlsx").toStdString();
    // Only rows 1 and 1048576 hold cells. Row 1048576 gives the shared string "007" and the value
    // 3.
    std::ofstream(tall, std::ios::binary)
        << book(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="1048576"><c r="A1048576" t="s"><v>0</v></c><c r="B1048576"><v>3</v></c></row>)");
    const SheetResult t = readSheet(tall, l.firstRow);
    ASSERT_TRUE(t.sheet) << t.problem;
    const Preview p = build(l, *t.sheet);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][1], "007");
    // Rows 2 to 1048575 are empty, and 1048575 - 2 + 1 = 1048574 of them are counted as ignored.
    EXPECT_EQ(p.ignored, 1048574);

    // Windows-1252 text: read as such.
    const std::string latin = (dir.path() + "/latin.txt").toStdString();
    // The literal is split after \xf3 so the following 'd', a hex digit, does not join the escape.
    // The first line is a header that firstRow 2 skips.
    std::ofstream(latin, std::ios::binary) << "C\xf3" "digo\tVentas\nA\xf1o-1\t5\n";
    const SheetResult s = readSheet(latin, l.firstRow);
    ASSERT_TRUE(s.sheet) << s.problem;
    const Preview q = build(l, *s.sheet);
    ASSERT_EQ(q.rows.size(), 1u);
    EXPECT_EQ(q.rows[0][1], "Año-1");
    EXPECT_EQ(q.rows[0][2], "5");
}

}  // namespace
}  // namespace gvb::othersys::preview
