// The lottery catalogue's writers: the editor's save (act_loteria), the order (b_lot_ord) and the
// bulk activation (b_lot_cam_est), with their checks, refusals and audit rows.
#include "tests/support/NetworkFixture.h"

#include <array>

namespace gvb::test {
namespace {

// The editor's 24 arguments: code, mask, state, then hour, triple and terminal limit of each weekday.
struct LotCatEdit {
    // Defaults form a valid save of TERMINAL, so each refusal case below changes exactly one field
    // and every other argument stays acceptable.
    std::string code = "TERMINAL", mask = "69", state = "Desactivado";
    // Seven groups of three in weekday order, so day n's hour, triple limit and terminal limit sit
    // at indexes 3(n-1), 3(n-1)+1 and 3(n-1)+2; Sunday's empty hour is read back as NULL in the
    // first test.
    std::array<std::string, 21> days{"08:00", "100", "50",     "09:15", "200", "60.5", "10:30", "300", "70",
                                     "11:45", "400", "80",     "12:00", "500", "90",   "23:59", "600.25", "0",
                                     "",      "0",   "0"};
};

class LotCat : public NetworkDb {
protected:
    // Each test starts signed in as the head office's "jefe", and the helpers below send that
    // bank's token unless told otherwise.
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        signInAs("0001", "jefe");
    }
    // Builds the 24-argument call in order: code, mask, state, then the 21 weekday values; an
    // empty answer means the procedure raised nothing.
    std::string actLoteria(const LotCatEdit& e) {
        std::string sql = "CALL act_loteria(" + q(e.code) + "," + q(e.mask) + "," + q(e.state);
        for (const auto& v : e.days) sql += "," + q(v);
        return consoleCall(sql + ")");
    }
    // The position goes as quoted text, so non-numeric and fractional values reach the procedure's
    // own check.
    std::string lotOrd(const std::string& code, const std::string& position) {
        return consoleCall("CALL b_lot_ord(" + q(code) + "," + q(position) + ")");
    }
    std::string camEst(const std::string& set, const std::string& state, const std::string& user = "jefe",
                       const std::string& bank = "0001") {
        return consoleCall("CALL b_lot_cam_est(" + q(set) + "," + q(state) + "," + q(user) + "," + q(bank) + "," +
                           q(tokenOf(bank)) + ")");
    }
    // Every stored value of the catalogue, to prove a refusal changed nothing.
    std::string catalogue() {
        // IFNULL keeps a '-' where a value is NULL, because CONCAT_WS would skip the NULL and
        // shift every later column of the row.
        std::string cols = "codigo_lot, estado_lot, IFNULL(fecha_lot, '-'), posicion";
        for (int n = 1; n <= 7; ++n) {
            const std::string d = std::to_string(n);
            cols += ", IFNULL(hora_lot" + d + ", '-'), tope_tri" + d + ", tope_ter" + d;
        }
        return scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', " + cols + ") ORDER BY codigo_lot SEPARATOR '\\n') "
                      "FROM loterias_banca2");
    }
    // Each lottery's id followed by its state letter, in position order, as the activation cases
    // spell their expected results.
    std::string states() {
        return scalar("SELECT GROUP_CONCAT(CONCAT(id, estado_lot) ORDER BY posicion) FROM loterias_banca2");
    }
};

TEST_F(LotCat, EditorSaveStoresMaskStateHoursAndLimitsOfEachWeekday) {
    // ASSERT stops the test here because the checks that follow read the row this save wrote.
    ASSERT_EQ(actLoteria(LotCatEdit{}), "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha_lot, estado_lot, hora_lot1, tope_tri1, tope_ter1, hora_lot2, "
                     "tope_ter2, hora_lot6, tope_tri6, IFNULL(hora_lot7, 'NULL'), tope_tri7) FROM loterias_banca2 "
                     "WHERE codigo_lot = 'TERMINAL'"),
              "69|D|08:00:00|100.00|50.00|09:15:00|60.50|23:59:00|600.25|NULL|0.00");
    // The audit text records each day as hour/triple/terminal; the % skips days two to six, and
    // day seven appears with its empty hour.
    EXPECT_EQ(auditCount("act_loteria TERMINAL dias=69 estado=Desactivado 1=08:00/100/50 %7=/0/0"), 1);

    // No day ticked, state back to active, a one-digit hour; the code as the list shows it, upper-cased.
    LotCatEdit e;
    e.code = "ZAMORANO";
    e.mask = "0";
    e.state = "Activado";
    e.days[0] = "7:05";
    // The one-digit hour "7:05" is stored padded as 07:05:00, and the mask "0" is stored as it was
    // sent.
    ASSERT_EQ(actLoteria(e), "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha_lot, estado_lot, hora_lot1) FROM loterias_banca2 WHERE id = 'zam'"),
              "0|A|07:05:00");
}

