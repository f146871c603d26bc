// The formula language and control characters: NUL, a line break or a tab is no blank. The validator
// refuses a formula holding one, so the parameter writers never store it, and a stored one evaluates to
// 0 with the row's flag set.
#include "tests/support/SistemasFixture.h"

#include <string>

namespace gvb::test {
namespace {

class FormulaTexto : public SistemasDb {};

TEST_F(FormulaTexto, ControlCharactersAreNoPartOfAFormula) {
    using namespace std::string_literals;
    for (const std::string& bad : {"C2\0"s, "C2\0+C3"s, "\0C2"s, "C2\r\n+C3"s, "C2\t+ C3"s, "C2+\x1f C3"s}) {
        std::string shown = bad;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 32) c = '?';
        EXPECT_EQ(scalar("SELECT ots_formula_error(" + q(bad) + ")"), "Formula invalida: " + shown) << shown;
        // Stored anyway (rows written before the rule): 0 and the flag.
        exec("CALL ots_evaluar(" + q(bad) + ", '{\"C2\":\"7\",\"C3\":\"1\"}', @r, @f)");
        EXPECT_EQ(scalar("SELECT CONCAT(@r, '|', @f)"), "0.00|1") << shown;
        // The writer refuses it in every formula field and stores nothing.
        for (std::size_t field : {3u, 5u}) {
            auto args = params("16", "A3", "X-A3", "A");
            args[field] = bad;
            EXPECT_EQ(porSistemas("age", args), "Formula invalida: " + shown) << shown << " in " << field;
        }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_sistemas_age WHERE cod_agencia = 'A3'"), "0");
    // Blanks still separate tokens.
    EXPECT_EQ(scalar("SELECT ots_formula_error(' C2 +  C3 ')"), "");
}

}  // namespace
}  // namespace gvb::test
