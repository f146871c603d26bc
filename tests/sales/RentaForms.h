#pragma once
// The profitability history (tests/db/RentaFixture.h) with the core's and the sales forms registered
// and a data module connected as the console's account: sign it in with console(kHeadOffice) or
// console(kSubBank). Message boxes go to `boxes`; workbooks are written to a folder of the test's own.
#include "sales/SalesForms.h"
#include "tests/db/RentaFixture.h"
#include "tests/support/FormsFixture.h"

namespace gvb::test {

class RentaForms : public WithWorkbooks<FormsOn<RentaDb, registerSalesForms>> {};

}  // namespace gvb::test
