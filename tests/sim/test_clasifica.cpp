// The weekly classification of agencies (bl_age_clasifica) over four weeks of home sales written by the
// terminals' simulator and closed day by day, with the other systems' closed days of SistemasCerradosDb:
// every label, average and state against the figures summed here from the day rows, the thresholds
// met exactly and missed by a cent, the systems alone and together, the group and state filters, and
// the refusals.
#include "tests/sim/SimFixture.h"
#include "tests/support/SistemasFixture.h"

#include "platform/base/NumberMask.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>

namespace gvb::test {
namespace {

constexpr const char* kClasificaDia = "2026-12-13";   // the weeks: 11-16..11-22, 11-23..11-29, 11-30..12-06, 12-07..12-13
const char* const kLabels[] = {"Muy Bajas", "Bajas", "Medias", "Buenas", "Muy Buenas"};

class Clasifica : public SistemasCerradosDb {
protected:
    void SetUp() override {
        SistemasCerradosDb::SetUp();
        if (HasFatalFailure()) return;
        // The three weeks and a half before the fixture's closed days: the simulator's day mode sells for
        // the fixture's agencies (a bulk load of past days, as the administrator), then each day closed.
        sim::Options o;
        o.date = "2026-12-09";
        o.days = 24;
        o.seed = 11;
        o.history = true;   // past days go straight to the lines of closed days
        sim::Mix m = sim::Mix::defaults();
        m.ticketsPerAgency = 4;
        sim::Summary sum;
        ASSERT_EQ(sim::runDays(db().adminParams(), o, m, sum), "");
        ASSERT_EQ(sum.counters.errors, 0);
        for (int day = 16; day <= 39; ++day) {
            const QDate d = QDate(2026, 11, 1).addDays(day - 1);
            exec("CALL b_cierre_dia(" + q(d.toString("yyyy-MM-dd").toStdString()) + ")");
        }
        signInAs("0001", "red");
    }

