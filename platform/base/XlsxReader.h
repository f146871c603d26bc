#pragma once
// Reads .xlsx workbooks (Office Open XML spreadsheets) without any spreadsheet program: the list of
// sheets, and the cells of a sheet as texts, numbers, booleans and dates (a number whose cell style
// has a date format). The sheet is streamed from the archive row by row, so a workbook of a hundred
// thousand rows reads in little memory; only the shared-string table is held whole. A streamed
// sheet of megabytes of XML inflates on a thread of its own, a few buffers ahead of the reading, which
// waits for it (stopped and joined however the reading ends) before the call returns.
//
// Nothing in a file is trusted: an old binary .xls, a password-protected workbook, a damaged or
// truncated archive, an entry that inflates far beyond its compressed size, XML with a DOCTYPE, a
// cell reference outside the sheet's bounds, all end in an Error with a message for the user (in
// the console's language). A formula cell reads as the value it was last saved with (empty when
// the file carries none).
//
// Qt-free: it uses libzip, pugixml and the inflater of platform/base/Inflater.h only (the build's
// preferred back end; tests and benchmarks choose one through XlsxReaderTesting.h).
#include "platform/base/NumberMask.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gvb::xlsx {

class Error : public std::runtime_error {
public:
    enum Code {
        CannotOpen,   // missing or unreadable file
        NotXlsx,      // not a spreadsheet workbook at all
        OldFormat,    // Excel 97-2003 binary (.xls) or binary workbook (.xlsb)
        Encrypted,    // protected by a password
        Corrupt,      // damaged, truncated or malformed
        TooLarge,     // beyond the reader's limits (zip bomb, too many cells)
        NoSuchSheet,
        Encoding,   // text in an encoding the reader does not read (UTF-16, UTF-32)
    };
    Error(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Boolean, Date, Error };

struct Cell {
    std::uint32_t column = 0;       // 1-based: A = 1
    CellKind kind = CellKind::Empty;
    // A Number whose text is also how it shows, as the sheet reader finds while it reads the number
    // (false leaves display() to look at the text itself).
    bool shown = false;
    double number = 0;              // Number; Date as a serial day number (1900 system); Boolean 0 or 1
    // Text; the error code of an Error cell ("#N/A"); the text a Number is stored as ("1234.5",
    // "1.5E-3"), so its exact decimal is not lost to the double.
    std::string text;
    // The cell as the sheet shows it in the console's regional format: numbers with "." and up to
    // fifteen significant digits, dates dd/mm/yyyy (with hh:mm:ss when there is a time),
    // booleans TRUE/FALSE.
    std::string display() const;
    // The same without a new string: a text or an error is the cell's own text, and so is a number
    // shown as it is stored (most are); anything else is written into `scratch` (whose room is
    // reused from call to call), which the view then shows.
    std::string_view display(std::string& scratch) const {
        if (kind == CellKind::Text || kind == CellKind::Error ||
            (kind == CellKind::Number && (shown || shownAsStored(text))))
            return text;
        return displayInto(scratch);
    }
    // A Number cell's exact decimal, read from its stored text (exponent included); nullopt for any
    // other kind, and for a stored number that needs more than Decimal's six decimal places
    // (0.30000000000000004, a sum's binary remainder): such a cell holds no exact amount.
    std::optional<Decimal> decimal() const;

private:
    // Whether a stored number shows as it stands: "0", or a first digit 1 to 9, at most fifteen
    // digits, and decimals (if any) that do not end in 0.
    static bool shownAsStored(std::string_view t) {
        std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
        if (i >= t.size()) return false;
        if (t[i] < '1' || t[i] > '9') return t.size() == 1 && t[0] == '0';
        int digits = 0;
        bool point = false;
        for (; i < t.size(); ++i) {
            const char c = t[i];
            if (c >= '0' && c <= '9') {
                if (++digits > 15) return false;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                return false;
            }
        }
        return !point || (t.back() != '.' && t.back() != '0');
    }
    std::string_view displayInto(std::string& scratch) const;
};

struct Row {
    std::uint32_t index = 0;        // 1-based sheet row
    std::vector<Cell> cells;        // the cells that hold a value, by column
    const Cell* find(std::uint32_t column) const;
};

// The rectangle from the first to the last cell that holds a value or a style, as a spreadsheet
// program reports its used range. Rows and columns are 1-based; empty() when the sheet has no cell.
struct UsedRange {
    std::uint32_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool empty() const { return lastRow == 0; }
    std::uint32_t rows() const { return empty() ? 0 : lastRow - firstRow + 1; }
    std::uint32_t columns() const { return empty() ? 0 : lastColumn - firstColumn + 1; }
};

struct SheetData {
    UsedRange used;
    std::vector<Row> rows;          // rows that hold at least one value, in sheet order
    // The cell at a sheet position, or nullptr when it holds nothing.
    const Cell* cell(std::uint32_t row, std::uint32_t column) const;
};

// What a sheet's cells show (Cell::display), gathered into one block of text as the sheet streams,
// without a Cell for each: for a caller that keeps only those texts (the import preview). A cell
// that shows nothing is left out, and so is a row without a cell that shows something.
struct ShownCells {
    struct Line {
        std::uint32_t row;         // 1-based sheet row
        std::uint32_t firstCell;   // its cells are [firstCell, the next line's)
    };
    struct Cell {
        std::uint32_t column : 31;   // 1-based sheet column
        std::uint32_t written : 1;   // a Text cell (held as text, not as a number)
        std::uint32_t end;           // where its text ends in `text`; it begins where the one before ends
    };
    std::vector<Line> lines;
    std::vector<Cell> cells;
    std::string text;
    // Beside each cell, one for each: the exact decimal of a Number shown as it is stored, with at
    // most twelve whole digits and six decimals, in millionths (its text read once, by the reader,
    // so that the caller need not read it again); kNoAmount for any other cell.
    static constexpr std::int64_t kNoAmount = INT64_MIN;
    std::vector<std::int64_t> amounts;
    // The stream stops at the end of the row that brings more than these; `over` then says so.
    std::size_t maxLines = SIZE_MAX, maxCells = SIZE_MAX, maxText = SIZE_MAX;
    bool over = false;

