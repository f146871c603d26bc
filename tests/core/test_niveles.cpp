// The rights editor: which boxes each console and operator are offered, how a string loads into
// the boxes and what "Aceptar" and "Cerrar" give back, for super users and for operators who may
// grant only what they hold.
#include "tests/core/UsersFixture.h"

#include <set>

using namespace gvb::test;

namespace {

// Writes c (default '1') at each 1-based position. Passing 'x' builds a string with an invalid
// character.
std::string with(std::string s, std::initializer_list<int> positions, char c = '1') {
    for (int p : positions) s[p - 1] = c;
    return s;
}

class Niveles : public UsersTest {
protected:
    // Shows the editor for a string, runs `inside`, presses "Aceptar" (or not) and gives nivelAcceso back.
    QString edit(const std::string& in, const QString& kind, const std::function<void(TfrmNiveles&)>& inside = {},
                 bool accept = true) {
        // The same editor instance is reused by every call, so leftovers from one call would be
        // visible in the next. "UR" maps tipo to "R" and anything else to "B".
        auto& n = form<TfrmNiveles>("TfrmNiveles");
        n.nivelAcceso->setText(QString::fromStdString(in));
        n.tipo = kind == u"UR" ? "R" : "B";
        n.queusuario->setText(kind);
        FormDriver drive;
        drive.next([&](TForm&) {
            if (inside) inside(n);
            (accept ? n.cmdAgregar : n.cmdCerrar)->click();
        });
        n.ShowModal();
        return n.nivelAcceso->text();
    }
};

TEST_F(Niveles, BoxesOfferedByConsoleAndOperator) {
    // A sub-bank operator who is not a super user gets these boxes greyed. A sub-bank super user
    // loses the same boxes except 24, 89 and 90, and a head-bank operator who is not a super user
    // loses only those three.
    const std::set<int> headOnly{4, 5, 24, 25, 37, 38, 58, 60, 61, 72, 89, 90};
    struct Case {
        const char* name;
        const char* bank;
        bool super;
        const char* kind;
        bool spShown;
        std::set<int> disabled;
    } cases[] = {
        {"head bank, super user", "0001", true, "UB", true, {}},
        {"head bank, not a super user", "0001", false, "UB", false, {24, 89, 90}},
        {"head bank, super user, sub-bank user", "0001", true, "UR", false, {}},
        {"sub-bank, not a super user", "R1", false, "UR", false, headOnly},
        {"sub-bank, super user", "R1", true, "UB", true, {4, 5, 25, 37, 38, 58, 60, 61, 72}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        operatorWith(c.bank, allRights(c.super));
        // The editor is opened without accepting, since only the layout is checked.
        edit(allRights(false), c.kind, [&](TfrmNiveles& n) {
            EXPECT_EQ(!n.SP->isHidden(), c.spShown);
            for (const auto& r : gvb::rights::table())
                EXPECT_EQ(n.M(r.position)->isEnabled(), !c.disabled.count(r.position)) << "box " << r.position;
            // Boxes 69 and 86 exist but stay hidden. The positions listed next have no box at all,
            // so M() returns null for them.
            EXPECT_EQ(n.M(69)->isHidden(), true);
            EXPECT_EQ(n.M(86)->isHidden(), true);
            for (int p : {6, 7, 20, 23, 54, 56, 98, 100}) EXPECT_EQ(n.M(p), nullptr) << p;
        }, false);
    }
}

TEST_F(Niveles, SuperUserGetsExactlyTheBoxesWithFixedPositionsWritten) {
    operatorWith("0001", allRights(true));
    // 98 and 100 come in set, 69 and 86 set; nothing else.
    const std::string in = with(std::string(100, '0'), {69, 86, 98, 100});
    const QString out = edit(in, "UB", [](TfrmNiveles& n) {
        EXPECT_TRUE(n.M(69)->isChecked());
        EXPECT_FALSE(n.M(1)->isChecked());
        n.M(1)->setChecked(true);
        n.M(91)->setChecked(true);
        n.SP->setChecked(true);
    });
    // The ticked boxes give 1 and 91, SP gives 99, and the hidden 69 and 86 keep their '1'.
    // Positions 6, 7, 20, 23, 54 and 56 are always written '1', while 98 and 100 come back '0'.
    EXPECT_EQ(out.toStdString(), with(std::string(100, '0'), {1, 6, 7, 20, 23, 54, 56, 69, 86, 91, 99}));
}

TEST_F(Niveles, CerrarGivesBackTheStringPassedIn) {
    operatorWith("0001", allRights(true));
    const std::string in = "10x1";
    // Cerrar returns the input unchanged, even the invalid "10x1" and even after a box was ticked.
    EXPECT_EQ(edit(in, "UB", [](TfrmNiveles& n) { n.M(2)->setChecked(true); }, false).toStdString(), in);
}

TEST_F(Niveles, ShortOrOddStringLoadsUncheckedAndComesBackFull) {
    operatorWith("0001", allRights(true));
    // An 'x' loads as unchecked, and positions past the end of the string load unchecked too.
    const QString out = edit("1x1", "UB", [](TfrmNiveles& n) {
        EXPECT_TRUE(n.M(1)->isChecked());
        EXPECT_FALSE(n.M(2)->isChecked());
        EXPECT_TRUE(n.M(3)->isChecked());
        EXPECT_FALSE(n.M(97)->isChecked());
        EXPECT_FALSE(n.SP->isChecked());
    });
    // The result is always 100 characters long, with the fixed positions written as '1'.
    EXPECT_EQ(out.toStdString(), with(std::string(100, '0'), {1, 3, 6, 7, 20, 23, 54, 56}));
}

TEST_F(Niveles, NothingOfThePreviousUserCarriesOver) {
    operatorWith("0001", allRights(true));
    // Both this editing and the next use the same instance. The second must show nothing of the
    // first: 24 and SP unticked.
    edit(with(std::string(100, '0'), {24, 99}), "UB", [](TfrmNiveles& n) {
        EXPECT_TRUE(n.M(24)->isChecked());
        EXPECT_TRUE(n.SP->isChecked());
    }, false);
    edit(std::string(100, '0'), "UB", [](TfrmNiveles& n) {
        EXPECT_FALSE(n.M(24)->isChecked());
        EXPECT_FALSE(n.SP->isChecked());
    }, false);
    // A console's rules are re-applied at every showing.
    operatorWith("R1", allRights(false));
    edit(std::string(100, '0'), "UR", [](TfrmNiveles& n) { EXPECT_FALSE(n.M(37)->isEnabled()); }, false);
    operatorWith("0001", allRights(true));
    edit(std::string(100, '0'), "UB", [](TfrmNiveles& n) {
        EXPECT_TRUE(n.M(37)->isEnabled());
        EXPECT_FALSE(n.SP->isHidden());
    }, false);
}

TEST_F(Niveles, OperatorWhoIsNotSuperGrantsOnlyWhatHeHolds) {
    // He holds 1, 2, 16, 24 and 91, but none of the fixed positions.
    operatorWith("0001", rightsWith({1, 2, 16, 24, 91}));
    struct Case {
        const char* name;
        std::string in;
        std::function<void(TfrmNiveles&)> change;
        std::string out;
    } cases[] = {
        {"a new user: ticks on rights he lacks and on the fixed ones are dropped", std::string(100, '0'),
         [](TfrmNiveles& n) {
             for (int p : {1, 3, 91}) n.M(p)->setChecked(true);
             n.SP->setChecked(true);
         },
         rightsWith({1, 91})},
        {"rights of the user that he lacks are kept, and may be removed", rightsWith({3, 5, 6, 7, 69}),
         [](TfrmNiveles& n) {
             EXPECT_TRUE(n.M(3)->isChecked());
             n.M(5)->setChecked(false);
         },
         rightsWith({3, 6, 7, 69})},
        {"24, 89, 90 and 91 are not shown to him and are kept", rightsWith({1, 24, 89, 90, 91, 99}),
         [](TfrmNiveles& n) {
             for (int p : {24, 89, 90, 91}) EXPECT_FALSE(n.M(p)->isChecked()) << p;
             n.M(1)->setChecked(false);
         },
         rightsWith({24, 89, 90, 91, 99})},
        {"what he holds he grants and removes", rightsWith({2}),
         [](TfrmNiveles& n) {
             n.M(2)->setChecked(false);
             n.M(16)->setChecked(true);
         },
         rightsWith({16})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.in, "UB", c.change).toStdString(), c.out);
    }
}

TEST_F(Niveles, OperatorStringThatIsNotFullIsAnErrorAndTheEditorStaysOpen) {
    // The operator's own string is either too short or full length with an 'x' at position 40.
    // Either way Aceptar reports one error and the editor stays open. Cerrar then returns the
    // input.
    for (const std::string& nivel : {std::string("1101"), with(std::string(100, '0'), {40}, 'x')}) {
        operatorWith("0001", nivel);
        boxes.clear();
        bool stillOpen = false;
        const QString out = edit(rightsWith({1}), "UB", [&](TfrmNiveles& n) {
            n.cmdAgregar->click();
            stillOpen = n.isVisible();
        }, false);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Error), 1);
        EXPECT_EQ(out.toStdString(), rightsWith({1}));
    }
}

}  // namespace
