// The live sales monitor on the server: bl_monitoreo_linea against a hand-written aggregate of the
// same lines (the reports fixture plus a morning of sales with annulled tickets and lines, prefixed
// plays and pletas), for every receiver, lottery, sign, kind, minimum and cap the console sends; the
// refusals; a user restricted to some lotteries; refreshes while sales are being committed; and the
// user's lottery list bl_lote_usu.
#include "tests/support/ReportsFixture.h"

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

using namespace gvb::test;

namespace {

class Monitoreo : public ReportDataDb {
protected:
    void SetUp() override {
        ReportDataDb::SetUp();
        if (HasFatalFailure()) return;
        sellMorning(5000, 200);
    }

    // A morning of sales: `count` tickets from 07:00 on, cycling over the agencies of both branches,
    // three lines each over five lotteries with numbers that repeat, so groups collect many lines;
    // every 17th ticket annulled, every 13th line annulled; straight plays beside "A", "V", "T" and
    // "B" plays, a punta and a pair.
    void sellMorning(int first, int count) {
        const std::string from = std::to_string(first), to = std::to_string(first + count - 1);
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, usuario, monto_total, anulado) "
             "WITH RECURSIVE n (i) AS (SELECT " + from + " UNION ALL SELECT i + 1 FROM n WHERE i < " + to + ") "
             "SELECT ELT(1 + i % 5, 'A1', 'A11', 'A111', 'A1111', 'A2'), i, '2026-12-14', "
             "SEC_TO_TIME(25200 + (i % 1000) * 11), 'taq', 0, IF(i % 17 = 0, 'S', 'N') FROM n");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
             "WITH RECURSIVE n (i) AS (SELECT " + from + " UNION ALL SELECT i + 1 FROM n WHERE i < " + to + "), "
             "k (j) AS (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) "
             "SELECT i, ELT(1 + i % 5, 'A1', 'A11', 'A111', 'A1111', 'A2'), '2026-12-14', "
             "  ELT(1 + (i + j) % 5, 'TRIPLE A', 'TERMINAL', 'CUATRO', 'LOTTO 1', 'PAREJAS'), "
             "  CASE (i + j) % 5 WHEN 0 THEN ELT(1 + (i * j) % 4, '123', '456', '123', 'A12') "
             "    WHEN 1 THEN ELT(1 + (i + j) % 5, '45', '12', '123', 'V123', '7') "
             "    WHEN 2 THEN ELT(1 + i % 3, '1234', '4321', 'V4321') "
             "    WHEN 3 THEN ELT(1 + (i + j) % 4, '05', '12', 'Z0', 'T0512') "
             "    ELSE ELT(1 + i % 3, '05', '0512', 'B99') END, "
             "  IF((i + j) % 5 = 0, ELT(1 + i % 3, 'ARI', 'LEO', 'PIC'), ''), "
             "  1 + (i * 7 + j * 3) % 9 + IF(i % 2 = 1, 0.50, 0), IF((i + j) % 13 = 0, 'S', 'N') "
             "FROM n JOIN k");
    }

    Rows monitor(const std::string& rece, const std::string& lotes, const std::string& signo, const std::string& clase,
                 const std::string& minimo = "", const std::string& tope = "1000", const std::string& bank = "0001",
                 const std::string& user = "red") {
        return consoleRows("CALL bl_monitoreo_linea(" + q(rece) + "," + q(lotes) + "," + q(signo) + "," + q(clase) +
                           "," + q(minimo) + "," + q(tope) + "," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) +
                           ")");
    }
    std::string refusal(const std::string& rece, const std::string& lotes, const std::string& minimo,
                        const std::string& tope = "1000", const std::string& bank = "0001",
                        const std::string& user = "red", const std::string& signo = "T",
                        const std::string& clase = "Todos") {
        return consoleCall("CALL bl_monitoreo_linea(" + q(rece) + "," + q(lotes) + "," + q(signo) + "," + q(clase) +
                           "," + q(minimo) + "," + q(tope) + "," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) +
                           ")");
    }

    // Today's counted straight plays, aggregated by hand: valid, neither the line nor its ticket
    // annulled, no "A", "V", "T", "C" or "B" prefix; `where` narrows the lines (r: the line, l: its
    // lottery, a: its agency). The largest line of a group is the first written among the equal ones.
    Rows hand(const std::string& where, const std::string& minimo = "0", int cap = 1000, bool onConsole = false,
              int skip = 0) {
        const std::string sql =
            "WITH x AS (SELECT r.*, LEFT(l.signo_lot, 1) AS sorte, a.nombre_age, "
            "  SUM(r.monto) OVER w AS mt, COUNT(*) OVER w AS cuenta, MAX(r.monto) OVER w AS maxm, "
            "  ROUND(VAR_POP(r.monto) OVER w, 4) AS vr, "
            "  ROW_NUMBER() OVER (PARTITION BY r.cod_loteria, r.numero, r.signo ORDER BY r.monto DESC, r.id_ren) AS rn "
            "  FROM ren_tickets r JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket "
            "  JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria "
            "  JOIN agencias_banca a ON a.codigo_age = r.cod_agencia "
            "  WHERE r.fecha = '2026-12-14' AND r.anulado = 'N' AND t.anulado = 'N' AND r.valida = 1 "
            "    AND LEFT(r.numero, 1) NOT IN ('A', 'V', 'T', 'C', 'B') AND (" + where + ") "
            "  WINDOW w AS (PARTITION BY r.cod_loteria, r.numero, r.signo)) "
            "SELECT cod_loteria, sorte, signo, numero, mt, cuenta, maxm, ROUND(mt / cuenta, 2), vr, nro_ticket, "
            "  cod_agencia, fecha, nombre_age FROM x WHERE rn = 1 AND mt > " + minimo +
            " ORDER BY mt DESC, cod_loteria, numero, signo LIMIT " + std::to_string(skip) + ", " + std::to_string(cap);
        return onConsole ? consoleRows(sql) : rows(sql);
    }

    // The procedure's rows against the hand's: every column, the variance within its last decimal.
    static void expectSame(const Rows& got, const Rows& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i) + ": " + want[i][0] + " " + want[i][3] + " " + want[i][2]);
            ASSERT_EQ(got[i].size(), 13u);
            for (std::size_t c = 0; c < 13; ++c) {
                if (c == 8) EXPECT_NEAR(std::stod(got[i][c]), std::stod(want[i][c]), 0.00011);
                else if (c == 4 || c == 6 || c == 7) EXPECT_DOUBLE_EQ(std::stod(got[i][c]), std::stod(want[i][c])) << c;
                else EXPECT_EQ(got[i][c], want[i][c]) << c;
            }
        }
    }
    static std::set<std::string> lotteries(const Rows& r) {
        std::set<std::string> s;
        for (const auto& row : r) s.insert(row[0]);
        return s;
    }
};

