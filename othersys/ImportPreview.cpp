#include "othersys/ImportPreview.h"
#include "othersys/ImportPreviewTesting.h"

#include "core/base/StoredSettings.h"
#include "platform/base/Amount.h"
#include "platform/base/Crew.h"
#include "platform/base/Words.h"
#include "platform/base/XlsxReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <system_error>

namespace gvb::othersys::preview {

namespace {

// A whole number written as digits with an optional sign (blanks around allowed), or nullopt.
std::optional<long long> wholeNumber(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty() || t.size() > 12) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    long long v = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
        v = v * 10 + (t[k] - '0');
    }
    return t[0] == '-' ? -v : v;
}

// A JSON value as the text it spells: a string as it stands, a number or a boolean as written.
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

std::optional<long long> wholeOf(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        return n > -1'000'000'000'000LL && n < 1'000'000'000'000LL ? std::optional(n) : std::nullopt;
    }
    if (v.is_string()) return wholeNumber(v.get<std::string>());
    return std::nullopt;
}

std::string lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string extensionOf(const std::string& path) {
    return lower(std::filesystem::path(path).extension().string());
}

// A text file is read whole before it is split (the reader's own limit on its cells' text is 256 MiB).
constexpr std::uintmax_t kMaxTextFileBytes = 256ull << 20;

const char* const kChecklist =
    "\r\nVerifica que:\r\n1. El archivo no esté abierto\r\n2. La ruta sea correcta\r\n3. Tengas permisos de lectura";

std::string openFailure(const std::string& message) { return "Error al abrir el archivo: " + message + kChecklist; }

// What a preview holds at most: a day's file has a line per agency or sub-bank, far below these.
constexpr std::size_t kMaxLines = 200'000;
constexpr std::size_t kMaxCells = 2'000'000;
constexpr std::size_t kMaxText = 64u << 20;

std::string tooLarge() {
    return "El archivo tiene demasiados datos para un dia (mas de " + std::to_string(kMaxLines) + " filas, " +
           std::to_string(kMaxCells) + " celdas o " + std::to_string(kMaxText >> 20) + " MB de texto)";
}

// Whether a text holds only printable ASCII (no NUL nor any other control), looked at eight bytes at a
// time.
bool plainAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = words::load(text.data() + i);
        // A byte of 0x80 or more, one below 0x20 (a set high bit once 0x20 is taken from a byte below it
        // and the byte's own high bit is clear), or DEL.
        if ((w & words::kHighs) | ((w - words::repeated(0x20)) & ~w & words::kHighs) |
            words::zeroBytes(w ^ words::repeated(0x7F)))
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) >= 0x7F) return false;
    return true;
}

// Gathers the cells that hold a text, by sheet position, within the preview's limits.
class Gather {
public:
    // Room for what a source of this many bytes usually holds (within the limits), from the bytes it
    // takes for a cell, a line and a byte of text; more grows as it comes.
    void reserve(std::uint64_t bytes, std::uint64_t perCell, std::uint64_t perLine, std::uint64_t perText) {
        sheet_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bytes / perLine, kMaxLines + 1)),
                       static_cast<std::size_t>(std::min<std::uint64_t>(bytes / perCell, kMaxCells + 1)),
                       static_cast<std::size_t>(std::min<std::uint64_t>(bytes / perText, kMaxText + 1)));
    }
    template <typename Text>
    bool add(const xlsx::Row& r, Text text) {
        bool started = false;
        for (const xlsx::Cell& c : r.cells) {
            if (c.kind == xlsx::CellKind::Empty) continue;
            const std::string_view t = text(c);
            if (t.empty()) continue;
            if (!started) sheet_.startLine(r.index), started = true;
            sheet_.addToLine(c.column, t, c.kind == xlsx::CellKind::Text);
            ++cells_;
        }
        over_ = sheet_.lines().size() > kMaxLines || cells_ > kMaxCells || sheet_.block().size() > kMaxText;
        return !over_;
    }
    // The cells a workbook reader gathered within the same limits (xlsx::ShownCells: the cells that
    // hold a text), in place of add().
    static void limit(xlsx::ShownCells& into) {
        into.maxLines = kMaxLines;
        into.maxCells = kMaxCells;
        into.maxText = kMaxText;
    }
    void take(xlsx::ShownCells&& shown) {
        over_ = shown.over;
        cells_ = shown.cells.size();
        sheet_.take(std::move(shown));
    }
    // The used range's lines by used-range position.
    SheetResult sheet(const xlsx::UsedRange& used, int firstRow) {
        if (over_) return {std::nullopt, tooLarge()};
        if (const std::optional<std::size_t> bad = firstBadCell())
            return {std::nullopt, "Fila " + std::to_string(sheet_.lines()[lineOf(*bad)].row) + ", columna " +
                                      xlsx::columnLetters(sheet_.cellAt(*bad).column) + ": la celda tiene " +
                                      badTextName(sheet_.textAt(*bad)) + ", que no se admite en un archivo a importar"};
        if (used.empty() || used.rows() < static_cast<std::uint32_t>(std::max(firstRow, 0)) || used.columns() < 1)
            return {std::nullopt, "El archivo no tiene suficientes datos"};
        sheet_.rows = used.rows();
        sheet_.columns = used.columns();
        sheet_.firstRow = used.firstRow;
        sheet_.firstColumn = used.firstColumn;
        sheet_.keepWithin(used.firstRow, used.lastRow, used.firstColumn, used.lastColumn);
        return {std::move(sheet_), {}};
    }

