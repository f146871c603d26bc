// The annulment of a ticket: ticket_est_lot (0 or 1) and anularb, which makes every check again in its
// own transaction, refuses with the user's text changing nothing, and audits both outcomes.
#include "tests/support/PrizesFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace gvb::test;

namespace {

class Anular : public PrizesDb {
protected:
    // Every ticket's and every line's state, to show that a refusal changed nothing.
    std::string states() {
        // Tickets, then lines, each ordered by key, so a change to any `anulado` in either table
        // shows in the string.
        return scalar("SELECT CONCAT((SELECT GROUP_CONCAT(cod_agencia, nro_ticket, anulado ORDER BY cod_agencia, "
                      "nro_ticket) FROM tickets), '|', (SELECT GROUP_CONCAT(id_ren, anulado ORDER BY id_ren) "
                      "FROM ren_tickets))");
    }
    // Arguments are pasted between single quotes with no escaping, so they must contain no quote.
    static std::string call(const std::string& ticket, const std::string& agency, const std::string& user,
                            const std::string& bank, const std::string& token) {
        return "CALL anularb('" + ticket + "', '" + agency + "', '" + user + "', '" + bank + "', '" + token + "')";
    }
};

// 0 means every lottery of today's ticket is still open; a closed lottery, an old, unknown or
// malformed ticket, or a wrong agency all give 1.
TEST_F(Anular, TicketEstLotAnswersOneUnlessEveryLotteryOfTodaysTicketIsOpen) {
    const struct {
        const char* time;
        const char* agency;
        const char* ticket;
        const char* answer;
    } cases[] = {
        {"10:00:00", "A1", "1001", "0"},   {"12:29:59", "A1", "1001", "0"},
        {"12:30:00", "A1", "1001", "1"},   // TRIPLE A and TERMINAL close at 12:30
        {"10:00:00", "A2", "3001", "0"},   {"11:00:00", "A2", "3001", "1"},   // LOTTO 11 closes at 11:00
        {"10:00:00", "a1 ", "1001", "0"},  // codes compare as codes
        {"10:00:00", "A1", "990", "1"},    // yesterday's: no line today
        {"10:00:00", "A1", "4242", "1"},   {"10:00:00", "A2", "1001", "1"},
        {"10:00:00", "A1", "abc", "1"},    {"10:00:00", "A1", "1001 or 1", "1"},
        {"10:00:00", "A1", "", "1"},
    };
    for (const auto& c : cases) {
        // Each case sets its own time, so its answer never depends on the previous case.
        fixClock(kFixtureDate, c.time);
        EXPECT_EQ(consoleScalar("SELECT ticket_est_lot(" + q(c.agency) + ", " + q(c.ticket) + ") AS perro"), c.answer)
            << c.agency << " " << c.ticket << " at " << c.time;
    }
}

TEST_F(Anular, AnnulsTodaysOpenTicketWithEveryLineAndOneAuditRow) {
    signInAs("0001", "red");
    // The agency is passed in lower case and still matches A1; the audit below records it as
    // passed.
    ASSERT_EQ(consoleCall(call("1002", "a1", "red", "0001", tokenOf("0001"))), "");
    EXPECT_EQ(scalar("SELECT anulado FROM tickets WHERE cod_agencia = 'A1' AND nro_ticket = 1002"), "S");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT anulado) FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = 1002"),
              "S");
    // Only ticket 1002's lines changed; A1's other valid lines stay 'N'.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE anulado = 'N' AND cod_agencia = 'A1' AND nro_ticket <> 1002"),
              "3");   // the other tickets' lines untouched
    EXPECT_EQ(auditCount("anularb ticket=1002 agencia=a1 lineas=10"), 1);
    EXPECT_EQ(auditCount("%anularb%RECHAZADO%"), 0);

    // A sub-bank's console annuls within its own sub-tree.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A111', 5001, '2026-12-14', 1.00)");
    // Today's ticket for A111, with one line, so R11's console has a ticket of its own sub-tree to
    // annul.
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
         "(5001, 'A111', '2026-12-14', 'LOTTO 1', '05', 1.00)");
    signInAs("R11", "redr");
    ASSERT_EQ(consoleCall(call("5001", "A111", "redr", "R11", tokenOf("R11"))), "");
    EXPECT_EQ(scalar("SELECT CONCAT(t.anulado, r.anulado) FROM tickets t JOIN ren_tickets r USING (cod_agencia, nro_ticket) "
                     "WHERE t.nro_ticket = 5001"),
              "SS");
}

