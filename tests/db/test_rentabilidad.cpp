// The sub-bank profitability on the server: bl_ana_rent's kinds over the history rows (each kind's
// rows add up to the history's figures for the scope and range, each share column to 100), whose rows
// each console reads, and bl_analisis_rentabilidad's figures by digit count and its refusals.
#include "tests/db/RentaFixture.h"

#include <cmath>

using namespace gvb::test;

namespace {

// Adds helpers that send the three-day range 2026-12-10..2026-12-12 to bl_ana_rent and
// bl_analisis_rentabilidad as a signed-in console. It also adds a reader of the same range's
// history, so the tests can set each answer against its source rows.
class Rentabilidad : public RentaDb {
protected:
    // Returns the console's result rows. `ope` is empty by default, which the kinds other than
    // recopedet are sent with. The token is always the one of `bank`, so a test that names another
    // bank also sends that bank's token.
    Rows anaRent(const std::string& rece, const std::string& tipo, const std::string& ope = "",
                 const std::string& prod = "Todos", const std::string& bank = "0001", const std::string& user = "red") {
        return consoleRows("CALL bl_ana_rent(" + q(rece) + ",'20261210','20261212'," + q(prod) + "," + q(tipo) + "," +
                           q(ope) + "," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) + ")");
    }
    // Returns the outcome text of the call rather than its rows, so a refusal can be compared as
    // "45000: " plus its message. The start date is a parameter so that an unreadable date can be
    // sent.
    std::string anaRentCall(const std::string& rece, const std::string& tipo, const std::string& bank, const std::string& user,
                            const std::string& desde = "20261210") {
        return consoleCall("CALL bl_ana_rent(" + q(rece) + "," + q(desde) + ",'20261212','Todos'," + q(tipo) + ",'OPERADORA A'," +
                           q(bank) + "," + q(user) + "," + q(tokenOf(bank)) + ")");
    }
    // The document the play-type form sends, its values given as JSON pairs.
    static std::string doc(const std::string& tiprep, const std::string& producto, const std::string& rec = "Todos",
                           const std::string& ban = "0001", const std::string& usu = "red") {
        // The values are pasted without escaping, so any caller that passes a quote gets a
        // document that is no longer valid JSON. f1 and f2 are fixed to the same three days as
        // anaRent.
        return "{\"rec\":\"" + rec + "\",\"f1\":\"20261210\",\"f2\":\"20261212\",\"tiprep\":\"" + tiprep +
               "\",\"operadora\":\"OPERADORA A\",\"producto\":\"" + producto + "\",\"ban\":\"" + ban + "\",\"usu\":\"" + usu +
               "\",\"tok\":\"" + tokenOf(ban) + "\"}";
    }
    // Sums of the history for a scope condition, as the four figures.
    std::vector<double> history(const std::string& scope, const std::string& extra = "") {
        // The LEFT JOIN to loterias_banca2 is there so that a scope can filter on l.operadora.
        // `scope` and `extra` are pasted into the WHERE clause verbatim. The four figures come out
        // in the order of kVentas, kComision, kPremios and kUtilidad: commission is brutas minus
        // netas, and utility is netas minus premios.
        const auto r = rows("SELECT SUM(brutas), SUM(brutas - netas), SUM(premios), SUM(netas - premios) FROM "
                            "historico_ganancias_rec h LEFT JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria "
                            "WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12' AND " + scope + extra);
        std::vector<double> out;
        // SUM over no rows gives NULL, which is read as 0, so an empty scope compares against zero
        // sums.
        for (const auto& v : r.at(0)) out.push_back(v == "NULL" ? 0 : std::stod(v));
        return out;
    }
    // Column indexes of a bl_ana_rent row.
    enum { kOpe, kPro, kLot, kVentas, kPv, kComision, kPc, kPremios, kPp, kUtilidad, kPu, kPpd };
};

