// The blocked-numbers list end to end: the tree of each console, the list for each receiver and
// lottery with and without the monitor, the monitor's timers (a reload that is no activity of the
// user), the three unblockings with their exact calls, questions and audit rows, an unblocking
// whose question stayed open over a reload, "Agregar", the double click, and Arbol.txt's life.
#include "core/qespSearchTreeview.h"
#include "lotteries/Atapado.h"
#include "lotteries/Tapados.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace gvb::test;

namespace {

// Entries of every receiver: manual ones, a whole-kind one of the bank, and two generated today.
const char* const kTapadosRows =
    "('0001', 'TS', 'N7', 0, 'MR', '2026-12-01'), ('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), "
    "('R1', 'TRIPLE A', 'P123', 20, 'MA', '2026-12-02'), ('R11', 'TERMINAL', 'S05', 0, 'GR', '2026-12-14'), "
    "('R2', 'TERMINAL', 'N45', 5, 'GA', '2026-12-14')";

// The number search of the sales monitoring, with the controls the list sets on it.
class TapadosSearchStub : public TForm {
public:
    TapadosSearchStub() {
        setObjectName(QStringLiteral("frmRPTNumeros2"));
        for (const char* n : {"cLoteriar", "marca"}) gvb::ui::named(new QLabel(this), QString::fromLatin1(n));
        gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"));
        gvb::ui::named(new QDateEdit(this), QStringLiteral("fecha"));
        auto* lottery = gvb::ui::named(new QComboBox(this), QStringLiteral("cLoteria"));
        // The lottery box is editable so that a lottery code can be put in as text even when it is
        // not one of its items.
        lottery->setEditable(true);
        gvb::ui::named(new QLineEdit(this), QStringLiteral("cNumero"));
    }
};

// Answers a question after running something while it is open.
class TapadosSlowAnswer : public gvb::ui::DialogRecorder {
public:
    // Runs while the question is still open, before the answer is returned.
    std::function<void()> whileAsking;
    // Records the question like the base recorder, runs `whileAsking`, then always answers yes, so
    // the unblocking continues after whatever happened meanwhile.
    bool confirm(const QString& title, const QString& text, gvb::ui::Icon icon, bool defaultYes) override {
        DialogRecorder::confirm(title, text, icon, defaultYes);
        if (whileAsking) whileAsking();
        return true;
    }
};

// Each test starts with the five `kTapadosRows` entries in tapados2, on top of the network
// fixture.
class Tapados : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // Stops before seeding when the base setup already failed fatally, since `data` and the
        // database may not be usable.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        // Of these rows, only R2 and R11 carry a kind starting with "G"; those are the two the
        // monitor shows.
        exec(std::string("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES ") + kTapadosRows);
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    // A new list, as the menu opens it, for the console; the script runs inside it.
    void inTapados(const ConsoleIdentity& who, const std::function<void(TfrmTapados&)>& inside) {
        // Signs in first, so the list builds its tree and lottery box for that console's identity.
        signInConsole(*data, who);
        // A fresh form from the registry for each call, as the menu opens it; nothing carries over
        // between calls.
        auto* f = qobject_cast<TfrmTapados*>(gvb::ui::FormRegistry::instance().create("TfrmTapados"));
        ASSERT_NE(f, nullptr);
        FormDriver drive;
        // The script runs once the modal form is showing, and `f` stays valid until `ShowModal`
        // returns.
        drive.when("TfrmTapados", [&](TForm&) { inside(*f); });
        f->ShowModal();
        // Fails the test if the form never opened and the script was never run.
        EXPECT_FALSE(drive.pending());
    }
    // Checks the tree node whose code matches and then selects the lottery; both must exist or the
    // test aborts. Changing the combo index is what reloads the grid.
    static void tapadosView(TfrmTapados& f, const QString& receiver, const QString& lottery = "TODAS") {
        QTreeWidgetItem* node = nullptr;
        // The last matching node wins; codes are expected to be unique in the tree.
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == receiver) node = n;
        ASSERT_NE(node, nullptr) << receiver.toStdString();
        f.tvLeafNodeChecked(node);
        const int i = f.cLoteria->findText(lottery);
        ASSERT_GE(i, 0) << lottery.toStdString();
        f.cLoteria->setCurrentIndex(i);
    }
    // The grid as "receiver|lottery|number" lines.
    static QStringList tapadosShown(TfrmTapados& f) {
        QStringList out;
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            out << f.Lista->text("cod_banca", r) + u'|' + f.Lista->text("cod_loteria", r) + u'|' +
                       f.Lista->text("numero", r);
        return out;
    }
    static void tapadosSelect(TfrmTapados& f, const QString& line) {
        // Finds the grid row by its "receiver|lottery|number" line and selects it; a missing line
        // aborts the current test.
        const int r = static_cast<int>(tapadosShown(f).indexOf(line));
        ASSERT_GE(r, 0) << line.toStdString();
        f.Lista->setSelectedRow(r);
    }
    // The remaining entries in a fixed order, joined with " / ", or "" when the table is empty, so
    // tests can compare the whole table at once.
    std::string tapadosLeft() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero) "
                      "ORDER BY cod_banca, cod_loteria, numero SEPARATOR ' / '), '') FROM tapados2");
    }
    // The last statement put on the main shared query, which is where the unblockings place their
    // CALL.
    QString sent() const { return data->Query->SQL.Text(); }

    // A temporary folder used as the current folder, where Arbol.txt is expected to appear and be
    // removed.
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Tapados, TheListOfEachReceiverAndLotteryWithAndWithoutTheMonitor) {
    struct Case {
        const char* receiver;
        const char* lottery;
        bool monitor;
        QStringList rows;
    };
    // Without the monitor every kind shows; with it only the generated entries (R2 and R11) show,
    // so R1 with the monitor lists nothing. The orders are as the list produces them.
    const Case cases[] = {
        {"TODOS",
         "TODAS",
         false,
         {"R2|TERMINAL|N45", "R11|TERMINAL|S05", "R1|TERMINAL|N45", "R1|TRIPLE A|P123", "0001|TS|N7"}},
        {"TODOS", "TERMINAL", false, {"R2|TERMINAL|N45", "R11|TERMINAL|S05", "R1|TERMINAL|N45"}},
        {"R1", "TODAS", false, {"R1|TERMINAL|N45", "R1|TRIPLE A|P123"}},
        {"R1", "TRIPLE A", false, {"R1|TRIPLE A|P123"}},
        {"R3", "TODAS", false, {}},
        {"TODOS", "TODAS", true, {"R2|TERMINAL|N45", "R11|TERMINAL|S05"}},
        {"TODOS", "TERMINAL", true, {"R2|TERMINAL|N45", "R11|TERMINAL|S05"}},
        {"TODOS", "TRIPLE A", true, {}},
        {"R11", "TERMINAL", true, {"R11|TERMINAL|S05"}},
        {"R1", "TODAS", true, {}},
    };
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.receiver) + " " + c.lottery + (c.monitor ? " monitor" : ""));
            tapadosView(f, c.receiver, c.lottery);
            // Monitor and Parar are clicked around each check so that the next case starts without
            // timers.
            if (c.monitor) f.cmdMonitorear->click();
            EXPECT_EQ(tapadosShown(f), c.rows);
            EXPECT_EQ(f.cTotal->text(), QString::number(c.rows.size()));
            if (c.monitor) f.cmdParar->click();
        }
        // The hidden id and "Nivel", which repeats the kind.
        tapadosView(f, "R1", "TRIPLE A");
        // The grid's "Nivel" repeats the entry's kind, here "MA" for P123.
        EXPECT_EQ(f.Lista->text("nivel", 0), "MA");
        EXPECT_EQ(f.Lista->text("id", 0).toStdString(),
                  scalar("SELECT id FROM tapados2 WHERE cod_banca = 'R1' AND numero = 'P123'"));
        // The id column is filled from the table but hidden; the unblocking of a single entry
        // sends it.
        EXPECT_FALSE(f.Lista->Columns("id").visible());
    });
}

