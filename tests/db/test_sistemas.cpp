// Other systems on the server: the formula language, the parameter writers, the import of a line, and
// the closing that posts the bank's share into the accounts (and its deletion).
#include "tests/support/GoldenFile.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/HistoryInvariants.h"
#include "tests/support/SistemasFixture.h"

#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <barrier>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace gvb::test {
namespace {

class Sistemas : public SistemasDb {
protected:
    // Every day row of the accounts, for before/after comparisons.
    Rows accountRows() {
        return rows("SELECT 'A', cod_agencia, fecha, cod_banca, vb, premios, util_dia, ajustes, varios, pagos, pendiente, "
                    "saldo FROM historico_pendiente UNION ALL SELECT 'R', cod_agencia, fecha, cod_padre, vb, premios, "
                    "util_dia, ajustes, 0, pagos, pendiente, saldo FROM historico_pendiente_rec ORDER BY 1, 2, 3");
    }
    Rows postings(const std::string& sis = "16") {
        return rows("SELECT 'A', cod_agencia, fecha, monto FROM cargos_varios WHERE tipo_car = " + q(sis) +
                    " UNION ALL SELECT 'R', cod_agencia, fecha, monto FROM cargos_varios_rec WHERE tipo_car = " + q(sis) +
                    " ORDER BY 1, 2, 3");
    }
    // 120 agencies AM001..AM120 under R11, with parameters of system 16 (sales C2, commission 10 %,
    // prizes C3, the bank's share 20 %).
    void addManyAgencies() {
        exec(
            "INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) SELECT CONCAT('AM', LPAD(seq, 3, '0')), "
            "'R11', CONCAT('MUCHAS ', seq) FROM seq_1_to_120");
        exec(
            "INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, "
            "cpremios, valor_gan) SELECT 16, codigo_age, CONCAT('X-', codigo_age), 'C2', 10, 'C2*POR/100', 'C3', 20 "
            "FROM agencias_banca WHERE codigo_age LIKE 'AM%'");
    }
    // A new batch of the head office's day of system 16 with the lines of AM001..AM<lines> in one call
    // (sales 100 + i + extra, prizes i): the import's outcome.
    std::string manyLines(int lines, int extra) {
        std::string json = "[";
        for (int i = 1; i <= lines; ++i) {
            char cod[16];
            std::snprintf(cod, sizeof cod, "AM%03d", i);
            json += std::string(i > 1 ? "," : "") + "[\"X-" + cod + "\",\"" + std::to_string(100 + i + extra) + "\",\"" +
                    std::to_string(i) + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]";
        }
        EXPECT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(kSistemasDia) + ", 'red', '0001', " + q(tokenOf("0001")) +
                              ")"),
                  "");
        return consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(json + "]") +
                           ", 'red', '0001', " + q(tokenOf("0001")) + ")");
    }
    // True when the accounts the closings left are those every code's recomputation gives.
    bool accountsAsRecomputed() {
        const Rows together = accountRows();
        exec(
            "BEGIN NOT ATOMIC FOR c IN (SELECT codigo_age AS cod FROM agencias_banca UNION SELECT codigo_ban FROM "
            "datos_banca WHERE codigo_ban <> '0001') DO CALL acc_recalc(c.cod, " +
            q(kSistemasDia) + "); END FOR; END");
        return together == accountRows();
    }
    // A code's rows of system 16, their postings and its day rows: what a line set aside leaves as it was.
    Rows codeState(const std::string& kind, const std::string& code) {
        const bool a = kind == "A";
        Rows r = rows(std::string("SELECT fecha, cod_2, ventas, premios, utilidad, utilidad_total, queda, origen FROM ") +
                      (a ? "historico_sistemas_age" : "historico_sistemas_rec") +
                      " WHERE id_sistema = 16 AND cod_agencia = " + q(code) + " ORDER BY fecha");
        for (auto& p : rows(std::string("SELECT fecha, monto FROM ") + (a ? "cargos_varios" : "cargos_varios_rec") +
                            " WHERE tipo_car = 16 AND cod_agencia = " + q(code) + " ORDER BY fecha"))
            r.push_back(p);
        for (auto& d : rows(std::string("SELECT fecha, ajustes, saldo FROM ") +
                            (a ? "historico_pendiente" : "historico_pendiente_rec") + " WHERE cod_agencia = " + q(code) +
                            " ORDER BY fecha"))
            r.push_back(d);
        return r;
    }
    Rows recRows(const std::string& day = kSistemasDia) {
        return rows("SELECT cod_agencia, cod_padre, niv_ban, origen, cod_2, ventas, comision, premios, utilidad, "
                    "utilidad_total, queda FROM historico_sistemas_rec WHERE id_sistema = 16 AND fecha = " + q(day) +
                    " ORDER BY cod_agencia");
    }
};

TEST_F(Sistemas, TheValidatorAcceptsTheGrammarOnly) {
    for (const char* ok : {"C2*POR/100", "(C3+C4)-C5", "-C2", "ventas - comision", "Ventas-COMISION-premios",
                           "1.5*C2", "c10 / (que + gan) * -(-queda)"})
        EXPECT_EQ(scalar(std::string("SELECT ots_formula_error(") + q(ok) + ")"), "") << ok;
    for (const char* bad : {"C2;drop table x", "C11", "SLEEP(5)", "C2**2", "((C2)", "C2)", "C2 C3", "1e3", "0x10",
                            "C2'", "", "C1", "+C2", "C2-", "1.", ".5", "()", "C2 /* x */"})
        EXPECT_EQ(scalar(std::string("SELECT ots_formula_error(") + q(bad) + ")"), std::string("Formula invalida: ") + bad)
            << bad;
}

// One agency's parameters and one line through his_sistemas_pro: the figures of the row.
TEST_F(Sistemas, EvaluationGivesTheFiguresToTheCent) {
    struct Case {
        const char* cventas;
        const char* ccomision;
        const char* cpremios;
        const char* cqueda;
        const char* cutilidad;
        const char* por;
        const char* que;
        const char* gan;
        const char* dia;
        std::vector<std::string> c;   // C2..
        const char* expected;          // ventas|comision|premios|queda|utilidad|utilidad_total|error_formula
    };
    const Case cases[] = {
        // the default profit, the bank's gain rounded once
        {"C2", "C2*POR/100", "C3", "", "", "12.5", "0", "33.33", "0", {"1234.56", "300"},
         "1234.56|154.32|300.00|0.00|780.24|520.19|0"},
        // a retention only with a release day; formulas see the figures computed before them
        {"C2+C4", "VENTAS*POR/100", "C3", "VENTAS*QUE/100", "VENTAS-COMISION-PREMIOS-QUEDA", "10", "2.5", "0", "1",
         {"900", "100", "100"}, "1000.00|100.00|100.00|25.00|775.00|775.00|0"},
        {"C2+C4", "VENTAS*POR/100", "C3", "VENTAS*QUE/100", "VENTAS-COMISION-PREMIOS-QUEDA", "10", "2.5", "0", "0",
         {"900", "100", "100"}, "1000.00|100.00|100.00|0.00|800.00|800.00|0"},
        // a division by 0 gives 0 and the flag; a missing C is 0
        {"C2", "C2/C5", "C9", "", "", "0", "0", "0", "0", {"500", "7"}, "500.00|0.00|0.00|0.00|500.00|500.00|1"},
        // an empty value is 0
        {"C2", "0", "C3", "", "", "0", "0", "50", "0", {"100", ""}, "100.00|0.00|0.00|0.00|100.00|50.00|0"},
        // decimal commas and signs as the number rule reads them; a loss keeps its sign
        {"C2", "C3", "C4*2", "", "", "0", "0", "10", "0", {"1000,5", "-0.5", "600.25"},
         "1000.50|-0.50|1200.50|0.00|-199.50|-179.55|0"},
        // precedence and unary minus
        {"C2-C3*C4/4", "-(-C3)", "-C3+C4", "", "(C2-C3)*(C4-C3)/C10+1", "0", "0", "0", "0", {"10", "2", "6"},
         "7.00|2.00|4.00|0.00|1.00|1.00|1"},
    };
    for (const Case& k : cases) {
        exec("DELETE FROM porcentaje_sistemas_age WHERE cod_agencia = 'A1' AND ide_sistema = 16");
        exec("INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, "
             "cpremios, dia_queda, valor_que, valor_gan, cqueda, cutilidad) VALUES (16, 'A1', 'X-A1', " + q(k.cventas) +
             "," + q(k.por) + "," + q(k.ccomision) + "," + q(k.cpremios) + "," + q(k.dia) + "," + q(k.que) + "," +
             q(k.gan) + "," + q(k.cqueda) + "," + q(k.cutilidad) + ")");
        ASSERT_EQ(importa("16", "2026-12-13", "X-A1", k.c), "") << k.expected;
        EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ventas, comision, premios, queda, utilidad, utilidad_total, "
                         "error_formula) FROM sistemas_lote WHERE cod_agencia = 'A1' AND fecha = '2026-12-13'"),
                  k.expected)
            << k.cventas << " / " << k.ccomision << " / " << k.cutilidad;
    }
}

// The import runs every formula over all its lines at once; each result must be the one the evaluator
// gives a single line: rounding at every step, left to right, a division by 0 that goes on, a step out
// of range or a result too large for the row (the line refused and named), and formulas nested
// deeper than the batch's registers.
TEST_F(Sistemas, TheBatchGivesEveryFormulaTheEvaluatorsResult) {
    const std::vector<std::string> c = {"1234.56", "-0.07", "3", "0", "7", "999999999999.99", "1,5", "", "0.01"};
    std::string values =
        "JSON_OBJECT('POR', '12.50', 'QUE', '2.50', 'GAN', '33.33', 'VENTAS', '0', 'COMISION', '0', "
        "'PREMIOS', '0', 'QUEDA', '0'";
    for (std::size_t i = 0; i < c.size(); ++i)
        values += ", 'C" + std::to_string(i + 2) + "', " + q(i == 6 ? "1.5" : c[i].empty() ? "0" : c[i]);
    values += ")";
    const char* const formulas[] = {"C2",
                                    "C2*C3/C4",
                                    "C2/3*3",
                                    "1/3+1/3+1/3",
                                    "C2/C5+5",
                                    "C2-C3-C4",
                                    "2*-C2",
                                    "-(-(-C2))",
                                    "C2+C3*C4-C5/C6",
                                    "POR*QUE/GAN",
                                    "0.0000000001*C2",
                                    "C10/C4/C4/C4/C4",
                                    "C7*C7*C7",
                                    "C7*C7/C10/C10/C10",
                                    "C7*2",
                                    "c2 + ventas",
                                    "",
                                    "C11",
                                    "C2*(C3+(C4*(C6+(C8*(C9+(C10+(1+(2+(3+(4+5))))))))))",
                                    "-(C2-(C3-(C4-(C6-(C8-(C9-(C10-(C2-(C3-C4)))))))))*C7/C7",
                                    "(((((((((C2)))))))))",
                                    "C2-(C3*(C4-(C6/(C8-(C9*(C10-C2))))))"};
    for (const char* formula : formulas) {
        exec("DELETE FROM sistemas_lote");
        exec("UPDATE porcentaje_sistemas_age SET cventas = " + q(formula) +
             ", valor_por = 12.5, valor_que = 2.5, valor_gan = 33.33 WHERE ide_sistema = 16 AND cod_agencia = 'A1'");
        exec("CALL ots_evaluar(" + q(formula) + ", " + values + ", @r, @f)");
        if (scalar("SELECT @f") == "2") {
            // Out of range: the line is refused and named, never kept as 0.
            EXPECT_EQ(importa("16", kSistemasDia, "X-A1", c),
                      "45000: X-A1: sus cifras salen del rango de un monto (revise sus valores y las formulas de su codigo)")
                << formula;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0") << formula;
            continue;
        }
        ASSERT_EQ(importa("16", kSistemasDia, "X-A1", c), "") << formula;
        EXPECT_EQ(scalar("SELECT CONCAT(ventas, '|', error_formula) FROM sistemas_lote WHERE cod_agencia = 'A1'"),
                  scalar("SELECT CONCAT(@r, '|', @f)"))
            << formula;
    }
}

// A batch reads plain amounts at once and every other text by the one amount rule: each cell reads as
// the rule reads it, and a cell the rule refuses refuses its line with the rule's message.
TEST_F(Sistemas, ABatchReadsEveryAmountByTheOneRule) {
    const auto lote = [&](const std::string& c2) {
        exec("DELETE FROM sistemas_lote");
        return consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " +
                           q(R"([["X-A1",")" + c2 + R"(","","","","","","","",""]])") + ", 'red', '0001', " +
                           q(tokenOf("0001")) + ")");
    };
    for (const auto& [text, read] : std::vector<std::pair<std::string, std::string>>{{"1,500.25", "1500.25"},
                                                                                     {"12,5", "12.50"},
                                                                                     {"+5", "5.00"},
                                                                                     {" 7 ", "7.00"},
                                                                                     {"000000000000001", "1.00"},
                                                                                     {"-0", "0.00"},
                                                                                     {"-12.5", "-12.50"},
                                                                                     {"1.50", "1.50"},
                                                                                     {"12.", "12.00"},
                                                                                     {".5", "0.50"},
                                                                                     {"0.100", "0.10"},
                                                                                     {"999999999999.99", "999999999999.99"},
                                                                                     {"", "0.00"}}) {
        ASSERT_EQ(lote(text), "") << text;
        EXPECT_EQ(scalar("SELECT ventas FROM sistemas_lote WHERE cod_agencia = 'A1'"), read) << text;
    }
    for (const char* bad : {"1.234.50", "1.2.3", "1e5", "0.125", "1000000000000", "12/12/2026", "uno"}) {
        EXPECT_EQ(lote(bad), "45000: " + scalar(std::string("SELECT CONCAT('X-A1: ', b_importe_mensaje('C2', ") + q(bad) +
                                                ", 12, 2, 1))"))
            << bad;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0") << bad;
    }
}

// The demo's loader writes its lines as the administrator, one at a time: a known code gets the figures
// the console's batch gives it, an unknown one waits in sistemas_sin_codigo, counted nowhere.
TEST_F(Sistemas, TheLoadersLinesGetTheBatchsFigures) {
    const Rows batch = rows(
        "SELECT ventas, comision, premios, queda, utilidad, utilidad_total, error_formula "
        "FROM sistemas_lote WHERE cod_2 = 'X-A1'");
    exec("DELETE FROM sistemas_lote");
    exec("CALL ots_importar(16, " + q(kSistemasDia) +
         ", 'X-A1', '1000', '300', '', '', '', '', '', '', '', 'demo', '0001')");
    exec("CALL ots_importar(16, " + q(kSistemasDia) + ", 'X-NADIE', '5', '', '', '', '', '', '', '', '', 'demo', '0001')");
    EXPECT_EQ(rows("SELECT ventas, comision, premios, queda, utilidad, utilidad_total, error_formula FROM sistemas_lote "
                   "WHERE cod_2 = 'X-A1' AND sesion = 0"),
              batch);
    EXPECT_EQ(rows("SELECT cod_2, motivo FROM sistemas_sin_codigo"), (Rows{{"X-NADIE", "Codigo alterno desconocido"}}));
}

TEST_F(Sistemas, ImportMapsTheAlternateCodeWithinTheCallersTreeAndWaitsForTheClosing) {
    // The fixture's lines wait in the console's batch: nothing is in the history yet.
    EXPECT_EQ(rows("SELECT clase, cod_agencia, cod_banca, ventas, utilidad_total FROM sistemas_lote WHERE "
                   "cod_agencia IN ('A1', 'A2', 'R111') ORDER BY 2"),
              (Rows{{"A", "A1", "R1", "1000.00", "480.00"},
                    {"A", "A2", "R2", "400.00", "-140.00"},
                    {"R", "R111", "R11", "800.00", "260.00"}}));
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM "
                     "historico_sistemas_rec)"),
              "0");

    // The same line again, and then corrected: one line, the last figures.
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1100", "300"}), "");
    EXPECT_EQ(rows("SELECT COUNT(*), SUM(ventas) FROM sistemas_lote WHERE cod_agencia = 'A1'"), (Rows{{"1", "1100.00"}}));

    // Refused, nothing written: a failed identity, an id that is no system, a future day, a code no one
    // carries, a code of another tree, an amount that does not read, a date or a text in an amount.
    signInAs("R11", "redr");
    struct Case {
        std::string call;
        std::string answer;
    } cases[] = {
        {"CALL his_sistemas_pro_lote('16', '2026-12-12', '[[\"X-A1\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]', "
         "'redr', 'R11', 'TOK-R1')",
         "45000: Equipo no autorizado para esta banca"},
        {"CALL his_sistemas_pro_lote('10', '2026-12-12', '[[\"X-A111\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]', "
         "'redr', 'R11', " +
             q(tokenOf("R11")) + ")",
         "45000: El sistema no existe"},
    };
    for (const Case& k : cases) EXPECT_EQ(consoleCall(k.call), k.answer) << k.call;
    struct Line {
        std::string cod2;
        std::vector<std::string> values;
        std::string answer;
    } lines[] = {
        {"X-A111", {"1"}, ""},
        {"X-ZZ", {"70", "1"}, "45000: Codigo alterno desconocido: X-ZZ"},
        {"X-A2", {"400", "1"}, "45000: Codigo alterno fuera de su red: X-A2"},
        {"X-A1", {"400", "1"}, "45000: Codigo alterno fuera de su red: X-A1"},
        {"", {"400", "1"}, "45000: Codigo alterno invalido"},
        {"X-A111", {"1.234.50", "1"},
         "45000: X-A111: C2: \"1.234.50\" no es un número válido (decimales con punto, miles con coma)"},
        {"X-A111", {"10", "12/12/2026"},
         "45000: X-A111: C3: \"12/12/2026\" no es un número válido (decimales con punto, miles con coma)"},
        {"X-A111", {"10", "", "", "", "", "", "", "", "0.125"}, "45000: X-A111: C10 admite 2 decimales: \"0.125\""},
    };
    for (const Line& k : lines) EXPECT_EQ(importa("16", "2026-12-13", k.cod2, k.values, "redr", "R11"), k.answer) << k.cod2;
    EXPECT_EQ(importa("16", "2026-12-15", "X-A111", {"1"}, "redr", "R11"),
              "45000: No puede importar resultados de dias futuros");
    EXPECT_EQ(rows("SELECT banca, cod_2, ventas FROM sistemas_lote WHERE fecha = '2026-12-13'"),
              (Rows{{"R11", "X-A111", "1.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_sin_codigo"), "0");
    EXPECT_EQ(postings(), Rows{});
}

// Many lines in one call: each checked, kept and audited as his_sistemas_pro keeps it; a refused line
// refuses the call once the lines before it are kept, and says where it stood; a batch of another
// shape is refused whole.
TEST_F(Sistemas, ABatchOfLinesIsKeptAndAuditedAsLineByLine) {
    const auto lote = [&](const std::string& lines) {
        return consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(lines) + ", 'red', '0001', " +
                           q(tokenOf("0001")) + ")");
    };
    const auto batch = [&] {
        return rows(
            "SELECT clase, cod_agencia, cod_banca, cod_2, ventas, comision, premios, utilidad, utilidad_total, "
            "queda, error_formula FROM sistemas_lote ORDER BY cod_2");
    };
    const std::string from = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    const auto trail = [&] {
        return rows("SELECT operacion FROM auditoria WHERE id > " + from +
                    " AND operacion LIKE 'his_sistemas_pro %' "
                    "ORDER BY id");
    };
    const std::string three = R"([["X-A1","1000","300","","","","","","",""],)"
                              R"([" X-A11 ","500.5","100","","","","","","",""],)"
                              R"(["X-R111","800","200","","","","","","",""]])";
    exec("DELETE FROM sistemas_lote");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, " X-A11 ", {"500.5", "100"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-R111", {"800", "200"}), "");
    const Rows oneByOne = batch(), audited = trail();
    ASSERT_EQ(oneByOne.size(), 3u);
    exec("DELETE FROM sistemas_lote");
    exec("DELETE FROM auditoria WHERE id > " + from);
    EXPECT_EQ(lote(three), "");
    EXPECT_EQ(batch(), oneByOne);
    EXPECT_EQ(trail(), audited);

    exec("DELETE FROM sistemas_lote");
    exec("DELETE FROM auditoria WHERE id > " + from);
    EXPECT_EQ(lote(R"([["X-A1","1000","300","","","","","","",""],["X-ZZ","70","1","","","","","","",""],)"
                   R"(["X-A11","5","1","","","","","","",""]])"),
              "45000: Codigo alterno desconocido: X-ZZ");
    EXPECT_EQ(consoleScalar("SELECT @his_sistemas_linea"), "1");
    EXPECT_EQ(rows("SELECT cod_2 FROM sistemas_lote"), (Rows{{"X-A1"}}));
    const Rows refused = trail();
    ASSERT_EQ(refused.size(), 2u) << "the first line, and the refusal of the second; the third was never read";
    EXPECT_NE(refused[1][0].find("X-ZZ"), std::string::npos);

    exec("DELETE FROM sistemas_lote");
    std::string tooMany = "[";
    for (int i = 0; i < 1001; ++i) tooMany += std::string(i ? "," : "") + R"(["X-A1","1","","","","","","","",""])";
    for (const std::string& bad :
         {std::string("no es json"), std::string("{}"), std::string(R"([["X-A1","1"]])"),
          std::string(R"([["X-A1",1,"","","","","","","",""]])"), std::string(R"([["X-A1",["1"],"","","","","","","",""]])"),
          std::string(R"(["X-A1"])"), std::string(R"([["X-A1",null,"","","","","","","",""]])"),
          std::string(R"([["X-A1","1","","","","","","","","",""]])"), std::string(R"([{"a":"1"}])"),
          std::string(R"([["X-A1","1","","","","","","","",true]])"), tooMany + "]"})
        EXPECT_EQ(lote(bad), "45000: Lote de lineas invalido") << bad.substr(0, 60);
    // Quotes, commas and brackets inside a text do not change the line's shape.
    EXPECT_EQ(lote(R"([ [ "X-A1" , "1", "a\",[b]" ,"","","","","","",""] ])"),
              "45000: X-A1: C3: \"a\",[b]\" no es un número válido (decimales con punto, miles con coma)");
    EXPECT_EQ(lote("[]"), "");
    EXPECT_EQ(batch(), Rows{});
}

// A sub-bank console cannot reach rows of another tree through the import: the probe of a line with
// another tree's code refuses before anything is deleted, whatever was closed there.
TEST_F(Sistemas, AnImportOfAnotherTreesCodeTouchesNothing) {
    // R2 closes its agency's line: a day R11 does not lie below, so open to it.
    addUser("R2", "redsur", "clave-redsur", allRights(false));
    signInAs("R2", "redsur");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A2", {"400", "500"}, "redsur", "R2"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redsur", "R2"), "1");
    const Rows rec = recRows(), posted = postings(), accounts = accountRows();
    const std::string age = scalar("SELECT GROUP_CONCAT(cod_agencia, ventas ORDER BY cod_agencia) FROM "
                                   "historico_sistemas_age");
    signInAs("R11", "redr");
    EXPECT_EQ(importa("16", kSistemasDia, "X-A2", {"1", "1"}, "redr", "R11"),
              "45000: Codigo alterno fuera de su red: X-A2");
    EXPECT_EQ(importa("16", kSistemasDia, "X-A1", {"1", "1"}, "redr", "R11"),
              "45000: Codigo alterno fuera de su red: X-A1");
    EXPECT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "0");
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "redr", "R11"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia, ventas ORDER BY cod_agencia) FROM historico_sistemas_age"), age);
    EXPECT_EQ(recRows(), rec);
    EXPECT_EQ(postings(), posted);
    EXPECT_EQ(accountRows(), accounts);
}

