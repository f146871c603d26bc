// The accounts' day rows (historico_pendiente, historico_pendiente_rec): built from their sources by
// acc_recalc, carried day to day, moved by payments, sends and various charges, by the day close, late
// results and re-settlements, and the routines that write the movements.
#include "platform/base/SqlScript.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/HistoryInvariants.h"
#include "tests/support/AccountsFixture.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace gvb::test {
namespace {

const char* kAllRows =
    "SELECT 'A', cod_agencia, fecha, cod_banca, vb, vn, por, premios, util_dia, cargos, prestamos, ajustes, varios, "
    "pagos, pendiente, saldo FROM historico_pendiente UNION ALL SELECT 'R', cod_agencia, fecha, cod_padre, vb, vn, por, "
    "premios, util_dia, cargos, prestamos, ajustes, 0, pagos, pendiente, saldo FROM historico_pendiente_rec "
    "ORDER BY 1, 2, 3";

// The worked example, from source rows only.
class Pendientes : public NetworkDb {};

TEST_F(Pendientes, WorkedExampleFromTheSources) {
    const std::string d = "2026-12-12";
    // The day before ends owing 100: a send of 100.
    exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES ('A1', '2026-12-11', "
         "NOW(), '0001', -100, '0')");
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, utilidad) "
         "VALUES ('" + d + "', 'A1', 'R1', 'TERMINAL', 1000, 896, 600, 196), ('" + d +
         "', 'A1', 'R1', 'LOTTO 1', 100, 100, 0, 100)");
    exec("INSERT INTO desc_cargos_fijos (id, cod_agencia, descripcion, monto, mask, fecha) VALUES (1, 'A1', 'LUZ', 10, "
         "127, '2026-12-01')");
    exec("INSERT INTO cargos_fijos_apl (id_cargo, cod_agencia, fecha, monto) VALUES (1, 'A1', '" + d + "', 10)");
    exec("INSERT INTO prestamos (id, tipo, cod, monto, abono, mask, fecha) VALUES (1, 'A', 'A1', 500, 50, 127, "
         "'2026-12-01')");
    exec("INSERT INTO prestamos_cobros (id_prestamo, fecha, monto) VALUES (1, '" + d + "', 50)");
    exec("INSERT INTO cargos_concepto (id, nombre, es_sist) VALUES (10, 'AJUSTE', 0), (20, 'OTRO SISTEMA', 1)");
    exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES ('A1', '" + d +
         "', NOW(), '0001', 10, -5), ('A1', '" + d + "', NOW(), '0001', 20, 20)");
    exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES ('A1', '" + d +
         "', NOW(), '0001', 300, '0')");
    exec("CALL acc_recalc('A1', '2026-12-11')");
    EXPECT_EQ(rows("SELECT fecha, vb, vn, por, premios, util_dia, cargos, prestamos, ajustes, varios, pagos, pendiente, "
                   "saldo, cod_banca FROM historico_pendiente WHERE cod_agencia = 'A1' ORDER BY fecha"),
              (Rows{{"2026-12-11", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "-100.00",
                     "0.00", "100.00", "R1"},
                    {"2026-12-12", "1100.00", "996.00", "104.00", "600.00", "296.00", "10.00", "50.00", "-5.00",
                     "20.00", "300.00", "100.00", "171.00", "R1"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
    // A code's recomputation leaves every other code alone; a sub-bank's row carries its own sources.
    exec("INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES ('R11', '" + d +
         "', NOW(), '0001', -40, '0')");
    exec("CALL acc_recalc('R11', '" + d + "')");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_padre, pagos, saldo) FROM historico_pendiente_rec WHERE "
                     "cod_agencia = 'R11'"),
              "R1|-40.00|40.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia <> 'A1'"), "0");
}

