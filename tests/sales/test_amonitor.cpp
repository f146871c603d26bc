// The live sales monitor: the receiver before and after a pick on both consoles, the states and their
// buttons, the seconds counter, the range and "Anterior", the rows against the server's, a refresh
// without rows and a refused minimum, the lottery text of a selection, the timer's refresh, the double
// click that opens the tickets of the number, and Arbol.txt.
#include "core/QueryThread.h"
#include "core/qespSearchTreeview.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "sales/Amonitor.h"
#include "tests/sales/NumerosFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <functional>

using namespace gvb::test;

namespace {

class Amonitor : public NumerosDb {
protected:
    void SetUp() override {
        NumerosDb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        // The lists' own lottery closes at 19:00 like the others, so "Abiertas" takes it at 10:00.
        exec("UPDATE loterias_banca2 SET hora_lot1 = '19:00:00', hora_lot2 = '19:00:00', hora_lot3 = '19:00:00', "
             "hora_lot4 = '19:00:00', hora_lot5 = '19:00:00', hora_lot6 = '19:00:00', hora_lot7 = '19:00:00' "
             "WHERE codigo_lot = 'LT.10'");
    }
    void TearDown() override {
        NumerosDb::TearDown();
    }
    static TfrmAmonitor& form() { return gvb::ui::single<TfrmAmonitor>(); }
    // Waits for the refresh the last action started: it runs in a query thread.
    static void settle(TfrmAmonitor& f) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.busy(); }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 5000));
    }

    // Shows the monitor; `script` runs inside it.
    void open(const std::function<void(TfrmAmonitor&)>& script) {
        auto& f = form();
        FormDriver drive;
        drive.when("TfrmAmonitor", [&](TForm&) { script(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // The enabled buttons, whether the tree panel shows and whether the refresh timer runs.
    static QString state(const TfrmAmonitor& f) {
        QStringList on;
        for (QPushButton* b : {f.Boto1, f.Boto2, f.Boto3, f.Boto4, f.Boto5, f.boto_rec})
            if (b->isEnabled()) on << b->objectName();
        if (!f.panelArbol->isHidden()) on << "tree";
        if (f.refresco->isActive()) on << "timer";
        return on.join(u' ');
    }
    static QTreeWidgetItem* node(const TfrmAmonitor& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return n;
        return nullptr;
    }
    // Today's counted straight plays of a condition, as the server sums them.
    std::string sold(const std::string& where) {
        return scalar("SELECT IFNULL(SUM(r.monto), 0) FROM ren_tickets r JOIN tickets t USING (cod_agencia, nro_ticket) "
                      "JOIN agencias_banca a ON a.codigo_age = r.cod_agencia WHERE r.anulado = 'N' AND t.anulado = 'N' "
                      "AND r.valida = 1 AND r.fecha = '2026-12-14' AND LEFT(r.numero, 1) NOT IN ('A','V','T','C','B') "
                      "AND (" + where + ")");
    }
    static std::string total(const TfrmAmonitor& f) { return f.totalVentas->text().remove(u',').toStdString(); }

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Amonitor, TheReceiverBeforeAndAfterAPickOnBothConsoles) {
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos");
        EXPECT_EQ(f.boto_rec->text(), "Todos");
        ASSERT_GT(f.tv->topLevelItemCount(), 0);
        EXPECT_EQ(f.tv->topLevelItem(0)->text(0), "Todos -");
        EXPECT_TRUE(QFile::exists(gvb::ui::ArbolFile()));
        // The head office's "Todos": every agency's sales.
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(total(f), sold("1"));
        // A node: its code, and the code and name on the button.
        f.boto_rec->click();
        f.tvLeafNodeChecked(node(f, "R1"));
        EXPECT_EQ(f.cLoteriar->text(), "R1");
        EXPECT_EQ(f.boto_rec->text(), "R1 - NORTE");
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(total(f), sold("a.codigo_ban IN ('R1', 'R11', 'R111', 'R1111', 'R12')"));
        // "Todos -" again.
        f.boto_rec->click();
        f.tvLeafNodeChecked(node(f, "Todos"));
        EXPECT_EQ(f.cLoteriar->text(), "Todos");
        EXPECT_EQ(f.boto_rec->text(), "Todos");
        f.Boto3->click();
        f.Boto5->click();
    });
    // Cerrar took the tree's file away.
    EXPECT_FALSE(QFile::exists(gvb::ui::ArbolFile()));

    console(kSubBank);
    open([&](TfrmAmonitor& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.boto_rec->text(), "R11 ");
        EXPECT_EQ(f.tv->topLevelItem(0)->text(0), "R11 - NORTE CENTRO    *ACTIVO  /2");
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(total(f), sold("a.codigo_ban IN ('R11', 'R111', 'R1111')"));
        f.Boto3->click();
        f.Boto5->click();
    });
}

