// The pre-selected draw numbers through the console's call: a selection of three draws recorded with
// its codes, the selections the server refuses (nothing stored, the refusal audited), who may call,
// and the deletion of a selection that is not drawn yet.
#include "tests/support/NetworkFixture.h"

#include <regex>

using namespace gvb::test;

namespace {

// Fixture that drives b_premiar_tri through the console connection, signing in only when the bank
// and user change.
class PremiarTri : public NetworkDb {
protected:
    // As the console sends it: the head bank's super user "jefe" unless told otherwise.
    std::string record(const std::string& date, const std::string& selection, const std::string& login = "jefe",
                       const std::string& bank = "0001", std::string token = {}) {
        // The server compares the connection's session with the login it is given, so the
        // connection signs in as that user before the call.
        signedIn(bank, login);
        // An empty token means the bank's own token; passing another bank's token tests the device
        // check.
        if (token.empty()) token = tokenOf(bank);
        // Arguments in order: date, selection, draw id (empty when adding), operation 'A', login,
        // bank, token; the function's one text answer is returned.
        return consoleScalar("SELECT b_premiar_tri(" + q(date) + "," + q(selection) + ",'','A'," + q(login) + "," +
                             q(bank) + "," + q(token) + ") as mero");
    }
    std::string remove(const std::string& draw, const std::string& login = "jefe") {
        signedIn("0001", login);
        // Deletion sends an empty date and selection, the draw id and operation 'E', always as the
        // head bank "0001".
        return consoleScalar("SELECT b_premiar_tri('',''," + q(draw) + ",'E'," + q(login) + ",'0001'," +
                             q(tokenOf("0001")) + ") as mero");
    }
    void signedIn(const std::string& bank, const std::string& login) {
        // current_ starts empty, so the first call always signs in; later calls for the same
        // "bank/login" reuse the session.
        if (current_ == bank + "/" + login) return;
        signInAs(bank, login);
        current_ = bank + "/" + login;
    }
    std::string stored() {
        // IFNULL turns an empty table into "" rather than NULL, so the empty and unchanged checks
        // compare plain text.
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', fecha, cod_loteria, numero, usu_sor, estado, hora_sel) "
                      "ORDER BY id_sorteo SEPARATOR '; '), '') FROM premiar");
    }
    std::string current_;
};

// Three groups split by "$$": the first two are lottery$number, and the third adds $sign.
constexpr const char* kFull = "TERMINAL$123$$zamorano$045$$TRIPLE A$777$LEO";

TEST_F(PremiarTri, RecordsThreeDrawsWithTheirCodes) {
    const std::string answer = record("20261214", kFull);
    // One row per group in selection order, state 'S'. The third row's number and sign are stored
    // together as "777 LEO".
    EXPECT_EQ(stored(), "2026-12-14|TERMINAL|123|jefe|S|2026-12-14 10:00:00; "
                        "2026-12-14|zamorano|045|jefe|S|2026-12-14 10:00:00; "
                        "2026-12-14|TRIPLE A|777 LEO|jefe|S|2026-12-14 10:00:00");
    // The answer lists the new ids in the order they were inserted.
    EXPECT_EQ(answer, "Sorteos registrados: " +
                          scalar("SELECT GROUP_CONCAT(id_sorteo ORDER BY id_sorteo SEPARATOR ', ') FROM premiar"));
    for (const auto& r : rows("SELECT clave FROM premiar"))
        EXPECT_TRUE(std::regex_match(r[0], std::regex("[0-9]{6}"))) << r[0];
    // % is a LIKE wildcard, so this matches one audit line for the add, whatever ids it lists.
    EXPECT_EQ(auditCount("b_premiar_tri A fecha=20261214 seleccion=TERMINAL$123%registrados=%"), 1);

    // The other date form; a lottery typed in another case is stored as the catalogue spells it.
    exec("DELETE FROM premiar");
    // rfind(prefix, 0) == 0 checks that the answer starts with the prefix.
    EXPECT_EQ(record("2026-12-15", "terminal$001$$ZAMORANO$002$$triple a$003$PIC").rfind("Sorteos registrados: ", 0), 0u);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(fecha, ' ', cod_loteria, ' ', numero) ORDER BY id_sorteo) FROM premiar"),
              "2026-12-15 TERMINAL 001,2026-12-15 zamorano 002,2026-12-15 TRIPLE A 003 PIC");
}

