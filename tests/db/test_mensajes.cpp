// Messages to the agencies' terminals (Bmensa, Borramen on mensajes) and notices to the sub-banks'
// consoles (B_mensa, b_Borramen on b_mensajes): what each call stores or deletes, the scope of a
// sub-bank console, the refusals and the audit rows.
#include "tests/support/NetworkFixture.h"

#include <vector>

namespace gvb::test {
namespace {

// Fixture for posting and deleting agency messages and sub-bank notices through the console, on
// top of the network fixture; the helpers return the console's answer, which is "" when a call
// succeeds and "45000: " plus the refusal text when it is refused.
class Mensajes : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        // If the base setup failed fatally the database is not ready, so the extra agency and
        // sub-bank are not inserted.
        if (HasFatalFailure()) return;
        // An agency and a sub-bank of one character, which the console sends as "05" and "7".
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('5', 'R11', 'AGENCIA CINCO')");
        // codigo_pad 'R11' puts sub-bank "7" in R11's sub-tree.
        exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) VALUES ('7', 'SIETE', 'R11', 'A')");
    }
    // Signs in only when the bank or login differs from the previous call's, keyed as "bank/login"
    // (for example "0001/red"). A run of cases with the same user shares one session. who_ starts
    // empty, so the first call always signs in.
    void as(const std::string& bank, const std::string& login) {
        if (who_ == bank + "/" + login) return;
        signInAs(bank, login);
        who_ = bank + "/" + login;
    }
    std::string bmensa(const std::string& agency, const std::string& bank, const std::string& type = "R",
                       const std::string& from = "2026-12-14", const std::string& to = "2026-12-20",
                       const std::string& text = "Cierre a las 8") {
        // The procedure takes the agency first and the sub-bank after the text, the reverse of
        // this helper's order. Its last argument is always "TT".
        return consoleCall("CALL Bmensa(" + q(agency) + "," + q(type) + "," + q(from) + "," + q(to) + "," + q(text) +
                           "," + q(bank) + "," + q("TT") + ")");
    }
    std::string borramen(const std::string& bank, const std::string& agency) {
        // Borramen takes the bank before the agency, unlike Bmensa.
        return consoleCall("CALL Borramen(" + q(bank) + "," + q(agency) + ");");
    }
    std::string bMensa(const std::string& code, const std::string& type = "R", const std::string& from = "2026-12-14",
                       const std::string& to = "2026-12-20", const std::string& text = "Aviso") {
        // B_mensa has no agency: the code is the receiving sub-bank or "TT".
        return consoleCall("CALL B_mensa(" + q(code) + "," + q(type) + "," + q(from) + "," + q(to) + "," + q(text) + ")");
    }
    std::string bBorramen(const std::string& code) { return consoleCall("CALL b_Borramen(" + q(code) + ");"); }

    // mensajes as "banca/agencia" in id order.
    std::string messages() {
        // GROUP_CONCAT over no rows gives NULL, so IFNULL turns an empty table into "" (for
        // example "TT/TT,R1/A1" or "").
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(cod_banca, '/', cod_agencia) ORDER BY id), '') FROM mensajes");
    }
    std::string notices() {
        // Lists only the receiver codes of the notices, in insertion order.
        return scalar("SELECT IFNULL(GROUP_CONCAT(cod_agencia ORDER BY id), '') FROM b_mensajes");
    }
    void message(const std::string& bank, const std::string& agency) {
        // Writes a row straight into the table, with no checks and no audit row, so delete tests
        // start from known rows.
        exec("INSERT INTO mensajes (cod_banca, cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES (" + q(bank) + "," +
             q(agency) + ", '2026-12-14', '2026-12-20', 'm', 'R')");
    }
    std::string who_;
};

