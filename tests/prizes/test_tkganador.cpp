// Winning tickets status: the table of unpaid and paid prizes per agency with its six totals (a
// golden file), the sub-bank and group conditions of each console, the double click into an
// agency's list, the age in days on the server's clock, and both prints.
#include "core/ListPicker.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/RPRece2111.h"
#include "prizes/TKGanador.h"
#include "prizes/TKGanador1.h"
#include "tests/prizes/PremiosRows.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace gvb::test;

namespace {

class TkGanador : public PrizeFormsDb {
protected:
    void SetUp() override {
        PrizeFormsDb::SetUp();
        if (HasFatalFailure()) return;
        exec(premiosRowsInsert());
    }
    void run(const std::function<void(TfrmTKGanador&)>& script) {
        FormDriver drive;
        drive.when("TfrmTKGanador", [&](TForm& f) { script(static_cast<TfrmTKGanador&>(f)); });
        gvb::ui::single<TfrmTKGanador>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void process(TfrmTKGanador& f, const QDate& from = QDate(2026, 12, 10)) {
        f.fecha->setDate(from);
        f.cmdProcesar->click();
    }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static QStringList totalsOf(TfrmTKGanador& f) {
        return {f.xnc->text(), f.xmnc->text(), f.xc->text(), f.xmc->text(), f.xtt->text(), f.xtp->text()};
    }
    static int rowOf(gvb::ui::Grid& g, const QString& agency) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text("ag", r) == agency) return r;
        return -1;
    }
    static bool lineWith(const QStringList& lines, const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text)) return true;
        return false;
    }
};

TEST_F(TkGanador, TableAndItsSixTotals) {
    console(kHeadOffice);
    GoldenFile golden("prizes", "tkganador");
    run([&](TfrmTKGanador& f) {
        EXPECT_EQ(f.cLoteriar->text(), "TODOS ");
        EXPECT_EQ(f.cGrupo->itemText(0), "Todos");
        EXPECT_EQ(f.cGrupo->itemText(1), "01  COBRADO");
        process(f);
        golden.grid(*f.Tabla);
        golden.line("totals | " + totalsOf(f).join(" | "));
        EXPECT_EQ(f.fec1, "20261210");
        EXPECT_EQ(f.fec2, "20261214");
        EXPECT_EQ(column(*f.Tabla, "ag"), (QStringList{"A1", "A11", "A111", "A1111", "A2"}));
        EXPECT_EQ(totalsOf(f), (QStringList{"6.00", "3,140.50", "2.00", "210.00", "8.00", "3,350.50"}));
        // Each total stands under its own column.
        for (QLabel* l : {f.xnc, f.xmnc, f.xc, f.xmc, f.xtt, f.xtp})
            EXPECT_NE(dynamic_cast<gvb::ui::ColumnTotals*>(l->parentWidget()), nullptr) << l->objectName().toStdString();
        // An agency with only paid prizes.
        const int a111 = rowOf(*f.Tabla, "A111");
        EXPECT_EQ(f.Tabla->text("nocanc", a111), "0");
        EXPECT_EQ(f.Tabla->text("vnocan", a111), "0.00");
        EXPECT_EQ(f.Tabla->text("canc", a111), "1");
        // A run without rows after one with rows: grid and totals empty.
        f.fecha2->setDate(QDate(2026, 12, 2));
        process(f, QDate(2026, 12, 1));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(totalsOf(f), (QStringList{"", "", "", "", "", ""}));
    });
    EXPECT_TRUE(golden.matches());
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
}

