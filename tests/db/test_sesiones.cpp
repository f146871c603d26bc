// Sessions bound to the connection: the sign-in opens one, its secret is read once and presented by the
// console's other connections, sign-out and idle time end it.
#include "tests/db/CoreFixture.h"

#include <latch>
#include <memory>
#include <thread>

using namespace gvb::test;

namespace {

class Sessions : public CoreDb {
protected:
    // The user whose live session the connection is bound to, "" when none (read by the administrator:
    // the console's account cannot see the session tables).
    std::string sessionOf(gvb::db::Connection& conn) {
        auto r = rows("SELECT s.usuario FROM b_sesion_conexiones c JOIN b_sesiones s ON s.id = c.sesion "
                      "WHERE c.conexion = " + std::to_string(conn.threadId()) + " AND s.terminada IS NULL");
        return r.empty() ? "" : r[0][0];
    }
    std::string secret(gvb::db::Connection& conn) {
        std::vector<gvb::db::ResultSet> rs;
        EXPECT_TRUE(conn.execute("SELECT b_sesion_secreto() AS secreto", &rs)) << conn.lastError().message;
        return rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0] ? "NULL" : *rs[0].rows[0][0];
    }
    std::string present(gvb::db::Connection& conn, const std::string& s) {
        std::vector<gvb::db::ResultSet> rs;
        EXPECT_TRUE(conn.execute("SELECT b_sesion_presenta(" + conn.quote(s) + ") AS ok", &rs))
            << conn.lastError().message;
        return rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0] ? "NULL" : *rs[0].rows[0][0];
    }
    gvb::db::Connection& second() {
        if (!second_.isOpen()) {
            EXPECT_TRUE(second_.connect(db().consoleParams())) << second_.lastError().message;
        }
        return second_;
    }
    gvb::db::Connection second_;
};

TEST_F(Sessions, SignInBindsTheConnectionAndGivesTheSecretOnce) {
    EXPECT_EQ(sessionOf(console()), "");
    EXPECT_EQ(secret(console()), "NULL");
    signInAs("0001", "oper");
    EXPECT_EQ(sessionOf(console()), "oper");
    const std::string s = secret(console());
    ASSERT_EQ(s.size(), 64u);
    EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(secret(console()), "NULL");   // once only
    // The server keeps only its digest.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesiones WHERE secreto = " + q(s)), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesiones WHERE secreto = SHA2(" + q(s) + ", 256)"), "1");

    // Another connection of the console presents it and is bound to the same session.
    EXPECT_EQ(sessionOf(second()), "");
    EXPECT_EQ(present(second(), s), "1");
    EXPECT_EQ(sessionOf(second()), "oper");
    EXPECT_EQ(secret(second()), "NULL");
}

