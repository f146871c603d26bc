// The workbook reader on hand-made packages: every way a cell is stored, dates by number format,
// the used range, the sheet list, and the bad files it must refuse with a clear error.
#include "platform/base/XlsxReader.h"
#include "platform/base/XlsxReaderTesting.h"
#include "tests/support/WorkbookParts.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace gvb::xlsx;

namespace {

using gvb::test::Parts;
using gvb::test::sheetXml;
using gvb::test::workbookRels;
using gvb::test::workbookXml;
using gvb::test::zipParts;
const char* const kRels = gvb::test::kPackageRels;

// Style 0 general, 1 builtin date (14), 2 custom date-time, 3 custom number with colour and text,
// 4 general with a fill only.
const char* kStyles =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/><numFmt numFmtId="165" formatCode="#,##0.00&quot; días&quot;;[Red]\-#,##0.00"/></numFmts>)"
    R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="0" fillId="2"/></cellXfs></styleSheet>)";

const char* kShared =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
    R"(<si><t>007</t></si>)"
    R"(<si><r><rPr><b/></rPr><t xml:space="preserve">Banca </t></r><r><t>Ñandú &amp; Cía</t></r><rPh sb="0" eb="1"><t>IGNORAR</t></rPh></si>)"
    R"(<si><t>línea_x000D__x000A_dos</t></si></sst>)";

std::string book(const std::string& sheetData, const Parts& extra = {}) {
    return gvb::test::oneSheetBook(sheetData, kShared, kStyles, extra);
}

std::string display(const SheetData& d, std::uint32_t row, std::uint32_t col) {
    const Cell* c = d.cell(row, col);
    return c ? c->display() : "<none>";
}

}  // namespace

TEST(XlsxReader, ReadsEveryKindOfCell) {
    const auto wb = Workbook::fromMemory(book(
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>2500.75</v></c><c r="B2"><v>-1.5E-3</v></c><c r="C2"><v>123456789012</v></c><c r="D2"><v>0.1</v></c></row>)"
        R"(<row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="e"><v>#DIV/0!</v></c><c r="C3" t="inlineStr"><is><r><t>en </t></r><r><t>línea</t></r></is></c>)"
        R"(<c r="D3" t="str"><f>A1&amp;"x"</f><v>007x</v></c><c r="E3"><f>SUM(A2:B2)</f><v>2500.7485</v></c><c r="F3"><f>NOW()</f></c></row>)"
        R"(<row r="4"><c r="A4" s="1"><v>45356</v></c><c r="B4" s="2"><v>45356.5</v></c><c r="C4" s="3"><v>45356</v></c>)"
        R"(<c r="D4" t="d"><v>2024-03-05T14:30:00</v></c><c r="E4" s="1"><v>0.75</v></c><c r="F4" s="1"><v>60</v></c><c r="G4" s="1"><v>59</v></c></row>)"));
    const auto d = wb.read(0);
    struct Case { std::uint32_t row, col; CellKind kind; std::string shown; };
    const Case cases[] = {
        {1, 1, CellKind::Text, "007"},
        {1, 2, CellKind::Text, "Banca Ñandú & Cía"},     // rich runs joined, phonetic run left out
        {1, 3, CellKind::Text, "línea\r\ndos"},
        {2, 1, CellKind::Number, "2500.75"},
        {2, 2, CellKind::Number, "-0.0015"},
        {2, 3, CellKind::Number, "123456789012"},
        {2, 4, CellKind::Number, "0.1"},
        {3, 1, CellKind::Boolean, "TRUE"},
        {3, 2, CellKind::Error, "#DIV/0!"},
        {3, 3, CellKind::Text, "en línea"},
        {3, 4, CellKind::Text, "007x"},                   // a formula reads as its saved value
        {3, 5, CellKind::Number, "2500.7485"},
        {4, 1, CellKind::Date, "05/03/2024"},             // built-in date format
        {4, 2, CellKind::Date, "05/03/2024 12:00:00"},    // custom date-time format
        {4, 3, CellKind::Number, "45356"},                // custom number format with text and colour
        {4, 4, CellKind::Date, "05/03/2024 14:30:00"},    // ISO date cell
        {4, 5, CellKind::Date, "18:00:00"},               // a time alone
        {4, 6, CellKind::Date, "29/02/1900"},             // the day the 1900 system counts
        {4, 7, CellKind::Date, "28/02/1900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(columnLetters(c.col) + std::to_string(c.row));
        const Cell* cell = d.cell(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, c.kind);
        EXPECT_EQ(cell->display(), c.shown);
        std::string scratch = "left over from another cell";
        EXPECT_EQ(cell->display(scratch), c.shown) << "shown into a reused string";
    }
    EXPECT_EQ(d.cell(3, 6), nullptr) << "a formula without a saved value is empty";
    EXPECT_DOUBLE_EQ(d.cell(2, 1)->number, 2500.75);
}

// A number is shown as "%.15g" shows its double, whether it is found from the stored text (a plain
// decimal of at most fifteen significant digits) or formatted from the double; a cell the sheet
// reader made (which knows, as it reads the number, whether its text is how it shows) the same as
// one made by hand.
TEST(XlsxReader, NumbersShowAsTheirFifteenDigitsWhateverTheStoredText) {
    const char* const texts[] = {"0",
                                 "-0",
                                 "0.00",
                                 "007",
                                 "1234.50",
                                 "-1234.5",
                                 "100",
                                 "1E3",
                                 "1.5E-3",
                                 "0.0001",
                                 "0.00001",
                                 "-0.0015",
                                 "123456789012345",
                                 "1234567890123456",
                                 "12345678901234.5",
                                 "1234567890.123456",
                                 "0.1",
                                 ".5",
                                 "5.",
                                 "999999999999999",
                                 "0.000123456789012345",
                                 "2500.7485",
                                 "4.35",
                                 "-99999999999.99",
                                 "3.0000000000000004"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Cell c;
        c.kind = CellKind::Number;
        c.text = t;
        c.number = std::strtod(t, nullptr);
        char b[40];
        std::snprintf(b, sizeof b, "%.15g", c.number);
        std::string expected = c.number == 0 ? std::string("0") : std::string(b);
        for (char& ch : expected)
            if (ch == 'e') ch = 'E';
        EXPECT_EQ(c.display(), expected);
        std::string scratch = "99.9";
        EXPECT_EQ(c.display(scratch), expected) << "shown into a reused string";
        for (const std::string& v : {std::string(t), (t[0] == '-' ? "" : "+") + std::string(t)}) {
            const SheetData d = Workbook::fromMemory(book(R"(<row r="1"><c r="A1"><v>)" + v + R"(</v></c></row>)")).read(0);
            ASSERT_NE(d.cell(1, 1), nullptr);
            EXPECT_EQ(d.cell(1, 1)->display(scratch), expected) << "read from a sheet as " << v;
        }
    }
}

