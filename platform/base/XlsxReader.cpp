// The .xlsx reader: libzip for the archive, pugixml for the small parts (relationships, workbook,
// styles) and a pull tokenizer of our own for the sheets and the shared strings, which can be
// large and are read from the archive in chunks. A deflated part's raw bytes are read through
// libzip and inflated by the inflater's entry reader (platform/base/Inflater.h: ISA-L where it is
// built, about three times as fast as zlib), which checks its size and checksum at its end.
#include "platform/base/XlsxReader.h"

#include "platform/base/XlsxReaderTesting.h"
#include "platform/base/Words.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <mutex>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <unordered_map>

namespace gvb::xlsx {

namespace {

constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kMaxToken = 8u << 20;   // one tag or one run of text
constexpr std::size_t kTokenRoom = 4096;      // what a token cut by the end of a chunk usually leaves
// A workbook file up to this size is read into memory whole before it is opened (Workbook::open).
constexpr std::streamoff kWholeFileBytes = 8 << 20;

// A streamed sheet's XML from this size on inflates on a thread of its own (one kept for the process)
// while the reading thread reads the pieces where they lie in the ring. The ring's 256 kB stay within
// a core's second-level cache: with pieces of 256 kB four ahead the inflating thread wrote to memory
// the reading thread had just read, and inflated a sheet of 30 MB in some 35 ms instead of the 19 ms it
// takes alone (the preview 38 ms against 32 with pieces of 32 kB); on a sheet of 1 MB pieces of 64 kB
// were slower too. A thread started for each large sheet instead of a kept one was no faster. Below
// kAheadFrom a piece's hand-over would weigh about what the overlap saves.
constexpr std::uint64_t kAheadFrom = 256u << 10;
constexpr std::size_t kAheadPiece = 32u << 10;
constexpr std::size_t kAheadPieces = 8;

// A cell's text copied without a call for the usual short ones (two overlapping words or halves),
// reading no byte outside it.
[[gnu::always_inline]] inline void copyShort(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

constexpr std::size_t kMaxDepth = 256;

[[noreturn]] void corrupt(const std::string& detail) {
    throw Error(Error::Corrupt, "el archivo está dañado o incompleto (" + detail + ")");
}

[[noreturn]] void tooLarge(const std::string& detail) {
    throw Error(Error::TooLarge, "el archivo es demasiado grande para leerlo (" + detail + ")");
}

// Most bytes are above the blank: one comparison says so.
[[gnu::always_inline]] inline bool isXmlSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

std::string_view localName(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// XML character and entity references; false on an unknown or malformed one.
bool decodeEntities(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const auto amp = raw.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(i));
            break;
        }
        out.append(raw.substr(i, amp - i));
        const auto semi = raw.find(';', amp);
        if (semi == std::string_view::npos || semi - amp > 12) return false;
        const auto ent = raw.substr(amp + 1, semi - amp - 1);
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (ent.size() >= 2 && ent[0] == '#') {
            std::uint32_t cp = 0;
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const auto digits = ent.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            for (char c : digits) {
                const int v = hex ? hexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                if (v < 0) return false;
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                if (cp > 0x10FFFF) return false;
            }
            appendUtf8(out, cp);
        } else {
            return false;
        }
        i = semi + 1;
    }
    return true;
}

// A reused string set to a text: a cell's string usually held a text as long in the row before, so its
// room is written over without the library's general replace.
[[gnu::always_inline]] inline void setText(std::string& s, std::string_view text) {
    if (text.size() <= s.size()) {
        std::memcpy(s.data(), text.data(), text.size());
        if (text.size() != s.size()) s.resize(text.size());
    } else {
        s.assign(text.data(), text.size());
    }
}

// The spreadsheet escape of characters XML cannot hold: _xHHHH_ is UTF-16 code unit HHHH.
void decodeEscapesIn(std::string& s);
// Most texts hold no escape: a plain loop over a short text says so without a library call.
[[gnu::always_inline]] inline bool mayHoldEscape(std::string_view s) {
    const std::size_t n = s.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (s[i] == '_' && s[i + 1] == 'x') return true;
    return false;
}
[[gnu::always_inline]] inline void decodeEscapes(std::string& s) {
    if (mayHoldEscape(s)) decodeEscapesIn(s);
}
void decodeEscapesIn(std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    auto unitAt = [&](std::size_t p) -> int {
        if (p + 7 > s.size() || s[p] != '_' || s[p + 1] != 'x' || s[p + 6] != '_') return -1;
        int v = 0;
        for (std::size_t k = p + 2; k < p + 6; ++k) {
            const int h = hexValue(s[k]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        return v;
    };
    while (i < s.size()) {
        const int u = unitAt(i);
        if (u < 0) {
            out += s[i++];
            continue;
        }
        i += 7;
        std::uint32_t cp = static_cast<std::uint32_t>(u);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const int low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
                i += 7;
            }
        }
        appendUtf8(out, cp);
    }
    s.swap(out);
}

// ---------------------------------------------------------------------------------------------
// Days and dates.

// Days since 1970-01-01 -> civil date (proleptic Gregorian).
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

long long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr long long kUnixDaysOfSerial0 = -25569;   // 1899-12-30, the origin of serials above 60

// "2024-03-05" or "2024-03-05T14:30:00(.fff)(Z)" -> serial of the 1900 system.
std::optional<double> isoToSerial(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    auto num = [&](std::size_t pos, std::size_t len, int& out) {
        if (pos + len > s.size()) return false;
        auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
        return r.ec == std::errc() && r.ptr == s.data() + pos + len;
    };
    if (!num(0, 4, y) || s.size() < 10 || s[4] != '-' || !num(5, 2, mo) || s[7] != '-' || !num(8, 2, d)) return {};
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return {};
    if (s.size() > 10) {
        if (s[10] != 'T' || !num(11, 2, h) || s.size() < 16 || s[13] != ':' || !num(14, 2, mi)) return {};
        if (s.size() > 16) {
            if (s[16] != ':') return {};
            std::size_t end = s.size();
            if (s.back() == 'Z') --end;
            auto r = std::from_chars(s.data() + 17, s.data() + end, sec);
            if (r.ec != std::errc() || r.ptr != s.data() + end) return {};
        }
        if (h > 23 || mi > 59 || sec < 0 || sec >= 61) return {};
    }
    double serial;
    if (y == 1899 && mo == 12 && d == 31) serial = 0;    // the time-only day
    else {
        serial = static_cast<double>(daysFromCivil(y, mo, d) - kUnixDaysOfSerial0);
        if (serial <= 60) serial -= 1;                    // before the 29/02/1900 that never was
    }
    if (serial < 0) return {};
    return serial + (h * 3600 + mi * 60 + sec) / 86400.0;
}

std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// A number as most sheets store it, digits with an optional sign and point, converted without the
// general parser: when the digits, read as an integer, are at most 2^53 and the decimals at most
// 22, the integer and the power of ten are exact doubles and their one division rounds correctly,
// as the general parser would. False for anything else (an exponent, more digits), left to it.
// `shown`: whether the text is also how the number shows (see Cell::display): a first digit 1 to 9,
// at most fifteen digits and decimals (if any) that do not end in 0, or "0" alone.
[[gnu::always_inline]] inline bool plainDecimal(const char* p, const char* end, double& out, bool& shown) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* const text = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // The whole digits, then the decimals after a point, into one integer; their counts come from
    // where the point and the end lie. Beyond nineteen digits the integer wraps, but such a text is
    // refused below before it is used.
    const char* const first = p;
    std::uint64_t digits = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    const char* const point = p;
    if (p < end && *p == '.')
        for (++p; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p != end) return false;
    const bool hasPoint = point != end;
    const std::ptrdiff_t count = end - first - (hasPoint ? 1 : 0);
    const std::ptrdiff_t decimals = hasPoint ? end - point - 1 : -1;
    if (count == 0 || count > 19 || digits > (std::uint64_t{1} << 53) || decimals > 22) return false;
    double v = static_cast<double>(digits);
    if (decimals > 0) v /= kTens[decimals];
    out = negative ? -v : v;
    const char f = *first;
    shown = (f >= '1' && f <= '9' && count <= 15 && (decimals < 0 || (decimals > 0 && end[-1] != '0'))) ||
            (end - text == 1 && f == '0');
    return true;
}

// The form plainDecimal reads, checked without the double: digits with an optional sign and point,
// one to nineteen of them (any such text is a finite number). `shown` as plainDecimal gives it.
// `millionths`: the exact value in millionths of a number shown as it is stored with at most twelve
// whole digits and six decimals, read in the same pass; ShownCells::kNoAmount for any other.
[[gnu::always_inline]] inline bool plainForm(const char* p, const char* end, bool& shown, std::int64_t& millionths) {
    static constexpr std::int64_t kScale[] = {1000000, 100000, 10000, 1000, 100, 10, 1};
    const char* const text = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    // Beyond nineteen digits the integer wraps, but such a text is refused below before it is used.
    std::uint64_t digits = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    const char* const point = p;
    if (p < end && *p == '.')
        for (++p; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p != end) return false;
    const bool hasPoint = point != end;
    const std::ptrdiff_t count = end - first - (hasPoint ? 1 : 0);
    const std::ptrdiff_t decimals = hasPoint ? end - point - 1 : -1;
    if (count == 0 || count > 19) return false;
    const char f = *first;
    shown = (f >= '1' && f <= '9' && count <= 15 && (decimals < 0 || (decimals > 0 && end[-1] != '0'))) ||
            (end - text == 1 && f == '0');
    // Shown: at most fifteen digits, so no wrap; twelve whole digits and six decimals stay below 10^18.
    const std::ptrdiff_t places = decimals < 0 ? 0 : decimals;
    if (shown && places <= 6 && count - places <= 12) {
        const auto v = static_cast<std::int64_t>(digits) * kScale[places];
        millionths = negative ? -v : v;
    } else {
        millionths = ShownCells::kNoAmount;
    }
    return true;
}

// What numberText gives for a number stored as a plain decimal (sign, digits, point) of at most
// fifteen significant digits, between 1E-4 and 1E15 in size: such a decimal comes back from the
// double unchanged, so "%.15g" writes its digits without the zeros that add nothing. Found from the
// stored text without formatting; false for any other text (an exponent, more digits).
bool plainNumberText(std::string_view t, std::string& out) {
    const bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    const std::size_t point = t.find('.');
    std::string_view whole = t.substr(0, point),
                     part = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    if (whole.empty() && part.empty()) return false;
    for (const std::string_view s : {whole, part})
        for (const char c : s)
            if (c < '0' || c > '9') return false;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!part.empty() && part.back() == '0') part.remove_suffix(1);
    if (whole.empty() && part.empty()) {
        out = "0";
        return true;
    }
    if (whole.size() > 15) return false;
    if (whole.empty()) {
        const std::size_t zeros = part.find_first_not_of('0');
        if (zeros > 3 || part.size() - zeros > 15) return false;
    } else if (whole.size() + part.size() > 15) {
        return false;
    }
    out.clear();
    if (negative) out += '-';
    if (whole.empty())
        out += '0';
    else
        out += whole;
    if (!part.empty()) out.append(1, '.').append(part);
    return true;
}