TEST_F(Monitoreo, EveryFilterEqualsTheHandAggregate) {
    signInAs("0001", "red");
    const std::string open10 = "l.estado_lot = 'A'";   // at 10:00 every active lottery is open
    struct Case {
        const char* name;
        const char* rece;
        const char* lotes;
        const char* signo;
        const char* clase;
        const char* minimo;
        const char* tope;
        std::string where;
        const char* handMinimo;
        int cap;
    } cases[] = {
        {"everything open", "Todos", "Abiertas", "T", "Todos", "", "1000", open10, "0", 1000},
        // Quoted: the day's lotteries; unquoted: the ticked ones. The ticked ones among the day's are shown.
        {"the ticked one among the day's", "Todos", "'TRIPLE A','CUATRO','LOTTO 1',NOEXISTE, LOTTO 1 ,,''", "T",
         "Todos", "0", "1000", "r.cod_loteria = 'LOTTO 1'", "0", 1000},
        {"the day's when nothing is ticked", "Todos", "'TRIPLE A','CUATRO',", "T", "Todos", "0", "1000",
         "r.cod_loteria IN ('TRIPLE A', 'CUATRO')", "0", 1000},
        {"ticked ones with no day's set", "Todos", "TRIPLE A, NOEXISTE,CUATRO", "T", "Todos", "0", "1000",
         "r.cod_loteria IN ('TRIPLE A', 'CUATRO')", "0", 1000},
        {"lotteries without sign", "Todos", "Abiertas", "N", "Todos", "", "1000", open10 + " AND l.signo_lot = 'NO'",
         "0", 1000},
        {"lotteries with sign", "Todos", "Abiertas", "S", "Todos", "", "1000", open10 + " AND l.signo_lot = 'SI'", "0",
         1000},
        {"triples", "Todos", "Abiertas", "T", "Triples", "", "1000", open10 + " AND CHAR_LENGTH(r.numero) = 3", "0",
         1000},
        {"terminals and animals", "Todos", "Abiertas", "T", "Terminales", "", "1000",
         open10 + " AND CHAR_LENGTH(r.numero) = 2", "0", 1000},
        {"four digits and pairs", "Todos", "Abiertas", "T", "P", "", "1000", open10 + " AND CHAR_LENGTH(r.numero) = 4",
         "0", 1000},
        {"minimum 10", "Todos", "Abiertas", "T", "Todos", "10", "1000", open10, "10", 1000},
        {"minimum 10,5", "Todos", "Abiertas", "T", "Todos", "10,5", "1000", open10, "10.5", 1000},
        {"minimum 99.75 of terminals", "Todos", "Abiertas", "T", "Terminales", " 99.75 ", "1000",
         open10 + " AND CHAR_LENGTH(r.numero) = 2", "99.75", 1000},
        {"the cap", "Todos", "Abiertas", "T", "Todos", "", "3", open10, "0", 3},
        {"a sub-bank's sub-tree", "R11", "Abiertas", "T", "Todos", "", "1000",
         open10 + " AND a.codigo_ban IN ('R11', 'R111', 'R1111')", "0", 1000},
        {"a code with its trailing blank", "R2 ", "Abiertas", "T", "Todos", "", "1000",
         open10 + " AND a.codigo_ban = 'R2'", "0", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows got = monitor(c.rece, c.lotes, c.signo, c.clase, c.minimo, c.tope);
        EXPECT_FALSE(got.empty());
        expectSame(got, hand(c.where, c.handMinimo, c.cap));
    }
}

TEST_F(Monitoreo, WhatNeverCounts) {
    signInAs("0001", "red");
    const Rows all = monitor("Todos", "Abiertas", "T", "Todos");
    for (const auto& r : all) {
        SCOPED_TRACE(r[0] + " " + r[3]);
        // No prefixed play, pleta or raffle ticket; no invalid line (1234 on TERMINAL).
        EXPECT_EQ(std::string("AVTCB").find(r[3][0]), std::string::npos);
        EXPECT_FALSE(r[0] == "TERMINAL" && r[3] == "1234");
        // The largest play's ticket is a valid one of that number.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets r JOIN tickets t USING (cod_agencia, nro_ticket) "
                         "WHERE t.anulado = 'N' AND r.anulado = 'N' AND r.cod_agencia = " + q(r[10]) +
                         " AND r.nro_ticket = " + r[9] + " AND r.cod_loteria = " + q(r[0]) + " AND r.numero = " +
                         q(r[3]) + " AND r.signo = " + q(r[2]) + " AND r.monto = " + r[6]),
                  "1");
    }
    // The fixture's own lines: ticket 3002 is being annulled ('X'), 2001 annulled, 99 an annulled line.
    for (const auto& r : all) {
        EXPECT_FALSE(r[0] == "LOTTO 1" && r[3] == "07");
        EXPECT_FALSE(r[0] == "TRIPLE A" && r[3] == "555");
        EXPECT_FALSE(r[0] == "TERMINAL" && r[3] == "99");
    }
    // TRIPLE A 123 ARI: the fixture's 10.00 of ticket 1001 is the largest, on ticket 1001 of A1.
    bool seen = false;
    for (const auto& r : all)
        if (r[0] == "TRIPLE A" && r[3] == "123" && r[2] == "ARI") {
            seen = true;
            EXPECT_EQ(r[1], "S");
            EXPECT_EQ(r[6], "10.00");
            EXPECT_EQ(r[9] + "/" + r[10] + "/" + r[11], "1001/A1/2026-12-14");
        }
    EXPECT_TRUE(seen);
    // A tie on the largest play: the line written first gives the ticket.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A2', 6001, '2026-12-14', 'N'), "
         "('A1', 6002, '2026-12-14', 'N')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
         "(6001, 'A2', '2026-12-14', 'CUATRO', '9999', '', 50.00), (6002, 'A1', '2026-12-14', 'CUATRO', '9999', '', 50.00)");
    for (const auto& r : monitor("Todos", "CUATRO", "T", "P"))
        if (r[3] == "9999") {
            EXPECT_EQ(r[4] + " " + r[5] + " " + r[6] + " " + r[7] + " " + r[8], "100.00 2 50.00 50.00 0.0000");
            EXPECT_EQ(r[9] + "/" + r[10] + "/" + r[12], "6001/A2/" + scalar("SELECT nombre_age FROM agencias_banca "
                                                                              "WHERE codigo_age = 'A2'"));
        }
}

