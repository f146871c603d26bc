// The reports fixture itself: it builds on a fresh database through the server's own routines, and the
// prizes it leaves keep the invariants of the settlement; loading any of its results again changes no
// money table.
#include "tests/support/HistoryInvariants.h"
#include "tests/support/ReportsFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

class ReportsFixture : public ReportDataDb {
protected:
    // Every money row of the prizes and the history, as texts.
    Rows money() {
        return rows("SELECT 'p', id_ren, tipo, factor, valor_pre, estado, IFNULL(fecha_pago, '') FROM premios_agencia "
                    "UNION ALL SELECT 'a', CONCAT(fecha, cod_agencia), cod_loteria, brutas, netas, premios, utilidad "
                    "FROM historico_ganancias UNION ALL SELECT 'r', CONCAT(fecha, cod_agencia), cod_loteria, brutas, "
                    "netas, premios, utilidad FROM historico_ganancias_rec ORDER BY 1, 2, 3");
    }
};

TEST_F(ReportsFixture, BuildsThreeClosedDaysWithEveryKindOfPrize) {
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(fecha ORDER BY fecha) FROM cierre_dia"), "2026-12-10,2026-12-11,2026-12-12,2026-12-13");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha < '2026-12-14'"), "0");
    // Every winning kind occurs, paid and unpaid rows both.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT tipo ORDER BY tipo) FROM premios_agencia"),
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT estado ORDER BY estado) FROM premios_agencia"), "C,N");
    // A1111 has no value row on LOTTO 1: its owner's row priced its prizes there.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT factor) FROM premios_agencia WHERE codigo_age = 'A1111' "
                     "AND cod_loteria = 'LOTTO 1' AND tipo = 9"),
              "55.0000");
    EXPECT_EQ(scalar("SELECT veces FROM historico_banca WHERE cod_loteria = 'LOTTO 1' AND fecha = '2026-12-11'"), "2");
}

TEST_F(ReportsFixture, PrizesKeepTheSettlementInvariants) {
    const std::string lines =
        "(SELECT id_ren, cod_agencia, nro_ticket, fecha, cod_loteria, numero, monto, anulado, valida, tipo "
        "FROM ren_tickets UNION ALL SELECT id_ren, cod_agencia, nro_ticket, fecha, cod_loteria, numero, monto, anulado, "
        "valida, tipo FROM historico_ren_tickets) l";
    // I1: a row only for a valid, counted line of a counted ticket, of the line's kind, factor > 0, the
    // prize its amount times its factor.
    EXPECT_EQ(rows("SELECT p.id_ren FROM premios_agencia p LEFT JOIN " + lines + " ON l.id_ren = p.id_ren "
                   "LEFT JOIN tickets t ON t.cod_agencia = l.cod_agencia AND t.nro_ticket = l.nro_ticket "
                   "WHERE l.id_ren IS NULL OR l.valida <> 1 OR l.anulado <> 'N' OR IFNULL(t.anulado, '') <> 'N' "
                   "OR p.factor <= 0 OR p.valor_pre <> ROUND(l.monto * p.factor, 2) OR p.monto <> l.monto "
                   "OR p.fecha <> l.fecha OR p.cod_loteria <> l.cod_loteria OR p.codigo_age <> l.cod_agencia "
                   "OR NOT (p.tipo = l.tipo OR (l.tipo = 1 AND p.tipo = 5) OR (l.tipo = 11 AND p.tipo = 12))"),
              Rows{});
    // I5: no annulled ticket or line has a prize, and the annulled copies of winning lines existed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE nro_ticket % 100 = 4"), "0");
    EXPECT_GT(std::stoi(scalar("SELECT COUNT(*) FROM historico_ren_tickets WHERE nro_ticket % 100 = 4")), 0);
    // I18: two decimals.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE valor_pre <> ROUND(valor_pre, 2)"), "0");

    // I3, I4: every result loaded again, twice: no money row changes, paid rows included.
    const Rows before = money();
    signInAs("0001", "red");
    for (int k = 0; k < 2; ++k) {
        for (const auto& r : rows("SELECT fecha, cod_loteria, numero, signo FROM historico_banca ORDER BY fecha, cod_loteria")) {
            std::string numero = r[2];
            // The stored forms back into the console's: a pair as "F" + "a+b", numbers and animals as stored.
            if (scalar("SELECT sig_lot(" + q(r[1]) + ")") == "F") {
                numero = "F" + numero.substr(0, 2) + "+" + numero.substr(2, 2);
            }
            ASSERT_EQ(consoleScalar("SELECT b_premiun(" + q(r[0]) + ", " + q(r[1]) + ", " + q(numero) + ", " + q(r[3]) +
                                    ", 'red', '0001', 'TOK-0001')"),
                      "X")
                << r[1] << " " << r[0];
        }
    }
    EXPECT_EQ(money(), before);
}

TEST_F(ReportsFixture, TheHistoryOfItsDaysKeepsTheInvariants) {
    ASSERT_GT(std::stoi(scalar("SELECT COUNT(*) FROM historico_ganancias_rec WHERE fecha BETWEEN '2026-12-10' AND "
                               "'2026-12-12'")), 0);
    EXPECT_EQ(history::agencyBreaches(db()), Rows{});         // I6
    EXPECT_EQ(history::rollUpBreaches(db()), Rows{});         // I7
    EXPECT_EQ(history::headTotalBreaches(db()), Rows{});      // I8
    EXPECT_EQ(history::marginBreaches(db()), Rows{});         // I9
    EXPECT_EQ(history::conservationBreaches(db()), Rows{});   // I20
    // The late correction reached the history: a rebuild of its day changes nothing.
    const std::string day = "SELECT * FROM historico_ganancias WHERE fecha = '2026-12-11' UNION ALL SELECT fecha, "
                            "cod_agencia, cod_padre, cod_loteria, brutas, brutas_ter, netas, premios, utilidad, pct_tri, "
                            "pct_ter, pct_gan, premios_ter, b2, b3, b4, p2, p3, p4 FROM historico_ganancias_rec "
                            "WHERE fecha = '2026-12-11' ORDER BY 1, 2, 4";
    const Rows before = rows(day);
    exec("CALL b_reconstruir('2026-12-11')");
    EXPECT_EQ(rows(day), before);
}

}  // namespace
