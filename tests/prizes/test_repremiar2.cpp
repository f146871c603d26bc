// The re-settlement form (TfrmRepremiar2): the codes it sends for each choice, the audit written only
// after the server settled, the sub-bank console's own code, "No" and a refusal, and the mode kept
// between openings.
#include "core/Menu.h"
#include "platform/Controls.h"
#include "platform/QtRegional.h"
#include "prizes/Repremiar2.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Repremiar2 : public PrizeFormsDb {
protected:
    // Shows the form, runs `choose`, answers the question and presses "Repremiar"; the form closes.
    void run(const std::function<void(TfrmRepremiar2&)>& choose, bool yes) {
        auto& f = gvb::ui::single<TfrmRepremiar2>();
        boxes.confirmAnswers.push_back(yes);
        FormDriver drive;
        bool closed = false;
        drive.when("TfrmRepremiar2", [&](TForm&) {
            choose(f);
            f.cmdReporte->click();
            closed = !f.isVisible();
        });
        f.ShowModal();
        EXPECT_TRUE(closed) << "the form closes in every case";
    }
    static void chooseReceiver(TfrmRepremiar2& f, const QString& code) {
        f.cLoteriar->setCurrentIndex(f.cLoteriar->findText(code));
        f.cLoteriarChange();
    }
    static QString dates() {
        return " del " + gvb::regional::shortDate(QDate(2026, 12, 13)) + " al " + gvb::regional::shortDate(QDate(2026, 12, 14));
    }
};

TEST_F(Repremiar2, EveryReceiverAndAgencySendTTAndAnEmptyMode) {
    console(kHeadOffice);
    run([](TfrmRepremiar2& f) {
            EXPECT_EQ(f.cLoteriar->currentText(), "Todos");
            EXPECT_TRUE(f.cLoteriar->isEnabled());
            EXPECT_EQ(f.cCodAgencia->currentText(), "TODAS");
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
            f.fecha->setDate(QDate(2026, 12, 13));
            f.rb0->setChecked(true);
        },
        true);
    ASSERT_EQ(boxes.events.size(), 1u);
    EXPECT_EQ(boxes.events[0].title, "Advertencia");
    EXPECT_EQ(boxes.events[0].text, "Repremiara, ¿Esta Seguro de Esto?");
    EXPECT_EQ(auditCount("rpremage TT TT 2026-12-13 2026-12-14 1 %"), 1) << "an empty mode settles both";
    EXPECT_EQ(auditCount(("Se Repremio : TT Agencia: TT" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, OneAgencyWithAmbosSendsModeOne) {
    console(kHeadOffice);
    run([](TfrmRepremiar2& f) {
            chooseReceiver(f, "R1");
            const int a1 = f.cCodAgencia->findText("A1", Qt::MatchStartsWith);
            ASSERT_GE(a1, 0);
            EXPECT_EQ(f.cCodAgencia->count(), 2) << "TODAS and the one agency R1 owns directly";
            f.cCodAgencia->setCurrentIndex(a1);
            f.rb2->setChecked(true);
            f.fecha->setDate(QDate(2026, 12, 13));
        },
        true);
    EXPECT_EQ(auditCount("rpremage R1 A1 2026-12-13 2026-12-14 1 %"), 1);
    EXPECT_EQ(auditCount(("Se Repremio : R1 Agencia: A1" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, ASubBankConsoleSendsItsOwnCode) {
    console(kSubBank);
    run([](TfrmRepremiar2& f) {
            EXPECT_FALSE(f.cLoteriar->isEnabled());
            EXPECT_EQ(f.cLoteriar->currentText(), "R11");
            f.fecha->setDate(QDate(2026, 12, 13));
        },
        true);
    EXPECT_EQ(auditCount("rpremage R11 TT 2026-12-13 2026-12-14 1 %"), 1);
    EXPECT_EQ(auditCount(("Se Repremio : R11 Agencia: TT" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, NoAndARefusalWriteNoAudit) {
    console(kHeadOffice);
    run([&](TfrmRepremiar2&) { markStatements(); }, false);
    EXPECT_EQ(statements(), "-- nada|-- nada") << "no statement after No";
    EXPECT_EQ(auditCount("%Repremio%"), 0);
    EXPECT_EQ(auditCount("rpremage%"), 0);

    // Right 5 withdrawn meanwhile: the server refuses, the form shows its text and writes no audit.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 4), '0', SUBSTRING(nivel_ban, 6)) "
         "WHERE codigo_ban = '0001' AND usuario_ban = 'red'");
    boxes.clear();
    run([](TfrmRepremiar2&) {}, true);
    EXPECT_EQ(boxes.last(), "No tiene permiso para esta operacion");
    EXPECT_EQ(auditCount("%Repremio%"), 0);
}

TEST_F(Repremiar2, TheModeSurvivesAReopening) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmRepremiar2>();
    EXPECT_TRUE(f.rb0->isChecked());
    {
        FormDriver drive;
        drive.when("TfrmRepremiar2", [&](TForm&) { f.rb1->setChecked(true); });
        f.ShowModal();
    }
    FormDriver drive;
    drive.when("TfrmRepremiar2", [&](TForm&) { EXPECT_TRUE(f.rb1->isChecked()); });
    f.ShowModal();
}

}  // namespace