TEST_F(Tapados, EachConsoleStartsWithItsOwnFirstNodeAndArbolTxtLivesWhileOpen) {
    inTapados(kHeadOffice, [](TfrmTapados& f) {
        EXPECT_EQ(TQespSearchTreeview::NodeCode(f.tv->topLevelItem(0)), "TODOS");
        EXPECT_EQ(f.cLoteriar->text(), "TODOS");
        EXPECT_EQ(f.cLoteria->itemText(0), "TODAS");
        EXPECT_EQ(f.cLoteria->itemText(7), "ZAMORANO");
        EXPECT_EQ(f.Lista->RowCount(), 5);
        // Arbol.txt exists while the list is open.
        EXPECT_TRUE(QFile::exists(gvb::ui::ArbolFile()));
        EXPECT_TRUE(f.cmdMonitorear->isEnabled());
        EXPECT_FALSE(f.cmdParar->isEnabled());
        f.cmdCerrar->click();
    });
    // It is gone from the folder once the list closes through Cerrar.
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath("Arbol.txt")));
    // A sub-bank console's first node is its own code, and its start view lists only its own
    // entry. The file is again removed after the script ends without Cerrar.
    inTapados(kSubBank, [](TfrmTapados& f) {
        EXPECT_EQ(TQespSearchTreeview::NodeCode(f.tv->topLevelItem(0)), "R11");
        EXPECT_EQ(f.cLoteriar->text(), "R11");
        EXPECT_TRUE(f.cLoteriar2->text().startsWith("R11 - "));
        EXPECT_EQ(tapadosShown(f), QStringList{"R11|TERMINAL|S05"});
    });
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath("Arbol.txt")));
}

