// Sales by selling device on the server: bl_ventas_equipo's summary per kind and one kind's detail per
// device over the report fixture's closed days, with devices of the four kinds, annulled tickets,
// the caller's sub-tree, a group, and est_age.
#include "tests/support/GoldenFile.h"
#include "tests/support/ReportsFixture.h"

#include <cmath>
#include <set>

using namespace gvb::test;

namespace {

class VentasEquipo : public ReportDataDb {
protected:
    void SetUp() override {
        ReportDataDb::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's tickets of 10-12/12 get their devices: A1 its computer and (ticket 2) a small
        // device, A11 two small devices, A111 a phone, A1111 a computer, A2 a tablet; the annulled
        // ticket 4 of A2 was sold on a device nothing valid was sold on.
        exec("UPDATE tickets SET "
             "tipo_equipo = CASE cod_agencia WHEN 'A1' THEN IF(nro_ticket % 100 = 2, 'Maquinita', 'Taquilla') "
             "  WHEN 'A11' THEN 'Maquinita' WHEN 'A111' THEN 'Celular' WHEN 'A1111' THEN 'Taquilla' "
             "  ELSE IF(nro_ticket % 100 = 4, 'Maquinita', 'Tablet') END, "
             "equipo = CASE cod_agencia WHEN 'A1' THEN IF(nro_ticket % 100 = 2, 'MAQ-1', 'PC-A1') "
             "  WHEN 'A11' THEN IF(nro_ticket % 2 = 0, 'MAQ-11', 'MAQ-11B') WHEN 'A111' THEN 'CEL-111' "
             "  WHEN 'A1111' THEN 'PC-A1111' ELSE IF(nro_ticket % 100 = 4, 'MAQ-ANULADA', 'TAB-A2') END "
             "WHERE nro_ticket BETWEEN 7000 AND 7299");
    }
    Rows ventas(const std::string& rece, const std::string& grupo, const std::string& equipo,
                const std::string& bank = "0001", const std::string& user = "red") {
        return consoleRows("CALL bl_ventas_equipo('2026-12-10','2026-12-12'," + q(rece) + "," + q(grupo) + "," +
                           q(equipo) + "," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) + ")");
    }
    // Valid tickets of the days over the agencies of a condition: their count and amount.
    std::pair<long, double> valid(const std::string& agencies) {
        const auto r = rows("SELECT COUNT(*), IFNULL(SUM(monto_total), 0) FROM tickets WHERE anulado = 'N' AND "
                            "fecha BETWEEN '2026-12-10' AND '2026-12-12' AND cod_agencia IN (" + agencies + ")");
        return {std::stol(r.at(0).at(0)), std::stod(r.at(0).at(1))};
    }
    static double sum(const Rows& r, std::size_t col) {
        double s = 0;
        for (const auto& row : r) s += std::stod(row.at(col));
        return s;
    }
    enum { kDisp, kAg, kTtk, kPtk, kVen, kPor };                       // summary
    enum { kDDisp, kRec, kDAg, kNom, kTk, kDVen, kDPor, kIden };       // detail
};

TEST_F(VentasEquipo, SummaryAndDetailOfTheHeadBank) {
    signInAs("0001", "red");
    const Rows summary = ventas("Todos", "Todos", "Todos");
    ASSERT_EQ(summary.size(), 4u);
    // Every valid ticket once, the shares of tickets and amounts adding up to 100 within their rounding.
    const auto all = valid("'A1','A11','A111','A1111','A2'");
    EXPECT_EQ(sum(summary, kTtk), all.first);
    EXPECT_NEAR(sum(summary, kVen), all.second, 0.001);
    EXPECT_NEAR(sum(summary, kPtk), 100, 0.03);
    EXPECT_NEAR(sum(summary, kPor), 100, 0.03);

    GoldenFile golden("db", "ventas_equipo");
    for (const auto& r : summary)
        golden.line(QString::fromStdString("resumen | " + r[kDisp] + " | " + r[kAg] + " | " + r[kTtk] + " | " + r[kPtk] +
                                           " | " + r[kVen] + " | " + r[kPor]));

    const Rows maq = ventas("Todos", "Todos", "Maquinita");
    // A1's device, A11's two; the annulled ticket's device is absent.
    std::set<std::string> devices;
    for (const auto& r : maq) {
        devices.insert(r[kIden]);
        EXPECT_EQ(r[kDDisp], "Maquinita");
    }
    EXPECT_EQ(devices, (std::set<std::string>{"MAQ-1", "MAQ-11", "MAQ-11B"}));
    EXPECT_NEAR(sum(maq, kDPor), 100, 0.03);
    for (const auto& r : summary)
        if (r[kDisp] == "Maquinita") {
            EXPECT_EQ(sum(maq, kTk), std::stod(r[kTtk]));
            EXPECT_NEAR(sum(maq, kDVen), std::stod(r[kVen]), 0.001);
            EXPECT_EQ(r[kAg], "2");
        }
    for (const auto& r : maq)
        golden.line(QString::fromStdString("detalle | " + r[kDDisp] + " | " + r[kRec] + " | " + r[kDAg] + " | " + r[kNom] +
                                           " | " + r[kTk] + " | " + r[kDVen] + " | " + r[kDPor] + " | " + r[kIden]));
    EXPECT_TRUE(golden.matches());

    // One phone in the bank; none in R2's sub-tree.
    EXPECT_EQ(ventas("Todos", "Todos", "Celular").size(), 1u);
    EXPECT_TRUE(ventas("R2", "Todos", "Celular").empty());
}

