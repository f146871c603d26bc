// The expense summary against the live database: the sums by top-level concept and their shares on a
// tree of three levels (expenses, a reversal, a concept that nets below zero, two currencies, another
// bank), the pie and F7, the drills (each a window of its own), the fixed mode the management summary
// opens, the prints and the workbooks.
#include "core/Data.h"
#include "expenses/ExpenseForms.h"
#include "expenses/GraficoGasto.h"
#include "expenses/ReporteGas.h"
#include "expenses/ReporteGas2.h"
#include "expenses/SummarySql.h"
#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/ExpensesFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace gvb::test;

namespace {

class ExpenseSummary : public WithWorkbooks<FormsOn<ExpensesDb, registerExpenseForms>> {
protected:
    void seed() override {
        addConcept(1, "Oficina", 0, '0');
        addConcept(2, "Papeleria", 1, '1');
        addConcept(9, "Utiles", 1, '0');
        addConcept(3, "Lapices", 9, '1');   // third level
        addConcept(4, "Servicios", 0, '0');
        addConcept(5, "Luz", 4, '1');
        addConcept(6, "Transporte", 0, '1');
        addConcept(8, "Varios", 0, '0');
        addConcept(10, "Cafe", 8, '1');
        addConcept(11, "Multas", 0, '1');
        addConcept(20, "Ajena", 0, '1', "R11");
        // Dollars in March: 25 under Oficina (12.5 %), 27 under Servicios (13.5 %), 158 on Transporte,
        // Varios netting 0 through a reversal, Multas -10; 200 in all.
        addExpense(30, "2026-03-02", "Resmas", "10.00", 2);
        addExpense(31, "2026-03-03", "Lapices HB", "15.00", 3, "USD", "0001", 'C');
        addExpense(32, "2026-03-04", "Luz marzo", "27.00", 5, "USD", "0001", 'C');
        addExpense(33, "2026-03-05", "Taxi", "100.00", 6);
        addExpense(34, "2026-03-06", "Flete", "58.00", 6, "USD", "0001", 'V');
        addExpense(35, "2026-03-07", "Cafe", "10.00", 10);
        exec("INSERT INTO gastosgene (id, fecha, fechah, descripcion, monto, tip_gas, est, codigo_ban, gasto_data, id_revierte) "
             "VALUES (36, '2026-03-07', '2026-03-09 10:00:00', 'Revertir Gasto : 35 de Cafe', -10.00, 10, 'P', '0001', "
             "'{\"moneda\" : \"USD\" }', 35)");
        addExpense(37, "2026-03-08", "Multa", "-10.00", 11);
        // Left out: another currency, another month, another bank.
        addExpense(40, "2026-03-05", "Pesos", "999.00", 6, "COP");
        addExpense(41, "2026-02-27", "Febrero", "500.00", 2);
        addExpense(42, "2026-03-05", "Ajeno", "70.00", 20, "USD", "R11");
        // Reais whose reversals outweigh the expenses.
        addExpense(50, "2026-03-05", "Taxi", "10.00", 6, "BRL");
        addExpense(51, "2026-03-05", "Multa", "-30.00", 11, "BRL");
    }
    void SetUp() override {
        WithWorkbooks::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
        data->dias = QDate(2026, 1, 1);
    }
    // The summary in the free mode, as the menu opens it, set to March.
    void onSummary(const QString& currency, const std::function<void(TfrmReporteGas&)>& script) {
        auto& f = gvb::ui::single<TfrmReporteGas>();
        f.monedaFija->clear();
        FormDriver drive;
        drive.when("TfrmReporteGas", [&](TForm&) {
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
            EXPECT_TRUE(f.xmoneda->isEnabled());
            f.fecha->setDate(QDate(2026, 3, 1));
            f.fecha2->setDate(QDate(2026, 3, 31));
            f.xmoneda->setCurrentText(currency);
            script(f);
        });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static int rowOf(const gvb::ui::Grid& g, const QString& column, const QString& text) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(column, r) == text) return r;
        return -1;
    }
    static gvb::ui::ChartSeries& pie() { return *gvb::ui::single<TfrmGraficoGasto>().Series1; }
    static QStringList slices() {
        QStringList out;
        for (const auto& p : pie().points()) out << QString::number(p.y) + " " + p.label;
        return out;
    }
};

