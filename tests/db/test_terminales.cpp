// The agencies' terminals, mobile devices and small sales devices on the server: authorising and
// withdrawing serials, combining two agencies, withdrawing a device, and the registry's maintenance,
// each within the caller's sub-tree and audited.
#include "tests/support/NetworkFixture.h"

#include <vector>

namespace gvb::test {
namespace {

class Terminales : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO b_db (db, rec) VALUES ('CARACAS', 'R9')");
        exec("INSERT INTO seriales_app (id, imei, quien, fecha_aut, fecha_ult_con, cod_agencia) VALUES "
             "(1, '350000000000001', 'red', '2026-12-01 09:00:00', NULL, 'A1'), "
             "(2, '350000000000002', 'red', '2026-12-01 09:00:00', '2026-12-13 18:00:00', 'A111'), "
             "(3, '350000000000003', 'red', '2026-12-02 09:00:00', NULL, 'A111')");
        exec("INSERT INTO seriales_maq (id, serial, cod_agencia, estado) VALUES "
             "(1, 'MAQ-0001', 'A1', 'A'), (2, 'MAQ-0002', 'A111', 'P')");
    }
    // b_age_aut as the console signed in at `bank` as `login` sends it.
    std::string aut(const std::string& agency, const std::string& serial, const std::string& op,
                    const std::string& bank = "0001", const std::string& login = "red",
                    const std::string& agency2 = "", const std::string& serial2 = "", const std::string& origin = "") {
        return consoleScalar("select b_age_aut(" + q(agency) + "," + q(serial) + "," + q(agency2) + "," + q(serial2) +
                             "," + q(op) + "," + q(origin) + "," + q(login) + "," + q(bank) + "," + q(tokenOf(bank)) +
                             ") as au");
    }
    std::string serials() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(codigo, '@', cod_agencia) ORDER BY id), '') FROM seriales_age");
    }
    std::string app(const std::string& agency, const std::string& id, const std::string& bank = "0001",
                    const std::string& login = "red", const std::string& order = "eli") {
        return consoleScalar("SELECT bl_app_seriales(JSON_OBJECT(" + q("orden") + "," + q(order) + "," + q("age") + "," +
                             q(agency) + "," + q("ide") + "," + q(id) + "," + q("ban") + "," + q(bank) + "," +
                             q("usu") + "," + q(login) + "," + q("tok") + "," + q(tokenOf(bank)) + ")) as au");
    }
    std::string devices() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(id ORDER BY id), '') FROM seriales_app");
    }
    std::string machines() {
        return scalar("SELECT GROUP_CONCAT(CONCAT(id, ':', cod_agencia, ':', estado) ORDER BY id) FROM seriales_maq");
    }
};

TEST_F(Terminales, SerialLengthsAndOneAgencyPerSerial) {
    signInAs("0001", "red");
    struct Caso {
        std::string serial, au;
    };
    for (const Caso& c : std::vector<Caso>{{"123456789", "0"},
                                           {"1234567890", "1"},
                                           {"ABCDEFGHIJ0123456789", "1"},
                                           {"ABCDEFGHIJ01234567890", "0"},
                                           {"", "0"}}) {
        EXPECT_EQ(aut("A1", c.serial, "A"), c.au) << c.serial;
    }
    EXPECT_EQ(serials(), "1234567890@A1,ABCDEFGHIJ0123456789@A1");
    // Another agency cannot take it, in whatever case it is typed; the same agency again changes nothing.
    EXPECT_EQ(aut("A2", "1234567890", "A"), "0");
    EXPECT_EQ(aut("A2", "abcdefghij0123456789", "A"), "0");
    EXPECT_EQ(aut("a1", "1234567890", "A"), "1");
    EXPECT_EQ(serials(), "1234567890@A1,ABCDEFGHIJ0123456789@A1");
    // Withdrawal: only from the agency that holds it.
    EXPECT_EQ(aut("A2", "1234567890", "E"), "0");
    EXPECT_EQ(aut("A1", "1234567890", "E"), "1");
    EXPECT_EQ(aut("A1", "1234567890", "E"), "0");
    EXPECT_EQ(serials(), "ABCDEFGHIJ0123456789@A1");
    // Free again, another agency may have it; unknown agencies and operations are refused.
    EXPECT_EQ(aut("A2", "1234567890", "A"), "1");
    EXPECT_EQ(aut("NADA", "9999999999", "A"), "0");
    EXPECT_EQ(aut("A1", "9999999999", "X"), "0");
    EXPECT_EQ(aut("A1", "9999999999", "AE"), "0");
    EXPECT_EQ(serials(), "ABCDEFGHIJ0123456789@A1,1234567890@A2");
    // Every call is audited under the caller, refusals marked.
    EXPECT_EQ(auditCount("b_age_aut A agencia=A1 serial=1234567890 %"), 2);
    EXPECT_EQ(auditCount("b_age_aut A agencia=A2 serial=1234567890 % | RECHAZADO: El serial ya esta autorizado para otra agencia"), 1);
    EXPECT_EQ(auditCount("b_age_aut%"), 15);
}

