// The sub-bank members' writers as exact statement texts: porc_rec_uno in its own order (value 3
// fifth, value 8 again twelfth, value 9 again thirteenth as typed, value 2 fourteenth converted, value
// 13 as typed), porc_max_uno without a state, and the two set writers in the order of b_porc_age_todo.
#include "core/base/Statement.h"
#include "lotteries/ValueFamily.h"
#include "tests/network/NetworkForms.h"   // the printer of texts

#include <gtest/gtest.h>

namespace valores = gvb::valores;

namespace {

// Builds the statement text for a routine: `valores::arguments` maps the input onto the routine's
// places, `argsOf` turns them into texts, and `callText` wraps each one in single quotes. This is
// why every argument in the expected strings below appears as a quoted, comma-separated value.
QString subBankArgsCall(const char* routine, const valores::Places& places, const valores::CallInput& in) {
    return gvb::callText(QString::fromLatin1(routine), gvb::argsOf(valores::arguments(places, in)),
                         [](const QString& v) { return u'\'' + v + u'\''; });
}

// Fills the map from index 0 upward, one entry per text in the order given. The thirteen literals
// below therefore become indices 0..12, holding "1".."13".
valores::Fields subBankArgsFields(std::initializer_list<const char*> texts) {
    valores::Fields f;
    int i = 0;
    for (const char* t : texts) f[static_cast<size_t>(i++)] = QString::fromUtf8(t);
    return f;
}

// Distinct values make each place's source readable from the output. For example, in the first
// porc_rec_uno case the '3' in fifth position shows that field index 2 is written fifth.
const valores::Fields kSubBankDistinct =
    subBankArgsFields({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
// Every value with a decimal comma: which places convert shows at once.
const valores::Fields kSubBankCommas =
    subBankArgsFields({"1,1", "2,2", "3,3", "4,4", "5,5", "6,6", "7,7", "8,8", "9,9", "10,1", "11,1", "12,1", "13,1"});

// Each case pairs a writer's places and fields with its exact statement. In the comma cases some
// places keep the typed comma ('1,1', '9,9', '13,1') while others come out with a period ('3.3'),
// so conversion is decided per place. The third case shows the empty fields and "=5" all coming
// out as '=', and the state written fourth.
TEST(SubBankArgs, OneLotteryStatements) {
    struct Caso {
        const char* routine;
        const valores::Places* places;
        valores::Fields fields;
        QString state, expected;
    };
    const std::vector<Caso> cases = {
        {"porc_rec_uno", &valores::porcRecUno(), kSubBankDistinct, "=",
         "CALL porc_rec_uno('R11','TRIPLE A','1','=','3','4','5','6','7','8','9','8','9','2','10','11','12','13','0001')"},
        {"porc_rec_uno", &valores::porcRecUno(), kSubBankCommas, "A",
         "CALL porc_rec_uno('R11','TRIPLE A','1,1','A','3.3','4.4','5.5','6.6','7.7','8.8','9.9','8.8','9,9','2.2',"
         "'10.1','11.1','12.1','13,1','0001')"},
        {"porc_rec_uno", &valores::porcRecUno(),
         subBankArgsFields({"", "=5", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", ""}), "D",
         "CALL porc_rec_uno('R11','TRIPLE A','=','D','=','=','=','=','=','=','=','=','=','=','=','=','=','=','0001')"},
        {"porc_max_uno", &valores::porcMaxUno(), kSubBankDistinct, "A",
         "CALL porc_max_uno('R11','TRIPLE A','1','4','5','6','7','8','9','7','9','2','10','11','12','13','3','0001')"},
        {"porc_max_uno", &valores::porcMaxUno(), kSubBankCommas, "A",
         "CALL porc_max_uno('R11','TRIPLE A','1,1','4.4','5.5','6.6','7.7','8.8','9.9','7.7','9.9','2,2','10.1','11.1',"
         "'12.1','13.1','3,3','0001')"},
    };
    // Every case shares owner, lottery and bank, so only the state and the fields vary between the
    // expected texts.
    for (const Caso& c : cases) {
        valores::CallInput in;
        in.owner = QStringLiteral("R11");
        in.lottery = QStringLiteral("TRIPLE A");
        in.state = c.state;
        in.bank = QStringLiteral("0001");
        in.fields = c.fields;
        EXPECT_EQ(subBankArgsCall(c.routine, *c.places, in), c.expected);
    }
    // The place counts equal the argument counts of the expected texts: 19 for porc_rec_uno, and
    // 18 for porc_max_uno, which has no state place.
    EXPECT_EQ(valores::porcRecUno().size(), 19u);
    EXPECT_EQ(valores::porcMaxUno().size(), 18u);
}

// The set writers take the bank text and the set ("TRA,") in place of a lottery. b_porc_rec_todo
// ends with the state '=', while b_porc_max_todo has no state place.
TEST(SubBankArgs, SetStatements) {
    struct Caso {
        const char* routine;
        const valores::Places* places;
        valores::Fields fields;
        QString expected;
    };
    const std::vector<Caso> cases = {
        {"b_porc_rec_todo", &valores::bPorcRecTodo(), kSubBankDistinct,
         "CALL b_porc_rec_todo('R11','texto','TRA,','1','4','5','6','7','8','9','9','2','10','11','12','13','3','=')"},
        {"b_porc_rec_todo", &valores::bPorcRecTodo(), kSubBankCommas,
         "CALL b_porc_rec_todo('R11','texto','TRA,','1,1','4.4','5.5','6.6','7.7','8.8','9.9','9.9','2,2','10.1','11.1',"
         "'12.1','13.1','3,3','=')"},
        {"b_porc_max_todo", &valores::bPorcMaxTodo(), kSubBankDistinct,
         "CALL b_porc_max_todo('R11','texto','TRA,','1','4','5','6','7','8','9','9','2','10','11','12','13','3')"},
        {"b_porc_max_todo", &valores::bPorcMaxTodo(), kSubBankCommas,
         "CALL b_porc_max_todo('R11','texto','TRA,','1,1','4.4','5.5','6.6','7.7','8.8','9.9','9.9','2,2','10.1','11.1',"
         "'12.1','13.1','3,3')"},
    };
    // One input serves both writers; only the fields differ from case to case.
    for (const Caso& c : cases) {
        valores::CallInput in;
        in.owner = QStringLiteral("R11");
        in.bank = QStringLiteral("texto");
        in.set = QStringLiteral("TRA,");
        in.state = QStringLiteral("=");
        in.fields = c.fields;
        EXPECT_EQ(subBankArgsCall(c.routine, *c.places, in), c.expected);
    }
    // 17 places: owner, bank, set and fourteen field values, matching the b_porc_max_todo texts
    // above.
    EXPECT_EQ(valores::bPorcMaxTodo().size(), 17u);
}

}  // namespace
