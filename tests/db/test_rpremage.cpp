// The re-settlement of prizes and percentages (rpremage) on the reports fixture's three closed days:
// its scope as a table (whole sub-trees, an agency inside or outside), the modes, the clamped range,
// paid rows kept, the new rates stored and the ancestors rebuilt, a second call changing nothing, the
// history equal to a rebuild after every call, and the refusals.
#include "tests/support/HistoryInvariants.h"
#include "tests/support/ReportsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace gvb::test;

namespace {

// Re-settles the reports fixture's closed days through rpremage. Each test then compares snapshots
// of prizes and history taken before and after the call.
class Rpremage : public ReportDataDb {
protected:
    // The dates are passed as given, so both "20261212" and "2026-12-12" reach the procedure. The
    // result is the outcome text, which is empty on success.
    std::string call(const std::string& rec, const std::string& age, const std::string& from, const std::string& to,
                     const std::string& mode) {
        return consoleCall("CALL rpremage(" + q(rec) + ", " + q(age) + ", " + q(from) + ", " + q(to) + ", " + q(mode) +
                           ")");
    }
    // Every money row of the prizes and the history, as texts.
    Rows money() {
        // The tag 'p', 'a' or 'r' keeps the three tables apart in the sorted union. Paid rows,
        // rates, mode and parent are included, so any change to the money tables shows in the
        // comparison.
        return rows("SELECT 'p', id_ren, codigo_age, tipo, factor, valor_pre, estado, IFNULL(fecha_pago, '') "
                    "FROM premios_agencia UNION ALL SELECT 'a', CONCAT(fecha, cod_agencia), cod_loteria, brutas, netas, "
                    "premios, utilidad, CONCAT_WS('/', pct_tri, pct_ter, pct_gan) FROM historico_ganancias UNION ALL "
                    "SELECT 'r', CONCAT(fecha, cod_agencia), cod_loteria, brutas, netas, premios, utilidad, "
                    "CONCAT_WS('/', pct_tri, pct_ter, pct_gan, modo, cod_padre) FROM historico_ganancias_rec "
                    "ORDER BY 1, 2, 3");
    }
    Rows history() {
        // Covers the same history columns as money() but without the prizes, so it can be compared
        // across a rebuild.
        return rows("SELECT 'a', CONCAT(fecha, cod_agencia), cod_loteria, brutas, netas, premios, utilidad, "
                    "CONCAT_WS('/', pct_tri, pct_ter, pct_gan) FROM historico_ganancias UNION ALL "
                    "SELECT 'r', CONCAT(fecha, cod_agencia), cod_loteria, brutas, netas, premios, utilidad, "
                    "CONCAT_WS('/', pct_tri, pct_ter, pct_gan, modo, cod_padre) FROM historico_ganancias_rec "
                    "ORDER BY 1, 2, 3");
    }
    // The agencies whose unpaid prize rows differ from `before` (id_ren -> value).
    std::set<std::string> changedAgencies(const Rows& before) {
        // Expects `before` in the column order of unpaid(): id_ren, codigo_age, valor_pre.
        std::set<std::string> out;
        const Rows after = rows("SELECT id_ren, codigo_age, valor_pre FROM premios_agencia WHERE estado = 'N' ORDER BY id_ren");
        std::map<std::string, std::pair<std::string, std::string>> was;
        for (const auto& r : before) was[r[0]] = {r[1], r[2]};
        for (const auto& r : after) {
            auto it = was.find(r[0]);
            // A row whose value changed, or a row that is new, marks the agency of the row as it
            // is now.
            if (it == was.end() || it->second.second != r[2]) out.insert(r[1]);
            // The matched rows are erased, so what is left in `was` is the rows that vanished.
            // Those rows are credited to their former agency below.
            if (it != was.end()) was.erase(it);
        }
        for (const auto& [id, v] : was) out.insert(v.first);
        return out;
    }
    Rows unpaid() { return rows("SELECT id_ren, codigo_age, valor_pre FROM premios_agencia WHERE estado = 'N' ORDER BY id_ren"); }
    Rows paid() { return rows("SELECT * FROM premios_agencia WHERE estado = 'C' ORDER BY id_ren"); }
    // I19 and the history invariants after a call: the incremental rows equal a rebuild from the sources.
    void expectRebuildEqual() {
        // The invariants are checked before the snapshot, so a breach is reported on its own and
        // not only as a difference after the rebuild.
        EXPECT_TRUE(history::agencyBreaches(db()).empty());
        EXPECT_TRUE(history::rollUpBreaches(db()).empty());
        EXPECT_TRUE(history::headTotalBreaches(db()).empty());
        EXPECT_TRUE(history::marginBreaches(db()).empty());
        EXPECT_TRUE(history::conservationBreaches(db()).empty());
        const Rows before = history();
        // The rebuild starts at 2026-12-01, before the first closed day, so it rewrites every day
        // the fixture holds.
        exec("CALL b_reconstruir('2026-12-01')");
        EXPECT_EQ(history(), before) << "the history differs from a rebuild";
    }
};

TEST_F(Rpremage, PrizesFollowTheCurrentFactorsOnlyInsideTheScope) {
    struct Caso {
        const char *rec, *age, *mode;
        std::set<std::string> changed;
    };
    // TT/TT reaches every agency with unpaid prizes. R11 reaches its whole sub-tree. An agency
    // named outside the receiver's sub-tree, and mode 2, leave the prizes as they are.
    const Caso casos[] = {
        {"TT", "TT", "", {"A1", "A11", "A111", "A1111", "A2"}},
        {"R11", "TT", "0", {"A11", "A111", "A1111"}},   // the whole sub-tree, not only R11's own agencies
        {"R1", "A111", "1", {"A111"}},
        {"R11", "A2", "0", {}},                          // outside the scope: nothing is done
        {"R2", "TT", "2", {}},                           // percentages only
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.rec) + "/" + c.age + "/" + c.mode);
        const Rows before = unpaid();
        const Rows paidBefore = paid();
        // A new factor for every agency; only the scope's prizes may follow it.
        exec("UPDATE porcentaje_agencia SET valor_ter = valor_ter + 5, valor_tri = valor_tri + 50");
        EXPECT_EQ(call(c.rec, c.age, "2026-12-10", "2026-12-12", c.mode), "");
        EXPECT_EQ(changedAgencies(before), c.changed);
        EXPECT_EQ(paid(), paidBefore) << "paid rows are never touched";
        expectRebuildEqual();
    }
    // The "dia=" pattern does not match "dias=" lines, so the per-call and per-day counts stay
    // apart.
    EXPECT_EQ(auditCount("rpremage % dias=%"), 5);
    EXPECT_EQ(auditCount("rpremage % dia=%"), 12) << "each day committed is audited on its own";
}