TEST_F(Monitoreo, OpenLotteriesFollowTheClock) {
    signInAs("0001", "red");
    EXPECT_TRUE(lotteries(monitor("Todos", "Abiertas", "T", "Todos")).count("TRIPLE A"));
    // 12:45: TRIPLE A and TERMINAL closed at 12:30; what a selection names still shows.
    fixClock("2026-12-14", "12:45:00");
    const auto open = lotteries(monitor("Todos", "Abiertas", "T", "Todos"));
    EXPECT_EQ(open, (std::set<std::string>{"CUATRO", "LOTTO 1", "PAREJAS", "GUACHARO", "DIARIO", "ESPECIAL",
                                           "Mega Lotto", "SIGNOS CA"}));
    expectSame(monitor("Todos", "Abiertas", "T", "Todos"),
               hand("r.cod_loteria NOT IN ('TRIPLE A', 'TERMINAL', 'LOTTO 11', 'LOTTO 12', 'INACTIVA')"));
    EXPECT_TRUE(lotteries(monitor("Todos", "'TRIPLE A',", "T", "Todos")).count("TRIPLE A"));
    // Sunday: CUATRO (Monday to Saturday) does not play.
    fixClock("2026-12-20", "08:00:00");
    exec("UPDATE ren_tickets SET fecha = '2026-12-20'");
    EXPECT_FALSE(lotteries(monitor("Todos", "Abiertas", "T", "Todos")).count("CUATRO"));
}

