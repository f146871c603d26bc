// Exact amounts and number masks.
#include "platform/base/NumberMask.h"

#include <gtest/gtest.h>

using gvb::Decimal;
using gvb::formatFloat;

namespace {

struct MaskCase {
    const char* mask;
    const char* value;
    const char* expected;
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTable, Formats) {
    const auto& c = GetParam();
    auto v = Decimal::parse(c.value);
    ASSERT_TRUE(v) << c.value;
    EXPECT_EQ(formatFloat(c.mask, *v), c.expected) << c.mask << " of " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTable, ::testing::Values(
    MaskCase{"#,##0.00", "1234567.891", "1,234,567.89"},
    MaskCase{"#,##0.00", "-1234.5", "-1,234.50"},
    MaskCase{"#,##0.00", "0", "0.00"},
    MaskCase{"#,##0.00", "999.995", "1,000.00"},          // carry across the thousands
    MaskCase{"#,##0.00", "-0.004", "0.00"},               // rounds to zero: no minus sign
    MaskCase{"#,##0.00", "-0.005", "-0.01"},              // half away from zero
    MaskCase{"###,###,##0.00", "100", "100.00"},
    MaskCase{"###,###,##0", "1234.5", "1,235"},
    MaskCase{"###,###,##0", "-1234.5", "-1,235"},
    MaskCase{"0.00", "1234.5", "1234.50"},                // no grouping without ","
    MaskCase{"#.##", "0.5", ".5"},                        // optional digits
    MaskCase{"#.##", "2.10", "2.1"},
    MaskCase{"000", "7", "007"},
    MaskCase{"#,##0.00 \"Bs.\"", "1500", "1,500.00 Bs."},
    MaskCase{"#,##0.00;(#,##0.00)", "-5", "(5.00)"},
    MaskCase{"#,##0.00;(#,##0.00)", "5", "5.00"},
    MaskCase{"#,##0.00;-#,##0.00;\"cero\"", "0.001", "cero"},
    MaskCase{"", "12.500", "12.5"}));

TEST(DecimalTest, DoublesFormatByTheirDecimalText) {
    // 2.675 and 1.005 are a hair below their decimal text as doubles; the mask rounds the text.
    EXPECT_EQ(formatFloat("0.00", 2.675), "2.68");
    EXPECT_EQ(formatFloat("0.00", 1.005), "1.01");
    EXPECT_EQ(formatFloat("#,##0.00", -1e9), "-1,000,000,000.00");
}

TEST(DecimalTest, SumsAreExact) {
    Decimal sum;
    for (int i = 0; i < 100000; ++i) sum += *Decimal::parse("0.10");
    EXPECT_EQ(sum.toString(2), "10000.00");
    EXPECT_EQ(sum, Decimal::fromInt(10000));
    Decimal d = Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2);
    EXPECT_EQ(d, *Decimal::parse("0.3"));
}

TEST(DecimalTest, ParsesOnlyNumbers) {
    EXPECT_EQ(Decimal::parse(" -1,234.5 ")->toString(), "-1234.5");
    EXPECT_EQ(Decimal::parse("12,345,678")->toString(), "12345678");
    EXPECT_EQ(Decimal::parse("1.5e3")->toString(), "1500");
    EXPECT_EQ(Decimal::parse("12.3456789")->toString(), "12.345679");   // six places, half up
    for (const char* bad : {"", " ", "abc", "1.2.3", "12a", "-", ".", "1e", ",5", "1,",
                            "150,75", "1234,567", "1,23,456", "1,2345", "1.5,000"})
        EXPECT_FALSE(Decimal::parse(bad)) << bad;
    EXPECT_FALSE(Decimal::parse("1e400"));
}

TEST(DecimalTest, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Decimal::parse("10.005")->rounded(2).toString(2), "10.01");
    EXPECT_EQ(Decimal::parse("-10.005")->rounded(2).toString(2), "-10.01");
    EXPECT_EQ(Decimal::parse("10.0049")->rounded(2).toString(2), "10.00");
}

}  // namespace
