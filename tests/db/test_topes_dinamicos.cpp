// Dynamic limits and group limits on the server. b_top_dina_agre writes one rule per lottery of the
// id list, changes a rule in place and refuses what is no receiver of the console's network, no
// percentage, minutes or kind; b_top_dina_bor's three forms delete only what they name. b_tope_grupo_mod
// checks the caller's identity and the group's owner, stores the terminal amount in tope_ter and the
// triple amount in tope_tri, replaces a group's row of a lottery, and deletes one row or the group.
// Refusals change nothing and are audited.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {
namespace {

class TopesDinamicos : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        signInAs("0001", "red");
    }
    std::string agregar(const std::string& receiver, const std::string& ids, const std::string& minutes,
                        const std::string& kind, const std::string& percent) {
        return consoleCall("CALL b_top_dina_agre(" + q(receiver) + "," + q(ids) + "," + q(minutes) + "," + q(kind) +
                           "," + q(percent) + ")");
    }
    std::string borrar(const std::string& args) { return consoleCall("CALL b_top_dina_bor(" + args + ")"); }
    std::string rules() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) "
                      "ORDER BY cod_banca, cod_loteria, tipo, minutos SEPARATOR ' / '), '') FROM b_topes_dinamicos");
    }
    void seed() {
        exec("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES "
             "('0001', 'TERMINAL', 10, 'RM', 50, '2026-12-01'), ('R1', 'TERMINAL', 15, 'AM', 20, '2026-12-01'), "
             "('R1', 'TRIPLE A', 30, 'RM', 40, '2026-12-02'), ('R11', 'TERMINAL', 5, 'RM', 0, '2026-12-03')");
    }
};

TEST_F(TopesDinamicos, AddingWritesARulePerLotteryAndChangesAnExistingOneInPlace) {
    struct Case {
        const char* what;
        const char* receiver;
        const char* ids;
        const char* minutes;
        const char* kind;
        const char* percent;
        const char* stored;
    };
    const Case cases[] = {
        {"the whole bank, three ids each followed by a comma", "0001", "TER,TRA,zam,", "10", "RM", "100",
         "0001|TERMINAL|10|RM|100.00|2026-12-14 / 0001|TRIPLE A|10|RM|100.00|2026-12-14 / "
         "0001|zamorano|10|RM|100.00|2026-12-14"},
        {"a sub-bank's agencies, ids joined without commas, an unknown one skipped", "R1", "TERC4DXYZ", "1440", "AM",
         "0", "R1|CUATRO|1440|AM|0.00|2026-12-14 / R1|TERMINAL|1440|AM|0.00|2026-12-14"},
        {"an id listed twice", "R11", "TRA,TRA,", "5", "rm", "7", "R11|TRIPLE A|5|RM|7.00|2026-12-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM b_topes_dinamicos");
        ASSERT_EQ(agregar(c.receiver, c.ids, c.minutes, c.kind, c.percent), "");
        EXPECT_EQ(rules(), c.stored);
    }
    EXPECT_EQ(auditCount("b_top_dina_agre 0001 TER,TRA,zam, 10 RM 100 loterias=3"), 1);

    exec("DELETE FROM b_topes_dinamicos");
    fixClock("2026-12-10");
    ASSERT_EQ(agregar("R1", "TER,", "10", "RM", "50"), "");
    const std::string id = scalar("SELECT id FROM b_topes_dinamicos");
    fixClock(kFixtureDate);
    ASSERT_EQ(agregar("R1", "TER,", "10", "RM", "30"), "");
    // Another window, or the same one for the agencies, is a rule of its own.
    ASSERT_EQ(agregar("R1", "TER,", "20", "RM", "60"), "");
    ASSERT_EQ(agregar("R1", "TER,", "10", "AM", "80"), "");
    EXPECT_EQ(rules(), "R1|TERMINAL|10|AM|80.00|2026-12-14 / R1|TERMINAL|10|RM|30.00|2026-12-14 / "
                       "R1|TERMINAL|20|RM|60.00|2026-12-14");
    EXPECT_EQ(scalar("SELECT porcentaje FROM b_topes_dinamicos WHERE id = " + id), "30.00");
}

