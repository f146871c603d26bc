// The agency profitability on the server: bl_analisis_rentabilidad's kinds "agencias", "agedetalle"
// and "agepremio" over the agencies' history (tests/db/RentaFixture.h): the limit and the order, each
// filter, the scope of both consoles, the shares, one agency's products and its winning plays.
#include "tests/db/RentaFixture.h"

#include <cmath>
#include <map>

using namespace gvb::test;

namespace {

// Fixture that builds the JSON documents bl_analisis_rentabilidad reads and calls it from the
// signed-in console.
class RentaAgencias : public RentaDb {
protected:
    // The members a document carries besides the caller's; a value left out is not written.
    using Members = std::map<std::string, std::string>;
    // Adds tiprep unless `m` already has one, then writes only the keys in `order`, in that order;
    // any other key is dropped. f1 and f2 go out unquoted and every other value is quoted, but
    // nothing is escaped. A value can therefore carry its own quotes or escapes, as the string
    // dates and the quoted group do. For example age A1 and f1 20261210 give
    // {"age":"A1","f1":20261210,"tiprep":...,"ban":...,"usu":...,"tok":...}.
    static std::string docOf(const std::string& tiprep, Members m, const std::string& ban, const std::string& usu) {
        m.emplace("tiprep", tiprep);
        std::string out = "{";
        const char* order[] = {"rec", "age", "f1", "f2", "lim", "tiprep", "producto", "operadora", "gru", "orderby"};
        for (const char* key : order) {
            auto it = m.find(key);
            if (it == m.end()) continue;
            const bool number = std::string(key) == "f1" || std::string(key) == "f2";
            out += "\"" + it->first + "\":" + (number ? it->second : "\"" + it->second + "\"") + ",";
        }
        return out + "\"ban\":\"" + ban + "\",\"usu\":\"" + usu + "\",\"tok\":\"" + tokenOf(ban) + "\"}";
    }
    // The first level's document with the form's defaults, `changes` over them.
    static std::string agencias(const Members& changes = {}, const std::string& ban = "0001", const std::string& usu = "red") {
        Members m{{"rec", "Todos"}, {"f1", "20261210"}, {"f2", "20261212"}, {"lim", "20"}, {"producto", "Todos"},
                  {"operadora", "Todas"}, {"gru", "Todos"}, {"orderby", "Ascendente"}};
        // Each change replaces a default. A key missing from docOf's order list is still dropped.
        for (const auto& [k, v] : changes) m[k] = v;
        return docOf("agencias", m, ban, usu);
    }
    static std::string detalle(const std::string& age, const Members& changes = {}, const std::string& ban = "0001",
                               const std::string& usu = "red") {
        Members m{{"age", age}, {"f1", "20261210"}, {"f2", "20261212"}, {"lim", "20"}, {"producto", "Todos"},
                  {"operadora", "Todas"}, {"gru", "Todos"}, {"orderby", "Ascendente"}};
        for (const auto& [k, v] : changes) m[k] = v;
        return docOf("agedetalle", m, ban, usu);
    }
    static std::string premio(const std::string& age, const std::string& producto, const std::string& ban = "0001",
                              const std::string& usu = "red") {
        return docOf("agepremio", {{"age", age}, {"f1", "20261210"}, {"f2", "20261212"}, {"producto", producto}}, ban, usu);
    }
    Rows call(const std::string& doc) { return consoleRows("CALL bl_analisis_rentabilidad(" + q(doc) + ")"); }
    std::string refusal(const std::string& doc) { return consoleCall("CALL bl_analisis_rentabilidad(" + q(doc) + ")"); }
    // The agency column of a first-level answer.
    static std::vector<std::string> agenciesOf(const Rows& r) {
        std::vector<std::string> out;
        for (const auto& row : r) out.push_back(row.at(1));
        return out;
    }
    // Column positions of a first-level row only. Second-level rows have nine columns in another
    // layout, so these names don't index them.
    enum { kRec, kAge, kNombre, kVentas, kPven, kComision, kPremios, kPpre, kUtilidad, kPuti, kPprd };
};

using Agencies = std::vector<std::string>;

// Each profit is sales minus commission minus prizes, e.g. A111 30 - 3 - 60 = -33. Each share is
// over the five agencies: sales 30/460 = 6.52, prizes 60/282 = 21.28, profit -33/132 = -25.00. The
// last column is prizes over sales, 60/30 = 200.00.
TEST_F(RentaAgencias, ListsTheAgenciesOfTheScopeByProfit) {
    signInAs("0001", "red");
    // The whole first level, smallest profit first, with the figures of the history.
    EXPECT_EQ(call(agencias()),
              (Rows{{"R111", "A111", "AGENCIA CENTRO", "30.00", "6.52", "3.00", "60.00", "21.28", "-33.00", "-25.00", "200.00"},
                    {"R1111", "A1111", "AGENCIA CUARTO NIVEL", "10.00", "2.17", "1.00", "2.00", "0.71", "7.00", "5.30", "20.00"},
                    {"R1", "A1", "AGENCIA UNO", "150.00", "32.61", "15.00", "110.00", "39.01", "25.00", "18.94", "73.33"},
                    {"R11", "A11", "AGENCIA NORTE CENTRO", "60.00", "13.04", "6.00", "10.00", "3.55", "44.00", "33.33", "16.67"},
                    {"R2", "A2", "AGENCIA SUR", "210.00", "45.65", "21.00", "100.00", "35.46", "89.00", "67.42", "47.62"}}));

    // The limit and the order: sorted by profit, cut after sorting; an empty, non-numeric or zero
    // limit lists 20.
    const struct {
        std::string lim, orden;
        Agencies expected;
    } cases[] = {
        {"20", "Ascendente", {"A111", "A1111", "A1", "A11", "A2"}},
        {"20", "Descendente", {"A2", "A11", "A1", "A1111", "A111"}},
        {"2", "Descendente", {"A2", "A11"}},
        {"2", "Ascendente", {"A111", "A1111"}},
        {"5", "Ascendente", {"A111", "A1111", "A1", "A11", "A2"}},
        {"", "Descendente", {"A2", "A11", "A1", "A1111", "A111"}},
        {"abc", "Ascendente", {"A111", "A1111", "A1", "A11", "A2"}},
        {"0", "Ascendente", {"A111", "A1111", "A1", "A11", "A2"}},
    };
    // Each case shows the list is sorted by profit before the limit cuts it. A limit of 5 keeps
    // all five, and "", "abc" and "0" behave as 20.
    for (const auto& c : cases)
        EXPECT_EQ(agenciesOf(call(agencias({{"lim", c.lim}, {"orderby", c.orden}}))), c.expected) << c.lim << " " << c.orden;
    // The shares of a cut list stay shares of every matching agency.
    EXPECT_EQ(call(agencias({{"lim", "1"}, {"orderby", "Descendente"}})).at(0).at(kPven), "45.65");
}

// Each filter must keep exactly the listed agencies. A group or operator can match several
// agencies, operator names match without case, and a receiver code keeps its whole sub-tree. The
// root code keeps every agency.
TEST_F(RentaAgencias, FiltersNarrowTheAgenciesAndTheirFigures) {
    signInAs("0001", "red");
    const struct {
        std::map<std::string, std::string> filter;
        Agencies expected;
    } cases[] = {
        {{{"gru", "01"}}, {"A1", "A2"}},
        {{{"gru", "07"}}, {"A1"}},
        {{{"gru", "11"}}, {"A11"}},
        {{{"gru", "99"}}, {}},
        {{{"operadora", "OPERADORA B"}}, {"A1", "A2"}},
        {{{"operadora", "operadora c"}}, {"A11"}},
        {{{"producto", "ANIMALITOS"}}, {"A1", "A2"}},
        {{{"producto", "LOTERIA"}}, {"A111", "A1111", "A11", "A1", "A2"}},
        {{{"producto", "LOTERIA"}, {"gru", "01"}, {"operadora", "OPERADORA A"}}, {"A1", "A2"}},
        {{{"rec", "R1"}}, {"A111", "A1111", "A1", "A11"}},
        {{{"rec", "R111"}}, {"A111", "A1111"}},
        {{{"rec", "0001"}}, {"A111", "A1111", "A1", "A11", "A2"}},
        {{{"f1", "20261212"}}, {"A111", "A2"}},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& [k, v] : c.filter) label += k + "=" + v + " ";
        EXPECT_EQ(agenciesOf(call(agencias(c.filter))), c.expected) << label;
    }
    // Only what the filter keeps is counted: A1's LOTTO 1 row.
    EXPECT_EQ(call(agencias({{"operadora", "OPERADORA B"}})).at(0),
              (std::vector<std::string>{"R1", "A1", "AGENCIA UNO", "50.00", "83.33", "5.00", "80.00", "100.00", "-35.00",
                                        "134.62", "160.00"}));
    // A typed group holding a double quote is one value: it names no group.
    EXPECT_EQ(call(agencias({{"gru", "01\\\",\\\"gru\\\":\\\"Todos"}})), Rows{});
}