// The lookups over the rows and the movements.
TEST_F(Pendientes, LastMovementFunctions) {
    exec("INSERT INTO historico_pendiente (cod_agencia, fecha, vb, saldo) VALUES ('A2', '2026-12-09', 50, 7), "
         "('A2', '2026-12-10', 0, 9)");
    exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES "
         "('A2', '2026-12-11', NOW(), '0001', 30, '0'), ('A2', '2026-12-11', NOW(), '0001', -12.5, '0'), "
         "('A2', '2026-12-08', NOW(), '0001', 99, '0')");
    exec("UPDATE agencias_banca SET max_deuda = 1500 WHERE codigo_age = 'A2'");
    // A2 sold on the 9th and paid last on the 11th (the later id of that day); A3 never sold nor paid;
    // A1 sells today.
    EXPECT_EQ(rows("SELECT b_age_ult_venta_fecha('A2'), b_age_ult_pago_fecha('A2'), b_age_ult_pago('A2'), "
                   "age_max_deuda('A2'), b_ult_pen_age('20261210', 'A2'), b_ult_pen_age('2026-12-15', 'A2'), "
                   "b_ult_pen_age('2026-12-09', 'A2')"),
              (Rows{{"5", "3", "-12.50", "1500.00", "7.00", "9.00", "0.00"}}));
    EXPECT_EQ(rows("SELECT b_age_ult_venta_fecha('A3'), b_age_ult_pago_fecha('A3'), b_age_ult_pago('A3'), "
                   "b_age_ult_venta_fecha('A1'), b_rec_ult_venta_fecha('R1'), b_rec_ult_venta_fecha('R2'), "
                   "b_rec_ult_pago('R2'), b_rec_ult_pago_fecha('R2')"),
              (Rows{{"NULL", "NULL", "NULL", "0", "0", "NULL", "NULL", "NULL"}}));
    // A sub-bank's latest send, by day then id, as an agency's.
    exec(
        "INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES "
        "('R1', '2026-12-12', NOW(), '0001', 40, '0'), ('R1', '2026-12-12', NOW(), '0001', -8, '0'), "
        "('R1', '2026-12-10', NOW(), '0001', 99, '0')");
    EXPECT_EQ(rows("SELECT b_rec_ult_pago_fecha('R1'), b_rec_ult_pago('R1')"), (Rows{{"2", "-8.00"}}));
    exec(
        "INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, monto, tipo) VALUES "
        "('R1', '2026-12-13', NOW(), '0001', 0, '1')");
    EXPECT_EQ(rows("SELECT b_rec_ult_pago_fecha('R1'), b_rec_ult_pago('R1')"), (Rows{{"1", "0.00"}}));
}

// Closed days of the reports' fixture: rows for every code and day, moved by the writers.
class PendientesDias : public AccountsDb {
protected:
    std::string money() {
        return scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM pagos_envios), (SELECT COUNT(*) FROM cargos_varios), "
                      "(SELECT SUM(saldo) FROM historico_pendiente), (SELECT SUM(saldo) FROM historico_pendiente_rec))");
    }
};

TEST_F(PendientesDias, ClosedDaysCarryTheirHistoryAndTodayHasARowForEveryCode) {
    EXPECT_EQ(account::breaches(db()), Rows{});
    // The day's result entered at the close, and the late correction of the 11th too.
    EXPECT_NE(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-12' AND vb <> 0"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-14'"),
              scalar("SELECT COUNT(*) FROM agencias_banca"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente_rec WHERE fecha = '2026-12-14'"),
              scalar("SELECT COUNT(*) FROM datos_banca WHERE codigo_ban <> '0001'"));
    // Today's figures enter only at its close: it carries yesterday's balance.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-14' AND (vb <> 0 OR util_dia <> 0)"),
              "0");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_padre) FROM historico_pendiente_rec WHERE cod_agencia = 'R11' AND "
                     "fecha = '2026-12-12'"),
              "R1");
}

