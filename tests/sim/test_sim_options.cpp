// A bad option or play-mix line stops the simulator with a message, before it connects.
#include "tests/sim/SimFixture.h"

#include <fstream>
#include <sstream>

namespace gvb::test {
namespace {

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
    };
    for (const auto& args : bad) {
        sim::Options o;
        EXPECT_NE(sim::parseOptions(args, o), "") << ::testing::PrintToString(args);
    }
    sim::Options o;
    ASSERT_EQ(sim::parseOptions({"vivo", "--cnf", "t.cnf", "--tasa", "2.5", "--conexiones", "4", "--semilla", "9",
                                 "--disponibilidad"},
                                o),
              "");
    EXPECT_EQ(o.mode, sim::Mode::Live);
    EXPECT_EQ(o.connections, 4);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.askAvailability);
}

TEST(SimOptions, BadMixLinesAreRefusedAndTheShippedFileIsTheDefault) {
    const std::vector<std::string> bad = {
        "numeros.quintuple = 4",     "numeros.triple = -1",  "numeros.triple",         "lineas.invalidas_pormil = 1001",
        "montos = 1.001:3",          "montos = 2:0",         "apertura = 7h",          "lineas.minimo = 6\nlineas.maximo = 2",
        "parejas.animal = 0\nparejas.par = 0\nparejas.boleto = 0", "clave_desconocida = 1",
    };
    for (const auto& text : bad) {
        sim::Mix m = sim::Mix::defaults();
        EXPECT_NE(sim::parseMix(text, m), "") << text;
    }
    // jugadas.conf beside the program spells out the defaults.
    std::ifstream in(sourceDir() + "/bench/sim/jugadas.conf");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    sim::Mix shipped;
    shipped.weights.clear();
    ASSERT_EQ(sim::parseMix(text.str(), shipped), "");
    const sim::Mix d = sim::Mix::defaults();
    EXPECT_EQ(shipped.weights, d.weights);
    EXPECT_EQ(shipped.amounts, d.amounts);
    EXPECT_EQ(shipped.versions, d.versions);
    EXPECT_EQ(shipped.invalidPerMille, d.invalidPerMille);
    EXPECT_EQ(shipped.ticketsPerAgency, d.ticketsPerAgency);
}

}  // namespace
}  // namespace gvb::test
