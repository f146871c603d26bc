// A bad option or play-mix line stops the simulator with a message, before it connects.
#include "tests/sim/SimFixture.h"

#include <fstream>
#include <sstream>

namespace gvb::test {
namespace {

// Each bad argument list must come back with a non-empty message; one good live run is then parsed
// to check that the fields are really filled.
TEST(SimOptions, BadOptionsAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"vender"},
        {"dia"},                                                   // no account
        {"dia", "--cnf", "x.cnf", "--fecha", "2026-13-01"},
        {"dia", "--cnf", "x.cnf", "--hasta", "25:00"},
        {"vivo", "--cnf", "x.cnf", "--tasa", "0"},
        {"vivo", "--cnf", "x.cnf", "--conexiones", "many"},
        {"red", "--cnf", "x.cnf", "--loterias", "5"},               // fewer than every kind needs
        {"red", "--cnf", "x.cnf", "--receptores", "2", "--profundidad", "3"},
        {"dia", "--cnf", "x.cnf", "--semilla"},
        {"dia", "--cnf", "x.cnf", "--cnf-terminal", "y.cnf"},
        {"dia", "--cnf", "x.cnf", "--desconocida", "1"},
        {"escala", "--cnf", "x.cnf", "--multiplicador", "0"},
        {"escala", "--cnf", "x.cnf", "--divisor", "1", "--multiplicador", "10"},   // one or the other
    };
    for (const auto& args : bad) {
        // A fresh Options per case, so nothing set by an earlier list can hide a refusal.
        sim::Options o;
        // parseOptions reports success with an empty string and a refusal with a non-empty
        // message, so only non-empty is checked here.
        EXPECT_NE(sim::parseOptions(args, o), "") << ::testing::PrintToString(args);
    }
    sim::Options o;
    // --disponibilidad takes no value and only sets a flag, while --semilla needs one: a bare
    // --semilla was refused above.
    ASSERT_EQ(sim::parseOptions({"vivo", "--cnf", "t.cnf", "--tasa", "2.5", "--conexiones", "4", "--semilla", "9",
                                 "--disponibilidad"},
                                o),
              "");
    EXPECT_EQ(o.mode, sim::Mode::Live);
    EXPECT_EQ(o.connections, 4);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.askAvailability);
}

// The escala bank: a divisor shrinks only the lines; a multiplier grows the network with them, so
// that each agency sells as much at every size.
TEST(SimOptions, TheScalePresetDividesTheLinesOrMultipliesTheWholeBank) {
    // The expected size for one escala argument list: counts for the network and line totals for
    // the history day, the draw and today.
    struct Case {
        std::vector<std::string> size;
        int subBanks, agencies;
        long long historyDay, draw, today;
    };
    // Worked example: divisor 7 gives 200000/7 = 28571.4, expected as 28571, and 1000000/7 as
    // 142857. Multiplier 10 scales agencies and lines alike, so lines per agency stay 100 for
    // history and 1000 for today, as in the default.
    const std::vector<Case> cases = {
        {{}, 60, 2000, 200000, 1000000, 2000000},
        {{"--divisor", "20"}, 60, 2000, 10000, 50000, 100000},
        {{"--divisor", "7"}, 60, 2000, 28571, 142857, 285714},
        {{"--multiplicador", "10"}, 600, 20000, 2000000, 10000000, 20000000},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"escala", "--cnf", "x.cnf"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        sim::Options o;
        ASSERT_EQ(sim::parseOptions(args, o), "") << ::testing::PrintToString(args);
        const sim::ScaleSize s = sim::scaleSize(o);
        EXPECT_EQ(s.subBanks, c.subBanks) << ::testing::PrintToString(c.size);
        EXPECT_EQ(s.agencies, c.agencies) << ::testing::PrintToString(c.size);
        // Depth and lottery count stay the same at every size, whatever the divisor or multiplier.
        EXPECT_EQ(s.depth, 4);
        EXPECT_EQ(s.lotteries, 40);
        EXPECT_EQ(s.historyDayLines, c.historyDay) << ::testing::PrintToString(c.size);
        EXPECT_EQ(s.drawLines, c.draw) << ::testing::PrintToString(c.size);
        EXPECT_EQ(s.todayLines, c.today) << ::testing::PrintToString(c.size);
        // The network the preset makes passes the network's own checks.
        sim::Options net;
        // The computed size goes back through the red mode's own parser, so a preset below red's
        // limits (such as too few lotteries) would fail here.
        ASSERT_EQ(sim::parseOptions({"red", "--cnf", "x.cnf", "--receptores", std::to_string(s.subBanks), "--profundidad",
                                     std::to_string(s.depth), "--agencias", std::to_string(s.agencies), "--loterias",
                                     std::to_string(s.lotteries)},
                                    net),
                  "");
    }
}

TEST(SimOptions, BadMixLinesAreRefusedAndTheShippedFileIsTheDefault) {
    const std::vector<std::string> bad = {
        "numeros.quintuple = 4",     "numeros.triple = -1",  "numeros.triple",         "lineas.invalidas_pormil = 1001",
        "montos = 1.001:3",          "montos = 2:0",         "apertura = 7h",          "lineas.minimo = 6\nlineas.maximo = 2",
        "parejas.animal = 0\nparejas.par = 0\nparejas.boleto = 0", "clave_desconocida = 1",
    };
    for (const auto& text : bad) {
        // Starting from the defaults leaves each bad text as the only fault in its case.
        sim::Mix m = sim::Mix::defaults();
        EXPECT_NE(sim::parseMix(text, m), "") << text;
    }
    // jugadas.conf beside the program spells out the defaults.
    std::ifstream in(sourceDir() + "/bench/sim/jugadas.conf");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    sim::Mix shipped;
    // With the weights emptied, the shipped file must name every weight itself; left in place, the
    // defaults could match even if the file omitted some.
    shipped.weights.clear();
    ASSERT_EQ(sim::parseMix(text.str(), shipped), "");
    const sim::Mix d = sim::Mix::defaults();
    // Each field is compared on its own, so a failure names which part of the file differs from
    // the defaults.
    EXPECT_EQ(shipped.weights, d.weights);
    EXPECT_EQ(shipped.amounts, d.amounts);
    EXPECT_EQ(shipped.versions, d.versions);
    EXPECT_EQ(shipped.invalidPerMille, d.invalidPerMille);
    EXPECT_EQ(shipped.ticketsPerAgency, d.ticketsPerAgency);
}

}  // namespace
}  // namespace gvb::test