    // The lines handed on while the sheet is read, to a thread beside the reader (none unless set).
    // `done` counts the lines whose rows have ended and their cells (lines << 32 | cells), stored as
    // each such row ends; that thread reads them where the pointers show them, holding `moving`,
    // which the reader holds to move the lines, cells, amounts or text elsewhere as they grow.
    struct Follow {
        std::atomic<std::uint64_t> done{0};
        std::mutex moving;
        const Line* lines = nullptr;   // under moving
        const Cell* cells = nullptr;
        const std::int64_t* amounts = nullptr;
        const char* text = nullptr;
    };
    Follow* follow = nullptr;
};

struct SheetInfo {
    std::string name;
    bool worksheet = true;          // false for a chart sheet (no cells)
    bool hidden = false;
};

struct Limits {
    std::uint64_t maxSheetBytes = 2ull << 30;          // uncompressed XML of one sheet
    std::uint64_t maxSharedStringBytes = 128ull << 20; // uncompressed shared-string table
    std::uint64_t maxOtherBytes = 32ull << 20;         // workbook, styles, relationships
    // A large entry (beyond ratioFloor) that inflates more than maxRatio times its compressed size
    // is taken for a zip bomb. Real sheets inflate some 5 to 20 times; small ones may go further
    // and cost little, since sheets are streamed.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloor = 64ull << 20;
    std::uint64_t maxCells = 5'000'000;                // cells kept by Workbook::read
    // Text held at once: by one row while streaming, by the whole sheet in Workbook::read (a
    // shared string can be referenced by any number of cells).
    std::uint64_t maxTextBytes = 256ull << 20;
};

// Column letters <-> numbers: "A" = 1, "XFD" = 16384; 0 / "" for what is not a column.
std::uint32_t columnNumber(std::string_view letters);
std::string columnLetters(std::uint32_t column);

// A serial day number of the 1900 date system as day, month, year and seconds of the day;
// false outside 01/01/1900 .. 31/12/9999.
bool serialToDate(double serial, int& year, int& month, int& day, int& secondsOfDay);

class Workbook {
public:
    // Opens a workbook file or a workbook held in memory; throws Error.
    static Workbook open(const std::string& path, const Limits& limits = {});
    static Workbook fromMemory(std::string bytes, const Limits& limits = {});

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    const std::vector<SheetInfo>& sheets() const;
    // Index into sheets() of the first worksheet (what a spreadsheet program calls worksheet 1);
    // -1 when the workbook has none.
    int firstWorksheet() const;
    bool date1904() const;   // dates of the file are stored in the 1904 system (read as 1900 here)

    // The size of a sheet's XML once inflated, as the archive declares it (0 for a sheet without
    // cells): room to reserve for what is read from it.
    std::uint64_t sheetBytes(int sheet) const;
    // Streams a sheet: calls onRow for every row that holds a value, in order, until it returns
    // false. Returns the used range of what was read (of the whole sheet when not stopped).
    UsedRange forEachRow(int sheet, const std::function<bool(const Row&)>& onRow) const;
    // Streams a sheet into `into` (appended to what it holds), with the checks and limits of
    // forEachRow; the used range of what was read.
    UsedRange gatherShown(int sheet, ShownCells& into) const;
    // The whole sheet in memory (up to Limits::maxCells cells and maxTextBytes of text).
    SheetData read(int sheet) const;

    struct Impl;

private:
    friend struct InflaterChoice;   // XlsxReaderTesting.h
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

// Delimited text read into the same typed cells as a sheet: ".csv" fields split on "," (on ";" when
// the first line holds more of them outside quotes), ".txt" on tabs, ".prn" on runs of blanks.
// Fields in double quotes may hold the separator, line breaks and doubled quotes. Blanks around a
// field are dropped; an empty field is no cell. A field that is a plain number ("-12", "1234.50")
// becomes a Number cell whose text is the field, anything else a Text cell. UTF-8 (a leading BOM
// is skipped); a file that is not valid UTF-8 is read as Windows-1252. Text in UTF-16 or UTF-32 (a
// byte order mark of either, or NUL in every other byte as they write plain letters) is refused with
// Error Encoding. Throws Error as the workbook reader does (CannotOpen, TooLarge beyond
// Limits::maxCells or maxTextBytes).
enum class Delimiter { Comma, Tab, Blanks };
SheetData readDelimited(std::string_view bytes, Delimiter delimiter, const Limits& limits = {});
// The delimiter text of this extension is split on (".csv", ".txt", ".prn", any case, the dot
// included), or nullopt for an extension that is no delimited text: every reader of delimited
// text asks here.
std::optional<Delimiter> delimiterOf(std::string_view extension);
// By the file's extension (.csv, .txt, .prn, any case); Error NotXlsx for another extension.
SheetData readDelimitedFile(const std::string& path, const Limits& limits = {});

}  // namespace gvb::xlsx
