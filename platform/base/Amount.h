#pragma once
// The one rule for reading an amount typed by a user or read from an imported file. The server's
// b_importe_* functions (db/routines/core/importes.sql) apply the same rule, word for word in their
// messages, so a value the console lets through is one the server takes, and the other way round.
//
//   - blanks around are ignored; an empty text is Fault::Empty (the caller decides what it means);
//   - an optional "+", or "-" where the field allows a sign;
//   - digits with "." as the decimal point ("12", "12.5", ".5", "12.");
//   - a comma followed by one or two digits and nothing else is a decimal comma ("1,5", "12,25");
//   - commas grouping thousands read as thousands ("10,000", "1,500,000.25");
//   - anything else is refused: a comma group that is not three digits ("1,5000"), "1.500,25",
//     two decimal points, blanks inside, letters;
//   - more whole digits than the column holds, or decimals beyond its scale, are refused: nothing is
//     rounded or scaled on the way (trailing zeros of the decimals do not count: "1.50" fits one
//     decimal).
//
//   const auto r = gvb::amount::read(text, {.integers = 12, .places = 2});
//   if (!r) ShowMessage(gvb::amount::message("El tope de triples", text, r.fault, rule));
#include "platform/base/NumberMask.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gvb::amount {

struct Rule {
    int integers = 12;      // whole digits the column holds (DECIMAL(14,2): 12)
    int places = 2;         // its scale, 0 .. 6
    bool sign = false;      // a negative amount is allowed
};

enum class Fault { None, Empty, NotANumber, Negative, TooLarge, TooManyPlaces };

struct Reading {
    Fault fault = Fault::None;
    Decimal value;          // the exact amount when fault is None
    explicit operator bool() const { return fault == Fault::None; }
};

// The usual text, digits with at most one point and an optional sign and nothing else (no blanks,
// no comma), read at once: true with the reading read() gives it, false for any other text
// (and for a column wider than twelve whole digits), which only read() takes.
[[gnu::always_inline]] inline bool readPlain(std::string_view s, const Rule& rule, Reading& r) {
    if (rule.integers > 12) return false;
    const char* p = s.data();
    const char* const e = p + s.size();
    bool minus = false;
    if (p < e && (*p == '-' || *p == '+')) minus = *p++ == '-';
    // The whole digits after their leading zeros, then the decimals up to the last one that is not 0,
    // make one number of units. Beyond twelve whole digits or six decimals the text is refused below
    // before the units are used, so they may wrap then.
    const char* const start = p;
    while (p < e && *p == '0') ++p;
    const char* const whole = p;
    std::uint64_t units = 0;
    for (; p < e && static_cast<unsigned char>(*p - '0') < 10; ++p) units = units * 10 + static_cast<unsigned>(*p - '0');
    const std::ptrdiff_t wholeDigits = p - whole;
    bool digits = p != start;
    std::ptrdiff_t places = 0;
    if (p < e) {
        if (*p != '.') return false;
        const char* const decimals = ++p;
        while (p < e && static_cast<unsigned char>(*p - '0') < 10) ++p;
        if (p != e) return false;
        digits = digits || p != decimals;
        const char* last = p;
        while (last > decimals && last[-1] == '0') --last;
        places = last - decimals;
        if (places <= Decimal::kPlaces)
            for (const char* d = decimals; d < last; ++d) units = units * 10 + static_cast<unsigned>(*d - '0');
    }
    if (!digits) return false;   // "." or a bare sign: refused by read()
    r.fault = Fault::None;
    if (minus && !rule.sign)
        r.fault = Fault::Negative;
    else if (wholeDigits > rule.integers)
        r.fault = Fault::TooLarge;
    else if (places > rule.places || places > Decimal::kPlaces)
        r.fault = Fault::TooManyPlaces;
    if (r.fault != Fault::None) return true;
    const auto value = static_cast<long long>(units);
    r.value = Decimal::fromUnits(minus ? -value : value, static_cast<int>(places));
    return true;
}

Reading read(std::string_view text, const Rule& rule);

// The plain text the rule reads ("-1500000.25"; whole digits without leading zeros, decimals
// without trailing zeros), or empty when the text is no amount at all. Shown for tests and callers
// that hand the amount on as text.
std::string normalized(std::string_view text);

// ---- the providers' reading: a named variant of the rule ------------------------------------------
// The files of the other systems' providers write an amount's decimals after a comma as often as after
// a point. Their cells are read by the rule once their first comma is made a point ("12,5" is 12.5,
// "1,500" is 1.5, "1,500.25" is no amount): that text is what the import sends, and the server reads it
// by the rule itself. A cell the file holds as text may mean another amount: the rule on it as written
// ("1,500" is 1,500), or with a decimal comma and points grouping thousands ("1.500" is 1,500); the
// caller names such a cell rather than guess.
//
//   const auto r = gvb::amount::provider::read(cell, rule);
//   if (r && written) if (auto other = gvb::amount::provider::otherReading(cell, r.value, rule)) ...
namespace provider {
// The text the rule reads: the first comma made a point.
std::string sent(std::string_view text);
// The rule on sent(text).
Reading read(std::string_view text, const Rule& rule);
// The amount the text spells by one of its other readings, when it is another than `value` (the one
// read() gave): the rule on the text as written, then with its points and commas swapped.
std::optional<Decimal> otherReading(std::string_view text, const Decimal& value, const Rule& rule);
}   // namespace provider

// The refusal for a fault, naming the field and quoting (up to 20 characters of) what was typed:
//   NotANumber      <field>: "<text>" no es un número válido (decimales con punto, miles con coma)
//   Negative        <field> no puede ser negativo
//   TooLarge        <field> es demasiado grande: "<text>"
//   TooManyPlaces   <field> admite N decimales: "<text>"   (N = 0: <field> debe ser un número entero: ...)
//   Empty           Ingrese <field>
std::string message(std::string_view field, std::string_view text, Fault fault, const Rule& rule);

}  // namespace gvb::amount