TEST_F(Anular, RefusalsChangeNothingAndAreAudited) {
    // A user with only the rights 1, 2, 11 and 13, which the permission case below shows is not
    // enough to annul.
    addUser("0001", "sin12", "clave-sin12", rightsWith({1, 2, 11, 13}));
    const std::string head = tokenOf("0001");
    const struct {
        const char* time;
        const char* bank;
        const char* login;
        std::string call;
        const char* answer;
    } cases[] = {
        {"11:30:00", "0001", "red", call("3001", "A2", "red", "0001", head),
         "45000:  No se puede Anular Ticket...Algunas loterias Cerradas"},
        {"10:00:00", "0001", "red", call("990", "A1", "red", "0001", head),
         "45000: El ticket no corresponde a la fecha actual"},
        {"10:00:00", "0001", "red", call("2001", "A11", "red", "0001", head), "45000: El ticket ya fue anulado"},
        {"10:00:00", "0001", "red", call("3002", "A2", "red", "0001", head),
         "45000: El ticket se encuentra en proceso, no puede ser anulado"},
        {"10:00:00", "0001", "red", call("4242", "A1", "red", "0001", head), "45000: No existen registros!!!"},
        {"10:00:00", "0001", "red", call("1001", "NOHAY", "red", "0001", head), "45000: No existen registros!!!"},
        {"10:00:00", "0001", "red", call("1001x", "A1", "red", "0001", head), "45000: No existen registros!!!"},
        {"10:00:00", "0001", "red", call("1001", "A1", "red", "0001", "TOK-R1"),
         "45000: Equipo no autorizado para esta banca"},
        {"10:00:00", "0001", "red", call("1001", "A1", "jefe", "0001", head),
         "45000: La sesion de esta conexion no es la de ese usuario"},
        {"10:00:00", "0001", "sin12", call("1001", "A1", "sin12", "0001", head),
         "45000: No tiene permiso para esta operacion"},
        {"10:00:00", "R11", "redr", call("1001", "A1", "redr", "R11", tokenOf("R11")),
         "45000: El codigo R1 no pertenece a su red"},
    };
    // Taken once before all cases; each refusal must leave the string identical.
    const std::string before = states();
    int refusals = 0;
    for (const auto& c : cases) {
        fixClock(kFixtureDate, c.time);
        signInAs(c.bank, c.login);
        EXPECT_EQ(consoleCall(c.call), c.answer) << c.call;
        EXPECT_EQ(states(), before) << c.call;
        // Each refusal adds exactly one refusal audit row.
        EXPECT_EQ(auditCount("%anularb%RECHAZADO%"), ++refusals) << c.call;
    }
    // No case wrote the audit row of a successful annulment.
    EXPECT_EQ(auditCount("anularb%lineas=%"), 0);
}

TEST_F(Anular, TwoConsolesAtOnceOneAnnulsAndTheAvailabilityRisesAtOnce) {
    // Read before and after the race; the rise must be exactly 10.0.
    const std::string dispo = "SELECT age_disp_num('A1', 'TRIPLE A', '123', 'ARI')";
    const double before = std::stod(scalar(dispo));

    // Two console connections, one signed in as "red" and one as "jefe", both for the head bank.
    gvb::db::Connection one, two;
    ASSERT_TRUE(one.connect(db().consoleParams()));
    ASSERT_TRUE(two.connect(db().consoleParams()));
    signInAs(one, "0001", "red");
    signInAs(two, "0001", "jefe");

    // Hold the ticket's row so that both calls are inside their transactions, waiting, before either runs.
    gvb::db::Connection holder;
    // An admin connection whose open transaction locks ticket 1001 until its ROLLBACK.
    ASSERT_TRUE(holder.connect(db().adminParams()));
    ASSERT_TRUE(holder.execute("START TRANSACTION"));
    ASSERT_TRUE(holder.execute("SELECT anulado FROM tickets WHERE cod_agencia = 'A1' AND nro_ticket = 1001 FOR UPDATE"));

    // The second call starts once the first waits for the ticket: two sessions checking in at the
    // very same instant is another matter (the session check's own rows).
    std::string answers[2];
    // Leaves the answer "" when the call succeeds, otherwise writes "sqlstate: message" in the
    // same form as the other tests' refusals.
    auto annul = [&](gvb::db::Connection& c, const std::string& user, std::string& answer) {
        if (!c.execute(call("1001", "A1", user, "0001", tokenOf("0001"))))
            answer = c.lastError().sqlstate + ": " + c.lastError().message;
    };
    // Polls the process list every 10 ms for up to 10 seconds, and on timeout returns without
    // failing, so the test then goes on regardless.
    auto waitFor = [&](const std::string& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE " + condition) == "0" &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::thread first(annul, std::ref(one), "red", std::ref(answers[0]));
    // The first call is blocked on the held ticket row once its current statement is that FOR
    // UPDATE.
    waitFor("ID = " + std::to_string(one.threadId()) + " AND INFO LIKE '%FROM tickets%FOR UPDATE%'");
    std::thread second(annul, std::ref(two), "jefe", std::ref(answers[1]));
    // The second call has started once its connection is running a query.
    waitFor("ID = " + std::to_string(two.threadId()) + " AND COMMAND = 'Query'");
    // Gives the second call time to reach its own wait before the lock is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Releasing the lock lets the first call annul; the second then finds the ticket already
    // annulled.
    EXPECT_TRUE(holder.execute("ROLLBACK"));
    first.join();
    second.join();

    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "45000: El ticket ya fue anulado");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = 1001 AND anulado = 'S'"),
              "2");
    // Exactly one successful annulment was audited.
    EXPECT_EQ(auditCount("anularb ticket=1001 agencia=A1 lineas=2"), 1);
    EXPECT_DOUBLE_EQ(std::stod(scalar(dispo)) - before, 10.0);
}

}  // namespace
