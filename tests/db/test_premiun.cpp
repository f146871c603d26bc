// Loading a draw's result and settling its prizes (b_premiun): the answers in the order they are
// checked, the winning rules of every play kind as one table, the replacement of the prize rows on a
// reload (paid rows kept), the lines that never win, and a payment racing the settlement.
#include "core/base/Statement.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PrizesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using namespace gvb::test;

namespace {

// Runs write(0) .. write(n - 1) each on a thread of its own, all at once, or one after the other.
void eachWriter(int n, bool atOnce, const std::function<void(int)>& write) {
    if (!atOnce) {
        for (int i = 0; i < n; ++i) write(i);
        return;
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) threads.emplace_back(write, i);
    for (auto& th : threads) th.join();
}

class Premiun : public PrizesDb {
protected:
    void SetUp() override {
        PrizesDb::SetUp();
        if (HasFatalFailure()) return;
        addAnimals();
        signInAs("0001", "red");
    }
    std::string premia(const std::string& date, const std::string& lottery, const std::string& number,
                       const std::string& sign, const std::string& user = "red", const std::string& bank = "0001",
                       const std::string& token = "TOK-0001") {
        return consoleScalar("SELECT b_premiun(" + q(date) + ", " + q(lottery) + ", " + q(number) + ", " + q(sign) +
                             ", " + q(user) + ", " + q(bank) + ", " + q(token) + ") AS premia");
    }
    // Every money table and result as one text, to see that a refused call changed nothing.
    std::string state() {
        return scalar("SELECT CONCAT_WS('#', (SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_loteria, fecha, numero, signo, "
                      "veces) ORDER BY cod_loteria, fecha), '') FROM historico_banca), (SELECT IFNULL(GROUP_CONCAT("
                      "CONCAT_WS('|', id_ren, tipo, valor_pre, estado) ORDER BY id_ren), '') FROM premios_agencia), "
                      "(SELECT COUNT(*) FROM bloqueos))");
    }
    // The prize rows as (line, tipo, factor, prize, state), without what a reload renews.
    Rows prizes() {
        return rows("SELECT id_ren, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, cliente, monto, "
                    "valor_pre, estado, factor, tipo FROM premios_agencia ORDER BY id_ren");
    }
    // A line of ticket 5001 of A1 today; its id.
    std::string line(const std::string& lottery, const std::string& numero, const std::string& signo,
                     const std::string& monto = "2.00") {
        exec("INSERT IGNORE INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, monto_total) VALUES "
             "('A1', 5001, '2026-12-14', '09:00:00', 'CLIENTE REGLAS', 2.00)");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
             "(5001, 'A1', '2026-12-14', " + q(lottery) + ", " + q(numero) + ", " + q(signo) + ", " + monto + ", 'N')");
        return scalar("SELECT MAX(id_ren) FROM ren_tickets");
    }
    // A connection of the terminals' own account (secrets/terminal.cnf), its grants made anew.
    ::testing::AssertionResult connectTerminal(gvb::db::Connection& t) {
        exec("CALL b_permisos_terminal()");
        gvb::db::ConnectParams tp = db().adminParams();
        std::ifstream cnf(stateDir() + "/secrets/terminal.cnf");
        if (!cnf) return ::testing::AssertionFailure() << "no terminals' account";
        for (std::string l; std::getline(cnf, l);) {
            const auto eq = l.find('=');
            if (eq == std::string::npos) continue;
            auto trim = [](std::string v) {
                v.erase(0, v.find_first_not_of(" \t"));
                v.erase(v.find_last_not_of(" \t\r") + 1);
                return v;
            };
            const std::string k = trim(l.substr(0, eq)), v = trim(l.substr(eq + 1));
            if (k == "user") tp.user = v;
            if (k == "password") tp.password = v;
        }
        if (!t.connect(tp)) return ::testing::AssertionFailure() << t.lastError().message;
        return ::testing::AssertionSuccess();
    }
    // A terminal that asks for REPEATABLE READ (the account reads as last committed unless it asks), and
    // so may hold a view older than the lines other devices wrote since.
    static ::testing::AssertionResult olderView(gvb::db::Connection& t) {
        if (t.execute("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ") &&
            t.execute("START TRANSACTION WITH CONSISTENT SNAPSHOT"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << t.lastError().message;
    }
    // A1's ticket of number t for today, and a line of it of 2.00.
    static std::string a1Ticket(const std::string& t, const char* total) {
        return "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', " + t + ", '2026-12-14', " +
               total + ")";
    }
    static std::string a1Line(const std::string& t, const char* numero) {
        return "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (" + t +
               ", 'A1', '2026-12-14', 'TERMINAL', '" + numero + "', 2.00)";
    }
    // Devices 0..n-1 of A1, each running its writes in one transaction: all at once on threads, or one
    // after the other. Each one's outcome ("kept" or the server's message) and the deadlocks met.
    struct Devices {
        std::vector<std::string> outcome;
        int deadlocks = 0;
    };
    Devices runDevices(int n, bool atOnce, const std::function<bool(gvb::db::Connection&, int)>& writes) {
        std::vector<std::unique_ptr<gvb::db::Connection>> c;
        for (int i = 0; i < n; ++i) {
            c.push_back(std::make_unique<gvb::db::Connection>());
            EXPECT_TRUE(connectTerminal(*c.back()));
        }
        Devices d;
        d.outcome.resize(static_cast<std::size_t>(n));
        std::atomic<int> deadlocks{0};
        auto run = [&](int i) {
            auto& k = *c[static_cast<std::size_t>(i)];
            const bool ok = writes(k, i) && k.execute("COMMIT");
            if (ok) {
                d.outcome[static_cast<std::size_t>(i)] = "kept";
                return;
            }
            if (k.lastError().number == 1213) ++deadlocks;
            d.outcome[static_cast<std::size_t>(i)] = k.lastError().message;
            k.execute("ROLLBACK");
        };
        eachWriter(n, atOnce, run);
        d.deadlocks = deadlocks.load();
        return d;
    }
    // A1's tickets, lines and rows of sums numbered base to base + 99 (counted from base), as one text.
    std::string a1Numbers(int base) {
        const std::string b = std::to_string(base), range = " BETWEEN " + b + " AND " + std::to_string(base + 99);
        return " tickets " +
               scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket - " + b +
                      ", anulado, monto_total) ORDER BY nro_ticket) "
                      "FROM tickets WHERE cod_agencia = 'A1' AND nro_ticket" +
                      range) +
               " lines " +
               scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket - " + b +
                      ", numero, anulado) ORDER BY nro_ticket, numero) "
                      "FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket" +
                      range) +
               " sums " +
               scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket - " + b +
                      ", '=', suma) ORDER BY nro_ticket) "
                      "FROM suma_ticket WHERE cod_agencia = 'A1' AND nro_ticket" +
                      range);
    }
    // The same values for A1 on every lottery: each column its own factor.
    void agencyValues() {
        exec("DELETE FROM porcentaje_agencia WHERE codigo_age = 'A1'");
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
             "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
             "SELECT 'A1', codigo_lot, 'A', 10, 10, 0, 500, 60, 7, 30, 20, 100, 40, 4000 FROM loterias_banca2");
    }
};

TEST_F(Premiun, AnswersInTheOrderTheyAreChecked) {
    addUser("0001", "sin4", "clave-sin4", rightsWith({1, 2, 3, 5, 9}));
    exec("UPDATE loterias_banca2 SET hora_lot1 = '00:00:00' WHERE codigo_lot = 'zamorano'");
    struct Caso {
        const char *why, *date, *lottery, *number, *sign, *user, *bank, *token, *answer;
    };
    const Caso casos[] = {
        {"a sub-bank's bank", "20261213", "TERMINAL", "123", "", "red", "R1", "TOK-0001", "A"},
        {"a wrong token", "20261213", "TERMINAL", "123", "", "red", "0001", "TOK-R1", "A"},
        {"another user than the session's", "20261213", "TERMINAL", "123", "", "jefe", "0001", "TOK-0001", "A"},
        {"tomorrow", "20261215", "TERMINAL", "123", "", "red", "0001", "TOK-0001", "F"},
        {"before the window", "20261112", "TERMINAL", "123", "", "red", "0001", "TOK-0001", "F"},
        {"no such day", "20260230", "TERMINAL", "123", "", "red", "0001", "TOK-0001", "F"},
        {"not a date", "13/12/2026", "TERMINAL", "123", "", "red", "0001", "TOK-0001", "F"},
        {"does not play on Tuesdays", "20261208", "TERMINAL", "123", "", "red", "0001", "TOK-0001", "L"},
        {"unknown lottery", "20261213", "NINGUNA", "123", "", "red", "0001", "TOK-0001", "L"},
        {"no closing hour on Sundays", "20261213", "TERMINAL", "12", "", "red", "0001", "TOK-0001", "H"},
        {"a closing hour 00:00", "20261207", "zamorano", "123", "", "red", "0001", "TOK-0001", "H"},
        {"today before the close", "20261214", "TRIPLE A", "123", "ARI", "red", "0001", "TOK-0001", "L"},
        {"four digits on NO", "20261207", "TERMINAL", "1234", "", "red", "0001", "TOK-0001", "N"},
        {"two digits on NO", "20261207", "TERMINAL", "12", "", "red", "0001", "TOK-0001", "N"},
        {"three digits on PE", "20261207", "CUATRO", "123", "", "red", "0001", "TOK-0001", "N"},
        {"a sign outside the set", "20261207", "TRIPLE A", "123", "CaM", "red", "0001", "TOK-0001", "N"},
        {"no sign on SI", "20261207", "TRIPLE A", "123", "", "red", "0001", "TOK-0001", "N"},
        {"a zodiac sign on Ca-signs", "20261207", "SIGNOS CA", "123", "LEO", "red", "0001", "TOK-0001", "N"},
        {"an animal missing", "20261207", "LOTTO 1", "177", "", "red", "0001", "TOK-0001", "N"},
        {"another kind letter", "20261207", "LOTTO 1", "D12", "", "red", "0001", "TOK-0001", "N"},
        {"three digits on an animal kind", "20261207", "LOTTO 1", "1123", "", "red", "0001", "TOK-0001", "N"},
        {"a pair's animal missing", "20261207", "PAREJAS", "F12+99", "", "red", "0001", "TOK-0001", "N"},
        {"a pair without +", "20261207", "PAREJAS", "F1205", "", "red", "0001", "TOK-0001", "N"},
        {"a pair with a letter", "20261207", "PAREJAS", "F1X+05", "", "red", "0001", "TOK-0001", "N"},
        {"EA without its Ca-sign", "20261207", "ESPECIAL", "E12", "LEO", "red", "0001", "TOK-0001", "N"},
        {"Mega with another sign", "20261207", "Mega Lotto", "112", "LEO", "red", "0001", "TOK-0001", "N"},
        {"the compact date", "20261213", "TRIPLE A", "123", "ARI", "red", "0001", "TOK-0001", "X"},
        {"the dashed date", "2026-12-13", "TRIPLE A", "123", "ARI", "red", "0001", "TOK-0001", "X"},
        {"the window's first day", "20261113", "TRIPLE A", "123", "ARI", "red", "0001", "TOK-0001", "X"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.why);
        const std::string before = state();
        const int audits = auditCount("%");
        EXPECT_EQ(premia(c.date, c.lottery, c.number, c.sign, c.user, c.bank, c.token), c.answer);
        EXPECT_EQ(auditCount("%"), audits + 1);
        if (std::string(c.answer) != "X") {
            EXPECT_EQ(state(), before);
            EXPECT_EQ(auditCount("Premiar %| RECHAZADO: " + std::string(c.answer) + "%"), 1) << c.why;
            exec("DELETE FROM auditoria");
        }
    }
    EXPECT_EQ(rows("SELECT fecha, numero, signo, veces FROM historico_banca ORDER BY fecha"),
              (Rows{{"2026-11-13", "123", "ARI", "1"}, {"2026-12-13", "123", "ARI", "2"}}));

    // Without right 4; as a sub-bank's console (its own bank).
    signInAs("0001", "sin4");
    EXPECT_EQ(premia("20261213", "TRIPLE A", "123", "ARI", "sin4"), "A");
    signInAs("R11", "redr");
    EXPECT_EQ(premia("20261213", "TRIPLE A", "123", "ARI", "redr", "R11", "TOK-SHARED"), "A");
    EXPECT_EQ(scalar("SELECT MAX(veces) FROM historico_banca"), "2");
}