std::string numberText(double v) {
    if (v == 0) return "0";
    char b[40];
    std::snprintf(b, sizeof b, "%.15g", v);
    std::string s = b;
    for (auto& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// ---------------------------------------------------------------------------------------------
// Number formats: which style indexes show a number as a date or a time.

bool builtinIsDate(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool formatCodeIsDate(std::string_view code) {
    // Only the first section decides; literal texts, escapes, colours and conditions do not count,
    // the elapsed-time brackets [h] [mm] [ss] do.
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '\\': case '_': case '*': ++i; break;
        case ';': return false;
        case '[': {
            const auto close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            const auto inner = code.substr(i + 1, close - i - 1);
            if (!inner.empty() && (inner[0] == 'h' || inner[0] == 'H' || inner[0] == 'm' || inner[0] == 'M' ||
                                   inner[0] == 's' || inner[0] == 'S') &&
                inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = close;
            break;
        }
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y': case 'h': case 'H': case 's': case 'S':
            return true;
        default: break;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// A pull tokenizer over a byte source that arrives in chunks. It knows start tags (with their
// attributes), end tags and text; comments and processing instructions are skipped, CDATA is text,
// and a DOCTYPE (the door to entity expansion) is refused. Element nesting is checked.

// The elements the reader looks for, known by number once tokenized.
enum class El : std::uint8_t { Other, SheetData, Row, C, V, Is, T, RPh, Si };

// Plain character comparisons: the names are short, a call to memcmp costs more than the compare.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

El elementOf(std::string_view n) {
    switch (n.size()) {
    case 1: return n[0] == 'c' ? El::C : n[0] == 'v' ? El::V : n[0] == 't' ? El::T : El::Other;
    case 2:
        if (n[0] == 'i' && n[1] == 's') return El::Is;
        return n[0] == 's' && n[1] == 'i' ? El::Si : El::Other;
    case 3:
        if (n[0] == 'r' && n[1] == 'o' && n[2] == 'w') return El::Row;
        if (n[0] == 'r' && n[1] == 'P' && n[2] == 'h') return El::RPh;
        return El::Other;
    case 9: return sameText(n, "sheetData") ? El::SheetData : El::Other;
    default: return El::Other;
    }
}

// The first c in [p, p + n), or nullptr: a plain loop over the short runs a sheet is made of (names,
// values, attributes), memchr beyond them.
[[gnu::always_inline]] inline const char* scanFor(const char* p, std::size_t n, char c) {
    const std::size_t shortRun = n < 32 ? n : 32;
    for (std::size_t i = 0; i < shortRun; ++i)
        if (p[i] == c) return p + i;
    return n > 32 ? static_cast<const char*>(std::memchr(p + 32, c, n - 32)) : nullptr;
}

// What a byte is to the plain-cell reader: a character of a plain name, the end of a double- or
// single-quoted attribute value (its quote, or markup it may not hold), or the end of a run of text ('<', and
// '&' which needs decoding). The tokenizer keeps a NUL after the bytes it holds, which ends both,
// so the scans need no bounds check of their own.
constexpr std::uint8_t kNameChar = 1, kValueStop = 2, kTextStop = 4, kSingleValueStop = 8;
constexpr auto kCharClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] |= kNameChar;
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] |= kNameChar;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] |= kNameChar;
    for (const char c : {'_', '-', '.', ':'}) t[static_cast<unsigned char>(c)] |= kNameChar;
    for (const char c : {'&', '<', '>', '"', '\0'}) t[static_cast<unsigned char>(c)] |= kValueStop;
    for (const char c : {'&', '<', '>', '\'', '\0'}) t[static_cast<unsigned char>(c)] |= kSingleValueStop;
    for (const char c : {'&', '<', '\0'}) t[static_cast<unsigned char>(c)] |= kTextStop;
    return t;
}();

// The first '<', '&' or NUL at or after p, a word at a time. The bytes must end in a NUL followed by
// room for a word (XmlPull's buffer does): the word holding that NUL may be read whole. Each test
// marks its first matching byte exactly, so the lowest of their marks is the first stop.
constexpr std::size_t kWord = sizeof(std::uint64_t);
[[gnu::always_inline]] inline const char* textStop(const char* p) {
    using namespace gvb::words;
    for (;; p += kWord) {
        const std::uint64_t w = load(p);
        const std::uint64_t m = zeroBytes(w) | zeroBytes(w ^ repeated('<')) | zeroBytes(w ^ repeated('&'));
        if (m != 0) return p + firstMarked(m);
    }
}

// The local part of a qualified name, found by a plain loop (names are a few characters long).
[[gnu::always_inline]] inline std::string_view localPart(std::string_view name) {
    for (std::size_t i = name.size(); i > 0; --i)
        if (name[i - 1] == ':') return name.substr(i);
    return name;
}

// A row's number as the references of its cells write it, with the quote that ends a reference
// ("17\""), held as a word: a reference is compared with it at once instead of being read digit by digit.
struct RowDigits {
    std::uint32_t number = 0;
    std::size_t digits = 0;
    std::uint64_t word = 0, mask = 0;
    void set(std::uint32_t row) {
        char text[8] = {};   // at most seven digits (kMaxRow) and the quote
        char* const quote = std::to_chars(text, text + 7, row).ptr;
        *quote = '"';
        const auto size = static_cast<unsigned>(quote - text + 1);
        number = row;
        digits = size - 1;
        mask = size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
        word = words::load(text) & mask;
    }
    // Whether the bytes at p (a word of them readable) begin with the digits and the quote.
    bool at(const char* p) const { return (words::load(p) & mask) == word; }
};

class XmlPull {
public:
    using Source = std::function<std::size_t(char*, std::size_t)>;
    enum Kind { Start, End, Text, Eof };

    // chunk: bytes asked of the source at a time; a part smaller than kChunk is read with a buffer
    // of its own size.
    XmlPull(Source source, std::string part, std::uint64_t chunk = kChunk)
        : source_(std::move(source)), part_(std::move(part)), chunk_(chunkFor(chunk)) {}
    // Pieces read where they lie (a read-ahead ring): take gives the next one (0 at the end; a fault
    // throws), with inflate::ReadAhead's room before and after it; release gives back the oldest taken.
    struct Pieces {
        std::function<std::size_t(char*&)> take;
        std::function<void()> release;
    };
    XmlPull(Pieces pieces, std::string part) : part_(std::move(part)), chunk_(kChunk), pieces_(std::move(pieces)) {}
    // The bytes asked of the source at a time for a chunk of that size.
    static std::size_t chunkFor(std::uint64_t chunk) {
        return static_cast<std::size_t>(std::clamp<std::uint64_t>(chunk, 1, kChunk));
    }

    Kind next() {
        // The element that ended last leaves the stack only now, so its name stayed readable.
        if (popPending_) {
            popPending_ = false;
            names_.resize(frames_.back().offset);
            frames_.pop_back();
        }
        if (pendingEnd_) {
            pendingEnd_ = false;
            return endTop();
        }
        for (;;) {
            if (pos_ >= end_ && !ensure(1)) {
                if (!frames_.empty()) fail("fin inesperado");
                return kind_ = Eof;
            }
            // A token longer than kMaxToken is refused by its own length, not by where the source's
            // pieces happened to fall (a refill refuses it too once that much of it is unread).
            const std::uint64_t from = dropped_ + pos_;
            auto whole = [&](Kind k) {
                if (dropped_ + pos_ - from > kMaxToken) fail("elemento demasiado grande");
                return k;
            };
            if (base_[pos_] != '<') return whole(readText());
            if (!ensure(2)) fail("fin inesperado");
            const char c = base_[pos_ + 1];
            if (c == '/') return whole(readEnd());
            if (c == '?') {
                skipPast("?>");
                whole(Text);
                continue;
            }
            if (c == '!') {
                if (!ensure(4)) fail("fin inesperado");
                if (std::memcmp(base_ + pos_, "<!--", 4) == 0) {
                    skipPast("-->");
                    whole(Text);
                    continue;
                }
                if (ensure(9) && std::memcmp(base_ + pos_, "<![CDATA[", 9) == 0) return whole(readCdata());
                fail("declaración no admitida");
            }
            return whole(readStart());
        }
    }

    std::string_view name() const { return name_; }                 // local name
    El element() const { return el_; }
    std::string_view text() const { return text_; }
    // Open elements, counting the current start tag and no longer counting an element that ended.
    std::size_t depth() const { return frames_.size() - (popPending_ ? 1 : 0); }
    // The decoded value of an attribute of the current start tag, by local name.
    std::optional<std::string_view> attr(std::string_view local) {
        for (std::size_t i = 0; i < attrs_.size(); ++i) {
            if (!sameText(attrs_[i].local, local)) continue;
            const auto raw = attrs_[i].value;
            if (scanFor(raw.data(), raw.size(), '&') == nullptr) return raw;
            if (scratch_.size() <= i) scratch_.resize(i + 1);
            if (!decodeEntities(raw, scratch_[i])) fail("referencia de entidad inválida");
            return std::string_view(scratch_[i]);
        }
        return std::nullopt;
    }

    [[noreturn]] void fail(const std::string& what) const { corrupt("XML inválido en " + part_ + ": " + what); }

    // A whole cell in its plain forms, read at once: <c .../>, <c ...></c>, <c ...><v>text</v></c> and
    // <c ...><is><t ...>text</t></is></c>, starting exactly at the reading position and held whole by
    // the buffer. Anything else (another child, a comment, blanks between the elements, an entity in
    // an attribute, a cell cut by the end of the buffer) gives false having consumed nothing, and the
    // caller reads the element token by token, with every check of the tokens.
    struct SimpleCell {
        std::optional<std::string_view> r, t, s;
        std::string_view text;        // of the v or of the t
        bool hasV = false, hasInline = false;
    };
    bool simpleCell(SimpleCell& out) {
        if (pendingEnd_) return false;
        dropPopped();
        const char* const b = base_ + pos_;
        const char* const e = base_ + end_;
        if (e - b < 4 || b[0] != '<' || b[1] != 'c') return false;
        out.r.reset();
        out.t.reset();
        out.s.reset();
        out.hasV = out.hasInline = false;
        out.text = {};
        auto slotOf = [&](char n) __attribute__((always_inline)) {
            return n == 'r' ? &out.r : n == 't' ? &out.t : n == 's' ? &out.s : nullptr;
        };
        // The tag as spreadsheet programs write it first: only r, s and t, each after one blank and
        // in double quotes. At the first difference the tag is read again by plainTag.
        bool selfClosing = false;
        const char* p = b + 2;
        for (;;) {
            if (e - p >= 2 && p[0] == '>') {
                ++p;
                break;
            }
            if (e - p >= 3 && p[0] == '/' && p[1] == '>') {
                selfClosing = true;
                p += 2;
                break;
            }
            std::optional<std::string_view>* slot;
            if (e - p < 5 || p[0] != ' ' || p[2] != '=' || p[3] != '"' || !(slot = slotOf(p[1])) || slot->has_value()) {
                p = nullptr;
                break;
            }
            const char* value = p + 4;
            const char* q = value;
            while (!(kCharClass[static_cast<unsigned char>(*q)] & kValueStop)) ++q;
            if (q >= e || *q != '"') {
                p = nullptr;
                break;
            }
            *slot = std::string_view(value, static_cast<std::size_t>(q - value));
            p = q + 1;
        }
        if (!p) {
            out.r.reset();
            out.t.reset();
            out.s.reset();
            p = plainTag(b + 2, e, cellAttrs_, selfClosing);
            if (!p) return false;
            for (int i = 0; i < cellAttrs_.count; ++i) {
                const std::string_view local = cellAttrs_.at[i].local();
                if (local.size() != 1) continue;
                std::optional<std::string_view>* slot = slotOf(local[0]);
                if (!slot) continue;
                if (slot->has_value()) return false;   // a repeated attribute is left to the tokens
                *slot = cellAttrs_.at[i].value;
            }
        }
        // The fixed markup that follows, compared at once.
        auto at = [&](const char* what, std::size_t size) __attribute__((always_inline)) {
            if (static_cast<std::size_t>(e - p) < size || std::memcmp(p, what, size) != 0) return false;
            p += size;
            return true;
        };
        auto text = [&]() __attribute__((always_inline)) { return plainText(p, e, out.text); };
        if (!selfClosing) {
            if (at("</c>", 4)) {
            } else if (at("<v>", 3)) {
                if (!text() || !at("</v></c>", 8)) return false;
                out.hasV = true;
            } else if (at("<is><t", 6)) {
                bool emptyText = false;
                p = plainTag(p, e, textAttrs_, emptyText);
                if (!p || emptyText) return false;
                if (!text() || !at("</t></is></c>", 13)) return false;
                out.hasInline = true;
            } else {
                return false;
            }
        }
        pos_ += static_cast<std::size_t>(p - b);
        return true;
    }

    // The cell as spreadsheet programs write nearly all of them, read in one pass with its reference
    // already taken apart: <c r="B7" s="3" t="n"><v>text</v></c>, s and t optional and in that order,
    // or holding no value (<c r="B7" s="3"/>, <c ...></c>); a reference of capitals and digits, a
    // style of digits, a type of letters, a value with no entity, all held whole by the buffer.
    // Anything else gives false having consumed nothing, for simpleCell and then the tokens.
    struct CommonCell {
        std::string_view ref, type, text;
        std::uint32_t column = 0, row = 0;
        int style = 0;
        bool hasV = false;
    };
    // `row`: the open row, which the reference's digits usually spell exactly.
    [[gnu::always_inline]] bool commonCell(CommonCell& out, const RowDigits& row) {
        if (pendingEnd_) return false;
        dropPopped();
        const char* const b = base_ + pos_;
        const char* const e = base_ + end_;
        // Each loop below stops at the NUL after the bytes at the latest.
        if (e - b < 12 || std::memcmp(b, "<c r=\"", 6) != 0) return false;
        const char* p = b + 6;
        std::uint32_t column = 0, rowNumber = 0;
        const char* const ref = p;
        for (; static_cast<unsigned char>(*p - 'A') < 26; ++p) {
            if (p - ref == 3) return false;
            column = column * 26 + static_cast<std::uint32_t>(*p - 'A' + 1);
        }
        const char* const digits = p;
        if (row.at(p)) {   // within the bytes and the word after them (the loop above stopped by the NUL at the latest)
            p += row.digits;
            rowNumber = row.number;
        } else {
            for (; static_cast<unsigned char>(*p - '0') < 10; ++p) {
                if (p - digits == 7) return false;
                rowNumber = rowNumber * 10 + static_cast<std::uint32_t>(*p - '0');
            }
        }
        if (p == digits || digits == ref || *p != '"' || column > kMaxColumn || rowNumber < 1 || rowNumber > kMaxRow)
            return false;
        out.ref = std::string_view(ref, static_cast<std::size_t>(p - ref));
        ++p;
        // A style of one digit and a type of one letter, as nearly every cell has them, taken whole
        // from the six bytes that hold them; longer ones digit by digit and letter by letter.
        int style = 0;
        if (e - p >= 6 && std::memcmp(p, " s=\"", 4) == 0) {
            if (static_cast<unsigned char>(p[4] - '0') < 10 && p[5] == '"') {
                style = p[4] - '0';
                p += 6;
            } else {
                p += 4;
                const char* const from = p;
                for (; static_cast<unsigned char>(*p - '0') < 10; ++p) {
                    if (p - from == 9) return false;
                    style = style * 10 + (*p - '0');
                }
                if (p == from || *p != '"') return false;
                ++p;
            }
        }
        out.type = {};
        if (e - p >= 6 && std::memcmp(p, " t=\"", 4) == 0) {
            if (static_cast<unsigned char>((p[4] | 0x20) - 'a') < 26 && p[5] == '"') {
                out.type = std::string_view(p + 4, 1);
                p += 6;
            } else {
                p += 4;
                const char* const from = p;
                while (static_cast<unsigned char>((*p | 0x20) - 'a') < 26) ++p;
                if (*p != '"') return false;
                out.type = std::string_view(from, static_cast<std::size_t>(p - from));
                ++p;
            }
        }
        out.hasV = false;
        out.text = {};
        if (e - p >= 2 && p[0] == '/' && p[1] == '>') {
            p += 2;
        } else if (e - p >= 5 && p[0] == '>' && std::memcmp(p + 1, "</c>", 4) == 0) {
            p += 5;
        } else if (e - p >= 4 && std::memcmp(p, "><v>", 4) == 0) {
            p += 4;
            const char* const from = p;
            p = textStop(p);
            if (e - p < 8 || std::memcmp(p, "</v></c>", 8) != 0) return false;
            out.text = std::string_view(from, static_cast<std::size_t>(p - from));
            out.hasV = true;
            p += 8;
        } else {
            return false;
        }
        out.column = column;
        out.row = rowNumber;
        out.style = style;
        pos_ += static_cast<std::size_t>(p - b);
        return true;
    }

    // A shared string in its plain form, read at once: <si><t>text</t></si>, the t with plain
    // attributes (xml:space), starting exactly at the reading position and held whole by the buffer.
    // Anything else gives false having consumed nothing, and the caller reads it token by token.
    bool simpleSharedString(std::string_view& text) {
        if (pendingEnd_) return false;
        dropPopped();
        if (frames_.empty()) return false;   // outside the table: left to the tokens' checks
        const char* const b = base_ + pos_;
        const char* const e = base_ + end_;
        if (e - b < 15 || std::memcmp(b, "<si><t", 6) != 0) return false;
        bool emptyText = false;
        const char* p = plainTag(b + 6, e, textAttrs_, emptyText);
        if (!p || emptyText || !plainText(p, e, text)) return false;
        if (e - p < 9 || std::memcmp(p, "</t></si>", 9) != 0) return false;
        pos_ += static_cast<std::size_t>(p + 9 - b);
        return true;
    }

    // A start tag <name ...> (not self-closing) of the plain form simpleCell reads, at the reading
    // position and held whole by the buffer, opened as the tokens would open it; its attributes in
    // plainAttribute(). False having consumed nothing for anything else.
    bool plainStart(std::string_view name, El el) {
        if (pendingEnd_) return false;
        dropPopped();
        const char* const b = base_ + pos_;
        const char* const e = base_ + end_;
        const std::size_t n = name.size();
        if (static_cast<std::size_t>(e - b) < n + 2 || b[0] != '<' || std::memcmp(b + 1, name.data(), n) != 0) return false;
        bool selfClosing = false;
        const char* p = plainTag(b + 1 + n, e, tagAttrs_, selfClosing);
        if (!p || selfClosing || frames_.size() >= kMaxDepth) return false;
        pos_ += static_cast<std::size_t>(p - b);
        openKnown(el, n);
        return true;
    }
    // A row's start tag in the plain form plainStart reads, with r its first attribute and a number:
    // opened at once, its r in `r`. Spreadsheet programs write every row's other attributes alike, so
    // a tag whose bytes after r's value are those of the last row read here is taken without reading
    // them again: the same bytes hold the same attributes. False having consumed nothing for anything
    // else, for plainStart.
    bool plainRow(std::string_view& r) {
        if (pendingEnd_) return false;
        dropPopped();
        const char* const b = base_ + pos_;
        const char* const e = base_ + end_;
        if (e - b < 11 || std::memcmp(b, "<row r=\"", 8) != 0 || frames_.size() >= kMaxDepth) return false;
        const char* p = b + 8;
        const char* const digits = p;
        while (static_cast<unsigned char>(*p - '0') < 10) ++p;   // the NUL after the bytes ends it
        if (p == digits || *p != '"') return false;
        const std::string_view number(digits, static_cast<std::size_t>(p - digits));
        ++p;
        const std::size_t known = rowTail_.size();
        if (known != 0 && static_cast<std::size_t>(e - p) >= known && std::memcmp(p, rowTail_.data(), known) == 0) {
            p += known;
        } else {
            // Up to seven more attributes: plainStart takes eight in all.
            bool selfClosing = false;
            const char* const tail = p;
            p = plainTag(p, e, tagAttrs_, selfClosing);
            if (!p || selfClosing || tagAttrs_.count > 7) return false;
            if (p - tail <= 512) rowTail_.assign(tail, static_cast<std::size_t>(p - tail));
        }
        pos_ += static_cast<std::size_t>(p - b);
        openKnown(El::Row, 3);
        r = number;
        return true;
    }
    // The value of an attribute of the tag plainStart read, by local name.
    std::optional<std::string_view> plainAttribute(std::string_view local) const {
        for (int i = 0; i < tagAttrs_.count; ++i)
            if (sameText(tagAttrs_.at[i].local(), local)) return tagAttrs_.at[i].value;
        return std::nullopt;
    }
    // The bytes from the reading position to the end of those read (a NUL and a word of room follow
    // them), for a caller that reads a run of plain cells itself and then skips them; none while an
    // end tag is pending.
    std::pair<const char*, const char*> plainBytes() {
        if (pendingEnd_) return {nullptr, nullptr};
        dropPopped();
        return {base_ + pos_, base_ + end_};
    }
    void skip(std::size_t n) { pos_ += n; }

    // The end tag </name> of the innermost open element, when it is one of that name and sits
    // exactly at the reading position; the element is closed at once. False otherwise.
    bool plainEnd(std::string_view name, El el) {
        if (pendingEnd_) return false;
        dropPopped();
        const char* const b = base_ + pos_;
        const std::size_t n = name.size();
        if (frames_.empty() || frames_.back().el != el || end_ - pos_ < n + 3 || b[0] != '<' || b[1] != '/' ||
            std::memcmp(b + 2, name.data(), n) != 0 || b[2 + n] != '>')
            return false;
        pos_ += n + 3;
        names_.resize(frames_.back().offset);
        frames_.pop_back();
        kind_ = End;
        return true;
    }

private:
    // An element the reader knows by name (nameOf gives it) opens, as the tokens would open it.
    void openKnown(El el, std::size_t nameSize) {
        frames_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(nameSize), el});
        el_ = el;
        name_ = nameOf(frames_.back());
        kind_ = Start;
    }
    void dropPopped() {
        if (popPending_) {
            popPending_ = false;
            names_.resize(frames_.back().offset);
            frames_.pop_back();
        }
    }
    // Sixteen bytes, so that the depth, asked before every cell, is the stack's size by a shift.
    struct alignas(16) Frame {
        std::uint32_t offset, size;   // the local name in names_
        El el;
    };
    struct Attribute {
        std::string_view local, value;
    };

    // At most eight attributes of a plain tag, none of them holding an entity reference. A name is
    // kept qualified, its local part found only when it is looked for (most are never looked at).
    struct PlainAttribute {
        std::string_view name, value;
        std::string_view local() const { return localPart(name); }
    };
    struct PlainAttributes {
        PlainAttribute at[8];
        int count = 0;
    };
    // The attributes of a start tag from p, just after its name, up to its '>' or "/>", in one pass:
    // blanks, then name="value" pairs of plain names whose values hold no '&', '<' or '>'. The
    // position after the tag, or nullptr for anything else (left to the tokens).
    [[gnu::always_inline]] static const char* plainTag(const char* p, const char* e, PlainAttributes& into,
                                                       bool& selfClosing) {
        into.count = 0;
        selfClosing = false;
        for (;;) {
            if (p >= e) return nullptr;
            if (*p == '>') return p + 1;
            if (*p == '/') {
                if (p + 1 >= e || p[1] != '>') return nullptr;
                selfClosing = true;
                return p + 2;
            }
            if (!isXmlSpace(*p)) return nullptr;
            do ++p;
            while (p < e && isXmlSpace(*p));
            if (p >= e) return nullptr;
            if (*p == '>' || *p == '/') continue;
            const char* name = p;
            while (kCharClass[static_cast<unsigned char>(*p)] & kNameChar) ++p;   // the NUL after the bytes ends it
            if (p == name || e - p < 2 || *p != '=' || (p[1] != '"' && p[1] != '\'')) return nullptr;
            const std::string_view qualified(name, static_cast<std::size_t>(p - name));
            const char quote = p[1];
            p += 2;
            const char* value = p;
            // Up to the quote, or to markup the value may not hold (the NUL after the bytes ends it too).
            const std::uint8_t stop = quote == '"' ? kValueStop : kSingleValueStop;
            while (!(kCharClass[static_cast<unsigned char>(*p)] & stop)) ++p;
            if (p >= e || *p != quote || into.count == 8) return nullptr;
            into.at[into.count++] = {qualified, std::string_view(value, static_cast<std::size_t>(p - value))};
            ++p;
        }
    }

    // Text from p up to the next '<' within the buffer, entities decoded (into decoded_); p is left
    // on the '<'. False when the text runs to the end of the buffer or holds a bad entity.
    [[gnu::always_inline]] bool plainText(const char*& p, const char* e, std::string_view& out) {
        const char* from = p;
        bool entity = false;
        for (;;) {
            while (!(kCharClass[static_cast<unsigned char>(*p)] & kTextStop)) ++p;
            if (*p != '&') break;
            entity = true;
            ++p;
        }
        if (p >= e || *p != '<') return false;
        const std::string_view raw(from, static_cast<std::size_t>(p - from));
        if (!entity) {
            out = raw;
            return true;
        }
        if (!decodeEntities(raw, decoded_)) return false;
        out = decoded_;
        return true;
    }

    // At least n bytes from pos_ in the buffer; false at the end of the source.
    bool ensure(std::size_t n) {
        while (end_ - pos_ < n) {
            if (eof_) return false;
            refill();
        }
        return true;
    }
    void refill() {
        if (pieces_.take) return refillInPlace();
        if (pos_ > 0) {
            dropped_ += pos_;
            std::memmove(base_, base_ + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (end_ > kMaxToken) fail("elemento demasiado grande");
        // Room for a chunk and the NUL after the bytes; the storage grows only when a long token
        // needs more, and is never cleared: a page of it is first touched by the bytes read into it.
        if (buf_.size < end_ + chunk_ + 1 + kWord) ownRoom(end_ + chunk_ + 1 + kWord);
        const std::size_t got = source_(base_ + end_, chunk_);
        end_ += got;
        base_[end_] = '\0';
        if (got == 0) eof_ = true;
    }
    // The reader's own buffer made at least `need` bytes long, holding the `keep` bytes at `from`
    // (within it or elsewhere) at its start. Room at first for the start of a token a chunk cut (a few
    // kB); a longer token doubles it. A word after the NUL lets textStop read whole words.
    void ownRoom(std::size_t need, const char* from = nullptr, std::size_t keep = 0) {
        if (!from) from = base_, keep = end_;
        if (buf_.size >= need) {
            std::memmove(buf_.data(), from, keep);   // from may lie within it
        } else {
            const std::size_t size = buf_.size == 0 ? need + kTokenRoom : std::max(need, 2 * buf_.size);
            std::unique_ptr<char[]> grown(new char[size]);
            if (keep > 0) std::memcpy(grown.get(), from, keep);
            buf_.bytes = std::move(grown);
            buf_.size = size;
        }
        base_ = buf_.data();
    }
    // The next piece read where it lies: the bytes not read yet (the start of a token the piece
    // before cut) go into the room before it, or, when longer than that room, the two are joined
    // in the reader's own buffer. A piece is given back once nothing of it is needed.
    void refillInPlace() {
        const std::size_t left = end_ - pos_;
        if (left > kMaxToken) fail("elemento demasiado grande");
        char* piece = nullptr;
        const std::size_t got = pieces_.take(piece);
        if (got == 0) {
            eof_ = true;
            return;
        }
        const std::size_t older = held_++;
        if (left <= gvb::inflate::ReadAhead::kRoomBefore) {
            if (left > 0) std::memcpy(piece - left, base_ + pos_, left);
            base_ = piece - left;
        } else {
            ownRoom(left + got + 1 + kWord, base_ + pos_, left);
            std::memcpy(base_ + left, piece, got);
        }
        dropped_ += pos_;
        pos_ = 0;
        end_ = left + got;
        base_[end_] = '\0';
        for (std::size_t i = 0; i < older; ++i) pieces_.release();
        held_ -= older;
        if (base_ == buf_.data()) {
            pieces_.release();
            --held_;
        }
    }
    // Position of `what` at or after pos_ + from, reading more as needed; npos at the end.
    std::size_t find(std::string_view what, std::size_t from) {
        for (;;) {
            const auto at = std::string_view(base_, end_).find(what, pos_ + from);
            if (at != std::string::npos) return at - pos_;
            if (eof_) return std::string::npos;
            from = end_ - pos_ >= what.size() ? end_ - pos_ - what.size() + 1 : 0;
            refill();
        }
    }
    // Position of the character c at or after pos_ + from, reading more as needed; npos at the end.
    std::size_t findChar(char c, std::size_t from) {
        for (;;) {
            if (pos_ + from < end_) {
                const char* at = scanFor(base_ + pos_ + from, end_ - pos_ - from, c);
                if (at) return static_cast<std::size_t>(at - base_) - pos_;
            }
            if (eof_) return std::string::npos;
            from = end_ - pos_;
            refill();
        }
    }
    void skipPast(std::string_view end) {
        const auto at = find(end, 2);
        if (at == std::string::npos) fail("fin inesperado");
        pos_ += at + end.size();
    }
    Kind readText() {
        std::size_t len = findChar('<', 0);
        if (len == std::string::npos) len = end_ - pos_;
        const std::string_view raw(base_ + pos_, len);
        if (scanFor(raw.data(), raw.size(), '&') == nullptr) {
            text_ = raw;
        } else {
            if (!decodeEntities(raw, decoded_)) fail("referencia de entidad inválida");
            text_ = decoded_;
        }
        pos_ += len;
        return kind_ = Text;
    }
    Kind readCdata() {
        const auto at = find("]]>", 9);
        if (at == std::string::npos) fail("fin inesperado");
        text_ = std::string_view(base_ + pos_ + 9, at - 9);
        pos_ += at + 3;
        return kind_ = Text;
    }
    // The name of a frame: a known element's own, another's kept in names_.
    std::string_view nameOf(const Frame& f) const {
        switch (f.el) {
        case El::SheetData: return "sheetData";
        case El::Row: return "row";
        case El::C: return "c";
        case El::V: return "v";
        case El::Is: return "is";
        case El::T: return "t";
        case El::RPh: return "rPh";
        case El::Si: return "si";
        case El::Other: break;
        }
        return std::string_view(names_.data() + f.offset, f.size);
    }
    // The current top of the stack ends: its name and element stay readable until the next token.
    Kind endTop() {
        const Frame& f = frames_.back();
        name_ = nameOf(f);
        el_ = f.el;
        popPending_ = true;
        return kind_ = End;
    }
    Kind readEnd() {
        const auto at = findChar('>', 2);
        if (at == std::string::npos) fail("fin inesperado");
        std::string_view nm(base_ + pos_ + 2, at - 2);
        while (!nm.empty() && isXmlSpace((nm.back()))) nm.remove_suffix(1);
        if (frames_.empty()) fail("etiquetas sin pareja");
        const Frame& f = frames_.back();
        const std::string_view local = localPart(nm);
        if (f.el != El::Other ? elementOf(local) != f.el : !sameText(nameOf(f), local)) fail("etiquetas sin pareja");
        pos_ += at + 1;
        return endTop();
    }
    Kind readStart() {
        // One pass over the tag up to its end, the first '>' outside a quoted value. A value that holds
        // a '>' (rare: values are numbers, references and names) moves the end on and the pass goes on
        // after it. Positions are kept as offsets from pos_ while more bytes may be read, and made views
        // at the end.
        std::size_t gt = findChar('>', 1);
        if (gt == std::string::npos) fail("fin inesperado");
        auto endOf = [&](std::size_t tagEnd) { return tagEnd > 1 && base_[pos_ + tagEnd - 1] == '/' ? tagEnd - 1 : tagEnd; };
        std::size_t end = endOf(gt);
        const char* b = base_ + pos_;
        std::size_t p = 1;
        while (p < end && !isXmlSpace(b[p])) {
            if (b[p] == '<' || b[p] == '"' || b[p] == '\'') fail("'<' dentro de una etiqueta");
            ++p;
        }
        if (p == 1) fail("etiqueta sin nombre");
        const std::size_t nameEnd = p;
        spans_.clear();
        while (p < end) {
            while (p < end && isXmlSpace(b[p])) ++p;
            if (p >= end) break;
            const std::size_t ns = p;
            while (p < end && b[p] != '=' && !isXmlSpace(b[p])) {
                if (b[p] == '<') fail("'<' dentro de una etiqueta");
                ++p;
            }
            const std::size_t ne = p;
            while (p < end && isXmlSpace(b[p])) ++p;
            if (ne == ns || p >= end || b[p] != '=') fail("atributo mal formado");
            ++p;
            while (p < end && isXmlSpace(b[p])) ++p;
            if (p >= end || (b[p] != '"' && b[p] != '\'')) fail("atributo mal formado");
            const char q = b[p++];
            std::size_t close;
            if (const char* closing = scanFor(b + p, end - p, q)) {
                close = static_cast<std::size_t>(closing - b);
            } else {
                close = findChar(q, gt);   // the value goes on past this '>'
                if (close == std::string::npos) fail("fin inesperado");
                gt = findChar('>', close + 1);
                if (gt == std::string::npos) fail("fin inesperado");
                end = endOf(gt);
                b = base_ + pos_;   // reading more may have moved the bytes
            }
            spans_.push_back({ns, ne, p, close});
            p = close + 1;
        }
        const bool selfClosing = end != gt;
        const std::string_view full(b + 1, nameEnd - 1);
        attrs_.clear();
        for (const Span& a : spans_)
            attrs_.push_back({localPart(std::string_view(b + a.name, a.nameEnd - a.name)),
                              std::string_view(b + a.value, a.valueEnd - a.value)});
        pos_ += gt + 1;
        if (frames_.size() >= kMaxDepth) fail("anidamiento excesivo");
        const std::string_view local = localPart(full);
        el_ = elementOf(local);
        frames_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(local.size()), el_});
        if (el_ == El::Other) names_.append(local);
        name_ = nameOf(frames_.back());
        if (selfClosing) pendingEnd_ = true;
        return kind_ = Start;
    }

    Source source_;
    std::string part_;
    std::size_t chunk_;
    struct Buffer {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        char* data() const { return bytes.get(); }
    };
    Buffer buf_;   // the reader's own bytes, when not read in place
    Pieces pieces_;
    std::size_t held_ = 0;        // pieces taken and not given back
    char* base_ = nullptr;        // the bytes read are [base_, base_ + end_), a NUL after them: in buf_ or in a piece
    std::uint64_t dropped_ = 0;   // bytes of the part before base_, let go of by refills
    std::size_t end_ = 0;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool pendingEnd_ = false;
    bool popPending_ = false;
    Kind kind_ = Eof;
    El el_ = El::Other;
    std::string_view name_;
    std::string_view text_;
    std::string decoded_;
    std::string names_;             // the open elements' local names, one after the other
    std::vector<Frame> frames_;
    std::vector<Attribute> attrs_;
    struct Span {
        std::size_t name, nameEnd, value, valueEnd;   // offsets from the tag's start
    };
    std::vector<Span> spans_;
    PlainAttributes cellAttrs_, textAttrs_, tagAttrs_;
    std::string rowTail_;   // the bytes after r's value in the last row tag plainRow read whole
    std::vector<std::string> scratch_;
};