// Covers the 150-character limit exactly (151 is refused in the next test). Lowercase agency, bank
// and type are stored in upper case, and a quote in the text is stored as sent.
TEST_F(Mensajes, PostStoresOneRowWithTheArgumentsAndAuditsTheCall) {
    as("0001", "red");
    const std::string text(150, 'x');
    ASSERT_EQ(bmensa("TT", "TT", "R", "2026-12-14", "2026-12-31", "A todas: ' cuidado"), "");
    ASSERT_EQ(bmensa("A1", "R1", "1", "2026-12-15", "2026-12-15", text), "");
    ASSERT_EQ(bmensa("A1111", "TT"), "");   // posted for every sub-bank to one agency
    ASSERT_EQ(bmensa("05", "R11"), "");     // "5" sent with its "0": stored as the network holds it
    ASSERT_EQ(bmensa("a111", "r1", "r"), "");
    EXPECT_EQ(rows("SELECT cod_banca, cod_agencia, fecha1, fecha2, mensaje, tipo, estatus FROM mensajes ORDER BY id"),
              (Rows{{"TT", "TT", "2026-12-14", "2026-12-31", "A todas: ' cuidado", "R", "0"},
                    {"R1", "A1", "2026-12-15", "2026-12-15", text, "1", "0"},
                    {"TT", "A1111", "2026-12-14", "2026-12-20", "Cierre a las 8", "R", "0"},
                    {"R11", "5", "2026-12-14", "2026-12-20", "Cierre a las 8", "R", "0"},
                    {"R1", "A111", "2026-12-14", "2026-12-20", "Cierre a las 8", "R", "0"}}));
    EXPECT_EQ(auditCount("Bmensa agencia=%"), 5);
    // The audit text carries agency, bank, type, both dates, the fixed "TT" argument and the
    // unchanged text, quote included.
    EXPECT_EQ(auditCount("Bmensa agencia=TT banca=TT tipo=R 2026-12-14 2026-12-31 TT mensaje=A todas: ' cuidado"), 1);
    // The audit row records the signed-in bank and user, not the arguments.
    EXPECT_EQ(scalar("SELECT CONCAT(banca, '/', usuario) FROM auditoria ORDER BY id LIMIT 1"), "0001/red");
}

