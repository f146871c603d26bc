// The data module against the live server: the verified connection, the runners with their one
// reconnection (and the rule that a stored procedure never runs twice), the query object's cursor,
// fields and bound parameter, and values spliced into statements through the connection's escaping.
#include "core/base/Data.h"
#include "tests/support/TestDb.h"

#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The double overloads stay for numbers that are not amounts; these tests still check them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using gvb::test::DbTest;

namespace {

// Routines and a table the tests call through the console's account.
void createTestRoutines(gvb::test::TestDb& db) {
    // The static flag makes the schema work run once per test binary, so later tests skip the
    // CREATE and grant statements. SetUp empties t_llamadas for every test instead.
    static bool done = false;
    if (done) return;
    done = true;
    // Each run of t_anotar or t_rechazo adds one row here, so the row count read by calls() says
    // how many times a procedure body actually ran.
    db.exec("CREATE TABLE IF NOT EXISTS t_llamadas (n INT AUTO_INCREMENT PRIMARY KEY, v TEXT NOT NULL)");
    db.exec("CREATE OR REPLACE PROCEDURE t_eco(IN p TEXT) SELECT p AS v, CHAR_LENGTH(p) AS largo");
    // The insert comes before the SLEEP, so another session can see the row while the call is
    // still sleeping and kill the connection at that point. The procedure then returns the new
    // row's id as its result set.
    db.exec("CREATE OR REPLACE PROCEDURE t_anotar(IN p TEXT, IN espera DOUBLE) BEGIN "
            "INSERT INTO t_llamadas (v) VALUES (p); DO SLEEP(espera); SELECT LAST_INSERT_ID() AS n; END");
    // The row is written before SIGNAL raises SQLSTATE 45000. A test can then check that the
    // refused call ran exactly once and that its message comes back verbatim.
    db.exec("CREATE OR REPLACE PROCEDURE t_rechazo(IN p TEXT) BEGIN "
            "INSERT INTO t_llamadas (v) VALUES (p); "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Agencia sin saldo'; END");
    // Reads two keys out of a text argument, so a JSON document bound through :p_json can be
    // checked value by value.
    db.exec("CREATE OR REPLACE PROCEDURE t_json(IN doc TEXT) "
            "SELECT JSON_VALUE(doc, '$.agencia') AS agencia, JSON_VALUE(doc, '$.nota') AS nota");
    db.exec("CALL b_permisos_consola()");   // the console's account is granted objects one by one
}

// Each test gets a fresh module pointed at the console's settings but not yet opened. restarts
// counts inactivityRestart signals, which is how the tests tell runners that restart the timer
// from those that don't.
class DataModule : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        createTestRoutines(db());
        // Emptied per test, so calls() counts only the procedure runs of the current test.
        exec("TRUNCATE TABLE t_llamadas");
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        // The tests expect one signal after a successful Ejecutar or Llamar, and none after a
        // failure, a refusal or Ejecutar2.
        QObject::connect(data.get(), &TfrmData::inactivityRestart, [this] { ++restarts; });
    }

    // Kills the module's connection from the server side, as a server restart or time-out would.
    void killConnection() { DbTest::killConnection(data->Loteria); }

    // Closes first, so no row or cursor from the previous statement survives the new text.
    // Clearing the text also forgets a bound parameter, as JsonDocumentBoundToPJson checks.
    void setSql(gvb::Query* q, const QString& sql) {
        q->Close();
        q->SQL.Clear();
        q->SQL.Add(sql);
    }

    // std::stoi throws if the scalar comes back as anything but a number.
    int calls() { return std::stoi(scalar("SELECT COUNT(*) FROM t_llamadas")); }

    std::unique_ptr<TfrmData> data;
    int restarts = 0;
};

// Once the connection is open, SHOW SESSION STATUS returns one row per matched variable.
// Compression must read ON, and Ssl_cipher must name a cipher, meaning it is non-empty.
TEST_F(DataModule, ConnectionVerifiesTheServerAndCompresses) {
    ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    EXPECT_TRUE(data->Loteria.usesTls());
    setSql(data->SQL, "SHOW SESSION STATUS WHERE Variable_name IN ('Compression', 'Ssl_cipher')");
    ASSERT_TRUE(data->Ejecutar2(data->SQL));
    for (; !data->SQL->Eof(); data->SQL->Next()) {
        const QString name = data->SQL->FieldByName("Variable_name").AsString();
        const QString value = data->SQL->FieldByName("Value").AsString();
        if (name == "Compression") EXPECT_EQ(value, "ON");
        else EXPECT_FALSE(value.isEmpty());
    }
}

