// The sub-bank profitability forms on the history fixture: the three kinds with their headers,
// totals and charts (a golden file), the chart points' rounding and colours, "Graficos" and F10, the
// search boxes, the double clicks that drill to the operator, sales and play-type forms, the
// play-type analysis at both levels (a golden file) with its document, the exports, and a sub-bank
// console's own rows.
#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "sales/AnaRecNew.h"
#include "sales/AnaRecNew2.h"
#include "sales/AnaRecNewO.h"
#include "sales/AnaRecNewV.h"
#include "sales/GraficoRenta.h"
#include "tests/sales/RentaForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class AnaRecNew : public RentaForms {
protected:
    // Shows the profitability form over the fixture's range and runs `script` inside it.
    void run(const ConsoleIdentity& who, const std::function<void(TfrmAnaRecNew&)>& script) {
        console(who);
        FormDriver drive;
        drive.when("TfrmAnaRecNew", [&](TForm& form) {
            auto& f = static_cast<TfrmAnaRecNew&>(form);
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            script(f);
        });
        gvb::ui::single<TfrmAnaRecNew>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // The file name the last export offered (the export cancelled in its save dialog).
    QString offered() const {
        for (auto it = boxes.events.rbegin(); it != boxes.events.rend(); ++it)
            if (it->kind == gvb::ui::DialogEvent::SaveFile) return QFileInfo(it->detail.section(u'|', 0, 0)).fileName();
        return {};
    }
    static TfrmGraficoRenta& chart() { return gvb::ui::single<TfrmGraficoRenta>(); }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static QStringList labels(const gvb::ui::ChartSeries& s) {
        QStringList out;
        for (int i = 0; i < s.Count(); ++i) out << s.pointText(i);
        return out;
    }
    static QStringList visible(gvb::ui::Grid& g) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r)
            if (!g.isRowHidden(r)) out << g.text(QStringLiteral("c1"), r);
        return out;
    }
    static void chartLines(GoldenFile& golden) {
        TfrmGraficoRenta& g = chart();
        for (gvb::ui::Chart* c : {g.Chart1, g.Chart2, g.Chart3}) {
            const gvb::ui::ChartSeries& s = c->series(0);
            golden.line(QStringLiteral("chart | %1 | %2").arg(c->title(), s.name()));
            for (int i = 0; i < s.Count(); ++i)
                golden.line(QStringLiteral("point | %1 | %2 | %3")
                                .arg(s.point(i).y)
                                .arg(s.pointText(i), s.point(i).color.isValid() ? s.point(i).color.name() : "auto"));
        }
    }
};

TEST_F(AnaRecNew, ThreeKindsAtTheHeadBank) {
    GoldenFile golden("sales", "ana_rec_new");
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_TRUE(f.rrb1->isChecked());
        for (QRadioButton* kind : {f.rrb1, f.rrb2, f.rrb3}) {
            kind->click();
            f.bsSkinButton1->click();
            golden.line(QStringLiteral("kind | ") + kind->text());
            golden.grid(*f.Tabla);
            for (QLabel* x : {f.x1, f.x2, f.x3, f.x4}) golden.label(x->objectName(), x->text());
            chartLines(golden);
        }
    });
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_TRUE(golden.matches());
}