private:
    // The first cell, in sheet order, that holds NUL or text that is not UTF-8. Most sheets hold
    // only ASCII without NUL: one pass over all their text says so.
    std::optional<std::size_t> firstBadCell() const {
        if (plainAscii(sheet_.block())) return std::nullopt;
        for (std::size_t i = 0; i < cells_; ++i)
            if (badText(sheet_.textAt(i))) return i;
        return std::nullopt;
    }
    std::size_t lineOf(std::size_t cell) const {
        const auto& lines = sheet_.lines();
        const auto it = std::upper_bound(lines.begin(), lines.end(), cell,
                                         [](std::size_t c, const Sheet::Line& l) { return c < l.firstCell; });
        return static_cast<std::size_t>(it - lines.begin()) - 1;
    }

    Sheet sheet_;
    std::size_t cells_ = 0;
    bool over_ = false;
};

// follow: the lines handed on as they are read (ShownCells::Follow); read() is called once the reading
// ends, before the lines are taken.
SheetResult fromWorkbook(const xlsx::Workbook& book, int firstRow, xlsx::ShownCells::Follow* follow = nullptr,
                         const std::function<void()>& read = {}) {
    const int sheet = book.firstWorksheet();
    if (sheet < 0) return {std::nullopt, "El archivo no tiene suficientes datos"};
    // Room for what a sheet of this many bytes usually holds: some 40 bytes of XML a cell, 256 a line.
    const std::uint64_t bytes = book.sheetBytes(sheet);
    xlsx::ShownCells shown;
    Gather::limit(shown);
    shown.lines.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bytes / 256, kMaxLines + 1)));
    shown.cells.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bytes / 40, kMaxCells + 1)));
    shown.amounts.reserve(shown.cells.capacity());
    shown.text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kMaxText + 1)));
    // Whoever reads the lines beside is done with them before they are taken or dropped, a reading
    // that throws too.
    struct Handed {
        xlsx::ShownCells& shown;
        const std::function<void()>& read;
        bool ended = false;
        void end() {
            ended = true;
            shown.follow = nullptr;
            if (read) read();
        }
        ~Handed() {
            if (ended) return;
            shown.follow = nullptr;
            try {
                if (read) read();
            } catch (...) {   // the reading's own fault is the one reported
            }
        }
    } handed{shown, read};
    shown.follow = follow;
    const xlsx::UsedRange used = book.gatherShown(sheet, shown);
    handed.end();
    Gather g;
    g.take(std::move(shown));
    return g.sheet(used, firstRow);
}

// Delimited text: every field as it was written.
SheetResult fromDelimited(std::string_view bytes, const std::string& extension, int firstRow) {
    const xlsx::SheetData data = xlsx::readDelimited(bytes, *xlsx::delimiterOf(extension));
    Gather g;
    g.reserve(bytes.size(), 2, 1, 1);
    for (const xlsx::Row& r : data.rows)
        if (!g.add(r, [](const xlsx::Cell& c) { return std::string_view(c.text); })) break;
    return g.sheet(data.used, firstRow);
}

bool delimited(const std::string& extension) { return xlsx::delimiterOf(extension).has_value(); }

std::string notReadable(const std::string& extension) {
    if (extension == ".xls")
        return openFailure("el archivo es un libro de Excel 97-2003 (.xls), que no se puede leer; guárdelo como libro "
                           "de Excel (.xlsx) o como texto (.txt, .csv)");
    return openFailure("solo se leen libros de Excel (.xlsx) y archivos de texto (.txt, .prn, .csv)");
}

template <typename Read>
SheetResult guardedRead(Read read) {
    try {
        return read();
    } catch (const xlsx::Error& e) {
        // The file opened: its encoding is what fails, not the checklist's causes.
        if (e.code() == xlsx::Error::Encoding)
            return {std::nullopt, std::string("El archivo no se puede leer: ") + e.what()};
        return {std::nullopt, openFailure(e.what())};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, openFailure("el archivo es demasiado grande para leerlo")};
    } catch (const std::exception& e) {
        return {std::nullopt, openFailure(e.what())};
    }
}

}  // namespace