TEST(XlsxReader, UsedRangeCountsStyledCellsAndMissingReferencesFollowOn) {
    // Rows and cells without references continue from the previous one; a styled empty cell widens
    // the used range but is not a value.
    const auto wb = Workbook::fromMemory(book(
        R"(<row r="3"><c r="C3"><v>1</v></c><c><v>2</v></c></row><row><c r="B4" t="s"><v>0</v></c><c s="4"/></row>)"
        R"(<row r="6" spans="1:9"><c r="H6" s="4"/></row>)"));
    const auto d = wb.read(0);
    EXPECT_EQ(d.used.firstRow, 3u);
    EXPECT_EQ(d.used.lastRow, 6u);
    EXPECT_EQ(d.used.firstColumn, 2u);
    EXPECT_EQ(d.used.lastColumn, 8u);
    EXPECT_EQ(d.used.rows(), 4u);
    EXPECT_EQ(d.used.columns(), 7u);
    EXPECT_EQ(display(d, 3, 4), "2");
    EXPECT_EQ(display(d, 4, 2), "007");
    EXPECT_EQ(d.cell(4, 3), nullptr);
    ASSERT_EQ(d.rows.size(), 2u) << "the row with only a styled cell holds no value";
}

TEST(XlsxReader, SheetListFirstWorksheetAndPrefixedXml) {
    // A chart sheet first, a hidden sheet second; the worksheet is written with a namespace prefix
    // and reached through an absolute target.
    const std::string rels = workbookRels(
        R"(<Relationship Id="rC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="r2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/../worksheets/sheet2.xml"/>)");
    const std::string prefixed =
        R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
        R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>prefijo</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>)";
    const auto wb = Workbook::fromMemory(book(
        R"(<row r="1"><c r="A1"><v>1</v></c></row>)",
        {{"xl/_rels/workbook.xml.rels", rels},
         {"xl/worksheets/sheet2.xml", prefixed},
         {"xl/workbook.xml", workbookXml(R"(<sheet name="Gráfico" sheetId="3" r:id="rC"/>)"
                                         R"(<sheet name="Oculta" sheetId="1" state="hidden" r:id="r2"/>)"
                                         R"(<sheet name="Datos &amp; más" sheetId="2" r:id="rId1"/>)")}}));
    ASSERT_EQ(wb.sheets().size(), 3u);
    EXPECT_FALSE(wb.sheets()[0].worksheet);
    EXPECT_TRUE(wb.sheets()[1].hidden);
    EXPECT_EQ(wb.sheets()[2].name, "Datos & más");
    EXPECT_EQ(wb.firstWorksheet(), 1);
    EXPECT_EQ(display(wb.read(1), 1, 1), "prefijo");
    EXPECT_TRUE(wb.read(0).used.empty());
    EXPECT_THROW(wb.read(3), Error);
}

TEST(XlsxReader, CellsReadAlikeInEveryWayTheirTagsAreWritten) {
    // The usual tag and its less usual spellings: quotes, blanks, other and repeated attributes,
    // attributes on the text, entities, a comment inside the cell.
    struct Case { const char* cell; CellKind kind; std::string shown; };
    const Case cases[] = {
        {R"(<c r="A1" s="1" t="inlineStr"><is><t>uno</t></is></c>)", CellKind::Text, "uno"},
        {R"(<c t='inlineStr' r='A1'><is><t xml:space="preserve"> dos </t></is></c>)", CellKind::Text, " dos "},
        {R"(<c  r="A1"	t="s" ><v>0</v></c>)", CellKind::Text, "007"},
        {R"(<c r="A1" cm="1" t="n"><v>5</v></c>)", CellKind::Number, "5"},
        {R"(<c r="A1" t="s" t="n"><v>0</v></c>)", CellKind::Text, "007"},   // the first of a repeated one
        {R"(<c r="A1" t="inlineStr"><is><t>a &amp; b&#x41;</t></is></c>)", CellKind::Text, "a & bA"},
        {R"(<c r="A1" t="str"><v>&lt;x&gt;</v></c>)", CellKind::Text, "<x>"},
        {R"(<c r="A1"><!-- nota --><v>2.5</v></c>)", CellKind::Number, "2.5"},
        {R"(<c r="A1"><v> 3 </v></c>)", CellKind::Number, "3"},
        {R"(<c r="A1" s="1"><v>45356</v></c>)", CellKind::Date, "05/03/2024"},
        {R"(<c r="A1" s="1x"><v>45356</v></c>)", CellKind::Date, "05/03/2024"},   // the leading digits of a style
        {R"(<c r="A1" s="-1"><v>45356</v></c>)", CellKind::Number, "45356"},
        {R"(<c r="A1" s="01"><v>45356</v></c>)", CellKind::Date, "05/03/2024"},
        {R"(<c r="a1"><v>4</v></c>)", CellKind::Number, "4"},
        {R"(<c r="A1" t=""><v>7</v></c>)", CellKind::Number, "7"},
        {R"(<c r="A1" s="0" t="e"><v>#N/A</v></c>)", CellKind::Error, "#N/A"},
        {R"(<c r="A1" s="0" t="str"><v>x</v></c>)", CellKind::Text, "x"},
        {R"(<c r="A1" t="n" s="0"><v>8</v></c>)", CellKind::Number, "8"},
        {R"(<c r="A1" x=">" y='a>b' z="/>" t="str"><v>9</v></c>)", CellKind::Text, "9"},   // values that hold '>'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto d = Workbook::fromMemory(book(std::string(R"(<row r="1">)") + c.cell + "</row>")).read(0);
        const Cell* cell = d.cell(1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, c.kind);
        EXPECT_EQ(cell->display(), c.shown);
    }
    // A tag of a megabyte, each of its values holding a '>', is one tag read once (not read again for
    // every value that runs past the '>' before it), with its type after them.
    std::string tag = R"(<c r="A1")";
    for (int i = 0; tag.size() < (1u << 20); ++i) tag += " a" + std::to_string(i) + "=\">\"";
    const auto d = Workbook::fromMemory(book(R"(<row r="1">)" + tag + R"( t="str"><v>ok</v></c></row>)")).read(0);
    ASSERT_NE(d.cell(1, 1), nullptr);
    EXPECT_EQ(d.cell(1, 1)->display(), "ok");
}

