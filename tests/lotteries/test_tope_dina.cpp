// The dynamic limits list and its entry dialog end to end: the four list statements as a table of
// receiver and lottery against the fixture's rows, a node click that changes only the receiver, a
// lottery change (even to the same entry) that reloads, the three deletions with their exact calls,
// "Agregar" for "TODOS" and a receiver, the entry dialog's checks and its call, and refusals that show
// no "Proceso Terminado" and leave no audit row.
#include "core/qespSearchTreeview.h"
#include "lotteries/AtopeDina.h"
#include "lotteries/TopeDina2.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// Columns are cod_banca, cod_loteria, minutos, tipo, porcentaje and fecha. 0001 has level 0, R1
// and R2 level 1, and R11 level 2 in the list.
const char* const kTopeDinaRows =
    "('0001', 'TERMINAL', 10, 'RM', 50, '2026-12-01'), ('R1', 'TRIPLE A', 30, 'RM', 40, '2026-12-02'), "
    "('R1', 'TERMINAL', 15, 'AM', 20, '2026-12-01'), ('R11', 'TERMINAL', 5, 'RM', 0, '2026-12-03'), "
    "('R2', 'CUATRO', 60, 'AM', 75, '2026-12-04')";

// Each test starts from these five rows, and `seed()` restores them whenever a case needs a clean
// table.
class TopeDina : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        seed();
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    // Clears the table before inserting, so reseeding leaves exactly the five rows with new ids.
    void seed() {
        exec("DELETE FROM b_topes_dinamicos");
        exec(std::string("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES ") +
             kTopeDinaRows);
    }
    // Signs in, then shows the single list instance modally with the script running inside it. The
    // test fails if the script never ran.
    void inList(const ConsoleIdentity& who, const std::function<void(TfrmTopeDina2&)>& inside) {
        signInConsole(*data, who);
        auto& f = gvb::ui::single<TfrmTopeDina2>();
        FormDriver drive;
        drive.when("TfrmTopeDina2", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Checks the first node with that code; the test fails when no node matches.
    static void chooseNode(TfrmTopeDina2& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return f.tvLeafNodeChecked(n);
        FAIL() << code.toStdString();
    }
    // Always emits `activated`, even when the index does not change. The reload follows the user's
    // pick, not an index change, so picking the entry already shown must also reload.
    static void chooseLottery(TfrmTopeDina2& f, const QString& lottery) {
        const int i = f.cLoteria->findText(lottery);
        ASSERT_GE(i, 0) << lottery.toStdString();
        if (i == f.cLoteria->currentIndex()) {
            Q_EMIT f.cLoteria->activated(i);   // the user picks the entry already shown
        } else {
            f.cLoteria->setCurrentIndex(i);
            Q_EMIT f.cLoteria->activated(i);
        }
    }
    // The grid as "receiver|lottery|minutes|kind|percent|level" lines.
    static QStringList shown(TfrmTopeDina2& f) {
        QStringList out;
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            out << QStringList{f.Lista->text("cod_banca", r), f.Lista->text("cod_loteria", r), f.Lista->text("minutos", r),
                               f.Lista->text("tipo", r), f.Lista->text("porcentaje", r), f.Lista->text("niv", r)}
                       .join(u'|');
        return out;
    }
    // Selects the first line that starts with the prefix, so "R1|TERMINAL" picks that rule without
    // minutes or percent.
    static void select(TfrmTopeDina2& f, const QString& prefix) {
        const QStringList lines = shown(f);
        for (int r = 0; r < lines.size(); ++r)
            if (lines[r].startsWith(prefix)) return f.Lista->setSelectedRow(r);
        FAIL() << prefix.toStdString();
    }
    // Minutes and kind are included but the percent is not, and the order is receiver, lottery,
    // kind, or "" when the table is empty.
    std::string left() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, minutos, tipo) "
                      "ORDER BY cod_banca, cod_loteria, tipo SEPARATOR ' / '), '') FROM b_topes_dinamicos");
    }

    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(TopeDina, TheListOfEachReceiverAndLotteryOrderedByLevelSubBankAndLottery) {
    struct Case {
        const char* receiver;
        const char* lottery;
        QStringList rows;
    };
    const Case cases[] = {
        {"TODOS",
         "TODAS",
         {"0001|TERMINAL|10|RM|50.00|0", "R1|TERMINAL|15|AM|20.00|1", "R1|TRIPLE A|30|RM|40.00|1", "R2|CUATRO|60|AM|75.00|1",
          "R11|TERMINAL|5|RM|0.00|2"}},
        {"TODOS", "TERMINAL", {"0001|TERMINAL|10|RM|50.00|0", "R1|TERMINAL|15|AM|20.00|1", "R11|TERMINAL|5|RM|0.00|2"}},
        {"R1", "TODAS", {"R1|TERMINAL|15|AM|20.00|1", "R1|TRIPLE A|30|RM|40.00|1"}},
        {"R1", "TRIPLE A", {"R1|TRIPLE A|30|RM|40.00|1"}},
        {"R1", "TERMINAL", {"R1|TERMINAL|15|AM|20.00|1"}},
        {"R111", "TODAS", {}},
    };
    inList(kHeadOffice, [&](TfrmTopeDina2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "TODOS");
        EXPECT_EQ(f.cLoteria->itemText(0), "TODAS");
        EXPECT_EQ(f.cLoteria->itemText(7), "ZAMORANO");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.receiver) + " " + c.lottery);
            chooseNode(f, c.receiver);
            chooseLottery(f, c.lottery);
            EXPECT_EQ(shown(f), c.rows);
            // The total label always equals the number of rows shown.
            EXPECT_EQ(f.totalFilas->text(), QString::number(c.rows.size()));
        }
        // The hidden id, and the date as text.
        chooseNode(f, "R1");
        chooseLottery(f, "TRIPLE A");
        EXPECT_EQ(f.Lista->text("id", 0).toStdString(), scalar("SELECT id FROM b_topes_dinamicos WHERE cod_banca = 'R1' "
                                                                "AND cod_loteria = 'TRIPLE A'"));
        EXPECT_FALSE(f.Lista->Columns("id").visible());
        // The stored date '2026-12-02' is shown as dd/MM/yyyy.
        EXPECT_EQ(f.Lista->text("fecha", 0), "02/12/2026");
    });
}

