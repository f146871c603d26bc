// The agencies on line on the server: bl_agemoni's list on the network fixture's fixed clock (Monday
// 10:00, five minutes on line), today's tickets and the devices' connection rows, its three orders, a
// group, the caller's sub-tree, and the devices of one agency.
#include "tests/support/NetworkFixture.h"

#include <map>

using namespace gvb::test;

namespace {

class Agemoni : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // A1: two valid tickets today and a later annulled one, one of yesterday; A11 one ticket.
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total, anulado) VALUES "
             "('A1', 501, '2026-12-14', '09:00:00', 100.00, 'N'), ('A1', 502, '2026-12-14', '09:30:15', 50.50, 'N'), "
             "('A1', 503, '2026-12-14', '09:45:00', 999.00, 'S'), ('A1', 499, '2026-12-13', '20:00:00', 70.00, 'N'), "
             "('A11', 601, '2026-12-14', '08:10:00', 20.00, 'N')");
        // A1: two devices, the later one exactly at the edge of the five minutes; A11 one device a
        // second past it; A111 one device long ago; A1111 and A2 never connected.
        exec("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES "
             "('A1', 'PC-1', 'taq1', '2.1', '2026-12-14 09:40:00'), ('A1', 'MAQ-1', 'taq1b', '2.3', '2026-12-14 09:55:00'), "
             "('A11', 'PC-11', 'u11', '1.9', '2026-12-14 09:54:59'), ('A111', 'CEL-111', 'u111', '2.0', '2026-12-01 09:00:00')");
    }
    Rows agemoni(const std::string& rece, const std::string& grupo, const std::string& orden,
                 const std::string& bank = "0001", const std::string& user = "red") {
        return consoleRows("CALL bl_agemoni(" + q(rece) + "," + q(grupo) + "," + q(orden) + "," + q(bank) + "," + q(user) +
                           "," + q(tokenOf(bank)) + ")");
    }
    std::string refusal(const std::string& rece, const std::string& grupo, const std::string& orden,
                        const std::string& bank, const std::string& user) {
        return consoleCall("CALL bl_agemoni(" + q(rece) + "," + q(grupo) + "," + q(orden) + "," + q(bank) + "," +
                           q(user) + "," + q(tokenOf(bank)) + ")");
    }
    static std::vector<std::string> codes(const Rows& r) {
        std::vector<std::string> out;
        for (const auto& row : r) out.push_back(row.at(kCodigo));
        return out;
    }
    enum { kReceptor, kCodigo, kAgencia, kEquipos, kVentas, kUltTk, kUltVent, kHUltTk, kHUltConv, kVersion, kEst,
           kBanca, kCodAgencia, kNombreAge, kCuantas, kVer };
};

TEST_F(Agemoni, RowsOfTheHeadBank) {
    signInAs("0001", "red");
    const Rows r = agemoni("Todos", "Todos", "cod");
    ASSERT_EQ(codes(r), (std::vector<std::string>{"A1", "A11", "A111", "A1111", "A2"}));   // A3 is inactive
    std::map<std::string, std::vector<std::string>> by;
    for (const auto& row : r) by[row.at(kCodigo)] = row;

    // receptor, equipos, ventas, ult_tk, ult_vent, h_ult_tk, h_ult_conv, version, est
    const std::map<std::string, std::vector<std::string>> expected{
        {"A1", {"R1", "2", "150.50", "502", "50.50", "09:30:15", "14/12/2026 09:55:00", "2.3", "1"}},
        {"A11", {"R11", "1", "20.00", "601", "20.00", "08:10:00", "14/12/2026 09:54:59", "1.9", "0"}},
        {"A111", {"R111", "1", "0.00", "", "0.00", "", "01/12/2026 09:00:00", "2.0", "0"}},
        {"A1111", {"R1111", "0", "0.00", "", "0.00", "", "", "", "0"}},
        {"A2", {"R2", "0", "0.00", "", "0.00", "", "", "", "0"}},
    };
    for (const auto& [code, want] : expected) {
        const auto& row = by.at(code);
        const std::vector<std::string> got{row[kReceptor], row[kEquipos], row[kVentas], row[kUltTk], row[kUltVent],
                                           row[kHUltTk], row[kHUltConv], row[kVersion], row[kEst]};
        EXPECT_EQ(got, want) << code;
        // The print's columns carry the list's values, row by row.
        EXPECT_EQ(row[kBanca], row[kReceptor]);
        EXPECT_EQ(row[kCodAgencia], row[kCodigo]);
        EXPECT_EQ(row[kNombreAge], row[kAgencia]);
        EXPECT_EQ(row[kCuantas], row[kEquipos]);
        EXPECT_EQ(row[kVer], row[kVersion]);
    }

    // One second more and A1 is off line too.
    fixClock("2026-12-14", "10:00:01");
    for (const auto& row : agemoni("Todos", "Todos", "cod"))
        if (row.at(kCodigo) == "A1") {
            EXPECT_EQ(row.at(kEst), "0");
        }
}