TEST_F(Terminales, SubBankReachesOnlyItsOwnAgencies) {
    signInAs("R11", "redr");
    EXPECT_EQ(aut("A1", "R1-0000001", "A", "R11", "redr"), "0");   // A1 belongs to R1, above R11
    EXPECT_EQ(aut("A2", "R2-0000001", "A", "R11", "redr"), "0");
    EXPECT_EQ(aut("A111", "R111-00001", "A", "R11", "redr"), "1");
    EXPECT_EQ(aut("A11", "R11-000001", "A", "R11", "redr"), "1");  // its own agency
    EXPECT_EQ(serials(), "R111-00001@A111,R11-000001@A11");
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('FUERA00001', 'A1')");
    EXPECT_EQ(aut("A1", "FUERA00001", "E", "R11", "redr"), "0");
    EXPECT_EQ(auditCount("b_age_aut E agencia=A1 % | RECHAZADO: El codigo A1 no pertenece a su red"), 1);
    // Naming another operator than the session's, or a user without the right: refused.
    EXPECT_EQ(aut("A111", "R111-00002", "A", "0001", "red"), "0");
    signInAs("0001", "oper");   // no right 27
    EXPECT_EQ(aut("A1", "OPER-00001", "A", "0001", "oper"), "0");
    EXPECT_EQ(serials(), "R111-00001@A111,R11-000001@A11,FUERA00001@A1");
}

