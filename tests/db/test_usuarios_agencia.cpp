// Agency users through the console's calls: creation with a hashed password, change keeping or
// replacing it, deletion and the release of the terminal bound to a user, inside the console's
// sub-tree only, each call audited without the password.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

struct AgencyUser {
    std::string agency = "A2", name = "MARIA GIL", login = "maria", password = "s3cr'eta", state = "A",
                horario = "1", tiempo = "3", phone = "0414-5551234";
};

class AgencyUsers : public NetworkDb {
protected:
    // Runs a call's head ("CALL b_usu_crea(" or "CALL b_usu_act(") with the user's fields as the fixture
    // console of `bank` (0001/red or R11/redr).
    std::string write(const char* call, const AgencyUser& u, const std::string& bank = "0001") {
        const std::string login = bank == "0001" ? "red" : "redr";
        signedIn(bank, login);
        return consoleCall(std::string(call) + q(u.agency) + "," + q(u.name) + "," + q(u.login) + "," + q(u.password) + "," +
                           q(u.state) + "," + q(u.horario) + "," + q(u.tiempo) + "," + q(u.phone) + "," + q(login) + "," +
                           q(bank) + "," + q(tokenOf(bank)) + ")");
    }
    std::string remove(const std::string& agency, const std::string& login, const std::string& bank = "0001") {
        signedIn(bank, bank == "0001" ? "red" : "redr");
        return consoleCall("CALL b_usu_eli(" + q(agency) + "," + q(login) + ")");
    }
    std::string release(const std::string& agency, const std::string& login, const std::string& bank = "0001") {
        const std::string op = bank == "0001" ? "red" : "redr";
        signedIn(bank, op);
        return consoleScalar("select b_usu_age_lib(" + q(agency) + "," + q(login) + "," + q(op) + "," + q(bank) +
                             ",'token') as perro");
    }
    void signedIn(const std::string& bank, const std::string& login) {
        if (current_ == bank + "/" + login) return;
        signInAs(bank, login);
        current_ = bank + "/" + login;
    }
    std::string userRow(const std::string& agency, const std::string& login) {
        auto r = rows("SELECT CONCAT_WS('|', codigo_age, nombre_user, estado_age, horario, tiempo, IFNULL(telefono, ''), cod) "
                      "FROM usuarios_agencia WHERE codigo_age = " + q(agency) + " AND usuario_age = " + q(login));
        return r.empty() ? "" : r[0][0];
    }
    std::string hashFor(const std::string& agency, const std::string& login) {
        auto r = rows("SELECT clave FROM usuarios_agencia_claves WHERE codigo_age = " + q(agency) +
                      " AND usuario_age = " + q(login));
        return r.empty() ? "" : r[0][0];
    }
    bool passwordIs(const std::string& agency, const std::string& login, const std::string& password) {
        return scalar("SELECT b_clave_ok(" + q(password) + ", " + q(hashFor(agency, login)) + ")") == "1";
    }
    std::string current_;
};

TEST_F(AgencyUsers, CreateStoresTheRowAndOnlyAHashOfThePassword) {
    AgencyUser u;
    ASSERT_EQ(write("CALL b_usu_crea(", u), "");
    EXPECT_EQ(userRow("A2", "maria"), "A2|MARIA GIL|A|1|3|0414-5551234|");
    EXPECT_EQ(hashFor("A2", "maria").find("s3cr"), std::string::npos);
    EXPECT_TRUE(passwordIs("A2", "maria", "s3cr'eta"));
    EXPECT_FALSE(passwordIs("A2", "maria", "otra"));
    // The console's account reads the user but never the password.
    EXPECT_EQ(consoleScalar("SELECT nombre_user FROM usuarios_agencia WHERE usuario_age = 'maria'"), "MARIA GIL");
    EXPECT_NE(consoleCall("SELECT clave FROM usuarios_agencia_claves"), "");
    EXPECT_EQ(auditCount("b_usu_crea A2 usuario=maria %"), 1);
    EXPECT_EQ(auditCount("%s3cr%"), 0);

    // The same login in the same agency (in any case) is refused; in another agency it is another user.
    u.name = "OTRA MARIA";
    EXPECT_EQ(write("CALL b_usu_crea(", u), "45000: Usuario Repetido");
    u.login = "MARIA ";
    EXPECT_EQ(write("CALL b_usu_crea(", u), "45000: Usuario Repetido");
    EXPECT_EQ(userRow("A2", "maria"), "A2|MARIA GIL|A|1|3|0414-5551234|");
    u.agency = "a1";
    u.login = "maria";
    EXPECT_EQ(write("CALL b_usu_crea(", u), "");
    EXPECT_EQ(userRow("A1", "maria"), "A1|OTRA MARIA|A|1|3|0414-5551234|");   // the agency's code as stored
    EXPECT_EQ(auditCount("b_usu_crea A2 usuario=maria % | RECHAZADO: Usuario Repetido"), 2);
}

