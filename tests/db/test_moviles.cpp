// Mobile-device users and their devices through the console's calls: creation with a hashed password
// and the rights completed to 120 characters, an existing login answered "2", a change keeping or
// replacing the password, a deletion taking the devices along; devices added and deleted; every
// refusal answered "0", changing nothing and audited; every call audited without the password.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

// Defaults make a valid creation request, and the fields are passed to b_cel_usuarios in
// declaration order. The password holds an apostrophe so the tests can check that it survives
// quoting and never appears in the stored hash or the audit.
struct MobileUser {
    std::string login = "movil1", bank = "R11", password = "cl'ave-1", rights = "101", state = "A", days = "15",
                name = "ANA PEREZ", op = "A";
};

// Each test starts signed in to the console as "0001"/"red". The helpers build SQL text with q()
// and return the console's single answer.
class Moviles : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        // If the base setup failed fatally, signing in is skipped.
        if (HasFatalFailure()) return;
        signInAs("0001", "red");
    }
    // Sends the eight fields plus a fixed 'token' argument. The tests read "1" as done, "2" as an
    // existing login and "0" as refused.
    std::string user(const MobileUser& u) {
        return consoleScalar("select b_cel_usuarios(" + q(u.login) + "," + q(u.bank) + "," + q(u.password) + "," +
                             q(u.rights) + "," + q(u.state) + "," + q(u.days) + "," + q(u.name) + "," + q(u.op) +
                             ",'token') as cel_usu");
    }
    // Adds pass id "0". Deletes pass the id stored in b_celulares.
    std::string device(const std::string& login, const std::string& type, const std::string& owner,
                       const std::string& phone, const std::string& id, const std::string& op) {
        return consoleScalar("select b_cel_dispositivo(" + q(login) + "," + q(type) + "," + q(owner) + "," + q(phone) +
                             "," + q(id) + "," + q(op) + ",'token') as cel_usu");
    }
    // Gives an empty string when no row exists, which is how the deletion checks detect that a
    // user is gone.
    std::string userRow(const std::string& login) {
        auto r = rows("SELECT CONCAT_WS('|', nombre, dias_consulta, estado, identificador, nivel) FROM b_cel_usu "
                      "WHERE usuario = " + q(login));
        return r.empty() ? "" : r[0][0];
    }
    std::string hashFor(const std::string& login) {
        auto r = rows("SELECT clave FROM b_cel_usu_claves WHERE usuario = " + q(login));
        return r.empty() ? "" : r[0][0];
    }
    // The stored value is a hash, so the check goes through b_clave_ok instead of comparing text.
    bool passwordIs(const std::string& login, const std::string& password) {
        return scalar("SELECT b_clave_ok(" + q(password) + ", " + q(hashFor(login)) + ")") == "1";
    }
    // Snapshots users, hashes and devices in a fixed order. Two snapshots are equal only if none
    // of the three tables changed.
    std::string everything() {
        return scalar("SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CONCAT_WS('|', usuario, nombre, dias_consulta, estado, "
                      "identificador, nivel) ORDER BY usuario) FROM b_cel_usu), (SELECT GROUP_CONCAT(CONCAT(usuario, clave) "
                      "ORDER BY usuario) FROM b_cel_usu_claves), (SELECT GROUP_CONCAT(CONCAT_WS('|', id_disp, usuario, "
                      "tipo, propietario, numero) ORDER BY id_disp) FROM b_celulares))");
    }
    // Pads with '0' to 120 characters, so rights("101") is "101" followed by 117 zeros. start must
    // be at most 120 characters long.
    static std::string rights(const std::string& start) { return start + std::string(120 - start.size(), '0'); }
};