TEST_F(Rpremage, AFactorChangeOfOneAgencyChangesOnlyItsUnpaidPrizes) {
    const Rows before = unpaid();
    const Rows paidBefore = paid();
    // valor_ter is the factor of prize kind 2, as the count below checks.
    exec("UPDATE porcentaje_agencia SET valor_ter = 80 WHERE codigo_age = 'A11'");
    ASSERT_EQ(call("TT", "TT", "2026-12-10", "2026-12-12", "0"), "");
    EXPECT_EQ(changedAgencies(before), std::set<std::string>{"A11"});
    EXPECT_EQ(paid(), paidBefore);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE codigo_age = 'A11' AND estado = 'N' AND tipo = 2 "
                     "AND factor <> 80"),
              "0");
    // The history of the closed days carries the new prizes.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias h WHERE h.cod_agencia = 'A11' AND h.premios <> "
                     "(SELECT IFNULL(SUM(valor_pre), 0) FROM premios_agencia p WHERE p.fecha = h.fecha "
                     "AND p.codigo_age = h.cod_agencia AND p.cod_loteria = h.cod_loteria)"),
              "0");
    expectRebuildEqual();
}

TEST_F(Rpremage, PercentagesStoreTheNewRatesAndRebuildTheAncestorsOnTheDaysTree) {
    // Mode 2 may take each of these three rates into the day's history. None of them may change a
    // prize.
    exec("UPDATE porcentaje_agencia SET valor_por = 3, valor_gan = 7 WHERE codigo_age = 'A111'");
    exec("UPDATE porcentaje_receptor SET valor_por = 4.5 WHERE codigo_age = 'R1'");
    exec("UPDATE datos_banca SET porcentaje_2_ban = '3' WHERE codigo_ban = 'R11'");
    // A change of parent after the day: the day keeps its tree.
    const std::string parentBefore =
        scalar("SELECT GROUP_CONCAT(DISTINCT cod_padre) FROM historico_ganancias_rec WHERE cod_agencia = 'R111'");
    const Rows prizesBefore = rows("SELECT * FROM premios_agencia ORDER BY id_premio");
    const Rows a2Before = rows("SELECT * FROM historico_ganancias WHERE cod_agencia = 'A2' ORDER BY fecha, cod_loteria");

    // Only R1's sub-tree on the 11th is in scope.
    ASSERT_EQ(call("R1", "TT", "2026-12-11", "2026-12-11", "2"), "");
    EXPECT_EQ(rows("SELECT * FROM premios_agencia ORDER BY id_premio"), prizesBefore) << "mode 2 settles no prize";
    // A111's new rates appear on the 11th only. The 10th keeps its former 14.00.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('/', MIN(pct_tri), MAX(pct_tri), MIN(pct_gan)) FROM historico_ganancias "
                     "WHERE cod_agencia = 'A111' AND fecha = '2026-12-11'"),
              "3.00/3.00/7.00");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('/', MIN(pct_tri), MAX(pct_tri)) FROM historico_ganancias "
                     "WHERE cod_agencia = 'A111' AND fecha = '2026-12-10'"),
              "14.00/14.00")
        << "another day keeps its rates";
    // The receiver's own row takes its new 4.50 rate with mode 1.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('/', MIN(pct_tri), MAX(pct_tri), MIN(modo)) FROM historico_ganancias_rec "
                     "WHERE cod_agencia = 'R1' AND fecha = '2026-12-11'"),
              "4.50/4.50/1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT modo) FROM historico_ganancias_rec WHERE cod_agencia = 'R11' "
                     "AND fecha = '2026-12-11'"),
              "3");
    // The parent stored for R111 on its days is kept, rather than one read from the current tree.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT cod_padre) FROM historico_ganancias_rec WHERE cod_agencia = 'R111'"),
              parentBefore);
    EXPECT_EQ(rows("SELECT * FROM historico_ganancias WHERE cod_agencia = 'A2' ORDER BY fecha, cod_loteria"), a2Before)
        << "outside the scope";
    expectRebuildEqual();
}

