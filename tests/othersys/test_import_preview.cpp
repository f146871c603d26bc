// The preview's rules without a form: which lines are kept, the fields they carry, the ignored lines
// and the totals; the layout a system's row gives, and the layouts that are refused.
#include "othersys/ImportPreview.h"
#include "othersys/ImportPreviewTesting.h"
#include "platform/base/Amount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookParts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gvb::othersys::preview {
namespace {

// A used range from its lines: line i is row i, cell j column j ("" holds nothing).
Sheet sheetOf(const std::vector<std::vector<std::string>>& lines) {
    Sheet s;
    s.rows = static_cast<std::uint32_t>(lines.size());
    for (std::size_t r = 0; r < lines.size(); ++r) {
        s.columns = std::max<std::uint32_t>(s.columns, static_cast<std::uint32_t>(lines[r].size()));
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            if (!lines[r][c].empty())
                s.add(static_cast<std::uint32_t>(r + 1), static_cast<std::uint32_t>(c + 1), lines[r][c]);
    }
    return s;
}

// The grid as "f1|f2|..." per row (columns 1 to 12, trailing empties dropped).
std::vector<std::string> shown(const Preview& p) {
    std::vector<std::string> out;
    for (std::size_t row = 0; row < p.rows.size(); ++row) {
        const Grid::Row r = p.rows[row];
        EXPECT_EQ(r[0], "");
        int last = 12;
        while (last > 0 && r[last].empty()) --last;
        std::string s;
        for (int i = 1; i <= last; ++i) s += (i > 1 ? "|" : "") + std::string(r[i]);
        out.push_back(s);
    }
    return out;
}

// Everything a preview shows and sends.
void expectSame(const Preview& got, const Preview& want) {
    EXPECT_EQ(shown(got), shown(want));
    EXPECT_EQ(got.lines, want.lines);
    EXPECT_EQ(got.marks, want.marks);
    EXPECT_EQ(got.ignored, want.ignored);
    EXPECT_EQ(got.totals, want.totals);
    EXPECT_EQ(got.problem, want.problem);
}

Layout layout(std::vector<std::string> filters = {"Total"}, bool zero = false, int first = 2) {
    Layout l;
    l.firstRow = first;
    l.keyColumn = 1;
    l.grossColumn = 2;
    l.zeroAmounts = zero;
    l.filters = std::move(filters);
    return l;
}

TEST(ImportPreview, KeepsTheLinesTheLayoutAccepts) {
    const std::vector<std::vector<std::string>> head = {{"Codigo", "Ventas", "Premios"}};
    struct Case {
        const char* what;
        Layout l;
        std::vector<std::vector<std::string>> lines;   // after the heading line
        std::vector<std::string> grid;
        int ignored;
    } cases[] = {
        {"a filter word inside a longer key; the key in lower case is kept", layout(),
         {{"A1", "100", "5"}, {"Total General", "100", "5"}, {"total general", "7", "1"}},
         {"A1|100|5", "total general|7|1"}, 1},
        {"an empty filter word matches nothing", layout({""}), {{"A1", "1"}}, {"A1|1"}, 0},
        {"an empty key, or one of blanks and control characters, is ignored", layout(),
         {{"", "100"}, {" \t\r", "100"}, {"  A2\t", " 9 "}}, {"A2|9"}, 2},
        {"a gross cell of \"0\" is ignored without MontosCero", layout({}, false),
         {{"A1", "0"}, {"A2", " 0 "}, {"A3", "0.00"}, {"A4", ""}, {"A5", "00"}}, {"A3|0.00", "A4", "A5|00"}, 2},
        {"and kept with it", layout({}, true), {{"A1", "0"}, {"A2", " 0 "}}, {"A1|0", "A2|0"}, 0},
        {"empty cells in the middle move the later fields left", layout({}),
         {{"A1", "", "", "30", "", "50"}}, {"A1|30|50"}, 0},
        {"more than twelve non-empty cells keep the first twelve", layout({}),
         {{"A1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
         {"A1|2|3|4|5|6|7|8|9|10|11|12"}, 0},
        {"empty rows within the used range count as ignored", layout({}),
         {{"A1", "1"}, {}, {}, {"A2", "2"}, {}}, {"A1|1", "A2|2"}, 3},
        {"rows before the first data row are not examined", layout({}, false, 3),
         {{"Total", "0"}, {"A1", "1"}}, {"A1|1"}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto lines = head;
        lines.insert(lines.end(), k.lines.begin(), k.lines.end());
        const Sheet s = sheetOf(lines);
        const Preview p = build(k.l, s);
        EXPECT_EQ(p.problem, "");
        EXPECT_EQ(shown(p), k.grid);
        EXPECT_EQ(p.ignored, k.ignored);
        const Preview again = build(k.l, s);
        EXPECT_EQ(shown(again), k.grid) << "a second run gives the same grid";
        EXPECT_EQ(again.ignored, k.ignored);
    }
}

TEST(ImportPreview, TotalsCountWhatTheSentTextSpells) {
    const Sheet s = sheetOf({{"H"},
                             {"A1", "875,5", "1,234,5", "x", "-2"},
                             {"A2", "100", "1.5", "", "1e2"},
                             {"A3", "0,25", "3", "1,000.5", "7"}});
    const Preview p = build(layout({}, false, 2), s);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(sentText("875,5"), "875.5");
    EXPECT_EQ(sentText("1,234,5"), "1.234,5") << "a second comma stays a comma";
    EXPECT_EQ(p.totals[2].toString(), "975.75");
    EXPECT_EQ(p.totals[3].toString(), "4.5") << "\"1,234,5\" spells no number and counts 0";
    EXPECT_EQ(p.totals[4].toString(), "1000.5")
        << "\"x\" and 1e2 (moved left) spell no amount; \"1,000.5\" reads as written";
    EXPECT_EQ(p.totals[5].toString(), "5");
    EXPECT_EQ(p.rows[1][4], "1e2");
    EXPECT_EQ(p.rows[1][3], "1.5");
}

// The providers' reading is a named variant of the one amount rule (gvb::amount::provider): in a text
// without a point the first comma is the decimal point, one with a point reads as written (a thousands
// comma and a decimal point), then the rule reads the text, and its other readings are named where a
// cell written as text may mean another amount.
TEST(ImportPreview, TheProvidersReadingIsAVariantOfTheOneAmountRule) {
    using namespace gvb::amount;
    const Rule rule{.integers = 12, .places = 2, .sign = true};
    struct Case {
        const char* text;
        const char* sent;
        const char* read;    // empty: no amount
        const char* other;   // the other reading, or empty
    } cases[] = {
        {"12,5", "12.5", "12.5", ""},
        {"1,500", "1.500", "1.5", "1500"},
        {"1.500", "1.500", "1.5", "1500"},
        {"-1,25", "-1.25", "-1.25", ""},
        {"1,500.25", "1,500.25", "1500.25", ""},
        {"1,500,3", "1.500,3", "", ""},
        {"1000", "1000", "1000", ""},
        {"0,125", "0.125", "", ""},
        {"1,500.00", "1,500.00", "1500", ""},
        {"12,345.00", "12,345.00", "12345", ""},
        {"1.500,25", "1.500,25", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(provider::sent(k.text), k.sent);
        const Reading r = provider::read(k.text, rule);
        EXPECT_EQ(r ? r.value.toString() : std::string(), k.read);
        // The rule itself on the text sent: one reading, in one place.
        const Reading same = read(provider::sent(k.text), rule);
        EXPECT_EQ(bool(same), bool(r));
        if (r) {
            EXPECT_EQ(same.value, r.value);
        }
        const std::optional<Decimal> other = r ? provider::otherReading(k.text, r.value, rule) : std::nullopt;
        EXPECT_EQ(other ? other->toString() : std::string(), k.other);
    }
}

// A line is marked, named by its sheet row and left out of the totals, for what the server would refuse:
// a sent column that is no amount by the one amount rule, no code, a code the system does not know or
// one outside the console's tree. Columns that are not sent are not read as amounts.
TEST(ImportPreview, MarksTheLinesTheServerWouldRefuse) {
    Sheet s = sheetOf({{"H"},
                       {"X-A1", "1000", "300", "nombre"},
                       {"X-A2", "1.234,50", "100", "x"},
                       {"X-A3", "12/12/2026", "0,5"},
                       {"X-A4", "1", "0.125"},
                       {"X-ZZ", "70", "1"},
                       {"X-R9", "5", "1"},
                       {"X-A5", "875,5", "-2", "TRUE"}});
    s.firstRow = 4;   // the used range starts at the sheet's row 4
    Layout l = layout({}, false, 2);
    l.sent[2] = l.sent[3] = 1;
    Preview p = build(l, s);
    ASSERT_EQ(p.rows.size(), 7u);
    EXPECT_EQ(p.marked(), 3) << "the amounts are read before the codes";
    markCodes(p, l, {{"X-A1", true}, {"X-A2", true}, {"X-A3", true}, {"X-A4", true}, {"X-R9", false}, {"X-A5", true}});
    EXPECT_EQ(p.markedLines(l),
              (std::vector<std::string>{
                  "Fila 6 (X-A2): C2: \"1.234,50\" no es un número válido (decimales con punto, miles con coma)",
                  "Fila 7 (X-A3): C2: \"12/12/2026\" no es un número válido (decimales con punto, miles con coma)",
                  "Fila 8 (X-A4): C3 admite 2 decimales: \"0.125\"", "Fila 9 (X-ZZ): Codigo alterno desconocido: X-ZZ",
                  "Fila 10 (X-R9): Codigo alterno fuera de su red: X-R9"}));
    EXPECT_EQ(p.totals[2].toString(), "1875.5") << "only the lines that are sent";
    EXPECT_EQ(p.totals[3].toString(), "298");

    // No code in the code column, alone or before what a sent amount lacks.
    l.codeColumn = 4;
    p = build(l, sheetOf({{"H"}, {"X-A1", "1", "2", "A1"}, {"X-A2", "1", "2"}, {"X-A3", "x", "2"}}));
    EXPECT_EQ(p.marks, (std::vector<std::string>{
                           "", "Sin codigo alterno",
                           "Sin codigo alterno; C2: \"x\" no es un número válido (decimales con punto, miles con coma)"}));
}

// A sheet of many lines is built half on a kept thread: the grid, the sheet rows, the marks, the
// ignored lines and the totals are those of the sheet built on one thread, wherever the halves meet
// (on a kept line, a marked one, an ignored one, a gap of empty rows), and a sheet of two lines split.
TEST(ImportPreview, ASheetBuiltInHalvesIsTheSheetBuiltWhole) {
    Layout l = layout({"Total"}, false, 3);
    l.codeColumn = 4;
    l.sent[2] = l.sent[3] = 1;
    // Lines of seven kinds in turn after two heading lines.
    const auto lineOf = [](int i) -> std::vector<std::string> {
        const std::string n = std::to_string(i);
        switch (i % 7) {
        case 0: return {"A" + n, n + ".5", "2", "X-" + n, "9"};
        case 1: return {"Total " + n, "5"};                  // filtered
        case 2: return {"Z" + n, "0", "1", "X-" + n};        // no sales
        case 3: return {};                                   // empty row
        case 4: return {"M" + n, "12", "x" + n, "X-" + n};   // C3 no amount: marked
        case 5: return {"C" + n, "1,5"};                     // no code: marked
        default: return {"", "7", "7", "7"};                 // no key
        }
    };
    const auto sheetFor = [&](int lines) {
        std::vector<std::vector<std::string>> rows = {{"Codigo"}, {"Ventas"}};
        for (int i = 0; i < lines; ++i) rows.push_back(lineOf(i));
        rows.emplace_back();   // the used range ends on an empty row
        rows.push_back({"", "", "", "", "", "1"});
        return sheetOf(rows);
    };
    // The sheet built on one thread, and in halves from `besideLines` lines on.
    const auto wholeAndHalves = [&](const Sheet& s, std::size_t besideLines) {
        testing::setBesideLines(SIZE_MAX);
        Preview whole = build(l, s);
        testing::setBesideLines(besideLines);
        Preview halves = build(l, s);
        testing::setBesideLines(512);
        expectSame(halves, whole);
        return whole;
    };
    for (int lines = 600; lines < 614; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        const Preview whole = wholeAndHalves(sheetFor(lines), 512);
        ASSERT_GT(whole.rows.size(), 250u);
        ASSERT_GT(whole.marked(), 150);
        ASSERT_GT(whole.ignored, 300);
    }
    // The smallest split: one line on each side, the second after a gap.
    const Preview whole = wholeAndHalves(sheetOf({{"H"}, {"H"}, {"A1", "1", "1", "X-1"}, {}, {}, {"A2", "2", "2"}}), 2);
    EXPECT_EQ(whole.ignored, 2);
    EXPECT_EQ(whole.marks, (std::vector<std::string>{"", "Sin codigo alterno"}));
}

// A workbook's lines are built on a kept thread as they are read, and what was built is its preview
// when the sheet read holds those lines from A1 on: the preview is readSheet's then build's, also where
// the text, cells and lines move in memory while they are built, and where the used range does not
// begin at A1, the first data row lies beyond it or the key column beyond its columns (built again).
TEST(ImportPreview, AWorkbookBuiltAsItIsReadPreviewsAsOneBuiltAfter) {
    // Row r (from `top`) of a sheet whose first column is `left`: lines of seven kinds in turn.
    const auto rowsOf = [](int lines, int top, char left, const std::string& longText) {
        std::string xml;
        const auto cell = [&](int r, int c, const std::string& v, bool text) {
            const std::string ref = std::string(1, static_cast<char>(left + c)) + std::to_string(r);
            return text ? "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + v + "</t></is></c>"
                        : "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
        };
        xml += "<row r=\"" + std::to_string(top) + "\">" + cell(top, 0, "Codigo", true) + "</row>";
        for (int i = 0; i < lines; ++i) {
            const int r = top + 1 + i;
            const std::string n = std::to_string(i), rr = "<row r=\"" + std::to_string(r) + "\">";
            switch (i % 7) {
            case 0:
                xml += rr + cell(r, 0, "A" + n, true) + cell(r, 1, n + ".5", false) + cell(r, 2, "2", false) +
                       cell(r, 3, "X-" + n, true) +
                       (longText.empty() ? ""
                                         : "<c r=\"" + std::string(1, static_cast<char>(left + 4)) + std::to_string(r) +
                                               "\" t=\"s\"><v>0</v></c>") +
                       "</row>";
                break;
            case 1: xml += rr + cell(r, 0, "Total " + n, true) + cell(r, 1, "5", false) + "</row>"; break;
            case 2: xml += rr + cell(r, 0, "Z" + n, true) + cell(r, 1, "0", false) + "</row>"; break;
            case 3: break;   // an empty row
            case 4:
                xml += rr + cell(r, 0, "M" + n, true) + cell(r, 1, "12", false) + cell(r, 2, "x" + n, true) + "</row>";
                break;
            case 5: xml += rr + cell(r, 0, "C" + n, true) + cell(r, 1, "1,5", true) + "</row>"; break;
            default: xml += rr + cell(r, 1, "7", false) + "</row>"; break;
            }
        }
        return xml;
    };
    const std::string styles =
        R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)";
    const std::string longText(3000, 'L');
    const std::string shared =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" + longText +
        "</t></si></sst>";
    // Many rows of two tiny cells: more lines and cells than the room made for them at the start.
    std::string tiny;
    for (int r = 1; r <= 6000; ++r) {
        const std::string n = std::to_string(r);
        tiny += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><v>1</v></c></row>";
    }
    Layout base = layout({"Total"}, false, 2);
    base.codeColumn = 4;
    base.sent[2] = base.sent[3] = 1;
    Layout keyBeyond = base;
    keyBeyond.keyColumn = 9;
    Layout firstBeyond = base;
    firstBeyond.firstRow = 5000;
    struct Case {
        const char* what;
        std::string rows, shared;
        Layout layout;
        bool followed;
    } cases[] = {
        {"from A1", rowsOf(700, 1, 'A', {}), {}, base, true},
        {"from A1, a long shared text on every seventh line: the text moves", rowsOf(700, 1, 'A', longText), shared, base,
         true},
        {"many small rows: the lines and cells move", tiny, {}, base, true},
        {"from B3: built again", rowsOf(700, 3, 'B', {}), {}, base, false},
        {"from B1: built again", rowsOf(700, 1, 'B', {}), {}, base, false},
        {"from A3: built again", rowsOf(700, 3, 'A', {}), {}, base, false},
        {"the first data row beyond the used range: refused alike", rowsOf(700, 1, 'A', {}), {}, firstBeyond, false},
        {"the key column beyond the used columns", rowsOf(700, 1, 'A', {}), {}, keyBeyond, false},
        {"a few lines", rowsOf(5, 1, 'A', {}), {}, base, true},
    };
    test::TempFolder dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string path = dir.path().toStdString() + "/dia.xlsx";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << test::oneSheetBook(k.rows, k.shared, styles);
        const SheetResult s = readSheet(path, k.layout.firstRow);
        const std::size_t before = testing::followedPreviews();
        const PreviewResult got = readPreview(path, k.layout);
        if (!s.sheet) {
            EXPECT_FALSE(got.preview);
            EXPECT_EQ(got.problem, s.problem);
            EXPECT_FALSE(k.followed);
            continue;
        }
        const Preview want = build(k.layout, *s.sheet);
        ASSERT_TRUE(got.preview) << got.problem;
        EXPECT_EQ(testing::followedPreviews() - before, k.followed ? 1u : 0u);
        expectSame(*got.preview, want);
        if (k.layout.firstRow == 2 && k.layout.keyColumn == 1) {
            EXPECT_GT(want.rows.size(), 1u);
        }
    }
    // A file that is no workbook, and one that is not there, in readSheet's words.
    const std::string csv = dir.path().toStdString() + "/dia.csv";
    std::ofstream(csv, std::ios::binary) << "H\nA1,5,2\n";
    const PreviewResult text = readPreview(csv, base);
    ASSERT_TRUE(text.preview) << text.problem;
    EXPECT_EQ(shown(*text.preview), (std::vector<std::string>{"A1|5|2"}));
    EXPECT_EQ(readPreview(dir.path().toStdString() + "/no.xlsx", base).problem,
              readSheet(dir.path().toStdString() + "/no.xlsx", 2).problem);
}

// A workbook's number cells, whose values the reader reads once with their texts, give the lines, marks
// and totals the same shown texts give as delimited text (read from the text): amounts at the rule's
// bounds, one place or twelve digits too many, numbers shown otherwise than stored, either sign.
TEST(ImportPreview, AWorkbooksNumbersPreviewAsTheirShownTexts) {
    // Each line: its stored numbers (columns B to E), then the same as they show.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{"1000", "-2.5", "0", "999999999999.99"}, "1000,-2.5,0,999999999999.99"},
        {{"1.125", "1", "2", "3"}, "1.125,1,2,3"},
        {{"1234567890123", "1", "2", "3"}, "1234567890123,1,2,3"},
        {{"12.345678", "1", "-1.5", "12.3456789"}, "12.345678,1,-1.5,12.3456789"},
        {{"1.50", "1E+3", "-0", "0.1"}, "1.5,1000,0,0.1"},
        {{"-999999999999.99", "250.05", "7", "0.01"}, "-999999999999.99,250.05,7,0.01"},
    };
    std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>H</t></is></c></row>)";
    std::string csv = "H\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string r = std::to_string(i + 2);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>X-" + r + "</t></is></c>";
        for (std::size_t c = 0; c < lines[i].first.size(); ++c)
            rows += "<c r=\"" + std::string(1, static_cast<char>('B' + c)) + r + "\"><v>" + lines[i].first[c] + "</v></c>";
        rows += "</row>";
        csv += "X-" + r + "," + lines[i].second + "\n";
    }
    const std::string styles =
        R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)";
    const SheetResult fromBook = readSheetBytes(test::oneSheetBook(rows, {}, styles), ".xlsx", 2);
    const SheetResult fromText = readSheetBytes(csv, ".csv", 2);
    ASSERT_TRUE(fromBook.sheet) << fromBook.problem;
    ASSERT_TRUE(fromText.sheet) << fromText.problem;
    Layout l = layout({}, false, 2);
    l.codeColumn = 1;
    for (int c = 2; c <= 5; ++c) l.sent[static_cast<std::size_t>(c)] = 1;
    const Preview book = build(l, *fromBook.sheet), text = build(l, *fromText.sheet);
    EXPECT_EQ(shown(book), shown(text));
    EXPECT_EQ(book.marks, text.marks);
    EXPECT_EQ(book.marks[0], "");
    EXPECT_EQ(book.marks[1], "C2 admite 2 decimales: \"1.125\"");
    EXPECT_EQ(book.marked(), 3);
    for (std::size_t c = 2; c <= 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(book.totals[c], text.totals[c]);
    }
    EXPECT_EQ(book.totals[3].toString(), "1247.55") << "-2.5 + 1000 + 250.05 (the marked lines left out)";
}