TEST_F(Monitoreo, RestrictedUserAndSubBank) {
    // A user restricted to TRIPLE A and LOTTO 1 sees only those, in both lottery modes.
    exec("UPDATE usuarios_banca SET usu_lote = 'TRA,LT1' WHERE codigo_ban = '0001' AND usuario_ban = 'oper'");
    signInAs("0001", "oper");
    EXPECT_EQ(lotteries(monitor("Todos", "Abiertas", "T", "Todos", "", "1000", "0001", "oper")),
              (std::set<std::string>{"TRIPLE A", "LOTTO 1"}));
    expectSame(monitor("Todos", "'CUATRO','TRIPLE A','PAREJAS',TRIPLE A,PAREJAS", "T", "Todos", "", "1000", "0001", "oper"),
               hand("r.cod_loteria = 'TRIPLE A'"));
    EXPECT_EQ(consoleRows("CALL bl_lote_usu('oper', '0001', 2)"), (Rows{{"TRIPLE A", "TRA"}, {"LOTTO 1", "LT1"}}));

    // A sub-bank's "Todos" is exactly its sub-tree; its own code too; a code outside it is refused.
    signInAs("R11", "redr");
    const std::string tree = "a.codigo_ban IN ('R11', 'R111', 'R1111') AND l.estado_lot = 'A'";
    expectSame(monitor("Todos", "Abiertas", "T", "Todos", "", "1000", "R11", "redr"), hand(tree));
    expectSame(monitor("R11 ", "Abiertas", "T", "Todos", "", "1000", "R11", "redr"), hand(tree));
    expectSame(monitor("R1111", "Abiertas", "T", "Todos", "", "1000", "R11", "redr"),
               hand("a.codigo_ban = 'R1111' AND l.estado_lot = 'A'"));
    for (const char* outside : {"R1", "R2", "0001", "NOEXISTE"})
        EXPECT_EQ(refusal(outside, "Abiertas", "", "1000", "R11", "redr").substr(0, 6), "45000:") << outside;
}

