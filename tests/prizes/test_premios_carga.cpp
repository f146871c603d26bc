// Loading results against the live settlement: the walk over the ticked rows, the number sent for
// each kind as the server stores it, the message of every answer, the notice that follows a load,
// the checklist loader's date, and a pre-selected draw marked drawn once its result is loaded.
#include "prizes/Premios.h"
#include "prizes/Premios_new.h"
#include "prizes/Seleccion2.h"
#include "tests/prizes/PremiosFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <thread>

using namespace gvb::test;

namespace {

class PremiosCarga : public PremiosDb {
protected:
    // The early return keeps the clock change from running on top of a base setup that already
    // failed.
    void SetUp() override {
        PremiosDb::SetUp();
        if (HasFatalFailure()) return;
        fixClock(kFixtureDate, "20:00:00");   // every draw of the day closed
    }
    // The radio options are set and "Procesar" is pressed, so the grid is filled before rows are
    // looked up by lottery name.
    void listAll(TfrmPremios_new& f) {
        f.rb1->setChecked(true);
        f.rb9->setChecked(true);
        f.cmdProcesar->click();
    }
    // An omitted sign is a null QString and leaves the cell alone, while an empty string such as
    // "" clears it. An ASSERT failing here returns only from this helper, and gtest then records
    // the fatal failure.
    static void entry(TfrmPremios_new& f, const QString& lottery, const QString& typed, const QString& sign = {}) {
        const int row = rowOf(*f.Tabla, lottery);
        ASSERT_GE(row, 0) << lottery.toStdString();
        f.Tabla->Cells("marca", row) = true;
        if (!sign.isNull()) f.Tabla->Cells("sig/ani", row) = sign;
        ASSERT_TRUE(type(*f.Tabla, "num", row, typed)) << lottery.toStdString();
    }
    // Each result of the fixture date becomes lottery|number|sign. Results are ordered by lottery
    // and joined with "; ", giving "" when there are none.
    std::string results() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_loteria, numero, signo) ORDER BY cod_loteria "
                      "SEPARATOR '; '), '') FROM historico_banca WHERE fecha = '2026-12-14'");
    }
};

TEST_F(PremiosCarga, LoadsTheTickedRowsWithTheNumberOfEachKindThenShowsTheNotice) {
    console(kHeadOffice);
    // These rows are gathered while the notice is open, because the grid is emptied after the
    // notice closes.
    QStringList shownWhileNotice;
    FormDriver drive;
    drive.when("TfrmPremios_new", [&](TForm&) {
        TfrmPremios_new& f = gvb::ui::single<TfrmPremios_new>();
        listAll(f);
        // A two-digit number of a sign lottery, as an earlier load left it.
        const int triple = rowOf(*f.Tabla, "TRIPLE A");
        // The cells are written directly, skipping the grid's typing check. "12" on TRIPLE A is
        // therefore sent as left by an earlier load and stored as "012".
        f.Tabla->Cells("marca", triple) = true;
        f.Tabla->Cells("num", triple) = QStringLiteral("12");
        f.Tabla->Cells("sig/ani", triple) = QStringLiteral("ARI");
        entry(f, "TERMINAL", "145", QStringLiteral("LEO"));   // a sign on a lottery without one is dropped
        // LOTTO 1 typed "0" is stored as "190|DELFIN", and GUACHARO "0" on the next row as
        // "DZ0|PERICO".
        entry(f, "LOTTO 1", "0");
        entry(f, "GUACHARO", "0");
        // "12+5" is stored as "1205|CABALLO/LEONA".
        entry(f, "PAREJAS", "12+5");
        f.cmdPremiar->click();
        waitLoads();
        // Once the loads finish, the grid is emptied and the lottery combo is reset to its first
        // entry.
        EXPECT_EQ(f.Tabla->RowCount(), 0);   // emptied after the notice
        EXPECT_EQ(f.cLoteriaa->currentIndex(), 0);
    });
    drive.when("Tfrmmensaje", [&](TForm&) {
        TfrmPremios_new& f = gvb::ui::single<TfrmPremios_new>();
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("premiado", r) == u"X") shownWhileNotice << f.Tabla->text("l", r);
    });
    gvb::ui::single<TfrmPremios_new>().ShowModal();
    // The notice opens once, after the loader and inside its modal loop.
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmPremios_new", "Tfrmmensaje"}));
    EXPECT_EQ(shownWhileNotice, QStringList({"TRIPLE A", "TERMINAL", "LOTTO 1", "GUACHARO", "PAREJAS"}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(results(), "GUACHARO|DZ0|PERICO; LOTTO 1|190|DELFIN; PAREJAS|1205|CABALLO/LEONA; TERMINAL|145|; TRIPLE A|012|ARI");
    // A1's terminal 45 of ticket 1001 wins.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', codigo_age, nro_ticket, numero) ORDER BY id_ren) FROM premios_agencia "
                     "WHERE cod_loteria = 'TERMINAL' AND fecha = '2026-12-14'"),
              "A1|1001|45");
}