// ---------------------------------------------------------------------------------------------
// Cell references.

[[gnu::always_inline]] inline bool parseRef(std::string_view ref, std::uint32_t& column, std::uint32_t& row) {
    std::size_t i = 0;
    column = 0;
    for (; i < ref.size(); ++i) {
        const char c = ref[i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') break;
        if (i == 3) return false;
        column = column * 26 + static_cast<std::uint32_t>(upper - 'A' + 1);
    }
    if (i == 0 || column > kMaxColumn) return false;
    row = 0;
    if (i == ref.size()) return true;   // a column alone
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        row = row * 10 + static_cast<std::uint32_t>(ref[i] - '0');
        if (row > kMaxRow) return false;
    }
    return row >= 1;
}

// A cell's type attribute as one letter: n number, s shared string, i inline string, S formula
// string, b boolean, e error, d ISO date; '?' for anything else.
[[gnu::always_inline]] inline char typeOf(std::string_view t) {
    switch (t.size()) {
    case 0: return 'n';
    case 1: return t[0] == 'n' || t[0] == 's' || t[0] == 'b' || t[0] == 'e' || t[0] == 'd' ? t[0] : '?';
    case 3: return sameText(t, "str") ? 'S' : '?';
    case 9: return sameText(t, "inlineStr") ? 'i' : '?';
    default: return '?';
    }
}

