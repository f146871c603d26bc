// The sales drill-down by sub-bank (TfrmRPRece21), the hierarchy tree (TfrmArbol) and the balance by
// months and days (TfrmApormeses2, TfrmApordias2) over the reports fixture's closed days: figures
// against golden files, the commission margin, the drills between them, the prints, the workbook and
// a user restricted to two lotteries.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/PrizeForms.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"
#include "sales/Apordias2.h"
#include "sales/Apormeses2.h"
#include "sales/Arbol.h"
#include "sales/RPRece21.h"
#include "sales/SalesForms.h"
#include "sales/SalesHistory.h"
#include "core/FormFields.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/TicketDetailStandIn.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Drill : public FormsOn<ReportDataDb, registerSalesForms, registerPrizeForms, registerTicketDetailStandIn> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    void seed() override {
        // A second agency of R1 and sales of R12 (R1's second sub-bank), so R1's level holds two
        // sub-banks and two agencies; their rows are written as the close would write them.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, estado_age) VALUES ('A12', 'R1', 'agencia doce', 'A')");
        exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, utilidad) VALUES "
             "('2026-12-11', 'A12', 'R1', 'TRIPLE A', 100.00, 88.00, 130.00, -42.00)");
        exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, netas, premios, utilidad, modo) VALUES "
             "('2026-12-11', 'R12', 'R1', 2, 'TRIPLE A', 50.50, 44.25, 0.00, 44.25, '0')");
    }

    // The commission of a sub-bank over the fixture's days, as the global report's row shows it.
    gvb::Decimal commissionOf(const std::string& code) {
        return *gvb::Decimal::parse(scalar("SELECT IFNULL(SUM(brutas) - SUM(netas), 0) FROM historico_ganancias_rec "
                                           "WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12' AND cod_agencia = " + q(code)));
    }
    gvb::rep::SalesLevelInput level(const QString& code, const QString& name) {
        gvb::rep::SalesLevelInput in;
        in.code = code;
        in.name = name;
        in.fecha = QDate(2026, 12, 10);
        in.fecha2 = QDate(2026, 12, 12);
        in.commission = commissionOf(code.toStdString());
        return in;
    }
    // Opens a level as the global report does, and runs `script` inside it.
    void open(const gvb::rep::SalesLevelInput& in, const std::function<void(TfrmRPRece21&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPRece21", [&](TForm& f) { script(static_cast<TfrmRPRece21&>(f)); });
        EXPECT_GE(gvb::rep::openLevel<TfrmRPRece21>(nullptr, [&](TfrmRPRece21& f) { f.setInput(in); }), 0);
        EXPECT_FALSE(drive.pending());
    }
    static int rowOf(gvb::ui::Grid& g, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QStringLiteral("codigo"), r) == code) return r;
        return -1;
    }
    static QStringList treeLines(QTreeWidget& tv) {
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
            out << QString(depth * 2, QLatin1Char(' ')) + n->text(0) + (n->isExpanded() || !n->childCount() ? "" : " [closed]");
            for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
        };
        for (int i = 0; i < tv.topLevelItemCount(); ++i) walk(tv.topLevelItem(i), 0);
        return out;
    }
    QStringList tree(const QString& code) {
        QStringList lines;
        auto& a = gvb::ui::single<TfrmArbol>();
        a.traigo->setText(code);
        FormDriver drive;
        drive.when("TfrmArbol", [&](TForm&) { lines = treeLines(*a.tv); lines << "name: " + a.Label2->text(); });
        a.ShowModal();
        return lines;
    }
};

