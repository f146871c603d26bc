// The report kit's rules as tables of cases, without a database or a screen: the search boxes, the
// print selection, the ticket-line table, the conditions handed between forms, the sales and
// play-analysis figures, the whole-number rounding and the display of a played number.
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/Figures.h"
#include "reports/GridTools.h"
#include "reports/NumberLabel.h"
#include "reports/ReportSql.h"

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

using namespace gvb;
using namespace gvb::rep;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

// A grid with the code and name columns of a report and its check column.
class CasesGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColumns({{"codigo", "Codigo", ui::ColumnKind::Text, 60},
                         {"nombre", "Banca", ui::ColumnKind::Text, 120},
                         {"dia", "Fecha", ui::ColumnKind::Date, 80},
                         {"che", "", ui::ColumnKind::CheckBox, 20}});
        add("R1", "xAByz", QDate(2026, 12, 1));
        add("R2", "NORTE", QDate(2026, 12, 2));
        add("AB9", "sur", QDate(2026, 12, 3));
    }
    void add(const char* code, const char* name, QDate day) {
        const int r = grid.AddRow();
        grid.Cells("codigo", r) = code;
        grid.Cells("nombre", r) = name;
        grid.Cells("dia", r) = day;
    }
    QStringList shown() {
        QStringList out;
        for (int r = 0; r < grid.RowCount(); ++r)
            if (!grid.isRowHidden(r)) out << grid.text("codigo", r);
        return out;
    }
    ui::Grid grid;
    TfrmData d;   // quoting only: no connection
};

TEST_F(CasesGrid, SearchBoxes) {
    struct Case {
        QStringList columns;
        QString text;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {{"nombre"}, "", {"R1", "R2", "AB9"}},
        {{"nombre"}, "ab", {"R1"}},              // "ab" in "xAByz"
        {{"nombre"}, "AB", {"R1"}},
        {{"nombre"}, "zz", {}},
        {{"codigo"}, "r", {"R1", "R2"}},
    };
    for (const Case& c : cases) {
        searchRows(grid, c.columns, c.text);
        EXPECT_EQ(shown(), c.shown) << c.text.toStdString();
    }
    // Two boxes: each decides every row by itself, so the box changed last decides.
    searchRows(grid, {"nombre"}, "ab");
    searchRows(grid, {"codigo"}, "ab");
    EXPECT_EQ(shown(), QStringList{"AB9"});
    searchRows(grid, {"nombre"}, "or");
    EXPECT_EQ(shown(), QStringList{"R2"});
    searchRows(grid, {"nombre"}, "");
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "AB9"}));
}

TEST_F(CasesGrid, PrintSelection) {
    EXPECT_EQ(inSelection(d, "cod_agencia", tickedTexts(grid, "che", "codigo")), "");   // nothing ticked
    tickAll(grid, "che", true);
    grid.Cells("che", 1) = false;
    EXPECT_EQ(inSelection(d, "cod_agencia", tickedTexts(grid, "che", "codigo")), " and cod_agencia in ('R1','AB9')");
    EXPECT_EQ(inSelection(d, "fecha", tickedDates(grid, "che", "dia")), " and fecha in ('20261201','20261203')");
    // A code holding a quote stays one value.
    EXPECT_EQ(inSelection(d, "cod_agencia", QStringList{"O'R", "B"}), " and cod_agencia in ('O\\'R','B')");
    tickAll(grid, "che", false);
    EXPECT_TRUE(tickedTexts(grid, "che", "codigo").isEmpty());
}

TEST(ReportCases, TicketLinesOfADay) {
    const QDate today(2026, 12, 14);
    EXPECT_EQ(ticketLinesTable(today, today), "ren_tickets");
    EXPECT_EQ(ticketLinesTable(today.addDays(-1), today), "historico_ren_tickets");
    EXPECT_EQ(ticketLinesTable(today.addDays(1), today), "historico_ren_tickets");
}

