// The set argument of the bulk lottery forms as a table of (variant, choice, ticked values) ->
// argument, and the activation's checklist lines.
#include "lotteries/Activar.h"
#include "lotteries/LotterySet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gvb::lotset {
namespace {

// A variant as the commission and value editors describe theirs: fixed codes for the whole kinds,
// the ticked ids each followed by ",".
Variant lotSetEditors(CommaRule comma = CommaRule::AfterEveryId) {
    // Each choice below is written as a display name, a short code, a kind, the code that is sent,
    // and two empty fields. Entries 0 to 4 are Fixed, so their argument is always the fourth
    // field, whatever is ticked. For example, "TODAS S/SIGNO" sends "TN", not its short code "NO".
    // Entries 5 and 6 are Lotteries sets, whose argument is built from the ticked ids.
    Variant v;
    v.comma = comma;
    v.choices = {
        {"TODAS", "TT", SetKind::Fixed, "TT", {}, {}},
        {"TODAS S/SIGNO", "NO", SetKind::Fixed, "TN", {}, {}},
        {"TODAS C/SIGNO", "SI", SetKind::Fixed, "TS", {}, {}},
        {"TODAS ANIMALES", "TA", SetKind::Fixed, "TA", {}, {}},
        {"TODAS 4 CIFRAS", "4C", SetKind::Fixed, "4C", {}, {}},
        {"MULTIPLES S/SIGNO", "MN", SetKind::Lotteries, {}, {}, {}},
        {"MULTIPLES C/SIGNO", "MS", SetKind::Lotteries, {}, {}, {}},
    };
    return v;
}

TEST(LotterySet, ArgumentForEachVariantChoiceAndTicks) {
    struct Case {
        const char* what;
        Variant variant;
        int choice;
        QStringList ticked;
        const char* argument;   // nullptr: refused with the message, nothing sent
    };
    // Under AfterThreeCharacterIds only ids of exactly three characters get a comma. So "TR",
    // "TER" and "C4DX" join as "TRTER,C4DX". The activation's operator and product choices put
    // "O-" or "P-" once in front of the upper-cased list.
    const Case cases[] = {
        {"editors, all", lotSetEditors(), 0, {}, "TT"},
        {"activation, all", TfrmActivar::choices(), 0, {"TRA"}, "T"},
        {"with sign, ticks ignored", lotSetEditors(), 2, {"TRA", "TER"}, "TS"},
        {"without sign", lotSetEditors(), 1, {}, "TN"},
        {"figures", lotSetEditors(), 3, {}, "TA"},
        {"four digits", lotSetEditors(), 4, {}, "4C"},
        {"two ids", lotSetEditors(), 6, {"TRA", "TER"}, "TRA,TER,"},
        {"ids upper-cased", lotSetEditors(), 6, {"zam"}, "ZAM,"},
        {"every id gets its comma", lotSetEditors(), 5, {"TR", "TER"}, "TR,TER,"},
        {"comma only after three characters", lotSetEditors(CommaRule::AfterThreeCharacterIds), 5, {"TR", "TER", "C4DX"},
         "TRTER,C4DX"},
        {"activation ids", TfrmActivar::choices(), 1, {"TRA", "LT1"}, "TRA,LT1,"},
        {"activation figures", TfrmActivar::choices(), 5, {"GUA"}, "GUA,"},
        {"two operators", TfrmActivar::choices(), 6, {"Operadora A", "OPERADORA B"}, "O-OPERADORA A,OPERADORA B,"},
        {"a product", TfrmActivar::choices(), 7, {"animalitos"}, "P-ANIMALITOS,"},
        {"no tick on ids", lotSetEditors(), 5, {}, nullptr},
        {"no tick on operators", TfrmActivar::choices(), 6, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SetArgument a = setArgument(c.variant, c.choice, c.ticked);
        if (c.argument) {
            EXPECT_TRUE(a.ok);
            EXPECT_EQ(a.value.toStdString(), c.argument);
        } else {
            // A Lotteries choice with nothing ticked is refused: ok is false, the value stays
            // empty and the message is filled.
            EXPECT_FALSE(a.ok);
            EXPECT_TRUE(a.value.isEmpty());
            EXPECT_EQ(a.message.toStdString(), "Debe seleccionar al menos una Lotería");
        }
    }
    // Index 7 is past the seven choices and -1 is before them. Both throw rather than returning a
    // refused argument.
    EXPECT_THROW(setArgument(lotSetEditors(), 7, {}), std::out_of_range);
    EXPECT_THROW(setArgument(lotSetEditors(), -1, {}), std::out_of_range);
}

TEST(LotterySet, ActivationLineWidensTheValueToTwentyCharacters) {
    // The value is padded to 20 characters, then one space and the state word are added. "TRIPLE
    // A" has 8 characters, so 12 padding spaces plus 1 gives the 13 spaces seen here. Any state
    // other than "A" reads "Desactiva". Values longer than 20 characters are kept whole and still
    // get one space.
    EXPECT_EQ(lineWithState("TRIPLE A", "A").toStdString(), "TRIPLE A             Activa");
    EXPECT_EQ(lineWithState("TRIPLE A", "D").toStdString(), "TRIPLE A             Desactiva");
    EXPECT_EQ(lineWithState("", "x").toStdString(), std::string(21, ' ') + "Desactiva");
    EXPECT_EQ(lineWithState(QString(19, 'X'), "A").toStdString(), std::string(19, 'X') + "  Activa");
    EXPECT_EQ(lineWithState(QString(20, 'X'), "A").toStdString(), std::string(20, 'X') + " Activa");
    EXPECT_EQ(lineWithState(QString(25, 'X'), "A").toStdString(), std::string(25, 'X') + " Activa");
}

}  // namespace
}  // namespace gvb::lotset