TEST_F(Moviles, UsersAreCreatedChangedAndDeletedWithTheirPasswordsHashed) {
    MobileUser u;
    ASSERT_EQ(user(u), "1");
    // The sub-bank is stored in identificador, and the rights are stored padded to their full
    // length.
    EXPECT_EQ(userRow("movil1"), "ANA PEREZ|15|A|R11|" + rights("101"));
    EXPECT_EQ(hashFor("movil1").find("cl'ave"), std::string::npos);
    EXPECT_TRUE(passwordIs("movil1", "cl'ave-1"));
    // The audit line records every field but the password.
    EXPECT_EQ(auditCount("b_cel_usuarios A movil1 receptor=R11 nombre=ANA PEREZ estado=A dias=15 nivel=" + rights("101")),
              1);
    EXPECT_EQ(auditCount("%cl'ave%"), 0);

    // The same login again, whatever its case: "2", and the stored user stays as it was.
    MobileUser again = u;
    again.login = "MOVIL1";
    again.name = "OTRA";
    again.password = "otra";
    EXPECT_EQ(user(again), "2");
    EXPECT_EQ(userRow("movil1"), "ANA PEREZ|15|A|R11|" + rights("101"));
    EXPECT_TRUE(passwordIs("movil1", "cl'ave-1"));

    // A change with an empty password keeps it; login and sub-bank stay; a shorter rights string
    // keeps the stored characters past its end (the list hands back 119 of them).
    exec("UPDATE b_cel_usu SET nivel = " + q(rights("101").substr(0, 119) + "1") + " WHERE usuario = 'movil1'");
    // Before this, the UPDATE set the 120th rights character to '1', so the 119-character change
    // below shows that a short string leaves the stored tail in place.
    MobileUser change = u;
    change.op = "M";
    change.password = "";
    change.bank = "R2";
    change.name = "ANA P. GIL";
    change.state = "D";
    // Empty days end up stored as 0, as the expected row shows.
    change.days = "";
    change.rights = rights("011").substr(0, 119);
    ASSERT_EQ(user(change), "1");
    EXPECT_EQ(userRow("movil1"), "ANA P. GIL|0|D|R11|" + rights("011").substr(0, 119) + "1");
    EXPECT_TRUE(passwordIs("movil1", "cl'ave-1"));
    // An empty password is audited as clave=igual.
    EXPECT_EQ(auditCount("b_cel_usuarios M movil1 % clave=igual"), 1);
    // A non-empty password replaces the stored hash.
    change.password = "nueva";
    ASSERT_EQ(user(change), "1");
    EXPECT_TRUE(passwordIs("movil1", "nueva"));

    // Deleting takes the password and the devices along; another user's device stays.
    MobileUser other = u;
    other.login = "movil2";
    ASSERT_EQ(user(other), "1");
    ASSERT_EQ(device("movil1", "1", "ANA", "0414", "0", "A"), "1");
    ASSERT_EQ(device("movil2", "2", "LUIS", "0424", "0", "A"), "1");
    // A delete needs only the login and "E"; the brace list fills MobileUser's fields in order.
    ASSERT_EQ(user({"movil1", "", "", "", "", "", "", "E"}), "1");
    EXPECT_EQ(userRow("movil1"), "");
    EXPECT_EQ(hashFor("movil1"), "");
    // Only movil2's device remains, so the deletion removed movil1's devices by their user.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(usuario) FROM b_celulares"), "movil2");
    EXPECT_EQ(auditCount("b_cel_usuarios E movil1"), 1);
}

TEST_F(Moviles, RefusedUserCallsAnswerZeroChangeNothingAndAreAudited) {
    MobileUser existing;
    existing.login = "fijo";
    ASSERT_EQ(user(existing), "1");
    const std::string before = everything();
    // Starts from the valid defaults and applies one change. Each case therefore differs from a
    // valid request only in the fields its lambda sets.
    auto with = [](auto change) {
        MobileUser u;
        change(u);
        return u;
    };
    // reason is a LIKE pattern, and a trailing % matches the rest of the message.
    struct Case {
        const char* what;
        MobileUser u;
        const char* reason;
    } cases[] = {
        {"unknown sub-bank", with([](MobileUser& u) { u.bank = "R9"; }), "El receptor no existe"},
        {"no sub-bank", with([](MobileUser& u) { u.bank = ""; }), "El receptor no existe"},
        {"no login", with([](MobileUser& u) { u.login = "  "; }), "Usuario vacio%"},
        {"no name", with([](MobileUser& u) { u.name = ""; }), "Nombre vacio%"},
        {"no password", with([](MobileUser& u) { u.password = ""; }), "Debe indicar la clave%"},
        {"state", with([](MobileUser& u) { u.state = "X"; }), "Estado desconocido"},
        {"days", with([](MobileUser& u) { u.days = "1x"; }), "Dias de consulta%"},
        {"rights", with([](MobileUser& u) { u.rights = "10x"; }), "Niveles de acceso%"},
        {"rights too long", with([](MobileUser& u) { u.rights = std::string(121, '1'); }), "Niveles de acceso%"},
        {"operation", with([](MobileUser& u) { u.op = "X"; }), "Operacion desconocida"},
        {"lower-case operation", with([](MobileUser& u) { u.op = "a"; }), "Operacion desconocida"},
        {"change of nobody", with([](MobileUser& u) { u.op = "M"; u.login = "nadie"; }), "El usuario no existe"},
        {"delete of nobody", with([](MobileUser& u) { u.op = "E"; u.login = "nadie"; }), "El usuario no existe"},
    };
    // Each refusal must answer "0" and leave exactly one RECHAZADO audit row. Clearing those rows
    // after each case keeps the next case's count at 1.
    for (const auto& c : cases) {
        EXPECT_EQ(user(c.u), "0") << c.what;
        EXPECT_EQ(auditCount("b_cel_usuarios % | RECHAZADO: " + std::string(c.reason)), 1) << c.what;
        exec("DELETE FROM auditoria WHERE operacion LIKE '%RECHAZADO%'");
    }
    // The snapshot taken before the refusals must still match, so no refused call wrote to the
    // tables.
    EXPECT_EQ(everything(), before);

    // A sub-bank's console with every right, and a head-bank user without right 72.
    signInAs("R11", "redr");
    // A sub-bank console is refused even with every right.
    EXPECT_EQ(user(with([](MobileUser& u) { u.login = "desde_r11"; })), "0");
    EXPECT_EQ(auditCount("% | RECHAZADO: Solo la banca principal administra los usuarios moviles"), 1);
    // Device calls from the sub-bank console are refused too; only the "0" answer is checked here.
    EXPECT_EQ(device("fijo", "1", "", "", "0", "A"), "0");
    // The second refusal needs the audit count at 1, so "oper" must be refused for a different
    // reason than the sub-bank.
    signInAs("0001", "oper");
    EXPECT_EQ(user(with([](MobileUser& u) { u.login = "desde_oper"; })), "0");
    EXPECT_EQ(auditCount("% | RECHAZADO: No tiene permiso para esta operacion"), 1);
    EXPECT_EQ(everything(), before);
}