TEST_F(Drill, TreeShowsTheChainOfSubBanks) {
    exec("UPDATE datos_banca SET porcentaje_1_ban = b_niv_rec(codigo_ban)");
    // An agency three levels down: its three sub-banks nested from the first level.
    EXPECT_EQ(tree("A111"), (QStringList{"R1 - NORTE  Nivel:1", "  R11 - NORTE CENTRO  Nivel:2",
                                         "    R111 - CENTRO UNO  Nivel:3", "name: " + QString::fromStdString(
                                             scalar("SELECT nombre_age FROM agencias_banca WHERE codigo_age='A111'"))}));
    // A sub-bank: its chain down to itself.
    EXPECT_EQ(tree("R11").mid(0, 2), (QStringList{"R1 - NORTE  Nivel:1", "  R11 - NORTE CENTRO  Nivel:2"}));
    // A row whose parent is not in the tree when it comes (R11 stored at a deeper level than R111).
    exec("UPDATE datos_banca SET porcentaje_1_ban = '5' WHERE codigo_ban = 'R11'");
    EXPECT_EQ(tree("R111").mid(0, 2), (QStringList{"R1 - NORTE  Nivel:1", "  R11 - NORTE CENTRO  Nivel:5"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Drill, MonthsAndDaysOfASubBankAndAnAgency) {
    GoldenFile golden("sales", "apormeses2");
    auto& m = gvb::ui::single<TfrmApormeses2>();
    EXPECT_EQ(m.ano->minimum(), 2021);
    EXPECT_EQ(m.ano->maximum(), 2026);
    for (const auto& [code, table] : {std::pair{"R1", gvb::sales::kSubBankHistory}, std::pair{"A1", gvb::sales::kAgencyHistory}}) {
        m.tablaHistorico->setText(table);
        m.codigo->setText(code);
        m.nombre->setText(QStringLiteral("NOMBRE"));
        FormDriver drive;
        drive.when("TfrmApormeses2", [&](TForm&) {
            golden.line(QString::fromLatin1(code) + " " + table);
            golden.grid(*m.Tabla);
            for (QLabel* x : {m.xb, m.xn, m.xp, m.xu, m.xg, m.xgr}) golden.label(x->objectName(), x->text());
            // A double click on the month opens its days with the year, the month and the table.
            auto& days = gvb::ui::single<TfrmApordias2>();
            FormDriver inner;
            inner.when("TfrmApordias2", [&](TForm&) {
                EXPECT_EQ(days.anoTexto->text(), "2026");
                EXPECT_EQ(days.mesTexto->text(), "12");
                EXPECT_EQ(days.tablaHistorico->text(), table);
                golden.grid(*days.Tabla);
                for (QLabel* x : {days.xb, days.xn, days.xp, days.xu, days.xg, days.xgr})
                    golden.label(x->objectName(), x->text());
            });
            m.TablaCellDblClick(0);
            EXPECT_FALSE(inner.pending());
            // A year change only empties; "Buscar" fills, and a year without sales says so.
            m.ano->setValue(2025);
            EXPECT_EQ(m.Tabla->RowCount(), 0);
            EXPECT_TRUE(boxes.texts().isEmpty());
            m.cmdAgregar->click();
            EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
            boxes.clear();
            m.ano->setValue(2026);
        });
        m.ShowModal();
    }
    EXPECT_TRUE(golden.matches());
}

TEST_F(Drill, DaysOfShortMonthsAndNoOtherTable) {
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, utilidad) VALUES "
         "('2024-02-01', 'A1', 'R1', 'TRIPLE A', 10, 9, 0, 9), ('2024-02-29', 'A1', 'R1', 'TRIPLE A', 20, 18, 0, 18), "
         "('2024-03-01', 'A1', 'R1', 'TRIPLE A', 40, 36, 0, 36), ('2024-04-30', 'A1', 'R1', 'TRIPLE A', 30, 27, 0, 27)");
    auto& days = gvb::ui::single<TfrmApordias2>();
    days.codigo->setText("A1");
    days.anoTexto->setText("2024");
    struct Case { const char* month; QStringList days; };
    for (const Case& c : {Case{"2", {"1", "29"}}, Case{"4", {"30"}}}) {
        days.mesTexto->setText(c.month);
        days.tablaHistorico->setText(gvb::sales::kAgencyHistory);
        days.Rellenar();
        QStringList shown;
        for (int r = 0; r < days.Tabla->RowCount(); ++r) shown << days.Tabla->text("Meses", r);
        EXPECT_EQ(shown, c.days) << c.month;
    }
    EXPECT_EQ(TfrmApordias2::dayRange("2024", "2"), (std::pair<QString, QString>{"2024-2-01", "2024-2-31"}));
    // The statement without the form: the history of the code summed by day, or by month.
    using gvb::sales::BalanceForm;
    const std::string sums =
        ",SUM(brutas),SUM(netas),SUM(premios),SUM(utilidad) FROM historico_ganancias WHERE cod_agencia='A1'";
    const auto february = BalanceForm::statement(*data, gvb::sales::kAgencyHistory, "A1", "day", "dia", "2024-2-01",
                                                 "2024-2-31");
    ASSERT_TRUE(february);
    EXPECT_EQ(rows(february->toStdString()),
              rows("SELECT DAY(fecha)" + sums + " AND fecha BETWEEN '2024-02-01' AND '2024-02-29' GROUP BY DAY(fecha)"));
    const auto year = BalanceForm::statement(*data, gvb::sales::kAgencyHistory, "A1", "month", "mes", "2024-01-01",
                                             "2024-12-31");
    ASSERT_TRUE(year);
    EXPECT_EQ(rows(year->toStdString()), rows("SELECT MONTH(fecha)" + sums + " AND YEAR(fecha)=2024 GROUP BY MONTH(fecha)"));
    EXPECT_EQ(rows(year->toStdString()).size(), 3u);
    EXPECT_FALSE(BalanceForm::statement(*data, "usuarios_banca", "A1", "month", "mes", "2024-01-01", "2024-12-31"));
    // Any other table named in the label runs nothing and says nothing.
    for (const char* other : {"usuarios_banca", "historico_ganancias ", "historico_ganancias_rec where 1=1 --"}) {
        days.tablaHistorico->setText(other);
        days.Rellenar();
        EXPECT_EQ(days.Tabla->RowCount(), 0);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Drill, LevelWithSubBanksAndAgencies) {
    gvb::report::PrintRecorder printed;
    GoldenFile golden("sales", "rprece21");
    open(level("R1", "NORTE"), [&](TfrmRPRece21& f) {
        gvb::ui::Grid& g = *f.Tabla;
        golden.grid(g);
        for (int r = 0; r < g.RowCount(); ++r)
            golden.line(g.text("codigo", r) + " tipo " + g.text("tipo", r) + " " + g.Cells("codigo", r).color().name());
        for (QLabel* x : {f.xb, f.xn, f.xp, f.xu, f.xg, f.xgr, f.comige, f.difere}) golden.label(x->objectName(), x->text());
        f.cmdReporte->click();
        golden.document(printed.last().document);
        // Sub-bank rows blue, negatives red in the print.
        const auto& page = printed.last().document.pages.front();
        ASSERT_NE(page.find("R11"), nullptr);
        EXPECT_EQ(page.find("R11")->color, 0x0000FFu);
        EXPECT_EQ(page.find("A1")->color, gvb::report::kBlack);
        // The workbook: nine titles, the ninth "tipo" over an empty column, eight columns of cells.
        QTemporaryDir dir;
        const QString file = dir.filePath("nivel.xlsx");
        gvb::xl::setOpenHook([](const QString&) {});
        auto restore = qScopeGuard([] { gvb::xl::setOpenHook({}); });
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 9), nullptr);
        EXPECT_EQ(sheet.cell(1, 9)->text, "tipo");
        EXPECT_EQ(sheet.cell(2, 1)->text, "R11");
        ASSERT_NE(sheet.cell(2, 8), nullptr);
        for (int row = 2; row <= 5; ++row) EXPECT_EQ(sheet.cell(row, 9), nullptr) << row;
        boxes.clear();
    });
    EXPECT_TRUE(golden.matches());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Drill, DiferenciaIsTheCommissionMargin) {
    // Below a mode-'0' sub-bank with agencies only: nothing. Below a mode-'1' one: C_R - the sum of
    // its children's commissions.
    const std::string margin = scalar(
        "SELECT (SELECT SUM(brutas-netas) FROM historico_ganancias_rec WHERE cod_agencia='R1' AND fecha BETWEEN '2026-12-10' AND '2026-12-12') "
        "- (SELECT SUM(brutas-netas) FROM historico_ganancias_rec WHERE cod_padre='R1' AND fecha BETWEEN '2026-12-10' AND '2026-12-12') "
        "- (SELECT SUM(brutas-netas) FROM historico_ganancias WHERE cod_banca='R1' AND fecha BETWEEN '2026-12-10' AND '2026-12-12')");
    ASSERT_NE(*gvb::Decimal::parse(margin), gvb::Decimal());
    open(level("R2", "SUR"), [&](TfrmRPRece21& f) { EXPECT_EQ(f.difere->text(), "0.00"); });
    open(level("R1", "NORTE"), [&](TfrmRPRece21& f) {
        EXPECT_EQ(f.difere->text(), gvb::rep::money(*gvb::Decimal::parse(margin)));
    });
}

