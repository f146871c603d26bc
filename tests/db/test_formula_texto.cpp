// The formula language and control characters: NUL, a line break or a tab is no blank. The validator
// refuses a formula holding one, so the parameter writers never store it, and a stored one evaluates to
// 0 with the row's flag set. It refuses as well what the evaluator cannot take (fullwidth operators, a
// literal beyond DECIMAL(38,10)), and the import refuses, naming it, a line whose figures leave the
// range of an amount.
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

TEST_F(FormulaTexto, WhatTheEvaluatorCannotTakeIsNoFormula) {
    const std::string wide28 = std::string(28, '9');
    struct Case {
        std::string formula;
        bool valid;
        std::string writer = {};   // the writer's answer to a valid formula, when it is not "1"
    } cases[] = {
        {"C2 ＋ C3", false},                       // fullwidth plus
        {"（C2)", false},                          // fullwidth parenthesis
        {"C2\u3000+ C3", false},                   // ideographic space
        {"C2 − C3", false},                        // minus sign
        {std::string(30, '9') + " + C2", false},   // beyond DECIMAL(38,10)
        {std::string(29, '1'), false},
        {"C2 * 0.12345678901", false},   // eleven decimals would be rounded
        // The widest literal it holds: a formula, but one whose figure leaves an amount's range for every
        // line, which the writer refuses.
        {wide28 + ".9999999999 - C2", true,
         "La formula de ventas sale del rango de un monto para cualquier linea (probada con C2..C10 = 1)"},
        {"C2 * 0.1234567891", true},
    };
    for (const Case& c : cases) {
        const std::string& formula = c.formula;
        EXPECT_EQ(scalar("SELECT ots_formula_error(" + q(formula) + ")"), c.valid ? "" : "Formula invalida: " + formula)
            << formula;
        auto args = params("16", "A3", "X-A3", "A");
        args[3] = formula;
        EXPECT_EQ(porSistemas("age", args), !c.valid           ? "Formula invalida: " + formula
                                            : c.writer.empty() ? "1"
                                                               : c.writer)
            << formula;
        exec("DELETE FROM porcentaje_sistemas_age WHERE cod_agencia = 'A3'");
    }
    // One stored before the rule: the import gives it 0 and the flag, never an error of the server.
    exec("UPDATE porcentaje_sistemas_age SET cventas = 'C2 ＋ C3', ccomision = '（C2)' WHERE cod_agencia = 'A1'");
    exec("DELETE FROM sistemas_lote");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"10", "5"}), "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ventas, comision, error_formula) FROM sistemas_lote"), "0.00|0.00|1");
}

TEST_F(FormulaTexto, ALineWhoseFiguresLeaveTheRangeIsRefusedAndNamed) {
    const std::string top = "999999999999.99";
    const auto lote = [&](const std::string& lines) {
        return consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(lines) + ", 'red', '0001', " +
                           q(tokenOf("0001")) + ")");
    };
    const auto line = [](const std::string& cod2, const std::string& c2, const std::string& c3) {
        return "[\"" + cod2 + "\",\"" + c2 + "\",\"" + c3 + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]";
    };
    const std::string refusal = ": sus cifras salen del rango de un monto (revise sus valores y las formulas de su codigo)";
    struct Case {
        const char* what;
        std::string cventas, cutilidad, c2, c3;
    } cases[] = {
        // The default profit, VENTAS - COMISION - PREMIOS, out of the range though each figure is in it.
        {"default profit", "C2", "", top, "-" + top},
        {"a formula's figure", "C2*2", "", top, "0"},
        {"a step beyond the evaluator", "C2*C2*C2", "", top, "0"},
        {"a profit formula", "C2", "VENTAS*1000", "1000000000", "0"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM sistemas_lote");
        exec("DELETE FROM auditoria");
        exec("UPDATE porcentaje_sistemas_age SET cventas = " + q(c.cventas) + ", cutilidad = " + q(c.cutilidad) +
             " WHERE cod_agencia = 'A11'");
        // The line before it is kept, the line and those after it are not; the call names it.
        EXPECT_EQ(lote("[" + line("X-A1", "10", "1") + "," + line("X-A11", c.c2, c.c3) + "," + line("X-A2", "5", "1") + "]"),
                  "45000: X-A11" + refusal)
            << c.what;
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_2 ORDER BY cod_2) FROM sistemas_lote"), "X-A1") << c.what;
        EXPECT_EQ(auditCount("his_sistemas_pro 16 2026-12-12 X-A11 [%] | RECHAZADO: X-A11" + refusal), 1) << c.what;
        // One line at a time (the earlier consoles' call) says the same.
        EXPECT_EQ(importa("16", kSistemasDia, "X-A11", {c.c2, c.c3}), "45000: X-A11" + refusal) << c.what;
    }
    // At the edge, in the range: kept.
    exec("UPDATE porcentaje_sistemas_age SET cventas = 'C2', cutilidad = '' WHERE cod_agencia = 'A11'");
    exec("DELETE FROM sistemas_lote");
    EXPECT_EQ(lote("[" + line("X-A11", top, "0") + "]"), "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ventas, utilidad, utilidad_total) FROM sistemas_lote"),
              top + "|899999999999.99|719999999999.99");
}

// A batch as wide as a call takes, every cell long: each line is refused or kept with a text of ours.
TEST_F(FormulaTexto, AWideBatchOfLongCellsIsRefusedWithAText) {
    std::string lines = "[";
    const std::string cell(1000, '7');
    for (int i = 0; i < 1000; ++i) {
        lines += std::string(i ? "," : "") + "[\"" + cell + "\"";
        for (int c = 0; c < 9; ++c) lines += ",\"" + cell + "\"";
        lines += "]";
    }
    lines += "]";
    const std::string err = consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(lines) +
                                        ", 'red', '0001', " + q(tokenOf("0001")) + ")");
    EXPECT_EQ(err, "45000: Codigo alterno invalido");
    // A known code with long amounts: the amount rule's text.
    lines = "[[\"X-A1\",\"" + cell + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]";
    EXPECT_EQ(consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(lines) + ", 'red', '0001', " +
                          q(tokenOf("0001")) + ")"),
              "45000: X-A1: C2 es demasiado grande: \"" + std::string(20, '7') + "\"");
}

}  // namespace
}  // namespace gvb::test