TEST_F(Amonitor, TheStatesAndTheirButtons) {
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        struct Step {
            const char* action;
            std::function<void()> run;
            QString after;
        } steps[] = {
            {"shown", [] {}, "Boto2 Boto5 boto_rec"},
            {"Monitorear", [&] { f.Boto2->click(); }, "Boto3 boto_rec timer"},
            {"Pausar", [&] { f.Boto3->click(); }, "Boto2 Boto4 Boto5 boto_rec"},
            {"sub-bank button", [&] { f.boto_rec->click(); }, "Boto5 boto_rec tree"},
            {"a node", [&] { f.tvLeafNodeChecked(node(f, "R2")); }, "Boto2 Boto5 boto_rec"},
            {"Monitorear", [&] { f.Boto2->click(); }, "Boto3 boto_rec timer"},
            {"sub-bank button while monitoring", [&] { f.boto_rec->click(); }, "Boto5 boto_rec tree"},
            {"Todos", [&] { f.tvLeafNodeChecked(node(f, "Todos")); }, "Boto2 Boto5 boto_rec"},
            {"Monitorear", [&] { f.Boto2->click(); }, "Boto3 boto_rec timer"},
            {"Pausar", [&] { f.Boto3->click(); }, "Boto2 Boto4 Boto5 boto_rec"},
            // The fixture has less than a page: the second one is empty, so monitoring stops.
            {"Siguiente", [&] { f.Boto4->click(); }, "Boto1 Boto2 Boto4 Boto5 boto_rec"},
            {"Pausar from 1000", [&] { f.Boto3->click(); }, "Boto1 Boto2 Boto4 Boto5 boto_rec"},
            {"Anterior back to 0", [&] { f.Boto1->click(); }, "Boto2 Boto4 Boto5 boto_rec"},
            {"Monitorear", [&] { f.Boto2->click(); }, "Boto3 boto_rec timer"},
            {"a double click", [&] { Q_EMIT f.Tabla->CellDblClick(0, 0); }, "Boto2 Boto4 Boto5 boto_rec"},
            {"Monitorear", [&] { f.Boto2->click(); }, "Boto3 boto_rec timer"},
            {"a refresh without rows",
             [&] {
                 f.montoMinimo->setText("1000000");
                 f.refrescoTimer();
                 settle(f);
             },
             "Boto2 Boto4 Boto5 boto_rec"},
        };
        FormDriver inner;   // the tickets list of the double click is recorded, not shown
        for (const Step& s : steps) {
            s.run();
            settle(f);
            EXPECT_EQ(state(f).toStdString(), s.after.toStdString()) << s.action;
        }
        EXPECT_EQ(boxes.last().toStdString(), "No existen Datos!!!");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        // Escape closes the form only while "Cerrar" is enabled.
        f.montoMinimo->setText("0");
        f.Boto2->click();
        settle(f);
        f.reject();
        EXPECT_TRUE(f.isVisible());
        f.Boto3->click();
    });
}