TEST_F(PendientesDias, APaymentThreeDaysBackMovesEveryLaterBalanceByItsAmount) {
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', cod_agencia, fecha, saldo, pendiente) ORDER BY "
                                      "cod_agencia, fecha) FROM historico_pendiente WHERE cod_agencia <> 'A1'");
    const Rows a1 = rows("SELECT fecha, saldo, pendiente, pagos FROM historico_pendiente WHERE cod_agencia = 'A1' "
                         "AND fecha >= '2026-12-10' ORDER BY fecha");
    signInAs("0001", "caja");
    const std::string id = pay("A1", "20261211", "150.75");
    ASSERT_NE(id, "0");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_agencia, fecha, banca, usuario, monto, tipo, cuenta) FROM pagos_envios "
                     "WHERE id = " + id),
              "A1|2026-12-11|0001|caja|150.75|0|0");
    const Rows after = rows("SELECT fecha, saldo, pendiente, pagos FROM historico_pendiente WHERE cod_agencia = 'A1' "
                            "AND fecha >= '2026-12-10' ORDER BY fecha");
    ASSERT_EQ(after.size(), a1.size());
    for (size_t i = 0; i < a1.size(); ++i) {
        const bool later = a1[i][0] >= "2026-12-11";
        EXPECT_EQ(std::stod(after[i][1]), std::stod(a1[i][1]) - (later ? 150.75 : 0)) << a1[i][0];
        EXPECT_EQ(std::stod(after[i][2]), std::stod(a1[i][2]) - (a1[i][0] > "2026-12-11" ? 150.75 : 0)) << a1[i][0];
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', cod_agencia, fecha, saldo, pendiente) ORDER BY cod_agencia, "
                     "fecha) FROM historico_pendiente WHERE cod_agencia <> 'A1'"),
              before);
    // A send raises the debt; both stay within I10, I11, I13.
    ASSERT_NE(pay("A1", "2026-12-14", "-80"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
    // I12: the carried balance telescopes over any range.
    for (const auto& [d1, d2] : {std::pair{"2026-12-10", "2026-12-14"}, std::pair{"2026-12-12", "2026-12-13"}}) {
        EXPECT_EQ(scalar(std::string("SELECT b_ult_pen_age('") + d1 + "', 'A1') + (SELECT SUM(saldo - pendiente) FROM "
                         "historico_pendiente WHERE cod_agencia = 'A1' AND fecha BETWEEN '" + d1 + "' AND '" + d2 +
                         "') = b_ult_pen_age(DATE_ADD('" + d2 + "', INTERVAL 1 DAY), 'A1')"),
                  "1") << d1;
    }
}

TEST_F(PendientesDias, PaymentRefusalsChangeNoMoneyAndAreAudited) {
    struct Case {
        const char* what;
        std::string code, day, amount, mode, account, doc, token;
    };
    const std::string tok = tokenOf("0001");
    const Case cases[] = {
        {"wrong token", "A1", "2026-12-14", "10", "0", "0", "", "OTRO"},
        {"empty amount", "A1", "2026-12-14", "", "0", "0", "", tok},
        {"letters", "A1", "2026-12-14", "abc", "0", "0", "", tok},
        {"zero", "A1", "2026-12-14", "0", "0", "0", "", tok},
        {"zero with decimals", "A1", "2026-12-14", "0.00", "0", "0", "", tok},
        {"three decimals", "A1", "2026-12-14", "1.005", "0", "0", "", tok},
        {"mode 4", "A1", "2026-12-14", "10", "4", "0", "", tok},
        {"cash with an account", "A1", "2026-12-14", "10", "0", "5", "", tok},
        {"transfer without account", "A1", "2026-12-14", "10", "1", "0", "T-1", tok},
        {"another bank's account", "A1", "2026-12-14", "10", "1", "6", "T-1", tok},
        {"cheque without document", "A1", "2026-12-14", "10", "3", "5", " ", tok},
        {"before the earliest charge date", "A1", "2026-12-11", "10", "0", "0", "", tok},
        {"future", "A1", "2026-12-15", "10", "0", "0", "", tok},
        {"unknown agency", "ZZ9", "2026-12-14", "10", "0", "0", "", tok},
        {"not a date", "A1", "14/12/2026", "10", "0", "0", "", tok},
    };
    // The earliest charge date of caja is two days back: the 12th.
    exec("UPDATE usuarios_banca SET dia_cargo = 2 WHERE usuario_ban = 'caja' AND codigo_ban = '0001'");
    const std::string before = money();
    exec("UPDATE b_sesiones SET terminada = NOW()");
    EXPECT_EQ(pay("A1", "2026-12-14", "10"), "0") << "no session";
    signInAs("0001", "caja");
    for (const Case& c : cases) {
        const int audits = auditCount("b_pago_envio_age % | RECHAZADO: %");
        EXPECT_EQ(pay(c.code, c.day, c.amount, c.mode, c.account, c.doc, c.token), "0") << c.what;
        EXPECT_EQ(auditCount("b_pago_envio_age % | RECHAZADO: %"), audits + 1) << c.what;
    }
    EXPECT_EQ(money(), before);
    // What the rules allow: a transfer to the bank's account with its document, a send, the earliest day.
    EXPECT_NE(pay("A1", "2026-12-12", "1,500.50", "1", "5", "T-77"), "0");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', monto, tipo, cuenta, nro_documento) FROM pagos_envios ORDER BY id DESC LIMIT 1"),
              "1500.50|1|5|T-77");
    EXPECT_NE(pay("A1", "2026-12-14", "-25"), "0");
    // A sub-bank console reaches only its own tree.
    signInAs("R11", "redr");
    EXPECT_EQ(pay("A2", "2026-12-14", "10", "0", "0", "", tokenOf("R11"), "redr", "R11"), "0");
    EXPECT_NE(pay("A111", "2026-12-14", "10", "0", "0", "", tokenOf("R11"), "redr", "R11"), "0");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(PendientesDias, SubBankPaymentsAreProceduresThatRefuseWithTheirText) {
    signInAs("0001", "caja");
    const std::string before = money();
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R1', '2026-12-14', 'abc', 'x', 'caja', '0001', '0', '', '0')"),
              "45000: Monto: \"abc\" no es un número válido (decimales con punto, miles con coma)");
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R1', '2026-12-14', '10', 'x', 'red', '0001', '0', '', '0')"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('0001', '2026-12-14', '10', 'x', 'caja', '0001', '0', '', '0')"),
              "45000: El receptor no existe");
    EXPECT_EQ(money(), before);
    EXPECT_EQ(consoleCall("CALL b_pagos_envios_rec('R1', '2026-12-12', '-60.25', 'envio', 'caja', '0001', '0', '', '0')"),
              "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', pagos, saldo - pendiente) FROM historico_pendiente_rec WHERE cod_agencia = "
                     "'R1' AND fecha = '2026-12-12'"),
              scalar("SELECT CONCAT_WS('|', '-60.25', util_dia + 60.25) FROM historico_pendiente_rec WHERE cod_agencia = "
                     "'R1' AND fecha = '2026-12-12'"));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(PendientesDias, ConceptOfferRule) {
    // A111 belongs to R111 (below R11 and R1); for a sub-bank the owner is the sub-bank itself.
    struct Case {
        const char* idConcept;
        bool offered;
    };
    const Case cases[] = {{"10", true},  {"11", false}, {"12", true},  {"13", false}, {"14", true},
                          {"15", false}, {"16", false}, {"17", false}, {"99", false}, {"", false}};
    signInAs("0001", "caja");
    for (const Case& c : cases) {
        for (const auto& [routine, code] : {std::pair{"cargo_var", "A111"}, std::pair{"cargo_var_rec", "R111"}}) {
            const std::string r = consoleCall(std::string("CALL ") + routine + "(" + q(code) + ", '2026-12-14', '12.50', "
                                              "'ajuste', 'caja', '0001', " + q(c.idConcept) + ")");
            EXPECT_EQ(r, c.offered ? "" : "45000: El concepto no esta disponible para este codigo")
                << routine << " " << c.idConcept;
        }
    }
    EXPECT_EQ(scalar("SELECT ajustes FROM historico_pendiente WHERE cod_agencia = 'A111' AND fecha = '2026-12-14'"), "37.50");
    EXPECT_EQ(scalar("SELECT ajustes FROM historico_pendiente_rec WHERE cod_agencia = 'R111' AND fecha = '2026-12-14'"),
              "37.50");
    // A negative charge is a credit; letters are refused; the charge takes no token.
    EXPECT_EQ(consoleCall("CALL cargo_var('A111', '20261214', '-2.50', 'nota', 'caja', '0001', '10')"), "");
    EXPECT_EQ(consoleCall("CALL cargo_var('A111', '20261214', '12a', 'nota', 'caja', '0001', '10')"),
              "45000: Monto: \"12a\" no es un número válido (decimales con punto, miles con coma)");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(PendientesDias, DeletingAChargeByItsIdRemovesExactlyThatRow) {
    signInAs("0001", "caja");
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(consoleCall("CALL cargo_var('A1', '2026-12-13', '20', 'igual', 'caja', '0001', '10')"), "");
    const auto ids = rows("SELECT id FROM cargos_varios WHERE desc_pago = 'igual' ORDER BY id");
    ASSERT_EQ(ids.size(), 2u);
    const std::string saldo = scalar("SELECT saldo FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'");
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(ids[0][0]) + ")"), "");
    EXPECT_EQ(rows("SELECT id FROM cargos_varios WHERE desc_pago = 'igual'"), Rows{ids[1]});
    EXPECT_EQ(std::stod(scalar("SELECT saldo FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'")),
              std::stod(saldo) - 20);
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(ids[0][0]) + ")"), "45000: Cargo no existe");
    // Another system's posting goes only with that system's closing.
    exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES ('A1', '2026-12-13', "
         "NOW(), '0001', 16, 5)");
    const std::string sist = scalar("SELECT MAX(id) FROM cargos_varios");
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(sist) + ")"),
              "45000: Es un cargo de otro sistema: se elimina con el cierre de ese sistema");
    // A sub-bank console may not delete the head office's charge of a code outside its tree.
    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL borracarvar(" + q(ids[1][0]) + ")"), "45000: El codigo A1 no pertenece a su red");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A1'"), "2");
}