    Rows clasifica(const std::string& sistema, const std::string& rece = "0001", const std::string& grupo = "Todos",
                   const std::string& agencias = "Todas", const std::string& usu = "red", const std::string& ban = "0001",
                   const std::string& fecha = kClasificaDia) {
        return consoleRows("CALL bl_age_clasifica(" + q(fecha) + "," + q(sistema) + "," + q(rece) + "," + q(grupo) + "," +
                           q(agencias) + "," + q(usu) + "," + q(ban) + "," + q(tokenOf(ban)) + ")");
    }
    void thresholds(const std::vector<Decimal>& t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('clasifica_umbral_" + std::to_string(i + 1) + "', " +
                 q(t[i].toString(2)) + ")");
    }
    // An agency's gross sales per week of the system ("1" home, an id, "" every system), summed here.
    std::vector<Decimal> weeks(const std::string& agency, const std::string& sistema) {
        std::vector<Decimal> out;
        for (int w = 0; w < 4; ++w) {
            const std::string from = "DATE_SUB(" + q(kClasificaDia) + ", INTERVAL " + std::to_string(27 - 7 * w) + " DAY)";
            const std::string to = "DATE_SUB(" + q(kClasificaDia) + ", INTERVAL " + std::to_string(21 - 7 * w) + " DAY)";
            const std::string home = "(SELECT IFNULL(SUM(vb), 0) FROM historico_pendiente WHERE cod_agencia = " + q(agency) +
                                     " AND fecha BETWEEN " + from + " AND " + to + ")";
            const std::string other = "(SELECT IFNULL(SUM(ventas), 0) FROM historico_sistemas_age WHERE cod_agencia = " +
                                      q(agency) + " AND fecha BETWEEN " + from + " AND " + to +
                                      (sistema.empty() ? std::string() : " AND id_sistema = " + q(sistema)) + ")";
            const std::string sql = sistema == "1" ? home : sistema.empty() ? home + " + " + other : other;
            out.push_back(*Decimal::parse(scalar("SELECT " + sql)));
        }
        return out;
    }
    static std::string label(const Decimal& v, const std::vector<Decimal>& t) {
        if (v == Decimal()) return "Cero Venta";
        int k = 0;
        while (k < 4 && !(v < t[static_cast<std::size_t>(k)])) ++k;
        return kLabels[k];
    }
    static std::vector<Decimal> seeded() {
        return {Decimal::fromInt(500), Decimal::fromInt(2000), Decimal::fromInt(5000), Decimal::fromInt(10000)};
    }
    // Every row against the figures summed here.
    void expectRows(const Rows& rs, const std::string& sistema, const std::vector<Decimal>& t, const std::string& what) {
        for (const auto& r : rs) {
            ASSERT_EQ(r.size(), 9u);
            const auto w = weeks(r[1], sistema);
            Decimal total;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(r[3 + i], label(w[static_cast<std::size_t>(i)], t)) << what << " " << r[1] << " week " << i + 1;
                total = total + w[static_cast<std::size_t>(i)];
            }
            EXPECT_EQ(r[7], scalar("SELECT CAST(ROUND(" + total.toString(2) + " / 4, 0) AS SIGNED)")) << what << " " << r[1];
            EXPECT_EQ(r[8], scalar("SELECT estado_age FROM agencias_banca WHERE codigo_age = " + q(r[1])));
            EXPECT_EQ(r[0], scalar("SELECT codigo_ban FROM agencias_banca WHERE codigo_age = " + q(r[1])));
        }
    }
    static std::vector<std::string> codes(const Rows& rs) {
        std::vector<std::string> out;
        for (const auto& r : rs) out.push_back(r[1]);
        return out;
    }
};

TEST_F(Clasifica, EachSystemAloneAndAllTogether) {
    ASSERT_GT(std::stod(scalar("SELECT SUM(vb) FROM historico_pendiente WHERE fecha BETWEEN '2026-11-16' AND '2026-12-13'")), 0);
    const std::string every = scalar("SELECT GROUP_CONCAT(codigo_age ORDER BY codigo_ban, codigo_age) FROM agencias_banca");
    for (const auto& [sistema, id] : std::vector<std::pair<std::string, std::string>>{
             {"TODOS", ""}, {"1.LOTERIAS", "1"}, {"16.SISTEMA X", "16"}, {"20.SISTEMA R1", "20"}}) {
        const Rows rs = clasifica(sistema);
        std::string listed;
        for (const auto& c : codes(rs)) listed += (listed.empty() ? "" : ",") + c;
        EXPECT_EQ(listed, every) << sistema;
        expectRows(rs, id, seeded(), sistema);
    }
    // Only A11 sold system 20, in the last week: its other weeks and every other agency's are "Cero Venta".
    for (const auto& r : clasifica("20.SISTEMA R1"))
        for (int i = 0; i < 4; ++i)
            if (r[1] != "A11" || i < 3) {
                EXPECT_EQ(r[3 + i], "Cero Venta") << r[1] << " " << i;
            }
}

// A1's last week met exactly by each threshold, and missed by a cent.
TEST_F(Clasifica, AFigureAtAThresholdTakesTheLabelAbove) {
    const Decimal f = weeks("A1", "")[3];
    ASSERT_GT(f, Decimal::fromInt(1));
    const Decimal cent = *Decimal::parse("0.01"), far = Decimal::fromInt(100000);
    for (int k = 0; k < 4; ++k) {
        for (const bool at : {true, false}) {
            const Decimal base = at ? f : f + cent;
            std::vector<Decimal> t(4);
            for (int i = 0; i < 4; ++i) {
                Decimal step;
                for (int n = 0; n < std::abs(k - i); ++n) step += i < k ? cent : far;
                t[static_cast<std::size_t>(i)] = i < k ? base - step : base + step;
            }
            thresholds(t);
            const Rows rs = clasifica("TODOS");
            std::string got;
            for (const auto& r : rs)
                if (r[1] == "A1") got = r[6];
            EXPECT_EQ(got, kLabels[at ? k + 1 : k]) << "threshold " << k + 1 << (at ? " met" : " missed");
            expectRows(rs, "", t, "thresholds");
        }
    }
}

TEST_F(Clasifica, GroupStateAndSubBankNarrowTheAgencies) {
    exec("UPDATE agencias_banca SET estado_age = 'D' WHERE codigo_age = 'A2'");
    EXPECT_EQ(codes(clasifica("TODOS", "0001", "01")), (std::vector<std::string>{"A1", "A2"}));
    const auto active = codes(clasifica("TODOS", "0001", "Todos", "Activas"));
    const auto inactive = codes(clasifica("TODOS", "0001", "Todos", "Desactivas"));
    EXPECT_EQ(std::find(active.begin(), active.end(), "A2"), active.end());
    EXPECT_NE(std::find(inactive.begin(), inactive.end(), "A2"), inactive.end());
    for (const auto& c : inactive) EXPECT_NE(scalar("SELECT estado_age FROM agencias_banca WHERE codigo_age = " + q(c)), "A");
    EXPECT_EQ(active.size() + inactive.size(), codes(clasifica("TODOS")).size());
    expectRows(clasifica("1.LOTERIAS", "R1", "Todos", "Desactivas"), "1", seeded(), "R1 inactive");

    // A sub-bank console: its own sub-tree; another sub-bank, a wrong token or a wrong system is refused.
    signInAs("R11", "redr");
    EXPECT_EQ(codes(clasifica("TODOS", "R11", "Todos", "Todas", "redr", "R11")),
              (std::vector<std::string>{"A11", "A111", "A1111"}));
    const std::string call = "CALL bl_age_clasifica(" + q(kClasificaDia) + ",'TODOS',";
    EXPECT_EQ(consoleCall(call + "'R1','Todos','Todas','redr','R11','TOK-SHARED')"),
              "45000: El codigo R1 no pertenece a su red");
    EXPECT_EQ(consoleCall(call + "'R11','Todos','Todas','redr','R11','TOK-R1')"), "45000: Equipo no autorizado para esta banca");
    EXPECT_EQ(consoleCall("CALL bl_age_clasifica(" + q(kClasificaDia) + ",'99.NADA','R11','Todos','Todas','redr','R11',"
                          "'TOK-SHARED')"),
              "45000: Sistema no reconocido");
    EXPECT_GE(auditCount("bl_age_clasifica%RECHAZADO%"), 3);
}

}  // namespace
}  // namespace gvb::test