// The server keeps all-or-nothing whoever calls: a caller that goes on after a refused line closes
// nothing until its code is sent again and kept or the user's yes leaves it out; the lines left out
// are audited one row a line; the lines whose formulas divided by zero are named on asking.
TEST_F(Sistemas, AClosingRefusesARefusedLineTheUserDidNotAgreeToLeaveOut) {
    const std::string auditFrom = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    const std::string fuera = "CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", ";
    const std::string who = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    // The fixture's lines are pending; an unknown code is refused and the caller goes on to close.
    EXPECT_EQ(importa("16", kSistemasDia, "X-ZZ", {"70", "1"}), "45000: Codigo alterno desconocido: X-ZZ");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE 'his_sistemas_fin A 16%' AND operacion LIKE "
                     "'%Hay lineas rechazadas que no se acepto dejar fuera: X-ZZ%' AND id > " +
                     auditFrom),
              "1");
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM sistemas_lote) + "
                     "(SELECT COUNT(*) FROM sistemas_lote_fuera) + (SELECT COUNT(*) FROM cierres_sistemas)"),
              "0");

    // A code refused and then sent again corrected closes.
    EXPECT_EQ(importa("16", kSistemasDia, "X-A1", {"mil", "300"}).substr(0, 11), "45000: X-A1");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1");

    // The user's yes to leave the refused line out closes the day, and each line left out is audited.
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-ZZ", {"70", "1"}), "45000: Codigo alterno desconocido: X-ZZ");
    ASSERT_EQ(consoleCall(fuera + q(R"([["12","X-ZZ","Codigo alterno desconocido: X-ZZ"],["9","X-Y","C2: \"x\" no es"]])") +
                          who),
              "");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(rows("SELECT operacion FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera %' AND id > " +
                   auditFrom + " ORDER BY id, n"),
              (Rows{{"his_sistemas_fuera 16 2026-12-12 Fila 9 (X-Y): C2: \"x\" no es"},
                    {"his_sistemas_fuera 16 2026-12-12 Fila 12 (X-ZZ): Codigo alterno desconocido: X-ZZ"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera"), "0");

    // The lines left out come in the shape of the import's lines, or not at all.
    for (const char* bad : {"[[\"x\",\"X-ZZ\",\"m\"]]", "[[\"1\",\"X-ZZ\"]]", "{}", "no", "[[1,\"X-ZZ\",\"m\"]]"})
        EXPECT_EQ(consoleCall(fuera + q(bad) + who), "45000: Lote de lineas invalido") << bad;
    EXPECT_EQ(consoleCall("CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", '[]', 'red', '0001', 'x')")
                  .substr(0, 6),
              "45000:");

    // A formula that divides by zero posts 0 and is named.
    exec(
        "UPDATE porcentaje_sistemas_age SET ccomision = 'C2/C3' WHERE ide_sistema = 16 AND cod_agencia IN ('A1', "
        "'A11')");
    const std::string asked = "SELECT his_sistemas_div_cero('16', " + q(kSistemasDia) + ", '0001')";
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "0"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A11", {"500", "100"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A2", {"400", "0"}), "");
    EXPECT_EQ(consoleScalar(asked), "[\"X-A1\"]");
    EXPECT_EQ(scalar(asked), "[]") << "another session's batch is not this one's";
}

// What a closing does not make leaves nothing: a refused closing, and an import started again.
TEST_F(Sistemas, APendingImportIsDroppedWhenItsClosingIsRefusedOrItStartsAgain) {
    // Refused (the day lies before the user's window for charges): the batch goes with it.
    exec("UPDATE usuarios_banca SET dia_cargo = 1 WHERE usuario_ban = 'red'");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0");
    exec("UPDATE usuarios_banca SET dia_cargo = 999 WHERE usuario_ban = 'red'");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "0") << "nothing left to close";

    // An import that stopped part-way is dropped by the next start; the closing takes only what the
    // new import sent.
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A2", {"400", "500"}), "");
    EXPECT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(kSistemasDia) + ", 'red', '0001', " + q(tokenOf("0001")) +
                          ")"),
              "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia) FROM historico_sistemas_age"), "A1");
    EXPECT_EQ(postings(), (Rows{{"A", "A1", kSistemasDia, "480.00"}, {"R", "R1", kSistemasDia, "360.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A corrected file imported and closed again replaces the day of its tree: a line it no longer has
// goes, with its posting.
TEST_F(Sistemas, ACorrectedReimportReplacesTheDay) {
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    ASSERT_EQ(scalar("SELECT monto FROM cargos_varios WHERE cod_agencia = 'A11' AND tipo_car = 16"), "280.00");
    for (const auto& [cod2, c2, c3] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"X-A1", "1000", "300"}, {"X-A111", "200", "50"}, {"X-A1111", "100", "0"}, {"X-R111", "800", "200"},
             {"X-A2", "400", "500"}})
        ASSERT_EQ(importa("16", kSistemasDia, cod2, {c2, c3}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE cod_agencia = 'A11'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A11' AND tipo_car = 16"), "0");
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A11' AND fecha = " + q(kSistemasDia)),
              "0.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age h LEFT JOIN cargos_varios c ON c.id = h.id_cargo "
                     "WHERE c.monto IS NULL OR c.monto <> h.utilidad_total"),
              "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Two trees import and close one system on one day: neither blocks, replaces nor deletes the other's.
TEST_F(Sistemas, TwoTreesWorkOneSystemOnOneDaySideBySide) {
    exec("DELETE FROM sistemas_lote");
    addUser("R2", "redsur", "clave-redsur", allRights(false));
    auto day = [&] {
        return rows("SELECT cod_agencia, ventas, id_cargo IS NOT NULL FROM historico_sistemas_age WHERE "
                    "id_sistema = 16 ORDER BY 1");
    };
    signInAs("R11", "redr");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}, "redr", "R11"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "1");
    signInAs("R2", "redsur");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A2", {"400", "500"}, "redsur", "R2"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redsur", "R2"), "1");
    EXPECT_EQ(day(), (Rows{{"A111", "200.00", "1"}, {"A2", "400.00", "1"}}));
    const std::string r2 = scalar("SELECT monto FROM cargos_varios WHERE cod_agencia = 'A2' AND tipo_car = 16");
    EXPECT_EQ(r2, "-140.00");

    // R11 corrects its line and closes again; then deletes its closing: R2's line and posting stay.
    signInAs("R11", "redr");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"300", "50"}, "redr", "R11"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "1");
    EXPECT_EQ(day(), (Rows{{"A111", "300.00", "1"}, {"A2", "400.00", "1"}}));
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas WHERE ide_sistema = 16 ORDER BY 1"), (Rows{{"R11"}, {"R2"}}));
    // Every sub-bank's rolled-up row sums every line below it, whoever closed it: R1's holds R11's line.
    EXPECT_EQ(rows("SELECT cod_agencia, ventas FROM historico_sistemas_rec WHERE id_sistema = 16 AND cod_agencia IN "
                   "('R1', 'R11', 'R2') ORDER BY 1"),
              (Rows{{"R1", "300.00"}, {"R11", "300.00"}, {"R2", "400.00"}}));
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "redr", "R11"), "3");
    EXPECT_EQ(day(), (Rows{{"A2", "400.00", "1"}}));
    EXPECT_EQ(scalar("SELECT monto FROM cargos_varios WHERE cod_agencia = 'A2' AND tipo_car = 16"), r2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A111' AND tipo_car = 16"), "0");
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas WHERE ide_sistema = 16"), (Rows{{"R2"}}));
    EXPECT_EQ(rows("SELECT cod_agencia FROM historico_sistemas_rec WHERE id_sistema = 16 ORDER BY 1"), (Rows{{"R2"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});

    // A system of R1's is not R2's to import, close or give parameters.
    signInAs("R2", "redsur");
    EXPECT_EQ(importa("20", kSistemasDia, "Y-A11", {"1"}, "redsur", "R2"), "45000: El sistema no existe");
    EXPECT_EQ(fin(kSistemasDia, "20", "A", "redsur", "R2"), "0");
    auto r2params = params("20", "A2", "Y-A2", "A");
    r2params[13] = "redsur";
    r2params[14] = "R2";
    r2params[15] = tokenOf("R2");
    EXPECT_EQ(porSistemas("age", r2params), "El sistema no existe");
}

TEST_F(Sistemas, ClosingRollsUpAndPostsTheBanksShare) {
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    GoldenFile golden("db", "sistemas_cierre");
    for (const auto& r : recRows()) {
        QStringList cells;
        for (const auto& c : r) cells << QString::fromStdString(c);
        golden.line("rec | " + cells.join(" | "));
    }
    for (const auto& r : postings()) {
        QStringList cells;
        for (const auto& c : r) cells << QString::fromStdString(c);
        golden.line("cargo | " + cells.join(" | "));
    }
    EXPECT_TRUE(golden.matches());
    // Every row names its own posting.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age h LEFT JOIN cargos_varios c ON c.id = h.id_cargo "
                     "WHERE c.monto IS NULL OR c.monto <> h.utilidad_total OR c.cod_agencia <> h.cod_agencia"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec h LEFT JOIN cargos_varios_rec c ON c.id = h.id_cargo "
                     "WHERE c.monto IS NULL OR c.monto <> h.utilidad_total OR c.cod_agencia <> h.cod_agencia"),
              "0");
    EXPECT_EQ(rows("SELECT banca, quien, resumen FROM cierres_sistemas"), (Rows{{"0001", "red", "resumen"}}));

    // The postings are the agencies' varios and part of the sub-banks' ajustes; the accounts hold.
    EXPECT_EQ(rows("SELECT varios, ajustes FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " +
                   q(kSistemasDia)),
              (Rows{{"480.00", "0.00"}}));
    EXPECT_EQ(scalar("SELECT ajustes FROM historico_pendiente_rec WHERE cod_agencia = 'R1' AND fecha = " +
                     q(kSistemasDia)),
              "882.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
    const std::string id = scalar("SELECT id FROM cargos_varios WHERE cod_agencia = 'A1' AND tipo_car = 16");
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(id) + ")"),
              "45000: Es un cargo de otro sistema: se elimina con el cierre de ese sistema");

    // The same file imported again and closed again: the same rows and postings.
    const Rows rec = recRows(), posted = postings(), accounts = accountRows();
    for (const auto& [cod2, c2, c3] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"X-A1", "1000", "300"}, {"X-A11", "500", "100"}, {"X-A111", "200", "50"}, {"X-A1111", "100", "0"},
             {"X-R111", "800", "200"}, {"X-A2", "400", "500"}})
        ASSERT_EQ(importa("16", kSistemasDia, cod2, {c2, c3}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(recRows(), rec);
    EXPECT_EQ(postings(), posted);
    EXPECT_EQ(accountRows(), accounts);
}

// A day of many codes: the closing moves their accounts by what their postings changed, in one pass;
// every code's rows are what recomputing it alone gives, after a first closing, a corrected re-import
// (amounts changed, a line gone) and the closing's deletion.
TEST_F(Sistemas, AClosingOfManyCodesLeavesTheAccountsOfOneByOne) {
    addManyAgencies();
    // Most new agencies get their day rows, as the network's creation leaves them: the closing only moves
    // those; the last ten have none, and are recomputed whole.
    exec(
        "BEGIN NOT ATOMIC FOR c IN (SELECT codigo_age FROM agencias_banca WHERE codigo_age BETWEEN 'AM001' AND "
        "'AM110') DO CALL acc_recalc(c.codigo_age, " +
        q(kSistemasDia) + "); END FOR; END");
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia LIKE 'AM%' AND fecha = " + q(kSistemasDia)),
              "110");
    ASSERT_EQ(manyLines(120, 0), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    // ventas 100 + i, commission 10 %, prizes i, the bank's share 20 %: (0.9 (100 + i) - i) x 0.8 each.
    EXPECT_EQ(rows("SELECT COUNT(*), SUM(monto) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia LIKE 'AM%'"),
              (Rows{{"120", "8059.20"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
    EXPECT_TRUE(accountsAsRecomputed());

    ASSERT_EQ(manyLines(110, 7), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia LIKE 'AM%'"), "110");
    EXPECT_EQ(account::breaches(db()), Rows{});
    EXPECT_TRUE(accountsAsRecomputed());

    ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
    EXPECT_TRUE(accountsAsRecomputed());
}

// Each agency row records what its posting released, whether the closing posted its lines before
// writing their rows (more than 100 agency lines) or after (a few): on the code's release day the row's
// utilidad_total + queda less its posting, off it nothing.
TEST_F(Sistemas, EachRowRecordsWhatItsPostingReleasedWithFewOrManyLines) {
    addManyAgencies();
    exec(
        "UPDATE porcentaje_sistemas_age SET valor_que = 10, cqueda = 'VENTAS*QUE/100' "
        "WHERE ide_sistema = 16 AND cod_agencia LIKE 'AM%'");
    for (const bool releases : {true, false})
        for (const int lines : {120, 5}) {
            const std::string label = std::to_string(lines) + (releases ? " lines, release day" : " lines");
            // The day's weekday releases, or the next one.
            exec("UPDATE porcentaje_sistemas_age SET dia_queda = DAYOFWEEK(" + q(kSistemasDia) + ")" +
                 (releases ? "" : " % 7 + 1") + " WHERE ide_sistema = 16 AND cod_agencia LIKE 'AM%'");
            ASSERT_EQ(manyLines(lines, 0), "") << label;
            ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1") << label;
            const std::string n = std::to_string(lines);
            EXPECT_EQ(rows("SELECT COUNT(*), SUM(h.queda > 0), SUM(h.liberado IS NULL), "
                           "SUM(h.liberado <=> h.utilidad_total + h.queda - c.monto) FROM historico_sistemas_age h "
                           "JOIN cargos_varios c ON c.id = h.id_cargo WHERE h.id_sistema = 16 AND h.fecha = " +
                           q(kSistemasDia) + " AND h.cod_agencia LIKE 'AM%'"),
                      (Rows{{n, n, releases ? "0" : n, releases ? n : "0"}}))
                << label;
            ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3") << label;
        }
}

// A closing of more than 100 agency lines posts them before it writes their rows. What it leaves of the
// lines it shares with a closing of a few is the same: the row a sub-bank closed taken over with its
// posting, the queda released on its day, a re-import that drops a line, every row naming its own
// posting, and the accounts as every code's recomputation gives them.
TEST_F(Sistemas, AClosingOfManyLinesLeavesWhatAClosingOfFewLeaves) {
    addManyAgencies();
    exec(
        "BEGIN NOT ATOMIC FOR c IN (SELECT codigo_age FROM agencias_banca WHERE codigo_age LIKE 'AM%') DO "
        "CALL acc_recalc(c.codigo_age, " +
        q(kSistemasDia) + "); END FOR; END");
    exec("UPDATE usuarios_banca SET dia_cargo = 999 WHERE usuario_ban IN ('red', 'redr')");
    // A1 keeps its prizes back and releases them on Saturdays, the day's weekday.
    signInAs("0001", "red");
    ASSERT_EQ(porSistemas("age", params("16", "A1", "X-A1", "M", "10", "20", "C2", "C2*POR/100", "C3", "7", "0", "C3")),
              "1");
    const std::string friday = "2026-12-11";
    const auto left = [&] {
        Rows r = rows(
            "SELECT h.fecha, h.cod_agencia, h.banca, h.ventas, h.queda, c.cod_agencia, c.monto, c.banca "
            "FROM historico_sistemas_age h LEFT JOIN cargos_varios c ON c.id = h.id_cargo "
            "WHERE h.id_sistema = 16 AND h.cod_agencia NOT LIKE 'AM%' UNION ALL "
            "SELECT fecha, cod_agencia, banca, monto, '', '', '', '' FROM cargos_varios "
            "WHERE tipo_car = 16 AND cod_agencia NOT LIKE 'AM%' UNION ALL "
            "SELECT fecha, cod_agencia, varios, pendiente, saldo, '', '', '' FROM historico_pendiente "
            "WHERE fecha >= " +
            q(friday) + " AND cod_agencia NOT LIKE 'AM%' ORDER BY 1, 2, 3, 4");
        // Every row names its own posting.
        r.push_back(
            {scalar("SELECT COUNT(*) FROM historico_sistemas_age h LEFT JOIN cargos_varios c ON c.id = h.id_cargo "
                    "WHERE h.id_sistema = 16 AND (c.id IS NULL OR c.cod_agencia <> h.cod_agencia)")});
        return r;
    };
    const auto trial = [&](bool many) {
        std::vector<Rows> out;
        signInAs("0001", "red");
        EXPECT_EQ(importa("16", friday, "X-A1", {"500", "40"}), "");
        EXPECT_EQ(fin(friday, "16", "A"), "1");
        signInAs("R11", "redr");
        EXPECT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}, "redr", "R11"), "");
        EXPECT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "1");
        // The head office's day takes A111 over; then a re-import drops A2.
        signInAs("0001", "red");
        for (const auto& lines :
             std::vector<std::vector<std::vector<std::string>>>{{{"X-A1", "1000", "300"},
                                                                 {"X-A111", "300", "60"},
                                                                 {"X-A2", "400", "500"}},
                                                                {{"X-A1", "900", "100"}, {"X-A111", "300", "60"}}}) {
            EXPECT_EQ(manyLines(many ? 120 : 0, 0), "");
            for (const auto& l : lines) EXPECT_EQ(importa("16", kSistemasDia, l[0], {l[1], l[2]}), "") << l[0];
            EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1");
            out.push_back(left());
            EXPECT_EQ(account::breaches(db()), Rows{});
            EXPECT_TRUE(accountsAsRecomputed()) << many;
        }
        EXPECT_EQ(fin(kSistemasDia, "16", "E"), "3");
        EXPECT_EQ(fin(friday, "16", "E"), "3");
        return out;
    };
    const std::vector<Rows> few = trial(false);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16"), "0");
    EXPECT_EQ(trial(true), few);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia LIKE 'AM%'"), "0");
}

// A closing whose posting would carry one agency's balance out of its rows' range (A2, with no fixed
// charge or loan) sets that line aside in words: every other code gets its posting, the closing and its
// audit row are written, and the agency stays in range with its rows as they were.
TEST_F(Sistemas, AClosingSetsAsideTheLineThatWouldCarryItsCodeOutOfRange) {
    a2AtTheBottomOfItsRange();
    const Rows a2 = codeState("A", "A2");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), "X-A2");
    EXPECT_EQ(consoleScalar("SELECT @acc_fuera_codigos"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 X-A2 | SIN MARGEN: El monto deja el saldo de A2 fuera del rango "
                         "admitido"),
              1);
    EXPECT_EQ(auditCount("his_sistemas_fin A 16 %"), 1);
    EXPECT_EQ(codeState("A", "A2"), a2);
    EXPECT_EQ(rows("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " + q(kSistemasDia)),
              (Rows{{"480.00"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A closing whose posting would leave a code no room for its fixed charges and loans treats it as one
// that leaves the range: A1 (a fixed charge of 10.00 a day, 3,710.00 to come) brought to the top of its
// range less that and less `room`; its line (a posting of 480.00) is set aside when it does not fit:
// neither stored nor posted, audited and named, while every other line is posted and no code is set
// aside. With room for it, it is posted as any other.
TEST_F(Sistemas, AClosingSetsAsideALineThatLeavesItsCodeNoRoomForItsFixedChargesAndLoans) {
    exec(
        "INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha) VALUES "
        "('A1', 'ALQUILER', 10.00, 127, 'A', '2026-12-01')");
    for (const bool fits : {false, true}) {
        const std::string room = fits ? "480.00" : "479.99";
        exec("DELETE FROM cargos_varios WHERE cod_agencia = 'A1' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('A1', '2026-12-11')");
        // Two charges: the balance to 0 the day before, then to the top less what is to come and the room.
        exec(
            "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'A1', f, NOW(), '0001', 'red', 0, m, 'tope' FROM (SELECT '2026-12-11' AS f, -(SELECT saldo "
            "FROM historico_pendiente WHERE cod_agencia = 'A1' ORDER BY fecha DESC LIMIT 1) AS m UNION ALL SELECT " +
            q(kSistemasDia) + ", 999999999999.99 - 3710 - " + room + ") t");
        exec("CALL acc_recalc('A1', '2026-12-11')");
        if (fits) {
            for (const auto& l : std::vector<std::pair<std::string, std::vector<std::string>>>{{"X-A1", {"1000", "300"}},
                                                                                               {"X-A11", {"500", "100"}},
                                                                                               {"X-A111", {"200", "50"}},
                                                                                               {"X-A1111", {"100", "0"}},
                                                                                               {"X-R111", {"800", "200"}},
                                                                                               {"X-A2", {"400", "500"}}})
                ASSERT_EQ(importa("16", kSistemasDia, l.first, l.second), "") << l.first;
        }
        // The import preview's question gives the closing's verdict by the same rule, before anything is
        // sent, with plain reads: it answers while a writer holds A1's rows (its lock wait cut to 1 s).
        const std::string ask =
            "CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " +
            q(R"([["X-A11","500","100"],["X-A1","1000","300"],["X-ZZ","1","1"],["X-A1","1,5000","1"]])") + ", NULL)";
        const Rows verdict = fits ? Rows{}
                                  : Rows{{"2",
                                          "El monto deja el saldo de A1 sin lugar para sus cargos fijos y prestamos "
                                          "por cobrar dentro del rango admitido",
                                          "X-A1"}};
        exec("START TRANSACTION");
        exec("UPDATE historico_pendiente SET saldo = saldo WHERE cod_agencia = 'A1'");
        exec("UPDATE desc_cargos_fijos SET monto = monto WHERE cod_agencia = 'A1'");
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 1"), "");
        EXPECT_EQ(consoleRows(ask), verdict) << room;
        exec("ROLLBACK");
        ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = DEFAULT"), "");
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1") << room;
        EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), fits ? "" : "X-A1") << room;
        // Once posted, the same line again replaces its posting: it moves nothing, and leaves no one short.
        EXPECT_EQ(consoleRows(ask), fits ? Rows{} : verdict) << room;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A1'"),
                  fits ? "1" : "0");
        EXPECT_EQ(scalar("SELECT IFNULL(SUM(monto), 0) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A1'"),
                  fits ? "480.00" : "0.00");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A2'"), "1") << room;
        EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 X-A1 | SIN MARGEN: %"), 1) << room;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << room;
        EXPECT_EQ(scalar("SELECT acc_margen_error('A1', 0, 0, 'sin lugar')"), "") << room;
        EXPECT_EQ(account::breaches(db()), Rows{}) << room;
        if (!fits) {
            ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3");
        }
    }
    // The question refuses what is no question of the day's lines, in words.
    for (const auto& [sis, lines, refusal] :
         std::vector<std::array<std::string, 3>>{{"16", "x", "Lote de lineas invalido"},
                                                 {"16", "{}", "Lote de lineas invalido"},
                                                 {"999", "[]", "El sistema no existe"},
                                                 {"abc", "[]", "El sistema no existe"},
                                                 {"1.5", "[]", "El sistema no existe"},
                                                 {"-1", "[]", "El sistema no existe"},
                                                 {std::string(20, '9'), "[]", "El sistema no existe"}})
        EXPECT_EQ(consoleCall("CALL his_sistemas_margen(" + q(sis) + ", " + q(kSistemasDia) + ", " + q(lines) + ", NULL)"),
                  "45000: " + refusal)
            << sis << " " << lines;
}

// The room a sub-bank keeps for its loans is also taken by the rolled-up row its agencies' and sub-banks'
// lines post to it. R11 (a loan of 1,000.00 still to collect; it rolls up transparently: its row is the
// sum of A11's 280.00 and R111's 260.00, or of what rolls up below R111 when R111's own line is set
// aside: A111's 130.00 at R111's 50 %) is brought to the top of its range less the loan and `room`. The
// lines are taken in the order the closing posts them: a line whose posting, added to the kept ones
// before it, leaves R11 no room is set aside, in words, and the others are posted. The import preview's
// question answers the same by the same rule. R11's room is whole after every closing.
TEST_F(Sistemas, AClosingSetsAsideALineWhoseRolledUpRowLeavesASubBankNoRoom) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('R', 'R11', 'P', 1000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    exec("DELETE FROM sistemas_lote");
    const std::map<std::string, std::vector<std::string>> values{{"X-A11", {"500", "100"}},
                                                                 {"X-A111", {"200", "50"}},
                                                                 {"X-R111", {"800", "200"}},
                                                                 {"X-A2", {"400", "500"}}};
    const std::string noRoom =
        "El monto deja el saldo de R11 sin lugar para sus cargos fijos y prestamos por cobrar dentro del rango admitido";
    struct Case {
        std::string room;
        std::vector<std::string> lines;   // in cod_2 order
        std::string setAside;             // @ots_sin_margen: the lines set aside
        std::string r11Posted;            // R11's rolled-up posting
    };
    for (const Case& c : std::vector<Case>{{"5.00", {"X-A11", "X-A2"}, "X-A11", "0.00"},
                                           {"279.99", {"X-A11", "X-A2"}, "X-A11", "0.00"},
                                           {"280.00", {"X-A11", "X-A2"}, "", "280.00"},
                                           {"1000.00", {"X-A11", "X-A2"}, "", "280.00"},
                                           {"300.00", {"X-A11", "X-R111", "X-A2"}, "X-R111", "280.00"},
                                           {"300.00", {"X-A11", "X-A111", "X-R111", "X-A2"}, "X-A111, X-R111", "280.00"},
                                           {"345.00", {"X-A11", "X-A111", "X-R111", "X-A2"}, "X-R111", "345.00"}}) {
        const std::string label = c.room + " " + c.setAside;
        const auto out = [&](const std::string& line) {
            return (", " + c.setAside + ",").find(" " + line + ",") != std::string::npos;
        };
        exec("DELETE FROM cargos_varios_rec WHERE cod_agencia = 'R11' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'R11', f, NOW(), '0001', 'red', 0, m, 'tope' FROM (SELECT '2026-12-11' AS f, -(SELECT saldo "
            "FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY fecha DESC LIMIT 1) AS m UNION ALL SELECT " +
            q(kSistemasDia) + ", 999999999999.99 - 1000 - " + c.room + ") t");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        const Rows r11Before = rows(
            "SELECT fecha, ajustes, saldo FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY fecha");
        std::string ask;
        Rows verdict;
        std::map<std::string, int> audited;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const auto& v = values.at(c.lines[i]);
            ask += std::string(i ? "," : "") + "[\"" + c.lines[i] + "\",\"" + v[0] + "\",\"" + v[1] + "\"]";
            if (out(c.lines[i])) verdict.push_back({std::to_string(i + 1), noRoom, c.lines[i]});
            audited[c.lines[i]] = auditCount("his_sistemas_fin 16 2026-12-12 " + c.lines[i] + " | SIN MARGEN: " + noRoom);
            ASSERT_EQ(importa("16", kSistemasDia, c.lines[i], v), "") << c.lines[i];
        }
        EXPECT_EQ(consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q("[" + ask + "]") + ", NULL)"),
                  verdict)
            << label;
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1") << label;
        EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.setAside) << label;
        for (const auto& line : c.lines) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_2 = " + q(line) +
                             " UNION ALL SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 16 AND cod_2 = " +
                             q(line) + " ORDER BY 1 DESC LIMIT 1"),
                      out(line) ? "0" : "1")
                << label << " " << line;
            EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 " + line + " | SIN MARGEN: " + noRoom) - audited[line],
                      out(line) ? 1 : 0)
                << label << " " << line;
        }
        EXPECT_EQ(scalar("SELECT IFNULL(SUM(monto), 0) FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R11'"),
                  c.r11Posted)
            << label;
        if (c.r11Posted == "0.00") {
            EXPECT_EQ(rows("SELECT fecha, ajustes, saldo FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY "
                           "fecha"),
                      r11Before)
                << label;
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A2'"), "1") << label;
        EXPECT_EQ(scalar("SELECT acc_margen_error('R11', 0, 0, 'sin lugar')"), "") << label;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << label;
        EXPECT_EQ(account::breaches(db()), Rows{}) << label;
        ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3") << label;
    }
}

// A re-import is judged by what it changes, code by code: a line set aside for want of room leaves its
// code's row and posting of the day as they were (its earlier row of a loss stays, rather than go with
// it), and a line the re-import drops whose removal would leave a code without room is kept as it was,
// set aside the same way. Each case closes the day, leaves the code with the loan `room` of margin and
// re-imports: the codes named keep their rows, postings and accounts as before the re-import, and the
// other lines are posted.
TEST_F(Sistemas, AReImportSetsAsideWhatItWouldChangeAndKeepsTheCodesRowAsItWas) {
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;
    struct Case {
        std::string label;
        std::string kind, code;                                  // the code with the loan (100,000.00 to collect)
        Lines first, again;                                      // the closing, then the re-import (cod_2 order)
        std::string setAside;                                    // @ots_sin_margen
        std::vector<std::pair<std::string, std::string>> kept;   // (kind, code) left as they were
        Rows preview;                                            // the preview's verdict on `again`
    };
    const auto noRoom = [](const std::string& code) {
        return "El monto deja el saldo de " + code +
               " sin lugar para sus cargos fijos y prestamos por cobrar dentro del rango admitido";
    };
    const std::vector<Case> cases{
        {"an agency's loss raised",
         "A",
         "A2",
         {{"X-A1", {"100", "0"}}, {"X-A2", {"0", "5000"}}},
         {{"X-A1", {"100", "0"}}, {"X-A2", {"0", "4000"}}},
         "X-A2",
         {{"A", "A2"}},
         {{"2", noRoom("A2"), "X-A2"}}},
        {"a sub-bank's own loss raised",
         "R",
         "R111",
         {{"X-A1", {"100", "0"}}, {"X-R111", {"0", "5000"}}},
         {{"X-A1", {"100", "0"}}, {"X-R111", {"0", "4000"}}},
         "X-R111",
         {{"R", "R111"}, {"R", "R11"}},
         {{"2", noRoom("R111"), "X-R111"}}},
        {"a loss line dropped",
         "R",
         "R11",
         {{"X-A11", {"0", "500"}}, {"X-A111", {"100", "0"}}},
         {{"X-A111", {"100", "0"}}},
         "A11 (X-A11)",
         {{"A", "A11"}, {"R", "R11"}},
         {{"0", noRoom("R11"), "A11 (X-A11)"}}},
    };
    exec("DELETE FROM sistemas_lote");
    for (const Case& c : cases) {
        const bool agency = c.kind == "A";
        const auto state = [&](const std::string& kind, const std::string& code) { return codeState(kind, code); };
        const auto close = [&](const Lines& lines) {
            for (const auto& [cod2, v] : lines) EXPECT_EQ(importa("16", kSistemasDia, cod2, v), "") << c.label << cod2;
            return fin(kSistemasDia, "16", "A");
        };
        exec(
            "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
            "VALUES (" +
            q(c.kind) + ", " + q(c.code) + ", 'P', 100000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
        ASSERT_EQ(close(c.first), "1") << c.label;
        // The code's balance of the 11th to 0, then a charge of the day that leaves it 50.00 of room.
        const std::string charges = agency ? "cargos_varios" : "cargos_varios_rec";
        const std::string days = agency ? "historico_pendiente" : "historico_pendiente_rec";
        for (const auto& [day, amount] : std::vector<
                 std::pair<std::string, std::string>>{{"2026-12-11",
                                                       "-IFNULL((SELECT saldo FROM " + days +
                                                           " WHERE cod_agencia = " + q(c.code) +
                                                           " AND fecha <= '2026-12-11' ORDER BY fecha DESC LIMIT 1), 0)"},
                                                      {kSistemasDia, "999999999999.99 - 50 - acc_por_venir(" + q(c.code) +
                                                                         ", 0) - (SELECT saldo FROM " + days +
                                                                         " WHERE cod_agencia = " + q(c.code) +
                                                                         " ORDER BY fecha DESC LIMIT 1)"}}) {
            exec("INSERT INTO " + charges +
                 " (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) SELECT " + q(c.code) + ", " +
                 q(day) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
            exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        }
        ASSERT_EQ(scalar("SELECT acc_margen_error(" + q(c.code) + ", 50, 0, 'x')"), "") << c.label;
        ASSERT_EQ(scalar("SELECT acc_margen_error(" + q(c.code) + ", 50.01, 0, 'x')"), "x") << c.label;
        std::vector<Rows> before;
        for (const auto& [kind, code] : c.kept) before.push_back(state(kind, code));
        // The preview's question over the re-import's lines names what the closing sets aside, a row the
        // re-import drops (place 0) included.
        std::string ask;
        for (const auto& [cod2, v] : c.again)
            ask += std::string(ask.empty() ? "" : ",") + "[\"" + cod2 + "\",\"" + v[0] + "\",\"" + v[1] + "\"]";
        EXPECT_EQ(consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q("[" + ask + "]") + ", NULL)"),
                  c.preview)
            << c.label;
        const int audited = auditCount("his_sistemas_fin 16 2026-12-12 " + c.setAside + " | SIN MARGEN: " + noRoom(c.code));
        ASSERT_EQ(close(c.again), "1") << c.label;
        EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.setAside) << c.label;
        EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 " + c.setAside + " | SIN MARGEN: " + noRoom(c.code)) - audited,
                  1)
            << c.label;
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(state(c.kept[i].first, c.kept[i].second), before[i]) << c.label << " " << c.kept[i].second;
        // The other lines are posted as sent.
        for (const auto& [cod2, v] : c.again) {
            if (cod2 == c.setAside) continue;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age h JOIN cargos_varios p ON p.id = h.id_cargo "
                             "WHERE h.id_sistema = 16 AND h.cod_2 = " +
                             q(cod2) + " AND h.ventas = " + q(v[0])),
                      "1")
                << c.label << " " << cod2;
        }
        EXPECT_EQ(scalar("SELECT acc_margen_error(" + q(c.code) + ", 0, 0, 'x')"), "") << c.label;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.label;
        EXPECT_TRUE(accountsAsRecomputed()) << c.label;
        // Back to the code's own balance before the day goes: its deletion is judged by the same rule.
        exec("DELETE FROM " + charges + " WHERE desc_pago = 'tope'");
        exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3") << c.label;
        exec("DELETE FROM prestamos WHERE descripcion = 'P'");
    }
}