TEST_F(PendientesDias, LateResultsAndResettlementReachTheAccounts) {
    const auto util = [&](const std::string& code, const std::string& day) {
        return scalar("SELECT CONCAT_WS('|', util_dia, saldo) FROM historico_pendiente WHERE cod_agencia = " + q(code) +
                      " AND fecha = " + q(day));
    };
    const std::string before = util("A1", "2026-12-12");
    // A corrected result of a closed day, loaded through the console's settlement.
    signInAs("0001", "red");
    ASSERT_EQ(consoleScalar("SELECT b_premiun('2026-12-12', 'TRIPLE A', '124', 'ARI', 'red', '0001', " +
                            q(tokenOf("0001")) + ")"),
              "X");
    EXPECT_NE(util("A1", "2026-12-12"), before);
    EXPECT_EQ(account::breaches(db()), Rows{});
    // A re-settlement of commissions with new rates over closed days.
    exec("UPDATE porcentaje_agencia SET valor_por = valor_por + 3 WHERE codigo_age = 'A11'");
    const std::string a11 = util("A11", "2026-12-11");
    ASSERT_EQ(consoleCall("CALL rpremage('TT', 'A11', '2026-12-10', '2026-12-13', '2')"), "");
    EXPECT_NE(util("A11", "2026-12-11"), a11);
    EXPECT_EQ(account::breaches(db()), Rows{});
    // And the results loaded as the bank's close loads them (b_pre_cargar) keep them too.
    ASSERT_EQ(scalar("SELECT b_pre_cargar('2026-12-12', 'TRIPLE A', '777', 'LEO', 'admin', '0001')"), "X");
    EXPECT_EQ(util("A1", "2026-12-12"), before);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A late result or a re-settlement rewrites the history of one closed day: the accounts sum that day again
// and carry the later days, for a few agencies (each code by its key), for many (one set-based pass of
// their codes by their keys) and for the whole network (one set-based pass of that day). Every way the
// rows are those of recomputing every day from the sources.
TEST_F(PendientesDias, AChangedDayOfHistoryLeavesTheRowsOfTheWholeRecomputation) {
    ASSERT_NE(pay("A1", "2026-12-13", "33"), "0");
    ASSERT_NE(pay("A1", "2026-12-14", "-20"), "0");
    // More than a hundred agencies: A1 among codes no agency has.
    std::string many = "'[\"A1\"";
    for (int i = 0; i < 100; ++i) many += ",\"Z" + std::to_string(1000 + i) + "\"";
    many += "]'";
    for (const std::string& agencies : {std::string("'[\"A1\"]'"), many, std::string("NULL")}) {
        SCOPED_TRACE(agencies.substr(0, 20));
        // The 12th's history of A1 and of its owner moves, as a settlement of that day rewrites it.
        exec(
            "UPDATE historico_ganancias SET premios = premios + 250, utilidad = utilidad - 250 "
            "WHERE fecha = '2026-12-12' AND cod_agencia = 'A1' ORDER BY cod_loteria LIMIT 1");
        exec(
            "UPDATE historico_ganancias_rec SET premios = premios + 250, utilidad = utilidad - 250 "
            "WHERE fecha = '2026-12-12' AND cod_agencia = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = "
            "'A1') ORDER BY cod_loteria LIMIT 1");
        const Rows before = rows(kAllRows);
        exec("START TRANSACTION");
        exec("CALL acc_recalc_red('2026-12-12', " + agencies + ")");
        exec("COMMIT");
        const Rows late = rows(kAllRows);
        EXPECT_NE(late, before);
        exec("CALL acc_recalc(NULL, '2026-12-01')");
        EXPECT_EQ(rows(kAllRows), late);
    }
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A late result of many agencies, one of which it takes out of the rows' range: the list pass writes
// nothing of its own (back to its savepoint) and the recomputation of every code sets that agency aside
// while every other code gets its rows.
TEST_F(PendientesDias, ALateResultOfManyAgenciesThatTakesOneOutOfRangeSetsItAside) {
    std::string many = "'[\"A1\",\"A2\"";
    for (int i = 0; i < 100; ++i) many += ",\"Z" + std::to_string(1000 + i) + "\"";
    many += "]'";
    exec("UPDATE historico_ganancias SET utilidad = 600000000000 WHERE fecha = '2026-12-12' AND cod_agencia = 'A1'");
    exec(
        "UPDATE historico_ganancias SET premios = premios + 250, utilidad = utilidad - 250 "
        "WHERE fecha = '2026-12-12' AND cod_agencia = 'A2' ORDER BY cod_loteria LIMIT 1");
    ASSERT_GT(std::stod(scalar("SELECT SUM(utilidad) FROM historico_ganancias WHERE fecha = '2026-12-12' AND "
                               "cod_agencia = 'A1'")),
              1e12);
    exec("START TRANSACTION");
    exec("CALL acc_recalc_red('2026-12-12', " + many + ")");
    exec("COMMIT");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod, desde) FROM acc_fuera_rango"), "A1|2026-12-12");
    EXPECT_EQ(scalar("SELECT util_dia = (SELECT SUM(utilidad) FROM historico_ganancias WHERE fecha = '2026-12-12' AND "
                     "cod_agencia = 'A2') FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha = '2026-12-12'"),
              "1");
    // Only the code set aside keeps rows its sources no longer give.
    for (const auto& b : account::breaches(db())) EXPECT_EQ(b.at(2), "A1") << b.at(0);
}

// Late results of many agencies at once, each under every code's lock row as b_pre_cargar takes it, its
// agency's history moved and the list pass run, and run again after a lock conflict as the console runs
// it: two and four of them leave the rows the same writers leave one after the other.
TEST_F(PendientesDias, LateResultsOfManyAgenciesAtOnceLeaveTheRowsOfOneAfterTheOther) {
    const std::vector<std::string> agencies = {"A1", "A2", "A11", "A111"};
    auto writer = [&](db::Connection& c, std::size_t i, int sign) {
        // Each reaches the four agencies (and the codes no agency has), so that each sums the others' moves.
        std::string many = "'[\"A1\",\"A2\",\"A11\",\"A111\"";
        for (int z = 0; z < 100; ++z) many += ",\"Z" + std::to_string(1000 + z) + "\"";
        many += "]'";
        const std::string moved = std::to_string(sign * 100 * static_cast<int>(i + 1));
        const std::vector<std::string> steps = {"CALL acc_bloquear(NULL)",
                                                "UPDATE historico_ganancias SET premios = premios + " + moved +
                                                    ", utilidad = utilidad - " + moved +
                                                    " WHERE fecha = '2026-12-12' AND cod_agencia = '" + agencies[i] +
                                                    "' ORDER BY cod_loteria LIMIT 1",
                                                "CALL acc_recalc_red('2026-12-12', " + many + ")", "COMMIT"};
        for (int attempt = 0;; ++attempt) {
            ASSERT_TRUE(c.execute("START TRANSACTION")) << c.lastError().message;
            bool done = true;
            for (const auto& sql : steps)
                if (!c.execute(sql)) {
                    ASSERT_TRUE(c.lastError().isLockConflict() && attempt < 20)
                        << c.lastError().message << "\n  in: " << sql;
                    ASSERT_TRUE(c.execute("ROLLBACK"));
                    done = false;
                    break;
                }
            if (done) return;
        }
    };
    const Rows start = rows(kAllRows);
    for (std::size_t n : {2u, 4u}) {
        SCOPED_TRACE(n);
        std::vector<db::Connection> conns(n);
        for (auto& c : conns) ASSERT_TRUE(c.connect(db().adminParams()));
        for (std::size_t i = 0; i < n; ++i) writer(conns[i], i, 1);
        const Rows oneAfterTheOther = rows(kAllRows);
        EXPECT_NE(oneAfterTheOther, start);
        for (std::size_t i = 0; i < n; ++i) writer(conns[i], i, -1);
        ASSERT_EQ(rows(kAllRows), start);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < n; ++i) threads.emplace_back([&, i] { writer(conns[i], i, 1); });
        for (auto& t : threads) t.join();
        EXPECT_EQ(rows(kAllRows), oneAfterTheOther);
        EXPECT_EQ(account::breaches(db()), Rows{});
        for (std::size_t i = 0; i < n; ++i) writer(conns[i], i, -1);
    }
}