// A cell's reference names its own row. Its digits are compared with the row's at once: references
// whose digits begin or end like the row's, a leading zero and the longest rows are the cases.
TEST(XlsxReader, ACellsReferenceNamesItsOwnRow) {
    struct Case {
        const char* row;
        const char* ref;
        std::uint32_t column;
        bool read;
    };
    const Case cases[] = {
        {"1", "A1", 1, true},
        {"1", "A12", 1, false},
        {"12", "B1", 2, false},
        {"12", "B2", 2, false},
        {"3", "C03", 3, true},
        {"999999", "J999999", 10, true},
        {"1048576", "XFD1048576", 16384, true},
        {"1048575", "A1048576", 1, false},
        {"1048576", "A104857", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.ref);
        const auto wb = Workbook::fromMemory(
            book(std::string(R"(<row r=")") + c.row + R"("><c r=")" + c.ref + R"(" s="0" t="n"><v>4</v></c></row>)"));
        if (!c.read) {
            EXPECT_THROW(wb.read(0), Error);
            continue;
        }
        const auto d = wb.read(0);
        const Cell* cell = d.cell(static_cast<std::uint32_t>(std::stoul(c.row)), c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->display(), "4");
    }
}

TEST(XlsxReader, NumbersConvertAsTheGeneralParserDoes) {
    // Plain decimals take a short way; every stored text must give the very double the general
    // parser gives, at the edges of that way (2^53, 19 digits, 22 decimals) and beyond them.
    const char* const stored[] = {"0", "-0", "0.1", "1012.35", "614.8200000000001", "-28.5", "+3.25", ".5", "5.",
                                  "00012", "9007199254740992", "9007199254740993", "1234567890123456789",
                                  "12345678901234567890", "0.0000000000000000000001", "1.0000000000000000000001",
                                  "123456789.123456789", "-1.5E-3", "1e308", "4.9406564584124654e-324"};
    std::string rows;
    int r = 0;
    for (const char* s : stored) {
        const std::string n = std::to_string(++r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + s + "</v></c></row>";
    }
    const auto d = Workbook::fromMemory(book(rows)).read(0);
    r = 0;
    for (const char* s : stored) {
        SCOPED_TRACE(s);
        const Cell* cell = d.cell(static_cast<std::uint32_t>(++r), 1);
        ASSERT_NE(cell, nullptr);
        const std::string_view text = s[0] == '+' ? s + 1 : s;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(std::memcmp(&cell->number, &expected, sizeof expected), 0) << cell->number << " against " << expected;
        EXPECT_EQ(cell->text, text);
    }
    for (const char* bad : {"1.5.5", "-", ".", "1-2", "0x10", "1,5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Workbook::fromMemory(book(std::string(R"(<row r="1"><c r="A1"><v>)") + bad + "</v></c></row>")).read(0),
                     Error);
    }
}

TEST(XlsxReader, CellsCutByTheReadingBufferReadWhole) {
    // A sheet several times the reader's chunk, its cells of varying lengths, so that the chunks
    // end inside tags, texts and entities of rows and cells.
    std::string rows;
    const int count = 30000;
    for (int r = 1; r <= count; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\" spans=\"1:3\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + std::string(r % 7, 'x') +
                "&amp;" + n + "</t></is></c><c r=\"B" + n + "\" s=\"" + "013"[r % 3] + "\"><v>" + n +
                ".25</v></c>" + (r % 5 ? "" : "<c r=\"C" + n + "\"/>") + "</row>";
    }
    ASSERT_GT(rows.size(), 1000000u);
    const auto wb = Workbook::fromMemory(book(rows));
    int seen = 0;
    const auto used = wb.forEachRow(0, [&](const gvb::xlsx::Row& row) {
        ++seen;
        const std::string n = std::to_string(row.index);
        EXPECT_EQ(row.index, static_cast<std::uint32_t>(seen));
        EXPECT_EQ(row.cells.size(), 2u);
        const Cell* a = row.find(1);
        const Cell* b = row.find(2);
        if (!a || !b) {
            ADD_FAILURE() << "row " << n;
            return false;
        }
        EXPECT_EQ(a->text, std::string(row.index % 7, 'x') + "&" + n);
        EXPECT_EQ(b->number, row.index + 0.25);
        if (row.index % 3 == 1) EXPECT_EQ(b->kind, CellKind::Date);   // style 1 is a date format
        else EXPECT_EQ(b->text, n + ".25");
        return true;
    });
    EXPECT_EQ(seen, count);
    EXPECT_EQ(used.lastRow, static_cast<std::uint32_t>(count));
    EXPECT_EQ(used.lastColumn, 2u) << "an empty cell without a style leaves the range as it is";
}

// A shared-string table several times the reader's chunk: its plain strings, and strings with
// entities, escapes and rich runs among them, read alike wherever a chunk ends.
TEST(XlsxReader, SharedStringsCutByTheReadingBufferReadWhole) {
    const int count = 30000;
    std::string strings, rows;
    auto expected = [](int i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0: return "LB-" + n;
        case 1: return std::string(static_cast<std::size_t>(i % 9), 'y') + "&<" + n;
        case 2: return "A" + n + "\tB";
        default: return "rico " + n;
        }
    };
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0: strings += "<si><t>LB-" + n + "</t></si>"; break;
        case 1:
            strings += "<si><t xml:space=\"preserve\">" + std::string(static_cast<std::size_t>(i % 9), 'y') + "&amp;&lt;" +
                       n + "</t></si>";
            break;
        case 2: strings += "<si><t>A" + n + "_x0009_B</t></si>"; break;
        default: strings += "<si><r><t>rico </t></r><r><t>" + n + "</t></r></si>"; break;
        }
        const std::string r = std::to_string(i + 1);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + n + "</v></c></row>";
    }
    const std::string shared = "<sst uniqueCount=\"" + std::to_string(count) + "\">" + strings + "</sst>";
    ASSERT_GT(shared.size(), 1000000u);
    const auto wb = Workbook::fromMemory(gvb::test::oneSheetBook(rows, shared, kStyles));
    int seen = 0;
    wb.forEachRow(0, [&](const gvb::xlsx::Row& row) {
        const Cell* a = row.find(1);
        EXPECT_TRUE(a && a->text == expected(seen)) << "string " << seen;
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, count);
}

TEST(XlsxReader, Dates1904AreReadIn1900Serials) {
    const auto wb = Workbook::fromMemory(book(R"(<row r="1"><c r="A1" s="1"><v>43894</v></c><c r="B1"><v>43894</v></c></row>)",
                                              {{"xl/workbook.xml", workbookXml(R"(<sheet name="H" sheetId="1" r:id="rId1"/>)",
                                                                               R"(<workbookPr date1904="1"/>)")}}));
    EXPECT_TRUE(wb.date1904());
    const auto d = wb.read(0);
    EXPECT_EQ(display(d, 1, 1), "05/03/2024");
    EXPECT_EQ(display(d, 1, 2), "43894") << "plain numbers are not shifted";
}

// What gatherShown keeps of the first sheet, compared cell for cell with what each cell displays as
// the rows a stream hands over give it, and the same used range; the numbers carried with their exact
// value, by their shown texts.
void expectGatheredAsDisplayed(const Workbook& wb, std::vector<std::string>* carried = nullptr) {
    UsedRange streamed;
    const ShownCells want = displayedCells(wb, 0, streamed);
    ShownCells got;
    const UsedRange gathered = wb.gatherShown(0, got);
    EXPECT_EQ(got.text, want.text);
    ASSERT_EQ(got.cells.size(), want.cells.size());
    for (std::size_t i = 0; i < want.cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.cells[i].column, want.cells[i].column);
        EXPECT_EQ(got.cells[i].written, want.cells[i].written);
        EXPECT_EQ(got.cells[i].end, want.cells[i].end);
    }
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (std::size_t i = 0; i < want.lines.size(); ++i) {
        EXPECT_EQ(got.lines[i].row, want.lines[i].row);
        EXPECT_EQ(got.lines[i].firstCell, want.lines[i].firstCell);
    }
    // A number read with its text carries its exact value, the one its shown text spells.
    ASSERT_EQ(got.amounts.size(), got.cells.size());
    for (std::size_t i = 0; i < got.cells.size(); ++i) {
        if (got.amounts[i] == ShownCells::kNoAmount) continue;
        const std::string shown = got.text.substr(i == 0 ? 0 : got.cells[i - 1].end,
                                                  got.cells[i].end - (i == 0 ? 0 : got.cells[i - 1].end));
        SCOPED_TRACE(shown);
        EXPECT_FALSE(got.cells[i].written);
        EXPECT_EQ(gvb::Decimal::parse(shown), gvb::Decimal::fromUnits(got.amounts[i], gvb::Decimal::kPlaces));
        if (carried) carried->push_back(shown);
    }
    EXPECT_FALSE(got.over);
    EXPECT_EQ(gathered.firstRow, streamed.firstRow);
    EXPECT_EQ(gathered.lastRow, streamed.lastRow);
    EXPECT_EQ(gathered.firstColumn, streamed.firstColumn);
    EXPECT_EQ(gathered.lastColumn, streamed.lastColumn);
}

