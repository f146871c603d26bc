// Blocked numbers on the server: b_tapados stores one entry per lottery (or one for a whole kind),
// changes an entry in place, and refuses what is not a receiver of the console's network, a number
// pattern, a percentage or a kind; b_tapados_borrar's three forms and Rcom02 delete only what
// they name and refuse when nothing is left to delete. Refusals change nothing and are audited.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {
namespace {

// Every helper returns the procedure's outcome as text: the tests read "" as success and "45000: "
// followed by the message as a refusal, so each case compares one string.
class Tapados : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        // A fatal failure in the base setup leaves no network to sign into, so the sign-in is
        // skipped.
        if (HasFatalFailure()) return;
        // Signs in as "red" at "0001", which the first blocking case calls the whole bank, so
        // every receiver of the network is in reach.
        signInAs("0001", "red");
    }
    // The percentage goes in as written: an SQL literal, or quoted text as the console sends it.
    std::string tapar(const std::string& receiver, const std::string& set, const std::string& spec,
                      const std::string& percent, const std::string& kind = "MR") {
        // Receiver, set, pattern and kind are quoted by q; only the percentage goes in raw, which
        // lets a case pass NULL, -1 or the quoted 'abc'.
        return consoleCall("CALL b_tapados(" + q(receiver) + "," + q(set) + "," + q(spec) + "," + percent + "," +
                           q(kind) + ")");
    }
    // The arguments go in unquoted because the forms differ: "'',''," with an id, a receiver with
    // a lottery code and '0', or a receiver with 'TT' and 0.
    std::string borrar(const std::string& args) { return consoleCall("CALL b_tapados_borrar(" + args + ")"); }
    std::string rcom02(const std::string& set, const std::string& receiver, const std::string& spec,
                       const std::string& sign = "") {
        // The sign defaults to "", which is quoted, so the procedure receives an empty string and
        // not NULL.
        return consoleCall("CALL Rcom02(" + q(set) + "," + q(receiver) + "," + q(spec) + "," + q(sign) + ")");
    }
    std::string entries() {
        // GROUP_CONCAT over no rows yields NULL, so IFNULL turns an empty table into "", and the
        // fixed ORDER BY makes equal tables give equal strings.
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero, tope, tipo, fecha) "
                      "ORDER BY cod_banca, cod_loteria, numero, tipo SEPARATOR ' / '), '') FROM tapados2");
    }
    std::string idOf(const std::string& receiver, const std::string& lottery, const std::string& spec) {
        return scalar("SELECT id FROM tapados2 WHERE cod_banca = " + q(receiver) + " AND cod_loteria = " + q(lottery) +
                      " AND numero = " + q(spec));
    }
    // The values must be whole six-column tuples in the listed column order, several separated by
    // commas.
    void seed(const std::string& values) {
        exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES " + values);
    }
};

