// The fixed regional rules: number masks, reading numbers back, dates and times.
#include "platform/base/Regional.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gvb::regional;

TEST(Regional, NumberMasks) {
    struct Case { double v; const char* mask; const char* out; };
    // Masks split by ';' have separate positive, negative and zero sections, and an empty mask
    // gives the shortest decimal form, as the last cases show.
    const Case cases[] = {
        {1234567.891, "###,###,##0.00", "1,234,567.89"},
        {0, "###,###,##0.00", "0.00"},
        {-1234.5, "###,###,##0.00", "-1,234.50"},
        {999.995, "###,###,##0.00", "1,000.00"},       // carry through the thousands
        {2.675, "#,##0.00", "2.68"},                   // half up on the decimal digits, not the binary value
        {1.005, "#,##0.00", "1.01"},
        {-0.004, "#,##0.00", "0.00"},                  // no "-0.00"
        {1234567, "###,###,##0", "1,234,567"},
        {0.5, "##,###,###.00", ".50"},                 // no forced integer digit
        {5, "#000.00", "005.00"},
        {5, "#,#00", "05"},
        {12345.678, "#,##0", "12,346"},
        {100, "#,##0", "100"},
        {1000, "#,##0", "1,000"},
        {0.1 + 0.2, "0.00", "0.30"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1"},
        {-5, "#,##0.00;(#,##0.00)", "(5.00)"},
        {0, "#,##0.00;-#,##0.00;cero", "cero"},
        {12.5, "$ #,##0.00", "$ 12.50"},
        {0.1 + 0.2, "", "0.3"},
        {1234.5, "", "1234.5"},
    };
    // The streamed value and mask name the failing case, since every case runs under one test.
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.v, c.mask), c.out) << c.v << " " << c.mask;
}

TEST(Regional, ReadsNumbersWithSeparators) {
    EXPECT_EQ(parseNumber("1,234,567.89"), 1234567.89);
    EXPECT_EQ(parseNumber("  -1,234.5 "), -1234.5);
    EXPECT_EQ(parseNumber("+7"), 7);
    EXPECT_EQ(parseNumber(".5"), 0.5);
    // Surrounding blanks are allowed but inner ones are not; a comma must sit between integer
    // digits, so a leading comma or one after the decimal point fails, and a lone sign is no
    // number.
    for (const char* bad : {"", "  ", "1.2.3", "12a", "1,234.5,6", "-", ",5", "1 234", "1-2"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
    // Only commas and surrounding blanks go; the decimal point stays.
    EXPECT_EQ(stripThousands("1,234,567.89  "), "1234567.89");
}

TEST(Regional, DatesAndTimes) {
    // Short dates are day/month/year.
    EXPECT_EQ(shortDate({2024, 3, 5}), "05/03/2024");
    EXPECT_EQ(isoDate({2024, 3, 5}), "2024-03-05");
    EXPECT_EQ(longTime(7, 5, 9), "07:05:09");
    EXPECT_EQ(parseShortDate("05/03/2024"), (Date{2024, 3, 5}));
    // Day and month may have one digit.
    EXPECT_EQ(parseShortDate("5/3/2024"), (Date{2024, 3, 5}));
    EXPECT_EQ(parseShortDate("29/02/2024"), (Date{2024, 2, 29}));
    // Rejected: 2023 is not a leap year, April has 30 days, ISO order and two-digit years are not
    // read, and day 0, month 13 or an empty field fail.
    for (const char* bad : {"29/02/2023", "31/04/2024", "2024-03-05", "05/03/24", "00/01/2024", "05/13/2024", "", "5//2024"})
        EXPECT_FALSE(parseShortDate(bad).has_value()) << bad;
}