TEST_F(Moviles, DevicesAreAddedAndDeletedOnlyForTheirUser) {
    MobileUser u;
    ASSERT_EQ(user(u), "1");
    // Nothing of a device is required: no type chosen is "0"; owner and phone may be empty.
    ASSERT_EQ(device("movil1", "0", "", "", "0", "A"), "1");
    ASSERT_EQ(device("movil1", "3", "JUAN O'HARA", "0414-1", "0", "A"), "1");
    // first and second are taken as MIN and MAX, which assumes ids grow in insertion order.
    const std::string first = scalar("SELECT MIN(id_disp) FROM b_celulares");
    const std::string second = scalar("SELECT MAX(id_disp) FROM b_celulares");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', usuario, tipo, propietario, numero) ORDER BY id_disp SEPARATOR ';') "
                     "FROM b_celulares"),
              "movil1|0||;movil1|3|JUAN O'HARA|0414-1");
    // The audit records the id the device was given, not the "0" passed in.
    EXPECT_EQ(auditCount("b_cel_dispositivo A movil1 tipo=3 propietario=JUAN O'HARA numero=0414-1 id=" + second), 1);

    // Owner and phone are always "X" and "Y" here, so only login, type, id and operation decide
    // each refusal.
    struct Case {
        const char* what;
        std::string login, type, id, op, reason;
    } cases[] = {
        {"a user that does not exist", "nadie", "1", "0", "A", "El usuario no existe"},
        {"a type too long", "movil1", "123", "0", "A", "Datos del dispositivo%"},
        {"another user's device", "otro", "", first, "E", "El dispositivo no existe"},
        {"no such device", "movil1", "", "999999", "E", "El dispositivo no existe"},
        {"an id that is no number", "movil1", "", first + " OR 1", "E", "El dispositivo no existe"},
        {"an operation", "movil1", "1", "0", "M", "Operacion desconocida"},
    };
    // As with users, each refusal leaves one audited row that is cleared before the next case.
    for (const auto& c : cases) {
        EXPECT_EQ(device(c.login, c.type, "X", "Y", c.id, c.op), "0") << c.what;
        EXPECT_EQ(auditCount("b_cel_dispositivo % | RECHAZADO: " + c.reason), 1) << c.what;
        exec("DELETE FROM auditoria WHERE operacion LIKE '%RECHAZADO%'");
    }
    // Both devices remain, so no refused call added or deleted a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_celulares"), "2");

    // A delete needs only the owning login and the id; type, owner and phone may be empty.
    EXPECT_EQ(device("movil1", "", "", "", first, "E"), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id_disp) FROM b_celulares"), second);
    EXPECT_EQ(auditCount("b_cel_dispositivo E movil1 id=" + first), 1);
}

}  // namespace