TEST_F(TopeDina, ANodeClickChangesOnlyTheReceiverAndALotteryChangeReloads) {
    inList(kHeadOffice, [&](TfrmTopeDina2& f) {
        ASSERT_EQ(f.Lista->RowCount(), 5);
        chooseNode(f, "R2");
        EXPECT_EQ(f.cLoteriar->text(), "R2");
        EXPECT_TRUE(f.cLoteriar2->text().startsWith("R2 - "));
        EXPECT_FALSE(f.cLoteriar2->text().contains(u'*'));
        // A node click sets the receiver labels but not the rows; they still hold the five from
        // the start.
        EXPECT_EQ(f.Lista->RowCount(), 5);   // not reloaded yet
        // Picking "TODAS" again reloads, and now the list holds only R2's rule.
        chooseLottery(f, "TODAS");            // the same entry again
        EXPECT_EQ(shown(f), QStringList{"R2|CUATRO|60|AM|75.00|1"});
        // A rule written meanwhile appears at the next change of the lottery.
        exec("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES "
             "('R2', 'TERMINAL', 3, 'RM', 1, '2026-12-14')");
        // The rule inserted directly into the table shows up only because this lottery change
        // reloads.
        chooseLottery(f, "TERMINAL");
        EXPECT_EQ(shown(f), QStringList{"R2|TERMINAL|3|RM|1.00|1"});
        // "TODOS -" sets the code back and leaves nothing under "Receptor:".
        chooseNode(f, "TODOS");
        EXPECT_EQ(f.cLoteriar->text(), "TODOS");
        EXPECT_EQ(f.cLoteriar2->text(), "");
        EXPECT_EQ(f.Lista->RowCount(), 1);
        EXPECT_TRUE(QFile::exists(gvb::ui::ArbolFile()));
        f.BitBtn1->click();
    });
    // After BitBtn1 closes the list, Arbol.txt no longer exists in the test folder.
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath("Arbol.txt")));
}

TEST_F(TopeDina, ASubBankConsoleStartsWithItsOwnRow) {
    inList(kSubBank, [&](TfrmTopeDina2& f) {
        QTreeWidgetItem* own = f.tv->topLevelItem(0);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(TQespSearchTreeview::NodeCode(own), "R11");
        // The sub-bank's own node text carries the "*  /2" mark with no status word before it.
        EXPECT_TRUE(own->text(0).contains("    *  /2")) << own->text(0).toStdString();   // no status word
        EXPECT_EQ(f.cLoteriar->text(), "R11");
        EXPECT_EQ(f.cLoteriar2->text(), "R11");
        EXPECT_EQ(shown(f), QStringList{"R11|TERMINAL|5|RM|0.00|2"});
    });
}

