// The expenses' routines: the concept tree's writer, the branch test, an expense and its one reversal,
// the conciliation state.
#include "tests/support/ExpensesFixture.h"

#include <array>
#include <vector>

namespace gvb::test {
namespace {

class Gastos : public ExpensesDb {
protected:
    void SetUp() override {
        ExpensesDb::SetUp();
        if (HasFatalFailure()) return;
        signInAs("0001", "red");
    }
    std::string conceptRow(const std::string& id) {
        return scalar("SELECT CONCAT_WS('|', descripcion, banca, id_pad, tipo) FROM gastos_concepto WHERE id = " + id);
    }
};

TEST_F(Gastos, ConceptWriterAddsChangesAndDeletesWithinTheRules) {
    // Ids follow creation order: Oficina (1) is a grouping concept at the top, Papeleria (2) is a
    // final concept under 1, and Limpieza (3) is a grouping concept under 1, so the later cases
    // work on the tree 1 > {2, 3}.
    const std::string oficina = conceptCall("0", "Oficina", "0", "0", "A");
    ASSERT_EQ(oficina, "Gasto agregado con el numero 1");
    ASSERT_EQ(conceptCall("0", "Papeleria", "1", "1", "A"), "Gasto agregado con el numero 2");
    ASSERT_EQ(conceptCall("0", "Limpieza", "1", "0", "A"), "Gasto agregado con el numero 3");
    EXPECT_EQ(conceptRow("2"), "Papeleria|0001|1|1");
    // Concept 50 exists but belongs to R11, so it tests the bank check rather than the existence
    // check. The expense on concept 2 gives 2 movements, which blocks turning it into a grouping
    // concept and deleting it.
    addConcept(50, "Otra banca", 0, '0', "R11");
    addExpense(1, "2026-12-10", "resmas", "10.00", 2);

    struct Case {
        const char *id, *desc, *parent, *tipo, *op, *expected;
    };
    // Each case breaks exactly one rule against the tree above. For example, moving 1 under 3 is
    // refused because 3 already hangs under 1, and moving 1 under itself is refused by the same
    // cycle rule. An empty parent is refused, while "0" means the top.
    const Case cases[] = {
        {"0", "Lapices", "2", "1", "A", "El gasto padre debe ser un gasto agrupador"},
        {"0", "Lapices", "50", "1", "A", "El gasto padre no existe en su banca"},
        {"0", "Lapices", "", "1", "A", "El gasto padre no es valido"},
        {"0", "", "0", "1", "A", "Ingrese la descripcion"},
        {"0", "Lapices", "0", "2", "A", "El tipo debe ser 0 (agrupador) o 1 (final)"},
        {"1", "Oficina", "3", "0", "M", "Un gasto no puede quedar debajo de si mismo"},
        {"1", "Oficina", "1", "0", "M", "Un gasto no puede quedar debajo de si mismo"},
        {"1", "Oficina", "0", "1", "M", "Un gasto con gastos debajo no puede ser final"},
        {"2", "Papeleria", "1", "0", "M", "Un gasto con movimientos no puede ser agrupador"},
        {"50", "Mia", "0", "0", "M", "El gasto no existe en su banca"},
        {"1", "", "", "", "E", "El gasto tiene gastos debajo: no se puede eliminar"},
        {"2", "", "", "", "E", "El gasto tiene movimientos: no se puede eliminar"},
        {"", "", "", "", "E", "Seleccione un gasto"},
        {"99", "", "", "", "E", "El gasto no existe en su banca"},
        {"50", "", "", "", "E", "El gasto no existe en su banca"},
        {"3", "Limpieza", "0", "0", "X", "Operacion desconocida"},
    };
    // Snapshot of the whole tree, so the comparison after the loop proves that none of the refused
    // calls touched a row.
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, descripcion, id_pad, tipo) ORDER BY id) "
                                      "FROM gastos_concepto");
    for (const Case& c : cases)
        EXPECT_EQ(conceptCall(c.id, c.desc, c.parent, c.tipo, c.op), c.expected) << c.op << " " << c.id << " " << c.parent;
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, descripcion, id_pad, tipo) ORDER BY id) FROM gastos_concepto"),
              before);
    // Every case leaves a refused audit row, so there are at least as many rows as cases. GE
    // allows for other rows that match the pattern.
    EXPECT_GE(auditCount("b_gastos_concepto % | RECHAZADO: %"), 16);

    // Allowed: a move under another grouping concept, a grouping concept without children made final,
    // a final one without expenses made grouping, a delete of a leaf without expenses.
    EXPECT_EQ(conceptCall("3", "Limpieza y aseo", "0", "1", "M"), "Gasto 3 modificado");
    // The move to the top and the change to final both succeed because 3 has neither children nor
    // expenses.
    EXPECT_EQ(conceptRow("3"), "Limpieza y aseo|0001|0|1");
    EXPECT_EQ(conceptCall("3", "Limpieza y aseo", "0", "0", "M"), "Gasto 3 modificado");
    // This is the move refused in the table. It passes now because 3 no longer descends from 1, so
    // no cycle forms.
    EXPECT_EQ(conceptCall("1", "Oficina", "3", "0", "M"), "Gasto 1 modificado");
    EXPECT_EQ(conceptRow("1"), "Oficina|0001|3|0");
    // The new id is 51, one past concept 50, which is R11's. Numbering therefore continues from
    // the highest id of any bank, not only of this one.
    EXPECT_EQ(conceptCall("0", "Temporal", "0", "1", "A"), "Gasto agregado con el numero 51");
    EXPECT_EQ(conceptCall("51", "", "", "", "E"), "Gasto 51 eliminado");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gastos_concepto WHERE id = 51"), "0");

    // The text is stored as typed and changes no statement.
    const std::string odd = "O'Brien \\ \"; drop table x";
    // Quotes, a backslash and a semicolon reach the routine as one text value. Reading it back
    // unchanged shows it was stored as typed.
    EXPECT_EQ(conceptCall("0", odd, "0", "0", "A"), "Gasto agregado con el numero 52");
    EXPECT_EQ(scalar("SELECT descripcion FROM gastos_concepto WHERE id = 52"), odd);
}