TEST_F(Premiun, StoredFormsReadBackThroughTheListings) {
    fixClock(kFixtureDate, "20:00:00");
    struct Caso {
        const char *lottery, *number, *sign, *numero, *signo, *shown, *shownSign;
    };
    // shown / shownSign: what the loaded-results listing makes of the stored row.
    const Caso casos[] = {
        {"TERMINAL", "045", "LEO", "045", "", "045", ""},
        {"TRIPLE A", "123", "leo", "123", "LEO", "123", "LEO"},
        {"SIGNOS CA", "123", "cam", "123", "CaM", "123", "CaM"},
        {"CUATRO", "0123", "", "0123", "", "0123", ""},
        {"LOTTO 1", "105", "ANIMAL 15", "105", "ANIMAL 15", "5", "ANIMAL 15"},
        {"LOTTO 1", "190", "X", "190", "X", "0", "ANIMAL 10"},
        {"GUACHARO", "DZ0", "", "DZ0", "", "0", "ANIMAL D0"},
        {"GUACHARO", "D90", "", "D90", "", "90", "PAVO"},
        {"DIARIO", "D00", "", "D00", "", "00", "DOBLE CERO"},
        {"ESPECIAL", "E12", "ca1", "E12", "Ca1", "12", "Ca1"},
        {"Mega Lotto", "112", "  ", "112", "", "12", "ANIMAL 112"},
        {"Mega Lotto", "112", "MEG", "112", "MEG", "12", "ANIMAL 112"},
        {"PAREJAS", "F5+12", "A/B", "0512", "A/B", "05 +12", "ANIMAL F5/SEGUNDO 12"},
        {"PAREJAS", "F0+3", "", "9003", "", "0 +03", "ANIMAL F0/SEGUNDO 3"},
        {"PAREJAS", "FZ0+00", "", "9000", "", "0 +00", "ANIMAL F0/DOBLE CERO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lottery) + " " + c.number);
        ASSERT_EQ(premia("2026-12-14", c.lottery, c.number, c.sign), "X");
        EXPECT_EQ(rows("SELECT numero, signo FROM historico_banca WHERE cod_loteria = " + q(c.lottery) +
                       " AND fecha = '2026-12-14'"),
                  (Rows{{c.numero, c.signo}}));
        // The listing of loaded results (the console's statement, cut as it cuts it).
        EXPECT_EQ(consoleRows(
                      "SELECT if(sig_lot(cod_loteria) IN ('S','N','P'),numero,if(sig_lot(cod_loteria)='F',"
                      "CONCAT(if(substring(numero,1,2)='90','0',substring(numero,1,2)),' +',if(substring(numero,3,2)"
                      "='90','0',substring(numero,3,2))),substring_index(cualanimal_pre(numero),'.',1))) as numero,"
                      "if((sig_lot(cod_loteria) IN ('S','N','P','E') OR cod_loteria LIKE 'Mega_Ani40%'),signo,"
                      "if(sig_lot(cod_loteria)='F',cualanimal_pre(CONCAT(sig_lot(cod_loteria),numero)),"
                      "(substring_index(cualanimal_pre(numero),'.',-1)))) as signo FROM historico_banca "
                      "WHERE fecha = '2026-12-14' AND cod_loteria = " + q(c.lottery)),
                  (Rows{{c.shown, c.shownSign}}));
    }
}

struct Regla {
    const char* why;
    const char* lottery;
    const char* numero;   // the line
    const char* signo;
    const char* result;   // as the console sends it
    const char* resultSign;
    int tipo;             // 0: no prize row
    const char* prize;    // of a 2.00 line
};

// A1's factors on every lottery: valor_tri 500, valor_ter 60, valor_pun 7, valor_arr 30,
// valor_apr_tri 20, valor_vol_tri 100, valor_vol_ter 40, valor_esq_ter 4000.
const Regla kReglas[] = {
    {"triple", "TERMINAL", "123", "", "123", "", 1, "1000.00"},
    {"approximation up", "TERMINAL", "124", "", "123", "", 5, "40.00"},
    {"approximation down", "TERMINAL", "122", "", "123", "", 5, "40.00"},
    {"two away", "TERMINAL", "125", "", "123", "", 0, ""},
    {"approximation wraps above 999", "TERMINAL", "000", "", "999", "", 5, "40.00"},
    {"approximation wraps below 000", "TERMINAL", "999", "", "000", "", 5, "40.00"},
    {"terminal", "TERMINAL", "23", "", "123", "", 2, "120.00"},
    {"terminal lost", "TERMINAL", "32", "", "123", "", 0, ""},
    {"punta", "TERMINAL", "3", "", "123", "", 3, "14.00"},
    {"punta lost", "TERMINAL", "1", "", "123", "", 0, ""},
    {"up: first two", "TERMINAL", "A12", "", "123", "", 4, "60.00"},
    {"down: last two", "TERMINAL", "A23", "", "123", "", 4, "60.00"},
    {"up and down both: paid once", "TERMINAL", "A11", "", "111", "", 4, "60.00"},
    {"up and down lost", "TERMINAL", "A13", "", "123", "", 0, ""},
    {"combined three", "TERMINAL", "V321", "", "123", "", 6, "200.00"},
    {"combined three, a digit twice", "TERMINAL", "V112", "", "121", "", 6, "200.00"},
    {"combined three lost", "TERMINAL", "V122", "", "121", "", 0, ""},
    {"sign wins", "TRIPLE A", "123", "ARI", "123", "ARI", 1, "1000.00"},
    {"worked example: other sign", "TRIPLE A", "123", "LEO", "123", "ARI", 0, ""},
    {"terminal with sign", "TRIPLE A", "23", "ari", "123", "ARI", 2, "120.00"},
    {"Ca-sign", "SIGNOS CA", "456", "Ca2", "456", "ca2", 1, "1000.00"},
    {"four digits", "CUATRO", "1234", "", "1234", "", 8, "8000.00"},
    {"four digits lost", "CUATRO", "1243", "", "1234", "", 0, ""},
    {"combined four", "CUATRO", "V4321", "", "1234", "", 7, "80.00"},
    {"combined four lost", "CUATRO", "V4322", "", "1234", "", 0, ""},
    {"triple of the four-digit tail", "CUATRO", "234", "", "1234", "", 1, "1000.00"},
    {"up of the four-digit tail", "CUATRO", "A23", "", "1234", "", 4, "60.00"},
    {"animal", "LOTTO 1", "05", "", "105", "", 9, "120.00"},
    {"animal lost", "LOTTO 1", "06", "", "105", "", 0, ""},
    {"zero typed 0, sent 90", "LOTTO 1", "90", "", "190", "", 9, "120.00"},
    {"zero as Z0", "LOTTO 1", "Z0", "", "190", "", 9, "120.00"},
    {"zero sent Z0", "LOTTO 1", "90", "", "1Z0", "", 9, "120.00"},
    {"zero slot: 90 is not zero", "GUACHARO", "90", "", "DZ0", "", 0, ""},
    {"zero slot: zero", "GUACHARO", "Z0", "", "DZ0", "", 9, "120.00"},
    {"zero slot: animal 90", "GUACHARO", "90", "", "D90", "", 9, "120.00"},
    {"double zero is not zero", "DIARIO", "00", "", "DZ0", "", 0, ""},
    {"EA with its Ca-sign", "ESPECIAL", "12", "CaM", "E12", "CaM", 9, "120.00"},
    {"EA with another Ca-sign", "ESPECIAL", "12", "Ca1", "E12", "CaM", 0, ""},
    {"Mega with MEG", "Mega Lotto", "12", "MEG", "112", "MEG", 15, "14.00"},
    {"Mega played, not drawn", "Mega Lotto", "12", "MEG", "112", "", 0, ""},
    {"plain animal of a Mega lottery", "Mega Lotto", "12", "", "112", "MEG", 9, "120.00"},
    {"animal of a pair, first", "PAREJAS", "05", "", "F5+12", "", 10, "120.00"},
    {"animal of a pair, second", "PAREJAS", "12", "", "F5+12", "", 10, "120.00"},
    {"animal of a pair, both halves: once", "PAREJAS", "05", "", "F5+5", "", 10, "120.00"},
    {"animal of a pair, zero", "PAREJAS", "90", "", "F0+12", "", 10, "120.00"},
    {"animal of a pair lost", "PAREJAS", "13", "", "F5+12", "", 0, ""},
    {"exact pair", "PAREJAS", "0512", "", "F5+12", "", 11, "8000.00"},
    {"reversed pair", "PAREJAS", "1205", "", "F5+12", "", 12, "80.00"},
    {"pair lost", "PAREJAS", "0513", "", "F5+12", "", 0, ""},
    {"one animal twice", "PAREJAS", "0505", "", "F5+5", "", 11, "8000.00"},
    {"one animal twice lost", "PAREJAS", "0505", "", "F5+12", "", 0, ""},
};

TEST_F(Premiun, WinningRulesOfEveryKind) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    for (const Regla& r : kReglas) {
        SCOPED_TRACE(std::string(r.why) + ": " + r.lottery + " " + r.numero);
        exec("DELETE FROM ren_tickets WHERE nro_ticket = 5001");
        exec("DELETE FROM premios_agencia");
        const std::string id = line(r.lottery, r.numero, r.signo);
        ASSERT_EQ(premia("2026-12-14", r.lottery, r.result, r.resultSign), "X");
        const Rows got = rows("SELECT tipo, valor_pre, factor, codigo_ban, cliente FROM premios_agencia WHERE id_ren = " + id);
        if (r.tipo == 0) {
            EXPECT_EQ(got, Rows{});
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0][0], std::to_string(r.tipo));
            EXPECT_EQ(got[0][1], r.prize);
            EXPECT_EQ(got[0][3], "R1");
            EXPECT_EQ(got[0][4], "CLIENTE REGLAS");
        }
    }
}

TEST_F(Premiun, FactorFromTheAgencyThenTheOwnerThenTheHeadBank) {
    fixClock(kFixtureDate, "20:00:00");
    exec("DELETE FROM porcentaje_agencia WHERE codigo_age = 'A1'");
    const std::string id = line("TERMINAL", "23", "", "3.00");
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_ter) VALUES "
         "('0001', 'TERMINAL', 'A', 50), ('R1', 'TERMINAL', 'A', 70.5) "
         "ON DUPLICATE KEY UPDATE estado_lot = VALUES(estado_lot), valor_ter = VALUES(valor_ter)");
    const std::string prize = "SELECT CONCAT(factor, ' ', valor_pre) FROM premios_agencia WHERE id_ren = " + id;
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar(prize), "70.5000 211.50");
    exec("DELETE FROM porcentaje_receptor WHERE codigo_age = 'R1'");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar(prize), "50.0000 150.00");
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_ter) VALUES ('A1', 'TERMINAL', 'A', 0)");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(rows("SELECT id_ren FROM premios_agencia WHERE id_ren = " + id), Rows{}) << "a factor 0 pays nothing";
    exec("UPDATE porcentaje_agencia SET valor_ter = 33.3333 WHERE codigo_age = 'A1'");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar(prize), "33.3333 100.00") << "ROUND(3.00 x 33.3333, 2)";
}

TEST_F(Premiun, AMissingRowFallsUpTheChainAndNoRowAnywhereRefuses) {
    fixClock(kFixtureDate, "20:00:00");
    // A1 under R1111, four levels down; only R1 holds a row for TERMINAL: R1111, R111 and R11 take it.
    exec("UPDATE agencias_banca SET codigo_ban = 'R1111' WHERE codigo_age = 'A1'");
    exec("DELETE FROM porcentaje_agencia WHERE codigo_age = 'A1'");
    exec("DELETE FROM porcentaje_receptor WHERE codigo_lot = 'TERMINAL'");
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_ter) VALUES ('R1', 'TERMINAL', 'A', 70.5)");
    const std::string id = line("TERMINAL", "23", "", "3.00");
    const std::string prize = "SELECT CONCAT(factor, ' ', valor_pre) FROM premios_agencia WHERE id_ren = " + id;
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar(prize), "70.5000 211.50");
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_ter) VALUES ('R111', 'TERMINAL', 'A', 60)");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar(prize), "60.0000 180.00") << "the nearest ancestor's row";

    // No row anywhere up the chain: refused with the lottery's name, nothing changed, nothing audited.
    exec("DELETE FROM porcentaje_receptor WHERE codigo_lot = 'TERMINAL'");
    const std::string before = state();
    const std::string audits = scalar("SELECT COUNT(*) FROM auditoria");
    EXPECT_EQ(consoleCall("SELECT b_premiun('20261214', 'TERMINAL', '124', '', 'red', '0001', 'TOK-0001')"),
              "45000: La loteria TERMINAL no tiene valores de premios");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), audits);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_calculo"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_valores"), "0") << "the owners' value rows outlive the refusal";
    // A lottery added to the catalogue gets the head bank's template row (zeros, not for sale yet).
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, estado_lot) VALUES ('NUEVA', 'NUE', 'NO', 'A')");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', estado_lot, valor_tri, valor_ter) FROM porcentaje_receptor "
                     "WHERE codigo_age = '0001' AND codigo_lot = 'NUEVA'"),
              "D|0.0000|0.0000");
}

