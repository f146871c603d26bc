// The management summary over the engine's day rows: every row adds up (the pending balance at the
// first day, the day profit, adjustments and payments, the balance after the last day), at the head
// office and at a sub-bank console, by sub-bank and by day; the drills into the final summary by day
// and into the levels below (each a window of its own), the expenses per currency and the expense
// summary they open, the filters, the prints and the workbooks.
#include "accounts/AccountsForms.h"
#include "accounts/Res_Fin.h"
#include "core/Data.h"
#include "expenses/ExpenseForms.h"
#include "expenses/ReporteGas.h"
#include "expenses/Res_Ger.h"
#include "expenses/Res_Ger11.h"
#include "expenses/Res_Ger12New.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "reports/BalanceRows.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

int rowOf(gvb::ui::Grid& g, const QString& code) {
    for (int r = 0; r < g.RowCount(); ++r)
        if (g.text("codigo", r) == code) return r;
    return -1;
}

class Management : public WithWorkbooks<FormsOn<AccountsDb, registerExpenseForms, registerAccountsForms>> {
protected:
    void seed() override {
        exec("INSERT INTO gastos_concepto (id, descripcion, banca, id_pad, tipo) VALUES (1, 'Oficina', '0001', 0, '1')");
        exec("INSERT INTO gastosgene (id, fecha, fechah, descripcion, monto, tip_gas, est, codigo_ban, gasto_data) VALUES "
             "(1, '2026-12-12', '2026-12-12 09:00:00', 'Resmas', 40.00, 1, 'P', '0001', '{\"moneda\" : \"USD\" }'), "
             "(2, '2026-12-13', '2026-12-13 09:00:00', 'Toner', 60.50, 1, 'C', '0001', '{\"moneda\" : \"USD\" }'), "
             "(3, '2026-12-11', '2026-12-11 09:00:00', 'Taxi', 1000.00, 1, 'P', '0001', '{\"moneda\" : \"BS\" }'), "
             "(4, '2026-12-11', '2026-12-11 09:00:00', 'Sin moneda', 5.00, 1, 'P', '0001', '{}'), "
             "(5, '2026-11-11', '2026-11-11 09:00:00', 'Fuera', 7.00, 1, 'P', '0001', '{\"moneda\" : \"USD\" }'), "
             "(6, '2026-12-11', '2026-12-11 09:00:00', 'Ajeno', 9.00, 1, 'P', 'R11', '{\"moneda\" : \"USD\" }')");
    }
    void SetUp() override {
        WithWorkbooks::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    // Runs the script in the summary, set to the days from the 11th (a pending balance carried in) and
    // processed in the mode.
    void onSummary(bool days, const std::function<void(TfrmRes_Ger&)>& script) {
        FormDriver drive;
        drive.when("TfrmRes_Ger", [&](TForm& form) {
            auto& f = static_cast<TfrmRes_Ger&>(form);
            EXPECT_TRUE(f.rb1->isChecked());
            f.fecha->setDate(QDate(2026, 12, 11));
            f.fecha2->setDate(QDate(2026, 12, 14));
            (days ? f.rb2 : f.rb1)->setChecked(true);
            f.cmdProcesar->click();
            script(f);
        });
        gvb::ui::single<TfrmRes_Ger>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList totals(gvb::rep::BalanceTotals& s) {
        QStringList t;
        for (QLabel* l : {s.xpe, s.xb, s.xn, s.xpr, s.xu, s.xa, s.xpg, s.xs, s.xa_p, s.xp_p, s.xa_n, s.xp_n}) t << l->text();
        return t;
    }
    // Every row: the pending balance, the day profit and the adjustments, less the payments, is the balance.
    static void addsUp(gvb::ui::Grid& g, const char* where) {
        for (int r = 0; r < g.RowCount(); ++r) {
            auto v = [&](const char* a) { return g.Cells(a, r).AsDecimal(); };
            EXPECT_EQ(v("pendiente") + v("util_dia") + v("ajustes") - v("pagos"), v("saldo"))
                << where << " " << g.text("codigo", r).toStdString();
        }
    }
    static void record(GoldenFile& golden, const QString& what, gvb::ui::Grid& g, gvb::rep::BalanceTotals& t) {
        golden.line("== " + what);
        golden.grid(g);
        golden.line("totales | " + totals(t).join(" | "));
    }
};

TEST_F(Management, BalancesAddUpByConsoleAndMode) {
    GoldenFile golden("expenses", "res_ger");
    onSummary(false, [&](TfrmRes_Ger& f) {
        EXPECT_EQ(f.Tabla->headerText(f.Tabla->ColumnOf("banca")), "Agencia");
        EXPECT_EQ(f.papa->text(), "");
        addsUp(*f.Tabla, "head office");
        record(golden, "casa matriz, por receptor", *f.Tabla, *f.totales);
        EXPECT_EQ(f.xxcg, 4);
        EXPECT_EQ(f.xxtg, gvb::Decimal::parse("1105.50"));
        // The filters: each on its own column, every row back when emptied.
        f.pp1->setText("r2");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        f.pp1->clear();
        f.pp->setText("zzz");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 0);
        f.pp->clear();
        EXPECT_EQ(f.Tabla->ShownRowCount(), f.Tabla->RowCount());
        // A from-date before the user's earliest one: the message, the rows stay.
        const int rows = f.Tabla->RowCount();
        data->dias = QDate(2026, 12, 12);
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.last(), "No puede Consultar Fechas menores a : 12/12/2026");
        EXPECT_EQ(f.Tabla->RowCount(), rows);
        data->dias = QDate(2026, 12, 1);
    });
    onSummary(true, [&](TfrmRes_Ger& f) {
        EXPECT_EQ(f.Tabla->headerText(f.Tabla->ColumnOf("codigo")), "");
        EXPECT_EQ(f.Tabla->headerText(f.Tabla->ColumnOf("banca")), "Fecha");
        EXPECT_EQ(f.totales->xpe->text(), "0");
        EXPECT_EQ(f.totales->xs->text(), "0");
        record(golden, "casa matriz, por fecha", *f.Tabla, *f.totales);
        // Without a code the drills do nothing.
        FormDriver drive;
        f.Tabla->setSelectedRow(0);
        f.TablaDblClick(0);
        f.apar1->trigger();
        EXPECT_TRUE(drive.openings.empty());
    });
    console(kSubBank);
    onSummary(false, [&](TfrmRes_Ger& f) {
        EXPECT_EQ(f.papa->text(), "R11");
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        EXPECT_EQ(f.Tabla->text("codigo", 0), "R11");
        addsUp(*f.Tabla, "sub-bank");
        record(golden, "receptor R11, por receptor", *f.Tabla, *f.totales);
    });
    EXPECT_TRUE(golden.matches());
}