TEST_F(Tapados, BlockingStoresAnEntryPerLotteryOrOneForAWholeKind) {
    struct Case {
        const char* what;
        const char* receiver;
        const char* set;
        const char* spec;
        const char* percent;
        const char* kind;
        const char* stored;
    };
    // The expected rows show the normalising: "5." is stored as 5.00 and ".5" as 0.50, P321 as
    // P123, p11 as P11, and "TRA,TRA," as a single TRIPLE A row. Every id in the set ends with a
    // comma.
    const Case cases[] = {
        {"whole bank, every lottery with sign", "0001", "TS", "N1234", "5.", "MR",
         "0001|TS|N1234|5.00|MR|2026-12-14"},
        {"a sub-bank, two lotteries, a permutation kept sorted", "R1", "TER,zam,", "P321", "10", "MA",
         "R1|TERMINAL|P123|10.00|MA|2026-12-14 / R1|zamorano|P123|10.00|MA|2026-12-14"},
        {"a run, a decimal percentage", "R11", "TN", "H100al120", ".5", "MR", "R11|TN|H100al120|0.50|MR|2026-12-14"},
        {"a series, fully blocked, an id listed twice", "R2", "TRA,TRA,", "S05", "0", "MR",
         "R2|TRIPLE A|S05|0.00|MR|2026-12-14"},
        {"a two-digit permutation, letter in lower case", "R2", "C4D,", "p11", "99", "MR",
         "R2|CUATRO|P11|99.00|MR|2026-12-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table, so the expected string holds only that call's
        // rows.
        exec("DELETE FROM tapados2");
        ASSERT_EQ(tapar(c.receiver, c.set, c.spec, c.percent, c.kind), "");
        EXPECT_EQ(entries(), c.stored);
    }
    // The audit line records the percentage as 5, not "5.", and entradas=1 counts the rows the
    // first case wrote.
    EXPECT_EQ(auditCount("b_tapados 0001 TS N1234 5 MR entradas=1"), 1);
}

TEST_F(Tapados, BlockingTheSameEntryAgainChangesItInPlace) {
    fixClock("2026-12-10");
    // This entry is written under an earlier clock, so a later date after the second call shows
    // the row was rewritten.
    ASSERT_EQ(tapar("R1", "TER,", "N12", "50"), "");
    const std::string id = idOf("R1", "TERMINAL", "N12");
    fixClock(kFixtureDate);
    ASSERT_EQ(tapar("R1", "TER,", "N12", "20"), "");
    // The same number for the agencies is an entry of its own.
    ASSERT_EQ(tapar("R1", "TER,", "N12", "30", "MA"), "");
    EXPECT_EQ(entries(), "R1|TERMINAL|N12|30.00|MA|2026-12-14 / R1|TERMINAL|N12|20.00|MR|2026-12-14");
    // The id taken before the change still holds the new percentage and kind, so the entry was
    // updated rather than deleted and inserted again.
    EXPECT_EQ(scalar("SELECT CONCAT(tope, tipo) FROM tapados2 WHERE id = " + id), "20.00MR");
}

TEST_F(Tapados, BlockingRefusesWhatIsNoNumberPercentageKindOrReceiverAndChangesNothing) {
    seed("('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01')");
    // Each refused case must leave the table exactly as this snapshot, including the seeded row.
    const std::string before = entries();
    struct Case {
        const char* what;
        const char* receiver;
        const char* set;
        const char* spec;
        const char* percent;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"unknown receiver", "R9", "TN", "N1", "5", "MR", "El receptor no existe"},
        {"no pattern", "R1", "TN", "", "5", "MR", "Ingrese un Nro!!!!"},
        {"five digits", "R1", "TN", "N12345", "5", "MR", "El numero a tapar no es valido"},
        {"unknown kind letter", "R1", "TN", "X12", "5", "MR", "El numero a tapar no es valido"},
        {"a series of three digits", "R1", "TN", "S123", "5", "MR", "El numero a tapar no es valido"},
        {"a permutation of four digits", "R1", "TN", "P1234", "5", "MR", "El numero a tapar no es valido"},
        {"a run of different lengths", "R1", "TN", "H05al5", "5", "MR", "El numero a tapar no es valido"},
        {"a run backwards", "R1", "TN", "H120al100", "5", "MR", "El numero a tapar no es valido"},
        {"a percentage that is text", "R1", "TN", "N1", "'abc'", "MR",
         "El % a tapar: \"abc\" no es un número válido (decimales con punto, miles con coma)"},
        {"a negative percentage", "R1", "TN", "N1", "-1", "MR", "El % a tapar no puede ser negativo"},
        {"no percentage", "R1", "TN", "N1", "NULL", "MR", "Ingrese un % a Tapar!!!!"},
        {"a percentage over 99", "R1", "TN", "N1", "100", "MR", "El % a tapar debe estar entre 0 y 99"},
        {"an unknown kind", "R1", "TN", "N1", "5", "MX", "Indique si aplica para Receptores o Agencias"},
        {"an unknown lottery, after a good one", "R1", "TER,XYZ,", "N1", "5", "MR", "La loteria XYZ no existe"},
        {"two ids joined without a comma", "R1", "TERTRA,", "N1", "5", "MR", "La loteria TERTRA no existe"},
        {"no lottery", "R1", "", "N1", "5", "MR", "Debe seleccionar al menos una Lotería"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tapar(c.receiver, c.set, c.spec, c.percent, c.kind), std::string("45000: ") + c.message);
        EXPECT_EQ(entries(), before);
    }
    // Refusals are audited with the raw arguments followed by "| RECHAZADO:" and the message.
    EXPECT_EQ(auditCount("b_tapados R1 TER,XYZ, N1 5 MR | RECHAZADO: La loteria XYZ no existe"), 1);
}