// Counts inactivity restarts. Timer ticks must not emit this signal, but the user's own Parar
// reload must.
TEST_F(Tapados, TheMonitorReloadsOnItsOwnQueryWithoutCountingAsActivityAndCounts) {
    int restarts = 0;
    QObject::connect(data.get(), &TfrmData::inactivityRestart, [&] { ++restarts; });
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        // A 20 ms reload interval lets ticks happen within the wait below.
        f.Timer1->setInterval(20);
        f.Timer2->setInterval(100000);   // the counter is stepped by hand below
        f.cmdMonitorear->click();
        EXPECT_FALSE(f.cmdMonitorear->isEnabled());
        EXPECT_TRUE(f.cmdParar->isEnabled());
        EXPECT_EQ(tapadosShown(f), (QStringList{"R2|TERMINAL|N45", "R11|TERMINAL|S05"}));
        // Statements of the user's that still hold rows on the shared queries.
        for (gvb::Query* q : {data->Query, data->Query1, data->Query9}) {
            q->Close();
            q->SQL.Clear();
            q->SQL.Add("SELECT 'abierto' AS marca");
            ASSERT_TRUE(data->Ejecutar2(q));
        }
        // A generated entry written meanwhile appears at a tick; an entry whose kind lost its "G"
        // disappears.
        exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
             "('R1', 'CUATRO', 'N1234', 0, 'GR', '2026-12-14')");
        // Turning R2's kind from GA to MA takes it out of the monitor's filter at the next tick.
        exec("UPDATE tapados2 SET tipo = 'MA' WHERE cod_banca = 'R2'");
        // Restarts are reset here, so any count that follows comes from the ticks alone.
        restarts = 0;
        // Waits up to 5 s for a tick to show the new R1 entry first and R2 gone, giving two rows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.Lista->RowCount() == 2 && f.Lista->text("cod_banca", 0) == "R1"; }, 5000));
        EXPECT_EQ(tapadosShown(f), (QStringList{"R1|CUATRO|N1234", "R11|TERMINAL|S05"}));
        EXPECT_EQ(restarts, 0);
        for (gvb::Query* q : {data->Query, data->Query1, data->Query9})   // untouched by the ticks
            EXPECT_EQ(q->FieldByName("marca").AsString(), "abierto") << q->Name().toStdString();
        // The counter: 1 .. 30, then 0, and on again; "Parar" shows "00" and lists every kind.
        QStringList seen;
        // 32 steps: the counter reads 1..30, wraps to 0 at the 31st step, then reads 1 again.
        for (int i = 0; i < 32; ++i) {
            f.Timer2Timer();
            seen << f.Seg->text();
        }
        EXPECT_EQ(seen.mid(0, 3), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(seen.mid(29), (QStringList{"30", "0", "1"}));
        f.cmdParar->click();
        EXPECT_EQ(f.Seg->text(), "00");
        EXPECT_FALSE(f.Timer1->isActive());
        EXPECT_FALSE(f.Timer2->isActive());
        // Parar reloads without the monitor's filter: the five original entries plus the one
        // inserted above.
        EXPECT_EQ(f.Lista->RowCount(), 6);
        EXPECT_GT(restarts, 0);   // the user's own reload counts
    });
}