namespace {

[[gnu::always_inline]] inline std::string_view trimmedView(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

}   // namespace

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

std::string sentText(std::string_view cell) { return amount::provider::sent(cell); }

namespace {

// The rule the server reads C2..C10 by: twelve whole digits, two decimals, a sign.
constexpr amount::Rule kAmountRule{.integers = 12, .places = 2, .sign = true};
// A number the workbook reader read with its text (in millionths, at most twelve whole digits, either
// sign) is an amount of the rule as it stands when it is a whole number of hundredths.
constexpr std::int64_t kReadAmountStep = 10000;
static_assert(kAmountRule.sign && kAmountRule.integers >= 12 && kAmountRule.places == 2 && Decimal::kPlaces == 6,
              "a number the reader read is an amount of the rule when its millionths are whole hundredths");

// Why a cell held as text reads two ways, or empty: the providers' reading sent (`value`) against its
// other readings (amount::provider::otherReading).
std::string twoReadings(int column, std::string_view field, const Decimal& value) {
    const std::optional<Decimal> other = amount::provider::otherReading(field, value, kAmountRule);
    if (!other) return {};
    return "C" + std::to_string(column) + ": \"" + std::string(field.substr(0, 20)) + "\" se lee como " + value.toString() +
           " o como " + other->toString() + " (escriba el importe sin separador de miles y con punto decimal)";
}

// A sent field that is not a plain number, or that the file holds as text (`written`), read by the
// providers' reading of the rule: into `amount`, or its fault added to `why` when the column is sent,
// quoting the cell as the file writes it. A written amount that reads two ways is such a fault.
[[gnu::noinline]] void readOther(std::string_view field, int column, bool sent, bool written, Decimal& amount,
                                 std::string& why) {
    const amount::Reading r = amount::provider::read(field, kAmountRule);
    const std::string twice = r && written ? twoReadings(column, field, r.value) : std::string();
    if (r && (twice.empty() || !sent))
        amount = r.value;   // a column not sent counts in its total as it reads when sent
    else if (sent)
        why += (why.empty() ? "" : "; ") +
               (twice.empty() ? amount::message("C" + std::to_string(column), field, r.fault, kAmountRule) : twice);
}

// Whether a written amount may read two ways: it holds a point or a comma.
[[gnu::always_inline]] inline bool hasMarks(std::string_view field) {
    return field.find_first_of(".,") != std::string_view::npos;
}

void mark(Preview& p, std::size_t row, const std::string& why) {
    std::string& m = p.marks[row];
    m += (m.empty() ? "" : "; ") + why;
}

}  // namespace

std::optional<Decimal> amountOf(std::string_view cell) {
    const amount::Reading r = amount::provider::read(trimmedView(cell), kAmountRule);
    if (r) return r.value;
    return std::nullopt;
}

std::string amountFault(int column, std::string_view cell, bool written) {
    const std::string field = trimmed(cell);
    if (field.empty()) return {};
    Decimal value;
    std::string why;
    readOther(field, column, true, written && hasMarks(field), value, why);
    return why;
}

namespace {

// The characters the server's rule for a single-line text refuses beyond the ASCII controls: the C1
// controls, the invisible format characters (soft hyphen, zero-width characters and joiners,
// direction marks, embeddings, overrides and isolates, the byte-order mark, tags) and the line and
// paragraph separators.
bool hiddenCodePoint(std::uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0xAD || (cp >= 0x600 && cp <= 0x605) || cp == 0x61C || cp == 0x6DD ||
           cp == 0x70F || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x206F) || cp == 0xFEFF ||
           (cp >= 0xFFF9 && cp <= 0xFFFB) || cp == 0x110BD || (cp >= 0x1D173 && cp <= 0x1D17A) || cp == 0xE0001 ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

}   // namespace

namespace {

constexpr std::uint32_t kNotUtf8 = 0xFFFFFFFFu;

// The first character of the text the single-line text rule refuses (kNotUtf8 for bytes that are no
// UTF-8), or nullopt.
std::optional<std::uint32_t> firstRefused(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x20 || c == 0x7F) return c;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else
            return kNotUtf8;
        if (i + len > n) return kNotUtf8;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return kNotUtf8;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond the last code point.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return kNotUtf8;
        if (hiddenCodePoint(cp)) return cp;
        i += len;
    }
    return std::nullopt;
}

}   // namespace

bool badText(std::string_view text) { return firstRefused(text).has_value(); }