TEST_F(PendientesDias, RebuildAndTheMigrationGiveTheIncrementalRows) {
    ASSERT_NE(pay("A1", "2026-12-13", "33"), "0");
    const Rows incremental = rows(kAllRows);
    // I19: rebuilding the history and the accounts from the sources changes nothing.
    exec("CALL b_reconstruir('2026-12-01')");
    EXPECT_EQ(rows(kAllRows), incremental);
    // A database closed before the accounts existed: the migration builds the closed days' rows.
    for (const char* t : {"pagos_envios", "pagos_envios_rec", "cargos_varios", "cargos_varios_rec"})
        exec(std::string("DELETE FROM ") + t);
    exec("CALL acc_recalc(NULL, '2026-12-01')");
    const Rows closed = rows(std::string("SELECT * FROM (") + kAllRows + ") x WHERE fecha <= '2026-12-13'");
    exec("DELETE FROM historico_pendiente");
    exec("DELETE FROM historico_pendiente_rec");
    exec("DELETE FROM acc_dias_abiertos");
    std::ifstream f(sourceDir() + "/db/migrations/0060_cuentas.sql");
    std::stringstream text;
    text << f.rdbuf();
    std::string err;
    ASSERT_TRUE(db::runSqlScript(db().admin(), text.str(), &err)) << err;
    EXPECT_EQ(rows(std::string("SELECT * FROM (") + kAllRows + ") x WHERE fecha <= '2026-12-13'"), closed);
}