// What a re-import or a deletion of a past day changes moves every balance of the code from that day on,
// so the margin rule judges them all, and a row it keeps keeps its place. Each case closes the day, puts
// the code with the loan (100,000.00 to collect) at the top of its range less `room` on the day (less
// what is to come too, unless a credit of `later` on the 13th brings its latest balance down), then
// re-imports `again`, or deletes the day when `again` is empty: what is named (a line set aside by its
// cod_2, a row of the day kept by its code and the cod_2 it bears, or the code the deletion is refused
// for) leaves the codes `kept` as they were, no code is set aside, and a change that fits is taken.
TEST_F(Sistemas, AChangeOfAPastDayIsJudgedByEveryBalanceItMovesAndAKeptRowKeepsItsPlace) {
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;
    struct Case {
        std::string label;
        std::string kind, code;   // the code with the loan
        std::string room, later;
        bool renamed;   // A2's alternate code given to A1 before `again`
        Lines first, again;
        std::string named;   // @ots_sin_margen, or the code whose room the deletion would take
        std::vector<std::pair<std::string, std::string>> kept;
    };
    const Lines loss{{"X-A1", {"100", "0"}}, {"X-A2", {"0", "5000"}}};
    const std::vector<Case> cases{
        {"a loss raised, a later credit",
         "A",
         "A2",
         "50",
         "200000",
         false,
         loss,
         {{"X-A1", {"100", "0"}}, {"X-A2", {"0", "4000"}}},
         "X-A2",
         {{"A", "A2"}}},
        {"a loss raised within room, a later credit",
         "A",
         "A2",
         "50",
         "200000",
         false,
         loss,
         {{"X-A1", {"100", "0"}}, {"X-A2", {"0", "4960"}}},
         "",
         {}},
        {"a loss dropped, a later credit",
         "A",
         "A2",
         "50",
         "200000",
         false,
         loss,
         {{"X-A1", {"100", "0"}}},
         "A2 (X-A2)",
         {{"A", "A2"}}},
        {"its alternate code given to another agency",
         "A",
         "A2",
         "50",
         "",
         true,
         loss,
         {{"X-A2", {"100", "0"}}},
         "A2 (X-A2)",
         {{"A", "A2"}}},
        {"a sub-bank's own loss dropped",
         "R",
         "R111",
         "50",
         "",
         false,
         {{"X-A1", {"100", "0"}}, {"X-R111", {"0", "5000"}}},
         {{"X-A1", {"100", "0"}}},
         "R111 (X-R111)",
         {{"R", "R111"}, {"R", "R11"}}},
        {"the day deleted", "A", "A2", "50", "", false, loss, {}, "A2", {{"A", "A2"}, {"A", "A1"}}},
    };
    exec("DELETE FROM sistemas_lote");
    for (const Case& c : cases) {
        const bool agency = c.kind == "A";
        const std::string charges = agency ? "cargos_varios" : "cargos_varios_rec";
        const std::string days = agency ? "historico_pendiente" : "historico_pendiente_rec";
        const auto close = [&](const Lines& lines) {
            for (const auto& [cod2, v] : lines) EXPECT_EQ(importa("16", kSistemasDia, cod2, v), "") << c.label << cod2;
            return fin(kSistemasDia, "16", "A");
        };
        exec(
            "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
            "VALUES (" +
            q(c.kind) + ", " + q(c.code) + ", 'P', 100000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
        ASSERT_EQ(close(c.first), "1") << c.label;
        const std::string latest = "(SELECT saldo FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                   " ORDER BY fecha DESC LIMIT 1)";
        // Without a later credit the balance of the 11th goes to 0, else the highest from the day on does.
        const std::string highest = "(SELECT MAX(saldo) FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                    " AND fecha >= " + q(kSistemasDia) + ")";
        std::vector<std::pair<std::string, std::string>>
            tope{{"2026-12-11", c.later.empty()
                                    ? "-IFNULL((SELECT saldo FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                          " AND fecha <= '2026-12-11' ORDER BY fecha DESC LIMIT 1), 0)"
                                    : "-" + highest},
                 {kSistemasDia, "999999999999.99 - " + c.room + " - " +
                                    (c.later.empty() ? "acc_por_venir(" + q(c.code) + ", 0) - " + latest : highest)}};
        if (!c.later.empty()) tope.push_back({"2026-12-13", "-" + c.later});
        for (const auto& [day, amount] : tope) {
            exec("INSERT INTO " + charges +
                 " (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) SELECT " + q(c.code) + ", " +
                 q(day) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
            exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        }
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        if (c.renamed) {
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A2-ANTES' WHERE ide_sistema = 16 AND cod_agencia = 'A2'");
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A2' WHERE ide_sistema = 16 AND cod_agencia = 'A1'");
        }
        std::vector<Rows> before;
        for (const auto& [kind, code] : c.kept) before.push_back(codeState(kind, code));
        const Rows balances = accountRows();
        if (c.again.empty()) {
            EXPECT_EQ(fin(kSistemasDia, "16", "E"), "0") << c.label;
            EXPECT_EQ(auditCount("his_sistemas_fin E 16 2026-12-12 % | RECHAZADO: No se puede eliminar el cierre: %" +
                                 c.named + " sin lugar%"),
                      1)
                << c.label;
            EXPECT_EQ(accountRows(), balances) << c.label;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 16"), "1") << c.label;
        } else {
            ASSERT_EQ(close(c.again), "1") << c.label;
            EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.named) << c.label;
            // The other lines are posted as sent.
            for (const auto& [cod2, v] : c.again) {
                if (cod2 == c.named) continue;
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age h JOIN cargos_varios p ON p.id = h.id_cargo "
                                 "WHERE h.id_sistema = 16 AND h.cod_2 = " +
                                 q(cod2) + " AND h.ventas = " + q(v[0]) + " AND h.premios = " + q(v[1])),
                          "1")
                    << c.label << " " << cod2;
            }
            EXPECT_TRUE(accountsAsRecomputed()) << c.label;
        }
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(codeState(c.kept[i].first, c.kept[i].second), before[i]) << c.label << " " << c.kept[i].second;
        if (c.renamed) {
            // A1 took the alternate code's line in place of its own row; A2 kept its row and posting.
            EXPECT_EQ(rows("SELECT cod_agencia, cod_2, ventas, premios FROM historico_sistemas_age WHERE id_sistema = 16 "
                           "ORDER BY cod_agencia"),
                      (Rows{{"A1", "X-A2", "100.00", "0.00"}, {"A2", "X-A2", "0.00", "5000.00"}}))
                << c.label;
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        EXPECT_EQ(scalar("SELECT acc_margen_error(" + q(c.code) + ", 0, 0, 'x')"), "") << c.label;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.label;
        exec("DELETE FROM acc_fuera_rango");
        exec("DELETE FROM " + charges + " WHERE desc_pago = 'tope'");
        exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        if (c.renamed) {
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A1' WHERE ide_sistema = 16 AND cod_agencia = 'A1'");
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A2' WHERE ide_sistema = 16 AND cod_agencia = 'A2'");
        }
        ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3") << c.label;
        exec("DELETE FROM prestamos WHERE descripcion = 'P'");
    }
}

// Range is judged for every code a closing or a deletion reaches, whether or not it has a fixed charge
// or a loan, on both sides, at the line's own code and at each sub-bank above it whose rolled-up row
// posts. A code is brought 50.00 from an edge (its highest or lowest balance from the day on, or the
// day's figure the postings add to) after the fixture's day was closed; a re-close that moves it past
// that edge sets aside the line that would (its code's rows stay as they were), and a deletion that
// would is refused in words. No code is set aside from any day.
TEST_F(Sistemas, AClosingOrDeletionKeepsEveryCodeItReachesWithinTheRange) {
    using Lines = std::map<std::string, std::vector<std::string>>;
    const Lines day{{"X-A1", {"1000", "300"}}, {"X-A11", {"500", "100"}},  {"X-A111", {"200", "50"}},
                    {"X-A1111", {"100", "0"}}, {"X-R111", {"800", "200"}}, {"X-A2", {"400", "500"}}};
    struct Case {
        std::string label;
        std::string kind, code;   // the code brought near an edge
        std::string edge;         // "top", "bottom" (its balances) or "column" (its figure of the day)
        Lines first, again;       // the lines changed from `day` by the first closing and the re-close
        bool deleted;             // the day deleted instead of closed again
        std::string named;        // @ots_sin_margen
    };
    const std::vector<Case> cases{
        {"a re-close raises an agency without loans past the top",
         "A",
         "A2",
         "top",
         {},
         {{"X-A2", {"400", "0"}}},
         false,
         "X-A2"},
        {"a re-close lowers it below the bottom", "A", "A2", "bottom", {}, {{"X-A2", {"0", "500"}}}, false, "X-A2"},
        {"a deletion lowers it below the bottom", "A", "A2", "bottom", {{"X-A2", {"1000", "0"}}}, {}, true, ""},
        {"a deletion raises it past the top", "A", "A2", "top", {}, {}, true, ""},
        {"a fall at a sub-bank above", "R", "R11", "bottom", {}, {{"X-A11", {"0", "500"}}}, false, "X-A11"},
        {"a rise at a sub-bank above past the top", "R", "R11", "top", {}, {{"X-A11", {"1500", "100"}}}, false, "X-A11"},
        {"a sub-bank above's figure of the day past the top",
         "R",
         "R11",
         "column",
         {},
         {{"X-A11", {"1500", "100"}}},
         false,
         "X-A11"},
    };
    const std::string tope = "999999999999.99";
    for (const Case& c : cases) {
        const bool agency = c.kind == "A";
        const std::string charges = agency ? "cargos_varios" : "cargos_varios_rec";
        const std::string days = agency ? "historico_pendiente" : "historico_pendiente_rec";
        const auto close = [&](const Lines& changed) {
            exec("DELETE FROM sistemas_lote");
            for (const auto& [cod2, v] : day) {
                const auto it = changed.find(cod2);
                EXPECT_EQ(importa("16", kSistemasDia, cod2, it == changed.end() ? v : it->second), "") << c.label << cod2;
            }
            return fin(kSistemasDia, "16", "A");
        };
        const auto charge = [&](const std::string& when, const std::string& amount, bool recalc = true) {
            exec("INSERT INTO " + charges +
                 " (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
                 "SELECT " +
                 q(c.code) + ", " + q(when) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
            if (recalc) exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        };
        ASSERT_EQ(close(c.first), "1") << c.label;
        const std::string fromDay = " FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                    " AND fecha >= " + q(kSistemasDia);
        // The balance of the day before to 0 first.
        charge("2026-12-11", "-IFNULL((SELECT saldo FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                 " AND fecha <= '2026-12-11' ORDER BY fecha DESC LIMIT 1), 0)");
        if (c.edge != "column") {
            // Every balance from the day on moved by m, half of it posted the day before (no day's
            // figure holds it whole).
            const std::string m = scalar(c.edge == "top" ? "SELECT " + tope + " - 50 - (SELECT MAX(saldo)" + fromDay + ")"
                                                         : "SELECT -" + tope + " + 50 - (SELECT MIN(saldo)" + fromDay + ")");
            charge("2026-12-11", "ROUND(" + m + " / 2, 2)");
            charge(kSistemasDia, m + " - ROUND(" + m + " / 2, 2)");
        } else {
            // The day's figure 50.00 short of the top; the day before takes as much back, so that the
            // balances stay where they were.
            const std::string figure = "(SELECT " + tope + " - 50 - ajustes FROM " + days +
                                       " WHERE cod_agencia = " + q(c.code) + " AND fecha = " + q(kSistemasDia) + ")";
            const std::string m = scalar("SELECT " + figure);
            charge("2026-12-11", "-" + m, false);
            charge(kSistemasDia, m);
        }
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        ASSERT_EQ(scalar("SELECT acc_margen_cuida(" + q(c.code) + ")"), "0") << c.label;
        const Rows kept = codeState(c.kind, c.code);
        const Rows balances = accountRows();
        const std::string refused = "El monto deja el saldo de " + c.code + " fuera del rango admitido";
        const std::string audit = c.deleted ? "his_sistemas_fin E 16 2026-12-12 % | RECHAZADO: No se puede eliminar el "
                                              "cierre: " +
                                                  refused
                                            : "his_sistemas_fin 16 2026-12-12 " + c.named + " | SIN MARGEN: " + refused;
        const int audited = auditCount(audit);
        if (c.deleted) {
            EXPECT_EQ(fin(kSistemasDia, "16", "E"), "0") << c.label;
            EXPECT_EQ(auditCount(audit), audited + 1) << c.label;
            EXPECT_EQ(accountRows(), balances) << c.label;
        } else {
            // The import preview's question marks the same line first, in the same words.
            std::string json;
            int place = 0, named = 0;
            for (const auto& [cod2, v] : day) {
                const auto it = c.again.find(cod2);
                const auto& sent = it == c.again.end() ? v : it->second;
                json += std::string(json.empty() ? "[" : ",") + "[\"" + cod2 + "\",\"" + sent[0] + "\",\"" + sent[1] + "\"]";
                if (cod2 == c.named) named = place + 1;
                ++place;
            }
            EXPECT_EQ(consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json + "]") + ", NULL)"),
                      (Rows{{std::to_string(named), refused, c.named}}))
                << c.label;
            ASSERT_EQ(close(c.again), "1") << c.label;
            EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.named) << c.label;
            EXPECT_EQ(auditCount(audit), audited + 1) << c.label;
            EXPECT_TRUE(accountsAsRecomputed()) << c.label;
        }
        EXPECT_EQ(codeState(c.kind, c.code), kept) << c.label;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.label;
        exec("DELETE FROM acc_fuera_rango");
        exec("DELETE FROM " + charges + " WHERE desc_pago = 'tope'");
        exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        fin(kSistemasDia, "16", "E");
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 16"), "0") << c.label;
    }
}

// An unchanged re-close of a code 0.05 from an edge of its range (a sub-bank whose rolled-up row the
// lines below it post, or an agency) sets nothing aside: judged without the rows it replaces, the first
// lines leave the sub-bank past the edge, but each brings it back toward the range, and the end state is
// the day as it was. The lines below R11 earn (its bottom: taking them out lowers it) or lose (its top).
// Nothing moves, for the head office and for R1's own operator. A re-close whose end state would carry
// R11 past that edge (X-A11 now earns as much as it loses) still sets that line aside, its row kept.
TEST_F(Sistemas, AnUnchangedReCloseAtAnEdgeOfTheRangeSetsNothingAside) {
    addUser("R1", "norte", "clave-norte", allRights(false));
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const Lines earn{{"X-A1", {"1000", "300"}}, {"X-A11", {"500", "100"}},  {"X-A111", {"200", "50"}},
                     {"X-A1111", {"100", "0"}}, {"X-R111", {"800", "200"}}, {"X-A2", {"400", "500"}}};
    const Lines lose{{"X-A1", {"1000", "300"}}, {"X-A11", {"100", "500"}},  {"X-A111", {"50", "200"}},
                     {"X-A1111", {"0", "100"}}, {"X-R111", {"200", "800"}}, {"X-A2", {"400", "500"}}};
    struct Case {
        std::string kind, code, edge;
        const Lines* lines;
        std::string named;   // X-A11 changed to earn nothing, and set aside; "" for the same file
    };
    const std::string tope = "999999999999.99";
    for (const Case& c : {Case{"R", "R11", "bottom", &earn, ""}, Case{"R", "R11", "top", &lose, ""},
                          Case{"A", "A11", "bottom", &lose, ""}, Case{"A", "A11", "top", &earn, ""},
                          Case{"R", "R11", "bottom", &earn, "X-A11"}, Case{"R", "R11", "top", &lose, "X-A11"}}) {
        const bool agency = c.kind == "A";
        const std::string charges = agency ? "cargos_varios" : "cargos_varios_rec";
        const std::string days = agency ? "historico_pendiente" : "historico_pendiente_rec";
        const std::string fromDay = " FROM " + days + " WHERE cod_agencia = " + q(c.code) +
                                    " AND fecha >= " + q(kSistemasDia);
        for (const auto& [user, bank] : {std::pair<std::string, std::string>{"red", "0001"}, {"norte", "R1"}}) {
            SCOPED_TRACE(c.code + " at its " + c.edge + " by " + user + (c.named.empty() ? "" : ", X-A11 changed"));
            if (bank == "0001")
                signInAs("0001", "red");
            else
                signInAs("R1", "norte");
            const auto sent = [&](bool again) {
                Lines out;
                for (const auto& [cod2, v] : *c.lines)
                    if (bank == "0001" || cod2 != "X-A2")
                        out.push_back({cod2, again && cod2 == c.named ? std::vector<std::string>{"100", "100"} : v});
                return out;
            };
            const auto close = [&](bool again) {
                exec("DELETE FROM sistemas_lote");
                for (const auto& [cod2, v] : sent(again)) EXPECT_EQ(importa("16", kSistemasDia, cod2, v, user, bank), "");
                return fin(kSistemasDia, "16", "A", user, bank);
            };
            const auto charge = [&](const std::string& when, const std::string& amount) {
                exec("INSERT INTO " + charges +
                     " (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) SELECT " + q(c.code) +
                     ", " + q(when) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
                exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
            };
            ASSERT_EQ(close(false), "1");
            // Every balance from the day on 0.05 from the edge (closer than the cents a roll-up may round
            // by: the sub-bank's lines are judged one by one), half of the move posted the day before.
            const std::string m = scalar(c.edge == "top"
                                             ? "SELECT " + tope + " - 0.05 - (SELECT MAX(saldo)" + fromDay + ")"
                                             : "SELECT -" + tope + " + 0.05 - (SELECT MIN(saldo)" + fromDay + ")");
            charge("2026-12-11", "ROUND(" + m + " / 2, 2)");
            charge(kSistemasDia, m + " - ROUND(" + m + " / 2, 2)");
            ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
            const Rows kept = codeState(c.kind, c.code);
            const Rows balances = accountRows();
            std::string json;
            for (const auto& [cod2, v] : sent(true))
                json += std::string(json.empty() ? "[" : ",") + "[\"" + cod2 + "\",\"" + v[0] + "\",\"" + v[1] + "\"]";
            const Rows named = c.named.empty()
                                   ? Rows{}
                                   : Rows{{"2", "El monto deja el saldo de R11 fuera del rango admitido", c.named}};
            EXPECT_EQ(consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json + "]") + ", NULL)"),
                      named);
            for (int again = 0; again < 2; ++again) {
                ASSERT_EQ(close(true), "1");
                EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.named) << "closing " << again + 1;
            }
            EXPECT_EQ(codeState(c.kind, c.code), kept);
            EXPECT_EQ(accountRows(), balances);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
            EXPECT_EQ(account::breaches(db()), Rows{});
            exec("DELETE FROM " + charges + " WHERE desc_pago = 'tope'");
            exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
            ASSERT_EQ(fin(kSistemasDia, "16", "E", user, bank), "3");
        }
    }
}

// A re-import that drops a sub-bank's own row gives that sub-bank the rolled-up row of what lies below it
// in its place: that row is what is judged, at the sub-bank and at every bank above it. Here R111's own
// row is a loss and the lines below it earn, so the rolled-up row raises R111 and R11 on the day. With the
// sub-bank (R111) or the bank above it (R11) at or 0.05 from its top, the drop is set aside, by the head office
// and by R1's own operator: R111's own row stays as it was, with its posting, nothing rolls up past it,
// and the preview marks the same row.
TEST_F(Sistemas, ADroppedOwnRowOfASubBankIsJudgedByTheRolledUpRowThatTakesItsPlace) {
    addUser("R1", "norte", "clave-norte", allRights(false));
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const Lines day{{"X-A1", {"1000", "300"}},
                    {"X-A11", {"500", "100"}},
                    {"X-A111", {"200", "50"}},
                    {"X-A1111", {"100", "0"}},
                    {"X-R111", {"0", "800"}}};
    const std::string tope = "999999999999.99";
    for (const auto& [code, room] : {std::pair<std::string, std::string>{"R11", "0.05"}, {"R111", "0.05"}, {"R111", "0"}}) {
        for (const auto& [user, bank] : {std::pair<std::string, std::string>{"red", "0001"}, {"norte", "R1"}}) {
            SCOPED_TRACE(code + " " + room + " from its top, by " + user);
            if (bank == "0001")
                signInAs("0001", "red");
            else
                signInAs("R1", "norte");
            const auto close = [&](bool again) {
                exec("DELETE FROM sistemas_lote");
                for (const auto& [cod2, v] : day)
                    if (!again || cod2 != "X-R111") {
                        EXPECT_EQ(importa("16", kSistemasDia, cod2, v, user, bank), "");
                    }
                return fin(kSistemasDia, "16", "A", user, bank);
            };
            const auto charge = [&](const std::string& when, const std::string& amount) {
                exec(
                    "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, "
                    "desc_pago) SELECT " +
                    q(code) + ", " + q(when) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
                exec("CALL acc_recalc(" + q(code) + ", '2026-12-11')");
            };
            ASSERT_EQ(close(false), "1");
            ASSERT_EQ(scalar("SELECT origen FROM historico_sistemas_rec WHERE id_sistema = 16 AND cod_agencia = 'R111'"),
                      "I");
            const std::string m = scalar("SELECT " + tope + " - " + room +
                                         " - (SELECT MAX(saldo) FROM historico_pendiente_rec "
                                         "WHERE cod_agencia = " +
                                         q(code) + " AND fecha >= " + q(kSistemasDia) + ")");
            charge("2026-12-11", "ROUND(" + m + " / 2, 2)");
            charge(kSistemasDia, m + " - ROUND(" + m + " / 2, 2)");
            ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
            const Rows own = codeState("R", "R111"), above = codeState("R", "R11"), balances = accountRows();
            std::string json;
            for (const auto& [cod2, v] : day)
                if (cod2 != "X-R111")
                    json += std::string(json.empty() ? "[" : ",") + "[\"" + cod2 + "\",\"" + v[0] + "\",\"" + v[1] + "\"]";
            const Rows marked = consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json + "]") +
                                            ", NULL)");
            EXPECT_EQ(marked.size(), 1u) << ::testing::PrintToString(marked);
            const std::string audit =
                "his_sistemas_fin 16 2026-12-12 R111 (X-R111) | SIN MARGEN: El monto deja el saldo "
                "de " +
                code + " fuera del rango admitido";
            const int audited = auditCount(audit);
            ASSERT_EQ(close(true), "1");
            EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), "R111 (X-R111)");
            EXPECT_EQ(auditCount(audit), audited + 1);
            EXPECT_EQ(codeState("R", "R111"), own);
            EXPECT_EQ(codeState("R", "R11"), above);
            EXPECT_EQ(accountRows(), balances);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
            EXPECT_EQ(account::breaches(db()), Rows{});
            exec("DELETE FROM cargos_varios_rec WHERE desc_pago = 'tope'");
            exec("CALL acc_recalc(" + q(code) + ", '2026-12-11')");
            ASSERT_EQ(fin(kSistemasDia, "16", "E", user, bank), "3");
        }
    }
}

// The preview asks about every line of a file at once, more than a session's working rows in memory hold
// by default (16 MB: some 30,000 lines): the question is answered, not refused because the working table
// is full.
TEST_F(Sistemas, ThePreviewsQuestionAnswersForMoreLinesThanTheSessionsMemoryTablesHold) {
    std::string json = "[";
    for (int i = 0; i < 40000; ++i) json += std::string(i ? "," : "") + R"(["X-A1","1","0"])";
    json += "]";
    EXPECT_EQ(consoleCall("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json) + ", NULL)"), "");
}

// An other system's day of R1's tree (its agencies and R111): each line's sales and prizes.
const std::vector<std::pair<std::string, std::vector<std::string>>> kDiaDeR1{{"X-A1", {"1000", "300"}},
                                                                             {"X-A11", {"500", "100"}},
                                                                             {"X-A111", {"200", "50"}},
                                                                             {"X-A1111", {"100", "0"}},
                                                                             {"X-R111", {"800", "200"}}};

// Two lines under R1 whose sales and prizes each fit an amount but whose sums at R1 do not, though
// their profit barely moves: the second in the closing's order (X-A11) is set aside in words, by the
// import preview's question and by the closing alike, so R1 keeps its rolled-up row and its posting; an
// honest re-import then gives R1 back the row and posting it had. The same whether the head office
// closes or R1's own operator does.
TEST_F(Sistemas, ALineThatWouldCarryASubBanksSumsOutOfRangeIsSetAsideAndTheRowStays) {
    addUser("R1", "norte", "clave-norte", allRights(false));
    const std::string huge = "600000000000";
    const std::string refused = "La suma de las lineas de R1 queda fuera del rango admitido";
    struct Closer {
        std::string user, bank;
        std::vector<std::pair<std::string, std::vector<std::string>>> day;
    };
    const auto& tree = kDiaDeR1;
    auto all = tree;
    all.push_back({"X-A2", {"400", "500"}});
    for (const Closer& c : {Closer{"red", "0001", all}, Closer{"norte", "R1", tree}}) {
        if (c.bank != "0001") signInAs("R1", "norte");
        const auto close = [&](bool enormous) {
            exec("DELETE FROM sistemas_lote");
            std::string json;
            for (const auto& [cod2, v] : c.day) {
                const bool big = enormous && (cod2 == "X-A1" || cod2 == "X-A11");
                const std::vector<std::string> sent = big ? std::vector<std::string>{huge, huge} : v;
                EXPECT_EQ(importa("16", kSistemasDia, cod2, sent, c.user, c.bank), "") << c.user << cod2;
                json += std::string(json.empty() ? "[" : ",") + "[\"" + cod2 + "\",\"" + sent[0] + "\",\"" + sent[1] + "\"]";
            }
            // The preview's verdict, then the closing's.
            const Rows preview = consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json + "]") +
                                             ", NULL)");
            EXPECT_EQ(fin(kSistemasDia, "16", "A", c.user, c.bank), "1") << c.user;
            return std::make_pair(preview, consoleScalar("SELECT @ots_sin_margen"));
        };
        ASSERT_EQ(close(false).second, "") << c.user;
        const Rows r1 = codeState("R", "R1");
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R1'"), "1");
        const auto [preview, setAside] = close(true);
        EXPECT_EQ(preview, (Rows{{"2", refused, "X-A11"}})) << c.user;
        EXPECT_EQ(setAside, "X-A11") << c.user;
        EXPECT_EQ(consoleScalar("SELECT @acc_fuera_codigos"), "") << c.user;
        EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 X-A11 | SIN MARGEN: " + refused), 1) << c.user;
        EXPECT_EQ(auditCount("% | FUERA DE RANGO: %"), 0) << c.user;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 16 AND cod_agencia = 'R1' "
                         "AND origen = 'R' AND ventas > 600000000000"),
                  "1")
            << c.user;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R1'"), "1")
            << c.user;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.user;
        EXPECT_TRUE(accountsAsRecomputed()) << c.user;
        // Back to the honest lines: R1's row and posting as they were, nothing set aside.
        const auto [again, none] = close(false);
        EXPECT_EQ(again, Rows{}) << c.user;
        EXPECT_EQ(none, "") << c.user;
        EXPECT_EQ(codeState("R", "R1"), r1) << c.user;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.user;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.user;
        EXPECT_TRUE(accountsAsRecomputed()) << c.user;
        ASSERT_EQ(fin(kSistemasDia, "16", "E", c.user, c.bank), "3") << c.user;
        exec("DELETE FROM auditoria WHERE operacion LIKE '%SIN MARGEN%'");
    }
}

