// Bank notices behind the keep-alive poll, the audit call, and the JSON reader.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

namespace {

// Sets up a signed-in console session, then polls the keep-alive function and writes notices as
// SQL for the tests below.
class Notices : public CoreDb {
protected:
    void SetUp() override {
        CoreDb::SetUp();
        // The other tests expect sign-in as the head bank 0001. The sub-tree test switches to R1
        // and back.
        signInAs("0001", "jefe");   // the poll and the audit call need a signed-in connection
    }
    // Returns what b_vivo answers for one bank: the joined texts of its pending notices, or "X"
    // when none applies.
    std::string poll(const std::string& bank) {
        return consoleScalar("select b_vivo(" + q(bank) + ") as perro");
    }
    void notice(const std::string& bank, const std::string& from, const std::string& to, const std::string& text,
                const std::string& type) {
        exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES (" + q(bank) + "," + q(from) +
             "," + q(to) + "," + q(text) + "," + q(type) + ")");
    }
};

TEST_F(Notices, NoNoticeAnswersX) {
    fixClock("2026-03-10");
    EXPECT_EQ(poll("0001"), "X");
    notice("R2", "2026-03-01", "2026-03-31", "Para el sur", "R");
    notice("R1", "2026-03-11", "2026-03-31", "Manana", "R");
    notice("R1", "2026-03-01", "2026-03-09", "Ayer", "R");
    // "X" is returned both for a notice addressed elsewhere and for one whose dates don't include
    // the fixed day.
    EXPECT_EQ(poll("R1"), "X");   // another bank's notice, or one outside its dates
}

TEST_F(Notices, RecurrentEveryPollOnceOnlyFirstPoll) {
    fixClock("2026-03-10");
    notice("R1", "2026-03-10", "2026-03-10", "Cierre a las 8 pm", "R");
    notice("TT", "2026-03-01", "2026-03-31", "A todas las receptorias: ' cuidado", "1");
    notice("R1", "2026-03-05", "2026-03-12", "", "R");   // even a blank notice is shown
    // Three notices apply on 2026-03-10 and are joined by newlines: the one-time TT notice first,
    // then the blank one, then "Cierre". That gives the empty middle line.
    EXPECT_EQ(poll("R1"), "A todas las receptorias: ' cuidado\n\nCierre a las 8 pm");
    // The lower-case code still reaches R1. The one-time notice is gone, so only the blank and
    // "Cierre" lines remain.
    EXPECT_EQ(poll("r1"), "\nCierre a las 8 pm");
    // A type "1" notice is shown once to each bank. R2 still sees it after R1 did, and gets
    // nothing on the next poll.
    EXPECT_EQ(poll("R2"), "A todas las receptorias: ' cuidado");   // the one-time notice, once per bank
    EXPECT_EQ(poll("R2"), "X");
    EXPECT_EQ(poll("0001"), "X");   // notices for every sub-bank are not for the head bank
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estatus ORDER BY id) FROM b_mensajes"), "1,1,1");
    fixClock("2026-03-11");
    // On 2026-03-11 "Cierre" is out of its dates. The blank notice runs to 03-12, so the answer is
    // an empty string, not "X".
    EXPECT_EQ(poll("R1"), "");
}

TEST_F(Notices, APollAnswersOnlyForTheSessionsBankAndItsSubTree) {
    fixClock("2026-03-10");
    for (const char* bank : {"R1", "R11", "R2"}) notice(bank, "2026-03-01", "2026-03-31", std::string("Para ") + bank, "1");
    signInAs("R1", "rec");
    EXPECT_EQ(poll("R2"), "X");   // another branch of the tree: nothing read, nothing marked
    EXPECT_EQ(poll("0001"), "X");
    // A one-time notice is recorded in b_mensajes_vistos when shown. The refused polls leave that
    // table empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_mensajes_vistos"), "0");
    EXPECT_EQ(poll("R11"), "Para R11");
    EXPECT_EQ(poll("R1"), "Para R1");
    signInAs("0001", "jefe");   // the head bank reaches every sub-bank
    EXPECT_EQ(poll("R2"), "Para R2");
}

TEST_F(Notices, AuditCallRecordsWhoWhenAndFromWhere) {
    fixClock("2026-03-10", "09:15:00");
    const std::string text = "Elimino el Usuario de Banca: O'Brien  Usuario: ob  Banca: 0001";
    ASSERT_EQ(consoleCall("CALL aud(" + q("") + "," + q("0001") + "," + q("jefe") + "," + q(text) + ")"), "");
    ASSERT_EQ(consoleCall("CALL aud('10.1.2.3','0001','jefe','otra')"), "");
    EXPECT_EQ(rows("SELECT fecha, hora, iporigen, banca, usuario, operacion FROM auditoria ORDER BY id"),
              (Rows{{"2026-03-10", "09:15:00", "127.0.0.1", "0001", "jefe", text},
                    {"2026-03-10", "09:15:00", "10.1.2.3", "0001", "jefe", "otra"}}));
    // The console cannot write the audit table itself.
    EXPECT_FALSE(console().execute("DELETE FROM auditoria"));
    // The refused DELETE leaves both audit rows in place.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), "2");
}

// Runs exjs on the shared test database with no signed-in session.
TEST(JsonReader, ValuesOfKeys) {
    struct Case { const char* json; const char* key; const char* value; };
    // Nested objects and arrays come back as their raw text. A null value, a missing key, broken
    // JSON and empty input all read back as NULL.
    const Case cases[] = {
        {R"({"moneda" : "USD", "monto" : 10.5})", "moneda", "USD"},
        {R"({ "estado" : "3", "municipio" : 12,  "parroquia" : 7 })", "municipio", "12"},
        {R"({"a" : {"b" : 1}})", "a", R"({"b" : 1})"},
        {R"({"a" : [1, 2]})", "a", "[1, 2]"},
        {R"({"a" : null})", "a", "NULL"},
        {R"({"a" : "x"})", "b", "NULL"},
        {R"({"a" : "it's"})", "a", "it's"},
        {R"({"we\"ird" : "ok"})", "we\"ird", "ok"},
        {R"({"a" : "x" )", "a", "NULL"},   // not JSON
        {"", "a", "NULL"},
    };
    auto& db = TestDb::instance();
    for (const auto& c : cases)
        EXPECT_EQ(db.scalar("SELECT exjs(" + db.quote(c.json) + "," + db.quote(c.key) + ") AS v"), c.value) << c.json;
    // A SQL NULL document gives a SQL NULL, not a text.
    EXPECT_EQ(db.scalar("SELECT exjs(NULL,'a') IS NULL"), "1");
    // The result compares equal to 'usd' in this comparison, so case is ignored there.
    EXPECT_EQ(db.scalar("SELECT exjs('{\"moneda\" : \"USD\"}', 'moneda') = 'usd'"), "1");
}

}  // namespace