TEST_F(Premiun, PletasOverTheDrawsOfTheProduct) {
    agencyValues();
    const std::string t = line("LOTTO 11", "T1213", "");
    const std::string c = line("LOTTO 11", "C1213", "");
    const std::string reversed = line("LOTTO 11", "C1312", "");
    const std::string late = line("LOTTO 12", "T1213", "");   // its window is LOTTO 12 alone
    const std::string prizes = "SELECT IFNULL(GROUP_CONCAT(CONCAT(id_ren, ':', tipo, ':', valor_pre) ORDER BY id_ren), '') "
                               "FROM premios_agencia WHERE tipo IN (13, 14)";
    fixClock(kFixtureDate, "11:30:00");
    ASSERT_EQ(premia("20261214", "LOTTO 11", "112", ""), "X");
    EXPECT_EQ(scalar(prizes), "") << "one of two animals drawn; the second draw not loaded";
    fixClock(kFixtureDate, "12:30:00");
    ASSERT_EQ(premia("20261214", "LOTTO 12", "113", ""), "X");
    EXPECT_EQ(scalar(prizes), t + ":13:1000.00," + c + ":14:8000.00");
    // A "T" pleta is won in any order; the "C" one only in the written order.
    ASSERT_EQ(premia("20261214", "LOTTO 11", "113", ""), "X");
    ASSERT_EQ(premia("20261214", "LOTTO 12", "112", ""), "X");
    EXPECT_EQ(scalar(prizes), t + ":13:1000.00," + reversed + ":14:8000.00");
    EXPECT_EQ(scalar("SELECT cod_loteria FROM premios_agencia WHERE id_ren = " + t), "LOTTO 11");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_pletas"), "0") << "the pleta lines' working rows outlive the settlement";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_valores"), "0") << "the owners' value rows outlive the settlement";
    (void)late;
}

TEST_F(Premiun, ReloadingGivesTheFirstRowsBackAndKeepsPaidRows) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    const std::string a = line("TERMINAL", "123", "");
    const std::string b = line("TERMINAL", "A45", "");
    const std::string both = line("TERMINAL", "3", "");   // wins with both results
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    const Rows first = prizes();
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(prizes(), first) << "the same result twice";
    ASSERT_EQ(premia("20261214", "TERMINAL", "453", ""), "X");
    EXPECT_NE(prizes(), first);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE id_ren = " + a), "0");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(prizes(), first) << "A, B, A";
    EXPECT_EQ(scalar("SELECT veces FROM historico_banca WHERE cod_loteria = 'TERMINAL'"), "4");

    // A paid row survives a result that makes its line lose, and its line never gets a second row.
    exec("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE id_ren IN (" + a + ", " + both + ")");
    const Rows paid = rows("SELECT * FROM premios_agencia WHERE estado = 'C' ORDER BY id_ren");
    ASSERT_EQ(premia("20261214", "TERMINAL", "453", ""), "X");
    EXPECT_EQ(rows("SELECT * FROM premios_agencia WHERE estado = 'C' ORDER BY id_ren"), paid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE id_ren IN (" + a + ", " + both + ")"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE id_ren = " + b), "1");
    EXPECT_EQ(auditCount("Premiar TERMINAL 2026-12-14 453  veces=5 lineas=1 monto=60.00 pagados_conservados=1"), 1)
        << scalar("SELECT operacion FROM auditoria ORDER BY id DESC LIMIT 1");
}

// A popular result on a busy day: tens of thousands of winning lines are all priced and written (the
// working table once held at most about 20,000 and the settlement failed with "table is full").
TEST_F(Premiun, ADrawWithTensOfThousandsOfWinnersIsSettledWhole) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, monto_total) "
         "SELECT 'A1', 600000 + seq, '2026-12-14', '09:00:00', 'CLIENTE', 2.00 FROM seq_1_to_30000");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
         "SELECT 600000 + seq, 'A1', '2026-12-14', 'TERMINAL', '123', '', 2.00, 'N' FROM seq_1_to_30000");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), ' ', SUM(valor_pre)) FROM premios_agencia WHERE cod_loteria = 'TERMINAL' "
                     "AND nro_ticket > 600000"),
              "30000 30000000.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_calculo"), "0");
}

TEST_F(Premiun, AnnulledAndInvalidLinesNeverWin) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    const std::string valid = line("TERMINAL", "99", "");
    exec("UPDATE ren_tickets SET anulado = 'S' WHERE id_ren = " + line("TERMINAL", "99", ""));
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, cliente, anulado) VALUES ('A1', 5002, '2026-12-14', '', 'S'), "
         "('A1', 5003, '2026-12-14', '', 'X')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
         "(5002, 'A1', '2026-12-14', 'TERMINAL', '99', '', 1, 'N'), (5003, 'A1', '2026-12-14', 'TERMINAL', '99', '', 1, 'N'), "
         "(5001, 'A1', '2026-12-14', 'TERMINAL', '1999', '', 1, 'N')");
    ASSERT_EQ(premia("20261214", "TERMINAL", "199", ""), "X");
    // Fixture line 1003/'99' is annulled too; only the valid line of a valid ticket wins.
    EXPECT_EQ(rows("SELECT id_ren, nro_ticket FROM premios_agencia WHERE numero = '99' OR numero = '1999'"),
              (Rows{{valid, "5001"}}));
    // Yesterday's lines are in the history: they are settled from there.
    ASSERT_EQ(premia("20261213", "TRIPLE A", "777", "pic"), "X");
    EXPECT_EQ(rows("SELECT codigo_age, nro_ticket, tipo, valor_pre FROM premios_agencia WHERE fecha = '2026-12-13'"),
              (Rows{{"A1", "990", "1", "1000.00"}}));
}

TEST_F(Premiun, APaymentDuringTheSettlementWaitsAndPaysTheNewRow) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    const std::string id = line("TERMINAL", "23", "");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    const std::string before = scalar("SELECT id_premio FROM premios_agencia WHERE id_ren = " + id);

    // The settlement of a reload holds its rows until it commits (held open here by the administrator's
    // transaction around the load's internal routine: the console's own call is refused inside a
    // transaction its client opened).
    gvb::db::Connection settler;
    ASSERT_TRUE(settler.connect(db().adminParams()));
    ASSERT_TRUE(settler.execute("START TRANSACTION"));
    std::vector<gvb::db::ResultSet> loaded;
    ASSERT_TRUE(settler.execute("SELECT b_pre_cargar('20261214', 'TERMINAL', '423', '', 'red', '0001')", &loaded));
    ASSERT_EQ(loaded.at(0).rows.at(0)[0].value_or("NULL"), "X");
    gvb::db::Connection payer;
    ASSERT_TRUE(payer.connect(db().adminParams()));
    std::atomic<bool> done{false};
    std::thread pay([&] {
        payer.execute("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE id_ren = " + id +
                      " AND estado = 'N'");
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done.load()) << "the payment waits for the settlement";
    ASSERT_TRUE(settler.execute("COMMIT"));
    pay.join();
    EXPECT_EQ(rows("SELECT estado, valor_pre, id_premio <> " + before + " FROM premios_agencia WHERE id_ren = " + id),
              (Rows{{"C", "120.00", "1"}}));
    // A reload now keeps it.
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    EXPECT_EQ(rows("SELECT estado, COUNT(*) FROM premios_agencia WHERE id_ren = " + id + " GROUP BY estado"),
              (Rows{{"C", "1"}}));
}

TEST_F(Premiun, ASettlementHoldsNoPrizeRowOfAnotherDraw) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    const std::string own = line("TERMINAL", "23", "");
    const std::string other = line("CUATRO", "0123", "");
    ASSERT_EQ(premia("20261214", "CUATRO", "0123", ""), "X");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    // A terminal pays by the prize's key.
    const std::string otherPrize = scalar("SELECT id_premio FROM premios_agencia WHERE id_ren = " + other);

    // A reload of TERMINAL left open: a terminal paying the other draw's prize of the same day does not
    // wait for it, while paying TERMINAL's own row would.
    // (Held open by the administrator's transaction around the load's internal routine: the console's
    // own call is refused inside a transaction its client opened.)
    gvb::db::Connection open;
    ASSERT_TRUE(open.connect(db().adminParams()));
    ASSERT_TRUE(open.execute("START TRANSACTION"));
    std::vector<gvb::db::ResultSet> loaded;
    ASSERT_TRUE(open.execute("SELECT b_pre_cargar('20261214', 'TERMINAL', '123', '', 'red', '0001')", &loaded));
    ASSERT_EQ(loaded.at(0).rows.at(0)[0].value_or("NULL"), "X");
    gvb::db::Connection payer;
    ASSERT_TRUE(payer.connect(db().adminParams()));
    ASSERT_TRUE(payer.execute("SET SESSION innodb_lock_wait_timeout = 1"));
    EXPECT_TRUE(payer.execute("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE id_premio = " +
                              otherPrize + " AND estado = 'N'"))
        << payer.lastError().message;
    EXPECT_FALSE(payer.execute("UPDATE premios_agencia SET estado = 'C' WHERE id_premio = (SELECT id_premio FROM "
                               "premios_agencia WHERE id_ren = " + own + ") AND estado = 'N'"));
    ASSERT_TRUE(open.execute("COMMIT"));
    EXPECT_EQ(rows("SELECT id_ren, estado FROM premios_agencia WHERE id_ren IN (" + own + ", " + other + ") ORDER BY id_ren"),
              (Rows{{own, "N"}, {other, "C"}}));
}

// Settlements take turns on the working tables: one of another day's draw, started while a
// settlement's transaction is open, waits for it before it holds any row of its own draw (which the
// first may read), then settles its draw whole.
TEST_F(Premiun, TwoSettlementsTakeTurns) {
    fixClock(kFixtureDate, "20:00:00");
    agencyValues();
    const std::string other = line("CUATRO", "0123", "");
    ASSERT_EQ(premia("20261214", "CUATRO", "0123", ""), "X");
    // The first held open by the administrator's transaction around the load's internal routine (the
    // console's own call is refused inside a transaction its client opened). The fixture's line of A1
    // yesterday: TRIPLE A "777" PIC.
    gvb::db::Connection first;
    ASSERT_TRUE(first.connect(db().adminParams()));
    ASSERT_TRUE(first.execute("START TRANSACTION"));
    std::vector<gvb::db::ResultSet> loaded;
    ASSERT_TRUE(first.execute("SELECT b_pre_cargar('20261213', 'TRIPLE A', '777', 'PIC', 'red', '0001')", &loaded));
    ASSERT_EQ(loaded.at(0).rows.at(0)[0].value_or("NULL"), "X");
    gvb::db::Connection second;
    ASSERT_TRUE(second.connect(db().adminParams()));
    std::atomic<bool> done{false};
    std::string answer;
    std::thread settle([&] {
        std::vector<gvb::db::ResultSet> rs;
        if (second.execute("SELECT b_pre_cargar('20261214', 'CUATRO', '0123', '', 'red', '0001')", &rs) && !rs.empty() &&
            !rs[0].rows.empty() && rs[0].rows[0][0])
            answer = *rs[0].rows[0][0];
        else
            answer = second.lastError().message;
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done.load()) << "the second settlement waits for the first";
    gvb::db::Connection reader;
    ASSERT_TRUE(reader.connect(db().adminParams()));
    EXPECT_TRUE(
        reader.execute("SELECT veces FROM historico_banca WHERE cod_loteria = 'CUATRO' AND fecha = '2026-12-14' "
                       "FOR UPDATE NOWAIT"))
        << "the waiting settlement holds its draw's result: " << reader.lastError().message;
    ASSERT_TRUE(first.execute("COMMIT"));
    settle.join();
    EXPECT_EQ(answer, "X");
    EXPECT_EQ(rows("SELECT cod_loteria, fecha, COUNT(*) FROM premios_agencia WHERE codigo_age = 'A1' AND "
                   "(cod_loteria, fecha) IN (('TRIPLE A', '2026-12-13'), ('CUATRO', '2026-12-14')) AND "
                   "(cod_loteria = 'TRIPLE A' OR id_ren = " +
                   other + ") GROUP BY 1, 2 ORDER BY 1"),
              (Rows{{"CUATRO", "2026-12-14", "1"}, {"TRIPLE A", "2026-12-13", "1"}}));
    EXPECT_EQ(scalar("SELECT veces FROM historico_banca WHERE cod_loteria = 'CUATRO' AND fecha = '2026-12-14'"), "2");
}

// A late result whose settlement would carry one agency's balance out of its rows' range sets that agency
// aside, as the close does: the result is stored and settled, every other code's accounts follow it, and
// the agency is logged, audited and named to the console.
TEST_F(Premiun, ALateResultSetsAsideTheOneCodeItCannotCarry) {
    agencyValues();
    exec(
        "INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
        "valor_tri, valor_ter) SELECT b.codigo_ban, l.codigo_lot, 'A', 11, 13, 40, 450, 55 FROM datos_banca b "
        "JOIN loterias_banca2 l WHERE b.codigo_ban <> '0001'");
    exec("CALL b_cierre_dia('2026-12-13')");
    // A1's balance at the bottom of the range: a credit as an earlier build let through.
    exec(
        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
        "VALUES ('A1', '2026-12-13', NOW(), '0001', 'red', 0, -999999999600, 'x')");
    exec("CALL acc_recalc('A1', '2026-12-13')");
    ASSERT_EQ(premia("20261213", "TRIPLE A", "777", "PIC"), "X");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE fecha = '2026-12-13' AND codigo_age = 'A1'"), "1");
    EXPECT_EQ(consoleScalar("SELECT @acc_fuera_codigos"), "A1");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod, desde) FROM acc_fuera_rango"), "A1|2026-12-13");
    EXPECT_EQ(auditCount("acc_recalc A1 desde 2026-12-13 | FUERA DE RANGO: %"), 1);
    EXPECT_EQ(auditCount("Premiar TRIPLE A 2026-12-13 777 PIC %"), 1);
    Rows others;
    for (const auto& r : account::breaches(db()))
        if (std::find(r.begin(), r.end(), "A1") == r.end()) others.push_back(r);
    EXPECT_EQ(others, Rows{});
    // Its sub-bank's rows took the prize: R1's day of the 13th shows it.
    EXPECT_EQ(scalar("SELECT premios > 0 FROM historico_pendiente_rec WHERE cod_agencia = 'R1' AND fecha = '2026-12-13'"),
              "1");
}