std::string badTextName(std::string_view text) {
    const std::optional<std::uint32_t> c = firstRefused(text);
    if (!c) return {};
    if (*c == kNotUtf8) return "texto que no es UTF-8";
    if (*c == 0) return "NUL";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
    const std::string u(code);
    if (*c == 0x09) return "un tabulador (" + u + ")";
    if (*c == 0x0A || *c == 0x0D || *c == 0x85) return "un salto de linea (" + u + ")";
    if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) return "un caracter de control (" + u + ")";
    if (*c == 0xFEFF) return "la marca de orden de bytes (BOM, " + u + ")";
    if ((*c >= 0x200B && *c <= 0x200D) || *c == 0x2060) return "un caracter de ancho cero (" + u + ")";
    if (*c == 0x2028 || *c == 0x2029) return "un separador de linea o de parrafo (" + u + ")";
    if (*c == 0x061C || *c == 0x200E || *c == 0x200F || (*c >= 0x202A && *c <= 0x202E) || (*c >= 0x2066 && *c <= 0x2069))
        return "un caracter que cambia la direccion del texto (" + u + ")";
    if (*c == 0xAD) return "un guion invisible (" + u + ")";
    return "un caracter invisible (" + u + ")";
}

int Preview::marked() const {
    return static_cast<int>(std::count_if(marks.begin(), marks.end(), [](const std::string& m) { return !m.empty(); }));
}

std::vector<std::string> Preview::markedLines(const Layout& layout) const {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!marks[r].empty())
            out.push_back("Fila " + std::to_string(lines[r]) + " (" + std::string(rows[r][layout.codeColumn]) +
                          "): " + marks[r]);
    return out;
}

std::vector<std::string> Preview::keptLines() const {
    std::vector<std::string> out;
    out.reserve(kept.size());
    for (const auto& [code, why] : kept) out.push_back("Fila del dia de " + code + ": " + why);
    return out;
}

void markCodes(Preview& p, const Layout& layout, const Codes& codes) {
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        const std::string code(p.rows[r][layout.codeColumn]);
        if (code.empty()) continue;   // marked by build()
        const auto c = codes.find(code);
        if (c != codes.end() && c->second.inReach && c->second.closedBy.empty()) continue;
        // The server's own words (ots_linea_error, ots_tomada_texto).
        markLine(p, r,
                 c == codes.end()     ? "Codigo alterno desconocido: " + code
                 : c->second.own      ? "Codigo alterno de su propia banca (no se importa): " + code
                 : !c->second.inReach ? "Codigo alterno fuera de su red: " + code
                                      : code + ": ese codigo ya lo cerro la banca " + c->second.closedBy + " para ese dia");
    }
}

void markLine(Preview& p, std::size_t row, const std::string& why) {
    // A line marked now leaves the totals.
    if (p.marks[row].empty())
        for (int i = 2; i <= 10; ++i)
            if (const auto v = amountOf(p.rows[row][i])) p.totals[i] -= *v;   // a text that reads no amount added none
    mark(p, row, why);
}

