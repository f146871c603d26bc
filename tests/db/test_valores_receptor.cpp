// A sub-bank's value writers on the server (porc_rec_*, DelPor*, porc_max_*, DelMax*), the group maxima
// (maxi_grup_*, MaxRec, LisLot) and the deletion of a sub-bank taking its values with it: the argument
// orders, the parent's rows as defaults, the state and caps that only the head office and the
// super-user text pass, a sub-bank never writing its own values, and refusals that change nothing.
#include "tests/db/ValoresFixture.h"

namespace gvb::test {
namespace {

// Wraps each value writer of a sub-bank in a helper that lays out a Values vector in that
// routine's own argument order. Each helper returns the console's answer: empty on success, or the
// refusal text. The readers return stored rows for one owner and lottery, so each test writes
// through a helper and then compares the row text.
class ValoresReceptor : public ValoresDb {
protected:
    // porc_rec_uno in its own order: value 3 fifth, values 8 and 9 repeated, value 2 fourteenth.
    std::string recUno(const std::string& owner, const std::string& lottery, const Values& v, const std::string& state,
                       const std::string& bank) {
        // Sends 19 arguments: the state fourth and the bank last. Places 12 and 13 repeat v[7] and
        // v[8], which the routine does not read.
        return consoleCall("CALL porc_rec_uno(" +
                           join({owner, lottery, v[0], state, v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[7], v[8], v[1],
                                 v[9], v[10], v[11], v[12], bank}) +
                           ")");
    }
    std::string recTodo(const std::string& owner, const std::string& bank, const std::string& set, const Values& v,
                        const std::string& state) {
        // Sends 18 arguments: the set text third and the state last. v[2] goes second to last, and
        // v[8] fills places 10 and 11.
        return consoleCall("CALL b_porc_rec_todo(" +
                           join({owner, bank, set, v[0], v[3], v[4], v[5], v[6], v[7], v[8], v[8], v[1], v[9], v[10],
                                 v[11], v[12], v[2], state}) +
                           ")");
    }
    std::string maxUno(const std::string& owner, const std::string& lottery, const Values& v, const std::string& bank) {
        return consoleCall("CALL porc_max_uno(" +
                           join({owner, lottery, v[0], v[3], v[4], v[5], v[6], v[7], v[8], v[6], v[8], v[1], v[9], v[10],
                                 v[11], v[12], v[2], bank}) +
                           ")");
    }
    std::string maxTodo(const std::string& owner, const std::string& bank, const std::string& set, const Values& v) {
        // Takes the same layout as recTodo without the trailing state, so 17 arguments.
        return consoleCall("CALL b_porc_max_todo(" +
                           join({owner, bank, set, v[0], v[3], v[4], v[5], v[6], v[7], v[8], v[8], v[1], v[9], v[10],
                                 v[11], v[12], v[2]}) +
                           ")");
    }
    // Selects by key column and lottery. The state flag decides whether the text begins with the
    // row's state, as in "A:1/2/..." for receptor rows, or holds only the values, as for maxima.
    std::string values(const std::string& table, const std::string& key, const std::string& owner,
                       const std::string& lottery, bool state = true) {
        return valueRows(table, key + " = " + q(owner) + " AND codigo_lot = " + q(lottery), state);
    }
    // Receptor values are keyed by codigo_age and are shown with their state.
    std::string rec(const std::string& owner, const std::string& lottery) {
        return values("porcentaje_receptor", "codigo_age", owner, lottery);
    }
    // Maxima are keyed by codigo_ban and have no state, so the text is only the values.
    std::string max(const std::string& owner, const std::string& lottery) {
        return values("maximos_receptor", "codigo_ban", owner, lottery, false);
    }
    // Pastes the condition into the SQL unchanged, and the count comes back as text, e.g. "8".
    std::string count(const std::string& table, const std::string& where) {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }
};

// The averages the receiver editor shows for a sub-bank (b_rec_avg_*): over its active lotteries
// only; a triple's prize over the lotteries of one kind of sign, the kind in either case; 0 for none.
TEST_F(ValoresReceptor, AveragesOfASubBanksActiveValues) {
    // Clears R2 and R3 first, so the averages below see only the five rows inserted here.
    exec("DELETE FROM porcentaje_receptor WHERE codigo_age IN ('R2', 'R3')");
    exec(
        "INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
        "valor_tri) VALUES ('R3', 'TRIPLE A', 'A', 10, 12, 40, 600), ('R3', 'TERMINAL', 'A', 15, 13, 30, 500), "
        "('R3', 'zamorano', 'A', 20, 14, 20, 401), ('R3', 'CUATRO', 'D', 90, 90, 90, 1), "
        "('R2', 'TRIPLE A', 'D', 10, 12, 40, 600)");
    // R3's inactive CUATRO row (90s) is left out. ter is (12+13+14)/3 = 13, por is (10+15+20)/3 =
    // 15 and gan is (40+30+20)/3 = 30. 'S' gives TRIPLE A's 600 alone, while 'N' gives (500+401)/2
    // = 450.50, and lowercase 'n' matches 'N'.
    EXPECT_EQ(rows("SELECT b_rec_avg_ter('R3'), b_rec_avg_por('R3'), b_rec_avg_gan('R3'), b_rec_avg_pre('R3', 'S'), "
                   "b_rec_avg_pre('R3', 'N'), b_rec_avg_pre('R3', 'n')"),
              (Rows{{"13.00", "15.00", "30.00", "600.00", "450.50", "450.50"}}));
    // R2 has only an inactive row, so every average falls back to 0.00.
    EXPECT_EQ(rows("SELECT b_rec_avg_ter('R2'), b_rec_avg_por('R2'), b_rec_avg_gan('R2'), b_rec_avg_pre('R2', 'S')"),
              (Rows{{"0.00", "0.00", "0.00", "0.00"}}));
}

TEST_F(ValoresReceptor, CreateCopiesTheParentsRowsOnceAndMaximaStartWithoutCaps) {
    as("0001", "red");
    ASSERT_EQ(consoleCall("CALL porc_rec_crea('R111')"), "");
    // One row is created for each of the eight lotteries that LisLot lists.
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R111'"), "8");
    // The new TRIPLE A row takes its values from the parent's row, so it starts active rather than
    // zeroed.
    EXPECT_EQ(rec("R111", "TRIPLE A"), "A:12/15/0/800/0/600/0/0/0/0/0/0/0");
    // Adding 0e0 turns the stored decimal into plain text, so 40 compares without trailing zeros.
    EXPECT_EQ(scalar("SELECT 0e0+tope_4cf FROM porcentaje_receptor WHERE codigo_age = 'R111' AND codigo_lot = 'TRIPLE A'"), "40");
    // CUATRO comes in inactive with zeros.
    EXPECT_EQ(rec("R111", "CUATRO"), "D:0/0/0/0/0/0/0/0/0/0/0/0/0");
    // The lowercase code matches the existing R111 rows, so this second call succeeds but adds
    // nothing; the audit below logs loterias=0.
    ASSERT_EQ(consoleCall("CALL porc_rec_crea('r111')"), "");
    EXPECT_EQ(auditCount("porc_rec_crea R111 loterias=8"), 1);
    EXPECT_EQ(auditCount("porc_rec_crea r111 loterias=0"), 1);
    ASSERT_EQ(consoleCall("CALL porc_max_crea('R111')"), "");
    // All eight maxima rows start with no cap (tope_tri 0) and a valor_por of 0.
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R111' AND tope_tri = 0 AND valor_por = 0"), "8");
    // A sub-bank's console creates below itself, never for itself nor outside.
    as("R11", "redr");
    // Each routine refuses both the console's own code and a code outside its branch. It accepts
    // R1111, which sits below R11.
    for (const char* routine : {"porc_rec_crea", "porc_max_crea"}) {
        EXPECT_EQ(consoleCall(std::string("CALL ") + routine + "('R11')"), "45000: El receptor no pertenece a su banca");
        EXPECT_EQ(consoleCall(std::string("CALL ") + routine + "('R2')"), "45000: El receptor no pertenece a su banca");
        EXPECT_EQ(consoleCall(std::string("CALL ") + routine + "('R1111')"), "") << routine;
    }
    // TRIPLE A is left out of the check, so it shows that the refused creations added no other
    // lottery for R11 or R2.
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age IN ('R11', 'R2') AND codigo_lot <> 'TRIPLE A'"), "0");
}

TEST_F(ValoresReceptor, OneLotteryTakesItsOwnOrderAndIgnoresTheRepeatedPlaces) {
    as("0001", "red");
    // "13,5" uses a decimal comma and is stored as 13.5.
    ASSERT_EQ(recUno("R111", "TERMINAL", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13,5"}, "A",
                     "0001"),
              "");
    EXPECT_EQ(rec("R111", "TERMINAL"), "A:1/2/3/4/5/6/7/8/9/10/11/12/13.5");
    // Places 12 and 13 (values 8 and 9 again) are not read.
    ASSERT_EQ(consoleCall("CALL porc_rec_uno('R111','TERMINAL','=','=','=','=','=','=','=','=','=','88','99','=','=','=',"
                          "'=','=','0001')"),
              "");
    EXPECT_EQ(rec("R111", "TERMINAL"), "A:1/2/3/4/5/6/7/8/9/10/11/12/13.5");
    // v[3] and v[4] go to the fourth and fifth stored values, here 400 and 500.
    ASSERT_EQ(maxUno("R111", "TERMINAL", {"1", "2", "3", "400", "500", "6", "7", "8", "9", "10", "11", "12", "13"}, "0001"), "");
    EXPECT_EQ(max("R111", "TERMINAL"), "1/2/3/400/500/6/7/8/9/10/11/12/13");
    ASSERT_EQ(consoleCall("CALL porc_max_uno('R111','TERMINAL','=','=','=','=','=','=','=','77','66','=','=','=','=','=',"
                          "'=','0001')"),
              "");
    EXPECT_EQ(max("R111", "TERMINAL"), "1/2/3/400/500/6/7/8/9/10/11/12/13");
    // Each call is audited, including the one that changed nothing, hence 2.
    EXPECT_EQ(auditCount("porc_rec_uno R111 TERMINAL%"), 2);
    EXPECT_EQ(auditCount("porc_max_uno R111 TERMINAL%"), 2);
}

TEST_F(ValoresReceptor, SubBankConsoleWritesBelowItselfWithinItsMaximaAndKeepsTheState) {
    as("0001", "red");
    // R11 needs its own maxima rows before its cap can be set.
    ASSERT_EQ(consoleCall("CALL porc_max_crea('R11')"), "");
    // R11's maxima: tope_tri 1000 for TERMINAL, no cap elsewhere.
    ASSERT_EQ(maxUno("R11", "TERMINAL", {"=", "=", "=", "1000", "=", "=", "=", "=", "=", "=", "=", "=", "="}, "0001"), "");
    as("R11", "redr");
    struct Caso {
        std::string owner;
        Values v;
        std::string state, bank, refusal;
    };
    // keepAll gives a vector whose values are all kept. Only tope_tri differs between tri1000 and
    // tri1001, which sit at and just over R11's cap.
    Values tri1000 = keepAll(), tri1001 = keepAll();
    tri1000[3] = "1000";
    tri1001[3] = "1001";
    // Order matters: every refusal must leave the row as created, and only the last two calls
    // write. tri1000 sets 1000, then "D" resends R111's stored state, which is accepted because it
    // is no change.
    const std::vector<Caso> cases = {
        {"R11", keepAll(), "=", "R11", "El receptor no pertenece a su banca"},   // its own values
        {"R2", keepAll(), "=", "R11", "El receptor no pertenece a su banca"},
        {"R111", keepAll(), "=", "0001", "El receptor no pertenece a su banca"},   // another bank's code
        {"R111", tri1001, "=", "R11", "Tope de Triples supera el maximo de su banca (1000) en TERMINAL"},
        {"R111", keepAll(), "A", "R11", "Solo la banca central puede cambiar el estado de una loteria"},
        {"R111", tri1000, "=", "R11", ""},
        {"R111", keepAll(), "D", "R11", ""},   // the stored state sent back
    };
    for (const Caso& c : cases) {
        // The refusal text is the SQLSTATE 45000 followed by the routine's message.
        const std::string expected = c.refusal.empty() ? "" : "45000: " + c.refusal;
        EXPECT_EQ(recUno(c.owner, "TERMINAL", c.v, c.state, c.bank), expected) << c.owner << " " << c.refusal;
        // The maxima carry no state: the same refusals but the state's.
        EXPECT_EQ(maxUno(c.owner, "TERMINAL", c.v, c.bank), c.state == "A" ? "" : expected)
            << "maxima " << c.owner << " " << c.refusal;
    }
    // Only 1000 was written, and the state stayed D because "A" was refused.
    EXPECT_EQ(rec("R111", "TERMINAL"), "D:0/0/0/1000/0/0/0/0/0/0/0/0/0");
    EXPECT_EQ(max("R111", "TERMINAL"), "0/0/0/1000/0/0/0/0/0/0/0/0/0");
    // The super-user text passes the caps and changes the state, anywhere.
    as("R11", "superr");
    // The super-user login with kSuperUserText passes 1001 over R11's cap of 1000. It changes the
    // state, even for R2, which is outside R11's branch.
    ASSERT_EQ(recUno("R2", "TERMINAL", tri1001, "A", kSuperUserText), "");
    EXPECT_EQ(rec("R2", "TERMINAL"), "A:0/0/0/1001/0/0/0/0/0/0/0/0/0");
}

TEST_F(ValoresReceptor, SetWritersChangeExactlyTheirLotteries) {
    as("0001", "red");
    Values v = keepAll();
    v[0] = "9";
    v[12] = "2,5";
    // The set text "TRA,zam," names TRIPLE A and zamorano, and the trailing comma is accepted.
    // "2,5" reaches valor_esq_ter through v[12].
    ASSERT_EQ(recTodo("R111", "0001", "TRA,zam,", v, "D"), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_lot ORDER BY codigo_lot) FROM porcentaje_receptor WHERE codigo_age = "
                     "'R111' AND valor_por = 9 AND valor_esq_ter = 2.5 AND estado_lot = 'D'"),
              "TRIPLE A,zamorano");
    // An empty set is refused before any row is touched.
    EXPECT_EQ(recTodo("R111", "0001", "", v, "="), "45000: Debe seleccionar al menos una Lotería");
    v[3] = "700";
    // "TS" selects TRIPLE A alone, so only that row gets tope_tri 700.
    ASSERT_EQ(maxTodo("R111", "0001", "TS", v), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_lot) FROM maximos_receptor WHERE codigo_ban = 'R111' AND tope_tri = 700"),
              "TRIPLE A");
    // The audit text keeps the set as sent and ends with the number of rows written.
    EXPECT_EQ(auditCount("b_porc_rec_todo R111 loterias= TRA,zam,%filas=2"), 1);
    EXPECT_EQ(auditCount("b_porc_max_todo R111 loterias= TS%filas=1"), 1);
}