TEST_F(TkGanador, SubBankAndGroupConditionsOfEachConsole) {
    console(kSubBank);
    run([&](TfrmTKGanador& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        process(f);
        EXPECT_EQ(column(*f.Tabla, "ag"), (QStringList{"A11", "A111", "A1111"}));
        EXPECT_EQ(f.cGrupo->count(), 2);   // only its own group
    });
    console(kHeadOffice);
    run([&](TfrmTKGanador& f) {
        // The picker's first row at the head bank: every agency, no sub-bank condition.
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            auto& picker = static_cast<gvb::ListPicker&>(p);
            picker.Elegir(0);
        });
        f.xbr->click();
        EXPECT_EQ(f.cLoteriar->text(), "TODOS ");
        f.cGrupo->setCurrentIndex(f.cGrupo->findText("01  COBRADO"));
        process(f);
        EXPECT_EQ(column(*f.Tabla, "ag"), (QStringList{"A1", "A2"}));
        // A typed group is a value, whatever it holds: its code part, quoted.
        f.cGrupo->setEditText("07'OR'x'='x  DESCRIPCION");
        process(f);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

// The statements without their forms: what each choice of sub-bank and group lists, and one
// agency's paid and unpaid prizes.
TEST_F(TkGanador, StatementsListTheRowsOfEachChoice) {
    console(kHeadOffice);
    const QDate from(2026, 12, 10), to(2026, 12, 14);
    auto agencies = [&](const QString& receiver, const QString& group) {
        std::vector<std::string> out;
        for (const auto& r : rows(TfrmTKGanador::statement(*data, from, to, receiver, group).toStdString()))
            out.push_back(r.at(1));
        return out;
    };
    using Codes = std::vector<std::string>;
    EXPECT_EQ(agencies("", ""), (Codes{"A1", "A11", "A111", "A1111", "A2"}));
    EXPECT_EQ(agencies("R11", ""), (Codes{"A11", "A111", "A1111"}));
    EXPECT_EQ(agencies("", "01"), (Codes{"A1", "A2"}));
    EXPECT_EQ(agencies("R11", "11"), Codes{"A11"});
    EXPECT_EQ(agencies("", "07'OR'x'='x"), Codes{});   // a typed group is a value
    // An agency's counts and sums, unpaid then paid.
    const auto all = rows(TfrmTKGanador::statement(*data, from, to, "R1", "07").toStdString());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(all[0].begin() + 3, all[0].end()),
              (std::vector<std::string>{"2", "1290.00", "1", "1200.00", "1", "90.00"}));

    auto tickets = [&](const QString& agency, bool paid) {
        std::vector<std::string> out;
        for (const auto& r : rows(TfrmTKGanador1::statement(*data, agency, QDate(2026, 12, 4), to, paid).toStdString()))
            out.push_back(r.at(2) + " " + r.at(4));
        return out;
    };
    EXPECT_EQ(tickets("A1", false), (Codes{"400 60.00", "501 1200.00"}));
    EXPECT_EQ(tickets("A1", true), Codes{"501 90.00"});
    EXPECT_EQ(tickets("A111", false), Codes{});
    EXPECT_EQ(tickets("A111", true), Codes{"701 120.00"});
}

