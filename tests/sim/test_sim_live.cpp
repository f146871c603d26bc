// The live mode on the server's fixed clock: what is open is sold and nothing after its closing hour;
// the terminals' annulment only while the lotteries are open; the pacing; connections killed from the
// server side lose no ticket and write none twice; a payment waits for a settlement's locks.
#include "tests/sim/SimFixture.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace gvb::test {
namespace {

// A pacing clock that never waits: sleeping moves it to the time asked.
class SimLiveFakeClock : public sim::PacingClock {
public:
    double now() override { return t_; }
    void sleepUntil(double t) override { t_ = std::max(t_, t); }

private:
    double t_ = 0;
};

class SimLive : public SimDb {
protected:
    sim::LiveHooks fakeTime() {
        sim::LiveHooks h;
        h.clock = [] { return std::make_unique<SimLiveFakeClock>(); };
        return h;
    }
};

TEST_F(SimLive, NoPlayAfterItsClosingHourAndAnnulmentOnlyBeforeIt) {
    makeNetwork(8, 12, 11);
    fixClock("2026-12-14", "14:00:00");   // a Monday; about half the lotteries closed already
    options.rate = 20;
    options.connections = 2;
    options.seconds = 5;
    mix.annulPercent = 0;
    sim::Summary sum;
    ASSERT_EQ(sim::runLive(terminal(), options, mix, sum, fakeTime()), "");
    EXPECT_EQ(sum.tickets, 100);
    EXPECT_EQ(sum.counters.errors, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE fecha = '2026-12-14' AND hora = '14:00:00'"), "100");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets r JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria "
                     "WHERE l.hora_lot1 <= '14:00:00'"),
              "0");
    EXPECT_NE(scalar("SELECT COUNT(DISTINCT cod_loteria) FROM ren_tickets"), "0");

    // One ticket on a lottery closing at 15:25 (sold at 14:00), annulled at three moments.
    const std::string lottery = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '14:00:00' "
                                       "ORDER BY hora_lot1 LIMIT 1");
    const std::string closes = scalar("SELECT hora_lot1 FROM loterias_banca2 WHERE codigo_lot = " + db().quote(lottery));
    sim::Terminals term(terminal(), options, mix, sum);
    sim::Catalogue cat;
    ASSERT_EQ(sim::loadCatalogue(term.link(), cat), "");
    options.onlyLottery = lottery;
    std::vector<sim::Ticket> sold;
    for (auto& a : cat.agencies) {
        if (a.closedLotteries.count(lottery) || sold.size() == 3) continue;
        sim::Rng rng(sold.size() + 1);
        sim::Ticket t;
        ASSERT_TRUE(term.sell(a, cat, rng, &t));
        sold.push_back(t);
    }
    ASSERT_EQ(sold.size(), 3u);
    auto state = [&](const sim::Ticket& t) {
        return scalar("SELECT CONCAT(t.anulado, ':', GROUP_CONCAT(DISTINCT r.anulado)) FROM tickets t JOIN ren_tickets r "
                      "USING (cod_agencia, nro_ticket) WHERE t.cod_agencia = " + db().quote(t.agency) +
                      " AND t.nro_ticket = " + std::to_string(t.number));
    };
    EXPECT_EQ(term.annul(sold[0].agency, sold[0].number, false), 'S');
    EXPECT_EQ(state(sold[0]), "S:S");
    EXPECT_EQ(term.annul(sold[1].agency, sold[1].number, true), 'X');   // the request never finished
    EXPECT_EQ(state(sold[1]), "X:N");
    fixClock("2026-12-14", closes);   // the lottery closes
    EXPECT_EQ(term.annul(sold[2].agency, sold[2].number, false), 'N');
    EXPECT_EQ(state(sold[2]), "N:N");
    sim::Rng later(9);
    sim::Ticket none;
    EXPECT_FALSE(term.sell(cat.agencies.front(), cat, later, &none));   // nothing of it is open any more
}