TEST_F(Tapados, ASubBankBlocksAndUnblocksOnlyInsideItsOwnNetwork) {
    signInAs("R11", "redr");
    EXPECT_EQ(tapar("0001", "TN", "N1", "5"), "45000: El codigo 0001 no pertenece a su red");
    EXPECT_EQ(tapar("R2", "TN", "N1", "5"), "45000: El codigo R2 no pertenece a su red");
    // R11 may block for itself and for R111, while 0001 and R2 are outside its network.
    EXPECT_EQ(tapar("R11", "TN", "N1", "5"), "");
    EXPECT_EQ(tapar("R111", "TN", "N2", "5"), "");
    seed("('R2', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('0001', 'TS', 'N7', 0, 'MR', '2026-12-01')");
    const std::string others = idOf("R2", "TERMINAL", "N45");
    // Deleting by id is checked against the entry's receiver, so R11 cannot remove R2's row by
    // knowing its id.
    EXPECT_EQ(borrar("'','','" + others + "'"), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(borrar("'0001','TT',0"), "45000: El codigo 0001 no pertenece a su red");
    EXPECT_EQ(rcom02("TT", "R2", "T"), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(borrar("'R111','TT',0"), "");
    EXPECT_EQ(entries(), "0001|TS|N7|0.00|MR|2026-12-01 / R11|TN|N1|5.00|MR|2026-12-14 / "
                         "R2|TERMINAL|N45|10.00|MR|2026-12-01");
}

TEST_F(Tapados, WithoutTheRightOfBlockedNumbersNothingIsWritten) {
    // The user's rights come only from rightsWith with the listed values, and every call below is
    // expected to be refused with the permission message.
    addUser("0001", "sintapa", "clave-sintapa", rightsWith({24, 25}));
    signInAs("0001", "sintapa");
    EXPECT_EQ(tapar("R1", "TN", "N1", "5"), "45000: No tiene permiso para esta operacion");
    seed("('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01')");
    EXPECT_EQ(borrar("'R1','TT',0"), "45000: No tiene permiso para esta operacion");
    EXPECT_EQ(rcom02("TT", "R1", "T"), "45000: No tiene permiso para esta operacion");
    // One row remains, the seeded one: the refused block added nothing and the refused deletes
    // removed nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tapados2"), "1");
}

TEST_F(Tapados, EachUnblockingFormDeletesWhatItNames) {
    const std::string rows =
        "('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'TERMINAL', 'P123', 10, 'MA', '2026-12-01'), "
        "('R1', 'TRIPLE A', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'TN', 'S05', 0, 'MR', '2026-12-01'), "
        "('R2', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('0001', 'TERMINAL', 'N45', 5, 'GR', '2026-12-14')";
    struct Case {
        const char* what;
        std::string args;   // "" : the id of R1's TERMINAL N45
        const char* left;
    };
    // 'terminal' in lower case matches TERMINAL and removes both its MR and MA rows. 'TN' removes
    // only the row stored under TN. 'TT' removes all four of R1's rows, and '0001','TT' removes
    // only rows stored under 0001 itself.
    const Case cases[] = {
        {"one entry by its id", "", "0001|TERMINAL|N45 / R1|TERMINAL|P123 / R1|TN|S05 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
        {"a receiver's lottery, its code as listed", "'R1','terminal','0'",
         "0001|TERMINAL|N45 / R1|TN|S05 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
        {"a whole-kind entry by its code", "'R1','TN','0'",
         "0001|TERMINAL|N45 / R1|TERMINAL|N45 / R1|TERMINAL|P123 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
        {"everything of a receiver, 0 unquoted", "'R1','TT',0", "0001|TERMINAL|N45 / R2|TERMINAL|N45"},
        {"everything of the whole bank's own entries", "'0001','TT',0",
         "R1|TERMINAL|N45 / R1|TERMINAL|P123 / R1|TN|S05 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM tapados2");
        seed(rows);
        // The table is reseeded in every case, so the id is looked up anew each time instead of
        // once.
        const std::string args = c.args.empty() ? "'','','" + idOf("R1", "TERMINAL", "N45") + "'" : c.args;
        ASSERT_EQ(borrar(args), "");
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero) "
                         "ORDER BY cod_banca, cod_loteria, numero SEPARATOR ' / ') FROM tapados2"),
                  c.left);
    }
    // entradas=4 is the number of rows R1 had when 'TT' removed them all.
    EXPECT_EQ(auditCount("b_tapados_borrar R1 TT 0 entradas=4"), 1);
}

TEST_F(Tapados, AnUnblockingWithNothingLeftToDeleteOrOfNoFormIsRefused) {
    seed("('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01')");
    const std::string id = idOf("R1", "TERMINAL", "N45");
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"'','','999999'", "El numero ya no esta tapado"},
        {"'','','x'", "Indique el numero tapado a destapar"},
        {"'R1','TRIPLE A','0'", "No hay numeros tapados para destapar"},
        {"'R2','TT',0", "No hay numeros tapados para destapar"},
        {"'R1','TERMINAL','" + id + "'", "Indique el receptor y la loteria a destapar"},
        {"'R1','','0'", "Indique el receptor y la loteria a destapar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(borrar(c.args), std::string("45000: ") + c.message);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tapados2"), "1");
    // A refused delete writes no audit entry in the success form, so the count is zero.
    EXPECT_EQ(auditCount("b_tapados_borrar % entradas=%"), 0);
}

