#include "expenses/ExpenseForms.h"

#include "expenses/CambiaEstado.h"
#include "expenses/Concilia.h"
#include "expenses/Gastocon.h"
#include "expenses/Gastosvar.h"
#include "expenses/ListadoGas.h"
#include "expenses/Metagasto.h"
#include "expenses/Modifigas.h"
#include "expenses/ReciboGas.h"
#include "expenses/Res_Ger.h"
#include "expenses/Res_Ger11.h"
#include "expenses/Res_Ger12New.h"
#include "expenses/GraficoGasto.h"
#include "expenses/ReporteGas.h"
#include "expenses/ReporteGas2.h"
#include "platform/FormRegistry.h"

void registerExpenseForms() {
    gvb::ui::registerForm(frmGastocon);
    gvb::ui::registerForm(frmModifigas);
    gvb::ui::registerForm(frmListadoGas);
    gvb::ui::registerForm(FrmGastosvar);
    gvb::ui::registerForm(frmmetagasto);
    gvb::ui::registerForm(frmReciboGas);
    gvb::ui::registerForm(frmConcilia);
    gvb::ui::registerForm(frmCambiaEstado);
    gvb::ui::registerForm(frmReporteGas);
    gvb::ui::registerForm(frmGraficoGasto);
    // Every drill of the expense summary is a window of its own, deleted once it closes.
    gvb::ui::registerForm(frmReporteGas2, true);
    gvb::ui::registerForm(frmRes_Ger);
    gvb::ui::registerForm(frmRes_Ger12New);
    // Every level of the management summary is a window of its own, deleted once it closes.
    gvb::ui::registerForm(frmRES_GER11, true);
    registerExpensePrints();
}