TEST(ReportCases, ConditionsHandedBetweenForms) {
    TfrmData d;
    EXPECT_EQ(salesKindCondition(SalesKind::All), "");
    EXPECT_EQ(salesKindCondition(SalesKind::Lotteries), " and lote_config(cod_loteria,3)=1");
    EXPECT_EQ(salesKindCondition(SalesKind::Figures), " and lote_config(cod_loteria,3)=0");
    EXPECT_EQ(lotteryClassSelector(LotteryClass::All), "TT");
    EXPECT_EQ(lotteryClassSelector(LotteryClass::Lotteries), "TN");
    EXPECT_EQ(lotteryClassSelector(LotteryClass::Figures), "TS");
    EXPECT_EQ(lotteryClassCondition(d, LotteryClass::All), "");
    EXPECT_EQ(lotteryClassCondition(d, LotteryClass::Lotteries), " and sig_lot(cod_loteria)='N'");
    EXPECT_EQ(lotteryClassCondition(d, LotteryClass::Figures), " and sig_lot(cod_loteria)='S'");
    EXPECT_EQ(lotteryCondition(d, ""), "");
    EXPECT_EQ(lotteryCondition(d, "TRIPLE A"), " and cod_loteria='TRIPLE A'");
    EXPECT_EQ(agencyCondition(d, ""), "");
    EXPECT_EQ(agencyCondition(d, "A1"), " and cod_agencia='A1'");
    // Whatever an opener puts in a code, it reaches the statement as one quoted value.
    EXPECT_EQ(agencyCondition(d, "x' or '1'='1"), " and cod_agencia='x\\' or \\'1\\'=\\'1'");

    MonthsInput m;
    EXPECT_EQ(m.scopePart(d), "");
    m.lotteryClass = LotteryClass::Figures;
    EXPECT_EQ(m.scopePart(d), " and sig_lot(cod_loteria)='S'");
    m.subBank = "R11";
    EXPECT_EQ(m.scopePart(d), " and cod_agencia='R11'");
    m.lottery = "TERMINAL";
    m.onlyCode = "A1";
    EXPECT_EQ(m.lotteryPart(d), " and cod_loteria='TERMINAL'");
    EXPECT_EQ(m.onlyCodePart(d), " and cod_agencia='A1'");
    EXPECT_EQ(shortDate(QDate(2026, 3, 5)), "05/03/2026");
}

TEST(ReportCases, SalesFiguresRoundTheirOwnWay) {
    // netas - premios = 10.004 and gan = 0.006: Utilidad 10.00, G.Recepto 9.99 (from the rounded Utilidad).
    const auto a = SalesFigures::of(dec("120.009"), dec("110.004"), dec("100.000"), dec("0.006"));
    EXPECT_EQ(a.comision, dec("10.01"));
    EXPECT_EQ(a.utilidad, dec("10.00"));
    EXPECT_EQ(a.gReceptor, dec("9.99"));
    EXPECT_EQ(a.gBanca, dec("0.006"));
    const auto b = SalesFigures::of(dec("50"), dec("45.555"), dec("60"), dec("-3.333"));
    EXPECT_EQ(b.comision, dec("4.45"));
    EXPECT_EQ(b.utilidad, dec("-14.45"));
    EXPECT_EQ(b.gReceptor, dec("-11.12"));   // -14.45 + 3.333 = -11.117

    SalesTotals t;
    t.add(a);
    t.add(b);
    EXPECT_EQ(t.brutas(), dec("170.009"));    // raw
    EXPECT_EQ(t.comision(), dec("14.46"));    // rounded ones
    EXPECT_EQ(t.premios(), dec("160"));
    EXPECT_EQ(t.utilidad(), dec("-4.45"));
    EXPECT_EQ(t.gBanca(), dec("-3.327"));
    EXPECT_EQ(t.gReceptor(), dec("-1.123"));  // Utilidad total minus G.Banca total, not the rows' sum (-1.13)
}

TEST(ReportCases, PlayAnalysisFigures) {
    struct Case {
        const char* name;
        const char *bru, *brut, *pre, *preTer, *util;
        const char *t, *pt;
        double shareT, shareTer, prizeT, prizeTer, profit;
    };
    const std::vector<Case> cases{
        {"ordinary", "200", "50", "90", "20", "30", "150", "70", 75, 25, 46.67, 40, 15},
        {"no sales at all", "0", "0", "0", "0", "-5", "0", "0", 0, 0, 0, 0, 0},
        {"no triples", "40", "40", "10", "10", "8", "0", "0", 0, 100, 0, 25, 20},
        {"no terminal sales", "40", "0", "12", "0", "10", "40", "12", 100, 0, 30, 0, 25},
        {"unrounded profit share", "30", "10", "0", "0", "10", "20", "0", 66.67, 33.33, 0, 0, 100.0 / 3},
    };
    PlayAnalysisTotals totals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = PlayAnalysisFigures::of(dec(c.bru), dec(c.brut), dec(c.pre), dec(c.preTer), dec(c.util));
        EXPECT_EQ(f.triples, dec(c.t));
        EXPECT_EQ(f.prizesTriples, dec(c.pt));
        EXPECT_DOUBLE_EQ(f.shareTriples, c.shareT);
        EXPECT_DOUBLE_EQ(f.shareTerminals, c.shareTer);
        EXPECT_DOUBLE_EQ(f.prizeShareTriples, c.prizeT);
        EXPECT_DOUBLE_EQ(f.prizeShareTerminals, c.prizeTer);
        EXPECT_DOUBLE_EQ(f.profitShare, c.profit);
        totals.add(f);
    }
    EXPECT_EQ(totals.triples, dec("210"));
    EXPECT_EQ(totals.terminals, dec("100"));
    EXPECT_EQ(totals.prizesTriples, dec("82"));
    EXPECT_EQ(totals.prizesTerminals, dec("30"));
    EXPECT_EQ(totals.profit, dec("53"));
}

