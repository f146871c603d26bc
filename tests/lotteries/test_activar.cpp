// Lottery activation end to end: the choices, the checklists of lotteries, operators and products
// with their states, the set sent for each, the message after a save that happened, and refusals.
#include "lotteries/Activar.h"
#include "platform/Controls.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// The central bank's console, used wherever the form's action is expected to succeed.
constexpr ConsoleIdentity kActivarSuper{"0001", "jefe"};

// Uses NetworkForms' database, message boxes and audit helpers: data, exec, scalar, boxes and
// auditCount.
class Activar : public NetworkForms {
protected:
    // The driver's callback runs inside ShowModal's loop once the form appears, so `inside` sees
    // the live form. The final check fails the test if the form never showed and the callback
    // never ran.
    void inActivar(const ConsoleIdentity& who, const std::function<void(TfrmActivar&)>& inside) {
        signInConsole(*data, who);
        FormDriver drive;
        drive.when("TfrmActivar", [&](TForm&) { inside(gvb::ui::single<TfrmActivar>()); });
        gvb::ui::single<TfrmActivar>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Matches on the shown text; ASSERT only leaves this helper, so a missing choice is reported
    // with its text and the caller goes on.
    static void activarChoose(TfrmActivar& f, const char* shown) {
        const int i = f.cLoteria->findText(QString::fromLatin1(shown));
        ASSERT_GE(i, 0) << shown;
        f.cLoteria->setCurrentIndex(i);
    }
    static void activarTick(TfrmActivar& f, std::initializer_list<int> rows) {
        for (int r : rows) f.listado->setChecked(r, true);
    }
    // Lists every item, including those of combos kept hidden that hold codes parallel to the
    // visible checklist.
    static QStringList activarHidden(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    // One comma-separated string of id plus state, in display position order; for example
    // "TRAA,TERD" means TRA active and TER deactivated.
    std::string states() {
        return scalar("SELECT GROUP_CONCAT(CONCAT(id, estado_lot) ORDER BY posicion) FROM loterias_banca2");
    }
};

TEST_F(Activar, ShowsItsChoicesAndAnEmptyChecklist) {
    inActivar(kActivarSuper, [](TfrmActivar& f) {
        EXPECT_TRUE(f.activar->isChecked());
        EXPECT_FALSE(f.cLoteria->isEditable());
        EXPECT_EQ(activarHidden(*f.cLoteria),
                  (QStringList{"TODAS", "MULTIPLES", "MULTIPLES S/SIGNO", "MULTIPLES C/SIGNO", "MULTIPLES 4 CIFRAS",
                               "MULTIPLES FIGURAS", "MULTIPLES OPERADORA", "MULTIPLES PRODUCTO"}));
        // Muestra's items match cLoteria's index for index; "MULTIPLES S/SIGNO" at index 3 maps to
        // "NO", as the next test checks.
        EXPECT_EQ(activarHidden(*f.Muestra),
                  (QStringList{"TT", "", "NO", "SI", "PE", "FI", "OPERADORA", "PRODUCTO"}));
        EXPECT_EQ(f.cLoteria->currentIndex(), 0);
        EXPECT_EQ(f.Muestra->currentIndex(), 0);
        EXPECT_EQ(f.listado->Count(), 0);
        EXPECT_TRUE(f.Muestra->isHidden());
        EXPECT_TRUE(f.Combo->isHidden());
    });
}

TEST_F(Activar, ChecklistsListTheLotteriesOfTheKindWithTheirStates) {
    inActivar(kActivarSuper, [](TfrmActivar& f) {
        activarChoose(f, "MULTIPLES S/SIGNO");
        EXPECT_EQ(f.Muestra->currentText(), "NO");
        // Each line is the padded name followed by the lottery's state.
        EXPECT_EQ(f.listado->Items(), (QStringList{"TERMINAL             Activa", "zamorano             Activa",
                                                   "INACTIVA             Desactiva"}));
        // Combo holds one code per checklist line, in the same order.
        EXPECT_EQ(activarHidden(*f.Combo), (QStringList{"TER", "ZAM", "INA"}));
        activarChoose(f, "MULTIPLES FIGURAS");
        EXPECT_EQ(activarHidden(*f.Combo), (QStringList{"LT1", "GUA", "PAR"}));
        activarChoose(f, "MULTIPLES 4 CIFRAS");
        EXPECT_EQ(activarHidden(*f.Combo), QStringList{"C4D"});
        activarChoose(f, "MULTIPLES");
        EXPECT_EQ(activarHidden(*f.Combo), (QStringList{"TRA", "TER", "C4D", "LT1", "GUA", "PAR", "ZAM", "INA"}));
        // An operator with lotteries in both states is listed once per state.
        activarChoose(f, "MULTIPLES OPERADORA");
        // An operator choice fills codolot instead of Combo; four lines give four entries.
        EXPECT_EQ(f.Combo->count(), 0);
        QStringList lines = f.listado->Items();
        lines.sort();
        EXPECT_EQ(lines, (QStringList{"OPERADORA A          Activa", "OPERADORA B          Activa",
                                      "OPERADORA C          Activa", "OPERADORA C          Desactiva"}));
        EXPECT_EQ(activarHidden(*f.codolot).size(), 4);
        // Ticks are lost when the choice changes.
        activarTick(f, {0});
        activarChoose(f, "MULTIPLES PRODUCTO");
        activarChoose(f, "MULTIPLES OPERADORA");
        EXPECT_TRUE(f.listado->checkedIndexes().isEmpty());
        activarChoose(f, "TODAS");
        EXPECT_EQ(f.listado->Count(), 0);
        EXPECT_EQ(f.codolot->count(), 0);
    });
}

// Table-driven test. Each case resets the states so that only INA starts inactive, then checks the
// new states and the single audit entry for the set that was sent.
TEST_F(Activar, EachChoiceChangesTheStatesOfItsSet) {
    // Fixture order: TRA TER C4D LT1 GUA PAR zam INA; INA inactive.
    struct Case {
        const char* what;
        const char* choice;
        std::vector<int> ticks;
        bool activate;
        const char* after;
        const char* sent;
    };
    const Case cases[] = {
        {"all off", "TODAS", {}, false, "TRAD,TERD,C4DD,LT1D,GUAD,PARD,zamD,INAD", "T"},
        {"all on", "TODAS", {}, true, "TRAA,TERA,C4DA,LT1A,GUAA,PARA,zamA,INAA", "T"},
        {"two without sign on", "MULTIPLES S/SIGNO", {0, 2}, true, "TRAA,TERA,C4DA,LT1A,GUAA,PARA,zamA,INAA",
         "TER,INA,"},
        {"two lotteries off", "MULTIPLES", {1, 6}, false, "TRAA,TERD,C4DA,LT1A,GUAA,PARA,zamD,INAD", "TER,ZAM,"},
        {"a figures lottery off", "MULTIPLES FIGURAS", {1}, false, "TRAA,TERA,C4DA,LT1A,GUAD,PARA,zamA,INAD", "GUA,"},
        {"the first product off", "MULTIPLES PRODUCTO", {0}, false, "TRAA,TERA,C4DA,LT1D,GUAD,PARD,zamA,INAD",
         "P-ANIMALITOS,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("UPDATE loterias_banca2 SET estado_lot = IF(id = 'INA', 'D', 'A')");
        // Cleared so each case sees only its own messages.
        boxes.clear();
        inActivar(kActivarSuper, [&](TfrmActivar& f) {
            (c.activate ? f.activar : f.desactivar)->setChecked(true);
            activarChoose(f, c.choice);
            for (int r : c.ticks) f.listado->setChecked(r, true);
            f.cmdAgregar->click();
            EXPECT_EQ(boxes.texts(), QStringList{"Proceso Terminado"});
            EXPECT_TRUE(f.isVisible());
            // The checklist is read again: the new states, no ticks.
            EXPECT_TRUE(f.listado->checkedIndexes().isEmpty());
            if (std::string(c.choice) == "MULTIPLES") {
                EXPECT_EQ(f.listado->Items().at(1), "TERMINAL             Desactiva");
                EXPECT_EQ(f.listado->Items().at(0), "TRIPLE A             Activa");
            }
        });
        EXPECT_EQ(states(), c.after);
        // The pattern is LIKE-matched. For "two lotteries off" it is "b_lot_cam_est TER,ZAM,
        // estado=D%": codes are sent upper-cased even though the row id is "zam".
        EXPECT_EQ(auditCount(std::string("b_lot_cam_est ") + c.sent + " estado=" + (c.activate ? "A" : "D") + "%"), 1);
    }
}

// Moving INA to "Operadora c" makes operator C cover lotteries in both states, and its name is
// sent upper-cased.
TEST_F(Activar, TwoOperatorsAreSentUpperCasedAndAnOperatorListedTwiceCountsOnce) {
    exec("UPDATE loterias_banca2 SET operadora = 'Operadora c' WHERE id = 'INA'");
    inActivar(kActivarSuper, [](TfrmActivar& f) {
        f.desactivar->setChecked(true);
        activarChoose(f, "MULTIPLES OPERADORA");
        // Every line but OPERADORA B's: A, and C once per state.
        for (int i = 0; i < f.listado->Count(); ++i)
            if (!f.listado->Items().at(i).startsWith("OPERADORA B")) f.listado->setChecked(i, true);
        f.cmdAgregar->click();
    });
    // TRA, TER, C4D, zam and INA are deactivated; LT1, GUA and PAR, which belong to OPERADORA B,
    // are untouched.
    EXPECT_EQ(states(), "TRAD,TERD,C4DD,LT1A,GUAA,PARA,zamD,INAD");
    // OPERADORA C appears once per ticked line, yet loterias=5 counts each of the five affected
    // lotteries once.
    EXPECT_EQ(auditCount("b_lot_cam_est O-OPERADORA A,OPERADORA C,OPERADORA C, estado=D loterias=5"), 1);
}

// A missing tick and a sub-bank's console are both stopped before anything is saved. The form
// stays open and the states do not change, but only the sub-bank refusal is written to the audit.
TEST_F(Activar, NoTickOrARefusalChangesNothingAndSaysNoSuccess) {
    const std::string before = states();
    inActivar(kActivarSuper, [](TfrmActivar& f) {
        activarChoose(f, "MULTIPLES C/SIGNO");
        f.cmdAgregar->click();
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar al menos una Lotería"});
    EXPECT_EQ(auditCount("b_lot_cam_est%"), 0);

    // The same call from a sub-bank's console.
    boxes.clear();
    // With the default TODAS no tick is needed, so any refusal here comes from the console, not
    // from the selection.
    inActivar(kSubBank, [](TfrmActivar& f) {
        f.desactivar->setChecked(true);
        f.cmdAgregar->click();
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Solo la banca central puede activar o desactivar loterias"});
    EXPECT_EQ(states(), before);
    // The refusal is still audited, marked RECHAZADO, with the set and state that were asked for.
    EXPECT_EQ(auditCount("b_lot_cam_est T estado=D%RECHAZADO%"), 1);
}

}  // namespace
