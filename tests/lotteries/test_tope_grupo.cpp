// The group limits list and its entry dialog end to end: the group and lottery combos of each
// console, the four list statements, the amounts under the heading of their meaning, "Agregar" (never
// for "TODOS"), the entry dialog's call and its remembered "Veces Terminal :", the two deletions with
// their twelve arguments, and refusals that show no "Proceso Terminado".
#include "lotteries/AtopeGrupo.h"
#include "lotteries/TopeGrupo.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class TopeGrupo : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        // Adds group '12' with bank 'R1' beside the network fixture's groups, so the limit row of
        // '12' below has a group to show in the combo.
        exec("INSERT INTO grupos_agencias (grupo, descripcion, banca, grupo_data) VALUES ('12', 'del sur', 'R1', '{}')");
        // Five limit rows in two columns per kind: tope_ter goes under the grid's "Terminal"
        // heading and tope_tri under "Triple". For example, row 01 TERMINAL (tri 20, ter 10) shows
        // as "10.00|20.00". That row is the only one with non-zero minutes and times, so its line
        // also checks where those three columns land.
        exec("INSERT INTO grupo_tope (cod_grupo, cod_loteria, tipo, tope_tri, tope_ter, minutos, veces_tri, veces_ter) "
             "VALUES ('01', 'TERMINAL', 'G', 20, 10, 5, 1, 2), ('01', 'TRIPLE A', 'G', 40, 30, 0, 0, 0), "
             "('07', 'TERMINAL', 'G', 60, 50, 0, 0, 0), ('11', 'TRIPLE A', 'G', 80, 70, 0, 0, 0), "
             "('12', 'CUATRO', 'G', 9, 8, 0, 0, 0)");
    }
    // Signs the console in, then shows the single list form modally. The driver runs `inside` once
    // the form opens. The final check fails if the form never opened, because then the handler
    // stays pending.
    void inList(const ConsoleIdentity& who, const std::function<void(TfrmTopeGrupo&)>& inside) {
        signInConsole(*data, who);
        auto& f = gvb::ui::single<TfrmTopeGrupo>();
        FormDriver drive;
        drive.when("TfrmTopeGrupo", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Picks the first item that starts with the prefix. Callers pass group codes with a trailing
    // blank ("01 ") so a longer code that starts the same way is not matched.
    static void choose(QComboBox* c, const QString& prefix) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(prefix)) return c->setCurrentIndex(i);
        // FAIL only returns from this helper; the calling test goes on with the old selection and
        // fails on its later checks.
        FAIL() << prefix.toStdString();
    }
    // The grid as "group|lottery|kind|Terminal|Triple|minutes|times triple|times terminal" lines,
    // columns in their shown order.
    static QStringList shown(TfrmTopeGrupo& f) {
        QStringList out;
        for (int r = 0; r < f.Lista->RowCount(); ++r) {
            QStringList cells;
            // Exactly the first eight columns are read, each by column then row, in the order the
            // grid shows them.
            for (int c = 0; c < 8; ++c) cells << f.Lista->text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
    // Matches against the joined "group|lottery|..." line, so a prefix like "01|TRIPLE A" selects
    // a row by both group and lottery.
    static void select(TfrmTopeGrupo& f, const QString& prefix) {
        const QStringList lines = shown(f);
        for (int r = 0; r < lines.size(); ++r)
            if (lines[r].startsWith(prefix)) return f.Lista->setSelectedRow(r);
        FAIL() << prefix.toStdString();
    }
    // The rows still stored, as "group|lottery" sorted and joined by " / ". GROUP_CONCAT of no
    // rows is NULL, so an empty table gives "".
    std::string left() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_grupo, cod_loteria) ORDER BY cod_grupo, cod_loteria "
                      "SEPARATOR ' / '), '') FROM grupo_tope");
    }
    // The audit row the server writes of a call it took, with arguments 1 to 9 joined by blanks; user,
    // bank and token passed its identity check.
    int calls(const std::string& args) { return auditCount("b_tope_grupo_mod " + args); }
};

