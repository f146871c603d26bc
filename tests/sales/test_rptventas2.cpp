// The agencies' sales report: its statement as a table of choices, the rows and totals of its three
// groupings against a golden file, what each grouping enables, the print (days without gross sales,
// red losses, the sub-bank's three figures, the ticked rows) and the workbook.
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "platform/base/XlsxReader.h"
#include "sales/RPTVentas2.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

#include "tests/support/Printers.h"

using namespace gvb::test;
using gvb::sales::AgencySalesFilter;
using gvb::sales::AgencySalesGrouping;

namespace {

// This returns one column's texts row by row, used for membership checks that ignore row order.
QStringList rptVentas2Column(gvb::ui::Grid& g, const QString& column) {
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) out << g.text(column, r);
    return out;
}

// open shows the single TfrmRPTVentas2 modally, and its driver hook runs the script while the form
// is shown.
class RptVentas2 : public VentasDb {
protected:
    TfrmRPTVentas2& form() { return gvb::ui::single<TfrmRPTVentas2>(); }
    void open(const std::function<void(TfrmRPTVentas2&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPTVentas2", [&](TForm&) { script(form()); });
        form().ShowModal();
    }
    // What the picker leaves behind, then its follow-up, as a real choice does.
    static void chooseReceiver(TfrmRPTVentas2& f, const QString& text) {
        // Both the picker text and xbr are set, then receiver.changed() runs the follow-up.
        // Reactions such as enabling the agency input therefore happen as in use.
        f.cLoteriar->setText(text);
        f.xbr->setText(text);
        f.receiver.changed();
    }
    // An agency choice sets cLoteria and xba only and has no follow-up.
    static void chooseAgency(TfrmRPTVentas2& f, const QString& text) {
        f.cLoteria->setText(text);
        f.xba->setText(text);
    }
    // from and to become fecha >= from and fecha <= to, both inclusive.
    static void range(TfrmRPTVentas2& f, const QDate& from, const QDate& to) {
        f.fecha->setDate(from);
        f.fecha2->setDate(to);
    }
    // The history of the agencies over 10-12/12/2026, as the server sums it.
    std::string money(const std::string& sql) { return scalar("SELECT FORMAT((" + sql + "), 2, 'en_US')"); }
};

TEST_F(RptVentas2, StatementFollowsTheGroupingAndTheChoices) {
    console(kHeadOffice);
    const QString period = "where fecha >='2026-12-10' and fecha<='2026-12-12'";
    // F, A and L are the heads for the by-day, by-agency and by-lottery groupings. Each derives
    // comision as sum(brutas) minus sum(netas).
    const QString F = "Select fecha as fecha,sum(brutas) as brutas,sum(netas) as netas,(sum(brutas)-sum(netas)) as "
                      "comision,sum(premios) as premio,sum(utilidad) as util from historico_ganancias " + period;
    const QString A = "Select cod_agencia as codigo,cualnombre(cod_agencia) as nombre,sum(brutas) as brutas,sum(netas) "
                      "as netas,(sum(brutas)-sum(netas)) as comision,sum(premios) as premio,sum(utilidad) as util from "
                      "historico_ganancias " + period;
    const QString L = "Select cod_loteria as loteria,sum(brutas) as brutas,sum(netas) as netas, (sum(brutas)-sum(netas)) "
                      "as comision,sum(premios) as premio,sum(utilidad) as util from historico_ganancias " + period;
    using K = gvb::rep::SalesKind;
    struct Case {
        AgencySalesGrouping g;
        QString receiver, group, agency, lottery;
        K kind;
        QString selection, expected;
    };
    // With every choice empty and kind All, no condition is added: only the grouping follows the
    // period.
    const Case cases[] = {
        {AgencySalesGrouping::Agencia, "", "", "", "", K::All, "", A + " group by cod_agencia"},
        // A group with one sub-bank: membership of any of the agency's groups; the agency stays out.
        {AgencySalesGrouping::Agencia, "R1", "01", "A1", "TRIPLE A", K::Lotteries, "",
         A + " and cod_banca='R1' and b_cualGrupo(cod_agencia,'01')='SI' and cod_loteria='TRIPLE A' and "
             "lote_config(cod_loteria,3)=1 group by cod_agencia"},
        // By day with one sub-bank: the agency's first group.
        {AgencySalesGrouping::Fecha, "R1", "07", "", "", K::All, "",
         F + " and cod_banca='R1' and CualGrupo(cod_agencia)='07' group by fecha"},
        // The agency enters by day, with one sub-bank and every group only.
        {AgencySalesGrouping::Fecha, "R1", "", "A1", "", K::All, "", F + " and cod_banca='R1' and cod_agencia='A1' group by fecha"},
        {AgencySalesGrouping::Fecha, "R1", "01", "A1", "", K::All, "",
         F + " and cod_banca='R1' and CualGrupo(cod_agencia)='01' group by fecha"},
        {AgencySalesGrouping::Fecha, "", "", "A1", "", K::All, "", F + " group by fecha"},
        {AgencySalesGrouping::Fecha, "", "01", "", "LOTTO 1", K::Figures, " and fecha in ('20261210','20261212')",
         F + " and b_cualGrupo(cod_agencia,'01')='SI' and cod_loteria='LOTTO 1' and fecha in ('20261210','20261212') and "
             "lote_config(cod_loteria,3)=0 group by fecha"},
        {AgencySalesGrouping::Loteria, "R2", "", "A2", "", K::Figures, " and cod_loteria in ('LOTTO 1')",
         L + " and cod_banca='R2' and cod_loteria in ('LOTTO 1') and lote_config(cod_loteria,3)=0 group by cod_loteria"},
        // Typed values stay values.
        {AgencySalesGrouping::Loteria, "", "0'1", "", "X' OR '1", K::All, "",
         L + " and b_cualGrupo(cod_agencia,'0\\'1')='SI' and cod_loteria='X\\' OR \\'1' group by cod_loteria"},
    };
    for (const Case& c : cases) {
        AgencySalesFilter f;
        f.grouping = c.g;
        f.receiver = c.receiver;
        f.group = c.group;
        f.agency = c.agency;
        f.lottery = c.lottery;
        f.kind = c.kind;
        f.from = QDate(2026, 12, 10);
        f.to = QDate(2026, 12, 12);
        f.selection = c.selection;
        // agencySalesStatement is checked straight from the filter, without the form.
        EXPECT_EQ(gvb::sales::agencySalesStatement(*data, f).toStdString(), c.expected.toStdString());
    }

    // The form hands its choices so: "Todas " agency, "Todos" group and lottery mean all.
    open([&](TfrmRPTVentas2& f) {
        // With nothing chosen, the form's statement equals the bare by-agency case, since rb2 is
        // its starting grouping.
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        EXPECT_EQ(f.statement({}), A + " group by cod_agencia");
        chooseReceiver(f, "R1 NORTE");
        // rb1 is the by-day grouping, as the F head in the next statements shows.
        f.rb1->click();
        chooseAgency(f, "A1 AGENCIA UNO");
        f.cGrupo->setCode("07");
        // vm2 writes the lottery-kind fragment into xvm, and the statement appends it before the
        // grouping.
        f.vm2->click();
        EXPECT_EQ(f.xvm->text(), " and lote_config(cod_loteria,3)=1");
        EXPECT_EQ(f.statement({}), F + " and cod_banca='R1' and CualGrupo(cod_agencia)='07' and lote_config(cod_loteria,3)=1 group by fecha");
        f.cGrupo->setCurrentIndex(0);
        EXPECT_EQ(f.statement({}), F + " and cod_banca='R1' and cod_agencia='A1' and lote_config(cod_loteria,3)=1 group by fecha");
    });
}

TEST_F(RptVentas2, RowsAndTotalsOfTheThreeGroupings) {
    console(kHeadOffice);
    GoldenFile golden("sales", "rpt_ventas2");
    open([&](TfrmRPTVentas2& f) {
        EXPECT_EQ(f.Caption(), ".:: Reporte General de Ventas (Unica y Exclusivamente Para AGENCIAS) ::.");
        EXPECT_TRUE(f.rb2->isChecked());
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.xba->text(), "Todas ");
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        // Each grouping is run in turn and written to the golden file together with filas, the row
        // count, and the five total labels.
        for (QRadioButton* b : {f.rb1, f.rb2, f.rb3}) {
            b->click();
            f.bsSkinButton1->click();
            golden.line("grouping " + b->text());
            golden.grid(*f.Tabla);
            for (QLabel* l : {f.filas, f.xb, f.xn, f.xn2, f.xp, f.xu}) golden.label(l->objectName(), l->text());
            // Every grouping sums to the same history.
            EXPECT_EQ(f.xb->text().toStdString(), money("SELECT SUM(brutas) FROM historico_ganancias WHERE fecha "
                                                        "BETWEEN '2026-12-10' AND '2026-12-12'"));
            EXPECT_EQ(f.xu->text().toStdString(), money("SELECT SUM(utilidad) FROM historico_ganancias WHERE fecha "
                                                        "BETWEEN '2026-12-10' AND '2026-12-12'"));
            // Ipt is checked after each run.
            EXPECT_TRUE(f.Ipt->isChecked());
        }
        // The agency grouping lists every agency with its name; headers follow the grouping.
        f.rb2->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);   // a grouping button clears
        f.bsSkinButton1->click();
        // filas shows the grid's row count.
        EXPECT_EQ(f.filas->text(), QString::number(f.Tabla->RowCount()));
        EXPECT_TRUE(rptVentas2Column(*f.Tabla, "banca").contains("AGENCIA SUR"));
        EXPECT_EQ(f.Tabla->Columns(0).header(), "Codigo");
        // The positions 2 to 6 sort as numbers.
        f.Tabla->Sort(f.Tabla->ColumnOf("brutas"), Qt::DescendingOrder);
        for (int r = 1; r < f.Tabla->RowCount(); ++r)
            EXPECT_GE(f.Tabla->Cells("brutas", r - 1).AsDecimal(), f.Tabla->Cells("brutas", r).AsDecimal());
        // The name filter, emptied by the clearing step.
        f.pp1->setText("sur");
        // ShownRowCount counts the rows the filter leaves visible, while RowCount counts them all.
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        // Changing a date runs the clearing step, which resets the filter text, the rows, the
        // count and the totals.
        f.fecha2->setDate(QDate(2026, 12, 11));
        EXPECT_EQ(f.pp1->text(), "");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.filas->text(), "0");
        EXPECT_EQ(f.xb->text(), "");
    });
    EXPECT_TRUE(golden.matches());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

