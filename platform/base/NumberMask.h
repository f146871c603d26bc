#pragma once
// Exact decimal amounts and display masks for numbers.
//
// Decimal holds a signed amount with six fixed decimal places, so sums of money read from the
// database (DECIMAL columns arrive as text) add up exactly, whatever the number of rows.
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
    // The decimal text of the double's shortest exact representation, rounded to six places.
    static Decimal fromDouble(double value);
    // Plain decimal text: blanks around, an optional sign, digits with an optional "." part and an
    // optional exponent; "," between digits of the integer part is read as a thousands separator.
    // Anything else (empty text, letters, several points) gives nullopt.
    static std::optional<Decimal> parse(std::string_view text);

    double toDouble() const;
    // Rounded half away from zero to the given number of places (0 .. 6).
    Decimal rounded(int places) const;
    // Plain text with "." as the point: the given number of places, or (places < 0) as many as
    // needed without trailing zeros.
    std::string toString(int places = -1) const;

    bool isNegative() const { return v_ < 0; }
    bool isZero() const { return v_ == 0; }

    Decimal operator-() const { Decimal d; d.v_ = -v_; return d; }
    Decimal& operator+=(const Decimal& o) { v_ += o.v_; return *this; }
    Decimal& operator-=(const Decimal& o) { v_ -= o.v_; return *this; }
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.v_ == b.v_; }
    friend auto operator<=>(const Decimal& a, const Decimal& b) { return a.v_ <=> b.v_; }

private:
    __int128 v_ = 0;   // the amount times 10^kPlaces
};

std::string formatFloat(std::string_view mask, const Decimal& value);
std::string formatFloat(std::string_view mask, double value);

}  // namespace gvb
