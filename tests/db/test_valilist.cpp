// The control code of a printed general list: each call stores the list's parameters with the
// server's clock and the session's bank and user, and answers the row's serial; a caller without the
// list's right or with arguments that are no date or number gets '' and nothing is stored.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

namespace {

class Valilist : public CoreDb {
protected:
    std::string issue(const std::string& args) { return consoleScalar("SELECT valilist(" + args + ") AS paver"); }
    std::string stored() { return scalar("SELECT COUNT(*) FROM b_listas_emitidas"); }
};

TEST_F(Valilist, EachPrintGetsTheNextSerialAndOneRow) {
    fixClock("2024-03-05", "10:20:30");
    signInAs("0001", "jefe");
    const std::string first = issue("'TT','LT.10','2024-03-04','2','0','0'");
    const std::string second = issue("'R1 NORTE','LT.10','2024-03-04','1','12.5','3'");
    ASSERT_FALSE(first.empty());
    EXPECT_GT(std::stoll(second), std::stoll(first));
    EXPECT_EQ(rows("SELECT serial, receptor, loteria, fecha, opcion, triples, terminales, emitida_fe, emitida_ho, banca, "
                   "usuario FROM b_listas_emitidas ORDER BY serial"),
              (Rows{{first, "TT", "LT.10", "2024-03-04", "2", "0.00", "0.00", "2024-03-05", "10:20:30", "0001", "jefe"},
                    {second, "R1 NORTE", "LT.10", "2024-03-04", "1", "12.50", "3.00", "2024-03-05", "10:20:30", "0001",
                     "jefe"}}));
    EXPECT_EQ(auditCount("valilist TT LT.10 2024-03-04 opcion=2 % serial=" + first), 1);
}

TEST_F(Valilist, RefusalsAnswerEmptyAndStoreNothing) {
    addUser("0001", "sinlista", "clave-sl", rightsWith({17}));
    signInAs("0001", "sinlista");
    EXPECT_EQ(issue("'TT','LT.10','2024-03-04','2','0','0'"), "");
    signInAs("0001", "jefe");
    for (const char* args : {"'TT','LT.10','04/03/2024','2','0','0'", "'TT','LT.10','2024-03-04','2','x','0'",
                             "'TT','LT.10','2024-03-04','9','0','0'", "NULL,NULL,NULL,NULL,NULL,NULL",
                             "'TT','LT.10','2024-02-30','2','0','0'", "'TT','LT.10','0000-00-00','2','0','0'",
                             "'R9 NADIE','LT.10','2024-03-04','2','0','0'"})
        EXPECT_EQ(issue(args), "") << args;
    // A sub-bank's console: its own code and its sub-tree, never another branch.
    signInAs("R1", "rec");
    for (const char* receiver : {"R2 SUR", "0001", ""})
        EXPECT_EQ(issue(q(receiver) + ",'LT.10','2024-03-04','2','0','0'"), "") << receiver;
    // A date the calendar has but no list is for: refused with a text.
    signInAs("0001", "jefe");
    EXPECT_EQ(issue("'TT','LT.10','9999-12-31','2','0','0'"), "");
    EXPECT_EQ(auditCount("valilist TT LT.10 9999-12-31 % RECHAZADO: Fecha no valida: mas de un año despues de hoy"), 1);
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(auditCount("valilist % RECHAZADO: %"), 12);
    EXPECT_EQ(auditCount("valilist R2 SUR % RECHAZADO: Receptor fuera de su red"), 1);
    for (const char* receiver : {"R1 NORTE", "R11", "TT"})
        EXPECT_NE(issue(q(receiver) + ",'LT.10','2024-03-04','2','0','0'"), "") << receiver;
}

}  // namespace
