// The day mode and the network generator: the same seed gives the same rows, a day holds every play
// each kind of lottery takes with the configured share of invalid lines, and the terminals' account
// writes only what terminals write.
#include "tests/sim/SimFixture.h"

#include <map>
#include <set>

namespace gvb::test {
namespace {

class SimDay : public SimDb {};

// Two past days into the history and today's morning into ren_tickets, as the demo writes them.
std::string writeDays(const db::ConnectParams& p, sim::Options o, const sim::Mix& m, sim::Summary& sum) {
    o.history = true;
    o.days = 2;
    o.date = "2026-12-13";
    std::string e = sim::runDays(p, o, m, sum);
    if (!e.empty()) return e;
    o.history = false;
    o.days = 1;
    o.date = "2026-12-14";
    o.until = "12:00:00";
    return sim::runDays(p, o, m, sum);
}

TEST_F(SimDay, TheSameSeedGivesTheSameRowsOnAFreshDatabase) {
    fixClock("2026-12-14", "12:00:00");
    std::string first;
    for (int run = 0; run < 2; ++run) {
        if (run) {
            db().reset();
            fixClock("2026-12-14", "12:00:00");
        }
        makeNetwork(12, 14, 21);
        sim::Summary sum;
        ASSERT_EQ(writeDays(db().adminParams(), options, mix, sum), "");
        EXPECT_GT(sum.tickets, 100);
        EXPECT_EQ(sum.counters.errors, 0);
        const std::string now = checksum();
        if (run == 0) first = now;
        else EXPECT_EQ(now, first);
    }
    // Another seed sells otherwise.
    db().reset();
    fixClock("2026-12-14", "12:00:00");
    makeNetwork(12, 14, 22);
    options.seed = 22;
    sim::Summary sum;
    ASSERT_EQ(writeDays(db().adminParams(), options, mix, sum), "");
    EXPECT_NE(checksum(), first);
    // Today's lines stop at the hour asked; ticket numbers run on across the days.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE fecha = '2026-12-14' AND hora >= '12:00:00'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets a JOIN tickets b ON b.cod_agencia = a.cod_agencia "
                     "AND b.fecha > a.fecha AND b.nro_ticket <= a.nro_ticket"),
              "0");
}