TEST_F(ExpenseSummary, SumsSharesAndSlicesByTopLevelConcept) {
    GoldenFile golden("expenses", "resumen_gastos");
    onSummary("USD", [&](TfrmReporteGas& f) {
        for (const QString state : {"Todos", "Conciliado"}) {
            f.xestado->setCurrentText(state);
            f.cmdAgregar->click();
            golden.line("estado | " + state);
            golden.grid(*f.Tabla);
            golden.label("totalGastos", f.totalGastos->text());
            for (const QString& s : slices()) golden.line("slice | " + s);
        }
        EXPECT_TRUE(golden.matches());
        // Back to every state: halves go to the even neighbour; nothing at or below zero has a slice.
        f.xestado->setCurrentText("Todos");
        f.cmdAgregar->click();
        EXPECT_EQ(f.Tabla->text("pct", rowOf(*f.Tabla, "idg", "1")), "12");
        EXPECT_EQ(f.Tabla->text("pct", rowOf(*f.Tabla, "idg", "4")), "14");
        EXPECT_EQ(f.Tabla->text("pct", rowOf(*f.Tabla, "idg", "8")), "0");
        EXPECT_EQ(f.Tabla->text("pct", rowOf(*f.Tabla, "idg", "11")), "-5");
        EXPECT_EQ(slices(), QStringList({"12 % Oficina", "14 % Servicios", "79 % Transporte"}));

        // Another currency empties the rows but keeps the total and the pie of the last fill for F7.
        f.xmoneda->setCurrentText("COP");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.totalGastos->text(), "200.00");
        FormDriver drive;
        drive.when("TfrmGraficoGasto", [&](TForm& form) {
            auto& g = static_cast<TfrmGraficoGasto&>(form);
            EXPECT_EQ(g.Chart1->title(), "GRAFICO REPORTE DE GASTOS");
            EXPECT_EQ(g.Series1->Count(), 3);
        });
        // F7 from a control of the form.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.Tabla, Qt::Key_F7);
        EXPECT_FALSE(drive.pending());

        // Reversals outweighing the expenses: no share, no slice, and the chart still opens.
        f.xmoneda->setCurrentText("BRL");
        f.cmdAgregar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        EXPECT_EQ(f.totalGastos->text(), "-20.00");
        EXPECT_EQ(f.Tabla->text("pct", 0), "");
        EXPECT_EQ(f.Tabla->text("pct", 1), "");
        EXPECT_EQ(pie().Count(), 0);
        f.showChart();
        EXPECT_EQ(drive.openedNames(), QStringList({"TfrmGraficoGasto", "TfrmGraficoGasto"}));

        // Refused dates keep the rows, but the total and the pie are gone, and F7 does nothing.
        data->dias = QDate(2026, 3, 2);
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "No puede procesar Fechas menores a : 02/03/2026");
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        EXPECT_TRUE(f.totalGastos->text().isEmpty());
        f.showChart();
        EXPECT_EQ(drive.openings.size(), 2u);
        data->dias = QDate(2026, 1, 1);

        f.xmoneda->setCurrentText("BS");
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "No existen Datos!!!");
    });
}