// A re-import is judged against the day without the rows it replaces, then its lines in order: A1's line
// of 6x10^11 fits beside A11's line though A11's row held 6x10^11 before (the same file lowers it), and
// closing the same file a second time gives the same answer. A file whose end state would carry R1's
// sums out of range still has its later line set aside, and no code leaves its range.
TEST_F(Sistemas, AReImportIsJudgedWithoutTheRowsItReplaces) {
    addUser("R1", "norte", "clave-norte", allRights(false));
    const std::string huge = "600000000000";
    const std::vector<std::string> small{"100", "100"};
    const std::vector<std::string> big{huge, huge};
    struct Caso {
        const char* what;
        std::vector<std::string> a1Before, a11Before, a1, a11;
        std::string setAside;
    };
    const Caso casos[] = {
        {"lowered by the same file", small, big, big, small, ""},
        {"end state out of range", small, small, big, big, "X-A11"},
    };
    for (const Caso& k : casos) {
        for (const auto& [user, bank] : {std::pair<std::string, std::string>{"red", "0001"}, {"norte", "R1"}}) {
            SCOPED_TRACE(std::string(k.what) + " by " + user);
            if (bank == "0001")
                signInAs("0001", "red");
            else
                signInAs("R1", "norte");
            const auto close = [&](const std::vector<std::string>& a1, const std::vector<std::string>& a11) {
                exec("DELETE FROM sistemas_lote");
                std::string json;
                for (const auto& [cod2, v] : {std::pair{std::string("X-A1"), a1}, std::pair{std::string("X-A11"), a11}}) {
                    EXPECT_EQ(importa("16", kSistemasDia, cod2, v, user, bank), "") << cod2;
                    json += std::string(json.empty() ? "[" : ",") + "[\"" + cod2 + "\",\"" + v[0] + "\",\"" + v[1] + "\"]";
                }
                const Rows preview = consoleRows("CALL his_sistemas_margen('16', " + q(kSistemasDia) + ", " + q(json + "]") +
                                                 ", NULL)");
                EXPECT_EQ(fin(kSistemasDia, "16", "A", user, bank), "1");
                const std::string setAside = consoleScalar("SELECT @ots_sin_margen");
                EXPECT_EQ(preview.size(), setAside.empty() ? 0u : 1u) << setAside;
                return setAside;
            };
            ASSERT_EQ(close(k.a1Before, k.a11Before), "");
            EXPECT_EQ(close(k.a1, k.a11), k.setAside);
            EXPECT_EQ(close(k.a1, k.a11), k.setAside) << "the same file again";
            EXPECT_EQ(auditCount("% | FUERA DE RANGO: %"), 0);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 16 AND fecha = " +
                             q(kSistemasDia) + " AND cod_agencia IN ('R1', 'R11')"),
                      "2");
            EXPECT_EQ(account::breaches(db()), Rows{});
            EXPECT_TRUE(accountsAsRecomputed());
            ASSERT_EQ(fin(kSistemasDia, "16", "E", user, bank), "3");
        }
    }
}

// A sub-bank's rolled-up row the day lacks (written before the roll-up kept every row, or taken with its
// posting) is judged when a re-import would bring it back, as any row the closing changes: with R11's
// balances 50.00 below the top from the day on, the row's posting of 540.00 would carry R11 out, so the
// lines below it are set aside and the row stays as it was (no row, no posting), each named in words;
// R11 stays in range. The same for the head office and for R1's own operator.
TEST_F(Sistemas, ARolledUpRowTheDayLacksIsJudgedWhenAReImportBringsItBack) {
    addUser("R1", "norte", "clave-norte", allRights(false));
    const std::string tope = "999999999999.99";
    const auto& tree = kDiaDeR1;
    auto all = tree;
    all.push_back({"X-A2", {"400", "500"}});
    struct Caso {
        std::string user, bank;
        const decltype(all)* lines;
    };
    for (const Caso& c : {Caso{"red", "0001", &all}, Caso{"norte", "R1", &tree}}) {
        SCOPED_TRACE(c.user);
        if (c.bank == "0001")
            signInAs("0001", "red");
        else
            signInAs("R1", "norte");
        const auto close = [&] {
            exec("DELETE FROM sistemas_lote");
            for (const auto& [cod2, v] : *c.lines) EXPECT_EQ(importa("16", kSistemasDia, cod2, v, c.user, c.bank), "");
            return fin(kSistemasDia, "16", "A", c.user, c.bank);
        };
        ASSERT_EQ(close(), "1");
        // R11's rolled-up row and its posting gone, as older data may lack them.
        exec("DELETE FROM historico_sistemas_rec WHERE id_sistema = 16 AND cod_agencia = 'R11' AND origen = 'R'");
        exec("DELETE FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R11'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        // R11's balances from the day on 50.00 below the top, half of the move posted the day before.
        const std::string m = scalar("SELECT " + tope +
                                     " - 50 - (SELECT MAX(saldo) FROM historico_pendiente_rec WHERE cod_agencia = 'R11' "
                                     "AND fecha >= " +
                                     q(kSistemasDia) + ")");
        for (const auto& [when, amount] : {std::pair<std::string, std::string>{"2026-12-11", "ROUND(" + m + " / 2, 2)"},
                                           {kSistemasDia, m + " - ROUND(" + m + " / 2, 2)"}})
            exec(
                "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, "
                "desc_pago) SELECT 'R11', " +
                q(when) + ", NOW(), '0001', 'red', 0, " + amount + ", 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        const Rows kept = codeState("R", "R11");
        EXPECT_EQ(close(), "1");
        EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), "X-A11, X-R111, R11");
        EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 R11 | SIN MARGEN: El monto deja el saldo de R11 fuera del "
                             "rango admitido"),
                  1);
        EXPECT_EQ(codeState("R", "R11"), kept);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
        EXPECT_EQ(auditCount("% | FUERA DE RANGO: %"), 0);
        EXPECT_EQ(account::breaches(db()), Rows{});
        exec("DELETE FROM acc_fuera_rango");
        exec("DELETE FROM cargos_varios_rec WHERE desc_pago = 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        ASSERT_EQ(fin(kSistemasDia, "16", "E", c.user, c.bank), "3");
        exec("DELETE FROM auditoria WHERE operacion LIKE '%SIN MARGEN%' OR operacion LIKE '%FUERA DE RANGO%'");
    }
}

// A first closing of more than 100 codes moves their accounts straight from its postings, in one pass.
// A line that would carry A2 out of its rows' range is set aside before it, and every other code is
// posted and moved, as with a few codes.
TEST_F(Sistemas, AClosingOfManyCodesMovesTheirAccountsOrSetsAsideTheLineItCannotCarry) {
    addManyAgencies();
    exec(
        "BEGIN NOT ATOMIC FOR c IN (SELECT codigo_age FROM agencias_banca WHERE codigo_age LIKE 'AM%') DO "
        "CALL acc_recalc(c.codigo_age, " +
        q(kSistemasDia) + "); END FOR; END");
    for (const bool a2AtTheBottom : {false, true}) {
        if (a2AtTheBottom) a2AtTheBottomOfItsRange();
        ASSERT_EQ(manyLines(120, 0), "");
        ASSERT_EQ(importa("16", kSistemasDia, "X-A2", {"400", "500"}), "");
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
        EXPECT_EQ(rows("SELECT COUNT(*), SUM(varios) FROM historico_pendiente WHERE cod_agencia LIKE 'AM%' AND fecha = " +
                       q(kSistemasDia)),
                  (Rows{{"120", "8059.20"}}));
        if (!a2AtTheBottom) {
            EXPECT_EQ(account::breaches(db()), Rows{});
            EXPECT_TRUE(accountsAsRecomputed());
            ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3");
            continue;
        }
        EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), "X-A2");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A2'"), "0");
        EXPECT_EQ(account::breaches(db()), Rows{});
        EXPECT_TRUE(accountsAsRecomputed());
    }
}

// A line at the edge of the range beside its siblings' under one sub-bank: A11's line would carry its own
// figure and R11's sums (and R1's above it) out of an amount's range, so it is set aside in words and A11's row stays as
// it was; every rolled-up row is kept and posted, no row is dropped, and no code leaves its range.
TEST_F(Sistemas, ASiblingsLineAtTheEdgeSetsAsideTheSubBankThatCannotSumIt) {
    exec(
        "UPDATE sistemas_lote SET ventas = 999999999999.99, comision = 0, premios = 0, utilidad = 999999999999.99, "
        "utilidad_total = 999999999999.99 WHERE cod_2 = 'X-A11'");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), "X-A11");
    EXPECT_EQ(auditCount("his_sistemas_fin 16 2026-12-12 X-A11 | SIN MARGEN: % fuera del rango admitido"), 1);
    EXPECT_EQ(consoleScalar("SELECT @acc_fuera_codigos"), "");
    EXPECT_EQ(auditCount("% | FUERA DE RANGO: %"), 0);
    EXPECT_EQ(auditCount("his_sistemas_fin A 16 %"), 1);
    EXPECT_EQ(rows("SELECT cod_agencia, origen, utilidad_total FROM historico_sistemas_rec WHERE id_sistema = 16 AND "
                   "fecha = " +
                   q(kSistemasDia) + " ORDER BY cod_agencia"),
              (Rows{{"R1", "R", "672.00"},
                    {"R11", "R", "260.00"},
                    {"R111", "I", "260.00"},
                    {"R1111", "R", "72.00"},
                    {"R2", "R", "-140.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A11'"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia ORDER BY cod_agencia) FROM cargos_varios_rec WHERE tipo_car = 16"),
              "R1,R11,R111,R1111,R2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Sistemas, ClosingRefusesWithoutLinesOrOutsideTheCallersTree) {
    EXPECT_EQ(fin("2026-12-13", "16", "A"), "0");                           // nothing imported
    EXPECT_EQ(fin(kSistemasDia, "10", "A"), "0");                           // not a system
    EXPECT_EQ(fin(kSistemasDia, "16", "A", "red", "0001", "TOK-R1"), "0");  // failed identity
    EXPECT_EQ(fin(kSistemasDia, "16", "X"), "0");
    addUser("R2", "redsur", "clave-redsur", allRights(false));
    signInAs("R2", "redsur");
    EXPECT_EQ(fin(kSistemasDia, "16", "A", "redsur", "R2"), "0");           // lines of R1's tree
    EXPECT_EQ(postings(), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
    EXPECT_GE(auditCount("his_sistemas_fin % | RECHAZADO: %"), 4);
}

// The retained amount comes back on the code's release day: the queda of its days after the previous
// release day, this one included.
TEST_F(Sistemas, QuedaIsReleasedOnItsDay) {
    struct Case {
        const char* dia;
        const char* day;      // the closed day; the two days before it were imported too
        const char* posted;   // utilidad_total 80 + queda 30 - released
    };
    const Case cases[] = {
        {"0", "2026-12-13", "80.00"},    // no retention
        {"1", "2026-12-13", "50.00"},    // Sunday: 10 + 20 + 30 released
        {"1", "2026-12-14", "110.00"},   // Monday
        {"8", "2026-11-30", "50.00"},    // last day of the month
        {"8", "2026-11-29", "110.00"},   // the day before
        {"2", "2026-11-30", "50.00"},    // Monday, with a day of the month before
    };
    for (const Case& k : cases) {
        exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 20");
        exec("INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, ccomision, cpremios, "
             "dia_queda, valor_gan, cqueda) VALUES (20, 'A1', 'Q-A1', 'C2', '0', '0', " + q(k.dia) + ", 20, 'C3')");
        exec("DELETE FROM historico_sistemas_age WHERE id_sistema = 20");
        const std::string d = k.day;
        int n = 0;
        std::vector<std::string> days;
        for (const char* offset : {"2", "1", "0"}) {
            days.push_back(scalar("SELECT " + q(d) + " - INTERVAL " + offset + " DAY"));
            ASSERT_EQ(importa("20", days.back(), "Q-A1", {"100", std::to_string(10 * ++n)}), "") << days.back();
            ASSERT_EQ(fin(days.back(), "20", "A"), "1") << k.dia << " " << days.back();
        }
        EXPECT_EQ(scalar("SELECT monto FROM cargos_varios WHERE tipo_car = 20 AND fecha = " + q(d)), k.posted)
            << k.dia << " " << d;
        for (const std::string& day : days) ASSERT_EQ(fin(day, "20", "E"), "3");
    }
}

// A closing or deletion of a day posts again the code's next release day, by what that release then
// frees: the balances from the release day on move by both changes together, and are judged by them.
// A1 (system 20, releases on Sundays) retains 100,000 on Saturday the 12th against a loss of 50,000
// (posting +50,000); Sunday the 13th releases it (-100,000). Taking the 12th away lowers the 12th by
// 50,000 but raises every balance from the 13th on by 50,000, against a code kept within `room` of the
// top from the 13th on. A line that would leave a code out of range is set aside, a deletion refused;
// nothing moves.
TEST_F(Sistemas, AChangeIsJudgedOnTheReleaseDayItPostsAgain) {
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;
    struct Case {
        std::string label;
        bool loan;             // A1 carries a loan of 100,000
        std::string room;      // the room left at the top from the 13th on
        Lines again;           // the 12th imported again with these lines; none: the 12th deleted
        std::string outcome;   // @ots_sin_margen, or the deletion's refusal ("" when it goes through)
        bool column = false;   // `room` left in the 12th's varios (a charge offset by a payment), not the balance
    };
    const std::vector<Case> cases{
        {"the day deleted", true, "50", {}, "A1 sin lugar"},
        {"the day deleted, with room for the release's change", true, "60000", {}, ""},
        {"the day imported again without the line", true, "50", {{"Q-A2", {"10", "0", "0"}}}, "A1 (Q-A1)"},
        {"the day imported again with the line within room", true, "60000", {{"Q-A2", {"10", "0", "0"}}}, ""},
        // Its posting rises by 50,000 and the release stays: the balance keeps its place, the day's
        // varios would not.
        {"the day's varios carried past the top", true, "40000", {{"Q-A1", {"0", "0", "100000"}}}, "Q-A1", true},
        {"the day's varios within the top", true, "60000", {{"Q-A1", {"0", "0", "100000"}}}, "", true},
    };
    exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 20");
    exec("DELETE FROM historico_sistemas_age WHERE id_sistema = 20");
    exec("DELETE FROM sistemas_lote");
    for (const char* a : {"A1", "A2"})
        exec(std::string(
                 "INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, ccomision, cpremios, "
                 "dia_queda, valor_gan, cqueda) VALUES (20, '") +
             a + "', 'Q-" + a + "', 'C2', '0', 'C3', 1, 0, 'C4')");
    // A1's rows of system 20 and their postings.
    const auto state = [&] {
        Rows r = rows(
            "SELECT fecha, utilidad_total, queda, IFNULL(liberado, '-') FROM historico_sistemas_age "
            "WHERE id_sistema = 20 AND cod_agencia = 'A1' ORDER BY 1");
        for (auto& p : rows("SELECT fecha, monto FROM cargos_varios WHERE tipo_car = 20 AND cod_agencia = 'A1' ORDER BY 1"))
            r.push_back(p);
        return r;
    };
    for (const Case& c : cases) {
        if (c.loan)
            exec(
                "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
                "VALUES ('A', 'A1', 'P', 100000, 40, 127, '2026-12-11', 'R1', '0001', 'red')");
        ASSERT_EQ(importa("20", "2026-12-12", "Q-A1", {"0", "50000", "100000"}), "") << c.label;
        ASSERT_EQ(fin("2026-12-12", "20", "A"), "1") << c.label;
        ASSERT_EQ(importa("20", "2026-12-13", "Q-A1", {"0", "0", "0"}), "") << c.label;
        ASSERT_EQ(fin("2026-12-13", "20", "A"), "1") << c.label;
        ASSERT_EQ(postings("20"), (Rows{{"A", "A1", "2026-12-12", "50000.00"}, {"A", "A1", "2026-12-13", "-100000.00"}}))
            << c.label;
        if (c.column) {
            exec("SET @tope = 999999999999.99 - " + c.room +
                 " - (SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '2026-12-12')");
            // Another system's posting, which adds to varios as this one's does.
            exec(
                "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
                "VALUES ('A1', '2026-12-12', NOW(), '0001', 'red', 16, @tope, 'tope')");
            exec(
                "INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, monto, tipo) "
                "VALUES ('A1', '2026-12-12', NOW(), '0001', @tope, '0')");
        } else {
            // The rise, in two postings (one would not fit a posting's amount): half on the 11th, half on the 13th.
            exec("SET @tope = 999999999999.99 - " + c.room +
                 " - acc_por_venir('A1', 0) - (SELECT MAX(saldo) FROM historico_pendiente WHERE cod_agencia = 'A1' "
                 "AND fecha >= '2026-12-13')");
            exec(
                "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
                "VALUES ('A1', '2026-12-11', NOW(), '0001', 'red', 0, ROUND(@tope / 2, 2), 'tope'), "
                "('A1', '2026-12-13', NOW(), '0001', 'red', 0, @tope - ROUND(@tope / 2, 2), 'tope')");
        }
        exec("CALL acc_recalc('A1', '2026-12-11')");
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        const Rows before = state(), balances = accountRows();
        if (c.again.empty()) {
            EXPECT_EQ(fin("2026-12-12", "20", "E"), c.outcome.empty() ? "3" : "0") << c.label;
            if (!c.outcome.empty()) {
                EXPECT_EQ(auditCount("his_sistemas_fin E 20 2026-12-12 % | RECHAZADO: No se puede eliminar el cierre: %" +
                                     c.outcome + "%"),
                          1)
                    << c.label;
                EXPECT_EQ(accountRows(), balances) << c.label;
                EXPECT_EQ(state(), before) << c.label;
            }
        } else {
            for (const auto& [cod2, v] : c.again) ASSERT_EQ(importa("20", "2026-12-12", cod2, v), "") << c.label;
            ASSERT_EQ(fin("2026-12-12", "20", "A"), "1") << c.label;
            EXPECT_EQ(consoleScalar("SELECT @ots_sin_margen"), c.outcome) << c.label;
            if (!c.outcome.empty()) {
                EXPECT_EQ(state(), before) << c.label;
            }
        }
        if (c.outcome.empty()) {
            EXPECT_EQ(scalar("SELECT monto FROM cargos_varios WHERE tipo_car = 20 AND cod_agencia = 'A1' AND fecha = "
                             "'2026-12-13'"),
                      c.column ? "-100000.00" : "0.00")
                << c.label;
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << c.label;
        EXPECT_EQ(scalar("SELECT acc_margen_error('A1', 0, 0, 'x')"), "") << c.label;
        EXPECT_TRUE(accountsAsRecomputed()) << c.label;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.label;
        exec("DELETE FROM acc_fuera_rango");
        exec("DELETE FROM cargos_varios WHERE desc_pago = 'tope'");
        exec("DELETE FROM pagos_envios WHERE cod_agencia = 'A1' AND fecha = '2026-12-12' AND monto > 1000000000");
        exec("DELETE FROM prestamos WHERE descripcion = 'P'");
        for (const char* day : {"2026-12-13", "2026-12-12"}) fin(day, "20", "E");
        exec("CALL acc_recalc('A1', '2026-12-11')");
        exec("CALL acc_recalc('A2', '2026-12-11')");
        ASSERT_EQ(postings("20"), Rows{}) << c.label;
    }
}

// A release day's posting follows the retained rows of the days before it whatever the order of the
// closings, re-imports and deletions: A1 retains 2 % of its sales and releases on Sundays; Friday,
// Saturday and Sunday are closed in every order, then Saturday is imported again at other figures,
// deleted and closed again, and Friday deleted. After each step the postings are those of the days
// closed in date order.
TEST_F(Sistemas, AReleaseDaysPostingFollowsItsRetainedDaysInEveryOrderOfClosing) {
    ASSERT_EQ(porSistemas("age",
                          params("16", "A1", "X-A1", "M", "10", "20", "C2", "C2*POR/100", "C3", "1", "2", "VENTAS*QUE/100")),
              "1");
    const std::vector<std::string> dias{"2026-12-11", "2026-12-12", "2026-12-13"};
    auto cierra = [&](const std::string& dia, const std::string& ventas) {
        EXPECT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(dia) + ", 'red', '0001', " + q(tokenOf("0001")) + ")"),
                  "");
        EXPECT_EQ(importa("16", dia, "X-A1", {ventas, "0"}), "") << dia;
        EXPECT_EQ(fin(dia, "16", "A"), "1") << dia;
    };
    // The postings of the days closed (day -> sales), closed in date order from a clean state.
    std::map<std::map<std::string, std::string>, Rows> enOrden;
    auto esperado = [&](const std::map<std::string, std::string>& cerrados) {
        if (!enOrden.count(cerrados)) {
            EXPECT_EQ(postings(), Rows{}) << "a state computed before the steps";
            for (const auto& [d, v] : cerrados) cierra(d, v);
            enOrden[cerrados] = postings();
            for (const auto& [d, v] : cerrados) EXPECT_EQ(fin(d, "16", "E"), "3");
        }
        return enOrden[cerrados];
    };
    std::vector<int> orden{0, 1, 2};
    int pasos = 0, distintos = 0;
    std::string primero;
    do {
        // Precomputed first: the oracle closes days itself.
        for (const std::map<std::string, std::string>& m : {std::map<std::string, std::string>{},
                                                            {{dias[orden[0]], "1000"}},
                                                            {{dias[orden[0]], "1000"}, {dias[orden[1]], "1000"}},
                                                            {{dias[0], "1000"}, {dias[1], "1000"}, {dias[2], "1000"}},
                                                            {{dias[0], "1000"}, {dias[1], "5000"}, {dias[2], "1000"}},
                                                            {{dias[0], "1000"}, {dias[2], "1000"}},
                                                            {{dias[1], "1000"}, {dias[2], "1000"}}})
            esperado(m);
        std::map<std::string, std::string> cerrados;
        std::string traza;
        auto paso = [&](const std::string& que) {
            traza += " " + que;
            ++pasos;
            if (postings() != esperado(cerrados)) {
                ++distintos;
                if (primero.empty()) primero = traza;
            }
        };
        for (int i : orden) {
            cierra(dias[i], "1000");
            cerrados[dias[i]] = "1000";
            paso("cierra " + dias[i]);
        }
        cierra(dias[1], "5000");
        cerrados[dias[1]] = "5000";
        paso("reimporta " + dias[1] + " a 5000");
        ASSERT_EQ(fin(dias[1], "16", "E"), "3");
        cerrados.erase(dias[1]);
        paso("borra " + dias[1]);
        cierra(dias[1], "1000");
        cerrados[dias[1]] = "1000";
        paso("cierra " + dias[1]);
        ASSERT_EQ(fin(dias[0], "16", "E"), "3");
        cerrados.erase(dias[0]);
        paso("borra " + dias[0]);
        for (const auto& d : {dias[1], dias[2]}) ASSERT_EQ(fin(d, "16", "E"), "3");
        EXPECT_EQ(postings(), Rows{});
    } while (std::next_permutation(orden.begin(), orden.end()));
    std::printf("release steps %d, postings not those of the days closed in date order after %d\n", pasos, distintos);
    EXPECT_EQ(distintos, 0) << primero;
    EXPECT_TRUE(accountsAsRecomputed());
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Every code's retention is released once: the queda of its rows up to its last row that released
// equals what its postings released (utilidad_total + queda - posting), however the days were closed,
// deleted and re-imported, with a release day's line missing, a release day deleted, or the release
// weekday changed between days. A1 and A11 retain 2 % of their sales and release on Sundays (the 6th and
// the 13th); A1 has no line on Sunday the 6th.
TEST_F(Sistemas, EveryRetentionIsReleasedOnceWhateverTheOrderOfTheDays) {
    for (const char* a : {"A1", "A11"})
        ASSERT_EQ(porSistemas("age", params("16", a, std::string("X-") + a, "M", "10", "20", "C2", "C2*POR/100", "C3", "1",
                                            "2", "VENTAS*QUE/100")),
                  "1")
            << a;
    auto cierra = [&](const std::string& dia, const std::vector<std::string>& cods, const std::string& ventas = "1000") {
        EXPECT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(dia) + ", 'red', '0001', " + q(tokenOf("0001")) + ")"),
                  "");
        for (const auto& c : cods) EXPECT_EQ(importa("16", dia, c, {ventas, "0"}), "") << dia << " " << c;
        EXPECT_EQ(fin(dia, "16", "A"), "1") << dia;
    };
    // Per code: (retained up to its last row that released, released) where they differ.
    auto descuadre = [&] {
        return rows(
            "SELECT h.cod_agencia, SUM(h.queda), SUM(h.utilidad_total + h.queda - c.monto) FROM historico_sistemas_age h "
            "JOIN cargos_varios c ON c.id = h.id_cargo WHERE h.id_sistema = 16 AND h.fecha <= (SELECT MAX(x.fecha) FROM "
            "historico_sistemas_age x JOIN cargos_varios y ON y.id = x.id_cargo WHERE x.id_sistema = 16 AND "
            "x.cod_agencia = h.cod_agencia AND x.utilidad_total + x.queda <> y.monto) GROUP BY h.cod_agencia HAVING "
            "SUM(h.queda) <> SUM(h.utilidad_total + h.queda - c.monto) ORDER BY 1");
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> dias{{"2026-12-05", {"X-A1", "X-A11"}},
                                                                             {"2026-12-06", {"X-A11"}},
                                                                             {"2026-12-12", {"X-A1"}},
                                                                             {"2026-12-13", {"X-A1"}}};
    std::vector<int> orden{0, 1, 2, 3};
    int pasos = 0, descuadres = 0;
    std::string primero;
    auto paso = [&](const std::string& traza) {
        ++pasos;
        const Rows d = descuadre();
        if (d.empty()) return;
        ++descuadres;
        if (primero.empty()) primero = traza + ": " + d[0][0] + " retained " + d[0][1] + ", released " + d[0][2];
    };
    do {
        std::string traza;
        for (int i : orden) {
            cierra(dias[i].first, dias[i].second);
            paso(traza += " cierra " + dias[i].first);
        }
        // The 13th releases the 5th, the 12th and itself: 60.00 (A1's line 1000: 720 + 20 - 60).
        EXPECT_EQ(scalar("SELECT monto FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A1' AND fecha = "
                         "'2026-12-13'"),
                  "680.00")
            << traza;
        cierra("2026-12-12", {"X-A1"}, "5000");
        paso(traza += " reimporta 2026-12-12");
        ASSERT_EQ(fin("2026-12-06", "16", "E"), "3");
        paso(traza += " borra 2026-12-06");
        ASSERT_EQ(fin("2026-12-13", "16", "E"), "3");
        paso(traza += " borra 2026-12-13");
        cierra("2026-12-13", {"X-A1", "X-A11"});
        paso(traza += " cierra 2026-12-13");
        for (const char* d : {"2026-12-05", "2026-12-12", "2026-12-13"}) ASSERT_EQ(fin(d, "16", "E"), "3");
        EXPECT_EQ(postings(), Rows{});
    } while (std::next_permutation(orden.begin(), orden.end()));
    // The release weekday changed between days: Saturday retains, Sunday releases both days, then the
    // release day is Monday: Monday releases its own retention only, and the Saturday re-imported moves
    // no release again.
    cierra("2026-12-12", {"X-A1"});
    cierra("2026-12-13", {"X-A1"});
    ASSERT_EQ(porSistemas("age",
                          params("16", "A1", "X-A1", "M", "10", "20", "C2", "C2*POR/100", "C3", "2", "2", "VENTAS*QUE/100")),
              "1");
    cierra("2026-12-14", {"X-A1"});
    paso(" dia_queda 2, cierra 2026-12-14");
    cierra("2026-12-12", {"X-A1"});
    paso(" dia_queda 2, reimporta 2026-12-12");
    EXPECT_EQ(rows("SELECT fecha, monto FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A1' ORDER BY 1"),
              (Rows{{"2026-12-12", "740.00"}, {"2026-12-13", "700.00"}, {"2026-12-14", "720.00"}}));
    std::printf("retention steps %d, retained and released apart after %d\n", pasos, descuadres);
    EXPECT_EQ(descuadres, 0) << primero;
    EXPECT_TRUE(accountsAsRecomputed());
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A direct call with a summary longer than 64 KB closes the day and keeps the summary's first 2,000
// characters, as it keeps any summary's.
TEST_F(Sistemas, AClosingWithASummaryOfAnyLengthKeepsItsFirstCharacters) {
    EXPECT_EQ(consoleScalar("SELECT his_sistemas_fin(" + q(kSistemasDia) + ", '16', " + q(std::string(70000, 'r')) +
                            ", 'A', 'red', '0001', " + q(tokenOf("0001")) + ")"),
              "1");
    EXPECT_EQ(scalar("SELECT CHAR_LENGTH(resumen) FROM cierres_sistemas WHERE ide_sistema = 16"), "2000");
}

// A code the collation matches ("x-a1", a trailing no-break space, fullwidth letters) is the code of
// X-A1: its line is kept, audited and closed as the parameter row spells it.
TEST_F(Sistemas, ACodeTheCollationMatchesIsKeptAsItsParameterRowSpellsIt) {
    for (const std::string variante : {"x-a1", "X-A1\u00A0", "\uFF38-\uFF211"}) {
        ASSERT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(kSistemasDia) + ", 'red', '0001', " + q(tokenOf("0001")) +
                              ")"),
                  "");
        ASSERT_EQ(importa("16", kSistemasDia, variante, {"1000", "300"}), "") << variante;
        EXPECT_EQ(scalar("SELECT HEX(cod_2) FROM sistemas_lote WHERE id_sistema = 16"), "582D4131") << variante;
        EXPECT_EQ(scalar("SELECT operacion LIKE BINARY 'his_sistemas_pro 16 2026-12-12 X-A1 [1000|300|%' FROM "
                         "auditoria ORDER BY id DESC LIMIT 1"),
                  "1")
            << variante;
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
        EXPECT_EQ(scalar("SELECT HEX(cod_2) FROM historico_sistemas_age WHERE id_sistema = 16"), "582D4131") << variante;
    }
}

TEST_F(Sistemas, DeletingAClosingRestoresTheAccounts) {
    const Rows before = accountRows();
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    ASSERT_NE(accountRows(), before);

    // Not from a console of another tree, nor with a failed identity.
    addUser("R2", "redsur", "clave-redsur", allRights(false));
    signInAs("R2", "redsur");
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "redsur", "R2"), "0");
    signInAs("R11", "redr");
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "redr", "R11"), "0");
    signInAs("0001", "red");
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "red", "0001", "TOK-R1"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "1");

    EXPECT_EQ(fin(kSistemasDia, "16", "E"), "3");
    EXPECT_EQ(accountRows(), before);
    EXPECT_EQ(postings(), Rows{});
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16) + (SELECT COUNT(*) "
                     "FROM historico_sistemas_rec) + (SELECT COUNT(*) FROM sistemas_sin_codigo) + (SELECT COUNT(*) "
                     "FROM cierres_sistemas)"),
              "0");
    EXPECT_EQ(fin(kSistemasDia, "16", "E"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Sistemas, DeletingAClosingOfADayNotOpenedLeavesNoRow) {
    // The 5th was never opened: its day rows exist only for what the closing posted, and go with it.
    ASSERT_EQ(importa("16", "2026-12-05", "X-A1", {"300", "10"}), "");
    const Rows before = accountRows();
    ASSERT_EQ(fin("2026-12-05", "16", "A"), "1");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-05'"), "0");
    ASSERT_EQ(fin("2026-12-05", "16", "E"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-05'"), "0");
    EXPECT_EQ(accountRows(), before);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Sistemas, AClosingOfASubBankStaysInItsTree) {
    // R11 imports and closes its own tree's line of R1's system: it posts on the agency; the rolled-up rows
    // above the line are derived from it, no bank's: R11's, below the system's owner, with its posting;
    // R1's, the owner's own, for the reports only. The head office may delete the closing, and the rows
    // derived from its line go with it.
    signInAs("R11", "redr");
    ASSERT_EQ(importa("20", "2026-12-13", "Y-A11", {"300", "100", "30"}, "redr", "R11"), "");
    ASSERT_EQ(fin("2026-12-13", "20", "A", "redr", "R11"), "1");
    EXPECT_EQ(postings("20"), (Rows{{"A", "A11", "2026-12-13", "127.50"}, {"R", "R11", "2026-12-13", "127.50"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, cod_padre, niv_ban, origen, banca, id_cargo IS NULL FROM historico_sistemas_rec "
                   "WHERE id_sistema = 20 ORDER BY 1"),
              (Rows{{"R1", "", "1", "R", "", "1"}, {"R11", "R1", "2", "R", "", "0"}}));
    signInAs("0001", "red");
    EXPECT_EQ(fin("2026-12-13", "20", "E"), "3");
    EXPECT_EQ(postings("20"), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 20"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Sistemas, ParameterWritersCheckBeforeWriting) {
    auto p = [&](const std::string& code, const std::string& cod2, const std::string& mode) {
        return params("16", code, cod2, mode);
    };
    auto with = [](std::vector<std::string> v, std::size_t i, const std::string& value) {
        v[i] = value;
        return v;
    };
    struct Case {
        const char* kind;
        std::vector<std::string> args;
        const char* answer;
    };
    const Case cases[] = {
        {"age", p("A1", "X-A1", "A"), "El codigo ya tiene parametros para este sistema"},
        {"age", p("A3", "X-A3", "M"), "0"},
        {"age", p("A3", "X-A3", "E"), "0"},
        {"age", p("A3", "X-R111", "A"), "El codigo alterno X-R111 ya esta asignado en este sistema"},
        {"rec", p("R2", "X-A2", "A"), "El codigo alterno X-A2 ya esta asignado en este sistema"},
        {"age", with(p("A3", "X-A3", "A"), 4, "101"), "El porcentaje debe estar entre 0 y 100"},
        {"age", with(p("A3", "X-A3", "A"), 9, "-1"), "El porcentaje de ganancia debe estar entre 0 y 100"},
        {"age", with(p("A3", "X-A3", "A"), 7, "9"), "El dia de queda debe estar entre 0 y 8"},
        {"age", with(p("A3", "X-A3", "A"), 5, "C2**2"), "Formula invalida: C2**2"},
        {"age", with(p("A3", "X-A3", "A"), 12, "SLEEP(5)"), "Formula invalida: SLEEP(5)"},
        {"age", with(p("A3", "X-A3", "A"), 3, ""), "Formula invalida: "},
        {"age", p("A3", "", "A"), "El codigo alterno no debe estar en blanco"},
        {"age", p("05", "X-05", "A"), "La agencia no existe"},
        {"rec", p("0001", "X-0001", "A"), "El receptor no existe"},
        {"age", with(p("A3", "X-A3", "A"), 0, "10"), "El sistema no existe"},
        {"age", with(p("A3", "X-A3", "A"), 15, "TOK-R1"), "Equipo no autorizado para esta banca"},
        {"age", with(p("A3", "X-A3", "A"), 11, "Z"), "Modo invalido"},
    };
    const std::string count = "SELECT (SELECT COUNT(*) FROM porcentaje_sistemas_age) + (SELECT COUNT(*) FROM "
                              "porcentaje_sistemas_rec)";
    const std::string before = scalar(count);
    for (const Case& k : cases) EXPECT_EQ(porSistemas(k.kind, k.args), k.answer) << k.args[1] << " " << k.args[2];
    EXPECT_EQ(scalar(count), before);
    // Copies: from an origin without a row, to an agency that does not exist.
    EXPECT_EQ(copia("age", {"16", "A3", "A2", "X-N", "C", "red", "0001", tokenOf("0001")}), "0");
    EXPECT_EQ(copia("age", {"16", "A1", "05", "X-N", "C", "red", "0001", tokenOf("0001")}), "La agencia no existe");
    EXPECT_EQ(copia("age", {"16", "A1", "A3", "X-A2", "C", "red", "0001", tokenOf("0001")}),
              "El codigo alterno X-A2 ya esta asignado en este sistema");
    EXPECT_EQ(scalar(count), before);

    // A sub-bank console: codes outside its tree are refused, and a copy reads no origin outside it.
    signInAs("R11", "redr");
    auto r11 = [&](std::vector<std::string> v) {
        v[13] = "redr";
        v[14] = "R11";
        v[15] = tokenOf("R11");
        return v;
    };
    EXPECT_EQ(porSistemas("age", r11(p("A2", "X-N", "M"))), "El codigo A2 no pertenece a su red");
    EXPECT_EQ(porSistemas("rec", r11(p("R1", "X-N", "E"))), "El codigo R1 no pertenece a su red");
    EXPECT_EQ(copia("age", {"16", "A1", "A111", "X-N", "C", "redr", "R11", tokenOf("R11")}), "0");

    // Valid: add, modify, copy and delete each answer '1'.
    signInAs("0001", "red");
    EXPECT_EQ(porSistemas("age", p("A3", "X-A3", "A")), "1");
    EXPECT_EQ(porSistemas("age", with(p("A3", "x-a3", "M"), 9, "35,5")), "1");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_2, valor_gan) FROM porcentaje_sistemas_age WHERE cod_agencia = 'A3' "
                     "AND ide_sistema = 16"),
              "x-a3|35.50");
    EXPECT_EQ(copia("rec", {"16", "R111", "R2", "X-R2", "C", "red", "0001", tokenOf("0001")}), "1");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_2, valor_gan, cventas) FROM porcentaje_sistemas_rec WHERE "
                     "cod_agencia = 'R2'"),
              "X-R2|50.00|C2");
    EXPECT_EQ(porSistemas("age", p("A3", "", "E")), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_sistemas_age WHERE cod_agencia = 'A3'"), "0");
    EXPECT_GE(auditCount("por_sistemas_% | RECHAZADO: %"), 17);
}

// ---- the banks of one tree at work on one day -----------------------------------------------------

// A bank that closes system 16 on kSistemasDia through a console of its own: who, and its file's lines.
struct Banco {
    std::string banca, usuario;
    std::vector<std::array<std::string, 3>> lineas;   // cod_2, C2, C3
};

class SistemasRed : public Sistemas {
protected:
    void SetUp() override {
        Sistemas::SetUp();
        if (HasFatalFailure()) return;
        addUser("R1", "cajar1", "clave-cajar1", allRights(false));
        addUser("R2", "redsur", "clave-redsur", allRights(false));
        exec("UPDATE usuarios_banca SET dia_cargo = 999 WHERE usuario_ban IN ('red', 'redr')");
        exec("DELETE FROM sistemas_lote");
    }
    std::unique_ptr<db::Connection> consola(const Banco& b) {
        auto c = std::make_unique<db::Connection>();
        EXPECT_TRUE(c->connect(db().consoleParams()));
        signInAs(*c, b.banca, b.usuario);
        return c;
    }
    // A new import of b's lines of the day of system sis on c: "" or the failure.
    static std::string importaEn(db::Connection& c, const Banco& b, const std::string& sis = "16") {
        const std::string quien = ", " + c.quote(b.usuario) + ", " + c.quote(b.banca) + ", " + c.quote(tokenOf(b.banca)) +
                                  ")";
        if (!c.execute("CALL his_sistemas_lote(" + c.quote(sis) + ", " + c.quote(kSistemasDia) + quien))
            return c.lastError().sqlstate + ": " + c.lastError().message;
        std::string lineas = "[";
        for (const auto& l : b.lineas)
            lineas += std::string(lineas.size() > 1 ? "," : "") + "[\"" + l[0] + "\",\"" + l[1] + "\",\"" + l[2] +
                      "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]";
        if (!c.execute("CALL his_sistemas_pro_lote(" + c.quote(sis) + ", " + c.quote(kSistemasDia) + ", " +
                       c.quote(lineas + "]") + quien))
            return c.lastError().sqlstate + ": " + c.lastError().message;
        return {};
    }
    // The closing ('A') or its deletion ('E') on c, run again after a deadlock as the console runs a
    // function (at most three more times): the answer, or "SQLSTATE number: message" of a failure.
    static std::string finEn(db::Connection& c, const Banco& b, const std::string& modo, const std::string& sis = "16") {
        std::vector<db::ResultSet> rs;
        const std::string sql = "SELECT his_sistemas_fin(" + c.quote(kSistemasDia) + ", " + c.quote(sis) + ", 'resumen', " +
                                c.quote(modo) + ", " + c.quote(b.usuario) + ", " + c.quote(b.banca) + ", " +
                                c.quote(tokenOf(b.banca)) + ")";
        bool ok = c.execute(sql, &rs);
        for (int again = 0; !ok && again < 3 && c.lastError().number == db::Error::kDeadlock; ++again) {
            rs.clear();
            ok = c.execute(sql, &rs);
        }
        if (!ok) return c.lastError().sqlstate + " " + std::to_string(c.lastError().number) + ": " + c.lastError().message;
        return rs.empty() || rs[0].rows.empty() ? std::string("(sin respuesta)") : rs[0].rows[0][0].value_or("NULL");
    }
    // A statement as its caller runs it: a function's again after a deadlock (the console's bound; the
    // closing's sender's, eight times with a pause), a procedure once. The answer, or "RAW <number>:
    // <message>" for an error that is not a refusal.
    static std::string corre(db::Connection& c, const std::string& sql) {
        std::vector<db::ResultSet> rs;
        bool ok = c.execute(sql, &rs);
        const int bound = sql.find("his_sistemas_fin") != std::string::npos ? 8 : 3;
        for (int again = 0;
             !ok && again < bound && sql.rfind("SELECT", 0) == 0 && c.lastError().number == db::Error::kDeadlock; ++again) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * (again + 1)));
            rs.clear();
            ok = c.execute(sql, &rs);
        }
        if (!ok)
            return c.lastError().sqlstate == "45000"
                       ? "refused: " + c.lastError().message
                       : "RAW " + std::to_string(c.lastError().number) + ": " + c.lastError().message;
        return rs.empty() || rs[0].rows.empty() ? std::string("ok") : rs[0].rows[0][0].value_or("NULL");
    }
    // The day of system sis as the tests compare it: every row, the postings summed by code, and every
    // day row of the accounts; with `quien`, the bank that owns each row and posting ('' for a rolled-up
    // row's, which is no bank's).
    Rows dia(bool quien, const std::string& sis = "16") {
        const std::string banca = quien ? "banca" : "''",
                          cond = "id_sistema = " + q(sis) + " AND fecha = " + q(kSistemasDia);
        Rows r = rows(
            "SELECT 'A', cod_agencia, cod_banca, ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, "
            "id_cargo IS NULL, " +
            banca + " FROM historico_sistemas_age WHERE " + cond +
            " UNION ALL SELECT 'R', cod_agencia, cod_padre, ventas, comision, premios, utilidad, utilidad_total, "
            "CONCAT(origen, niv_ban, cod_2), error_formula, id_cargo IS NULL, " +
            banca + " FROM historico_sistemas_rec WHERE " + cond +
            " UNION ALL SELECT 'CA', cod_agencia, '', SUM(monto), COUNT(*), '', '', '', '', '', '', " +
            (quien ? "GROUP_CONCAT(banca ORDER BY banca)" : "''") + " FROM cargos_varios WHERE tipo_car = " + q(sis) +
            " AND fecha = " + q(kSistemasDia) +
            " GROUP BY cod_agencia"
            " UNION ALL SELECT 'CR', cod_agencia, '', SUM(monto), COUNT(*), '', '', '', '', '', '', " +
            (quien ? "GROUP_CONCAT(banca ORDER BY banca)" : "''") + " FROM cargos_varios_rec WHERE tipo_car = " + q(sis) +
            " AND fecha = " + q(kSistemasDia) + " GROUP BY cod_agencia ORDER BY 1, 2");
        for (const auto& a : accountRows()) r.push_back(a);
        return r;
    }
};

