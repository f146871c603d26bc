#pragma once
// The network fixture with the core's forms and the sample report forms registered, and a data
// module connected as the console's account (sign it in with console(kHeadOffice) or
// console(kSubBank)). Message boxes go to `boxes`; the lost-connection notice is a registered form.
#include "tests/reports/SampleReport.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/NetworkFixture.h"

namespace gvb::test {

class ReportsDb : public FormsOn<NetworkDb, registerSampleReportForms> {};

}  // namespace gvb::test
