// The sub-bank tree's writers: deleting a sub-bank without leaving orphans, its state and maximum
// debt, and the registrations of shared consoles, each with its scope, its refusals and its audit.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

// Fixture whose helpers run the sub-bank routines from the signed-in console and return their
// answer as text. The tests read "" as done, "45000: " plus a message as a refusal, and "1" or "0"
// from b_rec_aut as accepted or refused.
class RedReceptores : public NetworkDb {
protected:
    std::string call(const std::string& sql) { return consoleCall(sql); }
    std::string recEli(const std::string& code) { return call("CALL b_rec_eli(" + q(code) + ")"); }
    std::string recEst(const std::string& code, const std::string& value, const std::string& agencies) {
        // `agencies` is spliced in unquoted, so callers pass the literal number ("0", "1", or "2"
        // to test the refusal) as the routine's third argument.
        return call("CALL b_rec_est(" + q(code) + "," + q(value) + "," + agencies + ")");
    }
    std::string recAut(const std::string& code, const std::string& ident, const std::string& user,
                       const std::string& seq) {
        // b_rec_aut is a function, so it is read through SELECT with its result aliased; the fifth
        // argument is always the fixed 'ip'.
        return consoleScalar("SELECT b_rec_aut(" + q(code) + "," + q(ident) + "," + q(user) + "," + q(seq) +
                             ",'ip') AS paso");
    }
    // Rewrites encargado_ban to its first ten characters, right-padded with '0', then the option
    // at position 11 and '0' at position 12, dropping anything after. For example 'ABC' becomes
    // 'ABC0000000' + '2' + '0' = 'ABC000000020'.
    void sicreaOf(const std::string& bank, char option) {
        exec("UPDATE datos_banca SET encargado_ban = CONCAT(RPAD(LEFT(encargado_ban, 10), 10, '0'), '" +
             std::string(1, option) + "', '0') WHERE codigo_ban = " + q(bank));
    }
    // Both `table` and `where` are spliced in raw, so `where` must be a complete SQL condition
    // ("1" counts every row).
    std::string count(const std::string& table, const std::string& where) {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }
    // Counts successful operations: entries matching `like` minus those whose text continues with
    // " | RECHAZADO". For example, one deletion and one refusal of R12 give 2 - 1 = 1.
    int done(const std::string& like) { return auditCount(like) - auditCount(like + " | RECHAZADO%"); }
};

// R12 gets a registration, a group, a collector and a user, all tied only to it. Deleting it must
// clear every one of them and write one successful audit entry.
TEST_F(RedReceptores, DeletingALeafRemovesWhatIsOnlyItsOwn) {
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('R12', 'CAJA', 'TOK-SHARED')");
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('12', 'DEL NORTE', 'R12')");
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C12', 'R12', 'ANA')");
    addUser("R12", "norte", "clave-norte", rightsWith({1}));
    signInAs("0001", "red");
    ASSERT_EQ(recEli("R12"), "");
    EXPECT_EQ(count("datos_banca", "codigo_ban = 'R12'"), "0");
    EXPECT_EQ(count("arbol_rec", "codigo = 'R12'"), "0");
    EXPECT_EQ(count("usuarios_banca", "codigo_ban = 'R12'"), "0");
    EXPECT_EQ(count("b_receptores", "cod_receptor = 'R12'"), "0");
    EXPECT_EQ(count("grupos_agencias", "banca = 'R12'"), "0");
    EXPECT_EQ(count("cobrador_banca", "codigo_ban = 'R12'"), "0");
    EXPECT_EQ(count("b_receptores", "1"), "2") << "other registrations stay";
    EXPECT_EQ(done("b_rec_eli R12%"), 1);
}

// Each refused code is set up so that exactly one kind of dependent blocks it. R11 has receivers
// below it, R2 owns agencies, R4's group holds A2, and R5's collector serves A2.
TEST_F(RedReceptores, DeletingRefusesWhileAnythingDependsOnIt) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R4', 'ESTE', ''), ('R5', 'CENTRO', '')");
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('44', 'DEL ESTE', 'R4')");
    // The group is stored as a slash-delimited path, so '/01/44/' puts A2 in group 44 and gives R4
    // a group with agencies.
    exec("UPDATE agencias_banca SET grupo = '/01/44/' WHERE codigo_age = 'A2'");
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C5', 'R5', 'ANA')");
    exec("UPDATE agencias_banca SET cobrador_age = 'C5' WHERE codigo_age = 'A2'");
    signInAs("0001", "red");
    // A snapshot of every bank code, compared after the refusals to prove none of them deleted
    // anything.
    const std::string before = scalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM datos_banca");
    struct Case {
        const char* code;
        const char* refusal;
    } cases[] = {
        {"R11", "El receptor tiene receptores por debajo y no puede ser eliminado"},
        {"R2", "El receptor tiene agencias y no puede ser eliminado"},
        {"R4", "El receptor tiene grupos con agencias y no puede ser eliminado"},
        {"R5", "El receptor tiene cobradores asignados a agencias y no puede ser eliminado"},
        {"RX", "El receptor no existe"},
        {"0001", "El receptor no existe"},
    };
    // Each refusal comes back as SQLSTATE 45000 and leaves exactly one "RECHAZADO" audit entry
    // naming the same message. The root 0001 is answered as if it did not exist.
    for (const Case& c : cases) {
        EXPECT_EQ(recEli(c.code), std::string("45000: ") + c.refusal) << c.code;
        EXPECT_EQ(auditCount(std::string("b_rec_eli ") + c.code + " | RECHAZADO: " + c.refusal), 1) << c.code;
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM datos_banca"), before);
    // R11's two users survive its refused deletion.
    EXPECT_EQ(count("usuarios_banca", "codigo_ban = 'R11'"), "2");
    EXPECT_EQ(done("b_rec_eli %"), 0);
}

