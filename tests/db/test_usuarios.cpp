// Console users: creation, change, deletion and password change through the console's own calls,
// with the rights rules, the refusals and the audit trail.
#include "tests/db/CoreFixture.h"

#include <functional>

using namespace gvb::test;

namespace {

struct UserArgs {
    std::string bank = "0001", name = "ANA PEREZ", login = "ana", password = "s3creta'x", rights;
    std::string state = "A", diaCon = "999", diaCargo = "999", phone = "0414-1234567", configura = "11",
                diasCla = "180", lotteries = "4,7,", op = "jefe", opBank = "0001", token = "TOK-0001";
};

class Users : public CoreDb {
protected:
    // The console's connection signed in as the operator the call names (a deactivated operator: signed
    // in while still active).
    void asOperator(const std::string& bank, const std::string& login) {
        if (bank + "/" + login == operator_) return;
        const bool inactive = scalar("SELECT COUNT(*) FROM usuarios_banca WHERE codigo_ban = " + q(bank) +
                                     " AND usuario_ban = " + q(login) + " AND estado_user <> 'A'") == "1";
        if (inactive) exec("UPDATE usuarios_banca SET estado_user = 'A' WHERE codigo_ban = " + q(bank) +
                           " AND usuario_ban = " + q(login));
        signInAs(bank, login);
        if (inactive) exec("UPDATE usuarios_banca SET estado_user = 'D' WHERE codigo_ban = " + q(bank) +
                           " AND usuario_ban = " + q(login));
        operator_ = bank + "/" + login;
    }
    std::string operator_;