TEST_F(Rpremage, ASecondIdenticalCallChangesNothing) {
    exec("UPDATE porcentaje_agencia SET valor_ter = valor_ter + 3, valor_por = valor_por + 1");
    exec("UPDATE porcentaje_receptor SET valor_por = valor_por + 1, valor_ter = valor_ter + 2");
    // Each mode runs twice over the four closed days, 10 through 13. Only the second call must
    // leave money() unchanged.
    for (const char* mode : {"0", "2", "1", ""}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(call("TT", "TT", "2026-12-10", "2026-12-13", mode), "");
        const Rows once = money();
        ASSERT_EQ(call("TT", "TT", "2026-12-10", "2026-12-13", mode), "");
        EXPECT_EQ(money(), once);
    }
}

TEST_F(Rpremage, TheRangeEndsToday) {
    // The audit shows the compact start date read as 2026-12-12 and the end clamped to 2026-12-14,
    // giving 3 days.
    ASSERT_EQ(call("TT", "TT", "20261212", "2026-12-15", "0"), "");
    EXPECT_EQ(auditCount("rpremage TT TT 2026-12-12 2026-12-14 0 dias=3 agencias=%"), 1);
    // A range that starts after today does nothing, and says so.
    ASSERT_EQ(call("TT", "TT", "2026-12-16", "2026-12-20", "0"), "");
    EXPECT_EQ(auditCount("rpremage TT TT 2026-12-16 2026-12-14 0 dias=0 %"), 1);
}