// A close carries the days after its own by how much its day moved their balance: the rows it leaves
// are those of a recomputation of every day, for agencies and sub-banks, with a movement on a later day.
TEST_F(PendientesDias, ACloseAgainCarriesTheLaterDaysAsTheWholeRecomputation) {
    ASSERT_NE(pay("A1", "2026-12-13", "33"), "0");
    exec("DELETE FROM historico_ganancias WHERE fecha = '2026-12-11'");
    exec("DELETE FROM historico_ganancias_rec WHERE fecha = '2026-12-11'");
    exec("CALL acc_recalc(NULL, '2026-12-11')");
    const Rows without = rows(kAllRows);
    exec("CALL b_cierre_dia('2026-12-11')");
    const Rows closed = rows(kAllRows);
    EXPECT_NE(closed, without);
    EXPECT_NE(scalar("SELECT COUNT(*) FROM historico_pendiente_rec WHERE fecha = '2026-12-13' AND saldo <> 0"), "0");
    exec("CALL acc_recalc(NULL, '2026-12-01')");
    EXPECT_EQ(rows(kAllRows), closed);
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(PendientesDias, CreationGivesARowAndABalanceKeepsACode) {
    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL b_agre_age('R2', 'A9', 'NUEVA', '', '', '', 'C1', 'A', 'SI', '3', '', '/01/', '', 'Z1', "
                          "'0', '0', '0', '0114', '{}')"),
              "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_banca, saldo) FROM historico_pendiente WHERE cod_agencia = 'A9' AND "
                     "fecha = '2026-12-14'"),
              "R2|0.00");
    // Only zero rows: it goes with them. History or a balance: it stays.
    EXPECT_EQ(consoleCall("CALL b_age_eli('A9')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE cod_agencia = 'A9'"), "0");
    EXPECT_EQ(consoleCall("CALL b_age_eli('A11')"),
              "45000: La agencia tiene historia o saldo en su cuenta y no puede ser eliminada");
}

