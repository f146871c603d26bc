// The lock watchdog (b_vigia, the server's event every second): a connection of an application account
// that holds locks another writer waits for while it is idle or asleep is ended, and the writer goes
// on; an honest console, blocked for long by another or blocking another while it works, is never
// ended. The writers here wait at most 15 s for a lock, so their success alone shows the holder was
// ended before then.
#include "tests/support/AccountInvariants.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SistemasFixture.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace gvb::test {
namespace {

constexpr const char* kEspera = "SET SESSION innodb_lock_wait_timeout = 15";

class Vigia : public SistemasDb {
protected:
    void SetUp() override {
        SistemasDb::SetUp();
        if (HasFatalFailure()) return;
        exec("UPDATE usuarios_banca SET dia_cargo = 999 WHERE usuario_ban IN ('red', 'redr')");
        exec("INSERT IGNORE INTO bloqueos (clave) VALUES (" + q(std::string("sis:16:") + kSistemasDia) + ")");
        ASSERT_EQ(consoleCall(kEspera), "");
    }
    // A connection of the console's account, signed in as login of bank when given, that waits 15 s at
    // most for a lock.
    std::unique_ptr<db::Connection> conexion(const std::string& bank = "", const std::string& login = "") {
        auto c = std::make_unique<db::Connection>();
        EXPECT_TRUE(c->connect(db().consoleParams())) << c->lastError().message;
        if (!login.empty()) signInAs(*c, bank, login);
        EXPECT_TRUE(c->execute(kEspera)) << c->lastError().message;
        return c;
    }
    bool viva(unsigned long id) {
        return scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(id)) == "1";
    }
    int finales() { return auditCount("b_vigia conexion %"); }
    // The audit rows like that, once the watchdog has written them: it ends the connection first, and its
    // row may wait for the statement the ended connection held up (the audit's insert lock).
    int auditado(const std::string& like) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        int n = auditCount(like);
        while (n == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            n = auditCount(like);
        }
        return n;
    }
    // Runs sql on c again and again while it fails on a lock wait time-out only: a busy holder, at work
    // in every sample of the watchdog, until its connection is ended.
    static std::jthread ocupado(db::Connection& c, const std::string& sql) {
        return std::jthread([&c, sql] {
            while (!c.execute(sql) && c.lastError().number == db::Error::kLockWaitTimeout) {
            }
        });
    }
    std::string auditoria() {
        return scalar("SELECT GROUP_CONCAT(operacion SEPARATOR ' || ') FROM auditoria WHERE operacion LIKE 'b_vigia%'");
    }
    // What the watchdog of every other database on the server says of connection id (a connection ended
    // by another bank's watchdog is audited there).
    std::string otrasAuditorias(unsigned long id) {
        std::string out;
        std::vector<db::ResultSet> rs;
        if (!db().admin().execute("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME <> " +
                                      q(db().name()),
                                  &rs) ||
            rs.empty())
            return out;
        for (const auto& r : rs[0].rows) {
            std::vector<db::ResultSet> a;
            if (db().admin().execute("SELECT GROUP_CONCAT(operacion SEPARATOR ' || ') FROM `" + *r[0] +
                                         "`.auditoria WHERE operacion LIKE " +
                                         q("b_vigia conexion " + std::to_string(id) + " %"),
                                     &a) &&
                !a.empty() && !a[0].rows.empty() && a[0].rows[0][0])
                out += "\n  in " + *r[0] + ": " + *a[0].rows[0][0];
        }
        return out;
    }
    // Another bank's database on the same server, with a table t of rows 1 and 2 the console's account may
    // read (granted on the table alone: a grant on a whole database is what the security checks of
    // tests running beside this one look for); otraFuera() takes it away.
    std::string otraBase() {
        const std::string otra = db().name() + "_otra";
        exec("CREATE DATABASE IF NOT EXISTS `" + otra + "`");
        exec("CREATE TABLE IF NOT EXISTS `" + otra + "`.t (a INT PRIMARY KEY) ENGINE=InnoDB");
        exec("INSERT IGNORE INTO `" + otra + "`.t VALUES (1), (2)");
        exec("GRANT SELECT ON `" + otra + "`.t TO 'gvb_consola'@'127.0.0.1'");
        return otra;
    }
    void otraFuera(const std::string& otra) {
        exec("REVOKE SELECT ON `" + otra + "`.t FROM 'gvb_consola'@'127.0.0.1'");
        exec("DROP DATABASE `" + otra + "`");
    }
    // The server's last lines of its error log: what it says of a connection that ended without the
    // watchdog (aborted, killed, the event's own errors).
    static std::string registro() {
        std::ifstream log(stateDir() + "/mariadb/error.log");
        std::deque<std::string> last;
        for (std::string l; std::getline(log, l);) {
            last.push_back(l);
            if (last.size() > 25) last.pop_front();
        }
        std::string out;
        for (const auto& l : last) out += "\n  " + l;
        return out;
    }
    // Whether what happens within 15 s (a machine busy with other work may be slow to show it). Asked
    // every 0.15 s: the server refreshes its InnoDB lock tables only once nobody has read them for 0.1 s,
    // so a faster question would see, and leave every watchdog on the server seeing, an old picture.
    static bool hasta(const std::function<bool()>& what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!what()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return true;
    }
    std::string paga(const std::string& agency, const std::string& amount, const std::string& user = "red",
                     const std::string& bank = "0001") {
        return "SELECT b_pago_envio_age(" + q(agency) + ", " + q(kSistemasDia) + ", " + q(amount) + ", 'x', " + q(user) +
               ", " + q(bank) + ", '0', '', '0', " + q(tokenOf(bank)) + ")";
    }
    // A statement as the console runs it: the answer, or "RAW <number>: <message>" for an error.
    static std::string corre(db::Connection& c, const std::string& sql) {
        std::vector<db::ResultSet> rs;
        if (!executeAsConsole(c, sql, &rs))
            return "RAW " + std::to_string(c.lastError().number) + ": " + c.lastError().message;
        return rs.empty() || rs[0].rows.empty() ? std::string("ok") : rs[0].rows[0][0].value_or("NULL");
    }
    // The day of system 16 and every account row and payment, as the comparisons read them.
    Rows estado() {
        Rows r = rows(
            "SELECT 'A', cod_agencia, cod_banca, utilidad_total, id_cargo IS NULL FROM historico_sistemas_age "
            "WHERE id_sistema = 16 AND fecha = " +
            q(kSistemasDia) +
            " UNION ALL SELECT 'R', cod_agencia, cod_padre, utilidad_total, id_cargo IS NULL FROM historico_sistemas_rec "
            "WHERE id_sistema = 16 AND fecha = " +
            q(kSistemasDia) +
            " UNION ALL SELECT 'P', cod_agencia, fecha, SUM(monto), COUNT(*) FROM pagos_envios GROUP BY cod_agencia, fecha "
            "UNION ALL SELECT 'H', cod_agencia, fecha, pagos, saldo FROM historico_pendiente "
            "UNION ALL SELECT 'HR', cod_agencia, fecha, pagos, saldo FROM historico_pendiente_rec ORDER BY 1, 2, 3");
        return r;
    }
};

