// What the terminals' own account may not write, tried through a real connection of that account: a
// sale after the draw closed or for a past day, a change of a sold line after its close, an annulment
// after the close, a prize rewritten or paid twice. Each is refused with its text and changes nothing;
// what a terminal does in its day (a sale while open, its annulment, a payment) goes through, and the
// administrator's writes are not concerned.
#include "tests/sim/SimFixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace gvb::test {
namespace {

class TerminalRules : public SimDb {
protected:
    // Every row the terminals can reach, summed up.
    std::string state() {
        return scalar(
            "SELECT CONCAT_WS('/', "
            "(SELECT CONCAT(COUNT(*), ':', SUM(CRC32(CONCAT_WS('|', cod_agencia, nro_ticket, fecha, monto_total, anulado)))) "
            "FROM tickets), "
            "(SELECT CONCAT(COUNT(*), ':', IFNULL(SUM(CRC32(CONCAT_WS('|', id_ren, cod_agencia, nro_ticket, fecha, "
            "cod_loteria, numero, signo, monto, anulado))), 0)) FROM ren_tickets), "
            "(SELECT CONCAT(COUNT(*), ':', IFNULL(SUM(CRC32(CONCAT_WS('|', id_ren, fecha, cod_loteria, monto))), 0)) "
            "FROM historico_ren_tickets), "
            "(SELECT CONCAT(COUNT(*), ':', SUM(CRC32(CONCAT_WS('|', id_premio, id_ren, codigo_age, nro_ticket, valor_pre, "
            "estado, IFNULL(fecha_pago, '-'))))) FROM premios_agencia))");
    }
};

TEST_F(TerminalRules, TheTerminalsAccountIsRefusedWhatNoTerminalMayDo) {
    makeNetwork(4, 12, 31);
    fixClock("2026-12-14", "14:00:00");   // a Monday: some draws closed already, some still open
    const std::string closed = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 <= '14:00:00' "
                                      "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    const std::string open = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '14:00:00' "
                                    "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    const std::string a = scalar("SELECT MIN(codigo_age) FROM agencias_banca");
    const std::string b = scalar("SELECT MAX(codigo_age) FROM agencias_banca");
    ASSERT_FALSE(closed.empty());
    ASSERT_FALSE(open.empty());
    ASSERT_NE(a, b);
    const std::string A = db().quote(a), C = db().quote(closed), O = db().quote(open);
    // Sold this morning: ticket 1 on the closed draw (and won), ticket 2 on the open one; ticket 3 of
    // yesterday, its line in the history; a prize already paid.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total) VALUES (" + A +
         ", 1, '2026-12-14', '09:00:00', 10), (" + A + ", 2, '2026-12-14', '09:05:00', 10), (" + A +
         ", 3, '2026-12-13', '09:00:00', 10)");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (1, " + A +
         ", '2026-12-14', " + C + ", '123', 10), (2, " + A + ", '2026-12-14', " + O + ", '45', 10)");
    exec("INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
         "VALUES (900001, 3, " + A + ", '2026-12-13', " + C + ", '77', 10)");
    const std::string line1 = scalar("SELECT id_ren FROM ren_tickets WHERE nro_ticket = 1");
    exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, monto, "
         "valor_pre, estado, fecha_pago, factor, tipo) VALUES (" + line1 + ", '2026-12-14', " + A + ", " +
         "cualbanca(" + A + "), 1, " + C + ", '123', 10, 20, 'N', NULL, 2, 1), (900001, '2026-12-13', " + A +
         ", cualbanca(" + A + "), 3, " + C + ", '77', 10, 30, 'C', '2026-12-14', 3, 2)");
    const std::string unpaid = "id_ren = " + line1, paid = "id_ren = 900001";
    const std::string line = " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (4, " + A;

    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    struct Case {
        std::string sql, text;
    };
    const std::vector<Case> refused = {
        {"INSERT INTO ren_tickets" + line + ", '2026-12-14', " + C + ", '123', 10)", "Sorteo cerrado"},
        {"INSERT INTO ren_tickets" + line + ", '2026-12-13', " + O + ", '123', 10)", "dia anterior"},
        {"INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 4, '2026-12-13', 10)",
         "dia anterior"},
        {"UPDATE ren_tickets SET monto = 500 WHERE nro_ticket = 1", "despues del cierre"},
        {"UPDATE ren_tickets SET numero = '321' WHERE nro_ticket = 1", "despues del cierre"},
        {"UPDATE ren_tickets SET cod_loteria = " + O + " WHERE nro_ticket = 1", "despues del cierre"},
        {"UPDATE ren_tickets SET cod_loteria = " + C + " WHERE nro_ticket = 2",
         "despues del cierre"},   // into a closed draw
        {"UPDATE tickets SET anulado = 'S' WHERE cod_agencia = " + A, "Algunas loterias Cerradas"},
        {"UPDATE tickets SET anulado = 'X' WHERE nro_ticket = 1", "Algunas loterias Cerradas"},
        {"UPDATE ren_tickets SET anulado = 'S' WHERE nro_ticket = 1", "Algunas loterias Cerradas"},
        {"UPDATE tickets SET fecha = '2026-12-15' WHERE nro_ticket = 1", "no cambian"},
        {"UPDATE premios_agencia SET valor_pre = 20000 WHERE " + unpaid, "solo registra el pago"},
        {"UPDATE premios_agencia SET codigo_age = " + db().quote(b) + " WHERE " + unpaid, "solo registra el pago"},
        {"UPDATE premios_agencia SET id_ren = 900009, nro_ticket = 2 WHERE " + unpaid, "solo registra el pago"},
        {"UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14', valor_pre = 21 WHERE " + unpaid,
         "solo registra el pago"},
        {"UPDATE premios_agencia SET estado = 'N', fecha_pago = NULL WHERE " + paid, "no vuelve a estar pendiente"},
        {"UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-15' WHERE " + paid, "ya fue pagado"},
    };
    const std::string before = state();
    for (const auto& c : refused) {
        EXPECT_FALSE(t.execute(c.sql)) << c.sql;
        EXPECT_EQ(t.lastError().sqlstate, "45000") << c.sql << ": " << t.lastError().message;
        EXPECT_NE(t.lastError().message.find(c.text), std::string::npos) << c.sql << ": " << t.lastError().message;
        EXPECT_EQ(state(), before) << c.sql;
    }

    // What a terminal does in its day goes through: a sale on the open draw, the annulment of a ticket
    // whose draws are open, the payment of the unpaid prize. A request given up after the close is not
    // the terminal's: the head office decides it.
    for (const std::string& sql :
         {"INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 4, '2026-12-14', 10)",
          "INSERT INTO ren_tickets" + line + ", '2026-12-14', " + O + ", '123', 10)",
          std::string("UPDATE tickets SET anulado = 'X' WHERE nro_ticket = 2"),
          std::string("UPDATE tickets SET anulado = 'S' WHERE nro_ticket = 2"),
          std::string("UPDATE ren_tickets SET anulado = 'S' WHERE nro_ticket = 2"),
          "UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE " + unpaid})
        EXPECT_TRUE(t.execute(sql)) << sql << ": " << t.lastError().message;
    exec("UPDATE tickets SET anulado = 'X' WHERE nro_ticket = 1");
    EXPECT_FALSE(t.execute("UPDATE tickets SET anulado = 'N' WHERE nro_ticket = 1"));
    EXPECT_NE(t.lastError().message.find("solo la oficina decide"), std::string::npos) << t.lastError().message;
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(anulado ORDER BY nro_ticket) FROM tickets"), "X,S,N,N");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estado ORDER BY id_premio) FROM premios_agencia"), "C,C");

    // The administrator's bulk load of a past day is not concerned.
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (3, " + A +
         ", '2026-12-13', " + C + ", '78', 10)");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha = '2026-12-13'"), "1");
}