TEST_F(SimDay, ADayHoldsEveryPlayOfEachKindAndTheShareOfInvalidLines) {
    makeNetwork(10, 12, 3);
    ASSERT_EQ(sim::parseMix("numeros.triple = 10\nnumeros.terminal = 10\nanimal.uno = 10\nmega.mega = 10\n"
                            "lineas.invalidas_pormil = 100\ntickets.por_agencia = 150\nlineas.maximo = 4\n",
                            mix),
              "");
    options.date = "2026-12-14";   // a Monday: every lottery of the catalogue plays
    options.history = true;
    sim::Summary sum;
    ASSERT_EQ(sim::runDays(db().adminParams(), options, mix, sum), "");
    ASSERT_EQ(sum.counters.errors, 0);

    // Per kind of lottery (a Mega lottery apart), the tipos the server classified the lines as.
    std::map<std::string, std::set<int>> seen;
    for (const auto& r : rows("SELECT CONCAT(l.signo_lot, IF(l.codigo_lot LIKE 'Meg%', '-MEGA', '')), r.tipo "
                              "FROM historico_ren_tickets r JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria "
                              "WHERE r.tipo IS NOT NULL GROUP BY 1, 2"))
        seen[r[0]].insert(std::stoi(r[1]));
    const std::map<std::string, std::set<int>> expected = {
        {"NO", {1, 2, 3, 4, 6, 90}},         {"SI", {1, 2, 3, 4, 6, 90}},     {"PE", {1, 2, 3, 4, 6, 7, 8, 90}},
        {"1A", {9, 13, 14, 90}},             {"1A-MEGA", {9, 13, 14, 15, 90}}, {"DA", {9, 13, 14, 90}},
        {"EA", {9, 13, 14, 90}},             {"FA", {10, 11, 90}},
    };
    EXPECT_EQ(seen, expected);
    // Each kind's table, as the simulator knows it, is what the server allows.
    const sim::Lottery mega = sim::describeLottery("Mega Lotto", "1A", "001");
    EXPECT_EQ(sim::tiposOf(mega), (std::vector<int>{9, 13, 14, 15, 90}));

    // The summary's lines per tipo are the server's classification, invalid lines included.
    std::map<int, long long> stored;
    for (const auto& r : rows("SELECT IFNULL(tipo, 0), COUNT(*) FROM historico_ren_tickets GROUP BY 1"))
        stored[std::stoi(r[0])] = std::stoll(r[1]);
    EXPECT_EQ(stored, sum.linesByTipo);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets WHERE valida = 0"),
              std::to_string(sum.linesByTipo[0]));
    const double share = static_cast<double>(sum.linesByTipo[0]) / static_cast<double>(sum.lines);
    EXPECT_GT(share, 0.07);
    EXPECT_LT(share, 0.13);
    // The zero animal as the lottery's flag says: "Z0" on the flagged "DA", "90" elsewhere (on "DA" it
    // is animal 90).
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets r JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria "
                     "WHERE r.numero = 'Z0' AND l.signo_lot <> 'DA'"),
              "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM historico_ren_tickets WHERE numero = 'Z0'"), "0");
    // Nothing is sold on a lottery the agency's value row closes, nor after a lottery's closing hour.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets r JOIN porcentaje_agencia p "
                     "ON p.codigo_age = r.cod_agencia AND p.codigo_lot = r.cod_loteria WHERE p.estado_lot = 'D'"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets r JOIN tickets t USING (cod_agencia, nro_ticket) "
                     "JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria WHERE t.hora >= l.hora_lot1"),
              "0");
    // Tickets carry their amount, device and kind, and the annulled ones their lines.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets t WHERE monto_total <> (SELECT SUM(monto) FROM historico_ren_tickets r "
                     "WHERE r.cod_agencia = t.cod_agencia AND r.nro_ticket = t.nro_ticket)"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT tipo_equipo) FROM tickets"), "4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets t JOIN historico_ren_tickets r USING (cod_agencia, nro_ticket) "
                     "WHERE r.anulado <> IF(t.anulado = 'S', 'S', 'N')"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE anulado = 'S'"), std::to_string(sum.annulled));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE anulado = 'X'"), std::to_string(sum.inProcess));
}

TEST_F(SimDay, TheNetworkGeneratorMakesTheTreeAndRefusesADatabaseInUse) {
    options.subBanks = 9;
    options.depth = 4;
    makeNetwork(30, 15, 5);
    EXPECT_EQ(scalar("SELECT MAX(dist) FROM arbol_rec"), "3");   // four levels below the head bank
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT porcentaje_2_ban) FROM datos_banca WHERE codigo_ban <> '0001'"), "4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_pad_fis"), "30");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_ban = '0001'"), "0");   // none under the head bank
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia"), "450");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE producto = 'RAPIDO'"), "2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT signo_lot ORDER BY signo_lot) FROM loterias_banca2"),
              "1A,2A,DA,EA,FA,NO,PE,SI");
    // A second network over the first is refused, and nothing is added.
    sim::Counters c;
    sim::Link admin(db().adminParams(), c);
    sim::NetworkSize made;
    EXPECT_NE(sim::generateNetwork(admin, options, made), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca"), "30");
}

TEST_F(SimDay, TheTerminalsAccountWritesOnlyTheTerminalsTables) {
    makeNetwork();
    db::Connection c;
    ASSERT_TRUE(c.connect(terminal())) << c.lastError().message;
    for (const char* sql : {"INSERT INTO datos_banca (codigo_ban) VALUES ('X1')", "DELETE FROM tickets",
                            "UPDATE loterias_banca2 SET estado_lot = 'A'", "SELECT * FROM usuarios_agencia_claves",
                            "INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, "
                            "numero, tipo) VALUES (1, '2026-12-14', 'A00001', '0001', 1, 'LOTTO', '05', 9)"}) {
        EXPECT_FALSE(c.execute(sql)) << sql;
        EXPECT_EQ(c.lastError().number, 1142u) << sql << ": " << c.lastError().message;
    }
}

}  // namespace
}  // namespace gvb::test