TEST_F(Rpremage, ALockRefusedHalfWaySaysWhichDaysWereReSettled) {
    // The close of the 12th is held by another connection: the 10th and 11th commit and are audited,
    // the 12th is left as it was, and the message names both.
    exec("UPDATE porcentaje_agencia SET valor_ter = valor_ter + 5");
    const Rows before12 = rows("SELECT id_ren, valor_pre FROM premios_agencia WHERE fecha = '2026-12-12' ORDER BY id_ren");
    // INSERT IGNORE makes sure the lock row exists, so the FOR UPDATE below has a row to hold.
    exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('cierre:2026-12-12')");
    // A second connection holds the lock row in an open transaction until the ROLLBACK below.
    gvb::db::Connection holder;
    ASSERT_TRUE(holder.connect(db().adminParams()));
    ASSERT_TRUE(holder.execute("USE `" + db().name() + "`"));
    ASSERT_TRUE(holder.execute("START TRANSACTION"));
    ASSERT_TRUE(holder.execute("SELECT clave FROM bloqueos WHERE clave = 'cierre:2026-12-12' FOR UPDATE"));
    // A one-second wait on the console's session makes the call give up on the 12th quickly
    // instead of waiting for the holder.
    ASSERT_EQ(consoleCall("SET SESSION innodb_lock_wait_timeout = 1"), "");
    EXPECT_EQ(call("TT", "TT", "2026-12-10", "2026-12-13", "0"),
              "45000: Hay otra premiacion o cierre en curso: repremiados 2026-12-10..2026-12-11; "
              "faltan 2026-12-12..2026-12-13; intente de nuevo");
    // Releasing the lock is needed before expectRebuildEqual, which runs its own rebuild.
    holder.execute("ROLLBACK");
    EXPECT_EQ(auditCount("rpremage TT TT 0 dia=2026-12-10 %"), 1);
    EXPECT_EQ(auditCount("rpremage TT TT 0 dia=2026-12-11 %"), 1);
    EXPECT_EQ(auditCount("rpremage TT TT 0 dia=2026-12-12 %"), 0);
    EXPECT_EQ(rows("SELECT id_ren, valor_pre FROM premios_agencia WHERE fecha = '2026-12-12' ORDER BY id_ren"), before12);
    expectRebuildEqual();
}

TEST_F(Rpremage, RefusalsChangeNothing) {
    // The user has rights 1 to 4 and 9 but not 5.
    addUser("0001", "sin5", "clave-sin5", rightsWith({1, 2, 3, 4, 9}));
    const Rows before = money();
    struct Caso {
        const char *why, *rec, *age, *from, *mode, *message;
    };
    // In the "from after to" case, the start date 2026-12-13 is later than the fixed end,
    // 2026-12-12.
    const Caso casos[] = {
        {"an unknown mode", "TT", "TT", "2026-12-10", "5", "45000: Modo de repremiacion invalido"},
        {"an unreadable date", "TT", "TT", "10/12/2026", "0", "45000: Fecha invalida"},
        {"an unknown sub-bank", "R9", "TT", "2026-12-10", "0", "45000: Receptor no existe"},
        {"from after to", "TT", "TT", "2026-12-13", "0", "45000: La fecha inicial es posterior a la final"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(call(c.rec, c.age, c.from, "2026-12-12", c.mode), c.message);
    }
    // A sub-bank console reaches only its own sub-tree.
    signInAs("R11", "redr");
    EXPECT_EQ(call("R2", "TT", "2026-12-10", "2026-12-12", "0"), "45000: El receptor no pertenece a su red");
    // An agency outside the console's sub-tree is not refused: the call succeeds and does nothing,
    // and it is not counted among the refusals.
    EXPECT_EQ(call("TT", "A2", "2026-12-10", "2026-12-12", "0"), "");   // outside its sub-tree: nothing done
    // Without the right.
    signInAs("0001", "sin5");
    EXPECT_EQ(call("TT", "TT", "2026-12-10", "2026-12-12", "0"), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(money(), before);
    // Four from the cases, the foreign receiver and the missing right make 6.
    EXPECT_EQ(auditCount("rpremage % | RECHAZADO: %"), 6);
}

}  // namespace