TEST_F(Monitoreo, TheTickedLotteriesOfAnUnrestrictedUser) {
    // "red" may see every lottery: ticking one among the day's shows that one only, and a ticked one
    // that is not among the day's shows nothing.
    signInAs("0001", "red");
    const std::string day = "'TRIPLE A','TERMINAL','CUATRO','LOTTO 1','PAREJAS',";
    EXPECT_EQ(lotteries(monitor("Todos", day + "CUATRO", "T", "Todos")), (std::set<std::string>{"CUATRO"}));
    EXPECT_EQ(lotteries(monitor("Todos", day + "CUATRO,PAREJAS", "T", "Todos")),
              (std::set<std::string>{"CUATRO", "PAREJAS"}));
    EXPECT_TRUE(monitor("Todos", "'TRIPLE A',CUATRO", "T", "Todos").empty());
}

TEST_F(Monitoreo, PagesOfAThousand) {
    // 1,500 more groups: "1000" answers rows 1 to 1000 of the order, "2000" rows 1001 to 2000.
    signInAs("0001", "red");
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 97001, '2026-12-14', 'N')");
    exec("SET SESSION max_recursive_iterations = 5000");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) "
         "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1499) "
         "SELECT 97001, 'A1', '2026-12-14', 'CUATRO', LPAD(i, 4, '0'), '', 1 + i % 37 FROM n");
    const std::string open10 = "l.estado_lot = 'A'";
    const Rows first = monitor("Todos", "Abiertas", "T", "Todos", "", "1000");
    const Rows second = monitor("Todos", "Abiertas", "T", "Todos", "", "2000");
    ASSERT_EQ(first.size(), 1000u);
    EXPECT_FALSE(second.empty());
    expectSame(first, hand(open10, "0", 1000));
    expectSame(second, hand(open10, "0", 1000, false, 1000));
    EXPECT_NE(first.front(), second.front());
}

TEST_F(Monitoreo, Refusals) {
    signInAs("0001", "red");
    EXPECT_EQ(refusal("Todos", "Abiertas", "abc"), "45000: El monto minimo debe ser un numero");
    EXPECT_EQ(refusal("Todos", "Abiertas", "1,5,5"), "45000: El monto minimo debe ser un numero");
    EXPECT_EQ(refusal("Todos", "Abiertas", "-3"), "45000: El monto minimo debe ser un numero");
    EXPECT_EQ(refusal("Todos", "Abiertas", "", "0"), "45000: El numero de registros de la consulta no es valido");
    EXPECT_EQ(refusal("Todos", "Abiertas", "", "mil"), "45000: El numero de registros de la consulta no es valido");
    EXPECT_EQ(refusal("Todos", "Abiertas", "", "1000", "0001", "red", "X"), "45000: El signo de la consulta no es valido");
    EXPECT_EQ(refusal("Todos", "Abiertas", "", "1000", "0001", "red", "T", "Dobles"),
              "45000: El tipo de numero de la consulta no es valido");
    // Another user's name, or no session: refused before anything is read.
    EXPECT_EQ(refusal("Todos", "Abiertas", "", "1000", "0001", "jefe").substr(0, 6), "45000:");
    // An empty selection finds nothing.
    EXPECT_TRUE(monitor("Todos", ",,''", "T", "Todos").empty());
}