TEST_F(Drill, ThreeLevelsOneOverTheOther) {
    QPointer<TfrmRPRece21> second, third;
    FormDriver drive;
    drive.when("TfrmRPRece21", [&](TForm& f) {
        auto& one = static_cast<TfrmRPRece21&>(f);
        const int r11 = rowOf(*one.Tabla, "R11");
        ASSERT_GE(r11, 0);
        const gvb::Decimal commission = one.Tabla->Cells("netas", r11).AsDecimal();
        drive.when("TfrmRPRece21", [&](TForm& f2) {
            second = static_cast<TfrmRPRece21*>(&f2);
            EXPECT_EQ(second->merata2->text(), "R11");
            EXPECT_EQ(second->comige->text(), QString::fromStdString(commission.toString(2)));
            drive.when("TfrmRPRece21", [&](TForm& f3) {
                third = static_cast<TfrmRPRece21*>(&f3);
                EXPECT_EQ(third->merata2->text(), "R111");
                third->cmdCerrar->click();
            });
            second->TablaCellDblClick(rowOf(*second->Tabla, "R111"));
            EXPECT_TRUE(third.isNull());   // freed once closed
            EXPECT_TRUE(second->isVisible());
            second->cmdCerrar->click();
        });
        one.TablaCellDblClick(r11);
        EXPECT_TRUE(second.isNull());
        // An agency row: its winning tickets with reso = this level's code.
        drive.when("TfrmRPRece211", [&](TForm& w) {
            EXPECT_EQ(gvb::forms::field(w, "merata2").toString(), "A1");
            EXPECT_EQ(gvb::forms::field(w, "reso").toString(), "R1");
            EXPECT_EQ(gvb::forms::field(w, "fecha").toString(), "10/12/2026");
        });
        one.TablaCellDblClick(rowOf(*one.Tabla, "A1"));
        // "Listado de Tickets " on a sub-bank row does nothing; F2 and F4 need a code.
        one.Tabla->setSelectedRow(r11);
        one.listatodo->trigger();
        one.Tabla->ClearRows();
        one.TablaKeyDown(Qt::Key_F2);
        one.TablaKeyDown(Qt::Key_F4);
        EXPECT_EQ(boxes.texts().filter("Codigo"), (QStringList{"Debe selecionar un Codigo...", "Debe selecionar un Codigo..."}));
    });
    gvb::rep::openLevel<TfrmRPRece21>(nullptr, [&](TfrmRPRece21& f) { f.setInput(level("R1", "NORTE")); });
    EXPECT_FALSE(drive.pending());
}