TEST_F(AgencyUsers, WritesRefuseWhatTheyCannotStore) {
    struct Case {
        const char* what;
        std::function<void(AgencyUser&)> change;
        const char* call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no password", [](AgencyUser& u) { u.password = ""; }, "CALL b_usu_crea(",
         "Debe indicar la clave del usuario nuevo"},
        {"keep for a new user", [](AgencyUser& u) { u.password = "igual"; }, "CALL b_usu_crea(",
         "Debe indicar la clave del usuario nuevo"},
        {"no agency", [](AgencyUser& u) { u.agency = ""; }, "CALL b_usu_crea(", "Seleccione una agencia existente"},
        {"unknown agency", [](AgencyUser& u) { u.agency = "NOEXISTE"; }, "CALL b_usu_crea(",
         "Seleccione una agencia existente"},
        {"no login", [](AgencyUser& u) { u.login = " "; }, "CALL b_usu_crea(", "Por favor indique el Nombre de Usuario"},
        {"no name", [](AgencyUser& u) { u.name = ""; }, "CALL b_usu_crea(", "Por favor indique el Nombre del Usuario"},
        {"long login", [](AgencyUser& u) { u.login = std::string(31, 'x'); }, "CALL b_usu_crea(",
         "Un dato excede el largo permitido"},
        {"state", [](AgencyUser& u) { u.state = "X"; }, "CALL b_usu_crea(", "Estado invalido"},
        {"horario", [](AgencyUser& u) { u.horario = "2"; }, "CALL b_usu_crea(", "Horario o tiempo invalido"},
        {"tiempo", [](AgencyUser& u) { u.tiempo = "7"; }, "CALL b_usu_crea(", "Horario o tiempo invalido"},
        {"change of nobody", [](AgencyUser& u) { u.login = "nadie"; }, "CALL b_usu_act(", "El usuario no existe"},
        {"empty new password",
         [](AgencyUser& u) {
             u.agency = "A1";
             u.login = "taq1";
             u.password = "";
         },
         "CALL b_usu_act(", "La clave no puede estar vacia"},
    };
    const std::string before = scalar("SELECT CONCAT((SELECT COUNT(*) FROM usuarios_agencia), '/', "
                                      "(SELECT GROUP_CONCAT(clave ORDER BY usuario_age) FROM usuarios_agencia_claves))");
    for (const auto& c : cases) {
        AgencyUser u;
        c.change(u);
        EXPECT_EQ(write(c.call, u), std::string("45000: ") + c.message) << c.what;
    }
    EXPECT_EQ(scalar("SELECT CONCAT((SELECT COUNT(*) FROM usuarios_agencia), '/', "
                     "(SELECT GROUP_CONCAT(clave ORDER BY usuario_age) FROM usuarios_agencia_claves))"),
              before);
    EXPECT_EQ(auditCount("b_usu_% | RECHAZADO: %"), static_cast<int>(cases.size()));

    // An operator without the agency users' right is refused before anything is read.
    signInAs("0001", "oper");
    current_ = "0001/oper";
    EXPECT_EQ(consoleCall("CALL b_usu_crea('A2','X','x','x','A','0','0','','oper','0001','TOK-0001')"),
              "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(consoleCall("CALL b_usu_eli('A1','taq1')"), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(consoleScalar("select b_usu_age_lib('A1','taq1','oper','0001','token') as perro"), "0");
}

TEST_F(AgencyUsers, ChangeKeepsOrReplacesThePassword) {
    AgencyUser u;
    u.agency = "A1";
    u.login = "taq1";
    u.name = "TAQUILLA PRINCIPAL";
    u.password = "igual";
    u.state = "D";
    u.horario = "0";
    u.tiempo = "5";
    u.phone = "";
    const std::string hash = hashFor("A1", "taq1");
    ASSERT_EQ(write("CALL b_usu_act(", u), "");
    EXPECT_EQ(userRow("A1", "taq1"), "A1|TAQUILLA PRINCIPAL|D|0|5||");
    EXPECT_EQ(hashFor("A1", "taq1"), hash);
    EXPECT_TRUE(passwordIs("A1", "taq1", "clave-taq1"));

    u.password = "Nueva-9";
    ASSERT_EQ(write("CALL b_usu_act(", u), "");
    EXPECT_FALSE(passwordIs("A1", "taq1", "clave-taq1"));
    EXPECT_TRUE(passwordIs("A1", "taq1", "Nueva-9"));
    EXPECT_EQ(auditCount("b_usu_act A1 usuario=taq1 %"), 2);
    EXPECT_EQ(auditCount("b_usu_act A1 usuario=taq1 % (clave nueva)"), 1);
    EXPECT_EQ(auditCount("%Nueva-9%"), 0);
}

TEST_F(AgencyUsers, SubBankConsoleWritesInsideItsSubTreeOnly) {
    // R11's sub-tree: R11, R111, R1111 (agencies A11, A111, A1111); A1 belongs to its parent R1.
    struct Case {
        const char* agency;
        bool inside;
    };
    for (const Case& c : {Case{"A11", true}, Case{"A111", true}, Case{"A1111", true}, Case{"A1", false},
                          Case{"A2", false}, Case{"A3", false}}) {
        AgencyUser u;
        u.agency = c.agency;
        u.login = "nuevo";
        // The agency is named as typed, not by its sub-bank.
        EXPECT_EQ(write("CALL b_usu_crea(", u, "R11"),
                  c.inside ? "" : "45000: El codigo " + std::string(c.agency) + " no pertenece a su red")
            << c.agency;
        u.password = "igual";
        u.login = c.agency == std::string("A1") ? "taq1" : "nuevo";
        EXPECT_EQ(write("CALL b_usu_act(", u, "R11") == "", c.inside) << c.agency;
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_age ORDER BY codigo_age) FROM usuarios_agencia WHERE usuario_age = 'nuevo'"),
              "A11,A111,A1111");
    EXPECT_EQ(userRow("A1", "taq1"), "A1|TAQUILLA UNO|A|1|2|0212|");

    exec("UPDATE usuarios_agencia SET cod = 'SERIAL-1'");
    EXPECT_EQ(release("A1", "taq1", "R11"), "0");
    EXPECT_EQ(remove("A1", "taq1", "R11"), "45000: La agencia A1 no pertenece a su red");
    EXPECT_EQ(userRow("A1", "taq1"), "A1|TAQUILLA UNO|A|1|2|0212|SERIAL-1");
    EXPECT_EQ(release("A111", "taq111", "R11"), "1");
    EXPECT_EQ(remove("A111", "taq111", "R11"), "");
    EXPECT_EQ(userRow("A111", "taq111"), "");
}