TEST_F(AnaRecNew, ChartPointsRoundHalvesToEvenAndCarryTheirColours) {
    struct Case {
        const char* share;
        double value;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"12.5", 12, "12% ORO"}, {"13.5", 14, "14% ORO"}, {"-3.5", -4, "-4% ORO"},
                                           {"0.5", 0, "0% ORO"}, {"224.24", 224, "224% ORO"}}) {
        const auto share = gvb::Decimal::parse(c.share);
        EXPECT_EQ(TfrmGraficoRenta::pointValue(*share), c.value) << c.share;
        EXPECT_EQ(TfrmGraficoRenta::pointLabel(*share, "ORO"), c.label) << c.share;
    }
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        f.rrb2->click();
        f.bsSkinButton1->click();
        TfrmGraficoRenta& g = chart();
        EXPECT_EQ(g.Chart1->title(), "Porcentaje de Ventas x Producto");
        EXPECT_EQ(g.Chart2->title(), "Porcentaje de Premios x Producto");
        EXPECT_EQ(g.Chart3->title(), "Porcentaje de Utilidad x Producto");
        EXPECT_EQ(g.Series1->kind(), gvb::ui::SeriesKind::Pie);
        EXPECT_EQ(g.Series2->kind(), gvb::ui::SeriesKind::Bar);
        EXPECT_EQ(g.BarSeries1->kind(), gvb::ui::SeriesKind::HorizontalBar);
        ASSERT_EQ(g.Series1->Count(), f.Tabla->RowCount());
        for (int i = 0; i < g.Series1->Count(); ++i) {
            EXPECT_FALSE(g.Series1->point(i).color.isValid());
            EXPECT_EQ(g.Series2->point(i).color, QColor(128, 0, 128));
            EXPECT_EQ(g.BarSeries1->point(i).color, QColor(0, 128, 0));
        }
        // The names as returned, not upper-cased.
        EXPECT_EQ(labels(*g.Series1), (QStringList{"80% LOTERIA", "20% ANIMALITOS", "0% PAREJITAS"}));
        // A new choice of kind clears the points.
        f.rrb1->click();
        EXPECT_EQ(g.Series1->Count(), 0);
        EXPECT_EQ(g.BarSeries1->Count(), 0);
    });
}

TEST_F(AnaRecNew, GraficosNeedsRowsAndF10AlwaysShowsTheCharts) {
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        FormDriver drive;   // records the chart form's openings without showing it
        f.grafi->click();
        EXPECT_EQ(boxes.last(), "Debe Procesar Jugada...");
        // A range without rows.
        f.fecha->setDate(QDate(2026, 12, 1));
        f.fecha2->setDate(QDate(2026, 12, 2));
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.last(), "No existen Datos!!!");
        f.grafi->click();
        EXPECT_EQ(boxes.last(), "Debe Procesar Jugada...");
        EXPECT_EQ(drive.openings.size(), 0u);
        // A first date before the user's earliest: refused, nothing run, the results kept.
        f.fecha->setDate(QDate(2026, 12, 10));
        f.fecha2->setDate(QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        ASSERT_EQ(f.Tabla->RowCount(), 2);
        f.fecha->setDate(QDate(2026, 11, 30));
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.last(), "No puede Consultar Fechas menores a : 01/12/2026");
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        f.grafi->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmGraficoRenta"});

        // "Por Loteria" disables "Graficos"; F10 from any control still shows the charts.
        f.rrb3->click();
        EXPECT_FALSE(f.grafi->isEnabled());
        QTest::keyClick(f.pp, Qt::Key_F10);
        QTest::keyClick(f.Tabla, Qt::Key_F10);
        QTest::keyClick(f.rrb3, Qt::Key_F10);
        EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmGraficoRenta", "TfrmGraficoRenta", "TfrmGraficoRenta",
                                                    "TfrmGraficoRenta"}));
        f.rrb2->click();
        EXPECT_TRUE(f.grafi->isEnabled());
    });
}

TEST_F(AnaRecNew, SearchBoxesFilterTheirColumns) {
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        f.rrb3->click();
        f.bsSkinButton1->click();
        f.pp->setText("ripl");
        EXPECT_EQ(visible(*f.Tabla), QStringList{"TRIPLE A"});
        f.pp1->setText("anim");   // the box changed last decides, on column 0
        EXPECT_EQ(visible(*f.Tabla), (QStringList{"LOTTO 1", "GUACHARO"}));
        f.pp1->clear();
        EXPECT_EQ(visible(*f.Tabla).size(), 6);
    });
}

