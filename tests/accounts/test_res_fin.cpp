// The final summary by day of one agency or sub-bank over the engine's own day rows: every row adds up
// (Pendiente + Util. Dia + Ajustes - Pagos = Saldo), the red cells, the totals and their split, the
// drills into the day's movements from the right tables, a table name that is not one of the two,
// the print (twice, the same totals) and the workbook.
#include "accounts/AccountsForms.h"
#include "accounts/Res_Fin.h"
#include "accounts/Res_Fin_Cv.h"
#include "accounts/Res_Fin_Pe.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "reports/BalanceRows.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace gvb::test;

namespace {

class FinalSummary : public WithWorkbooks<FormsOn<AccountsDb, registerAccountsForms>> {
protected:
    void SetUp() override {
        WithWorkbooks::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    // Opens the summary on the input and runs the script inside it.
    void open(const gvb::rep::FinalSummaryInput& in, const std::function<void(TfrmRes_Fin&)>& script) {
        FormDriver drive;
        drive.when("TfrmRes_Fin", [&](TForm& f) { script(static_cast<TfrmRes_Fin&>(f)); });
        EXPECT_NE(gvb::rep::openFinalSummary(in), -1);
        EXPECT_FALSE(drive.pending());
    }
    static gvb::rep::FinalSummaryInput week(const QString& table, const QString& code) {
        return {table, code, "", QDate(2026, 12, 8), QDate(2026, 12, 14)};
    }
    static int rowOf(gvb::ui::Grid& g, const QDate& day) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.Cells("fecha", r).AsDate() == day) return r;
        return -1;
    }
    static QStringList totals(TfrmRes_Fin& f) {
        QStringList t;
        auto* s = f.totales;
        for (QLabel* l : {s->xb, s->xn, s->xpr, s->xu, s->xa, s->xpg, s->xa_p, s->xp_p, s->xa_n, s->xp_n}) t << l->text();
        return t;
    }
};

TEST_F(FinalSummary, WeekOfASubBankAndOfAnAgencyAddsUpRowByRow) {
    GoldenFile golden("accounts", "res_fin_semana");
    struct Case {
        QString table, code;
    };
    for (const Case& c : {Case{gvb::rep::kSubBankDays, "R1"}, Case{gvb::rep::kAgencyDays, "A1"}}) {
        open(week(c.table, c.code), [&](TfrmRes_Fin& f) {
            ASSERT_GT(f.Tabla->RowCount(), 0) << c.code.toStdString();
            golden.line(c.table + " " + c.code);
            golden.grid(*f.Tabla);
            golden.line("totales | " + totals(f).join(" | "));
            EXPECT_TRUE(f.totales->xpe->text().isEmpty());
            for (int r = 0; r < f.Tabla->RowCount(); ++r) {
                auto v = [&](const char* a) { return f.Tabla->Cells(a, r).AsDecimal(); };
                EXPECT_EQ(v("pendiente") + v("util_dia") + v("ajustes") - v("pagos"), v("saldo")) << c.code.toStdString() << " row " << r;
            }
        });
    }
    EXPECT_TRUE(golden.matches());
}

// Rows written as they stand, for the colours and the sums: a day with negative sales figures, one
// with an adjustment of zero, one with every figure positive.
class FinalSummaryRows : public FinalSummary {
protected:
    void seed() override {
        exec("INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, vb, vn, premios, pendiente, util_dia, ajustes, pagos, saldo) "
             "VALUES ('2026-11-02', 'A2', 'R2', -10.00, -8.00, -5.00, -40.00, -7.00, -3.00, -20.00, -30.00), "
             "('2026-11-03', 'A2', 'R2', 100.00, 80.00, 30.00, -30.00, 50.00, 0.00, 10.00, 10.00), "
             "('2026-11-04', 'A2', 'R2', 200.00, 150.00, 60.00, 10.00, 90.00, 15.00, 0.00, 115.00)");
    }
};