// The shares are of the listed total. For example, sales 360 of 450 give 80.00, and utility -41 of
// 33 gives -124.24, so a share can be negative or exceed 100. ppd is prizes over sales: 365 * 100
// / 360 = 101.39.
TEST_F(Rentabilidad, HeadBankByOperatorReadsTheFirstLevelRows) {
    signInAs("0001", "red");
    EXPECT_EQ(anaRent("Todos", "recope"),
              (Rows{{"OPERADORA A", "", "", "360.00", "80.00", "36.00", "80.00", "365.00", "98.12", "-41.00", "-124.24", "101.39"},
                    {"OPERADORA B", "", "", "90.00", "20.00", "9.00", "20.00", "7.00", "1.88", "74.00", "224.24", "7.78"}}));
    // The head bank's own code reads as "Todos".
    EXPECT_EQ(anaRent("0001", "recope"), anaRent("Todos", "recope"));
}

TEST_F(Rentabilidad, EveryKindAddsUpToTheHistoryOfItsScope) {
    struct Case {
        const char* bank;
        const char* user;
        const char* rece;
        const char* scope;   // the history rows the answer must add up to
    };
    const std::vector<Case> cases{
        {"0001", "red", "Todos", "cod_padre = ''"},
        {"0001", "red", "R11", "cod_agencia = 'R11'"},
        {"0001", "red", "R2", "cod_agencia = 'R2'"},
        {"R11", "redr", "Todos", "cod_agencia = 'R11'"},
        {"R11", "redr", "R11", "cod_agencia = 'R11'"},
    };
    // Only recopedet takes an operator, so only its expected sums are narrowed by l.operadora.
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"recope", ""}, {"recpro", ""}, {"reclot", ""}, {"recopedet", "OPERADORA A"}};
    for (const auto& c : cases) {
        signInAs(c.bank, c.user);
        for (const auto& [kind, ope] : kinds) {
            const std::string where = std::string(c.scope) + (ope.empty() ? "" : " AND l.operadora = " + q(ope));
            const auto expected = history(where);
            const Rows got = anaRent(c.rece, kind, ope, "Todos", c.bank, c.user);
            const std::string what = std::string(c.bank) + " " + c.rece + " " + kind;
            std::vector<double> sums(4, 0), shares(4, 0);
            for (const auto& r : got) {
                sums[0] += std::stod(r[kVentas]);
                sums[1] += std::stod(r[kComision]);
                sums[2] += std::stod(r[kPremios]);
                sums[3] += std::stod(r[kUtilidad]);
                shares[0] += std::stod(r[kPv]);
                shares[1] += std::stod(r[kPc]);
                shares[2] += std::stod(r[kPp]);
                shares[3] += std::stod(r[kPu]);
                const double ventas = std::stod(r[kVentas]);
                // ppd is rounded to two decimals, and a row without sales gives 0. Tracing
                // OPERADORA A: 365 * 10000 / 360 = 10138.9, which rounds to 10139 and gives
                // 101.39.
                EXPECT_NEAR(std::stod(r[kPpd]), ventas == 0 ? 0 : std::round(std::stod(r[kPremios]) * 10000 / ventas) / 100,
                            0.006) << what;
            }
            // This check comes after the loop because an empty answer would skip the loop and
            // leave every sum at 0. ASSERT stops the whole test at the first kind that answers
            // nothing.
            ASSERT_FALSE(got.empty()) << what;
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(sums[i], expected[i], 0.001) << what << " figure " << i;
                // Each share column adds up to 100 within the rounding of its rows (none when its total is 0).
                if (expected[i] != 0) {
                    EXPECT_NEAR(shares[i], 100, 0.005 * got.size()) << what << " share " << i;
                }
            }
            // Largest sales first.
            for (std::size_t i = 1; i < got.size(); ++i)
                EXPECT_GE(std::stod(got[i - 1][kVentas]), std::stod(got[i][kVentas])) << what;
        }
    }
}