// What gatherShown keeps is what each cell displays, cell for cell, as the rows a stream hands over
// give it: every kind, numbers stored in every form (only some show as stored), texts with escapes,
// cells that show nothing and styled empty cells; the same used range; and it stops at the row
// that brings more than its limits.
TEST(XlsxReader, GatheredShownTextsAreWhatEachCellDisplays) {
    std::string rows =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" s="4"/></row>)"
        R"(<row r="2"><c r="A2"><v>2500.75</v></c><c r="B2"><v>-1.5E-3</v></c><c r="C2"><v>123456789012</v></c><c r="D2"><v>0.1</v></c></row>)"
        R"(<row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="e"><v>#DIV/0!</v></c><c r="C3" t="inlineStr"><is><r><t>en </t></r><r><t>línea</t></r></is></c>)"
        R"(<c r="D3" t="str"><f>A1&amp;"x"</f><v>007x</v></c><c r="E3"><f>SUM(A2:B2)</f><v>2500.7485</v></c><c r="F3"><f>NOW()</f></c></row>)"
        R"(<row r="4"><c r="A4" s="1"><v>45356</v></c><c r="B4" s="2"><v>45356.5</v></c><c r="C4" s="3"><v>45356</v></c>)"
        R"(<c r="D4" t="d"><v>2024-03-05T14:30:00</v></c><c r="E4" s="1"><v>0.75</v></c></row>)"
        R"(<row r="5" s="4"><c r="B5" s="4"/><c r="C5" t="inlineStr"><is><t></t></is></c></row>)"
        R"(<row r="7"><c r="B7"><v>1.50</v></c><c r="C7"><v>007</v></c><c r="D7"><v>+12</v></c><c r="E7"><v>-0</v></c>)"
        R"(<c r="F7"><v>0.0001</v></c><c r="G7"><v>12345678901234567</v></c><c r="H7"><v>1234567890.123456</v></c>)"
        R"(<c r="I7"><v>1E+20</v></c><c r="J7"><v>-12.5</v></c><c r="K7"><v> 3 </v></c><c r="L7"><v>0</v></c></row>)"
        R"(<row r="8"><c r="A8" t="inlineStr"><is><t>a_x0009_b</t></is></c><c r="B8" t="str"><v>_x00D1_</v></c><c r="C8" t="s"><v>2</v></c></row>)";
    const auto wb = Workbook::fromMemory(book(rows));
    // The plain amounts of the sheet all carry their exact value.
    std::vector<std::string> carried;
    expectGatheredAsDisplayed(wb, &carried);
    for (const char* plain : {"2500.75", "123456789012", "-12.5", "0"})
        EXPECT_NE(std::find(carried.begin(), carried.end(), plain), carried.end()) << plain;
    ShownCells all;
    wb.gatherShown(0, all);
    EXPECT_NE(all.text.find("1.5"), std::string::npos);   // the case holds numbers shown otherwise than stored

    // Past a limit the stream stops at the end of the row that brought too much.
    ShownCells few;
    few.maxLines = 2;
    const UsedRange stopped = wb.gatherShown(0, few);
    EXPECT_TRUE(few.over);
    EXPECT_EQ(few.lines.size(), 3u);
    EXPECT_EQ(stopped.lastRow, 3u);
}

// The cells spreadsheet programs write for most texts and numbers (<c r="B7" s="0" t="n"><v>12.5</v></c>)
// are read in a loop of their own. Gathered, they show as every cell displays, in runs and beside
// cells that leave the form at any point (a date's style, another type, blanks, a number not shown as
// stored, an empty value, long references); and a wrong one is refused in the same words as anywhere.
TEST(XlsxReader, CellsOfTheUsualFormShowAndAreRefusedAsAnyOther) {
    auto usual = [](const std::string& ref, const char* style, const char* type, const std::string& value) {
        return "<c r=\"" + ref + "\" s=\"" + style + "\" t=\"" + type + "\"><v>" + value + "</v></c>";
    };
    std::string rows = "<row r=\"1\">" + usual("A1", "0", "s", "0") + usual("B1", "0", "n", "1054.33") +
                       usual("C1", "0", "n", "0") + usual("D1", "0", "n", "-12.5") + usual("E1", "0", "s", "2") +
                       usual("AA1", "0", "n", "1.50") + usual("XFD1", "0", "n", "+7") + "</row>";
    rows += "<row r=\"2\">" + usual("A2", "0", "n", "1") + usual("B2", "1", "n", "45356") + usual("C2", "0", "b", "1") +
            usual("D2", "0", "n", " 3 ") + usual("E2", "0", "n", "1E+20") + usual("F2", "0", "n", "12345678901234567") +
            usual("G2", "0", "s", "1") + usual("H2", "2", "n", "45356.5") + usual("I2", "0", "n", "007") +
            usual("J2", "0", "n", "0.0001") + usual("K2", "0", "n", "-0") + usual("L2", "0", "n", "") +
            usual("M2", "0", "n", "2.25") + "</row>";
    rows += "<row r=\"10\">" + usual("A10", "0", "n", "3") + usual("B10", "3", "n", "45356") + "</row>";
    std::string wide = "<row r=\"1048576\">";
    for (int c = 0; c < 60; ++c)
        wide += usual(columnLetters(static_cast<std::uint32_t>(c * 7 + 1)) + "1048576", "0", c % 3 ? "n" : "s",
                      c % 3 ? std::to_string(c) + ".5" : "1");
    rows += wide + "</row>";
    expectGatheredAsDisplayed(Workbook::fromMemory(book(rows)));

    // Refused alike, gathered or streamed.
    auto refusal = [](const Workbook& wb, bool gather) -> std::string {
        try {
            ShownCells shown;
            if (gather)
                wb.gatherShown(0, shown);
            else
                wb.forEachRow(0, [](const gvb::xlsx::Row&) { return true; });
            return "read";
        } catch (const Error& e) {
            return std::to_string(e.code()) + ": " + e.what();
        }
    };
    struct Wrong {
        const char* what;
        std::string row;
    };
    const Wrong wrongs[] = {
        {"columns out of order", usual("B1", "0", "n", "1") + usual("A1", "0", "n", "2")},
        {"a column twice", usual("B1", "0", "n", "1") + usual("B1", "0", "n", "2")},
        {"another row's reference", usual("A1", "0", "n", "1") + usual("B2", "0", "n", "2")},
        {"no such shared string", usual("A1", "0", "n", "1") + usual("B1", "0", "s", "999")},
        {"not a number", usual("A1", "0", "n", "1") + usual("B1", "0", "n", "1x")},
        {"beyond the last column", usual("A1", "0", "n", "1") + usual("XFE1", "0", "n", "2")},
    };
    // A row after them, so that the reading buffer holds more than the wrong cells (the loop reads
    // only cells well within it).
    const std::string after = "<row r=\"2\">" + std::string(300, ' ') + "</row>";
    for (const Wrong& w : wrongs) {
        SCOPED_TRACE(w.what);
        const auto wb = Workbook::fromMemory(book("<row r=\"1\">" + w.row + "</row>" + after));
        const std::string streamed = refusal(wb, false);
        EXPECT_NE(streamed, "read");
        EXPECT_EQ(refusal(wb, true), streamed);
    }
    // A row's text beyond the limit is refused at the cell that brings it.
    Limits text;
    text.maxTextBytes = 40;
    std::string many = "<row r=\"1\">";
    for (int c = 1; c <= 12; ++c) many += usual(columnLetters(static_cast<std::uint32_t>(c)) + "1", "0", "n", "1234.5");
    const auto limited = Workbook::fromMemory(book(many + "</row>" + after), text);
    const std::string streamed = refusal(limited, false);
    EXPECT_NE(streamed, "read");
    EXPECT_EQ(refusal(limited, true), streamed);
}

