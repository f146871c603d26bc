// The lookups of the agencies' sales report: a sub-bank's own commission over a period (ventanrec)
// and an agency's first group (CualGrupo).
#include "tests/support/ReportsFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

class VentasAgencias : public ReportDataDb {};

TEST_F(VentasAgencias, VentanrecIsTheSubBanksOwnCommissionOverThePeriod) {
    // The sub-bank's own rows only: what its gross sales lost to reach its net sales.
    const std::string own =
        scalar("SELECT SUM(brutas - netas) FROM historico_ganancias_rec WHERE cod_agencia = 'R2' AND fecha BETWEEN "
               "'2026-12-10' AND '2026-12-12'");
    EXPECT_NE(own, "0.00");
    // R1's rows cover its whole sub-tree, not its direct agency's rows only.
    EXPECT_NE(scalar("SELECT ventanrec('R1','2026-12-10','2026-12-12')"),
              scalar("SELECT SUM(brutas - netas) FROM historico_ganancias WHERE cod_banca = 'R1' AND fecha "
                     "BETWEEN '2026-12-10' AND '2026-12-12'"));
    struct Case {
        const char* code;
        const char* from;
        const char* to;
        std::string expected;
    };
    for (const Case& c : {Case{"R2", "2026-12-10", "2026-12-12", own},
                          Case{"r2 ", "2026-12-10", "2026-12-12", own},   // codes compare as the console sends them
                          Case{"R2", "2026-12-11", "2026-12-11",
                               scalar("SELECT SUM(brutas - netas) FROM historico_ganancias_rec WHERE cod_agencia = 'R2' "
                                      "AND fecha = '2026-12-11'")},
                          Case{"R2", "2026-11-01", "2026-11-30", "0.00"},   // no row in the period
                          Case{"R3", "2026-12-10", "2026-12-12", "0.00"},   // a sub-bank without sales
                          Case{"NADIE", "2026-12-10", "2026-12-12", "0.00"}})
        EXPECT_EQ(scalar(std::string("SELECT ventanrec('") + c.code + "','" + c.from + "','" + c.to + "')"), c.expected)
            << c.code << " " << c.from;
}

TEST_F(VentasAgencias, CualGrupoAnswersTheFirstGroupOnly) {
    exec("UPDATE agencias_banca SET grupo = '07/' WHERE codigo_age = 'A111'");
    exec("UPDATE agencias_banca SET grupo = '/' WHERE codigo_age = 'A3'");
    struct Case {
        const char* agency;
        const char* expected;
    };
    for (const Case& c : {Case{"A1", "01"},      // "/01/07/": in 07 as well, answered 01
                          Case{"A2", "01"}, Case{"A11", "11"},
                          Case{"A111", "07"},    // a text without its leading "/"
                          Case{"A1111", ""},     // no group
                          Case{"A3", ""},        // only the separator
                          Case{"NADIE", ""}})
        EXPECT_EQ(scalar(std::string("SELECT CualGrupo('") + c.agency + "')"), c.expected) << c.agency;
    // Compared with a group the way the report does it.
    EXPECT_EQ(scalar("SELECT CualGrupo('A1') = '01 '"), "1");
}

}  // namespace
