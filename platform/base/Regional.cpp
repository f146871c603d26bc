#include "platform/base/Regional.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace gvb::regional {

namespace {

bool isPlaceholder(char c) { return c == '#' || c == '0' || c == '.' || c == ','; }

// Splits at ';' outside quotes.
std::vector<std::string> sections(std::string_view mask) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out.back() += c;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct Picture {
    std::string prefix, suffix;
    bool digits = false;  // false: a text without placeholders, shown as it is
    bool thousands = false;
    int minInt = 0;       // integer digits always shown
    int minDec = 0;       // decimals always shown
    int maxDec = 0;       // decimals shown at most
};

// Literal text without its quotes.
std::string literal(std::string_view s) {
    std::string out;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0; else out += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

Picture parsePicture(std::string_view s) {
    Picture p;
    // The picture runs from the first to the last placeholder outside quotes.
    std::size_t first = std::string_view::npos, last = 0;
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) { if (c == quote) quote = 0; continue; }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (isPlaceholder(c)) {
            if (first == std::string_view::npos) first = i;
            last = i;
        }
    }
    if (first == std::string_view::npos) {
        p.prefix = literal(s);
        return p;
    }
    p.digits = true;
    p.prefix = literal(s.substr(0, first));
    p.suffix = literal(s.substr(last + 1));
    std::string_view pic = s.substr(first, last - first + 1);
    std::size_t point = pic.find('.');
    std::string_view ip = pic.substr(0, point);
    std::string_view fp = point == std::string_view::npos ? std::string_view() : pic.substr(point + 1);
    p.thousands = ip.find(',') != std::string_view::npos;
    bool forced = false;
    for (char c : ip) {
        if (c == '0') forced = true;
        if (forced && (c == '0' || c == '#')) ++p.minInt;
    }
    int pos = 0;
    for (char c : fp) {
        if (c == '0' || c == '#') {
            ++pos;
            if (c == '0') p.minDec = pos;
        }
    }
    p.maxDec = pos;
    return p;
}

// |value| rounded half away from zero to `decimals` places, as integer and fraction digit strings.
void roundDigits(double value, int decimals, std::string& intDigits, std::string& fracDigits) {
    intDigits.clear();
    fracDigits.assign(decimals, '0');
    double a = std::fabs(value);
    if (a == 0) return;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    std::string_view sci(buf, res.ptr - buf);            // d.dddddddddddddde±xx
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    // value = 0.digits * 10^(exponent + 1); keep exponent + 1 + decimals digits
    int intLen = exponent + 1;
    int keep = intLen + decimals;
    if (keep < 0) return;
    if (keep < static_cast<int>(digits.size())) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++intLen;
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    // digits now holds intLen integer digits (possibly negative count) and `decimals` fraction digits
    if (intLen > 0) {
        intDigits = digits.substr(0, intLen);
        fracDigits = digits.substr(intLen);
    } else {
        fracDigits = std::string(-intLen, '0') + digits;
        fracDigits.resize(decimals, '0');
    }
    std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

std::string general(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}

std::string applyPicture(double value, const Picture& p, bool withSign) {
    if (!p.digits) return p.prefix;
    std::string ip, fp;
    roundDigits(value, p.maxDec, ip, fp);
    while (static_cast<int>(fp.size()) > p.minDec && !fp.empty() && fp.back() == '0') fp.pop_back();
    bool zero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(ip.size()) < p.minInt) ip.insert(0, p.minInt - ip.size(), '0');
    if (p.thousands && ip.size() > 3) {
        std::string g;
        int lead = static_cast<int>(ip.size()) % 3;
        for (std::size_t i = 0; i < ip.size(); ++i) {
            if (i && (static_cast<int>(i) - lead) % 3 == 0) g += kThousandsSeparator;
            g += ip[i];
        }
        ip = g;
    }
    std::string out = p.prefix;
    if (withSign && value < 0 && !zero) out += '-';
    if (ip.empty() && fp.empty()) ip = "0";
    out += ip;
    if (!fp.empty()) {
        out += kDecimalSeparator;
        out += fp;
    }
    out += p.suffix;
    return out;
}

bool roundsToZero(double value, const Picture& p) {
    std::string ip, fp;
    roundDigits(value, p.maxDec, ip, fp);
    return ip.empty() && fp.find_first_not_of('0') == std::string::npos;
}

}  // namespace

std::string formatNumber(double value, std::string_view mask) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (mask.empty()) return general(value);
    auto secs = sections(mask);
    Picture pos = parsePicture(secs[0]);
    if (secs.size() >= 3 && !secs[2].empty() && roundsToZero(value, pos)) return applyPicture(0, parsePicture(secs[2]), false);
    if (value < 0 && secs.size() >= 2 && !secs[1].empty()) return applyPicture(-value, parsePicture(secs[1]), false);
    return applyPicture(value, pos, true);
}

std::optional<double> parseNumber(std::string_view text) {
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::nullopt;
    std::size_t e = text.find_last_not_of(" \t");
    text = text.substr(b, e - b + 1);
    std::string clean;
    bool digits = false, point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            clean += c;
        } else if (c == kThousandsSeparator && !point && digits) {
            continue;
        } else if (c == kDecimalSeparator && !point) {
            point = true;
            clean += c;
        } else if ((c == '-' || c == '+') && i == 0) {
            if (c == '-') clean += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return std::nullopt;
    return v;
}

std::string stripThousands(std::string_view text) {
    std::size_t e = text.find_last_not_of(' ');
    text = e == std::string_view::npos ? std::string_view() : text.substr(0, e + 1);
    std::string out;
    for (char c : text) if (c != kThousandsSeparator) out += c;
    return out;
}

bool Date::valid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = days[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) dim = 29;
    return day <= dim;
}

std::string shortDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

std::optional<Date> parseShortDate(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int idx = 0, len = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++len > (idx == 2 ? 4 : 2)) return std::nullopt;
            parts[idx] = parts[idx] * 10 + (c - '0');
        } else if (c == '/' && idx < 2 && len > 0) {
            ++idx;
            len = 0;
        } else {
            return std::nullopt;
        }
    }
    if (idx != 2 || len != 4) return std::nullopt;
    Date d{parts[2], parts[1], parts[0]};
    if (!d.valid()) return std::nullopt;
    return d;
}

std::string isoDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string longTime(int hour, int minute, int second) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    return buf;
}

}  // namespace gvb::regional