// For each unblocking, the table is reseeded, the action is triggered once answered "No" and once
// answered "Yes", and the test checks the question, the call, the reload, what remains in the
// table and exactly one audit row.
TEST_F(Tapados, EachUnblockingSendsItsCallAsksFirstAndAuditsWhatHappened) {
    struct Case {
        const char* what;
        // A pointer to the form's menu action, so one loop drives all three actions.
        QAction* TfrmTapados::*item;
        const char* row;
        const char* question;
        const char* call;            // "%1": the row's id
        const char* audit;
        const char* left;
    };
    // The single entry is sent by id with empty receiver and lottery. The lottery unblocking sends
    // receiver, lottery and '0'. The whole-receiver unblocking sends 'TT' and '0' and removes only
    // that receiver's entries.
    const Case cases[] = {
        {"one entry", &TfrmTapados::MenuItem1, "R1|TERMINAL|N45",
         "Esta seguro de Destapar \r Cod Loteria :TERMINAL    Nro: N45    Tipo: MR", "CALL b_tapados_borrar('','','%1')",
         "Destapo Nros:  Cod Loteria :TERMINAL    Nro: N45    Tipo: MR",
         "0001|TS|N7 / R1|TRIPLE A|P123 / R11|TERMINAL|S05 / R2|TERMINAL|N45"},
        {"a receiver's lottery", &TfrmTapados::MenuItem2, "R1|TRIPLE A|P123",
         "Esta seguro de Destapar \r Toda la Loteria :TRIPLE A", "CALL b_tapados_borrar('R1','TRIPLE A','0')",
         "Destapo Nros:  Toda la Loteria :TRIPLE AP123    Tipo: MA",
         "0001|TS|N7 / R1|TERMINAL|N45 / R11|TERMINAL|S05 / R2|TERMINAL|N45"},
        {"everything of the whole bank", &TfrmTapados::MenuItem3, "0001|TS|N7",
         "Esta seguro de Destapar \r Todo lo que Pertenece a este Receptor", "CALL b_tapados_borrar('0001','TT','0')",
         "Destapo Nros: Todo lo que Pertenece a este Receptor0001",
         "R1|TERMINAL|N45 / R1|TRIPLE A|P123 / R11|TERMINAL|S05 / R2|TERMINAL|N45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reseeded so that every case starts from the same five rows and ids.
        exec("DELETE FROM tapados2");
        exec(std::string("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES ") + kTapadosRows);
        boxes.clear();
        inTapados(kHeadOffice, [&](TfrmTapados& f) {
            tapadosSelect(f, c.row);
            const QString id = f.Lista->text("id", f.Lista->SelectedRow());
            // "No" changes nothing.
            boxes.confirmAnswers = {false};
            (f.*c.item)->trigger();
            EXPECT_EQ(f.Lista->RowCount(), 5);
            boxes.confirmAnswers = {true};
            (f.*c.item)->trigger();
            // The same question appears on both triggers, followed by an "Información" box after
            // the "Yes".
            EXPECT_EQ(boxes.texts(), (QStringList{c.question, c.question}));
            EXPECT_EQ(boxes.events.back().title, "Información");
            // `%1` is replaced with the id read from the selected row before unblocking.
            EXPECT_EQ(sent(), QString(c.call).arg(id));
            EXPECT_EQ(f.Lista->RowCount(), 4);   // reloaded
        });
        EXPECT_EQ(tapadosLeft(), c.left);
        EXPECT_EQ(auditCount(c.audit), 1);
    }
}

// Three unblockings in one session, each answered yes. Each call is checked right after its
// trigger, because `sent()` only holds the last one.
TEST_F(Tapados, TheCallsAreSentAsWritten) {
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        boxes.confirmAnswers = {true, true, true};
        tapadosSelect(f, "R1|TERMINAL|N45");
        const QString id = f.Lista->text("id", f.Lista->SelectedRow());
        f.MenuItem1->trigger();
        EXPECT_EQ(sent(), "CALL b_tapados_borrar('','','" + id + "')");
        tapadosSelect(f, "R11|TERMINAL|S05");
        f.MenuItem2->trigger();
        EXPECT_EQ(sent(), "CALL b_tapados_borrar('R11','TERMINAL','0')");
        tapadosSelect(f, "0001|TS|N7");
        f.MenuItem3->trigger();
        EXPECT_EQ(sent(), "CALL b_tapados_borrar('0001','TT','0')");
    });
    // With empty receiver and lottery, the first audit row starts with two spaces after the
    // routine name.
    EXPECT_EQ(auditCount("b_tapados_borrar  %"), 1);
    EXPECT_EQ(auditCount("b_tapados_borrar R11 TERMINAL 0 entradas=1"), 1);
    EXPECT_EQ(auditCount("b_tapados_borrar 0001 TT 0 entradas=1"), 1);
    // Only the TRIPLE A entry of R1 and the entry of R2 were not named by any of the three calls.
    EXPECT_EQ(tapadosLeft(), "R1|TRIPLE A|P123 / R2|TERMINAL|N45");
}