TEST_F(ValoresReceptor, CopiesCheckScopeAndCapsAndDeletionsStayInScope) {
    as("0001", "red");
    // Gives R1111 rows with valor_por 44 and maxima with tope_ter 300, as a source whose copies
    // can be recognised.
    ASSERT_EQ(consoleCall("CALL porc_rec_crea('R1111')"), "");
    exec("UPDATE porcentaje_receptor SET valor_por = 44, estado_lot = 'A' WHERE codigo_age = 'R1111'");
    ASSERT_EQ(consoleCall("CALL porc_max_crea('R1111')"), "");
    exec("UPDATE maximos_receptor SET tope_ter = 300 WHERE codigo_ban = 'R1111'");
    // Removes R11's receptor rows, so a copy from R11 finds nothing.
    exec("DELETE FROM porcentaje_receptor WHERE codigo_age = 'R11'");
    as("R11", "redr");
    struct Caso {
        std::string call, current, source, refusal;
    };
    // The refusals run first and leave R111 untouched. The last two cases copy R1111's rows over
    // R111's.
    for (const Caso& c : std::vector<Caso>{
             {"CALL porc_rec_copiar(", "R111", "R2", "El receptor de origen no pertenece a su banca"},
             {"CALL porc_rec_copiar(", "R11", "R1111", "El receptor no pertenece a su banca"},
             {"CALL porc_rec_copiar(", "R111", "r111", "El receptor de origen es el mismo"},
             {"CALL porc_rec_copiar(", "R111", "R11", "No Existen Datos para Copiar"},
             {"CALL porc_max_copiar(", "R111", "R11", "No Existen Datos para Copiar"},
             {"CALL porc_rec_copiar(", "R111", "R1111", ""},
             {"CALL porc_max_copiar(", "R111", "R1111", ""},
         }) {
        EXPECT_EQ(consoleCall(c.call + q(c.current) + "," + q(c.source) + ")"),
                  c.refusal.empty() ? "" : "45000: " + c.refusal)
            << c.call << " " << c.current << " " << c.source;
    }
    // All eight of R1111's rows reached R111.
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R111' AND valor_por = 44"), "8");
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R111' AND tope_ter = 300"), "8");
    // Values over the console's own maxima are not copied below it.
    exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, tope_ter) VALUES ('R11', 'CUATRO', 100)");
    EXPECT_EQ(consoleCall("CALL porc_max_copiar('R111','R1111')"),
              "45000: Los valores del origen superan los maximos de su banca");
    // Deletions.
    EXPECT_EQ(consoleCall("CALL DelPor02('R11','CUATRO')"), "45000: El receptor no pertenece a su banca");
    // The lottery is matched without regard to case: 'cuatro' deletes the CUATRO row.
    ASSERT_EQ(consoleCall("CALL DelPor02('R111','cuatro')"), "");
    ASSERT_EQ(consoleCall("CALL DelMax02('R111','CUATRO')"), "");
    // Each of the two tables lost only that one lottery: 8 - 1 = 7.
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R111'"), "7");
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R111'"), "7");
    // DelPor01 and DelMax01 take every remaining row of the owner.
    ASSERT_EQ(consoleCall("CALL DelPor01('R111')"), "");
    ASSERT_EQ(consoleCall("CALL DelMax01('R111')"), "");
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R111'"), "0");
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R111'"), "0");
    // R11's own CUATRO maxima row, inserted above, is untouched.
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R11'"), "1");
}

