// Plays by agency: the agency picker's scope, the statement per option, the sums of terminals and of
// the other numbers, the print four numbers to a line, and the sign label.
#include "platform/Grid.h"
#include "platform/Report.h"
#include "sales/RPTAgencias.h"
#include "tests/sales/ListasFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace gvb::test;

namespace {

class RptAgencias : public ListasDb {
protected:
    TfrmRPTAgencias& form() { return gvb::ui::single<TfrmRPTAgencias>(); }
    void open(const std::function<void(TfrmRPTAgencias&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPTAgencias", [&](TForm&) { script(form()); });
        form().ShowModal();
    }
    static void lottery(TfrmRPTAgencias& f, const QString& code) {
        const int i = f.cLoteria->findText(code);
        ASSERT_GE(i, 0);
        f.cLoteria->setCurrentIndex(i);
    }
    static void agency(TfrmRPTAgencias& f, const QString& text) {
        f.cCodagencia->setText(text);   // what the picker leaves in the hidden box
        f.xba->setText(text);
    }
};

// Checks the SQL text that statement() builds for each option, then the agency picker's query,
// caption and grid as the form opens for a head-office console and for a sub-bank console.
TEST_F(RptAgencias, StatementPerOptionAndThePickersScope) {
    console(kHeadOffice);
    // The agency code is passed as A'1 and comes back as 'A\'1', so the statement escapes the
    // quote with a backslash; the QDate is written as yyyy-mm-dd after "fecha =".
    const QString head = "SELECT fecha,numero, signo, sum(monto) as monto FROM historico_ren_tickets WHERE "
                         "cod_loteria='LT.10' and cod_agencia='A\\'1' AND anulado='N'";
    const QString tail = " AND fecha ='2024-03-05' GROUP by numero,signo";
    struct Case { QString option, expected; };
    // Triples adds LENGTH(numero)=3 and Terminales adds LENGTH(numero)=2; Ambas has no length
    // condition; TODAS gets an empty statement.
    for (const Case& c : {Case{"Triples", head + " and LENGTH(numero)=3" + tail},
                          Case{"Terminales", head + " and LENGTH(numero)=2" + tail}, Case{"Ambas", head + tail},
                          Case{"TODAS", ""}})
        EXPECT_EQ(TfrmRPTAgencias::statement(*data, c.option, "historico_ren_tickets", "LT.10", "A'1", QDate(2024, 3, 5))
                      .toStdString(),
                  c.expected.toStdString())
            << c.option.toStdString();
    // Head office: the picker's query has no WHERE, so it lists every agency, and the grid starts
    // hidden.
    open([&](TfrmRPTAgencias& f) {
        EXPECT_EQ(f.XSQL, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
        EXPECT_EQ(f.xba->text(), "Seleccione Agencia...");
        EXPECT_FALSE(f.cLoteria->isEditable());   // only its items: no typed "TODAS"
        EXPECT_FALSE(f.Tabla->isVisible());
    });
    // A sub-bank console limits the picker to the agencies for which esmiag(...,'R11') answers
    // 'SI'.
    console(kSubBank);
    open([&](TfrmRPTAgencias& f) {
        EXPECT_EQ(f.XSQL, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE esmiag(CODigo_AGE,'R11')='SI'");
    });
}

// A lottery but no agency: the report shows one message box and sends nothing to the print
// recorder.
TEST_F(RptAgencias, NoAgencyChosenFindsNothingAndPrintsNothing) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    open([&](TfrmRPTAgencias& f) {
        lottery(f, "LT.10");
        f.cmdReporte->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList({"No existen registros!!!"}));
    EXPECT_TRUE(printed.jobs.empty());
}

// Two runs in one open form: Ambas for A1 on the fixture's rows, then Triples for A2 on rows
// inserted during the test.
TEST_F(RptAgencias, AmbasSplitsTerminalsAndPrintsFourToALine) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    open([&](TfrmRPTAgencias& f) {
        agency(f, "A1 AGENCIA UNO");
        lottery(f, "LT.10");
        f.Opcion->setCurrentIndex(f.Opcion->findText("Ambas"));
        f.cmdReporte->click();
        // Terminals 05 (3) and 12 (5); the rest 123 (12), 456 (5), 999 (20), 1234 (7), 4321 (5).
        EXPECT_EQ(f.m2.toString(2), "8.00");
        EXPECT_EQ(f.m1.toString(2), "49.00");
        // Seven rows in the grid: the two terminals plus the five longer numbers.
        EXPECT_EQ(f.Tabla->RowCount(), 7);
        // Triples of another agency's lottery day: six rows print as two lines, four and two.
        f.Opcion->setCurrentIndex(f.Opcion->findText("Triples"));
        agency(f, "A2 AGENCIA SUR");
        // Six triples of one unit each for A2 on the fixture's day, so the second report totals
        // 6.00 and prints them as one full line and one half line.
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
             "SELECT 9001, 'A2', '2026-12-14', 'LT.10', v.n, '', 1.00, 'N' FROM (SELECT '101' n UNION ALL SELECT '102' "
             "UNION ALL SELECT '103' UNION ALL SELECT '104' UNION ALL SELECT '105' UNION ALL SELECT '106') v");
        f.cmdReporte->click();
    });
    // Neither run raised a message box, so both found rows.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    ASSERT_EQ(printed.jobs.size(), 2u);
    const QStringList first = printed.jobs[0].document.lines();
    // The first print sums both groups: 49.00 + 8.00 = 57.00.
    EXPECT_TRUE(first.contains("Total Monto Jugado: 57.00")) << first.join("\n").toStdString();
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "General por Lotería");
    const QStringList lines = doc.lines();
    EXPECT_TRUE(lines.contains("101 1.00 102 1.00 103 1.00 104 1.00")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("105 1.00 106 1.00"));
    EXPECT_TRUE(lines.contains("Total Monto Jugado: 6.00"));
    const QString all = lines.join("\n");
    // The header repeats the agency exactly as typed into the caption box, and the column heading
    // pair appears four times, once per place on a line.
    for (const char* t : {"Lotería: LT.10", "Jugado el dia: 14/12/2026", "Cod. Agencia: A2 AGENCIA SUR",
                          "Fecha de emisión: 14/12/2026", "Número Monto Número Monto Número Monto Número Monto"})
        EXPECT_TRUE(all.contains(t)) << t << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains("SubTotal"));
    // The pattern '%' matches every audit row, so zero means neither report wrote one.
    EXPECT_EQ(auditCount("%"), 0);   // it reads only
}

// The sign label follows only the combo's activated signal, which a click emits; setCurrentIndex
// alone leaves the label unchanged.
TEST_F(RptAgencias, SignoFollowsTheClickedLotteryOnly) {
    console(kHeadOffice);
    open([&](TfrmRPTAgencias& f) {
        f.Signo->setText("Si");
        lottery(f, "TERMINAL");   // moved without a click: the label keeps its text
        EXPECT_EQ(f.Signo->text(), "Si");
        const int terminal = f.cLoteria->findText("TERMINAL");
        // Emitting activated as a click would: TERMINAL sets the label to "No" and TRIPLE A sets
        // it back to "Si".
        Q_EMIT f.cLoteria->activated(terminal);
        EXPECT_EQ(f.Signo->text(), "No");
        Q_EMIT f.cLoteria->activated(f.cLoteria->findText("TRIPLE A"));
        EXPECT_EQ(f.Signo->text(), "Si");
    });
}

}  // namespace