TEST_F(AgencyUsers, DeleteRemovesTheUserAndItsPassword) {
    ASSERT_EQ(remove("A1", "taq1"), "");
    EXPECT_EQ(userRow("A1", "taq1"), "");
    EXPECT_EQ(hashFor("A1", "taq1"), "");
    EXPECT_EQ(remove("A1", "taq1"), "45000: El usuario no existe");
    EXPECT_EQ(auditCount("b_usu_eli A1 usuario=taq1"), 1);
    EXPECT_EQ(auditCount("b_usu_eli A1 usuario=taq1 | RECHAZADO: El usuario no existe"), 1);
    EXPECT_EQ(userRow("A111", "taq111"), "A111|TAQUILLA CENTRO|D|0|0||");
}

TEST_F(AgencyUsers, ReleaseClearsTheBoundSerialOnce) {
    exec("UPDATE usuarios_agencia SET cod = 'SER-77' WHERE usuario_age = 'taq1'");
    EXPECT_EQ(release("A1", "taq1"), "1");
    EXPECT_EQ(userRow("A1", "taq1"), "A1|TAQUILLA UNO|A|1|2|0212|");
    EXPECT_EQ(release("A1", "taq1"), "0");         // nothing left to release
    EXPECT_EQ(release("A1", "nadie"), "0");
    EXPECT_EQ(release("NOEXISTE", "taq1"), "0");
    EXPECT_EQ(auditCount("b_usu_age_lib A1 usuario=taq1 serial=SER-77 liberado"), 1);
    EXPECT_EQ(auditCount("b_usu_age_lib %"), 4);

    // The operator named must be the session's.
    exec("UPDATE usuarios_agencia SET cod = 'SER-78' WHERE usuario_age = 'taq1'");
    signedIn("0001", "red");
    EXPECT_EQ(consoleScalar("select b_usu_age_lib('A1','taq1','jefe','0001','token') as perro"), "0");
    EXPECT_EQ(userRow("A1", "taq1"), "A1|TAQUILLA UNO|A|1|2|0212|SER-78");
}

}  // namespace
