// Members of the limit groups and the combinations of prize values on the server: b_tope_grupo_age
// edits each agency's one groups text (identity first, all or nothing, agencies and groups outside
// the caller's sub-tree named and refused, the console's leading "0" read back, audited only when
// something changed), and bl_val_pre_moni lists the distinct prize values of a receiver's sub-tree
// as stored, per receiver, group and kind, within the caller's sub-tree.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

class LimitGroups : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // One-character and three-character codes, as the console sends them.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, grupo) VALUES "
             "('5', 'R1', 'AGENCIA CINCO', ''), ('123', 'R2', 'AGENCIA CIENTO', '/01')");
    }
    std::string members(const std::string& group, const std::string& list, const std::string& op,
                        const std::string& user = "red", const std::string& bank = "0001") {
        return consoleScalar("SELECT b_tope_grupo_age(" + q(group) + "," + q(list) + "," + q(op) + "," + q(user) + "," +
                             q(bank) + "," + q(tokenOf(bank)) + ") AS baca");
    }
    std::string groupsOf(const std::string& agency) {
        return scalar("SELECT grupo FROM agencias_banca WHERE codigo_age = " + q(agency));
    }
    std::string allGroups() {
        return scalar("SELECT GROUP_CONCAT(codigo_age, '=', grupo ORDER BY codigo_age SEPARATOR ' ') FROM agencias_banca");
    }
};

TEST_F(LimitGroups, AddingAndRemovingEditTheGroupsTextOnce) {
    signInAs("0001", "red");
    struct Case {
        const char* list;
        const char* op;
        const char* answer;
        const char* texts;   // 5, 123, A1 afterwards
    } cases[] = {
        // "05" names no agency: it is the console's "0" before the one-character code 5. A text
        // without its last slash is mended as the group goes in.
        {"05$123$", "A", "1", "/07/ /01/07/ /01/07/"},
        {"05$123$", "A", "0", "/07/ /01/07/ /01/07/"},          // already members: nothing changes
        {"A1$5$", "A", "0", "/07/ /01/07/ /01/07/"},
        {"5$A1$", "E", "1", " /01/07/ /01/"},                   // removing sends the codes as listed
        {"5$", "E", "0", " /01/07/ /01/"},
        {"", "A", "0", " /01/07/ /01/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(members("07", c.list, c.op), c.answer) << c.list << " " << c.op;
        EXPECT_EQ(groupsOf("5") + " " + groupsOf("123") + " " + groupsOf("A1"), c.texts) << c.list << " " << c.op;
    }
    // Only the calls that changed something are audited.
    EXPECT_EQ(auditCount("b_tope_grupo_age 07 %"), 2);
    // The membership every other reader uses.
    EXPECT_EQ(scalar("SELECT CONCAT(b_cualgrupo('123', '07'), b_cualgrupo('5', '07'), b_cualgrupo('A1', '01'))"), "SINOSI");
}

TEST_F(LimitGroups, ACodeThatExistsAsSentIsNotReadAsAnother) {
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, grupo) VALUES ('05', 'R1', 'CERO CINCO', '')");
    signInAs("0001", "red");
    EXPECT_EQ(members("01", "05$", "A"), "1");
    EXPECT_EQ(groupsOf("05") + "|" + groupsOf("5"), "/01/|");
}

TEST_F(LimitGroups, ASubBankReachesOnlyItsSubTreeAndARefusedCallChangesNothing) {
    signInAs("R11", "redr");
    const std::string before = allGroups();
    struct Case {
        std::string group, list, op, user, bank;
        const char* answer;
    } cases[] = {
        {"11", "A111$A2$ZZ$", "A", "redr", "R11",
         "Agencia A2 no pertenece a su red; Agencia ZZ no pertenece a su red"},
        {"11", "A1$", "A", "redr", "R11", "Agencia A1 no pertenece a su red"},   // the parent's agency
        {"01", "A111$", "A", "redr", "R11", "El grupo no pertenece a su red"},
        {"99", "A111$", "A", "redr", "R11", "El grupo no existe"},
        {"11", "A111$", "X", "redr", "R11", "Operacion invalida"},
        {"11", "A111$", "A", "redr", "R1", "La sesion de esta conexion no es la de ese usuario"},
        {"11", "A111$", "A", "red", "R11", "La sesion de esta conexion no es la de ese usuario"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(consoleScalar("SELECT b_tope_grupo_age(" + q(c.group) + "," + q(c.list) + "," + q(c.op) + "," +
                                q(c.user) + "," + q(c.bank) + "," + q("TOK-SHARED") + ") AS baca"),
                  c.answer)
            << c.group << " " << c.list;
    }
    EXPECT_EQ(allGroups(), before);
    EXPECT_EQ(auditCount("b_tope_grupo_age % | RECHAZADO: %"), 7);
    // Its own agencies, down its sub-tree.
    EXPECT_EQ(members("11", "A111$A1111$", "A", "redr", "R11"), "1");
    EXPECT_EQ(groupsOf("A111") + groupsOf("A1111"), "/11//11/");
    EXPECT_EQ(scalar("SELECT b_cualgrupo('A1111', '11')"), "SI");
}

TEST_F(LimitGroups, WithoutTheRightOrASessionNothingChanges) {
    addUser("0001", "sin90", "clave-sin90", rightsWith({1, 75}));
    signInAs("0001", "sin90");
    EXPECT_EQ(members("07", "A2$", "A", "sin90"), "No tiene permiso para esta operacion");
    EXPECT_EQ(groupsOf("A2"), "/01/");
}

// ---- bl_val_pre_moni ----------------------------------------------------------------------------

class PrizeValues : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // Columns: agency, lottery, state, valor_tri, valor_ter, valor_arr, valor_pun, valor_esq_ter.
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_tri, valor_ter, valor_arr, "
             "valor_pun, valor_esq_ter) VALUES "
             "('A1', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0), ('A1', 'TERMINAL', 'A', 1250, 60.5, 10, 5, 0), "
             "('A1111', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0), ('A1111', 'CUATRO', 'A', 600, 70, 0, 0, 4500.1234), "
             "('A111', 'LOTTO 1', 'A', 30, 0, 0, 0, 0), ('A11', 'TERMINAL', 'D', 1, 1, 1, 1, 1), "
             "('A2', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0), ('A2', 'TERMINAL', 'A', 900.25, 60, 10, 5, 0)");
    }
    std::string combos(const std::string& receiver, const std::string& group, const std::string& kind,
                       const std::string& bank = "0001", const std::string& user = "red") {
        std::string out;
        for (const auto& r : consoleRows("CALL bl_val_pre_moni(" + q(receiver) + "," + q(group) + "," + q(kind) +
                                         ",'agencias'," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) + ")")) {
            if (!out.empty()) out += "; ";
            for (size_t i = 0; i < r.size(); ++i) out += (i ? " " : "") + r[i];
        }
        return out;
    }
};