TEST_F(Amonitor, TheCounterTheRangeAndAnterior) {
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        EXPECT_EQ(f.R1->text() + "|" + f.R2->text(), "0|1.000");
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(f.segundos->text(), "0");
        EXPECT_TRUE(f.contador->isActive());
        QStringList shown;
        for (int i = 0; i < 32; ++i) {
            f.contadorTimer();
            shown << f.segundos->text();
        }
        QStringList want;
        for (int i = 1; i <= 30; ++i) want << QString::number(i);
        want << "0" << "1";
        EXPECT_EQ(shown, want);
        // A refresh starts the count again.
        f.refrescoTimer();
        settle(f);
        EXPECT_EQ(f.segundos->text(), "0");
        EXPECT_EQ(f.va, 0);
        EXPECT_FALSE(f.Boto1->isEnabled());

        // "Siguiente" moves the range and its refresh shows the rows 1001 to 2000 of the server's order;
        // "Anterior" is enabled from 1000 on. The fixture's groups with 1,100 more make two pages.
        f.Boto3->click();
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 97001, '2026-12-14', 'N')");
        exec("SET SESSION max_recursive_iterations = 5000");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) "
             "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
             "SELECT 97001, 'A1', '2026-12-14', 'CUATRO', LPAD(i, 4, '0'), '', 0.5 FROM n");
        const int groups = std::stoi(scalar(
            "SELECT COUNT(*) FROM (SELECT 1 FROM ren_tickets r JOIN tickets t USING (cod_agencia, nro_ticket) "
            "WHERE r.anulado = 'N' AND t.anulado = 'N' AND r.valida = 1 AND r.fecha = '2026-12-14' "
            "AND r.tipo IN (1, 2, 3, 8, 9, 10, 11, 15) GROUP BY r.cod_loteria, r.numero, r.signo) g"));
        ASSERT_GT(groups, 1000);
        f.Boto2->click();
        settle(f);
        ASSERT_EQ(f.Tabla->RowCount(), 1000);
        const QString firstOfPageOne = f.Tabla->text("loteria", 0) + f.Tabla->text("nro", 0);
        f.Boto3->click();
        f.Boto4->click();
        settle(f);
        EXPECT_EQ(f.x11, 1000);
        EXPECT_EQ(f.R1->text() + "|" + f.R2->text(), "1,000.00|2,000.00");
        EXPECT_TRUE(f.Boto1->isEnabled());
        EXPECT_EQ(f.Tabla->RowCount(), groups - 1000);
        EXPECT_NE(f.Tabla->text("loteria", 0) + f.Tabla->text("nro", 0), firstOfPageOne);
        EXPECT_EQ(f.Tabla->text("mt", f.Tabla->RowCount() - 1), "0.50") << "the smallest groups close the order";
        f.Boto3->click();
        f.Boto1->click();
        settle(f);
        EXPECT_EQ(f.x11, 0);
        EXPECT_FALSE(f.Boto1->isEnabled());
        EXPECT_FALSE(f.refresco->isActive());   // "Anterior" refills without monitoring
        EXPECT_TRUE(f.contador->isActive());
        EXPECT_EQ(f.Tabla->RowCount(), 1000);
        EXPECT_EQ(f.Tabla->text("loteria", 0) + f.Tabla->text("nro", 0), firstOfPageOne);
        EXPECT_EQ(f.R1->text() + "|" + f.R2->text(), "0.00|1,000.00");
        f.contador->stop();
    });
}

TEST_F(Amonitor, TheRowsTheRefusedMinimumAndTheTimersRefresh) {
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        f.N2->setChecked(true);   // triples
        f.montoMinimo->setText("2,5");
        f.Boto2->click();
        settle(f);
        const std::string where = "CHAR_LENGTH(r.numero) = 3";
        // Every group above 2.50, the largest first; the total is theirs.
        const auto want = rows("SELECT r.cod_loteria, SUM(r.monto) FROM ren_tickets r JOIN tickets t USING (cod_agencia, "
                               "nro_ticket) WHERE r.anulado = 'N' AND t.anulado = 'N' AND r.valida = 1 AND " + where +
                               " AND LEFT(r.numero, 1) NOT IN ('A','V','T','C','B') GROUP BY r.cod_loteria, r.numero, "
                               "r.signo HAVING SUM(r.monto) > 2.5 ORDER BY SUM(r.monto) DESC, r.cod_loteria, r.numero, r.signo");
        ASSERT_EQ(f.Tabla->RowCount(), int(want.size()));
        double sum = 0;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) {
            EXPECT_EQ(f.Tabla->text("loteria", r).toStdString(), QString::fromStdString(want[r][0]).toUpper().toStdString());
            EXPECT_EQ(f.Tabla->text("mt", r).remove(u',').toStdString(), want[r][1]);
            sum += std::stod(want[r][1]);
        }
        EXPECT_DOUBLE_EQ(std::stod(total(f)), sum);
        // TRIPLE A 123 LEO: the number and the sign apart, the largest play's ticket kept hidden.
        bool seen = false;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("loteria", r) == "TRIPLE A" && f.Tabla->text("nro", r) == "123" &&
                f.Tabla->text("sorte", r) == "S" && !f.Tabla->text("signo", r).isEmpty())
                seen = true;
        EXPECT_TRUE(seen);

        // The timer's refresh, with a shortened interval, picks up a new sale.
        const std::string before = total(f);
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A2', 3999, '2026-12-14', 'N')");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
             "(3999, 'A2', '2026-12-14', 'TERMINAL', '321', '', 40.00)");
        f.refresco->setInterval(50);
        f.refresco->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return total(f) != before; }, 5000));
        EXPECT_DOUBLE_EQ(std::stod(total(f)), sum + 40);
        f.Boto3->click();
        settle(f);

        // A minimum that is no number: the server's refusal, and monitoring stops.
        f.montoMinimo->setText("abc");
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(boxes.last().toStdString(), "El monto minimo debe ser un numero");
        EXPECT_EQ(state(f).toStdString(), "Boto2 Boto4 Boto5 boto_rec");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(Amonitor, TheSelectionTextAndARestrictedUser) {
    exec("UPDATE usuarios_banca SET usu_lote = 'TRA,C4D' WHERE codigo_ban = '0001' AND usuario_ban = 'red'");
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        EXPECT_EQ(f.lotteryArgument(), "Abiertas");
        f.L3->click();
        EXPECT_FALSE(f.panelLoterias->isHidden());
        EXPECT_EQ(f.listado->Items(), (QStringList{"TRIPLE A", "CUATRO"}));
        EXPECT_EQ(f.ids, (QStringList{"TRA", "C4D"}));
        const QString today = QString::fromStdString(
            scalar("SELECT GROUP_CONCAT(CONCAT('''', codigo_lot, ''',') ORDER BY codigo_lot SEPARATOR '') FROM ("
                   "SELECT codigo_lot FROM loterias_banca2 WHERE lote_dia(codigo_lot, '2026-12-14') = 1 AND "
                   "estado_lot = 'A') l"));
        auto sorted = [](QString text) {   // the quoted part in code order, then the ticked entries
            const qsizetype end = text.lastIndexOf(QStringLiteral("',")) + 2;
            QStringList parts = text.left(end).split(QStringLiteral("',"), Qt::SkipEmptyParts);
            parts.sort();
            return parts.join(QStringLiteral("',")) + QStringLiteral("',") + text.mid(end);
        };
        // Nothing ticked: today's lotteries only, each quoted and followed by ",".
        EXPECT_EQ(sorted(f.lotteryArgument()), today);
        // The last entry ticked takes no comma; an earlier one does.
        f.listado->setChecked(1, true);
        EXPECT_EQ(sorted(f.lotteryArgument()), today + "CUATRO");
        f.listado->setChecked(0, true);
        EXPECT_EQ(sorted(f.lotteryArgument()), today + "TRIPLE A,CUATRO");

        // The server keeps the user's own lotteries only, whatever the text names.
        f.Boto2->click();
        settle(f);
        EXPECT_EQ(f.laslote, f.lotteryArgument());
        QSet<QString> shown;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) shown << f.Tabla->text("loteria", r);
        EXPECT_EQ(shown, (QSet<QString>{"TRIPLE A", "CUATRO"}));
        EXPECT_EQ(total(f), sold("r.cod_loteria IN ('TRIPLE A', 'CUATRO')"));
        f.Boto3->click();
    });
}