TEST_F(Agemoni, OrdersGroupsAndSubTrees) {
    signInAs("0001", "red");
    struct Case {
        std::string rece, grupo, orden;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases{
        {"Todos", "Todos", "rec", {"A1", "A11", "A111", "A1111", "A2"}},
        {"Todos", "Todos", "ver", {"A1111", "A2", "A11", "A111", "A1"}},   // '', '', 1.9, 2.0, 2.3
        {"R11", "Todos", "cod", {"A11", "A111", "A1111"}},                 // the whole sub-tree
        {"R2", "Todos", "cod", {"A2"}},
        {"Todos", "01", "cod", {"A1", "A2"}},                              // the group as listed
        {"R1", "07", "rec", {"A1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(agemoni(c.rece, c.grupo, c.orden)), c.codes) << c.rece << "/" << c.grupo;
    EXPECT_EQ(refusal("Todos", "Todos", "otro", "0001", "red"), "45000: El orden de la consulta no es valido");
}

TEST_F(Agemoni, SubBankConsoleSeesItsSubTreeOnly) {
    signInAs("R11", "redr");
    EXPECT_EQ(codes(agemoni("Todos", "Todos", "cod", "R11", "redr")), (std::vector<std::string>{"A11", "A111", "A1111"}));
    EXPECT_EQ(codes(agemoni("R111", "Todos", "cod", "R11", "redr")), (std::vector<std::string>{"A111", "A1111"}));
    EXPECT_EQ(codes(agemoni("Todos", "11", "cod", "R11", "redr")), (std::vector<std::string>{"A11"}));
    for (const std::string rece : {"R2", "R1", "0001"})
        EXPECT_EQ(refusal(rece, "Todos", "cod", "R11", "redr"), "45000: El codigo " + rece + " no pertenece a su red");
    // The devices of an agency of another sub-tree, or of none, are refused too.
    EXPECT_EQ(refusal("", "", "A2", "R11", "redr"), "45000: La agencia no pertenece a su red");
    EXPECT_EQ(refusal("", "", "ZZ9", "R11", "redr"), "45000: La agencia no existe");
    EXPECT_EQ(agemoni("", "", "A11", "R11", "redr"), (Rows{{"1.9", "PC-11", "u11"}}));
}

TEST_F(Agemoni, DevicesOfAnAgencyLatestFirst) {
    signInAs("0001", "red");
    EXPECT_EQ(agemoni("", "", "A1"), (Rows{{"2.3", "MAQ-1", "taq1b"}, {"2.1", "PC-1", "taq1"}}));
    EXPECT_EQ(agemoni("", "", "a1"), agemoni("", "", "A1"));
    EXPECT_TRUE(agemoni("", "", "A2").empty());
    // Another user's session, and a console without the right, are refused.
    EXPECT_EQ(refusal("", "", "A1", "0001", "otro"), "45000: La sesion de esta conexion no es la de ese usuario");
}

}  // namespace