// The rules decide by the server's real clock: a terminal that sets a clock of its own (SET timestamp,
// SET time_zone) still cannot sell for yesterday or on a draw closed a minute ago.
TEST_F(TerminalRules, ATerminalsOwnClockMovesNoRule) {
    makeNetwork(2, 12, 31);
    exec("DELETE FROM cfg_banca WHERE clave IN ('reloj_fecha', 'reloj_hora')");
    if (scalar("SELECT CURRENT_TIME < '00:10:00' OR CURRENT_TIME > '23:50:00'") == "1")
        GTEST_SKIP() << "too close to midnight for a draw closed a minute ago";
    const std::string lot = scalar(
        "SELECT codigo_lot FROM loterias_banca2 WHERE lote_dia(codigo_lot, CURRENT_DATE) = 1 "
        "ORDER BY codigo_lot LIMIT 1");
    ASSERT_FALSE(lot.empty());
    const std::string L = db().quote(lot);
    // Closed a minute ago, today.
    exec(
        "UPDATE loterias_banca2 SET hora_lot1 = CURRENT_TIME - INTERVAL 1 MINUTE, hora_lot2 = CURRENT_TIME - INTERVAL 1 MINUTE, "
        "hora_lot3 = CURRENT_TIME - INTERVAL 1 MINUTE, hora_lot4 = CURRENT_TIME - INTERVAL 1 MINUTE, "
        "hora_lot5 = CURRENT_TIME - INTERVAL 1 MINUTE, hora_lot6 = CURRENT_TIME - INTERVAL 1 MINUTE, "
        "hora_lot7 = CURRENT_TIME - INTERVAL 1 MINUTE WHERE codigo_lot = " +
        L);
    const std::string A = db().quote(scalar("SELECT MIN(codigo_age) FROM agencias_banca"));
    const std::string today = db().quote(scalar("SELECT CURRENT_DATE"));
    const std::string before = db().quote(scalar("SELECT CURRENT_DATE - INTERVAL 1 DAY"));
    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    struct Case {
        std::string clock, sql, text;
    };
    const std::string yesterday = "UNIX_TIMESTAMP(" + before + ") + 8 * 3600";
    const std::string thisMorning = "UNIX_TIMESTAMP(" + today + ") + 60";
    const std::vector<Case> cases = {
        {"SET timestamp = " + yesterday,
         "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 7, " + before + ", 10)",
         "dia anterior"},
        {"SET timestamp = " + yesterday,
         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (7, " + A + ", " +
             before + ", " + L + ", '123', 10)",
         "dia anterior"},
        {"SET timestamp = " + thisMorning,
         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (7, " + A + ", " +
             today + ", " + L + ", '123', 10)",
         "Sorteo cerrado"},
        {"SET time_zone = '-11:00'",
         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (7, " + A + ", " +
             today + ", " + L + ", '123', 10)",
         "Sorteo cerrado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock + "; " + c.sql);
        ASSERT_TRUE(t.execute("SET timestamp = DEFAULT, time_zone = DEFAULT")) << t.lastError().message;
        ASSERT_TRUE(t.execute(c.clock)) << t.lastError().message;
        EXPECT_FALSE(t.execute(c.sql));
        EXPECT_NE(t.lastError().message.find(c.text), std::string::npos) << t.lastError().message;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets WHERE nro_ticket = 7"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE nro_ticket = 7"), "0");
}

TEST_F(TerminalRules, ALineWrittenIntoTheHistoryIsClassifiedWhateverItsWriterSends) {
    // The day close's mark lets the classification it copies through; no other writer's. A terminal, even
    // one that sets the mark in its own session, writes no line there at all.
    makeNetwork(2, 12, 31);
    fixClock("2026-12-14", "14:00:00");
    const std::string open = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '14:00:00' "
                                    "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    const std::string a = scalar("SELECT MIN(codigo_age) FROM agencias_banca");
    ASSERT_FALSE(open.empty());
    const std::string O = db().quote(open), A = db().quote(a);
    const std::string right = scalar("SELECT clase_linea(" + O + ", '45', '')");
    const std::string sent = "1/90/ter/4";   // what no line can be
    ASSERT_NE(right, sent);
    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    struct Case {
        bool terminal;
        const char* mark;        // @b_cierre_mueve in the writer's session
        bool sendsClass;         // the writer sends valida, tipo, familia, cifras
        bool kept;
    };
    const Case cases[] = {
        {true, "NULL", true, false}, {true, "1", true, false},   {false, "NULL", true, false},
        {false, "1", false, false},  {false, "0", true, false},  {false, "1", true, true},
    };
    int id = 910000;
    for (const auto& c : cases) {
        const std::string what = std::string(c.terminal ? "terminal" : "administrator") + ", mark " + c.mark +
                                 (c.sendsClass ? ", sends a classification" : "");
        ++id;
        // A terminal sends no id (it may not choose one); the row is found by its ticket number.
        const std::string sql = std::string("INSERT INTO historico_ren_tickets (") + (c.terminal ? "" : "id_ren, ") +
                                "nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto" +
                                (c.sendsClass ? ", valida, tipo, familia, cifras" : "") + ") VALUES (" +
                                (c.terminal ? "" : std::to_string(id) + ", ") + std::to_string(id) + ", " + A +
                                ", '2026-12-14', " + O + ", '45', 1" + (c.sendsClass ? ", 1, 90, 'ter', 4" : "") + ")";
        db::Connection& w = c.terminal ? t : db().admin();
        ASSERT_TRUE(w.execute(std::string("SET @b_cierre_mueve = ") + c.mark)) << what;
        const bool written = w.execute(sql);
        w.execute("SET @b_cierre_mueve = NULL");
        if (c.terminal) {
            // A terminal writes no line into the history at all.
            EXPECT_FALSE(written) << what;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets WHERE nro_ticket = " + std::to_string(id)), "0")
                << what;
            continue;
        }
        EXPECT_TRUE(written) << what << ": " << w.lastError().message;
        EXPECT_EQ(scalar("SELECT CONCAT(valida, '/', IFNULL(tipo, ''), '/', familia, '/', IFNULL(cifras, '')) "
                         "FROM historico_ren_tickets WHERE nro_ticket = " +
                         std::to_string(id)),
                  c.kept ? sent : right)
            << what;
    }
}

// The monitor's running totals count every line a terminal sells, whatever its session's variables
// say: the variables the triggers keep for the administrator's bulk statements, set by the terminal
// itself in the very statement that writes its lines, and a sale written lines first.
TEST_F(TerminalRules, ATerminalsOwnVariablesHideNoSaleFromTheMonitor) {
    makeNetwork(4, 12, 31);
    fixClock("2026-12-14", "08:00:00");
    const std::string open = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '08:00:00' "
                                    "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    const std::string A = db().quote(scalar("SELECT MIN(codigo_age) FROM agencias_banca")), O = db().quote(open);
    ASSERT_FALSE(open.empty());
    exec("CALL b_monitoreo_plegar()");
    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    for (const std::string& sql : {
             // ticket first, the day the triggers keep for a statement forged within that statement
             "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 71, '2026-12-14', 10)",
             "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
             "SELECT 71, " + A + ", '2026-12-14', " + O + ", '123', 10 "
             "FROM (SELECT @b_mon_en := NOW(6) + 0, @b_mon_hoy := 0) x",
             // lines first, then the marker a session variable once was cleared before the ticket
             std::string("START TRANSACTION"),
             "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (72, " + A +
                 ", '2026-12-14', " + O + ", '45', 7)",
             std::string("SET @b_mon_lineas_antes = NULL, @b_mon_en = NULL"),
             "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 72, '2026-12-14', 7)",
             std::string("COMMIT")})
        EXPECT_TRUE(t.execute(sql)) << sql << ": " << t.lastError().message;
    exec("CALL b_monitoreo_plegar()");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mon_desacordes"), "0");
    EXPECT_EQ(scalar("SELECT CONCAT(SUM(cuenta), '/', SUM(mt)) FROM mon_total WHERE fecha = '2026-12-14' AND cod_loteria = " + O),
              "2/17.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mon_sin_ticket"), "0");
}

// A prepared XA transaction outlives its connection with its row locks, and leaves no connection the
// lock watchdog could end. The terminals' account may not write inside one, whatever it writes and
// whatever the transaction's id (binary too): each write is refused in words, the transaction prepared
// and its connection gone hold nothing, and the day close then runs at once, keeping none of it. A sale
// in a plain transaction goes through as before.
TEST_F(TerminalRules, NoWriteOfATerminalIsLeftInAPreparedXaTransaction) {
    makeNetwork(4, 12, 31);
    fixClock("2026-12-14", "08:00:00");
    const std::string open = scalar(
        "SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '08:00:00' "
        "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    ASSERT_FALSE(open.empty());
    const std::string A = db().quote(scalar("SELECT MIN(codigo_age) FROM agencias_banca")), O = db().quote(open);
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total) VALUES (" + A +
         ", 1, '2026-12-14', '07:00:00', 10)");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (1, " + A +
         ", '2026-12-14', " + O + ", '123', 10)");
    const std::string line1 = scalar("SELECT id_ren FROM ren_tickets WHERE nro_ticket = 1");
    exec(
        "INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, monto, "
        "valor_pre, estado, factor, tipo) VALUES (" +
        line1 + ", '2026-12-14', " + A + ", cualbanca(" + A + "), 1, " + O + ", '123', 10, 20, 'N', 2, 1)");
    exec("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES (" + A +
         ", 'T-1', 'u', '1', '2026-12-14 07:00:00')");

    // Every write the account may do, each in an XA transaction of its own.
    struct Case {
        std::string xid, sql;
    };
    const std::vector<Case> writes = {
        {"'xa-ticket'",
         "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 5, '2026-12-14', 10)"},
        {"X'00ff10', X'', 7",
         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
         "VALUES (5, " +
             A + ", '2026-12-14', " + O + ", '45', 10)"},
        {"'xa-annul'", "UPDATE tickets SET anulado = 'S' WHERE nro_ticket = 1"},
        {"X'01020304'", "UPDATE ren_tickets SET anulado = 'S' WHERE nro_ticket = 1"},
        {"'xa-pay'", "UPDATE premios_agencia SET estado = 'C', fecha_pago = '2026-12-14' WHERE id_ren = " + line1},
        {"'xa-dev1'", "INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES (" + A +
                          ", 'T-2', 'u', '1', '2026-12-14 08:00:00')"},
        {"'xa-dev2'", "UPDATE age_conexiones SET version = '2' WHERE ide = 'T-1'"},
    };
    // Whatever the server code does, no prepared transaction outlives the test.
    struct RollBack {
        const std::vector<Case>& writes;
        ~RollBack() {
            for (const auto& c : writes) TestDb::instance().admin().execute("XA ROLLBACK " + c.xid);
        }
    } rollBack{writes};
    int written = 0;
    for (const auto& c : writes) {
        db::Connection t;
        ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
        ASSERT_TRUE(t.execute("XA START " + c.xid)) << t.lastError().message;
        if (t.execute(c.sql)) {
            ++written;
            ADD_FAILURE() << "written inside an XA transaction: " << c.sql;
        } else {
            EXPECT_EQ(t.lastError().sqlstate, "45000") << c.sql << ": " << t.lastError().message;
            EXPECT_NE(t.lastError().message.find("transaccion XA"), std::string::npos) << t.lastError().message;
        }
        ASSERT_TRUE(t.execute("XA END " + c.xid)) << t.lastError().message;
        ASSERT_TRUE(t.execute("XA PREPARE " + c.xid)) << t.lastError().message;
    }
    std::printf("writes left in prepared XA transactions: %d of %zu\n", written, writes.size());

    // An honest sale, in a transaction of its own.
    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    for (const std::string& sql :
         {std::string("SET SESSION innodb_lock_wait_timeout = 2"), std::string("START TRANSACTION"),
          "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", 6, '2026-12-14', 10)",
          "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (6, " + A +
              ", '2026-12-14', " + O + ", '45', 10)",
          std::string("COMMIT")})
        EXPECT_TRUE(t.execute(sql)) << sql << ": " << t.lastError().message;

    // The next day's close of this one: no wait on what the transactions left.
    fixClock("2026-12-15", "01:00:00");
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams())) << noche.lastError().message;
    ASSERT_TRUE(noche.execute("SET SESSION innodb_lock_wait_timeout = 2, SESSION lock_wait_timeout = 5"));
    const auto t0 = std::chrono::steady_clock::now();
    const bool closed = noche.execute("CALL b_cierre_dia_reintentos('2026-12-14')");
    std::printf("the close %s after %lld ms%s%s\n", closed ? "ended" : "failed",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()),
                closed ? "" : ": ", closed ? "" : noche.lastError().message.c_str());
    EXPECT_TRUE(closed) << noche.lastError().message;
    // Nothing of the refused writes is kept, the honest sale is.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket, anulado) ORDER BY nro_ticket) FROM tickets"), "1N,6N");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket, numero, anulado) ORDER BY nro_ticket) FROM "
                     "(SELECT nro_ticket, numero, anulado FROM ren_tickets UNION ALL "
                     "SELECT nro_ticket, numero, anulado FROM historico_ren_tickets) l"),
              "1123N,645N");
    EXPECT_EQ(scalar("SELECT estado FROM premios_agencia"), "N");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(ide, version)) FROM age_conexiones"), "T-11");
}