TEST_F(Mensajes, PostRefusalsChangeNothingAndAreAudited) {
    struct Caso {
        const char *bank, *login, *agency, *subBank, *type, *from, *to;
        std::string text, error;
    };
    // Date refusals cover a wrong format, an impossible day (February 30), a zero date and an
    // empty date.
    const std::vector<Caso> cases = {
        {"0001", "red", "A1", "R1", "X", "2026-12-14", "2026-12-14", "m", "Tipo de mensaje invalido"},
        {"0001", "red", "A1", "R1", "R", "14/12/2026", "2026-12-14", "m", "Fecha invalida"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-02-30", "m", "Fecha invalida"},
        {"0001", "red", "A1", "R1", "R", "0000-00-00", "2026-12-14", "m", "Fecha invalida"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "", "m", "Fecha invalida"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-12-14", std::string(151, 'x'),
         "El mensaje excede 150 caracteres"},
        {"0001", "red", "TT", "TT", "R", "2026-12-14", "2026-12-14", "", "El mensaje esta vacio"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-12-14", "   ", "El mensaje esta vacio"},
        // A notice is one line: no line break, no NUL.
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-12-14", "Cierre\nhoy", "El mensaje no admite caracteres de control"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-12-14", "Cierre\r", "El mensaje no admite caracteres de control"},
        {"0001", "red", "A1", "R1", "R", "2026-12-14", "2026-12-14", std::string("Cierre\0x", 8),
         "El mensaje no admite caracteres de control"},
        {"0001", "red", "NADA", "R1", "R", "2026-12-14", "2026-12-14", "m", "La agencia indicada no existe"},
        {"0001", "red", "A1", "R9", "R", "2026-12-14", "2026-12-14", "m", "El receptor indicado no existe"},
        {"0001", "red", "A2", "R1", "R", "2026-12-14", "2026-12-14", "m", "La agencia A2 no pertenece al receptor R1"},
        {"0001", "red", "A1", "R11", "R", "2026-12-14", "2026-12-14", "m", "La agencia A1 no pertenece al receptor R11"},
        {"R11", "redr", "TT", "TT", "R", "2026-12-14", "2026-12-14", "m",
         "Solo la banca central envia mensajes a todos los receptores"},
        {"R11", "redr", "A11", "TT", "R", "2026-12-14", "2026-12-14", "m",
         "Solo la banca central envia mensajes a todos los receptores"},
        {"R11", "redr", "TT", "R1", "R", "2026-12-14", "2026-12-14", "m", "El codigo R1 no pertenece a su red"},
        {"R11", "redr", "A2", "R2", "R", "2026-12-14", "2026-12-14", "m", "El codigo R2 no pertenece a su red"},
        // A user without the rights position of "Mensajeria Taquillas".
        {"R11", "caja", "TT", "R11", "R", "2026-12-14", "2026-12-14", "m", "No tiene permiso para esta operacion"},
    };
    for (const auto& c : cases) {
        as(c.bank, c.login);
        // The agency and sub-bank are streamed on failure so the failing case can be identified.
        EXPECT_EQ(bmensa(c.agency, c.subBank, c.type, c.from, c.to, c.text), "45000: " + c.error) << c.agency << " "
                                                                                                  << c.subBank;
    }
    // No refused call leaves a row behind.
    EXPECT_EQ(messages(), "");
    // Each refused call writes exactly one audit row marked RECHAZADO.
    EXPECT_EQ(auditCount("Bmensa %RECHAZADO%"), static_cast<int>(cases.size()));
    // What a sub-bank console may post: its sub-tree, itself included.
    as("R11", "redr");
    // R11 may post to all agencies of its own code, to a child sub-bank's agency, and to an agency
    // below it in its sub-tree.
    EXPECT_EQ(bmensa("TT", "R11"), "");
    EXPECT_EQ(bmensa("A111", "R111"), "");
    EXPECT_EQ(bmensa("A1111", "R11"), "");
    EXPECT_EQ(messages(), "R11/TT,R111/A111,R11/A1111");
}

TEST_F(Mensajes, DeleteRemovesWhatItsArgumentsName) {
    struct Caso {
        const char *bank, *agency, *left;
    };
    // Either side may be TT as a wildcard. R1/A1 removes only that pair, R1/TT removes every R1
    // row, and TT/A1 removes A1's rows under any bank. Codes match case-insensitively, an unknown
    // agency deletes nothing yet succeeds, and TT/TT empties the table.
    const std::vector<Caso> cases = {
        {"R1", "A1", "TT/TT,R1/A111,TT/A1,R11/A11,R11/TT,TT/A11"},
        {"R1", "TT", "TT/TT,TT/A1,R11/A11,R11/TT,TT/A11"},
        {"TT", "A1", "TT/TT,R1/A1,R1/A111,R11/A11,R11/TT,TT/A11"},
        {"r11", "tt", "TT/TT,R1/A1,R1/A111,TT/A1,TT/A11"},
        {"R11", "NADA", "TT/TT,R1/A1,R1/A111,TT/A1,R11/A11,R11/TT,TT/A11"},
        {"TT", "TT", ""},
    };
    as("0001", "red");
    for (const auto& c : cases) {
        // Each case starts from the same seven rows, so its expected remainder does not depend on
        // earlier cases.
        exec("DELETE FROM mensajes");
        for (const auto& [b, a] : std::vector<std::pair<std::string, std::string>>{
                 {"TT", "TT"}, {"R1", "A1"}, {"R1", "A111"}, {"TT", "A1"}, {"R11", "A11"}, {"R11", "TT"}, {"TT", "A11"}})
            message(b, a);
        EXPECT_EQ(borramen(c.bank, c.agency), "") << c.bank << "/" << c.agency;
        EXPECT_EQ(messages(), c.left) << c.bank << "/" << c.agency;
    }
    EXPECT_EQ(auditCount("Borramen banca=% agencia=%"), static_cast<int>(cases.size()));
    // The audit row reports how many rows were deleted: all 7 for TT/TT.
    EXPECT_EQ(auditCount("Borramen banca=TT agencia=TT (7 borrados)"), 1);
}

TEST_F(Mensajes, ASubBankConsoleDeletesOnlyWithinItsNetwork) {
    for (const auto& [b, a] : std::vector<std::pair<std::string, std::string>>{
             {"TT", "TT"}, {"TT", "A11"}, {"R1", "A11"}, {"R1", "A1"}, {"R11", "TT"}, {"R111", "A111"}, {"TT", "A2"}})
        message(b, a);
    as("R11", "redr");
    struct Caso {
        const char *bank, *agency, *error, *left;
    };
    // The refusals come first and change nothing. The accepted deletions then run in sequence, so
    // each expected remainder is the previous case's minus the rows it names.
    const std::vector<Caso> cases = {
        {"TT", "TT", "Solo la banca central borra los mensajes de todos los receptores", nullptr},
        {"TT", "A2", "La agencia A2 no pertenece a su red", nullptr},
        {"R1", "A1", "La agencia A1 no pertenece a su red", nullptr},
        {"R1", "TT", "El codigo R1 no pertenece a su red", nullptr},
        {"", "A11", "Indique el receptor y la agencia", nullptr},
        // The head office's message to one of its agencies, and its parent's.
        {"TT", "A11", "", "TT/TT,R1/A11,R1/A1,R11/TT,R111/A111,TT/A2"},
        {"R1", "A11", "", "TT/TT,R1/A1,R11/TT,R111/A111,TT/A2"},
        {"R111", "TT", "", "TT/TT,R1/A1,R11/TT,TT/A2"},
        {"R11", "TT", "", "TT/TT,R1/A1,TT/A2"},
    };
    for (const auto& c : cases) {
        const std::string before = messages();
        // An empty error text means the call must succeed.
        EXPECT_EQ(borramen(c.bank, c.agency), *c.error ? "45000: " + std::string(c.error) : "") << c.bank << "/"
                                                                                                  << c.agency;
        // A null remainder means the table must be unchanged.
        EXPECT_EQ(messages(), c.left ? c.left : before) << c.bank << "/" << c.agency;
    }
    // Only the first five cases are refused.
    EXPECT_EQ(auditCount("Borramen %RECHAZADO%"), 5);
}

TEST_F(Mensajes, NoticesToSubBanks) {
    as("0001", "red");
    ASSERT_EQ(bMensa("TT", "1", "2026-12-14", "2026-12-31", "A todos"), "");
    ASSERT_EQ(bMensa("R11"), "");
    // "07" is stored as "7", the code the network holds.
    ASSERT_EQ(bMensa("07", "R", "2026-12-14", "2026-12-14", "Para siete"), "");   // "7" as the console sends it
    ASSERT_EQ(bMensa("0001"), "");
    EXPECT_EQ(rows("SELECT cod_agencia, fecha1, fecha2, mensaje, tipo, estatus FROM b_mensajes ORDER BY id"),
              (Rows{{"TT", "2026-12-14", "2026-12-31", "A todos", "1", "0"},
                    {"R11", "2026-12-14", "2026-12-20", "Aviso", "R", "0"},
                    {"7", "2026-12-14", "2026-12-14", "Para siete", "R", "0"},
                    {"0001", "2026-12-14", "2026-12-20", "Aviso", "R", "0"}}));
    EXPECT_EQ(auditCount("B_mensa receptor=%"), 4);
    // The console of "7" is shown its notices.
    EXPECT_EQ(consoleScalar("SELECT b_vivo('7') AS perro"), "A todos\nPara siete");

    EXPECT_EQ(bMensa("R9"), "45000: El receptor indicado no existe");
    EXPECT_EQ(bMensa("R1", "R", "2026-12-14", "20261214"), "45000: Fecha invalida");
    EXPECT_EQ(bMensa("R1", "R", "2026-12-14", "2026-12-14", "Aviso\r\nfalso"),
              "45000: El mensaje no admite caracteres de control");
    EXPECT_EQ(bMensa("R1", "R", "2026-12-14", "2026-12-14", std::string(151, 'y')),
              "45000: El mensaje excede 150 caracteres");

    as("R11", "redr");
    EXPECT_EQ(bMensa("TT"), "45000: Solo la banca central envia mensajes a todos los receptores");
    EXPECT_EQ(bMensa("R1"), "45000: El codigo R1 no pertenece a su red");
    // The head office's own code lies outside R11's network.
    EXPECT_EQ(bMensa("0001"), "45000: El codigo 0001 no pertenece a su red");
    EXPECT_EQ(bMensa("R11", "R", "2026-12-14", "2026-12-20", " "), "45000: El mensaje esta vacio");
    EXPECT_EQ(bMensa("R11"), "");
    EXPECT_EQ(bMensa("R1111"), "");
    // R11's two accepted notices are appended after the head office's four.
    EXPECT_EQ(notices(), "TT,R11,7,0001,R11,R1111");
    // Eight refusals in all: four by the head office and four by R11.
    EXPECT_EQ(auditCount("B_mensa %RECHAZADO%"), 8);
}

TEST_F(Mensajes, DeletingNoticesForgetsWhoSawThem) {
    as("0001", "red");
    for (const char* code : {"TT", "R11", "R11", "R1111", "R2"}) ASSERT_EQ(bMensa(code, "1"), "");
    // R11 sees the TT notice and its own two, and R2 sees TT and its own. Each notice shown adds
    // one row to b_mensajes_vistos, 3 + 2 = 5.
    EXPECT_EQ(consoleScalar("SELECT b_vivo('R11') AS perro"), "Aviso\nAviso\nAviso");
    EXPECT_EQ(consoleScalar("SELECT b_vivo('R2') AS perro"), "Aviso\nAviso");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_mensajes_vistos"), "5");

    as("R11", "redr");
    EXPECT_EQ(bBorramen("TT"), "45000: Solo la banca central borra los mensajes de todos los receptores");
    EXPECT_EQ(bBorramen("R2"), "45000: El codigo R2 no pertenece a su red");
    // Lowercase with a trailing blank still matches R11 and removes its two notices. The audit
    // keeps the argument as typed, hence the double blank in the audit text checked below.
    EXPECT_EQ(bBorramen("r11 "), "");
    EXPECT_EQ(notices(), "TT,R1111,R2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_mensajes_vistos"), "3");   // R11 saw "TT"; R2 saw "TT" and its own
    EXPECT_EQ(auditCount("b_Borramen receptor=r11  (2 borrados)"), 1);

    as("0001", "red");
    // The head office's TT deletes every notice and every record of who saw them.
    EXPECT_EQ(bBorramen("TT"), "");
    EXPECT_EQ(notices(), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_mensajes_vistos"), "0");
}

}  // namespace
}  // namespace gvb::test
