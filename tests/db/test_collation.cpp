// Function answers meet columns and quoted literals in one collation: the console's statements
// compare them freely.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

class Collation : public CoreDb {};

TEST_F(Collation, FunctionAnswersCompareWithColumnsAndLiterals) {
    const auto r = consoleRows(
        "SELECT codigo_ban FROM datos_banca WHERE codigo_ban = cualbanca(codigo_ban) OR "
        "cualnombre_rec(codigo_ban) = nombre_ban ORDER BY codigo_ban LIMIT 1");
    EXPECT_FALSE(r.empty());
    EXPECT_EQ(consoleScalar("SELECT cualnombre_rec('nadie') = ''"), "1");
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) >= 0 FROM datos_banca WHERE nombre_ban = cualnombre_rec(codigo_ban)"), "1");
}
