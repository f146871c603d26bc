// The availability of a number on the server, case by case on the network fixture
// (Monday 2026-12-14, 10:00; TRIPLE A with sign and TERMINAL close at 12:30, limits 1000 for triples
// and 500 for terminals every day, CUATRO's four-digit limit 500; A11 hangs below R11 below R1):
// the bank's limits of today's weekday, the canonical animal, the three sales sums (sign, annulled
// lines, other days, prefixed plays, animals), the dynamic factor inside and outside its window, the
// blocked factor by each pattern and by the whole-kind rows, and the agency's availability over
// every level that limits.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {
namespace {

class Disponibilidad : public NetworkDb {
protected:
    // Every answer as the console reads it.
    std::string ask(const std::string& expression) { return consoleScalar("SELECT " + expression); }

    // Today's lines besides the fixture's (A1: TRIPLE A 123 ARI 10.00 and TERMINAL 45 5.50; A11: an
    // annulled TRIPLE A 555 LEO).
    void sell() {
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
             "(3001, 'A11', '2026-12-14', 'TRIPLE A', '123', 'ARI', 4.00, 'N'), "
             "(3001, 'A11', '2026-12-14', 'TRIPLE A', '123', 'LEO', 2.50, 'N'), "
             "(3002, 'A111', '2026-12-14', 'TRIPLE A', '123', 'ARI', 1.00, 'S'), "
             "(3003, 'A2', '2026-12-14', 'TRIPLE A', '123', 'ARI', 7.00, 'N'), "
             "(3004, 'A111', '2026-12-14', 'TRIPLE A', 'V123', 'ARI', 9.00, 'N'), "
             "(3005, 'A111', '2026-12-13', 'TRIPLE A', '123', 'ARI', 20.00, 'N'), "
             "(3006, 'A1', '2026-12-14', 'LOTTO 1', '05', '', 1.00, 'N'), "
             "(3006, 'A1', '2026-12-14', 'LOTTO 1', '5', '', 2.00, 'N'), "
             "(3006, 'A1', '2026-12-14', 'LOTTO 1', '90', '', 3.00, 'N'), "
             "(3006, 'A1', '2026-12-14', 'LOTTO 1', 'Z0', '', 4.00, 'N'), "
             "(3006, 'A1', '2026-12-14', 'LOTTO 1', '00', '', 5.00, 'N'), "
             "(3007, 'A1', '2026-12-14', 'GUACHARO', '90', '', 6.00, 'N'), "
             "(3007, 'A1', '2026-12-14', 'GUACHARO', 'Z0', '', 8.00, 'N')");
    }
};

TEST_F(Disponibilidad, TheBanksLimitsAreThoseOfTodaysWeekday) {
    exec("UPDATE loterias_banca2 SET tope_ter1 = 300, tope_tri1 = 800 WHERE codigo_lot = 'TERMINAL'");   // Monday
    EXPECT_EQ(ask("lote_tope_ter('TERMINAL')"), "300.00");
    EXPECT_EQ(ask("lote_tope_tri('terminal')"), "800.00");
    EXPECT_EQ(ask("lote_tope_ter('TRIPLE A')"), "500.00");
    EXPECT_EQ(ask("lote_tope_4cf('CUATRO')"), "500.0000");
    EXPECT_EQ(ask("lote_tope_ter('NINGUNA')"), "0.00");
    fixClock("2026-12-15", "10:00:00");   // Tuesday reads the second column
    EXPECT_EQ(ask("lote_tope_ter('TERMINAL')"), "500.00");
}

