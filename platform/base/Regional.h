#pragma once
// The console's regional rules, fixed rather than read from the machine: the short date is
// dd/mm/yyyy, the long time HH:mm:ss, the decimal separator "." and the thousands separator ",".
// Number masks follow the usual picture rules ("###,###,##0.00", "#,##0", "#000.00"):
//   0  a digit that is always shown      #  a digit shown only when significant
//   .  the decimal point                 ,  anywhere in the integer part: group thousands by ","
//   ;  separates the sections positive;negative;zero; any other character is copied as it is.
// Rounding is half away from zero on the value's 15 significant decimal digits, so 2.675 shows as
// 2.68 whatever its binary representation.
#include <optional>
#include <string>
#include <string_view>

namespace gvb::regional {

inline constexpr char kDecimalSeparator = '.';
inline constexpr char kThousandsSeparator = ',';
inline constexpr std::string_view kShortDateFormat = "dd/mm/yyyy";
inline constexpr std::string_view kLongTimeFormat = "HH:mm:ss";

// The value under a mask. An empty mask gives the shortest general form (up to 15 significant digits).
std::string formatNumber(double value, std::string_view mask);

// A number typed or shown with separators back to its value: blanks around it, thousands
// separators and one leading sign are accepted; anything else (two points, letters, an empty text)
// gives nullopt.
std::optional<double> parseNumber(std::string_view text);

// The text without its thousands separators and trailing blanks ("1,234.50 " -> "1234.50").
std::string stripThousands(std::string_view text);

struct Date {
    int year = 0, month = 0, day = 0;
    bool valid() const;
    friend bool operator==(const Date&, const Date&) = default;
};

std::string shortDate(const Date& d);                       // "05/03/2024"
std::optional<Date> parseShortDate(std::string_view text);  // "5/3/2024" and "05/03/2024"; nullopt when not a real date
std::string isoDate(const Date& d);                         // "2024-03-05", the form SQL takes
std::string longTime(int hour, int minute, int second);     // "07:05:09"

}  // namespace gvb::regional