TEST_F(Monitoreo, LotteryListOfTheUser) {
    signInAs("0001", "red");
    const Rows all = consoleRows("CALL bl_lote_usu('red', '0001', 2)");
    EXPECT_EQ(all, rows("SELECT codigo_lot, id FROM loterias_banca2 WHERE estado_lot = 'A' ORDER BY posicion, codigo_lot"));
    EXPECT_EQ(all.front(), (std::vector<std::string>{"TRIPLE A", "TRA"}));
    EXPECT_EQ(consoleCall("CALL bl_lote_usu('red', '0001', 1)"), "45000: Modo de consulta no valido");
    EXPECT_EQ(consoleCall("CALL bl_lote_usu('jefe', '0001', 2)"), "45000: El usuario no es el de la sesion");
}

// Refreshes while another connection keeps committing tickets: each answer equals the hand aggregate
// read in the same snapshot, so a refresh sums exactly the lines committed before it.
TEST_F(Monitoreo, RefreshesWhileSalesAreCommitted) {
    signInAs("0001", "red");
    std::atomic<bool> stop{false};
    std::atomic<int> sold{0};
    std::thread seller([&] {
        gvb::db::Connection c;
        if (!c.connect(db().adminParams())) return;
        for (int batch = 0; batch < 40 && !stop; ++batch) {
            const std::string first = std::to_string(8000 + batch * 10), last = std::to_string(8009 + batch * 10);
            c.execute("START TRANSACTION");
            c.execute("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) WITH RECURSIVE n (i) AS (SELECT " +
                      first + " UNION ALL SELECT i + 1 FROM n WHERE i < " + last + ") SELECT 'A1', i, '2026-12-14', 'N' "
                      "FROM n");
            c.execute("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) "
                      "WITH RECURSIVE n (i) AS (SELECT " + first + " UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
                      ") SELECT i, 'A1', '2026-12-14', 'TERMINAL', ELT(1 + i % 3, '45', '12', '123'), '', 1 + i % 4 FROM n");
            c.execute("COMMIT");
            ++sold;
        }
    });
    int refreshes = 0;
    while (sold < 40 && refreshes < 60) {
        ASSERT_EQ(consoleCall("START TRANSACTION WITH CONSISTENT SNAPSHOT"), "");
        const Rows got = monitor("Todos", "TERMINAL", "T", "Todos");
        const Rows want = hand("r.cod_loteria = 'TERMINAL'", "0", 1000, true);
        ASSERT_EQ(consoleCall("COMMIT"), "");
        expectSame(got, want);
        ++refreshes;
    }
    stop = true;
    seller.join();
    EXPECT_GT(refreshes, 1);
    expectSame(monitor("Todos", "TERMINAL", "T", "Todos"), hand("r.cod_loteria = 'TERMINAL'"));
}

