// Sign-in answers, the shared-console list, and the identity check every writing routine runs.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

namespace {

class SignIn : public CoreDb {
protected:
    // The sign-in statement exactly as the console sends it.
    Rows signIn(const std::string& user, const std::string& password, const std::string& bank,
                const std::string& token) {
        return consoleRows("SELECT b_ent_ban(" + q(user) + "," + q(password) + "," + q(bank) + "," + q(token) +
                           ") as Yeap, b_usu_dia(" + q(user) + "," + q(bank) + ") as dias, b_usu_dia_cargo(" +
                           q(user) + "," + q(bank) + ") as dias_cargo" + ",b_usu_cfg(" + q(bank) + "," + q(user) +
                           "," + q("1") + ") as xmodipago");
    }
    std::string answer(const std::string& user, const std::string& password, const std::string& bank,
                       const std::string& token) {
        auto r = signIn(user, password, bank, token);
        return r.empty() ? "" : r[0][0];
    }
};

TEST_F(SignIn, RightPasswordGivesRightsStringDatesAndPaymentMode) {
    fixClock("2026-03-10");
    exec("INSERT INTO cfg_banca VALUES ('tasa_cambio', '36,50 Bs/USD')");
    auto r = signIn("oper", "clave-oper", "0001", "TOK-0001");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], rightsWith({1, 2, 3, 15, 33, 37}) + "$USUARIO oper$36,50 Bs/USD");
    EXPECT_EQ(r[0][1], "2026-02-08");   // 30 days of queries
    EXPECT_EQ(r[0][2], "2026-03-03");   // 7 days of charges
    EXPECT_EQ(r[0][3], "1");

    // No exchange rate set: the text after the second "$" is empty; the name loses any "$".
    exec("DELETE FROM cfg_banca WHERE clave = 'tasa_cambio'");
    exec("UPDATE usuarios_banca SET nombre_user = 'JEFE $ SALA', nivel_ban = '1101' WHERE usuario_ban = 'jefe'");
    EXPECT_EQ(answer("jefe", "clave-jefe", "0001", "TOK-0001"), "1101" + std::string(96, '0') + "$JEFE  SALA$");
}

TEST_F(SignIn, RefusalsLeakOnlyTheirOwnCode) {
    struct Case { const char* user; const char* password; const char* bank; const char* token; const char* yeap; };
    static const std::string longPassword = "clave-oper" + std::string(300, 'x'), longUser(300, 'o'),
                             megaPassword = "clave-oper" + std::string(1 << 20, 'x');
    const Case cases[] = {
        {"oper", "clave-mala", "0001", "TOK-0001", "X"},   // wrong password
        {"oper", "", "0001", "TOK-0001", "X"},
        {"nadie", "clave-oper", "0001", "TOK-0001", "X"},    // unknown user
        {"OPER", "CLAVE-OPER", "0001", "TOK-0001", "X"},     // the password is case-sensitive
        {"rec", "clave-rec", "0001", "TOK-0001", "X"},       // a user of another bank
        {"inact", "clave-inact", "0001", "TOK-0001", "D"},   // deactivated user, right password
        {"inact", "clave-mala", "0001", "TOK-0001", "X"},    // ... wrong password reveals nothing
        {"oeste", "clave-oeste", "R3", "TOK-R3", "B"},       // deactivated bank
        {"oeste", "otra", "R3", "TOK-R3", "X"},
        {"oper", "clave-oper", "0001", "TOK-R1", "X"},     // installation of another bank
        {"oper", "clave-oper", "0001", "TOK-PEND", "X"},   // installation not yet authorised
        {"oper", "clave-oper", "0001", "TOK-REV", "X"},    // revoked installation
        {"oper", "clave-oper", "0001", "", "X"},
        {"oper", longPassword.c_str(), "0001", "TOK-0001", "X"},   // longer than any password
        {longUser.c_str(), "x", "0001", "TOK-0001", "X"},
        {"oper", megaPassword.c_str(), "0001", "TOK-0001", "X"},   // beyond any column, not refused by the call
        {"oper", "clave-oper", longUser.c_str(), longUser.c_str(), "X"},
        {"caja", "clave-caja", "R11", "TOK-SHARED", ""},   // shared console registered for R11
        {"rec", "clave-rec", "R1", "TOK-SHARED", "X"},     // ... but not for R1
        {"rec", "clave-rec", "r1", "TOK-R1", ""},          // codes compare without regard to case
    };
    for (const auto& c : cases) {
        const std::string got = answer(c.user, c.password, c.bank, c.token);
        if (*c.yeap) {
            EXPECT_EQ(got, c.yeap) << c.user << "/" << c.password << "@" << c.bank << " " << c.token;
        } else {
            EXPECT_EQ(got.size(), 102u + std::string("USUARIO ").size() + std::string(c.user).size())
                << c.user << "@" << c.bank << ": " << got;
        }
    }
}

TEST_F(SignIn, UnknownUserGetsTodayAndNoPaymentRights) {
    fixClock("2026-03-10");
    auto r = signIn("nadie", "x", "0001", "TOK-0001");
    EXPECT_EQ(r, (Rows{{"X", "2026-03-10", "2026-03-10", "0"}}));
}

