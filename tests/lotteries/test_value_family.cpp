// The value family without widgets: the argument lists of the agency writers as exact statement texts
// (the keep sign, the amount rule's plain number only where the place converts, the repeated places, the
// bank or the super user's text), the audit values, the state texts and the set editors' choices.
#include "core/base/Statement.h"
#include "lotteries/ValueFamily.h"
#include "tests/network/NetworkForms.h"   // the printer of texts; the network fixture

#include <gtest/gtest.h>

namespace valores = gvb::valores;

namespace {

// The statement as the data module sends it (these texts hold no quote).
QString valueFamilyCall(const char* routine, const valores::Places& places, const valores::CallInput& in) {
    return gvb::callText(QString::fromLatin1(routine), gvb::argsOf(valores::arguments(places, in)),
                         [](const QString& v) { return u'\'' + v + u'\''; });
}

valores::Fields valueFamilyFields(std::initializer_list<const char*> texts) {
    valores::Fields f;
    int i = 0;
    for (const char* t : texts) f[static_cast<size_t>(i++)] = QString::fromUtf8(t);
    return f;
}

TEST(ValueFamily, PorcAgeUnoStatements) {
    struct Caso {
        valores::Fields fields;
        QString state, bank, expected;
    };
    const std::vector<Caso> cases = {
        // Each value distinct: value 1 third, state fourth, 4 to 9, 7 and 9 again, 2, 10 to 13, 3, bank.
        {valueFamilyFields({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}), "A", "0001",
         "CALL porc_age_uno('A1','TRIPLE A','1','A','4','5','6','7','8','9','7','9','2','10','11','12','13','3','0001')"},
        // "=5" and "" send "="; a converted place sends the amount rule's plain number (a decimal comma
        // as a point, thousands without their commas) and a text the rule refuses as it stands.
        {valueFamilyFields({"=5", "", "=", "1,5,2", "1,5", "", "", "", "2,5", "", "", "", "10,000"}), "D", "R11",
         "CALL porc_age_uno('A1','TRIPLE A','=','D','1,5,2','1.5','=','=','=','2.5','=','2.5','=','=','=','=','10000','=','R11')"},
        // Values 1, 2 and 3 go as typed, their commas kept.
        {valueFamilyFields({"1,5", "7,5", "1,5,2", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}), "A",
         "texto-super",
         "CALL porc_age_uno('A1','TRIPLE A','1,5','A','=','=','=','=','=','=','=','=','7,5','=','=','=','=','1,5,2',"
         "'texto-super')"},
    };
    for (const Caso& c : cases) {
        valores::CallInput in;
        in.owner = QStringLiteral("A1");
        in.lottery = QStringLiteral("TRIPLE A");
        in.state = c.state;
        in.bank = c.bank;
        in.fields = c.fields;
        EXPECT_EQ(valueFamilyCall("porc_age_uno", valores::porcAgeUno(), in), c.expected);
    }
    EXPECT_EQ(valores::porcAgeUno().size(), 19u);
}

TEST(ValueFamily, BPorcAgeTodoStatements) {
    struct Caso {
        valores::Fields fields;
        QString set, state, expected;
    };
    const std::vector<Caso> cases = {
        {valueFamilyFields({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}), "TS", "A",
         "CALL b_porc_age_todo('A1','0001','TS','1','4','5','6','7','8','9','9','2','10','11','12','13','3','A')"},
        {valueFamilyFields({"=", "1,5,2", "", "1,5,2", "=", "=", "=", "=", "3,5", "=", "=", "=", "9,5"}), "TRA,TER,", "=",
         "CALL b_porc_age_todo('A1','0001','TRA,TER,','=','1,5,2','=','=','=','=','3.5','3.5','1,5,2','=','=','=','9.5',"
         "'=','=')"},
    };
    for (const Caso& c : cases) {
        valores::CallInput in;
        in.owner = QStringLiteral("A1");
        in.bank = QStringLiteral("0001");
        in.set = c.set;
        in.state = c.state;
        in.fields = c.fields;
        EXPECT_EQ(valueFamilyCall("b_porc_age_todo", valores::bPorcAgeTodo(), in), c.expected);
    }
    EXPECT_EQ(valores::bPorcAgeTodo().size(), 18u);
}

TEST(ValueFamily, AuditValuesAndStates) {
    EXPECT_EQ(valores::auditValues(valueFamilyFields({"1", "", "=7", "1,5", "5", "6", "7", "8", "9", "10", "11", "12", "13"})),
              "1--=--=--1,5--5--6--7--8--9--10--11--12--13");
    EXPECT_EQ(valores::comboState("Activado"), "A");
    EXPECT_EQ(valores::comboState("Desactivado"), "D");
    EXPECT_EQ(valores::statusState("Activa"), "A");
    EXPECT_EQ(valores::statusState("Desactiva"), "D");
    EXPECT_EQ(valores::statusState("="), "=");
}

TEST(ValueFamily, SetEditorChoicesFollowTheListsFilter) {
    struct Caso {
        QString xboto;
        QStringList shown, hidden;
    };
    const std::vector<Caso> cases = {
        {"1",
         {"TODAS", "TODAS S/SIGNO", "TODAS C/SIGNO", "TODAS ANIMALES", "TODAS 4 CIFRAS", "MULTIPLES S/SIGNO",
          "MULTIPLES C/SIGNO", "MULTIPLES ANIMALES", "MULTIPLES 4 CIFRAS"},
         {"TT", "NO", "SI", "TA", "4C", "MN", "MS", "MA", "M4"}},
        {"2", {"TODAS S/SIGNO", "MULTIPLES S/SIGNO"}, {"NO", "MN"}},
        {"3", {"TODAS C/SIGNO", "MULTIPLES C/SIGNO"}, {"SI", "MS"}},
        {"4", {"TODAS 4 CIFRAS", "MULTIPLES 4 CIFRAS"}, {"4C", "M4"}},
        {"5", {"TODAS ANIMALES", "MULTIPLES ANIMALES"}, {"TA", "MA"}},
    };
    for (const Caso& c : cases) {
        const auto v = valores::setEditorChoices(c.xboto);
        QStringList shown, hidden;
        for (const auto& ch : v.choices) shown << ch.shown, hidden << ch.hidden;
        EXPECT_EQ(shown, c.shown) << c.xboto.toStdString();
        EXPECT_EQ(hidden, c.hidden) << c.xboto.toStdString();
    }
    // The fixed codes come from the choice, not its hidden twin; ids are each followed by ",".
    const auto all = valores::setEditorChoices("1");
    QStringList sent;
    for (int i = 0; i < 5; ++i) sent << gvb::lotset::setArgument(all, i, {}).value;
    EXPECT_EQ(sent, (QStringList{"TT", "TN", "TS", "TA", "4C"}));
    EXPECT_EQ(gvb::lotset::setArgument(all, 6, {"TRA", "tr2", "X"}).value, "TRA,TR2,X,");
    EXPECT_FALSE(gvb::lotset::setArgument(all, 7, {}).ok);
}

// The lotteries each multiple choice lists, read from the network fixture's lotteries of every kind.
class ValueFamilyLotteries : public gvb::test::NetworkDb {};

TEST_F(ValueFamilyLotteries, EachMultipleChoiceListsItsKindOfLottery) {
    const auto all = valores::setEditorChoices("1");
    const auto Q = [this](const QString& v) { return QString::fromStdString(q(v.toStdString())); };
    struct Case {
        int choice;
        gvb::test::Rows rows;
    };
    const Case cases[] = {
        {5, {{"TERMINAL", "TER"}, {"zamorano", "zam"}, {"INACTIVA", "INA"}}},   // without sign
        {6, {{"TRIPLE A", "TRA"}}},                                             // with sign
        {7, {{"LOTTO 1", "LT1"}, {"GUACHARO", "GUA"}, {"PAREJAS", "PAR"}}},     // animals
        {8, {{"CUATRO", "C4D"}}},                                               // four digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(all.choices[static_cast<std::size_t>(c.choice)].shown.toStdString());
        EXPECT_EQ(rows(all.choices[static_cast<std::size_t>(c.choice)].statement(Q).toStdString()), c.rows);
    }
}

}  // namespace