// The whole bank's running totals through every way a line enters or leaves the count, each step
// followed by a refresh (which folds the deltas): the totals equal a fresh aggregate of the lines, the
// refresh's rows equal the hand's, and no delta is left. The steps run on the administrator's
// connection as the terminals' statements would; "refused" marks a step whose statement fails.
TEST_F(Monitoreo, TotalsFollowEveryChangeOfTheLines) {
    signInAs("0001", "red");
    const std::string open10 = "l.estado_lot = 'A'";
    auto exact = [&](const std::string& step) {
        SCOPED_TRACE(step);
        expectSame(monitor("Todos", "Abiertas", "T", "Todos"), hand(open10));
        EXPECT_EQ(rows("SELECT * FROM mon_desacordes"), Rows{});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM mon_delta"), "0");
    };
    exact("the morning's sales");
    const std::string sale9001 =
        "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
        "(9001, 'A2', '2026-12-14', 'TRIPLE A', '123', 'LEO', 40), (9001, 'A2', '2026-12-14', 'TERMINAL', '45', '', 7.5), "
        "(9001, 'A2', '2026-12-14', 'LOTTO 1', '05', '', 3)";
    const std::string ticket9001 = "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A2', 9001, '2026-12-14', 'N')";
    const std::string key9002 = "cod_agencia = 'A1' AND nro_ticket = 9002";
    // The largest line of the busiest group of TERMINAL, as it stands when the step runs.
    const std::string largest =
        "(SELECT id_ren FROM (SELECT r.id_ren FROM ren_tickets r JOIN tickets t USING (cod_agencia, nro_ticket) "
        " WHERE r.cod_loteria = 'TERMINAL' AND r.numero = '45' AND r.anulado = 'N' AND t.anulado = 'N' "
        " ORDER BY r.monto DESC, r.id_ren LIMIT 1) x)";
    struct Step {
        const char* name;
        std::vector<std::string> sql;
        bool refused;
    } steps[] = {
        {"a sale written lines first", {"START TRANSACTION", sale9001, ticket9001, "COMMIT"}, false},
        {"a sale written ticket first",
         {"START TRANSACTION", "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 9002, '2026-12-14', 'N')",
          "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
          "(9002, 'A1', '2026-12-14', 'TERMINAL', '45', '', 60), (9002, 'A1', '2026-12-14', 'TERMINAL', '12', '', 2)",
          "COMMIT"},
         false},
        {"a ticket written as annulled after its lines",
         {"START TRANSACTION", "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
          "VALUES (9003, 'A2', '2026-12-14', 'TERMINAL', '45', 99)",
          "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A2', 9003, '2026-12-14', 'S')", "COMMIT"},
         false},
        {"the re-sent sale refused by its key", {"START TRANSACTION", sale9001, ticket9001}, true},
        {"an annulment requested ('N' to 'X')", {"UPDATE tickets SET anulado = 'X' WHERE " + key9002}, false},
        {"the request given up ('X' back to 'N')", {"UPDATE tickets SET anulado = 'N' WHERE " + key9002}, false},
        {"the annulment completed ('X', then 'S' with its lines)",
         {"START TRANSACTION", "UPDATE tickets SET anulado = 'X' WHERE " + key9002,
          "UPDATE tickets SET anulado = 'S' WHERE " + key9002, "UPDATE ren_tickets SET anulado = 'S' WHERE " + key9002,
          "COMMIT"},
         false},
        {"an annulled ticket valid again", {"UPDATE tickets SET anulado = 'N' WHERE " + key9002}, false},
        {"one line annulled", {"UPDATE ren_tickets SET anulado = 'S' WHERE nro_ticket = 9001 AND numero = '45'"}, false},
        {"a line's amount, number and lottery changed",
         {"UPDATE ren_tickets SET monto = 12.25 WHERE nro_ticket = 9001 AND numero = '05'",
          "UPDATE ren_tickets SET numero = '124' WHERE nro_ticket = 9001 AND numero = '123'",
          "UPDATE ren_tickets SET cod_loteria = 'LOTTO 1', numero = '12', signo = '' WHERE nro_ticket = 9002 AND numero = '12'"},
         false},
        {"the largest line of a group removed", {"DELETE FROM ren_tickets WHERE id_ren = " + largest}, false},
        {"the largest line of a group annulled", {"UPDATE ren_tickets SET anulado = 'S' WHERE id_ren = " + largest}, false},
        {"a ticket removed", {"DELETE FROM tickets WHERE cod_agencia = 'A2' AND nro_ticket = 9001"}, false},
        {"a line moved to another ticket", {"UPDATE ren_tickets SET nro_ticket = 5005 WHERE nro_ticket = 9001 AND numero = '124'"}, false},
    };
    for (const Step& st : steps) {
        bool failed = false;
        for (const std::string& sql : st.sql)
            if (!db().admin().execute(sql)) failed = true;
        if (st.refused) db().admin().execute("ROLLBACK");
        EXPECT_EQ(failed, st.refused) << st.name << ": " << db().admin().lastError().message;
        exact(st.name);
    }
    // The console's annulment of a whole ticket.
    ASSERT_EQ(consoleCall("CALL anularb('5001', 'A11', 'red', '0001', " + q(tokenOf("0001")) + ")"), "");
    ASSERT_EQ(scalar("SELECT anulado FROM tickets WHERE cod_agencia = 'A11' AND nro_ticket = 5001"), "S");
    exact("the console's annulment");
}