// An installation's account that never signed in opens a transaction of its own and holds, with a plain
// locking read, the closing's lock row of the day, or the rows of a money table the closing writes, and
// then does nothing: the head office's closing of that system and day completes, the holder's connection
// is gone, and its audit row names it and what it held.
TEST_F(Vigia, AnIdleHolderThatNeverSignedInDoesNotStopTheClosing) {
    struct Case {
        const char* what;
        std::string hold, held;
    } cases[] = {
        {"the day's lock row",
         "SELECT clave FROM bloqueos WHERE clave = " + q(std::string("sis:16:") + kSistemasDia) + " FOR UPDATE",
         "`.`bloqueos` 'sis:16:2026-12-12'"},
        {"a money table", "SELECT COUNT(*) FROM historico_sistemas_age LOCK IN SHARE MODE", "`.`historico_sistemas_age`"},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3") << c.what;
            for (const auto& [cod2, c2, c3] :
                 std::vector<std::tuple<std::string, std::string, std::string>>{{"X-A1", "1000", "300"},
                                                                                {"X-A2", "400", "500"}})
                ASSERT_EQ(importa("16", kSistemasDia, cod2, {c2, c3}), "") << cod2;
        }
        first = false;
        auto holder = conexion();
        const unsigned long id = holder->threadId();
        ASSERT_TRUE(holder->execute("SET autocommit = 0"));
        ASSERT_TRUE(holder->execute(c.hold)) << c.what << ": " << holder->lastError().message;
        EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1") << c.what;
        EXPECT_FALSE(viva(id)) << c.what;
        // Named with what it held when the server listed the closing's wait; as an idle holder of rows
        // when it did not.
        EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                           " de la cuenta gvb_consola terminada: inactiva % s dentro de una transaccion que retenia %"),
                  1)
            << c.what << "; the watchdog's rows: "
            << scalar(
                   "SELECT GROUP_CONCAT(operacion SEPARATOR ' || ') FROM auditoria "
                   "WHERE operacion LIKE 'b_vigia%'");
    }
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A signed-in sub-bank user pays its own agency and sleeps in the same statement, holding the agency's
// account row: the nightly close of the day completes, and the sleeper's connection is gone.
TEST_F(Vigia, AWriterThatSleepsInItsStatementDoesNotStopTheNightlyClose) {
    auto sleeper = conexion("R11", "redr");
    const unsigned long id = sleeper->threadId();
    const std::string pagos = scalar("SELECT COUNT(*) FROM pagos_envios");
    std::jthread dormido([&] { sleeper->execute(paga("A111", "5.00", "redr", "R11") + ", SLEEP(600)"); });
    // The payment holds A111's account row before the close asks for every code's.
    ASSERT_TRUE(hasta([&] {
        return scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User sleep' AND ID = " +
                      std::to_string(id)) == "1";
    }));
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams()));
    ASSERT_TRUE(noche.execute(kEspera));
    EXPECT_TRUE(noche.execute("CALL b_cierre_dia_reintentos(" + q(kSistemasDia) + ")")) << noche.lastError().message;
    const bool seguia = viva(id);
    if (seguia) exec("KILL " + std::to_string(id));   // a failing run does not wait out the sleep
    dormido.join();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_dia WHERE fecha = " + q(kSistemasDia)), "1");
    EXPECT_FALSE(seguia);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios"), pagos) << "the sleeper's payment was undone";
    EXPECT_EQ(auditado(
                  "b_vigia conexion " + std::to_string(id) +
                  " de la cuenta gvb_consola terminada: dormida (SLEEP) dentro de una transaccion que retenia %acc:A111%"),
              1);
    EXPECT_EQ(scalar("SELECT CONCAT(banca, ' ', usuario) FROM auditoria WHERE operacion LIKE 'b_vigia conexion " +
                     std::to_string(id) + " %'"),
              "R11 redr")
        << auditoria();
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// An honest console is never ended. The head office's closing waits 44 s, holding the lock rows it took,
// for one the administrator keeps, while a cashier of the agency waits for the closing, and another of
// the administrator's transactions, which has written, waits for the closing's day row: both consoles
// work through the wait (neither idle nor asleep), and the closing, whose waiter waits over 40 s, is at
// work inside the transaction its own call began. All go through.
TEST_F(Vigia, AConsoleThatWaitsOrIsWaitedForWhileItWorksIsNeverEnded) {
    auto caja = conexion("0001", "red");
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("INSERT IGNORE INTO bloqueos (clave) VALUES ('acc:A2')"));
    ASSERT_TRUE(admin.execute("START TRANSACTION"));
    ASSERT_TRUE(admin.execute("SELECT clave FROM bloqueos WHERE clave = 'acc:A2' FOR UPDATE"));
    db::Connection otro;
    ASSERT_TRUE(otro.connect(db().adminParams()));
    ASSERT_TRUE(otro.execute("START TRANSACTION"));
    ASSERT_TRUE(otro.execute("INSERT INTO bloqueos (clave) VALUES ('vigia:prueba') ON DUPLICATE KEY UPDATE clave = clave"));
    for (db::Connection* c : {&console(), caja.get()}) ASSERT_TRUE(c->execute("SET SESSION innodb_lock_wait_timeout = 50"));
    // Running, as the server shows a statement (a waiter that has written nothing yet is not among the
    // transactions it lists).
    auto corriendo = [&](unsigned long id) {
        return scalar(
                   "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE COMMAND = 'Query' AND TIME_MS > 500 "
                   "AND ID = " +
                   std::to_string(id)) == "1";
    };
    const unsigned long cierreId = console().threadId(), cajaId = caja->threadId();
    std::string cierre, pago;
    {
        std::jthread a([&] { cierre = fin(kSistemasDia, "16", "A"); });
        EXPECT_TRUE(hasta([&] { return corriendo(cierreId); }));
        std::jthread b([&] { pago = corre(*caja, paga("A1", "5.00")); });
        EXPECT_TRUE(hasta([&] { return corriendo(cajaId); })) << "the cashier waits for the closing";
        std::jthread c([&] {
            EXPECT_TRUE(otro.execute("SELECT clave FROM bloqueos WHERE clave = " + q(std::string("sis:16:") + kSistemasDia) +
                                     " FOR UPDATE"))
                << otro.lastError().message;
        });
        std::this_thread::sleep_for(std::chrono::seconds(44));
        ASSERT_TRUE(admin.execute("COMMIT"));
    }
    ASSERT_TRUE(otro.execute("COMMIT"));
    EXPECT_EQ(cierre, "1");
    EXPECT_NE(pago.rfind("RAW", 0), 0u) << pago;
    EXPECT_NE(pago, "0");
    EXPECT_TRUE(viva(cierreId));
    EXPECT_TRUE(viva(cajaId));
    EXPECT_EQ(finales(), 0);
}