// One list form is opened, and every group and lottery pair is tried on it in turn; each choice
// must refill the grid.
TEST_F(TopeGrupo, TheListOfEachGroupAndLotteryWithTheAmountsUnderTheirHeadings) {
    struct Case {
        const char* group;
        const char* lottery;
        QStringList rows;
    };
    // The amounts in the console's money format, thousands grouped.
    exec("UPDATE grupo_tope SET tope_ter = 1250000.50 WHERE cod_grupo = '12'");
    // The '12' row shows the grouping: tope_ter 1250000.50 appears as "1,250,000.50" under
    // Terminal, while tope_tri 9 appears as "9.00".
    const Case cases[] = {
        {"TODOS",
         "TODAS",
         {"01|TERMINAL|G|10.00|20.00|5|1|2", "01|TRIPLE A|G|30.00|40.00|0|0|0", "07|TERMINAL|G|50.00|60.00|0|0|0",
          "11|TRIPLE A|G|70.00|80.00|0|0|0", "12|CUATRO|G|1,250,000.50|9.00|0|0|0"}},
        {"TODOS", "TERMINAL", {"01|TERMINAL|G|10.00|20.00|5|1|2", "07|TERMINAL|G|50.00|60.00|0|0|0"}},
        {"01 ", "TODAS", {"01|TERMINAL|G|10.00|20.00|5|1|2", "01|TRIPLE A|G|30.00|40.00|0|0|0"}},
        {"TODOS", "CUATRO", {"12|CUATRO|G|1,250,000.50|9.00|0|0|0"}},
        {"01 ", "TRIPLE A", {"01|TRIPLE A|G|30.00|40.00|0|0|0"}},
        {"07 ", "CUATRO", {}},
        {"12 ", "CUATRO", {"12|CUATRO|G|1,250,000.50|9.00|0|0|0"}},
    };
    inList(kHeadOffice, [&](TfrmTopeGrupo& f) {
        EXPECT_EQ(f.cGrupo->currentText(), "TODOS");
        EXPECT_EQ(f.cGrupo->itemText(1), "01 COBRADO * 0001");
        EXPECT_EQ(f.cGrupo->count(), 5);
        EXPECT_EQ(f.cLoteria->itemText(7), "ZAMORANO");
        EXPECT_EQ(f.Lista->Columns(3).header(), "Terminal");
        EXPECT_EQ(f.Lista->Columns(4).header(), "Triple");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.group) + c.lottery);
            choose(f.cGrupo, c.group);
            choose(f.cLoteria, c.lottery);
            EXPECT_EQ(shown(f), c.rows);
            // The row counter follows each refill. The "07 "/CUATRO case has no rows, so the
            // counter must read "0".
            EXPECT_EQ(f.totalFilas->text(), QString::number(c.rows.size()));
        }
    });
}

// Groups 01, 07 and 12 also have rows, yet only group 11's row is listed, and choosing TERMINAL
// leaves the grid empty.
TEST_F(TopeGrupo, ASubBankConsoleSeesOnlyItsOwnGroupsAndTheirRows) {
    inList(kSubBank, [&](TfrmTopeGrupo& f) {
        EXPECT_EQ(f.cGrupo->count(), 2);
        EXPECT_EQ(f.cGrupo->itemText(1), "11 DEL CENTRO * R11");
        EXPECT_EQ(shown(f), QStringList{"11|TRIPLE A|G|70.00|80.00|0|0|0"});
        choose(f.cLoteria, "TERMINAL");
        EXPECT_EQ(shown(f), QStringList{});
    });
}

