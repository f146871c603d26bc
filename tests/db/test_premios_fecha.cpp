// The prizes of a date range on the server: bl_premios_fecha's filters one by one and together, the
// sub-tree of a sub-bank code, the stored factor and play kind, the order, and the refusals of codes
// outside the caller's own sub-tree.
#include "tests/prizes/PremiosRows.h"
#include "tests/support/PrizesFixture.h"
#include "tests/support/ReportsFixture.h"

using namespace gvb::test;

namespace {

class PremiosFecha : public PrizesDb {
protected:
    void SetUp() override {
        PrizesDb::SetUp();
        if (HasFatalFailure()) return;
        exec(premiosRowsInsert());
    }
    struct Args {
        std::string product = "Todos", lottery = "TODAS", receiver = "TODOS", agency = "TODAS", group = "Todos",
                    from = "20261210", to = "20261214";
    };
    std::string call(const Args& a, const std::string& bank, const std::string& user) {
        return "CALL bl_premios_fecha(" + q(a.product) + "," + q(a.lottery) + "," + q(a.receiver) + "," + q(a.agency) + "," +
               q(a.group) + "," + q(a.from) + "," + q(a.to) + ",'orden'," + q(bank) + "," + q(user) + "," +
               q(tokenOf(bank)) + ")";
    }
    // The agency and ticket of each row, in the order returned.
    std::vector<std::string> tickets(const Args& a, const std::string& bank = "0001", const std::string& user = "red") {
        std::vector<std::string> out;
        for (const auto& r : consoleRows(call(a, bank, user))) out.push_back(r[2] + "/" + r[4] + "/" + r[5]);
        return out;
    }
};

TEST_F(PremiosFecha, EveryFilterAloneAndTogether) {
    signInAs("0001", "red");
    struct Case {
        const char* what;
        Args args;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"everything, several days in order",
         {},
         {"A1/501/TERMINAL", "A1/501/TRIPLE A", "A11/601/LOTTO 1", "A111/701/TERMINAL", "A2/801/GUACHARO",
          "A1111/901/CUATRO", "A11/602/TRIPLE A", "A2/3001/LOTTO 1"}},
        {"product", {.product = "ANIMALITOS"}, {"A11/601/LOTTO 1", "A2/801/GUACHARO", "A2/3001/LOTTO 1"}},
        {"lottery", {.lottery = "TERMINAL"}, {"A1/501/TERMINAL", "A111/701/TERMINAL"}},
        {"lottery in lower case", {.lottery = "terminal"}, {"A1/501/TERMINAL", "A111/701/TERMINAL"}},
        {"a sub-bank covers its whole sub-tree",
         {.receiver = "R11"},
         {"A11/601/LOTTO 1", "A111/701/TERMINAL", "A1111/901/CUATRO", "A11/602/TRIPLE A"}},
        {"agency", {.agency = "A2"}, {"A2/801/GUACHARO", "A2/3001/LOTTO 1"}},
        {"group", {.group = "01"}, {"A1/501/TERMINAL", "A1/501/TRIPLE A", "A2/801/GUACHARO", "A2/3001/LOTTO 1"}},
        {"one day", {.from = "2026-12-12", .to = "2026-12-12"}, {"A111/701/TERMINAL", "A2/801/GUACHARO"}},
        {"sub-bank and product", {.product = "LOTERIA", .receiver = "R1"},
         {"A1/501/TERMINAL", "A1/501/TRIPLE A", "A111/701/TERMINAL", "A1111/901/CUATRO", "A11/602/TRIPLE A"}},
        {"group and lottery", {.lottery = "LOTTO 1", .group = "01"}, {"A2/3001/LOTTO 1"}},
        {"sub-bank, agency and day", {.receiver = "R11", .agency = "A11", .from = "20261214"}, {"A11/602/TRIPLE A"}},
        {"the earlier day alone", {.from = "20261204", .to = "20261204"}, {"A1/400/TERMINAL"}},
        {"nothing", {.lottery = "CUATRO", .group = "11"}, {}},
    };
    // One session, in this order: a call for one lottery or agency leaves the next call sorted too.
    for (const auto& c : cases) EXPECT_EQ(tickets(c.args), c.expected) << c.what;
}

TEST_F(PremiosFecha, ColumnsAreTheStoredSettlement) {
    signInAs("0001", "red");
    const Rows got = consoleRows(call({.agency = "A1111"}, "0001", "red"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (std::vector<std::string>{"2026-12-13", "R1111", "A1111", "AGENCIA CUARTO NIVEL", "901", "CUATRO",
                                                "1234", "0.25", "1250.00", "5000.0000", "4"}));
    // fact and tipo are the stored columns of every row.
    const Rows all = consoleRows(call({.from = "20261201"}, "0001", "red"));
    const Rows stored = rows("SELECT factor, tipo FROM premios_agencia ORDER BY fecha, codigo_ban, codigo_age, nro_ticket, "
                             "cod_loteria");
    ASSERT_EQ(all.size(), stored.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i][9], stored[i][0]) << i;
        EXPECT_EQ(all[i][10], stored[i][1]) << i;
    }
    EXPECT_EQ(auditCount("%bl_premios_fecha%"), 0);   // it only reads
}