TEST_F(Amonitor, AnUnrestrictedUserSeesOnlyTheTickedLottery) {
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        f.L3->click();
        const int cuatro = int(f.listado->Items().indexOf("CUATRO"));
        ASSERT_GE(cuatro, 0);
        ASSERT_GT(f.listado->Count(), 2) << "the user may see every lottery";
        f.listado->setChecked(cuatro, true);
        f.Boto2->click();
        settle(f);
        QSet<QString> shown;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) shown << f.Tabla->text("loteria", r);
        EXPECT_EQ(shown, (QSet<QString>{"CUATRO"}));
        EXPECT_EQ(total(f), sold("r.cod_loteria = 'CUATRO'"));
        f.Boto3->click();
    });
}

TEST_F(Amonitor, TheWindowAnswersWhileARefreshRuns) {
    // The lines are locked by another connection, so the refresh waits on the server: meanwhile the
    // form keeps handling events, a timer that falls due is skipped, "Cerrar" stays off, and the rows
    // arrive once the lock goes.
    console(kHeadOffice);
    open([&](TfrmAmonitor& f) {
        gvb::db::Connection holder;
        ASSERT_TRUE(holder.connect(db().adminParams()));
        ASSERT_TRUE(holder.execute("USE `" + db().name() + "`"));
        ASSERT_TRUE(holder.execute("LOCK TABLES ren_tickets WRITE"));
        f.Boto2->click();
        EXPECT_TRUE(f.busy());
        int ticks = 0;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
        t.start(10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, 60000)) << "the event loop kept running";
        f.refrescoTimer();   // skipped: one refresh at a time
        EXPECT_TRUE(f.busy());
        EXPECT_FALSE(f.Boto5->isEnabled());
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        ASSERT_TRUE(holder.execute("UNLOCK TABLES"));
        settle(f);
        EXPECT_GT(f.Tabla->RowCount(), 0);
        EXPECT_EQ(total(f), sold("1"));
        f.Boto3->click();
    });
}