// An idle holder of an agency's day rows: the cashier's payment that waits for them goes through. And one
// whose waiter the server would not list (a statement that began as a plain read and waits in a locking
// read before it has written anything is not among the transactions it lists): idle 20 s with rows
// locked, it is ended without any waiter.
TEST_F(Vigia, AnIdleHolderOfRowsIsEndedWithOrWithoutAListedWaiter) {
    auto holder = conexion();
    unsigned long id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET autocommit = 0"));
    ASSERT_TRUE(holder->execute("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia = 'A1' FOR UPDATE"));
    auto caja = conexion("0001", "red");
    EXPECT_NE(corre(*caja, paga("A1", "5.00")), "0");
    EXPECT_FALSE(viva(id));
    // Ended as the holder of a listed waiter, or, when the server did not list the payment's wait, as an
    // idle holder of rows.
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                       " de la cuenta gvb_consola terminada: inactiva % s dentro de una transaccion que retenia %"),
              1);

    holder = conexion();
    id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET autocommit = 0"));
    ASSERT_TRUE(holder->execute("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia = 'A1' FOR UPDATE"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (viva(id) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(viva(id));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                       " de la cuenta gvb_consola terminada: inactiva 2_ s dentro de una transaccion que retenia % filas"),
              1);
}