// Every table of the schema is InnoDB. The set-aside rolls one code back to a savepoint inside the
// statement that settles: a crash-safe Aria table takes no savepoint and failed every late result; a
// non-transactional table written in that statement made the rollback a statement of the binary log,
// on which a replica's reader stopped (tests/sales/test_replica.cpp).
TEST_F(Premiun, EveryTableIsTransactional) {
    EXPECT_EQ(rows("SELECT table_name, engine FROM information_schema.tables WHERE table_schema = DATABASE() "
                   "AND table_type = 'BASE TABLE' AND engine <> 'InnoDB'"),
              Rows{});
}

TEST_F(Premiun, ALateResultOfAClosedDayRebuildsTheHistoryOfItsAgenciesAndAncestors) {
    agencyValues();
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri, valor_ter) SELECT b.codigo_ban, l.codigo_lot, 'A', 11, 13, 40, 450, 55 FROM datos_banca b "
         "JOIN loterias_banca2 l WHERE b.codigo_ban <> '0001'");
    const std::string history =
        "SELECT 'a', fecha, cod_agencia, cod_loteria, brutas, brutas_ter, netas, premios, utilidad, premios_ter, p2, p3, "
        "p4 FROM historico_ganancias UNION ALL SELECT 'r', fecha, cod_agencia, cod_loteria, brutas, brutas_ter, netas, "
        "premios, utilidad, premios_ter, p2, p3, p4 FROM historico_ganancias_rec ORDER BY 1, 2, 3, 4";
    // Yesterday (the fixture's lines of A1: TRIPLE A "777" PIC, LOTTO 1 pleta "T0506") is closed first.
    exec("CALL b_cierre_dia('2026-12-13')");
    const Rows closed = rows(history);
    ASSERT_FALSE(closed.empty());
    ASSERT_EQ(premia("20261213", "TRIPLE A", "777", "PIC"), "X");
    ASSERT_EQ(premia("20261213", "LOTTO 1", "105", ""), "X");
    ASSERT_EQ(premia("20261213", "GUACHARO", "D06", ""), "X");   // completes the pleta of LOTTO 1
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(cod_loteria, ':', tipo, ':', valor_pre) ORDER BY tipo) FROM "
                     "premios_agencia WHERE fecha = '2026-12-13'"),
              "TRIPLE A:1:1000.00,LOTTO 1:13:1000.00");
    const Rows late = rows(history);
    EXPECT_NE(late, closed);
    EXPECT_EQ(scalar("SELECT premios FROM historico_ganancias WHERE fecha = '2026-12-13' AND cod_agencia = 'A1' "
                     "AND cod_loteria = 'LOTTO 1'"),
              "1000.00");
    EXPECT_EQ(scalar("SELECT premios FROM historico_ganancias_rec WHERE fecha = '2026-12-13' AND cod_agencia = 'R1' "
                     "AND cod_loteria = 'TRIPLE A'"),
              "1000.00");
    // Equal to a rebuild of the day from its lines and prizes.
    exec("CALL b_historia_dia('2026-12-13', NULL, NULL, 0)");
    EXPECT_EQ(rows(history), late);
    // A result that makes the line lose takes the prize out of the history again.
    ASSERT_EQ(premia("20261213", "TRIPLE A", "779", "PIC"), "X");
    EXPECT_EQ(scalar("SELECT premios FROM historico_ganancias_rec WHERE fecha = '2026-12-13' AND cod_agencia = 'R1' "
                     "AND cod_loteria = 'TRIPLE A'"),
              "0.00");

    // Today's result before the close changes no history row.
    fixClock(kFixtureDate, "20:00:00");
    const Rows before = rows(history);
    ASSERT_EQ(premia("20261214", "TRIPLE A", "123", "LEO"), "X");
    EXPECT_GT(std::stoi(scalar("SELECT COUNT(*) FROM premios_agencia WHERE fecha = '2026-12-14'")), 0);
    EXPECT_EQ(rows(history), before);
}

// Settlements of one draw that wait for each other end as if they had run one after the other: the same
// late result entered at once on two and four connections, and beside a re-settlement of its day. A
// connection holding the lock rows lets every writer start (its session checked, its snapshot taken)
// and wait, so each one after the first acts only after another one committed.
class PremiunCarreras : public Premiun {
protected:
    void prepare() {
        Premiun::SetUp();
        agencyValues();
        exec(
            "INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
            "valor_tri, valor_ter) SELECT b.codigo_ban, l.codigo_lot, 'A', 11, 13, 40, 450, 55 FROM datos_banca b "
            "JOIN loterias_banca2 l WHERE b.codigo_ban <> '0001'");
        // Winning and losing lines of several agencies on the 13th, beside the fixture's of A1.
        exec(
            "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, monto_total) VALUES "
            "('A1', 7001, '2026-12-13', '10:00:00', 'C1', 9), ('A11', 7002, '2026-12-13', '10:00:00', 'C2', 9), "
            "('A2', 7003, '2026-12-13', '10:00:00', 'C3', 9), ('A111', 7004, '2026-12-13', '10:00:00', 'C4', 9)");
        exec(
            "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
            "(7001, 'A1', '2026-12-13', 'TRIPLE A', '777', 'PIC', 3, 'N'), (7001, 'A1', '2026-12-13', 'TRIPLE A', '778', 'PIC', 2, 'N'), "
            "(7002, 'A11', '2026-12-13', 'TRIPLE A', '776', 'PIC', 4, 'N'), (7002, 'A11', '2026-12-13', 'TRIPLE A', '777', 'ARI', 4, 'N'), "
            "(7003, 'A2', '2026-12-13', 'TRIPLE A', '777', 'PIC', 5, 'N'), (7004, 'A111', '2026-12-13', 'TRIPLE A', '777', 'PIC', 1, 'N')");
        ASSERT_EQ(premia("20261213", "TRIPLE A", "777", "PIC"), "X");
        exec("CALL b_cierre_dia('2026-12-13')");
        // One prize already paid: it is kept whatever runs.
        exec("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE nro_ticket = 7003");
    }
    // Everything a settlement writes: prize rows, the result, the history and the accounts of the day.
    Rows outcome() {
        Rows r = rows(
            "SELECT codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, cliente, monto, valor_pre, "
            "estado, factor, tipo FROM premios_agencia ORDER BY nro_ticket, numero, signo");
        for (const char* sql :
             {"SELECT cod_loteria, fecha, numero, signo, veces FROM historico_banca ORDER BY 1, 2",
              "SELECT 'a', fecha, cod_agencia, cod_loteria, brutas, netas, premios, utilidad FROM historico_ganancias "
              "UNION ALL SELECT 'r', fecha, cod_agencia, cod_loteria, brutas, netas, premios, utilidad FROM "
              "historico_ganancias_rec ORDER BY 1, 2, 3, 4",
              "SELECT 'a', fecha, cod_agencia, premios, util_dia, saldo FROM historico_pendiente UNION ALL SELECT 'r', "
              "fecha, cod_agencia, premios, util_dia, saldo FROM historico_pendiente_rec ORDER BY 1, 2, 3"})
            for (auto& row : rows(sql)) r.push_back(row);
        return r;
    }
    // Whether c's statement stands at a lock row: the statement it runs touches bloqueos, three looks in a row.
    bool waiting(const gvb::db::Connection& c) {
        for (int i = 0; i < 3; ++i) {
            if (scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(c.threadId()) +
                       " AND INFO LIKE '%bloqueos%'") != "1")
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    // The calls, each on its own signed-in connection; at once: each starts while `lock` is held by another
    // connection, in order, and runs once the one before it waits.
    std::vector<std::string> run(const std::vector<std::string>& calls, bool atOnce, const std::string& lock) {
        std::vector<std::unique_ptr<gvb::db::Connection>> conns;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            conns.push_back(std::make_unique<gvb::db::Connection>());
            EXPECT_TRUE(conns.back()->connect(db().consoleParams()));
            signInAs(*conns.back(), "0001", "red");
        }
        std::vector<std::string> answers(calls.size());
        // As the console runs a function: again after a deadlock, which undid the whole statement, at most
        // three more times; the text of a conflict left over is the console's own.
        auto call = [&](std::size_t i) {
            for (int attempt = 0;; ++attempt) {
                std::vector<gvb::db::ResultSet> rs;
                if (conns[i]->execute(calls[i], &rs)) {
                    answers[i] = rs.empty() || rs[0].rows.empty() ? "ok" : rs[0].rows[0][0].value_or("NULL");
                    return;
                }
                const auto& e = conns[i]->lastError();
                if (e.number == gvb::db::Error::kDeadlock && attempt < 3 && calls[i].rfind("SELECT", 0) == 0) {
                    EXPECT_EQ(e.message, gvb::kLockConflictText) << calls[i];
                    continue;
                }
                answers[i] = e.sqlstate + ": " + e.message;
                return;
            }
        };
        if (!atOnce) {
            for (std::size_t i = 0; i < calls.size(); ++i) call(i);
            return answers;
        }
        gvb::db::Connection holder;
        EXPECT_TRUE(holder.connect(db().adminParams()));
        EXPECT_TRUE(holder.execute("START TRANSACTION"));
        EXPECT_TRUE(holder.execute("INSERT IGNORE INTO bloqueos (clave) VALUES (" + q(lock) + ")"));
        EXPECT_TRUE(holder.execute("SELECT clave FROM bloqueos WHERE clave = " + q(lock) + " FOR UPDATE"));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            threads.emplace_back(call, i);
            for (int n = 0; n < 1000 && !waiting(*conns[i]); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_TRUE(waiting(*conns[i])) << calls[i] << " does not wait for " << lock;
        }
        EXPECT_TRUE(holder.execute("COMMIT"));
        for (auto& t : threads) t.join();
        return answers;
    }
};

