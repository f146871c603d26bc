// The one rule for typed amounts, asked of the console (gvb::amount) and of the server
// (b_importe_*) with the same table: both must read every text to the same value, or refuse it for
// the same fault in the same words.
#include "platform/base/Amount.h"
#include "tests/support/CoreFixture.h"

namespace gvb::test {
namespace {

using amount::Fault;

struct AmountCase {
    const char* text;
    amount::Rule rule;
    const char* value;   // the normalized text when it reads
    Fault fault;
};

const amount::Rule kMoney{12, 2, false};
const amount::Rule kSigned{12, 2, true};
const amount::Rule kWhole{3, 0, false};

const AmountCase kCases[] = {
    {"10000", kMoney, "10000", Fault::None},
    {"  12.50 ", kMoney, "12.5", Fault::None},
    {".5", kMoney, "0.5", Fault::None},
    {"12.", kMoney, "12", Fault::None},
    {"+7", kMoney, "7", Fault::None},
    {"007.10", kMoney, "7.1", Fault::None},
    {"10,000", kMoney, "10000", Fault::None},   // thousands, never 10.00
    {"1,500", kMoney, "1500", Fault::None},
    {"1,500,000.25", kMoney, "1500000.25", Fault::None},
    {"12,5", kMoney, "12.5", Fault::None},   // a decimal comma: one or two digits
    {"12,50", kMoney, "12.5", Fault::None},
    {"-3,25", kSigned, "-3.25", Fault::None},
    {"-0", kSigned, "0", Fault::None},
    {"", kMoney, "", Fault::Empty},
    {"   ", kMoney, "", Fault::Empty},
    {"1,5000", kMoney, "", Fault::NotANumber},   // a group that is not three digits
    {"1.500,25", kMoney, "", Fault::NotANumber},
    {"1,500,25", kMoney, "", Fault::NotANumber},
    {"1234,567", kMoney, "", Fault::NotANumber},
    {",5", kMoney, "", Fault::NotANumber},
    {"1.2.3", kMoney, "", Fault::NotANumber},
    {"1 000", kMoney, "", Fault::NotANumber},
    {"12a", kMoney, "", Fault::NotANumber},
    {"1e3", kMoney, "", Fault::NotANumber},
    {"-", kSigned, "", Fault::NotANumber},
    {"--5", kSigned, "", Fault::NotANumber},
    {"-5", kMoney, "", Fault::Negative},
    {"1234567890123", kMoney, "", Fault::TooLarge},
    {"000000000000012", kMoney, "12", Fault::None},   // leading zeros are no whole digits
    {"1.005", kMoney, "", Fault::TooManyPlaces},      // refused, not rounded to 1.01 or 1.00
    {"1.2500", kMoney, "1.25", Fault::None},          // trailing zeros are no decimals
    // The widest amount the column holds.
    {"-999999999999.99", kSigned, "-999999999999.99", Fault::None},
    {"-0.00", kMoney, "", Fault::Negative},
    {"0.000", kMoney, "0", Fault::None},
    {"1000", kWhole, "", Fault::TooLarge},
    {"12,5", kWhole, "", Fault::TooManyPlaces},
    {"ñandú", kMoney, "", Fault::NotANumber},
};

class Importes : public CoreDb {};

TEST_F(Importes, ConsoleAndServerReadEveryTextAlike) {
    const char* faults[] = {"", "vacio", "numero", "signo", "grande", "decimales"};
    for (const AmountCase& c : kCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const amount::Reading console = amount::read(c.text, c.rule);
        ASSERT_EQ(console.fault, c.fault);
        if (c.fault == Fault::None) {
            EXPECT_EQ(console.value, *Decimal::parse(c.value));
        }
        const std::string consoleMessage = amount::message("El tope", c.text, console.fault, c.rule);
        EXPECT_EQ(consoleMessage.empty(), c.fault == Fault::None);

        const std::string args = q(c.text) + "," + std::to_string(c.rule.integers) + "," +
                                 std::to_string(c.rule.places) + "," + (c.rule.sign ? "1" : "0");
        EXPECT_EQ(scalar("SELECT b_importe_falla(" + args + ")"), faults[static_cast<int>(c.fault)]);
        EXPECT_EQ(scalar("SELECT b_importe_mensaje('El tope'," + args + ")"), consoleMessage);
        if (c.fault == Fault::None) {
            EXPECT_EQ(scalar("SELECT b_importe_texto(" + q(c.text) + ")"), c.value);
            EXPECT_EQ(amount::normalized(c.text), c.value);
            EXPECT_EQ(scalar("SELECT b_importe(" + q(c.text) + ") = " + c.value), "1");
        }
    }
}

TEST_F(Importes, MessagesNameTheFieldAndQuoteWhatWasTyped) {
    EXPECT_EQ(amount::message("El tope de triples", " 1,5000 ", Fault::NotANumber, kMoney),
              "El tope de triples: \"1,5000\" no es un número válido (decimales con punto, miles con coma)");
    EXPECT_EQ(amount::message("Minutos", "1.5", Fault::TooManyPlaces, kWhole), "Minutos debe ser un número entero: \"1.5\"");
    EXPECT_EQ(amount::message("Monto", "1.005", Fault::TooManyPlaces, {12, 1, false}), "Monto admite 1 decimal: \"1.005\"");
    // At most twenty characters of the text, counted as characters, not bytes.
    const std::string typed = "ññññññññññññññññññññññ";
    const std::string m = amount::message("Monto", typed, Fault::TooLarge, kMoney);
    EXPECT_EQ(m, "Monto es demasiado grande: \"" + typed.substr(0, 40) + "\"");
    EXPECT_EQ(scalar("SELECT b_importe_mensaje('Monto', " + q(typed) + ", 12, 2, 0)"),
              "Monto: \"" + typed.substr(0, 40) + "\" no es un número válido (decimales con punto, miles con coma)");
}

}  // namespace
}  // namespace gvb::test