TEST_F(SimLive, AskingAvailabilityDropsOrCutsThePlaysPastALimit) {
    makeNetwork(4, 12, 5);
    fixClock("2026-12-14", "08:00:00");
    exec("UPDATE loterias_banca2 SET tope_ter1 = 3, tope_tri1 = 3, tope_4cf = 3");
    ASSERT_EQ(sim::parseMix("favoritos.pct = 90\ntickets.anulados_pct = 0\n", mix), "");
    options.askAvailability = true;
    options.connections = 1;   // one seller: no two terminals race for the last units of a number
    options.rate = 40;
    options.seconds = 3;
    sim::Summary sum;
    ASSERT_EQ(sim::runLive(terminal(), options, mix, sum, fakeTime()), "");
    EXPECT_EQ(sum.counters.errors, 0);
    EXPECT_GT(sum.dropped, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT cod_loteria, numero, signo FROM ren_tickets WHERE valida = 1 "
                     "AND numero REGEXP '^[0-9]{2,3}$' GROUP BY 1, 2, 3 HAVING SUM(monto) > 3) x"),
              "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM (SELECT cod_loteria, numero, signo FROM ren_tickets WHERE valida = 1 "
                     "AND numero REGEXP '^[0-9]{2,3}$' GROUP BY 1, 2, 3 HAVING SUM(monto) = 3) x"),
              "0");
}

TEST_F(SimLive, ThePacingGivesTheAskedTicketsPerInterval) {
    makeNetwork(6, 12, 4);
    fixClock("2026-12-14", "08:00:00");
    options.rate = 6;
    options.connections = 2;
    options.seconds = 4;
    std::mutex m;
    std::map<std::pair<int, int>, int> perSecond;   // (connection, second) -> tickets
    auto hooks = fakeTime();
    hooks.sold = [&](int c, double at) {
        std::lock_guard<std::mutex> lock(m);
        ++perSecond[{c, static_cast<int>(at)}];
    };
    sim::Summary sum;
    ASSERT_EQ(sim::runLive(terminal(), options, mix, sum, hooks), "");
    EXPECT_EQ(sum.tickets, 24);
    ASSERT_EQ(perSecond.size(), 8u);
    for (const auto& [key, n] : perSecond) EXPECT_EQ(n, 3) << "connection " << key.first << ", second " << key.second;
    // Every device of the agencies wrote its connection row at the start, with its version.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM age_conexiones WHERE ultima = '2026-12-14 08:00:00' AND version <> ''"),
              scalar("SELECT (SELECT COUNT(*) FROM seriales_age) + (SELECT COUNT(*) FROM seriales_maq) + "
                     "(SELECT COUNT(*) FROM seriales_app)"));
}