TEST_F(Rentabilidad, KindsGroupByTheirColumns) {
    signInAs("0001", "red");
    // Keeps only the grouping columns, sales and ppd, so the expected rows state how each kind
    // groups without repeating every figure.
    auto keys = [](const Rows& rs) {
        Rows out;
        for (const auto& r : rs) out.push_back({r[kOpe], r[kPro], r[kLot], r[kVentas], r[kPpd]});
        return out;
    };
    // recpro groups by operator and product and leaves the lottery blank. A product with no sales,
    // here PAREJITAS, is still listed, with ppd 0.
    EXPECT_EQ(keys(anaRent("Todos", "recpro")), (Rows{{"OPERADORA A", "LOTERIA", "", "360.00", "101.39"},
                                                     {"OPERADORA B", "ANIMALITOS", "", "90.00", "0.00"},
                                                     {"OPERADORA B", "PAREJITAS", "", "0.00", "0.00"}}));
    // A lottery with prizes and no sales: ppd 0.
    EXPECT_EQ(keys(anaRent("Todos", "reclot")), (Rows{{"OPERADORA A", "LOTERIA", "TRIPLE A", "300.00", "100.00"},
                                                     {"OPERADORA B", "ANIMALITOS", "LOTTO 1", "60.00", "0.00"},
                                                     {"OPERADORA A", "LOTERIA", "TERMINAL", "40.00", "150.00"},
                                                     {"OPERADORA B", "ANIMALITOS", "GUACHARO", "30.00", "0.00"},
                                                     {"OPERADORA A", "LOTERIA", "CUATRO", "20.00", "25.00"},
                                                     {"OPERADORA B", "PAREJITAS", "PAREJAS", "0.00", "0.00"}}));
    // The products of one operator, and of one of its products when one is named.
    EXPECT_EQ(keys(anaRent("Todos", "recopedet", "operadora b")),
              (Rows{{"OPERADORA B", "ANIMALITOS", "", "90.00", "0.00"}, {"OPERADORA B", "PAREJITAS", "", "0.00", "0.00"}}));
    // The operator above was sent in lower case and still matched OPERADORA B. Here the product
    // also narrows the list to one row.
    EXPECT_EQ(keys(anaRent("Todos", "recopedet", "OPERADORA B", "PAREJITAS")),
              (Rows{{"OPERADORA B", "PAREJITAS", "", "0.00", "0.00"}}));
    const Rows one = anaRent("Todos", "recopedet", "OPERADORA B", "PAREJITAS");
    EXPECT_EQ(one.at(0)[kPp], "100.00");   // the shares are of the narrowed list
    // A range without rows answers none.
    EXPECT_EQ(consoleRows("CALL bl_ana_rent('Todos','20250101','20250131','Todos','recope','','0001','red','TOK-0001')"),
              Rows{});
}

// The refusals are checked from a sub-bank console, R11, so the sub-tree checks can be exercised.
TEST_F(Rentabilidad, RefusalsOfBlAnaRent) {
    signInAs("R11", "redr");
    // Counting from this baseline makes the final difference count only this test's refusals: five
    // from the loop, the session mismatch and the missing right, 7 in all.
    const int audits = auditCount("bl_ana_rent%RECHAZADO%");
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
        // Another sub-tree, and the parent of the console.
        {"R2", "recope", "20261210", "El codigo R2 no pertenece a su red"},
        {"R1", "recope", "20261210", "El codigo R1 no pertenece a su red"},
        {"0001", "recope", "20261210", "El codigo 0001 no pertenece a su red"},
        {"Todos", "recotro", "20261210", "Tipo de reporte no reconocido"},
        {"Todos", "recope", "no es fecha", "Las fechas de la consulta no son validas"},
    };
    // Every case is sent with R11's own credentials and token, so only the receiver, kind or date
    // is at fault.
    for (const auto& [rece, tipo, desde, answer] : cases)
        EXPECT_EQ(anaRentCall(rece, tipo, "R11", "redr", desde), "45000: " + answer) << rece << " " << tipo;
    // Another user's name, and a user without right 62.
    EXPECT_EQ(anaRentCall("Todos", "recope", "0001", "red"), "45000: La sesion de esta conexion no es la de ese usuario");
    // The user is given rights 61 and 63 but not 62, so only the right itself can be the reason
    // for the refusal.
    addUser("0001", "sin62", "clave-sin62", rightsWith({61, 63}));
    signInAs("0001", "sin62");
    EXPECT_EQ(anaRentCall("Todos", "recope", "0001", "sin62"), "45000: No tiene permiso para esta operacion");
    // Every refusal is audited.
    EXPECT_EQ(auditCount("bl_ana_rent%RECHAZADO%") - audits, 7);
}

