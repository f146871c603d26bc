#pragma once
// The sales network and the lottery catalogue on top of the core's small bank (CoreFixture.h), for
// the tests of the network's and the lotteries' routines and forms. Business date: Monday 2026-12-14,
// 10:00 (fixClock). What it adds:
//
//   receivers  0001 > R1 > R11 > R111 > R1111; 0001 > R2; R3 inactive; R12 (below R1) may own no
//              agencies directly (option 1 of encargado_ban is '0'); every other one may.
//   agencies   A1 (R1), A11 (R11), A111 (R111), A1111 (R1111), A2 (R2), A3 (R3); A1 has today's valid
//              sales, A11 only annulled lines today, A111 a valid line of an earlier day.
//   groups     "01" collected and "07" not, of 0001; "11" of R11. A1 "/01/07/", A11 "/11/", A2 "/01/".
//   zones      Z1, Z2.      collectors  C1 (0001), C11 (R11).     agency users  A1/taq1, A111/taq111.
//   lotteries  one of every kind, each id three characters (see kLotteries in the .cpp), one of them
//              stored in lower case ("zamorano") and one inactive.
//   consoles   users "red" (0001, every right but the super user's) and "redr" (R11, every right).
//   settings   superusu_texto = kSuperUserText.
//
// Each test adds only its own rows.
#include "tests/support/CoreFixture.h"

class TfrmData;

namespace gvb::test {

inline constexpr const char* kFixtureDate = "2026-12-14";   // a Monday
inline constexpr const char* kSuperUserText = "texto-super-prueba";   // cfg_banca 'superusu_texto'

// The data module as the console of a bank, signed in for real (the session the server's writing
// routines check) with the fields the sign-in sets: BDBANCA, BDID, cheuser2, Tipo, Nivel, Superusu,
// sicrea and zzmocoage (options 11 and 12 of the bank's encargado_ban, written first).
struct ConsoleIdentity {
    const char* bank;
    const char* login;
    bool sicrea = false;
    bool zzmocoage = false;
};
inline constexpr ConsoleIdentity kHeadOffice{"0001", "red"};
inline constexpr ConsoleIdentity kSubBank{"R11", "redr"};
inline constexpr ConsoleIdentity kSubBankCreates{"R11", "redr", true, false};
inline constexpr ConsoleIdentity kSubBankMovesAgencies{"R11", "redr", false, true};

class NetworkDb : public CoreDb {
protected:
    void SetUp() override;
    // Signs `data` (connected to the test database) in as the identity.
    void signInConsole(TfrmData& data, const ConsoleIdentity& who);
};

}  // namespace gvb::test