// Each level's sums as the concept walk (esmigasto) answers them one expense at a time, over a tree
// with loose ends: a concept of the bank under another bank's concept, another bank's concept under
// one of the bank's, parents that are final, of another bank or no number at all.
TEST_F(ExpenseSummary, LevelsAgreeWithTheConceptWalk) {
    addConcept(21, "Suelta", 20, '1');
    addExpense(60, "2026-03-06", "Suelto", "7.00", 21);
    addConcept(22, "Prestada", 1, '1', "R11");
    addExpense(61, "2026-03-06", "Prestado", "9.00", 22, "USD", "R11");
    addExpense(62, "2026-03-06", "Ajeno bajo Oficina", "4.00", 22);   // a row of the bank on a concept of another
    gvb::expenses::SummaryFilter f{QDate(2026, 3, 1), QDate(2026, 3, 31), QString(), QString(), QStringLiteral("0001")};
    auto walk = [&](const std::string& parent) {
        const std::string k = q("0001"), p = q(parent), e = q(gvb::expenses::stateLetter(f.state).toStdString());
        return rows(
            "SELECT idg,cualgasto(idg) des,SUM(monto) monto,COUNT(*) cant,(SELECT tipo FROM gastos_concepto WHERE "
            "id = idg) tp FROM (SELECT monto,"
            "IFNULL((SELECT id FROM gastos_concepto WHERE esmigasto(tip_gas, id," +
            k + ") AND id_pad=" + p +
            "),tip_gas) idg FROM gastosgene WHERE fecha BETWEEN '2026-03-01' AND '2026-03-31' AND codigo_ban=" + k +
            " AND esmigasto(tip_gas," + p + "," + k + ") AND if(" + e + "='T',1,est=" + e +
            ") AND exjs(gasto_data,'moneda')=" + q(f.currency.toStdString()) + ") AS ab GROUP BY idg");
    };
    int nonEmpty = 0;
    for (const char* state : {"Todos", "Conciliado"})
        for (const char* currency : {"USD", "BRL", "EUR"})
            for (const std::string parent : {"0", "1", "9", "3", "20", "22", "abc", ""}) {
                f.state = QString::fromLatin1(state);
                f.currency = QString::fromLatin1(currency);
                const Rows got = rows(gvb::expenses::levelStatement(*data, f, QString::fromStdString(parent)).toStdString());
                EXPECT_EQ(got, walk(parent)) << state << " " << currency << " under '" << parent << "'";
                nonEmpty += !got.empty();
            }
    EXPECT_EQ(nonEmpty, 7);
}

TEST_F(ExpenseSummary, DrillsOpenNewLevelsDownToTheExpenses) {
    onSummary("USD", [&](TfrmReporteGas& f) {
        f.cmdAgregar->click();
        std::vector<QPointer<TfrmReporteGas2>> made;
        FormDriver drive;
        drive.onOpen = [&](TForm& form) {
            if (auto* l = qobject_cast<TfrmReporteGas2*>(&form)) made.emplace_back(l);
        };
        // Oficina: its next level; Utiles (a grouping concept) its own; Lapices (final) its expenses.
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            EXPECT_EQ(l.sele->text(), "2");
            EXPECT_TRUE(l.Tabla2->isVisibleTo(&l));
            EXPECT_FALSE(l.Tabla->isVisibleTo(&l));
            EXPECT_EQ(l.nomgas->text(), "Oficina");
            EXPECT_EQ(l.xfecha->text(), "01/03/2026");
            EXPECT_EQ(l.Tabla2->RowCount(), 2);
            EXPECT_EQ(l.totalGastos->text(), "25.00");
            l.Tabla2DblClick(rowOf(*l.Tabla2, "des", "Utiles"));
        });
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            // A window of its own over the one that opened it.
            ASSERT_EQ(made.size(), 2u);
            EXPECT_FALSE(made[0].isNull());
            EXPECT_NE(made[0].data(), &l);
            EXPECT_EQ(l.sele->text(), "2");
            ASSERT_EQ(l.Tabla2->RowCount(), 1);
            EXPECT_EQ(l.Tabla2->text("des", 0), "Lapices");
            l.Tabla2DblClick(0);
        });
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            EXPECT_EQ(l.sele->text(), "1");
            ASSERT_EQ(l.Tabla->RowCount(), 1);
            EXPECT_EQ(l.Tabla->text("id", 0), "31");
            EXPECT_EQ(l.Tabla->text("est", 0), "C");
            EXPECT_EQ(l.totalGastos->text(), "15.00");
        });
        f.TablaDblClick(rowOf(*f.Tabla, "idg", "1"));
        EXPECT_FALSE(drive.pending());
        ASSERT_EQ(made.size(), 3u);
        for (const auto& l : made) EXPECT_TRUE(l.isNull());   // each freed once it closed

        // A level that nets zero, and a final concept, show the expenses instead.
        for (const char* idg : {"8", "6"}) {
            drive.when("TfrmReporteGas2", [&](TForm& form) {
                auto& l = static_cast<TfrmReporteGas2&>(form);
                EXPECT_EQ(l.sele->text(), "1") << idg;
                EXPECT_TRUE(l.Tabla->isVisibleTo(&l));
                EXPECT_EQ(l.Tabla->RowCount(), 2) << idg;
                EXPECT_EQ(l.Tabla2->RowCount(), 0);
            });
            f.TablaDblClick(rowOf(*f.Tabla, "idg", idg));
        }
        // "Todos Los Gastos": the expenses of the whole branch.
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            QStringList ids;
            for (int r = 0; r < l.Tabla->RowCount(); ++r) ids << l.Tabla->text("id", r);
            EXPECT_EQ(ids, QStringList({"30", "31"}));
        });
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "idg", "1"));
        f.ReportexFecha1->trigger();
        EXPECT_FALSE(drive.pending());
        // Without rows nothing opens.
        f.xmoneda->setCurrentText("COP");
        const auto before = drive.openings.size();
        f.ReportexFecha1->trigger();
        f.TablaDblClick(0);
        EXPECT_EQ(drive.openings.size(), before);
    });
}