TEST_F(AnaRecNew, DoubleClicksDrillOnlyByOperatorOnColumnsOneAndTwo) {
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        FormDriver drive;
        for (QRadioButton* kind : {f.rrb2, f.rrb3}) {
            kind->click();
            f.bsSkinButton1->click();
            for (int col : {1, 2}) Q_EMIT f.Tabla->CellDblClick(col, 0);
        }
        f.rrb1->click();
        f.bsSkinButton1->click();
        for (int col : {0, 3, 8}) Q_EMIT f.Tabla->CellDblClick(col, 0);
        EXPECT_EQ(drive.openings.size(), 0u);

        // The operator's products; its sales column opens the sales form for one product.
        drive.when("TfrmAnaRecNewO", [&](TForm& form) {
            auto& o = static_cast<TfrmAnaRecNewO&>(form);
            EXPECT_EQ(o.Caption(), ".:: Analisis Rentabilidad Receptor x Operadora ::.");
            EXPECT_EQ(o.xope->text(), "OPERADORA B");
            EXPECT_EQ(o.xfe->text(), "10/12/2026");
            EXPECT_EQ(o.xrece->text(), "Todos ");
            EXPECT_EQ(column(*o.Tabla, "c1"), (QStringList{"ANIMALITOS", "PAREJITAS"}));
            EXPECT_EQ(o.Tabla->Columns("c0").header(), "Operadora");
            EXPECT_EQ(o.x1->text(), "90.00");
            // Its points replaced those of the list; the titles stay.
            EXPECT_EQ(labels(*chart().Series1), (QStringList{"100% ANIMALITOS", "0% PAREJITAS"}));
            EXPECT_EQ(chart().Chart1->title(), "Porcentaje de Ventas x Operadora");
            o.pp->setText("pare");
            EXPECT_EQ(visible(*o.Tabla), QStringList{"PAREJITAS"});
            o.pp->clear();
            o.BitBtn1->click();
            EXPECT_EQ(offered(), "Analisis Rentabilidad Receptores x Operadora 14-12-2026.xlsx");
            for (int col : {0, 1, 3}) Q_EMIT o.Tabla->CellDblClick(col, 0);
            drive.when("TfrmAnaRecNewV", [&](TForm& vf) {
                auto& v = static_cast<TfrmAnaRecNewV&>(vf);
                EXPECT_EQ(v.Caption(), ".:: Analisis Rentabilidad Receptor x Ventas ::.");
                EXPECT_EQ(v.xven->text(), "ANIMALITOS");
                EXPECT_EQ(column(*v.Tabla, "c1"), QStringList{"ANIMALITOS"});
                EXPECT_EQ(v.x3->text(), "0.00");
                Q_EMIT v.Tabla->CellDblClick(2, 0);   // drills no further
                v.BitBtn1->click();
                EXPECT_EQ(offered(), "Analisis Rentabilidad Receptores x Ventas 14-12-2026.xlsx");
            });
            Q_EMIT o.Tabla->CellDblClick(2, 0);
        });
        Q_EMIT f.Tabla->CellDblClick(1, 1);
        EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmAnaRecNewO", "TfrmAnaRecNewV"}));
        // The sales form's points stay on the chart form: "Graficos" shows them.
        EXPECT_EQ(labels(*chart().Series1), QStringList{"100% ANIMALITOS"});
        f.grafi->click();
        EXPECT_EQ(drive.openedNames().last(), "TfrmGraficoRenta");
    });
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0);
}

TEST_F(AnaRecNew, PlayTypeAnalysisAtBothLevels) {
    GoldenFile golden("sales", "ana_rec_new2");
    auto dump = [&](TfrmAnaRecNew2& n) {
        golden.line(QStringLiteral("caption | ") + n.Caption());
        golden.line(QStringLiteral("level | ") + n.sigue->text() + QStringLiteral(" | ") + n.xorden->text() +
                    QStringLiteral(" | ") + n.xope->text() + QStringLiteral(" | ") + n.xpro->text());
        golden.grid(*n.Tabla);
        for (QLabel* x : {n.x1, n.x2, n.x3, n.x4, n.x5, n.x6}) golden.label(x->objectName(), x->text());
    };
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        f.bsSkinButton1->click();
        FormDriver drive;
        drive.when("TfrmAnaRecNew2", [&](TForm& first) {
            auto& n = static_cast<TfrmAnaRecNew2&>(first);
            EXPECT_EQ(&n, frmAnaRecNew2);
            dump(n);
            EXPECT_EQ(n.documento(), R"({"rec":"Todos","f1":"20261210","f2":"20261212","tiprep":"rec_pro_v_p",)"
                                     R"("operadora":"OPERADORA A","producto":"Todos","ban":"0001","usu":"red","tok":"TOK-0001"})");
            Q_EMIT n.Tabla->CellDblClick(0, 0);   // only column 1 drills
            drive.when("TfrmAnaRecNew2", [&](TForm& second) {
                auto& s = static_cast<TfrmAnaRecNew2&>(second);
                EXPECT_NE(&s, &n);
                EXPECT_EQ(s.parentWidget(), frmAnaRecNew);
                EXPECT_EQ(s.Tabla->Columns("c0").header(), "Producto");
                EXPECT_EQ(s.Tabla->Columns("c1").header(), "Loteria");
                dump(s);
                Q_EMIT s.Tabla->CellDblClick(1, 0);   // a second level drills no further
                s.BitBtn1->click();
                EXPECT_EQ(offered(), "Analisis Renta Vtas vs Premios Nivel 1 14-12-2026.xlsx");
                s.cmdCerrar->click();
            });
            Q_EMIT n.Tabla->CellDblClick(1, 0);
            EXPECT_TRUE(n.showing());
            n.BitBtn1->click();
            EXPECT_EQ(offered(), "Analisis Renta Vtas vs Premios Nivel 0 14-12-2026.xlsx");
            n.cmdCerrar->click();
            EXPECT_FALSE(n.showing());
        });
        Q_EMIT f.Tabla->CellDblClick(2, 0);
        EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmAnaRecNew2", "TfrmAnaRecNew2"}));
        EXPECT_TRUE(f.showing());
    });
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0);
    EXPECT_TRUE(golden.matches());
}

