// The shared tables of the sales network and the lotteries: what their layout and collation promise.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {
namespace {

class RedEsquema : public NetworkDb {};

TEST_F(RedEsquema, AgencyDocumentStaysTheLastColumn) {
    // Readers of whole agency rows take age_data as the last field.
    EXPECT_EQ(scalar("SELECT column_name FROM information_schema.columns WHERE table_schema = DATABASE() "
                     "AND table_name = 'agencias_banca' ORDER BY ordinal_position DESC LIMIT 1"),
              "age_data");
}

TEST_F(RedEsquema, CodesMatchWithoutCaseOrTrailingBlanks) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('0002', 'OTRA', '')");
    EXPECT_EQ(scalar("SELECT nombre_ban FROM datos_banca WHERE codigo_ban = '0002 '"), "OTRA");
    EXPECT_EQ(scalar("SELECT id FROM loterias_banca2 WHERE codigo_lot = 'ZAMORANO'"), "zam");
    EXPECT_EQ(scalar("SELECT codigo_lot FROM loterias_banca2 WHERE id = 'ZAM'"), "zamorano");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age = 'a1'"), "1");
}

TEST_F(RedEsquema, LotteryIdsAreThreeCharacters) {
    for (const char* id : {"AB", "ABCD", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(db().admin().execute("INSERT INTO loterias_banca2 (codigo_lot, id) VALUES ('NUEVA', " + q(id) + ")"));
    }
    EXPECT_TRUE(db().admin().execute("INSERT INTO loterias_banca2 (codigo_lot, id) VALUES ('NUEVA', 'NUE')"));
    // "SIN" and longer kinds fit.
    EXPECT_TRUE(db().admin().execute("UPDATE loterias_banca2 SET signo_lot = 'SIN' WHERE id = 'NUE'"));
}

TEST_F(RedEsquema, ConsoleCannotReadAgencyUsersPasswords) {
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM usuarios_agencia"), "2");
    EXPECT_NE(consoleCall("SELECT * FROM usuarios_agencia_claves"), "");
}

}  // namespace
}  // namespace gvb::test
