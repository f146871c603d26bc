// The conciliation against the live database: the list by state, the change of one expense's state
// (done, or refused with the dialog left open), the print of the listed rows and the workbook.
#include "core/Data.h"
#include "expenses/CambiaEstado.h"
#include "expenses/Concilia.h"
#include "expenses/ExpenseForms.h"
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

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Fixture for the conciliation tests: it seeds one concept tree and six expenses, works as the
// head-office console, and drives each test through onList against the live database.
class Conciliation : public WithWorkbooks<FormsOn<ExpensesDb, registerExpenseForms>> {
protected:
    void seed() override {
        addConcept(6, "Generales", 0, '0');
        addConcept(7, "Papeleria", 6, '1');
        // Expense 15 passes only the required fields; the statement cases below show it stored in
        // USD at bank 0001 with state P.
        addExpense(15, "2026-03-03", "Resmas", "2750.40", 7);
        // The thousands-sized amount and the comma in the description are what the total, print
        // and workbook checks rely on.
        addExpense(16, "2026-03-05", "Toner, caja", "1234567.89", 7, "USD", "0001", 'C');
        addExpense(17, "2026-03-10", "Taxi", "50.00", 7, "USD", "0001", 'V');
        addExpense(18, "2026-03-12", "Sobres", "20.00", 7, "USD", "0001", 'C');
        // Expenses 19 (COP) and 21 (bank R11) are the rows the currency and bank filters must keep
        // apart from the dollars of bank 0001.
        addExpense(19, "2026-03-12", "Pesos", "10.00", 7, "COP", "0001", 'C');
        addExpense(21, "2026-03-12", "Otra banca", "10.00", 7, "USD", "R11", 'C');
    }
    void SetUp() override {
        WithWorkbooks::SetUp();
        // When the base setup failed fatally, the console and the date are left untouched.
        if (HasFatalFailure()) return;
        console(kHeadOffice);
        // The earliest date the user may process is Jan 1, so March is accepted; single tests move
        // it past the range's start to get the refusal.
        data->dias = QDate(2026, 1, 1);
    }
    // Runs the script inside the conciliation, set to March in dollars.
    void onList(const std::function<void(TfrmConcilia&)>& script) {
        // The driver runs the script when the form opens; ShowModal blocks until the script closes
        // it, and pending() false proves the script ran.
        FormDriver drive;
        drive.when("TfrmConcilia", [&](TForm& form) {
            auto& f = static_cast<TfrmConcilia&>(form);
            // A fresh form lists every state, so the tests start unfiltered.
            EXPECT_EQ(f.xestado->currentText(), "Todos");
            f.fecha->setDate(QDate(2026, 3, 1));
            f.fecha2->setDate(QDate(2026, 3, 31));
            f.xmoneda->setCurrentText("USD");
            script(f);
        });
        gvb::ui::single<TfrmConcilia>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Reads one grid column top to bottom; rowOf turns a missing id into -1 through indexOf.
    static QStringList column(const gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static int rowOf(const gvb::ui::Grid& g, const QString& id) { return int(column(g, "id").indexOf(id)); }
};

// The list's statement gives the bank's expenses of the period in the currency and, when chosen, the
// state: ids and states in the order stored.
TEST_F(Conciliation, StatementGivesTheExpensesOfItsFilter) {
    using F = gvb::expenses::PeriodList::Filter;
    // Each case pairs a filter (bank, from, to, currency, state letter, empty for all) with the
    // ids and states it must give.
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    struct Case {
        F filter;
        Rows expected;
    } cases[] = {
        {{"0001", from, to, "USD", ""}, {{"15", "P"}, {"16", "C"}, {"17", "V"}, {"18", "C"}}},
        {{"0001", from, to, "USD", "C"}, {{"16", "C"}, {"18", "C"}}},
        {{"0001", from, to, "COP", ""}, {{"19", "C"}}},
        {{"0001", QDate(2026, 3, 6), QDate(2026, 3, 12), "USD", ""}, {{"17", "V"}, {"18", "C"}}},
        {{"R11", from, to, "USD", ""}, {{"21", "C"}}},
        {{"0001", from, to, "USD", "P"}, {{"15", "P"}}},
        {{"0001", from, to, "EUR", ""}, {}},
    };
    for (const Case& c : cases) {
        // The statement is wrapped in a subquery ordered by id, so the check does not depend on
        // the statement's own order; e.g. Mar 6 to 12 in USD keeps 17 and 18 and drops 15 and 16
        // by date.
        const std::string sql = gvb::expenses::PeriodList::statement(*data, c.filter).toStdString();
        EXPECT_EQ(rows("SELECT id, est FROM (" + sql + ") g ORDER BY id"), c.expected) << sql;
    }
}

TEST_F(Conciliation, StateNarrowsTheListAndItsPrint) {
    gvb::report::PrintRecorder printed;
    onList([&](TfrmConcilia& f) {
        f.cmdProcesar->click();
        EXPECT_EQ(column(*f.Tabla, "id"), QStringList({"15", "16", "17", "18"}));
        EXPECT_EQ(f.tgastos->text(), "4");
        // Every choice of the state lists again.
        f.xestado->setCurrentText("Conciliado");
        EXPECT_EQ(column(*f.Tabla, "id"), QStringList({"16", "18"}));
        EXPECT_EQ(column(*f.Tabla, "est"), QStringList({"C", "C"}));
        EXPECT_EQ(f.tgastos->text(), "2");
        // Only expenses 16 and 18 are conciliated in USD: 1,234,567.89 + 20.00 = 1,234,587.89.
        EXPECT_EQ(f.totalGastos->text(), "1,234,587.89");
        f.cmdReportes->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(printed.last().window, gvb::report::PreviewWindow::Maximized);
        GoldenFile golden("expenses", "concilia_print");
        golden.placedTexts(printed.last().document);
        EXPECT_TRUE(golden.matches());

        // The currency changed without listing again: the rows go, the totals stay, and the print
        // sums and counts the rows it prints.
        f.xmoneda->setCurrentText("COP");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.totalGastos->text(), "1,234,587.89");
        f.cmdReportes->click();
        const QStringList lines = printed.last().document.lines();
        EXPECT_TRUE(lines.contains("Total General..: 10.00")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("Total Gastos: 1")) << lines.join("\n").toStdString();

        // No pending COP expense exists, so the list reports no records.
        f.xestado->setCurrentText("Pendiente");
        EXPECT_EQ(boxes.last(), "No existen registros!!!");
        f.xestado->setCurrentText("Todos");
        EXPECT_EQ(column(*f.Tabla, "id"), QStringList({"19"}));
        // With the earliest date moved to Mar 2, the Mar 1 start is refused.
        data->dias = QDate(2026, 3, 2);
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.last(), "No puede procesar Fechas menores a : 02/03/2026");
    });
}