TEST_F(PremiunCarreras, SettlementsThatWaitedEndAsIfTheyRanOneAfterTheOther) {
    const std::string settle = "SELECT b_premiun('20261213', 'TRIPLE A', '777', 'PIC', 'red', '0001', 'TOK-0001')";
    const std::string resettle = "CALL rpremage('TT', 'TT', '2026-12-13', '2026-12-13', '0')";
    struct Case {
        const char* what;
        std::vector<std::string> calls;
        std::string lock;
    };
    const Case cases[] = {
        {"two settlements", {settle, settle}, "prem:TRIPLE A:2026-12-13"},
        {"four settlements", {settle, settle, settle, settle}, "prem:TRIPLE A:2026-12-13"},
        {"a re-settlement, then a settlement", {resettle, settle}, "prem:TRIPLE A:2026-12-13"},
        {"a settlement, then a re-settlement", {settle, resettle}, "cierre:2026-12-13"},
        // Both settle the pleta of LOTTO 1 (its window spans GUACHARO's draw).
        {"two draws of one product",
         {"SELECT b_premiun('20261213', 'LOTTO 1', '105', '', 'red', '0001', 'TOK-0001')",
          "SELECT b_premiun('20261213', 'GUACHARO', 'D06', '', 'red', '0001', 'TOK-0001')"},
         "cierre:2026-12-13"},
    };
    for (const Case& c : cases) {
        prepare();
        if (HasFatalFailure()) return;
        const auto serialAnswers = run(c.calls, false, c.lock);
        const Rows serial = outcome();
        prepare();
        if (HasFatalFailure()) return;
        EXPECT_EQ(run(c.calls, true, c.lock), serialAnswers) << c.what;
        EXPECT_EQ(outcome(), serial) << c.what;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.what;
    }
}

// What names a row for life never changes: a line's id (the close moves it by id, its prize names it), a
// ticket's agency, number and date, a device connection's key. Each try as the terminals' account (and
// the administrator's, for a line's id) is refused in words and changes nothing; the result loaded again
// pays the paid line no second time, and the sales that follow take their ids without a clash.
TEST_F(Premiun, WhatNamesARowForLifeNeverChanges) {
    gvb::db::Connection t;
    ASSERT_TRUE(connectTerminal(t));

    // 10:00: TERMINAL (closes 12:30) is open. A1 sells ticket 5001: the line that will win, and 20 more.
    agencyValues();
    const std::string won = line("TERMINAL", "123", "", "20.00");
    for (int i = 0; i < 20; ++i) line("TERMINAL", std::to_string(500 + i), "");
    const std::string open = line("TERMINAL", "999", "");
    const std::string history = scalar("SELECT id_ren FROM historico_ren_tickets WHERE nro_ticket = 900");
    auto names = [&] {
        return scalar(
            "SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS('|', id_ren, fecha, cod_agencia, nro_ticket) "
            "ORDER BY id_ren) FROM ren_tickets), (SELECT GROUP_CONCAT(id_ren ORDER BY id_ren) FROM historico_ren_tickets), "
            "(SELECT GROUP_CONCAT(CONCAT_WS('|', cod_agencia, nro_ticket, fecha) ORDER BY 1) FROM tickets), "
            "(SELECT GROUP_CONCAT(CONCAT_WS('|', cod_agencia, ide) ORDER BY 1) FROM age_conexiones), "
            "(SELECT GROUP_CONCAT(CONCAT_WS('|', id_premio, id_ren, estado) ORDER BY 1) FROM premios_agencia), "
            "(SELECT next_not_cached_value FROM ren_tickets_id))");
    };
    struct Case {
        bool terminal;
        std::string sql, text;
    };
    int accepted = 0;
    auto tryAll = [&](const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            gvb::db::Connection& w = c.terminal ? t : db().admin();
            const std::string before = names();
            if (w.execute(c.sql)) {
                ++accepted;
                ADD_FAILURE() << "accepted: " << c.sql;
                continue;
            }
            EXPECT_EQ(w.lastError().sqlstate, "45000") << c.sql << ": " << w.lastError().message;
            EXPECT_NE(w.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << w.lastError().message;
            EXPECT_EQ(names(), before) << c.sql;
        }
    };
    ASSERT_TRUE(t.execute("SET @n = (SELECT next_not_cached_value FROM ren_tickets_id) + 20"));
    tryAll({
        {true, "UPDATE ren_tickets SET id_ren = 5100000 WHERE id_ren = " + open, "id_ren"},
        // onto the next 20 values of the sequence
        {true,
         "UPDATE ren_tickets SET id_ren = (@n := @n - 1) + 1 WHERE cod_agencia = 'A1' AND nro_ticket = 5001 "
         "ORDER BY id_ren DESC LIMIT 20",
         "id_ren"},
        {true, "UPDATE ren_tickets SET id_ren = " + history + " WHERE id_ren = " + open, "id_ren"},
        {true,
         "UPDATE ren_tickets r JOIN tickets k ON k.cod_agencia = r.cod_agencia AND k.nro_ticket = r.nro_ticket "
         "SET r.id_ren = r.id_ren + 7000000, k.hora = '09:01:00' WHERE r.id_ren = " +
             open,
         "id_ren"},
        {true, "UPDATE tickets SET nro_ticket = 5999 WHERE cod_agencia = 'A1' AND nro_ticket = 1002", "no cambian"},
        {true, "UPDATE tickets SET cod_agencia = 'A2' WHERE cod_agencia = 'A1' AND nro_ticket = 1002", "no cambian"},
        {true, "UPDATE age_conexiones SET cod_agencia = 'A2', ide = 'OTRO' WHERE cod_agencia = 'A1'", "no cambian"},
        {false, "UPDATE historico_ren_tickets SET id_ren = 5000001 WHERE id_ren = " + history, "id_ren"},
        {false,
         "INSERT INTO historico_ren_tickets SELECT * FROM historico_ren_tickets WHERE id_ren = " + history +
             " ON DUPLICATE KEY UPDATE id_ren = 5000002",
         "id_ren"},
    });

    // 13:00: the draw closed; its result loaded, the winning line paid at the terminal.
    fixClock(kFixtureDate, "13:00:00");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    ASSERT_TRUE(t.execute("UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE id_ren = " + won))
        << t.lastError().message;
    tryAll({
        {true, "UPDATE ren_tickets SET id_ren = 5000000 WHERE id_ren = " + won, "id_ren"},
        {false, "UPDATE ren_tickets SET id_ren = 5000000 WHERE id_ren = " + won, "id_ren"},
        {true, "UPDATE tickets SET fecha = '2026-12-15' WHERE cod_agencia = 'A1' AND nro_ticket = 1002", "no cambian"},
    });
    t.execute("UPDATE ren_tickets SET id_ren = 5000000 WHERE id_ren = " + won);   // as the tester did
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    const std::string paidLine = "FROM premios_agencia WHERE codigo_age = 'A1' AND nro_ticket = 5001 AND numero = '123'";
    const std::string prizes = scalar(
        "SELECT CONCAT(COUNT(*), ' rows, ', IFNULL(SUM(estado = 'C'), 0), ' paid, ', "
        "IFNULL(SUM(valor_pre), 0)) " +
        paidLine);

    // Twenty sales of another agency on a draw still open: every line takes a new id.
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(7001 + i);
        if (!t.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (" + n +
                       ", 'A2', '2026-12-14', 'CUATRO', '123', 1)")) {
            ++failed;
            ADD_FAILURE() << t.lastError().message;
        }
    }
    std::printf("changes accepted %d; the paid line's prize rows after the reload: %s; sales failed %d of 20\n", accepted,
                prizes.c_str(), failed);
    EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), '/', SUM(estado = 'C'), '/', MIN(id_ren)) " + paidLine), "1/1/" + won);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE id_ren NOT IN (SELECT id_ren FROM ren_tickets)"), "0");
}

