// Who may write which account, writers of one code at the same time, and figures that would leave the
// day rows' DECIMAL(14,2): a sub-bank never writes its own account, a charge goes back only through the
// bank that entered it (or one above) and within the user's date window, concurrent postings to one
// agency all succeed, and an amount that cannot be carried is refused with a text, never by a raw error,
// while a code the close cannot recompute stops no other code.
#include "tests/support/AccountInvariants.h"
#include "tests/support/AccountsFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace gvb::test {
namespace {

const std::string kMax = "999999999999.99";

class CuentasEscritura : public AccountsDb {
protected:
    void SetUp() override {
        AccountsDb::SetUp();
        if (HasFatalFailure()) return;
        // A user of R1 (above R11) with the sub-banks' and agencies' charge rights.
        addUser("R1", "cajar1", "clave-cajar1", rightsWith({43, 44, 49, 50}), 'A', 999, 999);
    }
    std::string money() {
        return scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM pagos_envios), (SELECT COUNT(*) FROM pagos_envios_rec), "
                      "(SELECT COUNT(*) FROM cargos_varios), (SELECT COUNT(*) FROM cargos_varios_rec), "
                      "(SELECT SUM(saldo) FROM historico_pendiente), (SELECT SUM(saldo) FROM historico_pendiente_rec))");
    }
    std::string saldo(const std::string& table, const std::string& code, const std::string& day = kFixtureDate) {
        return scalar("SELECT saldo FROM " + table + " WHERE cod_agencia = " + q(code) + " AND fecha = " + q(day));
    }
    // A charge through its writer as user `user` of `bank` (signed in first); its id.
    std::string charge(const std::string& routine, const std::string& bank, const std::string& user,
                       const std::string& code, const std::string& day, const std::string& amount) {
        signInAs(bank, user);
        EXPECT_EQ(consoleCall("CALL " + routine + "(" + q(code) + ", " + q(day) + ", " + q(amount) + ", 'x', " + q(user) +
                              ", " + q(bank) + ", '10')"),
                  "")
            << routine << " " << code << " by " << bank;
        return scalar(std::string("SELECT MAX(id) FROM ") +
                      (routine == "cargo_var" ? "cargos_varios" : "cargos_varios_rec"));
    }
    // The code's balance of today brought to the very top of the rows' range, as caja: a payment or send
    // that leaves it at 0 on `day`, then a charge as large as a row holds.
    void toTheTop(bool agency, const std::string& code, const std::string& day) {
        signInAs("0001", "caja");
        const std::string table = agency ? "historico_pendiente" : "historico_pendiente_rec";
        const std::string now = saldo(table, code);
        if (std::stod(now) != 0) {
            if (agency)
                ASSERT_NE(pay(code, day, now), "0");
            else
                ASSERT_EQ(consoleCall("CALL b_pagos_envios_rec(" + q(code) + ", " + q(day) + ", " + q(now) +
                                      ", 'x', 'caja', '0001', '0', '', '0')"),
                          "");
        }
        ASSERT_EQ(consoleCall(std::string("CALL ") + (agency ? "cargo_var(" : "cargo_var_rec(") + q(code) + ", " + q(day) +
                              ", " + q(kMax) + ", 'tope', 'caja', '0001', '10')"),
                  "");
        ASSERT_EQ(saldo(table, code), kMax);
    }
    // The code's balance of `day` brought to `value` by a charge of the difference, as caja.
    void bringTo(bool agency, const std::string& code, const std::string& day, const std::string& value) {
        signInAs("0001", "caja");
        const std::string table = agency ? "historico_pendiente" : "historico_pendiente_rec";
        const std::string move = scalar("SELECT CAST(" + q(value) + " AS DECIMAL(16,2)) - saldo FROM " + table +
                                        " WHERE cod_agencia = " + q(code) + " AND fecha = " + q(day));
        if (move != "0.00") {
            ASSERT_EQ(consoleCall(std::string("CALL ") + (agency ? "cargo_var(" : "cargo_var_rec(") + q(code) + ", " +
                                  q(day) + ", " + q(move) + ", 'x', 'caja', '0001', '10')"),
                      "");
        }
        ASSERT_EQ(saldo(table, code, day), value);
    }
    // The code carries `carried` out of the day before `day` (a charge of the difference), then a late
    // result of `day` beyond the range, upward (side +1) or downward (-1), sets it aside from that day, as
    // a settlement does: the history rows written, the code recomputed alone.
    void setAside(bool agency, const std::string& code, const std::string& day, int side, const std::string& carried) {
        const std::string before = scalar("SELECT " + q(day) + " - INTERVAL 1 DAY");
        bringTo(agency, code, before, carried);
        if (HasFatalFailure()) return;
        const std::string sign = side > 0 ? "" : "-";
        if (agency)
            exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT " + q(day) +
                 ", codigo_age, codigo_ban, l, u FROM agencias_banca, (SELECT 'ZZ1' AS l, " + sign + kMax +
                 " AS u UNION ALL SELECT 'ZZ2', " + sign + "1000) x WHERE codigo_age = " + q(code));
        else
            exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_loteria, utilidad) VALUES (" + q(day) + ", " +
                 q(code) + ", 'ZZ1', " + sign + kMax + "), (" + q(day) + ", " + q(code) + ", 'ZZ2', " + sign + "1000)");
        recalcAlone(code, day);
        ASSERT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = " + q(code)), day);
    }
    // The code recomputed alone from `day`, as a settlement does: set aside when it does not fit.
    void recalcAlone(const std::string& code, const std::string& day) {
        exec("START TRANSACTION");
        exec("CALL acc_recalc_uno(" + q(code) + ", " + q(day) + ", @m)");
        exec("COMMIT");
    }
    std::string adminCall(const std::string& sql) {
        if (db().admin().execute(sql)) return {};
        return db().admin().lastError().sqlstate + ": " + db().admin().lastError().message;
    }
};

TEST_F(CuentasEscritura, ASubBankNeverWritesItsOwnAccount) {
    const std::string own = "45000: Su banca no escribe en su propia cuenta: lo hace la banca de la que depende";
    signInAs("R11", "redr");
    const std::string before = money();
    EXPECT_EQ(consoleCall("CALL cargo_var_rec('R11', '2026-12-14', '-500', 'x', 'redr', 'R11', '10')"), own);
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R11', '2026-12-14', '1000', 'x', 'redr', 'R11', '0', '', '0')"), own);
    EXPECT_EQ(money(), before);
    EXPECT_EQ(auditCount("cargo_var_rec R11 % | RECHAZADO: Su banca no escribe%"), 1);
    // Its sub-banks' accounts are its to write, and its own is written from above.
    EXPECT_EQ(consoleCall("CALL cargo_var_rec('R111', '2026-12-14', '-500', 'x', 'redr', 'R11', '10')"), "");
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R111', '2026-12-14', '1000', 'x', 'redr', 'R11', '0', '', '0')"), "");
    signInAs("R1", "cajar1");
    EXPECT_EQ(consoleCall("CALL cargo_var_rec('R11', '2026-12-14', '7', 'x', 'cajar1', 'R1', '10')"), "");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(CuentasEscritura, AChargeGoesBackOnlyThroughTheBankThatEnteredItOrOneAbove) {
    const std::string refused = "45000: Lo registro la banca ";
    struct Case {
        const char* what;
        std::string routine, enteredBank, enteredUser, code, deleterBank, deleterUser;
        bool deleted;
    };
    const Case cases[] = {
        {"its own bank", "cargo_var_rec", "R11", "redr", "R111", "R11", "redr", true},
        {"the bank above", "cargo_var_rec", "R11", "redr", "R111", "R1", "cajar1", true},
        {"the head office", "cargo_var", "R11", "redr", "A111", "0001", "caja", true},
        {"the parent's charge on the sub-bank", "cargo_var_rec", "R1", "cajar1", "R11", "R11", "redr", false},
        {"the head office's charge on the sub-bank below R1", "cargo_var_rec", "0001", "caja", "R11", "R11", "redr", false},
        {"the parent's charge on a sub-bank below", "cargo_var_rec", "R1", "cajar1", "R111", "R11", "redr", false},
        {"the parent's charge on an agency below", "cargo_var", "0001", "caja", "A111", "R11", "redr", false},
    };
    for (const Case& c : cases) {
        const std::string id = charge(c.routine, c.enteredBank, c.enteredUser, c.code, kFixtureDate, "750");
        const std::string table = c.routine == "cargo_var" ? "historico_pendiente" : "historico_pendiente_rec";
        const std::string before = saldo(table, c.code);
        signInAs(c.deleterBank, c.deleterUser);
        const std::string r = consoleCall(std::string("CALL ") + (c.routine == "cargo_var" ? "borracarvar(" : "borracarvar_rec(") +
                                          q(id) + ")");
        if (c.deleted) {
            EXPECT_EQ(r, "") << c.what;
            EXPECT_EQ(std::stod(saldo(table, c.code)), std::stod(before) - 750) << c.what;
        } else {
            // The refusal names the bank that entered the charge, on the sub-bank's own account too: R1,
            // the bank R11 depends on, cannot take back the head office's charge either.
            EXPECT_EQ(r, refused + c.enteredBank + ": solo ella o una banca superior puede cambiarlo o eliminarlo")
                << c.what;
            EXPECT_EQ(saldo(table, c.code), before) << c.what;
        }
    }
    // A charge the sub-bank itself once put on its own account (before its own account was closed to
    // it) is still not its to take back.
    exec(
        "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, monto, desc_pago, usuario, banca, tipo_car) VALUES "
        "('R11', " +
        q(kFixtureDate) + ", NOW(), 9, 'x', 'redr', 'R11', 10)");
    const std::string own = scalar("SELECT MAX(id) FROM cargos_varios_rec");
    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL borracarvar_rec(" + q(own) + ")"),
              "45000: Su banca no escribe en su propia cuenta: lo hace la banca de la que depende");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE id = " + own), "1");
    exec("DELETE FROM cargos_varios_rec WHERE id = " + own);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(CuentasEscritura, ADeleteKeepsToTheUsersChargeDateWindow) {
    // caja may post today's charges only: the 13th is refused for a post and for a delete alike.
    const std::string old = scalar("SELECT id FROM cargos_varios WHERE cod_agencia = 'A111' AND fecha = '2026-12-13'");
    const std::string today = charge("cargo_var", "0001", "caja", "A111", kFixtureDate, "3");
    exec("UPDATE usuarios_banca SET dia_cargo = 0 WHERE usuario_ban = 'caja' AND codigo_ban = '0001'");
    signInAs("0001", "caja");
    const std::string before = money();
    const std::string window = "45000: La fecha es anterior a la permitida para cargos";
    EXPECT_EQ(consoleCall("CALL cargo_var('A111', '2026-12-13', '5', 'x', 'caja', '0001', '10')"), window);
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(old) + ")"), window);
    EXPECT_EQ(money(), before);
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(today) + ")"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE id IN (" + old + ", " + today + ")"), "1");
}