TEST_F(PremiosFecha, SubBankConsoleSeesItsSubTreeAndIsRefusedElsewhere) {
    signInAs("R11", "redr");
    // Its "all" is its own sub-tree, and so is its own code.
    const std::vector<std::string> own{"A11/601/LOTTO 1", "A111/701/TERMINAL", "A1111/901/CUATRO", "A11/602/TRIPLE A"};
    EXPECT_EQ(tickets({}, "R11", "redr"), own);
    EXPECT_EQ(tickets({.receiver = "R11"}, "R11", "redr"), own);
    EXPECT_EQ(tickets({.receiver = "R111"}, "R11", "redr"), (std::vector<std::string>{"A111/701/TERMINAL", "A1111/901/CUATRO"}));
    EXPECT_EQ(tickets({.agency = "A1111"}, "R11", "redr"), (std::vector<std::string>{"A1111/901/CUATRO"}));
    // A forged code of another sub-tree is refused, not answered.
    struct Refusal {
        Args args;
        const char* text;
    };
    for (const auto& r : {Refusal{{.receiver = "R2"}, "45000: El codigo R2 no pertenece a su red"},
                          Refusal{{.receiver = "R1"}, "45000: El codigo R1 no pertenece a su red"},
                          Refusal{{.agency = "A2"}, "45000: El codigo R2 no pertenece a su red"},
                          Refusal{{.agency = "NOEXISTE"}, "45000: El codigo NOEXISTE no pertenece a su red"},
                          Refusal{{.from = "2026-13-40"}, "45000: Las fechas de la consulta no son validas"}})
        EXPECT_EQ(consoleCall(call(r.args, "R11", "redr")), r.text) << r.text;
    EXPECT_EQ(auditCount("bl_premios_fecha%RECHAZADO%"), 5);
    // Another user's identity on this session is refused as well.
    EXPECT_EQ(consoleCall(call({}, "0001", "red")), "45000: La sesion de esta conexion no es la de ese usuario");
}

// On the settled days of the reports fixture: each filter, alone and together, gives exactly the
// settlement's own rows of that scope, with their stored factor and play kind, in the report's order.
class PremiosFechaLiquidados : public ReportDataDb {};

TEST_F(PremiosFechaLiquidados, TheSettlementsRowsOfEachScope) {
    signInAs("0001", "red");
    struct Case {
        std::string product, lottery, receiver, agency, group, from, to;
        std::string where;   // the same scope written against premios_agencia p and agencias_banca a
    };
    const std::vector<Case> cases{
        {"Todos", "TODAS", "TODOS", "TODAS", "Todos", "20261210", "20261212", "TRUE"},
        {"ANIMALITOS", "TODAS", "TODOS", "TODAS", "Todos", "20261210", "20261212",
         "p.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2 WHERE producto = 'ANIMALITOS')"},
        {"Todos", "TRIPLE A", "TODOS", "TODAS", "Todos", "20261210", "20261212", "p.cod_loteria = 'TRIPLE A'"},
        {"Todos", "TODAS", "R11", "TODAS", "Todos", "20261210", "20261212", "a.codigo_ban IN ('R11', 'R111', 'R1111')"},
        {"Todos", "TODAS", "TODOS", "A1111", "Todos", "20261210", "20261212", "p.codigo_age = 'A1111'"},
        {"Todos", "TODAS", "TODOS", "TODAS", "01", "20261210", "20261212", "p.codigo_age IN ('A1', 'A2')"},
        {"Todos", "TODAS", "TODOS", "TODAS", "Todos", "20261211", "20261211", "p.fecha = '2026-12-11'"},
        {"LOTERIA", "TODAS", "R1", "TODAS", "Todos", "20261210", "20261212",
         "a.codigo_ban LIKE 'R1%' AND p.cod_loteria IN (SELECT codigo_lot FROM loterias_banca2 WHERE producto = 'LOTERIA')"},
        {"Todos", "LOTTO 1", "R11", "A111", "Todos", "20261211", "20261212",
         "p.cod_loteria = 'LOTTO 1' AND p.codigo_age = 'A111' AND p.fecha >= '2026-12-11'"},
    };
    for (const auto& c : cases) {
        const Rows got = consoleRows("CALL bl_premios_fecha(" + q(c.product) + "," + q(c.lottery) + "," + q(c.receiver) +
                                     "," + q(c.agency) + "," + q(c.group) + "," + q(c.from) + "," + q(c.to) +
                                     ",'orden','0001','red'," + q(tokenOf("0001")) + ")");
        const Rows expected = rows(
            "SELECT p.fecha, p.codigo_ban, p.codigo_age, a.nombre_age, p.nro_ticket, p.cod_loteria, p.numero, p.monto, "
            "p.valor_pre, p.factor, p.tipo FROM premios_agencia p JOIN agencias_banca a ON a.codigo_age = p.codigo_age "
            "WHERE p.fecha BETWEEN '2026-12-10' AND '2026-12-12' AND " + c.where +
            " ORDER BY p.fecha, p.codigo_ban, p.codigo_age, p.nro_ticket, p.cod_loteria, p.id_premio");
        EXPECT_FALSE(expected.empty()) << c.where;
        EXPECT_EQ(got, expected) << c.where;
    }
    // The settlement stored factors and kinds of more than one sort.
    EXPECT_GT(std::stoi(scalar("SELECT COUNT(DISTINCT tipo) FROM premios_agencia")), 3);
}

}  // namespace
