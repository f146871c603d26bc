// Exact amounts, number masks and the money rounding rule.
#include "platform/base/NumberMask.h"
#include "platform/base/QtDecimal.h"

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

#include <cmath>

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

// The money rule: half up to thousandths, then half up to hundredths, the sign kept apart.
TEST(RoundEuros, TableOfHalvesNegativesAndLargeAmounts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0", "0.00"},           {"0.004", "0.00"},        {"0.005", "0.01"},     {"0.0049", "0.01"},
        {"0.00449", "0.00"},     {"0.0045", "0.01"},       {"1.005", "1.01"},     {"2.675", "2.68"},
        {"0.5546875", "0.56"},   {"0.125", "0.13"},        {"0.135", "0.14"},     {"99.994", "99.99"},
        {"99.995", "100.00"},    {"999999.9951", "1000000.00"},
        {"-2.625", "-2.63"},     {"-0.004", "0.00"},       {"-0.005", "-0.01"},   {"-1.0049", "-1.01"},
        {"-0.0044", "0.00"},     {"-99.995", "-100.00"},
        {"9999999999.99", "9999999999.99"},                {"9999999999.9944", "9999999999.99"},
        {"9999999999.994999", "10000000000.00"},           // .994999 is 995 thousandths, then 1.00
        {"9999999999.995", "10000000000.00"},              {"-9999999999.995", "-10000000000.00"},
        {"123456789012345678.004", "123456789012345678.00"},
        {"123456789012345678.0045", "123456789012345678.01"},
    };
    for (const auto& c : cases) {
        const auto x = Decimal::parse(c.in);
        ASSERT_TRUE(x) << c.in;
        EXPECT_EQ(gvb::RoundEuros(*x).toString(2), c.out) << c.in;
        EXPECT_EQ(gvb::RoundEuros(gvb::RoundEuros(*x)), gvb::RoundEuros(*x)) << c.in;   // a rounded amount stays
    }
    // Every whole number of cents comes back as it is.
    for (long long cents = -200000; cents <= 200000; cents += 7)
        ASSERT_EQ(gvb::RoundEuros(Decimal::fromUnits(cents, 2)), Decimal::fromUnits(cents, 2)) << cents;
}

TEST(RoundEuros, DoublesRoundAsTheDecimalTheyReadAs) {
    struct Case {
        double in, out;
    };
    // 1.005 and 2.675 are a hair below their text as doubles; 0.1 + 0.2 a hair above 0.3.
    const Case cases[] = {{1.005, 1.01},      {2.675, 2.68},    {-2.625, -2.63}, {0.0049, 0.01},
                          {0.004, 0.0},       {0.1 + 0.2, 0.3}, {-1.0049, -1.01}, {1234567.894999, 1234567.9},
                          {0.0044995, 0.0},   // thousandths straight from the digits: 4.4995 is 4
                          {9999999999.995, 10000000000.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(gvb::RoundEuros(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(gvb::RoundEuros(std::nan(""))));
    EXPECT_EQ(gvb::RoundEuros(1e300), 1e300);
    EXPECT_EQ(gvb::RoundEuros(-HUGE_VAL), -HUGE_VAL);
}

TEST(DecimalTest, TravelsInAVariantAsItIs) {
    const Decimal d = *Decimal::parse("-1234567.891234");
    const QVariant v = gvb::toVariant(d);
    EXPECT_TRUE(gvb::holdsDecimal(v));
    EXPECT_EQ(v.value<Decimal>(), d);
    EXPECT_EQ(gvb::decimalOf(v), d);
    EXPECT_EQ(gvb::decimalOf(QVariant(0.1)), *Decimal::parse("0.1"));
    EXPECT_EQ(gvb::decimalOf(QVariant(QStringLiteral("1,234.50"))), *Decimal::parse("1234.5"));
    EXPECT_EQ(gvb::decimalOf(QVariant(qint64(-7))), Decimal::fromInt(-7));
    EXPECT_FALSE(gvb::decimalOf(QVariant(1e300)));
    EXPECT_FALSE(gvb::decimalOf(QVariant(QStringLiteral("n/a"))));
    EXPECT_FALSE(gvb::decimalOf(QVariant()));
    EXPECT_EQ(Decimal::fromUnits(1999, 2).toString(), "19.99");
    EXPECT_EQ(Decimal::parse("2.6749", 2)->toString(2), "2.67");
}

}  // namespace