[[gnu::always_inline]] inline std::string_view trimmedView(std::string_view s) {
    if (s.empty() || (!isXmlSpace(s.front()) && !isXmlSpace(s.back()))) return s;
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

pugi::xml_node childNamed(pugi::xml_node parent, std::string_view local) {
    for (auto c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == local) return c;
    return {};
}

const char* attrNamed(pugi::xml_node node, std::string_view local) {
    for (auto a = node.first_attribute(); a; a = a.next_attribute())
        if (localName(a.name()) == local) return a.value();
    return nullptr;
}

// Folder of a part name, with its trailing slash ("xl/workbook.xml" -> "xl/").
std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
std::string resolveTarget(const std::string& baseFolder, std::string target) {
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : baseFolder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        auto slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string seg = joined.substr(start, slash - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

bool containsUtf16(const std::string& bytes, const char* ascii) {
    std::string pattern;
    for (const char* p = ascii; *p; ++p) {
        pattern += *p;
        pattern += '\0';
    }
    return bytes.find(pattern) != std::string::npos;
}

}  // namespace

// -------------------------------------------------------------------------------------------------

std::uint32_t columnNumber(std::string_view letters) {
    std::uint32_t c = 0, r = 0;
    if (letters.empty() || letters.size() > 3) return 0;
    for (char ch : letters)
        if (!std::isalpha(static_cast<unsigned char>(ch))) return 0;
    return parseRef(letters, c, r) ? c : 0;
}

std::string columnLetters(std::uint32_t column) {
    std::string s;
    if (column == 0 || column > kMaxColumn) return s;
    while (column > 0) {
        const std::uint32_t rem = (column - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + rem));
        column = (column - 1) / 26;
    }
    return s;
}

bool serialToDate(double serial, int& year, int& month, int& day, int& secondsOfDay) {
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466) return false;
    long long days = static_cast<long long>(std::floor(serial));
    long long secs = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
        if (days >= 2958466) return false;
    }
    secondsOfDay = static_cast<int>(secs);
    if (days == 60) {   // the 29 February 1900 the 1900 system counts
        year = 1900, month = 2, day = 29;
        return true;
    }
    civilFromDays(days + kUnixDaysOfSerial0 + (days < 60 ? 1 : 0), year, month, day);
    return true;
}