// Each share is rounded to two decimals, so a sum may stray by up to 0.005 per row. The
// prizes-to-sales column must equal premios*10000/ventas rounded to a whole number, then divided
// by 100, with 0 for no sales. For example A1's 110/150 gives 7333.33, rounded to 7333, so 73.33.
TEST_F(RentaAgencias, SharesAddUpToOneHundredWithinTheirRounding) {
    signInAs("0001", "red");
    for (const std::string filter : {"Todos", "01"}) {
        const Rows r = call(agencias({{"gru", filter}}));
        ASSERT_FALSE(r.empty());
        for (int col : {kPven, kPpre, kPuti}) {
            double sum = 0;
            for (const auto& row : r) sum += std::stod(row.at(col));
            EXPECT_NEAR(sum, 100.0, 0.005 * static_cast<double>(r.size())) << filter << " column " << col;
        }
        for (const auto& row : r) {
            const double ventas = std::stod(row[kVentas]), premios = std::stod(row[kPremios]);
            EXPECT_NEAR(std::stod(row[kPprd]), ventas == 0 ? 0 : std::round(premios * 10000 / ventas) / 100, 1e-9) << row[kAge];
        }
    }
}

// The sub-bank console sees R11's own agency and those below it. A refused agency is named by its
// owning receiver's code (A1 by R1), while an unknown agency is named by itself.
TEST_F(RentaAgencias, SubBankConsoleSeesOnlyItsSubTree) {
    signInAs("R11", "redr");
    EXPECT_EQ(agenciesOf(call(agencias({}, "R11", "redr"))), (Agencies{"A111", "A1111", "A11"}));
    EXPECT_EQ(agenciesOf(call(agencias({{"rec", "R111"}}, "R11", "redr"))), (Agencies{"A111", "A1111"}));
    EXPECT_EQ(agenciesOf(call(agencias({{"rec", "R11"}}, "R11", "redr"))), (Agencies{"A111", "A1111", "A11"}));
    // Another sub-tree's code, and an agency outside the console's, are refused.
    EXPECT_EQ(refusal(agencias({{"rec", "R2"}}, "R11", "redr")), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(refusal(agencias({{"rec", "R1"}}, "R11", "redr")), "45000: El codigo R1 no pertenece a su red");
    EXPECT_EQ(refusal(detalle("A1", {}, "R11", "redr")), "45000: El codigo R1 no pertenece a su red");
    EXPECT_EQ(refusal(premio("A2", "Todos", "R11", "redr")), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(refusal(premio("NOEXISTE", "Todos", "R11", "redr")), "45000: El codigo NOEXISTE no pertenece a su red");
    // Its own agency's products.
    EXPECT_EQ(call(detalle("A11", {}, "R11", "redr")).size(), 1u);
}

// Shares here are within the agency. Sales 50/150 = 33.33, prizes 80/110 = 72.73, and profit
// -35/25 = -140.00.
TEST_F(RentaAgencias, OneAgencyByProduct) {
    signInAs("0001", "red");
    EXPECT_EQ(call(detalle("A1")),
              (Rows{{"ANIMALITOS", "50.00", "33.33", "5.00", "80.00", "72.73", "-35.00", "-140.00", "160.00"},
                    {"LOTERIA", "100.00", "66.67", "10.00", "30.00", "27.27", "60.00", "240.00", "30.00"}}));
    EXPECT_EQ(call(detalle("A1", {{"orderby", "Descendente"}})).at(0).at(0), "LOTERIA");
    // The first level's filters hold on the second; the limit counts agencies, not products.
    EXPECT_EQ(call(detalle("A1", {{"operadora", "OPERADORA A"}})).size(), 1u);
    EXPECT_EQ(call(detalle("A1", {{"producto", "ANIMALITOS"}})).at(0).at(0), "ANIMALITOS");
    // The limit counts agencies, so one agency's two products both stay.
    EXPECT_EQ(call(detalle("A1", {{"lim", "1"}})).size(), 2u);
    // Group 11 does not hold A1, so its detail is empty.
    EXPECT_EQ(call(detalle("A1", {{"gru", "11"}})), Rows{});
    EXPECT_EQ(call(detalle("A2", {{"f1", "20261212"}})),
              (Rows{{"ANIMALITOS", "10.00", "100.00", "1.00", "0.00", "0.00", "9.00", "100.00", "0.00"}}));
}

// In every expected row the last figure equals the second-to-last over the third-to-last, to four
// decimals: 20.00/0.50 = 40.0000 and 10.00/1.50 = 6.6667.
TEST_F(RentaAgencias, WinningPlaysOfOneProductWithTheirStoredFactor) {
    signInAs("0001", "red");
    EXPECT_EQ(call(premio("A1", "LOTERIA")),
              (Rows{{"10/12/2026", "TRIPLE A", "501", "123", "ARI", "0.50", "20.00", "40.0000"},
                    {"10/12/2026", "TRIPLE A", "502", "45", "", "1.50", "10.00", "6.6667"}}));
    EXPECT_EQ(call(premio("A1", "ANIMALITOS")),
              (Rows{{"11/12/2026", "LOTTO 1", "503", "A12", "", "2.00", "80.00", "40.0000"}}));
    EXPECT_EQ(call(premio("A1", "Todos")).size(), 3u);
    EXPECT_EQ(call(premio("A2", "Todos")), Rows{});
}

TEST_F(RentaAgencias, RefusesBadDocumentsAndCallersWithoutTheRight) {
    signInAs("0001", "red");
    std::string sinLim = agencias();
    // docOf writes lim and age with a trailing comma ahead of later keys, so cutting their exact
    // 11 characters leaves valid JSON missing only that member.
    sinLim.replace(sinLim.find("\"lim\":\"20\","), 11, "");
    std::string sinAge = premio("A1", "Todos");
    sinAge.replace(sinAge.find("\"age\":\"A1\","), 11, "");
    const std::pair<std::string, std::string> cases[] = {
        {sinLim, "Falta el dato lim en la consulta"},
        {sinAge, "Falta el dato age en la consulta"},
        {agencias({{"f1", "\"2026-13-01\""}}), "Las fechas de la consulta no son validas"},
        {detalle(""), "Debe indicar la agencia"},
    };
    for (const auto& [d, answer] : cases) EXPECT_EQ(refusal(d), "45000: " + answer) << d;
    // A string date is read as well as a number.
    EXPECT_EQ(call(agencias({{"f1", "\"20261210\""}})).size(), 5u);

    // The agency kinds need right 97; the sub-bank kinds keep right 62.
    addUser("0001", "sin97", "clave-sin97", rightsWith({62}));
    signInAs("0001", "sin97");
    EXPECT_EQ(refusal(agencias({}, "0001", "sin97")), "45000: No tiene permiso para esta operacion");
    addUser("0001", "con97", "clave-con97", rightsWith({97}));
    signInAs("0001", "con97");
    EXPECT_EQ(call(agencias({}, "0001", "con97")).size(), 5u);
    EXPECT_EQ(refusal("{\"rec\":\"Todos\",\"f1\":20261210,\"f2\":20261212,\"tiprep\":\"rec_pro_v_p\",\"operadora\":\"A\","
                      "\"producto\":\"Todos\",\"ban\":\"0001\",\"usu\":\"con97\",\"tok\":\"TOK-0001\"}"),
              "45000: No tiene permiso para esta operacion");
}

}  // namespace