LayoutResult layoutOf(const LayoutRow& row) {
    // The keys as the setting declares them: a layout lacking one takes its declared default.
    namespace st = gvb::settings;
    static constexpr const st::Key &kFiltros = st::key(st::kCargoData, "filtros"), &kXcol = st::key(st::kCargoData, "xcol"),
                                   &kGross = st::key(st::kCargoData, "NrocolBrutas"),
                                   &kZero = st::key(st::kCargoData, "MontosCero"),
                                   &kCode = st::key(st::kCargoData, "Pos_cod_2");
    const auto member = [](const nlohmann::json& j, const st::Key& k) -> const nlohmann::json& {
        static const nlohmann::json none;
        const auto f = j.find(std::string(k.name));
        return f == j.end() ? none : *f;
    };
    const auto valueOf = [&](const nlohmann::json& j, const st::Key& k) {
        const nlohmann::json& v = member(j, k);
        return v.is_null() ? nlohmann::json(std::string(k.fallback)) : v;
    };
    Layout l;
    l.firstRow = static_cast<int>(wholeNumber(row.lineaIni).value_or(0));
    for (int i = 1; i <= 10; ++i) l.sent[i] = static_cast<int>(wholeNumber(row.c[i]).value_or(0));
    if (trimmed(row.cargoData).empty())
        return {std::nullopt, "El sistema no tiene definido su formato de importacion (cargo_data vacio)"};
    const nlohmann::json j = nlohmann::json::parse(row.cargoData, nullptr, false);
    if (!j.is_object()) return {std::nullopt, "El formato de importacion del sistema (cargo_data) no es valido"};
    if (const nlohmann::json& f = member(j, kFiltros); f.is_array())
        for (const auto& w : f) l.filters.push_back(textOf(w));
    const nlohmann::json& key = member(j, kXcol);
    const auto keyColumn = key.is_null() ? std::nullopt : wholeOf(key);
    if (!keyColumn) return {std::nullopt, "La columna clave (xcol) del formato de importacion no es un numero"};
    l.keyColumn = static_cast<int>(*keyColumn);
    if (const nlohmann::json g = valueOf(j, kGross); !trimmed(textOf(g)).empty()) {
        const auto gross = wholeOf(g);
        if (!gross) return {std::nullopt, "La columna de ventas brutas (NrocolBrutas) del formato de importacion no es un numero"};
        l.grossColumn = static_cast<int>(*gross);
    }
    // Written "true"/"false"; a boolean an earlier writer left reads the same.
    const nlohmann::json z = valueOf(j, kZero);
    l.zeroAmounts = z.is_boolean() ? z.get<bool>() : (z.is_string() && lower(z.get<std::string>()) == "true");
    const auto code = wholeOf(valueOf(j, kCode));
    if (!code) return {std::nullopt, "La columna del codigo alterno (Pos_cod_2) del formato de importacion no es un numero"};
    l.codeColumn = static_cast<int>(*code);
    if (l.firstRow < 1) return {std::nullopt, "La primera fila de datos del formato de importacion debe ser 1 o mayor"};
    if (l.keyColumn < 1) return {std::nullopt, "La columna clave (xcol) del formato de importacion debe ser 1 o mayor"};
    if (l.grossColumn < 1)
        return {std::nullopt, "La columna de ventas brutas (NrocolBrutas) del formato de importacion debe ser 1 o mayor"};
    if (l.codeColumn < 1 || l.codeColumn > kFieldColumns)
        return {std::nullopt, "La columna del codigo alterno (Pos_cod_2) del formato de importacion debe estar entre 1 y 12"};
    return {l, {}};
}

std::optional<std::string_view> Sheet::cell(std::uint32_t row, std::uint32_t column) const {
    const auto line = std::lower_bound(lines_.begin(), lines_.end(), row,
                                       [](const Line& l, std::uint32_t r) { return l.row < r; });
    if (line == lines_.end() || line->row != row) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(line - lines_.begin());
    for (std::size_t i = line->firstCell, end = lineEnd(n); i < end; ++i)
        if (cells_[i].column == column) return textAt(i);
    return std::nullopt;
}

void Sheet::keepWithin(std::uint32_t first, std::uint32_t last, std::uint32_t left, std::uint32_t right) {
    const bool within =
        std::all_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.row >= first && l.row <= last; }) &&
        std::all_of(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.column >= left && c.column <= right; });
    if (!within) {
        // Built again from the cells inside (a reader puts none outside the range it reports).
        Sheet kept;
        for (std::size_t n = 0; n < lines_.size(); ++n)
            for (std::size_t i = lines_[n].firstCell, end = lineEnd(n); i < end; ++i)
                if (lines_[n].row >= first && lines_[n].row <= last && cells_[i].column >= left && cells_[i].column <= right)
                    kept.add(lines_[n].row, cells_[i].column, textAt(i), cells_[i].written);
        lines_ = std::move(kept.lines_);
        cells_ = std::move(kept.cells_);
        text_ = std::move(kept.text_);
        amounts_ = std::move(kept.amounts_);   // none: the texts are read again
    }
    if (first != 1)
        for (Line& l : lines_) l.row -= first - 1;
    if (left != 1)
        for (Cell& c : cells_) c.column -= left - 1;
}

namespace {

// Why the file cannot be read at all, or empty.
std::string unreadable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "El archivo no existe: " + path;
    if (!std::ifstream(path, std::ios::binary).is_open()) return "El archivo está abierto en Excel. Ciérralo primero.";
    return {};
}

}   // namespace

SheetResult readSheet(const std::string& path, int firstRow) {
    if (std::string why = unreadable(path); !why.empty()) return {std::nullopt, why};
    std::error_code ec;
    const std::string extension = extensionOf(path);
    if (extension == ".xlsx") return guardedRead([&] { return fromWorkbook(xlsx::Workbook::open(path), firstRow); });
    if (!delimited(extension)) return {std::nullopt, notReadable(extension)};
    if (std::filesystem::file_size(path, ec) > kMaxTextFileBytes)
        return {std::nullopt, openFailure("el archivo de texto es demasiado grande para leerlo")};
    return guardedRead([&] {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return fromDelimited(bytes, extension, firstRow);
    });
}