TEST_F(PremiosCarga, TheNoticeCountsThePaidPrizesKeptAfterACorrectedResult) {
    console(kHeadOffice);
    // The load opens the loader, loads TERMINAL with the given number and closes the form. It
    // returns the notice's kept-prizes label, or "" when the label is missing or hidden.
    auto load = [&](const QString& number) {
        QString kept;
        FormDriver drive;
        drive.when("TfrmPremios_new", [&](TForm&) {
            TfrmPremios_new& f = gvb::ui::single<TfrmPremios_new>();
            listAll(f);
            entry(f, "TERMINAL", number);
            f.cmdPremiar->click();
            // Just after the click, either the load is still running or its query thread has
            // already ended, so either is accepted.
            EXPECT_TRUE(f.busy() || TQueryThread::Alive() == 0);
            waitLoads();
            f.cmdCerrar->click();
        });
        drive.when("Tfrmmensaje", [&](TForm& n) {
            auto* label = n.findChild<QLabel*>("conservadosTexto");
            kept = label && label->isVisible() ? label->text() : QString();
        });
        gvb::ui::single<TfrmPremios_new>().ShowModal();
        return kept;
    };
    EXPECT_EQ(load("145"), "") << "nothing paid, nothing kept";
    // The TERMINAL prizes are marked paid, so the next load's correction has paid rows to keep.
    exec("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE cod_loteria = 'TERMINAL'");
    // The corrected result: the paid terminal 45 no longer wins, and stays paid.
    EXPECT_EQ(load("146"), "Premios pagados conservados: 1");
    // The one paid row survives the corrected result.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE cod_loteria = 'TERMINAL' AND estado = 'C'"), "1");
}

TEST_F(PremiosCarga, ARowWithoutItsNumberStopsTheWalkAfterTheRowsAbove) {
    console(kHeadOffice);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        listAll(f);
        entry(f, "TRIPLE A", "123", QStringLiteral("ARI"));   // row 1
        // TERMINAL has a number but no tick, so the walk skips it.
        f.Tabla->Cells("num", rowOf(*f.Tabla, "TERMINAL")) = QStringLiteral("145");   // row 2, not ticked
        // CUATRO is ticked with no number, so the walk stops here with a message. TRIPLE A, above
        // it, is already loaded.
        f.Tabla->Cells("marca", rowOf(*f.Tabla, "CUATRO")) = true;                    // row 3, no number
        // This driver records only forms opened from here on, so an empty list means no notice
        // followed the partial walk.
        FormDriver inner;
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_TRUE(inner.openings.empty());   // no notice
        EXPECT_EQ(f.Tabla->text("premiado", rowOf(*f.Tabla, "TRIPLE A")), "X");
        EXPECT_EQ(f.Tabla->text("premiado", rowOf(*f.Tabla, "TERMINAL")), "");
    });
    EXPECT_EQ(boxes.texts(),
              QStringList({"Para CUATRO debe especificarse el numero, por favor corrigalo e intente de nuevo"}));
    EXPECT_EQ(results(), "TRIPLE A|123|ARI");
}

