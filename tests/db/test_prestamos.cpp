// Loans and fixed charges: their list and writers, and their collection and posting at the day open.
#include "tests/support/AccountsFixture.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/HistoryInvariants.h"

#include <barrier>
#include <memory>
#include <thread>

namespace gvb::test {
namespace {

// Fixture for the loan tests: each test starts on the AccountsDb data, signed in at the console as
// bank 0001, user red, which the helpers below send by default.
class Prestamos : public AccountsDb {
protected:
    void SetUp() override {
        AccountsDb::SetUp();
        // If the base setup failed fatally, signInAs is skipped so it never runs against a
        // database that was not prepared.
        if (HasFatalFailure()) return;
        signInAs("0001", "red");
    }
    // bl_prestamo_ope as the console calls it: resul, or the refusal as "45000: text".
    std::string call(const std::string& id, const std::string& cod, const std::string& amount, const std::string& abono,
                     const std::string& mask, const std::string& op, const std::string& receiver = "0001",
                     const std::string& bank = "0001", const std::string& user = "red") {
        // The procedure takes id, code, a description always sent as 'prestamo', amount,
        // instalment, mask, receiver, operation, bank, user and token, so receiver goes before op
        // in SQL though op comes first among this helper's parameters.
        const std::string sql = "CALL bl_prestamo_ope(" + q(id) + "," + q(cod) + ",'prestamo'," + q(amount) + "," +
                                q(abono) + "," + q(mask) + "," + q(receiver) + "," + q(op) + "," + q(bank) + "," +
                                q(user) + "," + q(tokenOf(bank)) + ")";
        db::Connection& c = console();
        std::vector<db::ResultSet> rs;
        // A refusal comes back as sqlstate, ": " and message, so cases compare whole strings such
        // as "45000: Ingrese Abono"; success yields the first cell of the first result set.
        if (!c.execute(sql, &rs)) return c.lastError().sqlstate + ": " + c.lastError().message;
        // An empty string stands for a call that returned no result set or no row.
        return rs.empty() || rs[0].rows.empty() ? "" : *rs[0].rows[0][0];
    }
    // Filters by receiver, agency, status and kind under the given bank's console token, then
    // condenses the rows with scalarOf.
    std::string list(const std::string& receiver, const std::string& agency, const std::string& status,
                     const std::string& kind, const std::string& bank = "0001", const std::string& user = "red") {
        return scalarOf(consoleRows("CALL bl_prestamos(" + q(receiver) + "," + q(agency) + "," + q(status) + "," +
                                    q(kind) + "," + q(bank) + "," + q(user) + "," + q(tokenOf(bank)) + ")"));
    }
    // The borrower codes of a list, in its order.
    static std::string scalarOf(const Rows& rows) {
        std::string out;
        // Each row becomes column 0, a colon and column 4, joined by commas; in the cases below
        // column 4 reads as the balance left, e.g. A111 lent 50 with 50 collected shows A111:0.00.
        for (const auto& r : rows) out += (out.empty() ? "" : ",") + r[0] + ":" + r[4];
        return out;
    }
    // Takes the highest id among the code's loans, so the change and delete calls below aim at one
    // row even if the code has several.
    std::string loanId(const std::string& cod) { return scalar("SELECT MAX(id) FROM prestamos WHERE cod = " + q(cod)); }
};

// Registers three agency loans (AA) and two receiver loans (RA), marks A111 paid, then checks each
// filter combination and the sub-bank limits.
TEST_F(Prestamos, ListByReceiverAgencyStatusAndKind) {
    // Empty id creates a loan; mask 5 is bits 1 and 4, Monday and Wednesday, which
    // acc_mascara_texto(5) spells "1010000", while 64 is Sunday alone and 127 every day.
    ASSERT_EQ(call("", "A1", "100", "30", "5", "AA", "R2"), "Prestamo registrado");
    ASSERT_EQ(call("", "A111", "50", "50", "64", "AA"), "Prestamo registrado");
    ASSERT_EQ(call("", "A2", "80", "20", "127", "AA"), "Prestamo registrado");
    ASSERT_EQ(call("", "R11", "500", "100", "1", "RA"), "Prestamo registrado");
    ASSERT_EQ(call("", "R2", "70", "70", "1", "RA"), "Prestamo registrado");
    // A1's receiver is its owner, whatever the form sent.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', receptor, cod_ban_aut, usuario, fecha) FROM prestamos WHERE cod = 'A1'"),
              "R1|0001|red|2026-12-14");
    // A111's loan is paid off.
    exec("INSERT INTO prestamos_cobros (id_prestamo, fecha, monto) VALUES (" + loanId("A111") + ", '2026-12-14', 50)");
    struct Case {
        const char *receiver, *agency, *status, *kind, *bank, *user, *expected;
    };
    const Case cases[] = {
        {"Todos", "Todas", "todos", "age", "0001", "red", "A1:100.00,A111:0.00,A2:80.00"},
        {"Todos", "Todas", "pendiente", "age", "0001", "red", "A1:100.00,A2:80.00"},
        {"Todos", "Todas", "cancelado", "age", "0001", "red", "A111:0.00"},
        {"R1", "", "todos", "age", "0001", "red", "A1:100.00,A111:0.00"},
        {"R1", "A1", "todos", "age", "0001", "red", "A1:100.00"},
        {"R2", "Todas", "todos", "age", "0001", "red", "A2:80.00"},
        {"Todos", "", "todos", "rec", "0001", "red", "R11:500.00,R2:70.00"},
        // A sub-bank console sees its own sub-tree only.
        {"Todos", "Todas", "todos", "age", "R11", "redr", "A111:0.00"},
        {"Todos", "", "todos", "rec", "R11", "redr", "R11:500.00"},
    };
    for (const Case& c : cases) {
        // The session switch persists, so the two R11 rows must stay last; every row before them
        // runs as the head bank.
        if (std::string(c.bank) != "0001") signInAs(c.bank, c.user);
        EXPECT_EQ(list(c.receiver, c.agency, c.status, c.kind, c.bank, c.user), c.expected)
            << c.receiver << " " << c.agency << " " << c.status << " " << c.kind << " " << c.bank;
    }
    signInAs("R11", "redr");
    // Naming a receiver outside the sub-bank's tree is refused outright instead of listing
    // nothing.
    EXPECT_EQ(consoleCall("CALL bl_prestamos('R2', '', 'todos', 'age', 'R11', 'redr', " + q(tokenOf("R11")) + ")"),
              "45000: El codigo R2 no pertenece a su red");
    // The mask as text, Monday first.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', acc_mascara_texto(5), acc_mascara_texto(64), acc_mascara_texto(127))"),
              "1010000|0000001|1111111");
}

