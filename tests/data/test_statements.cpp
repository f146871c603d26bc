// Statement calls against the live server: the outcomes (ok with rows, refused with the server's
// text, failed), how each failure is shown, the retry policy of reads and writes when the
// connection dies under a statement, Ejecutar's rule that a write is never repeated, the LIKE
// helper, exact amounts from fields, TCP for every host name and configuration errors.
#include "core/base/Data.h"
#include "tests/data/Notices.h"
#include "tests/support/TestDb.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The double overloads stay for numbers that are not amounts; these tests still check them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using gvb::NoticeKind;
using gvb::Retry;
using gvb::test::DbTest;
using gvb::test::NoticeRecorder;

namespace {

// The static flag makes the routines get created once per test process, so later fixtures skip
// this and rely on the objects still being there. The column is VARCHAR(5): "O'Ne\" fits exactly,
// and the 15-character text in the server-error test does not.
void createRoutines(gvb::test::TestDb& db) {
    static bool done = false;
    if (done) return;
    done = true;
    db.exec("CREATE TABLE IF NOT EXISTS t_escritos (n INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(5) NOT NULL)");
    // The procedure inserts before it sleeps. A kill during the sleep therefore leaves exactly one
    // row, which rowWritten waits for and the write tests count.
    db.exec("CREATE OR REPLACE PROCEDURE t_escribe(IN p TEXT, IN espera DOUBLE) BEGIN "
            "INSERT INTO t_escritos (v) VALUES (p); DO SLEEP(espera); SELECT LAST_INSERT_ID() AS n, p AS v; END");
    // A SIGNAL with SQLSTATE 45000 is what the tests expect as a refusal carrying MESSAGE_TEXT, as
    // opposed to a failure.
    db.exec("CREATE OR REPLACE PROCEDURE t_niega(IN p TEXT) BEGIN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Agencia sin saldo'; END");
    db.exec("CREATE OR REPLACE FUNCTION t_doble(p DECIMAL(20,2)) RETURNS DECIMAL(20,2) RETURN p * 2");
    db.exec("CALL b_permisos_consola()");   // the console's account is granted objects one by one
}

class Statements : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        createRoutines(db());
        // Emptied for every test, so written() and RecordCount only see rows this test wrote.
        exec("TRUNCATE TABLE t_escritos");
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    }
    int written() { return std::stoi(scalar("SELECT COUNT(*) FROM t_escritos")); }

    // Kills the module's connection from an administrator's connection once `ready` holds (the
    // statement under test is running); true when it did.
    template <typename Ready>
    std::thread killWhen(Ready ready, std::atomic<bool>& killed) {
        // The id is read before the thread starts, so only the connection open at this moment is
        // killed. A reconnection made by the runner gets a new id and is left alone.
        const auto id = data->Loteria.threadId();
        return std::thread([this, id, ready, &killed] {
            gvb::db::Connection admin;
            // With no administrator connection the thread returns at once and killed stays false,
            // which the callers' ASSERT_TRUE(killed) reports.
            if (!admin.connect(db().adminParams())) return;
            // Polls at most 600 times, 5 ms apart (about 3 s plus query time), and gives up early
            // once killed is set. The thread sends at most one KILL, so a statement the runner
            // repeats afterwards is not killed again.
            for (int i = 0; i < 600 && !killed; ++i) {
                if (ready(admin)) {
                    // killed is set only if the KILL statement itself succeeded.
                    killed = admin.execute("KILL " + std::to_string(id));
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // The LIKE only matches statements whose text starts with "SELECT SLEEP(1)". This probe starts
    // with "SELECT COUNT", so it never counts itself.
    static bool sleeping(gvb::db::Connection& admin) {
        std::vector<gvb::db::ResultSet> rs;
        admin.execute("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(1)%'", &rs);
        return !rs.empty() && rs[0].rows[0][0] != std::string("0");
    }
    // True once the administrator's connection sees exactly one row, which is the insert t_escribe
    // made before its sleep.
    static bool rowWritten(gvb::db::Connection& admin) {
        std::vector<gvb::db::ResultSet> rs;
        admin.execute("SELECT COUNT(*) FROM t_escritos", &rs);
        return !rs.empty() && rs[0].rows[0][0] == std::string("1");
    }

    std::unique_ptr<TfrmData> data;
};

TEST_F(Statements, OkOutcomesKeepTheirRows) {
    // The value has both a quote and a backslash. The following checks show it round-trips, with
    // the quote escaped as \' and the backslash doubled in the CALL text. The number 0 is also
    // sent as the quoted literal '0'.
    auto r = data->call(Retry::Write, data->Query, "t_escribe", {"O'Ne\\", 0});
    ASSERT_TRUE(r) << r.text().toStdString();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.query(), data->Query);
    EXPECT_EQ(r.value("v"), "O'Ne\\");
    EXPECT_EQ(data->Query->SQL.Text(), "CALL t_escribe('O\\'Ne\\\\','0')");

    // Passed as a Decimal, 12345678901.05 doubles to exactly 24691357802.10, both as the outcome's
    // text and as the field's Decimal.
    r = data->function(Retry::Read, data->SQL1, "t_doble", {gvb::Decimal::parse("12345678901.05").value()}, "Yeap");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), "24691357802.10");
    EXPECT_EQ(data->SQL1->FieldByName("Yeap").AsDecimal().toString(2), "24691357802.10");

    EXPECT_EQ(data->Q(gvb::Decimal::parse("-0.05").value()), "'-0.05'");
    r = data->function(Retry::Read, data->SQL1, "t_doble", {1.25}, "Yeap");
    EXPECT_EQ(r.value(), "2.50");
    // The null argument is sent as NULL, so IFNULL returns the date, which comes back in ISO form.
    r = data->function(Retry::Read, data->SQL1, "IFNULL", {gvb::SqlValue::null(), QDate(2024, 2, 29)}, "f");
    EXPECT_EQ(r.value("f"), "2024-02-29");

    r = data->call(Retry::Write, data->Query, "t_escribe", gvb::argsOf({"dos", "0"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value("v"), "dos");

    // Q quotes the same way call quoted its argument, so the row written above matches by
    // equality. Exactly one row matches because the table was emptied in SetUp.
    r = data->select(Retry::Read, data->Query2, "SELECT v FROM t_escritos WHERE v = " + data->Q("O'Ne\\"));
    ASSERT_TRUE(r);
    EXPECT_EQ(data->Query2->RecordCount(), 1);

    // Names are the program's own: anything that is not a plain identifier is refused here.
    EXPECT_THROW(data->call(Retry::Write, data->Query, "t_escribe(1);DROP TABLE x;--", {}), std::logic_error);
    // The result column name is checked like the routine name; a name with a space throws before
    // anything is sent.
    EXPECT_THROW(data->function(Retry::Read, data->Query, "t_doble", {1}, "a b"), std::logic_error);
}

TEST_F(Statements, RefusalCarriesTheServersTextAndIsShownAsAMessage) {
    NoticeRecorder rec;
    const auto r = data->call(Retry::Write, data->Query, "t_niega", {"x"});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.refused());
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.text(), "Agencia sin saldo");
    // A refused call leaves its query closed.
    EXPECT_FALSE(data->Query->Active());
    EXPECT_TRUE(data->refused());   // the module's last error says the same
    // The caller's audit happens only after an ok outcome: nothing reaches the trail.
    if (r) data->audit("no deberia");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), "0");

    // A refusal is shown as a Message with the server's text alone, or as "prefix: text" when a
    // prefix is given.
    gvb::showFailure(r);
    gvb::showFailure(r, "No se guardo");
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0], std::make_pair(NoticeKind::Message, QString("Agencia sin saldo")));
    EXPECT_EQ(rec.events[1], std::make_pair(NoticeKind::Message, QString("No se guardo: Agencia sin saldo")));
    gvb::showFailure(data->select(Retry::Read, data->Query, "SELECT 1"));   // ok: nothing shown
    EXPECT_EQ(rec.events.size(), 2u);
}