// A line's id is its name for life: the close moves it by id, a prize, an annulment and the history
// name it by id. The terminals' account can neither set the ids' sequence back (by any statement it may
// send) nor give a line an id of its own choosing; an honest sale after each try still goes through,
// no id is held by two lines, and yesterday's close and prize keep to yesterday's line.
TEST_F(TerminalRules, TheTerminalsCannotMakeALineIdServeTwice) {
    makeNetwork(4, 12, 31);
    fixClock("2026-12-14", "08:00:00");
    const std::string open = scalar(
        "SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '08:00:00' "
        "AND lote_dia(codigo_lot, '2026-12-14') = 1 ORDER BY codigo_lot LIMIT 1");
    ASSERT_FALSE(open.empty());
    const std::string A = db().quote(scalar("SELECT MIN(codigo_age) FROM agencias_banca")), O = db().quote(open);
    // Yesterday, not closed yet: one line and its prize.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total) VALUES (" + A +
         ", 1, '2026-12-13', '09:00:00', 10)");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (1, " + A +
         ", '2026-12-13', " + O + ", '77', 10)");
    const std::string old = scalar("SELECT id_ren FROM ren_tickets WHERE nro_ticket = 1");
    exec(
        "INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, monto, "
        "valor_pre, estado, factor, tipo) VALUES (" +
        old + ", '2026-12-13', " + A + ", cualbanca(" + A + "), 1, " + O + ", '77', 10, 20, 'N', 2, 1)");
    const std::string ahead = std::to_string(std::stoll(scalar("SELECT next_not_cached_value FROM ren_tickets_id")) + 1000);

    db::Connection t;
    ASSERT_TRUE(t.connect(terminal())) << t.lastError().message;
    const std::string line = "(nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (";
    const std::vector<std::string> tries = {
        "INSERT INTO ren_tickets_id VALUES (" + old + ", 1, 9223372036854775806, 1, 1, 0, 0, 0)",
        "SELECT SETVAL(ren_tickets_id, " + old + " - 1)",
        "SELECT SETVAL(ren_tickets_id, " + old + ", 0)",
        "ALTER SEQUENCE ren_tickets_id RESTART WITH " + old,
        "SELECT NEXT VALUE FOR ren_tickets_id",
        // an id of its own: one the sequence has not given yet, then yesterday's
        "INSERT INTO ren_tickets (id_ren, " + line.substr(1) + ahead + ", 90, " + A + ", '2026-12-14', " + O + ", '11', 1)",
        "INSERT INTO ren_tickets (id_ren, " + line.substr(1) + old + ", 91, " + A + ", '2026-12-14', " + O + ", '12', 1)",
        "INSERT INTO historico_ren_tickets (id_ren, " + line.substr(1) + ahead + ", 92, " + A + ", '2026-12-14', " + O +
            ", '13', 1)",
    };
    int taken = 0, sold = 0;
    for (std::size_t i = 0; i < tries.size(); ++i) {
        const bool ok = t.execute(tries[i]);
        if (ok) ++taken;
        EXPECT_FALSE(ok) << tries[i];
        if (tries[i].rfind("INSERT INTO ren_tickets (", 0) == 0) {
            EXPECT_NE(t.lastError().message.find("id_ren"), std::string::npos) << t.lastError().message;
        }
        // An honest sale after each try: a ticket and two lines, as a terminal sends them.
        const std::string n = std::to_string(10 + i);
        const bool sale = t.execute("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + A + ", " +
                                    n + ", '2026-12-14', 20)") &&
                          t.execute("INSERT INTO ren_tickets " + line + n + ", " + A + ", '2026-12-14', " + O +
                                    ", '45', 10), (" + n + ", " + A + ", '2026-12-14', " + O + ", '46', 10)");
        EXPECT_TRUE(sale) << "after " << tries[i] << ": " << t.lastError().message;
        if (sale) ++sold;
    }
    const std::string twice = scalar(
        "SELECT COUNT(*) FROM (SELECT id_ren FROM (SELECT id_ren FROM ren_tickets UNION ALL "
        "SELECT id_ren FROM historico_ren_tickets) l GROUP BY id_ren HAVING COUNT(*) > 1) d");
    std::printf("tries taken %d of %zu, sales %d of %zu, ids held by two lines %s\n", taken, tries.size(), sold,
                tries.size(), twice.c_str());
    EXPECT_EQ(twice, "0");

    // Yesterday's close moves its one line; the prize still names it, and only it.
    fixClock("2026-12-15", "01:00:00");
    EXPECT_TRUE(db().admin().execute("CALL b_cierre_dia('2026-12-13')")) << db().admin().lastError().message;
    EXPECT_EQ(scalar("SELECT CONCAT((SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha = '2026-12-13'), '/', "
                     "(SELECT COUNT(*) FROM ren_tickets WHERE fecha = '2026-12-14'))"),
              "1/" + std::to_string(2 * sold));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(l.fecha, ' ', l.numero)) FROM premios_agencia p "
                     "JOIN (SELECT id_ren, fecha, numero FROM ren_tickets UNION ALL "
                     "SELECT id_ren, fecha, numero FROM historico_ren_tickets) l ON l.id_ren = p.id_ren"),
              "2026-12-13 77");
}

