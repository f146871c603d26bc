// The agency value writers on the server (porc_agen_crea, porc_age_copiar, DelPorAge02/01, porc_age_uno,
// b_porc_age_todo) and the averages: the keep sign, the decimal comma, the set argument, the state and
// the caps that only the head office and the super-user text pass, the scope of a sub-bank's bank, and
// refusals that change nothing.
#include "tests/support/NetworkFixture.h"

#include <array>
#include <vector>

namespace gvb::test {
namespace {

class Valores : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // A super user at the sub-bank R11, and R11's own rows to start its agencies from.
        addUser("R11", "superr", "clave-superr", allRights(true));
        exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, tope_tri, "
             "valor_tri, tope_4cf) VALUES ('R11', 'TRIPLE A', 'A', 12, 15, 800, 600, 40)");
    }
    void as(const std::string& bank, const std::string& login) {
        if (who_ == bank + "/" + login) return;
        signInAs(bank, login);
        who_ = bank + "/" + login;
    }
    std::string crea(const std::string& agency) { return consoleCall("CALL porc_agen_crea(" + q(agency) + ")"); }
    // porc_age_uno with the values 1..13 (in value order), the state and the bank.
    std::string uno(const std::string& agency, const std::string& lottery, const std::array<std::string, 13>& v,
                    const std::string& state, const std::string& bank) {
        const std::vector<std::string> args{agency, lottery, v[0], state, v[3],  v[4],  v[5],  v[6],  v[7], v[8],
                                            v[6],   v[8],    v[1], v[9],  v[10], v[11], v[12], v[2], bank};
        return consoleCall("CALL porc_age_uno(" + join(args) + ")");
    }
    std::string todo(const std::string& agency, const std::string& bank, const std::string& set,
                     const std::array<std::string, 13>& v, const std::string& state) {
        const std::vector<std::string> args{agency, bank,  set,   v[0],  v[3],  v[4],  v[5], v[6], v[7],
                                            v[8],   v[8],  v[1],  v[9],  v[10], v[11], v[12], v[2], state};
        return consoleCall("CALL b_porc_age_todo(" + join(args) + ")");
    }
    std::string join(const std::vector<std::string>& args) {
        std::string out;
        for (const auto& a : args) out += (out.empty() ? "" : ",") + q(a);
        return out;
    }
    static std::array<std::string, 13> keepAll() {
        std::array<std::string, 13> v;
        v.fill("=");
        return v;
    }
    // The agency's rows as "lottery:state:v1/v2/.../v13" ordered by lottery.
    std::string valuesOf(const std::string& agency) {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(codigo_lot, ':', estado_lot, ':', CONCAT_WS('/', 0e0+valor_por, "
                      "0e0+valor_por_ter, 0e0+valor_gan, 0e0+tope_tri, 0e0+tope_ter, 0e0+valor_tri, 0e0+valor_ter, 0e0+valor_pun, "
                      "0e0+valor_arr, 0e0+valor_apr_tri, 0e0+valor_vol_tri, 0e0+valor_vol_ter, 0e0+valor_esq_ter)) ORDER BY "
                      "codigo_lot SEPARATOR ' | '), '') FROM porcentaje_agencia WHERE codigo_age = " + q(agency));
    }
    std::string rowOf(const std::string& agency, const std::string& lottery) {
        return scalar("SELECT CONCAT(estado_lot, ':', CONCAT_WS('/', 0e0+valor_por, 0e0+valor_por_ter, 0e0+valor_gan, 0e0+tope_tri, "
                      "0e0+tope_ter, 0e0+valor_tri, 0e0+valor_ter, 0e0+valor_pun, 0e0+valor_arr, 0e0+valor_apr_tri, 0e0+valor_vol_tri, "
                      "0e0+valor_vol_ter, 0e0+valor_esq_ter)) FROM porcentaje_agencia WHERE codigo_age = " + q(agency) +
                      " AND codigo_lot = " + q(lottery));
    }
    std::string who_;
};

