/*
 * Implements a fixed-point decimal and number-mask formatting. Decimal holds a scaled 128-bit
 * integer, which of() builds from the amount times kScale. parse reads text with an optional sign,
 * thousands separators, a point and an exponent into that scale, rounding half away from zero;
 * rounded and toString go back the other way. formatFloat splits a mask at ';' into positive,
 * negative and zero sections, parses each into prefix, placeholders and suffix, picks a section by
 * sign and by rounded zero, and render writes the number. The double overloads go through the
 * shortest to_chars text, so results follow the digits a double prints as.
 */
#include "platform/base/NumberMask.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace gvb {

namespace {

// constexpr makes kScale a compile-time constant. 10^30 still fits well within __int128.
constexpr __int128 pow10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
constexpr __int128 kScale = pow10(Decimal::kPlaces);
// Far beyond any amount; keeps the arithmetic clear of overflow.
constexpr __int128 kLimit = pow10(30);

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the "," at s[i] separates thousands: the digits before it (`before` since the start, or
// exactly three since the previous ",") and exactly three digits after it, followed by another
// ",", the point, an exponent or the end. "150,75" is not a grouped number.
bool groupedAt(std::string_view s, std::size_t i, std::size_t n, std::size_t before) {
    std::size_t run = 0;
    for (std::size_t k = i; k > 0 && isDigit(s[k - 1]); --k) ++run;
    const bool firstGroup = run == before;
    if (run == 0 || run > 3 || (!firstGroup && run != 3)) return false;
    for (std::size_t k = i + 1; k <= i + 3; ++k)
        if (k >= n || !isDigit(s[k])) return false;
    const std::size_t after = i + 4;
    return after >= n || s[after] == ',' || s[after] == '.' || s[after] == 'e' || s[after] == 'E';
}

// Digits of |v| / 10^kPlaces rounded to `places`, as integer-part digits and fraction digits.
void splitDigits(__int128 v, int places, std::string& intDigits, std::string& fracDigits) {
    if (v < 0) v = -v;
    const __int128 unit = pow10(Decimal::kPlaces - places);
    __int128 q = v / unit;
    if ((v % unit) * 2 >= unit) ++q;                 // half away from zero
    const __int128 p = pow10(places);
    __int128 ip = q / p, fp = q % p;
    intDigits.clear();
    // The do-while makes sure zero still yields "0". The fraction is left-padded with zeros to
    // exactly `places` digits.
    do {
        intDigits.insert(intDigits.begin(), char('0' + int(ip % 10)));
        ip /= 10;
    } while (ip > 0);
    fracDigits.assign(std::size_t(places), '0');
    for (int i = places - 1; i >= 0; --i) {
        fracDigits[std::size_t(i)] = char('0' + int(fp % 10));
        fp /= 10;
    }
}

}  // namespace

Decimal Decimal::fromInt(long long value) { return of(__int128(value) * kScale); }

// Non-finite input, or text too large to parse, gives a zero Decimal. to_chars writes 0.1 as
// "0.1", not as its binary expansion.
Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) return {};
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return parse(std::string_view(buf, std::size_t(res.ptr - buf))).value_or(Decimal{});
}

std::optional<Decimal> Decimal::parse(std::string_view s) { return parse(s, kPlaces); }