TEST_F(Management, DrillsIntoTheFinalSummaryAndTheLevelsBelow) {
    GoldenFile golden("expenses", "res_ger11");
    onSummary(false, [&](TfrmRes_Ger& f) {
        const int r1 = rowOf(*f.Tabla, "R1");
        ASSERT_GE(r1, 0);
        FormDriver drive;
        drive.when("TfrmRes_Fin", [&](TForm& form) {
            auto& s = static_cast<TfrmRes_Fin&>(form);
            EXPECT_EQ(s.lachole->text(), "historico_pendiente_rec");
            EXPECT_EQ(s.merata2->text(), "R1");
            EXPECT_EQ(s.nombre->text(), f.Tabla->text("banca", r1));
            EXPECT_EQ(s.xfecha->text(), "11/12/2026");
            EXPECT_EQ(s.xfecha2->text(), "14/12/2026");
        });
        f.TablaDblClick(r1);

        std::vector<QPointer<TfrmRES_GER11>> made;
        drive.onOpen = [&](TForm& form) {
            if (auto* l = qobject_cast<TfrmRES_GER11*>(&form)) made.emplace_back(l);
        };
        drive.when("TfrmRES_GER11", [&](TForm& form) {
            auto& l = static_cast<TfrmRES_GER11&>(form);
            EXPECT_EQ(l.merata2->text(), "R1");
            record(golden, "nivel de R1", *l.Tabla, *l.totales);
            addsUp(*l.Tabla, "R1's level");
            const int r11 = rowOf(*l.Tabla, "R11"), a1 = rowOf(*l.Tabla, "A1");
            ASSERT_GE(r11, 0);
            ASSERT_GE(a1, 0);
            EXPECT_EQ(l.Tabla->text("tipo", r11), "1");
            EXPECT_EQ(l.Tabla->Cells("codigo", r11).color(), QColor(0xC0, 0xDC, 0xC0));
            EXPECT_EQ(l.Tabla->text("tipo", a1), "2");
            EXPECT_EQ(l.Tabla->Cells("codigo", a1).color(), QColor(Qt::white));
            // An agency: its final summary reads the agencies' rows; it has no level below.
            FormDriver inner;
            inner.when("TfrmRes_Fin", [&](TForm& s) {
                EXPECT_EQ(static_cast<TfrmRes_Fin&>(s).lachole->text(), "historico_pendiente");
                EXPECT_EQ(static_cast<TfrmRes_Fin&>(s).merata2->text(), "A1");
            });
            l.TablaDblClick(a1);
            l.Tabla->setSelectedRow(a1);
            l.apar1->trigger();
            EXPECT_EQ(inner.openedNames(), QStringList({"TfrmRes_Fin"}));
            // A sub-bank: the next level, a window of its own.
            inner.when("TfrmRES_GER11", [&](TForm& next) {
                EXPECT_NE(&next, &l);
                auto& n = static_cast<TfrmRES_GER11&>(next);
                EXPECT_EQ(n.merata2->text(), "R11");
                record(golden, "nivel de R11", *n.Tabla, *n.totales);
            });
            l.Tabla->setSelectedRow(r11);
            l.apar1->trigger();
            EXPECT_FALSE(inner.pending());
        });
        f.Tabla->setSelectedRow(r1);
        f.apar1->trigger();
        EXPECT_FALSE(drive.pending());
        for (const auto& l : made) EXPECT_TRUE(l.isNull());
    });
    EXPECT_TRUE(golden.matches());
}