// The console's right to delete comes from the option that sicreaOf writes. '0' allows nothing.
// '2' allows only receivers below its direct children. '1' allows its direct children. Codes
// outside its sub-tree, or itself, are refused under any option. The cases run in order and the
// last two delete rows, so R1112 must be refused under '0' before it is deleted under '2'.
TEST_F(RedReceptores, ASubBankConsoleDeletesByItsReceiverCreationOption) {
    // R112 is a direct child of R11; R1112 is a grandchild through R111.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R112', 'HIJO', 'R11'), "
         "('R1112', 'NIETO', 'R111')");
    signInAs("R11", "redr");
    struct Case {
        char sicrea;
        const char* code;
        const char* answer;
    } cases[] = {
        {'0', "R1112", "45000: Su banca no puede eliminar receptores"},
        {'2', "R112", "45000: Solo puede eliminar receptores que no dependen directamente de su banca"},
        {'1', "R2", "45000: El codigo R2 no pertenece a su red"},
        {'1', "R11", "45000: El codigo R11 no pertenece a su red"},
        {'2', "R1112", ""},
        {'1', "R112", ""},
    };
    for (const Case& c : cases) {
        sicreaOf("R11", c.sicrea);
        EXPECT_EQ(recEli(c.code), c.answer) << c.sicrea << " " << c.code;
    }
    EXPECT_EQ(count("datos_banca", "codigo_ban IN ('R112', 'R1112')"), "0");
    EXPECT_EQ(count("datos_banca", "codigo_ban IN ('R11', 'R2')"), "2");
}

