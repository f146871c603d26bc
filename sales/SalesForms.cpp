#include "sales/SalesForms.h"

#include "platform/FormRegistry.h"

// Each form of the sales monitoring and analysis registers here as it is written:
//   gvb::ui::registerForm(frmRPRece2);
// The sales drill-down's levels, the play-type level of the profitability and the sub-level play
// analysis are made anew at every drill: registerForm(frmRPRece21, true).
void registerSalesForms() {}