SheetResult readSheetBytes(std::string bytes, const std::string& extension, int firstRow) {
    const std::string ext = lower(extension);
    if (ext == ".xlsx") return guardedRead([&] { return fromWorkbook(xlsx::Workbook::fromMemory(std::move(bytes)), firstRow); });
    if (!delimited(ext)) return {std::nullopt, notReadable(ext)};
    return guardedRead([&] { return fromDelimited(bytes, ext, firstRow); });
}

namespace {

// The cells the rows are built of, where they lie: a sheet's, or those a workbook reader has handed on
// so far (xlsx::ShownCells::Follow).
struct Cells {
    const Sheet::Line* lines;
    std::size_t lineCount;
    const Sheet::Cell* cells;
    std::size_t cellCount;
    const std::int64_t* amounts;   // beside cells, or null
    const char* text;
    std::uint32_t firstRow;   // the used range's first sheet row

    explicit Cells(const Sheet& s)
        : lines(s.lines().data()),
          lineCount(s.lines().size()),
          cells(s.cellCount() ? &s.cellAt(0) : nullptr),
          cellCount(s.cellCount()),
          amounts(s.amounts()),
          text(s.block().data()),
          firstRow(s.firstRow) {}
    Cells(const xlsx::ShownCells::Follow& f, std::size_t lineCount, std::size_t cellCount)
        : lines(f.lines),
          lineCount(lineCount),
          cells(f.cells),
          cellCount(cellCount),
          amounts(f.amounts),
          text(f.text),
          firstRow(1) {}
    std::size_t lineEnd(std::size_t n) const { return n + 1 < lineCount ? lines[n + 1].firstCell : cellCount; }
    const Sheet::Cell& cellAt(std::size_t i) const { return cells[i]; }
    std::string_view textAt(std::size_t i) const {
        const std::uint32_t from = i == 0 ? 0 : cells[i - 1].end;
        return std::string_view(text + from, cells[i].end - from);
    }
    std::int64_t amountAt(std::size_t i) const { return amounts ? amounts[i] : Sheet::kNoAmount; }
};

// The rows of the lines [begin, end) into `p`, its grid without its text (the rows' fields are where
// they lie in the block of text). `next`: the first sheet row after the lines before them (each row
// from there to a line's is one ignored); returned as it stands after them.
std::uint32_t buildLines(const Layout& layout, const Cells& sheet, std::size_t begin, std::size_t end, std::uint32_t next,
                         Preview& p) {
    const auto key = static_cast<std::uint32_t>(layout.keyColumn);
    const auto gross = static_cast<std::uint32_t>(layout.grossColumn);
    const Sheet::Line* const lines = sheet.lines;
    if (p.lines.empty()) {
        p.rows.reserve(end - begin);
        p.lines.reserve(end - begin);
        p.marks.reserve(end - begin);
    }
    // A line's amounts: each line writes the ones it reads (bit c of `read` for column c), so the
    // array is not cleared line by line.
    std::array<Decimal, 11> amounts;
    for (const Sheet::Line *line = lines + begin, *last = lines + end; line != last; ++line) {
        p.ignored += static_cast<int>(line->row - next);
        next = line->row + 1;
        const std::size_t from = line->firstCell, to = sheet.lineEnd(static_cast<std::size_t>(line - lines));
        // The key and gross cells, read in place.
        std::string_view keyText, grossText;
        for (std::size_t i = from; i < to; ++i) {
            const std::uint32_t c = sheet.cellAt(i).column;
            if (c == key) keyText = sheet.textAt(i);
            if (c == gross) grossText = sheet.textAt(i);
            if (c >= key && c >= gross) break;
        }
        keyText = trimmedView(keyText);
        bool keep = !keyText.empty() &&
                    std::none_of(layout.filters.begin(), layout.filters.end(), [&](const std::string& w) {
                        return !w.empty() && keyText.find(w) != std::string_view::npos;
                    });
        if (keep && trimmedView(grossText) == "0") keep = layout.zeroAmounts;
        if (!keep) {
            ++p.ignored;
            continue;
        }
        // The fields lie in the grid's text where they lie in the sheet's block. Each amount field
        // (2 .. 10) is read as it is met: a sent one that does not read marks the line, and the
        // line's amounts count in the totals unless it is marked.
        std::uint32_t* bounds = p.rows.addRow();
        std::uint32_t read = 0;
        std::string faults;
        bool hasCode = false;
        int column = 1;
        for (std::size_t i = from; i < to && column <= kFieldColumns; ++i) {
            const std::string_view t = trimmedView(sheet.textAt(i));
            if (t.empty()) continue;
            bounds[2 * column - 2] = static_cast<std::uint32_t>(t.data() - sheet.text);
            bounds[2 * column - 1] = bounds[2 * column - 2] + static_cast<std::uint32_t>(t.size());
            hasCode = hasCode || column == layout.codeColumn;
            if (column >= 2 && column <= 10) {
                // Most fields are numbers the reader already read: whole millionths of cents (at most two
                // places, twelve whole digits by the reader's bound) are the amount. The rest are read
                // from their text, plain ones at once; one held as text with a point may read two ways.
                Decimal& amount = amounts[static_cast<std::size_t>(column)];
                const std::int64_t known = sheet.amountAt(i);
                if (known != Sheet::kNoAmount && known % kReadAmountStep == 0) {
                    amount = Decimal::fromUnits(known, Decimal::kPlaces);
                } else {
                    const bool twoWays = sheet.cellAt(i).written && hasMarks(t);
                    amount::Reading r;
                    if (!twoWays && amount::readPlain(t, kAmountRule, r) && r) {
                        amount = r.value;
                    } else {
                        amount = Decimal();
                        readOther(t, column, layout.sent[static_cast<std::size_t>(column)] >= 1, twoWays, amount, faults);
                    }
                }
                read |= 1u << column;
            }
            ++column;
        }
        for (; column <= kFieldColumns; ++column) bounds[2 * column - 2] = bounds[2 * column - 1] = 0;
        std::string why = hasCode          ? std::move(faults)
                          : faults.empty() ? std::string("Sin codigo alterno")
                                           : "Sin codigo alterno; " + faults;
        if (why.empty())
            for (std::size_t i = 2; i <= 10; ++i)
                if (read >> i & 1u) p.totals[i] += amounts[i];
        p.lines.push_back(sheet.firstRow + line->row - 1);
        p.marks.push_back(std::move(why));
    }
    return next;
}

// From this many lines on, half of them are built on a kept thread (some 0.1 µs a line against some
// 10 µs to hand the half over and join it); tests set another.
std::atomic<std::size_t> besideLines{512};
std::atomic<std::size_t> followed{0};   // previews readPreview took from a Follower (for tests)

// The preview of the sheet; its grid without its text (the rows' fields are where they lie in the
// sheet's block).
Preview buildRows(const Layout& layout, const Sheet& sheet) {
    Preview p;
    const auto key = static_cast<std::uint32_t>(layout.keyColumn);
    const auto gross = static_cast<std::uint32_t>(layout.grossColumn);
    if (key > sheet.columns) {
        p.problem = "La columna clave (xcol = " + std::to_string(key) + ") esta fuera de las " +
                    std::to_string(sheet.columns) + " columnas usadas de la hoja";
        return p;
    }
    if (gross > sheet.columns) {
        p.problem = "La columna de ventas brutas (NrocolBrutas = " + std::to_string(gross) + ") esta fuera de las " +
                    std::to_string(sheet.columns) + " columnas usadas de la hoja";
        return p;
    }
    const auto first = static_cast<std::uint32_t>(layout.firstRow);
    if (first > sheet.rows) return p;
    // The lines from the first data row to the used range's last; rows without any cell have an
    // empty key: each one is ignored.
    const auto& lines = sheet.lines();
    const auto byRow = [](const Sheet::Line& l, std::uint32_t r) { return l.row < r; };
    const auto begin = static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), first, byRow) - lines.begin());
    const auto end = static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), sheet.rows + 1, byRow) -
                                              lines.begin());
    const Cells cells(sheet);
    if (end - begin >= std::max<std::size_t>(2, besideLines.load(std::memory_order_relaxed))) {
        // The first half on a kept thread, the second here; the second's rows follow the first's.
        const std::size_t mid = begin + (end - begin) / 2;
        crew::Beside firstHalf([&] { buildLines(layout, cells, begin, mid, first, p); });
        Preview second;
        buildLines(layout, cells, mid, end, lines[mid - 1].row + 1, second);
        firstHalf.wait();
        p.rows.append(second.rows);
        p.lines.insert(p.lines.end(), second.lines.begin(), second.lines.end());
        p.marks.insert(p.marks.end(), std::make_move_iterator(second.marks.begin()),
                       std::make_move_iterator(second.marks.end()));
        p.ignored += second.ignored;
        for (std::size_t i = 2; i <= 10; ++i) p.totals[i] += second.totals[i];
    } else {
        buildLines(layout, cells, begin, end, first, p);
    }
    p.ignored += static_cast<int>(sheet.rows + 1 - (end > begin ? lines[end - 1].row + 1 : first));
    return p;
}