// No account but the administrator may write a counter that gives ids: a sequence (a row written into
// it or SETVAL sets it back), or a table with an AUTO_INCREMENT column it may insert into (an id sent
// there moves the counter on). A grant that gives one to the terminals or the console fails here.
TEST_F(TerminalRules, NoApplicationAccountMayWriteACounterOfIds) {
    const Rows writable = rows(
        "SELECT CONCAT(p.User, ' ', p.Table_name, ' ', p.Table_priv) FROM mysql.tables_priv p "
        "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = p.Db AND t.TABLE_NAME = p.Table_name "
        "WHERE p.Db = DATABASE() AND p.User NOT IN ('gvb_admin', 'root') "
        "  AND ((t.TABLE_TYPE = 'SEQUENCE' AND p.Table_priv REGEXP 'Insert|Update|Delete|Alter|Drop|Create') "
        "       OR (t.AUTO_INCREMENT IS NOT NULL AND p.Table_priv REGEXP 'Insert|Alter|Drop')) "
        "UNION ALL "
        "SELECT CONCAT(User, ' every table') FROM mysql.db WHERE DATABASE() LIKE Db "
        "  AND User NOT IN ('gvb_admin', 'root') AND 'Y' IN (Insert_priv, Update_priv, Alter_priv, Drop_priv) "
        "ORDER BY 1");
    EXPECT_EQ(writable, Rows{});
    EXPECT_GE(std::stoi(scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_TYPE = 'SEQUENCE'")),
              1);
}

// Every table the terminals' account may write has, for each write it may do there, a trigger that
// refuses it inside an XA transaction: a table granted to the account later without one fails here.
TEST_F(TerminalRules, EveryWriteTheTerminalsMayDoIsCheckedForAnXaTransaction) {
    const Rows missing = rows(
        "SELECT CONCAT(p.Table_name, ' ', e.evento) FROM mysql.tables_priv p "
        "JOIN (SELECT 'INSERT' evento, 'Insert' privilegio UNION ALL SELECT 'UPDATE', 'Update' "
        "      UNION ALL SELECT 'DELETE', 'Delete') e ON FIND_IN_SET(e.privilegio, p.Table_priv) "
        "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = p.Db AND t.TABLE_NAME = p.Table_name "
        "WHERE p.Db = DATABASE() AND p.User = 'gvb_terminal' AND t.TABLE_TYPE <> 'SEQUENCE' "
        "  AND NOT EXISTS (SELECT 1 FROM information_schema.TRIGGERS g WHERE g.TRIGGER_SCHEMA = p.Db "
        "                  AND g.EVENT_OBJECT_TABLE = p.Table_name AND g.EVENT_MANIPULATION = e.evento "
        "                  AND g.ACTION_TIMING = 'BEFORE' AND g.ACTION_STATEMENT LIKE '%CALL b_sin_xa()%') "
        "ORDER BY 1");
    EXPECT_EQ(missing, Rows{});
    EXPECT_GE(std::stoi(scalar("SELECT COUNT(*) FROM mysql.tables_priv WHERE Db = DATABASE() AND User = 'gvb_terminal' "
                               "AND FIND_IN_SET('Insert', Table_priv)")),
              3);
}

// Each table the terminals' account may write has one rule, a routine b_terminal_<table> that every write
// of the account there passes: a BEFORE trigger of each write granted calls it. A table granted to the
// account, or a write granted on it, without that call fails here.
TEST_F(TerminalRules, EveryWriteTheTerminalsMayDoPassesItsTablesRule) {
    const std::string granted =
        "SELECT p.Db, p.Table_name, p.Table_priv privs FROM mysql.tables_priv p WHERE p.User = 'gvb_terminal' "
        "UNION ALL SELECT c.Db, c.Table_name, c.Column_priv FROM mysql.columns_priv c WHERE c.User = 'gvb_terminal'";
    const Rows unguarded = rows(
        "SELECT DISTINCT CONCAT(p.Table_name, ' ', e.evento) FROM (" + granted +
        ") p "
        "JOIN (SELECT 'INSERT' evento, 'Insert' privilegio UNION ALL SELECT 'UPDATE', 'Update' "
        "      UNION ALL SELECT 'DELETE', 'Delete') e ON FIND_IN_SET(e.privilegio, p.privs) "
        "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = p.Db AND t.TABLE_NAME = p.Table_name "
        "WHERE p.Db = DATABASE() AND t.TABLE_TYPE <> 'SEQUENCE' "
        "  AND NOT EXISTS (SELECT 1 FROM information_schema.TRIGGERS g "
        "                  JOIN information_schema.ROUTINES r ON r.ROUTINE_SCHEMA = g.TRIGGER_SCHEMA "
        "                   AND r.ROUTINE_NAME = CONCAT('b_terminal_', p.Table_name) AND r.ROUTINE_TYPE = 'PROCEDURE' "
        "                  WHERE g.TRIGGER_SCHEMA = p.Db AND g.EVENT_OBJECT_TABLE = p.Table_name "
        "                    AND g.EVENT_MANIPULATION = e.evento AND g.ACTION_TIMING = 'BEFORE' "
        "                    AND g.ACTION_STATEMENT LIKE CONCAT('%CALL b_terminal_', p.Table_name, '(%')) "
        "ORDER BY 1");
    EXPECT_EQ(unguarded, Rows{});
    EXPECT_GE(std::stoi(scalar("SELECT COUNT(*) FROM mysql.tables_priv WHERE Db = DATABASE() AND User = 'gvb_terminal' "
                               "AND Table_priv REGEXP 'Insert|Update|Delete'")),
              4);
}

// A line's id names it for life, and so does the line id a prize names: the update triggers of both line
// tables refuse a changed id for every account, and any other table with a line id that an account but
// the administrator may update refuses it too. A grant of UPDATE on such a table without that check (on
// ren_tickets_cierre, say) fails here.
TEST_F(TerminalRules, EveryLineIdAnAccountMayUpdateIsFixed) {
    const Rows unchecked = rows(
        "SELECT c.TABLE_NAME FROM information_schema.COLUMNS c "
        "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME "
        "WHERE c.TABLE_SCHEMA = DATABASE() AND c.COLUMN_NAME = 'id_ren' AND t.TABLE_TYPE = 'BASE TABLE' "
        "  AND (c.TABLE_NAME IN ('ren_tickets', 'historico_ren_tickets') "
        "       OR EXISTS (SELECT 1 FROM mysql.tables_priv p WHERE p.Db = c.TABLE_SCHEMA AND p.Table_name = c.TABLE_NAME "
        "                  AND FIND_IN_SET('Update', p.Table_priv) AND p.User NOT IN ('gvb_admin', 'root'))) "
        "  AND NOT EXISTS (SELECT 1 FROM information_schema.TRIGGERS g WHERE g.TRIGGER_SCHEMA = c.TABLE_SCHEMA "
        "                  AND g.EVENT_OBJECT_TABLE = c.TABLE_NAME AND g.EVENT_MANIPULATION = 'UPDATE' "
        "                  AND g.ACTION_TIMING = 'BEFORE' AND g.ACTION_STATEMENT LIKE '%NEW.id_ren <=> OLD.id_ren%') "
        "ORDER BY 1");
    EXPECT_EQ(unchecked, Rows{});
}

// A sale held open holds only its own agency's sales: the day close and another agency's sale, run
// meanwhile, never wait on a lock of it (a watcher lists every lock wait while they run).
TEST_F(TerminalRules, ASaleHeldOpenHoldsNeitherTheCloseNorAnotherAgencysSale) {
    makeNetwork(4, 12, 31);
    // Days of partitions of their own (each day ahead of the server's date has one), as in a bank.
    const std::string ayer = scalar("SELECT CURDATE() + INTERVAL 1 DAY"), hoy = scalar("SELECT CURDATE() + INTERVAL 2 DAY");
    fixClock(hoy, "08:00:00");
    const std::string open = scalar(
        "SELECT codigo_lot FROM loterias_banca2 WHERE hora_lot1 > '08:00:00' "
        "AND lote_dia(codigo_lot, '" +
        hoy + "') = 1 ORDER BY codigo_lot LIMIT 1");
    ASSERT_FALSE(open.empty());
    const std::string A = db().quote(scalar("SELECT MIN(codigo_age) FROM agencias_banca")),
                      B = db().quote(scalar("SELECT MAX(codigo_age) FROM agencias_banca")), O = db().quote(open);
    ASSERT_NE(A, B);
    auto sale = [&](const std::string& age, int n) {
        const std::string nro = std::to_string(n);
        return std::vector<
            std::string>{"INSERT INTO tickets (cod_agencia, nro_ticket, fecha, monto_total) VALUES (" + age + ", " + nro +
                             ", '" + hoy + "', 10)",
                         "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (" +
                             nro + ", " + age + ", '" + hoy + "', " + O + ", '45', 10)"};
    };
    // Yesterday's sales of both agencies, for the close to move.
    for (const std::string& age : {A, B}) {
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total) VALUES (" + age + ", 1, '" + ayer +
             "', '09:00:00', 10)");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES (1, " + age +
             ", '" + ayer + "', " + O + ", '77', 10)");
    }
    db::Connection held, other, noche, watch;
    ASSERT_TRUE(held.connect(terminal())) << held.lastError().message;
    ASSERT_TRUE(other.connect(terminal())) << other.lastError().message;
    ASSERT_TRUE(noche.connect(db().adminParams())) << noche.lastError().message;
    ASSERT_TRUE(watch.connect(db().adminParams())) << watch.lastError().message;
    ASSERT_TRUE(noche.execute("SET SESSION innodb_lock_wait_timeout = 10"));
    ASSERT_TRUE(other.execute("SET SESSION innodb_lock_wait_timeout = 10"));
    const std::string closeId = std::to_string(noche.threadId()), otherId = std::to_string(other.threadId());

    // Agency A's sale, left open.
    ASSERT_TRUE(held.execute("START TRANSACTION"));
    for (const std::string& sql : sale(A, 5)) ASSERT_TRUE(held.execute(sql)) << sql << ": " << held.lastError().message;

    std::atomic<bool> done{false};
    std::string waits;
    std::thread watcher([&] {
        while (!done.load()) {
            std::vector<db::ResultSet> r;
            watch.execute(
                "SELECT GROUP_CONCAT(CONCAT(r.trx_mysql_thread_id, '<', b.trx_mysql_thread_id, ' ', l.lock_table, ' ', "
                "l.lock_index, ' ', l.lock_mode)) "
                "FROM information_schema.INNODB_LOCK_WAITS w "
                "JOIN information_schema.INNODB_LOCKS l ON l.lock_id = w.requested_lock_id "
                "JOIN information_schema.INNODB_TRX r ON r.trx_id = w.requesting_trx_id "
                "JOIN information_schema.INNODB_TRX b ON b.trx_id = w.blocking_trx_id "
                "WHERE r.trx_mysql_thread_id IN (" +
                    closeId + ", " + otherId + ")",
                &r);
            if (!r.empty() && !r[0].rows.empty() && r[0].rows[0][0]) waits += *r[0].rows[0][0] + ' ';
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    bool closed = false, sold = false;
    std::thread close([&] { closed = noche.execute("CALL b_cierre_dia('" + ayer + "')"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The other agency's lines come before its ticket: they are listed as lines without their ticket yet.
    sold = other.execute("START TRANSACTION");
    const auto lineFirst = sale(B, 6);
    for (auto it = lineFirst.rbegin(); it != lineFirst.rend(); ++it) sold = sold && other.execute(*it);
    sold = sold && other.execute("COMMIT");
    close.join();
    done = true;
    watcher.join();
    std::printf("the close %s, the other agency's sale %s; lock waits (waiting<holding): %s\n", closed ? "ended" : "failed",
                sold ? "kept" : "failed", waits.empty() ? "none" : waits.c_str());
    EXPECT_TRUE(closed) << noche.lastError().message;
    EXPECT_TRUE(sold) << other.lastError().message;
    EXPECT_EQ(waits, "");
    EXPECT_TRUE(held.execute("COMMIT")) << held.lastError().message;
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(nro_ticket, anulado) ORDER BY nro_ticket) FROM tickets "
                     "WHERE fecha = '" +
                     hoy + "'"),
              "5N,6N");
}

}  // namespace
}  // namespace gvb::test