TEST_F(SimLive, KilledConnectionsLoseNoTicketAndWriteNoneTwice) {
    makeNetwork(12, 12, 8);
    std::mutex ackMutex;
    std::vector<std::string> acknowledged;
    std::set<int> soldBy;   // the terminals that have sold this day
    int untimed = 0;
    auto runDay = [&](const std::string& date, sim::Summary& sum) {
        fixClock(date, "09:00:00");
        options.rate = 60;
        options.connections = 3;
        options.seconds = 3;
        std::atomic<bool> done{false};
        int kills = 0;
        const std::size_t before = acknowledged.size();
        soldBy.clear();
        std::thread killer([&] {
            db::Connection admin;
            if (!admin.connect(db().adminParams())) return;
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                std::vector<db::ResultSet> rs;
                // Only once every terminal has sold: a connection killed while the server reads a table's
                // triggers into a new copy of the table leaves that copy in the server's table cache with a
                // trigger "that has an error in its body", handed to later statements. By then the copies
                // the terminals use are made, one per terminal, and are reused after a reconnection. A lost
                // connection, what the kill stands for, does not do that. (Counted per terminal, not in
                // all: on a busy machine one terminal may sell ten before another has sold at all.)
                {
                    std::lock_guard<std::mutex> lock(ackMutex);
                    if (acknowledged.size() < before + 10 || soldBy.size() < static_cast<std::size_t>(options.connections))
                        continue;
                }
                // Only a connection between statements or in its COMMIT: a KILL that lands while the server
                // opens a table (a new copy, whenever the server's table cache let one go, as it does on a
                // machine running many test databases) interrupts the load of its triggers, and the server
                // keeps that copy with a trigger "that has an error in its body: 'Query was empty'" for
                // later statements. A lost connection never interrupts the server that way; between
                // statements and in a COMMIT it is what a terminal meets (the COMMIT's outcome unknown).
                if (!admin.execute("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'gvb_terminal' AND DB = " +
                                       admin.quote(db().name()) + " AND (COMMAND = 'Sleep' OR INFO = 'COMMIT')",
                                   &rs))
                    continue;
                for (const auto& r : rs[0].rows)
                    if (admin.execute("KILL " + *r[0])) ++kills;
            }
        });
        // Every acknowledged ticket is handed over with its key and the time its write took.
        sim::LiveHooks hooks;
        hooks.acknowledged = [&](int connection, const sim::Ticket& t) {
            std::lock_guard<std::mutex> lock(ackMutex);
            acknowledged.emplace_back("('" + db::escapeLiteral(t.agency) + "'," + std::to_string(t.number) + ")");
            soldBy.insert(connection);
            if (t.writeSeconds <= 0) ++untimed;
        };
        const std::string e = sim::runLive(terminal(), options, mix, sum, hooks);
        done = true;
        killer.join();
        EXPECT_EQ(e, "");
        EXPECT_GE(kills, 3);
    };
    sim::Summary first, second;
    runDay("2026-12-14", first);
    ASSERT_EQ(acknowledged.size(), static_cast<std::size_t>(first.tickets));
    EXPECT_EQ(untimed, 0);
    std::string keys;
    for (const auto& k : acknowledged) keys += (keys.empty() ? "" : ",") + k;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE (cod_agencia, nro_ticket) IN (" + keys + ")"),
              std::to_string(first.tickets));
    EXPECT_GT(first.counters.reconnects, 0);
    EXPECT_EQ(first.counters.errors, 0) << first.counters.lastError;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets"), std::to_string(first.tickets));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets"), std::to_string(first.lines));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE anulado = 'S'"), std::to_string(first.annulled));
    // The next day goes on numbering each agency from where it stopped.
    exec("INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, "
         "anulado) SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado FROM ren_tickets");
    exec("DELETE FROM ren_tickets");
    runDay("2026-12-15", second);
    EXPECT_EQ(second.counters.errors, 0) << second.counters.lastError;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets"), std::to_string(first.tickets + second.tickets));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets a JOIN tickets b ON b.cod_agencia = a.cod_agencia "
                     "AND b.fecha > a.fecha AND b.nro_ticket <= a.nro_ticket"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets t WHERE NOT EXISTS (SELECT 1 FROM ren_tickets r WHERE "
                     "r.cod_agencia = t.cod_agencia AND r.nro_ticket = t.nro_ticket) AND NOT EXISTS (SELECT 1 FROM "
                     "historico_ren_tickets h WHERE h.cod_agencia = t.cod_agencia AND h.nro_ticket = t.nro_ticket)"),
              "0");
}

TEST_F(SimLive, APaymentWaitsForASettlementsLocksAndNeverPaysTwice) {
    makeNetwork(3, 12, 2);
    fixClock("2026-12-14", "10:00:00");
    exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, monto, "
         "valor_pre, estado, tipo) VALUES (1, '2026-12-13', 'A00001', '0001', 1, 'LOTTO', '05', 1.00, 30.00, 'N', 9), "
         "(2, '2026-12-13', 'A00002', '0001', 1, 'LOTTO', '07', 2.00, 60.00, 'N', 9), "
         "(3, '2026-12-13', 'A00003', '0001', 1, 'TRIPLE B', '123', 1.00, 600.00, 'N', 1)");
    mix.paidPercent = 100;
    // A settlement in progress holds the rows (and changes the prizes).
    db::Connection settlement;
    ASSERT_TRUE(settlement.connect(db().adminParams()));
    ASSERT_TRUE(settlement.execute("START TRANSACTION"));
    ASSERT_TRUE(settlement.execute("SELECT id_premio FROM premios_agencia FOR UPDATE"));
    ASSERT_TRUE(settlement.execute("UPDATE premios_agencia SET valor_pre = valor_pre * 2"));
    sim::Summary sum;
    std::atomic<bool> finished{false};
    std::thread payer([&] {
        EXPECT_EQ(sim::runPay(terminal(), options, mix, sum), "");
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(finished);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE estado = 'C'"), "0");
    ASSERT_TRUE(settlement.execute("COMMIT"));
    payer.join();
    EXPECT_EQ(sum.paid, 3);
    EXPECT_EQ(sim::cents(sum.paidAmount), "1380.00");   // the settled prizes
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE estado = 'C' AND fecha_pago = '2026-12-14'"), "3");
    // A later payment finds nothing to pay and leaves the payment date as it was.
    fixClock("2026-12-15", "10:00:00");
    sim::Summary again;
    EXPECT_EQ(sim::runPay(terminal(), options, mix, again), "");
    EXPECT_EQ(again.paid, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE fecha_pago = '2026-12-14'"), "3");
}

}  // namespace
}  // namespace gvb::test