// While its draw is open, a sold line is still the terminals' to annul, and nothing else: a line written
// straight into the history, an annulment of the head office undone, a line moved onto another ticket,
// agency or day or given another number or amount, a ticket's total rewritten. Each try of the terminals'
// account is refused in words and changes nothing, and the settlement of the draw pays the one honest
// winning line alone.
TEST_F(Premiun, TheTerminalsMayOnlyAnnulASoldLineWhileItsDrawIsOpen) {
    gvb::db::Connection t;
    ASSERT_TRUE(connectTerminal(t));
    // 10:00, TERMINAL open till 12:30. A1's ticket 5001 holds the winning line; ticket 5002, the same
    // number, was annulled by the head office (ticket and line 'S', as the annulment leaves them).
    agencyValues();
    const std::string won = line("TERMINAL", "123", "", "20.00");
    exec(
        "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total, anulado) VALUES "
        "('A1', 5002, '2026-12-14', '09:10:00', 20.00, 'S')");
    exec(
        "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) VALUES "
        "(5002, 'A1', '2026-12-14', 'TERMINAL', '123', 20.00, 'S')");
    const std::string annulled = scalar("SELECT MAX(id_ren) FROM ren_tickets");
    auto sales = [&] {
        return scalar(
            "SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS('|', id_ren, cod_agencia, nro_ticket, fecha, "
            "cod_loteria, numero, signo, monto, anulado) ORDER BY id_ren) FROM ren_tickets), (SELECT CONCAT(COUNT(*), "
            "'|', SUM(monto)) FROM historico_ren_tickets), (SELECT GROUP_CONCAT(CONCAT_WS('|', cod_agencia, "
            "nro_ticket, fecha, monto_total, anulado) ORDER BY cod_agencia, nro_ticket) FROM tickets))");
    };
    const std::string history =
        "INSERT INTO historico_ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
        "VALUES (5001, 'A1', '2026-12-14', 'TERMINAL', '123', '', 9000.00, 'N')";
    const std::string key = " WHERE cod_agencia = 'A1' AND nro_ticket = ";
    auto newLine = [](const std::string& nro, const std::string& monto, const std::string& fecha = "2026-12-14",
                      const std::string& agencia = "A1") {
        return "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (" + nro +
               ", '" + agencia + "', '" + fecha + "', 'TERMINAL', '123', " + monto + ")";
    };
    auto newTicket = [](const std::string& nro, const std::string& total, const std::string& anulado = "N",
                        const std::string& agencia = "A1") {
        return "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total, anulado) VALUES ('" + agencia + "', " +
               nro + ", '2026-12-14', " + total + ", '" + anulado + "')";
    };
    // A device whose transaction holds an older view of the tables: taken while its clock already read
    // past the close, so that only its view of the lines is older (a line of 5010 is written after it).
    gvb::db::Connection old;
    ASSERT_TRUE(connectTerminal(old));
    // 5020: an annulled line whose ticket's row of sums is of an earlier day, the device's view taken
    // while it is there; the monitor's fold then drops it (below), and a line made it again.
    ASSERT_TRUE(
        t.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) "
                  "VALUES (5020, 'A1', '2026-12-14', 'TERMINAL', '9', 1.00, 'S')"))
        << t.lastError().message;
    exec("UPDATE suma_ticket SET fecha = '2026-12-13' WHERE cod_agencia = 'A1' AND nro_ticket = 5020");
    fixClock(kFixtureDate, "13:00:00");
    ASSERT_TRUE(olderView(old));
    ASSERT_TRUE(old.execute("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'A1'"));
    fixClock(kFixtureDate, "10:00:00");
    exec("DELETE FROM suma_ticket WHERE fecha < '2026-12-14'");   // the monitor's fold
    // A line may come before its ticket: these wait for theirs (and, without it, win nothing). 5008's
    // and 5010's tickets are sent only after their draw closed; 5009 is sold whole and its annulment
    // requested.
    for (const std::string& sql :
         {newLine("5005", "9.00"), newLine("5006", "5.00", "2026-12-15"), newLine("5007", "5.00"), newLine("5008", "5.00"),
          newLine("5010", "5.00"), newLine("5011", "5.00"), newLine("5012", "5.00", "2026-12-15"), newLine("5020", "5.00"),
          newLine("5021", "5.00"), newTicket("5009", "5"), newLine("5009", "5.00"),
          "UPDATE tickets SET anulado = 'X'" + key + "5009"})
        ASSERT_TRUE(t.execute(sql)) << sql << ": " << t.lastError().message;
    struct Case {
        std::string sql, text;
    };
    const std::vector<Case> cases = {
        {history, "INSERT command denied"},
        {"UPDATE tickets SET anulado = 'N'" + key + "5002", "no vuelve a ser valido"},
        {"UPDATE tickets SET anulado = 'X'" + key + "5002", "no vuelve a ser valido"},
        {"INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 5002, '2026-12-14', 20) "
         "ON DUPLICATE KEY UPDATE anulado = 'N'",
         "no vuelve a ser valido"},
        {"UPDATE ren_tickets SET anulado = 'N' WHERE id_ren = " + annulled, "no vuelve a ser valida"},
        {"UPDATE ren_tickets SET cod_agencia = 'A2', nro_ticket = 3001 WHERE id_ren = " + won, "solo puede anularla"},
        {"UPDATE ren_tickets SET nro_ticket = 987654 WHERE id_ren = " + won, "solo puede anularla"},
        {"UPDATE ren_tickets SET fecha = '2026-12-15' WHERE id_ren = " + won, "solo puede anularla"},
        {"UPDATE ren_tickets SET monto = 9000.00 WHERE id_ren = " + won, "solo puede anularla"},
        {"UPDATE ren_tickets SET numero = '124' WHERE id_ren = " + won, "solo puede anularla"},
        {"UPDATE ren_tickets r JOIN tickets k ON k.cod_agencia = r.cod_agencia AND k.nro_ticket = r.nro_ticket "
         "SET r.monto = 9000.00, k.monto_total = 9000.00 WHERE r.id_ren = " +
             won,
         "solo puede anularla"},
        {"UPDATE ren_tickets SET nro_ticket = 5001, anulado = 'N' WHERE id_ren = " + annulled, "solo puede anularla"},
        {"UPDATE tickets SET monto_total = 9000.00" + key + "5001", "total de un ticket no cambia"},
        // New lines and tickets: an amount or total not above zero (0.004 is stored as 0.00), a line
        // its valid ticket's total does not cover, of another day than its ticket, onto an annulled
        // ticket, of an agency that does not exist.
        {newLine("5001", "-60000.00"), "monto de una jugada debe ser mayor que cero"},
        {newLine("5001", "0"), "monto de una jugada debe ser mayor que cero"},
        {newLine("5001", "0.004"), "monto de una jugada debe ser mayor que cero"},
        {newTicket("5100", "-50"), "total de un ticket debe ser mayor que cero"},
        {newTicket("5100", "0.001"), "total de un ticket debe ser mayor que cero"},
        {newLine("5001", "7.00"), "suman mas que su total"},
        {newLine("5001", "7.00", "2026-12-15"), "fecha de su ticket"},
        {newLine("5001", "7.00", "2028-01-18"), "fecha de su ticket"},
        {newLine("5002", "7.00"), "anulado o en anulacion"},
        {newLine("5001", "7.00", "2026-12-14", "9999"), "agencia de la jugada no existe"},
        {newTicket("5100", "5", "N", "9999"), "agencia del ticket no existe"},
        // Lines written first (as a transaction may) whose ticket comes and disagrees with them.
        {newTicket("5005", "5"), "suman mas que su total"},
        {newTicket("5006", "5"), "fecha de su ticket"},
        {newTicket("5007", "5", "X"), "anulado o en anulacion"},
        {newTicket("5007", "5", "S"), "anulado o en anulacion"},
        // A state of annulment the settlement counts neither way, taken to step around the checks and
        // then left for 'N'.
        {"INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) VALUES "
         "(5001, 'A1', '2026-12-14', 'TERMINAL', '123', 1000.00, 'Z')",
         "valida (N) o anulada (S)"},
        {"UPDATE ren_tickets SET anulado = 'Z' WHERE id_ren = " + won, "solo pasa de valida (N) a anulada (S)"},
        {newTicket("5100", "5", "Z"), "valido (N), en anulacion (X) o anulado (S)"},
        {"UPDATE tickets SET anulado = 'Z'" + key + "5001", "no admite ese cambio"},
        // ... or a letter the column's collation takes for 'N' or 'S'.
        {"INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) VALUES "
         "(5001, 'A1', '2026-12-14', 'TERMINAL', '123', 1000.00, 'ñ')",
         "valida (N) o anulada (S)"},
        {"UPDATE ren_tickets SET anulado = 'n' WHERE id_ren = " + won, "solo pasa de valida (N) a anulada (S)"},
        {newTicket("5100", "5", "Ñ"), "valido (N), en anulacion (X) o anulado (S)"},
        {"UPDATE tickets SET anulado = 'x'" + key + "5001", "no admite ese cambio"},
    };
    int accepted = 0;
    for (const auto& c : cases) {
        const std::string before = sales();
        if (t.execute(c.sql)) {
            ++accepted;
            ADD_FAILURE() << "accepted: " << c.sql;
            continue;
        }
        EXPECT_NE(t.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << t.lastError().message;
        EXPECT_EQ(sales(), before) << c.sql;
    }
    // Behind the missing grant, the history's own trigger refuses a terminal's line as well.
    const std::string grantee = scalar(
        "SELECT CONCAT(QUOTE(User), '@', QUOTE(Host)) FROM mysql.user "
        "WHERE User = 'gvb_terminal' LIMIT 1");
    exec("GRANT INSERT ON historico_ren_tickets TO " + grantee);
    const std::string before = sales();
    const bool second = t.execute(history);
    exec("CALL b_permisos_terminal()");
    if (second) ++accepted;
    EXPECT_FALSE(second) << "accepted with the grant: " << history;
    EXPECT_EQ(t.lastError().sqlstate, "45000") << t.lastError().message;
    EXPECT_NE(t.lastError().message.find("historico"), std::string::npos) << t.lastError().message;
    EXPECT_EQ(sales(), before);

    // What a terminal does in its day still goes through: a sale, its annulment requested and completed;
    // a sale whose lines come first; an annulment requested and given up while the draw is open.
    for (const std::string& sql :
         {newTicket("5003", "5"), newLine("5003", "5"), "UPDATE tickets SET anulado = 'X'" + key + "5003",
          "UPDATE tickets SET anulado = 'S'" + key + "5003",
          std::string("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 5003"),
          newLine("5004", "2"), newLine("5004", "3"), newTicket("5004", "5"),
          "UPDATE tickets SET anulado = 'X'" + key + "5004", "UPDATE tickets SET anulado = 'N'" + key + "5004",
          "UPDATE tickets SET anulado = 'S'" + key + "5004",
          std::string("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 5004")})
        EXPECT_TRUE(t.execute(sql)) << sql << ": " << t.lastError().message;

    // 13:00: the draw closed, its result known. The ticket of a line written before the close comes now;
    // the annulment requested of 5009 is given up. Both refused, the draw settled: only the honest
    // line wins.
    fixClock(kFixtureDate, "13:00:00");
    for (const Case& c : {Case{newTicket("5008", "5"), "Sorteo cerrado"},
                          Case{"UPDATE tickets SET anulado = 'N'" + key + "5009", "solo la oficina decide"}}) {
        const std::string before = sales();
        if (t.execute(c.sql)) {
            ++accepted;
            ADD_FAILURE() << "accepted after the close: " << c.sql;
            continue;
        }
        EXPECT_NE(t.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << t.lastError().message;
        EXPECT_EQ(sales(), before) << c.sql;
    }
    // The device of the older view sends those tickets now: its rule meets the other device's lines as
    // last committed, also after the device has written a line of its own on the ticket (on DIARIO,
    // still open), whose change of the ticket's row shows it the row as current.
    const std::string own =
        "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) "
        "VALUES (";
    for (const Case& c :
         {Case{newTicket("5010", "5"), "Sorteo cerrado"},
          Case{own + "5011, 'A1', '2026-12-14', 'DIARIO', '12', 1.00, 'S')", ""},
          Case{newTicket("5011", "5"), "Sorteo cerrado"},
          Case{own + "5012, 'A1', '2026-12-14', 'DIARIO', '12', 1.00, 'S')", ""},
          Case{newTicket("5012", "5"), "fecha de su ticket"}, Case{newTicket("5020", "5"), "Sorteo cerrado"},
          Case{"INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 5021, '2026-12-15', 5)",
               "fecha de su ticket"}}) {
        const bool done = old.execute(c.sql);
        if (c.text.empty()) {
            EXPECT_TRUE(done) << c.sql << ": " << old.lastError().message;
            continue;
        }
        if (done) ++accepted;
        EXPECT_FALSE(done) << "accepted from an older view: " << c.sql;
        EXPECT_NE(old.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << old.lastError().message;
    }
    old.execute("ROLLBACK");
    ASSERT_EQ(premia("20261214", "TERMINAL", "123", ""), "X");
    const std::string paid = scalar(
        "SELECT CONCAT(COUNT(*), ' rows, ', IFNULL(SUM(valor_pre), 0)) FROM premios_agencia "
        "WHERE cod_loteria = 'TERMINAL' AND fecha = '2026-12-14'");
    std::printf("terminal writes accepted %d of %zu; TERMINAL's prizes: %s\n", accepted, cases.size() + 8, paid.c_str());
    // The fixture's winners of ticket 1002 and the honest line of 5001; nothing of 5002 or the history.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket, ':', monto) ORDER BY id_ren) FROM premios_agencia "
                     "WHERE cod_loteria = 'TERMINAL' AND fecha = '2026-12-14'"),
              "1002:3.00,1002:1.00,1002:2.00,5001:20.00");

    // The payment date is set by the payment alone, to the server's today: never backdated, never
    // moved while the prize is unpaid nor once it is paid.
    const std::string prize = " WHERE cod_loteria = 'TERMINAL' AND fecha = '2026-12-14' AND nro_ticket = 5001";
    auto payment = [&] {
        return scalar(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', id_premio, estado, IFNULL(fecha_pago, '-')) ORDER BY "
            "id_premio) FROM premios_agencia");
    };
    int payAccepted = 0;
    const std::vector<Case> payCases = {
        {"UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-11-04'" + prize, "con la fecha de hoy"},
        {"UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-15'" + prize, "con la fecha de hoy"},
        {"UPDATE premios_agencia SET fecha_pago = '2026-11-04'" + prize, "la pone solo su pago"},
        {"UPDATE premios_agencia SET fecha_pago = hoy()" + prize, "la pone solo su pago"},
    };
    for (const auto& c : payCases) {
        const std::string before = payment();
        if (t.execute(c.sql)) {
            ++payAccepted;
            ADD_FAILURE() << "accepted: " << c.sql;
            exec("UPDATE premios_agencia SET estado = 'N', fecha_pago = NULL" + prize);
            continue;
        }
        EXPECT_NE(t.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << t.lastError().message;
        EXPECT_EQ(payment(), before) << c.sql;
    }
    // Paid without naming the date: paid today. Then its date stays.
    EXPECT_TRUE(t.execute("UPDATE premios_agencia SET estado = 'C'" + prize)) << t.lastError().message;
    EXPECT_EQ(scalar("SELECT fecha_pago FROM premios_agencia" + prize), "2026-12-14");
    if (t.execute("UPDATE premios_agencia SET fecha_pago = '2026-11-04'" + prize)) ++payAccepted;
    EXPECT_EQ(scalar("SELECT fecha_pago FROM premios_agencia" + prize), "2026-12-14");
    std::printf("terminal payment-date writes accepted %d of %zu\n", payAccepted, payCases.size() + 1);
    EXPECT_EQ(payAccepted, 0);
}

// Lines sent at once by several terminal connections onto one ticket: as many are accepted as when they
// come one after the other, and the valid lines never add up to more than the ticket's total. Each
// writer may hold a transaction whose snapshot is older than the other writers' lines: its rule must
// still count them.
TEST_F(Premiun, LinesSentAtOnceOntoOneTicketStayWithinItsTotal) {
    agencyValues();
    int round = 0;
    for (const bool snapshot : {false, true}) {
        for (const bool atOnce : {false, true}) {
            for (const int writers : {2, 4}) {
                const std::string nro = std::to_string(5200 + ++round);
                std::vector<std::unique_ptr<gvb::db::Connection>> c;
                for (int i = 0; i < writers; ++i) {
                    c.push_back(std::make_unique<gvb::db::Connection>());
                    ASSERT_TRUE(connectTerminal(*c.back()));
                }
                // A total for half of the lines: 3.00 each.
                ASSERT_TRUE(
                    c[0]->execute("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', " + nro +
                                  ", '2026-12-14', " + std::to_string(3 * writers / 2) + ")"))
                    << c[0]->lastError().message;
                const std::string sql =
                    "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
                    "VALUES (" +
                    nro + ", 'A1', '2026-12-14', 'TERMINAL', '123', 3.00)";
                std::atomic<int> accepted{0}, ready{0}, begun{0};
                std::vector<std::string> refusals(static_cast<std::size_t>(writers));
                auto write = [&](int i) {
                    auto& k = *c[static_cast<std::size_t>(i)];
                    // The snapshot taken before any writer's line (at once: before all of them).
                    if (snapshot) {
                        olderView(k);
                        k.execute("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = " + nro);
                    }
                    ++begun;
                    while (atOnce && begun.load() < writers) std::this_thread::yield();
                    ++ready;
                    while (atOnce && ready.load() < writers) std::this_thread::yield();
                    if (k.execute(sql) && (!snapshot || k.execute("COMMIT")))
                        ++accepted;
                    else {
                        refusals[static_cast<std::size_t>(i)] = k.lastError().message;
                        k.execute("ROLLBACK");
                    }
                };
                eachWriter(writers, atOnce, write);
                std::printf("%d writers %s%s: %d lines accepted\n", writers, atOnce ? "at once" : "in turn",
                            snapshot ? ", each from an older snapshot" : "", accepted.load());
                EXPECT_EQ(accepted.load(), writers / 2)
                    << writers << (atOnce ? " at once" : " in turn") << (snapshot ? " snapshot" : "");
                for (const auto& r : refusals) {
                    if (!r.empty()) {
                        EXPECT_NE(r.find("suman mas que su total"), std::string::npos) << r;
                    }
                }
                EXPECT_EQ(scalar("SELECT SUM(monto) <= (SELECT monto_total FROM tickets WHERE cod_agencia = 'A1' AND "
                                 "nro_ticket = " +
                                 nro +
                                 ") FROM ren_tickets WHERE cod_agencia = 'A1' AND anulado = 'N' AND "
                                 "nro_ticket = " +
                                 nro),
                          "1");
            }
        }
    }
}

// The running sum of a ticket's lines follows what the terminals and the office do to them: a line
// annulled gives its amount back, and a ticket whose lines came first is held to their sum even when
// its writer began before some of them were committed.
TEST_F(Premiun, ATicketsLinesSumFollowsAnnulmentsAndLinesWrittenFirst) {
    agencyValues();
    gvb::db::Connection a, b;
    ASSERT_TRUE(connectTerminal(a));
    ASSERT_TRUE(connectTerminal(b));
    const std::string line = "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (";
    // 5401: total 2.00, a line of 2.00; annulled, it leaves room for another 2.00, and no more.
    ASSERT_TRUE(
        a.execute("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES "
                  "('A1', 5401, '2026-12-14', 2.00)"));
    ASSERT_TRUE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '123', 2.00)")) << a.lastError().message;
    EXPECT_FALSE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '124', 0.01)"));
    ASSERT_TRUE(a.execute("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 5401"));
    EXPECT_TRUE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '125', 2.00)")) << a.lastError().message;
    EXPECT_FALSE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '126', 0.01)"));
    // The office's annulment gives room back too.
    exec("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 5401 AND numero = '125'");
    EXPECT_TRUE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '128', 2.00)")) << a.lastError().message;
    EXPECT_FALSE(a.execute(line + "5401, 'A1', '2026-12-14', 'TERMINAL', '129', 0.01)"));
    EXPECT_EQ(scalar("SELECT SUM(monto) FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = 5401 AND anulado = 'N'"),
              "2.00");
    // 5402: lines first. b began before a's line of 1.00 was committed; b's own line of 1.50 and then
    // its ticket of 2.00 must meet a's line (2.50 > 2.00).
    ASSERT_TRUE(olderView(b));
    ASSERT_TRUE(b.execute("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'A1'"));
    ASSERT_TRUE(a.execute(line + "5402, 'A1', '2026-12-14', 'TERMINAL', '123', 1.00)")) << a.lastError().message;
    const bool sold = b.execute(line + "5402, 'A1', '2026-12-14', 'TERMINAL', '124', 1.50)") &&
                      b.execute(
                          "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES "
                          "('A1', 5402, '2026-12-14', 2.00)") &&
                      b.execute("COMMIT");
    const std::string why = sold ? "" : b.lastError().message;
    b.execute("ROLLBACK");
    EXPECT_FALSE(sold);
    EXPECT_NE(why.find("suman mas que su total"), std::string::npos) << why;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE cod_agencia = 'A1' AND nro_ticket = 5402"), "0");
    // 5403: a number whose row of sums is of an earlier day gets a ticket of today (2.00) and a line of
    // 2.00; the monitor's fold, which drops the rows of earlier days, keeps it, and b, whose view is
    // older than that line, cannot add another.
    ASSERT_TRUE(a.execute(line + "5403, 'A1', '2026-12-14', 'TERMINAL', '1', 1.00)")) << a.lastError().message;
    ASSERT_TRUE(a.execute("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 5403"));
    exec("UPDATE suma_ticket SET fecha = '2026-12-13' WHERE cod_agencia = 'A1' AND nro_ticket = 5403");
    ASSERT_TRUE(a.execute(
        "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 5403, '2026-12-14', 2.00)"))
        << a.lastError().message;
    ASSERT_TRUE(olderView(b));
    ASSERT_TRUE(b.execute("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'A1'"));
    ASSERT_TRUE(a.execute(line + "5403, 'A1', '2026-12-14', 'TERMINAL', '2', 2.00)")) << a.lastError().message;
    exec("DELETE FROM suma_ticket WHERE fecha < '2026-12-14'");
    const bool over = b.execute(line + "5403, 'A1', '2026-12-14', 'TERMINAL', '3', 1.00)") && b.execute("COMMIT");
    const std::string whyOver = over ? "" : b.lastError().message;
    b.execute("ROLLBACK");
    EXPECT_FALSE(over);
    EXPECT_NE(whyOver.find("suman mas que su total"), std::string::npos) << whyOver;
    EXPECT_EQ(scalar("SELECT SUM(monto) FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = 5403 AND anulado = 'N'"),
              "2.00");
    // 5404: a line of yesterday (2.00, its row of sums of that day) still there when today's first line
    // of the number comes; the day close then moves it, and today's ticket of 2.00 holds today's line.
    exec(
        "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
        "(5404, 'A1', '2026-12-13', 'TERMINAL', '1', 2.00)");
    exec("INSERT INTO suma_ticket (cod_agencia, nro_ticket, fecha, suma) VALUES ('A1', 5404, '2026-12-13', 2.00)");
    ASSERT_TRUE(a.execute(line + "5404, 'A1', '2026-12-14', 'TERMINAL', '2', 2.00)")) << a.lastError().message;
    exec("DELETE FROM ren_tickets WHERE cod_agencia = 'A1' AND nro_ticket = 5404 AND fecha = '2026-12-13'");
    EXPECT_TRUE(a.execute(
        "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 5404, '2026-12-14', 2.00)"))
        << a.lastError().message;
}

