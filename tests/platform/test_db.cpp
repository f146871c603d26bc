// The database layer against the live server: TLS with a verified certificate, stored functions and
// procedures with result sets, escaping, and the script splitter that loads the schema.
#include "platform/base/Db.h"
#include "platform/base/SqlScript.h"
#include "tests/support/TestDb.h"

#include <fstream>

using namespace gvb;
using gvb::test::DbTest;
using gvb::test::toRows;

class DbLayer : public DbTest {};

TEST_F(DbLayer, ConsoleAccountConnectsOverVerifiedTls) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().consoleParams())) << c.lastError().message;
    EXPECT_TRUE(c.usesTls());
    std::vector<db::ResultSet> rs;
    ASSERT_TRUE(c.execute("SHOW STATUS LIKE 'Ssl_version'", &rs));
    EXPECT_NE(toRows(rs[0])[0][1], "");
}

TEST_F(DbLayer, ServerCertificateFromAnotherAuthorityIsRefused) {
    // A certificate authority that did not sign the server's certificate: the connection must fail.
    const std::string other = testing::TempDir() + "/other-ca.pem";
    const std::string key = testing::TempDir() + "/other-ca.key";
    ASSERT_EQ(0, std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=other -keyout " + key +
                              " -out " + other + " >/dev/null 2>&1").c_str()));
    auto p = db().consoleParams();
    p.caFile = other;
    db::Connection c;
    EXPECT_FALSE(c.connect(p));
    EXPECT_FALSE(c.lastError().message.empty());
}

TEST_F(DbLayer, ConsoleAccountCannotConnectWithoutTls) {
    auto p = db().consoleParams();
    p.tls = false;
    p.caFile.clear();
    db::Connection c;
    EXPECT_FALSE(c.connect(p));
}

TEST_F(DbLayer, StoredFunctionAndProcedureWithResultSet) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().consoleParams())) << c.lastError().message;
    exec("INSERT INTO cfg_banca VALUES ('reloj_fecha', '2026-03-01'), ('reloj_hora', '10:20:30')");
    std::vector<db::ResultSet> rs;
    ASSERT_TRUE(c.execute("SELECT hoy() AS f, ahora() AS h", &rs)) << c.lastError().message;
    EXPECT_EQ(toRows(rs[0]), (test::Rows{{"2026-03-01", "10:20:30"}}));
    EXPECT_EQ(rs[0].columnIndex("H"), 1);

    // A CALL returns its result set and a status; both are consumed, the next statement runs.
    ASSERT_TRUE(c.execute("CALL b_direccion_m('1')", &rs)) << c.lastError().message;
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(toRows(rs[0]), (test::Rows{{"11", "Puerto Claro"}, {"12", "Las Palmas"}}));
    ASSERT_TRUE(c.execute("SELECT banca, moneda FROM version", &rs)) << c.lastError().message;
    EXPECT_EQ(toRows(rs[0]), (test::Rows{{"1.0.0", "Bs"}}));
}

TEST_F(DbLayer, ResetRestoresSeedRowsBetweenTests) {
    // The previous test wrote cfg_banca; its rows are gone, the schema's seed row of version is back.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cfg_banca WHERE clave IN ('reloj_fecha', 'reloj_hora')"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM version"), "1");
    exec("UPDATE version SET banca = '9.9.9'");
}

TEST_F(DbLayer, ResetRestoresChangedSeedRow) {
    EXPECT_EQ(scalar("SELECT banca FROM version"), "1.0.0");
}

TEST_F(DbLayer, RefusalCarriesSqlstateAndMessage) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().adminParams()));
    EXPECT_FALSE(c.execute("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No permitido'"));
    EXPECT_EQ(c.lastError().sqlstate, "45000");
    EXPECT_EQ(c.lastError().message, "No permitido");
    EXPECT_FALSE(c.lastError().isConnectionLoss());
}

TEST_F(DbLayer, KilledConnectionIsReportedAsLoss) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().consoleParams()));
    exec("KILL " + std::to_string(c.threadId()));
    EXPECT_FALSE(c.execute("SELECT 1"));
    EXPECT_TRUE(c.lastError().isConnectionLoss()) << c.lastError().number << " " << c.lastError().message;
}

TEST_F(DbLayer, HostileValuesRoundTripThroughEscaping) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().adminParams()));
    for (std::string v : {std::string("O'Brien"), std::string("a\\'b"), std::string("x'; drop table version; --"),
                          std::string("back\\slash\\"), std::string("\"dq\""), std::string("ñandú €"),
                          std::string("nul\0byte", 8)}) {
        std::vector<db::ResultSet> rs;
        ASSERT_TRUE(c.execute("SELECT " + c.quote(v), &rs)) << c.lastError().message;
        EXPECT_EQ(*rs[0].rows[0][0], v);
        ASSERT_TRUE(c.execute("SELECT '" + db::escapeLiteral(v) + "'", &rs));
        EXPECT_EQ(*rs[0].rows[0][0], v);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM version"), "1");
}

TEST_F(DbLayer, BoundParameterCarriesJson) {
    db::Connection c;
    ASSERT_TRUE(c.connect(db().consoleParams()));
    std::vector<db::ResultSet> rs;
    const std::string doc = R"({"a":"it's","b":[1,2]})";
    ASSERT_TRUE(c.executeBound("SELECT JSON_VALUE(?, '$.a') AS a, ? IS NULL AS n", {doc, std::nullopt}, &rs))
        << c.lastError().message;
    EXPECT_EQ(toRows(rs[0]), (test::Rows{{"it's", "1"}}));
}

struct SplitCase {
    const char* script;
    std::vector<std::string> statements;
};

TEST(SqlScript, SplitsLikeTheCommandLineClient) {
    const std::vector<SplitCase> cases = {
        {"SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"SELECT ';' ; -- a; comment\nSELECT \"x;\";", {"SELECT ';'", "SELECT \"x;\""}},
        {"SELECT 'it''s;' ;", {"SELECT 'it''s;'"}},
        {"SELECT 'a\\';b';", {"SELECT 'a\\';b'"}},
        {"/* c; */ SELECT 1;", {"/* c; */ SELECT 1"}},
        {"# hash; comment\nSELECT `a;b` FROM t;", {"SELECT `a;b` FROM t"}},
        {"DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END$$\nDELIMITER ;\nSELECT 3;",
         {"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END", "SELECT 3"}},
        {"delimiter //\r\nSELECT 1//\r\ndelimiter ;\r\n", {"SELECT 1"}},
        {"SELECT 1", {"SELECT 1"}},
        {"  ;; \n ;", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto& s : db::splitSqlScript(c.script)) got.push_back(s.text);
        EXPECT_EQ(got, c.statements) << "script: " << c.script;
    }
}

TEST(SqlScript, ReportsTheLineOfAStatement) {
    auto st = db::splitSqlScript("SELECT 1;\n\n-- note\nSELECT\n 2;");
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].line, 1);
    EXPECT_EQ(st[1].line, 4);
}