TEST_F(Disponibilidad, CanonicalAnimals) {
    const std::pair<const char*, const char*> cases[] = {
        {"canon('Z0', 0)", "Z"},   {"canon('0', 0)", "Z"},     {"canon('90', 0)", "Z"},   {"canon('90', 1)", "90"},
        {"canon('DZ0', 1)", "Z"},  {"canon('00', 0)", "00"},   {"canon('05', 0)", "5"},   {"canon('A12', 0)", "12"},
        {"canon('105', 0)", "5"},  {"canon('5', 0)", "5"},     {"canon('XY', 0)", "NULL"}, {"canon('123', 0)", "23"},
        {"canon('1234', 0)", "NULL"},
        {"canon(NULL, 0)", "NULL"},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(ask(expression), expected) << expression;
}

TEST_F(Disponibilidad, SalesCountTodaysValidLinesOfTheNumberWithItsSign) {
    sell();
    const std::pair<const char*, const char*> cases[] = {
        // The bank: A1 10 + A11 4 + A2 7 with the sign; the other sign too without it. The annulled
        // line, the earlier day and the combined play "V123" never count.
        {"suma_t_global('ARI', '123', 'TRIPLE A')", "21.00"},
        {"suma_t_global('', '123', 'TRIPLE A')", "23.50"},
        {"suma_t_global('LEO', '555', 'TRIPLE A')", "0.00"},
        {"suma_t_global('', '45', 'TERMINAL')", "5.50"},
        {"suma_t_global('', '12', 'TERMINAL')", "0.00"},
        // A sub-tree: R1 holds A1 and A11 (and A111's lines, annulled or prefixed); R2 only A2.
        {"suma_t_receptor('123', 'ARI', 'TRIPLE A', 'R1')", "14.00"},
        {"suma_t_receptor('123', 'ARI', 'TRIPLE A', 'R11')", "4.00"},
        {"suma_t_receptor('123', '', 'TRIPLE A', 'R11')", "6.50"},
        {"suma_t_receptor('123', 'ARI', 'TRIPLE A', 'R2')", "7.00"},
        {"suma_t_receptor('123', 'ARI', 'TRIPLE A', '0001')", "21.00"},
        {"suma_t_receptor('123', 'ARI', 'TRIPLE A', 'R3')", "0.00"},
        {"suma_t_agencia('ARI', '123', 'TRIPLE A', 'A11')", "4.00"},
        {"suma_t_agencia('', '123', 'TRIPLE A', 'A11')", "6.50"},
        {"suma_t_agencia('ARI', '123', 'TRIPLE A', 'A111')", "0.00"},
        // Animals compare by their canonical number: "05" and "5" are one animal; without the zero
        // slot "90" is the zero animal, with it (GUACHARO) animal 90.
        {"suma_t_global('', '5', 'LOTTO 1')", "3.00"},
        {"suma_t_global('', '05', 'LOTTO 1')", "3.00"},
        {"suma_t_global('', '0', 'LOTTO 1')", "7.00"},
        {"suma_t_global('', 'Z0', 'LOTTO 1')", "7.00"},
        {"suma_t_global('', '00', 'LOTTO 1')", "5.00"},
        {"suma_t_global('', '90', 'GUACHARO')", "6.00"},
        {"suma_t_global('', '0', 'GUACHARO')", "8.00"},
        {"suma_t_agencia('', 'Z0', 'GUACHARO', 'A1')", "8.00"},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(ask(expression), expected) << expression;
}

TEST_F(Disponibilidad, TheDynamicFactorActsInsideItsMinutesBeforeClosing) {
    // At 10:00 a TERMINAL rule (closing 12:30) has started with 150 minutes or more.
    exec("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES "
         "('0001', 'TERMINAL', 150, 'RM', 80, '2026-12-01'), ('R1', 'TERMINAL', 200, 'RM', 50, '2026-12-01'), "
         "('R11', 'TERMINAL', 60, 'RM', 10, '2026-12-01'), ('R2', 'TERMINAL', 200, 'RM', 30, '2026-12-01'), "
         "('R1', 'TERMINAL', 180, 'AM', 40, '2026-12-01'), ('0001', 'TRIPLE A', 30, 'AM', 5, '2026-12-01')");
    struct Case {
        const char* time;
        const char* expression;
        const char* factor;
    };
    const Case cases[] = {
        {"10:00:00", "age_tope_dina('0001', 'TERMINAL', 'R')", "0.8000"},   // its own rule only
        {"10:00:00", "age_tope_dina('R1', 'TERMINAL', 'R')", "0.5000"},
        {"10:00:00", "age_tope_dina('R11', 'TERMINAL', 'R')", "0.5000"},    // its own has not started
        {"10:00:00", "age_tope_dina('R1111', 'TERMINAL', 'R')", "0.5000"},  // R1's rule reaches down
        {"10:00:00", "age_tope_dina('R2', 'TERMINAL', 'R')", "0.3000"},
        {"10:00:00", "age_tope_dina('A11', 'TERMINAL', 'a')", "0.4000"},    // the agencies' rule of R1
        {"10:00:00", "age_tope_dina('A2', 'TERMINAL', 'a')", "1.0000"},
        {"10:00:00", "age_tope_dina('A11', 'TRIPLE A', 'a')", "1.0000"},
        {"12:00:00", "age_tope_dina('R11', 'TERMINAL', 'R')", "0.1000"},
        {"12:00:00", "age_tope_dina('A11', 'TRIPLE A', 'a')", "0.0500"},    // from 12:00 exactly
        {"11:59:59", "age_tope_dina('A11', 'TRIPLE A', 'a')", "1.0000"},
    };
    for (const auto& c : cases) {
        fixClock(kFixtureDate, c.time);
        EXPECT_EQ(ask(c.expression), c.factor) << c.time << " " << c.expression;
    }
    fixClock("2026-12-15", "12:00:00");   // TERMINAL does not play on Tuesdays: no window
    EXPECT_EQ(ask("age_tope_dina('R1', 'TERMINAL', 'R')"), "1.0000");
}

TEST_F(Disponibilidad, TheBlockedFactorByPatternKindAndLevel) {
    exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('R1', 'TRIPLE A', 'N123', 50, 'MR', '2026-12-01'), ('R11', 'TRIPLE A', 'P123', 40, 'MR', '2026-12-01'), "
         "('0001', 'TS', 'S23', 70, 'MR', '2026-12-01'), ('R2', 'TRIPLE A', 'H100al200', 20, 'MR', '2026-12-01'), "
         "('R1', 'TRIPLE A', 'N123', 30, 'MA', '2026-12-01'), ('R11', 'TT', 'N45', 0, 'MA', '2026-12-01'), "
         "('0001', 'TN', 'N45', 60, 'MR', '2026-12-01'), ('R1', 'TRIPLE A', 'N999', 10, 'GR', '2026-12-13'), "
         "('R1', 'TRIPLE A', 'N998', 10, 'GR', '2026-12-14'), ('0001', 'LOTTO 1', 'N0', 50, 'MR', '2026-12-01'), "
         "('0001', 'GUACHARO', 'N0', 25, 'MR', '2026-12-01')");
    const std::pair<const char*, const char*> cases[] = {
        {"age_tap_num('0001', 'TRIPLE A', '124', 'R')", "1.0000"},
        {"age_tap_num('0001', 'TRIPLE A', '123', 'R')", "0.7000"},   // R1's entry is not the bank's
        {"age_tap_num('0001', 'TRIPLE A', '923', 'R')", "0.7000"},   // series of every lottery with sign
        {"age_tap_num('R11', 'TRIPLE A', '023', 'R')", "0.7000"},
        {"age_tap_num('R11', 'TRIPLE A', '23', 'R')", "0.7000"},
        {"age_tap_num('R11', 'TRIPLE A', '3', 'R')", "1.0000"},
        {"age_tap_num('0001', 'TERMINAL', '923', 'R')", "1.0000"},   // TERMINAL has no sign
        {"age_tap_num('R1', 'TRIPLE A', '123', 'R')", "0.5000"},
        {"age_tap_num('R11', 'TRIPLE A', '123', 'R')", "0.4000"},    // the least of its own and R1's
        {"age_tap_num('R11', 'TRIPLE A', '231', 'R')", "0.4000"},    // a permutation
        {"age_tap_num('R1', 'TRIPLE A', '231', 'R')", "1.0000"},     // R11's entry stays below R1
        {"age_tap_num('R11', 'TRIPLE A', '1234', 'R')", "1.0000"},
        {"age_tap_num('R2', 'TRIPLE A', '150', 'R')", "0.2000"},     // a range
        {"age_tap_num('R2', 'TRIPLE A', '200', 'R')", "0.2000"},
        {"age_tap_num('R2', 'TRIPLE A', '250', 'R')", "1.0000"},
        {"age_tap_num('R2', 'TRIPLE A', '15', 'R')", "1.0000"},
        {"age_tap_num('A11', 'TRIPLE A', '123', 'a')", "0.3000"},    // agencies' entries of R1
        {"age_tap_num('A1', 'TRIPLE A', '123', 'a')", "0.3000"},
        {"age_tap_num('A2', 'TRIPLE A', '123', 'a')", "1.0000"},
        {"age_tap_num('A11', 'TERMINAL', '45', 'a')", "0.0000"},     // every lottery, fully blocked
        {"age_tap_num('A11', 'CUATRO', '45', 'a')", "0.0000"},
        {"age_tap_num('A1', 'TERMINAL', '45', 'a')", "1.0000"},
        {"age_tap_num('R2', 'TERMINAL', '45', 'R')", "0.6000"},      // every lottery without sign
        {"age_tap_num('R2', 'CUATRO', '45', 'R')", "1.0000"},
        {"age_tap_num('R1', 'TRIPLE A', '999', 'R')", "1.0000"},     // a generated entry of another day
        {"age_tap_num('R1', 'TRIPLE A', '998', 'R')", "0.1000"},
        {"age_tap_num('R1', 'TRIPLE A', '998', 'a')", "1.0000"},
        {"age_tap_num('0001', 'LOTTO 1', '90', 'R')", "0.5000"},     // the zero animal
        {"age_tap_num('0001', 'LOTTO 1', 'Z0', 'R')", "0.5000"},
        {"age_tap_num('0001', 'GUACHARO', '90', 'R')", "1.0000"},    // animal 90 in its own slot
        {"age_tap_num('0001', 'GUACHARO', 'Z0', 'R')", "0.2500"},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(ask(expression), expected) << expression;
}

TEST_F(Disponibilidad, TheAgencyMaySellTheLeastOfEveryLevelThatLimits) {
    sell();
    // 123 with ARI sold: bank 21, R1 14, R11 4, A11 4.
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter, tope_4cf) VALUES "
         "('R1', 'TRIPLE A', 'A', 100, 60, 0), ('R11', 'TRIPLE A', 'A', 50, 0, 0)");
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter, tope_4cf) VALUES "
         "('A11', 'TRIPLE A', 'A', 30, 0, 0)");
    const std::string a11 = "age_disp_num('A11', 'TRIPLE A', '123', 'ARI')";
    EXPECT_EQ(ask(a11), "26.00");                                     // the agency: 30 - 4
    EXPECT_EQ(ask("age_disp_num('A11', 'TRIPLE A', '12', 'ARI')"), "60.00");    // terminals: R1's 60
    // Topes Padre: the agency takes its parents' limits, then R11 too.
    exec("UPDATE agencias_banca SET config = '1000' WHERE codigo_age = 'A11'");
    EXPECT_EQ(ask(a11), "46.00");
    exec("UPDATE datos_banca SET encargado_ban = '100000000100' WHERE codigo_ban = 'R11'");
    EXPECT_EQ(ask(a11), "86.00");
    exec("UPDATE agencias_banca SET config = '0000' WHERE codigo_age = 'A11'");
    // A blocked number halves the agency's limit: 30 x 0.5 - 4.
    exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('R1', 'TRIPLE A', 'N123', 50, 'MA', '2026-12-01')");
    EXPECT_EQ(ask(a11), "11.00");
    // A sale lowers it by its amount, and its annulment gives it back.
    exec("INSERT INTO ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
         "VALUES (900001, 4001, 'A11', '2026-12-14', 'TRIPLE A', '123', 'ARI', 2.00, 'N')");
    EXPECT_EQ(ask(a11), "9.00");
    exec("UPDATE ren_tickets SET anulado = 'S' WHERE id_ren = 900001");
    EXPECT_EQ(ask(a11), "11.00");
    // A limit group of A11 ("/11/"): its members' sales against its limit, then its count of lines.
    exec("INSERT INTO grupo_tope (cod_grupo, cod_loteria, tipo, tope_tri, tope_ter, minutos, veces_tri, veces_ter) "
         "VALUES ('11', 'TRIPLE A', 'G', 10, 0, 0, 0, 0)");
    EXPECT_EQ(ask(a11), "6.00");
    exec("UPDATE grupo_tope SET minutos = 60");   // acts only from 11:30
    EXPECT_EQ(ask(a11), "11.00");
    exec("UPDATE grupo_tope SET minutos = 0, tope_tri = 0, veces_tri = 1");
    EXPECT_EQ(ask(a11), "0.00");
    exec("DELETE FROM grupo_tope");
    // Never below zero; a blocked factor of 0 gives 0.
    exec("UPDATE tapados2 SET tope = 0");
    EXPECT_EQ(ask(a11), "0.00");
    exec("DELETE FROM tapados2");

    // Nothing to sell: an unknown agency, an inactive lottery, a lottery closed for today, a lottery
    // the agency has switched off.
    EXPECT_EQ(ask("age_disp_num('NADIE', 'TRIPLE A', '123', 'ARI')"), "0.00");
    EXPECT_EQ(ask("age_disp_num('A11', 'INACTIVA', '123', '')"), "0.00");
    fixClock(kFixtureDate, "12:30:00");
    EXPECT_EQ(ask(a11), "0.00");
    fixClock(kFixtureDate, "10:00:00");
    exec("UPDATE porcentaje_agencia SET estado_lot = 'D'");
    EXPECT_EQ(ask(a11), "0.00");
    exec("UPDATE porcentaje_agencia SET estado_lot = 'A'");
    EXPECT_EQ(ask(a11), "26.00");

    // No level limits: a number of five digits, or a lottery without limits; the setting decides.
    EXPECT_EQ(ask("age_disp_num('A11', 'TRIPLE A', '12345', '')"), "9999999.00");
    exec("UPDATE loterias_banca2 SET tope_4cf = 0 WHERE codigo_lot = 'CUATRO'");
    EXPECT_EQ(ask("age_disp_num('A11', 'CUATRO', '1234', '')"), "9999999.00");
    exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('dispo_sin_tope', '5000')");
    EXPECT_EQ(ask("age_disp_num('A11', 'CUATRO', '1234', '')"), "5000.00");
}

}  // namespace
}  // namespace gvb::test