TEST_F(Sessions, FailedSignInsOpenNothing) {
    EXPECT_EQ(openSession(console(), "oper", "clave-mala", "0001", "TOK-0001"), "X");
    EXPECT_EQ(openSession(console(), "inact", "clave-inact", "0001", "TOK-0001"), "D");
    EXPECT_EQ(openSession(console(), "oeste", "clave-oeste", "R3", "TOK-R3"), "B");
    EXPECT_EQ(secret(console()), "NULL");
    EXPECT_EQ(sessionOf(console()), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesiones"), "0");
}

TEST_F(Sessions, WrongExpiredOrEndedSecretsBindNothing) {
    signInAs("0001", "oper");
    const std::string s = secret(console());
    std::string other = s;
    other[0] = other[0] == '0' ? '1' : '0';
    for (const std::string& wrong : {other, std::string(), std::string("x"), s.substr(0, 63), s + "0"})
        EXPECT_EQ(present(second(), wrong), "0") << wrong;
    EXPECT_EQ(sessionOf(second()), "");

    // The administrator's account (not the console's) cannot use a secret.
    EXPECT_EQ(present(db().admin(), s), "0");
    // A refused secret unbinds the connection that presents it.
    ASSERT_EQ(present(second(), s), "1");
    EXPECT_EQ(present(second(), other), "0");
    EXPECT_EQ(sessionOf(second()), "");

    // Idle beyond the limit: expired.
    idleSessions(241);
    EXPECT_EQ(present(second(), s), "0");
    idleSessions(239);
    EXPECT_EQ(present(second(), s), "1");
    // Use renews it, on the connection's own row: the session's row is not written.
    EXPECT_EQ(scalar("SELECT usado > NOW() - INTERVAL 1 MINUTE FROM b_sesion_conexiones WHERE conexion = " +
                     std::to_string(second().threadId())),
              "1");
    EXPECT_EQ(scalar("SELECT ultimo_uso < NOW() - INTERVAL 238 MINUTE FROM b_sesiones"), "1");

    // Sign-out ends it for every connection bound to it; a second sign-out is harmless.
    ASSERT_EQ(consoleCall("CALL b_sesion_fin()"), "");
    EXPECT_EQ(sessionOf(console()), "");
    EXPECT_EQ(sessionOf(second()), "");
    EXPECT_EQ(present(second(), s), "0");
    EXPECT_EQ(consoleCall("CALL b_sesion_fin()"), "");
}

TEST_F(Sessions, UseOnAnyConnectionKeepsTheSessionAliveForAll) {
    signInAs("0001", "jefe");
    const std::string s = secret(console());
    ASSERT_EQ(present(second(), s), "1");
    const std::string aud = "CALL aud('', '0001', 'jefe', 'uso')";
    const std::string expired = "Sesion no iniciada o vencida: ingrese de nuevo";
    auto call = [&](gvb::db::Connection& c) { return c.execute(aud) ? std::string() : c.lastError().message; };
    auto usedNow = [&](gvb::db::Connection& c) {
        return scalar("SELECT usado > NOW() - INTERVAL 1 MINUTE FROM b_sesion_conexiones WHERE conexion = " +
                      std::to_string(c.threadId()));
    };
    auto opened = [&](gvb::db::Connection& c) {
        ASSERT_TRUE(c.connect(db().consoleParams())) << c.lastError().message;
        ASSERT_TRUE(c.execute("SET SESSION innodb_lock_wait_timeout = 3")) << c.lastError().message;
    };
    // Signed in five hours ago; the second connection idle since then, the first used ten minutes ago.
    idleSessions(300);
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 10 MINUTE WHERE conexion = " +
         std::to_string(console().threadId()));
    // The second connection's session lives through the first one's use; its call records its own.
    EXPECT_EQ(call(second()), "");
    EXPECT_EQ(usedNow(second()), "1");
    EXPECT_EQ(usedNow(console()), "0");

    // While the first connection's transaction holds the use it has just recorded, a connection opened
    // later presents the secret and another console signs in (forgetting old sessions): neither waits.
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 2 MINUTE WHERE conexion = " +
         std::to_string(console().threadId()));
    ASSERT_TRUE(console().execute("START TRANSACTION"));
    EXPECT_EQ(call(console()), "");
    gvb::db::Connection third, other;
    opened(third);
    opened(other);
    EXPECT_EQ(present(third, s), "1");
    signInAs(other, "0001", "oper");
    EXPECT_EQ(call(third), "");
    ASSERT_TRUE(console().execute("COMMIT"));
    EXPECT_EQ(usedNow(console()), "1");

    // Idle beyond the limit on every connection: refused on each, and the secret binds nothing more.
    idleSessions(241);
    for (auto* c : {&console(), &second(), &third}) EXPECT_EQ(call(*c), expired);
    gvb::db::Connection fourth;
    opened(fourth);
    EXPECT_EQ(present(fourth, s), "0");
}