TEST_F(TopesDinamicos, AddingRefusesWhatIsNoReceiverPercentageMinutesKindOrLotteryAndChangesNothing) {
    seed();
    const std::string before = rules();
    struct Case {
        const char* what;
        const char* receiver;
        const char* ids;
        const char* minutes;
        const char* kind;
        const char* percent;
        const char* message;
    };
    const Case cases[] = {
        {"unknown receiver", "R9", "TER,", "10", "RM", "5", "El receptor no existe"},
        {"no percentage", "R1", "TER,", "10", "RM", "", "Ingrese un % del Tope!!!!"},
        {"a percentage over 100", "R1", "TER,", "10", "RM", "101", "El % del tope debe ser un numero entre 0 y 100"},
        {"a percentage that is text", "R1", "TER,", "10", "RM", "abc", "El % del tope: \"abc\" no es un número válido (decimales con punto, miles con coma)"},
        {"a negative percentage", "R1", "TER,", "10", "RM", "-1", "El % del tope no puede ser negativo"},
        {"no minutes", "R1", "TER,", "", "RM", "5", "Ingrese Los Minutos!!!!"},
        {"no minutes at all", "R1", "TER,", "0", "RM", "5", "Los minutos deben ser un numero entero entre 1 y 1440"},
        {"more than a day", "R1", "TER,", "1441", "RM", "5", "Los minutos deben ser un numero entero entre 1 y 1440"},
        {"minutes that are text", "R1", "TER,", "1x", "RM", "5", "Los minutos deben ser un numero entero entre 1 y 1440"},
        {"an unknown kind", "R1", "TER,", "10", "MR", "5", "Indique si aplica para Receptores o Agencias"},
        {"no lottery", "R1", "", "10", "RM", "5", "Debe seleccionar al menos una Lotería"},
        {"only unknown ids", "R1", "XYZ,", "10", "RM", "5", "Debe seleccionar al menos una Lotería"},
        {"a whole kind instead of ids", "R1", "TT", "10", "RM", "5", "Debe seleccionar al menos una Lotería"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(agregar(c.receiver, c.ids, c.minutes, c.kind, c.percent), std::string("45000: ") + c.message);
        EXPECT_EQ(rules(), before);
    }
    EXPECT_EQ(auditCount("b_top_dina_agre R1 TER, 10 MR 5 | RECHAZADO: Indique si aplica para Receptores o Agencias"), 1);
}

TEST_F(TopesDinamicos, TheThreeDeletionsRemoveOnlyWhatTheyName) {
    seed();
    const std::string id = scalar("SELECT id FROM b_topes_dinamicos WHERE cod_banca = 'R1' AND tipo = 'AM'");
    ASSERT_EQ(borrar("'','','" + id + "'"), "");
    EXPECT_EQ(rules(), "0001|TERMINAL|10|RM|50.00|2026-12-01 / R1|TRIPLE A|30|RM|40.00|2026-12-02 / "
                       "R11|TERMINAL|5|RM|0.00|2026-12-03");
    ASSERT_EQ(borrar("'0001','TERMINAL','0'"), "");
    EXPECT_EQ(rules(), "R1|TRIPLE A|30|RM|40.00|2026-12-02 / R11|TERMINAL|5|RM|0.00|2026-12-03");
    ASSERT_EQ(borrar("'R1','TT',0"), "");
    EXPECT_EQ(rules(), "R11|TERMINAL|5|RM|0.00|2026-12-03");
    EXPECT_EQ(auditCount("b_top_dina_bor R1 TT 0 topes=1"), 1);
    // What is gone is refused, and so is a malformed call.
    EXPECT_EQ(borrar("'','','" + id + "'"), "45000: El tope ya no existe");
    EXPECT_EQ(borrar("'R1','TT',0"), "45000: No hay topes dinamicos para borrar");
    EXPECT_EQ(borrar("'R1','','0'"), "45000: Indique el receptor y la loteria a borrar");
    EXPECT_EQ(rules(), "R11|TERMINAL|5|RM|0.00|2026-12-03");
}

TEST_F(TopesDinamicos, ASubBankConsoleReachesOnlyItsOwnSubTree) {
    seed();
    signInAs("R11", "redr");
    EXPECT_EQ(agregar("R1", "TER,", "10", "RM", "5"), "45000: El codigo R1 no pertenece a su red");
    EXPECT_EQ(agregar("0001", "TER,", "10", "RM", "5"), "45000: El codigo 0001 no pertenece a su red");
    const std::string other = scalar("SELECT id FROM b_topes_dinamicos WHERE cod_banca = 'R1' AND tipo = 'AM'");
    EXPECT_EQ(borrar("'','','" + other + "'"), "45000: El codigo R1 no pertenece a su red");
    EXPECT_EQ(borrar("'R1','TT',0"), "45000: El codigo R1 no pertenece a su red");
    ASSERT_EQ(agregar("R111", "TRA,", "10", "AM", "5"), "");
    ASSERT_EQ(borrar("'R11','TT',0"), "");
    EXPECT_EQ(rules(), "0001|TERMINAL|10|RM|50.00|2026-12-01 / R1|TERMINAL|15|AM|20.00|2026-12-01 / "
                       "R1|TRIPLE A|30|RM|40.00|2026-12-02 / R111|TRIPLE A|10|AM|5.00|2026-12-14");
}

class GrupoTope : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        signInAs("0001", "red");
    }
    // The twelve arguments; user, bank and token of the signed-in console unless given.
    std::string mod(const std::vector<std::string>& eight, const std::string& op, const std::string& bank = "0001",
                    const std::string& user = "red") {
        std::string args;
        for (const auto& a : eight) args += q(a) + ",";
        return consoleCall("CALL b_tope_grupo_mod(" + args + q(op) + "," + q(user) + "," + q(bank) + "," +
                           q(tokenOf(bank)) + ")");
    }
    std::string limits() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_grupo, cod_loteria, tipo, tope_ter, tope_tri, minutos, "
                      "veces_tri, veces_ter) ORDER BY cod_grupo, cod_loteria SEPARATOR ' / '), '') FROM grupo_tope");
    }
};

