// The percentage analysis of plays: the threshold chain driven by Enter, the statements for one and
// for three thresholds, both halves on a day of the fixture (a golden file: shares and totals rounded
// halves to even, empty ranges shown as 0), the key filter, the clearing buttons and the date, and a
// sub-bank console that counts only its own sub-tree.
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "sales/AnaJuga.h"
#include "tests/sales/ListasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace gvb::test;

namespace {

// Thursday 2026-12-10, in the history:
//   tickets  A1 50, 50, 80, 300 and an annulled 999; A2 150, 600; A11 (R11) 150, 700
//            (8 counted, 2080.00: ranges of 100/200/500 hold 3, 2, 1, 2 tickets)
//   plays    A1 40, 60, 25 and an annulled 90; A2 75; A11 600 (5 counted, 800.00: none between 100 and 500)
const QDate kAnaJugaDay(2026, 12, 10);

class AnaJuga : public ListasDb {
protected:
    void SetUp() override {
        ListasDb::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado, equipo, "
             "tipo_equipo) SELECT v.a, v.t, '2026-12-10', '10:00:00', '', 'taq', v.m, v.x, 'PC-A1', 'Taquilla' FROM ("
             "SELECT 'A1' a, 8001 t, 50.00 m, 'N' x UNION ALL SELECT 'A1', 8002, 50.00, 'N' "
             "UNION ALL SELECT 'A1', 8003, 80.00, 'N' UNION ALL SELECT 'A1', 8004, 300.00, 'N' "
             "UNION ALL SELECT 'A1', 8005, 999.00, 'S' UNION ALL SELECT 'A2', 8101, 150.00, 'N' "
             "UNION ALL SELECT 'A2', 8102, 600.00, 'N' UNION ALL SELECT 'A11', 8201, 150.00, 'N' "
             "UNION ALL SELECT 'A11', 8202, 700.00, 'N') v");
        exec("INSERT INTO historico_ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, "
             "anulado) SELECT v.t, v.a, '2026-12-10', 'TERMINAL', '12', '', v.m, v.x FROM ("
             "SELECT 'A1' a, 8001 t, 40.00 m, 'N' x UNION ALL SELECT 'A1', 8002, 60.00, 'N' "
             "UNION ALL SELECT 'A1', 8003, 25.00, 'N' UNION ALL SELECT 'A1', 8004, 90.00, 'S' "
             "UNION ALL SELECT 'A2', 8101, 75.00, 'N' UNION ALL SELECT 'A11', 8201, 600.00, 'N') v");
    }
    static TfrmAnaJuga& form() { return gvb::ui::single<TfrmAnaJuga>(); }
    void run(const ConsoleIdentity& who, const std::function<void(TfrmAnaJuga&)>& script) {
        console(who);
        FormDriver drive;
        drive.when("TfrmAnaJuga", [&](TForm&) { script(form()); });
        form().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Types a threshold and presses Enter in it.
    static void enter(QLineEdit* e, const QString& text) {
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void thresholds(TfrmAnaJuga& f, bool plays, const QStringList& values) {
        const std::array<QLineEdit*, 7> t{f.TE1, f.TE2, f.TE3, f.TE4, f.TE5, f.TE6, f.TE7};
        const std::array<QLineEdit*, 7> j{f.JE1, f.JE2, f.JE3, f.JE4, f.JE5, f.JE6, f.JE7};
        for (int i = 0; i < values.size(); ++i) enter((plays ? j : t)[std::size_t(i)], values[i]);
    }
    static QStringList shown(const gvb::ui::Grid& g) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.ColumnCount(); ++c) cells << g.text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(AnaJuga, TheThresholdChainAsEnterPresses) {
    run(kHeadOffice, [&](TfrmAnaJuga& f) {
        const std::array<QLineEdit*, 8> e{f.TE1, f.TE2, f.TE3, f.TE4, f.TE5, f.TE6, f.TE7, f.TE8};
        const std::array<QLabel*, 6> l{f.TL1, f.TL2, f.TL3, f.TL4, f.TL5, f.TL6};
        EXPECT_TRUE(f.TE1->isEnabled());
        for (std::size_t i = 1; i < 8; ++i) EXPECT_FALSE(e[i]->isEnabled());
        struct Press { int edit; QString text; QString message; };   // edit 0 .. 6
        const Press presses[] = {
            {0, "100", ""},
            {1, "100", "Este monto DEBE ser MAYOR que el Anterior.."},   // not above 100
            {1, "50", "Este monto DEBE ser MAYOR que el Anterior.."},
            {1, "200", ""},  {2, "300", ""}, {3, "400", ""}, {4, "500", ""}, {5, "600", ""},
            {6, "600", "Este monto DEBE ser MAYOR que el Anterior.."},
            {6, "700", ""},
        };
        for (const Press& p : presses) {
            boxes.clear();
            const bool nextWasEnabled = p.edit < 6 && e[std::size_t(p.edit + 1)]->isEnabled();
            enter(e[std::size_t(p.edit)], p.text);
            EXPECT_EQ(boxes.texts().join(""), p.message) << p.edit << " " << p.text.toStdString();
            if (!p.message.isEmpty()) {
                if (p.edit < 6) {
                    EXPECT_EQ(e[std::size_t(p.edit + 1)]->isEnabled(), nextWasEnabled);
                }
                continue;
            }
            if (p.edit < 6) {
                EXPECT_TRUE(e[std::size_t(p.edit + 1)]->isEnabled());
                EXPECT_EQ(f.focusWidget(), e[std::size_t(p.edit + 1)]);
                EXPECT_EQ(l[std::size_t(p.edit)]->text(), p.text);
            }
        }
        // The seventh fills the last bound and hands the focus to "Procesar".
        EXPECT_EQ(f.TE8->text(), "700");
        EXPECT_FALSE(f.TE8->isEnabled());
        EXPECT_EQ(f.focusWidget(), f.TBoton);
    });
}

TEST_F(AnaJuga, OnlyDigitsEnterAThreshold) {
    run(kHeadOffice, [&](TfrmAnaJuga& f) {
        f.TE1->clear();
        QTest::keyClicks(f.TE1, "1.5-0");
        EXPECT_EQ(f.TE1->text(), "150");
        EXPECT_EQ(boxes.texts(), (QStringList{"Por favor introduzca numeros", "Por favor introduzca numeros"}));
        f.JE1->clear();
        QTest::keyClicks(f.JE1, "-2");
        EXPECT_EQ(f.JE1->text(), "2");
        // A pasted text that is no whole amount is refused at Enter and on "Procesar".
        boxes.clear();
        f.TE1->setText("-5");
        QTest::keyClick(f.TE1, Qt::Key_Return);
        EXPECT_FALSE(f.TE2->isEnabled());
        f.TBoton->click();
        f.TE1->setText("1.5");
        f.TBoton->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Por favor introduzca numeros", "Por favor introduzca numeros",
                                              "Por favor introduzca numeros"}));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        boxes.clear();
        f.TE1->setText("0");
        f.TBoton->click();
        EXPECT_EQ(boxes.texts(), QStringList{"El Monto Inicial no debe ser 0"});
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(AnaJuga, TheStatementsForOneAndForThreeThresholds) {
    console(kHeadOffice);
    const QString day = "'2026-12-10'";
    const QString cols = "count(*) as cuantos,sum(monto_total) monto,avg(monto_total) as promedio";
    const QString where = " from tickets where fecha=" + day + " and anulado='N'";
    QString last;
    EXPECT_EQ(TfrmAnaJuga::rangesStatement(*data, TfrmAnaJuga::kTickets, kAnaJugaDay,
                                           {"100", "0", "0", "0", "0", "0", "0", "0"}, last, "")
                  .toStdString(),
              ("select 'Menor a 100' as titu, " + cols + where + " and monto_total<='100'" +
               " union select 'Mayor a 100' as titu," + cols + where + " and monto_total >'100'")
                  .toStdString());
    EXPECT_EQ(last, "100");
    EXPECT_EQ(TfrmAnaJuga::rangesStatement(*data, TfrmAnaJuga::kTickets, kAnaJugaDay,
                                           {"100", "200", "500", "0", "0", "0", "0", "0"}, last, "")
                  .toStdString(),
              ("select 'Menor a 100' as titu, " + cols + where + " and monto_total<='100'" +
               " union select 'Entre 100 Y 200' as titu," + cols + where + " and monto_total >'100' and monto_total <='200'" +
               " union select 'Entre 200 Y 500' as titu," + cols + where + " and monto_total >'200' and monto_total <='500'" +
               " union select 'Mayor a 500' as titu," + cols + where + " and monto_total >'500'")
                  .toStdString());
    EXPECT_EQ(last, "500");
    // A bound left from an earlier "Procesar" never shortens the ranges: "Mayor a" is the last limit.
    TfrmAnaJuga::rangesStatement(*data, TfrmAnaJuga::kTickets, kAnaJugaDay, {"100", "200", "500", "0", "0", "0", "0", "200"},
                                 last, "");
    EXPECT_EQ(last, "500");
    EXPECT_EQ(TfrmAnaJuga::totalsStatement(*data, TfrmAnaJuga::kPlays, kAnaJugaDay, "").toStdString(),
              "select count(*) as cuantos_to,sum(monto) as monto_to from historico_ren_tickets where fecha='2026-12-10' "
              "and anulado='N'");
    EXPECT_EQ(TfrmAnaJuga::scopeCondition(*data), "");
    console(kSubBank);
    EXPECT_EQ(TfrmAnaJuga::scopeCondition(*data), " and esmiag(cod_agencia,'R11')='SI'");
}

TEST_F(AnaJuga, BothHalvesOnTheDayWithSharesRoundedHalvesToEven) {
    GoldenFile golden("sales", "ana_juga");
    run(kHeadOffice, [&](TfrmAnaJuga& f) {
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        // Plays of the business date are still in today's table: the play half finds none.
        thresholds(f, true, {"100"});
        f.TBoton2->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        boxes.clear();
        f.fecha->setDate(kAnaJugaDay);
        for (const QStringList& t : {QStringList{"100"}, QStringList{"100", "200", "500"}}) {
            f.Limpiar();
            f.Limpiar2();
            thresholds(f, false, t);
            thresholds(f, true, t);
            f.TBoton->click();
            f.TBoton2->click();
            golden.line("thresholds " + t.join(", "));
            golden.grid(*f.Tabla);
            golden.label("xxc", f.xxc->text());
            golden.label("xxm", f.xxm->text());
            golden.grid(*f.Tabla2);
            golden.label("jjc", f.jjc->text());
            golden.label("jjm", f.jjm->text());
            golden.label("TE8", f.TE8->text());
        }
        // 1 of 8 tickets is 12.5 % (12), 1300.00 of 2080.00 is 62.5 % (62); the empty ranges show 0.
        EXPECT_EQ(shown(*f.Tabla).join("\n").toStdString(),
                  "MENOR A 100|3|38|180|9|60\nENTRE 100 Y 200|2|25|300|14|150\nENTRE 200 Y 500|1|12|300|14|300\n"
                  "MAYOR A 500|2|25|1,300|62|650");
        EXPECT_EQ(shown(*f.Tabla2).join("\n").toStdString(),
                  "MENOR A 100|4|80|200|25|50\nENTRE 100 Y 200|0|0|0|0|0\nENTRE 200 Y 500|0|0|0|0|0\n"
                  "MAYOR A 500|1|20|600|75|600");
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    EXPECT_TRUE(golden.matches());
}

TEST_F(AnaJuga, LimpiarClearsThePlaysHalfAndTheDateBothAndTheBoundStays) {
    run(kHeadOffice, [&](TfrmAnaJuga& f) {
        f.fecha->setDate(kAnaJugaDay);
        thresholds(f, false, {"100"});
        thresholds(f, true, {"100"});
        f.TBoton->click();
        f.TBoton2->click();
        EXPECT_EQ(f.TE8->text(), "100");
        // Further limits typed after a "Procesar" (each after the field's 0, as a user types them):
        // they show as numbers, "Mayor a" follows the last one, and every ticket counts once.
        for (QLineEdit* e : {f.TE2, f.TE3, f.TE4}) {
            QTest::keyClicks(e, e == f.TE2 ? "200" : e == f.TE3 ? "300" : "500");
            QTest::keyClick(e, Qt::Key_Return);
        }
        EXPECT_EQ((QStringList{f.TE2->text(), f.TL2->text(), f.TE4->text()}), (QStringList{"200", "200", "500"}));
        f.TBoton->click();
        EXPECT_EQ(f.TE8->text(), "500");
        EXPECT_EQ(shown(*f.Tabla).last().section(u'|', 0, 0), "MAYOR A 500");
        int counted = 0, share = 0;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            counted += f.Tabla->text("cuantos", r).toInt(), share += f.Tabla->text("pcuantos", r).toInt();
        EXPECT_EQ(counted, 8);   // the day's tickets that are not annulled
        EXPECT_NEAR(share, 100, 2);
        f.BitBtn2->click();
        thresholds(f, false, {"100"});
        f.TBoton->click();
        for (QPushButton* b : {f.BitBtn2, f.BitBtn3}) {
            thresholds(f, true, {"100"});
            f.TBoton2->click();
            ASSERT_GT(f.Tabla2->RowCount(), 0);
            b->click();
            EXPECT_EQ(f.Tabla2->RowCount(), 0);
            EXPECT_EQ(f.JE1->text(), "0");
            EXPECT_FALSE(f.JE2->isEnabled());
            EXPECT_TRUE(f.jjc->text().isEmpty());
            EXPECT_GT(f.Tabla->RowCount(), 0);   // the ticket half keeps its rows
            EXPECT_EQ(f.TE1->text(), "100");
        }
        f.fecha->setDate(kAnaJugaDay.addDays(-1));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.TE1->text(), "0");
        EXPECT_EQ(f.TE8->text(), "0");
        EXPECT_FALSE(f.TE2->isEnabled());
        EXPECT_TRUE(f.xxc->text().isEmpty());
    });
}

TEST_F(AnaJuga, ASubBankConsoleCountsOnlyItsSubTree) {
    run(kSubBank, [&](TfrmAnaJuga& f) {
        f.fecha->setDate(kAnaJugaDay);
        thresholds(f, false, {"100", "200", "500"});
        thresholds(f, true, {"100"});
        f.TBoton->click();
        f.TBoton2->click();
        EXPECT_EQ(shown(*f.Tabla).join("\n").toStdString(),
                  "MENOR A 100|0|0|0|0|0\nENTRE 100 Y 200|1|50|150|18|150\nENTRE 200 Y 500|0|0|0|0|0\n"
                  "MAYOR A 500|1|50|700|82|700");
        EXPECT_EQ(f.xxc->text(), "2");
        EXPECT_EQ(f.xxm->text(), "850.00");
        EXPECT_EQ(shown(*f.Tabla2).join("\n").toStdString(), "MENOR A 100|0|0|0|0|0\nMAYOR A 100|1|100|600|100|600");
    });
}

}  // namespace