TEST_F(Sessions, ASignInForgetsTheSessionsUnusedForADay) {
    signInAs("0001", "jefe");
    const std::string s = secret(console());
    ASSERT_EQ(present(second(), s), "1");
    // jefe's sessions / their connections.
    auto jefe = [&] {
        return scalar(
            "SELECT CONCAT(COUNT(*), '/', (SELECT COUNT(*) FROM b_sesion_conexiones c JOIN b_sesiones s "
            "ON s.id = c.sesion WHERE s.usuario = 'jefe')) FROM b_sesiones WHERE usuario = 'jefe'");
    };
    // Signed in two days ago and used an hour ago on one connection: kept, connections and all. The other
    // connection, idle since the sign-in, is working inside a transaction meanwhile (its use recorded
    // and held): the sign-in looks at that session's connections without waiting for it.
    idleSessions(2 * 24 * 60);
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 1 HOUR WHERE conexion = " +
         std::to_string(second().threadId()));
    ASSERT_TRUE(console().execute("START TRANSACTION"));
    EXPECT_EQ(consoleCall("CALL aud('', '0001', 'jefe', 'x')"), "");
    gvb::db::Connection other;
    ASSERT_TRUE(other.connect(db().consoleParams())) << other.lastError().message;
    ASSERT_TRUE(other.execute("SET SESSION innodb_lock_wait_timeout = 3")) << other.lastError().message;
    signInAs(other, "0001", "oper");
    ASSERT_TRUE(console().execute("COMMIT"));
    EXPECT_EQ(jefe(), "1/2");
    // Unused for a day on every connection: the next sign-in forgets it.
    idleSessions(24 * 60 + 1);
    signInAs(other, "0001", "oper");
    EXPECT_EQ(jefe(), "0/0");
    // An ended one a day after its end.
    signInAs("0001", "jefe");
    ASSERT_EQ(consoleCall("CALL b_sesion_fin()"), "");
    exec("UPDATE b_sesiones SET terminada = NOW() - INTERVAL 1 DAY - INTERVAL 1 MINUTE WHERE usuario = 'jefe'");
    signInAs(other, "0001", "oper");
    EXPECT_EQ(jefe(), "0/0");
}

TEST_F(Sessions, ConnectionsOfOneSessionKeepItAliveWithoutLockingEachOther) {
    // The console's connections of one session (an import's senders, the query threads) each run writing
    // routines inside their own transactions at the same time. Every routine's session check reads the
    // session and, once a minute, records its use: that record must never be a row that another of these
    // transactions has read, or their calls deadlock.
    signInAs("0001", "jefe");
    const std::string s = secret(console());
    constexpr int kConnections = 6;
    std::vector<std::unique_ptr<gvb::db::Connection>> conns;
    std::string ids;
    for (int i = 0; i < kConnections; ++i) {
        conns.push_back(std::make_unique<gvb::db::Connection>());
        auto& c = *conns.back();
        ASSERT_TRUE(c.connect(db().consoleParams())) << c.lastError().message;
        ASSERT_EQ(present(c, s), "1");
        ASSERT_TRUE(c.execute("SET SESSION innodb_lock_wait_timeout = 10")) << c.lastError().message;
        ids += (ids.empty() ? "" : ",") + std::to_string(c.threadId());
    }
    const std::string aud = "CALL aud('', '0001', 'jefe', 'importa')";
    // All at once, each in its transaction, the transactions kept open until every call has run.
    auto allAtOnce = [&](const std::string& round) {
        std::vector<std::string> errors(kConnections);
        std::latch start(kConnections);
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                if (!conns[i]->execute(aud)) errors[i] = conns[i]->lastError().message;
            });
        for (auto& t : threads) t.join();
        for (int i = 0; i < kConnections; ++i) EXPECT_EQ(errors[i], "") << round << ", connection " << i;
    };
    // The last use two minutes ago: every check records a use.
    exec("UPDATE b_sesiones SET ultimo_uso = NOW() - INTERVAL 2 MINUTE");
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 2 MINUTE");
    for (auto& c : conns) ASSERT_TRUE(c->execute("START TRANSACTION")) << c->lastError().message;
    allAtOnce("first calls");
    for (auto& c : conns) EXPECT_TRUE(c->execute("COMMIT")) << c->lastError().message;
    // Transactions that read the session while it was in use, whose last use then grew two minutes old
    // (a connection keeps the server's clock: its session check refuses one of its own): each records
    // its use again.
    for (auto& c : conns) {
        ASSERT_TRUE(c->execute("START TRANSACTION WITH CONSISTENT SNAPSHOT")) << c->lastError().message;
    }
    exec("UPDATE b_sesiones SET ultimo_uso = NOW() - INTERVAL 2 MINUTE");
    exec("UPDATE b_sesion_conexiones SET usado = NOW() - INTERVAL 2 MINUTE");
    allAtOnce("calls after two minutes");
    for (auto& c : conns) EXPECT_TRUE(c->execute("COMMIT")) << c->lastError().message;
    // Every connection recorded its own use.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesion_conexiones WHERE conexion IN (" + ids +
                     ") AND usado > NOW() - INTERVAL 1 MINUTE"),
              std::to_string(kConnections));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion = 'importa'"), std::to_string(2 * kConnections));
}

