#include "sales/SalesForms.h"

#include "platform/FormRegistry.h"
#include "sales/RPRece211T.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"

// Each form of the sales monitoring and analysis registers here as it is written:
//   gvb::ui::registerForm(frmRPRece2);
// The sales drill-down's levels, the play-type level of the profitability and the sub-level play
// analysis are made anew at every drill: registerForm(frmRPRece21, true).
void registerSalesForms() {
    gvb::ui::registerForm(frmVentasGene11T);
    gvb::ui::registerForm(frmVentasGene11A);
    gvb::ui::registerForm(frmVentasGene11U);
    gvb::ui::registerForm(frmRPRece211T);
}