TEST_F(Gastos, ConceptWriterNeedsTheIdentityAndTheRight) {
    // Overwrites only the 93rd character of red's nivel_ban with '0' and keeps the rest. The
    // permission refusal that follows shows the concept writer checks that character.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 92), '0', SUBSTRING(nivel_ban, 94)) "
         "WHERE usuario_ban = 'red'");
    EXPECT_EQ(conceptCall("0", "Oficina", "0", "0", "A"), "No tiene permiso para esta operacion");
    // Another user's name on this connection's session.
    signInAs("R11", "redr");
    EXPECT_EQ(conceptCall("0", "Oficina", "0", "0", "A", "0001", "red"), "La sesion de esta conexion no es la de ese usuario");
    // User and bank match the session, but the token is another bank's, so the device check
    // refuses.
    EXPECT_EQ(consoleScalar("SELECT b_gastos_concepto('0', 'x', '0', '0', 'A', 'redr', 'R11', 'TOK-0001')"),
              "Equipo no autorizado para esta banca");
    // None of the refusals, including the permission refusal, wrote a concept.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gastos_concepto"), "0");
    // R11's own tree is its own.
    EXPECT_EQ(conceptCall("0", "Oficina", "0", "0", "A", "R11", "redr"), "Gasto agregado con el numero 1");
    // The bank stored is the session's bank, R11.
    EXPECT_EQ(conceptRow("1"), "Oficina|R11|0|0");
}