std::string Cell::display() const {
    switch (kind) {
    case CellKind::Empty: return {};
    case CellKind::Text:
    case CellKind::Error: return text;
    case CellKind::Boolean: return number != 0 ? "TRUE" : "FALSE";
    case CellKind::Number: {
        std::string out;
        return plainNumberText(text, out) ? out : numberText(number);
    }
    case CellKind::Date: {
        int y, m, d, s;
        const auto clock = [](int secs) {
            return twoDigits(secs / 3600) + ":" + twoDigits(secs / 60 % 60) + ":" + twoDigits(secs % 60);
        };
        if (number >= 0 && number < 1) return clock(static_cast<int>(std::llround(number * 86400.0)) % 86400);
        if (!serialToDate(number, y, m, d, s)) return numberText(number);
        std::string out = twoDigits(d) + "/" + twoDigits(m) + "/" + std::to_string(y);
        if (s != 0) out += " " + clock(s);
        return out;
    }
    }
    return {};
}

std::string_view Cell::displayInto(std::string& scratch) const {
    switch (kind) {
    case CellKind::Empty: return {};
    case CellKind::Number:
        if (plainNumberText(text, scratch)) return scratch;
        break;
    default: break;
    }
    scratch = display();
    return scratch;
}

std::optional<Decimal> Cell::decimal() const {
    if (kind != CellKind::Number) return std::nullopt;
    // Decimal places the stored text needs: digits after the point (trailing zeros aside) less the
    // exponent. More than six: no exact amount.
    std::string_view t = text;
    int exponent = 0;
    if (const auto e = t.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view ex = t.substr(e + 1);
        if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
        const auto r = std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
        if (r.ec != std::errc() || r.ptr != ex.data() + ex.size()) return std::nullopt;
        t = t.substr(0, e);
    }
    int places = 0;
    if (const auto point = t.find('.'); point != std::string_view::npos) {
        std::string_view decimals = t.substr(point + 1);
        while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
        places = static_cast<int>(decimals.size());
    }
    if (places - exponent > Decimal::kPlaces || exponent > 30) return std::nullopt;
    return Decimal::parse(text);
}

const Cell* Row::find(std::uint32_t column) const {
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const Cell& c, std::uint32_t col) { return c.column < col; });
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

const Cell* SheetData::cell(std::uint32_t row, std::uint32_t column) const {
    auto it = std::lower_bound(rows.begin(), rows.end(), row,
                               [](const Row& r, std::uint32_t idx) { return r.index < idx; });
    return it != rows.end() && it->index == row ? it->find(column) : nullptr;
}

// -------------------------------------------------------------------------------------------------

namespace {

// The stream's sinks: each takes a cell that holds a value as it is read (its kind, number, text and
// whether the text may hold escapes) and answers the size of the text the cell holds.
// Every cell into a Row, handed to the caller as each row ends.
struct RowSink {
    static constexpr bool kNumbers = true;   // every Number's double
    explicit RowSink(const std::function<bool(const Row&)>& to) : onRow(to) {}
    const std::function<bool(const Row&)>& onRow;
    Row row;
    std::size_t used = 0;   // cells of the row so far; their strings are reused from row to row
    void beginRow(std::uint32_t r) {
        row.index = r;
        used = 0;
    }
    [[gnu::always_inline]] std::size_t cell(std::uint32_t column, CellKind kind, double number, bool shown,
                                            std::string_view text, bool escaped, std::int64_t /*millionths*/) {
        if (used == row.cells.size()) row.cells.emplace_back();
        Cell& c = row.cells[used++];
        c.column = column;
        c.kind = kind;
        c.shown = shown;
        c.number = number;
        if (!text.data()) {
            c.text.clear();
        } else {
            setText(c.text, text);
            if (escaped) decodeEscapes(c.text);
        }
        return c.text.size();
    }
    bool endRow() {
        if (used == 0) return true;
        row.cells.resize(used);   // drops what a wider row left
        return onRow(row);
    }
};

// Only what each cell shows, appended to a ShownCells.
struct ShownSink {
    static constexpr bool kNumbers = false;   // a Number's double only where its text does not show it
    explicit ShownSink(ShownCells& to) : into(to), cells(to.cells.size()), textEnd(to.text.size()) {
        moving([&] { into.amounts.resize(cells, ShownCells::kNoAmount); });
    }
    ShownCells& into;
    std::uint32_t row = 0;
    bool started = false;      // the row has its line
    std::size_t cells = 0;     // of into.cells and into.amounts, which hold room beyond them until finish()
    std::size_t textEnd = 0;   // of into.text, which holds room beyond it until finish()
    void finish() {
        into.cells.resize(cells);
        into.amounts.resize(cells);
        into.text.resize(textEnd);
    }
    std::string decoded, scratch;
    // A change that may move the lines, cells, amounts or text elsewhere, made while nobody beside
    // reads them (ShownCells::Follow), who then reads them where they are.
    template <typename Change>
    [[gnu::noinline]] void moving(const Change& change) {
        ShownCells::Follow* const f = into.follow;
        if (!f) return change();
        std::lock_guard<std::mutex> lock(f->moving);
        change();
        f->lines = into.lines.data();
        f->cells = into.cells.data();
        f->amounts = into.amounts.data();
        f->text = into.text.data();
    }
    void beginRow(std::uint32_t r) {
        row = r;
        started = false;
    }
    [[gnu::always_inline]] std::size_t cell(std::uint32_t column, CellKind kind, double number, bool shown,
                                            std::string_view text, bool escaped, std::int64_t millionths) {
        std::string_view held = text;   // the text a Cell would hold
        if (escaped && mayHoldEscape(text)) {
            decoded.assign(text);
            decodeEscapesIn(decoded);
            held = decoded;
        }
        std::string_view show = held;
        if (kind != CellKind::Text && kind != CellKind::Error && !(kind == CellKind::Number && shown))
            show = shownOther(kind, number, held);
        if (!show.empty()) {
            if (!started) {
                const ShownCells::Line line{row, static_cast<std::uint32_t>(cells)};
                if (into.lines.size() == into.lines.capacity())
                    moving([&] { into.lines.push_back(line); });
                else
                    into.lines.push_back(line);
                started = true;
            }
            // Into room made beforehand, a few texts at a time (an append checks and grows the
            // string for each of them).
            if (into.text.size() - textEnd < show.size()) {
                const std::size_t room = textEnd + show.size() + 65536;
                if (room > into.text.capacity())
                    moving([&] { into.text.resize(room); });
                else
                    into.text.resize(room);
            }
            copyShort(into.text.data() + textEnd, show.data(), show.size());
            textEnd += show.size();
            // Made whole in registers and stored at once into room made beforehand: set in place by
            // push_back, its bit fields were read back from the vector's fresh memory first.
            ShownCells::Cell c{};
            c.column = column;
            c.written = kind == CellKind::Text;
            c.end = static_cast<std::uint32_t>(textEnd);
            if (cells == into.cells.size()) {
                if (cells + 4096 > std::min(into.cells.capacity(), into.amounts.capacity())) {
                    moving([&] {
                        into.cells.resize(cells + 4096);
                        into.amounts.resize(cells + 4096);
                    });
                } else {
                    into.cells.resize(cells + 4096);
                    into.amounts.resize(cells + 4096);
                }
            }
            into.amounts[cells] = kind == CellKind::Number && shown ? millionths : ShownCells::kNoAmount;
            into.cells[cells++] = c;
        }
        return held.size();
    }
    // What Cell::display shows for the rest: a number whose text is not how it shows (its double read
    // here when the stream did not read it), a date, a boolean.
    [[gnu::noinline]] std::string_view shownOther(CellKind kind, double number, std::string_view held) {
        Cell c;
        c.kind = kind;
        c.number = number;
        c.text.assign(held);
        if (kind == CellKind::Number) std::from_chars(held.data(), held.data() + held.size(), c.number);
        const std::string_view v = c.display(scratch);
        if (v.data() != scratch.data()) scratch.assign(v);   // a view of c's own text
        return scratch;
    }
    bool endRow() {
        if (started && into.follow)
            into.follow->done.store(static_cast<std::uint64_t>(into.lines.size()) << 32 | cells, std::memory_order_release);
        into.over = into.lines.size() > into.maxLines || cells > into.maxCells || textEnd > into.maxText;
        return !into.over;
    }
};

}   // namespace

struct SheetEntry {
    SheetInfo info;
    std::string part;   // archive entry of its XML; empty for sheets without cells
};

struct Workbook::Impl {
    Limits limits;
    gvb::inflate::Backend inflater = gvb::inflate::preferred();   // a deflated part's inflater
    bool readAhead = true;                 // a large sheet inflated on a thread of its own (false only for tests)
    std::unique_ptr<std::string> memory;   // the bytes a memory workbook is read from
    zip_t* zip = nullptr;
    std::vector<SheetEntry> entries;
    std::vector<SheetInfo> infos;
    std::string sharedStringsPart;
    bool date1904 = false;
    std::vector<bool> dateStyle;            // by cell style index
    mutable bool sharedLoaded = false;
    // The shared strings one after the other, and where each ends: one block, not a string each.
    mutable std::string sharedText;
    mutable std::vector<std::size_t> sharedEnds;

    std::string_view sharedString(std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : sharedEnds[i - 1];
        return std::string_view(sharedText.data() + from, sharedEnds[i] - from);
    }
    void addSharedString(std::string_view text) const {
        if (mayHoldEscape(text)) {
            std::string decoded(text);
            decodeEscapesIn(decoded);
            sharedText.append(decoded);
        } else {
            sharedText.append(text);
        }
        sharedEnds.push_back(sharedText.size());
    }

    // Held around every call into the archive: a sheet inflated ahead reads it on its own thread while
    // this one may read the shared strings (libzip reads one archive from one thread at a time).
    mutable std::mutex zipLock;

    ~Impl() {
        std::lock_guard<std::mutex> lock(zipLock);
        if (zip) zip_discard(zip);
    }

    zip_int64_t locate(const std::string& part) const {
        std::lock_guard<std::mutex> lock(zipLock);
        return part.empty() ? -1 : zip_name_locate(zip, part.c_str(), ZIP_FL_NOCASE);
    }
    bool stat(zip_int64_t idx, zip_stat_t& st) const {
        zip_stat_init(&st);
        std::lock_guard<std::mutex> lock(zipLock);
        return zip_stat_index(zip, static_cast<zip_uint64_t>(idx), 0, &st) == 0;
    }

