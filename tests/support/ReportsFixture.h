#pragma once
// Three closed days of sales, results and prizes on top of the prizes fixture (PrizesFixture.h), for
// the report tests of the prizes and the sales: their figures come from the server's own routines.
// Business date Monday 2026-12-14, 10:00. What it adds:
//
//   days       Thursday 2026-12-10 to Saturday 2026-12-12 (kReportDays), each closed with b_cierre_dia
//              after its results were loaded; yesterday (the prizes fixture's lines) too, with the
//              results TRIPLE A "777" PIC and LOTTO 1 "105".
//   sales      on each day, agencies A1, A11, A111, A1111 and A2 sell every play kind (kReportSales)
//              over three tickets 7000 + 100 x day + 1..3, with amounts that differ per agency, day and
//              line; ticket ... + 4 of each is annulled; TRIPLE A "123" of ticket ... + 1 is an annulled
//              line; zamorano "1234" is the one invalid line of each ticket ... + 3.
//   values     every agency has its porcentaje_agencia row on every lottery except A1111 on LOTTO 1 (its
//              owner's row pays it); every sub-bank its porcentaje_receptor row on every lottery.
//   results    loaded through b_premiun by the console user "red" for every lottery that draws on each
//              day (kReportResults); on 2026-12-11 LOTTO 1 is loaded again after the close (a late
//              correction: the history follows it).
//   prizes     what b_premiun settled; the rows whose line id is a multiple of 3 are paid ('C', paid the
//              day after their draw) before the correction.
//
// Each test adds only its own rows. Golden files of report tests are computed from these figures.
#include "tests/support/PrizesFixture.h"

namespace gvb::test {

inline constexpr const char* kReportDays[] = {"2026-12-10", "2026-12-11", "2026-12-12"};

struct ReportSale {
    const char* lottery;
    const char* numero;
    const char* signo;
};
struct ReportResult {
    const char* lottery;
    const char* numero[3];   // per day of kReportDays, as the console sends it
    const char* signo[3];
};

class ReportDataDb : public PrizesDb {
protected:
    void SetUp() override;
};

}  // namespace gvb::test