TEST_F(CuentasEscritura, ConcurrentPaymentsAndChargesToOneAgencyAllSucceed) {
    const std::string a1 = saldo("historico_pendiente", "A1");
    auto worker = [&](int n) {
        db::Connection c;
        ASSERT_TRUE(c.connect(db().consoleParams()));
        signInAs(c, "0001", "caja");
        for (int i = 0; i < 30; ++i) {
            // Days 12 to 14 in turn, so that each write moves the balances the others carry.
            const std::string day = "2026-12-1" + std::to_string(2 + (i + n) % 3);
            std::vector<db::ResultSet> rs;
            if (i % 2 == 0) {
                ASSERT_TRUE(executeAsConsole(c,
                                             "SELECT b_pago_envio_age('A1', " + c.quote(day) +
                                                 ", '2.00', 'c', 'caja', '0001', '0', '', '0', " + c.quote(tokenOf("0001")) +
                                                 ")",
                                             &rs))
                    << c.lastError().message;
                ASSERT_NE(*rs[0].rows[0][0], "0");
            } else {
                ASSERT_TRUE(c.execute("CALL cargo_var('A1', " + c.quote(day) + ", '3.00', 'c', 'caja', '0001', '10')"))
                    << c.lastError().sqlstate << " " << c.lastError().message;
            }
        }
    };
    std::thread a(worker, 0), b(worker, 1), c(worker, 2);
    a.join();
    b.join();
    c.join();
    // 45 payments of 2.00 and 45 charges of 3.00 on the 12th to the 14th: today's balance moved by +45.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', COUNT(*), SUM(monto)) FROM pagos_envios WHERE cod_agencia = 'A1' AND "
                     "desc_pago = 'c'"),
              "45|90.00");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', COUNT(*), SUM(monto)) FROM cargos_varios WHERE cod_agencia = 'A1' AND "
                     "desc_pago = 'c'"),
              "45|135.00");
    EXPECT_EQ(std::stod(saldo("historico_pendiente", "A1")), std::stod(a1) + 45);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Writers of different codes never wait on each other's rows: two and five connections posting to
// neighbouring agencies and sub-banks (payments, sends and charges, today and the day before, through the
// console's calls), with a re-close of the day before running meanwhile, all succeed and leave every
// account exact.
TEST_F(CuentasEscritura, WritersOfNeighbouringCodesNeverFailEachOther) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> codes;   // per connection: agency, sub-bank
        bool reclose;
    };
    const Case cases[] = {
        {"two agencies side by side", {{"A1", ""}, {"A11", ""}}, false},
        {"five connections over agencies and sub-banks, a re-close meanwhile",
         {{"A1", "R1"}, {"A11", "R11"}, {"A111", "R111"}, {"A1111", "R2"}, {"A2", "R1"}},
         true},
    };
    for (const Case& c : cases) {
        std::atomic<int> failures{0}, done{0};
        std::mutex m;
        std::vector<std::string> errors;
        auto fail = [&](const std::string& e) {
            ++failures;
            std::lock_guard<std::mutex> l(m);
            if (errors.size() < 5) errors.push_back(e);
        };
        auto worker = [&](const std::string& agency, const std::string& sub, int n) {
            db::Connection conn;
            ASSERT_TRUE(conn.connect(db().consoleParams()));
            signInAs(conn, "0001", "caja");
            for (int i = 0; i < 40; ++i) {
                const std::string day = (i + n) % 3 ? kFixtureDate : "2026-12-13";
                const int kind = sub.empty() ? i % 2 : i % 4;
                std::vector<db::ResultSet> rs;
                bool ok = false;
                if (kind == 0) {
                    ok = executeAsConsole(conn,
                                          "SELECT b_pago_envio_age(" + conn.quote(agency) + ", " + conn.quote(day) + ", '" +
                                              (i % 3 ? "2.00" : "-1.00") + "', 'carga', 'caja', '0001', '0', '', '0', " +
                                              conn.quote(tokenOf("0001")) + ")",
                                          &rs) &&
                         *rs[0].rows[0][0] != "0";
                } else if (kind == 1) {
                    ok = conn.execute("CALL cargo_var(" + conn.quote(agency) + ", " + conn.quote(day) +
                                      ", '3.00', 'carga', 'caja', '0001', '10')");
                } else if (kind == 2) {
                    ok = conn.execute("CALL b_pagos_envios_rec(" + conn.quote(sub) + ", " + conn.quote(day) +
                                      ", '5.00', 'carga', 'caja', '0001', '0', '', '0')");
                } else {
                    ok = conn.execute("CALL cargo_var_rec(" + conn.quote(sub) + ", " + conn.quote(day) +
                                      ", '-7.00', 'carga', 'caja', '0001', '10')");
                }
                if (!ok) fail(agency + "/" + sub + " kind " + std::to_string(kind) + ": " + conn.lastError().message);
            }
            ++done;
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            threads.emplace_back(worker, c.codes[i].first, c.codes[i].second, static_cast<int>(i));
        int recloses = 0;
        if (c.reclose) {
            db::Connection admin;
            ASSERT_TRUE(admin.connect(db().adminParams()));
            // The re-close runs over and over while the writers post; at least once whatever their pace.
            do {
                if (!admin.execute("CALL b_cierre_dia('2026-12-13')")) fail("re-close: " + admin.lastError().message);
                ++recloses;
            } while (done < static_cast<int>(c.codes.size()));
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(failures.load(), 0) << c.what << ": " << (errors.empty() ? "" : errors.front());
        for (const std::string& e : errors) ADD_FAILURE() << c.what << ": " << e;
        EXPECT_EQ(account::breaches(db()), Rows{}) << c.what;
        // Every write is there: the movements of the run add up to what was sent.
        int kinds[4] = {0, 0, 0, 0};
        for (std::size_t n = 0; n < c.codes.size(); ++n)
            for (int i = 0; i < 40; ++i) ++kinds[c.codes[n].second.empty() ? i % 2 : i % 4];
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios WHERE desc_pago = 'carga'"), std::to_string(kinds[0])) << c.what;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE desc_pago = 'carga'"), std::to_string(kinds[1]))
            << c.what;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios_rec WHERE desc_pago = 'carga'"), std::to_string(kinds[2]))
            << c.what;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE desc_pago = 'carga'"), std::to_string(kinds[3]))
            << c.what;
        exec("DELETE FROM pagos_envios WHERE desc_pago = 'carga'");
        exec("DELETE FROM cargos_varios WHERE desc_pago = 'carga'");
        exec("DELETE FROM pagos_envios_rec WHERE desc_pago = 'carga'");
        exec("DELETE FROM cargos_varios_rec WHERE desc_pago = 'carga'");
        exec("CALL acc_recalc(NULL, '2026-12-01')");
        (void)recloses;
    }
}

