// The prizes of a date range on the server: bl_premios_fecha's filters one by one and together, the
// sub-tree of a sub-bank code, the stored factor and play kind, the order, and the refusals of codes
// outside the caller's own sub-tree.
#include "tests/prizes/PremiosRows.h"
#include "tests/support/PrizesFixture.h"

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

}  // namespace