// esmigasto(node, ancestor, bank) gives 1 only when node lies strictly below ancestor within that
// bank, and ancestor 0 stands for the top. A node is not below itself. Another bank's node gives
// 0, and so do an empty node and a non-numeric ancestor. The 7/8 cycle gives 1 for its partner and
// 0 for anything else, so the walk up the parents ends instead of looping.
TEST_F(Gastos, BranchTestNameAndKind) {
    // 0001: 1 > 2 > 3 (3 final), 4 at the top; R11: 9. 7 and 8 point at each other (stored damage).
    addConcept(1, "Oficina", 0, '0');
    addConcept(2, "Insumos", 1, '0');
    addConcept(3, "Papeleria", 2, '1');
    addConcept(4, "Viaticos", 0, '1');
    addConcept(7, "Ciclo A", 8, '0');
    addConcept(8, "Ciclo B", 7, '0');
    addConcept(9, "Ajena", 0, '1', "R11");
    struct Case {
        const char *node, *ancestor, *bank, *expected;
    };
    const Case cases[] = {
        {"3", "3", "0001", "0"}, {"3", "2", "0001", "1"}, {"3", "1", "0001", "1"}, {"2", "3", "0001", "0"},
        {"4", "1", "0001", "0"}, {"3", "0", "0001", "1"}, {"4", "0", "0001", "1"}, {"9", "0", "0001", "0"},
        {"9", "0", "R11", "1"},  {"3", "1", "R11", "0"},  {"7", "1", "0001", "0"}, {"7", "8", "0001", "1"},
        {"", "0", "0001", "0"},  {"3", "x", "0001", "0"},  {"3", "9", "0001", "0"}, {"9", "1", "R11", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(consoleScalar("SELECT esmigasto(" + q(c.node) + "," + q(c.ancestor) + "," + q(c.bank) + ")"),
                  c.expected) << c.node << " under " << c.ancestor << " at " << c.bank;
    // CualGasto returns the description and accepts a quoted id under either letter case. GastoTp
    // returns the type, and NULL for an unknown id.
    EXPECT_EQ(consoleScalar("SELECT CONCAT_WS('|', CualGasto(3), cualgasto('4'), GastoTp(3), GastoTp(2), "
                            "IFNULL(GastoTp(99), 'null'))"),
              "Papeleria|Viaticos|1|0|null");
}

TEST_F(Gastos, ExpenseIsRecordedPendingAndReversedOnce) {
    addConcept(6, "Oficina", 0, '0');
    addConcept(7, "Papeleria", 6, '1');
    addConcept(9, "Ajena", 0, '1', "R11");
    // The expense helper returns the new row's id, or "0" when the routine refuses.
    const std::string id = expense("2026-03-03", "Resmas", "2750.40", "7");
    ASSERT_NE(id, "0");
    // A new expense starts pending (P) with no state date. fechah is the fixture clock's recording
    // time, not the expense date. gasto_data is kept as sent, and id_revierte is NULL.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha, fechah, descripcion, monto, tip_gas, est, IFNULL(fecha_est, '-'), "
                     "codigo_ban, gasto_data, IFNULL(id_revierte, '-')) FROM gastosgene WHERE id = " + id),
              "2026-03-03|2026-12-14 10:00:00|Resmas|2750.40|7|P|-|0001|{\"moneda\" : \"USD\" }|-");
    // The same amount in another currency, and another expense of the same day.
    const std::string bs = expense("2026-03-03", "Resmas", "2750.40", "7", "BS");
    ASSERT_NE(bs, "0");

    // A reversal names the expense it cancels: the one named, not the first identical one, and only
    // when bank, concept, date, currency and amount match; each expense is reversed once.
    const std::string twin = expense("2026-03-03", "Resmas", "2750.40", "7");
    ASSERT_NE(twin, "0");
    // Each tuple fails one condition: no id, a non-numeric id, an amount one cent off, another
    // day, an expense in another currency, or a currency different from the twin's.
    for (const auto& [day, amount, reverses, currency] : std::vector<std::array<std::string, 4>>{
             {"2026-03-03", "-2750.40", "", "USD"},        // names none
             {"2026-03-03", "-2750.40", "x", "USD"},       // names no id
             {"2026-03-03", "-2750.41", twin, "USD"},
             {"2026-03-04", "-2750.40", twin, "USD"},
             {"2026-03-03", "-2750.40", bs, "USD"},         // another currency's
             {"2026-03-03", "-2750.40", twin, "BS"}}) {
        EXPECT_EQ(reversal(day, "Revertir", amount, "7", reverses, currency), "0") << day << amount << reverses << currency;
    }
    // At least the first two tuples, which name no expense, are refused with this text.
    EXPECT_GE(auditCount("b_gasto_carga % | RECHAZADO: Los datos del gasto no indican el gasto que se revierte"), 2);
    // The amount is written with a thousands comma and is stored as -2750.40. The reversal
    // attaches to the twin even though the first expense is identical and older.
    const std::string rev = reversal("2026-03-03", "Revertir Gasto : " + twin + " de Papeleria", "-2,750.40", "7", twin);
    ASSERT_NE(rev, "0");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', monto, id_revierte) FROM gastosgene WHERE id = " + rev), "-2750.40|" + twin);
    // The twin already has its reversal, so a second one is refused.
    EXPECT_EQ(reversal("2026-03-03", "Otra vez", "-2750.40", "7", twin), "0");
    // No row reverses the first expense yet, which confirms the earlier reversal went to the twin.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gastosgene WHERE id_revierte = " + id), "0");
    const std::string revFirst = reversal("2026-03-03", "Revertir", "-2750.40", "7", id);
    EXPECT_EQ(scalar("SELECT id_revierte FROM gastosgene WHERE id = " + revFirst), id);
    // The bolivar expense is still there to be reversed, once.
    const std::string revBs = reversal("2026-03-03", "Revertir", "-2750.40", "7", bs, "BS");
    // The bolivar expense is matched only with the BS currency, and it too can be reversed once.
    EXPECT_EQ(scalar("SELECT id_revierte FROM gastosgene WHERE id = " + revBs), bs);
    EXPECT_EQ(reversal("2026-03-03", "Revertir", "-2750.40", "7", bs, "BS"), "0");

    // Limits back-dating to 10 days before the fixture's today. The case 11 days back is refused,
    // and the one 10 days back after the loop is accepted.
    exec("UPDATE usuarios_banca SET dia_con = 10 WHERE usuario_ban = 'red'");
    struct Case {
        const char *day, *desc, *amount, *node, *data, *expected;
    };
    // Every case returns "0". The expected text is matched as a substring of the refusal's audit
    // row. "1,5000" is refused as a number because four digits after the comma are not a thousands
    // group.
    const Case cases[] = {
        {"2026-12-03", "x", "5", "7", "USD", "La fecha es anterior a la permitida"},
        {"2026-12-14", "x", "0", "7", "USD", "El monto no puede ser cero"},
        {"2026-12-14", "x", "1,5000", "7", "USD", "numero"},
        {"2026-12-14", "x", "5", "6", "USD", "El gasto no es un gasto final de su banca"},
        {"2026-12-14", "x", "5", "9", "USD", "El gasto no es un gasto final de su banca"},
        {"2026-12-14", "x", "5", "", "USD", "El gasto no es un gasto final de su banca"},
        {"2026-12-14", " ", "5", "7", "USD", "Ingrese la descripcion"},
        {"2026-12-14", "x", "5", "7", "", "moneda"},
        {"2026-12-14", "x", "5", "7", "ctl", "Los datos del gasto no admite caracteres de control ni invisibles"},
        {"2026-02-30", "x", "5", "7", "USD", "Fecha invalida"},
        {"2026-12-15", "x", "5", "7", "USD", "No puede registrar gastos de dias futuros"},
        {"2099-01-01", "x", "5", "7", "USD", "No puede registrar gastos de dias futuros"},
    };
    for (const Case& c : cases) {
        const std::string data = std::string(c.data).empty()    ? "{\"otra\" : 1}"
                                 : std::string(c.data) == "ctl" ? "{\"moneda\" : \"USD\", \"nota\" : \"a\\u0007b\" }"
                                                                : "{\"moneda\" : \"USD\" }";
        const std::string sql = "SELECT b_gasto_carga('0001'," + q(c.day) + "," + q(c.desc) + "," + q(c.amount) +
                                ",'red'," + q(c.node) + "," + q(data) + ")";
        EXPECT_EQ(consoleScalar(sql), "0") << c.expected;
        EXPECT_GE(auditCount(std::string("b_gasto_carga % | RECHAZADO: %") + c.expected + "%"), 1) << c.expected;
    }
    EXPECT_EQ(expense("2026-12-04", "Dentro del plazo", "5", "7"), scalar("SELECT MAX(id) + 1 FROM gastosgene"));
    // The refusal's reason stays on the caller's connection for the form to show; a success clears it.
    const auto withReason = [&](const char* node) {
        return consoleScalar("SELECT CONCAT(b_gasto_carga('0001','2026-12-14','x','5','red'," + q(node) +
                             ",'{\"moneda\" : \"USD\" }'), '|', IFNULL(@b_gasto_rechazo, '-'))");
    };
    EXPECT_EQ(withReason("6"), "0|El gasto no es un gasto final de su banca");
    // The successful call left the session variable NULL, so a stale refusal does not survive a
    // success.
    EXPECT_EQ(withReason("7"), scalar("SELECT MAX(id) + 1 FROM gastosgene") + "|-");

    // A text of any length reaches the checks and is refused by them, never by the column.
    const std::string big(100 * 1024, 'x');
    const std::string longData = "{\"moneda\" : \"USD\", \"nota\" : \"" + big + "\" }";
    for (const auto& [desc, amount, data, expected] : std::vector<std::array<std::string, 4>>{
             {big, "5", "{\"moneda\" : \"USD\" }", "La descripcion admite 200 caracteres"},
             {"x", big, "{\"moneda\" : \"USD\" }", "Los datos del gasto son demasiado largos"},
             {"x", "5", longData, "Los datos del gasto son demasiado largos"}}) {
        // A raw execute, so that a server error such as a too-long column would fail the ASSERT
        // with its message instead of passing as a "0".
        db::Connection& c = console();
        std::vector<db::ResultSet> rs;
        ASSERT_TRUE(c.execute("SELECT b_gasto_carga('0001','2026-12-14'," + q(desc) + "," + q(amount) + ",'red','7'," +
                                  q(data) + ") AS bb", &rs)) << c.lastError().message;
        // value_or reads a NULL cell as "", which would not equal "0".
        EXPECT_EQ(rs.at(0).rows.at(0).at(0).value_or(""), "0") << expected;
        EXPECT_GE(auditCount("b_gasto_carga % | RECHAZADO: " + expected), 1) << expected;
    }

    // The sent user must be this connection's session user; the text is stored as typed.
    EXPECT_EQ(expense("2026-12-14", "x", "5", "7", "USD", "0001", "jefe"), "0");
    const std::string odd = "O'Brien \\ \"; drop table x";
    const std::string oddId = expense("2026-12-14", odd, "5", "7");
    EXPECT_EQ(scalar("SELECT descripcion FROM gastosgene WHERE id = " + oddId), odd);
}