// The summary's statement without the form: one row a day of the code's day rows in the range, from
// the agencies' or the sub-banks' table (the day, brutas, por, premios, pendiente, pagos, util_dia, saldo).
TEST_F(FinalSummaryRows, StatementGivesTheDayRowsOfTheCodeAndRange) {
    auto days = [&](const QString& table, const QDate& from, const QDate& to) {
        Rows out;
        for (auto row : rows(TfrmRes_Fin::statement(*data, {table, "A2", "", from, to}).toStdString())) {
            EXPECT_EQ(row.back(), "");   // fuera: A2 is not set aside
            row.pop_back();
            row.erase(row.begin() + 7);   // ajustes: every charge of the day, checked by the sheet's tests
            out.push_back(row);
        }
        return out;
    };
    const QDate first(2026, 11, 2), last(2026, 11, 4);
    EXPECT_EQ(days(gvb::rep::kAgencyDays, first, last),
              (Rows{{"2026-11-02", "-10.00", "-2.00", "-5.00", "-40.00", "-20.00", "-7.00", "-30.00"},
                    {"2026-11-03", "100.00", "20.00", "30.00", "-30.00", "10.00", "50.00", "10.00"},
                    {"2026-11-04", "200.00", "50.00", "60.00", "10.00", "0.00", "90.00", "115.00"}}));
    EXPECT_EQ(days(gvb::rep::kAgencyDays, QDate(2026, 11, 3), QDate(2026, 11, 3)).size(), 1u);
    EXPECT_TRUE(days(gvb::rep::kSubBankDays, first, last).empty());
}

TEST_F(FinalSummaryRows, RedCellsTotalsAndSplit) {
    const QColor red(255, 0, 0);
    open({gvb::rep::kAgencyDays, "A2", "AGENCIA DOS", QDate(2026, 11, 2), QDate(2026, 11, 4)}, [&](TfrmRes_Fin& f) {
        ASSERT_EQ(f.Tabla->RowCount(), 3);
        EXPECT_EQ(f.nombre->text(), "AGENCIA DOS");
        EXPECT_EQ(f.xfecha->text(), "02/11/2026");
        for (const QString& a : gvb::rep::kBalanceAmounts)
            EXPECT_EQ(f.Tabla->Cells(a, 0).color() == red, gvb::rep::redWhenNegative(a)) << a.toStdString();
        EXPECT_NE(f.Tabla->Cells("ajustes", 1).color(), red);
        EXPECT_EQ(totals(f), QStringList({"290.00", "68.00", "85.00", "133.00", "12.00", "-10.00", "15.00", "10.00",
                                          "-3.00", "-20.00"}));
    });
    // One day: totals equal to its row; zero adjustments add to the negatives, nothing positive reads 0.00.
    open({gvb::rep::kAgencyDays, "A2", "", QDate(2026, 11, 3), QDate(2026, 11, 3)}, [&](TfrmRes_Fin& f) {
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        EXPECT_EQ(totals(f), QStringList({"100.00", "20.00", "30.00", "50.00", "0.00", "10.00", "0.00", "10.00", "0.00", "0.00"}));
    });
    // The range reversed.
    open({gvb::rep::kAgencyDays, "A2", "", QDate(2026, 11, 4), QDate(2026, 11, 2)}, [&](TfrmRes_Fin& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.last(), "No existen Datos!!!");
        EXPECT_TRUE(f.totales->xb->text().isEmpty());
    });
}

TEST_F(FinalSummaryRows, PrintTwiceGivesTheSameTotalsAndTheWorkbookReadsBack) {
    gvb::report::PrintRecorder printed;
    open({gvb::rep::kAgencyDays, "A2", "AGENCIA DOS", QDate(2026, 11, 2), QDate(2026, 11, 4)}, [&](TfrmRes_Fin& f) {
        f.cmdReporte->click();
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 2u);
        // The two prints alike but for the clock's "Hora.:" line, which a second may tick between.
        const auto withoutClock = [](QStringList lines) {
            lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("Hora.:")); });
            return lines;
        };
        EXPECT_EQ(withoutClock(printed.jobs[0].document.lines()), withoutClock(printed.jobs[1].document.lines()));
        GoldenFile golden("accounts", "res_fin_print");
        golden.placedTexts(printed.last().document);
        EXPECT_TRUE(golden.matches());

        const QString file = folder.path() + "/resumen.xlsx";
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(4, 9), nullptr);
        EXPECT_EQ(sheet.cell(1, 2)->text, "Pendiente");
        EXPECT_EQ(sheet.cell(4, 9)->text, "115");   // cleaned as every export cleans its cells
    });
}