TEST_F(Statements, ServerErrorIsShownWithItsTextNeverAsALostConnection) {
    NoticeRecorder rec;
    // 15 characters into VARCHAR(5) make the server raise error 1406. That is a failure, not a
    // refusal, and the insert leaves no row.
    const auto r = data->call(Retry::Write, data->Query, "t_escribe", {"demasiado largo", 0});
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.lostConnection());
    EXPECT_EQ(r.error().number, 1406u);   // data too long
    gvb::showFailure(r, "No se guardo");
    ASSERT_EQ(rec.events.size(), 1u);
    // Server errors are shown as Error notices, with the prefix before the server's text.
    EXPECT_EQ(rec.events[0].first, NoticeKind::Error);
    EXPECT_TRUE(rec.events[0].second.startsWith("No se guardo: Data too long")) << rec.events[0].second.toStdString();
    EXPECT_EQ(written(), 0);
}

TEST_F(Statements, UnreachableServerIsTheLostConnection) {
    auto p = db().consoleParams();
    // Nothing listens on port 1, so every attempt fails to connect, under both retry policies.
    p.port = 1;
    data->setConnectParams(p);
    NoticeRecorder rec;
    for (Retry retry : {Retry::Read, Retry::Write}) {
        const auto r = data->select(retry, data->Query, "SELECT 1");
        EXPECT_TRUE(r.lostConnection());
        gvb::showFailure(r, "La clave no fue cambiada");
    }
    EXPECT_EQ(rec.count(NoticeKind::LostConnection), 2);
    // Each lost connection records two texts: an empty one and the caller's prefix on its own,
    // with no server text added.
    EXPECT_EQ(rec.texts(), QStringList({"", "La clave no fue cambiada", "", "La clave no fue cambiada"}));
}