TEST_F(Tapados, Rcom02DeletesTheReceiversEntriesOfTheSetForTheNumberOrEveryNumber) {
    const std::string rows =
        "('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'TERMINAL', 'P123', 10, 'MA', '2026-12-01'), "
        "('R1', 'TRIPLE A', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'TN', 'N45', 0, 'MR', '2026-12-01'), "
        "('R1', 'zamorano', 'S05', 0, 'MR', '2026-12-01'), ('R2', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01')";
    struct Case {
        const char* what;
        const char* set;
        const char* spec;
        const char* sign;
        const char* left;
    };
    // Under the case descriptions, TN with T removes the TN row and the TERMINAL and zamorano rows
    // but keeps TRIPLE A. TS with sign T removes only TRIPLE A. P321 matches the stored P123 the
    // way blocking sorts it.
    const Case cases[] = {
        {"every number of every lottery", "TT", "T", "", "R2|TERMINAL|N45"},
        {"one number of every lottery", "TT", "N45", "", "R1|TERMINAL|P123 / R1|zamorano|S05 / R2|TERMINAL|N45"},
        {"lotteries without sign: the kind's entry and its lotteries'", "TN", "T", "",
         "R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
        {"with sign, every sign", "TS", "T", "T",
         "R1|TERMINAL|N45 / R1|TERMINAL|P123 / R1|TN|N45 / R1|zamorano|S05 / R2|TERMINAL|N45"},
        {"two ticked lotteries, the whole lottery", "TER,ZAM,", "T", "",
         "R1|TN|N45 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
        {"a permutation as typed matches its sorted entry", "TER,", "P321", "",
         "R1|TERMINAL|N45 / R1|TN|N45 / R1|TRIPLE A|N45 / R1|zamorano|S05 / R2|TERMINAL|N45"},
        {"a series on one lottery with a sign", "ZAM,", "S05", "LEO",
         "R1|TERMINAL|N45 / R1|TERMINAL|P123 / R1|TN|N45 / R1|TRIPLE A|N45 / R2|TERMINAL|N45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM tapados2");
        seed(rows);
        ASSERT_EQ(rcom02(c.set, "R1", c.spec, c.sign), "");
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero) "
                         "ORDER BY cod_banca, cod_loteria, numero SEPARATOR ' / ') FROM tapados2"),
                  c.left);
    }
    // Only the last case's call is checked here: one zamorano S05 row was removed.
    EXPECT_EQ(auditCount("Rcom02 ZAM, R1 S05 LEO entradas=1"), 1);

    exec("DELETE FROM tapados2");
    seed(rows);
    // R1 has no N99 on TRIPLE A, so nothing matches and the call is refused instead of succeeding
    // with nothing deleted.
    EXPECT_EQ(rcom02("TRA,", "R1", "N99"), "45000: No hay numeros tapados para destapar");
    EXPECT_EQ(rcom02("TT", "R1", "N45", "XX"), "45000: El signo no es valido");
    EXPECT_EQ(rcom02("TT", "R1", ""), "45000: Ingrese un Nro!!!!");
    EXPECT_EQ(rcom02("XYZ,", "R1", "T"), "45000: La loteria XYZ no existe");
    // All six seeded rows remain, so none of the four refused calls deleted anything.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tapados2"), "6");
}

}  // namespace
}  // namespace gvb::test