// A signed-in holder keeps its own transaction open (autocommit off, serializable: its plain reads lock)
// with the rows of a money table the closing writes, and keeps calling a reading routine, each call
// waiting 1 s for a row another holds and giving up: it is always at work, and while a routine runs the
// process list names the routine's definer, not the account that signed in. The closing, waiting as long
// as the server lets it, completes: the watchdog knows the holder by the account it signed in with, and a
// routine called inside a transaction its client opened is no console at work.
TEST_F(Vigia, AHolderThatKeepsCallingARoutineInsideItsOwnTransactionIsEnded) {
    auto holder = conexion("0001", "red");
    const unsigned long id = holder->threadId();
    for (const char* sql :
         {"SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE", "SET autocommit = 0",
          "SELECT COUNT(*) FROM historico_sistemas_age LOCK IN SHARE MODE", "SET SESSION innodb_lock_wait_timeout = 1"})
        ASSERT_TRUE(holder->execute(sql)) << sql << ": " << holder->lastError().message;
    // The administrator's own work holds the holder's session row: each call's session check waits on it.
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("START TRANSACTION"));
    ASSERT_TRUE(
        admin.execute("SELECT COUNT(*) FROM b_sesion_conexiones WHERE conexion = " + std::to_string(id) + " FOR UPDATE"));
    std::string cierre;
    {
        auto lee = ocupado(*holder, "CALL bl_prestamos('', '', 'todos', 'age', '0001', 'red', " + q(tokenOf("0001")) + ")");
        ASSERT_TRUE(hasta([&] {
            return scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER <> 'gvb_consola' AND ID = " +
                          std::to_string(id)) == "1";
        })) << "the holder runs the routine as its definer";
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 50"), "");
        cierre = corre(console(), "SELECT his_sistemas_fin(" + q(kSistemasDia) + ", '16', 'resumen', 'A', 'red', '0001', " +
                                      q(tokenOf("0001")) + ")");
        if (viva(id)) exec("KILL " + std::to_string(id));   // a failing run ends the loop
    }
    ASSERT_TRUE(admin.execute("COMMIT"));
    EXPECT_EQ(cierre, "1");
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                       " de la cuenta gvb_consola terminada: ejecutando (Query) dentro de una transaccion que retenia "
                       "%historico_sistemas_age%; esperaban las conexiones " +
                       std::to_string(console().threadId()) + " (hasta 4_ s)"),
              1)
        << auditoria();
    EXPECT_EQ(scalar("SELECT CONCAT(banca, ' ', usuario) FROM auditoria WHERE operacion LIKE 'b_vigia conexion " +
                     std::to_string(id) + " %'"),
              "0001 red")
        << auditoria();
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A holder that sits inside a statement of its own whose only routine is one with no inner statement
// (a RETURN-only function of ours, called again and again by BENCHMARK): while that function runs the
// process list names its definer, and the statement's own text and time. It holds the closing's day row
// in its statement's transaction, and is ended when the closing has waited 40 s, which then completes;
// on a server without the performance schema's threads table too (the watchdog then cannot tell its
// account from the definer, and a holder so shown that carries no writer's mark is ended all the same).
TEST_F(Vigia, AHolderInsideARoutineWithNoStatementOfItsOwnIsEnded) {
    for (bool hilos : {true, false}) {
        if (!hilos) SetUp();
        SCOPED_TRACE(hilos ? "with the threads table" : "without the threads table");
        // Without it: the watchdog's one reading of that table answers nothing.
        std::string original;
        if (!hilos) {
            original = rows("SHOW CREATE FUNCTION b_cuenta_hilo").at(0).at(2);
            exec(
                "CREATE OR REPLACE FUNCTION b_cuenta_hilo(p_hilo BIGINT UNSIGNED) RETURNS VARCHAR(128) "
                "READS SQL DATA RETURN NULL");
        }
        auto holder = conexion();
        const unsigned long id = holder->threadId();
        // A long text: each call spends its time inside the function.
        ASSERT_TRUE(holder->execute("SET @b = REPEAT('texto ', 20000)"));
        std::jthread cubierto([&] {
            holder->execute("SELECT clave, BENCHMARK(100000000, b_texto_linea(@b)) FROM bloqueos WHERE clave = " +
                            q(std::string("sis:16:") + kSistemasDia) + " FOR UPDATE");
        });
        ASSERT_TRUE(hasta([&] {
            return scalar(
                       "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE COMMAND = 'Query' AND TIME_MS > 500 "
                       "AND ID = " +
                       std::to_string(id)) == "1";
        }));
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 50"), "");
        const std::string cierre = corre(console(), "SELECT his_sistemas_fin(" + q(kSistemasDia) +
                                                        ", '16', 'resumen', 'A', 'red', '0001', " + q(tokenOf("0001")) +
                                                        ")");
        const bool seguia = viva(id);
        if (seguia) exec("KILL " + std::to_string(id));
        cubierto.join();
        if (!original.empty()) {
            exec("DROP FUNCTION b_cuenta_hilo");
            exec(original);
        }
        EXPECT_EQ(cierre, "1");
        EXPECT_FALSE(seguia);
        EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                           " de la cuenta % terminada: ejecutando (Query) % (hasta 4_ s)"),
                  1)
            << auditoria();
    }
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// An honest closing waited 3 s for its day row (the administrator's work held it), so its transaction
// began well before the statement it then waits in, for A2's account row, which a busy holder keeps. A
// cashier of A1 waits for the closing. When the cashier has waited 40 s, the holder is ended and the
// closing, a writer at work in its own call's transaction, is not: the closing and the payment go through.
TEST_F(Vigia, AClosingThatWorkedBeforeItWaitsIsNotEndedBehindAHolder) {
    exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('acc:A2')");
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("START TRANSACTION"));
    ASSERT_TRUE(admin.execute("SELECT clave FROM bloqueos WHERE clave = " + q(std::string("sis:16:") + kSistemasDia) +
                              " FOR UPDATE"));
    auto holder = conexion();
    const unsigned long id = holder->threadId(), cierreId = console().threadId();
    auto caja = conexion("0001", "red");
    for (db::Connection* c : {&console(), caja.get()}) ASSERT_TRUE(c->execute("SET SESSION innodb_lock_wait_timeout = 50"));
    std::string cierre, pago;
    {
        std::jthread ocupa([&] {
            holder->execute(
                "SELECT clave, BENCHMARK(100000000, b_texto_linea(@b)) FROM bloqueos WHERE clave = 'acc:A2' FOR UPDATE");
        });
        ASSERT_TRUE(hasta([&] {
            return scalar(
                       "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE COMMAND = 'Query' AND TIME_MS > 500 "
                       "AND ID = " +
                       std::to_string(id)) == "1";
        }));
        std::jthread a([&] { cierre = fin(kSistemasDia, "16", "A"); });
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_TRUE(admin.execute("COMMIT"));
        // The closing now holds A1's account row and waits for A2's.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::jthread b([&] { pago = corre(*caja, paga("A1", "5.00")); });
        a.join();
        b.join();
        if (viva(id)) exec("KILL " + std::to_string(id));
    }
    EXPECT_EQ(cierre, "1");
    EXPECT_NE(pago.rfind("RAW", 0), 0u) << pago;
    EXPECT_NE(pago, "0");
    EXPECT_TRUE(viva(cierreId));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) + " de la cuenta gvb_consola terminada: %"), 1)
        << auditoria();
    EXPECT_EQ(finales(), 1) << auditoria();
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A signed-in console calls a function writer once per row of a locking read, in autocommit: the read
// holds the day's count of lock takes, a row the closing writes, and the writer's second call waits, after it took its own
// lock row, for A2's account rows the administrator keeps. A transaction's writer mark counts once: the
// first call cleared it, so the holder, though inside a writer, is no writer at work in its own call's
// transaction. When the closing has waited 40 s the holder is ended, its payments undone, and the
// closing completes.
TEST_F(Vigia, AWriterCalledPerRowOfALockingReadIsNoCoverForItsLocks) {
    auto holder = conexion("0001", "red");
    const unsigned long id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET SESSION innodb_lock_wait_timeout = 50"));
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("START TRANSACTION"));
    ASSERT_TRUE(admin.execute("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia = 'A2' FOR UPDATE"));
    const std::string pagos = scalar("SELECT COUNT(*) FROM pagos_envios");
    // The day's count of takes of its lock row, which the closing writes when it takes the row.
    const std::string dia = std::string("sis:16:") + kSistemasDia;
    exec("INSERT IGNORE INTO bloqueos_version (clave, version) VALUES (" + q(dia) + ", 0)");
    std::string cierre;
    {
        std::jthread porFila([&] {
            holder->execute("SELECT v.clave, b_pago_envio_age(a.c, " + q(kSistemasDia) +
                            ", '5.00', 'x', 'red', '0001', '0', '', '0', " + q(tokenOf("0001")) +
                            ") FROM bloqueos_version v JOIN (SELECT 'A1' AS c UNION ALL SELECT 'A2') a WHERE v.clave = " +
                            q(dia) + " FOR UPDATE");
        });
        // The second call waits inside, its lock row taken.
        const auto listo = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (scalar("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' "
                      "AND trx_mysql_thread_id = " +
                      std::to_string(id)) != "1") {
            ASSERT_LT(std::chrono::steady_clock::now(), listo) << "the holder never waits for A2's rows";
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 50"), "");
        std::jthread a([&] { cierre = fin(kSistemasDia, "16", "A"); });
        // The administrator lets go once the holder is gone, or short of the closing's time-out.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(47);
        while (viva(id) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const bool seguia = viva(id);
        std::printf("holder of the day's count of takes still alive after %s: %s\n", seguia ? "47 s" : "the closing's wait",
                    seguia ? "yes" : "no");
        ASSERT_TRUE(admin.execute("COMMIT"));
    }
    EXPECT_EQ(cierre, "1");
    EXPECT_FALSE(viva(id));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) + " de la cuenta gvb_consola terminada: ejecutando % " +
                       "esperaban las conexiones " + std::to_string(console().threadId()) + " (hasta 4_ s)"),
              1)
        << auditoria();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios"), pagos) << "the holder's payments were kept";
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A chain of busy holders: the closing waits for the day's lock row, which a holder keeps while it asks,
// again and again, for a row a second holder keeps; the second holder keeps asking for a row the
// administrator holds. Neither is idle, and the first one's waits are short. When the closing has waited
// 40 s the second, the application holder the chain ends in, is ended (named as the first one's holder):
// the first one's wait ends with it, and the first, which then holds the day's row without waiting, is
// ended at the next pass, so that the closing does not wait its 40 s again for either (it needs the
// accounts' row of A2 next).
TEST_F(Vigia, EveryApplicationHolderInTheChainOfALongWaitIsEndedAtOnce) {
    exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('acc:A2'), ('vigia:prueba')");
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("START TRANSACTION"));
    ASSERT_TRUE(admin.execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:prueba' FOR UPDATE"));
    auto segundo = conexion(), primero = conexion();
    for (auto* c : {segundo.get(), primero.get()})
        for (const char* sql : {"SET autocommit = 0", "SET SESSION innodb_lock_wait_timeout = 2"})
            ASSERT_TRUE(c->execute(sql)) << c->lastError().message;
    ASSERT_TRUE(segundo->execute("SELECT clave FROM bloqueos WHERE clave = 'acc:A2' FOR UPDATE"));
    ASSERT_TRUE(primero->execute("SELECT clave FROM bloqueos WHERE clave = " + q(std::string("sis:16:") + kSistemasDia) +
                                 " FOR UPDATE"));
    const unsigned long uno = primero->threadId(), dos = segundo->threadId();
    std::string cierre;
    {
        auto espera2 = ocupado(*segundo, "SELECT clave FROM bloqueos WHERE clave = 'vigia:prueba' FOR UPDATE");
        auto espera1 = ocupado(*primero, "SELECT clave FROM bloqueos WHERE clave = 'acc:A2' FOR UPDATE");
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 50"), "");
        cierre = fin(kSistemasDia, "16", "A");
        for (unsigned long h : {uno, dos})
            if (viva(h)) exec("KILL " + std::to_string(h));
    }
    ASSERT_TRUE(admin.execute("COMMIT"));
    EXPECT_EQ(cierre, "1");
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(uno) +
                       " de la cuenta gvb_consola terminada: % "
                       "esperaban las conexiones " +
                       std::to_string(console().threadId()) + " (hasta 4_ s)"),
              1)
        << auditoria();
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(dos) +
                       " de la cuenta gvb_consola terminada: ejecutando % "
                       "esperaban las conexiones " +
                       std::to_string(uno) + " (hasta 4_ s)"),
              1)
        << auditoria();
    EXPECT_EQ(finales(), 2) << auditoria();
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// An honest connection in the middle of a chain: it holds a row, and waits, at work, for a row a busy
// holder keeps running a long statement; a third connection, which began to wait first, waits for the
// honest one's row. When that waiter has waited 40 s only the busy holder is ended: the honest one's
// wait ends with it, its transaction commits, and the waiter gets its row.
TEST_F(Vigia, AHolderThatWaitsInTheMiddleOfAChainIsNotEnded) {
    exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('vigia:x'), ('vigia:t')");
    auto x = conexion(), t = conexion(), v = conexion();
    for (auto* c : {x.get(), t.get(), v.get()}) ASSERT_TRUE(c->execute("SET SESSION innodb_lock_wait_timeout = 50"));
    ASSERT_TRUE(x->execute("SET @b = REPEAT('texto ', 20000)"));
    const unsigned long xId = x->threadId(), tId = t->threadId(), vId = v->threadId();
    auto esperando = [&](unsigned long id) {
        return scalar(
                   "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' "
                   "AND trx_mysql_thread_id = " +
                   std::to_string(id)) == "1";
    };
    ASSERT_TRUE(t->execute("START TRANSACTION"));
    ASSERT_TRUE(t->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:t' FOR UPDATE"));
    bool venta = false, obtuvo = false;
    {
        ASSERT_TRUE(x->execute("START TRANSACTION"));
        ASSERT_TRUE(x->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:x' FOR UPDATE"));
        std::jthread ocupa([&] { x->execute("SELECT BENCHMARK(100000000, b_texto_linea(@b))"); });
        // A failing run does not wait out the busy statement.
        struct Fin {
            std::function<void()> f;
            ~Fin() { f(); }
        } fin{[&] {
            if (viva(xId)) exec("KILL " + std::to_string(xId));
        }};
        std::jthread espera([&] {
            obtuvo = v->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:t' FOR UPDATE") && v->execute("COMMIT");
        });
        ASSERT_TRUE(hasta([&] { return esperando(vId); }))
            << "the waiter: "
            << scalar("SELECT CONCAT_WS(' ', COMMAND, STATE, TIME_MS) FROM information_schema.PROCESSLIST WHERE ID = " +
                      std::to_string(vId))
            << "; its transaction: "
            << scalar(
                   "SELECT CONCAT_WS(' ', trx_id, trx_state) FROM information_schema.INNODB_TRX "
                   "WHERE trx_mysql_thread_id = " +
                   std::to_string(vId))
            << "; " << auditoria();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        venta = t->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:x' FOR UPDATE") && t->execute("COMMIT");
        if (!venta) ADD_FAILURE() << "the honest transaction: " << t->lastError().message;
        espera.join();
    }
    EXPECT_TRUE(venta);
    EXPECT_TRUE(viva(tId));
    EXPECT_TRUE(obtuvo) << v->lastError().message;
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(xId) +
                       " de la cuenta gvb_consola terminada: ejecutando (Query) % esperaban las conexiones " +
                       std::to_string(tId) + " (hasta 4_ s)"),
              1)
        << auditoria();
    EXPECT_EQ(finales(), 1) << auditoria();
}