std::optional<Decimal> Decimal::parse(std::string_view s, int places) {
    places = std::clamp(places, 0, int(kPlaces));
    std::size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    if (i == n) return std::nullopt;
    bool neg = false;
    // Only blanks at the two ends are skipped, and only one sign is allowed.
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    std::string digits;          // all significant digits, integer part then fraction
    int fracCount = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            if (point) ++fracCount;
            any = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == ',' && !point && groupedAt(s, i, n, digits.size())) {
            // a thousands separator of the integer part
        } else {
            break;
        }
    }
    // Text without any digit, such as "-" or ".", is rejected.
    if (!any) return std::nullopt;
    int exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        // A bare "e", or an exponent above 400 of either sign, is rejected, which keeps exponent
        // from overflowing.
        if (i == n) return std::nullopt;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 400) return std::nullopt;
        }
        if (eneg) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    // value = digits * 10^(exponent - fracCount); scale to `places` with half-away rounding.
    int shift = exponent - fracCount + places;      // power of ten to apply to the digits
    std::size_t keep = digits.size();
    bool roundUp = false;
    if (shift < 0) {
        std::size_t drop = std::size_t(-shift);
        if (drop > digits.size()) {
            keep = 0;
        } else {
            keep = digits.size() - drop;
            roundUp = digits[keep] >= '5';
        }
        shift = 0;
    }
    __int128 v = 0;
    for (std::size_t k = 0; k < keep; ++k) {
        v = v * 10 + (digits[k] - '0');
        // The check after each digit keeps the next multiplication by 10 far from overflowing
        // __int128.
        if (v > kLimit) return std::nullopt;
    }
    for (int k = 0; k < shift; ++k) {
        v *= 10;
        if (v > kLimit) return std::nullopt;
    }
    if (roundUp) ++v;
    // Scales back from `places` to the full kPlaces.
    v *= pow10(kPlaces - places);
    return of(neg ? -v : v);
}

// Goes through the full-precision text so from_chars picks the double nearest to the decimal. r
// stays 0 if that conversion fails.
double Decimal::toDouble() const {
    double r = 0;
    std::string t = toString(kPlaces);
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
}

// The magnitude is rounded and the sign restored, so -2.675 at two places becomes -2.68.
Decimal Decimal::rounded(int places) const {
    if (places >= kPlaces) return *this;
    if (places < 0) places = 0;
    const __int128 unit = pow10(kPlaces - places);
    const __int128 v = raw();
    const __int128 a = v < 0 ? -v : v;
    __int128 q = a / unit;
    if ((a % unit) * 2 >= unit) ++q;
    return of((v < 0 ? -q : q) * unit);
}

// Negative places means all places, with trailing zeros trimmed, so 2.5 prints "2.5". The zero
// test keeps a small negative that rounds to zero from printing as "-0.00".
std::string Decimal::toString(int places) const {
    std::string ip, fp;
    splitDigits(raw(), places < 0 ? kPlaces : std::min(places, int(kPlaces)), ip, fp);
    if (places < 0)
        while (!fp.empty() && fp.back() == '0') fp.pop_back();
    bool zero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
    std::string out = (isNegative() && !zero) ? "-" : "";
    out += ip;
    if (!fp.empty()) out += "." + fp;
    return out;
}

// Rounds in two stages: 2.6749 becomes 2.675 and then 2.68.
Decimal RoundEuros(const Decimal& x) { return x.rounded(3).rounded(2); }

double RoundEuros(double x) {
    // 2^53: beyond it a double has no fraction left to round.
    if (!std::isfinite(x) || std::fabs(x) >= 9007199254740992.0) return x;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    // The value is rounded to three places during parsing and then to two; text too large to parse
    // returns x unchanged.
    const auto thousandths = Decimal::parse(std::string_view(buf, std::size_t(res.ptr - buf)), 3);
    return thousandths ? thousandths->rounded(2).toDouble() : x;
}