TEST_F(PendientesDias, ConcurrentPostingsKeepTheCarry) {
    auto worker = [&](int n) {
        db::Connection c;
        ASSERT_TRUE(c.connect(db().consoleParams()));
        signInAs(c, "0001", "caja");
        for (int i = 0; i < 40; ++i) {
            std::vector<db::ResultSet> rs;
            // One thread posts on the 13th, the other on the 11th: each moves what the other carries.
            const std::string sql = "SELECT b_pago_envio_age('A1', '2026-12-1" + std::to_string(3 - 2 * n) + "', '" +
                                    std::to_string(n + 1) +
                                    ".25', 'c', 'caja', '0001', '0', '', '0', " + c.quote(tokenOf("0001")) + ")";
            ASSERT_TRUE(executeAsConsole(c, sql, &rs)) << c.lastError().message;
            ASSERT_NE(*rs[0].rows[0][0], "0");
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(pagos ORDER BY fecha) FROM historico_pendiente WHERE cod_agencia = 'A1' AND "
                     "fecha IN ('2026-12-11', '2026-12-13')"),
              "90.00,50.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(PendientesDias, ARecomputationSeesWhatWasCommittedWhileItWaited) {
    // A writer whose statement took its snapshot before another writer's payment committed (as one that
    // waited for the code's lock row has) still counts that payment, through a procedure. The payment
    // function is refused inside a transaction the client opened (its lock rows would stay held): it
    // writes nothing.
    db::Connection late;
    ASSERT_TRUE(late.connect(db().consoleParams()));
    signInAs(late, "0001", "caja");
    for (const std::string& sql :
         {std::string("CALL cargo_var('A1', '2026-12-12', '3.00', 'x', 'caja', '0001', '10')"),
          "SELECT b_pago_envio_age('A1', '2026-12-12', '5.00', 'x', 'caja', '0001', '0', '', '0', " +
              q(tokenOf("0001")) + ")"}) {
        ASSERT_TRUE(late.execute("START TRANSACTION"));
        std::vector<db::ResultSet> rs;
        ASSERT_TRUE(late.execute("SELECT COUNT(*) FROM pagos_envios", &rs));   // the snapshot
        ASSERT_NE(pay("A1", "2026-12-12", "7.00"), "0");
        std::vector<db::ResultSet> answer;
        ASSERT_TRUE(late.execute(sql, &answer)) << late.lastError().message;
        if (sql.rfind("SELECT", 0) == 0) {
            EXPECT_EQ(answer.at(0).rows.at(0)[0].value_or("NULL"), "0");
        }
        ASSERT_TRUE(late.execute("COMMIT"));
        EXPECT_EQ(account::breaches(db()), Rows{}) << sql;
    }
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', pagos, ajustes) FROM historico_pendiente WHERE cod_agencia = 'A1' AND "
                     "fecha = '2026-12-12'"),
              "114.00|3.00");
}

// The day rows are computed by three routines: every code at once, set-based (acc_recalc_rango: the
// day open and close, the rebuilds), one code by its (code, day) keys (acc_recalc_codigo: every
// payment, charge and settlement of a few agencies), and one day of a list of codes by their keys
// (acc_recalc_lista: a late result of many agencies), each for agencies and sub-banks. Each figure is
// written in all three, so here they compute the same sources and must leave the same rows.
class DayRowPaths : public LoansDb {
protected:
    // The columns of a day-row table other than its key, with their type.
    Rows columnsOf(const std::string& table) {
        return rows(
            "SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_NAME = " +
            q(table) +
            " AND COLUMN_NAME NOT IN ('cod_agencia', 'fecha') "
            "ORDER BY ORDINAL_POSITION");
    }
    // Every row of both tables from d0 on, every column.
    Rows dayRows(const std::string& d0) {
        Rows out;
        for (const char* t : {"historico_pendiente", "historico_pendiente_rec"}) {
            std::string cols;
            for (const auto& c : columnsOf(t)) cols += ", " + c[0];
            for (auto& r : rows(std::string("SELECT '") + t + "', cod_agencia, fecha" + cols + " FROM " + t +
                                " WHERE fecha >= " + q(d0) + " ORDER BY cod_agencia, fecha"))
                out.push_back(std::move(r));
        }
        return out;
    }
    // Every figure, balance and owner of the rows from d0 on (of d0 alone: "=") made wrong, so that a
    // column a path does not compute keeps a wrong value and shows.
    void spoil(const std::string& d0, const char* from = ">=") {
        for (const char* t : {"historico_pendiente", "historico_pendiente_rec"}) {
            std::string set;
            for (const auto& c : columnsOf(t))
                set += (set.empty() ? "" : ", ") + c[0] + " = " + (c[1] == "decimal" ? c[0] + " + 1.11" : "'X'");
            exec(std::string("UPDATE ") + t + " SET " + set + " WHERE fecha " + from + " " + q(d0));
        }
    }
};