TEST_F(PrizeValues, OneRowPerCombinationOfTheReceiversSubTreeAsStored) {
    signInAs("0001", "red");
    const std::string triple = "LOTERIA S 1250.0000 60.5000 10.0000 5.0000 0.0000";
    const std::string terminal = "LOTERIA N 1250.0000 60.5000 10.0000 5.0000 0.0000";
    const std::string four = "LOTERIA P 600.0000 70.0000 0.0000 0.0000 4500.1234";
    const std::string figure = "ANIMALITOS 1 30.0000 0.0000 0.0000 0.0000 0.0000";
    struct Case {
        const char* receiver;
        const char* group;
        const char* kind;
        std::string rows;
    } cases[] = {
        // R1 reaches A1, A111 and A1111, three levels below it; A1 and A1111 share the triple's line.
        {"R1", "Todos", "Todas", figure + "; " + terminal + "; " + four + "; " + triple},
        {"R1", "Todos", "Sin_Signo", terminal},
        {"R1", "Todos", "Con_Signo", triple},
        {"R1", "Todos", "Cuatro_Cifras", four},
        {"R1", "Todos", "Figuras", figure},
        {"R11", "Todos", "Sin_Signo", ""},                 // A11's row is inactive
        {"R1111", "Todos", "Todas", four + "; " + triple},
        {"R2", "Todos", "Figuras", ""},
        {"Todos", "Todos", "Sin_Signo", "LOTERIA N 900.2500 60.0000 10.0000 5.0000 0.0000; " + terminal},
        {"Todos", "01", "Con_Signo", triple},              // A1 and A2 are members of 01
        {"R1", "07", "Todas", terminal + "; " + triple},  // of R1's agencies only A1 is in 07
        {"R2", "11", "Todas", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(combos(c.receiver, c.group, c.kind), c.rows) << c.receiver << " " << c.group << " " << c.kind;
}

TEST_F(PrizeValues, ASubBankConsoleSeesItsOwnSubTreeAndIsRefusedAnyOther) {
    signInAs("R11", "redr");
    EXPECT_EQ(combos("Todos", "Todos", "Todas", "R11", "redr"),
              "ANIMALITOS 1 30.0000 0.0000 0.0000 0.0000 0.0000; LOTERIA P 600.0000 70.0000 0.0000 0.0000 4500.1234; "
              "LOTERIA S 1250.0000 60.5000 10.0000 5.0000 0.0000");
    auto call = [&](const std::string& receiver, const std::string& kind, const std::string& query) {
        return consoleCall("CALL bl_val_pre_moni(" + q(receiver) + ",'Todos'," + q(kind) + "," + q(query) +
                           ",'R11','redr','TOK-SHARED')");
    };
    EXPECT_EQ(call("R1", "Todas", "agencias"), "45000: El receptor no pertenece a su red");
    EXPECT_EQ(call("R2", "Todas", "agencias"), "45000: El receptor no pertenece a su red");
    EXPECT_EQ(call("R9", "Todas", "agencias"), "45000: El receptor no existe");
    EXPECT_EQ(call("R111", "Otras", "agencias"), "45000: Tipo de loteria invalido");
    EXPECT_EQ(call("R111", "Todas", "receptores"), "45000: Consulta invalida");
    EXPECT_EQ(consoleCall("CALL bl_val_pre_moni('R111','Todos','Todas','agencias','R11','red','TOK-SHARED')"),
              "45000: La sesion de esta conexion no es la de ese usuario");
}

}  // namespace
