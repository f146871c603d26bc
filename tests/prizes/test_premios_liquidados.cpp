// Prizes by date and the winning tickets status over the settled days of the reports fixture: what
// both forms show is the server's own settlement, row for row and in sum. (Which of the fixture's
// rows are paid follows the line ids, which depend on the tests run before in the same binary, so
// the figures are checked against the settled rows rather than against a stored file.)
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeForms.h"
#include "prizes/RPTPremios.h"
#include "prizes/TKGanador.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/ReportsFixture.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace gvb::test;

namespace {

// The fixture runs on the reports database with the prize forms registered, so both report forms
// can be opened by name.
class PremiosLiquidados : public FormsOn<ReportDataDb, registerPrizeForms> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
};

TEST_F(PremiosLiquidados, BothFormsShowTheSettlement) {
    // The leading space lets the same date filter be appended to every query below.
    const std::string range = " WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12'";
    {
        FormDriver drive;
        drive.when("TfrmRPTPremios", [&](TForm& form) {
            auto& f = static_cast<TfrmRPTPremios&>(form);
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            f.cmdProcesar->click();
            // The expected rows use the server's order, a dd/mm/yyyy date and factor cast to
            // DOUBLE, so each field compares with the grid's text as is.
            const Rows settled = rows("SELECT DATE_FORMAT(fecha, '%d/%m/%Y'), codigo_ban, codigo_age, nro_ticket, "
                                      "cod_loteria, numero, valor_pre, CAST(factor AS DOUBLE), tipo FROM premios_agencia" + range +
                                      " ORDER BY fecha, codigo_ban, codigo_age, nro_ticket, cod_loteria, id_premio");
            // This ASSERT guarantees that indexing settled by grid row stays in range. The next
            // check makes sure the comparison covers a substantial set.
            ASSERT_EQ(f.Tabla->RowCount(), int(settled.size()));
            EXPECT_GT(settled.size(), 100u);
            for (int r = 0; r < f.Tabla->RowCount(); ++r) {
                const auto& e = settled[std::size_t(r)];
                const std::vector<std::string> shown{
                    f.Tabla->text("fecha", r).toStdString(),   f.Tabla->text("receptor", r).toStdString(),
                    f.Tabla->text("age", r).toStdString(),     f.Tabla->text("ticket", r).toStdString(),
                    f.Tabla->text("loteria", r).toStdString(), f.Tabla->text("numero", r).toStdString(),
                    f.Tabla->Cells("pre", r).AsDecimal().toString(2),
                    f.Tabla->text("fact", r).toStdString(),    f.Tabla->text("tipo", r).toStdString()};
                ASSERT_EQ(shown, e) << "row " << r;
            }
            EXPECT_EQ(f.totalTickets->text().toStdString(), std::to_string(settled.size()));
            EXPECT_EQ(f.Tabla->SumDecimal("pre").toString(2), scalar("SELECT SUM(valor_pre) FROM premios_agencia" + range));
        });
        gvb::ui::single<TfrmRPTPremios>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    {
        FormDriver drive;
        drive.when("TfrmTKGanador", [&](TForm& form) {
            auto& f = static_cast<TfrmTKGanador&>(form);
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            f.cmdProcesar->click();
            // Per agency, the query gives unpaid ('N') count and sum, paid ('C') count and sum,
            // then total count and sum. SUM of a comparison counts the matching rows.
            const Rows settled = rows("SELECT codigo_age, SUM(estado = 'N'), SUM(IF(estado = 'N', valor_pre, 0)), "
                                      "SUM(estado = 'C'), SUM(IF(estado = 'C', valor_pre, 0)), COUNT(*), SUM(valor_pre) "
                                      "FROM premios_agencia" + range + " GROUP BY codigo_ban, codigo_age ORDER BY codigo_ban, codigo_age");
            ASSERT_EQ(f.Tabla->RowCount(), int(settled.size()));
            for (int r = 0; r < f.Tabla->RowCount(); ++r) {
                const std::vector<std::string> shown{
                    f.Tabla->text("ag", r).toStdString(),     f.Tabla->text("nocanc", r).toStdString(),
                    f.Tabla->Cells("vnocan", r).AsDecimal().toString(2), f.Tabla->text("canc", r).toStdString(),
                    f.Tabla->Cells("vcan", r).AsDecimal().toString(2),   f.Tabla->text("tt", r).toStdString(),
                    f.Tabla->Cells("tm", r).AsDecimal().toString(2)};
                EXPECT_EQ(shown, settled[std::size_t(r)]) << "row " << r;
            }
            // Totals column 5 must equal all prizes in the range, and column 3 the paid ones only.
            EXPECT_EQ(f.totals.sum(5).toString(2), scalar("SELECT SUM(valor_pre) FROM premios_agencia" + range));
            EXPECT_EQ(f.totals.sum(3).toString(2),
                      scalar("SELECT CAST(SUM(valor_pre) AS DECIMAL(14,2)) FROM premios_agencia" + range + " AND estado = 'C'"));
            // A non-zero paid total shows the paid-column comparison was not trivially zero
            // against zero.
            EXPECT_NE(f.totals.sum(3).toString(2), "0.00");   // paid rows exist
        });
        gvb::ui::single<TfrmTKGanador>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Neither form may raise a dialog while processing the range.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

}  // namespace
