#pragma once
// The reports fixture (tests/support/ReportsFixture.h) with the core's and the sales forms registered,
// a stand-in for the ticket detail, and a data module connected as the console's account: sign it in
// with console(kHeadOffice) or console(kSubBank). Message boxes go to `boxes`; workbooks are written
// to a folder of the test's own.
#include "sales/SalesForms.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/TicketDetailStandIn.h"

namespace gvb::test {

class VentasDb : public WithWorkbooks<FormsOn<ReportDataDb, registerSalesForms, registerTicketDetailStandIn>> {};

}  // namespace gvb::test