TEST(XlsxReader, StreamingStopsWhenAsked) {
    std::string rows;
    for (int r = 1; r <= 50; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
    const auto wb = Workbook::fromMemory(book(rows));
    int seen = 0;
    const auto used = wb.forEachRow(0, [&](const gvb::xlsx::Row& r) { return ++seen < 10 && r.index < 10; });
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(used.lastRow, 10u);
}

TEST(XlsxReader, FullHeightSheetStreamsAndRowsBeyondItAreRefused) {
    // 1,048,576 rows, one cell each (rows without references follow on), read row by row
    // without holding the sheet; the last one lands on the sheet's last row.
    std::string data;
    const std::string one = "<row><c><v>7</v></c></row>";
    data.reserve(one.size() * 1048576);
    for (std::uint32_t r = 1; r <= 1048576; ++r) data += one;
    const auto wb = Workbook::fromMemory(book(data));
    std::uint64_t count = 0, sum = 0, last = 0;
    const auto used = wb.forEachRow(0, [&](const gvb::xlsx::Row& r) {
        ++count;
        sum += static_cast<std::uint64_t>(r.cells[0].number);
        last = r.index;
        return true;
    });
    EXPECT_EQ(count, 1048576u);
    EXPECT_EQ(sum, 7ull * 1048576);
    EXPECT_EQ(last, 1048576u);
    EXPECT_EQ(used.lastRow, 1048576u);

    const auto beyond = Workbook::fromMemory(book(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"));
    try {
        beyond.read(0);
        FAIL() << "a row beyond the sheet was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Corrupt);
        EXPECT_NE(std::string(e.what()).find("1048577"), std::string::npos);
    }
}

TEST(XlsxReader, RefusesWhatIsNotAReadableWorkbook) {
    const std::string good = book(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    ole.append(2000, '\0');
    std::string encrypted = ole;
    for (char c : std::string("EncryptionInfo")) encrypted += std::string{c, '\0'};
    Parts docx{{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
               {"word/document.xml", "<document/>"}};

    struct Case { const char* what; std::string bytes; Error::Code code; };
    const Case cases[] = {
        {"empty file", "", Error::NotXlsx},
        {"text file", "Agencia;Venta\n0001;25.00\n", Error::NotXlsx},
        {"Excel 97-2003", ole, Error::OldFormat},
        {"password-protected", encrypted, Error::Encrypted},
        {"truncated", good.substr(0, good.size() / 2), Error::Corrupt},
        {"a document, not a workbook", zipParts(docx), Error::NotXlsx},
        {"binary workbook", zipParts({{"_rels/.rels", kRels}, {"xl/workbook.bin", "x"}}), Error::OldFormat},
        {"DOCTYPE", book("", {{"xl/workbook.xml", "<!DOCTYPE w [<!ENTITY a \"aaaa\">]><workbook/>"}}), Error::Corrupt},
        {"sheet DOCTYPE", book("", {{"xl/worksheets/sheet1.xml", "<!DOCTYPE x><worksheet/>"}}), Error::Corrupt},
        {"rows out of order", book(R"(<row r="5"><c><v>1</v></c></row><row r="2"><c><v>1</v></c></row>)"), Error::Corrupt},
        {"cell of another row", book(R"(<row r="2"><c r="A3"><v>1</v></c></row>)"), Error::Corrupt},
        {"row attribute without a value, after rows alike",
         book(R"(<row r="1" spans="1:1"><c r="A1"><v>1</v></c></row><row r="2" spans="1:1" x><c r="A2"><v>1</v></c></row>)"),
         Error::Corrupt},
        {"cells out of order", book(R"(<row r="1"><c r="B1" s="0" t="n"><v>1</v></c><c r="A1"><v>1</v></c></row>)"),
         Error::Corrupt},
        {"column beyond XFD", book(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), Error::Corrupt},
        {"shared string missing", book(R"(<row r="1"><c t="s"><v>3</v></c></row>)"), Error::Corrupt},
        {"not a number", book(R"(<row r="1"><c><v>1,5</v></c></row>)"), Error::Corrupt},
        {"unknown cell type", book(R"(<row r="1"><c t="q"><v>1</v></c></row>)"), Error::Corrupt},
        {"unclosed tags", book(R"(<row r="1"><c><v>1</v></row>)"), Error::Corrupt},
        {"unknown entity", book(R"(<row r="1"><c t="inlineStr"><is><t>&nbsp;</t></is></c></row>)"), Error::Corrupt},
        {"sheet part missing",
         book("", {{"xl/_rels/workbook.xml.rels", workbookRels().replace(workbookRels().find("sheet1"), 6, "sheet9")}}),
         Error::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const auto wb = Workbook::fromMemory(c.bytes);
            for (std::size_t s = 0; s < wb.sheets().size(); ++s) wb.read(static_cast<int>(s));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

namespace {

// Where an entry's sizes, checksum and data lie in a package: offsets of its central and local
// headers and of its data.
struct EntrySpot {
    std::size_t central = 0, local = 0, data = 0;
    std::uint32_t compressed = 0;
};

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void setLe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

EntrySpot spotOf(const std::string& zip, const std::string& name) {
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        const std::size_t nameLen = static_cast<unsigned char>(zip[at + 28]) | static_cast<unsigned char>(zip[at + 29]) << 8;
        if (zip.compare(at + 46, nameLen, name) != 0) continue;
        EntrySpot s;
        s.central = at;
        s.local = le32(zip, at + 42);
        s.compressed = le32(zip, at + 20);
        const std::size_t localName = static_cast<unsigned char>(zip[s.local + 26]) |
                                      static_cast<unsigned char>(zip[s.local + 27]) << 8;
        const std::size_t localExtra = static_cast<unsigned char>(zip[s.local + 28]) |
                                       static_cast<unsigned char>(zip[s.local + 29]) << 8;
        s.data = s.local + 30 + localName + localExtra;
        return s;
    }
    ADD_FAILURE() << name << " is not in the package";
    return {};
}

struct Damaged {
    const char* what;
    std::string bytes;
};

// Copies of the package good with its sheet's part damaged each way a reader must refuse: the data
// itself, and each field as the central directory and the local header both give it.
std::vector<Damaged> damagedCopies(const std::string& good, const EntrySpot& sheet) {
    auto both = [&](std::string b, std::size_t field, std::uint32_t value) {
        setLe32(b, sheet.central + 16 + field, value);
        setLe32(b, sheet.local + 14 + field, value);
        return b;
    };
    const std::uint32_t crc = le32(good, sheet.central + 16), size = le32(good, sheet.central + 24);
    std::string flipped = good;
    for (std::size_t i = 0; i < 16; ++i) flipped[sheet.data + sheet.compressed / 2 + i] ^= '\x5a';
    return {{"data damaged in the middle", flipped},
            {"another checksum", both(good, 0, crc ^ 1)},
            {"declared one byte longer", both(good, 8, size + 1)},
            {"declared one byte shorter", both(good, 8, size - 1)},
            {"its data cut short", both(good, 4, sheet.compressed / 2)}};
}

}   // namespace

// On every inflater this build holds (zlib, and ISA-L where it is built): a good part reads whole
// and alike, and every kind of damage is refused as damage.
TEST(XlsxReader, ADamagedDeflatedPartIsRefusedAsDamaged) {
    std::string rows;
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 7919 % 100003) + ".25</v></c></row>";
    const std::string good = book(rows);
    const EntrySpot sheet = spotOf(good, "xl/worksheets/sheet1.xml");
    ASSERT_GT(sheet.compressed, 1000u);
    const std::vector<Damaged> cases = damagedCopies(good, sheet);
    for (const gvb::inflate::Backend backend : gvb::inflate::available()) {
        SCOPED_TRACE(gvb::inflate::name(backend));
        const SheetData read = InflaterChoice::fromMemory(good, backend).read(0);
        ASSERT_EQ(read.rows.size(), 3000u);
        EXPECT_EQ(read.rows[2999].cells.at(0).text, std::to_string(3000 * 7919 % 100003) + ".25");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            try {
                InflaterChoice::fromMemory(c.bytes, backend).read(0);
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), Error::Corrupt) << e.what();
            }
        }
    }
}

// The shared-string table loads while its sheet already inflates on a thread of its own, the two
// taking turns at the archive. A workbook whose table (and, for some, sheet) the archive's headers
// describe falsely reads, or is refused in the same words, as when the table loaded before the sheet
// opened: the table is read as it goes (never whole by its declared size), and its fault told first.
TEST(XlsxReader, ASharedStringTableDescribedFalselyReadsOrIsRefusedFirst) {
    const char* const kSst = "xl/sharedStrings.xml";
    const char* const kSheet = "xl/worksheets/sheet1.xml";
    // A sheet of 300 lines that name shared strings, its table deflated or stored.
    const auto package = [&](bool storedTable) {
        std::string rows,
            shared = R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
        for (int r = 1; r <= 300; ++r) {
            rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>" +
                    std::to_string(r - 1) + "</v></c><c r=\"B" + std::to_string(r) + "\"><v>" + std::to_string(r * 7) +
                    ".5</v></c></row>";
            shared += "<si><t>X-" + std::to_string(r * 31) + "</t></si>";
        }
        shared += "</sst>";
        const gvb::test::Parts parts{
            {"_rels/.rels", gvb::test::kPackageRels},
            {"xl/workbook.xml", gvb::test::workbookXml()},
            {"xl/_rels/workbook.xml.rels", gvb::test::workbookRels()},
            {kSheet, gvb::test::sheetXml(rows)},
            {kSst, shared},
            {"xl/styles.xml",
             R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"}};
        return gvb::test::zipParts(parts, {}, storedTable ? kSst : "");
    };
    // Field `field` from the CRC on (0 CRC, 4 compressed size, 8 size), set in both headers.
    const auto setBoth = [](std::string& zip, const char* name, std::size_t field, std::uint32_t value) {
        const EntrySpot e = spotOf(zip, name);
        setLe32(zip, e.central + 16 + field, value);
        setLe32(zip, e.local + 14 + field, value);
    };
    const auto fieldOf = [](const std::string& zip, const char* name, std::size_t field) {
        return le32(zip, spotOf(zip, name).central + 16 + field);
    };
    const auto damageData = [](std::string& zip, const char* name, std::size_t at = 20, const std::string& with = {}) {
        const std::size_t data = spotOf(zip, name).data;
        for (std::size_t i = 0; i < 6; ++i)
            zip[data + at + i] = with.empty() ? static_cast<char>(zip[data + at + i] ^ '\x5a') : with[i % with.size()];
    };
    const auto flagEncrypted = [](std::string& zip, const char* name) {   // general purpose flag bit 0
        const EntrySpot e = spotOf(zip, name);
        zip[e.central + 8] = static_cast<char>(zip[e.central + 8] | 1);
        zip[e.local + 6] = static_cast<char>(zip[e.local + 6] | 1);
    };
    // What the reader answers: the rows and the last one's cells, or the error's code and words.
    const auto answer = [](const std::string& bytes) {
        try {
            const SheetData d = Workbook::fromMemory(bytes).read(0);
            return std::to_string(d.rows.size()) + " rows, last " + d.rows.back().cells.at(0).text + " " +
                   d.rows.back().cells.at(1).text;
        } catch (const Error& e) {
            return "error " + std::to_string(static_cast<int>(e.code())) + ": " + e.what();
        }
    };
    const std::string deflated = package(false), stored = package(true);
    ASSERT_EQ(answer(deflated), "300 rows, last X-9300 2100.5");
    ASSERT_EQ(answer(stored), "300 rows, last X-9300 2100.5");
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool storedTable;
        std::string want;
    };
    const Case cases[] = {
        // The inflated table ends, whole and checked, long before the bytes its header counts: it reads.
        {"deflated table, compressed size declared 50 MB (past the archive's end)",
         [&](std::string& z) { setBoth(z, kSst, 4, 50u << 20); }, false, "300 rows, last X-9300 2100.5"},
        {"deflated table with another checksum, sheet declared 3 GB",
         [&](std::string& z) {
             setBoth(z, kSst, 0, fieldOf(z, kSst, 0) ^ 1);
             setBoth(z, kSheet, 8, 3u << 30);
         },
         false, "error 4: el archivo está dañado o incompleto (xl/sharedStrings.xml: suma de control errónea)"},
        {"deflated table damaged, sheet's declared size a suspicious ratio",
         [&](std::string& z) {
             damageData(z, kSst);
             setBoth(z, kSheet, 8, 100u << 20);
         },
         false, "error 4: el archivo está dañado o incompleto (no se pudo descomprimir xl/sharedStrings.xml)"},
        {"stored table, compressed size declared 64 bytes longer (the next header's bytes follow)",
         [&](std::string& z) { setBoth(z, kSst, 4, fieldOf(z, kSst, 4) + 64); }, true,
         "error 4: el archivo está dañado o incompleto (xl/sharedStrings.xml es más largo de lo declarado)"},
        {"stored table whose XML is broken early", [&](std::string& z) { damageData(z, kSst, 200, "<"); }, true,
         "error 4: el archivo está dañado o incompleto (XML inválido en xl/sharedStrings.xml: '<' dentro de una etiqueta)"},
        {"deflated table damaged, sheet flagged encrypted",
         [&](std::string& z) {
             damageData(z, kSst);
             flagEncrypted(z, kSheet);
         },
         false, "error 4: el archivo está dañado o incompleto (no se pudo descomprimir xl/sharedStrings.xml)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.storedTable ? stored : deflated;
        c.damage(bytes);
        EXPECT_EQ(answer(bytes), c.want);
    }
}

// A streamed sheet of 256 kB of XML or more inflates on a thread of its own. Whatever ends the reading
// (the whole sheet, a fault of the entry, broken XML, a limit reached, the caller stopping), it
// answers as the sheet inflated on the reading thread itself answers: the same rows, or the same
// error in the same words; and no reading leaves its thread behind or waits on it forever.
TEST(XlsxReader, ASheetInflatedAheadAnswersAsOneInflatedInTurn) {
    // A sheet of some 5 MB and one of some 500 kB, each in many pieces.
    for (const int lines : {60000, 6000}) {
        SCOPED_TRACE(lines);
        std::string rows, broken;
        for (int r = 1; r <= lines; ++r) {
            // The cells as spreadsheet programs write most of them, and now and then a text longer than
            // the room the reader keeps before a piece read in place, which pieces then cut.
            const std::string at = std::to_string(r);
            const std::string row = "<row r=\"" + at + "\"><c r=\"A" + at + "\" t=\"s\"><v>0</v></c><c r=\"B" + at +
                                    "\"><v>" + std::to_string(r * 7919 % 100003) + ".25</v></c>" +
                                    (r % 97 == 5 ? "<c r=\"C" + at + "\" t=\"inlineStr\"><is><t>" + std::string(5000, 'x') +
                                                       at + "</t></is></c>"
                                                 : std::string()) +
                                    "<c r=\"D" + at + "\" s=\"0\" t=\"n\"><v>" + at + ".5</v></c></row>";
            rows += row;
            broken += r == lines * 3 / 5 ? "<row r=\"" + at + "\"><c r=\"A" + at + "\"><v>1</x></c></row>" : row;
        }
        const std::string good = book(rows);
        const EntrySpot sheet = spotOf(good, "xl/worksheets/sheet1.xml");
        const std::uint32_t size = le32(good, sheet.central + 24);
        ASSERT_GT(size, lines > 10000 ? 4u << 20 : 256u << 10);   // inflated ahead, in twenty pieces or more
        ASSERT_LT(size, lines > 10000 ? 64u << 20 : 4u << 20);
        std::vector<Damaged> cases{{"whole", good}};
        for (Damaged& d : damagedCopies(good, sheet)) cases.push_back(std::move(d));
        cases.push_back({"broken XML in the middle", book(broken)});
        // What a way of reading answers: its rows' last cell and count, or the error's code and words.
        using Read = std::function<std::string(const Workbook&)>;
        const std::pair<const char*, Read> reads[] = {
            {"forEachRow to the end",
             [](const Workbook& wb) {
                 std::uint32_t rows = 0;
                 std::string last;
                 wb.forEachRow(0, [&](const gvb::xlsx::Row& r) {
                     ++rows;
                     last = r.cells.back().text;
                     return true;
                 });
                 return std::to_string(rows) + " rows, last " + last;
             }},
            {"forEachRow stopped at row 300",
             [](const Workbook& wb) {
                 std::uint32_t last = 0;
                 const UsedRange u = wb.forEachRow(0, [&](const gvb::xlsx::Row& r) {
                     last = r.index;
                     return r.index < 300;
                 });
                 return std::to_string(last) + ", used to row " + std::to_string(u.lastRow);
             }},
            {"gatherShown to its line limit",
             [lines](const Workbook& wb) {
                 ShownCells shown;
                 shown.maxLines = static_cast<std::size_t>(lines) * 3 / 4;
                 const UsedRange u = wb.gatherShown(0, shown);
                 return std::to_string(shown.lines.size()) + " lines" + (shown.over ? ", over" : "") + ", " +
                        shown.text.substr(shown.text.size() - 9) + ", used to row " + std::to_string(u.lastRow);
             }},
        };
        auto answer = [](const std::string& bytes, gvb::inflate::Backend backend, bool ahead, const Read& read) {
            try {
                return read(InflaterChoice::fromMemory(bytes, backend, {}, ahead));
            } catch (const Error& e) {
                return "error " + std::to_string(e.code()) + ": " + e.what();
            }
        };
        for (const gvb::inflate::Backend backend : gvb::inflate::available()) {
            SCOPED_TRACE(gvb::inflate::name(backend));
            EXPECT_EQ(answer(good, backend, true, reads[0].second),
                      std::to_string(lines) + " rows, last " + std::to_string(lines) + ".5");
            for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                for (const auto& [name, read] : reads) {
                    SCOPED_TRACE(name);
                    const std::string inTurn = answer(c.bytes, backend, false, read);
                    EXPECT_EQ(answer(c.bytes, backend, true, read), inTurn);
                    if (std::string(c.what) != "whole" && std::string(name) == reads[0].first) {
                        EXPECT_EQ(inTurn.rfind("error ", 0), 0u) << inTurn;
                    }
                }
            }
        }
    }
}

// The largest token the reader takes (8 MB: a tag, a run of text or blanks, a comment) is the same
// whichever way the sheet is inflated: read in turn the XML comes in chunks of 256 kB, read ahead in
// pieces of 32 kB, and a token is judged by its own length, not by where they fall.
TEST(XlsxReader, TheLargestTokenIsTheSameReadInTurnOrAhead) {
    constexpr std::size_t kMaxToken = 8u << 20;
    const std::string before = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    const std::string after = R"(<row r="3"><c r="A3"><v>3</v></c></row>)";
    auto answer = [](const std::string& bytes, gvb::inflate::Backend backend, bool ahead) {
        try {
            std::uint32_t rows = 0;
            InflaterChoice::fromMemory(bytes, backend, {}, ahead).forEachRow(0, [&](const gvb::xlsx::Row&) {
                ++rows;
                return true;
            });
            return std::to_string(rows) + " rows";
        } catch (const Error& e) {
            return "error " + std::to_string(e.code()) + ": " + e.what();
        }
    };
    struct Case {
        const char* what;
        std::string rows;
        const char* read;   // what a token at the limit reads as
    };
    // Past a piece of 32 kB and short of a chunk of 256 kB: refused both ways; at the limit, read both ways.
    for (const std::size_t size : {kMaxToken + 40000, kMaxToken - 16}) {
        SCOPED_TRACE(size);
        const Case cases[] = {
            {"a run of blanks between rows", before + std::string(size, ' ') + after, "2 rows"},
            {"a comment between rows", before + "<!--" + std::string(size - 7, 'c') + "-->" + after, "2 rows"},
            {"an inline text",
             before + R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)" + std::string(size, 't') + "</t></is></c></row>" +
                 after,
             "3 rows"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string bytes = book(c.rows);
            for (const gvb::inflate::Backend backend : gvb::inflate::available()) {
                SCOPED_TRACE(gvb::inflate::name(backend));
                const std::string inTurn = answer(bytes, backend, false);
                EXPECT_EQ(answer(bytes, backend, true), inTurn);
                if (size > kMaxToken)
                    EXPECT_NE(inTurn.find("elemento demasiado grande"), std::string::npos) << inTurn;
                else
                    EXPECT_EQ(inTurn, c.read);
            }
        }
    }
}

TEST(XlsxReader, ZipBombsAndOversizedSheetsAreRefused) {
    // 16 MB of blanks compress to a few kilobytes.
    const std::string bomb = book(std::string(16u << 20, ' '));
    Limits strict;
    strict.ratioFloor = 1u << 20;
    strict.maxRatio = 200;
    try {
        Workbook::fromMemory(bomb, strict).read(0);
        FAIL() << "the bomb was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::TooLarge);
    }
    Limits small;
    small.maxSheetBytes = 1u << 20;
    EXPECT_THROW(Workbook::fromMemory(bomb, small).read(0), Error);

    // One long shared string referenced by many cells: the copies, not the file, would fill memory.
    std::string refs;
    for (int r = 1; r <= 300; ++r) refs += "<row><c t=\"s\"><v>0</v></c></row>";
    Limits text;
    text.maxTextBytes = 16u << 20;
    const auto echo = Workbook::fromMemory(
        book(refs, {{"xl/sharedStrings.xml", "<sst><si><t>" + std::string(64u << 10, 'x') + "</t></si></sst>"}}), text);
    EXPECT_THROW(echo.read(0), Error);
    int echoed = 0;
    echo.forEachRow(0, [&](const gvb::xlsx::Row&) { return ++echoed > 0; });
    EXPECT_EQ(echoed, 300) << "one row at a time stays within the limit";

    Limits fewCells;
    fewCells.maxCells = 3;
    const auto wb = Workbook::fromMemory(book(R"(<row r="1"><c><v>1</v></c><c><v>2</v></c></row><row r="2"><c><v>1</v></c><c><v>2</v></c></row>)"), fewCells);
    EXPECT_THROW(wb.read(0), Error);
    int rows = 0;
    wb.forEachRow(0, [&](const gvb::xlsx::Row&) { return ++rows > 0; });
    EXPECT_EQ(rows, 2) << "streaming holds no cells, so the cell limit does not apply";
}

TEST(XlsxReader, EncryptedZipEntryIsRefused) {
    Parts p{{"_rels/.rels", kRels},
            {"xl/workbook.xml", workbookXml()},
            {"xl/_rels/workbook.xml.rels", workbookRels()},
            {"xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c><v>1</v></c></row>)")}};
    const std::string bytes = zipParts(p, "xl/worksheets/sheet1.xml");
    try {
        Workbook::fromMemory(bytes).read(0);
        FAIL() << "read an encrypted entry";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Encrypted) << e.what();
    }
}

// A small file is read whole into memory before it is opened, a large one (here past 8 MB by a part
// the reader never reads) through the file as it goes: both read alike and are refused alike.
TEST(XlsxReader, OpensFilesAndReportsMissingOnes) {
    const std::string path = testing::TempDir() + "/reader_file.xlsx";
    const std::string rows = R"(<row r="1"><c r="B1" t="s"><v>0</v></c><c r="C1" s="4"><v>2.5</v></c></row>)";
    std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    for (const std::size_t pad : {std::size_t{0}, std::size_t{9} << 20}) {
        SCOPED_TRACE(pad);
        Parts extra;
        if (pad) {   // bytes that do not compress
            std::string& bin = extra["xl/media/pad.bin"];
            std::uint32_t x = 1;
            for (std::size_t i = 0; i < pad; ++i) bin += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        }
        const std::string whole = book(rows, extra);
        ASSERT_EQ(whole.size() > (8u << 20), pad > 0);
        struct Case {
            const char* what;
            std::string bytes;
            Error::Code code;
        };
        const Case cases[] = {
            {"truncated", whole.substr(0, whole.size() - 100), Error::Corrupt},
            {"text", "Agencia;Venta\n0001;25.00\n" + std::string(pad, ' '), Error::NotXlsx},
            {"Excel 97-2003", ole + std::string(pad, '\0'), Error::OldFormat},
        };
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << whole;
        }
        const SheetData d = Workbook::open(path).read(0);
        EXPECT_EQ(display(d, 1, 2), "007");
        EXPECT_EQ(display(d, 1, 3), "2.5");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out << c.bytes;
            }
            try {
                Workbook::open(path).read(0);
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), c.code) << e.what();
            }
        }
    }
    try {
        Workbook::open(path + ".no");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::CannotOpen);
    }
}

