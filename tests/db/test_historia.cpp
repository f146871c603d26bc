// The sales history of a day (historico_ganancias, historico_ganancias_rec): the figures of an agency and
// of its sub-banks under each premia mode, the invariants that tie the two tables to the lines and
// prizes, the day close (what it moves, keeps and refuses), the rebuild of closed days, and the
// terminal-prize functions of the play analyses.
#include "tests/support/PrizesFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

class Historia : public PrizesDb {
protected:
    bool tryExec(const std::string& sql) { return db().admin().execute(sql); }
    std::string lastError() { return db().admin().lastError().message; }

    // A ticket of agency `age` on day `d` with the given lines (lottery, number, amount); returns the
    // id of its first line.
    std::string sell(const std::string& age, int ticket, const std::string& d,
                     const std::vector<std::tuple<std::string, std::string, std::string>>& lines,
                     const std::string& table = "ren_tickets") {
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora) VALUES (" + q(age) + ", " +
             std::to_string(ticket) + ", " + q(d) + ", '09:00:00')");
        std::string first;
        for (const auto& [lot, num, amount] : lines) {
            exec("INSERT INTO " + table + " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES (" +
                 std::to_string(ticket) + ", " + q(age) + ", " + q(d) + ", " + q(lot) + ", " + q(num) + ", '', " +
                 amount + ")");
            if (first.empty()) first = scalar("SELECT MAX(id_ren) FROM " + table);
        }
        return first;
    }
    // A prize row for the line with this id (the settlement's shape).
    void prize(const std::string& idRen, const std::string& valor, const std::string& factor, int tipo) {
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, "
             "monto, valor_pre, factor, tipo) SELECT r.id_ren, r.fecha, r.cod_agencia, a.codigo_ban, r.nro_ticket, "
             "r.cod_loteria, r.numero, r.monto, " + valor + ", " + factor + ", " + std::to_string(tipo) +
             " FROM (SELECT * FROM ren_tickets UNION ALL SELECT * FROM historico_ren_tickets) r "
             "JOIN agencias_banca a ON a.codigo_age = r.cod_agencia WHERE r.id_ren = " + idRen);
    }
    void rates(const std::string& table, const std::string& code, const std::string& lot, const std::string& por,
               const std::string& ter, const std::string& gan, const std::string& tri = "0") {
        exec("REPLACE INTO " + table + " (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
             "valor_tri) VALUES (" + q(code) + ", " + q(lot) + ", 'A', " + por + ", " + ter + ", " + gan + ", " + tri +
             ")");
    }
    Rows history() {
        return rows("SELECT fecha, cod_agencia, cod_banca, cod_loteria, brutas, brutas_ter, netas, premios, utilidad, "
                    "pct_tri, pct_ter, pct_gan, premios_ter, b2, b3, b4, p2, p3, p4 FROM historico_ganancias "
                    "ORDER BY fecha, cod_agencia, cod_loteria");
    }
    Rows historyRec() {
        return rows("SELECT fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, brutas_ter, netas, premios, "
                    "utilidad, pct_tri, pct_ter, pct_gan, premios_ter, b2, b3, b4, p2, p3, p4, modo "
                    "FROM historico_ganancias_rec ORDER BY fecha, cod_agencia, cod_loteria");
    }
};

// One agency AX under a first-level sub-bank RX; B 1000 of which Bt 200; agency rates 10 % / 12 %,
// no agency share; one winning triple of 1.00 at factor 600 (RX's factor 550); RX's rates 13 % / 15 %
// and share 40 %.
struct ModeCase {
    const char* mode;
    const char* netas;      // B - C_R
    const char* premios;    // P_R
    const char* utilidad;   // U_R - G_R
    const char* share;      // G_R = U_R - utilidad
    const char* margin;     // 296 - utilidad: what RX keeps
};
const ModeCase kModes[] = {
    {"0", "896.00", "600.00", "296.00", "0.00", "0.00"},
    {"1", "866.00", "600.00", "159.60", "106.40", "136.40"},
    {"2", "866.00", "550.00", "189.60", "126.40", "106.40"},
    {"3", "896.00", "600.00", "177.60", "118.40", "118.40"},
};

TEST_F(Historia, WorkedExampleOfEveryPremiaMode) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, porcentaje_2_ban) VALUES ('RX', 'EJEMPLO', "
         "'0001', '0')");
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('AX', 'RX', 'AGENCIA EJEMPLO')");
    rates("porcentaje_agencia", "AX", "TERMINAL", "10", "12", "0", "600");
    rates("porcentaje_receptor", "RX", "TERMINAL", "13", "15", "40", "550");
    const std::string winner =
        sell("AX", 1, kYesterday, {{"TERMINAL", "123", "1.00"}, {"TERMINAL", "456", "799.00"}, {"TERMINAL", "12", "200.00"}});
    prize(winner, "600.00", "600", 1);
    ASSERT_TRUE(tryExec(std::string("CALL b_cierre_dia('") + kYesterday + "')")) << lastError();

    EXPECT_EQ(rows("SELECT cod_banca, brutas, brutas_ter, netas, premios, utilidad, premios_ter, b2, b3, p3 "
                   "FROM historico_ganancias WHERE cod_agencia = 'AX'"),
              (Rows{{"RX", "1000.00", "200.00", "896.00", "600.00", "296.00", "0.00", "200.00", "800.00", "600.00"}}));
    for (const auto& c : kModes) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        // A re-settlement with current values takes the sub-bank's mode of now.
        exec(std::string("UPDATE datos_banca SET porcentaje_2_ban = '") + c.mode + "' WHERE codigo_ban = 'RX'");
        ASSERT_TRUE(tryExec(std::string("CALL b_historia_dia('") + kYesterday + "', NULL, '[\"AX\"]', 1)"))
            << lastError();
        EXPECT_EQ(rows("SELECT cod_padre, niv_ban, brutas, brutas_ter, netas, premios, utilidad, "
                       "netas - premios - utilidad, (SELECT SUM(utilidad) FROM historico_ganancias h "
                       "WHERE h.fecha = r.fecha AND h.cod_banca = 'RX') - utilidad, modo "
                       "FROM historico_ganancias_rec r WHERE cod_agencia = 'RX'"),
                  (Rows{{"", "1", "1000.00", "200.00", c.netas, c.premios, c.utilidad, c.share, c.margin, c.mode}}));
    }
}

}  // namespace