// For each deletion, the table is reseeded and the action is triggered first answered "No", then
// answered "Yes". The test checks the question, the exact call with the id, the reload, and the
// remaining rows.
TEST_F(TopeDina, EachDeletionAsksSendsItsCallAndRemovesItsRows) {
    struct Case {
        const char* what;
        QAction* TfrmTopeDina2::*item;
        const char* lottery;   // the combo's entry
        const char* row;
        const char* question;
        const char* call;      // "%1": the row's id
        const char* left;
    };
    // The third case shows TERMINAL yet removes both of R1's rules, because it sends the receiver
    // with 'TT'.
    const Case cases[] = {
        {"one rule", &TfrmTopeDina2::MenuItem1, "TODAS", "R1|TERMINAL",
         "Esta seguro de Borrar \r Cod Loteria :TERMINAL  Minutos: 15    Tipo: AM", "CALL b_top_dina_bor('','','%1')",
         "0001|TERMINAL|10|RM / R1|TRIPLE A|30|RM / R11|TERMINAL|5|RM / R2|CUATRO|60|AM"},
        {"a receiver's lottery", &TfrmTopeDina2::MenuItem2, "TODAS", "0001|TERMINAL",
         "Esta seguro de Borrar \r Toda la Loteria :TERMINAL", "CALL b_top_dina_bor('0001','TERMINAL','0')",
         "R1|TERMINAL|15|AM / R1|TRIPLE A|30|RM / R11|TERMINAL|5|RM / R2|CUATRO|60|AM"},
        {"everything of the row's receiver, whatever lottery is shown", &TfrmTopeDina2::MenuItem3, "TERMINAL",
         "R1|TERMINAL", "Esta seguro de Borrar \r Todo lo que Pertenece a este Receptor", "CALL b_top_dina_bor('R1','TT','0')",
         "0001|TERMINAL|10|RM / R11|TERMINAL|5|RM / R2|CUATRO|60|AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seed();
        boxes.clear();
        inList(kHeadOffice, [&](TfrmTopeDina2& f) {
            chooseLottery(f, c.lottery);
            select(f, c.row);
            const QString id = f.Lista->text("id", f.Lista->SelectedRow());
            const int before = f.Lista->RowCount();
            boxes.confirmAnswers = {false};
            (f.*c.item)->trigger();
            EXPECT_EQ(f.Lista->RowCount(), before);
            boxes.confirmAnswers = {true};
            (f.*c.item)->trigger();
            EXPECT_EQ(boxes.texts(), (QStringList{c.question, c.question}));
            EXPECT_EQ(boxes.events.back().title, "Información");
            // `replace` puts the selected row's id into the expected single-rule call.
            EXPECT_EQ(data->Query->SQL.Text().toStdString(), QString(c.call).replace("%1", id).toStdString());
            EXPECT_LT(f.Lista->RowCount(), before);   // reloaded
        });
        EXPECT_EQ(left(), c.left);
    }
    // Without a selected row nothing is asked or sent.
    inList(kHeadOffice, [&](TfrmTopeDina2& f) {
        f.Lista->setSelectedRow(-1);
        boxes.clear();
        for (QAction* a : {f.MenuItem1, f.MenuItem2, f.MenuItem3}) a->trigger();
        EXPECT_TRUE(boxes.texts().isEmpty());
    });
}

TEST_F(TopeDina, AgregarWithTodosStoresTheLimitsForTheWholeBank) {
    exec("DELETE FROM b_topes_dinamicos");
    inList(kHeadOffice, [&](TfrmTopeDina2& f) {
        FormDriver drive;
        drive.when("TfrmAtopeDina", [&](TForm&) {
            auto& a = gvb::ui::single<TfrmAtopeDina>();
            EXPECT_EQ(a.receptor->text(), "TODOS");
            EXPECT_EQ(a.cLoteria->itemText(0), "MULTIPLES S/SIGNO");
            EXPECT_EQ(a.listado->Items(), (QStringList{"TERMINAL", "ZAMORANO", "INACTIVA"}));
            EXPECT_TRUE(a.receptores->isChecked());
            a.listado->setAllChecked(true);
            a.cnumero->setText("10");
            a.cMonto->setText("100");
            // Leaves the percent box so that its check runs before Agregar is clicked.
            a.cMontoExit();
            a.cmdAgregar->click();
        });
        drive.when("TfrmAtopeDina", [&](TForm&) {
            auto& a = gvb::ui::single<TfrmAtopeDina>();
            EXPECT_EQ(a.receptor->text(), "R111");
            // The second opening does not carry over the numbers typed in the first.
            EXPECT_TRUE(a.cnumero->text().isEmpty());
            EXPECT_TRUE(a.cMonto->text().isEmpty());
            // Index 3 of the lottery box makes Muestra show the filter " signo_lot='PE'", and the
            // first listed lottery then stores as CUATRO.
            a.cLoteria->setCurrentIndex(3);   // "MULTIPLES 4 CIFRAS"
            EXPECT_EQ(a.Muestra->currentText(), " signo_lot='PE'");
            a.listado->setChecked(0, true);
            a.agencias->setChecked(true);
            a.cnumero->setText("5");
            a.cMonto->setText("0");
            a.cmdAgregar->click();
        });
        f.cmdAgregar->click();
        // After the first add, the list reloads to the three 0001 rules.
        EXPECT_EQ(f.Lista->RowCount(), 3);   // reloaded
        chooseNode(f, "R111");
        f.cmdAgregar->click();
        EXPECT_EQ(shown(f), QStringList{"R111|CUATRO|5|AM|0.00|3"});
        EXPECT_FALSE(drive.pending());
    });
    // One row per checked lottery, each with the minutes and kind entered; ZAMORANO is stored in
    // lowercase.
    EXPECT_EQ(left(), "0001|INACTIVA|10|RM / 0001|TERMINAL|10|RM / 0001|zamorano|10|RM / R111|CUATRO|5|AM");
    // Each successful add shows "Proceso Terminado" once.
    EXPECT_EQ(boxes.texts(), (QStringList{"Proceso Terminado", "Proceso Terminado"}));
    // The audit text lists the lottery codes as sent, with a trailing comma inside the list.
    EXPECT_EQ(auditCount("Agrego Topes Dinamicos Para-->  Banca: 0001,  Loteria: TER,ZAM,INA,,  Minutos: 10,  % : 100,  "
                         "Tipo: RM"),
              1);
    EXPECT_EQ(auditCount("Agrego Topes Dinamicos Para-->  Banca: R111,  Loteria: C4D,,  Minutos: 5,  % : 0,  Tipo: AM"), 1);
}

// The receiver is set before the dialog is shown, so the call goes out for R2. The script checks
// the percent check on leaving its box, the checks of Aceptar in order, a server refusal, and
// finally a successful add.
TEST_F(TopeDina, TheEntryDialogChecksItsBoxesAndSendsTheIdList) {
    signInConsole(*data, kHeadOffice);
    auto& a = gvb::ui::single<TfrmAtopeDina>();
    FormDriver drive;
    drive.when("TfrmAtopeDina", [&](TForm&) {
        // The percentage on leaving its box.
        struct Case {
            const char* typed;
            const char* message;   // "" accepted
        };
        // 100 and 0 are accepted. Above 100 shows a limit message, and a non-integer or a negative
        // value shows the typed text as invalid. Any rejected value clears the box.
        const Case cases[] = {{"100", ""}, {"0", ""}, {"101", "No debe ser mayor a 100"},
                              {"1a", "'1a' no es un número entero válido"}, {"-5", "'-5' no es un número entero válido"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.clear();
            a.cMonto->setText(c.typed);
            a.cMontoExit();
            EXPECT_EQ(boxes.texts(), QString(c.message).isEmpty() ? QStringList{} : QStringList{c.message});
            EXPECT_EQ(a.cMonto->text(), QString(c.message).isEmpty() ? QString(c.typed) : QString());
        }
        // The checks of "Aceptar", in order, each sending nothing.
        boxes.clear();
        a.cMonto->clear();
        a.cnumero->clear();
        a.cmdAgregar->click();
        a.cMonto->setText("50");
        a.cmdAgregar->click();
        a.cnumero->setText("30");
        a.cmdAgregar->click();
        a.cMonto->setText("150");   // typed without leaving the box
        a.cmdAgregar->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Ingrese un % del Tope!!!!", "Ingrese Los Minutos!!!!",
                                              "Debe seleccionar al menos una Lotería", "No debe ser mayor a 100"}));
        // The percent over 100 is cleared by the Aceptar check as well.
        EXPECT_EQ(a.cMonto->text(), "");
        // A refusal of the server: shown, no success text, the dialog stays open, no audit row.
        boxes.clear();
        a.cMonto->setText("50");
        a.cnumero->setText("2000");
        a.listado->setAllChecked(true);
        a.cmdAgregar->click();
        // 2000 minutes passes the dialog's own checks but is refused by the server. Only the
        // server's text is shown, and the dialog stays open.
        EXPECT_EQ(boxes.texts(), QStringList{"Los minutos deben ser un numero entero entre 1 y 1440"});
        EXPECT_TRUE(a.isVisible());
        // Correcting the minutes to 30 lets the same dialog add and close.
        a.cnumero->setText("30");
        a.cmdAgregar->click();
    });
    a.receptor->setText("R2");
    a.ShowModal();
    EXPECT_FALSE(drive.pending());
    // Only the accepted add produced a call and exactly one audit row; the refused attempt left
    // none.
    EXPECT_EQ(data->Query1->SQL.Text().toStdString(), "CALL b_top_dina_agre('R2','TER,ZAM,INA,','30','RM','50')");
    EXPECT_EQ(auditCount("Agrego Topes Dinamicos%"), 1);
    EXPECT_EQ(auditCount("Agrego Topes Dinamicos Para-->  Banca: R2,  Loteria: TER,ZAM,INA,,  Minutos: 30,  % : 50,  "
                         "Tipo: RM"),
              1);
}

}  // namespace