// Two operators load the same result at once: the load that waited for the other one's is stopped by
// the server (its snapshot predates the other's prize rows) and the console runs it again, so both end
// as if one had loaded after the other: nothing is reported, the result counts both loads, the draw has
// its prize rows once.
TEST_F(PremiosCarga, ALoadThatWaitedForAnotherOfTheSameDrawRunsAgainAndSettles) {
    console(kHeadOffice);
    // Two extra admin connections are used: one holds the closing lock and one runs a direct load,
    // apart from the console's own.
    gvb::db::Connection holder, other;
    ASSERT_TRUE(holder.connect(db().adminParams()));
    ASSERT_TRUE(other.connect(db().adminParams()));
    // The helper polls the process list up to 1000 times at 5 ms, about five seconds, until
    // exactly n other sessions run a statement naming "INTO bloqueos". It returns false on
    // timeout.
    auto waiting = [&](int n) {
        for (int i = 0; i < 1000; ++i) {
            if (scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
                       "INFO LIKE '%INTO bloqueos%'") == std::to_string(n))
                return true;
            QTest::qWait(5);
        }
        return false;
    };
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        listAll(f);
        entry(f, "TERMINAL", "145");
        // Inside the open transaction, the holder inserts or touches the day's "cierre" row in
        // bloqueos and keeps its row lock until COMMIT. The duplicate-key clause keeps the insert
        // valid when the row already exists.
        ASSERT_TRUE(holder.execute("START TRANSACTION"));
        ASSERT_TRUE(
            holder.execute("INSERT INTO bloqueos (clave) VALUES ('cierre:2026-12-14') "
                           "ON DUPLICATE KEY UPDATE clave = clave"));
        std::string answer;
        // The direct call runs on its own thread because it blocks behind the holder. It yields
        // the function's first cell or the connection's error text.
        std::thread first([&] {
            std::vector<gvb::db::ResultSet> rs;
            answer = other.execute("SELECT b_pre_cargar('2026-12-14', 'TERMINAL', '145', '', 'red', '0001')", &rs)
                         ? rs[0].rows[0][0].value_or("")
                         : other.lastError().message;
        });
        // The console's load starts only once the direct call is seen waiting, which fixes the
        // order of the two loads.
        ASSERT_TRUE(waiting(1));
        f.cmdPremiar->click();
        EXPECT_TRUE(waiting(2)) << "the console's load waits behind the other one";
        // COMMIT releases the lock, and both waiting loads then go on in turn.
        ASSERT_TRUE(holder.execute("COMMIT"));
        first.join();
        waitLoads();
        EXPECT_EQ(answer, "X");
        EXPECT_EQ(f.Tabla->RowCount(), 0) << "a completed load clears the list";
    });
    EXPECT_EQ(boxes.texts(), QStringList());
    // veces counts both loads on the one result, and the next check shows that no id_ren got two
    // prize rows.
    EXPECT_EQ(scalar("SELECT veces FROM historico_banca WHERE cod_loteria = 'TERMINAL' AND fecha = '2026-12-14'"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT id_ren) FROM premios_agencia WHERE cod_loteria = 'TERMINAL'"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM premios_agencia WHERE cod_loteria = 'TERMINAL'"), "0");
}

TEST_F(PremiosCarga, AFailedStatementStopsTheWalkAndIsShownAsAFailure) {
    console(kHeadOffice);
    // The server fails the second draw's statement.
    exec("CREATE TRIGGER t_premios_falla BEFORE INSERT ON historico_banca FOR EACH ROW "
         "IF NEW.cod_loteria = 'TERMINAL' THEN SIGNAL SQLSTATE 'HY000' SET MESSAGE_TEXT = 'disco lleno'; END IF");
    // The guard drops the trigger even when an ASSERT returns early, so later tests never inherit
    // the failing insert.
    auto dropTrigger = qScopeGuard([&] { exec("DROP TRIGGER IF EXISTS t_premios_falla"); });
    FormDriver drive;
    drive.when("TfrmPremios_new", [&](TForm&) {
        TfrmPremios_new& f = gvb::ui::single<TfrmPremios_new>();
        listAll(f);
        entry(f, "TRIPLE A", "123", QStringLiteral("ARI"));
        entry(f, "TERMINAL", "145");
        // LOTTO 1 comes after the failing TERMINAL row, so it is never reached and stays unmarked.
        entry(f, "LOTTO 1", "5");
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_EQ(column(*f.Tabla, "premiado").mid(0, 4), QStringList({"X", "", "", ""}));
    });
    gvb::ui::single<TfrmPremios_new>().ShowModal();
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmPremios_new"}));   // no notice
    ASSERT_EQ(boxes.events.size(), 1u);
    // The failure is shown as one error dialog carrying the server's text, and no notice follows.
    EXPECT_EQ(boxes.events[0].kind, gvb::ui::DialogEvent::Error);
    EXPECT_TRUE(boxes.events[0].text.contains("disco lleno")) << boxes.events[0].text.toStdString();
    EXPECT_EQ(results(), "TRIPLE A|123|ARI");
}

