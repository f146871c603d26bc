// The general list of plays: its statements per option, the excess over the thresholds, the sub-bank's
// agencies (codes quoted by the server), the print with the server's control code and its audit row,
// and the export's file.
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"
#include "sales/RPTListas.h"
#include "tests/sales/ListasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>

using namespace gvb::test;

namespace {

// Fixture for the general list form on the listas database; each test sets the console with
// console(...) before opening, so the form reads that user's scope.
class RptListas : public ListasDb {
protected:
    // Returns the single shared instance, so the script, ShowModal and later checks all act on the
    // same form.
    TfrmRPTListas& form() { return gvb::ui::single<TfrmRPTListas>(); }
    // Shows the form and runs the script on it while it is open.
    void open(const std::function<void(TfrmRPTListas&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPTListas", [&](TForm&) { script(form()); });
        form().ShowModal();
    }
    // Selects by visible text; a missing item fails the test and names the text instead of keeping
    // the previous selection.
    static void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    // Fills in a run: lottery LT.10, the option, and both thresholds as raw text, which the form
    // parses only when a button is clicked.
    static void set(TfrmRPTListas& f, const QString& option, const QString& triples, const QString& terminals) {
        choose(f.cLoteria, "LT.10");
        choose(f.Opcion, option);
        f.triplesMayores->setText(triples);
        f.terminalesMayores->setText(terminals);
    }
    // Flattens the grid into "numero|monto|signo" strings, so a test can compare whole lists or
    // search for a prefix such as "456|".
    static QStringList gridRows(const TfrmRPTListas& f) {
        QStringList l;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            l << f.Tabla->text("numero", r) + "|" + f.Tabla->text("monto", r) + "|" + f.Tabla->text("signo", r);
        return l;
    }
};

TEST_F(RptListas, StatementsPerOptionWithAndWithoutTheAgencyCondition) {
    console(kHeadOffice);
    const QString head = "SELECT numero, signo, sum(monto) as monto,sig_lot(cod_loteria) as sorte FROM ren_tickets "
                         "WHERE cod_loteria='LT.10' and anulado='N'";
    // The agency list arrives already quoted; the doubled quote in 'A''2' is kept as it is in the
    // statement.
    const QString in = "and cod_agencia in ('A1','A''2')";
    struct Case {
        QString option;
        bool agencies;
        QString tail;
    };
    const Case cases[] = {
        {"Triples", false, " and LENGTH(numero)=3 AND fecha ='2024-03-05' GROUP by numero,signo order by numero"},
        {"Triples", true, " and LENGTH(numero)=3 AND fecha ='2024-03-05'" + in + " GROUP by numero,signo order by numero"},
        {"Terminales", false, " and LENGTH(numero)=2 AND fecha ='2024-03-05' GROUP by numero,signo order by numero"},
        {"Terminales", true, " and LENGTH(numero)=2 AND fecha ='2024-03-05'" + in + " GROUP by numero,signo order by numero"},
        {"Todo", false, " AND fecha ='2024-03-05' GROUP by numero,signo order by length(numero),numero,signo"},
        {"Todo", true, " AND fecha ='2024-03-05' " + in + " GROUP by numero,signo order by numero"},
        {"Cuadraple", false, " and LENGTH(numero)=4 AND fecha ='2024-03-05' GROUP by numero,signo order by numero"},
        {"Cuadraple", true, " and LENGTH(numero)=4 AND fecha ='2024-03-05'" + in + " GROUP by numero,signo order by numero"},
    };
    for (const auto& c : cases) {
        // nullopt leaves out the whole cod_agencia condition; a value is inserted verbatim inside
        // the parentheses.
        const auto agencies = c.agencies ? std::optional<QString>("'A1','A''2'") : std::nullopt;
        EXPECT_EQ(TfrmRPTListas::statement(*data, c.option, "ren_tickets", "LT.10", QDate(2024, 3, 5), agencies)
                      .toStdString(),
                  (head + c.tail).toStdString())
            << c.option.toStdString() << c.agencies;
    }
    // An empty option gives an empty statement, which the form reports as no records.
    EXPECT_EQ(TfrmRPTListas::statement(*data, "", "ren_tickets", "LT.10", QDate(2024, 3, 5), std::nullopt), "");
    // optionCode turns the option name into the code that the print stores in
    // b_listas_emitidas.opcion; Triples is stored as "1".
    EXPECT_EQ(TfrmRPTListas::optionCode("Triples"), "1");
    EXPECT_EQ(TfrmRPTListas::optionCode("Todo"), "2");
    EXPECT_EQ(TfrmRPTListas::optionCode("Terminales"), "3");
    EXPECT_EQ(TfrmRPTListas::optionCode("Cuadraple"), "4");
}

TEST_F(RptListas, ExcessOverTheThresholdsAsAGoldenList) {
    console(kHeadOffice);
    GoldenFile golden("sales", "rptlistas_todo");
    open([&](TfrmRPTListas& f) {
        EXPECT_EQ(f.cLotia->text(), "Todos ");
        // In each pair, the first value is the triple threshold and the second is the terminal
        // threshold.
        for (const auto& t : {std::pair<QString, QString>{"0", "0"}, {"5", "3"}}) {
            set(f, "Todo", t.first, t.second);
            f.cmdProcesar->click();
            golden.line("thresholds " + t.first + " / " + t.second);
            golden.grid(*f.Tabla);
            golden.label("m1", QString::fromStdString(f.m1.toString(2)));
            golden.label("m2", QString::fromStdString(f.m2.toString(2)));
            golden.label("total", QString::fromStdString(f.m3.toString(2)));
            if (t.first == "0") {
                // Every number with its full amount: the lottery's total of the day.
                EXPECT_EQ(f.m3.toString(2), scalar("SELECT SUM(monto) FROM ren_tickets WHERE cod_loteria = 'LT.10' "
                                                   "AND anulado = 'N' AND fecha = '2026-12-14'"));
            } else {
                // Each amount shown is the excess over its threshold; for example, 1234 keeps 2.00
                // once 5 is taken off its total.
                const QStringList l = gridRows(f);
                // 456 and 4321 equal the triple threshold exactly; 1234 is measured against it too.
                EXPECT_FALSE(l.join(",").contains("456|"));
                EXPECT_FALSE(l.join(",").contains("4321|"));
                EXPECT_TRUE(l.contains("1234|2.00|")) << l.join(",").toStdString();
                EXPECT_TRUE(l.contains("05|4.00|")) << l.join(",").toStdString();
            }
        }
        // Neither run raised a message box.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    });
    // Compared after the form has closed, so both runs are in the golden list.
    EXPECT_TRUE(golden.matches());
    // Only a print writes an audit row of the form "Listas Generales:...".
    EXPECT_EQ(auditCount("Listas Generales:%"), 0);   // "Procesar" prints nothing
}

TEST_F(RptListas, ThresholdsTakeAPointOrACommaAndFourDigitsUseTheTripleOne) {
    // A comma is taken as the decimal point and surrounding spaces are trimmed; two separators or
    // words give no value.
    EXPECT_EQ(TfrmRPTListas::threshold("12,5"), gvb::Decimal::parse("12.5"));
    EXPECT_EQ(TfrmRPTListas::threshold(" 12.5 "), gvb::Decimal::parse("12.5"));
    EXPECT_FALSE(TfrmRPTListas::threshold("1,2,5"));
    EXPECT_FALSE(TfrmRPTListas::threshold("doce"));
    console(kHeadOffice);
    open([&](TfrmRPTListas& f) {
        QStringList lists[2];
        int i = 0;
        for (const QString t : {"12,5", "12.5"}) {
            set(f, "Todo", t, "0");
            f.cmdProcesar->click();
            lists[i++] = gridRows(f);
        }
        // Both spellings of the threshold must produce the same list.
        EXPECT_EQ(lists[0], lists[1]);
        // Among three- and four-digit numbers, only 999 is left: its 20.00 less 12.5 is 7.50,
        // while 123's 12.00 does not exceed the threshold.
        EXPECT_EQ(lists[0].filter(QRegularExpression("^\\d{3,4}\\|")), QStringList({"999|7.50|"}));
        // Cuadraple: the four-character numbers against "Triples Mayores A:", ordered by number.
        set(f, "Cuadraple", "6", "0");
        f.cmdProcesar->click();
        // 1234 passes with 7 - 6 = 1.00; 4321's 5 is under 6, and the triple threshold applies to
        // four-digit numbers too.
        EXPECT_EQ(gridRows(f), QStringList({"1234|1.00|"}));
        // The empty option has no statement.
        boxes.clear();
        set(f, "", "0", "0");
        f.cmdProcesar->click();
        // One "no records" box, and the grid is emptied rather than left with the previous run's
        // rows.
        EXPECT_EQ(boxes.texts(), QStringList({"No existen registros!!!"}));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

// A sub-bank console lists only its own agencies' plays, including an agency code that contains a
// quote.
TEST_F(RptListas, SubBankListWithAQuotedAgencyCode) {
    console(kSubBank);
    open([&](TfrmRPTListas& f) {
        // The lottery-scope box shows the sub-bank's code, again with a trailing space.
        EXPECT_EQ(f.cLotia->text(), "R11 ");
        set(f, "Todo", "0", "0");
        f.cmdProcesar->click();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
        // A11's and A'\1's plays only; A1 belongs to another branch.
        EXPECT_EQ(gridRows(f), QStringList({"05|4.00|", "12|2.00|", "777|6.00|", "888|9.00|"}));
        // The sum of the four rows: 4 + 2 + 6 + 9 = 21.00.
        EXPECT_EQ(f.m3.toString(2), "21.00");
    });
}

// Prints twice; each print adds one b_listas_emitidas row and one audit row, and the last print
// must carry the serial and time that were recorded.
TEST_F(RptListas, ReportesPrintsWithTheServersControlCodeAndAudits) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("sales", "rptlistas_print");
    open([&](TfrmRPTListas& f) {
        set(f, "Triples", "0", "0");
        for (int n = 1; n <= 2; ++n) {
            f.cmdReporte->click();
            // Inside the script, ASSERT ends only the lambda; the message boxes are shown if a
            // click did not print.
            ASSERT_EQ(printed.jobs.size(), std::size_t(n)) << boxes.texts().join("\n").toStdString();
        }
        EXPECT_EQ(f.imprimo, "X");
    });
    // The serials must grow between the prints; the second row holds the receptor, lottery, day,
    // option code "1", both thresholds as 0.00 and the console's user.
    const auto serials = rows("SELECT serial, receptor, loteria, fecha, opcion, triples, terminales, usuario "
                              "FROM b_listas_emitidas ORDER BY serial");
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_LT(std::stoll(serials[0][0]), std::stoll(serials[1][0]));
    EXPECT_EQ(serials[1], (std::vector<std::string>{serials[1][0], "TT", "LT.10", "2026-12-14", "1", "0.00", "0.00", "red"}));

    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Generales por Loterías");
    const QStringList lines = doc.lines();
    // The serial of the second print and the server's time, as the audit row has them.
    const auto audits = rows("SELECT operacion FROM auditoria WHERE operacion LIKE 'Listas Generales:%' ORDER BY id");
    ASSERT_EQ(audits.size(), 2u);
    const QString audit = QString::fromStdString(audits[1][0]);
    const QString prefix = "Listas Generales: TT  LT.10  14/12/2026  Triple > a: 0 Termi.> a: 0 -- ";
    ASSERT_TRUE(audit.startsWith(prefix)) << audit.toStdString();
    // Whatever follows the fixed prefix must be hh:mm:ss and must also appear as the print's issue
    // time, which ties the print to the audit row.
    const QString time = audit.mid(prefix.size());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch()) << time.toStdString();
    EXPECT_TRUE(lines.join("\n").contains("Hora de Emisión: " + time)) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.join("\n").contains("Serial: " + QString::fromStdString(serials[1][0])));
    EXPECT_FALSE(lines.join("\n").contains("SubTotal"));
    // Masks the time and the serial so that the golden lines do not change from one run to the
    // next.
    for (QString l : lines) {
        l.replace(time, "<hora>");
        l.replace("Serial: " + QString::fromStdString(serials[1][0]), "Serial: <serial>");
        golden.line(l);
    }
    EXPECT_TRUE(golden.matches());
    // Five rows: a band of four places, then one.
    EXPECT_TRUE(lines.contains("123 12.00 456 5.00 777 6.00 888 9.00")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("999 20.00"));
    EXPECT_TRUE(lines.contains("Total Monto Jugado: 52.00"));
}

TEST_F(RptListas, ExportFileNameAndColumns) {
    console(kHeadOffice);
    // Sets the session date used by the query and the file name; the name shows the day as
    // dd-mm-yyyy and LT.10 as LT_10.
    data->SAno = 2024, data->SMes = 3, data->SDia = 5;
    data->dias = QDate(2024, 1, 1);
    // Numbers with leading zeros, to check that the sheet keeps them as text.
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
         "(8001, 'A1', '2024-03-05', 'LT.10', '07', '', 3.00, 'N'), (8001, 'A1', '2024-03-05', 'LT.10', '042', '', 4.00, 'N')");
    QTemporaryDir dir;
    const QString file = dir.filePath("lista.xlsx");
    // The queued answer to the save dialog, so the export writes to the temporary directory.
    boxes.fileAnswers.push_back(file);
    // The open hook does nothing, so the exported file is not launched; the guard restores the
    // default hook when the test ends.
    gvb::xl::setOpenHook([](const QString&) {});
    const auto restore = qScopeGuard([] { gvb::xl::setOpenHook({}); });
    open([&](TfrmRPTListas& f) {
        set(f, "Todo", "0", "0");
        f.cmdProcesar->click();
        ASSERT_EQ(f.Tabla->RowCount(), 2);
        f.BitBtn1->click();
    });
    // Exactly one save dialog must have suggested the name built from the lottery, date and
    // option.
    const auto saves = std::count_if(boxes.events.begin(), boxes.events.end(), [](const gvb::ui::DialogEvent& e) {
        return e.kind == gvb::ui::DialogEvent::SaveFile && e.detail.contains("Lista LT_10 05-03-2024 Todo.xlsx");
    });
    EXPECT_EQ(saves, 1) << boxes.texts().join("\n").toStdString();
    ASSERT_TRUE(QFile::exists(file));
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    // Column A is empty; the header sits in row 1 from column B and the data starts in row 2.
    for (std::uint32_t row = 1; row <= 3; ++row) EXPECT_EQ(sheet.cell(row, 1), nullptr) << row;
    ASSERT_NE(sheet.cell(2, 2), nullptr);
    EXPECT_EQ(sheet.cell(1, 2)->text, "Numero");
    // "07" stays a text cell, so its leading zero survives.
    EXPECT_EQ(sheet.cell(2, 2)->kind, gvb::xlsx::CellKind::Text);
    EXPECT_EQ(sheet.cell(2, 2)->text, "07");
    EXPECT_EQ(sheet.cell(3, 2)->text, "042");
    ASSERT_NE(sheet.cell(3, 3), nullptr);
    // The amount 4.00 reads back as "4".
    EXPECT_EQ(sheet.cell(3, 3)->display(), "4");
}

// The registry can open the form, and elmiron writes its audit row while the form stays hidden.
TEST_F(RptListas, ListGeneralIsOpenableAndAuditsWithoutBeingShown) {
    auto& r = gvb::ui::FormRegistry::instance();
    EXPECT_TRUE(r.openable("TfrmRPTListas"));
    console(kHeadOffice);
    auto& list = gvb::ui::single<TfrmRPTListas>();
    EXPECT_EQ(list.Caption(), "Consulta de Jugadas General");
    list.elmiron("Activo la Agencia: A2");
    EXPECT_FALSE(list.isVisible());
    // The registry hands back the same global instance that single() returned.
    EXPECT_EQ(r.existing("TfrmRPTListas"), frmRPTListas);
    EXPECT_EQ(auditCount("Activo la Agencia: A2"), 1);
}

}  // namespace