TEST_F(Drill, ReportByDateReadsTheTableOfTheRowsKind) {
    // The same amounts on an agency row and on a sub-bank row, each in its own table only.
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, utilidad) VALUES "
         "('2026-12-01', 'A12', 'R1', 'TRIPLE A', 2.50, 3.50, 0.50, -1.50)");
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, netas, premios, utilidad) VALUES "
         "('2026-12-01', 'R12', 'R1', 2, 'TRIPLE A', 3.50, 2.50, 1.50, -2.50)");
    struct Case { const char* code; const char* title; const char* detail; };
    // Whole numbers, halves to even: 2.5 -> 2, 3.5 -> 4, 0.5 -> 0, -1.5 -> -2, 1.5 -> 2, -2.5 -> -2.
    for (const Case& c : {Case{"A12", "General de Ventas x Fecha Agencia", "01/12/2026 2 -2 0 4 -2 6"},
                          Case{"R12", "General de Ventas x Fecha Receptor", "01/12/2026 4 2 2 0 -2 2"}}) {
        gvb::report::PrintRecorder printed;
        auto in = level("R1", "NORTE");
        in.fecha = QDate(2026, 12, 1);
        in.fecha2 = QDate(2026, 12, 1);
        open(in, [&](TfrmRPRece21& f) {
            f.Tabla->setSelectedRow(rowOf(*f.Tabla, c.code));
            f.ReportexFecha1->trigger();
        });
        ASSERT_EQ(printed.jobs.size(), 1u) << c.code;
        const QString text = printed.last().document.lines().join("\n");
        EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
        EXPECT_TRUE(printed.last().document.lines().contains(c.detail)) << text.toStdString();
    }
    // Red for a negative Utilidad and G.Banca of a row.
    gvb::report::PrintRecorder printed;
    auto in = level("R1", "NORTE");
    in.fecha = in.fecha2 = QDate(2026, 12, 1);
    open(in, [&](TfrmRPRece21& f) {
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A12"));
        f.ReportexFecha1->trigger();
    });
    const auto& page = printed.last().document.pages.front();
    int reds = 0;
    for (const auto& item : page.items)
        if (item.text == "-2" && item.color == gvb::report::kRed) ++reds;
    EXPECT_EQ(reds, 1);   // G; B-N is -2 too, and stays black
}