    std::string ussban(const UserArgs& a) {
        asOperator(a.opBank, a.op);
        return consoleCall("CALL Ussban(" + q(a.bank) + "," + q(a.name) + "," + q(a.login) + "," + q(a.password) +
                           "," + q(a.rights) + "," + q(a.state) + "," + q(a.diaCon) + "," + q(a.diaCargo) + "," +
                           q(a.phone) + "," + q(a.configura) + "," + q(a.diasCla) + "," + q(a.lotteries) + "," +
                           q(a.op) + "," + q(a.opBank) + "," + q(a.token) + ")");
    }
    std::string dusuban(const std::string& bank, const std::string& login, const std::string& op,
                        const std::string& opBank, const std::string& token) {
        asOperator(opBank, op);
        return consoleCall("CALL dusuban(" + q(bank) + "," + q(login) + "," + q(op) + "," + q(opBank) + "," +
                           q(token) + ")");
    }
    std::string signIn(const std::string& user, const std::string& password, const std::string& bank,
                       const std::string& token) {
        operator_.clear();   // a sign-in that succeeds changes the connection's session
        return consoleScalar("SELECT b_ent_ban(" + q(user) + "," + q(password) + "," + q(bank) + "," + q(token) +
                             ") as Yeap");
    }
    std::string userRow(const std::string& bank, const std::string& login) {
        auto r = rows("SELECT CONCAT_WS('|', nombre_user, estado_user, nivel_ban, dia_con, dia_cargo, telefono, "
                      "configura, dias_cla, usu_lote) FROM usuarios_banca WHERE codigo_ban = " + q(bank) +
                      " AND usuario_ban = " + q(login));
        return r.empty() ? "" : r[0][0];
    }
    std::string hashFor(const std::string& bank, const std::string& login) {
        return scalar("SELECT clave_ban FROM usuarios_banca WHERE codigo_ban = " + q(bank) + " AND usuario_ban = " +
                      q(login));
    }
};

TEST_F(Users, CreateChangeAndKeepPassword) {
    UserArgs a;
    a.rights = rightsWith({1, 2, 15});
    ASSERT_EQ(ussban(a), "");
    EXPECT_EQ(userRow("0001", "ana"), "ANA PEREZ|A|" + a.rights + "|999|999|0414-1234567|11|180|4,7,");
    const std::string hash = hashFor("0001", "ana");
    EXPECT_EQ(hash.find("s3creta"), std::string::npos);
    EXPECT_NE(signIn("ana", "s3creta'x", "0001", "TOK-0001"), "X");

    // The same call for a change; "igual" keeps the stored password.
    a.name = "ANA P. DE LOPEZ";
    a.password = "igual";
    a.state = "D";
    a.diaCon = "10";
    ASSERT_EQ(ussban(a), "");
    EXPECT_EQ(userRow("0001", "ana"), "ANA P. DE LOPEZ|D|" + a.rights + "|10|999|0414-1234567|11|180|4,7,");
    EXPECT_EQ(hashFor("0001", "ana"), hash);
    EXPECT_EQ(signIn("ana", "s3creta'x", "0001", "TOK-0001"), "D");

    a.password = "Nueva-1";
    a.state = "A";
    ASSERT_EQ(ussban(a), "");
    EXPECT_NE(hashFor("0001", "ana"), hash);
    EXPECT_EQ(signIn("ana", "s3creta'x", "0001", "TOK-0001"), "X");
    EXPECT_NE(signIn("ana", "Nueva-1", "0001", "TOK-0001"), "X");

    // One audit row per call, by the operator, never with the password.
    EXPECT_EQ(auditCount("Ussban 0001 usuario=ana %"), 3);
    EXPECT_EQ(auditCount("%s3creta%"), 0);
    EXPECT_EQ(auditCount("%Nueva-1%"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE usuario = 'jefe' AND banca = '0001'"), "3");
}

TEST_F(Users, LotteryListNamesLotteryIds) {
    // Lottery ids are three letters or digits.
    UserArgs a;
    a.rights = rightsWith({1});
    a.lotteries = "TRA,ZAM";
    ASSERT_EQ(ussban(a), "");
    EXPECT_EQ(scalar("SELECT usu_lote FROM usuarios_banca WHERE codigo_ban = '0001' AND usuario_ban = 'ana'"), "TRA,ZAM");
}

TEST_F(Users, SubBankConsoleManagesItsOwnTree) {
    UserArgs a;
    a.op = "rec";
    a.opBank = "R1";
    a.token = "TOK-R1";
    a.configura = "2";
    a.lotteries = "";
    a.rights = rightsWith({1, 2});
    for (const char* bank : {"R1", "R111", "r1111"}) {
        a.bank = bank;
        EXPECT_EQ(ussban(a), "") << bank;
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM usuarios_banca WHERE usuario_ban='ana'"),
              "R1,R111,R1111");   // the code is stored as the bank row writes it
    a.bank = "R2";
    EXPECT_EQ(ussban(a), "45000: El codigo R2 no pertenece a su red");
    a.bank = "0001";
    EXPECT_EQ(ussban(a), "45000: No tiene permiso para esta operacion");   // the head bank's users need right 37
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca WHERE usuario_ban='ana'"), "3");

    // The sub-bank users list and search of a sub-bank console, and of the head bank.
    const std::string columns = "nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,telefono,"
                                "configura,dias_cla";   // the console's account cannot read the password column
    EXPECT_EQ(consoleRows("SELECT " + columns + ",cualnombre_rec(codigo_ban) as nom_rec FROM usuarios_banca WHERE codigo_ban=" +
                          q("R1") + " or EsMiRec(codigo_ban," + q("R1") + ")=" + q("SI") + " ORDER BY codigo_ban, "
                          "usuario_ban").size(),
              5u);   // ana x3, rec, caja
    auto found = consoleRows("SELECT usuario_ban, codigo_ban, cualnombre_rec(codigo_ban) as nom_rec FROM usuarios_banca"
                             " WHERE EsMiRec(codigo_ban," + q("R1") + ")=" + q("SI") + " and (nombre_user like " +
                             q("%") + " or usuario_ban like " + q("%") + " or codigo_ban like " + q("%") +
                             ") ORDER BY codigo_ban, usuario_ban");
    EXPECT_EQ(found, (Rows{{"caja", "R11", "NORTE CENTRO"}, {"ana", "R111", "CENTRO UNO"},
                           {"ana", "R1111", "CENTRO UNO A"}}));   // the console's own users are not searched
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM (SELECT " + columns + ",cualnombre_rec(codigo_ban) as nom_rec from "
                            "usuarios_banca where codigo_ban<>" + q("0001") + ") t"),
              "7");
}

TEST_F(Users, RefusalsChangeNothingAndAreAudited) {
    struct Case { const char* what; std::function<void(UserArgs&)> change; const char* message; };
    const std::vector<Case> cases = {
        {"operator without right 33", [](UserArgs& a) { a.op = "caja"; a.opBank = "R11"; a.token = "TOK-SHARED"; a.bank = "R11"; },
         "No tiene permiso para esta operacion"},
        {"deactivated operator", [](UserArgs& a) { a.op = "inact"; }, "Usuario no autorizado para esta banca"},
        {"foreign installation", [](UserArgs& a) { a.token = "TOK-R1"; }, "Equipo no autorizado para esta banca"},
        {"unknown bank", [](UserArgs& a) { a.bank = "R9"; }, "La banca indicada no existe"},
        {"new user without password", [](UserArgs& a) { a.password = "igual"; }, "Debe indicar la clave del usuario nuevo"},
        {"empty password", [](UserArgs& a) { a.password = ""; }, "Debe indicar la clave del usuario nuevo"},
        {"empty login", [](UserArgs& a) { a.login = "  "; }, "Ingrese Usuario"},
        {"empty name", [](UserArgs& a) { a.name = ""; }, "Ingrese un Nombre Usuario"},
        {"state", [](UserArgs& a) { a.state = "X"; }, "Estado invalido"},
        {"rights text", [](UserArgs& a) { a.rights = "11a1"; }, "Niveles de acceso invalidos"},
        {"rights too long", [](UserArgs& a) { a.rights = std::string(101, '0'); }, "Niveles de acceso invalidos"},
        {"days", [](UserArgs& a) { a.diaCargo = ""; }, "Los dias deben ser numeros"},
        {"payment mode", [](UserArgs& a) { a.configura = "4"; }, "Permisos de pago invalidos"},
        {"lotteries", [](UserArgs& a) { a.lotteries = "4,7) or 1=1"; }, "Lista de loterias invalida"},
        // Texts longer than any column reach the routine's own check (not the server's "data too long").
        {"name over 255", [](UserArgs& a) { a.name = std::string(300, 'n'); }, "Un dato excede el largo permitido"},
        {"login over 255", [](UserArgs& a) { a.login = std::string(256, 'l'); }, "Un dato excede el largo permitido"},
        {"phone over 255", [](UserArgs& a) { a.phone = std::string(400, '1'); }, "Un dato excede el largo permitido"},
        {"password too long", [](UserArgs& a) { a.password = std::string(101, 'x'); }, "Un dato excede el largo permitido"},
        {"grant a right the operator lacks", [](UserArgs& a) { a.op = "oper"; a.rights = rightsWith({1, 4}); },
         "No puede otorgar derechos que usted no tiene"},
        {"grant super user", [](UserArgs& a) { a.op = "oper"; a.rights = rightsWith({1, 99}); },
         "No puede otorgar derechos que usted no tiene"},
    };
    int n = 0;
    for (const auto& c : cases) {
        UserArgs a;
        a.rights = rightsWith({1, 2});
        c.change(a);
        EXPECT_EQ(ussban(a), std::string("45000: ") + c.message) << c.what;
        ++n;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca WHERE usuario_ban IN ('ana', '')"), "0");
    EXPECT_EQ(auditCount("Ussban % | RECHAZADO: %"), n);
    EXPECT_EQ(auditCount("%s3creta%"), 0);
}

TEST_F(Users, NonSuperOperatorKeepsRightsHeCannotGrant) {
    // oper (no right 4, not super) may change a user that already holds right 4 without losing it,
    // may not add it, and may change no field of a super user.
    addUser("0001", "luis", "clave-luis", rightsWith({1, 4}));
    UserArgs a;
    a.login = "luis";
    a.op = "oper";
    a.password = "igual";
    a.rights = rightsWith({1, 4});
    EXPECT_EQ(ussban(a), "");
    a.rights = rightsWith({1, 2, 4, 5});
    EXPECT_EQ(ussban(a), "45000: No puede otorgar derechos que usted no tiene");

    UserArgs s;   // jefe as the fixture stores him
    s.login = "jefe";
    s.name = "JEFE DE SALA";
    s.op = "oper";
    s.password = "igual";
    s.rights = allRights(true);
    s.configura = "3";
    s.phone = "";
    s.lotteries = "";
    EXPECT_EQ(ussban(s), "");   // the same values
    for (auto change : std::vector<std::function<void(UserArgs&)>>{
             [](UserArgs& x) { x.name = "OTRO"; }, [](UserArgs& x) { x.password = "nueva"; },
             [](UserArgs& x) { x.rights = allRights(false); }, [](UserArgs& x) { x.diaCon = "5"; },
             [](UserArgs& x) { x.configura = "0"; }, [](UserArgs& x) { x.configura = "31"; },
             [](UserArgs& x) { x.state = "D"; }, [](UserArgs& x) { x.phone = "0212-000"; },
             [](UserArgs& x) { x.lotteries = "4,7,"; }}) {
        UserArgs t = s;
        change(t);
        EXPECT_EQ(ussban(t), "45000: Solo un super usuario puede cambiar esos datos de un super usuario");
    }
    EXPECT_EQ(userRow("0001", "jefe"), "JEFE DE SALA|A|" + allRights(true) + "|999|999||3|180|");
    // A super operator may.
    s.op = "jefe";
    s.state = "D";
    s.name = "JEFA";
    s.phone = "0212-000";
    EXPECT_EQ(ussban(s), "");
    EXPECT_EQ(userRow("0001", "jefe"), "JEFA|D|" + allRights(true) + "|999|999|0212-000|3|180|");
}

TEST_F(Users, DeleteUser) {
    EXPECT_EQ(dusuban("R11", "caja", "rec", "R1", "TOK-R1"), "");
    EXPECT_EQ(userRow("R11", "caja"), "");
    EXPECT_EQ(auditCount("dusuban R11 usuario=caja"), 1);

    EXPECT_EQ(dusuban("R11", "caja", "rec", "R1", "TOK-R1"), "45000: El usuario no existe");
    EXPECT_EQ(dusuban("R2", "sur", "rec", "R1", "TOK-R1"), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(dusuban("0001", "jefe", "oper", "0001", "TOK-0001"),
              "45000: Solo un super usuario puede eliminar a un super usuario");
    EXPECT_EQ(dusuban("0001", "oper", "oper", "0001", "TOK-REV"), "45000: Equipo no autorizado para esta banca");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca"), "6");
    EXPECT_EQ(auditCount("dusuban % | RECHAZADO: %"), 4);

    EXPECT_EQ(dusuban("0001", "inact", "oper", "0001", "TOK-0001"), "");
    EXPECT_EQ(userRow("0001", "inact"), "");
}

TEST_F(Users, OwnPasswordChange) {
    signInAs("0001", "oper");
    const std::string before = hashFor("0001", "oper");
    EXPECT_EQ(consoleCall("CALL b_usu_cam(" + q("0001") + "," + q("oper") + "," + q("otra 'clave'") + ")"), "");
    EXPECT_NE(hashFor("0001", "oper"), before);
    EXPECT_EQ(signIn("oper", "clave-oper", "0001", "TOK-0001"), "X");
    EXPECT_NE(signIn("oper", "otra 'clave'", "0001", "TOK-0001"), "X");
    EXPECT_EQ(auditCount("b_usu_cam 0001 usuario=oper"), 1);
    EXPECT_EQ(auditCount("%otra%"), 0);

    // An empty password could never sign in again (the sign-in asks for one): refused.
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','oper','')"), "45000: La clave nueva no puede estar vacia");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','nadie','x')"), "45000: Usuario no autorizado para esta banca");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','inact','x')"), "45000: Usuario no autorizado para esta banca");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','oper'," + q(std::string(300, 'x')) + ")"),
              "45000: La clave excede el largo permitido");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001'," + q(std::string(300, 'u')) + ",'x')"),
              "45000: Usuario no autorizado para esta banca");
    EXPECT_NE(signIn("oper", "otra 'clave'", "0001", "TOK-0001"), "X");
}

}  // namespace
