// The main menu's timers: the inactivity lock that only statements through Ejecutar or Llamar
// postpone, and the keep-alive poll with the bank's message and the lost-connection notice, each
// shown once while it is on screen.
#include "core/Menu.h"
#include "core/Moroso.h"
#include "core/PediClave.h"
#include "tests/core/MenuTimersFixture.h"

#include <QTest>

using namespace gvb::test;

namespace {

class Timers : public MenuTimers {};

TEST_F(Timers, AnIdleConsoleLocksWhilePollsGoOnAndTheRightPasswordGivesAFullInterval) {
    fixClock("2024-05-10");
    auto* m = newMenu();
    m->pideclave->setInterval(150);
    m->recevivo->setInterval(20);   // polls keep coming and must not keep the lock away
    FormDriver drive;
    bool checked = false;
    drive.when("TfrmPediClave", [&](TForm&) {
        auto* lock = frmPediClave;
        EXPECT_FALSE(m->pideclave->isActive());   // stopped while the lock is on screen
        EXPECT_TRUE(m->recevivo->isActive());
        EXPECT_EQ(lock->xus->text(), "jefe");
        EXPECT_TRUE(lock->cCla->text().isEmpty());
        EXPECT_TRUE(lock->windowFlags() & Qt::WindowStaysOnTopHint);
        lock->cCla->setText("clave-jefe");
        m->pideclave->setInterval(60000);
        lock->bsSkinButton1->click();
        EXPECT_FALSE(lock->isVisible());
        EXPECT_TRUE(m->pideclave->isActive());
        checked = true;
    });
    showMenu(drive, m, [&](TfrmMenu&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000));
    });
    EXPECT_EQ(opened(drive, "TfrmPediClave"), 1);
    EXPECT_EQ(ended, -1);
    EXPECT_FALSE(m->pideclave->isActive());   // the menu closed
}

