#include "platform/base/Amount.h"

namespace gvb::amount {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "12,5" / "12,50": digits, one comma, one or two digits.
bool decimalComma(std::string_view s) {
    const auto comma = s.find(',');
    if (comma == std::string_view::npos || comma == 0) return false;
    const std::string_view before = s.substr(0, comma), after = s.substr(comma + 1);
    return allDigits(before) && !after.empty() && after.size() <= 2 && allDigits(after);
}

// "1,500,000" with an optional "." part: one to three digits, then groups of a comma and three digits.
bool thousands(std::string_view s) {
    const std::string_view whole = s.substr(0, s.find('.'));
    const std::string_view rest = s.substr(whole.size());
    if (!rest.empty() && !allDigits(rest.substr(1))) return false;
    const auto first = whole.find(',');
    if (first == std::string_view::npos || first == 0 || first > 3 || !allDigits(whole.substr(0, first))) return false;
    std::string_view groups = whole.substr(first);
    while (!groups.empty()) {
        if (groups.size() < 4 || groups[0] != ',' || !allDigits(groups.substr(1, 3))) return false;
        groups.remove_prefix(4);
    }
    return true;
}

struct Parts {
    bool ok = false;
    bool minus = false;
    std::string whole;      // no leading zeros
    std::string decimals;   // no trailing zeros
};

Parts split(std::string_view text) {
    Parts p;
    std::string_view s = trimBlanks(text);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        p.minus = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string body;
    if (decimalComma(s)) {
        body = std::string(s);
        body[s.find(',')] = '.';
    } else if (thousands(s)) {
        for (char c : s)
            if (c != ',') body += c;
    } else {
        body = std::string(s);
    }
    const auto point = body.find('.');
    const std::string_view all(body);
    const std::string_view whole = all.substr(0, point);
    const std::string_view decimals = point == std::string::npos ? std::string_view() : all.substr(point + 1);
    if ((whole.empty() && decimals.empty()) || !allDigits(whole) || !allDigits(decimals)) return p;
    std::size_t lead = 0;
    while (lead < whole.size() && whole[lead] == '0') ++lead;
    p.whole = std::string(whole.substr(lead));
    std::size_t keep = decimals.size();
    while (keep > 0 && decimals[keep - 1] == '0') --keep;
    p.decimals = std::string(decimals.substr(0, keep));
    p.ok = true;
    return p;
}

// The first n characters of UTF-8 text.
std::string_view firstCharacters(std::string_view s, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) break;
            ++count;
        }
        ++i;
    }
    return s.substr(0, i);
}

}  // namespace

std::string normalized(std::string_view text) {
    const Parts p = split(text);
    if (!p.ok) return {};
    std::string out = p.whole.empty() ? std::string("0") : p.whole;
    if (!p.decimals.empty()) out += '.' + p.decimals;
    if (p.minus && out != "0") out.insert(out.begin(), '-');
    return out;
}

Reading read(std::string_view text, const Rule& rule) {
    Reading r;
    if (trimBlanks(text).empty()) {
        r.fault = Fault::Empty;
        return r;
    }
    if (readPlain(trimBlanks(text), rule, r)) return r;   // the usual text, without the split's copies
    const Parts p = split(text);
    if (!p.ok) r.fault = Fault::NotANumber;
    else if (p.minus && !rule.sign) r.fault = Fault::Negative;
    else if (static_cast<int>(p.whole.size()) > rule.integers) r.fault = Fault::TooLarge;
    else if (static_cast<int>(p.decimals.size()) > rule.places || p.decimals.size() > Decimal::kPlaces)
        r.fault = Fault::TooManyPlaces;
    if (r.fault == Fault::None) r.value = Decimal::parse(normalized(text)).value_or(Decimal());
    return r;
}

namespace provider {

std::string sent(std::string_view text) {
    std::string s(text);
    const std::size_t p = s.find(',');
    if (p != std::string::npos && s.find('.') == std::string::npos) s[p] = '.';
    return s;
}

Reading read(std::string_view text, const Rule& rule) {
    return text.find(',') == std::string_view::npos || text.find('.') != std::string_view::npos
               ? amount::read(text, rule)
               : amount::read(sent(text), rule);
}

std::optional<Decimal> otherReading(std::string_view text, const Decimal& value, const Rule& rule) {
    std::string swapped(text);
    for (char& c : swapped) c = c == ',' ? '.' : c == '.' ? ',' : c;
    for (const std::string_view other : {text, std::string_view(swapped)}) {
        const Reading r = amount::read(other, rule);
        if (r && r.value != value) return r.value;
    }
    return std::nullopt;
}

}   // namespace provider

std::string message(std::string_view field, std::string_view text, Fault fault, const Rule& rule) {
    const std::string f(field);
    const std::string quoted = "\"" + std::string(firstCharacters(trimBlanks(text), 20)) + "\"";
    switch (fault) {
    case Fault::None:
        return {};
    case Fault::Empty:
        return "Ingrese " + f;
    case Fault::NotANumber:
        return f + ": " + quoted + " no es un número válido (decimales con punto, miles con coma)";
    case Fault::Negative:
        return f + " no puede ser negativo";
    case Fault::TooLarge:
        return f + " es demasiado grande: " + quoted;
    case Fault::TooManyPlaces:
        if (rule.places == 0) return f + " debe ser un número entero: " + quoted;
        return f + " admite " + std::to_string(rule.places) + (rule.places == 1 ? " decimal: " : " decimales: ") +
               quoted;
    }
    return {};
}

}  // namespace gvb::amount