TEST_F(RptVentas2, GroupingsEnableAndTitle) {
    console(kHeadOffice);
    open([&](TfrmRPTVentas2& f) {
        // By day with every sub-bank, the agency picker and the lottery combo are disabled.
        f.rb1->click();
        EXPECT_FALSE(f.xba->isEnabled());   // every sub-bank: no agency
        EXPECT_FALSE(f.cLoteriaa->isEnabled());
        EXPECT_EQ(f.Tabla->Columns(0).header(), "");
        EXPECT_EQ(f.Tabla->Columns(1).header(), "Fecha");
        // Choosing one sub-bank enables the agency picker.
        chooseReceiver(f, "R2 SUR");
        EXPECT_TRUE(f.xba->isEnabled());
        chooseAgency(f, "A2 AGENCIA SUR");
        // By agency, the agency is reset to "Todas " and disabled, and cLoteriaa becomes enabled.
        f.rb2->click();
        EXPECT_FALSE(f.xba->isEnabled());
        EXPECT_EQ(f.xba->text(), "Todas ");   // back to all
        EXPECT_TRUE(f.cLoteriaa->isEnabled());
        EXPECT_EQ(f.Tabla->Columns(0).header(), "Codigo");
        EXPECT_EQ(f.Tabla->Columns(1).header(), "Nombre");
        f.cLoteriaa->setCurrentIndex(f.cLoteriaa->findText("LOTTO 1"));
        // By lottery, cLoteriaa is set back to "Todas" and disabled.
        f.rb3->click();
        EXPECT_EQ(f.cLoteriaa->currentText(), "Todas");
        EXPECT_FALSE(f.cLoteriaa->isEnabled());
        EXPECT_FALSE(f.xba->isEnabled());
        EXPECT_EQ(f.Tabla->Columns(1).header(), "Loteria");
    });
    // A sub-bank console starts on its own code; its groups only.
    console(kSubBank);
    open([&](TfrmRPTVentas2& f) {
        // The receiver starts on the console's code, and the statement already filters
        // cod_banca='R11'.
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.statement({}).contains("cod_banca='R11'"), true);
        QStringList groups;
        for (int i = 0; i < f.cGrupo->count(); ++i) groups << f.cGrupo->itemText(i);
        EXPECT_EQ(groups, QStringList({"Todos", "11"}));
    });
}