// Codes a close set aside (their figures would leave the day rows' range) stay listed, their names
// marked, on the summary, the level below and the final summary they open; the mark is never doubled.
TEST_F(Management, CodesOutOfRangeStayListedAndMarked) {
    exec(
        "INSERT INTO acc_fuera_rango (cod, desde, detectado, error) VALUES ('R1', '2026-12-12', NOW(), 'x'), "
        "('A1', '2026-12-12', NOW(), 'x')");
    const auto marked = [](gvb::ui::Grid& g, const char* where) {
        QStringList codes;
        for (int r = 0; r < g.RowCount(); ++r) {
            const QString name = g.text("banca", r);
            if (name.endsWith(" FUERA DE RANGO")) codes << g.text("codigo", r);
            EXPECT_EQ(name.count("FUERA DE RANGO"), name.endsWith(" FUERA DE RANGO") ? 1 : 0) << where;
        }
        return codes;
    };
    onSummary(false, [&](TfrmRes_Ger& f) {
        EXPECT_EQ(marked(*f.Tabla, "summary"), QStringList{"R1"});
        const int r1 = rowOf(*f.Tabla, "R1");
        ASSERT_GE(r1, 0);
        FormDriver drive;
        drive.when("TfrmRes_Fin", [&](TForm& form) {
            EXPECT_EQ(static_cast<TfrmRes_Fin&>(form).nombre->text(), f.Tabla->text("banca", r1));
        });
        f.TablaDblClick(r1);
        drive.when("TfrmRES_GER11", [&](TForm& form) {
            auto& l = static_cast<TfrmRES_GER11&>(form);
            EXPECT_EQ(marked(*l.Tabla, "R1's level"), QStringList{"A1"});
        });
        f.Tabla->setSelectedRow(r1);
        f.apar1->trigger();
        EXPECT_FALSE(drive.pending());
    });
}