TEST_F(PremiosCarga, EachAnswerHasItsMessageAndNoneCountsAsLoaded) {
    struct Case {
        const char* what;
        ConsoleIdentity who;
        const char* clock;
        QDate date;
        const char* lottery;
        const char* typed;
        const char* sign;
        QString message;
    };
    const Case cases[] = {
        {"not closed yet", kHeadOffice, "10:00:00", QDate(2026, 12, 14), "TRIPLE A", "123", "ARI",
         "Loteria  TRIPLE A  no juega este dia o no esta Cerrada..."},
        {"no closing hour on Sundays", kHeadOffice, "20:00:00", QDate(2026, 12, 13), "TERMINAL", "123", "",
         "Existe un problema con la hora de premiacion en el sorteo..."},
        {"before the window", kHeadOffice, "20:00:00", QDate(2026, 11, 2), "TRIPLE A", "123", "ARI",
         "Esta fuera del rango de fechas de premiacion"},
        {"an animal the server does not know", kHeadOffice, "20:00:00", QDate(2026, 12, 14), "Mega Lotto", "7", "",
         "Numero o signo invalido para la Loteria  Mega Lotto..."},
        {"a sub-bank's console", kSubBank, "20:00:00", QDate(2026, 12, 14), "TRIPLE A", "123", "ARI",
         "No tiene permiso para premiar..."},
    };
    for (const Case& c : cases) {
        // The clock, identity and dialog log are reset for each case. SCOPED_TRACE names the case
        // in any failure.
        SCOPED_TRACE(c.what);
        fixClock(kFixtureDate, c.clock);
        console(c.who);
        boxes.clear();
        FormDriver drive;
        drive.when("TfrmPremios_new", [&](TForm&) {
            TfrmPremios_new& f = gvb::ui::single<TfrmPremios_new>();
            // The date is set before the listing, so the rows and the load use that case's date.
            f.fecha->setDate(c.date);
            listAll(f);
            entry(f, c.lottery, c.typed, c.sign);
            f.cmdPremiar->click();
            waitLoads();
            EXPECT_EQ(f.Tabla->text("premiado", rowOf(*f.Tabla, c.lottery)), "");
        });
        gvb::ui::single<TfrmPremios_new>().ShowModal();
        EXPECT_EQ(drive.openedNames(), QStringList({"TfrmPremios_new"}));
        EXPECT_EQ(boxes.texts(), QStringList({c.message}));
    }
    // Across all five refusals, no result reached the server.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_banca"), "0");
}

TEST_F(PremiosCarga, TheChecklistLoaderSettlesWithItsDashedDateAndCloses) {
    console(kHeadOffice);
    open<TfrmSeleccion2>([&](TfrmSeleccion2& s) {
        s.listado->setChecked(s.listado->Items().indexOf("TERMINAL"), true);
        s.cmdAgregar->click();
    });
    FormDriver drive;
    drive.when("TfrmPremios", [&](TForm&) {
        TfrmPremios& f = gvb::ui::single<TfrmPremios>();
        // Only TERMINAL was ticked, so it is row 0, and the number goes through the grid's typing
        // check.
        ASSERT_TRUE(type(*f.Tabla, "num", 0, "145"));
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_FALSE(f.isVisible());
    });
    // While the notice is open, the checklist loader's row is already marked loaded. The loader
    // closes after the notice.
    drive.when("Tfrmmensaje", [&](TForm&) { EXPECT_EQ(gvb::ui::single<TfrmPremios>().Tabla->text("premiado", 0), "X"); });
    gvb::ui::single<TfrmPremios>().ShowModal();
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmPremios", "Tfrmmensaje"}));
    EXPECT_EQ(results(), "TERMINAL|145|");
    // Ticket 1001 wins exactly once under the loaded TERMINAL result.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE cod_loteria = 'TERMINAL' AND nro_ticket = 1001"), "1");
}

TEST_F(PremiosCarga, APreSelectedDrawIsMarkedDrawnWhenItsResultIsLoaded) {
    console(kSuperUser);
    signInAs("0001", "jefe");
    // The rfind(..., 0) == 0 test is a prefix check that the registration answer begins with
    // "Sorteos registrados".
    ASSERT_EQ(consoleScalar("SELECT b_premiar_tri('20261214','TERMINAL$145$$zamorano$045$$TRIPLE A$777$LEO','','A',"
                            "'jefe','0001'," + q(tokenOf("0001")) + ")").rfind("Sorteos registrados", 0), 0u);
    console(kSuperUser);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        listAll(f);
        entry(f, "TERMINAL", "145");
        f.cmdPremiar->click();
        waitLoads();
    });
    EXPECT_EQ(rows("SELECT cod_loteria, estado, IFNULL(hora_sor, '') FROM premiar ORDER BY id_sorteo"),
              (Rows{{"TERMINAL", "P", "2026-12-14 20:00:00"}, {"zamorano", "S", ""}, {"TRIPLE A", "S", ""}}));
    const std::string drawn = scalar("SELECT id_sorteo FROM premiar WHERE cod_loteria = 'TERMINAL'");
    // Once drawn, a pre-selected draw can no longer be removed with the 'E' call, and the answer
    // names its id.
    EXPECT_EQ(consoleScalar("SELECT b_premiar_tri('',''," + q(drawn) + ",'E','jefe','0001'," + q(tokenOf("0001")) + ")"),
              "Sorteo Nro: " + drawn + " ya fue sorteado, no puede eliminarse");
}

}  // namespace