TEST_F(Valores, CreateCopiesTheOwnersRowsOnceAndAuditsIt) {
    as("0001", "red");
    ASSERT_EQ(crea("A11"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A11'"), "8");
    // From R11's row where it has one; zeros and inactive otherwise; tope_4cf copied too.
    EXPECT_EQ(rowOf("A11", "TRIPLE A"), "A:12/15/0/800/0/600/0/0/0/0/0/0/0");
    EXPECT_EQ(scalar("SELECT 0e0+tope_4cf FROM porcentaje_agencia WHERE codigo_age = 'A11' AND codigo_lot = 'TRIPLE A'"), "40");
    EXPECT_EQ(rowOf("A11", "CUATRO"), "D:0/0/0/0/0/0/0/0/0/0/0/0/0");
    exec("UPDATE porcentaje_agencia SET valor_por = 20 WHERE codigo_age = 'A11' AND codigo_lot = 'TRIPLE A'");
    ASSERT_EQ(crea("a11"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A11'"), "8");
    EXPECT_EQ(rowOf("A11", "TRIPLE A").substr(0, 5), "A:20/");
    EXPECT_EQ(auditCount("porc_agen_crea A11 loterias=8"), 1);
    EXPECT_EQ(auditCount("porc_agen_crea a11 loterias=0"), 1);
    // A sub-bank's console creates only under its sub-tree.
    as("R11", "redr");
    EXPECT_EQ(crea("A2"), "45000: La agencia no pertenece a su banca");
    EXPECT_EQ(crea("A111"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A2'"), "0");
}

TEST_F(Valores, OneLotteryKeepsSignsReadsCommasAndIgnoresTheRepeatedPlaces) {
    as("0001", "red");
    ASSERT_EQ(crea("A1"), "");
    const std::string before = rowOf("A1", "TERMINAL");
    ASSERT_EQ(uno("A1", "TERMINAL", keepAll(), "=", "0001"), "");
    EXPECT_EQ(rowOf("A1", "TERMINAL"), before);

    struct Caso {
        std::array<std::string, 13> values;
        std::string state, expected;
    };
    const std::vector<Caso> cases = {
        {{"10", "=", "=", "12,5", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "A", "A:10/0/0/12.5/0/0/0/0/0/0/0/0/0"},
        // Value 2 and 13 as typed with a decimal comma; value 3 rounds half up to a whole percentage.
        {{"=", "7,5", "2.5", "=", "1000", "600", "60", "5", "=", "=", "=", "=", "3,25"}, "=",
         "A:10/8/3/12.5/1000/600/60/5/0/0/0/0/3.25"},
        {{"", "=9", "", "", "", "", "", "", "", "", "", "", ""}, "D", "D:10/8/3/12.5/1000/600/60/5/0/0/0/0/3.25"},
    };
    for (const Caso& c : cases) {
        ASSERT_EQ(uno("A1", "terminal", c.values, c.state, "0001"), "") << c.expected;
        EXPECT_EQ(rowOf("A1", "TERMINAL"), c.expected);
    }
    // The repeated places of values 7 and 9 are not read.
    EXPECT_EQ(consoleCall("CALL porc_age_uno('A1','TERMINAL','=','=','=','=','=','=','=','=','99','88','=','=','=','=','=',"
                          "'=','0001')"),
              "");
    EXPECT_EQ(rowOf("A1", "TERMINAL"), "D:10/8/3/12.5/1000/600/60/5/0/0/0/0/3.25");
}

TEST_F(Valores, RefusalsChangeNothing) {
    as("0001", "red");
    ASSERT_EQ(crea("A1"), "");
    ASSERT_EQ(crea("A11"), "");
    std::array<std::string, 13> bad = keepAll();
    bad[3] = "1,5,2";
    std::array<std::string, 13> over = keepAll();
    over[0] = "101";
    std::array<std::string, 13> negative = keepAll();
    negative[5] = "-4";
    struct Caso {
        std::string bank, login, agency, lottery;
        std::array<std::string, 13> values;
        std::string state, bankArg, error;
    };
    const std::vector<Caso> cases = {
        {"0001", "red", "A1", "TERMINAL", bad, "=", "0001", "Tope de Triples: \"1,5,2\" no es un número válido (decimales con punto, miles con coma)"},
        {"0001", "red", "A1", "TERMINAL", over, "=", "0001", "Porcentaje Triples debe estar entre 0 y 100"},
        {"0001", "red", "A1", "TERMINAL", negative, "=", "0001", "Valor Triple no puede ser negativo"},
        {"0001", "red", "A1", "NO EXISTE", keepAll(), "=", "0001", "La loteria NO EXISTE no existe"},
        {"0001", "red", "A1", "TERMINAL", keepAll(), "X", "0001", "Estado no valido: X"},
        // A sub-bank's bank: an agency outside its sub-tree, the state, a bank that is not its own.
        {"R11", "redr", "A1", "TERMINAL", keepAll(), "=", "R11", "La agencia no pertenece a su banca"},
        {"R11", "redr", "A11", "TERMINAL", keepAll(), "A", "R11", "Solo la banca central puede cambiar el estado de una loteria"},
        {"R11", "redr", "A11", "TERMINAL", keepAll(), "=", "0001", "La agencia no pertenece a su banca"},
        // The super-user text comes only from a super user.
        {"R11", "redr", "A11", "TERMINAL", keepAll(), "A", kSuperUserText, "La agencia no pertenece a su banca"},
    };
    for (const Caso& c : cases) {
        as(c.bank, c.login);
        const std::string before = valuesOf(c.agency);
        const int audits = auditCount("%RECHAZADO%");
        EXPECT_EQ(uno(c.agency, c.lottery, c.values, c.state, c.bankArg), "45000: " + c.error) << c.error;
        EXPECT_EQ(valuesOf(c.agency), before) << c.error;
        EXPECT_EQ(auditCount("%RECHAZADO%"), audits + 1) << c.error;
    }
}

TEST_F(Valores, SubBankStateAndScopeAndTheSuperUserText) {
    as("0001", "red");
    ASSERT_EQ(crea("A111"), "");
    ASSERT_EQ(crea("A2"), "");
    as("R11", "redr");
    // The stored state sent back is accepted from a sub-bank (the editor sends the row's state).
    ASSERT_EQ(uno("A111", "CUATRO", {"5", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "D", "R11"), "");
    EXPECT_EQ(rowOf("A111", "CUATRO").substr(0, 4), "D:5/");
    // Outside the sub-tree: refused, and nothing changed.
    const std::string a2 = valuesOf("A2");
    EXPECT_EQ(todo("A2", "R11", "TT", {"5", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "="),
              "45000: La agencia no pertenece a su banca");
    EXPECT_EQ(valuesOf("A2"), a2);
    // A super user sends the setting's text: the whole network and the state.
    as("R11", "superr");
    ASSERT_EQ(uno("A2", "CUATRO", {"5", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "A", kSuperUserText), "");
    EXPECT_EQ(rowOf("A2", "CUATRO").substr(0, 4), "A:5/");
    // The text must match exactly.
    EXPECT_EQ(uno("A2", "CUATRO", keepAll(), "=", "TEXTO-SUPER-PRUEBA"), "45000: La agencia no pertenece a su banca");
}

TEST_F(Valores, SubBankValuesStayUnderItsMaxima) {
    as("0001", "red");
    ASSERT_EQ(crea("A11"), "");
    exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, valor_por, tope_tri) VALUES ('R11', 'TERMINAL', 15, 0)");
    as("R11", "redr");
    struct Caso {
        std::string v1, v4, error;
    };
    const std::vector<Caso> cases = {
        {"15", "99999", ""},   // at the cap, and a cap of 0 does not limit
        {"16", "=", "Porcentaje Triples supera el maximo de su banca (15) en TERMINAL"},
    };
    for (const Caso& c : cases) {
        auto v = keepAll();
        v[0] = c.v1;
        v[3] = c.v4;
        const std::string before = valuesOf("A11");
        EXPECT_EQ(uno("A11", "TERMINAL", v, "=", "R11"), c.error.empty() ? "" : "45000: " + c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(valuesOf("A11"), before);
        }
    }
    EXPECT_EQ(rowOf("A11", "TERMINAL").substr(0, 5), "D:15/");
    // The head office goes without caps.
    as("0001", "red");
    auto v = keepAll();
    v[0] = "40";
    EXPECT_EQ(uno("A11", "TERMINAL", v, "=", "0001"), "");
}

TEST_F(Valores, SetArgumentChangesExactlyItsLotteries) {
    as("0001", "red");
    struct Caso {
        std::string set, changed;
    };
    const std::vector<Caso> cases = {
        {"TT", "C4D,GUA,INA,LT1,PAR,TER,TRA,ZAM"},
        {"TS", "TRA"},
        {"TN", "INA,TER,ZAM"},
        {"4C", "C4D"},
        {"TA", "GUA,LT1,PAR"},
        {"TER,zam,", "TER,ZAM"},
        {" TRA , ,GUALT1,XXX,", "GUA,LT1,TRA"},   // blanks, empty tokens, ids run together, an unknown id
    };
    for (const Caso& c : cases) {
        exec("DELETE FROM porcentaje_agencia");
        EXPECT_EQ(todo("A1", "0001", c.set, {"=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "7"}, "A"), "")
            << c.set;
        EXPECT_EQ(scalar("SELECT IFNULL(GROUP_CONCAT(UPPER(l.id) ORDER BY UPPER(l.id)), '') FROM porcentaje_agencia p "
                         "JOIN loterias_banca2 l ON l.codigo_lot = p.codigo_lot WHERE p.codigo_age = 'A1' "
                         "AND p.valor_esq_ter = 7 AND p.estado_lot = 'A'"),
                  c.changed)
            << c.set;
        // Missing rows were created first, for every lottery.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A1'"), "8");
    }
    // From a sub-bank the set keeps its states ("=") and a state refuses the whole set.
    as("R11", "redr");
    ASSERT_EQ(crea("A11"), "");
    const std::string before = valuesOf("A11");
    EXPECT_EQ(todo("A11", "R11", "TT", keepAll(), "A"), "45000: Solo la banca central puede cambiar el estado de una loteria");
    EXPECT_EQ(valuesOf("A11"), before);
    EXPECT_EQ(todo("A11", "R11", "", keepAll(), "="), "45000: Debe seleccionar al menos una Lotería");
    ASSERT_EQ(todo("A11", "R11", "TS", {"9", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "="), "");
    EXPECT_EQ(rowOf("A11", "TRIPLE A").substr(0, 4), "A:9/");
    EXPECT_EQ(rowOf("A11", "TERMINAL").substr(0, 4), "D:0/");
}

TEST_F(Valores, CopyReplacesTheValuesOfTheSourcesLotteries) {
    as("0001", "red");
    ASSERT_EQ(crea("A1"), "");
    exec("UPDATE porcentaje_agencia SET valor_por = 33, estado_lot = 'A' WHERE codigo_age = 'A1'");
    ASSERT_EQ(consoleCall("CALL porc_age_copiar('A11', 'A1')"), "");
    EXPECT_EQ(valuesOf("A11"), valuesOf("A1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A11' AND valor_por = 33 AND estado_lot = 'A'"),
              "8");
    EXPECT_EQ(auditCount("porc_age_copiar A11 desde A1 loterias=8"), 1);
    // Refused: an empty source, the same agency, a source outside a sub-bank's sub-tree.
    EXPECT_EQ(consoleCall("CALL porc_age_copiar('A11', 'A3')"), "45000: No Existen Datos para Copiar");
    EXPECT_EQ(consoleCall("CALL porc_age_copiar('A11', 'a11')"), "45000: La agencia de origen es la misma");
    as("R11", "redr");
    EXPECT_EQ(consoleCall("CALL porc_age_copiar('A11', 'A1')"), "45000: La agencia de origen no pertenece a su banca");
}

TEST_F(Valores, DeletionsAndAverages) {
    as("0001", "red");
    ASSERT_EQ(crea("A1"), "");
    exec("UPDATE porcentaje_agencia SET estado_lot = 'A', valor_por = 10, valor_por_ter = 20, valor_gan = 5, valor_tri = 600 "
         "WHERE codigo_age = 'A1' AND codigo_lot IN ('TRIPLE A', 'TERMINAL')");
    exec("UPDATE porcentaje_agencia SET estado_lot = 'A', valor_por = 13, valor_por_ter = 25, valor_gan = 0, valor_tri = 550 "
         "WHERE codigo_age = 'A1' AND codigo_lot = 'zamorano'");
    EXPECT_EQ(consoleRows("SELECT b_age_avg_ter(codigo_age), b_age_avg_por(codigo_age), b_age_avg_gan(codigo_age), "
                          "b_age_avg_pre(codigo_age, 'N'), b_age_avg_pre(codigo_age, 's') FROM agencias_banca "
                          "WHERE codigo_age = 'A1'"),
              (Rows{{"21.67", "11.00", "3.33", "575.00", "600.00"}}));
    EXPECT_EQ(consoleScalar("SELECT b_age_avg_ter('A2')"), "0.00");
    ASSERT_EQ(consoleCall("CALL DelPorAge02('A1', 'TERMINAL')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A1'"), "7");
    as("R11", "redr");
    EXPECT_EQ(consoleCall("CALL DelPorAge01('A1')"), "45000: La agencia no pertenece a su banca");
    as("0001", "red");
    ASSERT_EQ(consoleCall("CALL DelPorAge01('A1')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A1'"), "0");
    EXPECT_EQ(auditCount("DelPorAge01 A1 filas=7"), 1);
}

}  // namespace
}  // namespace gvb::test