    // Opens an entry after checking its declared sizes; reads through `read`. A deflated entry is read
    // raw and inflated by the inflater's entry reader, which checks its size and CRC-32 at its end;
    // any other method (stored, or one libzip knows beyond deflate) by libzip.
    struct Entry {
        zip_file_t* file = nullptr;
        std::uint64_t declared = 0, done = 0, limit = 0;
        std::string part;
        std::unique_ptr<gvb::inflate::EntryReader> inflating;
        std::unique_ptr<gvb::inflate::ReadAhead> ahead;   // inflating on a thread of its own instead
        std::mutex* zipLock = nullptr;                    // the archive's (Impl::zipLock)
        ~Entry() {
            ahead.reset();   // its thread reads the file: stopped and waited for before the file closes
            if (file) {
                std::lock_guard<std::mutex> lock(*zipLock);
                zip_fclose(file);
            }
        }
        [[noreturn]] void failed() const {
            int ze;
            {
                std::lock_guard<std::mutex> lock(*zipLock);
                ze = zip_error_code_zip(zip_file_get_error(file));
            }
            if (ze == ZIP_ER_NOPASSWD || ze == ZIP_ER_WRONGPASSWD)
                throw Error(Error::Encrypted, "el libro está protegido con contraseña");
            corrupt("no se pudo descomprimir " + part);
        }
        void checked(gvb::inflate::EntryReader::Status status) const {
            using Status = gvb::inflate::EntryReader::Status;
            switch (status) {
            case Status::Ok: return;
            case Status::ReadFailed: failed();
            case Status::Damaged: corrupt("no se pudo descomprimir " + part);
            case Status::Truncated: corrupt(part + " incompleto");
            case Status::WrongSize: corrupt(part + " no tiene el tamaño declarado");
            case Status::WrongCrc: corrupt(part + ": suma de control errónea");
            }
            corrupt("no se pudo descomprimir " + part);
        }
        std::size_t inflate(char* out, std::size_t n) {
            std::size_t got = 0;
            auto* to = reinterpret_cast<std::uint8_t*>(out);
            checked(ahead ? ahead->read(to, n, got) : inflating->read(to, n, got));
            return got;
        }
        std::size_t counted(std::size_t got) {
            done += static_cast<std::uint64_t>(got);
            if (done > declared) corrupt(part + " es más largo de lo declarado");
            if (done > limit) tooLarge(part);
            return got;
        }
        std::size_t read(char* out, std::size_t n) {
            std::size_t got;
            if (inflating || ahead) {
                got = inflate(out, n);
            } else {
                zip_int64_t raw;
                {
                    std::lock_guard<std::mutex> lock(*zipLock);
                    raw = zip_fread(file, out, n);
                }
                if (raw < 0) failed();
                got = static_cast<std::size_t>(raw);
            }
            return counted(got);
        }
        // Inflated ahead on a thread: the XML reader reads the ring's pieces where they lie.
        bool inPlace() const { return ahead && ahead->threaded(); }
        XmlPull::Pieces pieces() {
            return {[this](char*& piece) {
                        std::uint8_t* p = nullptr;
                        std::size_t got = 0;
                        checked(ahead->take(p, got));
                        piece = reinterpret_cast<char*>(p);
                        return counted(got);
                    },
                    [this] { ahead->release(); }};
        }
    };