TEST_F(Gastos, ConciliationChangesOnlyTheStateAndItsDay) {
    addConcept(7, "Papeleria", 0, '1');
    addConcept(9, "Ajena", 0, '1', "R11");
    addExpense(15, "2026-03-03", "Resmas", "2750.40", 7);
    addExpense(16, "2026-03-03", "Ajena", "5.00", 9, "USD", "R11");
    // Returns S or N. The token defaults to bank 0001's own.
    const auto call = [&](const std::string& id, const std::string& est, const std::string& token = tokenOf("0001")) {
        return consoleScalar("SELECT b_gasto_concilia(" + q(id) + "," + q(est) + ",'red','0001'," + q(token) + ") AS baca");
    };
    // The snapshot leaves out est and fecha_est, the only columns a conciliation may change.
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, fecha, fechah, descripcion, monto, tip_gas, "
                                      "codigo_ban, gasto_data) ORDER BY id) FROM gastosgene");
    // Refused cases: an unknown id, R11's expense, an unknown state, a lowercase state, a move
    // back to pending, and an empty id.
    for (const auto& [id, est] : std::vector<std::pair<std::string, std::string>>{
             {"99", "C"}, {"16", "C"}, {"15", "X"}, {"15", "c"}, {"15", "P"}, {"", "C"}})
        EXPECT_EQ(call(id, est), "N") << id << " " << est;
    // The token belongs to R1, not to 0001.
    EXPECT_EQ(call("15", "C", "TOK-R1"), "N");
    EXPECT_EQ(call("15", "V"), "S");
    // The state date is set to the fixture's today.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', est, fecha_est) FROM gastosgene WHERE id = 15"), "V|2026-12-14");
    // Setting the state it already has is refused.
    EXPECT_EQ(call("15", "V"), "N");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, fecha, fechah, descripcion, monto, tip_gas, codigo_ban, "
                     "gasto_data) ORDER BY id) FROM gastosgene"),
              before);
}

}  // namespace
}  // namespace gvb::test