// A connection with a clock of its own (its timestamp or its time zone) would date movements outside its
// window, keep a session alive or outwait a sign-in lock-out: no routine of the console's runs on it, the
// sign-in and the presentation of a session included.
TEST_F(Sessions, AConnectionWithAClockOfItsOwnIsRefused) {
    addUser("0001", "reloj", "clave-reloj", allRights(false));
    const std::string signIn = "SELECT b_ent_ban('reloj', 'clave-reloj', '0001', " + q(tokenOf("0001")) + ")";
    signInAs("0001", "jefe");
    const std::string s = secret(console());
    const std::string aud = "CALL aud('', '0001', 'jefe', 'reloj')";
    // Behind by more than any statement waits for its tables (the server's lock_wait_timeout), ahead, or
    // in a zone of its own.
    for (const std::string clock : {"SET timestamp = UNIX_TIMESTAMP() - @@global.lock_wait_timeout - 7200",
                                    "SET timestamp = UNIX_TIMESTAMP() + 3600", "SET time_zone = '-12:00'"}) {
        SCOPED_TRACE(clock);
        ASSERT_TRUE(console().execute(clock)) << console().lastError().message;
        EXPECT_EQ(consoleCall(aud), "45000: La fecha y hora de esta conexion no son las del servidor: ingrese de nuevo");
        EXPECT_EQ(consoleScalar("SELECT b_sesion_presenta(" + q(s) + ")"), "0");
        EXPECT_EQ(consoleScalar(signIn), "X");
        ASSERT_TRUE(console().execute("SET timestamp = DEFAULT, time_zone = DEFAULT")) << console().lastError().message;
        EXPECT_NE(consoleScalar(signIn), "X");
        signInAs("0001", "jefe");
        EXPECT_EQ(consoleCall(aud), "");
    }
}

// A clock set behind by less than that is not refused, and changes nothing a routine decides: every day
// and hour is read from the server's real clock. A statement that waited for its tables (a backup's
// read lock) is not taken for a clock of its own.
TEST_F(Sessions, AClockBehindMovesNoDayAndAStatementThatWaitedIsNotRefused) {
    signInAs("0001", "jefe");
    const std::string s = secret(console());
    const std::string real = scalar("SELECT CONCAT(CURRENT_DATE, ' ', HOUR(CURRENT_TIME))");
    ASSERT_TRUE(console().execute("SET timestamp = UNIX_TIMESTAMP() - 86400 + 60")) << console().lastError().message;
    EXPECT_EQ(consoleScalar("SELECT CONCAT(hoy(), ' ', HOUR(ahora()))"), real);
    EXPECT_EQ(consoleScalar("SELECT DATE(b_reloj()) = CURRENT_DATE + INTERVAL 1 DAY"), "1");
    ASSERT_TRUE(console().execute("SET timestamp = DEFAULT")) << console().lastError().message;

    gvb::db::Connection locker;
    ASSERT_TRUE(locker.connect(db().adminParams())) << locker.lastError().message;
    ASSERT_TRUE(locker.execute("LOCK TABLES b_sesiones WRITE")) << locker.lastError().message;
    std::string answer;
    std::thread waiting([&] { answer = consoleScalar("SELECT b_sesion_presenta(" + q(s) + ")"); });
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_TRUE(locker.execute("UNLOCK TABLES")) << locker.lastError().message;
    waiting.join();
    EXPECT_EQ(answer, "1");
}

TEST_F(Sessions, ANewSignInOnTheConnectionEndsItsPreviousSession) {
    signInAs("0001", "oper");
    const std::string first = secret(console());
    signInAs("0001", "jefe");
    EXPECT_EQ(sessionOf(console()), "jefe");
    EXPECT_EQ(present(second(), first), "0");
    EXPECT_EQ(present(second(), secret(console())), "1");
    EXPECT_EQ(sessionOf(second()), "jefe");
}

}  // namespace