// Each figure comes as a triple of sales, prizes and prizes over sales for four, three and two
// digits, in that order. For operator A: 5/20 = 25.00, 240/230 = 104.35 and 120/110 = 109.09.
TEST_F(Rentabilidad, PlayTypeByDigitCount) {
    signInAs("0001", "red");
    auto call = [&](const std::string& d) { return consoleRows("CALL bl_analisis_rentabilidad(" + q(d) + ")"); };
    // The products of operator A: every history row of its lotteries, by digit count.
    EXPECT_EQ(call(doc("rec_pro_v_p", "Todos")),
              (Rows{{"OPERADORA A", "LOTERIA", "", "20.00", "5.00", "25.00", "230.00", "240.00", "104.35", "110.00",
                     "120.00", "109.09"}}));
    // Its lotteries: v4 + v3 + v2 and p4 + p3 + p2 are each lottery's sales and prizes; a digit count
    // without sales gives 0.
    const Rows lots = call(doc("rec_lot_v_p", "LOTERIA"));
    // TERMINAL has only two-digit plays: 60/40 = 150.00, the same ppd that reclot gives it.
    EXPECT_EQ(lots, (Rows{{"OPERADORA A", "LOTERIA", "TRIPLE A", "0.00", "0.00", "0.00", "230.00", "240.00", "104.35", "70.00",
                           "60.00", "85.71"},
                          {"OPERADORA A", "LOTERIA", "TERMINAL", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "40.00",
                           "60.00", "150.00"},
                          {"OPERADORA A", "LOTERIA", "CUATRO", "20.00", "5.00", "25.00", "0.00", "0.00", "0.00", "0.00",
                           "0.00", "0.00"}}));
    // Sales are at columns 3, 6 and 9 and prizes at 4, 7 and 10. For TRIPLE A, 0 + 230 + 70 = 300
    // is the history's sales for that lottery under the head bank.
    for (const auto& r : lots) {
        const auto h = history("cod_padre = '' AND cod_loteria = " + q(r[2]));
        EXPECT_DOUBLE_EQ(std::stod(r[3]) + std::stod(r[6]) + std::stod(r[9]), h[0]) << r[2];
        EXPECT_DOUBLE_EQ(std::stod(r[4]) + std::stod(r[7]) + std::stod(r[10]), h[2]) << r[2];
    }
    // One sub-bank's own rows.
    EXPECT_EQ(call(doc("rec_lot_v_p", "LOTERIA", "R11")).size(), 1u);
}

// These cases are sent from the R11 console. The last case's document names the head bank and its
// user instead.
TEST_F(Rentabilidad, PlayTypeRefusesBadDocumentsAndScopes) {
    signInAs("R11", "redr");
    auto call = [&](const std::string& d) { return consoleCall("CALL bl_analisis_rentabilidad(" + q(d) + ")"); };
    std::string noKey = doc("rec_pro_v_p", "Todos", "Todos", "R11", "redr");
    // 16 is the length of "f2":"20261212", with its trailing comma. Removing exactly that leaves a
    // valid document that lacks only f2.
    noKey.replace(noKey.find("\"f2\":\"20261212\","), 16, "");
    // The first document has an unescaped quote inside a value. The second is an array, not an
    // object. Both are refused as invalid before any key is read.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{\"rec\":\"Todos\",\"operadora\":\"A\"B\"}", "El documento de la consulta no es valido"},
        {"[\"rec\"]", "El documento de la consulta no es valido"},
        {noKey, "Falta el dato f2 en la consulta"},
        {doc("rec_pro_v_p", "Todos", "R2", "R11", "redr"), "El codigo R2 no pertenece a su red"},
        {doc("age_pro_v_p", "Todos", "Todos", "R11", "redr"), "Tipo de reporte no reconocido"},
        {doc("rec_pro_v_p", "Todos", "Todos", "0001", "red"), "La sesion de esta conexion no es la de ese usuario"},
    };
    for (const auto& [d, answer] : cases) EXPECT_EQ(call(d), "45000: " + answer) << d;
    // The console's own rows.
    EXPECT_EQ(consoleRows("CALL bl_analisis_rentabilidad(" + q(doc("rec_pro_v_p", "Todos", "Todos", "R11", "redr")) + ")"),
              (Rows{{"OPERADORA A", "LOTERIA", "", "0.00", "0.00", "0.00", "50.00", "40.00", "80.00", "20.00", "10.00",
                     "50.00"}}));
}

}  // namespace
