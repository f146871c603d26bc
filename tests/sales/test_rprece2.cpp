// The global sales report (TfrmRPRece2) over the reports fixture's closed days: its rows and totals
// on both consoles against a golden file, the openings from the menu and from the dashboard, the
// sales kind and the filters, both prints over the ticked rows, a user restricted to two lotteries,
// and the drills into the first level and the balance by months.
#include "core/Data.h"
#include "core/FormFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "sales/Apormeses2.h"
#include "sales/RPRece2.h"
#include "sales/RPRece21.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/Printers.h"

#include <algorithm>

using namespace gvb::test;

namespace {

const QDate kGlobalFrom(2026, 12, 10);
const QDate kGlobalTo(2026, 12, 12);

class GlobalSales : public VentasDb {
protected:
    TfrmRPRece2& form() { return gvb::ui::single<TfrmRPRece2>(); }

    // Opens the report as the dashboard does ("X" and the dates) or as the menu does (entrada
    // emptied through the registry, as the menu entry primes it), and runs `script` inside it.
    void open(const QString& entrada, const QDate& from, const QDate& to, const std::function<void(TfrmRPRece2&)>& script) {
        auto& f = form();
        if (entrada.isEmpty()) {
            gvb::forms::setField(f, "entrada", QString());
        } else {
            f.setInput({entrada, from, to});
        }
        FormDriver drive;
        drive.when("TfrmRPRece2", [&](TForm&) { script(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // From the menu, the fixture's three days, "Procesar".
    void openAndFill(const std::function<void(TfrmRPRece2&)>& script) {
        open(QString(), {}, {}, [&](TfrmRPRece2& f) {
            f.fecha->setDate(kGlobalFrom);
            f.fecha2->setDate(kGlobalTo);
            f.bsSkinButton1->click();
            script(f);
        });
    }
    static QStringList codes(gvb::ui::Grid& g, bool visibleOnly = false) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r)
            if (!visibleOnly || !g.isRowHidden(r)) out << g.text("codigo", r);
        return out;
    }
    static int rowOf(gvb::ui::Grid& g, const QString& code) { return static_cast<int>(codes(g).indexOf(code)); }
    static QString printed(const gvb::report::PrintRecorder& p) { return p.last().document.lines().join("\n"); }

    // The money text of a sum over a history table, the fixture's three days.
    QString sumOf(const std::string& expr, const std::string& table, const std::string& where) {
        return gvb::rep::money(*gvb::Decimal::parse(scalar("SELECT IFNULL(" + expr + ",0) FROM " + table +
                                                           " WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12' AND " + where)));
    }
};

TEST_F(GlobalSales, RowsAndTotalsOfBothConsoles) {
    GoldenFile golden("sales", "rprece2");
    gvb::report::PrintRecorder prints;
    console(kHeadOffice);
    auto record = [&](const char* title, TfrmRPRece2& f) {
        golden.line(title);
        golden.grid(*f.Tabla);
        for (QLabel* x : {f.xb, f.xn, f.xp, f.xu, f.xg, f.xgr}) golden.label(x->objectName(), x->text());
    };
    // The head bank, "Todos": one row per first-level sub-bank; both prints of every row.
    openAndFill([&](TfrmRPRece2& f) {
        record("head bank, Todos", f);
        const QStringList first = QString::fromStdString(
            scalar("SELECT GROUP_CONCAT(DISTINCT cod_agencia ORDER BY cod_agencia) FROM historico_ganancias_rec "
                   "WHERE cod_padre = '' AND fecha BETWEEN '2026-12-10' AND '2026-12-12'")).split(',');
        QStringList shown = codes(*f.Tabla);
        shown.sort();
        EXPECT_EQ(shown, first);
        // Every agency's gross sales of the range, whoever owns it.
        EXPECT_EQ(f.xb->text(), sumOf("SUM(brutas)", "historico_ganancias", "1=1"));
        EXPECT_TRUE(f.Ipt->isChecked());
        for (int r = 0; r < f.Tabla->RowCount(); ++r) EXPECT_TRUE(f.Tabla->Cells("che", r).AsBoolean());
        f.cmdReporte->click();   // by sub-bank, the default
        golden.document(prints.last().document);
        f.rb1->setChecked(true);
        f.cmdReporte->click();
        golden.document(prints.last().document);
    });
    // The head bank with one chosen sub-bank: its own row.
    openAndFill([&](TfrmRPRece2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        f.cLoteriar->setText("R11 NORTE CENTRO");
        f.bsSkinButton1->click();
        record("head bank, R11", f);
        EXPECT_EQ(codes(*f.Tabla), QStringList{"R11"});
    });
    // A sub-bank console that picked a sub-bank below it: still its own row.
    console(kSubBank);
    openAndFill([&](TfrmRPRece2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.receiver.statement(), gvb::scope::receiverPicker(*data, gvb::scope::Own::ExtraRow));
        f.cLoteriar->setText("R111 CENTRO UNO");
        f.bsSkinButton1->click();
        record("sub-bank R11 console, R111 picked", f);
        EXPECT_EQ(codes(*f.Tabla), QStringList{"R11"});
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(golden.matches());
}

TEST_F(GlobalSales, OpeningsFromTheMenuAndFromTheDashboard) {
    console(kHeadOffice);
    // From the menu: both dates the business date, the defaults back, nothing filled.
    open(QString(), {}, {}, [&](TfrmRPRece2& f) {
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.fecha2->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_TRUE(f.vm1->isChecked());
        EXPECT_TRUE(f.rb2->isChecked());
        EXPECT_TRUE(f.xvm->text().isEmpty());
        f.vm3->click();
        f.rb1->setChecked(true);
        f.pp->setText("x");
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
    // From the dashboard with one day: filled at once for that day, and the choices reset.
    open("X", QDate(2026, 12, 11), QDate(2026, 12, 11), [&](TfrmRPRece2& f) {
        EXPECT_TRUE(f.vm1->isChecked());
        EXPECT_TRUE(f.rb2->isChecked());
        EXPECT_TRUE(f.pp->text().isEmpty());
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 11));
        EXPECT_GT(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xb->text(), gvb::rep::money(*gvb::Decimal::parse(scalar(
                                    "SELECT SUM(brutas) FROM historico_ganancias WHERE fecha = '2026-12-11'"))));
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
    // A day before the user's earliest date: the refusal at once, and an empty grid.
    open("X", QDate(2026, 11, 30), QDate(2026, 12, 11), [&](TfrmRPRece2& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_TRUE(f.xb->text().isEmpty());
    });
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith("No puede Consultar Fechas menores a : "));
    // A range without sales.
    boxes.clear();
    open("X", QDate(2026, 12, 2), QDate(2026, 12, 3), [&](TfrmRPRece2& f) { EXPECT_EQ(f.Tabla->RowCount(), 0); });
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    // Today only (the business date, not closed yet): the history has nothing yet, and says why.
    boxes.clear();
    open("X", QDate(2026, 12, 14), QDate(2026, 12, 14), [&](TfrmRPRece2& f) { EXPECT_EQ(f.Tabla->RowCount(), 0); });
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!\n" + gvb::rep::kTodayAfterClose});
}

// Each statement of the report and of its first level gives the history's rows of its selection:
// the code (or day) and the sums, against the history summed on its own.
TEST_F(GlobalSales, StatementsGiveTheRowsOfTheirSelection) {
    console(kHeadOffice);
    using Kind = gvb::rep::SalesKind;
    const std::string range = " fecha BETWEEN '2026-12-10' AND '2026-12-12'";
    const std::string lotteriesOnly = " AND lote_config(cod_loteria,3)=1";
    const std::string sums = ",SUM(brutas),SUM(netas),SUM(premios),SUM(utilidad) ";
    // Code or day, brutas, netas, premios, utilidad: the statement's columns in that order.
    auto picked = [&](const QString& sql, std::initializer_list<size_t> columns) {
        Rows out;
        for (const auto& row : rows(sql.toStdString())) {
            std::vector<std::string> kept;
            for (size_t c : columns) kept.push_back(row[c]);
            out.push_back(kept);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    auto history = [&](const std::string& sql) {
        Rows out = rows(sql);
        std::sort(out.begin(), out.end());
        return out;
    };
    struct Case {
        const char* what;
        QString sql;
        std::initializer_list<size_t> columns;
        std::string expected;
    } cases[] = {
        {"first level, every kind",
         TfrmRPRece2::statement(*data, {kGlobalFrom, kGlobalTo, std::nullopt, Kind::All}),
         {0, 2, 3, 4, 5},
         "SELECT cod_agencia" + sums + "FROM historico_ganancias_rec WHERE cod_padre='' AND" + range +
             " GROUP BY cod_agencia"},
        {"R11, lotteries only",
         TfrmRPRece2::statement(*data, {kGlobalFrom, kGlobalTo, "R11", Kind::Lotteries}),
         {0, 2, 3, 4, 5},
         "SELECT cod_agencia" + sums + "FROM historico_ganancias_rec WHERE cod_agencia='R11' AND" + range + lotteriesOnly +
             " GROUP BY cod_agencia"},
        {"print by day, R1 ticked",
         TfrmRPRece2::printStatement(*data, {kGlobalFrom, kGlobalTo, std::nullopt, Kind::All}, true, {"R1"}),
         {0, 1, 2, 3, 4},
         "SELECT fecha" + sums + "FROM historico_ganancias_rec WHERE cod_agencia='R1' AND cod_padre='' AND" + range +
             " GROUP BY fecha"},
        {"print by sub-bank, R1 and R2 ticked, lotteries only",
         TfrmRPRece2::printStatement(*data, {kGlobalFrom, kGlobalTo, std::nullopt, Kind::Lotteries}, false, {"R1", "R2"}),
         {0, 2, 3, 4, 5},
         "SELECT cod_agencia" + sums + "FROM historico_ganancias_rec WHERE cod_agencia IN ('R1','R2') AND" + range +
             lotteriesOnly + " GROUP BY cod_agencia"},
        {"level R1: its sub-banks, then its agencies",
         TfrmRPRece21::statement(*data, {kGlobalFrom, kGlobalTo, "R1", "R1", Kind::All}),
         {0, 2, 3, 4, 5},
         "SELECT cod_agencia" + sums + "FROM historico_ganancias_rec WHERE cod_padre='R1' AND" + range +
             " GROUP BY cod_agencia UNION SELECT cod_agencia" + sums + "FROM historico_ganancias WHERE cod_banca='R1' AND" +
             range + " GROUP BY cod_agencia"},
        {"level R1 by day, agency A1, lotteries only",
         TfrmRPRece21::dateStatement(*data, {kGlobalFrom, kGlobalTo, "R1", "R1", Kind::Lotteries}, true, "A1"),
         {0, 1, 2, 3, 4},
         "SELECT fecha" + sums + "FROM historico_ganancias WHERE cod_agencia='A1' AND" + range + lotteriesOnly +
             " GROUP BY fecha"},
    };
    for (const Case& c : cases) {
        const Rows expected = history(c.expected);
        EXPECT_FALSE(expected.empty()) << c.what;
        EXPECT_EQ(picked(c.sql, c.columns), expected) << c.what;
    }
}

TEST_F(GlobalSales, SalesKindReachesEveryStatementAndFiltersKeepTheirColumn) {
    console(kHeadOffice);
    exec("UPDATE datos_banca SET nombre_ban = 'Cabo Norte' WHERE codigo_ban = 'R1'");
    const QString only = " and lote_config(cod_loteria,3)=1";
    openAndFill([&](TfrmRPRece2& f) {
        ASSERT_GE(f.Tabla->RowCount(), 2);
        f.vm2->click();
        EXPECT_EQ(f.xvm->text(), only);
        EXPECT_EQ(f.selection().kind, gvb::rep::SalesKind::Lotteries);
        // The first drill-down level takes the kind over.
        FormDriver drive;
        drive.when("TfrmRPRece21", [&](TForm& l) {
            EXPECT_EQ(static_cast<TfrmRPRece21&>(l).selection().kind, gvb::rep::SalesKind::Lotteries);
        });
        f.TablaCellDblClick(rowOf(*f.Tabla, "R1"));
        EXPECT_FALSE(drive.pending());
        // "ab" in the name filter keeps the names holding AB in any case; the code filter its column.
        f.pp->setText("ab");
        EXPECT_EQ(codes(*f.Tabla, true), QStringList{"R1"});
        f.pp->clear();
        EXPECT_EQ(codes(*f.Tabla, true), codes(*f.Tabla));
        f.pp1->setText("r2");
        EXPECT_EQ(codes(*f.Tabla, true), QStringList{"R2"});
        f.pp1->clear();
        EXPECT_EQ(codes(*f.Tabla, true).size(), f.Tabla->RowCount());
        // A new fill with "Solo Loterias" shows the lotteries proper only.
        f.bsSkinButton1->click();
        EXPECT_EQ(f.xb->text(), sumOf("SUM(brutas)", "historico_ganancias_rec",
                                      "cod_padre = '' AND lote_config(cod_loteria,3)=1"));
    });
}

TEST_F(GlobalSales, PrintsOfTheTickedRows) {
    console(kHeadOffice);
    gvb::report::PrintRecorder prints;
    // A first-level sub-bank whose bank lost on one day, so the print shows red figures.
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, netas, premios, utilidad) "
         "VALUES ('2026-12-11', 'R2', '', 1, 'ZZ PRUEBA', 10.00, 9.00, 50.00, -30.00)");
    openAndFill([&](TfrmRPRece2& f) {
        // Only R2 ticked, by sub-bank: its row with the header's values and the summary.
        for (int r = 0; r < f.Tabla->RowCount(); ++r) f.Tabla->Cells("che", r) = f.Tabla->text("codigo", r) == "R2";
        f.cmdReporte->click();
        ASSERT_EQ(prints.jobs.size(), 1u);
        const QString text = printed(prints);
        for (const char* head : {"General de Ventas x Receptores", "Receptor:", "Todos", "10/12/2026", "12/12/2026",
                                 "Gan/Banca", "Gan/Rece", "Totales:"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(head))) << head << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("R1 ")) << text.toStdString();
        const int r2 = rowOf(*f.Tabla, "R2");
        // The detail's figures are the grid's: gross, commission, prizes, result, bank, sub-bank.
        for (const char* c : {"brutas", "netas", "premios", "utilidad", "gyp"})
            EXPECT_TRUE(text.contains(gvb::rep::money(f.Tabla->Cells(c, r2).AsDecimal()))) << c;
        // By date: one line per day, the day's negative figures red.
        f.rb1->click();
        f.cmdReporte->click();
        const auto& byDate = prints.last().document;
        const QString dayText = printed(prints);
        EXPECT_TRUE(dayText.contains("11/12/2026")) << dayText.toStdString();
        const QString bank = sumOf("SUM(utilidad)", "historico_ganancias_rec", "cod_agencia='R2' AND fecha='2026-12-11'");
        ASSERT_NE(byDate.pages.front().find(bank), nullptr) << bank.toStdString() << "\n" << dayText.toStdString();
        EXPECT_EQ(byDate.pages.front().find(bank)->color, bank.startsWith('-') ? gvb::report::kRed : gvb::report::kBlack);
        // Nothing ticked: the message, and no print.
        f.Ipt->click();
        EXPECT_FALSE(f.Ipt->isChecked());
        f.cmdReporte->click();
        EXPECT_EQ(prints.jobs.size(), 2u);
        EXPECT_EQ(boxes.texts(), QStringList{"No ha seleccionado registros para imprimir..."});
    });
}

TEST_F(GlobalSales, RestrictedUserSeesTheSameFiguresInGridAndPrints) {
    console(kHeadOffice);
    const std::string two = scalar("SELECT GROUP_CONCAT(c ORDER BY c) FROM (SELECT DISTINCT cod_loteria c FROM historico_ganancias_rec "
                                   "WHERE cod_agencia='R1' ORDER BY 1 LIMIT 2) x");
    data->monlote = QString::fromStdString(two);
    const std::string mine = "FIND_IN_SET(cod_loteria, " + q(two) + ")";
    gvb::report::PrintRecorder prints;
    openAndFill([&](TfrmRPRece2& f) {
        const int r1 = rowOf(*f.Tabla, "R1");
        ASSERT_GE(r1, 0);
        const QString gross = sumOf("SUM(brutas)", "historico_ganancias_rec", "cod_agencia='R1' AND " + mine);
        const QString all = sumOf("SUM(brutas)", "historico_ganancias_rec", "cod_agencia='R1'");
        ASSERT_NE(gross, all);
        const QString prizes = sumOf("SUM(premios)", "historico_ganancias_rec", "cod_agencia='R1' AND " + mine);
        EXPECT_EQ(gvb::rep::money(f.Tabla->Cells("brutas", r1).AsDecimal()), gross);
        EXPECT_EQ(gvb::rep::money(f.Tabla->Cells("premios", r1).AsDecimal()), prizes);
        for (int r = 0; r < f.Tabla->RowCount(); ++r) f.Tabla->Cells("che", r) = r == r1;
        // By sub-bank and by date, the summary's gross is the grid's.
        for (QRadioButton* by : {f.rb2, f.rb1}) {
            by->click();
            f.cmdReporte->click();
            const QString text = printed(prints);
            EXPECT_TRUE(text.contains("Totales: " + gross)) << text.toStdString();
            EXPECT_TRUE(text.contains(prizes)) << text.toStdString();
            EXPECT_FALSE(text.contains(all)) << text.toStdString();
        }
    });
    EXPECT_EQ(prints.jobs.size(), 2u);
}

TEST_F(GlobalSales, DrillsIntoTheFirstLevelAndTheMonths) {
    console(kHeadOffice);
    openAndFill([&](TfrmRPRece2& f) {
        f.vm3->click();
        const int r1 = rowOf(*f.Tabla, "R1");
        ASSERT_GE(r1, 0);
        const gvb::Decimal commission = f.Tabla->Cells("netas", r1).AsDecimal();
        FormDriver drive;
        drive.when("TfrmRPRece21", [&](TForm& l) {
            auto& level = static_cast<TfrmRPRece21&>(l);
            EXPECT_EQ(level.parentWidget(), &f);
            EXPECT_EQ(level.merata2->text(), "R1");
            EXPECT_EQ(level.nombre->text(), f.Tabla->text("banca", r1));
            EXPECT_EQ(level.fechaTexto->text(), "10/12/2026");
            EXPECT_EQ(level.fecha2Texto->text(), "12/12/2026");
            EXPECT_EQ(level.xvm, gvb::rep::SalesKind::Figures);
            EXPECT_EQ(level.comige->text(), QString::fromStdString(commission.toString(2)));
        });
        f.TablaCellDblClick(r1);
        // F4: the months of the sub-bank's history.
        drive.when("TfrmApormeses2", [&](TForm& m) {
            auto& months = static_cast<TfrmApormeses2&>(m);
            EXPECT_EQ(months.tablaHistorico->text(), "historico_ganancias_rec");
            EXPECT_EQ(months.codigo->text(), "R1");
        });
        f.Tabla->setSelectedRow(r1);
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_FALSE(drive.pending());
        // A row without a code.
        f.Tabla->Cells("codigo", r1) = QString();
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_EQ(boxes.texts(), QStringList{"Debe selecionar un Codigo..."});
    });
}

}  // namespace