// A manual charge and a change of its concept into a system's concept at the same moment: the charge
// reads its concept locked, so it waits for the change (car_concepto holds the row from its check of
// the concept's use to its commit) and is refused, never booked under a concept a closing replaces.
TEST_F(CuentasEscritura, AChargeWaitsForAChangeOfItsConceptsKindAndIsRefused) {
    const std::string before = money();
    db::Connection changer;
    ASSERT_TRUE(changer.connect(db().adminParams()));
    ASSERT_TRUE(changer.execute("USE " + db().name()));
    ASSERT_TRUE(changer.execute("START TRANSACTION"));
    ASSERT_TRUE(changer.execute("SELECT id FROM cargos_concepto WHERE id = 10 FOR UPDATE"));
    ASSERT_TRUE(changer.execute("UPDATE cargos_concepto SET es_sist = 1 WHERE id = 10"));
    signInAs("0001", "caja");
    std::atomic<bool> done{false};
    std::string answer;
    std::thread charge([&] {
        answer = consoleCall("CALL cargo_var('A1', " + q(kFixtureDate) + ", '5', 'x', 'caja', '0001', '10')");
        done = true;
    });
    // The charge waits on the concept's row, or has ended without waiting: a wait listed in
    // INNODB_LOCK_WAITS, or the charge's call sitting in "Statistics" (where a row read by its whole key
    // waits). Asked every 0.15 s: the server refreshes its InnoDB lock tables only once nobody has read
    // them for 0.1 s.
    while (!done && scalar("SELECT (SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS) + (SELECT COUNT(*) FROM "
                           "information_schema.PROCESSLIST WHERE info LIKE 'CALL acc_cargo(%' AND state = "
                           "'Statistics')") == "0")
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const bool waited = !done;
    ASSERT_TRUE(changer.execute("COMMIT"));
    charge.join();
    EXPECT_TRUE(waited) << "the charge read its concept without waiting for the change";
    EXPECT_EQ(answer, "45000: El concepto no esta disponible para este codigo");
    EXPECT_EQ(money(), before);
}

TEST_F(CuentasEscritura, AnAmountThatCannotBeCarriedIsRefusedWithAText) {
    toTheTop(true, "A1", "2026-12-13");
    const std::string credit = charge("cargo_var", "0001", "caja", "A1", kFixtureDate, "-1");
    charge("cargo_var", "0001", "caja", "A1", kFixtureDate, "1");
    const std::string before = money();
    const std::string text = "45000: El monto deja el saldo de A1 fuera del rango admitido";
    // Whatever raises it, on the day or before it: a charge, a credit taken back, a send.
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-14', '0.01', 'x', 'caja', '0001', '10')"), text);
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-12', '2', 'x', 'caja', '0001', '10')"), text);
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(credit) + ")"), text);
    EXPECT_EQ(pay("A1", "2026-12-12", "-0.01"), "0");
    EXPECT_EQ(auditCount("b_pago_envio_age A1 2026-12-12 -0.01 % | RECHAZADO: El monto deja el saldo de A1 fuera%"), 1);
    EXPECT_EQ(money(), before);
    // What keeps within it goes through.
    EXPECT_NE(pay("A1", "2026-12-14", "5"), "0");
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-14', '5', 'x', 'caja', '0001', '10')"), "");
    // A sub-bank's send and a day's fixed charges and instalments that no row can hold.
    toTheTop(false, "R2", kFixtureDate);
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R2', '2026-12-14', '-0.01', 'x', 'caja', '0001', '0', '', '0')"),
              "45000: El monto deja el saldo de R2 fuera del rango admitido");
    // A sub-bank's loan is bounded as an agency's.
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope('', 'R2', 'x', '1', '1', '127', '', 'RA', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              "45000: El prestamo llevaria el saldo de R2 fuera del rango admitido");
    signInAs("0001", "red");
    // A fixed charge keeps posting: one that a year of postings would carry beyond the range is refused.
    const std::string year =
        "45000: Los cargos fijos activos de A2 llevarian su saldo fuera del rango admitido en el "
        "proximo ano";
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', " + q(kMax) + ", '127', 'Activado')"), year);
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', '7000000000', '127', 'Activado')"), year);
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', '300000000', '127', 'Activado')"), "");
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', " + q(kMax) + ", '127', 'Activado')"),
              "45000: Los cargos fijos activos de A2 sumarian mas de lo que admite su cuenta");
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', " + q(kMax) + ", '127', 'Desactivado')"), "");
    // A loan keeps collecting until it is paid: all of it must fit on top of the balance, the year of
    // fixed charges and the other loans; and one day's instalments are one figure of the day row.
    const std::string tail = ", '0001', 'red', " + q(tokenOf("0001")) + ")";
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'x', " + q(kMax) + ", " + q(kMax) + ", '127', '', 'AA'" + tail),
              "45000: El prestamo llevaria el saldo de A2 fuera del rango admitido");
    signInAs("0001", "caja");
    // A payment that leaves A2 owing -900,000,000,000.00: room for the largest loan.
    ASSERT_NE(pay("A2", kFixtureDate,
                  scalar("SELECT saldo + 900000000000 FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha = " +
                         q(kFixtureDate))),
              "0");
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'x', " + q(kMax) + ", " + q(kMax) + ", '127', '', 'AA'" + tail),
              "");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'x', '10', '0.01', '127', '', 'AA'" + tail),
              "45000: Las cuotas de los prestamos de A2 sumarian mas de lo que admite su cuenta");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(CuentasEscritura, ACodeTheCloseCannotCarryStopsNoOtherCode) {
    // A1 sells nothing today and ends it at the top of the range, with a fixed charge as large as a day row
    // holds, posted from tomorrow on: the day open of the 15th cannot carry it.
    exec("DELETE FROM ren_tickets WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'");
    toTheTop(true, "A1", kFixtureDate);
    // The charge as an earlier build accepted it (a writer now refuses it).
    exec("INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha) VALUES ('A1', 'LUZ', " +
         q(kMax) + ", 127, 'A', '2026-12-14')");
    const std::string charge = scalar("SELECT MAX(id) FROM desc_cargos_fijos");
    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A2', 'LUZ', '4', '127', 'Activado')"), "");
    fixClock("2026-12-15", "00:05:00");
    EXPECT_EQ(adminCall("CALL b_cierre_dia('2026-12-14')"), "");
    // The close went on: the day is closed, every other code has its rows of today, right to the cent.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_dia WHERE fecha = '2026-12-14'"), "1");
    EXPECT_EQ(scalar("SELECT cargos FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha = '2026-12-15'"), "4.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-15'"),
              scalar("SELECT COUNT(*) FROM agencias_banca"));
    // A1 keeps a row of the day, so that it still shows on the day screens: no figure of the day, the
    // balance it carried out of the 14th.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', h.cargos, h.pendiente = p.saldo, h.saldo = p.saldo) FROM historico_pendiente h "
                     "JOIN historico_pendiente p ON p.cod_agencia = 'A1' AND p.fecha = '2026-12-14' "
                     "WHERE h.cod_agencia = 'A1' AND h.fecha = '2026-12-15'"),
              "0.00|1|1");
    Rows others;
    for (const auto& r : account::breaches(db()))
        if (std::find(r.begin(), r.end(), "A1") == r.end()) others.push_back(r);
    EXPECT_EQ(others, Rows{});
    // A1 is logged, in its table and in the audit trail, with the day its rows stopped.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod, desde) FROM acc_fuera_rango"), "A1|2026-12-15");
    EXPECT_EQ(auditCount("acc_recalc A1 desde 2026-12-15 | FUERA DE RANGO: %"), 1);
    // No write of A1 raises a raw error: one that would take it further out is refused with a text; one
    // that moves it back toward the range is taken, even while it is still out.
    signInAs("0001", "caja");
    EXPECT_EQ(pay("A1", "2026-12-15", "-5"), "0");
    EXPECT_EQ(auditCount("b_pago_envio_age A1 % | RECHAZADO: La cuenta de A1 esta fuera del rango admitido desde el "
                         "15/12/2026: corrijala con un cargo"),
              1);
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-15', '1', 'x', 'caja', '0001', '10')"),
              "45000: El monto deja el saldo de A1 fuera del rango admitido");
    EXPECT_NE(pay("A1", "2026-12-15", "5"), "0");
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-15', '-2', 'x', 'caja', '0001', '10')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "1");
    // Deleting the charge that took it out, from the console, brings every day back.
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL EliCarAge(" + q(charge) + ")"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cargos, pagos, ajustes) FROM historico_pendiente WHERE cod_agencia = 'A1' "
                     "AND fecha = '2026-12-15'"),
              "0.00|5.00|-2.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A code set aside takes the writes that move it back toward the range and refuses the others, judged
