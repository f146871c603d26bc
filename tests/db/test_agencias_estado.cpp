// The agency list's server side: deletion (with its sales check), the zone switch and the state or
// debt change of one agency, each refused as text and changing nothing where it may not act.
#include "tests/support/NetworkFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

// Uses the network fixture as it is, with no extra setup.
class AgenciasEstado : public NetworkDb {};

TEST_F(AgenciasEstado, DeletionRefusesTodaysSalesAndOtherConsolesAndRemovesEverythingOfTheAgency) {
    // Extra rows that belong to A11, so the deletion is seen to remove them with the agency.
    exec("INSERT INTO seriales_app (imei, cod_agencia) VALUES ('IMEI-11', 'A11')");
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot) VALUES ('A11', 'TRIPLE A')");
    signInAs("R11", "redr");
    // Refused even for A11, an agency inside R11's own sub-tree.
    EXPECT_EQ(consoleCall("CALL b_age_eli('A11')"), "45000: Solo la banca principal elimina agencias");
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL b_age_eli('A1')"), "45000: Tiene jugada para el dia de hoy y no podra ser eliminado...");
    EXPECT_EQ(consoleCall("CALL b_age_eli('NOHAY')"), "45000: La agencia no existe");
    // Neither refusal removed its agency.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age IN ('A1', 'A11')"), "2");
    ASSERT_EQ(consoleCall("CALL b_age_eli('A11')"), "");   // annulled lines only
    // Each entry ends with that table's agency column, and " = 'A11'" completes its WHERE.
    for (const char* t : {"agencias_banca WHERE codigo_age", "porcentaje_agencia WHERE codigo_age",
                          "seriales_app WHERE cod_agencia", "usuarios_agencia WHERE codigo_age"})
        EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + t + " = 'A11'"), "0") << t;
    EXPECT_EQ(auditCount("b_age_eli A11"), 1);
}

TEST_F(AgenciasEstado, ZonesAreSwitchedByTheHeadOfficeOnly) {
    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL b_age_zon('Z1', 'D')"), "45000: Solo la banca principal activa o desactiva zonas");
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL b_age_zon('Z1', 'X')"), "45000: Indique A (activar) o D (desactivar)");
    // No Z1 agency is deactivated before the switch, so the later count shows what the switch
    // itself did.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE zona = 'Z1' AND estado_age = 'D'"), "0");
    ASSERT_EQ(consoleCall("CALL b_age_zon('Z1', 'D')"), "");
    // After the switch every Z1 agency is 'D'; A2, still 'A', is therefore outside Z1 and
    // untouched.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE zona = 'Z1' AND estado_age <> 'D'"), "0");
    EXPECT_EQ(scalar("SELECT estado_age FROM agencias_banca WHERE codigo_age = 'A2'"), "A");
}

TEST_F(AgenciasEstado, StateAndDebtOfOneAgencyWithinTheConsolesTree) {
    signInAs("R11", "redr");
    // The second argument is a state letter ('D') or a whole number of maximum debt; "" and "12.5"
    // are refused as debts, and the third must be the signed-in bank.
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"CALL b_age_cam_est('A1', 'D', 'R11')", "45000: La agencia A1 no pertenece a su red"},
        {"CALL b_age_cam_est('A11', '', 'R11')", "45000: La deuda maxima debe ser un numero entero"},
        {"CALL b_age_cam_est('A11', '12.5', 'R11')", "45000: La deuda maxima debe ser un numero entero"},
        {"CALL b_age_cam_est('A11', 'D', '0001')", "45000: La banca no corresponde a la sesion"},
        {"CALL b_age_cam_est('A11', '1500', 'R11')", ""},
        {"CALL b_age_cam_est('A11', 'D', 'R11')", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(consoleCall(c.call), c.answer) << c.call;
    // Both accepted calls took effect: the state from one, the debt from the other.
    EXPECT_EQ(scalar("SELECT CONCAT(estado_age, '|', max_deuda) FROM agencias_banca WHERE codigo_age = 'A11'"), "D|1500.00");
    // The refused call on A1, outside R11's network, changed nothing.
    EXPECT_EQ(scalar("SELECT estado_age FROM agencias_banca WHERE codigo_age = 'A1'"), "A");
}

}  // namespace
