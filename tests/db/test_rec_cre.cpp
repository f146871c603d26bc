// The sub-bank writer b_rec_cre: creating and changing a sub-bank with its scope, its parent and depth
// rules, option 12 kept from other consoles, and a move that re-levels the sub-tree and its agencies.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

class RecCre : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        exec("UPDATE version SET max_rec = 3");
    }
    struct Call {
        std::string op, code, parent;
        std::string options = "100000000000";
        std::string name = "NUEVO";
        std::string level = "1";
    };
    // The call as the console makes it, signed in as the bank's console user.
    std::string creAs(const std::string& bank, const std::string& login, const Call& c) {
        signInAs(bank, login);
        const std::string args = q(c.code) + "," + q(c.name) + ",'CALLE 1','0212'," + q("A") + ",'B','2'," +
                                 q(c.options) + "," + q(c.parent) + "," + q(c.level) + ",'99999999','0.50','1'," +
                                 q(c.op) + "," + q(login) + "," + q(bank) + "," + q(tokenOf(bank));
        return consoleScalar("SELECT b_rec_cre(" + args + ")  as Yeap");
    }
    std::string office(const Call& c) { return creAs("0001", "red", c); }
    std::string subBank(const Call& c) { return creAs("R11", "redr", c); }
    void optionsOf(const std::string& bank, const std::string& options) {
        exec("UPDATE datos_banca SET encargado_ban = " + q(options) + " WHERE codigo_ban = " + q(bank));
    }
    std::string row(const std::string& code) {
        return scalar("SELECT CONCAT_WS('|', codigo_pad, porcentaje_1_ban, encargado_ban, nombre_ban) FROM datos_banca "
                      "WHERE codigo_ban = " + q(code));
    }
};

TEST_F(RecCre, AnswersOneOrTheReasonAndStoresOnlyWhatItAccepts) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R121', 'BAJO R12', 'R12')");
    optionsOf("R11", "100000000010");   // creates children and grandchildren
    const std::string tables = "SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(CONCAT(codigo_ban, codigo_pad, nombre_ban, "
                               "encargado_ban) ORDER BY codigo_ban)) FROM datos_banca";
    struct Case {
        const char* name;
        bool office;
        Call call;
        const char* answer;
    } cases[] = {
        {"code already present", true, {"A", "R2", ""}, "Código de Receptor Repetido"},
        {"code with a sign", true, {"A", "N-1", ""}, "El codigo del receptor solo admite letras y numeros (hasta 10)"},
        {"parent outside the caller's sub-tree", false, {"A", "N2", "R2"}, "El receptor padre R2 no pertenece a su red"},
        {"a sub-bank console without a parent", false, {"A", "N2", ""}, "Debe Selecionar un Receptor Padre....."},
        {"parent equal to the code", true, {"M", "R2", "R2"}, "El Código de Receptor no debe ser igual al Codigo Padre"},
        {"parent inside its own sub-tree", true, {"M", "R1", "R111"}, "No puede ser receptor de un sub-nivel suyo..."},
        {"new level 4", true, {"A", "N3", "R111"}, "No puede Crear Receptor....Excede el maximo de niveles"},
        {"a move that pushes a child to level 4", true, {"M", "R12", "R11"}, "4  Sobrepasa Los Niveles Maximos permitidos...."},
        {"a sub-bank changes a receiver outside its tree", false, {"M", "R2", "R11"}, "El receptor R2 no pertenece a su red"},
        {"a sub-bank changes itself", false, {"M", "R11", "R1"}, "El receptor R11 no pertenece a su red"},
        {"unknown parent", true, {"A", "N4", "RX"}, "El receptor padre no existe"},
        {"unknown operation", true, {"X", "N4", ""}, "Operacion invalida"},
        {"no direct agencies for one that has them", true, {"M", "R1", "", "000000000000"},
         "No puede Cambiarle Status al Receptor porque Tiene hijos. Elimine los hijos y proceda"},
        {"the same from a sub-bank console", false, {"M", "R111", "R11", "010000000000"},
         "No puede Cambiarle Status al Receptor porque Tiene hijos. Elimine los hijos y proceda"},
    };
    const std::string before = scalar(tables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.office ? office(c.call) : subBank(c.call), c.answer);
        EXPECT_EQ(auditCount("b_rec_cre " + c.call.op + " " + c.call.code + " % | RECHAZADO: " + c.answer), 1);
    }
    EXPECT_EQ(scalar(tables), before);

    // The identity comes first: a user that is not this connection's.
    signInAs("0001", "red");
    EXPECT_EQ(consoleScalar("SELECT b_rec_cre('N5','X','','','A','B','2','','','1','0','0','0','A','redr','0001'," +
                            q(tokenOf("0001")) + ") as Yeap"),
              "La sesion de esta conexion no es la de ese usuario");

    // The head office hangs a first-level sub-bank; the level is the server's, whatever was sent.
    EXPECT_EQ(office({"A", "N 1", "", "100000000000", "NUEVO", "7"}), "1");
    EXPECT_EQ(row("N1"), "|1|100000000000|NUEVO");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', direccion_ban, telefono_ban, estado_ban, tipo_ban, max_deuda, jugada_min, "
                     "ticket_min, porcentaje_2_ban) FROM datos_banca WHERE codigo_ban = 'N1'"),
              "CALLE 1|0212|A|B|99999999.00|0.50|1.00|2");
    EXPECT_EQ(auditCount("b_rec_cre A N 1 %") - auditCount("b_rec_cre A N 1 % | RECHAZADO%"), 1);
    // Without agencies of its own a sub-bank may stop owning them directly.
    EXPECT_EQ(office({"M", "R12", "R1", "000000000001"}), "1");
    EXPECT_EQ(row("R12"), "R1|2|000000000001|NUEVO");
}