TEST_F(Conciliation, ChangeOfStateIsTheServersAndTheListIsReadAgain) {
    onList([&](TfrmConcilia& f) {
        f.xestado->setCurrentText("Pendiente");
        ASSERT_EQ(column(*f.Tabla, "id"), QStringList({"15"}));
        // The selected row supplies the id the state dialog opens with.
        f.Tabla->setSelectedRow(0);
        FormDriver drive;
        drive.when("TfrmCambiaEstado", [&](TForm& form) {
            auto& c = static_cast<TfrmCambiaEstado&>(form);
            EXPECT_EQ(c.xid->text(), "15");
            EXPECT_EQ(c.xestado->currentText(), "Pendiente");
            // The same state: refused, the dialog stays for another try.
            c.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No se realizo el cambio de Estado....");
            EXPECT_TRUE(c.showing());
            c.xestado->setCurrentText("Verificar");
            c.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "Cambio de Estado Exitoso....");
            EXPECT_FALSE(c.showing());
        });
        f.CambiarEstado->trigger();
        EXPECT_FALSE(drive.pending());
        // The change is stored with its state date, and the list is read again under the filter
        // still set.
        EXPECT_EQ(scalar("SELECT CONCAT_WS('|', est, fecha_est) FROM gastosgene WHERE id = 15"), "V|2026-12-14");
        // Read again under "Pendiente": the row is gone.
        EXPECT_EQ(boxes.last(), "No existen registros!!!");
        EXPECT_EQ(f.Tabla->RowCount(), 0);

        f.xestado->setCurrentText("Todos");
        const int row = rowOf(*f.Tabla, "15");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Tabla->text("est", row), "V");
        // The dialog keeps its last choice; another bank's expense is not this console's to change.
        drive.when("TfrmCambiaEstado", [&](TForm& form) {
            auto& c = static_cast<TfrmCambiaEstado&>(form);
            EXPECT_EQ(c.xestado->currentText(), "Verificar");
            // Id 21 belongs to bank R11, so this console's change is refused, and the query after
            // it confirms 21 is still C.
            c.xid->setText("21");
            c.xestado->setCurrentText("Pendiente");
            c.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No se realizo el cambio de Estado....");
        });
        f.Tabla->setSelectedRow(row);
        f.CambiarEstado->trigger();
        EXPECT_EQ(scalar("SELECT est FROM gastosgene WHERE id = 21"), "C");
    });
}

TEST_F(Conciliation, WorkbookHoldsEveryColumnAndPlainAmounts) {
    onList([&](TfrmConcilia& f) {
        f.cmdProcesar->click();
        // The file dialog is answered from the queue, so the export writes to the test's folder.
        const QString file = folder.path() + "/conciliacion.xlsx";
        boxes.fileAnswers.push_back(file);
        f.BitBtn2->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 10), nullptr);
        // Row 1 is the header; column 10 is the last one and column 11 is empty.
        EXPECT_EQ(sheet.cell(1, 10)->text, "aa");
        EXPECT_EQ(sheet.cell(1, 11), nullptr);
        ASSERT_NE(sheet.cell(3, 4), nullptr);
        // Row 3 holds expense 16, after 15 in row 2; its amount has no thousands separators and
        // its description loses the comma.
        EXPECT_EQ(sheet.cell(3, 1)->text, "16");
        EXPECT_EQ(sheet.cell(3, 4)->text, "1234567.89");
        EXPECT_EQ(sheet.cell(3, 3)->text, "Toner caja");   // the other cells cleaned as usual
    });
}

TEST_F(Conciliation, LostServerIsNoEmptyList) {
    onList([&](TfrmConcilia& f) {
        FormDriver drive;
        // Losing the server must open only the no-connection form and must not be taken for an
        // empty result.
        loseServer();
        f.cmdProcesar->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen registros!!!"));
    });
}

}  // namespace