// Devices of one agency that each sell a ticket of their own in one transaction, in the order the
// terminals choose (the ticket first, the lines first, or each device its own): two and four at once
// end as one after the other, every sale kept, none refused, no device answered with a deadlock.
TEST_F(Premiun, DevicesOfOneAgencySellAtOnceAsInTurn) {
    agencyValues();
    enum Order { TicketFirst, LinesFirst, Mixed };
    int round = 0;
    for (const Order order : {TicketFirst, LinesFirst, Mixed}) {
        for (const bool atOnce : {false, true}) {
            for (const int writers : {2, 4}) {
                std::vector<std::unique_ptr<gvb::db::Connection>> c;
                for (int i = 0; i < writers; ++i) {
                    c.push_back(std::make_unique<gvb::db::Connection>());
                    ASSERT_TRUE(connectTerminal(*c.back()));
                }
                const int base = 5500 + 10 * ++round;
                std::atomic<int> sold{0}, ready{0};
                std::vector<std::string> errors(static_cast<std::size_t>(writers));
                auto sell = [&](int i) {
                    auto& k = *c[static_cast<std::size_t>(i)];
                    const std::string nro = std::to_string(base + i);
                    const std::string lines =
                                          "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, "
                                          "numero, monto) VALUES (" +
                                          nro + ", 'A1', '2026-12-14', 'TERMINAL', '123', 2.00)",
                                      ticket =
                                          "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES "
                                          "('A1', " +
                                          nro + ", '2026-12-14', 2.00)";
                    const bool ticketFirst = order == TicketFirst || (order == Mixed && i % 2 == 0);
                    ++ready;
                    while (atOnce && ready.load() < writers) std::this_thread::yield();
                    const bool ok = k.execute("START TRANSACTION") && k.execute(ticketFirst ? ticket : lines) &&
                                    (std::this_thread::sleep_for(std::chrono::milliseconds(atOnce ? 300 : 0)), true) &&
                                    k.execute(ticketFirst ? lines : ticket) && k.execute("COMMIT");
                    if (ok)
                        ++sold;
                    else {
                        errors[static_cast<std::size_t>(i)] = k.lastError().message;
                        k.execute("ROLLBACK");
                    }
                };
                eachWriter(writers, atOnce, sell);
                const char* name = order == TicketFirst ? "ticket first" : order == LinesFirst ? "lines first" : "mixed";
                std::printf("%d devices %s, %s: %d sales kept\n", writers, atOnce ? "at once" : "in turn", name,
                            sold.load());
                EXPECT_EQ(sold.load(), writers) << name << ' ' << ::testing::PrintToString(errors);
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets t JOIN ren_tickets r ON r.cod_agencia = t.cod_agencia "
                                 "AND r.nro_ticket = t.nro_ticket WHERE t.cod_agencia = 'A1' AND t.nro_ticket BETWEEN " +
                                 std::to_string(base) + " AND " + std::to_string(base + writers - 1)),
                          std::to_string(writers))
                    << name;
            }
        }
    }
}