TEST_F(RecCre, AConsoleLimitedToGrandchildrenHangsNothingBelowItself) {
    optionsOf("R11", "100000000020");
    EXPECT_EQ(subBank({"A", "N6", "R11"}), "No Puede crear Receptores Hijos");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca WHERE codigo_ban = 'N6'"), "0");
    // Changing a grandchild that stays where it is goes on.
    EXPECT_EQ(subBank({"M", "R1111", "R111", "100000000000", "CUARTO"}), "1");
    EXPECT_EQ(row("R1111"), "R111|4|100000000000|CUARTO");
}

TEST_F(RecCre, OptionTwelveIsTheHeadOfficesToChange) {
    optionsOf("R11", "100000000010");
    optionsOf("R111", "100000000001");
    EXPECT_EQ(subBank({"M", "R111", "R11", "110000000000", "CENTRO UNO"}), "1");
    EXPECT_EQ(row("R111"), "R11|3|110000000001|CENTRO UNO") << "option 12 kept, the rest stored";
    EXPECT_EQ(subBank({"A", "N7", "R11", "100000000001"}), "1");
    EXPECT_EQ(row("N7"), "R11|3|100000000000|NUEVO") << "a new one gets '0'";
    EXPECT_EQ(office({"M", "R111", "R11", "100000000000", "CENTRO UNO"}), "1");
    EXPECT_EQ(row("R111"), "R11|3|100000000000|CENTRO UNO");
}

TEST_F(RecCre, AMoveRelevelsTheSubTreeAndItsAgencies) {
    const std::string id11 = scalar("SELECT id_rec FROM datos_banca WHERE codigo_ban = 'R11'");
    const std::string id111 = scalar("SELECT id_rec FROM datos_banca WHERE codigo_ban = 'R111'");
    EXPECT_EQ(office({"M", "R11", "", "100000000000", "NORTE CENTRO"}), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(codigo_ban, ':', porcentaje_1_ban, ':', b_niv_rec(codigo_ban)) "
                     "ORDER BY codigo_ban) FROM datos_banca WHERE codigo_ban LIKE 'R11%'"),
              "R11:1:1,R111:2:2,R1111:3:3");
    EXPECT_EQ(row("R11"), "|1|100000000000|NORTE CENTRO");
    EXPECT_EQ(scalar("SELECT CONCAT_WS(',', niv2, niv3, IFNULL(niv4, '-')) FROM agencias_pad_fis WHERE cod_agencia = 'A111'"),
              id11 + "," + id111 + ",-");
    // Back below R1 its deepest receiver would stand on level 4.
    EXPECT_EQ(office({"M", "R11", "R1", "100000000000", "NORTE CENTRO"}), "4  Sobrepasa Los Niveles Maximos permitidos....");
    EXPECT_EQ(row("R11"), "|1|100000000000|NORTE CENTRO");
}

// One code names one thing: a sub-bank is refused an agency's code, in words, from the head office
// and from a sub-bank, and an agency a sub-bank's code (the head office's included); nothing is stored.
// Data of an earlier build holding such a code is named by b_codigos_dobles, which the loader prints.
TEST_F(RecCre, ACodeNamesOneThing) {
    optionsOf("R11", "100000000010");
    const std::string before = scalar("SELECT COUNT(*) FROM datos_banca") + "|" +
                               scalar("SELECT COUNT(*) FROM agencias_banca");
    EXPECT_EQ(office({"A", "A11", "R1"}), "El codigo A11 ya es de una agencia: un receptor lleva otro");
    EXPECT_EQ(subBank({"A", "A1", "R11", "100000000000", "NUEVO", "3"}),
              "El codigo A1 ya es de una agencia: un receptor lleva otro");
    signInAs("0001", "red");
    const std::string tail = ",'x','','0212','','C1','A','SI','6','','','','Z1','100','100','999','0114','{}')";
    EXPECT_EQ(consoleCall("CALL b_agre_age('R1','R12'" + tail),
              "45000: El codigo R12 ya es de un receptor: una agencia lleva otro");
    EXPECT_EQ(consoleCall("CALL b_agre_age('R1','0001'" + tail),
              "45000: El codigo 0001 ya es de un receptor: una agencia lleva otro");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca") + "|" + scalar("SELECT COUNT(*) FROM agencias_banca"), before);
    EXPECT_EQ(auditCount("b_rec_cre A A11 % | RECHAZADO: El codigo A11 ya es de una agencia%"), 1);
    EXPECT_EQ(scalar("SELECT b_codigos_dobles()"), "");
    exec(
        "INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('A2', 'VIEJO', 'R1'), ('A11', 'VIEJO', 'R1')");
    EXPECT_EQ(scalar("SELECT b_codigos_dobles()"), "A11, A2");
}

// Every routine that makes an agency or a sub-bank asks the one check of a code's kind, so a new writer
// that skips it fails here.
TEST_F(RecCre, EveryWriterThatMakesACodeChecksItsKind) {
    const Rows writers = rows(
        "SELECT LOWER(ROUTINE_NAME), ROUTINE_DEFINITION REGEXP 'b_codigo_ajeno_error' FROM information_schema.ROUTINES "
        "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_DEFINITION REGEXP "
        "'(INSERT|REPLACE)([[:space:]]+(IGNORE|INTO))*[[:space:]]+`?(datos_banca|agencias_banca)`?[[:space:](]' "
        "ORDER BY 1");
    EXPECT_EQ(writers, (Rows{{"b_age_guarda", "1"}, {"b_rec_cre", "1"}}));
}

}  // namespace