TEST_F(LotCat, EditorSaveRefusesWhatIsNotValidAndChangesNothing) {
    struct Case {
        const char* what;
        int slot;   // -3 code, -2 mask, -1 state, 0..20 the weekdays' values
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"hour past 23", 0, "25:00", "La hora del Lunes debe tener el formato hh:mm, de 00:00 a 23:59"},
        {"letters as hour", 3, "ab", "La hora del Martes debe tener el formato hh:mm, de 00:00 a 23:59"},
        {"minutes past 59", 18, "10:60", "La hora del Domingo debe tener el formato hh:mm, de 00:00 a 23:59"},
        {"two dots", 1, "1.2.3", "El tope de triples del Lunes debe ser un numero mayor o igual a 0"},
        {"negative", 20, "-1", "El tope de terminales del Domingo debe ser un numero mayor o igual a 0"},
        {"empty limit", 7, "", "El tope de triples del Miercoles debe ser un numero mayor o igual a 0"},
        {"mask past Sunday", -2, "128", "Los dias de juego no son validos"},
        {"mask not a number", -2, "6a", "Los dias de juego no son validos"},
        {"state", -1, "Activa", "El estado debe ser Activado o Desactivado"},
        {"unknown lottery", -3, "NINGUNA", "La loteria no existe"},
    };
    const std::string before = catalogue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The chained conditional picks which field gets the bad value: slot 7 is days[7],
        // Wednesday's triple limit (3·2+1), and slot 18 is Sunday's hour (3·6).
        LotCatEdit e;
        (c.slot == -3 ? e.code : c.slot == -2 ? e.mask : c.slot == -1 ? e.state : e.days[c.slot]) = c.value;
        // consoleCall reports a raised error as its SQLSTATE, a colon and the message, so every
        // refusal here is a 45000.
        EXPECT_EQ(actLoteria(e), std::string("45000: ") + c.message);
    }
    EXPECT_EQ(catalogue(), before);
    // Each refused save still writes one audit row, and both counts equal the ten cases, so every
    // act_loteria row comes from a refusal.
    EXPECT_EQ(auditCount("act_loteria%"), static_cast<int>(std::size(cases)));
    EXPECT_EQ(auditCount("act_loteria%RECHAZADO%"), static_cast<int>(std::size(cases)));
}

TEST_F(LotCat, OnlyAHeadOfficeSuperUserEditsOrActivatesAndOnlyTheHeadOfficeOrders) {
    const std::string before = catalogue();
    // "red": every right of the head office but the super user's; "redr": every right, at a sub-bank.
    signInAs("0001", "red");
    // "red" holds every head-office right except super user, which is enough to reorder but not to
    // edit or activate.
    EXPECT_EQ(actLoteria(LotCatEdit{}), "45000: Solo un super usuario de la banca central puede modificar loterias");
    EXPECT_EQ(camEst("T", "D", "red"), "45000: Solo un super usuario puede activar o desactivar loterias");
    // This reorder succeeds, which is why the expected catalogue at the end differs from the
    // starting one.
    EXPECT_EQ(lotOrd("TERMINAL", "0"), "");
    signInAs("R11", "redr");
    EXPECT_EQ(actLoteria(LotCatEdit{}), "45000: Solo un super usuario de la banca central puede modificar loterias");
    EXPECT_EQ(lotOrd("TERMINAL", "5"), "45000: Solo la banca central puede organizar las loterias");
    EXPECT_EQ(camEst("T", "D", "redr", "R11"), "45000: Solo la banca central puede activar o desactivar loterias");
    // Without the menu entry's right.
    addUser("0001", "sinlot", "clave-sinlot", rightsWith({1, 99}));
    signInAs("0001", "sinlot");
    EXPECT_EQ(actLoteria(LotCatEdit{}), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(lotOrd("TERMINAL", "5"), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(camEst("T", "D", "sinlot"), "45000: No tiene permiso para esta operacion");
    std::string expected = before;
    // Sixteen is the length of "TERMINAL|A|69|2|", so only TERMINAL's position changes from 2 to
    // 0; if the fixture row differed, find would return npos and replace would throw out_of_range.
    expected.replace(expected.find("TERMINAL|A|69|2|"), 16, "TERMINAL|A|69|0|");
    EXPECT_EQ(catalogue(), expected);
}

TEST_F(LotCat, OrderSetsThePositionOfTheNamedLottery) {
    ASSERT_EQ(lotOrd("ZAMORANO", "0"), "");
    ASSERT_EQ(lotOrd("TRIPLE A", "7"), "");
    // Rows sort by codigo_lot, so 'TRIPLE A' comes before 'zamorano' and the expected text reads
    // "7,0".
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(posicion ORDER BY codigo_lot) FROM loterias_banca2 "
                     "WHERE codigo_lot IN ('TRIPLE A', 'zamorano')"),
              "7,0");
    // The audit row carries the code upper-cased, as it was sent, while the stored code stays
    // lower-case.
    EXPECT_EQ(auditCount("b_lot_ord ZAMORANO posicion=0"), 1);
    // Snapshot taken after the two valid moves, so the refusals below are checked against the
    // reordered catalogue.
    const std::string before = catalogue();
    EXPECT_EQ(lotOrd("NINGUNA", "1"), "45000: La loteria NINGUNA no existe");
    // Negative, non-numeric, empty and fractional positions all get the same refusal.
    for (const char* bad : {"-1", "a", "", "1.5"}) {
        EXPECT_EQ(lotOrd("TERMINAL", bad), "45000: La posicion debe ser un numero mayor o igual a 0") << bad;
    }
    EXPECT_EQ(catalogue(), before);
}

