/*
 * Builds two gtest fixtures on top of the reports' closed days. AccountsDb adds a cashier user,
 * charge concepts, bank accounts and a set of movements written through the stored routines.
 * LoansDb extends it with loans and fixed charges, then posts each day. Every writer call is
 * asserted, so a failed setup stops the test.
 */
#include "tests/support/AccountsFixture.h"

namespace gvb::test {

void AccountsDb::SetUp() {
    // The base rows must exist first, and the return skips the rest of the setup once an ASSERT in
    // the base has failed.
    ReportDataDb::SetUp();
    if (HasFatalFailure()) return;
    addUser("0001", "caja", "clave-caja0", rightsWith({43, 44, 49, 50}));
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
         "(10, 'AJUSTE GENERAL', '0001', 0, 0, 0), (11, 'SOLO CENTRAL', '0001', 0, 1, 0), "
         "(12, 'DE R1 PARA TODOS', 'R1', 0, 0, 0), (13, 'DE R1 SOLO', 'R1', 0, 1, 0), "
         "(14, 'DE R111', 'R111', 0, 1, 0), (15, 'SOLO RECEPTORES', '0001', 0, 0, 1), "
         "(16, 'SISTEMA X', '0001', 1, 0, 0), (17, 'DE R2', 'R2', 0, 0, 0)");
    exec("INSERT INTO banco (id, nombre_ban) VALUES (1, 'BANCO UNO')");
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta) VALUES (5, 1, '0001', '0102'), "
         "(6, 1, 'R1', '0999')");
    signInAs("0001", "caja");
    // pay yields "0" when the writer refuses, so any other id means the row was stored.
    ASSERT_NE(pay("A1", "2026-12-12", "100.00"), "0");
    ASSERT_NE(pay("A2", "2026-12-13", "-50.00"), "0");
    ASSERT_NE(pay("A11", "2026-12-14", "200.00", "1", "5", "T-1"), "0");
    // These console calls return "" on success, and the failing statement is streamed into the
    // assertion message.
    for (const char* sql : {"CALL b_pagos_envios_rec('R1', '2026-12-13', '300.00', 'pago', 'caja', '0001', '0', '', '0')",
                            "CALL b_pagos_envios_rec('R2', '2026-12-14', '-75.00', 'envio', 'caja', '0001', '0', '', '0')",
                            "CALL cargo_var('A111', '2026-12-13', '12.50', 'ajuste', 'caja', '0001', '10')",
                            "CALL cargo_var_rec('R11', '2026-12-14', '-20.00', 'nota', 'caja', '0001', '10')"})
        ASSERT_EQ(consoleCall(sql), "") << sql;
}

void LoansDb::SetUp() {
    AccountsDb::SetUp();
    if (HasFatalFailure()) return;
    signInAs("0001", "red");
    // Bank, user and session token close every loan call. The value after the instalment, 5 for A1
    // and 127 for A2, is the weekday mask, and 127 sets all seven day bits.
    const std::string tail = ", '0001', 'red', " + q(tokenOf("0001")) + ")";
    for (const std::string& args : {std::string("'', 'A1', 'EQUIPOS', '300', '40', '5', '', 'AA'"),
                                    std::string("'', 'A2', 'ADELANTO', '60', '30', '127', '', 'AA'"),
                                    std::string("'', 'R11', 'LOCAL', '1000', '100', '16', '', 'RA'"),
                                    std::string("'', 'R2', 'CAJA', '50', '10', '64', '', 'RA'")})
        ASSERT_EQ(consoleCall("CALL bl_prestamo_ope(" + args + tail), "") << args;
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A1', 'ALQUILER', '25', '1', 'Activado')"), "");
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A2', 'LUZ', '9', '127', 'Desactivado')"), "");
    // Backdating to the 7th puts every posted day, from the 8th on, strictly after the loan and
    // charge dates, which the collection and posting invariants require.
    exec("UPDATE prestamos SET fecha = '2026-12-07'");
    exec("UPDATE desc_cargos_fijos SET fecha = '2026-12-07'");
    // Days are posted in date order from the 8th through the business date, and then acc_recalc
    // runs from the 8th.
    for (const char* d : {"2026-12-08", "2026-12-09", "2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13",
                          "2026-12-14"})
        exec(std::string("CALL acc_postear_dia('") + d + "')");
    exec("CALL acc_recalc(NULL, '2026-12-08')");
}

// The parameters reach b_pago_envio_age in a different order from the signature, with the kind
// fixed to 'pago', and each value passes through q.
std::string AccountsDb::pay(const std::string& code, const std::string& day, const std::string& amount,
                            const std::string& mode, const std::string& account, const std::string& doc,
                            const std::string& token, const std::string& user, const std::string& bank) {
    return consoleScalar("SELECT b_pago_envio_age(" + q(code) + "," + q(day) + "," + q(amount) + ",'pago'," + q(user) +
                         "," + q(bank) + "," + q(account) + "," + q(doc) + "," + q(mode) + "," + q(token) + ")");
}

}  // namespace gvb::test