TEST_F(AnaRecNew, AnOperatorWithQuoteAndBackslashStaysOneValue) {
    const QString name = QStringLiteral(R"(OPE "X" \ Y","ban":"R2)");
    exec("UPDATE loterias_banca2 SET operadora = " + q(name.toStdString()) + " WHERE codigo_lot = 'zamorano'");
    console(kHeadOffice);
    auto& n = gvb::ui::single<TfrmAnaRecNew2>();
    n.setRange(QDate(2026, 12, 10), QDate(2026, 12, 12));
    n.xrece->setText("R11 NORTE CENTRO");
    n.xope->setText(name);
    n.xpro->setText("Todos");
    n.xorden->setText(TfrmAnaRecNew2::kProductos);
    n.sigue->setText("0");
    EXPECT_EQ(n.documento(), R"({"rec":"R11","f1":"20261210","f2":"20261212","tiprep":"rec_pro_v_p",)"
                             R"("operadora":"OPE \"X\" \\ Y\",\"ban\":\"R2","producto":"Todos","ban":"0001","usu":"red",)"
                             R"("tok":"TOK-0001"})");
    FormDriver drive;
    drive.when("TfrmAnaRecNew2", [&](TForm&) {
        EXPECT_EQ(column(*n.Tabla, "c0"), QStringList{name.toUpper()});
        EXPECT_EQ(n.x5->text(), "10.00");
    });
    n.ShowModal();
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(AnaRecNew, ExportByOperatorLeavesSheetColumnAEmpty) {
    run(kHeadOffice, [&](TfrmAnaRecNew& f) {
        f.bsSkinButton1->click();
        const QString file = folder.filePath("renta.xlsx");
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        EXPECT_EQ(sheet.cell(1, 1), nullptr);
        EXPECT_EQ(sheet.cell(2, 1), nullptr);
        ASSERT_NE(sheet.cell(1, 2), nullptr);
        EXPECT_EQ(sheet.cell(1, 2)->text, "Operadora");
        EXPECT_EQ(sheet.cell(2, 2)->text, "OPERADORA A");
        EXPECT_EQ(sheet.cell(2, 3)->number, 360);
        EXPECT_EQ(sheet.cell(3, 9)->number, 74);   // the profit of OPERADORA B
        EXPECT_EQ(gvb::xl::exportFileName({.title = "Analisis Rentabilidad Receptores ", .afterDate = " Operadora",
                                           .businessDate = QDate(2026, 12, 14)}),
                  "Analisis Rentabilidad Receptores 14-12-2026 Operadora.xlsx");
    });
}

TEST_F(AnaRecNew, SubBankConsoleReadsItsOwnRows) {
    run(kSubBank, [&](TfrmAnaRecNew& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        f.bsSkinButton1->click();
        EXPECT_EQ(column(*f.Tabla, "c1"), (QStringList{"OPERADORA A", "OPERADORA C"}));
        EXPECT_EQ(f.x1->text(), "80.00");
    });
    EXPECT_EQ(boxes.texts(), QStringList{});
}

}  // namespace