const Banco kCentral{"0001", "red", {{"X-A1", "1000", "300"}, {"X-A2", "400", "500"}}};
const Banco kR1{"R1", "cajar1", {{"X-A11", "500", "100"}}};
const Banco kR11{"R11", "redr", {{"X-A111", "200", "50"}, {"X-R111", "800", "200"}}};

// Closings of one tree and day at the same moment, by two and by four banks (each its own lines), 50
// and 20 rounds: every one answers, none with a raw error of the server, and the day's rows, postings
// and accounts are those of the same closings made one after the other. A closing that waited for
// another takes the day's lock row before it reads anything, so it acts on what that one committed. A
// bank below one that closed first finds the day closed ('0'); closing before it, its lines are
// replaced: the day is the same either way.
TEST_F(SistemasRed, ClosingsOfOneTreeAndDayAtOnceEndAsOneAfterTheOther) {
    const Rows vacio = dia(true);
    auto carrera = [&](const std::vector<Banco>& bancos, int rondas) {
        // A bank with another of the race above it may find the day closed.
        auto puedeNo = [&](std::size_t i) {
            for (const Banco& b : bancos)
                if (b.banca != bancos[i].banca &&
                    scalar("SELECT acc_banca_superior(" + q(bancos[i].banca) + ", " + q(b.banca) + ")") == "1")
                    return true;
            return false;
        };
        std::vector<std::unique_ptr<db::Connection>> cs;
        for (const Banco& b : bancos) cs.push_back(consola(b));
        for (std::size_t i = 0; i < bancos.size(); ++i) {
            if (puedeNo(i)) continue;
            ASSERT_EQ(importaEn(*cs[i], bancos[i]), "");
            ASSERT_EQ(finEn(*cs[i], bancos[i], "A"), "1") << bancos[i].banca;
        }
        const Rows serie = dia(true);
        // The day opened again: each bank with none of the race above it deletes its closing.
        auto borra = [&] {
            for (std::size_t i = 0; i < bancos.size(); ++i)
                if (!puedeNo(i)) {
                    ASSERT_EQ(finEn(*cs[i], bancos[i], "E"), "3") << bancos[i].banca;
                }
        };
        borra();
        ASSERT_EQ(dia(true), vacio);
        int fallas = 0;
        for (int ronda = 0; ronda < rondas && fallas < 3; ++ronda) {
            for (std::size_t i = 0; i < bancos.size(); ++i) ASSERT_EQ(importaEn(*cs[i], bancos[i]), "");
            std::barrier juntos(static_cast<std::ptrdiff_t>(bancos.size()));
            std::vector<std::string> respuestas(bancos.size());
            {
                std::vector<std::jthread> hilos;
                for (std::size_t i = 0; i < bancos.size(); ++i)
                    hilos.emplace_back([&, i] {
                        juntos.arrive_and_wait();
                        respuestas[i] = finEn(*cs[i], bancos[i], "A");
                    });
            }
            for (std::size_t i = 0; i < bancos.size(); ++i) {
                const bool bien = respuestas[i] == "1" || (puedeNo(i) && respuestas[i] == "0");
                EXPECT_TRUE(bien) << "round " << ronda << ", " << bancos[i].banca << ": " << respuestas[i];
                fallas += !bien;
            }
            const Rows ahora = dia(true);
            EXPECT_EQ(ahora, serie) << "round " << ronda;
            fallas += ahora != serie;
            borra();
        }
        EXPECT_EQ(dia(true), vacio);
        EXPECT_EQ(account::breaches(db()), Rows{});
    };
    carrera({kCentral, kR11}, 50);
    const Banco r2{"R2", "redsur", {{"X-A2", "400", "500"}}};
    carrera({kR11, r2}, 50);
    carrera({Banco{"0001", "red", {{"X-A1", "1000", "300"}}}, kR1, kR11, r2}, 20);
    carrera({kR1, r2}, 20);
}

// The head office, R1 and R11 close their lines of one day in every order and then delete their
// closings in every order: after every closing and deletion the day is what one closing of the lines
// left gives (rows, postings summed by code, accounts). A closing replaces the lines of the banks below
// it, and a day a bank above closed is closed for the banks below it (their closing and deletion answer
// '0'). A rolled-up row is derived from every line below it, whoever closed it, and derived again, with
// its posting, whenever a line below it changes.
TEST_F(SistemasRed, ClosingsAndDeletionsInEveryOrderLeaveTheDayOfOneClosing) {
    const std::vector<Banco> bancos{kCentral, kR1, kR11};
    // Each bank with those below it, as bits (a deletion takes back its own closing and those below it).
    const int debajo[] = {0b111, 0b110, 0b100};
    // The banks strictly above each one.
    const int arriba[] = {0b000, 0b001, 0b011};
    auto central = consola(kCentral);
    std::vector<std::unique_ptr<db::Connection>> cs;
    for (const Banco& b : bancos) cs.push_back(consola(b));
    // One closing by the head office of the lines of each set of banks.
    std::map<int, Rows> una;
    for (int set = 0; set < 8; ++set) {
        Banco todas{"0001", "red", {}};
        for (int i = 0; i < 3; ++i)
            if (set >> i & 1) todas.lineas.insert(todas.lineas.end(), bancos[i].lineas.begin(), bancos[i].lineas.end());
        if (set) {
            ASSERT_EQ(importaEn(*central, todas), "");
            ASSERT_EQ(finEn(*central, todas, "A"), "1");
        }
        una[set] = dia(false);
        if (set) {
            ASSERT_EQ(finEn(*central, todas, "E"), "3");
        }
    }
    ASSERT_NE(una[7], una[0]);
    std::vector<int> orden{0, 1, 2};
    std::vector<std::vector<int>> ordenes;
    do ordenes.push_back(orden);
    while (std::next_permutation(orden.begin(), orden.end()));
    for (const auto& cierres : ordenes)
        for (const auto& borrados : ordenes) {
            std::string traza;
            int cerrado = 0;
            for (int i : cierres) {
                traza += " cierra " + bancos[i].banca;
                const bool abierto = !(cerrado & arriba[i]);
                EXPECT_EQ(importaEn(*cs[i], bancos[i]).empty(), abierto) << traza;
                if (abierto) {
                    ASSERT_EQ(finEn(*cs[i], bancos[i], "A"), "1") << traza;
                    cerrado = (cerrado & ~debajo[i]) | 1 << i;
                }
                EXPECT_EQ(dia(false), una[cerrado]) << traza;
            }
            for (int i : borrados) {
                traza += " borra " + bancos[i].banca;
                const bool borra = (cerrado & debajo[i]) && !(cerrado & arriba[i]);
                EXPECT_EQ(finEn(*cs[i], bancos[i], "E"), borra ? "3" : "0") << traza;
                if (borra) cerrado &= ~debajo[i];
                EXPECT_EQ(dia(false), una[cerrado]) << traza;
            }
            ASSERT_FALSE(HasFailure()) << traza;
        }
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Nothing is locked before the caller is checked. A connection of the console's account that never
// signed in calls the closing with autocommit off and keeps its transaction open: refused, it holds no
// lock row, and the head office's closing of that system and day goes through at once. A signed-in user
// who pays with autocommit off, or inside a transaction it opened, is refused in words, and the nightly
// close of the day does not wait for it.
TEST_F(SistemasRed, ACallerNotCheckedOrInsideItsOwnTransactionHoldsNoLockRow) {
    const std::string dia = kSistemasDia, token = q(tokenOf("0001"));
    db::Connection extrano;
    ASSERT_TRUE(extrano.connect(db().consoleParams()));
    ASSERT_TRUE(extrano.execute("SET autocommit = 0"));
    std::vector<db::ResultSet> rs;
    ASSERT_TRUE(extrano.execute("SELECT his_sistemas_fin(" + q(dia) + ", '16', 'x', 'A', '', '', '')", &rs));
    EXPECT_EQ(rs.at(0).rows.at(0)[0].value_or("NULL"), "0");
    auto cierre = consola(kCentral);
    ASSERT_TRUE(cierre->execute("SET SESSION innodb_lock_wait_timeout = 3"));
    ASSERT_EQ(importaEn(*cierre, kCentral), "");
    EXPECT_EQ(finEn(*cierre, kCentral, "A"), "1");
    ASSERT_TRUE(extrano.execute("ROLLBACK"));

    auto caja = consola(kCentral);
    const std::string paga = "SELECT b_pago_envio_age('A1', " + q(dia) + ", '5.00', 'x', 'red', '0001', '0', '', '0', " +
                             token + ")";
    const std::string enTransaccion =
        "La operacion no se hace dentro de una transaccion abierta en la conexion: terminela e intente de nuevo";
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams()));
    ASSERT_TRUE(noche.execute("SET SESSION innodb_lock_wait_timeout = 3"));
    for (const char* abre : {"SET autocommit = 0", "START TRANSACTION"}) {
        const std::string pagos = scalar("SELECT COUNT(*) FROM pagos_envios");
        ASSERT_TRUE(caja->execute(abre));
        rs.clear();
        ASSERT_TRUE(caja->execute(paga, &rs)) << caja->lastError().message;
        EXPECT_EQ(rs.at(0).rows.at(0)[0].value_or("NULL"), "0") << abre;
        EXPECT_TRUE(noche.execute("CALL b_cierre_dia_reintentos(" + q(dia) + ")"))
            << abre << ": " << noche.lastError().message;
        ASSERT_TRUE(caja->execute("COMMIT"));
        ASSERT_TRUE(caja->execute("SET autocommit = 1"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios"), pagos) << abre;
        EXPECT_GE(auditCount("b_pago_envio_age A1 % | RECHAZADO: " + enTransaccion), 1) << abre;
    }
    // Out of the transaction the same call is taken.
    rs.clear();
    ASSERT_TRUE(caja->execute(paga, &rs));
    EXPECT_NE(rs.at(0).rows.at(0)[0].value_or("0"), "0");
    // The day's row as earlier consoles' builds took it: through the lock routine, for a closing or a
    // deletion of a day that reads only.
    EXPECT_EQ(scalar("SELECT CONCAT(ots_turno_dia('16', " + q(dia) + ", 'A'), ots_turno_dia('16', " + q(dia) +
                     ", 'X'), ots_turno_dia('16', 'x', 'E'))"),
              "100");
}

// The closing of system 16 for its day at the same moment as a late result of that day, the nightly close
// of that day and three cashiers paying on it, 50 rounds. Every writer takes its lock rows before its
// first write, the closing every code's 'acc:' row: no closing fails once the console ran it again, no
// one meets a raw error of the server, and the day ends as the same calls one after the other leave it:
// the closing's rows and postings those of the closing alone, every day row what a recomputation from
// its sources gives, the history of the day what its rebuild gives.
TEST_F(SistemasRed, AClosingBesideALateResultTheDayCloseAndCashiersEndsAsOneAfterTheOther) {
    const std::string dia = kSistemasDia;
    auto sistema = [&] {
        return rows(
            "SELECT 'A', cod_agencia, cod_banca, utilidad_total, id_cargo IS NULL, banca FROM historico_sistemas_age "
            "WHERE id_sistema = 16 AND fecha = " +
            q(dia) +
            " UNION ALL SELECT 'R', cod_agencia, cod_padre, utilidad_total, id_cargo IS NULL, banca FROM "
            "historico_sistemas_rec WHERE id_sistema = 16 AND fecha = " +
            q(dia) +
            " UNION ALL SELECT 'CA', cod_agencia, '', SUM(monto), COUNT(*), '' FROM cargos_varios WHERE tipo_car = 16 "
            "AND fecha = " +
            q(dia) +
            " GROUP BY cod_agencia UNION ALL SELECT 'CR', cod_agencia, '', SUM(monto), "
            "COUNT(*), '' FROM cargos_varios_rec WHERE tipo_car = 16 AND fecha = " +
            q(dia) + " GROUP BY cod_agencia ORDER BY 1, 2");
    };
    auto cierre = consola(kCentral);
    ASSERT_EQ(importaEn(*cierre, kCentral), "");
    ASSERT_EQ(finEn(*cierre, kCentral, "A"), "1");
    const Rows solo = sistema();
    ASSERT_EQ(finEn(*cierre, kCentral, "E"), "3");

    auto premios = consola(kCentral);
    std::vector<std::unique_ptr<db::Connection>> cajas;
    for (int i = 0; i < 3; ++i) cajas.push_back(consola(kCentral));
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams()));
    const std::string token = q(tokenOf("0001"));
    const char* resultados[][2] = {{"123", "ARI"}, {"777", "LEO"}};
    const char* agencias[] = {"A1", "A11", "A2"};
    for (int ronda = 0; ronda < 50; ++ronda) {
        ASSERT_EQ(importaEn(*cierre, kCentral), "");
        const auto& r = resultados[ronda % 2];
        std::vector<std::pair<db::Connection*, std::string>>
            llamadas{{cierre.get(),
                      "SELECT his_sistemas_fin(" + q(dia) + ", '16', 'resumen', 'A', 'red', '0001', " + token + ")"},
                     {premios.get(), "SELECT b_premiun('20261212', 'TRIPLE A', " + q(r[0]) + ", " + q(r[1]) +
                                         ", 'red', '0001', " + token + ")"},
                     {&noche, "CALL b_cierre_dia_reintentos(" + q(dia) + ")"}};
        for (int i = 0; i < 3; ++i)
            llamadas.push_back(
                {cajas[static_cast<std::size_t>(i)].get(), "SELECT b_pago_envio_age(" + q(agencias[i]) + ", " + q(dia) +
                                                               ", '" + std::to_string(ronda % 7 + i + 1) +
                                                               ".00', 'x', 'red', '0001', '0', '', '0', " + token + ")"});
        std::barrier juntos(static_cast<std::ptrdiff_t>(llamadas.size()));
        std::vector<std::string> respuestas(llamadas.size());
        {
            std::vector<std::jthread> hilos;
            for (std::size_t i = 0; i < llamadas.size(); ++i)
                hilos.emplace_back([&, i] {
                    juntos.arrive_and_wait();
                    respuestas[i] = corre(*llamadas[i].first, llamadas[i].second);
                });
        }
        EXPECT_EQ(respuestas[0], "1") << "round " << ronda;
        for (std::size_t i = 1; i < respuestas.size(); ++i) {
            EXPECT_EQ(respuestas[i].rfind("RAW", 0), std::string::npos)
                << "round " << ronda << ": " << llamadas[i].second << " -> " << respuestas[i];
            if (i >= 3) {
                EXPECT_NE(respuestas[i], "0") << "round " << ronda << ": " << llamadas[i].second;
            }
        }
        EXPECT_EQ(sistema(), solo) << "round " << ronda;
        ASSERT_EQ(finEn(*cierre, kCentral, "E"), "3");
        if (HasFailure()) break;
    }
    ASSERT_EQ(importaEn(*cierre, kCentral), "");
    ASSERT_EQ(finEn(*cierre, kCentral, "A"), "1");
    EXPECT_EQ(account::breaches(db()), Rows{});
    EXPECT_TRUE(accountsAsRecomputed());
    const Rows historia = rows(
        "SELECT cod_agencia, cod_loteria, brutas, netas, premios, utilidad FROM historico_ganancias WHERE fecha = " +
        q(dia) + " ORDER BY 1, 2");
    exec("CALL b_historia_dia(" + q(dia) + ", NULL, NULL, 0)");
    EXPECT_EQ(rows("SELECT cod_agencia, cod_loteria, brutas, netas, premios, utilidad FROM historico_ganancias WHERE "
                   "fecha = " +
                   q(dia) + " ORDER BY 1, 2"),
              historia);
}

