// The final summaries of the agencies and of the sub-banks: the prints by day and by code (golden
// files), the agency form's date and agency rules, a sub-bank console's own code, the refusals of an
// early date and an empty range, and the item count of a second run.
#include "accounts/Resumenfinal.h"
#include "accounts/Resumenfinal_rece.h"
#include "platform/Report.h"
#include "tests/accounts/DayRowsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

class Resumenfinal : public DayRowsDb {
protected:
    static void range(gvb::rep::ReportForm& f, const QDate& from, const QDate& to) {
        f.fecha->setDate(from);
        f.fecha2->setDate(to);
    }
    // The named columns of the rows a form's statement gives, in the order asked.
    Rows rowsOf(const QString& statement, const std::string& columns, const std::string& order) {
        return rows("SELECT " + columns + " FROM (" + statement.toStdString() + ") t ORDER BY " + order);
    }
};



TEST_F(Resumenfinal, AgencySummaryByDayForOneAgencyAndByAgencyForAll) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile byDay("accounts", "resumenfinal_dia_a1");
    GoldenFile byAgency("accounts", "resumenfinal_agencias");
    show<TfrmResumenfinal>([&](TfrmResumenfinal& f) {
        FormDriver drive;
        f.rb1->click();
        chooseReceiver(drive, "R1");
        f.xbr->click();
        chooseAgency(drive, "A1");
        f.xba->click();
        EXPECT_EQ(f.cLoteria->text().left(3), "A1 ");
        // The start date carries the end date; the end is then free.
        f.fecha->setDate(kSummaryFrom);
        EXPECT_EQ(f.fecha2->Date(), kSummaryFrom);
        EXPECT_TRUE(f.fecha2->isEnabled());
        f.fecha2->setDate(kSummaryTo);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        goldenPrint(byDay, printed);
        // One agency: its balance totals print "0"; "Utilidad" is what its account booked (util_dia), so
        // each day's row adds up to its balance; two days, two items.
        EXPECT_EQ(lineOf(printed, "Totales:"), "Totales: 0 1,400.00 140.00 360.00 170.50 200.00 70.00 0");
        EXPECT_EQ(lineOf(printed, "05/12/2026"), "05/12/2026 500.00 1,000.00 100.00 300.00 50.50 200.00 70.00 420.50");
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 2");

        // By agency: back to every agency and to one day; every sub-bank.
        f.rb2->click();
        EXPECT_EQ(f.cLoteria->text(), "Todas ");
        EXPECT_FALSE(f.fecha2->isEnabled());
        EXPECT_EQ(f.fecha2->Date(), kSummaryFrom);
        chooseReceiver(drive, "Todos");
        f.xbr->click();
        f.fecha->setDate(kSummaryTo);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 2u);
        goldenPrint(byAgency, printed);
        // Red below 0: the profit and the final balance, not the pending balance.
        const gvb::report::Page& page = printed.last().document.pages.at(0);
        for (const char* red : {"-30.00", "-47.50", "-5.00"}) {
            ASSERT_NE(page.find(red), nullptr) << red;
            EXPECT_EQ(page.find(red)->color, gvb::report::kRed) << red;
        }
        ASSERT_NE(page.find("-80.00"), nullptr);
        EXPECT_EQ(page.find("-80.00")->color, gvb::report::kBlack);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 5");
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(byDay.matches());
    EXPECT_TRUE(byAgency.matches());
}