TEST_F(Timers, OnlyStatementsThroughEjecutarOrLlamarPostponeTheLock) {
    auto* m = newMenu();
    m->pideclave->setTimerType(Qt::PreciseTimer);
    m->pideclave->setInterval(20000);
    FormDriver drive;
    showMenu(drive, m, [&](TfrmMenu&) {
        // The lock's timer has run down half a second (however long that takes on a busy machine);
        // a postponement starts it again from its whole interval.
        auto waited = [&] {
            (void)QTest::qWaitFor([&] { return m->pideclave->remainingTime() < 19500; }, 60000);
            return m->pideclave->remainingTime();
        };
        auto run = [&](const char* sql, bool (TfrmData::*runner)(gvb::Query*)) {
            gvb::Query* q = data->Query;
            q->Close();
            q->SQL.Clear();
            q->SQL.Add(sql);
            return (data.get()->*runner)(q);
        };
        struct Case {
            const char* what;
            std::function<bool()> act;
            bool postpones;
        } cases[] = {
            {"poll", [&] { m->recevivoTimer(); return true; }, false},
            {"Ejecutar2", [&] { return run("SELECT 1", &TfrmData::Ejecutar2); }, false},
            {"failed Ejecutar", [&] { return !run("SELECT no_such_function()", &TfrmData::Ejecutar); }, false},
            {"Ejecutar", [&] { return run("SELECT 1", &TfrmData::Ejecutar); }, true},
            {"Llamar", [&] { return run("SELECT 2", &TfrmData::Llamar); }, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            m->pideclave->start();
            const int before = waited();
            ASSERT_LT(before, 19500);
            ASSERT_TRUE(c.act());
            const int after = m->pideclave->remainingTime();
            if (c.postpones)
                EXPECT_GT(after, 19500);
            else
                EXPECT_LE(after, before);
        }
    });
    EXPECT_EQ(opened(drive, "TfrmPediClave"), 0);
}

TEST_F(Timers, TheLockIsNotShownTwice) {
    auto* m = newMenu();
    FormDriver drive;
    int inside = 0;
    drive.when("TfrmPediClave", [&](TForm&) {
        m->pideclaveTimer();   // fires again while the lock is the active window or in its loop
        inside = opened(drive, "TfrmPediClave");
        frmPediClave->cCla->setText("clave-jefe");
        frmPediClave->bsSkinButton1->click();
    });
    showMenu(drive, m, [&](TfrmMenu&) { m->pideclaveTimer(); });
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(opened(drive, "TfrmPediClave"), 1);
}

TEST_F(Timers, TheBanksMessageShowsOnceWhileOnScreen) {
    fixClock("2024-05-10");
    struct Case {
        const char* message;   // nullptr: no message for the bank ("X")
        int shown;
    } cases[] = {{nullptr, 0}, {"Su cuenta tiene saldo pendiente", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "(none)");
        exec("DELETE FROM b_mensajes");
        auto* m = newMenu();
        FormDriver drive;
        showMenu(drive, m, [&](TfrmMenu&) {
            if (c.message)
                exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES ('0001', "
                     "'2024-05-01', '2024-05-31', " + q(c.message) + ", 'R')");
            QString memo = "-";
            drive.when("TfrmMoroso", [&](TForm&) {
                memo = frmMoroso->Memo1->Text();
                m->recevivoTimer();   // a poll while the message is on screen shows nothing
                frmMoroso->Button1->click();
            });
            m->recevivoTimer();
            EXPECT_EQ(opened(drive, "TfrmMoroso"), c.shown);
            if (c.shown) {
                EXPECT_EQ(memo, QString::fromUtf8(c.message));
                m->recevivoTimer();   // a recurrent message comes back once the form is closed
                EXPECT_EQ(opened(drive, "TfrmMoroso"), 2);
            }
        });
    }
}

TEST_F(Timers, APollNeverDisturbsRowsAFormIsReading) {
    fixClock("2024-05-10");
    auto* m = newMenu();
    FormDriver drive;
    showMenu(drive, m, [&](TfrmMenu&) {
        exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES "
             "('0001', '2024-05-01', '2024-05-31', 'Aviso', 'R')");
        for (gvb::Query* q : {data->Query, data->Query1, data->SQL}) {
            q->Close();
            q->SQL.Clear();
            q->SQL.Add("SELECT 'uno' AS a UNION ALL SELECT 'dos' UNION ALL SELECT 'tres'");
            ASSERT_TRUE(data->Ejecutar(q));
            q->Next();
        }
        m->recevivoTimer();   // shows the message (recorded) on the way
        for (gvb::Query* q : {data->Query, data->Query1, data->SQL}) {
            SCOPED_TRACE(q->Name().toStdString());
            ASSERT_TRUE(q->Active());
            EXPECT_EQ(q->RecordCount(), 3);
            EXPECT_EQ(q->FieldByName("a").AsString(), "dos");
        }
    });
    EXPECT_EQ(opened(drive, "TfrmMoroso"), 1);
}

TEST_F(Timers, AFailedPollShowsTheLostConnectionNoticeOnce) {
    fixClock("2024-05-10");
    auto* m = newMenu();
    FormDriver drive;
    showMenu(drive, m, [&](TfrmMenu&) {
        // A connection the server dropped while idle is opened again: the poll gets through.
        exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES "
             "('0001', '2024-05-01', '2024-05-31', 'Aviso unico', '1')");
        exec("KILL " + std::to_string(data->Loteria.threadId()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return data->Loteria.goneWhileIdle(); }, 2000));
        m->recevivoTimer();
        ASSERT_EQ(opened(drive, "TfrmMoroso"), 1);
        EXPECT_EQ(drive.openings.back().controls.value("Memo1"), "Aviso unico");
        EXPECT_EQ(opened(drive, "TfrmNo_conexion"), 0);

        loseConnection();
        int inside = 0;
        drive.when("TfrmNo_conexion", [&](TForm& f) {
            m->recevivoTimer();   // fails again while the notice is on screen
            inside = opened(drive, "TfrmNo_conexion");
            f.Close();
        });
        m->recevivoTimer();
        EXPECT_EQ(inside, 1);
        EXPECT_EQ(opened(drive, "TfrmNo_conexion"), 1);
        EXPECT_EQ(opened(drive, "TfrmMoroso"), 1);
        // The next failing poll, once the notice is closed, shows it again.
        m->recevivoTimer();
        EXPECT_EQ(opened(drive, "TfrmNo_conexion"), 2);
    });
}

}  // namespace
