#include "expenses/ExpenseForms.h"

#include "expenses/Gastocon.h"
#include "expenses/Gastosvar.h"
#include "expenses/ListadoGas.h"
#include "expenses/Metagasto.h"
#include "expenses/Modifigas.h"
#include "expenses/ReciboGas.h"
#include "platform/FormRegistry.h"

void registerExpenseForms() {
    gvb::ui::registerForm(frmGastocon);
    gvb::ui::registerForm(frmModifigas);
    gvb::ui::registerForm(frmListadoGas);
    gvb::ui::registerForm(FrmGastosvar);
    gvb::ui::registerForm(frmmetagasto);
    gvb::ui::registerForm(frmReciboGas);
}