TEST_F(Statements, ConfigurationErrorHasItsOwnCodeAndMessage) {
    auto p = db().consoleParams();
    // Without the CA file, opening fails as a configuration error. It is not a connection loss
    // (2006 is excluded explicitly), and the message names the certificate authority.
    p.caFile.clear();
    data->setConnectParams(p);
    EXPECT_FALSE(data->AbrirConexion());
    const auto& e = data->lastError();
    EXPECT_TRUE(e.isConfiguration());
    EXPECT_FALSE(e.isConnectionLoss());
    EXPECT_FALSE(e.notSent());
    EXPECT_NE(e.number, 2006u);
    EXPECT_NE(data->errorMessage().indexOf("certificate authority"), -1);

    NoticeRecorder rec;
    // A statement run under the same bad settings is reported as an Error notice with that
    // message, not as a lost connection.
    const auto r = data->select(Retry::Read, data->Query, "SELECT 1");
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.lostConnection());
    gvb::showFailure(r);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].first, NoticeKind::Error);
    EXPECT_NE(rec.events[0].second.indexOf("certificate authority"), -1);
}

TEST_F(Statements, WriteKilledAfterItsRowIsNeverRepeated) {
    // The helper with the write policy, then Ejecutar and Ejecutar2 with a statement that writes.
    const std::vector<std::function<bool()>> runs = {
        [&] {
            // The 10 s sleep keeps the procedure running after its insert, long enough for
            // rowWritten to see the row and the kill to land. The outcome is a lost connection and
            // is not run again.
            const auto r = data->call(Retry::Write, data->Query, "t_escribe", {"una", 10});
            EXPECT_TRUE(r.lostConnection());
            return r.ok();
        },
        [&] {
            data->Query->SQL.Clear();
            data->Query->SQL.Add("CALL t_escribe(" + data->Q("una") + ", 10)");
            return data->Ejecutar(data->Query);
        },
        [&] {
            data->Query->SQL.Clear();
            // The leading comment does not hide the write: the first word after it is CALL, so
            // Ejecutar2 must not repeat it either.
            data->Query->SQL.Add("/* a write */ CALL t_escribe(" + data->Q("una") + ", 10)");
            return data->Ejecutar2(data->Query);
        },
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        // Each run starts from an empty table and a fresh connection, since the previous run's
        // connection was killed.
        exec("TRUNCATE TABLE t_escritos");
        ASSERT_TRUE(data->AbrirConexion());
        std::atomic<bool> killed{false};
        auto killer = killWhen(rowWritten, killed);
        const bool ok = runs[i]();
        killer.join();
        // Without a confirmed kill the checks below would test nothing, so the run stops here.
        ASSERT_TRUE(killed);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(data->lastError().isConnectionLoss()) << data->lastError().number;
        EXPECT_EQ(written(), 1);   // the row the procedure wrote before it died: one, never two
        EXPECT_FALSE(data->Query->Active());
    }
}