    // ahead: a deflated entry of kAheadFrom bytes or more is inflated on a thread of its own, in
    // pieces of kAheadPiece bytes, while the caller reads.
    std::unique_ptr<Entry> openEntry(const std::string& part, std::uint64_t limit, bool ahead = false) const {
        const zip_int64_t idx = locate(part);
        if (idx < 0) corrupt("falta " + part);
        zip_stat_t st;
        if (!stat(idx, st)) corrupt(part);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw Error(Error::Encrypted, "el libro está protegido con contraseña");
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) corrupt(part);
        if (st.size > limit) tooLarge(part + " ocupa " + std::to_string(st.size >> 20) + " MB");
        if (st.size > limits.ratioFloor && (st.comp_size == 0 || st.size / st.comp_size > limits.maxRatio))
            tooLarge(part + ": relación de compresión sospechosa");
        auto e = std::make_unique<Entry>();
        e->zipLock = &zipLock;
        const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE;
        int ze = 0;
        {
            std::lock_guard<std::mutex> lock(zipLock);
            e->file = zip_fopen_index(zip, static_cast<zip_uint64_t>(idx), deflated ? ZIP_FL_COMPRESSED : 0);
            if (!e->file) ze = zip_error_code_zip(zip_get_error(zip));
        }
        if (!e->file) {
            if (ze == ZIP_ER_NOPASSWD || ze == ZIP_ER_WRONGPASSWD || ze == ZIP_ER_ENCRNOTSUPP)
                throw Error(Error::Encrypted, "el libro está protegido con contraseña");
            corrupt("no se pudo abrir " + part);
        }
        e->declared = st.size;
        e->limit = limit;
        e->part = part;
        if (deflated) {
            zip_file_t* file = e->file;
            std::mutex* zipLock = &this->zipLock;
            auto source = [file, zipLock](std::uint8_t* to, std::size_t room) {
                std::lock_guard<std::mutex> lock(*zipLock);
                return zip_fread(file, to, room);
            };
            std::optional<std::uint32_t> crc;
            if (st.valid & ZIP_STAT_CRC) crc = st.crc;
            e->inflating = std::make_unique<gvb::inflate::EntryReader>(source, st.size, crc, inflater);
            if (ahead && readAhead && st.size >= kAheadFrom)
                e->ahead = std::make_unique<gvb::inflate::ReadAhead>(std::move(e->inflating), kAheadPiece, kAheadPieces);
        }
        return e;
    }

    std::string readWhole(const std::string& part) const {
        auto e = openEntry(part, limits.maxOtherBytes);
        std::string out;
        out.resize(static_cast<std::size_t>(e->declared));
        std::size_t at = 0;
        while (at < out.size()) {
            const std::size_t got = e->read(out.data() + at, out.size() - at);
            if (got == 0) corrupt(part + " incompleto");
            at += got;
        }
        char probe;
        if (e->read(&probe, 1) != 0) corrupt(part + " es más largo de lo declarado");
        return out;
    }

    pugi::xml_document parsePart(const std::string& part) const {
        const std::string xml = readWhole(part);
        if (xml.find("<!DOCTYPE") != std::string::npos) corrupt("XML no admitido en " + part);
        pugi::xml_document doc;
        const auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
        if (!res) corrupt("XML inválido en " + part);
        return doc;
    }

    // Id -> (target part, type) of a part's relationships.
    std::map<std::string, std::pair<std::string, std::string>> relationships(const std::string& sourcePart) const {
        std::map<std::string, std::pair<std::string, std::string>> rels;
        const std::string folder = folderOf(sourcePart);
        const std::string relsPart = folder + "_rels/" + sourcePart.substr(folder.size()) + ".rels";
        if (locate(relsPart) < 0) return rels;
        const auto doc = parsePart(relsPart);
        const auto root = doc.document_element();
        for (auto r = root.first_child(); r; r = r.next_sibling()) {
            if (r.type() != pugi::node_element || localName(r.name()) != "Relationship") continue;
            const char* mode = attrNamed(r, "TargetMode");
            if (mode && std::strcmp(mode, "External") == 0) continue;
            const char* id = attrNamed(r, "Id");
            const char* target = attrNamed(r, "Target");
            const char* type = attrNamed(r, "Type");
            if (!id || !target) continue;
            rels[id] = {resolveTarget(folder, target), type ? type : ""};
        }
        return rels;
    }

    void load() {
        // The main part, from the package relationships.
        std::string workbookPart;
        for (const auto& [id, rel] : relationships("")) {
            (void)id;
            if (endsWith(rel.second, "/officeDocument")) {
                workbookPart = rel.first;
                break;
            }
        }
        if (workbookPart.empty() && locate("xl/workbook.xml") >= 0) workbookPart = "xl/workbook.xml";
        if (endsWith(workbookPart, ".bin") || locate("xl/workbook.bin") >= 0)
            throw Error(Error::OldFormat,
                        "el archivo es un libro binario de Excel (.xlsb); guárdelo como libro de Excel (.xlsx)");
        if (workbookPart.empty() || locate(workbookPart) < 0)
            throw Error(Error::NotXlsx, "el archivo no es un libro de Excel (.xlsx)");

        const auto rels = relationships(workbookPart);
        std::string stylesPart;
        for (const auto& [id, rel] : rels) {
            (void)id;
            if (endsWith(rel.second, "/sharedStrings")) sharedStringsPart = rel.first;
            else if (endsWith(rel.second, "/styles")) stylesPart = rel.first;
        }

        const auto doc = parsePart(workbookPart);
        const auto wb = doc.document_element();
        if (localName(wb.name()) != "workbook") throw Error(Error::NotXlsx, "el archivo no es un libro de Excel (.xlsx)");
        if (auto pr = childNamed(wb, "workbookPr")) {
            const char* v = attrNamed(pr, "date1904");
            date1904 = v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
        }
        for (auto s = childNamed(wb, "sheets").first_child(); s; s = s.next_sibling()) {
            if (s.type() != pugi::node_element || localName(s.name()) != "sheet") continue;
            SheetEntry e;
            if (const char* n = attrNamed(s, "name")) e.info.name = n;
            const char* state = attrNamed(s, "state");
            e.info.hidden = state && std::strcmp(state, "visible") != 0;
            const char* rid = attrNamed(s, "id");
            const auto it = rid ? rels.find(rid) : rels.end();
            if (it != rels.end()) {
                e.info.worksheet = endsWith(it->second.second, "/worksheet");
                if (e.info.worksheet) e.part = it->second.first;
            } else {
                e.info.worksheet = false;
            }
            entries.push_back(e);
            infos.push_back(e.info);
        }
        if (!stylesPart.empty() && locate(stylesPart) >= 0) loadStyles(stylesPart);
    }

    void loadStyles(const std::string& part) {
        const auto doc = parsePart(part);
        const auto root = doc.document_element();
        std::unordered_map<int, bool> custom;
        for (auto f = childNamed(root, "numFmts").first_child(); f; f = f.next_sibling()) {
            if (f.type() != pugi::node_element) continue;
            const char* id = attrNamed(f, "numFmtId");
            const char* code = attrNamed(f, "formatCode");
            if (id && code) custom[std::atoi(id)] = formatCodeIsDate(code);
        }
        for (auto x = childNamed(root, "cellXfs").first_child(); x; x = x.next_sibling()) {
            if (x.type() != pugi::node_element) continue;
            const char* id = attrNamed(x, "numFmtId");
            const int fmt = id ? std::atoi(id) : 0;
            const auto c = custom.find(fmt);
            dateStyle.push_back(c != custom.end() ? c->second : builtinIsDate(fmt));
        }
    }

    void loadSharedStrings() const {
        sharedLoaded = true;
        if (sharedStringsPart.empty() || locate(sharedStringsPart) < 0) return;
        auto e = openEntry(sharedStringsPart, limits.maxSharedStringBytes);
        // The decoded texts are never longer than the XML that holds them, and usually half as long
        // at most (the markup around a short text is as long as the text).
        sharedText.reserve(static_cast<std::size_t>(e->declared / 2));
        XmlPull x([&](char* b, std::size_t n) { return e->read(b, n); }, sharedStringsPart, e->declared + 1);
        std::string current;
        bool inSi = false, inT = false;
        int phonetic = 0;
        std::string_view plain;
        for (;;) {
            // Strings in their plain form at once; anything else through the tokens.
            if (!inSi && phonetic == 0 && x.simpleSharedString(plain)) {
                if (plain.size() > kMaxToken) corrupt("texto demasiado largo en " + sharedStringsPart);
                addSharedString(plain);
                continue;
            }
            const auto k = x.next();
            if (k == XmlPull::Eof) break;
            const El n = x.element();
            if (k == XmlPull::Start) {
                if (n == El::Si) { inSi = true; current.clear(); }
                else if (n == El::RPh) ++phonetic;
                else if (n == El::T && inSi && phonetic == 0) inT = true;
                else if (sharedEnds.empty() && x.name() == "sst") {
                    // Room for the strings the table says it holds (each takes at least "<si/>").
                    std::uint64_t count = 0;
                    if (const auto u = x.attr("uniqueCount")) std::from_chars(u->data(), u->data() + u->size(), count);
                    sharedEnds.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, e->declared / 5)));
                }
            } else if (k == XmlPull::End) {
                if (n == El::Si) {
                    addSharedString(current);
                    current.clear();
                    inSi = false;
                } else if (n == El::RPh) --phonetic;
                else if (n == El::T) inT = false;
            } else if (k == XmlPull::Text && inT) {
                if (current.size() + x.text().size() > kMaxToken) corrupt("texto demasiado largo en " + sharedStringsPart);
                current.append(x.text());
            }
        }
    }

    // A run of the cells spreadsheet programs write for a text or a number, read in one loop while
    // they keep exactly this form: <c r="B7" s="0" t="n"><v>12.5</v></c> (a style of one digit that is
    // not a date's, t "n" or "s", the reference's row the open row's, a value without blanks that
    // reads as a plain number or a shared string's index). Each cell reaches the sink as finishCell
    // would hand it; the first that differs in any way, or would break a limit or the order of the
    // columns, is left where it is for the general reading, with every check and message of its own.
    // Returns the run's first column (0: nothing read); lastCol, cells and textBytes follow the run.
    template <typename Sink>
    [[gnu::always_inline]] std::uint32_t plainCellRun(XmlPull& x, Sink& sink, const RowDigits& row, std::uint32_t& lastCol,
                                                      std::uint64_t& cells, std::uint64_t& textBytes,
                                                      std::uint64_t maxCells) const {
        const auto [b, e] = x.plainBytes();
        if (!b) return 0;
        // "<c r=\"" and the sixteen bytes from the reference's quote on, " s="0" t="n"><v>, with the
        // style's digit and the type's letter masked out.
        static constexpr std::uint64_t kOpenMask = 0xFFFFFFFFFFFFull;
        const std::uint64_t open = words::load("<c r=\"\0\0") & kOpenMask;
        const std::uint64_t tagA = words::load(" s=\"0\" t=") & ~(std::uint64_t{0xFF} << 32);
        const std::uint64_t tagB = words::load("=\"n\"><v>") & ~(std::uint64_t{0xFF} << 16);
        const std::uint64_t close = words::load("</v></c>");
        std::uint32_t first = 0, col = lastCol;
        const char* p = b;
        // Room for a whole cell of this form with a long value; a longer one is left to the general reading.
        while (e - p >= 96 && (words::load(p) & kOpenMask) == open) {
            const char* q = p + 6;
            std::uint32_t column = 0;
            for (int i = 0; i < 3 && static_cast<unsigned char>(*q - 'A') < 26; ++i, ++q)
                column = column * 26 + static_cast<std::uint32_t>(*q - 'A' + 1);
            if (column == 0 || column > kMaxColumn || column <= col || !row.at(q)) break;
            q += row.digits + 1;
            const std::uint64_t wa = words::load(q), wb = words::load(q + 8);
            if ((wa & ~(std::uint64_t{0xFF} << 32)) != tagA || (wb & ~(std::uint64_t{0xFF} << 16)) != tagB) break;
            const auto styleDigit = static_cast<unsigned char>(q[4] - '0');
            const char t = q[10];
            if (styleDigit >= 10 || (t != 'n' && t != 's')) break;
            if (styleDigit > 0 && styleDigit < dateStyle.size() && dateStyle[styleDigit]) break;
            const char* const v = q + 16;
            const char* const vEnd = textStop(v);
            if (vEnd == v || vEnd > e - 8 || words::load(vEnd) != close) break;
            if (static_cast<unsigned char>(*v) <= ' ' || static_cast<unsigned char>(vEnd[-1]) <= ' ') break;
            std::string_view text;
            CellKind kind;
            bool shown = false;
            std::int64_t millionths = ShownCells::kNoAmount;
            if (t == 's') {
                if (vEnd - v > 10) break;
                std::uint64_t idx = 0;
                const char* d = v;
                for (; d < vEnd && static_cast<unsigned char>(*d - '0') < 10; ++d)
                    idx = idx * 10 + static_cast<unsigned>(*d - '0');
                if (d != vEnd || idx >= sharedEnds.size()) break;
                kind = CellKind::Text;
                text = sharedString(static_cast<std::size_t>(idx));
            } else {
                const char* const from = v + (*v == '+' ? 1 : 0);
                if (!plainForm(from, vEnd, shown, millionths)) break;
                kind = CellKind::Number;
                text = std::string_view(from, static_cast<std::size_t>(vEnd - from));
            }
            if (cells + 1 > maxCells || textBytes + text.size() > limits.maxTextBytes) break;
            ++cells;
            textBytes += sink.cell(column, kind, 0, shown, text, false, millionths);
            if (first == 0) first = column;
            col = column;
            p = vEnd + 8;
        }
        if (p == b) return 0;
        x.skip(static_cast<std::size_t>(p - b));
        lastCol = col;
        return first;
    }

    // keepAll: the caller keeps every row (read), so the cell and text limits count the whole sheet;
    // otherwise only the text of one row counts. The sink takes each cell that holds a value as it
    // is read (RowSink: into a Row for the caller; ShownSink: only the text it shows).
    template <typename Sink>
    UsedRange stream(int sheet, Sink& sink, bool keepAll) const {
        const std::uint64_t maxCells = keepAll ? limits.maxCells : UINT64_MAX;
        if (sheet < 0 || sheet >= static_cast<int>(entries.size()))
            throw Error(Error::NoSuchSheet, "el libro no tiene la hoja " + std::to_string(sheet + 1));
        UsedRange used;
        const auto& se = entries[static_cast<std::size_t>(sheet)];
        if (se.part.empty()) return used;
        // A streamed sheet's XML inflates on a thread of its own while this one reads it (from
        // kAheadFrom bytes on). Not a sheet kept whole: keeping its rows takes some ten times its
        // inflating, so the overlap could save little, and measured none (100,000 rows kept: 0.31 to
        // 0.45 s of wall time with the inflating beside it, 0.29 to 0.37 s without).
        // The sheet starts inflating before the shared strings load (the two threads take turns at the
        // archive: zipLock). Their faults come first, as when they loaded before the sheet opened.
        std::unique_ptr<Entry> e;
        std::exception_ptr sheetFault;
        try {
            e = openEntry(se.part, limits.maxSheetBytes, !keepAll);
        } catch (...) {
            sheetFault = std::current_exception();
        }
        if (!sharedLoaded) loadSharedStrings();
        if (sheetFault) std::rethrow_exception(sheetFault);
        XmlPull x = e->inPlace() ? XmlPull(e->pieces(), se.part)
                                 : XmlPull([&](char* b, std::size_t n) { return e->read(b, n); }, se.part, e->declared + 1);

        auto widen = [&](std::uint32_t r, std::uint32_t c) {
            if (used.empty()) {
                used = {r, c, r, c};
                return;
            }
            used.firstRow = std::min(used.firstRow, r);
            used.lastRow = std::max(used.lastRow, r);
            used.firstColumn = std::min(used.firstColumn, c);
            used.lastColumn = std::max(used.lastColumn, c);
        };

        std::uint64_t cells = 0, textBytes = 0;
        std::uint32_t lastRow = 0, lastCol = 0;
        RowDigits rowDigits;   // lastRow's, set as each row opens
        bool inSheetData = false, inRow = false, inCell = false, inV = false, inIs = false, inT = false;
        int phonetic = 0;
        char type = 0;
        std::string value, inlineText;
        bool hasV = false, hasInline = false;
        std::uint32_t cellCol = 0;
        int style = 0;

        // The row's first and last cell that hold a value or a style (0: none yet): the used range
        // takes them in when the row ends (columns ascend within a row).
        std::uint32_t rowFirstCol = 0, rowLastCol = 0;
        auto where = [&] { return columnLetters(cellCol) + std::to_string(lastRow); };
        // whole: the text of the cell's v; inl: the text of its inline string.
        auto finishCell = [&](std::string_view whole, std::string_view inl) __attribute__((always_inline)) {
            CellKind kind = CellKind::Empty;
            bool shown = false;
            double number = 0;
            std::string_view text;   // what the cell's text becomes; none when it has no data()
            bool escaped = false;    // a text that may hold _xHHHH_ escapes
            std::int64_t millionths = ShownCells::kNoAmount;   // a Number's exact value, when read with its form
            const std::string_view v = trimmedView(whole);
            if (type == 's') {
                if (hasV) {
                    // Digits only, read by hand (at most ten: the table holds far fewer strings).
                    std::uint64_t idx = 0;
                    bool digits = !v.empty() && v.size() <= 10;
                    for (std::size_t k = 0; digits && k < v.size(); ++k) {
                        const unsigned dg = static_cast<unsigned char>(v[k]) - '0';
                        digits = dg < 10;
                        idx = idx * 10 + dg;
                    }
                    if (!digits || idx >= sharedEnds.size()) corrupt("cadena compartida inexistente en " + where());
                    kind = CellKind::Text;
                    text = sharedString(static_cast<std::size_t>(idx));
                }
            } else if (type == 'i') {
                if (hasInline || hasV) {
                    kind = CellKind::Text;
                    text = hasInline ? inl : whole;
                    escaped = true;
                }
            } else if (type == 'S') {
                if (hasV) {
                    kind = CellKind::Text;
                    text = whole;
                    escaped = true;
                }
            } else if (type == 'b') {
                if (hasV) {
                    if (v == "1" || v == "true")
                        number = 1;
                    else if (v == "0" || v == "false")
                        number = 0;
                    else corrupt("valor lógico inválido en " + where());
                    kind = CellKind::Boolean;
                }
            } else if (type == 'e') {
                if (hasV) {
                    kind = CellKind::Error;
                    text = v;
                }
            } else if (type == 'd') {
                if (hasV) {
                    const auto serial = isoToSerial(v);
                    if (!serial) corrupt("fecha inválida en " + where());
                    kind = CellKind::Date;
                    number = *serial;
                }
            } else if (type == 'n') {
                if (hasV && !v.empty()) {
                    const char* b = v.data() + (v[0] == '+' ? 1 : 0);
                    const char* const e = v.data() + v.size();
                    const bool isDate = style > 0 && static_cast<std::size_t>(style) < dateStyle.size() &&
                                        dateStyle[static_cast<std::size_t>(style)];
                    // A sink that keeps only the shown text needs no double for a number shown as it
                    // is stored: such a number is checked for its form and nothing more.
                    const bool plain = Sink::kNumbers || isDate ? plainDecimal(b, e, number, shown)
                                                                : plainForm(b, e, shown, millionths);
                    if (!plain) {
                        const auto r = std::from_chars(b, e, number);
                        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(number))
                            corrupt("número inválido en " + where());
                    }
                    kind = isDate ? CellKind::Date : CellKind::Number;
                    shown = shown && !isDate;
                    if (isDate && date1904) number += 1462;
                    if (!isDate)
                        text = std::string_view(b, static_cast<std::size_t>(e - b));   // the stored text: the exact decimal
                }
            } else {
                corrupt("tipo de celda desconocido en " + where());
            }
            if (kind != CellKind::Empty || style != 0) {
                if (rowFirstCol == 0) rowFirstCol = cellCol;
                rowLastCol = cellCol;
            }
            if (kind != CellKind::Empty) {
                if (++cells > maxCells)
                    tooLarge("la hoja tiene más de " + std::to_string(maxCells) + " celdas con datos");
                textBytes += sink.cell(cellCol, kind, number, shown, text, escaped, millionths);
                if (textBytes > limits.maxTextBytes) tooLarge("demasiado texto en la hoja");
            }
        };

        auto badRef = [&](std::string_view ref) {
            corrupt("referencia de celda inválida \"" + std::string(ref.substr(0, 20)) + "\"");
        };
        // The cell's place, checked against the row's previous cell.
        auto placeCell = [&](std::uint32_t col) __attribute__((always_inline)) {
            if (col > kMaxColumn) corrupt("la columna está fuera de la hoja");
            if (col <= lastCol) corrupt("celdas desordenadas en la fila " + std::to_string(lastRow));
            lastCol = col;
            cellCol = col;
        };
        // A cell opens: its reference, type and style from its attributes.
        auto beginCell = [&](const std::optional<std::string_view>& ref, const std::optional<std::string_view>& t,
                             const std::optional<std::string_view>& st) __attribute__((always_inline)) {
            std::uint32_t col = lastCol + 1, r = lastRow;
            if (ref) {
                if (!parseRef(*ref, col, r) || r != lastRow) badRef(*ref);
            }
            placeCell(col);
            type = typeOf(t.value_or(""));
            style = 0;
            if (st) {
                // The leading digits of a short one by hand, as from_chars reads them.
                if (st->size() <= 9) {
                    for (const char ch : *st) {
                        const unsigned dg = static_cast<unsigned char>(ch) - '0';
                        if (dg >= 10) break;
                        style = style * 10 + static_cast<int>(dg);
                    }
                } else {
                    const auto res = std::from_chars(st->data(), st->data() + st->size(), style);
                    if (res.ec != std::errc() || style < 0) style = 0;
                }
            }
            value.clear();
            inlineText.clear();
            hasV = hasInline = false;
        };

        // Depths (the tokenizer's element count) at which the sheet data, the row and the cell open.
        std::size_t dataDepth = 0, rowDepth = 0, cellDepth = 0;
        bool stopped = false;
        // A row opens (depth: the tokenizer's, counting it) and ends.
        auto beginRow = [&](const std::optional<std::string_view>& ra, std::size_t depth) {
            std::uint32_t r = lastRow + 1;
            if (ra) {
                const auto res = std::from_chars(ra->data(), ra->data() + ra->size(), r);
                if (res.ec != std::errc() || res.ptr != ra->data() + ra->size()) corrupt("fila inválida en " + se.part);
            }
            if (r < 1 || r > kMaxRow) corrupt("la fila " + std::to_string(r) + " está fuera de la hoja");
            if (r <= lastRow) corrupt("filas desordenadas en " + se.part);
            lastRow = r;
            rowDigits.set(r);
            lastCol = 0;
            sink.beginRow(r);
            rowFirstCol = 0;
            if (!keepAll) textBytes = 0;
            inRow = true;
            rowDepth = depth;
        };
        auto endRow = [&] {
            inRow = false;
            if (rowFirstCol != 0) {
                widen(lastRow, rowFirstCol);
                widen(lastRow, rowLastCol);
            }
            if (!sink.endRow()) stopped = true;
        };
        XmlPull::SimpleCell simple;
        XmlPull::CommonCell common;
        std::string_view rowNumber;
        while (!stopped) {
            // Rows and cells in their plain forms at once; anything else goes through the tokens below.
            if (inRow && !inCell && x.depth() == rowDepth) {
                if constexpr (!Sink::kNumbers) {
                    if (const std::size_t n = plainCellRun(x, sink, rowDigits, lastCol, cells, textBytes, maxCells)) {
                        cellCol = lastCol;
                        if (rowFirstCol == 0) rowFirstCol = n;
                        rowLastCol = lastCol;
                        continue;
                    }
                }
                if (x.commonCell(common, rowDigits)) {
                    if (common.row != lastRow) badRef(common.ref);
                    placeCell(common.column);
                    type = typeOf(common.type);
                    style = common.style;
                    hasV = common.hasV;
                    hasInline = false;
                    finishCell(common.text, common.text);
                    continue;
                }
                if (x.simpleCell(simple)) {
                    beginCell(simple.r, simple.t, simple.s);
                    // The texts are read in place, within the buffer (at most one token long).
                    hasV = simple.hasV;
                    hasInline = simple.hasInline;
                    finishCell(simple.text, simple.text);
                    continue;
                }
                if (x.plainEnd("row", El::Row)) {
                    endRow();
                    continue;
                }
            } else if (inSheetData && !inRow && x.depth() == dataDepth) {
                if (x.plainRow(rowNumber)) {
                    beginRow(rowNumber, x.depth());
                    continue;
                }
                if (x.plainStart("row", El::Row)) {
                    beginRow(x.plainAttribute("r"), x.depth());
                    continue;
                }
            }
            const auto k = x.next();
            if (k == XmlPull::Eof) break;
            const El n = x.element();
            const std::size_t depth = x.depth();
            if (k == XmlPull::Start) {
                if (!inSheetData) {
                    if (n == El::SheetData && depth == 2) {
                        inSheetData = true;
                        dataDepth = depth;
                    }
                } else if (!inRow) {
                    if (n != El::Row || depth != dataDepth + 1) x.fail("elemento inesperado en los datos de la hoja");
                    beginRow(x.attr("r"), depth);
                } else if (!inCell) {
                    if (n != El::C || depth != rowDepth + 1) continue;   // extensions inside a row
                    beginCell(x.attr("r"), x.attr("t"), x.attr("s"));
                    inCell = true;
                    cellDepth = depth;
                } else if (depth == cellDepth + 1) {
                    if (n == El::V) inV = hasV = true;
                    else if (n == El::Is) inIs = hasInline = true;
                } else if (inIs) {
                    if (n == El::RPh) ++phonetic;
                    else if (n == El::T && phonetic == 0) inT = true;
                }
            } else if (k == XmlPull::End) {
                if (!inSheetData) continue;
                if (inCell) {
                    if (depth == cellDepth - 1) {   // </c>
                        finishCell(value, inlineText);
                        inCell = inV = inIs = inT = false;
                        phonetic = 0;
                    } else if (n == El::V && depth == cellDepth) inV = false;
                    else if (n == El::Is && depth == cellDepth) inIs = false;
                    else if (inIs && n == El::RPh) --phonetic;
                    else if (inIs && n == El::T) inT = false;
                } else if (inRow) {
                    if (depth == rowDepth - 1) endRow();   // </row>
                } else if (depth == dataDepth - 1) {
                    inSheetData = false;
                }
            } else if (k == XmlPull::Text) {
                if (inV) {
                    if (value.size() + x.text().size() > kMaxToken) corrupt("valor demasiado largo");
                    value.append(x.text());
                } else if (inT) {
                    if (inlineText.size() + x.text().size() > kMaxToken) corrupt("texto demasiado largo");
                    inlineText.append(x.text());
                }
            }
        }
        return used;
    }
};