// Loans of neighbouring agencies (next to each other in the loans' index, some with loans of their own
// already) entered at once, two and four, 30 rounds: each is registered, none meets an error of the
// server's (each loan's locking read of its borrower's loans locks the index's gap up to the next
// borrower, where that one's loan goes), and the loans are those of the same calls one after the other.
TEST_F(Prestamos, LoansOfNeighbouringAgenciesAtOnceEndAsOneAfterTheOther) {
    // The codes sort next to each other in the loans' index, each one the prefix of the next.
    const std::vector<std::string> agencias{"A1", "A11", "A111", "A1111"};
    std::vector<std::unique_ptr<db::Connection>> cs;
    // Each thread needs its own connection, so every call runs in its own session; each one is
    // signed in as the head bank.
    for (std::size_t i = 0; i < agencias.size(); ++i) {
        cs.push_back(std::make_unique<db::Connection>());
        ASSERT_TRUE(cs.back()->connect(db().consoleParams())) << cs.back()->lastError().message;
        signInAs(*cs.back(), "0001", "red");
    }
    // Amount 10+round, instalment 1, every day; its description 'x' differs from call()'s, which
    // the comparison ignores since it reads only code, amount and instalment.
    auto presta = [&](std::size_t i, int ronda) {
        return "CALL bl_prestamo_ope('', " + q(agencias[i]) + ", 'x', '" + std::to_string(10 + ronda) +
               "', '1', '127', '', 'AA', '0001', 'red', " + q(tokenOf("0001")) + ")";
    };
    auto prestamos = [&] {
        // Grouping with a count compares the loans themselves, independent of ids and insert
        // order.
        return rows("SELECT cod, monto, abono, COUNT(*) FROM prestamos GROUP BY cod, monto, abono ORDER BY cod, monto");
    };
    // Counts server errors that are not refusals; it is printed, and only the per-reply checks
    // fail on it.
    int crudos = 0;
    for (std::size_t n : {std::size_t{2}, std::size_t{4}}) {
        for (int ronda = 0; ronda < 30; ++ronda) {
            exec("DELETE FROM prestamos");
            // Every other agency has a loan already, so some gaps lie between loans and some at an end.
            for (std::size_t i = 0; i < agencias.size(); i += 2)
                ASSERT_EQ(call("", agencias[i], "5", "1", "127", "AA"), "Prestamo registrado");
            // Start of the window of n neighbours: with n=2 it cycles 0,1,2 over the three pairs
            // A1/A11, A11/A111, A111/A1111; with n=4 it is always 0.
            const std::size_t desde = static_cast<std::size_t>(ronda) % (agencias.size() - n + 1);
            std::vector<std::string> respuestas(n);
            {
                // The barrier releases all n threads together so their calls overlap.
                std::barrier a_la_vez(static_cast<std::ptrdiff_t>(n));
                // Declared after the barrier, the threads are destroyed first: they join at the
                // closing brace while the barrier still exists, and the replies are complete
                // before they are read.
                std::vector<std::jthread> hilos;
                for (std::size_t k = 0; k < n; ++k)
                    hilos.emplace_back([&, k] {
                        a_la_vez.arrive_and_wait();
                        std::vector<db::ResultSet> rs;
                        db::Connection& c = *cs[k];
                        // A server error is tagged "RAW" with its error number, so it both fails
                        // the equality below and is counted.
                        respuestas[k] = executeAsConsole(c, presta(desde + k, ronda), &rs)
                                            ? (rs.empty() || rs[0].rows.empty() ? "" : *rs[0].rows[0][0])
                                            : "RAW " + std::to_string(c.lastError().number) + ": " + c.lastError().message;
                    });
            }
            // Snapshot of the concurrent outcome; the table is then rebuilt and the same calls
            // replayed one by one for comparison.
            const Rows juntos = prestamos();
            exec("DELETE FROM prestamos");
            for (std::size_t i = 0; i < agencias.size(); i += 2)
                ASSERT_EQ(call("", agencias[i], "5", "1", "127", "AA"), "Prestamo registrado");
            for (std::size_t k = 0; k < n; ++k) {
                // rfind at position 0 tests whether the reply starts with "RAW".
                if (respuestas[k].rfind("RAW", 0) == 0) ++crudos;
                EXPECT_EQ(respuestas[k], "Prestamo registrado")
                    << n << " at once, round " << ronda << ", " << agencias[desde + k];
                // The replay uses the same agencies and amounts in thread order, so both snapshots
                // should match row for row.
                EXPECT_EQ(call("", agencias[desde + k], std::to_string(10 + ronda), "1", "127", "AA"),
                          "Prestamo registrado");
            }
            EXPECT_EQ(juntos, prestamos()) << n << " at once, round " << ronda;
        }
    }
    std::printf("raw errors of the server: %d\n", crudos);
    // Checked once after all 60 rounds of both widths.
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Prestamos, OperationsRefuseWhatTheRulesForbid) {
    // Count and total of all loans; every refused call must leave it as it was.
    const std::string before = "SELECT CONCAT_WS('|', COUNT(*), IFNULL(SUM(monto), 0)) FROM prestamos";
    const std::string none = scalar(before);
    struct Case {
        const char *what, *cod, *amount, *abono, *mask, *op, *expected;
    };
    // Mask 128 lies past the seven day bits that 127 fills; an agency loan for the head bank's
    // code is refused as an unknown receiver under RA.
    const Case cases[] = {
        {"amount 0", "A1", "0", "0", "5", "AA", "45000: El monto del prestamo debe ser mayor que cero"},
        {"letters", "A1", "cien", "10", "5", "AA",
         "45000: Monto: \"cien\" no es un número válido (decimales con punto, miles con coma)"},
        {"negative", "A1", "-100", "10", "5", "AA", "45000: Monto no puede ser negativo"},
        {"no instalment", "A1", "100", "", "5", "AA", "45000: Ingrese Abono"},
        {"instalment above", "A1", "100", "101", "5", "AA", "45000: El abono no puede ser mayor que el monto del prestamo"},
        {"instalment 0", "A1", "100", "0", "5", "AA", "45000: El abono debe ser mayor que cero"},
        {"mask 0", "A1", "100", "10", "0", "AA", "45000: Debe seleccionar al menos un dia de cobro"},
        {"mask 128", "A1", "100", "10", "128", "AA", "45000: Dias de cobro invalidos"},
        {"unknown agency", "ZZ", "100", "10", "5", "AA", "45000: La agencia no existe"},
        {"head bank as borrower", "0001", "100", "10", "5", "RA", "45000: El receptor no existe"},
        {"unknown operation", "A1", "100", "10", "5", "XX", "45000: Operacion invalida"},
    };
    // Each case creates (empty id) as head bank with the default receiver.
    for (const Case& c : cases) EXPECT_EQ(call("", c.cod, c.amount, c.abono, c.mask, c.op), c.expected) << c.what;
    signInAs("R11", "redr");
    // The agency is named as typed, not by its sub-bank.
    EXPECT_EQ(call("", "A2", "100", "10", "5", "AA", "", "R11", "redr"), "45000: El codigo A2 no pertenece a su red");
    EXPECT_EQ(scalar(before), none);

    // A change alters concept, instalment and mask only; a delete only without collections.
    EXPECT_EQ(call("", "A111", "300", "30", "5", "AA", "", "R11", "redr"), "Prestamo registrado");
    const std::string id = loanId("A111");
    // The change sends code ZZ and amount 999, yet the row keeps A111 and 300; only instalment 45
    // and mask 64 take, and the description stays 'prestamo' as sent.
    EXPECT_EQ(call(id, "ZZ", "999", "45", "64", "AM", "", "R11", "redr"), "Prestamo modificado");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod, monto, abono, mask, descripcion) FROM prestamos WHERE id = " + id),
              "A111|300.00|45.00|64|prestamo");
    // With no amount sent, instalment 400 is checked against the stored 300 and refused.
    EXPECT_EQ(call(id, "", "", "400", "64", "AM", "", "R11", "redr"),
              "45000: El abono no puede ser mayor que el monto del prestamo");
    // RE, the receiver-loan delete, does not find this agency loan's id.
    EXPECT_EQ(call(id, "", "", "", "", "RE", "", "R11", "redr"), "45000: El prestamo no existe");
    exec("INSERT INTO prestamos_cobros (id_prestamo, fecha, monto) VALUES (" + id + ", '2026-12-14', 45)");
    // One collection row is enough to block the delete; removing it lets the same call succeed.
    EXPECT_EQ(call(id, "", "", "", "", "AE", "", "R11", "redr"), "45000: No se puede eliminar: el prestamo tiene cobros");
    exec("DELETE FROM prestamos_cobros");
    EXPECT_EQ(call(id, "", "", "", "", "AE", "", "R11", "redr"), "Prestamo eliminado");
    // The sub-bank operations likewise.
    EXPECT_EQ(call("", "R111", "90", "90", "2", "RA", "", "R11", "redr"), "Prestamo registrado");
    EXPECT_EQ(call(loanId("R111"), "", "", "", "", "RE", "", "R11", "redr"), "Prestamo eliminado");
    // After the create-then-delete pairs the count and total match the start again.
    EXPECT_EQ(scalar(before), none);
}