TEST_F(GrupoTope, AddingStoresEachAmountByItsMeaningAndReplacesAGroupsLottery) {
    ASSERT_EQ(mod({"01", "TER,TRA,", "G", "100", "200", "15", "3", "4"}, "A"), "");
    EXPECT_EQ(limits(), "01|TERMINAL|G|100.00|200.00|15|3|4 / 01|TRIPLE A|G|100.00|200.00|15|3|4");
    // Empty minutes and times are 0; a comma is a decimal point; the same lottery again replaces the row.
    ASSERT_EQ(mod({"01", "TERC4D", "G", "12,5", "0", "", "", ""}, "A"), "");
    EXPECT_EQ(limits(), "01|CUATRO|G|12.50|0.00|0|0|0 / 01|TERMINAL|G|12.50|0.00|0|0|0 / "
                        "01|TRIPLE A|G|100.00|200.00|15|3|4");
    EXPECT_EQ(auditCount("b_tope_grupo_mod 01 TER,TRA, G 100 200 15 3 4 A filas=2"), 1);
}

TEST_F(GrupoTope, DeletingRemovesOneLotteryOrTheWholeGroup) {
    ASSERT_EQ(mod({"01", "TER,TRA,", "G", "1", "2", "", "", ""}, "A"), "");
    ASSERT_EQ(mod({"07", "TER,", "G", "1", "2", "", "", ""}, "A"), "");
    ASSERT_EQ(mod({"01", "TERMINAL", "", "", "", "", "", ""}, "E"), "");
    EXPECT_EQ(limits(), "01|TRIPLE A|G|1.00|2.00|0|0|0 / 07|TERMINAL|G|1.00|2.00|0|0|0");
    ASSERT_EQ(mod({"07", "TT", "", "", "", "", "", ""}, "E"), "");
    EXPECT_EQ(limits(), "01|TRIPLE A|G|1.00|2.00|0|0|0");
    EXPECT_EQ(mod({"07", "TT", "", "", "", "", "", ""}, "E"), "45000: No hay topes de grupo para borrar");
    EXPECT_EQ(mod({"01", "TERMINAL", "", "", "", "", "", ""}, "E"), "45000: No hay topes de grupo para borrar");
}