TEST_F(Amonitor, TheDoubleClickStopsAndOpensTheTicketsOfTheNumber) {
    console(kSubBank);
    FormDriver drive;
    drive.when("TfrmAmonitor", [&](TForm&) {
        auto& f = form();
        f.boto_rec->click();
        f.tvLeafNodeChecked(node(f, "R11"));
        f.Boto2->click();
        settle(f);
        ASSERT_GT(f.Tabla->RowCount(), 0);
        f.contador->stop();
        f.segundos->setText("7");
        Q_EMIT f.Tabla->CellDblClick(1, 0);
        EXPECT_FALSE(f.refresco->isActive());
        EXPECT_FALSE(f.contador->isActive());
        EXPECT_EQ(state(f).toStdString(), "Boto2 Boto4 Boto5 boto_rec");
        f.Boto5->click();
    });
    form().ShowModal();
    EXPECT_FALSE(drive.pending());
    ASSERT_EQ(drive.openedNames(), (QStringList{"TfrmAmonitor", "Tfrmrptnumeros21"}));
    const auto& given = drive.openings[1].controls;
    const auto& f = form();
    EXPECT_EQ(given["merata2"], f.Tabla->text("loteria", 0));
    EXPECT_EQ(given["mero"], f.Tabla->text("nro", 0));
    EXPECT_EQ(given["reso"], "R11 - NORTE CENTRO ");
    EXPECT_EQ(given["fecha"], "14/12/2026");
    EXPECT_EQ(given["signo"], f.Tabla->text("signo", 0));
}

}  // namespace

namespace {

TEST_F(Amonitor, APairOfTheTwoAnimalLotteryKeepsItsStoredNumber) {
    exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
         "('F', '5', 'CABALLO', 'YEGUA'), ('F', '12', 'GALLO', 'GALLINA')");
    console(kHeadOffice);
    data->ElAnimal();   // the animal names the sign-in loads
    open([&](TfrmAmonitor& f) {
        f.n4->setChecked(true);
        f.Boto2->click();
        settle(f);
        int pair = -1;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("loteria", r) == "PAREJAS") pair = r;
        ASSERT_GE(pair, 0);
        EXPECT_EQ(f.Tabla->text("nro", pair).toStdString(), "0512");
        EXPECT_EQ(f.Tabla->text("signo", pair).toStdString(), data->valida5("0512").toStdString());
        EXPECT_FALSE(f.Tabla->text("signo", pair).isEmpty());
        EXPECT_EQ(f.Tabla->text("sorte", pair).toStdString(), "F");
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.last().toStdString();
        f.Boto3->click();
    });
}

}  // namespace

namespace {

// Every lottery ticked, lines whose numbers name no animal of their lottery (among them the zero-slot
// lottery's "33" and two pairs of the two-animal lottery, which has no animals here): the grid shows every line with "?" for the animal, and
// each refresh tells once how many lines that were, never a box per line, in a notice the next one
// replaces.
TEST_F(Amonitor, UnknownAnimalsGiveOneNoticePerRefresh) {
    const std::string today = q(kFixtureDate);
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A2', 3998, " + today + ", 'N')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
         "(3998, 'A2', " + today + ", 'GUACHARO', '33', '', 4.00), (3998, 'A2', " + today + ", 'PAREJAS', '4499', '', 4.00), "
         "(3998, 'A2', " + today + ", 'PAREJAS', '0512', '', 4.00)");
    console(kHeadOffice);
    data->ElAnimal();   // no animals of the two-animal lottery, no "33" of GUACHARO
    open([&](TfrmAmonitor& f) {
        f.L3->click();
        for (int i = 0; i < f.listado->count(); ++i) f.listado->setChecked(i, true);
        f.Boto2->click();
        settle(f);
        ASSERT_GT(f.Tabla->RowCount(), 0);
        QStringList unknown;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("signo", r) == "?") unknown << f.Tabla->text("loteria", r) + " " + f.Tabla->text("nro", r);
        for (const char* line : {"GUACHARO 33", "PAREJAS 0512", "PAREJAS 4499"})
            EXPECT_TRUE(unknown.contains(line)) << line << " in " << unknown.join(", ").toStdString();
        const QString notice = QString("No Existe....Animal: %1 lineas con un numero que no es animal de su loteria")
                                   .arg(unknown.size());
        EXPECT_EQ(boxes.texts().join("|").toStdString(), notice.toStdString());
        // The timer's refresh: one more notice, not one per line.
        f.refresco->setInterval(50);
        f.refresco->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts().size() > 1; }, 20000));
        f.Boto3->click();
        settle(f);
        EXPECT_EQ(boxes.texts().join("|").toStdString(), (notice + "|" + notice).toStdString());
        // Notices that neither wait nor take the focus, the second replacing the first.
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Notice), 2);
    });
}

}  // namespace