// A1 moved from R1 to R2 on the 13th (the closed day's tree, and today's): each level shows A1 with the
// days it owned it, and both rows add up.
TEST_F(Management, AnAgencyThatMovedShowsEachDayUnderItsOwnerThatDay) {
    exec("UPDATE arbol_dia_agencias SET codigo_ban = 'R2' WHERE codigo_age = 'A1' AND fecha >= '2026-12-13'");
    exec("UPDATE agencias_banca SET codigo_ban = 'R2' WHERE codigo_age = 'A1'");
    exec("CALL acc_recalc('A1', '2026-12-01')");
    ASSERT_EQ(scalar("SELECT GROUP_CONCAT(cod_banca ORDER BY fecha) FROM historico_pendiente WHERE cod_agencia = 'A1' "
                     "AND fecha BETWEEN '2026-12-11' AND '2026-12-14'"),
              "R1,R1,R2,R2");
    // What A1's rows of the range hold, the days of one owner each.
    const auto held = [&](const std::string& owner, const std::string& figure) {
        return *gvb::Decimal::parse(
            scalar("SELECT IFNULL(SUM(" + figure +
                   "), 0) FROM historico_pendiente WHERE "
                   "cod_agencia = 'A1' AND fecha BETWEEN '2026-12-11' AND '2026-12-14' AND cod_banca = " +
                   q(owner)));
    };
    const auto first = [&](const std::string& owner, const std::string& figure, const char* order) {
        return *gvb::Decimal::parse(scalar("SELECT " + figure +
                                           " FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha "
                                           "BETWEEN '2026-12-11' AND '2026-12-14' AND cod_banca = " +
                                           q(owner) + " ORDER BY fecha " + order + " LIMIT 1"));
    };
    onSummary(false, [&](TfrmRes_Ger& f) {
        for (const char* owner : {"R1", "R2"}) {
            SCOPED_TRACE(owner);
            FormDriver drive;
            drive.when("TfrmRES_GER11", [&](TForm& form) {
                auto& l = static_cast<TfrmRES_GER11&>(form);
                addsUp(*l.Tabla, owner);
                const int a1 = rowOf(*l.Tabla, "A1");
                ASSERT_GE(a1, 0);
                auto v = [&](const char* c) { return l.Tabla->Cells(c, a1).AsDecimal(); };
                EXPECT_EQ(v("pendiente"), first(owner, "pendiente", "ASC"));
                EXPECT_EQ(v("saldo"), first(owner, "saldo", "DESC"));
                EXPECT_EQ(v("util_dia"), held(owner, "util_dia"));
                EXPECT_EQ(v("pagos"), held(owner, "pagos"));
                EXPECT_EQ(v("ajustes"), held(owner, "ajustes + varios + cargos + prestamos"));
            });
            f.Tabla->setSelectedRow(rowOf(*f.Tabla, owner));
            f.apar1->trigger();
            EXPECT_FALSE(drive.pending());
        }
    });
    EXPECT_NE(held("R1", "pagos"), gvb::Decimal());   // the payment of the 12th stays under R1
}

TEST_F(Management, EmptyLevelSaysSoAndClosesItself) {
    FormDriver drive;
    bool stillOpen = false;
    drive.when("TfrmRES_GER11", [&](TForm& f) { stillOpen = f.isVisible(); });
    const int result = gvb::rep::openLevel<TfrmRES_GER11>(nullptr, [](TfrmRES_GER11& f) {
        f.setInput({"R111", "", QDate(2026, 1, 5), QDate(2026, 1, 6)});
    });
    EXPECT_EQ(result, gvb::ui::mrCancel);
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    EXPECT_EQ(drive.openings.size(), 1u);
}