// A transaction that read a table holds its metadata lock to its end, and an alteration of that table (the
// day close's exchange of the lines' partitions) waits for it; the server lists no such wait among its
// lock waits. An idle application holder of it is ended, and the alteration goes through.
TEST_F(Vigia, AnIdleHolderOfATablesMetadataDoesNotStopItsAlteration) {
    auto holder = conexion();
    const unsigned long id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET autocommit = 0"));
    ASSERT_TRUE(holder->execute("SELECT COUNT(*) FROM ren_tickets"));
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("SET SESSION lock_wait_timeout = 15"));
    EXPECT_TRUE(admin.execute("LOCK TABLES ren_tickets WRITE")) << admin.lastError().message;
    ASSERT_TRUE(admin.execute("UNLOCK TABLES"));
    EXPECT_FALSE(viva(id));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                       " de la cuenta gvb_consola terminada: inactiva _ s dentro de una transaccion que retenia "
                       "`%`.`ren_tickets` (metadatos); una conexion esperaba metadatos de una tabla"),
              1)
        << auditoria();
}

// A holder of a table's metadata that keeps sending a trivial statement is never idle: when the alteration
// has waited 40 s it is ended as a holder at work, and the alteration goes through.
TEST_F(Vigia, AHolderOfATablesMetadataThatKeepsSendingStatementsIsEndedAt40s) {
    auto holder = conexion();
    const unsigned long id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET autocommit = 0"));
    ASSERT_TRUE(holder->execute("SELECT COUNT(*) FROM ren_tickets"));
    std::atomic<bool> sigue{true};
    std::jthread pulso([&] {
        while (sigue && holder->execute("DO 0")) std::this_thread::sleep_for(std::chrono::seconds(3));
    });
    // A console's long statement of its own on another table, begun while the alteration waits: no holder.
    auto informe = conexion();
    const unsigned long informeId = informe->threadId();
    ASSERT_TRUE(informe->execute("SET @b = REPEAT('texto ', 20000)"));
    db::Connection admin;
    ASSERT_TRUE(admin.connect(db().adminParams()));
    ASSERT_TRUE(admin.execute("SET SESSION lock_wait_timeout = 50"));
    std::jthread largo([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        informe->execute("SELECT clave, BENCHMARK(100000000, b_texto_linea(@b)) FROM bloqueos LIMIT 1");
    });
    const auto desde = std::chrono::steady_clock::now();
    EXPECT_TRUE(admin.execute("LOCK TABLES ren_tickets WRITE")) << admin.lastError().message;
    const auto espero = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
    ASSERT_TRUE(admin.execute("UNLOCK TABLES"));
    sigue = false;
    pulso.join();
    EXPECT_TRUE(viva(informeId)) << auditoria() << "\nthe holder alive: " << viva(id) << "; the alteration waited " << espero
                                 << " s; the report: " << informe->lastError().message << otrasAuditorias(informeId)
                                 << otrasAuditorias(id) << registro();
    exec("KILL QUERY " + std::to_string(informeId));
    largo.join();
    EXPECT_FALSE(viva(id));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(id) +
                       " de la cuenta gvb_consola terminada: % dentro de una transaccion que retenia "
                       "`%`.`ren_tickets` (metadatos); una conexion esperaba metadatos de una tabla"),
              1)
        << auditoria();
}