TEST_F(PremiarTri, RefusesWhatIsNotAFullSelectionAndStoresNothing) {
    // This refusal is audited too and counts toward the 15 checked at the end.
    ASSERT_NE(record("20261214", "TRIPLE A$999$$TERMINAL$999$$TRIPLE A$999$LEO").find("no es una loteria sin signo"),
              std::string::npos);
    exec("DELETE FROM premiar");
    // The valid selection stays stored, so the last case has a duplicate to meet and `before` is
    // not empty.
    ASSERT_EQ(record("20261214", kFull).rfind("Sorteos registrados", 0), 0u);
    const std::string before = stored();
    const struct {
        const char* date;
        const char* selection;
        const char* answer;
    } cases[] = {
        {"20261214", "$$$$$$$$ARI", "Seleccion incompleta"},   // the empty controls
        {"20261214", "TERMINAL$123$$zamorano$045$$TRIPLE A$777", "Seleccion incompleta"},
        {"20261214", "TERMINAL$123$$zamorano$045$$TRIPLE A$777$LEO$X", "Seleccion incompleta"},
        {"20261215", "TRIPLE A$123$$zamorano$045$$TRIPLE A$777$LEO", "A: TRIPLE A no es una loteria sin signo"},
        {"20261215", "TERMINAL$123$$NINGUNA$045$$TRIPLE A$777$LEO", "B: NINGUNA no es una loteria sin signo"},
        {"20261215", "TERMINAL$123$$zamorano$045$$TERMINAL$777$LEO", "ZO: TERMINAL no es una loteria con signo"},
        {"20261215", "TERMINAL$12$$zamorano$045$$TRIPLE A$777$LEO", "Los numeros deben tener tres cifras"},
        {"20261215", "TERMINAL$123$$zamorano$04a$$TRIPLE A$777$LEO", "Los numeros deben tener tres cifras"},
        {"20261215", "TERMINAL$123$$zamorano$045$$TRIPLE A$7777$LEO", "Los numeros deben tener tres cifras"},
        {"20261215", "TERMINAL$123$$zamorano$045$$TRIPLE A$777$Ca1", "Signo invalido"},
        {"20261215", "TERMINAL$123$$zamorano$045$$TRIPLE A$777$", "Signo invalido"},
        {"2026-12-13", kFull, "No puede seleccionar sorteos de fechas pasadas"},
        {"14/12/2026", kFull, "Fecha invalida"},
        {"20261214", kFull, "Ya existe un sorteo seleccionado para esa fecha y loteria"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record(c.date, c.selection), c.answer) << c.selection;
        // Each refusal must leave the table exactly as `before`.
        EXPECT_EQ(stored(), before) << c.selection;
    }
    // 14 cases plus the refusal above gives 15 refusals.
    EXPECT_EQ(auditCount("b_premiar_tri A % | RECHAZADO: %"), 15);
}

TEST_F(PremiarTri, OnlyTheHeadBanksSuperUserOnItsInstallation) {
    // "red" holds every right of the head bank but the super user's.
    EXPECT_EQ(record("20261214", kFull, "red"), "No tiene permiso para esta operacion");
    // The head bank's own user, but with R1's token.
    EXPECT_EQ(record("20261214", kFull, "jefe", "0001", tokenOf("R1")), "Equipo no autorizado para esta banca");
    // The session is jefe's: naming another user is refused.
    signedIn("0001", "jefe");
    // Built by hand because record() would sign in as "red"; here the session stays jefe's while
    // the call names red.
    EXPECT_EQ(consoleScalar("SELECT b_premiar_tri('20261214'," + q(kFull) + ",'','A','red','0001'," +
                            q(tokenOf("0001")) + ")"),
              "La sesion de esta conexion no es la de ese usuario");
    // A super user of a sub-bank.
    exec("UPDATE usuarios_banca SET nivel_ban = " + q(allRights(true)) + " WHERE usuario_ban = 'redr'");
    // With every right, including the super user's, redr is still refused because R11 is not the
    // head bank.
    EXPECT_EQ(record("20261214", kFull, "redr", "R11"), "Solo la banca principal maneja los sorteos seleccionados");
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(remove("1", "red"), "No tiene permiso para esta operacion");
    // Five refusals: red, the wrong token, the other user, the sub-bank, and red's deletion.
    EXPECT_EQ(auditCount("b_premiar_tri % | RECHAZADO: %"), 5);
}

TEST_F(PremiarTri, DeletesOnlyASelectionNotDrawnYet) {
    ASSERT_EQ(record("20261214", kFull).rfind("Sorteos registrados", 0), 0u);
    // Three ids in insertion order: TERMINAL, zamorano and TRIPLE A.
    const auto ids = rows("SELECT id_sorteo FROM premiar ORDER BY id_sorteo");
    // State 'P' with a draw time marks the third selection as already drawn.
    exec("UPDATE premiar SET estado = 'P', hora_sor = '2026-12-14 13:00:00' WHERE id_sorteo = " + ids[2][0]);

    EXPECT_EQ(remove(ids[0][0]), "Sorteo Nro: " + ids[0][0] + " eliminado");
    // Deleting the same id a second time finds nothing.
    EXPECT_EQ(remove(ids[0][0]), "Sorteo Nro: " + ids[0][0] + " no existe");
    EXPECT_EQ(remove(ids[2][0]), "Sorteo Nro: " + ids[2][0] + " ya fue sorteado, no puede eliminarse");
    EXPECT_EQ(remove(""), "Sorteo Nro:  no existe");
    // The id goes in as a quoted text argument, so SQL text matches no row and is echoed back.
    EXPECT_EQ(remove("1 OR 1=1"), "Sorteo Nro: 1 OR 1=1 no existe");
    // Only the first row is gone; the drawn row and the untouched row remain.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id_sorteo ORDER BY id_sorteo) FROM premiar"), ids[1][0] + "," + ids[2][0]);
    EXPECT_EQ(auditCount("b_premiar_tri E %sorteo=" + ids[0][0] + " eliminado"), 1);

    signedIn("0001", "jefe");
    // Any operation letter other than 'A' or 'E' is refused.
    EXPECT_EQ(consoleScalar("SELECT b_premiar_tri('',''," + q(ids[1][0]) + ",'X','jefe','0001'," +
                            q(tokenOf("0001")) + ")"),
              "Operacion invalida");
}

}  // namespace