TEST_F(Management, ExpensesPerCurrencyOpenTheExpenseSummary) {
    onSummary(false, [&](TfrmRes_Ger& f) {
        FormDriver drive;
        drive.when("TfrmRes_Ger12New", [&](TForm& form) {
            auto& g = static_cast<TfrmRes_Ger12New&>(form);
            EXPECT_EQ(g.xban->text(), "0001");
            EXPECT_EQ(g.xfe1->text(), "11/12/2026");
            QStringList rows;
            for (int r = 0; r < g.Tabla2->RowCount(); ++r)
                rows << g.Tabla2->text("moneda", r) + "|" + g.Tabla2->text("monto", r) + "|" + g.Tabla2->text("cant", r);
            rows.sort();
            EXPECT_EQ(rows, QStringList({"BS|1,000.00|1", "USD|100.50|2", "|5.00|1"}));
            EXPECT_EQ(g.totalGastos->text(), "1,105.50");
            auto row = [&](const QString& m) {
                for (int r = 0; r < g.Tabla2->RowCount(); ++r)
                    if (g.Tabla2->text("moneda", r) == m) return r;
                return -1;
            };
            FormDriver inner;
            inner.when("TfrmReporteGas", [&](TForm& s) {
                auto& rg = static_cast<TfrmReporteGas&>(s);
                EXPECT_FALSE(rg.fecha->isEnabled());
                EXPECT_EQ(rg.fecha->Date(), QDate(2026, 12, 11));
                EXPECT_EQ(rg.xmoneda->currentText(), "USD");
                ASSERT_EQ(rg.Tabla->RowCount(), 1);
                EXPECT_EQ(rg.totalGastos->text(), "100.50");
            });
            g.Tabla2DblClick(row("USD"));
            // No currency: the free mode, on the business date.
            inner.when("TfrmReporteGas", [&](TForm& s) {
                auto& rg = static_cast<TfrmReporteGas&>(s);
                EXPECT_TRUE(rg.fecha->isEnabled());
                EXPECT_EQ(rg.fecha->Date(), QDate(2026, 12, 14));
                EXPECT_EQ(rg.Tabla->RowCount(), 0);
            });
            g.Tabla2DblClick(row(""));
            EXPECT_FALSE(inner.pending());
        });
        f.BitBtn2->click();
        EXPECT_FALSE(drive.pending());
    });
}

TEST_F(Management, PrintsAndWorkbooks) {
    gvb::report::PrintRecorder printed;
    GoldenFile golden("expenses", "res_ger_print");
    for (const bool days : {false, true}) {
        onSummary(days, [&](TfrmRes_Ger& f) {
            f.cmdReporte->click();
            golden.line(days ? "== por fecha" : "== por receptor");
            golden.placedTexts(printed.last().document);
            const QStringList lines = printed.last().document.lines();
            EXPECT_TRUE(lines.join("\n").contains("Cantidad Gastos: 4")) << lines.join("\n").toStdString();
            EXPECT_TRUE(lines.join("\n").contains("Total Gastos: 1,105.50"));
            if (days) return;
            const QString file = folder.path() + "/gerencial.xlsx";
            boxes.fileAnswers.push_back(file);
            f.BitBtn1->click();
            const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
            ASSERT_NE(sheet.cell(2, 1), nullptr);
            EXPECT_EQ(sheet.cell(2, 1)->text, f.Tabla->text("codigo", 0).toStdString());
            EXPECT_EQ(gvb::Decimal::parse(sheet.cell(2, 4)->text), f.Tabla->Cells("brutas", 0).AsDecimal());
        });
    }
    onSummary(false, [&](TfrmRes_Ger& f) {
        FormDriver drive;
        drive.when("TfrmRES_GER11", [&](TForm& form) {
            auto& l = static_cast<TfrmRES_GER11&>(form);
            l.cmdReporte->click();
            golden.line("== especifico R1");
            golden.placedTexts(printed.last().document);
            const QString file = folder.path() + "/especifico.xlsx";
            boxes.fileAnswers.push_back(file);
            l.BitBtn1->click();
            const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
            ASSERT_NE(sheet.cell(1, 11), nullptr);
            EXPECT_EQ(sheet.cell(1, 11)->text, "tipo");
            EXPECT_EQ(sheet.cell(2, 11)->text, l.Tabla->text("tipo", 0).toStdString());
        });
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "R1"));
        f.apar1->trigger();
        EXPECT_FALSE(drive.pending());
    });
    EXPECT_TRUE(golden.matches());
}