// Timer1 is stopped so that the only reload is the one run by hand while the question is open.
TEST_F(Tapados, AQuestionLeftOpenOverAReloadUnblocksTheEntryItNamed) {
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        f.cmdMonitorear->click();
        f.Timer1->stop();   // ticks by hand
        tapadosSelect(f, "R2|TERMINAL|N45");
        TapadosSlowAnswer slow;
        // The new R1 entry sorts first, so after the reload row 0 is no longer the row the
        // question was asked about.
        slow.whileAsking = [&] {
            // While the question is open a generated entry sorting first arrives and a tick reloads.
            exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
                 "('R1', 'CUATRO', 'N1234', 0, 'GR', '2026-12-14')");
            f.Timer1Timer();
            EXPECT_EQ(f.Lista->text("numero", 0), "N1234");   // the row the question was asked on
        };
        // The question names R2's N45 entry of kind GA, and that entry is the one removed even
        // though the selection moved during the reload.
        f.MenuItem1->trigger();
        EXPECT_EQ(slow.texts(), QStringList{"Esta seguro de Destapar \r Cod Loteria :TERMINAL    Nro: N45    Tipo: GA"});
        // The monitor is still on: the new generated entry and R11 show, and R2 is gone.
        EXPECT_EQ(tapadosShown(f), (QStringList{"R1|CUATRO|N1234", "R11|TERMINAL|S05"}));
    });
    // Only R2's entry was removed; the entry inserted during the question remains.
    EXPECT_EQ(tapadosLeft(), "0001|TS|N7 / R1|CUATRO|N1234 / R1|TERMINAL|N45 / R1|TRIPLE A|P123 / R11|TERMINAL|S05");
}

