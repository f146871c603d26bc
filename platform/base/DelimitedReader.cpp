// Delimited text (.csv, .txt, .prn) read into the workbook reader's typed cells (XlsxReader.h).
#include "platform/base/XlsxReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace gvb::xlsx {

namespace {

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
        if (n == 99 || (n > 0 && i + n >= s.size())) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Windows-1252 to UTF-8 (the codes 0x80..0x9F that it defines; the others as Latin-1).
std::string fromWindows1252(std::string_view s) {
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        const char32_t u = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// "-12", "1234.50", ".5": what becomes a Number cell.
bool plainNumber(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    const auto point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.empty() && decimals.empty()) return false;
    if (point != std::string_view::npos && decimals.empty()) return false;
    auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    return digits(whole) && digits(decimals);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Text written two or four bytes a character: a byte order mark of UTF-16 or UTF-32, or, without
// one, a NUL in at least every other byte of the first ones (plain letters in UTF-16 are a letter
// and a NUL). A stray NUL in text of one byte a character is not this: its cell is named later.
bool wideText(std::string_view s) {
    if (s.substr(0, 2) == "\xFF\xFE" || s.substr(0, 2) == "\xFE\xFF") return true;
    if (s.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) return true;
    const std::string_view head = s.substr(0, 512);
    if (head.size() < 4) return false;
    const auto nuls = static_cast<std::size_t>(std::count(head.begin(), head.end(), '\0'));
    return nuls * 2 >= head.size() - 1;
}

char csvSeparator(std::string_view text) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted && c == ',') ++commas;
        else if (!quoted && c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

}  // namespace

std::optional<Delimiter> delimiterOf(std::string_view extension) {
    std::string ext(extension);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".csv") return Delimiter::Comma;
    if (ext == ".txt") return Delimiter::Tab;
    if (ext == ".prn") return Delimiter::Blanks;
    return std::nullopt;
}

SheetData readDelimited(std::string_view bytes, Delimiter delimiter, const Limits& limits) {
    if (wideText(bytes))
        throw Error(Error::Encoding,
                    "la codificacion del archivo (UTF-16 o UTF-32) no se puede leer; guárdelo como "
                    "texto UTF-8 o ANSI");
    std::string converted;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (!validUtf8(bytes)) {
        converted = fromWindows1252(bytes);
        bytes = converted;
    }
    const char separator = delimiter == Delimiter::Tab ? '\t' : delimiter == Delimiter::Comma ? csvSeparator(bytes) : ' ';

    SheetData out;
    Row row;
    std::string field;
    bool quotedField = false;
    std::uint32_t line = 1, column = 1;   // a record is a sheet row: a quoted line break stays in its field
    std::uint64_t cells = 0, textBytes = 0;

    auto endField = [&] {
        const std::string_view f = quotedField ? std::string_view(field) : trimmed(field);
        if (!f.empty()) {
            Cell c;
            c.column = column;
            c.text.assign(f);
            if (!quotedField && plainNumber(f)) {
                const char* b = f.data() + (f.front() == '+' ? 1 : 0);
                double d = 0;
                std::from_chars(b, f.data() + f.size(), d);
                c.kind = std::isfinite(d) ? CellKind::Number : CellKind::Text;
                c.number = d;
            } else {
                c.kind = CellKind::Text;
            }
            if (++cells > limits.maxCells)
                throw Error(Error::TooLarge, "el archivo tiene más de " + std::to_string(limits.maxCells) + " celdas con datos");
            textBytes += c.text.size();
            if (textBytes > limits.maxTextBytes) throw Error(Error::TooLarge, "demasiado texto en el archivo");
            out.used.lastColumn = std::max(out.used.lastColumn, column);
            row.cells.push_back(std::move(c));
        }
        field.clear();
        quotedField = false;
        ++column;
    };
    auto endRow = [&] {
        endField();
        if (!row.cells.empty()) {
            row.index = line;
            if (out.used.firstRow == 0) out.used.firstRow = line;
            out.used.lastRow = line;
            out.rows.push_back(std::move(row));
            row = Row();
        }
        ++line;
        column = 1;
    };

    std::size_t i = 0;
    bool any = false;
    while (i < bytes.size()) {
        const char c = bytes[i];
        any = true;
        if (c == '"' && trimmed(field).empty() && !quotedField) {
            // A quoted field: up to the closing quote, "" for one quote.
            field.clear();
            quotedField = true;
            ++i;
            while (i < bytes.size()) {
                if (bytes[i] == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
            // What follows the closing quote up to the separator is dropped when blank.
            while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t') && bytes[i] != separator) ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++i;
            any = false;
            continue;
        }
        if (c == separator) {
            if (separator == ' ') {
                // Blanks: a run of them is one separator, and leading ones separate nothing.
                while (i + 1 < bytes.size() && bytes[i + 1] == ' ') ++i;
                if (field.empty() && !quotedField) {
                    ++i;
                    continue;
                }
            }
            endField();
            ++i;
            continue;
        }
        if (!quotedField) field += c;
        ++i;
    }
    if (any) endRow();
    for (const Row& r : out.rows)
        out.used.firstColumn = out.used.firstColumn == 0 ? r.cells.front().column
                                                         : std::min(out.used.firstColumn, r.cells.front().column);
    return out;
}

SheetData readDelimitedFile(const std::string& path, const Limits& limits) {
    std::string ext = path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::optional<Delimiter> d = delimiterOf(ext);
    if (!d) throw Error(Error::NotXlsx, "el archivo no es de texto delimitado (.csv, .txt, .prn)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(Error::CannotOpen, "no se puede abrir el archivo " + path);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    if (bytes.size() > limits.maxTextBytes) throw Error(Error::TooLarge, "el archivo es demasiado grande");
    return readDelimited(bytes, *d, limits);
}

}  // namespace gvb::xlsx