// from what its balance truly is on the days a write touches: whichever side it left by, whatever
// balance (above, below or at 0) it carried in.
TEST_F(CuentasEscritura, AWriteIsTowardTheRangeByTheFiguresItTouches) {
    struct Caso {
        bool agency;
        std::string code;
        int side;
        std::string carried;
    };
    const Caso casos[] = {
        {true, "A1", +1, "732.13"},  {true, "A2", +1, "-732.13"}, {true, "A11", +1, "0.00"},   {true, "A111", -1, "732.13"},
        {true, "A1", -1, "-732.13"}, {true, "A2", -1, "0.00"},    {false, "R2", -1, "732.13"}, {false, "R11", +1, "0.00"},
    };
    const std::string day = kFixtureDate;
    int n = 0;
    for (const auto& c : casos) {
        const std::string what = c.code + (c.side > 0 ? " out upward" : " out downward") + ", carried " + c.carried;
        if (n++ == 4 || n == 6) {
            // A1 and A2 again: their late results taken back first, the codes back in range.
            exec("DELETE FROM historico_ganancias WHERE cod_loteria IN ('ZZ1', 'ZZ2') AND cod_agencia = " + q(c.code));
            recalcAlone(c.code, day);
            ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango WHERE cod = " + q(c.code)), "0") << what;
        }
        setAside(c.agency, c.code, day, c.side, c.carried);
        if (HasFatalFailure()) return;
        signInAs("0001", "caja");
        // A payment (+) and a credit (-) lower the balance; a send (-) and a charge (+) raise it.
        auto payment = [&](const std::string& amount) {
            if (c.agency) return pay(c.code, day, amount) != "0";
            return consoleCall("CALL b_pagos_envios_rec(" + q(c.code) + ", " + q(day) + ", " + q(amount) +
                               ", 'x', 'caja', '0001', '0', '', '0')") == "";
        };
        auto charge = [&](const std::string& amount) {
            return consoleCall(std::string("CALL ") + (c.agency ? "cargo_var(" : "cargo_var_rec(") + q(c.code) + ", " +
                               q(day) + ", " + q(amount) + ", 'x', 'caja', '0001', '10')") == "";
        };
        const bool lowers = c.side > 0;
        const std::string before = money();
        EXPECT_EQ(payment("10"), lowers) << what << ": a payment";
        EXPECT_EQ(charge("-10"), lowers) << what << ": a credit";
        EXPECT_EQ(payment("-10"), !lowers) << what << ": a send";
        EXPECT_EQ(charge("10"), !lowers) << what << ": a charge";
        // Two of the four were stored, and the code is still set aside.
        EXPECT_NE(money(), before) << what;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango WHERE cod = " + q(c.code)), "1") << what;
    }
}

// A write dated after the first day out is judged by the days it touches: one that would only move the
// overflow into its own figure of the day is refused; one that clears the days it touches is taken,
// and the code stays set aside while its first day out is still beyond the range.
TEST_F(CuentasEscritura, AChargeAfterTheFirstDayOutMovesNoOverflowIntoItsFigure) {
    setAside(true, "A1", "2026-12-13", +1, "100.00");
    if (HasFatalFailure()) return;
    signInAs("0001", "caja");
    const std::string cargo = "CALL cargo_var('A1', '2026-12-14', ";
    const std::string tail = ", 'x', 'caja', '0001', '10')";
    // A credit as large as a row holds brings the 14th back within the range: taken.
    EXPECT_EQ(consoleCall(cargo + "'-999999999999.99'" + tail), "");
    // Another credit of the 14th would carry that day's adjustments beyond the range: refused.
    const std::string before = money();
    EXPECT_EQ(consoleCall(cargo + "'-10'" + tail), "45000: El monto deja el saldo de A1 fuera del rango admitido");
    EXPECT_EQ(pay("A1", "2026-12-14", "-1"), "0");
    EXPECT_EQ(money(), before);
    EXPECT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = 'A1'"), "2026-12-13");
    // A payment of the 13th lowers every day from it: taken.
    EXPECT_NE(pay("A1", "2026-12-13", "5"), "0");
}