// Builds the lines a workbook reader hands on while it reads (xlsx::ShownCells::Follow), on a kept
// thread, as buildRows would if the sheet's used range began at A1: the building that followed the
// reading is done a few lines after it. What it built is the sheet's preview only when the sheet read
// holds just those lines and cells from A1 on (preview()); otherwise the sheet is built again.
class Follower {
public:
    explicit Follower(const Layout& layout)
        : layout_(layout), next_(static_cast<std::uint32_t>(layout.firstRow)), beside_([this] { run(); }, false) {}
    ~Follower() { stop(); }   // then beside_ waits for the thread (what it threw is dropped)
    Follower(const Follower&) = delete;
    Follower& operator=(const Follower&) = delete;

    xlsx::ShownCells::Follow follow;

    // The reading has ended: every line it handed on is built when this returns, or what the
    // building threw is thrown.
    void finish() {
        stop();
        beside_.wait();
    }
    // The preview of the sheet the lines were read into, when they are all of it from A1 on.
    std::optional<Preview> preview(Sheet& sheet) {
        const auto first = static_cast<std::uint32_t>(layout_.firstRow);
        if (!beside_.beside() || sheet.firstRow != 1 || sheet.firstColumn != 1 || lines_ != sheet.lines().size() ||
            cells_ != sheet.cellCount() || static_cast<std::uint32_t>(layout_.keyColumn) > sheet.columns ||
            static_cast<std::uint32_t>(layout_.grossColumn) > sheet.columns || first > sheet.rows)
            return std::nullopt;
        Preview p = std::move(built_);
        followed.fetch_add(1, std::memory_order_relaxed);
        p.ignored += static_cast<int>(sheet.rows + 1 - next_);
        if (!p.rows.empty()) p.rows.setText(sheet.takeBlock());
        return p;
    }

private:
    // Lines built at a time while the reading goes on; between, the thread waits for this long.
    static constexpr std::size_t kBatch = 64;
    static constexpr std::chrono::microseconds kPause{50};