TEST_F(RptVentas2, PrintLeavesZeroDaysUndatedShowsLossesRedAndTheSubBankFigures) {
    console(kHeadOffice);
    // A day of R2's agency with prizes and no sales.
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, utilidad) "
         "VALUES ('2026-12-09', 'A2', 'R2', 'LOTTO 1', 0, 0, 40.00, -40.00)");
    gvb::report::PrintRecorder printed;
    open([&](TfrmRPTVentas2& f) {
        // The period starts on the 9th so that the inserted day is included; by day with R2 this
        // gives four rows, one per day.
        range(f, QDate(2026, 12, 9), QDate(2026, 12, 12));
        chooseReceiver(f, "R2 SUR");
        f.rb1->click();
        f.bsSkinButton1->click();
        ASSERT_EQ(f.Tabla->RowCount(), 4);
        // The first job is R2 by day with every agency; it is the one inspected below.
        f.cmdReporte->click();
        // Every sub-bank, and one sub-bank with one agency: no sub-bank figures.
        f.bsSkinButton1->click();
        // The second job keeps R2 with agency A2, and the third covers every sub-bank.
        chooseAgency(f, "A2 AGENCIA SUR");
        f.cmdReporte->click();
        chooseReceiver(f, "Todos ");
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 3u);
    const auto& doc = printed.jobs[0].document;
    const QString all = doc.lines().join("\n");
    for (const char* t : {"Receptor: R2", "Agencia: Todas", "Grupo: Todos", "Loteria: Todas", "10/12/2026", "12/12/2026",
                          "Fecha"})
        EXPECT_TRUE(all.contains(t)) << t << "\n" << all.toStdString();
    // The day without gross sales prints without its date.
    ASSERT_EQ(doc.lines().filter("-40.00").size(), 1);
    // The -40.00 line omits 09/12/2026 because that day's brutas are zero.
    EXPECT_FALSE(doc.lines().filter("-40.00").first().contains("09/12/2026")) << all.toStdString();
    // The item found on page 0 by its text carries the colour, so the loss is checked as red.
    const gvb::report::Item* loss = doc.pages[0].find("-40.00");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->color, gvb::report::kRed);
    // R2 has no child sub-bank: its own net sales, its agencies' net sales and their difference.
    const std::string period = " BETWEEN '2026-12-09' AND '2026-12-12'";
    // Each figure is summed by the server and formatted with two decimals and en_US grouping, the
    // same form as the printed text.
    const std::string receiverNet = money("SELECT SUM(netas) FROM historico_ganancias_rec WHERE cod_agencia='R2' AND fecha" + period);
    const std::string agenciesNet = money("SELECT SUM(netas) FROM historico_ganancias WHERE cod_banca='R2' AND fecha" + period);
    // The difference is the receiver's net minus its agencies' net over the same period.
    const std::string difference = money("SELECT (SELECT SUM(netas) FROM historico_ganancias_rec WHERE cod_agencia='R2' AND fecha" +
                                         period + ") - (SELECT SUM(netas) FROM historico_ganancias WHERE cod_banca='R2' AND fecha" +
                                         period + ")");
    EXPECT_TRUE(all.contains(QString::fromStdString("Vtas. Netas Receptor : " + receiverNet))) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::fromStdString("Vtas. Netas Agencias : " + agenciesNet)));
    EXPECT_TRUE(all.contains(QString::fromStdString("Diferencia : " + difference)));
    GoldenFile golden("sales", "rpt_ventas2_print");
    // The time of issue is the server's clock.
    for (QString line : doc.lines())
        golden.line("print | " + line.replace(QRegularExpression("Emisión: \\d\\d:\\d\\d:\\d\\d"), "Emisión: hh:mm:ss"));
    EXPECT_TRUE(golden.matches());
    // Jobs 1 and 2, with one agency and with every sub-bank, print no sub-bank figures.
    for (std::size_t i : {1u, 2u}) {
        const QString other = printed.jobs[i].document.lines().join("\n");
        EXPECT_FALSE(other.contains("Vtas. Netas Receptor")) << i;
        EXPECT_FALSE(other.contains("Diferencia")) << i;
    }
}

