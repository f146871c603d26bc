// Sessions bound to the connection: the sign-in opens one, its secret is read once and presented by the
// console's other connections, sign-out and idle time end it.
#include "tests/db/CoreFixture.h"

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
    exec("UPDATE b_sesiones SET ultimo_uso = NOW() - INTERVAL 241 MINUTE");
    EXPECT_EQ(present(second(), s), "0");
    exec("UPDATE b_sesiones SET ultimo_uso = NOW() - INTERVAL 239 MINUTE");
    EXPECT_EQ(present(second(), s), "1");
    EXPECT_EQ(scalar("SELECT ultimo_uso > NOW() - INTERVAL 1 MINUTE FROM b_sesiones"), "1");   // use renews it

    // Sign-out ends it for every connection bound to it; a second sign-out is harmless.
    ASSERT_EQ(consoleCall("CALL b_sesion_fin()"), "");
    EXPECT_EQ(sessionOf(console()), "");
    EXPECT_EQ(sessionOf(second()), "");
    EXPECT_EQ(present(second(), s), "0");
    EXPECT_EQ(consoleCall("CALL b_sesion_fin()"), "");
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