TEST_F(ValoresReceptor, GroupMaximaCapsCopiesAndViews) {
    exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, tope_tri, tope_ter) VALUES "
         "('R11', 'TRIPLE A', 0, 300), ('R11', 'TERMINAL', 500.25, 0), ('R11', 'CUATRO', 800, 200)");
    // 501 and 200 fit the smallest non-zero cap of each column, 500.25 and 200, with the triple's
    // cap rounded up; the zeros are left out.
    EXPECT_EQ(scalar("SELECT CONCAT(tope_tri, '/', tope_ter) FROM MaxRec WHERE codigo_ban = 'R11'"), "501/200");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_lot ORDER BY posicion) FROM LisLot"),
              "TRIPLE A,TERMINAL,CUATRO,LOTTO 1,GUACHARO,PAREJAS,zamorano,INACTIVA");
    as("0001", "red");
    // Calling it twice still audits one creation of eight rows.
    ASSERT_EQ(consoleCall("CALL maxi_grup_crea('01')"), "");
    ASSERT_EQ(consoleCall("CALL maxi_grup_crea('01')"), "");
    EXPECT_EQ(count("maximo_grupo", "codigo_Age = '01' AND Tope_Tri = 0"), "8");
    EXPECT_EQ(auditCount("maxi_grup_crea 01 loterias=8"), 1);
    // "2,5" is stored as 2.5 in Tope_Ter.
    ASSERT_EQ(consoleCall("CALL maxi_grup_uno('01','TRIPLE A','5000','2,5')"), "");
    // "=" keeps TERMINAL's Tope_Tri at 0, so only its Tope_Ter of 40 is set.
    ASSERT_EQ(consoleCall("CALL maxi_grup_uno('01','TERMINAL','=','40')"), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(codigo_lot, ':', 0e0+Tope_Tri, '/', 0e0+Tope_Ter) ORDER BY codigo_lot) "
                     "FROM maximo_grupo WHERE codigo_Age = '01' AND (Tope_Tri > 0 OR Tope_Ter > 0)"),
              "TERMINAL:0/40,TRIPLE A:5000/2.5");
    // A sub-bank's console: its own groups and below, under its caps (equal refused).
    as("R11", "redr");
    // Group 01 is outside R11's reach, while group 11 below is within it.
    EXPECT_EQ(consoleCall("CALL maxi_grup_crea('01')"), "45000: El grupo no pertenece a su banca");
    ASSERT_EQ(consoleCall("CALL maxi_grup_crea('11')"), "");
    // A value equal to R11's cap is refused: 501 fails for triples, and 500 passes that check only
    // to fail on terminals at 200.
    EXPECT_EQ(consoleCall("CALL maxi_grup_uno('11','TRIPLE A','501','1')"),
              "45000: Tope Triples ha sobrepasado el limite establecido!!!");
    EXPECT_EQ(consoleCall("CALL maxi_grup_uno('11','TRIPLE A','500','200')"),
              "45000: Tope Terminales ha sobrepasado el limite establecido!!!");
    // 500 and 199 both fall under R11's caps, so the write goes through.
    ASSERT_EQ(consoleCall("CALL maxi_grup_uno('11','TRIPLE A','500','199')"), "");
    EXPECT_EQ(consoleCall("CALL maxi_grup_copiar('11','01')"), "45000: El grupo de origen no pertenece a su banca");
    EXPECT_EQ(consoleCall("CALL maxi_grup_copiar('11','11')"), "45000: El grupo de origen es el mismo");
    // Group 111 belongs to R111, which is below R11, so it may receive a copy.
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('111', 'ABAJO', 'R111')");
    // The target comes first and the source second, as the audit text "111 desde 11" shows.
    EXPECT_EQ(consoleCall("CALL maxi_grup_copiar('111','11')"), "");
    EXPECT_EQ(count("maximo_grupo", "codigo_Age = '111'"), "8");
    EXPECT_EQ(auditCount("maxi_grup_copiar 111 desde 11 loterias=8"), 1);
}

