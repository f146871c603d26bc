#pragma once
// The invariants of the accounts (the day rows of agencies and sub-banks, their movements, loans and
// fixed charges), as queries that list the rows breaking them with their keys (empty when they hold),
// exact to the cent. Beside HistoryInvariants.h; shared by the accounts' tests and the randomized test.
//
//   identityBreaches    I10: saldo = pendiente + util_dia + cargos + prestamos + ajustes + varios - pagos
//                       (no varios on a sub-bank row), and por = vb - vn
//   carryBreaches       I11: pendiente is the saldo of the code's row before, 0 for its first
//   telescopeBreaches   I12: b_ult_pen of the day after a code's last row equals b_ult_pen of its first
//                       plus every day's saldo - pendiente between
//   sourceBreaches      I13: pagos, ajustes + varios (ajustes on a sub-bank row), cargos, prestamos,
//                       vb, vn, premios and util_dia equal the sums of their sources of the day
//   loanBreaches        I14: 0 <= monto - collections; a collection only after the loan's date, on a day
//                       of its mask and never above its instalment (those in force: a collection before
//                       the loan's last change followed the terms of then)
//   fixedChargeBreaches I15: one posting per charge and day, only on a day of its mask after its date,
//                       of a charge in state 'A'
//   breaches            all of the above, each row led by its invariant's name
#include "tests/support/TestDb.h"

namespace gvb::test::account {

Rows identityBreaches(TestDb& db);
Rows carryBreaches(TestDb& db);
Rows telescopeBreaches(TestDb& db);
Rows sourceBreaches(TestDb& db);
Rows loanBreaches(TestDb& db);
Rows fixedChargeBreaches(TestDb& db);
Rows breaches(TestDb& db);

}  // namespace gvb::test::account