// The same writers of one day two at once and four at once, each set run again one after the other from
// the same start: the closing of system 16, a late result, the nightly close, a re-settlement of the
// day's prizes and three cashiers. Every writer takes all its lock rows before its first write, so each
// set ends where the same calls one after the other end: the closing's rows and postings, the payments,
// every day row of the accounts, the prize rows and the history of the day. No answer is a raw error of
// the server, and no closing fails once the console ran it again. After each run the day is put back
// (the closing deleted, the first result loaded again, each payment sent back), and it is the start again.
TEST_F(SistemasRed, WritersOfTheDayTwoAndFourAtOnceEndAsOneAfterTheOther) {
    const std::string fecha = kSistemasDia, token = q(tokenOf("0001"));
    auto estado = [&] {
        Rows r = dia(true);
        for (const auto& x :
             rows("SELECT 'P', codigo_age, id_ren, cod_loteria, numero, tipo, monto, valor_pre, estado FROM "
                  "premios_agencia WHERE fecha = " +
                  q(fecha) +
                  " UNION ALL SELECT 'H', cod_agencia, cod_loteria, brutas, netas, premios, utilidad, '', '' FROM "
                  "historico_ganancias WHERE fecha = " +
                  q(fecha) +
                  " UNION ALL SELECT 'F', cod, desde, causa, '', '', '', '', '' FROM acc_fuera_rango "
                  "UNION ALL SELECT 'C', fecha, '', '', '', '', '', '', '' FROM cierre_dia WHERE fecha = " +
                  q(fecha) + " ORDER BY 1, 2, 3, 4, 5, 6"))
            r.push_back(x);
        return r;
    };
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams()));
    auto premiun = [&](const char* numero, const char* signo) {
        return "SELECT b_premiun('20261212', 'TRIPLE A', " + q(numero) + ", " + q(signo) + ", 'red', '0001', " + token + ")";
    };
    auto paga = [&](const char* agencia, const std::string& monto) {
        return "SELECT b_pago_envio_age(" + q(agencia) + ", " + q(fecha) + ", " + q(monto) +
               ", 'x', 'red', '0001', '0', '', '0', " + token + ")";
    };
    // Each writer: its statement, the answer it must give, and the call that takes it back (none for the
    // close and the re-settlement, which leave the day as they found it).
    struct Escritor {
        std::string nombre, sql, debe, deshace;
    };
    const char* agencias[] = {"A1", "A11", "A2"};
    std::vector<Escritor> escritores{{"cierre de sistemas",
                                      "SELECT his_sistemas_fin(" + q(fecha) + ", '16', 'resumen', 'A', 'red', '0001', " +
                                          token + ")",
                                      "1", ""},
                                     {"resultado tardio", premiun("777", "LEO"), "X", premiun("123", "ARI")},
                                     {"cierre del dia", "CALL b_cierre_dia_reintentos(" + q(fecha) + ")", "ok", ""},
                                     {"repremiacion", "CALL rpremage('TT', 'TT', " + q(fecha) + ", " + q(fecha) + ", '0')",
                                      "ok", ""}};
    for (int i = 0; i < 3; ++i)
        escritores.push_back({std::string("caja ") + agencias[i], paga(agencias[i], std::to_string(i + 3) + ".00"), "",
                              paga(agencias[i], "-" + std::to_string(i + 3) + ".00")});
    // One connection per writer (the close the administrator's, as the nightly event), one to take back.
    std::vector<std::unique_ptr<db::Connection>> cs;
    for (const auto& e : escritores) cs.push_back(e.nombre == "cierre del dia" ? nullptr : consola(kCentral));
    auto conexion = [&](std::size_t i) -> db::Connection& { return cs[i] ? *cs[i] : noche; };
    auto cierre = consola(kCentral), atras = consola(kCentral);
    ASSERT_EQ(corre(*atras, premiun("123", "ARI")), "X");
    const Rows inicio = estado();

    // The writers of a set, at once or one after the other, each answer checked; then the day put back.
    // The state they left, and those that went through: a writer of the prizes may be told in words to
    // try again while the day's close hands its lines over (it changed nothing), never the closing.
    const std::string entrega = "refused: El dia " + fecha + " se esta cerrando: intente de nuevo al terminar el cierre";
    auto corren = [&](const std::vector<std::size_t>& set, bool juntos, const std::string& traza) {
        if (std::find(set.begin(), set.end(), 0u) != set.end()) {
            EXPECT_EQ(importaEn(*cierre, kCentral), "") << traza;
        }
        std::vector<std::string> respuestas(set.size());
        if (juntos) {
            std::barrier salida(static_cast<std::ptrdiff_t>(set.size()));
            std::vector<std::jthread> hilos;
            for (std::size_t k = 0; k < set.size(); ++k)
                hilos.emplace_back([&, k] {
                    salida.arrive_and_wait();
                    respuestas[k] = corre(set[k] == 0 ? *cierre : conexion(set[k]), escritores[set[k]].sql);
                });
        } else {
            for (std::size_t k = 0; k < set.size(); ++k)
                respuestas[k] = corre(set[k] == 0 ? *cierre : conexion(set[k]), escritores[set[k]].sql);
        }
        std::vector<std::size_t> hechos;
        for (std::size_t k = 0; k < set.size(); ++k) {
            const Escritor& e = escritores[set[k]];
            if (juntos && (set[k] == 1 || set[k] == 3) && respuestas[k] == entrega) continue;
            hechos.push_back(set[k]);
            if (e.debe.empty()) {   // a payment's id
                EXPECT_TRUE(respuestas[k] != "0" && respuestas[k].find_first_not_of("0123456789") == std::string::npos)
                    << traza << ": " << e.nombre << " -> " << respuestas[k];
            } else {
                EXPECT_EQ(respuestas[k], e.debe) << traza << ": " << e.nombre;
            }
        }
        const Rows fin = estado();
        for (std::size_t i : set) {
            if (i == 0) {
                EXPECT_EQ(finEn(*cierre, kCentral, "E"), "3") << traza;
            } else if (!escritores[i].deshace.empty() && std::find(hechos.begin(), hechos.end(), i) != hechos.end()) {
                const std::string r = corre(*atras, escritores[i].deshace);
                EXPECT_TRUE(r != "0" && r.rfind("RAW", 0) != 0 && r.rfind("refused", 0) != 0) << traza << ": " << r;
            }
        }
        EXPECT_EQ(estado(), inicio) << traza << ": the day put back";
        return std::make_pair(fin, hechos);
    };
    int entregas = 0;
    auto rondas = [&](const std::vector<std::vector<std::size_t>>& sets, int vueltas) {
        for (int v = 0; v < vueltas && !HasFailure(); ++v)
            for (const auto& set : sets) {
                std::string traza = std::to_string(set.size()) + " at once, round " + std::to_string(v) + ":";
                for (std::size_t i : set) traza += " " + escritores[i].nombre + ",";
                const auto juntos = corren(set, true, traza);
                entregas += static_cast<int>(set.size() - juntos.second.size());
                const auto unoTrasOtro = corren(juntos.second, false, traza + " one after the other");
                EXPECT_EQ(juntos.first, unoTrasOtro.first) << traza;
                if (HasFailure()) return;
            }
    };
    // Two at once: the closing beside each other writer, the late result beside the close and the
    // re-settlement, two cashiers; four at once: the closing with the late result or the close and others.
    rondas({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {2, 3}, {1, 5}, {2, 6}, {4, 5}}, 3);
    rondas({{0, 1, 2, 4}, {0, 1, 3, 5}, {0, 2, 3, 6}, {1, 2, 3, 4}, {0, 1, 2, 3}, {0, 4, 5, 6}}, 4);
    EXPECT_EQ(account::breaches(db()), Rows{});
    std::printf("writers told to try again while the day's close handed its lines over: %d\n", entregas);
}