TEST(ImportPreview, ACellWithNulOrTextThatIsNotUtf8RefusesTheFile) {
    for (const std::string& bad : {std::string("a\0b", 3), std::string("\xf1"), std::string("\xc3"),
                                   std::string("\xc0\xaf"), std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80")})
        EXPECT_TRUE(badText(bad)) << bad;
    // What the server's rule for a single-line text refuses: controls, invisible format characters and
    // the separators.
    for (const std::string& bad :
         {std::string("a\x01"), std::string("\x1b[31m"), std::string("a\tb"), std::string("1\r"), std::string("a\x7f"),
          std::string("a\u0085"), std::string("a\u200Bb"), std::string("X-A1\u202E"), std::string("\uFEFF5"),
          std::string("a\u2028b"), std::string("a\u2029b"), std::string("a\u00ADb")})
        EXPECT_TRUE(badText(bad)) << bad;
    for (const std::string& good : {std::string("Año ñandú"), std::string("€ 5"), std::string("\xf0\x9f\x98\x80"), std::string()})
        EXPECT_FALSE(badText(good)) << good;
    const SheetResult r = readSheetBytes("a,b\nX-A1,1\nX-A2,4" + std::string(1, '\0') + "0\n", ".csv", 2);
    EXPECT_FALSE(r.sheet);
    EXPECT_EQ(r.problem, "Fila 3, columna B: la celda tiene NUL, que no se admite en un archivo a importar");
    // An escape, a direction override, a zero-width space, a byte-order mark or a line separator among
    // plain cells: the same, named by row and column, the character named as what it is.
    const std::pair<std::string, std::string> named[] = {
        {"\x1b[2J5", "un caracter de control (U+001B)"},
        {"X-A2\u202E", "un caracter que cambia la direccion del texto (U+202E)"},
        {"5\u200B", "un caracter de ancho cero (U+200B)"},
        {"\uFEFF5", "la marca de orden de bytes (BOM, U+FEFF)"},
        {"5\u2028", "un separador de linea o de parrafo (U+2028)"},
    };
    for (const auto& [cell, what] : named) {
        const SheetResult e = readSheetBytes("a,b\nX-A1,1\nX-A2," + cell + "\n", ".csv", 2);
        EXPECT_FALSE(e.sheet);
        EXPECT_EQ(e.problem, "Fila 3, columna B: la celda tiene " + what + ", que no se admite en un archivo a importar");
        EXPECT_EQ(badTextName(cell), what);
    }
    EXPECT_EQ(badTextName("\xc3"), "texto que no es UTF-8");   // a text file of another encoding is read as such
    EXPECT_EQ(badTextName(std::string("a\0b", 3)), "NUL");
    EXPECT_EQ(badTextName("X-A1 ñandú"), "");
}

// The sheet's cells by used-range position: those outside the range are left out, the rest
// numbered from its first row and column.
TEST(ImportPreview, TheSheetKeepsTheCellsWithinTheUsedRange) {
    Sheet s;
    s.add(2, 1, "fuera");
    s.add(3, 2, "B3");
    s.add(3, 3, "C3");
    s.add(3, 9, "fuera");
    s.add(5, 3, "C5");
    s.add(7, 2, "fuera");
    s.keepWithin(3, 6, 2, 4);
    EXPECT_EQ(s.cell(1, 1), "B3");
    EXPECT_EQ(s.cell(1, 2), "C3");
    EXPECT_EQ(s.cell(3, 2), "C5");
    EXPECT_EQ(s.cell(3, 1), std::nullopt);
    EXPECT_EQ(s.cell(2, 1), std::nullopt);
    ASSERT_EQ(s.lines().size(), 2u);
    EXPECT_EQ(s.block(), "B3C3C5");
}

TEST(ImportPreview, ColumnsBeyondTheUsedRangeAreNamed) {
    const Sheet s = sheetOf({{"H", "x"}, {"A1", "1"}});
    Layout l = layout({});
    l.keyColumn = 3;
    EXPECT_EQ(build(l, s).problem, "La columna clave (xcol = 3) esta fuera de las 2 columnas usadas de la hoja");
    l.keyColumn = 1;
    l.grossColumn = 4;
    EXPECT_EQ(build(l, s).problem,
              "La columna de ventas brutas (NrocolBrutas = 4) esta fuera de las 2 columnas usadas de la hoja");
}

TEST(ImportPreview, TheLayoutOfASystemsRow) {
    LayoutRow row{"3", R"({"filtros":["Total","Fecha",5],"xcol":"2","NrocolBrutas":4,"MontosCero":"TRUE"})", {}};
    for (int i = 1; i <= 10; ++i) row.c[i] = std::to_string(i % 3);
    const LayoutResult r = layoutOf(row);
    ASSERT_TRUE(r.layout) << r.problem;
    const Layout& l = *r.layout;
    EXPECT_EQ(l.firstRow, 3);
    EXPECT_EQ(l.keyColumn, 2);
    EXPECT_EQ(l.grossColumn, 4);
    EXPECT_TRUE(l.zeroAmounts) << "the text \"true\" in any case";
    EXPECT_EQ(l.filters, (std::vector<std::string>{"Total", "Fecha", "5"}));
    EXPECT_EQ(l.codeColumn, 1) << "without Pos_cod_2 the first grid column is the code";
    EXPECT_EQ(l.sent[2], 2);
    EXPECT_EQ(l.sent[3], 0);

    struct Zero {
        const char* json;
        bool zero;
    } zeros[] = {{R"("MontosCero":true)", true}, {R"("MontosCero":false)", false}, {R"("MontosCero":"true")", true},
                 {R"("MontosCero":"false")", false}, {R"("MontosCero":1)", false}};
    for (const Zero& z : zeros) {
        SCOPED_TRACE(z.json);
        const auto m = layoutOf({"1", std::string(R"({"xcol":1,"NrocolBrutas":"2","Pos_cod_2":"12",)") + z.json + "}", {}});
        ASSERT_TRUE(m.layout) << m.problem;
        EXPECT_EQ(m.layout->zeroAmounts, z.zero);
        EXPECT_EQ(m.layout->codeColumn, 12);
    }
}

TEST(ImportPreview, ALayoutThatCannotBeUsedIsRefusedByName) {
    struct Case {
        const char* first;
        const char* json;
        const char* problem;
    } cases[] = {
        {"1", "", "El sistema no tiene definido su formato de importacion (cargo_data vacio)"},
        {"1", "[1,2]", "El formato de importacion del sistema (cargo_data) no es valido"},
        {"1", "{no json", "El formato de importacion del sistema (cargo_data) no es valido"},
        {"1", R"({"NrocolBrutas":"2"})", "La columna clave (xcol) del formato de importacion no es un numero"},
        {"1", R"({"xcol":"B","NrocolBrutas":"2"})", "La columna clave (xcol) del formato de importacion no es un numero"},
        {"1", R"({"xcol":"1","NrocolBrutas":"2","Pos_cod_2":"x"})",
         "La columna del codigo alterno (Pos_cod_2) del formato de importacion no es un numero"},
        {"1", R"({"xcol":"1","NrocolBrutas":"2","Pos_cod_2":"13"})",
         "La columna del codigo alterno (Pos_cod_2) del formato de importacion debe estar entre 1 y 12"},
        {"0", R"({"xcol":"1","NrocolBrutas":"2"})", "La primera fila de datos del formato de importacion debe ser 1 o mayor"},
        {"1", R"({"xcol":"0","NrocolBrutas":"2"})", "La columna clave (xcol) del formato de importacion debe ser 1 o mayor"},
        {"1", R"({"xcol":"1","NrocolBrutas":""})",
         "La columna de ventas brutas (NrocolBrutas) del formato de importacion debe ser 1 o mayor"},
        {"1", R"({"xcol":"1"})", "La columna de ventas brutas (NrocolBrutas) del formato de importacion debe ser 1 o mayor"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        const LayoutResult r = layoutOf({k.first, k.json, {}});
        EXPECT_FALSE(r.layout);
        EXPECT_EQ(r.problem, k.problem);
    }
}

}  // namespace
}  // namespace gvb::othersys::preview