namespace {

struct Section {
    std::string prefix, suffix;   // literal text before the first and after the last digit placeholder
    std::string intPart;          // placeholders of the integer part ('0', '#'; ',' removed)
    std::string fracPart;         // placeholders after the point
    bool grouping = false;
    bool hasDigits = false;
};

// A ';' inside quotes stays in the section, and the quote marks are kept so parseSection can still
// see them. There is always at least one section, and "a;;b" gives an empty middle one.
std::vector<std::string> splitSections(std::string_view mask) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back().push_back(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
            out.back().push_back(c);
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

// For "'Total: '#,##0.00": prefix "Total: ", intPart "###0", grouping true, fracPart "00". Text
// without placeholders becomes the prefix alone, with hasDigits false. The literal helper drops
// quote marks and keeps what they enclose.
Section parseSection(std::string_view text) {
    Section s;
    // Where the placeholders start and end (outside quotes).
    int first = -1, last = -1;
    {
        char quote = 0;
        for (int i = 0; i < int(text.size()); ++i) {
            char c = text[std::size_t(i)];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '0' || c == '#') {
                if (first < 0) first = i;
                last = i;
            }
        }
    }
    auto literal = [](std::string_view t) {
        std::string out;
        char quote = 0;
        for (char c : t) {
            if (quote) {
                if (c == quote) quote = 0;
                else out.push_back(c);
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else {
                out.push_back(c);
            }
        }
        return out;
    };
    if (first < 0) {
        s.prefix = literal(text);
        return s;
    }
    s.hasDigits = true;
    std::size_t end = std::size_t(last) + 1;
    s.prefix = literal(text.substr(0, std::size_t(first)));
    std::string_view body = text.substr(std::size_t(first), end - std::size_t(first));
    s.suffix = literal(text.substr(end));
    bool point = false;
    for (char c : body) {
        if (c == '.') point = true;
        else if (c == ',') { if (!point) s.grouping = true; }
        else if (c == '0' || c == '#') (point ? s.fracPart : s.intPart).push_back(c);
    }
    return s;
}

std::string render(const Section& s, const Decimal& value, bool withSign) {
    if (!s.hasDigits) return s.prefix;
    int places = int(s.fracPart.size());
    if (places > Decimal::kPlaces) places = Decimal::kPlaces;
    int required = 0;   // leading '0's after the point are always written
    for (char c : s.fracPart) { if (c != '0') break; ++required; }
    Decimal r = value.rounded(places);
    std::string t = (r.isNegative() ? -r : r).toString(places);
    auto dot = t.find('.');
    std::string ip = t.substr(0, dot);
    std::string fp = dot == std::string::npos ? "" : t.substr(dot + 1);
    while (int(fp.size()) > required && !fp.empty() && fp.back() == '0') fp.pop_back();
    int minInt = 0;
    for (char c : s.intPart) if (c == '0') ++minInt;
    if (ip == "0" && minInt == 0) ip.clear();
    while (int(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    if (s.grouping && ip.size() > 3) {
        std::string g;
        int n = int(ip.size());
        for (int i = 0; i < n; ++i) {
            g.push_back(ip[std::size_t(i)]);
            int rest = n - 1 - i;
            if (rest > 0 && rest % 3 == 0) g.push_back(',');
        }
        ip = g;
    }
    std::string out = s.prefix;
    // Only the positive section, used as the fallback for negatives, writes a minus sign. The
    // negative section receives the magnitude.
    if (withSign && r.isNegative()) out += "-";
    out += ip;
    if (!fp.empty()) out += "." + fp;
    out += s.suffix;
    return out;
}

}  // namespace

std::string formatFloat(std::string_view mask, const Decimal& value) {
    if (mask.empty()) return value.toString();
    auto texts = splitSections(mask);
    std::vector<Section> sections;
    for (auto& t : texts) sections.push_back(parseSection(t));
    const Section& positive = sections[0];
    int places = std::min<int>(int(positive.fracPart.size()), Decimal::kPlaces);
    // With mask "0.00;(0.00);zero", -0.004 rounds to zero at two places and gives "zero", while -3
    // gives "(3.00)". An empty section is skipped in favour of the positive one.
    if (sections.size() >= 3 && value.rounded(places).isZero() && !texts[2].empty())
        return render(sections[2], value, false);
    if (value.isNegative() && sections.size() >= 2 && !texts[1].empty()) {
        const Section& neg = sections[1];
        int np = std::min<int>(int(neg.fracPart.size()), Decimal::kPlaces);
        if (!value.rounded(np).isZero()) return render(neg, -value, false);
    }
    return render(positive, value, true);
}

std::string formatFloat(std::string_view mask, double value) {
    // NaN and infinities format as zero, because fromDouble maps them to a zero Decimal.
    return formatFloat(mask, Decimal::fromDouble(value));
}

}  // namespace gvb