TEST_F(TkGanador, DoubleClickOnTheCountsOnly) {
    console(kHeadOffice);
    run([&](TfrmTKGanador& f) {
        process(f);
        const int a111 = rowOf(*f.Tabla, "A111");
        const int a1 = rowOf(*f.Tabla, "A1");
        {
            // Elsewhere than the two count columns: nothing opens.
            FormDriver drive;
            for (const char* c : {"ban", "ag", "vnocan", "vcan", "tt", "tm"})
                Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf(c), a1);
            EXPECT_TRUE(drive.openings.empty());
        }
        {
            // The 0 unpaid of an agency with only paid prizes: the list says so and closes itself.
            FormDriver drive;
            bool closedItself = false;
            drive.when("TfrmTKGanador1", [&](TForm& t) {
                EXPECT_EQ(static_cast<TfrmTKGanador1&>(t).Tabla->RowCount(), 0);
                QCoreApplication::processEvents();   // what the list does once its loop runs
                closedItself = !t.isVisible();
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("nocanc"), a111);
            ASSERT_EQ(drive.openings.size(), 1u);
            EXPECT_EQ(drive.openings[0].controls.value("clote"), "NO CANCELADOS");
            EXPECT_EQ(drive.openings[0].controls.value("codo"), "A111");
            EXPECT_TRUE(closedItself);
        }
        {
            FormDriver drive;
            drive.when("TfrmTKGanador1", [&](TForm& t) {
                auto& l = static_cast<TfrmTKGanador1&>(t);
                EXPECT_EQ(l.reso->text(), "R1");
                EXPECT_EQ(l.nombre->text(), f.Tabla->text("nombre", a1));
                EXPECT_EQ(l.fecha->text(), "10/12/2026");
                EXPECT_EQ(l.fecha2->text(), "14/12/2026");
                EXPECT_EQ(l.clote->text(), "CANCELADOS");
                EXPECT_EQ(column(*l.Tabla, "nro_ticket"), QStringList{"501"});
                EXPECT_EQ(l.xnn->text(), "90.00");
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("canc"), a1);
            EXPECT_FALSE(drive.pending());
        }
    });
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Premios!!!"});
}

TEST_F(TkGanador, DaysOnTheServersClockAndTheAgencyPrint) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    auto& l = gvb::ui::single<TfrmTKGanador1>();
    GoldenFile golden("prizes", "tkganador1_print");
    {
        l.setInput("R1", "A1", "AGENCIA UNO", QDate(2026, 12, 4), QDate(2026, 12, 14), "NO CANCELADOS");
        FormDriver drive;
        drive.when("TfrmTKGanador1", [&](TForm&) {
            EXPECT_EQ(column(*l.Tabla, "dias"), (QStringList{"10.00", "4.00"}));
            EXPECT_EQ(column(*l.Tabla, "fecha"), (QStringList{"04/12/2026", "10/12/2026"}));
            EXPECT_EQ(l.xnn->text(), "1,260.00");
            l.cmdReporte->click();
            l.cmdReporte->click();
            // The detail of a line, its date the line's own, its annulment left as the detail keeps it.
            FormDriver inner;
            inner.when("TfrmRPRece2111", [&](TForm& t) {
                auto& d = static_cast<TfrmRPRece2111&>(t);
                EXPECT_EQ(d.codigo->text(), "A1");
                EXPECT_EQ(d.agencia->text(), "AGENCIA UNO");
                EXPECT_EQ(d.fecha->text(), "04/12/2026");
                EXPECT_EQ(d.ticket->text(), "400");
                EXPECT_EQ(d.bandera->text(), "S");
            });
            Q_EMIT l.Tabla->CellDblClick(0, 0);
        });
        l.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    ASSERT_EQ(printed.jobs.size(), 2u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Tickets Ganadores - Consulta x Agencia");
    EXPECT_EQ(printed.last().window, gvb::report::PreviewWindow::Maximized);
    // The second print's sum restarts: the same as the first.
    EXPECT_EQ(printed.jobs[0].document.lines(), doc.lines());
    const QStringList lines = doc.lines();
    for (const QString& t : {QString("Tickets Ganadores"), QString("Consulta x Agencia"), QString("Agencia: A1 AGENCIA UNO"),
                             QString("Receptor: R1"), QString("NO CANCELADOS"), QString("Desde: 04/12/2026"),
                             QString("Hasta: 14/12/2026"), QString("Dias de Diferencia")})
        EXPECT_TRUE(lineWith(lines, t)) << t.toStdString() << "\n" << lines.join("\n").toStdString();
    EXPECT_TRUE(lineWith(lines, "04/12/2026 400 60.00 10 VIEJO")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lineWith(lines, "Totales: 1,260.00")) << lines.join("\n").toStdString();
    golden.document(doc);

    // Today's prize is 0 days old.
    l.setInput("R2", "A2", "AGENCIA SUR", QDate(2026, 12, 14), QDate(2026, 12, 14), "NO CANCELADOS");
    FormDriver drive;
    drive.when("TfrmTKGanador1", [&](TForm&) { EXPECT_EQ(column(*l.Tabla, "dias"), QStringList{"0.00"}); });
    l.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(golden.matches());
}

TEST_F(TkGanador, TablePrintCountsPlainAndSumsRestart) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("prizes", "tkganador_print");
    run([&](TfrmTKGanador& f) {
        f.fecha->setDate(QDate(2026, 12, 10));
        f.cmdReporte->click();
        f.cmdReporte->click();
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        EXPECT_EQ(totalsOf(f), (QStringList{"6.00", "3,140.50", "2.00", "210.00", "8.00", "3,350.50"}));
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    EXPECT_EQ(printed.jobs[0].document.lines(), printed.last().document.lines());
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Tickets Ganadores - Consulta General");
    EXPECT_EQ(printed.last().window, gvb::report::PreviewWindow::Maximized);
    const QStringList lines = doc.lines();
    for (const QString& t : {QString("Tickets Ganadores"), QString("Consulta General"), QString("Receptor: TODOS"),
                             QString("Grupo: Todos"), QString("Desde: 10/12/2026"), QString("Hasta: 14/12/2026"),
                             QString("Usuario :"), QString("Fecha de emisión: 14/12/2026"),
                             QString("Totales: 6 3,140.50 2 210.00 8 3,350.50")})
        EXPECT_TRUE(lineWith(lines, t)) << t.toStdString() << "\n" << lines.join("\n").toStdString();
    golden.document(doc);
    EXPECT_TRUE(golden.matches());
}

}  // namespace