TEST_F(ExpenseSummary, FixedModeLocksRangeAndCurrencyAndFillsAtOnce) {
    auto& f = gvb::ui::single<TfrmReporteGas>();
    // The state the summary had last.
    f.xestado->setCurrentText("Conciliado");
    struct Case {
        const char* currency;
        int rows;
        const char* total;
    };
    for (const Case& c : {Case{"USD", 2, "42.00"}, Case{"EUR", 0, ""}}) {
        boxes.clear();
        FormDriver drive;
        drive.when("TfrmReporteGas", [&](TForm&) {
            for (QWidget* w : std::initializer_list<QWidget*>{f.fecha, f.fecha2, f.xestado, f.xmoneda})
                EXPECT_FALSE(w->isEnabled());
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 3, 1));
            EXPECT_EQ(f.xestado->currentText(), "Conciliado");
            EXPECT_EQ(f.xmoneda->currentText(), c.currency == QString("EUR") ? "" : c.currency);
            EXPECT_EQ(f.Tabla->RowCount(), c.rows) << c.currency;
            EXPECT_EQ(f.totalGastos->text(), c.total);
        });
        // What the management summary sets before it shows the summary.
        f.fecha->setDate(QDate(2026, 3, 1));
        f.fecha2->setDate(QDate(2026, 3, 31));
        f.monedaFija->setText(c.currency);
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
        if (c.rows == 0) {
            EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        }
    }
}

TEST_F(ExpenseSummary, PrintsAndWorkbooks) {
    gvb::report::PrintRecorder printed;
    GoldenFile golden("expenses", "resumen_gastos_print");
    onSummary("USD", [&](TfrmReporteGas& f) {
        f.cmdAgregar->click();
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        golden.line("== summary");
        golden.placedTexts(printed.last().document);

        const QString file = folder.path() + "/resumen.xlsx";
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        const int row = rowOf(*f.Tabla, "idg", "6") + 2;
        ASSERT_NE(sheet.cell(row, 3), nullptr);
        EXPECT_EQ(sheet.cell(row, 2)->text, "Transporte");
        EXPECT_EQ(sheet.cell(row, 3)->text, "158.00");
        EXPECT_EQ(sheet.cell(row, 6)->text, "79");

        FormDriver drive;
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            l.cmdReporte->click();
            golden.line("== next level");
            golden.placedTexts(printed.last().document);
            // Only the expense list goes to a workbook.
            l.BitBtn1->click();
            EXPECT_EQ(boxes.last(), "No hay informacion para exportar...");
        });
        f.TablaDblClick(rowOf(*f.Tabla, "idg", "1"));
        drive.when("TfrmReporteGas2", [&](TForm& form) {
            auto& l = static_cast<TfrmReporteGas2&>(form);
            l.cmdReporte->click();
            golden.line("== expense list");
            golden.placedTexts(printed.last().document);
            const QString list = folder.path() + "/detalle.xlsx";
            boxes.fileAnswers.push_back(list);
            l.BitBtn1->click();
            const auto s = gvb::xlsx::Workbook::open(QFile::encodeName(list).toStdString()).read(0);
            ASSERT_NE(s.cell(3, 3), nullptr);
            EXPECT_EQ(s.cell(2, 1)->text, "33");
            EXPECT_EQ(s.cell(3, 3)->text, "58.00");
        });
        f.TablaDblClick(rowOf(*f.Tabla, "idg", "6"));
        EXPECT_FALSE(drive.pending());
    });
    EXPECT_TRUE(golden.matches());
}

TEST_F(ExpenseSummary, LostServerIsNoEmptySummary) {
    onSummary("USD", [&](TfrmReporteGas& f) {
        FormDriver drive;
        loseServer();
        f.cmdAgregar->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
        EXPECT_TRUE(f.totalGastos->text().isEmpty());
    });
}

}  // namespace