TEST_F(TopeGrupo, AgregarNeverOpensForTodosAndAddsForAGroup) {
    inList(kHeadOffice, [&](TfrmTopeGrupo& f) {
        // A second driver, inside the list's handler, sees the entry dialog's openings. Its
        // handlers are used one per opening, in the order they are added.
        FormDriver drive;
        f.cmdAgregar->click();
        EXPECT_TRUE(drive.openings.empty());
        EXPECT_EQ(boxes.texts(), QStringList{"Debe Selecionar un Grupo diferente a TODOS..."});

        boxes.clear();
        drive.when("TfrmAtopeGrupo", [&](TForm&) {
            auto& a = gvb::ui::single<TfrmAtopeGrupo>();
            EXPECT_EQ(a.grupo->text(), "07");
            // The dialog lists eight lotteries for the chosen group "07".
            EXPECT_EQ(a.listado->Items().size(), 8);
            // Nothing ticked: the mended message, and nothing sent.
            a.cmdAgregar->click();
            a.listado->setChecked(0, true);   // TRIPLE A
            a.listado->setChecked(2, true);   // CUATRO
            a.ter_dis->setText("100");
            a.tri_dis->setText("200");
            a.xminutos->setText("15");
            a.xveces->setText("3");
            a.xvecester->setText("4");
            // The second click sends TRIPLE A and CUATRO together. The audit line below shows them
            // as the ids "TRA,C4D," followed by kind G and the five typed values.
            a.cmdAgregar->click();
        });
        // This handler runs on the dialog's second opening: four boxes start empty, and only
        // "Veces Terminal :" keeps its last value.
        drive.when("TfrmAtopeGrupo", [&](TForm&) {
            auto& a = gvb::ui::single<TfrmAtopeGrupo>();
            for (QLineEdit* e : std::initializer_list<QLineEdit*>{a.ter_dis, a.tri_dis, a.xminutos, a.xveces})
                EXPECT_EQ(e->text(), "");
            EXPECT_EQ(a.xvecester->text(), "4");   // kept from the last use
            // A refusal of the server: no success text, the dialog stays open.
            a.listado->setChecked(1, true);
            a.ter_dis->setText("abc");
            a.cmdAgregar->click();
            // A server refusal leaves the dialog open and shows no "Proceso Terminado".
            EXPECT_TRUE(a.isVisible());
        });
        choose(f.cGrupo, "07 ");
        f.cmdAgregar->click();
        // Group 07 now lists the two added lotteries next to its earlier TERMINAL row.
        EXPECT_EQ(shown(f), (QStringList{"07|CUATRO|G|100.00|200.00|15|3|4", "07|TERMINAL|G|50.00|60.00|0|0|0",
                                         "07|TRIPLE A|G|100.00|200.00|15|3|4"}));
        f.cmdAgregar->click();
        // Both queued handlers were used, so the dialog opened exactly twice.
        EXPECT_FALSE(drive.pending());
    });
    // Boxes from both openings, in order: the empty-selection notice, the one success, then the
    // refusal that names the rejected text.
    EXPECT_EQ(boxes.texts(), (QStringList{"Debe seleccionar al menos una Lotería", "Proceso Terminado",
                                          QString::fromUtf8("El tope de terminales: \"abc\" no es un número válido "
                                                            "(decimales con punto, miles con coma)")}));
    EXPECT_EQ(scalar("SELECT CONCAT(tope_ter, '/', tope_tri) FROM grupo_tope WHERE cod_grupo = '07' AND "
                     "cod_loteria = 'CUATRO'"),
              "100.00/200.00");
    // Exactly one call reached the server, so the refused "abc" attempt sent nothing.
    EXPECT_EQ(calls("07 TRA,C4D, G 100 200 15 3 4 A filas=2"), 1);
}

// Thousands typed with commas are stored as thousands, never as a decimal comma; a text the amount
// rule refuses is named and nothing is sent.
TEST_F(TopeGrupo, TypedLimitsAreStoredExactlyOrRefusedBeforeTheCall) {
    struct Case {
        const char* ter;
        const char* tri;
        const char* stored;    // tope_ter/tope_tri of 07 on TRIPLE A, or "" when refused
        // The exact message expected when the input is refused, or "" when it is accepted.
        const char* refusal;
    };
    // From the cases: a comma before exactly three digits is a thousands mark ("10,000" becomes
    // 10000.00), "12,5" is stored as 12.50, and "1,5000" is refused.
    const Case cases[] = {
        {"10,000", "1,500,000.25", "10000.00/1500000.25", ""},
        {"12,5", "0", "12.50/0.00", ""},
        {"12,5", "", "", "Ingrese El tope de triples"},   // an empty limit is no limit
        // What a typed "abc" leaves (the box takes no letter): named, never stored as 0.
        {"", "1", "", "Ingrese El tope de terminales"},
        {"1,5000", "1", "",
         "El tope de terminales: \"1,5000\" no es un número válido (decimales con punto, miles con coma)"},
        {"1", "1.500,25", "",
         "El tope de triples: \"1.500,25\" no es un número válido (decimales con punto, miles con coma)"},
        {"10.005", "1", "", "El tope de terminales admite 2 decimales: \"10.005\""},
    };
    inList(kHeadOffice, [&](TfrmTopeGrupo& f) {
        choose(f.cGrupo, "07 ");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.ter) + " / " + c.tri);
            // Clears the row first, so what is stored afterwards comes from this case alone. MAX
            // over no rows is NULL, which turns into "".
            exec("DELETE FROM grupo_tope WHERE cod_grupo = '07' AND cod_loteria = 'TRIPLE A'");
            boxes.clear();
            FormDriver drive;
            drive.when("TfrmAtopeGrupo", [&](TForm&) {
                auto& a = gvb::ui::single<TfrmAtopeGrupo>();
                a.listado->setChecked(0, true);   // TRIPLE A
                a.ter_dis->setText(c.ter);
                a.tri_dis->setText(c.tri);
                a.cmdAgregar->click();
                // A refused dialog stays visible and is closed here, so the list's click returns
                // and the next case can start.
                if (*c.refusal) {
                    EXPECT_TRUE(a.isVisible());
                    a.Close();
                }
            });
            f.cmdAgregar->click();
            EXPECT_FALSE(drive.pending());
            EXPECT_EQ(scalar("SELECT IFNULL(MAX(CONCAT(tope_ter, '/', tope_tri)), '') FROM grupo_tope WHERE "
                             "cod_grupo = '07' AND cod_loteria = 'TRIPLE A'"),
                      c.stored);
            // Each case shows exactly one box: its refusal, or the success text.
            EXPECT_EQ(boxes.texts(), QStringList{*c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("Proceso Terminado")});
        }
    });
}