TEST_F(RptVentas2, ThePrintHeaderNamesTheAgencyOnlyWhenTheStatementAppliedIt) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    open([&](TfrmRPTVentas2& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        chooseReceiver(f, "R2 SUR");
        f.rb1->click();
        chooseAgency(f, "A2 AGENCIA SUR");
        f.bsSkinButton1->click();
        f.cmdReporte->click();   // by day, one sub-bank, one agency: applied
        f.rb3->click();          // by lottery the agency is left out of the statement
        f.bsSkinButton1->click();
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    const QString byDay = printed.jobs[0].document.lines().join("\n");
    const QString byLottery = printed.jobs[1].document.lines().join("\n");
    // By day the header names A2. By lottery it reads "Todas" even though A2 is still chosen.
    EXPECT_TRUE(byDay.contains("Agencia: A2")) << byDay.toStdString();
    EXPECT_TRUE(byLottery.contains("Agencia: Todas")) << byLottery.toStdString();
    EXPECT_FALSE(byLottery.contains("Agencia: A2"));
}

TEST_F(RptVentas2, PrintTakesTheTickedRowsOrEveryRow) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    open([&](TfrmRPTVentas2& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        const QStringList codes = rptVentas2Column(*f.Tabla, "codigo");
        ASSERT_TRUE(codes.contains("A1") && codes.contains("A2"));
        // Only A2's row is ticked, by assigning a bool to the check cell.
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            f.Tabla->Cells("NxCheckBoxColumn1", r) = f.Tabla->text("codigo", r) == "A2";
        f.cmdReporte->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);   // printing clears the grid like any run
        f.bsSkinButton1->click();
        f.Ipt->click();   // clears every tick
        EXPECT_FALSE(f.Ipt->isChecked());
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    const QStringList one = printed.jobs[0].document.lines();
    // The first print holds a single agency line, A2's.
    EXPECT_EQ(one.filter(QRegularExpression("^A\\d")).size(), 1) << one.join("\n").toStdString();
    EXPECT_EQ(one.filter(QRegularExpression("^A2 AGENCIA SUR")).size(), 1);
    // With nothing ticked every row prints, giving five agency lines.
    EXPECT_EQ(printed.jobs[1].document.lines().filter(QRegularExpression("^A\\d")).size(), 5);
}

TEST_F(RptVentas2, WorkbookLeavesOutTheCheckColumnAndEmptyHeaders) {
    console(kHeadOffice);
    open([&](TfrmRPTVentas2& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.rb1->click();
        f.bsSkinButton1->click();
        // The path is queued as the answer to the file prompt that BitBtn1 raises.
        const QString file = folder.filePath("ventas.xlsx");
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        // The written workbook is reopened and its first sheet is read.
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        // Cells are addressed as (row, column) from 1. Column 1 stays empty and Fecha keeps its
        // place in column 2.
        EXPECT_EQ(sheet.cell(1, 1), nullptr);
        ASSERT_NE(sheet.cell(1, 2), nullptr);
        EXPECT_EQ(sheet.cell(1, 2)->text, "Fecha");
        EXPECT_EQ(sheet.cell(1, 7)->text, "Utilidad");
        // Nothing is written past Utilidad in column 7.
        EXPECT_EQ(sheet.cell(1, 8), nullptr);
        EXPECT_EQ(sheet.cell(2, 2)->display(), "10/12/2026");
        EXPECT_EQ(sheet.cell(2, 8), nullptr);
        // The used range ends at column 7 and row 4: one header row plus the days 10, 11 and 12.
        EXPECT_EQ(sheet.used.lastColumn, 7u);
        EXPECT_EQ(sheet.used.lastRow, 4u);
    });
}

}  // namespace