TEST_F(GrupoTope, RefusesAForeignGroupAWrongIdentityAndWhatIsNoNumber) {
    ASSERT_EQ(mod({"01", "TER,", "G", "1", "2", "", "", ""}, "A"), "");
    const std::string before = limits();
    struct Case {
        const char* what;
        std::vector<std::string> eight;
        const char* op;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown group", {"99", "TER,", "G", "1", "2", "", "", ""}, "A", "El grupo no existe"},
        {"a terminal amount that is text",
         {"01", "TER,", "G", "1x", "2", "", "", ""},
         "A",
         "El tope de terminales: \"1x\" no es un número válido (decimales con punto, miles con coma)"},
        {"a negative triple amount",
         {"01", "TER,", "G", "1", "-2", "", "", ""},
         "A",
         "El tope de triples no puede ser negativo"},
        {"an empty terminal amount", {"01", "TER,", "G", "", "2", "", "", ""}, "A", "Ingrese El tope de terminales"},
        {"a blank triple amount", {"01", "TER,", "G", "1", "  ", "", "", ""}, "A", "Ingrese El tope de triples"},
        {"minutes that are text",
         {"01", "TER,", "G", "1", "2", "1.5", "", ""},
         "A",
         "Los minutos deben ser un numero entero entre 0 y 1440"},
        {"times for triples that are text",
         {"01", "TER,", "G", "1", "2", "", "a", ""},
         "A",
         "Las veces de triples deben ser un numero entero"},
        {"times for terminals that are text",
         {"01", "TER,", "G", "1", "2", "", "", "-1"},
         "A",
         "Las veces de terminales deben ser un numero entero"},
        {"no lottery", {"01", "", "G", "1", "2", "", "", ""}, "A", "Debe seleccionar al menos una Lotería"},
        {"another kind", {"01", "TER,", "X", "1", "2", "", "", ""}, "A", "El tipo de tope de grupo no es valido"},
        {"an unknown operation", {"01", "TER,", "G", "1", "2", "", "", ""}, "M", "Operacion no valida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mod(c.eight, c.op), std::string("45000: ") + c.message);
        EXPECT_EQ(limits(), before);
    }
    // A NULL limit is no limit either.
    EXPECT_EQ(consoleCall("CALL b_tope_grupo_mod('01', 'TER,', 'G', NULL, '2', '', '', '', 'A', 'red', '0001', " +
                          q(tokenOf("0001")) + ")"),
              "45000: Ingrese El tope de terminales");
    EXPECT_EQ(limits(), before);
    // Another user's name, or another bank than the session's.
    EXPECT_EQ(mod({"01", "TT", "", "", "", "", "", ""}, "E", "0001", "admin"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(mod({"01", "TT", "", "", "", "", "", ""}, "E", "R11", "redr"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    // A sub-bank console reaches its own groups only.
    signInAs("R11", "redr");
    EXPECT_EQ(mod({"01", "TT", "", "", "", "", "", ""}, "E", "R11", "redr"), "45000: El grupo no pertenece a su red");
    EXPECT_EQ(mod({"07", "TER,", "G", "5", "5", "", "", ""}, "A", "R11", "redr"), "45000: El grupo no pertenece a su red");
    EXPECT_EQ(limits(), before);
    ASSERT_EQ(mod({"11", "TRA,", "G", "5", "6", "", "", ""}, "A", "R11", "redr"), "");
    EXPECT_EQ(auditCount("b_tope_grupo_mod 01 TT       E | RECHAZADO: El grupo no pertenece a su red"), 1);
}

}  // namespace
}  // namespace gvb::test