TEST_F(TopeGrupo, TheDeletionsSendTwelveArgumentsAndAskFirst) {
    inList(kHeadOffice, [&](TfrmTopeGrupo& f) {
        // Nothing selected: nothing asked.
        f.Lista->setSelectedRow(-1);
        f.cmdEliminar->click();
        f.MenuItem1->trigger();
        f.listatodo->trigger();
        EXPECT_TRUE(boxes.texts().isEmpty());

        select(f, "01|TRIPLE A");
        // The first answer is "no", so nothing is deleted and all five rows stay.
        boxes.confirmAnswers = {false};
        f.cmdEliminar->click();
        EXPECT_EQ(f.Lista->RowCount(), 5);
        boxes.confirmAnswers = {true};
        // The menu entry deletes the same single lottery, after the same question.
        f.MenuItem1->trigger();
        EXPECT_EQ(f.Lista->RowCount(), 4);
        select(f, "07|TERMINAL");
        boxes.confirmAnswers = {true};
        // This entry deletes every lottery of the selected row's group. Group 07 had only
        // TERMINAL, so the count drops from 4 to 3.
        f.listatodo->trigger();
        EXPECT_EQ(f.Lista->RowCount(), 3);
        EXPECT_EQ(boxes.events[0].title, "Información");
    });
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Esta seguro de eliminar: \r-La Loteria: TRIPLE A\r  De este grupo: 01\r",
                           "Esta seguro de eliminar: \r-La Loteria: TRIPLE A\r  De este grupo: 01\r", "Proceso Terminado",
                           "Esta seguro de eliminar: \r- Todas Las Loterias  De este grupo: 07\r", "Proceso Terminado"}));
    EXPECT_EQ(left(), "01|TERMINAL / 11|TRIPLE A / 12|CUATRO");
    // Six empty arguments between the lottery and 'E'.
    EXPECT_EQ(calls("01 TRIPLE A       E filas=1"), 1);
    EXPECT_EQ(calls("07 TT       E filas=1"), 1);
}

TEST_F(TopeGrupo, ARefusedDeletionShowsNoSuccess) {
    inList(kHeadOffice, [&](TfrmTopeGrupo& f) {
        select(f, "12|CUATRO");
        // The rows are removed behind the open form, so the server finds nothing to delete.
        exec("DELETE FROM grupo_tope WHERE cod_grupo = '12'");   // someone else was faster
        boxes.confirmAnswers = {true};
        f.cmdEliminar->click();
        EXPECT_EQ(boxes.texts().last(), "No hay topes de grupo para borrar");
        EXPECT_FALSE(boxes.texts().contains("Proceso Terminado"));
        // The grid is not refilled after a refusal.
        EXPECT_EQ(f.Lista->RowCount(), 5);   // the row stays until the next fill
    });
}

}  // namespace