TEST_F(Terminales, CombinationIsRecordedForAnAuthorisedPairOnly) {
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('SERIE-A111', 'A111'), ('SERIE-A001', 'A1')");
    signInAs("R11", "redr");
    auto combine = [&](const std::string& agency2, const std::string& serial2, const std::string& origin = "CARACAS R9") {
        return aut("X77", "ORIGEN-001", "C", "R11", "redr", agency2, serial2, origin);
    };
    EXPECT_EQ(combine("A1", "SERIE-A001"), "0");     // agency 2 outside R11's sub-tree
    EXPECT_EQ(combine("A111", "SERIE-A001"), "0");   // serial 2 not authorised for agency 2
    EXPECT_EQ(combine("A111", "SERIE-A111", "MARACAY R9"), "0");   // not an origin of b_db
    EXPECT_EQ(combine("NADA", "SERIE-A111"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM combinaciones_age"), "0");
    EXPECT_EQ(combine("a111", "serie-a111", "caracas r9"), "1");
    EXPECT_EQ(rows("SELECT origen, agencia1, serial1, agencia2, serial2, usuario, banca, fecha FROM combinaciones_age"),
              (Rows{{"caracas r9", "X77", "ORIGEN-001", "A111", "SERIE-A111", "redr", "R11", kFixtureDate}}));
    // Nothing else changed: the serials stay where they were.
    EXPECT_EQ(serials(), "SERIE-A111@A111,SERIE-A001@A1");
    EXPECT_EQ(auditCount("b_age_aut C agencia=X77 %"), 5);
}

TEST_F(Terminales, DeviceWithdrawalAnswersAJsonObject) {
    signInAs("R11", "redr");
    // Outside the sub-tree, another agency's device, an unknown order: "e" "0" with the reason.
    EXPECT_EQ(app("A1", "1", "R11", "redr"), R"({"e": "0", "m": "El codigo A1 no pertenece a su red"})");
    EXPECT_EQ(app("A111", "1", "R11", "redr"), R"({"e": "0", "m": "El dispositivo no pertenece a esa agencia"})");
    EXPECT_EQ(app("A111", "2", "R11", "redr", "otra"), R"({"e": "0", "m": "Orden invalida"})");
    EXPECT_EQ(app("A111", "x", "R11", "redr"), R"({"e": "0", "m": "Dispositivo invalido"})");
    EXPECT_EQ(consoleScalar("SELECT bl_app_seriales('[1,2]')"), R"({"e": "0", "m": "Solicitud invalida"})");
    EXPECT_EQ(consoleScalar("SELECT bl_app_seriales('no es json')"), R"({"e": "0", "m": "Solicitud invalida"})");
    EXPECT_EQ(devices(), "1,2,3");
    EXPECT_EQ(app("A111", "2", "R11", "redr"), R"({"e": "1", "m": "Dispositivo desautorizado"})");
    EXPECT_EQ(devices(), "1,3");
    EXPECT_EQ(auditCount("bl_app_seriales eli agencia=A111 id=2 imei=350000000000002"), 1);
    EXPECT_EQ(auditCount("bl_app_seriales % | RECHAZADO: %"), 6);
}

TEST_F(Terminales, MachineMaintenanceRefusesWhatItCannotStore) {
    signInAs("0001", "red");
    struct Caso {
        std::string id, agency, status, err;
    };
    for (const Caso& c : std::vector<Caso>{{"1", "Todas", "A", "45000: La agencia no existe"},
                                           {"1", "", "A", "45000: La agencia no existe"},
                                           {"1", "A2", "X", "45000: Estado invalido: A, D, P o T"},
                                           {"1", "A2", "", "45000: Estado invalido: A, D, P o T"},
                                           {"1", "A2", "AD", "45000: Estado invalido: A, D, P o T"},
                                           {"1", "A2", "\xC3\x81", "45000: Estado invalido: A, D, P o T"},
                                           {"9", "A2", "A", "45000: La maquinita no existe"},
                                           {"x", "A2", "A", "45000: La maquinita no existe"}}) {
        EXPECT_EQ(consoleCall("CALL b_maq_mod(" + q(c.id) + "," + q(c.agency) + "," + q(c.status) + ")"), c.err)
            << c.id << " " << c.agency << " " << c.status;
    }
    EXPECT_EQ(machines(), "1:A1:A,2:A111:P");
    EXPECT_EQ(auditCount("b_maq_mod % | RECHAZADO: %"), 8);
    // Moved and set, a status letter in either case.
    EXPECT_EQ(consoleCall("CALL b_maq_mod('1','a2','t')"), "");
    EXPECT_EQ(machines(), "1:A2:T,2:A111:P");
    EXPECT_EQ(auditCount("b_maq_mod id=1 agencia=a2 estado=t"), 1);
    EXPECT_EQ(consoleCall("CALL b_maq_bor('2')"), "");
    EXPECT_EQ(machines(), "1:A2:T");
    EXPECT_EQ(consoleCall("CALL b_maq_bor('2')"), "45000: La maquinita no existe");
}

TEST_F(Terminales, MachinesOfASubBankSessionStayInItsTree) {
    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL b_maq_mod('1','A111','D')"), "45000: La agencia no pertenece a su red");   // from A1
    EXPECT_EQ(consoleCall("CALL b_maq_mod('2','A2','D')"), "45000: La agencia no pertenece a su red");    // to A2
    EXPECT_EQ(consoleCall("CALL b_maq_bor('1')"), "45000: La agencia no pertenece a su red");
    EXPECT_EQ(consoleCall("CALL b_maq_mod('2','A11','D')"), "");
    EXPECT_EQ(machines(), "1:A1:A,2:A11:D");
    // Without the right, nothing at all.
    signInAs("0001", "oper");
    EXPECT_EQ(consoleCall("CALL b_maq_mod('1','A2','D')"), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(machines(), "1:A1:A,2:A11:D");
}

}  // namespace
}  // namespace gvb::test
