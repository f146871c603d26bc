#pragma once
// The invariants that tie the sales history to the lines, the prizes and the stored rates, as
// queries that list the rows breaking them (empty when they hold). Shared by the tests of the close
// and of every fixture that closes days.
//
//   agencyBreaches      I6: each (d, a, L) row against its counted lines, its prize rows and its rates,
//                       and every counted (d, a, L) of the history's lines has its row
//   rollUpBreaches      I7: sales of R are those of its child sub-banks and own agencies; prizes (modes
//                       0, 1, 3) and commission (0, 3) those of the agencies of its whole sub-tree
//   headTotalBreaches   I8: the first level carries every agency's sales
//   marginBreaches      I9: the margin identity of every sub-bank, and a mode-0 one transparent: its
//                       utilidad is that of the agencies of its whole sub-tree (its margin is 0 only
//                       when the sub-banks below it are transparent too)
//   conservationBreaches I20: agencies' shares, sub-banks' margins and the head bank's gain add up to
//                       what the agencies made
#include "tests/support/TestDb.h"

namespace gvb::test::history {

Rows agencyBreaches(TestDb& db);
Rows rollUpBreaches(TestDb& db);
Rows headTotalBreaches(TestDb& db);
Rows marginBreaches(TestDb& db);
Rows conservationBreaches(TestDb& db);

}  // namespace gvb::test::history