// The day's totals rebuilt from the lines while sales wait unfolded: the rebuild leaves their deltas
// for the fold, which then counts each sale once; the fold drops totals of earlier days. A line of
// an earlier day removed (as the day close removes them) writes no delta.
TEST_F(Monitoreo, RebuildAndEarlierDays) {
    signInAs("0001", "red");
    monitor("Todos", "Abiertas", "T", "Todos");
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 9101, '2026-12-14', 'N')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
         "(9101, 'A1', '2026-12-14', 'TERMINAL', '45', 500), (9101, 'A1', '2026-12-14', 'TERMINAL', '77', 1)");
    exec("UPDATE ren_tickets SET anulado = 'S' WHERE nro_ticket = 5003 AND cod_agencia = 'A1111'");
    EXPECT_EQ(scalar("SELECT COUNT(*) > 0 FROM mon_delta"), "1");
    exec("UPDATE mon_total SET mt = mt + 1000, cuenta = cuenta + 3 WHERE cod_loteria = 'TERMINAL'");   // any damage
    exec("INSERT INTO mon_total (fecha, cod_loteria, numero, signo, mt, cuenta) VALUES ('2026-12-13', 'TERMINAL', '45', '', 5, 1)");
    exec("CALL b_monitoreo_reconstruir('2026-12-14')");
    EXPECT_EQ(scalar("SELECT COUNT(*) > 0 FROM mon_delta"), "1");
    expectSame(monitor("Todos", "Abiertas", "T", "Todos"), hand("l.estado_lot = 'A'"));
    EXPECT_EQ(rows("SELECT * FROM mon_desacordes"), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mon_total WHERE fecha < '2026-12-14'"), "0");

    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 9102, '2026-12-13', 'N')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
         "(9102, 'A1', '2026-12-13', 'TERMINAL', '45', 5)");
    exec("DELETE FROM ren_tickets WHERE fecha < '2026-12-14'");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mon_delta"), "0");
}

// Two sales with the same numbers written in opposite order, their transactions open side by side:
// neither waits on the other (a wait would end in the short lock time-out set here), both count.
TEST_F(Monitoreo, SalesOfTheSameNumbersDoNotWaitOnEachOther) {
    signInAs("0001", "red");
    monitor("Todos", "Abiertas", "T", "Todos");
    gvb::db::Connection a, b;
    ASSERT_TRUE(a.connect(db().adminParams()));
    ASSERT_TRUE(b.connect(db().adminParams()));
    auto run = [](gvb::db::Connection& c, const std::string& sql) { EXPECT_TRUE(c.execute(sql)) << sql << ": " << c.lastError().message; };
    auto line = [](const char* nro, const char* numero) {
        return std::string("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (") +
               nro + ", 'A1', '2026-12-14', 'TERMINAL', '" + numero + "', 3)";
    };
    for (auto* c : {&a, &b}) run(*c, "SET SESSION innodb_lock_wait_timeout = 2");
    run(a, "START TRANSACTION");
    run(b, "START TRANSACTION");
    run(a, "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 9201, '2026-12-14', 'N')");
    run(b, "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, anulado) VALUES ('A1', 9202, '2026-12-14', 'N')");
    run(a, line("9201", "45"));
    run(b, line("9202", "12"));
    run(a, line("9201", "12"));
    run(b, line("9202", "45"));
    run(a, "COMMIT");
    run(b, "COMMIT");
    expectSame(monitor("Todos", "Abiertas", "T", "Todos"), hand("l.estado_lot = 'A'"));
    EXPECT_EQ(rows("SELECT * FROM mon_desacordes"), Rows{});
}

}  // namespace