TEST_F(Statements, ReadKilledRunsOnceMoreOnANewConnection) {
    std::atomic<bool> killed{false};
    auto killer = killWhen(sleeping, killed);
    const auto before = data->Loteria.threadId();
    // The kill lands during SLEEP(1). The read policy runs the statement again on a new
    // connection, so the outcome is ok with n = 7 and a different thread id.
    const auto r = data->select(Retry::Read, data->Query, "SELECT SLEEP(1) AS dormido, 7 AS n");
    killer.join();
    ASSERT_TRUE(killed);
    ASSERT_TRUE(r) << r.text().toStdString();
    EXPECT_EQ(r.value("n"), "7");
    EXPECT_NE(data->Loteria.threadId(), before);

    // Ejecutar repeats a read in the same way.
    killed = false;
    auto again = killWhen(sleeping, killed);
    data->Query->SQL.Clear();
    data->Query->SQL.Add("SELECT SLEEP(1) AS dormido, 8 AS n");
    // Ejecutar decides by the statement's first word that this is a read, and repeats it after the
    // kill, so the field holds 8.
    const bool ok = data->Ejecutar(data->Query);
    again.join();
    ASSERT_TRUE(killed);
    EXPECT_TRUE(ok);
    EXPECT_EQ(data->Query->FieldByName("n").AsInteger(), 8);
}

TEST_F(Statements, WriteNeverSentRunsOnceOnANewConnection) {
    data->Loteria.close();   // closed on our side: nothing can have reached the server
    data->Query->SQL.Clear();
    data->Query->SQL.Add("CALL t_escribe(" + data->Q("uno") + ", 0)");
    // Ejecutar reopens the closed connection and runs the write once. The call below does the same
    // under the write policy, so exactly two rows result.
    EXPECT_TRUE(data->Ejecutar(data->Query));
    data->Loteria.close();
    EXPECT_TRUE(data->call(Retry::Write, data->Query, "t_escribe", {"dos", 0}));
    EXPECT_EQ(written(), 2);
}

TEST(StatementText, ReadsOnlyByTheFirstWord) {
    struct Case {
        const char* sql;
        bool reads;
    };
    const Case cases[] = {
        {"SELECT 1", true},           {"  select x from y", true},   {"(SELECT 1) UNION (SELECT 2)", true},
        {"/* c */ SHOW TABLES", true}, {"-- c\nDESCRIBE t", true},    {"# c\nEXPLAIN SELECT 1", true},
        {"INSERT INTO t VALUES (1)", false}, {"CALL p()", false},     {"UPDATE t SET a=1", false},
        {"DELETE FROM t", false},     {"SELECTED", false},            {"/* unterminated", false},
        {"", false},
    };
    for (const auto& c : cases) {
        gvb::Query q;
        q.SQL.Add(c.sql);
        EXPECT_EQ(q.readsOnly(), c.reads) << c.sql;
    }
}

