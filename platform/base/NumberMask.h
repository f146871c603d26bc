#pragma once
// Exact decimal amounts and display masks for numbers.
//
// Decimal holds a signed amount with six fixed decimal places, so sums of money read from the
// database (DECIMAL columns arrive as text) add up exactly, whatever the number of rows. It is a
// plain 16-byte value aligned like a double, so a QVariant holds it without an allocation.
//
// RoundEuros() is the console's one rounding rule for money: half up (away from zero) to
// thousandths, then half up to hundredths from that whole number of thousandths, so 0.0049 gives
// 0.01 and -2.625 gives -2.63.
//
// formatFloat() writes a number through a display mask of the kind the reports and grids use:
//   '0'  a digit that is always written        '#'  a digit written only when significant
//   '.'  the decimal point (always ".")          ','  in the integer part: group thousands with ","
//   "…" or '…'  literal text                     ';'  sections: positive;negative;zero
// Any other character is copied as it stands. Rounding is half away from zero at the number of
// decimal places the mask shows ("#,##0.00" of 2.675 is "2.68"), and a value that rounds to zero
// is written without a minus sign. With two or three sections the negative section is written
// without a minus sign ("#,##0.00;(#,##0.00)"). An empty mask writes the plain number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gvb {

class Decimal {
public:
    static constexpr int kPlaces = 6;

    constexpr Decimal() = default;
    static Decimal fromInt(long long value);
    // value / 10^places (places 0 .. 6): fromUnits(1999, 2) is 19.99.
    static Decimal fromUnits(long long value, int places) {
        // By table, in the header: an import reads hundreds of thousands of amounts through it.
        static constexpr long long kScaleOf[kPlaces + 1] = {1000000, 100000, 10000, 1000, 100, 10, 1};
        places = places < 0 ? 0 : places > kPlaces ? kPlaces : places;
        return of(static_cast<__int128>(value) * kScaleOf[places]);
    }
    // The decimal text of the double's shortest exact representation, rounded to six places.
    static Decimal fromDouble(double value);
    // Plain decimal text: blanks around, an optional sign, digits with an optional "." part and an
    // optional exponent; "," between digits of the integer part is read as a thousands separator.
    // Anything else (empty text, letters, several points) gives nullopt.
    static std::optional<Decimal> parse(std::string_view text);
    // The same, rounded half away from zero to the given number of places (0 .. 6) straight from
    // the text, without rounding to six places first.
    static std::optional<Decimal> parse(std::string_view text, int places);

    double toDouble() const;
    // Rounded half away from zero to the given number of places (0 .. 6).
    Decimal rounded(int places) const;
    // Plain text with "." as the point: the given number of places, or (places < 0) as many as
    // needed without trailing zeros.
    std::string toString(int places = -1) const;

    bool isNegative() const { return raw() < 0; }
    bool isZero() const { return hi_ == 0 && lo_ == 0; }

    Decimal operator-() const { return of(-raw()); }
    Decimal& operator+=(const Decimal& o) { set(raw() + o.raw()); return *this; }
    Decimal& operator-=(const Decimal& o) { set(raw() - o.raw()); return *this; }
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
    friend auto operator<=>(const Decimal& a, const Decimal& b) { return a.raw() <=> b.raw(); }

private:
    // The amount times 10^kPlaces, as a 128-bit integer kept in two halves (8-byte alignment).
    __int128 raw() const { return static_cast<__int128>((static_cast<unsigned __int128>(hi_) << 64) | lo_); }
    void set(__int128 v) {
        hi_ = static_cast<std::int64_t>(v >> 64);
        lo_ = static_cast<std::uint64_t>(v);
    }
    static Decimal of(__int128 v) {
        Decimal d;
        d.set(v);
        return d;
    }

    std::int64_t hi_ = 0;
    std::uint64_t lo_ = 0;
};

// Money rounded to cents by the two-step rule above.
Decimal RoundEuros(const Decimal& x);
// The same rule on a floating-point amount, taken as the decimal it reads as (its shortest exact
// text: 1.005 is 1.005, not 1.00499...); not-finite values and amounts too large to carry cents
// come back unchanged.
double RoundEuros(double x);

std::string formatFloat(std::string_view mask, const Decimal& value);
std::string formatFloat(std::string_view mask, double value);

}  // namespace gvb