TEST_F(Prestamos, FixedChargesRefuseWhatTheRulesForbid) {
    struct Case {
        const char *agency, *amount, *mask, *state, *expected;
        // Cases that give no concept use LUZ; the first two send empty and blanks, both refused
        // alike.
        const char* conceptText = "LUZ";
    };
    // Unlike loans, mask 128 here gets the same refusal as mask 0.
    const Case cases[] = {
        {"A1", "10", "5", "Activado", "45000: Debe indicar el concepto del cargo", ""},
        {"A1", "10", "5", "Activado", "45000: Debe indicar el concepto del cargo", "   "},
        {"A1", "0", "5", "Activado", "45000: El monto del cargo debe ser mayor que cero"},
        {"A1", "diez", "5", "Activado",
         "45000: Monto: \"diez\" no es un número válido (decimales con punto, miles con coma)"},
        {"A1", "10", "0", "Activado", "45000: Debe seleccionar al menos un dia de cobro"},
        {"A1", "10", "128", "Activado", "45000: Debe seleccionar al menos un dia de cobro"},
        {"A1", "10", "5", "activo", "45000: Estado invalido: Activado o Desactivado"},
        {"ZZ", "10", "5", "Activado", "45000: La agencia no existe"},
    };
    // Arguments are agency, concept, amount, mask and state; success returns an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(consoleCall(std::string("CALL AgrCarAge(") + q(c.agency) + ", " + q(c.conceptText) + ", " + q(c.amount) +
                              ", " + q(c.mask) + ", " + q(c.state) + ")"),
                  c.expected)
            << c.agency << " " << c.amount << " " << c.mask << " " << c.state << " '" << c.conceptText << "'";
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'LUZ', 12.5, 64, 'Desactivado')"), "");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', cod_agencia, monto, mask, estado, fecha) FROM desc_cargos_fijos"),
              "A2|12.50|64|D|2026-12-14");
    const std::string id = scalar("SELECT id FROM desc_cargos_fijos");
    // A sub-bank console reaches neither another tree's agency nor its charge.
    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL AgrCarAge('A2', 'LUZ', 12.5, 64, 'Activado')"), "45000: El codigo A2 no pertenece a su red");
    // Deleting by id is refused naming the charge's agency, so the sub-bank check follows the
    // charge to A2.
    EXPECT_EQ(consoleCall("CALL EliCarAge(" + id + ")"), "45000: El codigo A2 no pertenece a su red");
    // A non-numeric id finds no charge.
    EXPECT_EQ(consoleCall("CALL EliCarAge('x')"), "45000: El cargo no existe");
    signInAs("0001", "red");
    EXPECT_EQ(consoleCall("CALL EliCarAge(" + id + ")"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM desc_cargos_fijos"), "0");
}

TEST_F(Prestamos, AFortnightOfDayOpensCollectsAndPostsEachOnce) {
    // Made today, Monday the 14th: A1 owes 100 in instalments of 30 on Mondays and Wednesdays; R2 owes
    // 20 in instalments of 50 on Tuesdays; A2 pays 15 every Sunday, A11 would pay 9 daily but is off.
    ASSERT_EQ(call("", "A1", "100", "30", "5", "AA"), "Prestamo registrado");
    // R2 owes 20 in one instalment of 20, mask 2 being Tuesday alone, so a single collection on
    // the 15th pays it off.
    ASSERT_EQ(call("", "R2", "20", "20", "2", "RA"), "Prestamo registrado");
    // Mask 64 is Sunday only; A11's charge is stored deactivated and never applies.
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A2', 'ALQUILER', '15', '64', 'Activado')"), "");
    ASSERT_EQ(consoleCall("CALL AgrCarAge('A11', 'LUZ', '9', '127', 'Desactivado')"), "");
    const std::string charge = scalar("SELECT id FROM desc_cargos_fijos WHERE cod_agencia = 'A2'");
    // Each pass sets the clock to the new day, closes the previous one and, as the collection
    // dates show, opens the new day.
    for (int day = 15; day <= 28; ++day) {
        fixClock("2026-12-" + std::to_string(day), "00:05:00");
        exec("CALL b_cierre_dia('2026-12-" + std::to_string(day - 1) + "')");
        exec("CALL acc_abrir_dias()");   // a second run opens nothing twice
        // Deleting after Sunday the 20th leaves that one application; Sunday the 27th has none.
        if (day == 21) exec("DELETE FROM desc_cargos_fijos WHERE id = " + charge);
    }
    exec("CALL acc_postear_dia('2026-12-16')");   // nor does posting a day again
    // A1's 100 at 30 on Mondays and Wednesdays: 30 on the 16th, 21st and 23rd, then the 10 left on
    // the 28th; the 14th, its creation day, collects nothing.
    EXPECT_EQ(rows("SELECT p.cod, c.fecha, c.monto FROM prestamos_cobros c JOIN prestamos p ON p.id = c.id_prestamo "
                   "ORDER BY p.cod, c.fecha"),
              (Rows{{"A1", "2026-12-16", "30.00"},
                    {"A1", "2026-12-21", "30.00"},
                    {"A1", "2026-12-23", "30.00"},
                    {"A1", "2026-12-28", "10.00"},
                    {"R2", "2026-12-15", "20.00"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, fecha, monto FROM cargos_fijos_apl ORDER BY fecha"),
              (Rows{{"A2", "2026-12-20", "15.00"}}));
    EXPECT_EQ(rows("SELECT fecha, prestamos FROM historico_pendiente WHERE cod_agencia = 'A1' AND prestamos <> 0 "
                   "ORDER BY fecha"),
              (Rows{{"2026-12-16", "30.00"}, {"2026-12-21", "30.00"}, {"2026-12-23", "30.00"}, {"2026-12-28", "10.00"}}));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha, prestamos) FROM historico_pendiente_rec WHERE cod_agencia = 'R2' AND "
                     "prestamos <> 0"),
              "2026-12-15|20.00");
    EXPECT_EQ(scalar("SELECT cargos FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha = '2026-12-20'"), "15.00");
    // The last opened day has one pending-history row per agency.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-28'"),
              scalar("SELECT COUNT(*) FROM agencias_banca"));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

TEST_F(Prestamos, AChangedLoanCollectsByItsNewTermsFromTheNextDay) {
    // Monday the 14th: 100 in 30 on Tuesdays. Tuesday the 15th collects 30; changed that day to 10 on
    // Wednesdays, it collects 10 on the 16th and nothing on Tuesday the 22nd.
    ASSERT_EQ(call("", "A1", "100", "30", "2", "AA"), "Prestamo registrado");
    // Mask 2 is Tuesday only, instalment 30.
    const std::string id = loanId("A1");
    fixClock("2026-12-15", "00:05:00");
    exec("CALL b_cierre_dia('2026-12-14')");
    // Changed after the 15th's opening collected 30: now 10 on Wednesdays (mask 4), leaving 70 to
    // collect.
    ASSERT_EQ(call(id, "", "", "10", "4", "AM"), "Prestamo modificado");
    for (int day = 16; day <= 23; ++day) {
        fixClock("2026-12-" + std::to_string(day), "00:05:00");
        exec("CALL b_cierre_dia('2026-12-" + std::to_string(day - 1) + "')");
    }
    // By the new terms: 10 on Wednesdays the 16th and 23rd, nothing on Tuesday the 22nd, leaving
    // 50 owed.
    EXPECT_EQ(rows("SELECT fecha, monto FROM prestamos_cobros ORDER BY fecha"),
              (Rows{{"2026-12-15", "30.00"}, {"2026-12-16", "10.00"}, {"2026-12-23", "10.00"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// Runs on the LoansDb data set, read here as given.
class PrestamosHechos : public LoansDb {};

TEST_F(PrestamosHechos, TheWeekCollectedAndPosted) {
    // Amount minus collected is the balance; A2 shows 60 collected and nothing left.
    EXPECT_EQ(rows("SELECT p.cod, SUM(c.monto), p.monto - SUM(c.monto) FROM prestamos p JOIN prestamos_cobros c ON "
                   "c.id_prestamo = p.id GROUP BY p.id ORDER BY p.cod"),
              (Rows{{"A1", "80.00", "220.00"}, {"A2", "60.00", "0.00"}, {"R11", "100.00", "900.00"},
                    {"R2", "10.00", "40.00"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, fecha, monto FROM cargos_fijos_apl"), (Rows{{"A1", "2026-12-14", "25.00"}}));
    // A1's posted loan collections for that day total 40.00.
    EXPECT_EQ(scalar("SELECT prestamos FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'"),
              "40.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

}  // namespace
}  // namespace gvb::test