TEST_F(Statements, LikeLiteralMatchesTheTypedTextOnly) {
    // %, _ and the backslash are each escaped with a backslash; other characters pass unchanged.
    EXPECT_EQ(gvb::likeLiteral("50%_a\\b"), "50\\%\\_a\\\\b");
    EXPECT_EQ(gvb::likeLiteral("plain"), "plain");
    // The SQL literal 'c\\d' stores c\d with a single backslash, matching the typed case "c\\d"
    // below.
    exec("INSERT INTO t_escritos (v) VALUES ('50%'), ('50x'), ('a_b'), ('axb'), ('c\\\\d'), ('cd')");
    struct Case {
        QString typed;
        QStringList found;
    };
    // "%" finds only the row with a literal percent sign. "x" finds the two rows containing an x,
    // in ORDER BY order.
    const Case cases[] = {{"50%", {"50%"}}, {"a_b", {"a_b"}}, {"c\\d", {"c\\d"}}, {"%", {"50%"}}, {"x", {"50x", "axb"}}};
    for (const auto& c : cases) {
        const auto r = data->select(Retry::Read, data->Query,
                                    "SELECT v FROM t_escritos WHERE v LIKE " +
                                        data->Q("%" + gvb::likeLiteral(c.typed) + "%") + " ORDER BY v");
        ASSERT_TRUE(r) << r.text().toStdString();
        QStringList found;
        for (; !data->Query->Eof(); data->Query->Next()) found << data->Query->FieldByName("v").AsString();
        EXPECT_EQ(found, c.found) << c.typed.toStdString();
    }
}

TEST_F(Statements, FieldsGiveExactAmounts) {
    const auto r = data->select(Retry::Read, data->Query,
                                "SELECT CAST(9999999999.99 AS DECIMAL(20,2)) AS a, CAST(-0.01 AS DECIMAL(10,2)) AS b, "
                                "CAST(0.1 AS DECIMAL(10,1)) AS c, NULL AS d, '' AS e, 'x1' AS f, 12 AS g, "
                                "CAST(1234567890123.123456 AS DECIMAL(30,6)) AS h");
    ASSERT_TRUE(r);
    auto* q = data->Query;
    EXPECT_EQ(q->FieldByName("a").AsDecimal().toString(2), "9999999999.99");
    EXPECT_EQ(q->FieldByName("b").AsDecimal().toString(2), "-0.01");
    // NULL and the empty string both read as a default Decimal, while the non-numeric 'x1' throws
    // ConversionError.
    EXPECT_EQ(q->FieldByName("d").AsDecimal(), gvb::Decimal());
    EXPECT_EQ(q->FieldByName("e").AsDecimal(), gvb::Decimal());
    EXPECT_THROW(q->FieldByName("f").AsDecimal(), gvb::ConversionError);
    EXPECT_EQ(q->FieldByName("g").AsDecimal(), gvb::Decimal::fromInt(12));
    // Without a place count, toString gives all six places of the DECIMAL(30,6) column.
    EXPECT_EQ(q->FieldByName("h").AsDecimal().toString(), "1234567890123.123456");
    // A million times 0.1 is exactly 100000.
    gvb::Decimal sum;
    const gvb::Decimal tenth = q->FieldByName("c").AsDecimal();
    // Adding the Decimal 0.1 a million times must give exactly 100000.00; summed as doubles, 0.1
    // would drift.
    for (int i = 0; i < 1000000; ++i) sum += tenth;
    EXPECT_EQ(sum.toString(2), "100000.00");
}

TEST_F(Statements, LocalhostMeansTcpOnTheConfiguredPort) {
    auto p = db().consoleParams();
    p.host = "localhost";
    gvb::db::Connection c;
    // A Unix socket would be found without the port, and without TLS (which this account requires).
    ASSERT_TRUE(c.connect(p)) << c.lastError().message;
    std::vector<gvb::db::ResultSet> rs;
    ASSERT_TRUE(c.execute("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = CONNECTION_ID()", &rs));
    // The server reports the client host as "address:port" for this connection; the check below
    // relies on that form.
    const std::string host = *rs[0].rows[0][0];
    EXPECT_NE(host.find(':'), std::string::npos) << host;   // "address:port" only over TCP
    // TLS is required by the console's account, so it must be in use over this TCP connection.
    EXPECT_TRUE(c.usesTls());
}

}  // namespace