TEST_F(VentasEquipo, ScopeOfTheSubBankAndTheGroup) {
    struct Case {
        const char* bank;
        const char* user;
        const char* rece;
        const char* grupo;
        const char* agencies;   // exactly the agencies whose tickets count
    };
    const std::vector<Case> cases{
        {"0001", "red", "R1", "Todos", "'A1','A11','A111','A1111'"},   // a code: its whole sub-tree
        {"0001", "red", "R11", "Todos", "'A11','A111','A1111'"},
        {"0001", "red", "Todos", "01", "'A1','A2'"},                  // group "01": A1 "/01/07/", A2 "/01/"
        {"0001", "red", "R1", "07", "'A1'"},
        {"R11", "redr", "Todos", "Todos", "'A11','A111','A1111'"},     // a sub-bank's "Todos": its sub-tree only
        {"R11", "redr", "R111", "Todos", "'A111','A1111'"},
        {"R11", "redr", "Todos", "11", "'A11'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + c.rece + " " + c.grupo);
        signInAs(c.bank, c.user);
        const Rows summary = ventas(c.rece, c.grupo, "Todos", c.bank, c.user);
        const auto expected = valid(c.agencies);
        EXPECT_EQ(sum(summary, kTtk), expected.first);
        EXPECT_NEAR(sum(summary, kVen), expected.second, 0.001);
        std::set<std::string> seen, wanted;
        for (const auto& r : summary)
            for (const auto& d : ventas(c.rece, c.grupo, r[kDisp], c.bank, c.user)) seen.insert("'" + d[kDAg] + "'");
        std::string list = c.agencies;
        for (std::size_t p = 0; p < list.size();) {
            const std::size_t e = list.find(',', p);
            wanted.insert(list.substr(p, e == std::string::npos ? std::string::npos : e - p));
            if (e == std::string::npos) break;
            p = e + 1;
        }
        EXPECT_EQ(seen, wanted);
    }
}

TEST_F(VentasEquipo, RefusalsAndAgencyState) {
    signInAs("R11", "redr");
    // Another sub-tree's code, and the head bank's own code, are refused to a sub-bank console.
    for (const char* rece : {"R2", "R1"}) {
        const std::string out = consoleCall(std::string("CALL bl_ventas_equipo('2026-12-10','2026-12-12','") + rece +
                                            "','Todos','Todos','R11','redr'," + q(tokenOf("R11")) + ")");
        EXPECT_EQ(out, std::string("45000: El codigo ") + rece + " no pertenece a su red");
    }
    // Another user's name, and dates that are none.
    EXPECT_EQ(consoleCall("CALL bl_ventas_equipo('2026-12-10','2026-12-12','Todos','Todos','Todos','0001','red'," +
                          q(tokenOf("0001")) + ")"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(consoleCall("CALL bl_ventas_equipo('2026-13-40','2026-12-12','Todos','Todos','Todos','R11','redr'," +
                          q(tokenOf("R11")) + ")"),
              "45000: Las fechas de la consulta no son validas");
    // Without right 57.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 56), '0', SUBSTRING(nivel_ban, 58)) "
         "WHERE codigo_ban = 'R11' AND usuario_ban = 'redr'");
    EXPECT_NE(consoleCall("CALL bl_ventas_equipo('2026-12-10','2026-12-12','Todos','Todos','Todos','R11','redr'," +
                          q(tokenOf("R11")) + ")"),
              "");

    EXPECT_EQ(scalar("SELECT CONCAT(est_age('A1'), '/', est_age('A3'), '/', est_age('NADA'), '/')"), "A/D//");
}

}  // namespace