TEST_F(LotCat, ActivationChangesTheStateOfTheNamedSet) {
    // Fixture order: TRA TER C4D LT1 GUA PAR zam INA (INA inactive); operators A: TRA TER C4D, B: LT1 GUA PAR,
    // C: zam INA; products LOTERIA: TRA TER C4D zam INA, ANIMALITOS: LT1 GUA PAR.
    struct Case {
        const char* set;
        const char* state;
        const char* after;
        int named;   // lotteries the set names, each counted once
    };
    const Case cases[] = {
        {"T", "D", "TRAD,TERD,C4DD,LT1D,GUAD,PARD,zamD,INAD", 8},
        {"TER,ZAM,", "D", "TRAA,TERD,C4DA,LT1A,GUAA,PARA,zamD,INAD", 2},
        {"INA,", "A", "TRAA,TERA,C4DA,LT1A,GUAA,PARA,zamA,INAA", 1},
        {"O-OPERADORA B,", "D", "TRAA,TERA,C4DA,LT1D,GUAD,PARD,zamA,INAD", 3},
        // An operator listed once per state is applied once.
        {"O-OPERADORA C,OPERADORA C,OPERADORA A,", "D", "TRAD,TERD,C4DD,LT1A,GUAA,PARA,zamD,INAD", 5},
        {"P-ANIMALITOS,", "D", "TRAA,TERA,C4DA,LT1D,GUAD,PARD,zamA,INAD", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Resets the states before each case, so every case starts with all eight active except
        // INA and the cases stay independent.
        exec("UPDATE loterias_banca2 SET estado_lot = IF(id = 'INA', 'D', 'A')");
        ASSERT_EQ(camEst(c.set, c.state), "");
        EXPECT_EQ(states(), c.after);
        // The audit row counts each lottery once: in the fifth case operator C (zam, INA) plus
        // operator A (TRA, TER, C4D) give 5, even though C is listed twice.
        EXPECT_EQ(auditCount(std::string("b_lot_cam_est ") + c.set + " estado=" + c.state + " loterias=" +
                             std::to_string(c.named)),
                  1);
    }
}

TEST_F(LotCat, ActivationRefusesAnUnknownOrEmptySetAndChangesNothing) {
    const std::string before = states();
    struct Case {
        const char* set;
        const char* state;
        const char* message;
    };
    // Unknown members refuse the whole set even when other members exist, as "TRA,XXX," shows, and
    // empty lists, bare prefixes and commas alone count as no selection.
    const Case cases[] = {
        {"TRA,XXX,", "D", "La loteria XXX no existe"},
        {"O-OPERADORA A,NADIE,", "D", "La operadora NADIE no tiene loterias"},
        {"P-NADA,", "D", "El producto NADA no tiene loterias"},
        {"", "D", "Debe seleccionar al menos una Lotería"},
        {"O-", "D", "Debe seleccionar al menos una Lotería"},
        {",,", "D", "Debe seleccionar al menos una Lotería"},
        {"T", "X", "El estado debe ser A o D"},
        {"T", "a", "El estado debe ser A o D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camEst(c.set, c.state), std::string("45000: ") + c.message) << c.set;
    }
    // Another user's name, or another bank's token, is not this connection's identity.
    EXPECT_EQ(camEst("T", "D", "oper"), "45000: La sesion de esta conexion no es la de ese usuario");
    // Right user and bank, but another bank's token, so the device check refuses the call.
    EXPECT_EQ(consoleCall("CALL b_lot_cam_est('T', 'D', 'jefe', '0001', 'TOK-R1')"),
              "45000: Equipo no autorizado para esta banca");
    EXPECT_EQ(states(), before);
    // The eight cases plus the two identity refusals are each audited once as RECHAZADO.
    EXPECT_EQ(auditCount("b_lot_cam_est%RECHAZADO%"), static_cast<int>(std::size(cases)) + 2);
}

}  // namespace
}  // namespace gvb::test