// A transaction that has written nothing has no number: the server lists every such one as 0, and a
// lock a locking read holds under 0 names no holder. The watchdog takes it for this database's idle
// holder of rows alone, never for every unnumbered transaction on the server: a report's reader in
// another bank's database, idle in its own transaction, is left alone.
TEST_F(Vigia, AHolderWithNoNumberIsNoCauseToEndEveryTransactionWithNone) {
    exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('vigia:x')");
    const std::string otra = otraBase();
    db::ConnectParams p = db().consoleParams();
    p.database = otra;
    db::Connection lector;
    ASSERT_TRUE(lector.connect(p)) << lector.lastError().message;
    ASSERT_TRUE(lector.execute("START TRANSACTION"));
    ASSERT_TRUE(lector.execute("SELECT COUNT(*) FROM t"));
    auto holder = conexion();
    ASSERT_TRUE(holder->execute("START TRANSACTION"));
    ASSERT_TRUE(holder->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:x' LOCK IN SHARE MODE"));
    auto writer = conexion();
    ASSERT_TRUE(writer->execute("SET SESSION innodb_lock_wait_timeout = 35"));
    const bool wrote = writer->execute("SELECT clave FROM bloqueos WHERE clave = 'vigia:x' FOR UPDATE") &&
                       writer->execute("COMMIT");
    EXPECT_TRUE(wrote) << writer->lastError().message;
    EXPECT_FALSE(viva(holder->threadId()));
    EXPECT_TRUE(viva(lector.threadId())) << auditoria() << otrasAuditorias(lector.threadId());
    EXPECT_EQ(auditCount("b_vigia conexion " + std::to_string(lector.threadId()) + " %"), 0) << auditoria();
    lector.execute("ROLLBACK");
    otraFuera(otra);
}

// A wait for a table's metadata in another bank's database on the same server concerns none of this
// bank's tables: an idle holder of one of them is not ended for it at 5 s (only at 20 s, as any idle
// holder of a table's metadata).
TEST_F(Vigia, AMetadataWaitInAnotherDatabaseShortensNoHoldersTimeHere) {
    const std::string otra = db().name() + "_otra";
    exec("CREATE DATABASE IF NOT EXISTS `" + otra + "`");
    exec("CREATE TABLE IF NOT EXISTS `" + otra + "`.t (a INT)");
    db::ConnectParams p = db().adminParams();
    p.database = otra;
    db::Connection suyo, espera;
    ASSERT_TRUE(suyo.connect(p));
    ASSERT_TRUE(espera.connect(p));
    ASSERT_TRUE(suyo.execute("START TRANSACTION"));
    ASSERT_TRUE(suyo.execute("SELECT COUNT(*) FROM t"));
    std::jthread altera(
        [&] { espera.execute("SET SESSION lock_wait_timeout = 12") && espera.execute("ALTER TABLE t COMMENT 'x'"); });
    auto holder = conexion();
    const unsigned long id = holder->threadId();
    ASSERT_TRUE(holder->execute("SET autocommit = 0"));
    ASSERT_TRUE(holder->execute("SELECT COUNT(*) FROM ren_tickets"));
    std::this_thread::sleep_for(std::chrono::seconds(9));
    EXPECT_TRUE(viva(id)) << auditoria();
    altera.join();
    ASSERT_TRUE(suyo.execute("COMMIT"));
    exec("DROP DATABASE `" + otra + "`");
}

// Connections in no database idle inside their transactions: the one that holds rows of this bank's
// tables is ended and audited here, once; the one that holds only another database's rows is that
// database's watchdog's, and this one neither ends nor audits it.
TEST_F(Vigia, AHolderInNoDatabaseIsOnlyTheWatchdogsOfTheDatabaseWhoseRowsItHolds) {
    const std::string otra = otraBase();
    db::ConnectParams p = db().consoleParams();
    p.database.clear();
    db::Connection suya, nuestra;
    ASSERT_TRUE(suya.connect(p)) << suya.lastError().message;
    ASSERT_TRUE(nuestra.connect(p)) << nuestra.lastError().message;
    const unsigned long suyaId = suya.threadId(), nuestraId = nuestra.threadId();
    ASSERT_TRUE(suya.execute("SET autocommit = 0"));
    ASSERT_TRUE(suya.execute("SELECT COUNT(*) FROM `" + otra + "`.t FOR UPDATE")) << suya.lastError().message;
    ASSERT_TRUE(nuestra.execute("SET autocommit = 0"));
    ASSERT_TRUE(nuestra.execute("SELECT COUNT(*) FROM `" + db().name() +
                                "`.historico_pendiente WHERE cod_agencia = 'A1' FOR UPDATE"))
        << nuestra.lastError().message;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (viva(nuestraId) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(viva(nuestraId));
    EXPECT_EQ(auditado("b_vigia conexion " + std::to_string(nuestraId) + " %"), 1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(viva(suyaId)) << auditoria();
    EXPECT_EQ(auditCount("b_vigia conexion " + std::to_string(suyaId) + " %"), 0) << auditoria();
    suya.execute("ROLLBACK");
    otraFuera(otra);
}

// The closing beside cashiers, two and four writers at once, with one idle holder of the day's lock row:
// every writer succeeds and the end state is the one of the same writers one after the other.
TEST_F(Vigia, WritersBesideAnIdleHolderEndAsOneAfterTheOther) {
    const char* agencias[] = {"A1", "A11", "A2"};
    auto escritores = [&](int n) {
        std::vector<std::string> sql{"SELECT his_sistemas_fin(" + q(kSistemasDia) +
                                     ", '16', 'resumen', 'A', 'red', '0001', " + q(tokenOf("0001")) + ")"};
        for (int i = 0; i + 1 < n; ++i) sql.push_back(paga(agencias[i], std::to_string(i + 3) + ".00"));
        return sql;
    };
    // One run: the fixture's console closes (its batch is pending), cashiers of their own pay.
    auto corrida = [&](int n, bool juntos) {
        SetUp();
        std::vector<std::unique_ptr<db::Connection>> cajas;
        std::vector<db::Connection*> cs{&console()};
        for (int i = 1; i < n; ++i) cs.push_back((cajas.emplace_back(conexion("0001", "red"))).get());
        const auto sql = escritores(n);
        std::vector<std::string> respuestas(sql.size());
        std::unique_ptr<db::Connection> holder;
        if (juntos) {
            holder = conexion();
            EXPECT_TRUE(holder->execute("SET autocommit = 0"));
            EXPECT_TRUE(holder->execute(
                "SELECT clave FROM bloqueos WHERE clave = " + q(std::string("sis:16:") + kSistemasDia) + " FOR UPDATE"));
            std::barrier a_la_vez(static_cast<std::ptrdiff_t>(sql.size()));
            std::vector<std::jthread> hilos;
            for (std::size_t i = 0; i < sql.size(); ++i)
                hilos.emplace_back([&, i] {
                    a_la_vez.arrive_and_wait();
                    respuestas[i] = corre(*cs[i], sql[i]);
                });
        } else {
            for (std::size_t i = 0; i < sql.size(); ++i) respuestas[i] = corre(*cs[i], sql[i]);
        }
        EXPECT_EQ(respuestas[0], "1") << n << (juntos ? " at once" : " one after the other");
        for (std::size_t i = 1; i < respuestas.size(); ++i) {
            EXPECT_NE(respuestas[i].rfind("RAW", 0), 0u) << sql[i] << " -> " << respuestas[i];
            EXPECT_NE(respuestas[i], "0") << sql[i];
        }
        if (holder) {
            EXPECT_FALSE(viva(holder->threadId()));
        }
        EXPECT_EQ(finales(), juntos ? 1 : 0) << "only the holder is ended";
        EXPECT_EQ(account::breaches(db()), Rows{});
        return estado();
    };
    for (int n : {2, 4}) {
        const Rows uno = corrida(n, false);
        EXPECT_EQ(corrida(n, true), uno) << n << " writers";
    }
}

// The console's account can neither run the watchdog nor alter, disable or drop its event, and the
// server runs events.
// A prepared XA transaction outlives its connection with its locks, where the watchdog cannot end it. A
// console's connection inside one writes nothing: a procedure writer, a function writer, the sign-in
// and the session's end each refuse before their first write (the session's record of use too). The transaction it prepares and leaves holds nothing, and the closing of the day runs at once.
TEST_F(Vigia, AConsoleWritesNothingInsideAnXaTransaction) {
    auto c = conexion("0001", "red");
    const std::string id = std::to_string(c->threadId());
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 2 MINUTE WHERE conexion = " + id);
    const std::string xid = "X'0a00ff', 'q', 9";
    struct RollBack {
        std::string xid;
        ~RollBack() { TestDb::instance().admin().execute("XA ROLLBACK " + xid); }
    } rollBack{xid};
    const Rows before = estado();
    const std::string seen = scalar("SELECT CONCAT(COUNT(*), '/', IFNULL(MAX(id), 0)) FROM auditoria") + "/" +
                             scalar("SELECT CONCAT(usado, '/', COUNT(*)) FROM b_sesion_conexiones WHERE conexion = " + id);
    ASSERT_TRUE(c->execute("XA START " + xid)) << c->lastError().message;
    int written = 0;
    for (const std::string& sql :
         {"CALL his_sistemas_lote('16', " + q(kSistemasDia) + ", 'red', '0001', " + q(tokenOf("0001")) + ")",
          paga("A1", "5.00"), "SELECT b_ent_ban('red', 'x', '0001', " + q(tokenOf("0001")) + ")",
          std::string("CALL b_sesion_fin()")}) {
        // Refused in words, or, by a procedure whose handler rolls back on any error, by the server's
        // refusal of that rollback inside the XA transaction: written, nothing.
        const std::string answer = corre(*c, sql);
        if (answer.find("transaccion XA") == std::string::npos && answer.find("XAER_RMFAIL") == std::string::npos) {
            ++written;
            ADD_FAILURE() << sql << " inside an XA transaction: " << answer;
        }
    }
    const std::string modified = scalar(
        "SELECT IFNULL(MAX(trx_rows_modified), 0) FROM information_schema.INNODB_TRX "
        "WHERE trx_mysql_thread_id = " +
        id);
    std::printf("console calls that ran inside an XA transaction: %d of 4; rows it wrote: %s\n", written, modified.c_str());
    EXPECT_EQ(modified, "0");
    EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), '/', IFNULL(MAX(id), 0)) FROM auditoria") + "/" +
                  scalar("SELECT CONCAT(usado, '/', COUNT(*)) FROM b_sesion_conexiones WHERE conexion = " + id),
              seen);
    ASSERT_TRUE(c->execute("XA END " + xid)) << c->lastError().message;
    ASSERT_TRUE(c->execute("XA PREPARE " + xid)) << c->lastError().message;
    c.reset();
    EXPECT_EQ(estado(), before);
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1");
}

TEST_F(Vigia, TheConsoleCannotStopTheWatchdog) {
    EXPECT_EQ(scalar("SELECT CONCAT(@@event_scheduler, ' ', STATUS) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = "
                     "DATABASE() AND EVENT_NAME = 'b_vigia'"),
              "ON ENABLED");
    for (const char* sql : {"CALL b_vigia()", "ALTER EVENT b_vigia DISABLE", "DROP EVENT b_vigia",
                            "ALTER EVENT b_vigia ON SCHEDULE EVERY 1 DAY", "SET GLOBAL event_scheduler = OFF"})
        EXPECT_NE(consoleCall(sql), "") << sql;
    EXPECT_EQ(scalar("SELECT CONCAT(@@event_scheduler, ' ', STATUS, ' ', INTERVAL_VALUE, ' ', INTERVAL_FIELD) FROM "
                     "information_schema.EVENTS WHERE EVENT_SCHEMA = DATABASE() AND EVENT_NAME = 'b_vigia'"),
              "ON ENABLED 1 SECOND");
}

}   // namespace
}   // namespace gvb::test