TEST_F(Drill, RestrictedUserAndSalesKindAtEveryLevel) {
    const std::string two = scalar("SELECT GROUP_CONCAT(c ORDER BY c) FROM (SELECT DISTINCT cod_loteria c FROM historico_ganancias "
                                   "WHERE cod_agencia='A1' ORDER BY 1 LIMIT 2) x");
    data->monlote = QString::fromStdString(two);
    const std::string only = " AND FIND_IN_SET(cod_loteria, " + q(two) + ")";
    auto sum = [&](const std::string& table, const std::string& code) {
        return *gvb::Decimal::parse(scalar("SELECT IFNULL(SUM(brutas),0) FROM " + table + " WHERE cod_agencia=" + q(code) +
                                           " AND fecha BETWEEN '2026-12-10' AND '2026-12-12'" + only));
    };
    gvb::report::PrintRecorder printed;
    open(level("R1", "NORTE"), [&](TfrmRPRece21& f) {
        EXPECT_EQ(f.Tabla->Cells("brutas", rowOf(*f.Tabla, "A1")).AsDecimal(), sum("historico_ganancias", "A1"));
        EXPECT_EQ(f.Tabla->Cells("brutas", rowOf(*f.Tabla, "R11")).AsDecimal(), sum("historico_ganancias_rec", "R11"));
        f.cmdReporte->click();
        EXPECT_TRUE(printed.last().document.lines().join("\n").contains(gvb::rep::money(sum("historico_ganancias", "A1"))));
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A1"));
        f.ReportexFecha1->trigger();
        // F4: the months of the agency, the user's lotteries only.
        FormDriver drive;
        drive.when("TfrmApormeses2", [&](TForm& m) {
            auto& months = static_cast<TfrmApormeses2&>(m);
            EXPECT_EQ(months.tablaHistorico->text(), gvb::sales::kAgencyHistory);
            EXPECT_EQ(months.Tabla->Cells("brutas", 0).AsDecimal(), sum("historico_ganancias", "A1"));
        });
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_FALSE(drive.pending());
    });
    EXPECT_EQ(printed.jobs.size(), 2u);
    // A user whose lotteries these agencies never sold sees nothing at any level, by date, in the
    // print or in the months.
    data->monlote = QStringLiteral("LOTERIA AJENA");
    boxes.clear();
    open(level("R1", "NORTE"), [&](TfrmRPRece21& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.difere->text(), f.comige->text());
        f.cmdReporte->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    });
    auto& months = gvb::ui::single<TfrmApormeses2>();
    months.tablaHistorico->setText(gvb::sales::kSubBankHistory);
    months.codigo->setText("R1");
    months.Rellenar();
    EXPECT_EQ(months.Tabla->RowCount(), 0);
    EXPECT_EQ(boxes.texts().size(), 2);
    // "Solo Figuras": the agencies and the sub-banks alike show the figures' sales only.
    data->monlote.clear();
    auto figures = [&](const QString& code) {
        const std::string table = code.startsWith('R') ? "historico_ganancias_rec" : "historico_ganancias";
        return *gvb::Decimal::parse(scalar("SELECT IFNULL(SUM(brutas),0) FROM " + table + " WHERE cod_agencia=" +
                                           q(code.toStdString()) + " AND fecha BETWEEN '2026-12-10' AND '2026-12-12'"
                                           " AND lote_config(cod_loteria,3)=0"));
    };
    auto in = level("R1", "NORTE");
    in.kind = gvb::rep::SalesKind::Figures;
    open(in, [&](TfrmRPRece21& f) {
        ASSERT_GT(f.Tabla->RowCount(), 0);
        for (int r = 0; r < f.Tabla->RowCount(); ++r) {
            const QString code = f.Tabla->text(QStringLiteral("codigo"), r);
            EXPECT_EQ(f.Tabla->Cells("brutas", r).AsDecimal(), figures(code)) << code.toStdString();
        }
    });
}

}  // namespace