// Without a CA file the module refuses to connect at all, rather than connecting unverified. Its
// error text names the certificate authority.
TEST_F(DataModule, NoConnectionWithoutACertificateAuthority) {
    auto p = db().consoleParams();
    p.caFile.clear();
    data->setConnectParams(p);
    EXPECT_FALSE(data->AbrirConexion());
    EXPECT_NE(data->errorMessage().indexOf("certificate authority"), -1);
    // The shared queries cannot open it behind the module's back either.
    setSql(data->Query, "SELECT 1");
    // Ejecutar would otherwise open the connection on its own, so here it must fail and leave
    // Loteria closed.
    EXPECT_FALSE(data->Ejecutar(data->Query));
    EXPECT_FALSE(data->Loteria.isOpen());

    // A CA path that is set but points at no file fails the same way.
    p.caFile = "/nonexistent/ca.pem";
    data->setConnectParams(p);
    EXPECT_FALSE(data->AbrirConexion());
}

// setConnection takes only host, user, password and database. The CA file and port come from
// console.ini in the current directory, so the test switches to a temporary directory that holds
// the ini and a copy of the CA under a relative name.
TEST_F(DataModule, ConsoleIniNamesTheAuthorityAndPort) {
    const auto p = db().consoleParams();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    // The current directory is process-wide; it is put back at the end so later tests are not
    // affected.
    QDir::setCurrent(dir.path());
    QFile::copy(QString::fromStdString(p.caFile), dir.filePath("autoridad.pem"));
    auto writeIni = [&](const QString& text) {
        QFile f(dir.filePath("console.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    const QString host = QString::fromStdString(p.host), user = QString::fromStdString(p.user),
                  pass = QString::fromStdString(p.password), base = QString::fromStdString(p.database);

    // With the authority and port named, the open succeeds with TLS and compression on, even
    // though the ini does not mention compression. BDBASEDATO takes the database argument.
    writeIni(QString("[database]\nca_file=autoridad.pem\nport=%1\n").arg(p.port));
    data->setConnection(host, user, pass, base);
    EXPECT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    EXPECT_TRUE(data->Loteria.usesTls());
    EXPECT_TRUE(data->connectParams().compress);
    EXPECT_EQ(data->BDBASEDATO, base);

    writeIni(QString("[database]\nport=%1\n").arg(p.port));   // no authority named
    // setConnection reads the ini again, so this time there is no authority and the open fails, as
    // in NoConnectionWithoutACertificateAuthority.
    data->setConnection(host, user, pass, base);
    EXPECT_FALSE(data->AbrirConexion());
    QDir::setCurrent(previous);
}

// No AbrirConexion here: Open on the shared SQL query connects by itself, and the connection it
// makes uses TLS.
TEST_F(DataModule, StatementsOpenTheConnectionWhenNeeded) {
    EXPECT_FALSE(data->Loteria.isOpen());
    data->SQL->SQL.Clear();
    data->SQL->SQL.Add("SELECT banca -- the minimum version");   // lines keep their breaks
    // If the two lines were joined without a break, the -- comment would swallow FROM version.
    data->SQL->SQL.Add("FROM version");
    data->SQL->Open();
    EXPECT_EQ(data->SQL->FieldByName("banca").AsString(), "1.0.0");
    EXPECT_TRUE(data->Loteria.usesTls());
    // A connection the server dropped while idle is opened again before a plain open sends.
    killConnection();
    // The same Open after a server-side kill must reconnect before sending and return the same
    // row.
    data->SQL->Open();
    EXPECT_EQ(data->SQL->FieldByName("banca").AsString(), "1.0.0");
}

// After the kill, Ejecutar reconnects once and reruns the read. The new thread id proves a new
// session, restarts shows one timer restart, and lastError is empty after the success.
TEST_F(DataModule, EjecutarRecoversADroppedConnectionAndRestartsTheTimer) {
    ASSERT_TRUE(data->AbrirConexion());
    const auto before = data->Loteria.threadId();
    killConnection();
    setSql(data->Query, "SELECT moneda FROM version");
    ASSERT_TRUE(data->Ejecutar(data->Query)) << data->errorMessage().toStdString();
    EXPECT_EQ(data->Query->FieldByName("moneda").AsString(), "Bs");
    EXPECT_NE(data->Loteria.threadId(), before);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(data->lastError().empty());
}

// Ejecutar2 recovers from the kill as well but never emits inactivityRestart. Running Ejecutar on
// the same query afterwards does emit it, so the counter goes from 0 to 1.
TEST_F(DataModule, Ejecutar2NeverTouchesTheTimer) {
    ASSERT_TRUE(data->AbrirConexion());
    setSql(data->Query1, "SELECT 1 AS vivo");
    ASSERT_TRUE(data->Ejecutar2(data->Query1));
    killConnection();
    ASSERT_TRUE(data->Ejecutar2(data->Query1));
    EXPECT_EQ(data->Query1->FieldByName("vivo").AsInteger(), 1);
    EXPECT_EQ(restarts, 0);
    ASSERT_TRUE(data->Ejecutar(data->Query1));
    EXPECT_EQ(restarts, 1);
}

// A failing read is retried once on a new connection, hence the changed thread id. It fails again
// with SQLSTATE 42000, the syntax-error class. The query is left closed and empty, it is not a
// refusal, and no restart is signalled.
TEST_F(DataModule, SyntaxErrorFailsAfterOneReconnection) {
    ASSERT_TRUE(data->AbrirConexion());
    const auto before = data->Loteria.threadId();
    setSql(data->Query, "SELECT banca FRO version");   // a read: it may run again
    EXPECT_FALSE(data->Ejecutar(data->Query));
    EXPECT_NE(data->Loteria.threadId(), before);   // reconnected
    EXPECT_FALSE(data->Query->Active());
    EXPECT_EQ(data->Query->RecordCount(), 0);
    EXPECT_TRUE(data->Query->Eof());
    EXPECT_EQ(data->lastError().sqlstate, "42000");
    EXPECT_FALSE(data->refused());
    EXPECT_EQ(restarts, 0);
    // The module is usable right after.
    setSql(data->Query, "SELECT 2 AS dos");
    EXPECT_TRUE(data->Ejecutar(data->Query));
    EXPECT_TRUE(data->lastError().empty());
}

// With the password changed, the test expects error 1045, the server's access-denied code. That
// code can only come from connecting again, so the module did try to reconnect, and Llamar fails
// the same way.
TEST_F(DataModule, FailedReconnectionReturnsFalse) {
    ASSERT_TRUE(data->AbrirConexion());
    auto p = db().consoleParams();
    p.password = "otra";
    data->setConnectParams(p);
    setSql(data->Query, "SELECT 1");
    EXPECT_FALSE(data->Ejecutar(data->Query));
    EXPECT_EQ(data->lastError().number, 1045u);
    EXPECT_FALSE(data->Llamar(data->Query));
    EXPECT_EQ(restarts, 0);
}

// Llamar on a module that was never opened connects by itself and counts as one restart. Column
// names match whatever their case, so "LARGO" finds largo.
TEST_F(DataModule, CallRowsStayReadableAfterLlamar) {
    setSql(data->Query, "CALL t_eco(" + data->Q("uno") + ")");
    ASSERT_TRUE(data->Llamar(data->Query)) << data->errorMessage().toStdString();
    EXPECT_EQ(restarts, 1);
    ASSERT_EQ(data->Query->RecordCount(), 1);
    EXPECT_EQ(data->Query->FieldByName("v").AsString(), "uno");
    EXPECT_EQ(data->Query->FieldByName("LARGO").AsInteger(), 3);
    // The status result of the CALL was drained: the next statement is not out of sync.
    setSql(data->Query1, "SELECT banca FROM version");
    ASSERT_TRUE(data->Ejecutar(data->Query1)) << data->errorMessage().toStdString();
    EXPECT_EQ(data->Query1->FieldByName("banca").AsString(), "1.0.0");
    // A CALL through Ejecutar reads the same way.
    setSql(data->Query2, "CALL t_eco(" + data->Q("dos") + ")");
    ASSERT_TRUE(data->Ejecutar(data->Query2));
    EXPECT_EQ(data->Query2->FieldByName("v").AsString(), "dos");
}

// A connection killed while idle is found dead before the CALL goes out, so reconnecting and
// running it is expected. calls() equal to 1 proves it ran exactly once.
TEST_F(DataModule, LlamarRunsOnceOnAConnectionDroppedWhileIdle) {
    ASSERT_TRUE(data->AbrirConexion());
    killConnection();
    setSql(data->Query, "CALL t_anotar(" + data->Q("tras corte") + ", 0)");
    ASSERT_TRUE(data->Llamar(data->Query)) << data->errorMessage().toStdString();
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(restarts, 1);

    data->Loteria.close();   // closed on our side: the statement was never sent either
    // A connection closed locally is handled the same way, giving the second row.
    ASSERT_TRUE(data->Llamar(data->Query));
    EXPECT_EQ(calls(), 2);
}

TEST_F(DataModule, LlamarNeverRunsAProcedureTwice) {
    ASSERT_TRUE(data->AbrirConexion());
    const auto id = data->Loteria.threadId();
    // The connection dies while the procedure runs, after its write: the answer is lost, so
    // whether it ran is unknown to the console, and it must not run again.
    std::atomic<bool> killed{false};
    // The helper thread polls on its own admin connection every 5 ms, for at most 400 rounds. Once
    // the CALL's row shows up, it kills the module's session while the call is still in its
    // 10-second SLEEP.
    std::thread killer([&] {
        gvb::db::Connection admin;
        if (!admin.connect(db().adminParams())) return;
        for (int i = 0; i < 400 && !killed; ++i) {
            std::vector<gvb::db::ResultSet> rs;
            admin.execute("SELECT COUNT(*) FROM t_llamadas", &rs);
            // SetUp emptied the table, so a count of 1 can only be this call's insert.
            if (!rs.empty() && rs[0].rows[0][0] == std::string("1")) {
                // killed is set only if the KILL itself succeeds. If the polls run out, it stays
                // false and the ASSERT after the join stops the test.
                killed = admin.execute("KILL " + std::to_string(id));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    setSql(data->Query, "CALL t_anotar(" + data->Q("una vez") + ", 10)");
    const bool ok = data->Llamar(data->Query);
    // Joined before any assertion, so the thread never outlives the locals it captured by
    // reference.
    killer.join();
    ASSERT_TRUE(killed);
    // Llamar must report a connection loss, leave one row and skip the rerun, since the write may
    // already have happened.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(data->lastError().isConnectionLoss()) << data->lastError().number;
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(restarts, 0);
    // The next call finds the connection gone before sending and runs on a new one.
    setSql(data->Query, "CALL t_anotar(" + data->Q("siguiente") + ", 0)");
    // The next call finds the connection gone before sending, so it runs on a new one.
    EXPECT_TRUE(data->Llamar(data->Query));
    EXPECT_EQ(calls(), 2);
}

// A SIGNAL raised inside the procedure is a refusal: refused() is true, and errorMessage is the
// MESSAGE_TEXT unchanged. The call is not repeated, so calls() stays at 1, and the connection is
// kept, with the same thread id.
TEST_F(DataModule, RefusalIsToldApartAndNotRepeated) {
    ASSERT_TRUE(data->AbrirConexion());
    const auto id = data->Loteria.threadId();
    setSql(data->Query, "CALL t_rechazo(" + data->Q("x") + ")");
    EXPECT_FALSE(data->Llamar(data->Query));
    EXPECT_TRUE(data->refused());
    EXPECT_EQ(data->errorMessage(), "Agencia sin saldo");
    EXPECT_FALSE(data->lastError().isConnectionLoss());
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(data->Loteria.threadId(), id);   // the connection was fine: kept
    EXPECT_EQ(restarts, 0);
}

// Each value is selected back, compared with itself in SQL (igual = 1 means each quoted copy
// parsed as one whole string) and stored through t_anotar. The values carry quotes, backslashes,
// comment marks, multibyte text and a line break.
TEST_F(DataModule, HostileValuesRoundTripThroughQ) {
    const QStringList values = {"O'Higgins", "C:\\ruta\\\\doble\\", "x'; drop table version; --",
                                "\\'; drop table version; #", "\"comillas\"", "ñandú € 🐴", "línea\nnueva"};
    for (const QString& v : values) {
        setSql(data->Query, "SELECT " + data->Q(v) + " AS v, " + data->Q(v) + " = " + data->Q(v) + " AS igual");
        ASSERT_TRUE(data->Ejecutar(data->Query)) << v.toStdString();
        EXPECT_EQ(data->Query->FieldByName("v").AsString(), v);
        EXPECT_EQ(data->Query->FieldByName("igual").AsInteger(), 1);
        // Through a stored procedure that keeps it.
        setSql(data->Query, "CALL t_anotar(" + data->Q(v) + ", 0)");
        ASSERT_TRUE(data->Llamar(data->Query));
        EXPECT_EQ(QString::fromStdString(scalar("SELECT v FROM t_llamadas ORDER BY n DESC LIMIT 1")), v);
    }
    // The version table still holds its one row, so none of the embedded drops ran.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM version"), "1");
    // Before the connection opens the same escaping applies.
    TfrmData closed;
    // On a module that never connected, Q escapes with backslashes: a'b\c becomes 'a\'b\\c', with
    // the quote turned into \' and the backslash doubled.
    EXPECT_EQ(closed.Q("a'b\\c"), "'a\\'b\\\\c'");
}

TEST_F(DataModule, NumbersAndDatesInStatements) {
    // Q of a number or date gives the quoted text. sqlNumber gives unquoted text: no exponent for
    // 1e15, and "0.3" for 0.1 + 0.2 rather than every digit of that double.
    EXPECT_EQ(data->Q(1234.5), "'1234.5'");
    EXPECT_EQ(data->Q(-0.125), "'-0.125'");
    EXPECT_EQ(data->Q(7), "'7'");
    EXPECT_EQ(data->Q(QDate(2024, 3, 5)), "'2024-03-05'");
    EXPECT_EQ(gvb::sqlNumber(1e15), "1000000000000000");
    EXPECT_EQ(gvb::sqlNumber(0.1 + 0.2), "0.3");
    setSql(data->Query, "SELECT " + data->Q(2.5) + " * 2 AS doble, " + gvb::sqlNumber(-1.75) + " AS neg");
    ASSERT_TRUE(data->Ejecutar(data->Query));
    // The server multiplies the quoted '2.5' by 2, giving 5.
    EXPECT_DOUBLE_EQ(data->Query->FieldByName("doble").AsFloat(), 5.0);
    EXPECT_DOUBLE_EQ(data->Query->FieldByName("neg").AsFloat(), -1.75);
}

TEST_F(DataModule, JsonDocumentBoundToPJson) {
    const QString doc = R"({"agencia":"A'01","nota":"c:\\x; drop"})";
    setSql(data->Query, "CALL t_json(:p_json)");
    data->Query->setParam("p_json", doc);
    ASSERT_TRUE(data->Llamar(data->Query)) << data->errorMessage().toStdString();
    EXPECT_EQ(data->Query->FieldByName("agencia").AsString(), "A'01");
    EXPECT_EQ(data->Query->FieldByName("nota").AsString(), "c:\\x; drop");
    // Clearing the text forgets the parameter.
    setSql(data->Query, "SELECT ':p_json' AS t");
    // After setSql the parameter is gone, and the quoted ':p_json' is left as literal text.
    EXPECT_EQ(data->Query->param("p_json"), "");
    ASSERT_TRUE(data->Ejecutar(data->Query));
    EXPECT_EQ(data->Query->FieldByName("t").AsString(), ":p_json");
}

// Only a :name outside string literals, quoted identifiers and comments becomes ?, matched without
// regard to case. Values come back in order, one for each ? placed. Doubled quotes and
// backslash-escaped quotes keep a literal open, a -- comment ends at its line break, and
// assignments, unknown names and colons after a word are left alone.
TEST(NamedParams, OnlyPlaceholdersOutsideLiteralsAndComments) {
    const std::vector<std::pair<QString, QString>> params = {{"p_json", "{}"}};
    struct Case {
        QString in;
        std::string out;
        size_t bound;
    };
    const std::vector<Case> cases = {
        {"CALL x(:p_json)", "CALL x(?)", 1},
        {"CALL x(:P_JSON, :p_json)", "CALL x(?, ?)", 2},
        {"SELECT ':p_json', \":p_json\", `:p_json`", "SELECT ':p_json', \":p_json\", `:p_json`", 0},
        {"SELECT 'it''s :p_json', 'a\\' :p_json'", "SELECT 'it''s :p_json', 'a\\' :p_json'", 0},
        {"SELECT 1 -- :p_json\n, :p_json", "SELECT 1 -- :p_json\n, ?", 1},
        {"SELECT /* :p_json */ 1 # :p_json", "SELECT /* :p_json */ 1 # :p_json", 0},
        {"SELECT @a:=1, :otro, a::p_json, x:p_json", "SELECT @a:=1, :otro, a::p_json, x:p_json", 0},
        {"SELECT time_format(curtime(),'%H:%i:%s')", "SELECT time_format(curtime(),'%H:%i:%s')", 0},
    };
    for (const auto& c : cases) {
        // The same parameter used twice gives two values, one for each placeholder.
        const auto [sql, values] = gvb::bindNamedParams(c.in, params);
        EXPECT_EQ(sql, c.out) << c.in.toStdString();
        EXPECT_EQ(values.size(), c.bound) << c.in.toStdString();
    }
}

// Three rows of mixed types built with UNION ALL. The cursor starts on the first row, and NULL
// reads as "" or 0.
TEST_F(DataModule, CursorAndFields) {
    setSql(data->Query9,
           "SELECT 1 AS n, 'uno' AS t, NULL AS nada, 12.50 AS monto, DATE('2024-02-29') AS f, "
           "TIMESTAMP('2024-02-29 13:45:10') AS ts, TIME('08:05:00') AS h "
           "UNION ALL SELECT 2, 'dos', NULL, -3.75, NULL, NULL, NULL "
           "UNION ALL SELECT 3, '7x', NULL, 0, '0000-00-00', NULL, NULL");
    ASSERT_TRUE(data->Ejecutar(data->Query9));
    auto* q = data->Query9;
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldCount(), 7);
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 1);
    EXPECT_TRUE(q->FieldByName("nada").IsNull());
    EXPECT_EQ(q->FieldByName("nada").AsString(), "");
    EXPECT_EQ(q->FieldByName("nada").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(q->FieldByName("monto").AsFloat(), 12.5);
    // 12.50 read as an integer gives 13.
    EXPECT_EQ(q->FieldByName("monto").AsInteger(), 13);   // a decimal reads rounded
    EXPECT_EQ(q->FieldByName("f").AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q->FieldByName("ts").AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    // A bare TIME reads as that time on 30 December 1899.
    EXPECT_EQ(q->FieldByName("h").AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(8, 5)));
    EXPECT_THROW(q->FieldByName("no_existe"), std::runtime_error);

    int seen = 0;
    // The loop leaves the cursor on the third row with Eof set. That row's '7x' throws on
    // AsInteger, and its zero date reads as invalid.
    for (q->First(); !q->Eof(); q->Next()) ++seen;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(q->FieldByName("t").AsString(), "7x");   // the cursor stays on the last row
    EXPECT_THROW(q->FieldByName("t").AsInteger(), gvb::ConversionError);
    EXPECT_FALSE(q->FieldByName("f").AsDateTime().isValid());   // zero date
    q->Prior();
    // Prior moves back to the second row; RecNo counts from 1.
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_FALSE(q->FieldByName("f").AsDate().isValid());        // NULL date
    q->Last();
    // After Last, Eof is true while RecNo is 3, matching the end of the loop above.
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecNo(), 3);

    // An empty result still knows its columns, so FieldByName gives "". Once the query is closed
    // it knows none, and FieldByName throws.
    setSql(q, "SELECT banca FROM version WHERE 1 = 0");
    ASSERT_TRUE(data->Ejecutar(q));
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName("banca").AsString(), "");   // the column exists, the value is empty
    q->Close();
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_THROW(q->FieldByName("banca"), std::runtime_error);
}

// Open on a query throws instead of returning false. The message carries the server's text,
// including the table name, and the query is left inactive.
TEST_F(DataModule, DirectOpenThrowsWithTheServersWords) {
    setSql(data->SQL1, "SELECT * FROM tabla_que_no_existe");
    try {
        data->SQL1->Open();
        FAIL() << "no error";
    } catch (const gvb::QueryError& e) {
        // No such table, or (the console's account being granted table by table) no grant on it.
        EXPECT_TRUE(e.error.number == 1146u || e.error.number == 1142u) << e.error.number;
        EXPECT_NE(std::string(e.what()).find("tabla_que_no_existe"), std::string::npos);
    }
    EXPECT_FALSE(data->SQL1->Active());
}

// Ejecutar2 accepts a query the module does not own. A second Connection built from connectParams
// gets its own session, hence the different thread id.
TEST_F(DataModule, QueriesOfTheirOwnAndTableComponents) {
    // A query object of its own on the module's connection (the keep-alive poll does this) and a
    // worker's query on a connection of its own with the module's settings.
    gvb::Query poll(&data->Loteria);
    poll.SQL.Add("SELECT 5 AS cinco");
    ASSERT_TRUE(data->Ejecutar2(&poll));
    EXPECT_EQ(poll.FieldByName("cinco").AsInteger(), 5);

    gvb::db::Connection own;
    ASSERT_TRUE(own.connect(data->connectParams())) << own.lastError().message;
    EXPECT_NE(own.threadId(), data->Loteria.threadId());
    gvb::Query worker(&own);
    worker.SQL.Add("SELECT moneda FROM version");
    worker.Open();
    EXPECT_EQ(worker.FieldByName("moneda").AsString(), "Bs");

    gvb::Table version(&data->Loteria, "version");
    version.Open();
    EXPECT_EQ(version.RecordCount(), 1);
    // Locate ignores case in both the column name and the value, so "bs" finds the stored "Bs".
    EXPECT_TRUE(version.Locate("MONEDA", "bs"));
    EXPECT_FALSE(version.Locate("moneda", "USD"));
    EXPECT_EQ(data->Datos_Banca->TableName(), "datos_banca");
}

// The module's date and time are compared with a fresh server reading. The times may differ by 2
// seconds plus any whole seconds of delay, or by nearly 86400 when the readings fall on either
// side of midnight: 23:59:59 against 00:00:01 gives 86398.
TEST_F(DataModule, ServerClock) {
    QElapsedTimer beforeReading;
    beforeReading.start();
    data->ASDate();
    data->ASTime();
    QElapsedTimer afterReading;
    afterReading.start();
    const auto now = db().rows("SELECT CURDATE(), TIME_TO_SEC(CURTIME())")[0];
    EXPECT_EQ(data->SDate().toString("yyyy-MM-dd").toStdString(), now[0]);
    const int diff = std::abs(QTime(0, 0).secsTo(data->STime()) - std::stoi(now[1]));
    const int late = int(afterReading.elapsed() / 1000);   // a busy machine's delay before the comparison
    EXPECT_TRUE(diff <= 2 + late || diff >= 86398 - late) << diff;
    // The time a print shows moves on from the reading, as the server's clock does: by the whole
    // seconds passed since, which lie between the two stopwatches' readings.
    QThread::msleep(1100);
    const int least = int(afterReading.elapsed() / 1000);
    const int moved = data->STime().secsTo(data->NowTime());
    const int most = int(beforeReading.elapsed() / 1000);
    EXPECT_TRUE((moved >= least && moved <= most && moved >= 1) || moved < -86000) << moved;
}

TEST_F(DataModule, AgencyNameLookUp) {
    // The doubled quote stores O'Leary. The injected code matches no agency and gives "", and SQL1
    // is left closed after the lookup.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('A01', '0001', 'Agencia O''Leary')");
    EXPECT_EQ(data->nom_age("A01"), "Agencia O'Leary");
    EXPECT_EQ(data->nom_age("A01' OR '1'='1"), "");
    EXPECT_FALSE(data->SQL1->Active());
}

// showLostConnection only emits lostConnection, so with no receiver it does nothing. Once a
// receiver is connected, one call counts once.
TEST_F(DataModule, LostConnectionNoticeIsAHook) {
    int shown = 0;
    data->showLostConnection();   // harmless before anything listens
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++shown; });
    data->showLostConnection();
    EXPECT_EQ(shown, 1);
}

}  // namespace