// Loans and fixed charges (LoansDb): every row adds up to its balance (pendiente + util_dia + ajustes -
// pagos = saldo), the adjustments holding the instalments collected, the fixed charges posted and the
// other systems' charges of the range, each read from its own table.
class ManagementWithLoans : public FormsOn<LoansDb, registerExpenseForms, registerAccountsForms> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    std::string movements(const std::string& code, bool subBank) {
        const std::string range = " BETWEEN '2026-12-07' AND '2026-12-14'";
        std::string sql = "SELECT (SELECT IFNULL(SUM(c.monto), 0) FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo "
                          "WHERE p.tipo = " + q(subBank ? "R" : "A") + " AND p.cod = " + q(code) + " AND c.fecha" + range + ")";
        if (!subBank)
            sql += " + (SELECT IFNULL(SUM(monto), 0) FROM cargos_fijos_apl WHERE cod_agencia = " + q(code) + " AND fecha" + range +
                   ") + (SELECT IFNULL(SUM(v.monto), 0) FROM cargos_varios v JOIN cargos_concepto k ON k.id = v.tipo_car "
                   "WHERE k.es_sist > 0 AND v.cod_agencia = " + q(code) + " AND v.fecha" + range + ")";
        return scalar(sql);
    }
    // The various charges entered by hand over the same range.
    std::string manualCharges(const std::string& code, bool subBank) {
        const std::string range = " BETWEEN '2026-12-07' AND '2026-12-14'";
        if (subBank)
            return scalar("SELECT IFNULL(SUM(monto), 0) FROM cargos_varios_rec WHERE cod_agencia = " + q(code) + " AND fecha" + range);
        return scalar("SELECT IFNULL(SUM(v.monto), 0) FROM cargos_varios v JOIN cargos_concepto k ON k.id = v.tipo_car "
                      "WHERE k.es_sist = 0 AND v.cod_agencia = " + q(code) + " AND v.fecha" + range);
    }
    void checkRows(gvb::ui::Grid& g, bool levelRows, int& nonZero) {
        for (int r = 0; r < g.RowCount(); ++r) {
            auto v = [&](const char* a) { return g.Cells(a, r).AsDecimal(); };
            const std::string code = g.text("codigo", r).toStdString();
            const bool subBank = !levelRows || g.text("tipo", r) == "1";
            EXPECT_EQ(v("saldo"), v("pendiente") + v("util_dia") + v("ajustes") - v("pagos")) << code;
            const gvb::Decimal moved = *gvb::Decimal::parse(movements(code, subBank));
            EXPECT_EQ(v("ajustes"), moved + *gvb::Decimal::parse(manualCharges(code, subBank))) << code;
            nonZero += !moved.isZero();
        }
    }
};

TEST_F(ManagementWithLoans, RowsAddUpWithTheLoansAndFixedChargesInTheAdjustments) {
    int nonZero = 0;
    FormDriver drive;
    drive.when("TfrmRes_Ger", [&](TForm& form) {
        auto& f = static_cast<TfrmRes_Ger&>(form);
        f.fecha->setDate(QDate(2026, 12, 7));
        f.fecha2->setDate(QDate(2026, 12, 14));
        f.cmdProcesar->click();
        checkRows(*f.Tabla, false, nonZero);
        for (const char* code : {"R1", "R2"}) {
            FormDriver level;
            level.when("TfrmRES_GER11", [&](TForm& l) { checkRows(*static_cast<TfrmRES_GER11&>(l).Tabla, true, nonZero); });
            f.Tabla->setSelectedRow(rowOf(*f.Tabla, code));
            f.apar1->trigger();
            EXPECT_FALSE(level.pending()) << code;
        }
    });
    gvb::ui::single<TfrmRes_Ger>().ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_GE(nonZero, 3);   // R2's, R11's and A1's instalments and charges at least
}

}  // namespace