TEST_F(SignIn, SharedConsoleListsItsSubBanks) {
    EXPECT_EQ(consoleRows("CALL b_receptores_equipo(" + q("TOK-SHARED") + ")"),
              (Rows{{"R11", "NORTE CENTRO"}, {"R2", "SUR"}}));
    EXPECT_TRUE(consoleRows("CALL b_receptores_equipo(" + q("TOK-0001") + ")").empty());
    // A revoked installation lists nothing.
    exec("UPDATE instalaciones SET estado = 'I' WHERE token = 'TOK-SHARED'");
    EXPECT_TRUE(consoleRows("CALL b_receptores_equipo(" + q("TOK-SHARED") + ")").empty());
}

TEST_F(SignIn, PasswordsAreStoredSaltedAndHashed) {
    const std::string stored = scalar("SELECT clave_ban FROM usuarios_banca WHERE usuario_ban = 'oper'");
    EXPECT_EQ(stored.find("clave-oper"), std::string::npos);
    EXPECT_EQ(stored.rfind("s256$20000$", 0), 0u) << stored;
    EXPECT_EQ(stored.size(), std::string("s256$20000$").size() + 32 + 1 + 64);
    // A fresh salt every time: the same password never gives the same text.
    EXPECT_NE(scalar("SELECT b_clave_hash('clave-oper')"), stored);
    EXPECT_EQ(scalar("SELECT b_clave_ok('clave-oper', " + q(stored) + ")"), "1");
    for (const char* bad : {"", "clave", "s256$0$00$00", "texto en claro"})
        EXPECT_EQ(scalar("SELECT b_clave_ok('clave-oper', " + q(bad) + ")"), "0") << bad;
}

class Identity : public CoreDb {
protected:
    // b_identidad is internal: the administrator runs it, on a connection given the session of that user
    // (whether or not that user could sign in), so that every other check shows.
    std::string identity(const std::string& user, const std::string& bank, const std::string& token,
                         const std::string& code, int right) {
        exec("CALL b_sesion_abrir(" + q(user) + "," + q(bank) + "," + q(token) + ")");
        return scalar("SELECT b_identidad(" + q(user) + "," + q(bank) + "," + q(token) + "," + q(code) + "," +
                      std::to_string(right) + ") AS e");
    }
};

TEST_F(Identity, ChecksUserBankTokenScopeAndRight) {
    struct Case { const char* user; const char* bank; const char* token; const char* code; int right; const char* refusal; };
    const Case cases[] = {
        {"oper", "0001", "TOK-0001", "R1111", 37, ""},            // the head bank reaches every code
        {"oper", "0001", "TOK-0001", "", 0, ""},
        {"oper", "0001", "TOK-0001", "R2", 5, "No tiene permiso para esta operacion"},
        {"oper", "0001", "TOK-0001", "R2", 99, "No tiene permiso para esta operacion"},
        {"inact", "0001", "TOK-0001", "", 0, "Usuario no autorizado para esta banca"},
        {"nadie", "0001", "TOK-0001", "", 0, "Usuario no autorizado para esta banca"},
        {"rec", "0001", "TOK-0001", "", 0, "Usuario no autorizado para esta banca"},
        {"oeste", "R3", "TOK-R3", "", 0, "La banca se encuentra desactivada"},
        {"oper", "0001", "TOK-R1", "", 0, "Equipo no autorizado para esta banca"},
        {"oper", "0001", "TOK-PEND", "", 0, "Equipo no autorizado para esta banca"},
        {"oper", "0001", "TOK-REV", "", 0, "Equipo no autorizado para esta banca"},
        {"oper", "0001", "no-existe", "", 0, "Equipo no autorizado para esta banca"},
        {"rec", "R1", "TOK-R1", "R1", 33, ""},                    // its own code
        {"rec", "R1", "TOK-R1", "R1111", 33, ""},                 // three levels below
        {"rec", "R1", "TOK-R1", "r111", 2, ""},
        {"rec", "R1", "TOK-R1", "R2", 33, "El codigo R2 no pertenece a su red"},
        {"rec", "R1", "TOK-R1", "0001", 33, "El codigo 0001 no pertenece a su red"},
        {"rec", "R1", "TOK-R1", "R1", 37, "No tiene permiso para esta operacion"},
        {"caja", "R11", "TOK-SHARED", "R111", 1, ""},             // shared console registered for R11
        {"rec", "R1", "TOK-SHARED", "", 0, "Equipo no autorizado para esta banca"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(identity(c.user, c.bank, c.token, c.code, c.right), c.refusal)
            << c.user << "@" << c.bank << " " << c.token << " -> " << c.code << " right " << c.right;
    }
}

TEST_F(Identity, TheOperatorMustBeThisConnectionsSession) {
    const std::string other = "La sesion de esta conexion no es la de ese usuario";
    auto check = [&](const std::string& user, const std::string& bank) {
        return scalar("SELECT b_identidad(" + q(user) + "," + q(bank) + ",'TOK-0001','',0) AS e");
    };
    EXPECT_EQ(check("oper", "0001"), other);   // no session at all
    exec("CALL b_sesion_abrir('oper', '0001', 'TOK-0001')");
    EXPECT_EQ(check("oper", "0001"), "");
    EXPECT_EQ(check("OPER", "0001"), "");       // logins compare without regard to case
    EXPECT_EQ(check("jefe", "0001"), other);
    EXPECT_EQ(check("oper", "R1"), other);
    exec("CALL b_sesion_fin()");
    EXPECT_EQ(check("oper", "0001"), other);
    exec("CALL b_sesion_abrir('oper', '0001', 'TOK-0001')");
    idleSessions(24 * 60);
    EXPECT_EQ(check("oper", "0001"), other);   // idle too long
}

}  // namespace