TEST_F(FinalSummary, DrillsListTheDaysMovementsFromTheRightTables) {
    // Movements of the fixture: A111's charge on the 13th, A1's payment on the 12th, R1's payment on
    // the 13th, R11's credit today.
    struct Case {
        QString table, code;
        QDate day;
        const char* column;
        const char* form;
        const char* total;
    };
    const Case cases[] = {
        {gvb::rep::kAgencyDays, "A111", QDate(2026, 12, 13), "ajustes", "TfrmRes_Fin_Cv", "12.50"},
        {gvb::rep::kAgencyDays, "A1", QDate(2026, 12, 12), "pagos", "TfrmRes_Fin_Pe", "100.00"},
        {gvb::rep::kSubBankDays, "R1", QDate(2026, 12, 13), "pagos", "TfrmRes_Fin_Pe", "300.00"},
        {gvb::rep::kSubBankDays, "R11", QDate(2026, 12, 14), "ajustes", "TfrmRes_Fin_Cv", "-20.00"},
        // Any other text is the agency case: R11 has no agency movements.
        {"historico_pendiente_rec x", "R11", QDate(2026, 12, 14), "ajustes", "TfrmRes_Fin_Cv", ""},
    };
    for (const Case& c : cases) {
        gvb::rep::FinalSummaryInput in = week(c.table, c.code);
        open(in, [&](TfrmRes_Fin& f) {
            const bool forged = c.table != gvb::rep::kSubBankDays && c.table != gvb::rep::kAgencyDays;
            if (forged) {
                // The agencies' table was read: an agency code's rows, none for a sub-bank's.
                EXPECT_EQ(f.Tabla->RowCount(), 0);
                EXPECT_EQ(boxes.last(), "No existen Datos!!!");
                f.Tabla->AddRow();
                f.Tabla->Cells("fecha", 0) = c.day;
            }
            const int row = rowOf(*f.Tabla, c.day);
            ASSERT_GE(row, 0);
            FormDriver drive;
            drive.when(c.form, [&](TForm& form) {
                auto& m = static_cast<gvb::acc::DayMovements&>(form);
                EXPECT_EQ(m.merata->text(), c.code);
                EXPECT_EQ(m.dia->text(), c.day.toString("dd/MM/yyyy"));
                EXPECT_EQ(m.table->text().endsWith("_rec"), c.table == gvb::rep::kSubBankDays);
                EXPECT_EQ(m.xb->text(), c.total) << c.code.toStdString();
                EXPECT_EQ(m.Tabla->RowCount(), QString(c.total).isEmpty() ? 0 : 1);
            });
            f.TablaCellDblClick(f.Tabla->ColumnOf(c.column), row);
            EXPECT_FALSE(drive.pending());
            // Any other column opens nothing.
            for (const char* other : {"fecha", "pendiente", "brutas", "por", "premios", "util_dia", "saldo"})
                f.TablaCellDblClick(f.Tabla->ColumnOf(other), row);
            EXPECT_EQ(drive.openings.size(), 1u);
        });
    }
}

TEST_F(FinalSummary, LostServerIsNoEmptySummary) {
    FormDriver drive;
    drive.when("TfrmRes_Fin", [](TForm&) {});
    auto& f = gvb::ui::single<TfrmRes_Fin>();
    f.setInput(week(gvb::rep::kSubBankDays, "R1"));
    loseServer();
    f.ShowModal();
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmRes_Fin", "TfrmNo_conexion"}));
    EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
}

}  // namespace
