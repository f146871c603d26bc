// Function answers meet columns and quoted literals in one collation: the console's statements
// compare them freely (a mix of collations would be refused by the server), and they compare equal
// where the values are.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

class Collation : public CoreDb {};

TEST_F(Collation, FunctionAnswersCompareWithColumnsAndLiterals) {
    // Every bank's name through the function equals its column; every agency's owner too.
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM datos_banca WHERE cualnombre_rec(codigo_ban) = nombre_ban"),
              consoleScalar("SELECT COUNT(*) FROM datos_banca"));
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_age ORDER BY codigo_age) FROM agencias_banca "
                            "WHERE cualbanca(codigo_age) = codigo_ban"),
              "A1,A111,A2");
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM datos_banca "
                            "WHERE codigo_ban = cualbanca('A111') OR cualnombre_rec(codigo_ban) = 'SUR'"),
              "R111,R2");
    // Against literals: equal where the names are, not where they differ, case aside.
    struct Case {
        const char* sql;
        const char* answer;
    } cases[] = {
        {"SELECT cualnombre_rec('R2') = 'SUR'", "1"},
        {"SELECT cualnombre_rec('R2') = 'NORTE'", "0"},
        {"SELECT cualnombre_rec('R2') = 'sur'", "1"},
        {"SELECT cualnombre_rec('nadie') = ''", "1"},
        {"SELECT cualbanca('A2') = 'R2'", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(consoleScalar(c.sql), c.answer) << c.sql;
}
