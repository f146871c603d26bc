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
#include <mutex>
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
    // The charge waits on the concept's row, or has ended without waiting. The server lists a wait in
    // INNODB_LOCK_WAITS, except one on a row it reads by its whole key while it plans the statement
    // (the concept's, by its id): that one shows as the charge's call sitting in "Statistics".
    while (!done && scalar("SELECT (SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS) + (SELECT COUNT(*) FROM "
                           "information_schema.PROCESSLIST WHERE info LIKE 'CALL acc_cargo(%' AND state = "
                           "'Statistics')") == "0")
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
// leave the same movements as the same writers one after the other, and the code still set aside.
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
            setAside(true, code, kFixtureDate, +1, "100.00");
            if (HasFatalFailure()) return;
        }
        for (int n = 0; n < writers; ++n) writer(alone, n);
        std::vector<std::thread> at;
        for (int n = 0; n < writers; ++n) at.emplace_back(writer, together, n);
        for (auto& t : at) t.join();
        EXPECT_EQ(result(together), result(alone)) << writers << " writers";
        // Every payment and credit taken; the code still set aside, now from the earliest day written
        // (the 13th: its recomputation from there could not carry the 14th).
        const std::string m = std::to_string(8 * writers);
        EXPECT_EQ(result(alone), m + " " + m + ".00|" + m + " -" + m + ".00|2026-12-13") << writers << " writers";
    }
}

}  // namespace
}  // namespace gvb::test