    void stop() {
        {
            std::lock_guard<std::mutex> lock(pause_);
            ended_ = true;
        }
        woken_.notify_one();
    }
    void run() {
        const auto first = static_cast<std::uint32_t>(layout_.firstRow);
        for (;;) {
            bool ended;
            {
                std::lock_guard<std::mutex> lock(pause_);
                ended = ended_;
            }
            const std::uint64_t done = follow.done.load(std::memory_order_acquire);
            const auto lines = static_cast<std::size_t>(done >> 32);
            const auto cells = static_cast<std::size_t>(done & 0xFFFFFFFFu);
            if (lines > lines_ && (ended || lines - lines_ >= kBatch)) {
                std::lock_guard<std::mutex> lock(follow.moving);
                const Cells handed(follow, lines, cells);
                std::size_t from = lines_;
                while (from < lines && handed.lines[from].row < first) ++from;
                next_ = buildLines(layout_, handed, from, lines, next_, built_);
                lines_ = lines;
                cells_ = cells;
            } else if (ended) {
                return;
            } else {
                std::unique_lock<std::mutex> lock(pause_);
                woken_.wait_for(lock, kPause, [this] { return ended_; });
            }
        }
    }

    const Layout& layout_;
    Preview built_;
    std::uint32_t next_;                  // the first row after the lines built
    std::size_t lines_ = 0, cells_ = 0;   // the lines and cells looked at
    std::mutex pause_;
    std::condition_variable woken_;
    bool ended_ = false;    // under pause_
    crew::Beside beside_;   // last: started once the rest is ready, waited for first
};

}   // namespace

Preview build(const Layout& layout, const Sheet& sheet) {
    Preview p = buildRows(layout, sheet);
    if (!p.rows.empty()) p.rows.setText(std::string(sheet.block()));
    return p;
}

Preview build(const Layout& layout, Sheet&& sheet) {
    Preview p = buildRows(layout, sheet);
    if (!p.rows.empty()) p.rows.setText(sheet.takeBlock());
    return p;
}

PreviewResult readPreview(const std::string& path, const Layout& layout) {
    if (extensionOf(path) != ".xlsx") {
        SheetResult s = readSheet(path, layout.firstRow);
        if (!s.sheet) return {std::nullopt, s.problem};
        return {build(layout, std::move(*s.sheet)), {}};
    }
    if (std::string why = unreadable(path); !why.empty()) return {std::nullopt, why};
    Follower following(layout);
    SheetResult s = guardedRead([&] {
        return fromWorkbook(xlsx::Workbook::open(path), layout.firstRow, &following.follow, [&] { following.finish(); });
    });
    if (!s.sheet) return {std::nullopt, s.problem};
    if (std::optional<Preview> p = following.preview(*s.sheet)) return {std::move(*p), {}};
    return {build(layout, std::move(*s.sheet)), {}};
}

void testing::setBesideLines(std::size_t lines) { besideLines.store(lines, std::memory_order_relaxed); }

std::size_t testing::followedPreviews() { return followed.load(std::memory_order_relaxed); }

}  // namespace gvb::othersys::preview