// Loans of one agency beside the writers that recompute every code of a closed day (a late result, a
// re-settlement, the other systems' closing), two and four at once (two loans at once of one agency), each set run again one after the
// other from the same start. A loan takes its borrower's lock row before it reads anything that locks
// a row of the network, as the recomputation does: no answer is a raw error of the server, and each set
// ends where the same calls one after the other end (the day's rows and accounts, the prizes and the
// loans). After each run the day is put back (the loans deleted, the first result loaded again, the
// closing deleted).
TEST_F(SistemasRed, LoansBesideTheRecomputationOfAClosedDayEndAsOneAfterTheOther) {
    const std::string fecha = kSistemasDia, token = q(tokenOf("0001"));
    auto estado = [&] {
        Rows r = dia(true);
        for (const auto& x :
             rows("SELECT 'P', codigo_age, id_ren, cod_loteria, numero, tipo, monto, valor_pre, estado FROM "
                  "premios_agencia WHERE fecha = " +
                  q(fecha) +
                  " UNION ALL SELECT 'L', tipo, cod, monto, abono, mask, receptor, cod_ban_aut, COUNT(*) FROM prestamos "
                  "GROUP BY tipo, cod, monto, abono, mask, receptor, cod_ban_aut ORDER BY 1, 2, 3, 4, 5"))
            r.push_back(x);
        return r;
    };
    auto premiun = [&](const char* numero, const char* signo) {
        return "SELECT b_premiun('20261212', 'TRIPLE A', " + q(numero) + ", " + q(signo) + ", 'red', '0001', " + token + ")";
    };
    auto presta = [&](const char* agencia, const char* monto) {
        return "CALL bl_prestamo_ope('', " + q(agencia) + ", 'x', " + q(monto) + ", '1', '127', '', 'AA', '0001', 'red', " +
               token + ")";
    };
    struct Escritor {
        std::string nombre, sql, debe;
    };
    const std::vector<Escritor> escritores{{"cierre de sistemas",
                                            "SELECT his_sistemas_fin(" + q(fecha) +
                                                ", '16', 'resumen', 'A', 'red', '0001', " + token + ")",
                                            "1"},
                                           {"resultado tardio", premiun("777", "LEO"), "X"},
                                           {"repremiacion",
                                            "CALL rpremage('TT', 'TT', " + q(fecha) + ", " + q(fecha) + ", '0')", "ok"},
                                           {"prestamo A1", presta("A1", "5"), "Prestamo registrado"},
                                           {"prestamo A1 otro", presta("A1", "7"), "Prestamo registrado"},
                                           {"prestamo A11", presta("A11", "3"), "Prestamo registrado"}};
    std::vector<std::unique_ptr<db::Connection>> cs;
    for (std::size_t i = 0; i < escritores.size(); ++i) cs.push_back(consola(kCentral));
    auto atras = consola(kCentral);
    // The day closed: a late result and a re-settlement recompute every code's accounts from it.
    db::Connection noche;
    ASSERT_TRUE(noche.connect(db().adminParams()));
    ASSERT_EQ(corre(noche, "CALL b_cierre_dia_reintentos(" + q(fecha) + ")"), "ok");
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM cierre_dia WHERE fecha = " + q(fecha)), "1");
    ASSERT_EQ(corre(*atras, premiun("123", "ARI")), "X");
    const Rows inicio = estado();
    const std::string entrega = "refused: El dia " + fecha + " se esta cerrando: intente de nuevo al terminar el cierre";
    int crudos = 0;
    auto corren = [&](const std::vector<std::size_t>& set, bool juntos, const std::string& traza) {
        if (set[0] == 0) {
            EXPECT_EQ(importaEn(*cs[0], kCentral), "") << traza;
        }
        std::vector<std::string> respuestas(set.size());
        if (juntos) {
            std::barrier salida(static_cast<std::ptrdiff_t>(set.size()));
            std::vector<std::jthread> hilos;
            for (std::size_t k = 0; k < set.size(); ++k)
                hilos.emplace_back([&, k] {
                    salida.arrive_and_wait();
                    respuestas[k] = corre(*cs[set[k]], escritores[set[k]].sql);
                });
        } else {
            for (std::size_t k = 0; k < set.size(); ++k) respuestas[k] = corre(*cs[set[k]], escritores[set[k]].sql);
        }
        std::vector<std::size_t> hechos;
        for (std::size_t k = 0; k < set.size(); ++k) {
            // A raw error is counted (and that writer left out of the run one after the other: it changed
            // nothing), so that every round runs and the count says how often it happens.
            if (respuestas[k].rfind("RAW", 0) == 0) {
                ++crudos;
                ADD_FAILURE() << traza << ": " << escritores[set[k]].nombre << " -> " << respuestas[k];
                continue;
            }
            if (juntos && (set[k] == 1 || set[k] == 2) && respuestas[k] == entrega) continue;
            hechos.push_back(set[k]);
            EXPECT_EQ(respuestas[k], escritores[set[k]].debe) << traza << ": " << escritores[set[k]].nombre;
        }
        const Rows fin = estado();
        for (std::size_t i : set) {
            if (i == 0) {
                EXPECT_EQ(finEn(*cs[0], kCentral, "E"), "3") << traza;
            } else if (i == 1) {
                EXPECT_EQ(corre(*atras, premiun("123", "ARI")), "X") << traza;
            }
        }
        exec("DELETE FROM prestamos");
        EXPECT_EQ(estado(), inicio) << traza << ": the day put back";
        return std::make_pair(fin, hechos);
    };
    int vueltasHechas = 0;
    auto rondas = [&](const std::vector<std::vector<std::size_t>>& sets, int vueltas) {
        for (int v = 0; v < vueltas; ++v)
            for (const auto& set : sets) {
                std::string traza = std::to_string(set.size()) + " at once, round " + std::to_string(v) + ":";
                for (std::size_t i : set) traza += " " + escritores[i].nombre + ",";
                const auto juntos = corren(set, true, traza);
                const auto unoTrasOtro = corren(juntos.second, false, traza + " one after the other");
                EXPECT_EQ(juntos.first, unoTrasOtro.first) << traza;
                ++vueltasHechas;
            }
    };
    rondas({{1, 3}, {2, 3}, {0, 3}, {1, 5}}, 8);
    rondas({{1, 2, 3, 4}, {0, 1, 3, 4}, {0, 2, 3, 4}, {0, 1, 2, 5}}, 8);
    std::printf("raw errors of the server: %d in %d sets run at once\n", crudos, vueltasHechas);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Every parameter write a sub-bank's console may make (add, modify, delete and copy, of every code, in
// the head office's system and in R1's), by R1 and by R11, each followed by the head office's closing of
// the same file again: what the sub-bank and every bank above it owes in that system is as before the
// write, or the write was refused with a text of ours and changed nothing. A sub-bank writes the rows
// of its own system only, for the codes below it; the formulas it saves must give a line figures
// within an amount's range.
TEST_F(SistemasRed, NoParameterWriteOfASubBankChangesWhatItOrABankAboveItOwes) {
    signInAs("0001", "red");
    for (const char* a : {"A1", "A111", "A1111"})
        ASSERT_EQ(porSistemas("age", params("20", a, std::string("Y-") + a, "A", "0", "25", "C2", "C4", "C3")), "1") << a;
    ASSERT_EQ(porSistemas("rec", params("20", "R111", "Y-R111", "A", "0", "10", "C2", "C4", "C3")), "1");
    const std::map<std::string, Banco> archivos{{"16", Banco{"0001",
                                                             "red",
                                                             {{"X-A1", "1000", "300"},
                                                              {"X-A11", "500", "100"},
                                                              {"X-A111", "200", "50"},
                                                              {"X-A1111", "100", "0"},
                                                              {"X-R111", "800", "200"},
                                                              {"X-A2", "400", "500"}}}},
                                                {"20", Banco{"0001",
                                                             "red",
                                                             {{"Y-A1", "700", "80"},
                                                              {"Y-A11", "640", "90"},
                                                              {"Y-A111", "300", "20"},
                                                              {"Y-A1111", "90", "5"},
                                                              {"Y-R111", "500", "60"}}}}};
    auto central = consola(kCentral);
    // The file closed again by the head office, as its console sends it: a line whose code the system
    // no longer knows (its owner deleted or re-mapped it) is marked and left out.
    auto cierraDeNuevo = [&](const std::string& sis) {
        Banco archivo = archivos.at(sis);
        std::erase_if(archivo.lineas, [&](const auto& l) {
            return scalar("SELECT (SELECT COUNT(*) FROM porcentaje_sistemas_age WHERE ide_sistema = " + q(sis) +
                          " AND cod_2 = " + q(l[0]) +
                          ") + (SELECT COUNT(*) FROM porcentaje_sistemas_rec WHERE "
                          "ide_sistema = " +
                          q(sis) + " AND cod_2 = " + q(l[0]) + ")") == "0";
        });
        EXPECT_EQ(importaEn(*central, archivo, sis), "") << sis;
        EXPECT_EQ(finEn(*central, archivo, "A", sis), "1") << sis;
    };
    cierraDeNuevo("16");
    cierraDeNuevo("20");
    const std::string columnas =
        "ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, cpremios, dia_queda, "
        "valor_que, valor_gan, cqueda, cutilidad";
    auto parametros = [&] {
        return rows("SELECT 'A', " + columnas + " FROM porcentaje_sistemas_age UNION ALL SELECT 'R', " + columnas +
                    " FROM porcentaje_sistemas_rec ORDER BY 1, 2, 3");
    };
    const Rows antes = parametros();
    // The postings of the sub-bank and the banks above it in a system.
    auto debe = [&](const std::string& sis, const std::vector<std::string>& codigos) {
        std::string lista;
        for (const auto& c : codigos) lista += (lista.empty() ? "" : ", ") + q(c);
        return rows("SELECT cod_agencia, monto FROM cargos_varios_rec WHERE tipo_car = " + q(sis) +
                    " AND fecha = " + q(kSistemasDia) + " AND cod_agencia IN (" + lista + ") ORDER BY 1");
    };
    // The write undone by the administrator, and the day closed again as it stood.
    auto deshaz = [&](const std::string& sis) {
        exec("DELETE FROM porcentaje_sistemas_age");
        exec("DELETE FROM porcentaje_sistemas_rec");
        for (const auto& f : antes) {
            std::string valores;
            for (std::size_t i = 1; i < f.size(); ++i) valores += (i > 1 ? ", " : "") + q(f[i]);
            exec(std::string("INSERT INTO ") + (f[0] == "A" ? "porcentaje_sistemas_age" : "porcentaje_sistemas_rec") + " (" +
                 columnas + ") VALUES (" + valores + ")");
        }
        cierraDeNuevo(sis);
    };
    struct Consola {
        std::string banca, usuario;
        std::vector<std::string> arriba;   // the bank and those above it that owe (the head office owes no one)
    };
    int hechas = 0, rechazadas = 0;
    for (const Consola& k : {Consola{"R1", "cajar1", {"R1"}}, Consola{"R11", "redr", {"R1", "R11"}}})
        for (const std::string sis : {"16", "20"}) {
            const Rows antesDebe = debe(sis, k.arriba);
            for (const std::string codigo : {"A1", "A11", "A111", "A1111", "A2", "R1", "R11", "R111", "R1111", "R2"}) {
                const std::string clase = codigo[0] == 'A' ? "age" : "rec";
                const std::string cod2 = std::string(sis == "16" ? "X-" : "Y-") + codigo;
                auto como = [&](std::vector<std::string> v) {
                    v[13] = k.usuario;
                    v[14] = k.banca;
                    v[15] = tokenOf(k.banca);
                    return v;
                };
                struct Escritura {
                    std::string que;
                    std::function<std::string()> llama;
                };
                const std::vector<Escritura> escrituras{
                    {"A",
                     [&] {
                         return porSistemas(clase, como(params(sis, codigo, "N-" + codigo, "A", "10", "100", "C2*0",
                                                               "VENTAS", "C3*1000")));
                     }},
                    {"M",
                     [&] {
                         return porSistemas(clase,
                                            como(params(sis, codigo, cod2, "M", "10", "100", "C2*0", "VENTAS", "C3*1000")));
                     }},
                    {"M cod_2", [&] { return porSistemas(clase, como(params(sis, codigo, "Z-" + codigo, "M"))); }},
                    {"E", [&] { return porSistemas(clase, como(params(sis, codigo, cod2, "E"))); }},
                    {"C",
                     [&] {
                         return copia(clase, {sis, clase == "age" ? "A1111" : "R111", codigo, "C-" + codigo, "C", k.usuario,
                                              k.banca, tokenOf(k.banca)});
                     }},
                };
                for (const Escritura& e : escrituras) {
                    signInAs(k.banca, k.usuario);
                    const std::string respuesta = e.llama();
                    const std::string que = k.banca + " " + e.que + " " + codigo + " in " + sis;
                    if (respuesta == "1") {
                        ++hechas;
                        cierraDeNuevo(sis);
                        EXPECT_EQ(debe(sis, k.arriba), antesDebe) << que;
                        deshaz(sis);
                    } else {
                        ++rechazadas;
                        EXPECT_TRUE(respuesta == "0" || respuesta.size() > 2) << que << ": " << respuesta;
                        EXPECT_EQ(parametros(), antes) << que << ": " << respuesta;
                    }
                    if (sis == "16" || k.banca == "R11") {
                        EXPECT_NE(respuesta, "1") << que << " prices codes in a system of a bank above it";
                    }
                }
            }
            EXPECT_EQ(debe(sis, k.arriba), antesDebe) << k.banca << " in " << sis;
        }
    EXPECT_GT(hechas, 10) << "R1 writes its own system's rows for the codes below it";
    EXPECT_GT(rechazadas, 100);
    // The refusal names the system's owner; a formula out of range for every line is refused to anyone.
    signInAs("R11", "redr");
    auto r11 = params("16", "A111", "X-A111", "M");
    r11[13] = "redr", r11[14] = "R11", r11[15] = tokenOf("R11");
    EXPECT_EQ(porSistemas("age", r11),
              "Los parametros de este sistema los fija la banca 0001: solo ella o una banca superior los cambia");
    signInAs("0001", "red");
    EXPECT_EQ(porSistemas("age", params("16", "A111", "X-A111", "M", "10", "20", "999999999999*999999999999*C2")),
              "La formula de ventas sale del rango de un monto para cualquier linea (probada con C2..C10 = 1)");
    EXPECT_EQ(porSistemas("age", params("16", "A111", "X-A111", "M", "10", "20", "C2", "C2*POR/100", "C3*1000000000000")),
              "La formula de premios sale del rango de un monto para cualquier linea (probada con C2..C10 = 1)");
    EXPECT_EQ(parametros(), antes);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Random days of two systems (the head office's 16 and R1's 20), 240 sequences of eight moves, seeded:
// closings (a new import of random lines, the dishonest ones included: the bank's own row, a child
// sub-bank's row, a line the file above did not list, a zero line, a negative figure), deletions by
// the head office, R1, R11 and R2, and, in every other sequence, changes of a gain share by a bank that
// may make them. After each move, every bank's postings of the day for its own code and the codes
// below it are what its last closing left, as long as neither it nor a bank above it closed or deleted
// since; without parameter changes, the day of each system at the end is one closing of the lines left.
TEST_F(SistemasRed, WhatABankAndTheBanksBelowItOweForADayItClosedMovesOnlyByItOrABankAbove) {
    signInAs("0001", "red");
    ASSERT_EQ(porSistemas("rec", params("16", "R11", "X-R11", "A", "10", "30")), "1");
    for (const char* a : {"A1", "A111", "A1111"})
        ASSERT_EQ(porSistemas("age", params("20", a, std::string("Y-") + a, "A", "10", "25")), "1") << a;
    for (const char* r : {"R11", "R111"})
        ASSERT_EQ(porSistemas("rec", params("20", r, std::string("Y-") + r, "A", "10", "35")), "1") << r;
    const std::string columnas =
        "ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, cpremios, dia_queda, valor_que, valor_gan, "
        "cqueda, cutilidad";
    const Rows paramsAntes = rows("SELECT 'A', " + columnas + " FROM porcentaje_sistemas_age UNION ALL SELECT 'R', " +
                                  columnas + " FROM porcentaje_sistemas_rec ORDER BY 1, 2, 3");
    const std::vector<Banco> bancos{{"0001", "red", {}}, {"R1", "cajar1", {}}, {"R11", "redr", {}}, {"R2", "redsur", {}}};
    std::vector<std::unique_ptr<db::Connection>> cs;
    for (const Banco& b : bancos) cs.push_back(consola(b));
    // The codes each system's files may carry, the banks' own rows included.
    const std::map<std::string, std::vector<std::string>>
        codigos{{"16", {"X-A1", "X-A11", "X-A111", "X-A1111", "X-A2", "X-R1", "X-R11", "X-R111"}},
                {"20", {"Y-A1", "Y-A11", "Y-A111", "Y-A1111", "Y-R11", "Y-R111"}}};
    const std::vector<std::array<std::string, 2>> cifras{{"1000", "300"}, {"3000", "100"}, {"0", "0"},
                                                         {"-50000", "0"}, {"0", "5000"},   {"500", "100"}};
    auto superior = [&](const std::string& banca, const std::string& otra) {
        return scalar("SELECT acc_banca_superior(" + q(banca) + ", " + q(otra) + ")") == "1";
    };
    // The postings of the day of sis for the bank's code and the codes below it, summed by code.
    auto debe = [&](const std::string& sis, const std::string& banca) {
        return rows(
            "SELECT 'A', c.cod_agencia, SUM(c.monto) FROM cargos_varios c JOIN agencias_banca a ON "
            "a.codigo_age = c.cod_agencia WHERE c.tipo_car = " +
            q(sis) + " AND c.fecha = " + q(kSistemasDia) + " AND b_subarbol(a.codigo_ban, " + q(banca) +
            ") GROUP BY c.cod_agencia UNION ALL SELECT 'R', "
            "cod_agencia, SUM(monto) FROM cargos_varios_rec WHERE tipo_car = " +
            q(sis) + " AND fecha = " + q(kSistemasDia) + " AND b_subarbol(cod_agencia, " + q(banca) +
            ") GROUP BY cod_agencia ORDER BY 1, 2");
    };
    // Without the accounts (both systems post into them), for the comparison of one system's day.
    auto diaSolo = [&](const std::string& sis) {
        Rows r = dia(false, sis);
        r.resize(r.size() - accountRows().size());
        return r;
    };
    auto reinicia = [&] {
        for (const std::string sis : {"16", "20"})
            if (scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = " + q(sis)) != "0") {
                EXPECT_EQ(finEn(*cs[0], bancos[0], "E", sis), "3");
            }
        exec("DELETE FROM porcentaje_sistemas_age");
        exec("DELETE FROM porcentaje_sistemas_rec");
        for (const auto& f : paramsAntes) {
            std::string valores;
            for (std::size_t i = 1; i < f.size(); ++i) valores += (i > 1 ? ", " : "") + q(f[i]);
            exec(std::string("INSERT INTO ") + (f[0] == "A" ? "porcentaje_sistemas_age" : "porcentaje_sistemas_rec") + " (" +
                 columnas + ") VALUES (" + valores + ")");
        }
    };
    std::mt19937 azar(20261216);
    auto uno = [&](std::size_t n) { return static_cast<std::size_t>(azar() % n); };
    int secuencias = 0, fallasCerrado = 0, fallasUna = 0, cierres = 0, rechazos = 0, cambios = 0;
    std::string primera;
    for (int sec = 0; sec < 240; ++sec) {
        const bool conParametros = sec % 2;
        std::string traza = "sequence " + std::to_string(sec) + ":";
        // Per system: each bank's lines of its closing, and the postings its closing left (while valid).
        std::map<std::string, std::map<std::string, std::vector<std::array<std::string, 3>>>> lineas;
        std::map<std::string, std::map<std::string, Rows>> dejo;
        bool falla = false;
        for (int paso = 0; paso < 8; ++paso) {
            const std::string sis = uno(2) ? "20" : "16";
            const std::size_t b = uno(bancos.size());
            const std::string& banca = bancos[b].banca;
            const std::size_t que = conParametros ? uno(10) : uno(8);
            // Those strictly above the mover, and every bank whose closing its move may not touch.
            auto invalidaDesde = [&](const std::string& quien) {
                for (auto it = dejo[sis].begin(); it != dejo[sis].end();)
                    it = (it->first == quien || superior(it->first, quien)) ? dejo[sis].erase(it) : std::next(it);
            };
            if (que < 6) {
                Banco archivo{banca, bancos[b].usuario, {}};
                const auto& cods = codigos.at(sis);
                for (std::size_t k = 0, n = 1 + uno(3); k < n; ++k) {
                    const auto& c = cifras[uno(cifras.size())];
                    const std::string cod2 = cods[uno(cods.size())];
                    if (std::none_of(archivo.lineas.begin(), archivo.lineas.end(),
                                     [&](const auto& l) { return l[0] == cod2; }))
                        archivo.lineas.push_back({cod2, c[0], c[1]});
                }
                std::string l;
                for (const auto& x : archivo.lineas) l += " " + x[0] + "=" + x[1] + "/" + x[2];
                traza += " | " + banca + " cierra " + sis + l;
                const bool importo = importaEn(*cs[b], archivo, sis).empty();
                const std::string r = finEn(*cs[b], archivo, "A", sis);
                traza += " -> " + r;
                if (r == "1") {
                    ++cierres;
                    if (!importo) traza += " (con una linea rechazada)";
                    for (auto it = lineas[sis].begin(); it != lineas[sis].end();)
                        it = (it->first != banca && (banca == "0001" || superior(it->first, banca))) ? lineas[sis].erase(it)
                                                                                                     : std::next(it);
                    lineas[sis][banca] = archivo.lineas;
                    invalidaDesde(banca);
                    dejo[sis][banca] = debe(sis, banca);
                } else {
                    ++rechazos;
                }
            } else if (que < 8) {
                traza += " | " + banca + " borra " + sis;
                const std::string r = finEn(*cs[b], bancos[b], "E", sis);
                traza += " -> " + r;
                if (r == "3") {
                    for (auto it = lineas[sis].begin(); it != lineas[sis].end();)
                        it = (it->first == banca || banca == "0001" || superior(it->first, banca)) ? lineas[sis].erase(it)
                                                                                                   : std::next(it);
                    invalidaDesde(banca);
                }
            } else {
                // A gain share changed by a bank that may: the head office in its system, R1 in its own.
                const std::string gan = std::to_string(uno(7) * 10);
                const std::string codigo = sis == "16" ? std::vector<std::string>{"R1", "R11", "R111"}[uno(3)]
                                                       : std::vector<std::string>{"R11", "R111"}[uno(2)];
                const std::string quien = sis == "16" ? "0001" : "R1";
                auto v = params(sis, codigo, (sis == "16" ? "X-" : "Y-") + codigo, "M", "10", gan);
                v[13] = quien == "0001" ? "red" : "cajar1";
                v[14] = quien;
                v[15] = tokenOf(quien);
                signInAs(quien, v[13]);
                const std::string r = porSistemas("rec", v);
                traza += " | " + quien + " GAN " + codigo + "=" + gan + " en " + sis + " -> " + r;
                EXPECT_EQ(r, "1") << traza;
                ++cambios;
            }
            // (i) every closing still valid left its bank's and the banks below its postings as they are.
            for (const auto& [s2, porBanca] : dejo)
                for (const auto& [quien, antes] : porBanca)
                    if (debe(s2, quien) != antes && !falla) {
                        falla = true;
                        ++fallasCerrado;
                        if (primera.empty()) primera = traza + " [moves what " + quien + " closed in " + s2 + "]";
                    }
        }
        // (ii) without parameter changes: the day is one closing of the lines left, by the head office.
        if (!conParametros) {
            bool distinta = false;
            for (const std::string sis : {"16", "20"}) {
                const Rows ahora = diaSolo(sis);
                Banco todas{"0001", "red", {}};
                for (const auto& [quien, ls] : lineas[sis]) todas.lineas.insert(todas.lineas.end(), ls.begin(), ls.end());
                if (scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = " + q(sis)) != "0") {
                    EXPECT_EQ(finEn(*cs[0], bancos[0], "E", sis), "3") << traza;
                }
                if (!todas.lineas.empty()) {
                    ASSERT_EQ(importaEn(*cs[0], todas, sis), "") << traza;
                    ASSERT_EQ(finEn(*cs[0], todas, "A", sis), "1") << traza;
                }
                distinta = distinta || diaSolo(sis) != ahora;
            }
            if (distinta) {
                ++fallasUna;
                if (primera.empty()) primera = traza + " [not one closing of the lines left]";
            }
        }
        reinicia();
        ++secuencias;
    }
    std::printf(
        "sequences %d: closings %d, refused %d, parameter changes %d; a bank's closed day moved by others in "
        "%d, not one closing of the lines left in %d\n",
        secuencias, cierres, rechazos, cambios, fallasCerrado, fallasUna);
    EXPECT_EQ(fallasCerrado, 0) << primera;
    EXPECT_EQ(fallasUna, 0) << primera;
    EXPECT_GT(cierres, 300);
    EXPECT_GT(rechazos, 50);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A release the head office closed is what its closing left: R1's closing, re-import or deletion of an
// earlier day that would change a retention that release frees is refused in words naming the head
// office, and moves nothing; one that leaves the retention as it was goes through. A11 retains 2 % of
// its sales and releases on Sundays; Saturday the 12th and Sunday the 13th.
TEST_F(SistemasRed, ARetentionWhoseReleaseABankAboveClosedIsNotChangedByABankBelow) {
    signInAs("0001", "red");
    ASSERT_EQ(porSistemas("age", params("16", "A11", "X-A11", "M", "10", "20", "C2", "C2*POR/100", "C3", "1", "2",
                                        "VENTAS*QUE/100")),
              "1");
    const std::string sab = "2026-12-12", dom = "2026-12-13";
    auto cierra = [&](const std::string& dia, const std::string& ventas, const std::string& banca,
                      const std::string& usuario) {
        signInAs(banca, usuario);
        EXPECT_EQ(importa("16", dia, "X-A11", {ventas, "0"}, usuario, banca), "") << banca << " " << dia;
        return fin(dia, "16", "A", usuario, banca);
    };
    auto rechazos = [&] {
        return auditCount(
            "his_sistemas_fin % | RECHAZADO: X-A11: cambia lo retenido que libera un cierre de la banca "
            "0001 de un dia posterior%");
    };
    auto postingsA11 = [&] {
        return rows("SELECT fecha, monto, banca FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A11' ORDER BY 1");
    };
    // The head office's Sunday first: R1's Saturday that would retain less (a negative line) is refused.
    ASSERT_EQ(cierra(dom, "1000", "0001", "red"), "1");
    const Rows soloDomingo = postingsA11();
    EXPECT_EQ(cierra(sab, "-50000", "R1", "cajar1"), "0");
    EXPECT_EQ(rechazos(), 1);
    EXPECT_EQ(postingsA11(), soloDomingo);
    signInAs("0001", "red");
    ASSERT_EQ(fin(dom, "16", "E"), "3");
    // R1's Saturday first, then the head office's Sunday releases it: R1 may close its Saturday again
    // with the same retention, but neither change it nor delete it.
    ASSERT_EQ(cierra(sab, "1000", "R1", "cajar1"), "1");
    ASSERT_EQ(cierra(dom, "1000", "0001", "red"), "1");
    const Rows ambos = postingsA11();
    EXPECT_EQ(ambos, (Rows{{sab, "740.00", "R1"}, {dom, "700.00", "0001"}}));
    EXPECT_EQ(cierra(sab, "5000", "R1", "cajar1"), "0");
    EXPECT_EQ(fin(sab, "16", "E", "cajar1", "R1"), "0");
    EXPECT_EQ(rechazos(), 3);
    EXPECT_EQ(postingsA11(), ambos);
    EXPECT_EQ(cierra(sab, "1000", "R1", "cajar1"), "1");
    EXPECT_EQ(postingsA11(), ambos);
    // The head office changes its own closing's days as it likes.
    EXPECT_EQ(cierra(sab, "5000", "0001", "red"), "1");
    EXPECT_EQ(postingsA11(), (Rows{{sab, "3700.00", "0001"}, {dom, "620.00", "0001"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A closed day keeps its prices through a deletion: R11 closes its lines (R1's rolled-up row priced at
// R1's share of 40), the head office raises R1's share to 70, then R11 deletes its closing and closes the
// same file again, or R1 does: R1's row and posting are those of the first closing. The head office's
// closing of the day prices it at 70.
TEST_F(SistemasRed, AClosedDaysPriceOutlivesADeletionByABankBelowTheParameters) {
    auto r11 = consola(kR11);
    auto r1 = consola(kR1);
    const Banco r1Archivo{"R1", "cajar1", kR11.lineas};
    auto fila = [&] {
        return rows(
            "SELECT h.utilidad_total, h.gan_cierre, c.monto FROM historico_sistemas_rec h JOIN cargos_varios_rec c "
            "ON c.id = h.id_cargo WHERE h.id_sistema = 16 AND h.fecha = " +
            q(kSistemasDia) + " AND h.cod_agencia = 'R1'");
    };
    ASSERT_EQ(importaEn(*r11, kR11), "");
    ASSERT_EQ(finEn(*r11, kR11, "A"), "1");
    const Rows precio40 = fila();
    ASSERT_EQ(precio40.size(), 1u);
    EXPECT_EQ(precio40[0][1], "40.00");
    signInAs("0001", "red");
    ASSERT_EQ(porSistemas("rec", params("16", "R1", "X-R1", "M", "10", "70")), "1");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto& c = vuelta == 0 ? *r11 : *r1;
        const Banco& b = vuelta == 0 ? kR11 : r1Archivo;
        ASSERT_EQ(finEn(c, b, "E"), "3") << b.banca;
        EXPECT_EQ(fila(), Rows{}) << b.banca;
        ASSERT_EQ(importaEn(c, b), "") << b.banca;
        ASSERT_EQ(finEn(c, b, "A"), "1") << b.banca;
        EXPECT_EQ(fila(), precio40) << b.banca << " deleted and closed again after the share changed";
    }
    auto central = consola(kCentral);
    const Banco todo{"0001", "red", kR11.lineas};
    ASSERT_EQ(importaEn(*central, todo), "");
    ASSERT_EQ(finEn(*central, todo, "A"), "1");
    ASSERT_EQ(fila().size(), 1u);
    EXPECT_EQ(fila()[0][1], "70.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A sub-bank's console that opened a transaction with a snapshot before the head office closed the day
// cannot close it on that snapshot: a closing inside a transaction the connection opened is refused (its
// refusal goes with the transaction), and the day is what the head office's closing left.
TEST_F(SistemasRed, AClosingOnASnapshotOlderThanTheClosingAboveIsRefused) {
    auto r1 = consola(kR1);
    ASSERT_EQ(importaEn(*r1, kR1), "");
    ASSERT_TRUE(r1->execute("START TRANSACTION WITH CONSISTENT SNAPSHOT"));
    auto central = consola(kCentral);
    ASSERT_EQ(importaEn(*central, kCentral), "");
    ASSERT_EQ(finEn(*central, kCentral, "A"), "1");
    const Rows cerrado = dia(true);
    EXPECT_EQ(finEn(*r1, kR1, "A"), "0");
    ASSERT_TRUE(r1->execute("ROLLBACK"));
    EXPECT_EQ(dia(true), cerrado);
    // Out of the transaction, the day is closed for R1 by the head office.
    EXPECT_EQ(finEn(*r1, kR1, "A"), "0");
    EXPECT_EQ(dia(true), cerrado);
}

// A call of lines refused whole leaves its mark in the batch: the closing after it is refused (the day
// would close without those lines), whatever the caller then sends; a new import starts clean.
TEST_F(Sistemas, AClosingOfABatchWithACallRefusedWholeIsRefused) {
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    EXPECT_EQ(consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", '[[\"X-A1\",\"1\"]]'" + quien),
              "45000: Lote de lineas invalido");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE id > " + desde +
                     " AND operacion LIKE '%Una llamada de lineas de esta importacion fue rechazada entera%'"),
              "1");
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM cierres_sistemas) + (SELECT COUNT(*) FROM historico_sistemas_age) + "
                     "(SELECT COUNT(*) FROM sistemas_lote) + (SELECT COUNT(*) FROM sistemas_lote_fuera)"),
              "0");
    ASSERT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(kSistemasDia) + quien), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "1");
}

// On a direct call the import's codes and the left-out lines' texts keep to the single-line text rule:
// a control, an invisible or a direction character, a line break or the byte-order mark is refused with
// the rule's message, and none is stored or copied into the audit.
TEST_F(Sistemas, ADirectCallsCodesAndLeftOutTextsAreOneLineOfVisibleText) {
    const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    exec("DELETE FROM sistemas_lote");
    for (const std::string malo : {"\\u0000", "\\u001b[31m", "\\r\\n", "\\u2028", "\\u202e", "\\ufeff", "\\u200b"}) {
        for (const std::string& codigo : {"X-A1" + malo, malo + "X-A1"}) {
            EXPECT_EQ(consoleCall("CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " +
                                  q("[[\"" + codigo + "\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]") + quien),
                      "45000: El codigo alterno no admite caracteres de control ni invisibles")
                << codigo;
            EXPECT_EQ(consoleCall("CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", " +
                                  q("[[\"9\",\"" + codigo + "\",\"x\"]]") + quien),
                      "45000: El codigo alterno no admite caracteres de control ni invisibles")
                << codigo;
        }
        EXPECT_EQ(consoleCall("CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", " +
                              q("[[\"9\",\"X-A1\",\"no se lee" + malo + "\"]]") + quien),
                  "45000: El motivo no admite caracteres de control ni invisibles")
            << malo;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera WHERE NOT b_texto_linea(cod_2) OR NOT b_texto_linea(motivo)"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE id > " + desde + " AND NOT b_texto_linea(operacion)"), "0");
    EXPECT_GE(scalar("SELECT COUNT(*) FROM auditoria WHERE id > " + desde), "1");
}

// The lines a bank's imports of a day leave out pending, in every open session and system, are no more
// than a day's file holds (the import's own limit, 200,000); the closing audits its lines under one row
// of auditoria (auditoria_lineas, read with it through auditoria_completa), in the file's order.
TEST_F(Sistemas, ABanksDayLeavesOutNoMoreThanADaysLinesAndTheClosingAuditsThemInTheFilesOrder) {
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    const std::string fuera = "CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", ";
    ASSERT_EQ(consoleCall(fuera + q("[[\"1\",\"Z-1\",\"x\"]]") + quien), "");
    const std::string sesion = scalar("SELECT sesion FROM sistemas_lote_fuera");
    // Another open session of the bank left out 199,998 lines of the same day under another system.
    exec(
        "INSERT INTO b_sesiones (secreto, usuario, codigo_ban, token, creada, ultimo_uso) "
        "VALUES (SHA2('otra sesion', 256), 'red', '0001', 'x', NOW(), NOW())");
    const std::string otra = scalar("SELECT LAST_INSERT_ID()");
    exec(
        "INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido) "
        "SELECT " +
        otra + ", 11, " + q(kSistemasDia) +
        ", '0001', CONCAT('Z-', seq), seq, 'x', 1, NOW() "
        "FROM seq_2_to_199999");
    EXPECT_EQ(consoleCall(fuera + q("[[\"9\",\"Z-9\",\"x\"],[\"10\",\"Z-10\",\"x\"]]") + quien),
              "45000: Las importaciones de un dia de una banca no dejan fuera mas de 200000 lineas");
    EXPECT_EQ(consoleCall(fuera + q("[[\"200000\",\"Z-200000\",\"x\"]]") + quien), "");
    EXPECT_EQ(consoleCall(fuera + q("[[\"200001\",\"Z-200001\",\"x\"]]") + quien),
              "45000: Las importaciones de un dia de una banca no dejan fuera mas de 200000 lineas");
    // Lines prepared for their audit before the closing are still pending.
    ASSERT_EQ(consoleCall("CALL his_sistemas_fuera_auditar('16', " + q(kSistemasDia) + quien), "");
    ASSERT_EQ(scalar("SELECT lineas FROM sistemas_fuera_auditoria"), "2");
    EXPECT_EQ(consoleCall(fuera + q("[[\"200001\",\"Z-200001\",\"x\"]]") + quien),
              "45000: Las importaciones de un dia de una banca no dejan fuera mas de 200000 lineas");
    // Another day, another bank's lines, and the lines of a session that ended do not count.
    EXPECT_EQ(consoleCall("CALL his_sistemas_fuera_lote('16', '2026-12-11', " + q("[[\"1\",\"Z-1\",\"x\"]]") + quien), "");
    exec("UPDATE b_sesiones SET terminada = NOW() WHERE id = " + otra);
    EXPECT_EQ(consoleCall(fuera + q("[[\"200001\",\"Z-200001\",\"x\"]]") + quien), "");
    // 2,500 lines in the file's order though sent out of it, two of them on one row across a thousand.
    exec("DELETE FROM sistemas_lote_fuera");
    exec("DELETE FROM sistemas_fuera_auditoria");
    exec(
        "INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido) "
        "SELECT " +
        sesion + ", 16, " + q(kSistemasDia) +
        ", '0001', CONCAT('Z-', seq), 2501 - seq, 'x', 1, NOW() "
        "FROM seq_1_to_2500");
    exec(
        "INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, recibido) "
        "VALUES (" +
        sesion + ", 16, " + q(kSistemasDia) + ", '0001', 'Z-OTRA', 1000, 'y', 1, NOW())");
    const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    const Rows auditadas = rows(
        "SELECT operacion FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera %' "
        "AND id > " +
        desde + " ORDER BY id, n");
    ASSERT_EQ(auditadas.size(), 2501u);
    EXPECT_EQ(rows("SELECT operacion FROM auditoria WHERE operacion LIKE 'his_sistemas_fin_lineas %' AND id > " + desde),
              (Rows{{"his_sistemas_fin_lineas 16 2026-12-12: 2501 lineas dejadas fuera, 0 con division por cero "
                     "(auditoria_lineas)"}}));
    EXPECT_EQ(auditadas[0][0], "his_sistemas_fuera 16 2026-12-12 Fila 1 (Z-2500): x");
    EXPECT_EQ(auditadas[999][0], "his_sistemas_fuera 16 2026-12-12 Fila 1000 (Z-1501): x");
    EXPECT_EQ(auditadas[1000][0], "his_sistemas_fuera 16 2026-12-12 Fila 1000 (Z-OTRA): y");
    EXPECT_EQ(auditadas[2500][0], "his_sistemas_fuera 16 2026-12-12 Fila 2500 (Z-1): x");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera"), "0");
}

// The audit of the lines left out reads the same whether the console prepared it before the closing
// (his_sistemas_fuera_auditar, in a transaction of its own), left it to the closing as a console of an
// earlier build does, prepared it twice, or sent lines after preparing it: the lines in the file's order
// under the closing's row. A preparation no closing took is shown nowhere: a closing undone leaves it
// for the next one, and a refused closing and a new start of the import remove it.
TEST_F(Sistemas, TheLinesLeftOutReadTheSameInTheAuditHoweverTheirAuditWasPrepared) {
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    // The lines of rows desde..hasta, sent in one call from the last to the first.
    auto fuera = [&](int desde, int hasta) {
        for (int tope = hasta; tope >= desde; tope -= 1000) {
            std::string lineas = "[";
            for (int f = tope; f >= desde && f > tope - 1000; --f)
                lineas += std::string(f < tope ? "," : "") + "[\"" + std::to_string(f) + "\",\"Z-" + std::to_string(f) +
                          "\",\"Codigo alterno desconocido\"]";
            ASSERT_EQ(consoleCall("CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", " + q(lineas + "]") + quien),
                      "");
        }
    };
    auto prepara = [&] { ASSERT_EQ(consoleCall("CALL his_sistemas_fuera_auditar('16', " + q(kSistemasDia) + quien), ""); };
    auto empieza = [&] {
        ASSERT_EQ(consoleCall("CALL his_sistemas_lote('16', " + q(kSistemasDia) + quien), "");
        ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300", "", "", "", "", "", "", ""}), "");
    };
    auto auditoria = [&](const std::string& desde) {
        return rows("SELECT n, operacion FROM auditoria_completa WHERE id > " + desde +
                    " AND (n > 0 OR operacion LIKE 'his_sistemas_fin_lineas %') ORDER BY id, n");
    };
    auto sinPreparar = [&] { return scalar("SELECT COUNT(*) FROM sistemas_fuera_auditoria WHERE id_auditoria IS NULL"); };
    struct Flujo {
        const char* nombre;
        std::function<void()> pasos;
    };
    const std::vector<Flujo> flujos{
        {"left to the closing", [&] { fuera(1, 1500); }},
        {"prepared", [&] { fuera(1, 1500), prepara(); }},
        {"prepared twice, the second lines before the first",
         [&] { fuera(751, 1500), prepara(), fuera(1, 750), prepara(); }},
        {"lines sent after the preparation", [&] { fuera(751, 1500), prepara(), fuera(1, 750); }},
        {"prepared, the closing stopped once",
         [&] {
             fuera(1, 1500), prepara();
             // A writer of every code's accounts holds them: the closing, its audit tied, waits for it and,
             // once that one commits, is stopped by the snapshot check, its statement undone.
             db::Connection otro;
             ASSERT_TRUE(otro.connect(db().adminParams()));
             ASSERT_TRUE(otro.execute("START TRANSACTION"));
             ASSERT_TRUE(otro.execute("CALL b_bloqueo('acc:')"));
             const std::string atadas = scalar(
                 "SELECT COUNT(*) FROM sistemas_fuera_auditoria WHERE id_auditoria IS NOT NULL");
             db::Connection& c = console();
             unsigned error = 0;
             std::thread cierre([&] {
                 if (!c.execute("SELECT his_sistemas_fin(" + q(kSistemasDia) + ", '16', 'resumen', 'A'" + quien))
                     error = c.lastError().number;
             });
             // The closing has tied its audit (seen uncommitted) before it asks for the accounts.
             db::Connection mira;
             ASSERT_TRUE(mira.connect(db().adminParams()));
             ASSERT_TRUE(mira.execute("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
             const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             for (std::vector<db::ResultSet> rs;
                  mira.execute("SELECT COUNT(*) FROM sistemas_fuera_auditoria WHERE id_auditoria IS NOT NULL", &rs) &&
                  rs.at(0).rows.at(0).at(0).value_or("") == atadas && std::chrono::steady_clock::now() < hasta;
                  rs.clear())
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             EXPECT_TRUE(otro.execute("COMMIT"));
             cierre.join();
             EXPECT_EQ(error, static_cast<unsigned>(db::Error::kDeadlock));
             EXPECT_EQ(sinPreparar(), "1");
         }},
    };
    Rows leidas;
    for (const Flujo& f : flujos) {
        empieza();
        f.pasos();
        const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1") << f.nombre;
        const Rows r = auditoria(desde);
        if (leidas.empty()) leidas = r;
        EXPECT_EQ(r, leidas) << f.nombre;
        EXPECT_EQ(sinPreparar(), "0") << f.nombre;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera"), "0") << f.nombre;
    }
    ASSERT_EQ(leidas.size(), 1501u);
    using Fila = std::vector<std::string>;
    EXPECT_EQ(leidas[0], (Fila{"0",
                               "his_sistemas_fin_lineas 16 2026-12-12: 1500 lineas dejadas fuera, 0 con division "
                               "por cero (auditoria_lineas)"}));
    EXPECT_EQ(leidas[1], (Fila{"1", "his_sistemas_fuera 16 2026-12-12 Fila 1 (Z-1): Codigo alterno desconocido"}));
    EXPECT_EQ(leidas[1500],
              (Fila{"1500", "his_sistemas_fuera 16 2026-12-12 Fila 1500 (Z-1500): Codigo alterno desconocido"}));

    // A refused closing (a line the server refused that the user did not agree to leave out) and a new
    // start of the import leave no preparation behind, and nothing of it in the audit.
    const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    empieza();
    fuera(1, 1500), prepara();
    ASSERT_NE(importa("16", kSistemasDia, "X-NADIE", {"1", "1", "", "", "", "", "", "", ""}), "");
    EXPECT_EQ(fin(kSistemasDia, "16", "A"), "0");
    EXPECT_EQ(sinPreparar(), "0");
    empieza();
    fuera(1, 1500), prepara();
    EXPECT_EQ(sinPreparar(), "1");
    empieza();
    EXPECT_EQ(sinPreparar(), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_fuera_auditoria_lineas l LEFT JOIN sistemas_fuera_auditoria p "
                     "ON p.id = l.id_preparada WHERE p.id_auditoria IS NULL"),
              "0");
    EXPECT_EQ(auditoria(desde), Rows{});
}

// Two, three and four closings of a day, each with 3,000 lines left out, at the same moment as a cashier
// of another tree (R2 paying its agency A2), 3 rounds each: every closing answers '1' (the console runs
// one that met a deadlock again), the cashier is not refused, nobody meets a raw error of the server,
// and the day's rows, postings and accounts and each closing's audit are those of the same calls made
// one after the other. Half the sessions prepare their audit first, as the console does
// (his_sistemas_fuera_auditar), the others leave it to the closing, as a console of an earlier build
// does. The closing writes no line of a prepared audit while it holds the accounts: with 200,000 lines
// written and undone under every code's 'acc:' row, a cashier of another tree waited seconds
// (bench/README.md, "Closings at the left-out bound").
TEST_F(SistemasRed, ClosingsWithLinesLeftOutAtOnceBesideACashierEndAsOneAfterTheOther) {
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    const Banco cajero{"R2", "redsur", {}};
    std::vector<std::unique_ptr<db::Connection>> cierres;
    for (int i = 0; i < 4; ++i) cierres.push_back(consola(kCentral));
    auto caja = consola(cajero);
    const std::string pagosAntes = scalar("SELECT IFNULL(MAX(id), 0) FROM pagos_envios");
    // Session i's batch: the head office's lines and 3,000 lines left out, its audit prepared when i is even.
    auto lote = [&](std::size_t i) {
        db::Connection& c = *cierres[i];
        ASSERT_EQ(importaEn(c, kCentral), "");
        for (int tanda = 0; tanda < 3; ++tanda) {
            std::string lineas = "[";
            for (int k = 1; k <= 1000; ++k) {
                const std::string fila = std::to_string(tanda * 1000 + k);
                lineas += std::string(k > 1 ? "," : "") + "[\"" + fila + "\",\"Z-" + std::to_string(i) + "-" + fila +
                          "\",\"Codigo alterno desconocido\"]";
            }
            ASSERT_TRUE(c.execute("CALL his_sistemas_fuera_lote('16', " + c.quote(kSistemasDia) + ", " +
                                  c.quote(lineas + "]") + quien))
                << c.lastError().message;
        }
        if (i % 2 == 0) {
            ASSERT_TRUE(c.execute("CALL his_sistemas_fuera_auditar('16', " + c.quote(kSistemasDia) + quien))
                << c.lastError().message;
        }
    };
    auto paga = [&] {
        std::vector<db::ResultSet> rs;
        if (!caja->execute("SELECT b_pago_envio_age('A2', '2026-12-14', '5.00', 'x', 'redsur', 'R2', '0', '', '0', " +
                               caja->quote(tokenOf("R2")) + ")",
                           &rs))
            return "RAW " + std::to_string(caja->lastError().number) + ": " + caja->lastError().message;
        return rs.empty() || rs[0].rows.empty() ? std::string("(sin respuesta)") : rs[0].rows[0][0].value_or("NULL");
    };
    // Each closing's audit as its sessions' lines read (the closings' order aside), and every line once.
    auto auditoria = [&](const std::string& desde) {
        return rows(
            "SELECT MIN(c.operacion), COUNT(*), COUNT(DISTINCT l.operacion), MIN(l.n), MAX(l.n), "
            "MIN(SUBSTRING_INDEX(SUBSTRING_INDEX(l.operacion, '(Z-', -1), '-', 1)) FROM auditoria_completa c "
            "JOIN auditoria_completa l ON l.id = c.id AND l.n > 0 WHERE c.n = 0 AND c.id > " +
            desde + " GROUP BY c.id ORDER BY 6");
    };
    // What a round left: the closing deleted, the cashier's payments gone, the accounts as before.
    auto deshaz = [&] {
        ASSERT_EQ(finEn(*cierres[0], kCentral, "E"), "3");
        exec("DELETE FROM pagos_envios WHERE id > " + pagosAntes);
        exec("CALL acc_recalc('A2', '2026-12-14')");
    };
    const Rows vacio = dia(true);
    for (const std::size_t n : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
        // One after the other.
        std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        for (std::size_t i = 0; i < n; ++i) {
            lote(i);
            ASSERT_EQ(finEn(*cierres[i], kCentral, "A"), "1");
        }
        const std::string pago = paga();
        ASSERT_TRUE(pago != "0" && pago.rfind("RAW", 0) == std::string::npos) << pago;
        const Rows serie = dia(true), auditadaSerie = auditoria(desde);
        ASSERT_EQ(auditadaSerie.size(), n);
        deshaz();
        ASSERT_EQ(dia(true), vacio);
        for (int ronda = 0; ronda < 3; ++ronda) {
            for (std::size_t i = 0; i < n; ++i) lote(i);
            desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
            std::barrier juntos(static_cast<std::ptrdiff_t>(n + 1));
            std::vector<std::string> respuestas(n + 1);
            {
                std::vector<std::jthread> hilos;
                for (std::size_t i = 0; i < n; ++i)
                    hilos.emplace_back([&, i] {
                        juntos.arrive_and_wait();
                        respuestas[i] = finEn(*cierres[i], kCentral, "A");
                    });
                hilos.emplace_back([&] {
                    juntos.arrive_and_wait();
                    respuestas[n] = paga();
                });
            }
            for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(respuestas[i], "1") << n << " at once, closing " << i;
            EXPECT_TRUE(respuestas[n] != "0" && respuestas[n].rfind("RAW", 0) == std::string::npos)
                << n << " at once, the cashier: " << respuestas[n];
            EXPECT_EQ(dia(true), serie) << n << " at once, round " << ronda;
            EXPECT_EQ(auditoria(desde), auditadaSerie) << n << " at once, round " << ronda;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera"), "0");
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_fuera_auditoria WHERE id_auditoria IS NULL"), "0");
            deshaz();
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(dia(true), vacio);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// The bound of the lines a bank's imports of a day leave out, with two and with four sessions of the
// bank sending a thousand lines each at the same moment, 10 rounds: as many calls are taken as one
// after the other would take (those that fit under the bound), the others refused in words, and the
// lines pending never pass the bound. Each call takes the bank and day's turn before it counts.
TEST_F(SistemasRed, SessionsLeavingLinesOutAtOnceKeepTheBanksBoundAsOneAfterTheOther) {
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    std::vector<std::unique_ptr<db::Connection>> cs;
    for (int i = 0; i < 4; ++i) cs.push_back(consola(kCentral));
    exec(
        "INSERT INTO b_sesiones (secreto, usuario, codigo_ban, token, creada, ultimo_uso) "
        "VALUES (SHA2('otra sesion', 256), 'red', '0001', 'x', NOW(), NOW())");
    const std::string otra = scalar("SELECT LAST_INSERT_ID()");
    auto llamada = [&](std::size_t i, int ronda) {
        std::string lineas = "[";
        for (int k = 1; k <= 1000; ++k)
            lineas += std::string(k > 1 ? "," : "") + "[\"" + std::to_string(k) + "\",\"Z-" + std::to_string(ronda) + "-" +
                      std::to_string(i) + "-" + std::to_string(k) + "\",\"x\"]";
        return "CALL his_sistemas_fuera_lote('16', " + q(kSistemasDia) + ", " + q(lineas + "]") + quien;
    };
    // Room for `cabe` calls of a thousand lines, and half a call more (the other session's lines written
    // once for each size; what the calls left goes before each round).
    auto prepara = [&](int cabe) {
        exec("DELETE FROM sistemas_lote_fuera WHERE sesion <> " + otra);
        const std::string hay = std::to_string(200000 - 1000 * cabe - 500);
        if (scalar("SELECT COUNT(*) FROM sistemas_lote_fuera") == hay) return;
        exec("DELETE FROM sistemas_lote_fuera");
        exec(
            "INSERT INTO sistemas_lote_fuera (sesion, id_sistema, fecha, banca, cod_2, fila, motivo, acordada, "
            "recibido) SELECT " +
            otra + ", 11, " + q(kSistemasDia) + ", '0001', CONCAT('Z-', seq), seq, 'x', 1, NOW() FROM seq_1_to_" + hay);
    };
    const std::string rechazo = "45000: Las importaciones de un dia de una banca no dejan fuera mas de 200000 lineas";
    for (const std::size_t n : {std::size_t{2}, std::size_t{4}}) {
        const int cabe = static_cast<int>(n) / 2;
        // One after the other.
        prepara(cabe);
        std::vector<std::string> serie;
        for (std::size_t i = 0; i < n; ++i) serie.push_back(consoleCall(llamada(i, 0)));
        const std::string pendientesSerie = scalar("SELECT COUNT(*) FROM sistemas_lote_fuera");
        EXPECT_EQ(std::count(serie.begin(), serie.end(), ""), cabe);
        EXPECT_EQ(std::count(serie.begin(), serie.end(), rechazo), static_cast<long>(n) - cabe);
        for (int ronda = 1; ronda <= 10; ++ronda) {
            prepara(cabe);
            std::barrier juntos(static_cast<std::ptrdiff_t>(n));
            std::vector<std::string> respuestas(n);
            {
                std::vector<std::jthread> hilos;
                for (std::size_t i = 0; i < n; ++i)
                    hilos.emplace_back([&, i] {
                        juntos.arrive_and_wait();
                        db::Connection& c = *cs[i];
                        respuestas[i] = c.execute(llamada(i, ronda)) ? std::string()
                                                                     : c.lastError().sqlstate + ": " + c.lastError().message;
                    });
            }
            EXPECT_EQ(std::count(respuestas.begin(), respuestas.end(), ""), cabe) << n << " at once, round " << ronda;
            EXPECT_EQ(std::count(respuestas.begin(), respuestas.end(), rechazo), static_cast<long>(n) - cabe)
                << n << " at once, round " << ronda;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote_fuera"), pendientesSerie);
            if (HasFailure()) break;
        }
    }
}

// Deletions of system 16's day (mode 'E') among the other writers of that day, two and four at once, each
// set run again one after the other in the order its writers committed (their audit rows' order), from
// the same start: R1 and R2 (neighbouring trees) each closed their lines of the day, and A2 has a loan.
// Loose, every deletion has room; tight, A2's balance stands 50 below the top of its range, so a deletion
// that drops A2's row (R2's, the head office's) is refused naming A2. Beside them: the head office's
// closing of the day with A1's line alone (it replaces the lines below it, and keeps A2's row when
// dropping it leaves A2 no room), R1's closing of system 20, a late result and a cashier paying A2. A deletion takes the lock rows a closing takes, in the same order, before it reads: each set
// ends as the same calls one after the other (the day's rows, postings and accounts, system 20's, the
// closings, the prizes, the codes out of range, the audit of what was refused or set aside), every writer
// gives the same answer, no one meets a raw error of the server, and a deletion either deletes ('3', no
// refusal audited) or is refused ('0', nothing deleted).
TEST_F(SistemasRed, DeletionsOfADayAmongItsWritersTwoAndFourAtOnceEndAsOneAfterTheOther) {
    const std::string fecha = kSistemasDia, token = q(tokenOf("0001"));
    const Banco r1{"R1", "cajar1", {{"X-A11", "500", "100"}}}, r2{"R2", "redsur", {{"X-A2", "0", "5000"}}},
        r1s20{"R1", "cajar1", {{"Y-A11", "640", "90"}}}, central{"0001", "red", {{"X-A1", "1000", "300"}}};
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('A', 'A2', 'P', 100000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    auto estado = [&] {
        Rows r = dia(true);
        for (const auto& x :
             rows("SELECT 'S', cod_agencia, ventas, premios, utilidad_total, banca FROM historico_sistemas_age WHERE "
                  "id_sistema = 20 AND fecha = " +
                  q(fecha) +
                  " UNION ALL SELECT 'S', cod_agencia, monto, banca, 'cargo', '' FROM cargos_varios WHERE "
                  "tipo_car = 20 AND fecha = " +
                  q(fecha) +
                  " UNION ALL SELECT 'K', ide_sistema, banca, '', '', '' FROM cierres_sistemas WHERE fecha = " + q(fecha) +
                  " UNION ALL SELECT 'P', codigo_age, numero, monto, valor_pre, estado FROM premios_agencia WHERE fecha "
                  "= " +
                  q(fecha) + " UNION ALL SELECT 'F', cod, desde, causa, '', '' FROM acc_fuera_rango ORDER BY 1, 2, 3, 4"))
            r.push_back(x);
        return r;
    };
    // What was refused or set aside since the audit row `desde`.
    auto auditado = [&](const std::string& desde) {
        return rows("SELECT banca, operacion FROM auditoria WHERE id > " + desde +
                    " AND (operacion LIKE '%RECHAZADO%' OR operacion LIKE '%SIN MARGEN%') ORDER BY 1, 2");
    };
    auto finSql = [&](const Banco& b, const char* modo, const char* sis) {
        return "SELECT his_sistemas_fin(" + q(fecha) + ", " + q(sis) + ", 'resumen', " + q(modo) + ", " + q(b.usuario) +
               ", " + q(b.banca) + ", " + q(tokenOf(b.banca)) + ")";
    };
    auto premiun = [&](const char* numero, const char* signo) {
        return "SELECT b_premiun('20261212', 'TRIPLE A', " + q(numero) + ", " + q(signo) + ", 'red', '0001', " + token + ")";
    };
    auto paga = [&](const char* monto) {
        return "SELECT b_pago_envio_age('A2', " + q(fecha) + ", " + q(monto) + ", 'x', 'red', '0001', '0', '', '0', " +
               token + ")";
    };
    auto cR1 = consola(r1), cR2 = consola(r2), cS20 = consola(r1s20), atras = consola(kCentral);
    std::vector<std::unique_ptr<db::Connection>> cs;
    // Each writer: its connection, its statement, and the bank and text of its audit row.
    struct Escritor {
        std::string nombre;
        db::Connection* c;
        std::string sql, banca, como;
    };
    for (int i = 0; i < 4; ++i) cs.push_back(consola(kCentral));
    const std::vector<Escritor> escritores{{"R2 borra", cR2.get(), finSql(r2, "E", "16"), "R2", "his_sistemas_fin E 16 %"},
                                           {"R1 borra", cR1.get(), finSql(r1, "E", "16"), "R1", "his_sistemas_fin E 16 %"},
                                           {"central borra", cs[0].get(), finSql(kCentral, "E", "16"), "0001",
                                            "his_sistemas_fin E 16 %"},
                                           {"central cierra", cs[3].get(), finSql(central, "A", "16"), "0001",
                                            "his_sistemas_fin A 16 %"},
                                           {"R1 cierra el sistema 20", cS20.get(), finSql(r1s20, "A", "20"), "R1",
                                            "his_sistemas_fin A 20 %"},
                                           {"resultado tardio", cs[1].get(), premiun("777", "LEO"), "0001", "Premiar %"},
                                           {"caja A2", cs[2].get(), paga("3.00"), "0001", "b_pago_envio_age %"}};
    ASSERT_EQ(corre(*atras, premiun("123", "ARI")), "X");

    // The start: R1's and R2's closings of the day, nothing else of system 16 or 20; tight, A2's room
    // taken to 50 by charges on the 11th and the day.
    auto prepara = [&](bool justo) {
        exec("DELETE FROM cargos_varios WHERE desc_pago = 'tope'");
        exec("CALL acc_recalc('A2', '2026-12-11')");
        if (scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 16 AND fecha = " + q(fecha)) != "0") {
            ASSERT_EQ(finEn(*atras, kCentral, "E"), "3");
        }
        if (scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 20 AND fecha = " + q(fecha)) != "0") {
            ASSERT_EQ(finEn(*cS20, r1s20, "E", "20"), "3");
        }
        for (const auto* b : {&r1, &r2}) {
            db::Connection& c = b == &r1 ? *cR1 : *cR2;
            ASSERT_EQ(importaEn(c, *b), "");
            ASSERT_EQ(finEn(c, *b, "A"), "1");
        }
        if (!justo) return;
        const std::string ultimo =
            "(SELECT saldo FROM historico_pendiente WHERE cod_agencia = 'A2' ORDER BY fecha DESC "
            "LIMIT 1)";
        for (const auto& [d, monto] : std::vector<std::pair<std::string, std::string>>{
                 {"2026-12-11",
                  "-IFNULL((SELECT saldo FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha <= "
                  "'2026-12-11' ORDER BY fecha DESC LIMIT 1), 0)"},
                 {fecha, "999999999999.99 - 50 - acc_por_venir('A2', 0) - " + ultimo}}) {
            exec(
                "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
                "SELECT 'A2', " +
                q(d) + ", NOW(), '0001', 'red', 0, " + monto + ", 'tope'");
            exec("CALL acc_recalc('A2', '2026-12-11')");
        }
    };
    std::map<bool, Rows> inicio;
    for (bool justo : {false, true}) {
        prepara(justo);
        ASSERT_FALSE(HasFatalFailure());
        inicio[justo] = estado();
    }
    ASSERT_NE(inicio[false], inicio[true]);

    struct Corrida {
        Rows fin, auditado;
        std::vector<std::string> respuestas;   // by writer
        std::vector<std::size_t> orden;        // the writers in the order they committed
    };
    int borradas = 0, rechazadas = 0, sinLugar = 0, apartadas = 0;
    // The set at once (juntos) or one after the other in the order given, from the start; then the day put
    // back to the start.
    auto corre1 = [&](const std::vector<std::size_t>& set, bool juntos, bool justo, const std::string& traza) {
        Corrida r;
        r.respuestas.assign(escritores.size(), "");
        prepara(justo);
        EXPECT_EQ(estado(), inicio[justo]) << traza << ": the start";
        for (std::size_t i : set) {
            if (i == 3) {
                EXPECT_EQ(importaEn(*cs[3], central), "") << traza;
            } else if (i == 4) {
                EXPECT_EQ(importaEn(*cS20, r1s20, "20"), "") << traza;
            }
        }
        const std::string desde = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        if (juntos) {
            std::barrier salida(static_cast<std::ptrdiff_t>(set.size()));
            std::vector<std::jthread> hilos;
            for (std::size_t i : set)
                hilos.emplace_back([&, i] {
                    salida.arrive_and_wait();
                    r.respuestas[i] = corre(*escritores[i].c, escritores[i].sql);
                });
        } else {
            for (std::size_t i : set) r.respuestas[i] = corre(*escritores[i].c, escritores[i].sql);
        }
        r.fin = estado();
        r.auditado = auditado(desde);
        for (const auto& x : r.auditado) {
            if (!juntos) break;
            const std::string& op = x[1];
            sinLugar += op.find("RECHAZADO: No se puede eliminar el cierre:") != std::string::npos &&
                        op.find("saldo de A2 sin lugar") != std::string::npos;
            apartadas += op.find("SIN MARGEN") != std::string::npos;
        }
        std::vector<std::pair<long long, std::size_t>> hechos;
        for (std::size_t i : set) {
            const Escritor& e = escritores[i];
            const std::string& a = r.respuestas[i];
            const std::string donde = "auditoria WHERE id > " + desde + " AND banca = " + q(e.banca) +
                                      " AND operacion LIKE " + q(e.como);
            const std::string primero = scalar("SELECT MIN(id) FROM " + donde);
            EXPECT_NE(primero, "NULL") << traza << ": " << e.nombre << " audited nothing -> " << a;
            hechos.push_back({primero == "NULL" ? 0 : std::stoll(primero), i});
            EXPECT_EQ(a.rfind("RAW", 0), std::string::npos) << traza << ": " << e.nombre << " -> " << a;
            if (i <= 2) {
                // A deletion deletes or is refused, never both.
                const std::string hecho = scalar("SELECT COUNT(*) FROM " + donde + " AND operacion NOT LIKE '%RECHAZADO%'"),
                                  rechazo = scalar("SELECT COUNT(*) FROM " + donde + " AND operacion LIKE '%RECHAZADO%'");
                EXPECT_TRUE((a == "3" && hecho == "1" && rechazo == "0") || (a == "0" && hecho == "0" && rechazo == "1"))
                    << traza << ": " << e.nombre << " -> " << a << ", audited done " << hecho << ", refused " << rechazo;
                if (juntos) (a == "3" ? borradas : rechazadas) += 1;
            } else if (i <= 4) {
                EXPECT_TRUE(a == "1" || a == "0") << traza << ": " << e.nombre << " -> " << a;
            } else if (i == 5) {
                EXPECT_EQ(a, "X") << traza << ": " << e.nombre;
            } else {
                const bool pago = a != "0" && a.find_first_not_of("0123456789") == std::string::npos;
                EXPECT_TRUE(pago) << traza << ": " << e.nombre << " -> " << a;
                if (pago) r.respuestas[i] = "pagado";   // its id is no part of the comparison
            }
        }
        std::sort(hechos.begin(), hechos.end());
        for (const auto& h : hechos) r.orden.push_back(h.second);
        // The day put back: the result and the payment taken back (the closings go with the next start).
        if (r.respuestas[5] == "X") {
            EXPECT_EQ(corre(*atras, premiun("123", "ARI")), "X") << traza;
        }
        if (!r.respuestas[6].empty() && r.respuestas[6] != "0") {
            const std::string x = corre(*atras, paga("-3.00"));
            EXPECT_TRUE(x != "0" && x.find_first_not_of("0123456789") == std::string::npos) << traza << ": " << x;
        }
        return r;
    };
    auto rondas = [&](const std::vector<std::vector<std::size_t>>& sets, int vueltas) {
        for (int v = 0; v < vueltas && !HasFailure(); ++v)
            for (bool justo : {false, true})
                for (const auto& set : sets) {
                    std::string traza = std::to_string(set.size()) + " at once, " + (justo ? "tight" : "loose") +
                                        ", round " + std::to_string(v) + ":";
                    for (std::size_t i : set) traza += " " + escritores[i].nombre + ",";
                    const Corrida juntos = corre1(set, true, justo, traza);
                    const Corrida serie = corre1(juntos.orden, false, justo, traza + " one after the other");
                    EXPECT_EQ(juntos.fin, serie.fin) << traza;
                    EXPECT_EQ(juntos.auditado, serie.auditado) << traza;
                    EXPECT_EQ(juntos.respuestas, serie.respuestas) << traza;
                    if (HasFailure()) return;
                }
    };
    // Two at once: deletions of neighbouring trees, of a tree and the whole day, each beside a closing of
    // the same or another system, the late result or the cashier; four at once, mixes of them.
    rondas({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {0, 5}, {2, 5}, {0, 6}, {2, 6}}, 2);
    rondas({{0, 1, 2, 3}, {0, 1, 3, 6}, {0, 2, 4, 5}, {1, 2, 3, 5}, {0, 3, 4, 6}, {2, 3, 5, 6}}, 2);
    prepara(false);
    EXPECT_EQ(estado(), inicio[false]);
    EXPECT_GT(borradas, 0);
    EXPECT_GT(rechazadas, 0);
    EXPECT_GT(sinLugar, 0);
    EXPECT_GT(apartadas, 0);
    EXPECT_EQ(account::breaches(db()), Rows{});
    std::printf("deletions at once: %d deleted, %d refused (%d for A2's room); rows kept for want of room: %d\n", borradas,
                rechazadas, sinLugar, apartadas);
}

// The calls of one batch over two and four connections of one session at once, each with its share of
// the codes, then each sending its share again with other amounts (replacing what the first calls
// left): every call goes through, and the batch holds what the same calls leave one after the other.
TEST_F(SistemasRed, ABatchsCallsOverTwoAndFourConnectionsAtOnceEndAsOneAfterTheOther) {
    addManyAgencies();
    std::vector<std::unique_ptr<db::Connection>> cs;
    cs.push_back(consola(kCentral));
    std::vector<db::ResultSet> rs;
    ASSERT_TRUE(cs[0]->execute("SELECT b_sesion_secreto()", &rs)) << cs[0]->lastError().message;
    const std::string secreto = rs.at(0).rows.at(0).at(0).value_or("");
    for (int i = 1; i < 4; ++i) {
        cs.push_back(std::make_unique<db::Connection>());
        ASSERT_TRUE(cs.back()->connect(db().consoleParams()));
        ASSERT_TRUE(cs.back()->execute("SELECT b_sesion_presenta(" + q(secreto) + ")"));
    }
    const std::string quien = ", 'red', '0001', " + q(tokenOf("0001")) + ")";
    // Call i of n: the codes AM<k> with (k - 1) % n == i, sales 100 + k + extra, prizes k.
    auto llamada = [&](std::size_t i, std::size_t n, int extra) {
        std::string json;
        for (std::size_t k = i + 1; k <= 120; k += n) {
            char cod[16];
            std::snprintf(cod, sizeof cod, "AM%03zu", k);
            json += std::string(json.empty() ? "[" : ",") + "[\"X-" + cod + "\",\"" +
                    std::to_string(100 + static_cast<int>(k) + extra) + "\",\"" + std::to_string(k) +
                    "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]";
        }
        return "CALL his_sistemas_pro_lote('16', " + q(kSistemasDia) + ", " + q(json + "]") + quien;
    };
    auto empieza = [&] {
        ASSERT_TRUE(cs[0]->execute("CALL his_sistemas_lote('16', " + q(kSistemasDia) + quien)) << cs[0]->lastError().message;
    };
    const std::string lote =
        "SELECT cod_2, clase, cod_agencia, ventas, premios, utilidad_total FROM sistemas_lote WHERE id_sistema = 16 "
        "ORDER BY 1, 2, 3";
    for (const std::size_t n : {std::size_t{2}, std::size_t{4}}) {
        empieza();
        for (const int extra : {0, 7})
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_TRUE(cs[i]->execute(llamada(i, n, extra))) << cs[i]->lastError().message;
        const Rows serie = rows(lote);
        ASSERT_EQ(serie.size(), 120u);
        for (int ronda = 1; ronda <= 3; ++ronda) {
            empieza();
            ASSERT_EQ(rows(lote), Rows{});
            for (const int extra : {0, 7}) {
                std::barrier juntos(static_cast<std::ptrdiff_t>(n));
                std::vector<std::string> respuestas(n);
                {
                    std::vector<std::jthread> hilos;
                    for (std::size_t i = 0; i < n; ++i)
                        hilos.emplace_back([&, i] {
                            juntos.arrive_and_wait();
                            respuestas[i] = cs[i]->execute(llamada(i, n, extra)) ? std::string()
                                                                                 : cs[i]->lastError().message;
                        });
                }
                for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(respuestas[i], "") << n << " at once, round " << ronda;
            }
            EXPECT_EQ(rows(lote), serie) << n << " at once, round " << ronda;
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace gvb::test