TEST_F(ValoresReceptor, DeletingASubBankTakesItsValuesWithIt) {
    as("0001", "red");
    // Gives R12 and R2 full sets of values, so the deletion's reach can be measured against a
    // neighbour.
    for (const char* sql : {"CALL porc_rec_crea('R12')", "CALL porc_max_crea('R12')", "CALL porc_rec_crea('R2')",
                            "CALL porc_max_crea('R2')"})
        ASSERT_EQ(consoleCall(sql), "") << sql;
    // Group 12 belongs to R12, so its group maxima should go with R12.
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('12', 'DEL NORTE', 'R12')");
    ASSERT_EQ(consoleCall("CALL maxi_grup_crea('12')"), "");
    ASSERT_EQ(consoleCall("CALL maxi_grup_crea('01')"), "");
    // One deletion clears R12's receptor values, its maxima and its group's maxima.
    ASSERT_EQ(consoleCall("CALL b_rec_eli('R12')"), "");
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R12'"), "0");
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R12'"), "0");
    EXPECT_EQ(count("maximo_grupo", "codigo_Age = '12'"), "0");
    // Nobody else's.
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R2'"), "8");
    EXPECT_EQ(count("maximos_receptor", "codigo_ban = 'R2'"), "8");
    EXPECT_EQ(count("maximo_grupo", "codigo_Age = '01'"), "8");
    // A refused deletion keeps them.
    ASSERT_EQ(consoleCall("CALL porc_rec_crea('R1')"), "");
    // Only a non-empty answer is checked here, and the refused deletion leaves R1's eight rows in
    // place.
    EXPECT_NE(consoleCall("CALL b_rec_eli('R1')"), "");
    EXPECT_EQ(count("porcentaje_receptor", "codigo_age = 'R1'"), "8");
}

}  // namespace
}  // namespace gvb::test