TEST(XlsxReader, ColumnLettersAndSerials) {
    EXPECT_EQ(columnNumber("A"), 1u);
    EXPECT_EQ(columnNumber("xfd"), 16384u);
    EXPECT_EQ(columnNumber("XFE"), 0u);
    EXPECT_EQ(columnNumber("A1"), 0u);
    EXPECT_EQ(columnLetters(28), "AB");
    EXPECT_EQ(columnLetters(16384), "XFD");
    int y, m, d, s;
    ASSERT_TRUE(serialToDate(2958465.99999, y, m, d, s));
    EXPECT_EQ(y, 9999);
    EXPECT_FALSE(serialToDate(2958466, y, m, d, s));
    EXPECT_FALSE(serialToDate(0.5, y, m, d, s));
}

TEST(XlsxReader, ANumberCellGivesTheExactDecimalOfItsStoredText) {
    struct Case {
        const char* stored;
        const char* decimal;   // nullptr: no exact amount
    };
    const Case cases[] = {{"1234.5", "1234.5"}, {"0.1", "0.1"},           {"1.5E-3", "0.0015"},
                          {"1E+3", "1000"},     {"-12.250000", "-12.25"}, {"0.30000000000000004", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Cell cell;
        cell.kind = CellKind::Number;
        cell.text = c.stored;
        const auto d = cell.decimal();
        ASSERT_EQ(d.has_value(), c.decimal != nullptr);
        if (d) {
            EXPECT_EQ(d->toString(), c.decimal);
        }
    }
    Cell text;
    text.kind = CellKind::Text;
    text.text = "12";
    EXPECT_FALSE(text.decimal());
}

TEST(DelimitedText, ReadsIntoTheSameTypedCells) {
    auto cells = [](const SheetData& s) {
        std::string out;
        for (const gvb::xlsx::Row& r : s.rows) {
            out += std::to_string(r.index) + ":";
            for (const Cell& c : r.cells)
                out += " " + columnLetters(c.column) + (c.kind == CellKind::Number ? "#" : "=") + c.text;
            out += ";";
        }
        return out;
    };
    // Quotes keep separators, doubled quotes and line breaks; blanks around a field go; an empty field
    // is no cell; a plain number is a Number (an unquoted "1,500" is two fields).
    EXPECT_EQ(cells(readDelimited("a, 12 ,\"x,\"\"y\"\"\",\r\n\"dos\nlineas\",-1.50,1,500\n\n3", Delimiter::Comma)),
              "1: A=a B#12 C=x,\"y\";2: A=dos\nlineas B#-1.50 C#1 D#500;4: A#3;");
    // ";" when the first line has more of them; a BOM skipped; Windows-1252 read as such.
    EXPECT_EQ(cells(readDelimited("\xEF\xBB\xBFuno;1,5;tres\n", Delimiter::Comma)), "1: A=uno B=1,5 C=tres;");
    EXPECT_EQ(cells(readDelimited("a\xF1o\t7\n", Delimiter::Tab)), "1: A=a\xC3\xB1o B#7;");
    EXPECT_EQ(cells(readDelimited("  A1    12.5   x\nB2 3\n", Delimiter::Blanks)), "1: A=A1 B#12.5 C=x;2: A=B2 B#3;");
    const SheetData s = readDelimited("\n\nx,,y\n", Delimiter::Comma);
    EXPECT_EQ(s.used.firstRow, 3u);
    EXPECT_EQ(s.used.lastColumn, 3u);
    EXPECT_THROW(readDelimitedFile("/no/such/file.csv"), Error);
    EXPECT_THROW(readDelimitedFile("libro.ods"), Error);
    // One place says how each kind of text is split.
    EXPECT_EQ(delimiterOf(".csv"), Delimiter::Comma);
    EXPECT_EQ(delimiterOf(".TXT"), Delimiter::Tab);
    EXPECT_EQ(delimiterOf(".Prn"), Delimiter::Blanks);
    EXPECT_EQ(delimiterOf(".xlsx"), std::nullopt);
    // UTF-16 and UTF-32, with their byte order marks or without, are refused as an encoding; a stray
    // NUL in text of one byte a character is not.
    for (const std::string& wide : {std::string("\xFF\xFE"
                                                "a\0\tb\0",
                                                8),
                                    std::string("\xFE\xFF\0a\0\t", 6),
                                    std::string("a\0\t\0"
                                                "1\0\n\0",
                                                8),
                                    std::string("\xFF\xFE\0\0a\0\0\0", 8)}) {
        try {
            readDelimited(wide, Delimiter::Tab);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Encoding);
        }
    }
    EXPECT_NO_THROW(readDelimited(std::string("a\tb\n1\0\t2\n", 9), Delimiter::Tab));
}
