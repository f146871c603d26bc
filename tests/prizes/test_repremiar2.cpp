// The re-settlement form (TfrmRepremiar2): the codes it sends for each choice, the audit written only
// after the server settled, the sub-bank console's own code, "No" and a refusal, and the mode kept
// between openings.
#include "core/Menu.h"
#include "core/QueryThread.h"
#include "platform/Controls.h"
#include "platform/QtRegional.h"
#include "prizes/Repremiar2.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Repremiar2 : public PrizeFormsDb {
protected:
    // Shows the form, runs `choose`, answers the question and presses "Repremiar"; the run goes on in
    // its query thread with the commands resting, and the form closes once the server answered.
    void run(const std::function<void(TfrmRepremiar2&)>& choose, bool yes) {
        auto& f = gvb::ui::single<TfrmRepremiar2>();
        boxes.confirmAnswers.push_back(yes);
        FormDriver drive;
        drive.when("TfrmRepremiar2", [&](TForm&) {
            choose(f);
            f.cmdReporte->click();
            if (f.busy()) {
                EXPECT_FALSE(f.cmdReporte->isEnabled());
                EXPECT_FALSE(f.cmdCerrar->isEnabled());
                f.reject();   // Escape waits for the answer
                EXPECT_TRUE(f.isVisible());
            }
        });
        f.ShowModal();
        EXPECT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 60000));
        EXPECT_FALSE(f.isVisible()) << "the form closes in every case";
    }
    static void chooseReceiver(TfrmRepremiar2& f, const QString& code) {
        f.cLoteriar->setCurrentIndex(f.cLoteriar->findText(code));
        f.cLoteriarChange();
    }
    static QString dates() {
        return " del " + gvb::regional::shortDate(QDate(2026, 12, 13)) + " al " + gvb::regional::shortDate(QDate(2026, 12, 14));
    }
};

TEST_F(Repremiar2, EveryReceiverAndAgencySendTheChosenMode) {
    console(kHeadOffice);
    run([this](TfrmRepremiar2& f) {
            EXPECT_EQ(f.cLoteriar->currentText(), "Todos");
            EXPECT_TRUE(f.cLoteriar->isEnabled());
            EXPECT_EQ(f.cCodAgencia->currentText(), "TODAS");
            // Every agency is listed: "Todos" reaches them all.
            EXPECT_EQ(f.cCodAgencia->count(), 1 + std::stoi(scalar("SELECT COUNT(*) FROM agencias_banca")));
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
            f.fecha->setDate(QDate(2026, 12, 13));
            f.soloPremios->setChecked(true);
        },
        true);
    ASSERT_GE(boxes.events.size(), 1u);
    EXPECT_EQ(boxes.events[0].title, "Advertencia");
    EXPECT_EQ(boxes.events[0].text, "Repremiara, ¿Esta Seguro de Esto?");
    EXPECT_EQ(boxes.last(), "Repremiacion finalizada");
    EXPECT_EQ(auditCount("rpremage TT TT 2026-12-13 2026-12-14 0 %"), 1) << "\"Solo Premios\" settles prizes only";
    EXPECT_EQ(auditCount("rpremage TT TT 0 dia=%"), 2);
    EXPECT_EQ(auditCount(("Se Repremio : TT Agencia: TT" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, OneAgencyWithAmbosSendsModeOne) {
    console(kHeadOffice);
    run([](TfrmRepremiar2& f) {
            chooseReceiver(f, "R1");
            const int a1 = f.cCodAgencia->findText("A1 ", Qt::MatchStartsWith);
            ASSERT_GE(a1, 0);
            // TODAS and the agencies of R1's whole sub-tree, as the server's scope reaches them.
            EXPECT_EQ(f.cCodAgencia->count(), 5);
            EXPECT_GE(f.cCodAgencia->findText("A1111 ", Qt::MatchStartsWith), 0);
            f.cCodAgencia->setCurrentIndex(a1);
            f.ambos->setChecked(true);
            f.fecha->setDate(QDate(2026, 12, 13));
        },
        true);
    EXPECT_EQ(auditCount("rpremage R1 A1 2026-12-13 2026-12-14 1 %"), 1);
    EXPECT_EQ(auditCount(("Se Repremio : R1 Agencia: A1" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, ASubBankConsoleSendsItsOwnCodeAndListsItsAgencies) {
    console(kSubBank);
    run([](TfrmRepremiar2& f) {
            EXPECT_FALSE(f.cLoteriar->isEnabled());
            EXPECT_EQ(f.cLoteriar->currentText(), "R11");
            // The agency list is there without a receiver to choose: R11's sub-tree.
            QStringList codes;
            for (int i = 1; i < f.cCodAgencia->count(); ++i) codes << f.cCodAgencia->itemText(i).section(' ', 0, 0);
            EXPECT_EQ(codes, (QStringList{"A11", "A111", "A1111"}));
            f.cCodAgencia->setCurrentIndex(2);
            f.soloPorcentajes->setChecked(true);
            f.fecha->setDate(QDate(2026, 12, 13));
        },
        true);
    EXPECT_EQ(auditCount("rpremage R11 A111 2026-12-13 2026-12-14 2 %"), 1);
    EXPECT_EQ(auditCount(("Se Repremio : R11 Agencia: A111" + dates()).toStdString()), 1);
}

TEST_F(Repremiar2, DesdeAfterHastaIsRefusedBeforeAnyCall) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmRepremiar2>();
    FormDriver drive;
    drive.when("TfrmRepremiar2", [&](TForm&) {
        f.fecha->setDate(QDate(2026, 12, 14));
        f.fecha2->setDate(QDate(2026, 12, 12));
        f.cmdReporte->click();
        EXPECT_TRUE(f.isVisible()) << "the dates can be corrected";
        EXPECT_FALSE(f.busy());
        f.cmdCerrar->click();
    });
    f.ShowModal();
    EXPECT_EQ(boxes.texts(), QStringList{"La fecha Desde no puede ser posterior a la fecha Hasta"});
    EXPECT_EQ(auditCount("%Repremio%"), 0);
    EXPECT_EQ(auditCount("rpremage%"), 0);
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
    EXPECT_TRUE(f.soloPremios->isChecked());
    {
        FormDriver drive;
        drive.when("TfrmRepremiar2", [&](TForm&) { f.soloPorcentajes->setChecked(true); });
        f.ShowModal();
    }
    FormDriver drive;
    drive.when("TfrmRepremiar2", [&](TForm&) { EXPECT_TRUE(f.soloPorcentajes->isChecked()); });
    f.ShowModal();
}

}  // namespace
