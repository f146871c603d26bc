/*
 * Applies the fixed regional rules with no shared state: numbers go out through formatFloat's
 * masks and come back through a scanner that knows only "." and ",", and dates are checked against
 * the calendar and written in fixed dd/mm/yyyy, yyyy-mm-dd and HH:mm:ss forms.
 */
#include "platform/base/Regional.h"

#include "platform/base/NumberMask.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace gvb::regional {


std::string formatNumber(double value, std::string_view mask) { return gvb::formatFloat(mask, value); }

// Trims blanks and tabs, then copies only digits, the first point and a leading minus, so
// "-1,234.5" becomes "-1234.5" for from_chars.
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
            // std::from_chars rejects a leading '+', so only the minus is kept.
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

// Only trailing spaces go, not tabs or leading blanks, while every comma is removed wherever it
// stands.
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
    // A year is a leap year when divisible by 4 but not by 100, or when divisible by 400: 2000 is
    // one, 1900 is not.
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
            // Day and month take one or two digits and the year exactly four; a '/' needs a digit
            // before it, and only two are allowed.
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
    // Date lists year, month, day, the reverse of the text's order.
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