TEST_F(RedReceptores, StateAndMaximumDebt) {
    signInAs("0001", "red");
    // The state alone, then with the agencies it owns directly (A11 belongs to R11, below R1).
    ASSERT_EQ(recEst("R1", "D", "0"), "");
    EXPECT_EQ(scalar("SELECT estado_ban FROM datos_banca WHERE codigo_ban = 'R1'"), "D");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estado_age ORDER BY codigo_age) FROM agencias_banca WHERE codigo_age IN "
                     "('A1', 'A11')"),
              "A,A");
    ASSERT_EQ(recEst("R1", "D", "1"), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estado_age ORDER BY codigo_age) FROM agencias_banca WHERE codigo_age IN "
                     "('A1', 'A11')"),
              "D,A");
    ASSERT_EQ(recEst("R3", "A", "1"), "");
    EXPECT_EQ(scalar("SELECT CONCAT(b.estado_ban, a.estado_age) FROM datos_banca b JOIN agencias_banca a ON "
                     "a.codigo_ban = b.codigo_ban WHERE b.codigo_ban = 'R3'"),
              "AA");
    // A value other than a state letter is taken as the maximum debt, stored with two decimals:
    // "1500" reads back as 1500.00.
    ASSERT_EQ(recEst("R2", "1500", "0"), "");
    EXPECT_EQ(scalar("SELECT max_deuda FROM datos_banca WHERE codigo_ban = 'R2'"), "1500.00");
    EXPECT_EQ(done("b_rec_est %"), 4);

    // Refusals change nothing and leave only the refused attempt in the audit trail.
    const std::string state = "SELECT GROUP_CONCAT(CONCAT(codigo_ban, estado_ban, max_deuda) ORDER BY codigo_ban) "
                              "FROM datos_banca";
    const std::string before = scalar(state);
    struct Case {
        const char* code;
        const char* value;
        const char* agencies;
        const char* refusal;
    } cases[] = {
        {"R2", "", "0", "La deuda maxima debe ser un numero entero"},
        {"R2", "12.5", "0", "La deuda maxima debe ser un numero entero"},
        {"R2", "1e3", "0", "La deuda maxima debe ser un numero entero"},
        {"R2", "-5", "0", "La deuda maxima debe ser un numero entero"},
        {"RX", "A", "0", "El receptor no existe"},
        {"0001", "D", "0", "El receptor no existe"},
        {"R2", "A", "2", "Indique 0 (solo el receptor) o 1 (el receptor y sus agencias)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recEst(c.code, c.value, c.agencies), std::string("45000: ") + c.refusal)
            << c.code << " " << c.value << " " << c.agencies;
    // None of the seven refusals changed any code, state or debt.
    EXPECT_EQ(scalar(state), before);
    EXPECT_EQ(done("b_rec_est %"), 4);

    // A sub-bank console: its sub-tree only, never itself.
    signInAs("R11", "redr");
    EXPECT_EQ(recEst("R2", "D", "0"), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(recEst("R11", "D", "0"), "45000: El codigo R11 no pertenece a su red");
    // R111 lies below R11, so the sub-bank console may change it.
    EXPECT_EQ(recEst("R111", "D", "0"), "");
}

TEST_F(RedReceptores, RegistrationsOfASharedConsole) {
    // Registrations made for TOK-SHARED take this machine name as their nombre; TOK-NUEVO has
    // none, so its row gets "".
    exec("UPDATE instalaciones SET nombre_equipo = 'CAJA-PC' WHERE token = 'TOK-SHARED'");
    signInAs("0001", "red");
    // A batch: the first 'A', then its position. Earlier registrations stay.
    EXPECT_EQ(recAut("R1", "TOK-SHARED", "red", "A"), "1");
    EXPECT_EQ(recAut("R111", "TOK-SHARED", "red", "2"), "1");
    EXPECT_EQ(recAut("R3", "TOK-NUEVO", "red", "3"), "1");
    EXPECT_EQ(rows("SELECT cod_receptor, nombre, identificador FROM b_receptores ORDER BY id"),
              (Rows{{"R11", "CAJA CENTRO", "TOK-SHARED"},
                    {"R2", "CAJA SUR", "TOK-SHARED"},
                    {"R1", "CAJA-PC", "TOK-SHARED"},
                    {"R111", "CAJA-PC", "TOK-SHARED"},
                    {"R3", "", "TOK-NUEVO"}}));
    EXPECT_EQ(done("b_rec_aut %"), 3);
    // The sign-in offers the shared console its receivers.
    EXPECT_EQ(consoleRows("CALL b_receptores_equipo('TOK-SHARED')"),
              (Rows{{"R1", "NORTE"}, {"R11", "NORTE CENTRO"}, {"R111", "CENTRO UNO"}, {"R2", "SUR"}}));

    // The row count before the refused cases, so the single accepted 40-character registration can
    // be checked as exactly one new row.
    const std::string before = scalar("SELECT COUNT(*) FROM b_receptores");
    struct Case {
        const char* code;
        std::string ident;
        const char* user;
        const char* seq;
    } cases[] = {
        {"RX", "TOK-SHARED", "red", "A"},
        {"0001", "TOK-SHARED", "red", "A"},
        {"R2", "", "red", "A"},
        {"R2", "   ", "red", "2"},
        {"R2", std::string(41, 'x'), "red", "A"},
        {"R2", "TOK-OTRO", "jefe", "A"},
        {"R2", "TOK-OTRO", "red", "X"},
    };
    // Each case is refused with "0": an unknown code, the root, an empty or blank identifier, a
    // 41-character identifier, a user other than the signed-in one, and an unknown step 'X'.
    for (const Case& c : cases) EXPECT_EQ(recAut(c.code, c.ident, c.user, c.seq), "0") << c.code << " " << c.ident;
    EXPECT_EQ(recAut("R2", std::string(40, 'x'), "red", "A"), "1") << "forty characters are allowed";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_receptores"), std::to_string(std::stoi(before) + 1));

    // Removal.
    EXPECT_EQ(recAut("R1", "TOK-SHARED", "red", "D"), "1");
    EXPECT_EQ(count("b_receptores", "cod_receptor = 'R1'"), "0");
    EXPECT_EQ(count("b_receptores", "cod_receptor = 'R111'"), "1");
}

TEST_F(RedReceptores, ASubBankConsoleRegistersAndListsItsOwnSubTreeOnly) {
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('R111', 'CAJA UNO', 'TOK-SHARED')");
    signInAs("R11", "redr");
    EXPECT_EQ(recAut("R11", "TOK-SHARED", "redr", "A"), "1") << "its own receiver already registered: refreshed";
    EXPECT_EQ(recAut("R1111", "TOK-SHARED", "redr", "A"), "1");
    // R2 is outside R11's sub-tree, so both a batch step and a removal for it are refused and its
    // registration stays.
    EXPECT_EQ(recAut("R2", "TOK-SHARED", "redr", "2"), "0");
    EXPECT_EQ(recAut("R2", "TOK-SHARED", "redr", "D"), "0");
    EXPECT_EQ(count("b_receptores", "cod_receptor = 'R2'"), "1");
    EXPECT_EQ(consoleRows("CALL b_rec_aut_lista('R111')"), (Rows{{"R111", "CAJA UNO", "TOK-SHARED"}}));
    // A code outside the sub-tree lists nothing rather than being refused.
    EXPECT_EQ(consoleRows("CALL b_rec_aut_lista('R2')"), Rows{});
    // Without the right of the removal list, the list is refused.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 31), '0', SUBSTRING(nivel_ban, 33)) "
         "WHERE usuario_ban = 'redr'");
    EXPECT_EQ(consoleCall("CALL b_rec_aut_lista('R111')"), "45000: No tiene permiso para esta operacion");
}

}  // namespace