// One device annuls (a line, or asks for its ticket's annulment) and then sells in the same
// transaction while another device of the agency writes a line on the ticket being annulled: both
// take the agency's sales lock first, so they end as if one ran after the other, never in a deadlock.
TEST_F(Premiun, DevicesOfOneAgencyAnnulAndSellAtOnceAsInTurn) {
    agencyValues();
    struct Case {
        const char* name;
        const char* annul;   // %T: the ticket
    };
    const Case cases[] = {
        {"a line annulled",
         "UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = %T AND numero = '11'"},
        {"a ticket's annulment asked", "UPDATE tickets SET anulado = 'X' WHERE cod_agencia = 'A1' AND nro_ticket = %T"},
    };
    auto with = [](std::string sql, const std::string& t) { return sql.replace(sql.find("%T"), 2, t); };
    int round = 0;
    for (const Case& cs : cases) {
        for (const int writers : {2, 4}) {
            std::string seen[2];
            for (const bool atOnce : {false, true}) {
                const int base = 7000 + 100 * ++round, pairs = writers / 2;
                gvb::db::Connection seller;
                ASSERT_TRUE(connectTerminal(seller));
                // Each pair's tickets, and one sold between pairs (numbers side by side are the next
                // test's: AnnulmentsByTicketBesideSalesOfTheNextNumbersEndAsInTurn).
                for (int p = 0; p < pairs; ++p) {
                    const std::string t = std::to_string(base + 10 * p), apart = std::to_string(base + 10 * p + 5);
                    ASSERT_TRUE(seller.execute(a1Ticket(t, "10.00")) && seller.execute(a1Line(t, "11")) &&
                                seller.execute(a1Line(t, "12")) && seller.execute(a1Ticket(apart, "2.00")) &&
                                seller.execute(a1Line(apart, "31")))
                        << seller.lastError().message;
                }
                const Devices d = runDevices(writers, atOnce, [&](gvb::db::Connection& k, int i) {
                    const int p = i / 2;
                    const std::string t = std::to_string(base + 10 * p), next = std::to_string(base + 10 * p + 1);
                    bool ok = k.execute("START TRANSACTION");
                    if (i % 2 == 0) {
                        // The annulling device: annuls, then sells a new ticket, lines first.
                        ok = ok && k.execute(with(cs.annul, t));
                        if (atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(400));
                        return ok && k.execute(a1Line(next, "21")) && k.execute(a1Ticket(next, "2.00"));
                    }
                    // The other device: a line on the ticket being annulled.
                    if (atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    return ok && k.execute(a1Line(t, "13"));
                });
                const std::string state = ::testing::PrintToString(d.outcome) + a1Numbers(base);
                std::printf("%d devices %s, %s: %d deadlocks; %s\n", writers, atOnce ? "at once" : "in turn", cs.name,
                            d.deadlocks, state.c_str());
                EXPECT_EQ(d.deadlocks, 0) << cs.name;
                seen[atOnce ? 1 : 0] = state;
            }
            EXPECT_EQ(seen[1], seen[0]) << cs.name << ", " << writers << " devices";
        }
    }
}

// Devices of one agency at their counters: some annul an earlier ticket by its number (its lines, then
// the ticket), while others sell the next numbers, ticket first and its line a moment later, as
// terminals do. The terminals' account reads as last committed statement by statement, so an
// annulment's scan of a ticket's lines holds no gap where the next ticket's line goes: none of them
// deadlocks, and at once ends as in turn.
TEST_F(Premiun, AnnulmentsByTicketBesideSalesOfTheNextNumbersEndAsInTurn) {
    agencyValues();
    int round = 0;
    for (const int writers : {2, 4}) {
        std::string seen[2];
        for (const bool atOnce : {false, true}) {
            const int base = 7600 + 100 * ++round, pairs = writers / 2;
            gvb::db::Connection seller;
            ASSERT_TRUE(connectTerminal(seller));
            std::vector<gvb::db::ResultSet> level;
            ASSERT_TRUE(seller.execute("SELECT @@tx_isolation", &level));
            ASSERT_EQ(level.at(0).rows.at(0).at(0).value_or(""), "READ-COMMITTED");
            // The tickets to annul, each followed by the number its neighbour sells next.
            for (int p = 0; p < pairs; ++p) {
                const std::string t = std::to_string(base + 2 * p);
                ASSERT_TRUE(seller.execute(a1Ticket(t, "4.00")) && seller.execute(a1Line(t, "11")) &&
                            seller.execute(a1Line(t, "12")))
                    << seller.lastError().message;
            }
            const Devices d = runDevices(writers, atOnce, [&](gvb::db::Connection& k, int i) {
                const int p = i / 2;
                const std::string t = std::to_string(base + 2 * p), next = std::to_string(base + 2 * p + 1);
                if (i % 2 == 0) {
                    // The selling device: the next number, its ticket first.
                    const bool ok = k.execute("START TRANSACTION") && k.execute(a1Ticket(next, "2.00"));
                    if (atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    return ok && k.execute(a1Line(next, "21"));
                }
                // The annulling device: every line of the earlier ticket, then the ticket.
                if (atOnce) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                return k.execute("START TRANSACTION") &&
                       k.execute("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = " + t) &&
                       k.execute("UPDATE tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = " + t);
            });
            const std::string state = ::testing::PrintToString(d.outcome) + a1Numbers(base);
            std::printf("%d devices %s: %d deadlocks; %s\n", writers, atOnce ? "at once" : "in turn", d.deadlocks,
                        state.c_str());
            EXPECT_EQ(d.deadlocks, 0);
            seen[atOnce ? 1 : 0] = state;
        }
        EXPECT_EQ(seen[1], seen[0]) << writers << " devices";
    }
}

// A new agency's first sales: the first device's rolled back while two others wait on its sales lock;
// both others are kept, no deadlock (the lock's row is made with the agency). Then its deletion while
// a sale is in flight waits for the sale and refuses in words, never a deadlock, and the sale stays.
TEST_F(Premiun, ANewAgencysFirstSalesAndItsDeletionTakeTurnsWithTheSale) {
    agencyValues();
    exec(
        "INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) "
        "SELECT 'AN', codigo_ban, 'AGENCIA NUEVA' FROM agencias_banca WHERE codigo_age = 'A1'");
    exec(
        "INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
        "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
        "SELECT 'AN', codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, valor_tri, valor_ter, valor_pun, "
        "valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter FROM porcentaje_agencia "
        "WHERE codigo_age = 'A1'");
    auto ticket = [](int nro) {
        return "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('AN', " + std::to_string(nro) +
               ", '2026-12-14', 2.00)";
    };
    gvb::db::Connection first, second, third;
    ASSERT_TRUE(connectTerminal(first) && connectTerminal(second) && connectTerminal(third));
    ASSERT_TRUE(first.execute("START TRANSACTION") && first.execute(ticket(1))) << first.lastError().message;
    std::string outcome[2];
    std::vector<std::thread> waiting;
    int n = 0;
    for (gvb::db::Connection* k : {&second, &third}) {
        const int i = n++;
        waiting.emplace_back([k, i, &ticket, &outcome] {
            const bool ok = k->execute("START TRANSACTION") && k->execute(ticket(2 + i)) && k->execute("COMMIT");
            outcome[i] = ok ? "kept" : std::to_string(k->lastError().number) + " " + k->lastError().message;
            if (!ok) k->execute("ROLLBACK");
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(first.execute("ROLLBACK"));
    for (auto& th : waiting) th.join();
    EXPECT_EQ(outcome[0], "kept");
    EXPECT_EQ(outcome[1], "kept");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(nro_ticket ORDER BY nro_ticket) FROM tickets WHERE cod_agencia = 'AN'"), "2,3");

    // The deletion while a sale (a ticket and its line) is in flight.
    ASSERT_TRUE(first.execute("START TRANSACTION") && first.execute(ticket(4)) &&
                first.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
                              "VALUES (4, 'AN', '2026-12-14', 'TERMINAL', '123', 2.00)"))
        << first.lastError().message;
    std::string deleted;
    std::thread deleting([&] { deleted = consoleCall("CALL b_age_eli('AN')"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool committed = first.execute("COMMIT");
    const std::string why = committed ? "" : first.lastError().message;
    deleting.join();
    EXPECT_TRUE(committed) << why;
    EXPECT_EQ(deleted, "45000: Tiene jugada para el dia de hoy y no podra ser eliminado...");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age = 'AN'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = 'AN' AND nro_ticket = 4"), "1");

    // A sold ticket whose lines are annulled (or not sent yet) still holds the agency from its deletion.
    ASSERT_TRUE(first.execute("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'AN'")) << first.lastError().message;
    EXPECT_EQ(consoleCall("CALL b_age_eli('AN')"), "45000: Tiene jugada para el dia de hoy y no podra ser eliminado...");

    // A code changed by hand has its sales lock too.
    exec("UPDATE agencias_banca SET codigo_age = 'AM' WHERE codigo_age = 'AN'");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM venta_agencia WHERE cod_agencia = 'AM'"), "1");
}

// A terminal is judged on what others committed, whatever isolation level it asks for. Lines loaded
// by the administrator (counted in their ticket's row as they are written) and an annulment of one of
// them not committed: a device reading uncommitted work (READ UNCOMMITTED, for its session or its next
// transaction alone) would count one line, and with the annulment undone the ticket's valid lines
// would exceed its total. Its ticket waits for the annulment, and meets both lines.
TEST_F(Premiun, ATerminalReadingUncommittedWorkIsJudgedOnWhatWasCommitted) {
    agencyValues();
    const std::string lines = "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES ";
    exec(lines +
         "(7801, 'A1', '2026-12-14', 'TERMINAL', '11', 5.00), (7801, 'A1', '2026-12-14', 'TERMINAL', '12', 5.00), "
         "(7802, 'A1', '2026-12-14', 'TERMINAL', '11', 5.00), (7802, 'A1', '2026-12-14', 'TERMINAL', '12', 5.00)");
    struct Case {
        const char* level;
        const char* nro;
        const char* write;   // the device's first write of the number: its ticket, or a line of it
    };
    const Case cases[] = {
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "7801",
         "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 7801, '2026-12-14', 5.00)"},
        {"SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "7802",
         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
         "(7802, 'A1', '2026-12-14', 'TERMINAL', '13', 1.00)"},
    };
    for (const Case& c : cases) {
        gvb::db::Connection head, t;
        ASSERT_TRUE(head.connect(db().adminParams()));
        ASSERT_TRUE(head.execute("START TRANSACTION") &&
                    head.execute(std::string("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND "
                                             "nro_ticket = ") +
                                 c.nro + " AND numero = '11'"));
        ASSERT_TRUE(connectTerminal(t));
        ASSERT_TRUE(t.execute(c.level));
        bool wrote = false;
        std::thread device([&] { wrote = t.execute(c.write); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(head.execute("ROLLBACK"));
        device.join();
        if (std::string(c.nro) == "7801") {
            // The ticket of 5.00 meets 10.00 of valid lines.
            EXPECT_FALSE(wrote) << c.level;
            EXPECT_EQ(t.lastError().message, "Las jugadas del ticket suman mas que su total") << c.level;
        } else {
            // The line is kept, and the row of sums counts both valid lines and it.
            EXPECT_TRUE(wrote) << c.level << ": " << t.lastError().message;
            EXPECT_EQ(scalar("SELECT suma FROM suma_ticket WHERE cod_agencia = 'A1' AND nro_ticket = 7802"), "11.00");
        }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE cod_agencia = 'A1' AND nro_ticket = 7801"), "0");
    // So a ticket of 5.00 for 7802 meets 11.00 of lines.
    gvb::db::Connection t;
    ASSERT_TRUE(connectTerminal(t));
    EXPECT_FALSE(t.execute(
        "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES ('A1', 7802, '2026-12-14', 5.00)"));
    EXPECT_EQ(t.lastError().message, "Las jugadas del ticket suman mas que su total");
}

// Loads of lines by another account than the terminals' (the administrator's), 2 and 4 at once onto
// the same tickets, each in one transaction: every ticket's row of sums ends equal to its valid lines of
// today, as the same loads one after the other leave it.
TEST_F(Premiun, LoadsOfLinesAtOnceCountAsInTurn) {
    agencyValues();
    int round = 0;
    for (const int writers : {2, 4}) {
        std::string seen[2];
        for (const bool atOnce : {false, true}) {
            const int base = 7700 + 100 * ++round;
            std::vector<std::unique_ptr<gvb::db::Connection>> c;
            for (int i = 0; i < writers; ++i) {
                c.push_back(std::make_unique<gvb::db::Connection>());
                ASSERT_TRUE(c.back()->connect(db().adminParams()));
            }
            std::atomic<int> failed{0};
            auto load = [&](int i) {
                auto& k = *c[static_cast<std::size_t>(i)];
                std::string values;
                for (int t = 0; t < 4; ++t)
                    values += std::string(values.empty() ? "" : ", ") + "(" + std::to_string(base + t) +
                              ", 'A1', '2026-12-14', 'TERMINAL', '" + std::to_string(10 * i + t) + "', 1.00, '" +
                              (t == i % 4 ? "S" : "N") + "')";
                if (!(k.execute("START TRANSACTION") &&
                      k.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, "
                                "anulado) VALUES " +
                                values) &&
                      k.execute("COMMIT")))
                    ++failed;
            };
            eachWriter(writers, atOnce, load);
            EXPECT_EQ(failed.load(), 0);
            const std::string b = std::to_string(base), range = " BETWEEN " + b + " AND " + std::to_string(base + 99);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM suma_ticket s WHERE s.cod_agencia = 'A1' AND s.nro_ticket" + range +
                             " AND s.suma <> (SELECT IFNULL(SUM(monto), 0) FROM ren_tickets r WHERE r.cod_agencia = "
                             "'A1' AND r.nro_ticket = s.nro_ticket AND r.anulado = 'N')"),
                      "0");
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM suma_ticket WHERE cod_agencia = 'A1' AND nro_ticket" + range), "4");
            seen[atOnce ? 1 : 0] = a1Numbers(base);
        }
        EXPECT_EQ(seen[1], seen[0]) << writers << " loads";
    }
}

// The console's annulment of a ticket and a device annulling the same ticket's lines at once: the
// console takes the agency's sales lock before the ticket, as the terminals do, so it waits for the
// device and then finds the ticket annulled, never a deadlock.
TEST_F(Premiun, TheConsolesAnnulmentWaitsForADevicesAnnulmentOfTheSameTicket) {
    agencyValues();
    gvb::db::Connection t;
    ASSERT_TRUE(connectTerminal(t));
    ASSERT_TRUE(t.execute("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES "
                          "('A1', 7901, '2026-12-14', 4.00)") &&
                t.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
                          "(7901, 'A1', '2026-12-14', 'TERMINAL', '11', 2.00), "
                          "(7901, 'A1', '2026-12-14', 'TERMINAL', '12', 2.00)"))
        << t.lastError().message;
    ASSERT_TRUE(t.execute("START TRANSACTION") &&
                t.execute("UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 7901 "
                          "AND numero = '11'"))
        << t.lastError().message;
    std::string console;
    std::thread annul([&] { console = consoleCall("CALL anularb('7901', 'A1', 'red', '0001', 'TOK-0001')"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool device = t.execute(
                            "UPDATE ren_tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 7901 "
                            "AND numero = '12'") &&
                        t.execute("UPDATE tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 7901") &&
                        t.execute("COMMIT");
    const std::string why = device ? "" : std::to_string(t.lastError().number) + " " + t.lastError().message;
    annul.join();
    EXPECT_TRUE(device) << why;
    EXPECT_EQ(console.rfind("45000: ", 0), 0u) << console;
    EXPECT_EQ(scalar("SELECT CONCAT(t.anulado, GROUP_CONCAT(r.anulado ORDER BY r.numero)) FROM tickets t JOIN ren_tickets "
                     "r USING (cod_agencia, nro_ticket) WHERE t.cod_agencia = 'A1' AND t.nro_ticket = 7901"),
              "SS,S");
}

}  // namespace