// -------------------------------------------------------------------------------------------------

namespace {

// What the first bytes and, for compound files, their directory say the file is.
void refuseNonZip(const std::string& head, const std::function<std::string()>& whole) {
    static const char ole[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (head.size() >= 8 && head.compare(0, 8, ole, 8) == 0) {
        const std::string bytes = whole();
        if (containsUtf16(bytes, "EncryptionInfo") || containsUtf16(bytes, "EncryptedPackage"))
            throw Error(Error::Encrypted, "el libro está protegido con contraseña; quite la contraseña y guárdelo de nuevo");
        throw Error(Error::OldFormat,
                    "el archivo es un libro de Excel 97-2003 (.xls); ábralo y guárdelo como libro de Excel (.xlsx)");
    }
    if (head.size() < 4 || head.compare(0, 2, "PK") != 0)
        throw Error(Error::NotXlsx, "el archivo no es un libro de Excel (.xlsx)");
}

// A file that begins like an archive but cannot be opened as one is a damaged (often truncated) one.
// The archive's local headers are not all compared with its directory on opening: that read every
// entry's header, of parts never read too. A part that is read is checked as it is read, against its
// declared sizes and its checksum.
zip_t* openZip(zip_source_t* src, bool startsLikeArchive) {
    zip_error_t err;
    zip_error_init(&err);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    const int code = zip_error_code_zip(&err);
    zip_error_fini(&err);
    if (!z) {
        zip_source_free(src);
        if (code == ZIP_ER_NOZIP && !startsLikeArchive)
            throw Error(Error::NotXlsx, "el archivo no es un libro de Excel (.xlsx)");
        corrupt("el archivo comprimido no se puede leer");
    }
    return z;
}

}  // namespace

Workbook::Workbook(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::string& path, const Limits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(Error::CannotOpen, "no se puede leer el archivo " + path);
    // A file of a few megabytes is read whole in one read and opened from memory: the archive's
    // directory, then each part's header and bytes, read through the file took some dozen seeks and
    // reads, some 5 % of the reading of a workbook of 2,000 lines. A larger file is read as it goes.
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    if (in && fileSize > 0 && fileSize <= kWholeFileBytes) {
        std::string bytes(static_cast<std::size_t>(fileSize), '\0');
        in.read(bytes.data(), fileSize);
        if (in.gcount() != fileSize) throw Error(Error::CannotOpen, "no se puede leer el archivo " + path);
        return InflaterChoice::fromMemory(std::move(bytes), gvb::inflate::preferred(), limits);
    }
    in.clear();
    in.seekg(0);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    head.resize(static_cast<std::size_t>(in.gcount()));
    refuseNonZip(head, [&] {
        // Compound files are small enough to scan; a very large one is judged on its first 64 MB.
        in.clear();
        in.seekg(0);
        std::string bytes(64u << 20, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    });
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_file_create(path.c_str(), 0, -1, &err);
    zip_error_fini(&err);
    if (!src) throw Error(Error::CannotOpen, "no se puede leer el archivo " + path);
    auto impl = std::make_unique<Impl>();
    impl->limits = limits;
    impl->zip = openZip(src, head.compare(0, 4, "PK\x03\x04") == 0);
    impl->load();
    return Workbook(std::move(impl));
}

Workbook Workbook::fromMemory(std::string bytes, const Limits& limits) {
    return InflaterChoice::fromMemory(std::move(bytes), gvb::inflate::preferred(), limits);
}

ShownCells displayedCells(const Workbook& wb, int sheet, UsedRange& used) {
    ShownCells want;
    used = wb.forEachRow(sheet, [&](const Row& r) {
        bool started = false;
        for (const Cell& c : r.cells) {
            const std::string shown = c.display();
            if (shown.empty()) continue;
            if (!started) want.lines.push_back({r.index, static_cast<std::uint32_t>(want.cells.size())}), started = true;
            want.text += shown;
            want.cells.push_back({c.column, c.kind == CellKind::Text, static_cast<std::uint32_t>(want.text.size())});
        }
        return true;
    });
    return want;
}

Workbook InflaterChoice::fromMemory(std::string bytes, gvb::inflate::Backend inflater, const Limits& limits,
                                    bool readAhead) {
    using Impl = Workbook::Impl;
    refuseNonZip(bytes.substr(0, 8), [&] { return bytes; });
    auto impl = std::make_unique<Impl>();
    impl->limits = limits;
    impl->inflater = inflater;
    impl->readAhead = readAhead;
    impl->memory = std::make_unique<std::string>(std::move(bytes));
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(impl->memory->data(), impl->memory->size(), 0, &err);
    zip_error_fini(&err);
    if (!src) corrupt("memoria");
    impl->zip = openZip(src, impl->memory->compare(0, 4, "PK\x03\x04") == 0);
    impl->load();
    return Workbook(std::move(impl));
}

const std::vector<SheetInfo>& Workbook::sheets() const { return d_->infos; }

int Workbook::firstWorksheet() const {
    for (std::size_t i = 0; i < d_->entries.size(); ++i)
        if (d_->entries[i].info.worksheet) return static_cast<int>(i);
    return -1;
}

bool Workbook::date1904() const { return d_->date1904; }

std::uint64_t Workbook::sheetBytes(int sheet) const {
    if (sheet < 0 || sheet >= static_cast<int>(d_->entries.size())) return 0;
    const zip_int64_t idx = d_->locate(d_->entries[static_cast<std::size_t>(sheet)].part);
    zip_stat_t st;
    if (idx < 0 || !d_->stat(idx, st) || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

UsedRange Workbook::forEachRow(int sheet, const std::function<bool(const Row&)>& onRow) const {
    RowSink sink(onRow);
    return d_->stream(sheet, sink, false);
}

UsedRange Workbook::gatherShown(int sheet, ShownCells& into) const {
    ShownSink sink(into);
    // The cells' room beyond the last is given back, a stream that throws too.
    struct Finish {
        ShownSink& sink;
        ~Finish() { sink.finish(); }
    } finish{sink};
    return d_->stream(sheet, sink, false);
}

SheetData Workbook::read(int sheet) const {
    SheetData data;
    const std::function<bool(const Row&)> keep = [&](const Row& r) {
        data.rows.push_back(r);
        return true;
    };
    RowSink sink(keep);
    data.used = d_->stream(sheet, sink, true);
    return data;
}

}  // namespace gvb::xlsx