TEST(ReportCases, WholeNumbersHalvesToEven) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"2.5", "2"}, {"3.5", "4"}, {"12.5", "12"}, {"-3.5", "-4"}, {"-2.5", "-2"},
        {"0.5", "0"}, {"2.51", "3"}, {"-2.49", "-2"}, {"7", "7"}, {"1234567.5", "1234568"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(roundHalfEven(dec(in)), dec(out)) << in;
        EXPECT_DOUBLE_EQ(roundHalfEven(dec(in).toDouble()), dec(out).toDouble()) << in;
    }
}

// Shares of a whole, computed exactly: a share a hair below a half is not taken for one.
TEST(ReportCases, SharesAsWholeNumbersHalvesToEven) {
    struct Case {
        const char *part, *whole, *share;
    };
    for (const Case& c : {Case{"25", "200", "12"}, Case{"27", "200", "14"}, Case{"-10", "200", "-5"},
                          Case{"1", "-8", "-12"}, Case{"3", "-8", "-38"}, Case{"0", "7", "0"}, Case{"5", "0", "0"},
                          Case{"13.499999", "100", "13"}, Case{"134999.99", "1000000", "13"},
                          Case{"1", "3", "33"}, Case{"2", "3", "67"}, Case{"999999999999.99", "0.01", "9999999999999900"}})
        EXPECT_EQ(percentHalfEven(dec(c.part), dec(c.whole)), dec(c.share)) << c.part << " / " << c.whole;
}

// The animal tables as the sign-in loads them, for three animal lotteries: sign "1" plain, "D" with
// the zero played as Z0 (number 100), "F" of two animals.
class PlayedNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        d.ArregloLoterias = {{"LOTTO 1", "1", "000"}, {"GUACHARO", "D", "000000001"}, {"PAREJAS", "F", "000"}};
        d.animal[1][5] = "LEON";
        d.animal[1][0] = "BALLENA";
        d.animal[1][90] = "DELFIN";
        d.animal[13][100] = "CERO";
        d.animal[14][100] = "CERO E";
        d.animal[13][7] = "PERICO";
        d.animal[15][12] = "CABALLO*AZUL";
        d.animal[15][34] = "GATO*ROJO";
    }
    TfrmData d;
    gvb::ui::DialogRecorder boxes;
};

TEST_F(PlayedNumbers, SevenDisplayCases) {
    struct Case {
        const char *sorte, *numero, *signo;
        PlayedNumber shown;
    };
    const std::vector<Case> cases{
        {"N", "123", "ARI", {"123", "ARI"}},        // straight number
        {"S", "45", "", {"45", ""}},
        {"N", "B123", "", {"Bolet.", "B123"}},      // a "B" line of an "N" lottery
        {"D", "Z0", "", {"0", "CERO"}},             // zero-flag lottery
        {"D", "7", "", {"7", "PERICO"}},
        {"1", "T1213", "", {"Pleta", "*12*13*"}},   // pleta
        {"1", "C1290", "", {"Pleta", "*12*0*"}},
        {"F", "1234", "", {"1234", "CABA/ROJO"}},   // two animals
        {"F", "12", "", {"12", "CABALLO"}},         // one animal of the two-animal draw
        {"1", "5", "", {"5", "LEON"}},              // animal
        {"1", "90", "", {"0", "DELFIN"}},
        {"1", "B5", "", {"", ""}},                  // a "B" line of an animal lottery
        {"D", "B5", "", {"", ""}},
        {"D", "T1213", "", {"Pleta", "*12*13*"}},
        {"1", "Z0", "", {"0", ""}},                 // "Z0" of a lottery the catalogue does not mark
        {"E", "Z0", "", {"0", "CERO E"}},
    };
    for (const Case& c : cases) {
        const PlayedNumber got = showPlayed(d, c.sorte, c.numero, c.signo);
        EXPECT_EQ(got.numero, c.shown.numero) << c.sorte << " " << c.numero;
        EXPECT_EQ(got.signo, c.shown.signo) << c.sorte << " " << c.numero;
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

}  // namespace