TEST_F(Resumenfinal, AgencyFormControlsAndRefusals) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    const std::string agencies = scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-14'");
    ASSERT_NE(agencies, "0");
    show<TfrmResumenfinal>([&](TfrmResumenfinal& f) {
        // The head office's default: one line per agency of the business date.
        EXPECT_TRUE(f.rb2->isChecked());
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.cLoteria->text(), "Todas ");
        EXPECT_FALSE(f.xba->isEnabled());
        EXPECT_FALSE(f.fecha2->isEnabled());
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(rowsOf(f.statement(), "cod_agencia", "cod_agencia"),
                  rows("SELECT DISTINCT cod_agencia FROM historico_pendiente WHERE fecha = '2026-12-14' ORDER BY 1"));
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: " + QString::fromStdString(agencies));
        // A second run counts afresh.
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 2u);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: " + QString::fromStdString(agencies));

        // By day the agency may be chosen once a sub-bank is; another sub-bank resets it.
        FormDriver drive;
        f.rb1->click();
        EXPECT_FALSE(f.xba->isEnabled());
        chooseReceiver(drive, "R1");
        f.xbr->click();
        EXPECT_TRUE(f.xba->isEnabled());
        EXPECT_FALSE(f.fecha2->isEnabled());
        chooseAgency(drive, "A1");
        f.xba->click();
        EXPECT_TRUE(f.fecha2->isEnabled());
        // By day: A1's own days; another sub-bank's agencies (R2 owns A2) summed day by day.
        range(f, kSummaryFrom, kSummaryTo);
        EXPECT_EQ(rowsOf(f.statement(), "fecha, saldo", "fecha"),
                  (Rows{{"2026-12-04", "500.00"}, {"2026-12-05", "420.50"}}));
        chooseReceiver(drive, "R2");
        f.xbr->click();
        EXPECT_EQ(f.cLoteria->text(), "Todas ");
        EXPECT_EQ(f.xba->text(), "Todas ");
        EXPECT_EQ(rowsOf(f.statement(), "fecha, saldo", "fecha"),
                  (Rows{{"2026-12-04", "1250.00"}, {"2026-12-05", "550.00"}}));

        // A start before the user's earliest date, and a range without rows: messages, no preview.
        f.fecha->setDate(QDate(2026, 11, 30));
        f.cmdReporte->click();
        f.fecha->setDate(QDate(2026, 12, 2));
        f.cmdReporte->click();
    });
    EXPECT_EQ(boxes.texts(), (QStringList{"No puede Consultar Fechas menores a : 01/12/2026", "No existen Datos!!!"}));
    EXPECT_EQ(printed.jobs.size(), 2u);
}

TEST_F(Resumenfinal, SubBankSummaryInBothGroupings) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile byCode("accounts", "resumenfinal_rece_receptores");
    GoldenFile byDay("accounts", "resumenfinal_rece_dia_r1");
    show<TfrmResumenfinal_rece>([&](TfrmResumenfinal_rece& f) {
        EXPECT_TRUE(f.rb2->isChecked());
        EXPECT_FALSE(f.xbr->isEnabled());
        range(f, kSummaryFrom, kSummaryTo);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        goldenPrint(byCode, printed);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 3");

        FormDriver drive;
        f.rb1->click();
        EXPECT_TRUE(f.xbr->isEnabled());
        chooseReceiver(drive, "R1");
        f.xbr->click();
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 2u);
        goldenPrint(byDay, printed);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 2");
    });
    EXPECT_TRUE(byCode.matches());
    EXPECT_TRUE(byDay.matches());

    // A sub-bank console starts on its own code only.
    console(kSubBank);
    show<TfrmResumenfinal_rece>([&](TfrmResumenfinal_rece& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        range(f, kSummaryFrom, kSummaryTo);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 3u);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 1");
        EXPECT_TRUE(lineOf(printed, "R11 ").startsWith("R11 ")) << printedLines(printed).join("\n").toStdString();
    });
}

// A sub-bank set aside by a close keeps its row, its name marked and the mark whole even where the
// name column cuts the name; the other rows read as before.
TEST_F(Resumenfinal, ASubBankOutOfRangeStaysListedAndMarked) {
    exec("INSERT INTO acc_fuera_rango (cod, desde, detectado, error) VALUES ('R11', '2026-12-05', NOW(), 'x')");
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    show<TfrmResumenfinal_rece>([&](TfrmResumenfinal_rece& f) {
        range(f, kSummaryFrom, kSummaryTo);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_TRUE(lineOf(printed, "R1 ").startsWith("R1 NORTE 180.00"));
    EXPECT_TRUE(lineOf(printed, "R2 ").startsWith("R2 SUR -30.00"));
    EXPECT_TRUE(lineOf(printed, "R11 ").startsWith("R11 NORTE FUERA DE RANGO 0.00 50.00"))
        << printedLines(printed).join("\n").toStdString();
}

}  // namespace