TEST_F(Tapados, AFailedUnblockingIsShownAndWritesNoAuditRow) {
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        tapadosSelect(f, "R1|TERMINAL|N45");
        // Someone else removed it meanwhile.
        exec("DELETE FROM tapados2 WHERE cod_banca = 'R1' AND numero = 'N45'");
        boxes.confirmAnswers = {true};
        f.MenuItem1->trigger();
        // The failure is reported with this text, and no audit row is written for it.
        EXPECT_EQ(boxes.texts().last(), "El numero ya no esta tapado");
        // With no row selected nothing is asked.
        f.Lista->setSelectedRow(-1);
        boxes.clear();
        f.MenuItem3->trigger();
        EXPECT_TRUE(boxes.texts().isEmpty());
    });
    // No "Destapo Nros" row exists after either attempt.
    EXPECT_EQ(auditCount("Destapo Nros%"), 0);
}

TEST_F(Tapados, AgregarOpensTheBlockingFormForTheReceiverInView) {
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        FormDriver drive;
        drive.when("TfrmAtapado", [&](TForm&) {
            auto& a = gvb::ui::single<TfrmAtapado>();
            EXPECT_EQ(a.receptor->text(), "TODOS");
            a.cnumero->setText("88");
            a.cMonto->setText("3");
            a.cmdAceptar->click();
        });
        // The second opening, after R111 is chosen, only checks that the receiver passed on is
        // R111.
        drive.when("TfrmAtapado", [&](TForm&) { EXPECT_EQ(gvb::ui::single<TfrmAtapado>().receptor->text(), "R111"); });
        f.cmdAgregar->click();
        // The list reloads after the dialog, so the added entry makes six rows.
        EXPECT_EQ(f.Lista->RowCount(), 6);   // reloaded with the new entry
        tapadosView(f, "R111");
        f.cmdAgregar->click();
        EXPECT_FALSE(drive.pending());
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_banca, cod_loteria, numero) FROM tapados2 WHERE numero = 'N88'"),
              "0001|TN|N88");
}

TEST_F(Tapados, ADoubleClickOpensTheNumberSearchForANormalNumberOnly) {
    inTapados(kHeadOffice, [&](TfrmTapados& f) {
        FormDriver drive;
        QStringList captions;
        // Runs on every opening: it records the search button's caption and checks that the date
        // comes from the business date set below.
        drive.onOpen = [&](TForm& s) {
            captions << s.findChild<QPushButton*>("xbr")->text();
            EXPECT_EQ(s.findChild<QDateEdit*>("fecha")->date(), QDate(2026, 12, 14));   // the business date
        };
        data->SAno = 2026;
        data->SMes = 12;
        data->SDia = 14;
        // Until the number search is there nothing opens.
        f.ListaCellDblClick(static_cast<int>(tapadosShown(f).indexOf("0001|TS|N7")));
        EXPECT_TRUE(drive.openings.empty());
        gvb::ui::FormRegistry::instance().add("TfrmRPTNumeros2", [] { return new TapadosSearchStub; });
        // The P123 row is refused with this message, and nothing opens.
        f.ListaCellDblClick(static_cast<int>(tapadosShown(f).indexOf("R1|TRIPLE A|P123")));
        EXPECT_EQ(boxes.texts(), QStringList{"Solo Aplica a Numeros Normales...No a series ni Permutas..."});
        EXPECT_TRUE(drive.openings.empty());
        f.ListaCellDblClick(static_cast<int>(tapadosShown(f).indexOf("0001|TS|N7")));
        f.ListaCellDblClick(static_cast<int>(tapadosShown(f).indexOf("R1|TERMINAL|N45")));
        ASSERT_EQ(drive.openings.size(), 2u);
        const auto& bank = drive.openings[0].controls;
        // The caption is the row's receiver followed by a space.
        EXPECT_EQ(captions, (QStringList{"0001 ", "R1 "}));
        EXPECT_EQ(bank["cLoteriar"], "Todos ");
        EXPECT_EQ(bank["cLoteria"], "TS");
        EXPECT_EQ(bank["cNumero"], "N7");
        EXPECT_EQ(bank["marca"], "X");
        const auto& r1 = drive.openings[1].controls;
        EXPECT_EQ(r1["cLoteriar"], "R1 ");
        EXPECT_EQ(r1["cLoteria"], "TERMINAL");
        EXPECT_EQ(r1["cNumero"], "N45");
    });
}

}  // namespace