TEST_F(DayRowPaths, EveryCodeAtOnceAndEachCodeAloneLeaveTheSameRows) {
    const std::string d0 = "2026-12-09";
    // Besides the fixture's sources: another system's posting (varios), and a row of a day neither
    // opened nor closed that no source names, which both paths remove.
    exec(
        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
        "('A1', '2026-12-10', '2026-12-10 09:00:00', '0001', 'sistema', 16, 33.30, 'SISTEMA X')");
    exec("INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, pagos) VALUES ('2026-12-20', 'A2', 'R2', 1)");
    exec("INSERT INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre, pagos) VALUES ('2026-12-20', 'R2', '', 1)");

    // Both read the same tables (the range path alone reads which codes a close set aside, to know
    // whether it may stop its carry at an end day), and the fixture writes a row in each: a source
    // added to one path only, or one the fixture does not write, shows here.
    const std::string readBy =
        "SELECT t.TABLE_NAME FROM information_schema.TABLES t JOIN information_schema.ROUTINES r ON "
        "r.ROUTINE_SCHEMA = t.TABLE_SCHEMA AND r.ROUTINE_DEFINITION REGEXP CONCAT('\\\\b', t.TABLE_NAME, '\\\\b') "
        "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME <> 'acc_fuera_rango' AND r.ROUTINE_NAME = ";
    const Rows tables = rows(readBy + "'acc_recalc_rango' ORDER BY 1");
    EXPECT_EQ(rows(readBy + "'acc_recalc_codigo' ORDER BY 1"), tables);
    EXPECT_EQ(rows(readBy + "'acc_recalc_lista' ORDER BY 1"), tables);
    EXPECT_GT(tables.size(), 10u);
    for (const auto& t : tables)
        EXPECT_NE(scalar("SELECT COUNT(*) FROM " + t[0]), "0") << t[0] << " is read by the day rows: write a row of it";

    spoil(d0);
    exec("CALL acc_recalc(NULL, " + q(d0) + ")");
    const Rows together = dayRows(d0);
    EXPECT_EQ(account::breaches(db()), Rows{});

    const std::string codes =
        "SELECT codigo_age FROM agencias_banca UNION SELECT codigo_ban FROM datos_banca "
        "UNION SELECT cod_agencia FROM historico_pendiente UNION SELECT cod_agencia FROM "
        "historico_pendiente_rec";
    const auto same = [&](const Rows& path, const char* name) {
        if (path.size() != together.size())
            EXPECT_EQ(path, together) << name;
        else
            for (std::size_t i = 0; i < path.size(); ++i)
                EXPECT_EQ(path[i], together[i]) << name << " (left), every code at once (right)";
    };
    // The list sums one opened or closed day alone and carries the later rows by what that day's balance
    // moved: each closed day's rows in turn are made wrong, and the later rows, right, must stay.
    for (const auto& day : rows("SELECT fecha FROM cierre_dia WHERE fecha >= " + q(d0) + " ORDER BY fecha")) {
        spoil(day[0], "=");
        exec("SET @hecho = NULL");
        exec("START TRANSACTION");   // as its callers run it: a savepoint of their transaction
        exec("CALL acc_recalc_lista(" + q(day[0]) + ", (SELECT JSON_ARRAYAGG(c.codigo_age) FROM (" + codes +
             ") c), @hecho)");
        exec("COMMIT");
        EXPECT_EQ(scalar("SELECT @hecho"), "1") << day[0];
    }
    same(dayRows(d0), "every code of a list, day by day");

    spoil(d0);
    for (const auto& c : rows(codes + " ORDER BY 1")) exec("CALL acc_recalc(" + q(c[0]) + ", " + q(d0) + ")");
    same(dayRows(d0), "each code alone");

    // Every figure has a source in the fixture, so that a source added to one routine's sum of it
    // shows above and the invariants check it; but fixed charges, which sub-banks do not have.
    for (const char* t : {"historico_pendiente", "historico_pendiente_rec"})
        for (const auto& c : columnsOf(t)) {
            if (c[1] != "decimal" || (std::string(t) == "historico_pendiente_rec" && c[0] == "cargos")) continue;
            EXPECT_NE(scalar("SELECT COUNT(*) FROM " + std::string(t) + " WHERE " + c[0] + " <> 0 AND fecha >= " + q(d0)),
                      "0")
                << t << "." << c[0] << ": the fixture writes no source of this figure";
        }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-20'"), "0");
}

}  // namespace
}  // namespace gvb::test