// While a code is set aside, the days opened after its first day out keep the balance it was frozen at,
// with no figure of the day, even when a day's instalment would fit on top of it; once the entry that
// took it out goes, its days come back whole.
TEST_F(CuentasEscritura, ACodeSetAsideKeepsItsFrozenBalanceOnEveryLaterRow) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('A', 'A1', 'P', 1000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    setAside(true, "A1", kFixtureDate, +1, "100.00");
    if (HasFatalFailure()) return;
    const std::string frozen = saldo("historico_pendiente", "A1");
    for (const char* d : {"2026-12-15", "2026-12-16"}) {
        fixClock(d, "00:05:00");
        EXPECT_EQ(adminCall("CALL acc_abrir_dias()"), "") << d;
        EXPECT_EQ(scalar("SELECT CONCAT_WS('|', prestamos, pendiente, saldo) FROM historico_pendiente WHERE cod_agencia = "
                         "'A1' AND fecha = " +
                         q(d)),
                  "0.00|" + frozen + "|" + frozen)
            << d;
        // The instalment is collected all the same: it is the loan's.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM prestamos_cobros WHERE fecha = " + q(d)), "1") << d;
    }
    // The late result goes: every day back, the instalments in their rows.
    exec("DELETE FROM historico_ganancias WHERE cod_loteria IN ('ZZ1', 'ZZ2')");
    recalcAlone("A1", kFixtureDate);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(scalar("SELECT prestamos FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '2026-12-16'"),
              "40.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A loan that an earlier build let through and whose collections took its borrower out of range is
// taken back from the console, with its collections; one whose borrower is in range keeps them.
TEST_F(CuentasEscritura, ALoanThatTookItsBorrowerOutOfRangeGoesWithItsCollections) {
    bringTo(true, "A2", kFixtureDate, "100.00");
    bringTo(false, "R2", kFixtureDate, "100.00");
    for (const char* cod : {"A2", "R2"})
        exec(std::string("INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, "
                         "usuario) VALUES (") +
             q(std::string(1, cod[0])) + ", " + q(cod) + ", 'P', " + q(kMax) + ", " + q(kMax) +
             ", 127, '2026-12-14', 'R2', '0001', 'red')");
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('A', 'A1', 'P', 100, 10, 127, '2026-12-14', 'R1', '0001', 'red')");
    const Rows ids = rows("SELECT id FROM prestamos ORDER BY id");
    fixClock("2026-12-15", "00:05:00");
    EXPECT_EQ(adminCall("CALL acc_abrir_dias()"), "");
    ASSERT_EQ(rows("SELECT cod, desde FROM acc_fuera_rango ORDER BY cod"),
              (Rows{{"A2", "2026-12-15"}, {"R2", "2026-12-15"}}));
    signInAs("0001", "red");
    const std::string tail = ", '0001', 'red', " + q(tokenOf("0001")) + ")";
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope(" + q(ids[2][0]) + ", '', '', '', '', '', '', 'AE'" + tail),
              "45000: No se puede eliminar: el prestamo tiene cobros");
    EXPECT_EQ(consoleRows("CALL bl_prestamo_ope(" + q(ids[0][0]) + ", '', '', '', '', '', '', 'AE'" + tail),
              (Rows{{"Prestamo eliminado con sus cobros desde el 15/12/2026"}}));
    EXPECT_EQ(consoleRows("CALL bl_prestamo_ope(" + q(ids[1][0]) + ", '', '', '', '', '', '', 'RE'" + tail),
              (Rows{{"Prestamo eliminado con sus cobros desde el 15/12/2026"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo"), "1");
    EXPECT_EQ(scalar("SELECT prestamos FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha = '2026-12-15'"), "0.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// The room a balance keeps for its fixed charges and loans is held on every later write, not only when
// the charge is added: a charge or a send of the same day that would leave none is refused.
TEST_F(CuentasEscritura, LaterWritesKeepRoomForTheFixedChargesAndLoans) {
    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A2', 'x', '300000000', '127', 'Activado')"), "");
    const std::string tail = ", '0001', 'red', " + q(tokenOf("0001")) + ")";
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'x', '500000', '50', '127', '', 'AA'" + tail), "");
    // The balance brought to 5.00 short of the room left: a year of the charge and the loan's amount.
    signInAs("0001", "caja");
    const std::string room = scalar(
        "SELECT 999999999999.99 - 300000000 * 7 * 53 - 500000 - 5 - saldo FROM historico_pendiente "
        "WHERE cod_agencia = 'A2' AND fecha = " +
        q(kFixtureDate));
    ASSERT_EQ(consoleCall("CALL cargo_var('A2', " + q(kFixtureDate) + ", " + q(room) + ", 'x', 'caja', '0001', '10')"), "");
    EXPECT_EQ(consoleCall("CALL cargo_var('A2', " + q(kFixtureDate) + ", '3', 'x', 'caja', '0001', '10')"), "");
    const std::string before = money();
    const std::string text =
        "El monto deja el saldo de A2 sin lugar para sus cargos fijos y prestamos por cobrar "
        "dentro del rango admitido";
    EXPECT_EQ(consoleCall("CALL cargo_var('A2', " + q(kFixtureDate) + ", '3', 'x', 'caja', '0001', '10')"),
              "45000: " + text.substr(0, 128));
    EXPECT_EQ(pay("A2", kFixtureDate, "-3"), "0");
    EXPECT_EQ(money(), before);
    // What lowers the balance is always taken.
    EXPECT_NE(pay("A2", kFixtureDate, "3"), "0");
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'x', '10', '10', '127', '', 'AA'" + tail),
              "45000: El prestamo llevaria el saldo de A2 fuera del rango admitido");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Writers of a code set aside judge "toward the range" under the code's lock: two and four writers at
// once, each taking its payments and credits (toward) and having its sends and charges refused (away),
// on its first day out and the day after, leave the same movements as the same writers one after the
// other, and the code still set aside from the same day.
TEST_F(CuentasEscritura, WritersOfACodeSetAsideAtOnceLeaveWhatTheyLeaveOneAfterTheOther) {
    auto writer = [&](const std::string& code, int n) {
        db::Connection c;
        ASSERT_TRUE(c.connect(db().consoleParams()));
        signInAs(c, "0001", "caja");
        for (int i = 0; i < 8; ++i) {
            const std::string day = "2026-12-1" + std::to_string(3 + (i + n) % 2);
            std::vector<db::ResultSet> rs;
            for (const char* amount : {"1.00", "-1.00"}) {
                ASSERT_TRUE(c.execute("SELECT b_pago_envio_age(" + c.quote(code) + ", " + c.quote(day) + ", " +
                                          c.quote(amount) + ", 'w', 'caja', '0001', '0', '', '0', " +
                                          c.quote(tokenOf("0001")) + ")",
                                      &rs))
                    << c.lastError().message;
                const bool charge = c.execute("CALL cargo_var(" + c.quote(code) + ", " + c.quote(day) + ", " +
                                              c.quote(std::string(amount[0] == '-' ? "1.00" : "-1.00")) +
                                              ", 'w', 'caja', '0001', '10')");
                // A payment (+) and a credit (-) move it back toward the range; the others are refused.
                EXPECT_EQ(*rs[0].rows[0][0] != "0", amount[0] != '-') << code << " " << amount;
                EXPECT_EQ(charge, amount[0] != '-') << code << " " << c.lastError().message;
                if (!charge) {
                    EXPECT_EQ(c.lastError().sqlstate, "45000") << c.lastError().message;
                }
            }
        }
    };
    auto result = [&](const std::string& code) {
        return scalar(
            "SELECT CONCAT_WS('|', (SELECT CONCAT(COUNT(*), ' ', SUM(monto)) FROM pagos_envios WHERE cod_agencia = " +
            q(code) +
            " AND desc_pago = 'w'), (SELECT CONCAT(COUNT(*), ' ', SUM(monto)) FROM cargos_varios "
            "WHERE cod_agencia = " +
            q(code) +
            " AND desc_pago = 'w'), (SELECT desde FROM acc_fuera_rango "
            "WHERE cod = " +
            q(code) + "))");
    };
    const std::pair<std::string, std::string> pairs[] = {{"A1", "A2"}, {"A11", "A111"}};
    for (int k = 0; k < 2; ++k) {
        const int writers = k == 0 ? 2 : 4;
        const auto& [alone, together] = pairs[k];
        for (const std::string& code : {alone, together}) {
            setAside(true, code, kYesterday, +1, "100.00");
            if (HasFatalFailure()) return;
        }
        for (int n = 0; n < writers; ++n) writer(alone, n);
        std::vector<std::thread> at;
        for (int n = 0; n < writers; ++n) at.emplace_back(writer, together, n);
        for (auto& t : at) t.join();
        EXPECT_EQ(result(together), result(alone)) << writers << " writers";
        // Every payment and credit taken; the code still set aside from its first day out.
        const std::string m = std::to_string(8 * writers);
        EXPECT_EQ(result(alone), m + " " + m + ".00|" + m + " -" + m + ".00|2026-12-13") << writers << " writers";
    }
}

// While a code is set aside, nothing reaches a day before its first day out and that day never moves
// earlier: random charges, payments and deletions of charges (toward the range and away, dated before it
// and from it on), deletions of the code's loans and fixed charges by the head office and by the sub-bank
// that granted them, late results of its days out, and late results and other systems' closings of the
// days before it. The days before keep their rows and their sources, but for a late result's or a
// closing's own figure of its day, which their rows then add up to; every refusal is in words.
TEST_F(CuentasEscritura, NothingReachesADayBeforeTheFirstDayOut) {
    addUser("R1", "prestr1", "clave-prestr1", rightsWith({39, 40, 41}), 'A', 999, 999);
    const std::string first = kYesterday;
    const char* days[] = {"2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14"};
    struct Caso {
        std::string code;
        int side;
    };
    for (const Caso& c : {Caso{"A1", +1}, Caso{"A11", -1}}) {
        SCOPED_TRACE(c.code);
        // A loan and a fixed charge of the head office and of R1, made on the 10th: collected and posted
        // on the 11th to the 14th.
        signInAs("0001", "red");
        ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', " + q(c.code) +
                              ", 'P0', '1000', '50', '127', '', 'AA', '0001', "
                              "'red', " +
                              q(tokenOf("0001")) + ")"),
                  "");
        ASSERT_EQ(consoleCall("CALL AgrCarAge(" + q(c.code) + ", 'F0', '35', '127', 'Activado')"), "");
        signInAs("R1", "prestr1");
        ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', " + q(c.code) +
                              ", 'P1', '1000', '20', '127', '', 'AA', 'R1', "
                              "'prestr1', " +
                              q(tokenOf("R1")) + ")"),
                  "");
        ASSERT_EQ(consoleCall("CALL AgrCarAge(" + q(c.code) + ", 'F1', '15', '127', 'Activado')"), "");
        exec("UPDATE prestamos SET fecha = '2026-12-10' WHERE cod = " + q(c.code));
        exec("UPDATE desc_cargos_fijos SET fecha = '2026-12-10' WHERE cod_agencia = " + q(c.code));
        for (const char* d : days) exec(std::string("CALL acc_postear_dia('") + d + "')");
        // Two charges of the days before, whose deletion is tried too.
        signInAs("0001", "caja");
        for (const char* d : {"2026-12-11", "2026-12-12"})
            ASSERT_EQ(consoleCall("CALL cargo_var(" + q(c.code) + ", " + q(d) + ", '3.25', 'p', 'caja', '0001', '10')"), "");
        exec("CALL acc_recalc(" + q(c.code) + ", '2026-12-11')");
        setAside(true, c.code, first, c.side, "100.00");
        if (HasFatalFailure()) return;
        // The days before the first day out: their rows and every source of them.
        const std::string before =
            "SELECT GROUP_CONCAT(CONCAT_WS(':', h.fecha, h.util_dia, h.cargos, h.prestamos, h.ajustes, h.varios, h.pagos, "
            "h.pendiente, h.saldo, (SELECT IFNULL(SUM(utilidad), 0) FROM historico_ganancias g WHERE g.cod_agencia = "
            "h.cod_agencia AND g.fecha = h.fecha), (SELECT IFNULL(SUM(monto), 0) FROM cargos_fijos_apl f WHERE "
            "f.cod_agencia = h.cod_agencia AND f.fecha = h.fecha), (SELECT IFNULL(SUM(l.monto), 0) FROM prestamos_cobros "
            "l JOIN prestamos p ON p.id = l.id_prestamo WHERE p.tipo = 'A' AND p.cod = h.cod_agencia AND l.fecha = "
            "h.fecha), (SELECT IFNULL(SUM(monto), 0) FROM cargos_varios v WHERE v.cod_agencia = h.cod_agencia AND "
            "v.fecha = h.fecha), (SELECT IFNULL(SUM(monto), 0) FROM pagos_envios e WHERE e.cod_agencia = h.cod_agencia "
            "AND e.fecha = h.fecha)) ORDER BY h.fecha SEPARATOR ' ') FROM historico_pendiente h WHERE h.cod_agencia = " +
            q(c.code) + " AND h.fecha < " + q(first);
        std::string kept = scalar(before);
        // What no writer may take from those days: collections, postings, charges and payments.
        const std::string entries =
            "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(l.id_prestamo, l.fecha, l.monto ORDER BY l.id_prestamo, l.fecha) "
            "FROM prestamos_cobros l JOIN prestamos p ON p.id = l.id_prestamo WHERE p.cod = " +
            q(c.code) + " AND l.fecha < " + q(first) +
            "), (SELECT GROUP_CONCAT(id_cargo, fecha, monto ORDER BY id_cargo, fecha) FROM cargos_fijos_apl WHERE "
            "cod_agencia = " +
            q(c.code) + " AND fecha < " + q(first) +
            "), (SELECT GROUP_CONCAT(id ORDER BY id) FROM cargos_varios WHERE tipo_car <> 16 AND cod_agencia = " +
            q(c.code) + " AND fecha < " + q(first) + "), (SELECT GROUP_CONCAT(id ORDER BY id) FROM pagos_envios WHERE " +
            "cod_agencia = " + q(c.code) + " AND fecha < " + q(first) + "))";
        const std::string keptEntries = scalar(entries);
        // The rows before the first day out that do not add up to their sources or carry the row before.
        const std::string astray =
            "SELECT COUNT(*) FROM historico_pendiente h LEFT JOIN historico_pendiente b ON b.cod_agencia = "
            "h.cod_agencia AND b.fecha = h.fecha - INTERVAL 1 DAY WHERE h.cod_agencia = " +
            q(c.code) + " AND h.fecha < " + q(first) +
            " AND (h.util_dia <> (SELECT IFNULL(SUM(utilidad), 0) FROM historico_ganancias g WHERE g.cod_agencia = "
            "h.cod_agencia AND g.fecha = h.fecha) OR h.varios <> (SELECT IFNULL(SUM(monto), 0) FROM cargos_varios v "
            "WHERE v.cod_agencia = h.cod_agencia AND v.fecha = h.fecha AND v.tipo_car = 16) OR h.saldo <> h.pendiente "
            "+ h.util_dia + h.cargos + h.prestamos + h.ajustes + h.varios - h.pagos OR h.pendiente <> IFNULL(b.saldo, "
            "h.pendiente))";
        std::mt19937 rng(20261216);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto cents = [&] { return std::to_string(1 + pick(9)) + "." + std::to_string(10 + pick(90)); };
        auto inWords = [&](const std::string& answer, const std::string& what) {
            EXPECT_TRUE(answer.empty() || answer.rfind("45000: ", 0) == 0) << what << ": " << answer;
        };
        auto anyOf = [&](const std::string& sql) {
            const Rows r = rows(sql);
            return r.empty() ? std::string() : r[0][0];
        };
        std::map<std::string, int> taken;
        for (int step = 0; step < 60; ++step) {
            const std::string day = days[pick(4)];
            const std::string sign = pick(2) ? "" : "-";
            std::string what;
            switch (pick(8)) {
            case 0:
                signInAs("0001", "caja");
                what = "cargo " + day + " " + sign + "x";
                inWords(consoleCall("CALL cargo_var(" + q(c.code) + ", " + q(day) + ", " + q(sign + cents()) +
                                    ", 'p', 'caja', '0001', '10')"),
                        what);
                break;
            case 1:
                signInAs("0001", "caja");
                what = "pago " + day + " " + sign + "x";
                pay(c.code, day, sign + cents());
                break;
            case 2: {
                signInAs("0001", "caja");
                const std::string id = anyOf("SELECT id FROM cargos_varios WHERE cod_agencia = " + q(c.code) +
                                             " AND desc_pago = 'p' ORDER BY RAND(" + std::to_string(step) + ") LIMIT 1");
                if (id.empty()) continue;
                what = "borracarvar";
                inWords(consoleCall("CALL borracarvar(" + q(id) + ")"), what);
                break;
            }
            case 3: {
                const bool head = pick(2);
                const std::string id = anyOf("SELECT id FROM prestamos WHERE cod = " + q(c.code) +
                                             " AND descripcion = " + q(pick(2) ? "P0" : "P1"));
                if (id.empty()) continue;
                what = std::string("AE by ") + (head ? "0001" : "R1");
                if (head)
                    signInAs("0001", "red");
                else
                    signInAs("R1", "prestr1");
                inWords(consoleCall("CALL bl_prestamo_ope(" + q(id) + ", '', '', '', '', '', '', 'AE', " +
                                    (head ? std::string("'0001', 'red', ") + q(tokenOf("0001"))
                                          : std::string("'R1', 'prestr1', ") + q(tokenOf("R1"))) +
                                    ")"),
                        what);
                break;
            }
            case 4: {
                const bool head = pick(2);
                const std::string id = anyOf("SELECT id FROM desc_cargos_fijos WHERE cod_agencia = " + q(c.code) +
                                             " ORDER BY RAND(" + std::to_string(step) + ") LIMIT 1");
                if (id.empty()) continue;
                what = std::string("EliCarAge by ") + (head ? "0001" : "R1");
                if (head)
                    signInAs("0001", "red");
                else
                    signInAs("R1", "prestr1");
                inWords(consoleCall("CALL EliCarAge(" + q(id) + ")"), what);
                break;
            }
            case 5:
            case 6: {
                // A late result, or another system's closing, of a day before the first day out: that
                // day's own figure, as a settlement and a closing write them.
                const std::string early = days[pick(2)];
                if (pick(2)) {
                    what = "prior result " + early;
                    exec(
                        "INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) "
                        "SELECT " +
                        q(early) + ", codigo_age, codigo_ban, " + q("ZP" + std::to_string(step)) + ", " + sign + cents() +
                        " FROM agencias_banca WHERE codigo_age = " + q(c.code));
                } else {
                    what = "closing " + early;
                    exec(
                        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, "
                        "desc_pago) VALUES (" +
                        q(c.code) + ", " + q(early) + ", NOW(), '0001', 'red', 16, " + q(sign + cents()) + ", 'sis')");
                }
                recalcAlone(c.code, early);
                ASSERT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = " + q(c.code)), first)
                    << "step " << step << ": " << what;
                ASSERT_EQ(scalar(astray), "0") << "step " << step << ": " << what;
                kept = scalar(before);
                break;
            }
            default: {
                // A late result of a day out.
                const std::string out = pick(2) ? first : std::string(days[3]);
                what = "late result " + out;
                exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT " +
                     q(out) + ", codigo_age, codigo_ban, " + q("ZL" + std::to_string(step)) + ", " + sign + cents() +
                     " FROM agencias_banca WHERE codigo_age = " + q(c.code));
                recalcAlone(c.code, out);
            }
            }
            ++taken[what.substr(0, what.find(' '))];
            ASSERT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = " + q(c.code)), first)
                << "step " << step << ": " << what;
            ASSERT_EQ(scalar(before), kept) << "step " << step << ": " << what;
            ASSERT_EQ(scalar(entries), keptEntries) << "step " << step << ": " << what;
        }
        // Every kind of step was tried.
        EXPECT_EQ(taken.size(), 8u);
    }
}

// A recomputation that covers every day from a code's first day out on finds that day again: a correction
// that brings the first day back into range moves it to the first day still out (the day before keeps
// its recomputed figures), or removes it when none is; a recomputation from a later day leaves it where
// it is. The sign-in notice and every refusal then name the day found.
TEST_F(CuentasEscritura, ARecomputationFromTheFirstDayOutFindsItAgain) {
    struct Caso {
        bool agency;
        std::string code;
        int side;
        const char* correction;   // "move": the result of the 13th goes to the 14th; "drop": it goes
        std::string from;         // the day the correction's recomputation starts
        std::string desde;        // the first day out after it ("" none)
    };
    const Caso casos[] = {
        {true, "A1", +1, "move", "2026-12-13", "2026-12-14"},
        {false, "R11", -1, "move", "2026-12-13", "2026-12-14"},
        {true, "A11", -1, "drop", "2026-12-13", ""},
        {true, "A2", +1, "none", "2026-12-14", "2026-12-13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.code + " " + c.correction);
        setAside(c.agency, c.code, kYesterday, c.side, "100.00");
        if (HasFatalFailure()) return;
        const std::string results = c.agency ? "historico_ganancias" : "historico_ganancias_rec";
        const std::string big = " WHERE cod_agencia = " + q(c.code) + " AND cod_loteria = 'ZZ1'";
        if (std::string(c.correction) == "move")
            exec("UPDATE " + results + " SET fecha = '2026-12-14'" + big);
        else if (std::string(c.correction) == "drop")
            exec("DELETE FROM " + results + big);
        recalcAlone(c.code, c.from);
        EXPECT_EQ(scalar("SELECT IFNULL((SELECT desde FROM acc_fuera_rango WHERE cod = " + q(c.code) + "), '')"), c.desde);
        // Every day before the first day out carries its own figures.
        const std::string table = c.agency ? "historico_pendiente" : "historico_pendiente_rec";
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + table + " h WHERE h.cod_agencia = " + q(c.code) +
                         " AND h.fecha < IFNULL((SELECT desde FROM acc_fuera_rango WHERE cod = h.cod_agencia), '9999-01-01')"
                         " AND h.util_dia <> (SELECT IFNULL(SUM(utilidad), 0) FROM " +
                         results + " g WHERE g.cod_agencia = h.cod_agencia AND g.fecha = h.fecha)"),
                  "0");
    }
    // A refusal names the day found.
    signInAs("0001", "caja");
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-13', '-0.01', 'x', 'caja', '0001', '10')"),
              "45000: La cuenta de A1 esta fuera del rango admitido desde el 14/12/2026: no admite movimientos de dias "
              "anteriores");
}

// The first day out of a code set aside by a late result, with honest entries beside: a write dated
// before it is refused in words and does not move it; the head office's and the granting sub-bank's
// deletions of a loan whose collections did not take it out are refused; a fixed charge's deletion
// leaves its postings; the closed days before keep their balance. A loan whose last collection took its
// borrower out goes back by that collection only, and ends at what it collected.
TEST_F(CuentasEscritura, AnEntryIsTakenBackOnlyByWhatTookItsCodeOut) {
    addUser("R1", "prestr1", "clave-prestr1", rightsWith({39, 40, 41}), 'A', 999, 999);
    signInAs("R1", "prestr1");
    const std::string r1 = ", 'R1', 'prestr1', " + q(tokenOf("R1")) + ")";
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A1', 'P1', '1000', '50', '127', '', 'AA'" + r1), "");
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A1', 'F1', '35', '127', 'Activado')"), "");
    exec("UPDATE prestamos SET fecha = '2026-12-10'");
    exec("UPDATE desc_cargos_fijos SET fecha = '2026-12-10'");
    for (const char* d : {"2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14"})
        exec(std::string("CALL acc_postear_dia('") + d + "')");
    exec("CALL acc_recalc('A1', '2026-12-11')");
    setAside(true, "A1", kYesterday, -1, "5.00");
    if (HasFatalFailure()) return;
    const std::string closed =
        "SELECT GROUP_CONCAT(fecha, ' ', saldo ORDER BY fecha) FROM historico_pendiente "
        "WHERE cod_agencia = 'A1' AND fecha < '2026-12-13'";
    const std::string kept = scalar(closed);
    const std::string loan = scalar("SELECT id FROM prestamos WHERE cod = 'A1'");
    // A charge of the 12th, toward the range: refused, the first day out stays.
    signInAs("0001", "caja");
    EXPECT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-12', '0.01', 'x', 'caja', '0001', '10')"),
              "45000: La cuenta de A1 esta fuera del rango admitido desde el 13/12/2026: no admite movimientos de dias "
              "anteriores");
    EXPECT_EQ(pay("A1", "2026-12-12", "-0.01"), "0");
    // The loan, by the head office and by R1 that granted it: refused.
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope(" + q(loan) + ", '', '', '', '', '', '', 'AE', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              "45000: No se puede eliminar: el prestamo tiene cobros");
    signInAs("R1", "prestr1");
    EXPECT_EQ(consoleCall("CALL bl_prestamo_ope(" + q(loan) + ", '', '', '', '', '', '', 'AE'" + r1),
              "45000: No se puede eliminar: el prestamo tiene cobros");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM prestamos_cobros"), "4");
    // The fixed charge goes; its postings stay.
    ASSERT_EQ(consoleCall("CALL EliCarAge(" + q(scalar("SELECT id FROM desc_cargos_fijos")) + ")"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_fijos_apl"), "4");
    EXPECT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = 'A1'"), kYesterday);
    EXPECT_EQ(scalar(closed), kept);

    // A2 brought to the top less a day's instalment of a loan: the day open of the 15th collects it and
    // sets A2 aside from that day. Deleting the loan takes back that collection only.
    exec("DELETE FROM historico_ganancias WHERE cod_loteria IN ('ZZ1', 'ZZ2')");
    recalcAlone("A1", kYesterday);
    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A2', 'P2', '200', '40', '127', '', 'AA', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              "");
    const std::string big = scalar("SELECT MAX(id) FROM prestamos");
    exec("UPDATE prestamos SET fecha = '2026-12-11' WHERE id = " + big);
    for (const char* d : {"2026-12-12", "2026-12-13", "2026-12-14"}) exec(std::string("CALL acc_postear_dia('") + d + "')");
    exec("CALL acc_recalc('A2', '2026-12-12')");
    // Brought to 1.00 short of the top on the 14th, as an earlier build let a charge through.
    exec(
        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
        "SELECT 'A2', '2026-12-12', NOW(), '0001', 'caja', 10, -saldo, 'cero' FROM historico_pendiente "
        "WHERE cod_agencia = 'A2' AND fecha = '2026-12-14' UNION ALL "
        "SELECT 'A2', '2026-12-14', NOW(), '0001', 'caja', 10, 999999999998.99, 'tope'");
    exec("CALL acc_recalc('A2', '2026-12-12')");
    fixClock("2026-12-15", "00:05:00");
    EXPECT_EQ(adminCall("CALL acc_abrir_dias()"), "");
    ASSERT_EQ(scalar("SELECT CONCAT(desde, ' ', causa) FROM acc_fuera_rango WHERE cod = 'A2'"), "2026-12-15 apertura");
    const std::string a2 =
        "SELECT GROUP_CONCAT(fecha, ' ', saldo ORDER BY fecha) FROM historico_pendiente "
        "WHERE cod_agencia = 'A2' AND fecha < '2026-12-15'";
    const std::string keptA2 = scalar(a2);
    signInAs("0001", "red");
    EXPECT_EQ(consoleRows("CALL bl_prestamo_ope(" + q(big) + ", '', '', '', '', '', '', 'AE', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              (Rows{{"Prestamo cerrado con lo cobrado: sus cobros desde el 15/12/2026 fueron quitados"}}));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', monto, (SELECT GROUP_CONCAT(fecha ORDER BY fecha) FROM prestamos_cobros "
                     "WHERE id_prestamo = " +
                     big + ")) FROM prestamos WHERE id = " + big),
              "120.00|2026-12-12,2026-12-13,2026-12-14");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(scalar(a2), keptA2);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A loan whose collections did not take its borrower out stays whole, though removing its collections
// from the first day out would bring the borrower back: a late result of that day, 35.00 over the top,
// set it aside. Its deletion is refused in words, its amount and collections stay, the first day out
// and the days before keep theirs; so does a late result of a closed day before it, which changes only
// that day's own figure.
TEST_F(CuentasEscritura, ALoanThatDidNotTakeItsBorrowerOutIsNotTakenBack) {
    signInAs("0001", "red");
    const std::string tail = ", '0001', 'red', " + q(tokenOf("0001")) + ")";
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A1', 'P', '600', '50', '127', '', 'AA'" + tail), "");
    const std::string loan = scalar("SELECT MAX(id) FROM prestamos");
    exec("UPDATE prestamos SET fecha = '2026-12-10' WHERE id = " + loan);
    for (const char* d : {"2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14"})
        exec(std::string("CALL acc_postear_dia('") + d + "')");
    exec("CALL acc_recalc('A1', '2026-12-11')");
    bringTo(true, "A1", kYesterday, "1000.00");
    if (HasFatalFailure()) return;
    exec(
        "INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT '2026-12-13', "
        "codigo_age, codigo_ban, 'ZZ1', 999999999999.99 + 35 - 1000 FROM agencias_banca WHERE codigo_age = 'A1'");
    // Whatever its connection's variables say: only the day open names its own day.
    exec("SET @acc_apertura = " + q(kYesterday));
    recalcAlone("A1", kYesterday);
    ASSERT_EQ(scalar("SELECT CONCAT(desde, ' ', causa) FROM acc_fuera_rango WHERE cod = 'A1'"), "2026-12-13 ");
    const std::string closed =
        "SELECT GROUP_CONCAT(fecha, ' ', saldo ORDER BY fecha) FROM historico_pendiente "
        "WHERE cod_agencia = 'A1' AND fecha < '2026-12-12'";
    const std::string kept = scalar(closed);
    const std::string loanNow =
        "SELECT CONCAT_WS('|', monto, (SELECT GROUP_CONCAT(fecha ORDER BY fecha) FROM "
        "prestamos_cobros WHERE id_prestamo = " +
        loan + ")) FROM prestamos WHERE id = " + loan;
    const std::string whole = "600.00|2026-12-11,2026-12-12,2026-12-13,2026-12-14";
    ASSERT_EQ(scalar(loanNow), whole);
    const std::string ae = "CALL bl_prestamo_ope(" + q(loan) + ", '', '', '', '', '', '', 'AE'" + tail;
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall(ae), "45000: No se puede eliminar: el prestamo tiene cobros");
    EXPECT_EQ(scalar(loanNow), whole);
    // Its record is still edited (its name here), and the edit leaves it set aside as it was.
    {
        const Rows a = rows(
            "SELECT codigo_ban, nombre_age, direccion_age, telefono_age, cobrador_age, estado_age, num_permuta, mensaje, "
            "grupo, eliminar_age, zona, max_deuda, max_ven_dia, dia_con, config, age_data FROM agencias_banca "
            "WHERE codigo_age = 'A1'");
        ASSERT_EQ(a.size(), 1u);
        const auto& f = a[0];
        EXPECT_EQ(consoleCall("CALL b_age_mod(" + q(f[0]) + ", 'A1', 'OTRO NOMBRE', " + q(f[2]) + ", " + q(f[3]) + ", '', " +
                              q(f[4]) + ", " + q(f[5]) + ", '6', " + q(f[7]) + ", " + q(f[8]) + ", '', 'NO', " + q(f[10]) +
                              ", " + q(f[11]) + ", " + q(f[12]) + ", " + q(f[13]) + ", " + q(f[14]) + ", '{}')"),
                  "");
        EXPECT_EQ(scalar("SELECT nombre_age FROM agencias_banca WHERE codigo_age = 'A1'"), "OTRO NOMBRE");
        EXPECT_EQ(scalar("SELECT CONCAT(desde, ' ', causa) FROM acc_fuera_rango WHERE cod = 'A1'"), "2026-12-13 ");
    }
    // A late result of the closed 12th, 0.01 down: that day's row takes it, the first day out stays, and
    // the loan is still refused.
    const std::string twelfth = saldo("historico_pendiente", "A1", "2026-12-12");
    exec(
        "INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT '2026-12-12', "
        "codigo_age, codigo_ban, 'ZP', -0.01 FROM agencias_banca WHERE codigo_age = 'A1'");
    recalcAlone("A1", "2026-12-12");
    EXPECT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = 'A1'"), kYesterday);
    EXPECT_EQ(saldo("historico_pendiente", "A1", "2026-12-12"), scalar("SELECT " + twelfth + " - 0.01"));
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall(ae), "45000: No se puede eliminar: el prestamo tiene cobros");
    EXPECT_EQ(scalar(loanNow), whole);
    EXPECT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = 'A1'"), kYesterday);
    EXPECT_EQ(scalar(closed), kept);
}

// Writers of one agency's margin at the same moment are judged one after the other: a loan and a fixed
// charge each of the whole margin are never both taken; two loans of it at once, one taken and the
// other refused in words, never a raw error; two and four writers of loans that fit only in part leave
// what the same writers leave one after the other.
TEST_F(CuentasEscritura, WritersOfOneMarginAtOnceAreJudgedOneAfterTheOther) {
    const std::string token = tokenOf("0001");
    auto reset = [&] {
        exec("DELETE FROM prestamos WHERE cod = 'A2'");
        exec("DELETE FROM desc_cargos_fijos WHERE cod_agencia = 'A2'");
    };
    auto margin = [&] {
        // What is left to the top of the range, at most what one amount holds.
        return scalar(
            "SELECT LEAST(999999999999.99, 999999999999.99 - saldo - acc_por_venir('A2', 1)) FROM "
            "historico_pendiente WHERE cod_agencia = 'A2' ORDER BY fecha DESC LIMIT 1");
    };
    auto loan = [&](const std::string& amount) {
        return "CALL bl_prestamo_ope('', 'A2', 'm', " + q(amount) + ", " + q(amount) + ", '127', '', 'AA', '0001', 'red', " +
               q(token) + ")";
    };
    // The statements run at once, each on its own signed-in connection; the answers ("" taken, else
    // "sqlstate: message").
    auto atOnce = [&](const std::vector<std::string>& calls) {
        std::vector<std::unique_ptr<db::Connection>> conns;
        for (size_t i = 0; i < calls.size(); ++i) {
            conns.push_back(std::make_unique<db::Connection>());
            EXPECT_TRUE(conns.back()->connect(db().consoleParams()));
            signInAs(*conns.back(), "0001", "red");
        }
        std::vector<std::string> answers(calls.size());
        std::atomic<int> ready{0};
        std::vector<std::thread> ts;
        for (size_t i = 0; i < calls.size(); ++i)
            ts.emplace_back([&, i] {
                ++ready;
                while (ready.load() < static_cast<int>(calls.size())) std::this_thread::yield();
                if (!conns[i]->execute(calls[i]))
                    answers[i] = conns[i]->lastError().sqlstate + ": " + conns[i]->lastError().message;
            });
        for (auto& t : ts) t.join();
        return answers;
    };
    const std::string m = margin();
    const std::string daily = scalar("SELECT TRUNCATE(" + m + " / 371, 2)");
    int both = 0, loans = 0;
    for (int round = 0; round < 30; ++round) {
        reset();
        auto a = atOnce({loan(m), "CALL AgrCarAge('A2', 'm', " + q(daily) + ", '127', 'Activado')"});
        for (const auto& x : a) EXPECT_TRUE(x.empty() || x.rfind("45000: ", 0) == 0) << x;
        both += a[0].empty() && a[1].empty();
        EXPECT_FALSE(a[0].empty() && a[1].empty()) << "round " << round;
        reset();
        auto b = atOnce({loan(m), loan(m)});
        for (const auto& x : b) EXPECT_TRUE(x.empty() || x.rfind("45000: ", 0) == 0) << x;
        loans += b[0].empty() + b[1].empty();
    }
    EXPECT_EQ(both, 0);
    EXPECT_EQ(loans, 30);
    // Two writers of three quarters of the margin, four of a third: at once as one after the other.
    for (const int writers : {2, 4}) {
        const std::string part = scalar("SELECT TRUNCATE(" + m + (writers == 2 ? " * 3 / 4" : " / 3") + ", 2)");
        std::vector<std::string> calls(static_cast<size_t>(writers), loan(part));
        reset();
        signInAs("0001", "red");
        for (const auto& call : calls) consoleCall(call);
        const std::string alone = scalar("SELECT CONCAT(COUNT(*), ' ', SUM(monto)) FROM prestamos WHERE cod = 'A2'");
        reset();
        for (const auto& x : atOnce(calls)) EXPECT_TRUE(x.empty() || x.rfind("45000: ", 0) == 0) << x;
        EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), ' ', SUM(monto)) FROM prestamos WHERE cod = 'A2'"), alone) << writers;
        EXPECT_EQ(alone.substr(0, 1), writers == 2 ? "1" : "3");
    }
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// "Toward the range" (acc_hacia_rango) sums a day's sources a third time, beside the two recomputations
// of the day rows: held with them by arithmetic. For every source of a day's figures, agency and sub-bank,
// above and below the range: a code carried to 10.00 beyond the range only by an entry of that source (a
// late result does the rest), so that leaving the source out would read the day as in range. A write of
// 0.01 back toward the range is taken, and one further out refused; the code comes back when the entry
// goes, with rows that equal their sources.
TEST_F(CuentasEscritura, TowardTheRangeCountsEverySourceOfTheDay) {
    const std::string day = kFixtureDate;
    struct Caso {
        bool agency;
        std::string code, source;
        int side;
    };
    const Caso casos[] = {
        {true, "A1", "ganancias", +1}, {true, "A1", "fijos", +1},      {true, "A1", "prestamos", +1},
        {true, "A1", "ajustes", +1},   {true, "A1", "varios", +1},     {true, "A1", "pagos", +1},
        {true, "A2", "ganancias", -1}, {true, "A2", "ajustes", -1},    {true, "A2", "varios", -1},
        {true, "A2", "pagos", -1},     {false, "R2", "ganancias", +1}, {false, "R2", "prestamos", +1},
        {false, "R2", "ajustes", +1},  {false, "R2", "pagos", +1},     {false, "R11", "ganancias", -1},
        {false, "R11", "ajustes", -1}, {false, "R11", "pagos", -1},
    };
    const std::string big = "5000.00";
    for (const Caso& c : casos) {
        const std::string what = c.code + " " + c.source + (c.side > 0 ? " above" : " below");
        const std::string table = c.agency ? "historico_pendiente" : "historico_pendiente_rec";
        bringTo(c.agency, c.code, "2026-12-13", "100.00");
        if (HasFatalFailure()) return;
        // The entry adds S to the balance (above) or takes it away (below).
        const std::string s = (c.side > 0 ? "" : "-") + big;
        const std::string neg = (c.side > 0 ? "-" : "") + big;
        const std::string code = q(c.code), d = q(day);
        if (c.source == "ganancias")
            exec(c.agency
                     ? "INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT " + d +
                           ", codigo_age, codigo_ban, 'ZS', " + s + " FROM agencias_banca WHERE codigo_age = " + code
                     : "INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_loteria, utilidad) VALUES (" + d +
                           ", " + code + ", 'ZS', " + s + ")");
        else if (c.source == "fijos")
            exec("INSERT INTO cargos_fijos_apl (id_cargo, cod_agencia, fecha, monto) VALUES (999999, " + code + ", " + d +
                 ", " + s + ")");
        else if (c.source == "prestamos") {
            exec(
                "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
                "VALUES (" +
                q(c.agency ? "A" : "R") + ", " + code + ", 'ZS', " + s + ", " + s +
                ", 127, '2026-12-13', '', '0001', 'red')");
            exec("INSERT INTO prestamos_cobros (id_prestamo, fecha, monto) SELECT MAX(id), " + d + ", " + s +
                 " FROM prestamos");
        } else if (c.source == "pagos")
            exec(std::string("INSERT INTO ") + (c.agency ? "pagos_envios" : "pagos_envios_rec") +
                 " (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, nro_documento) VALUES (" +
                 code + ", " + d + ", NOW(), '0001', 'caja', " + neg + ", 'ZS', '0', 0, '')");
        else
            exec(std::string("INSERT INTO ") + (c.agency ? "cargos_varios" : "cargos_varios_rec") +
                 " (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES (" + code + ", " + d +
                 ", NOW(), '0001', 'caja', " + (c.source == "varios" ? "16" : "10") + ", " + s + ", 'ZS')");
        // A late result of the day brings the true balance to 10.00 beyond the range, the entry included.
        const std::string base = scalar("SELECT saldo FROM " + table + " WHERE cod_agencia = " + code + " AND fecha = " + d);
        const std::string late = scalar("SELECT " + std::string(c.side > 0 ? "" : "-") + "999999999999.99 + " +
                                        (c.side > 0 ? "10" : "-10") + " - " + base + " - (" + s + ")");
        exec(c.agency ? "INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, utilidad) SELECT " +
                            d + ", codigo_age, codigo_ban, 'ZZ', " + late + " FROM agencias_banca WHERE codigo_age = " + code
                      : "INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_loteria, utilidad) VALUES (" + d +
                            ", " + code + ", 'ZZ', " + late + ")");
        recalcAlone(c.code, day);
        ASSERT_EQ(scalar("SELECT desde FROM acc_fuera_rango WHERE cod = " + code), day) << what;
        signInAs("0001", "caja");
        // A payment (+) lowers the balance, a send (-) raises it.
        auto payment = [&](const std::string& amount) {
            if (c.agency) return pay(c.code, day, amount) != "0";
            return consoleCall("CALL b_pagos_envios_rec(" + code + ", " + d + ", " + q(amount) +
                               ", 'x', 'caja', '0001', '0', '', '0')") == "";
        };
        EXPECT_TRUE(payment(c.side > 0 ? "0.01" : "-0.01")) << what << ": toward the range";
        EXPECT_FALSE(payment(c.side > 0 ? "-0.01" : "0.01")) << what << ": further out";
        // The entry goes: back in range, rows equal to their sources.
        for (const char* t : {"historico_ganancias", "historico_ganancias_rec"})
            exec(std::string("DELETE FROM ") + t + " WHERE cod_loteria IN ('ZS', 'ZZ')");
        exec("DELETE FROM cargos_fijos_apl WHERE id_cargo = 999999");
        exec("DELETE c FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo WHERE p.descripcion = 'ZS'");
        exec("DELETE FROM prestamos WHERE descripcion = 'ZS'");
        for (const char* t : {"pagos_envios", "pagos_envios_rec", "cargos_varios", "cargos_varios_rec"})
            exec(std::string("DELETE FROM ") + t + " WHERE desc_pago = 'ZS'");
        recalcAlone(c.code, day);
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0") << what;
        EXPECT_EQ(account::breaches(db()), Rows{}) << what;
    }
}

}  // namespace
}  // namespace gvb::test
