#include "lotteries/LotteryForms.h"

#include "lotteries/Activar.h"
#include "lotteries/LisLot.h"
#include "lotteries/Loterxx.h"
#include "lotteries/Ordenar.h"
#include "lotteries/Pmodificar.h"
#include "lotteries/Porcen_new.h"
#include "lotteries/Porcentajes.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerLotteryForms() {
    // The catalogue, its editor, the order and the activation.
    registerForm(frmLisLot);
    registerForm(frmLoterxx);
    registerForm(frmOrdenar);
    registerForm(frmActivar);
    // An agency's commissions and prize values, with their one-lottery and set editors.
    registerForm(frmPorcentajes);
    registerForm(frmPmodificar);
    registerForm(frmPorcen_new);
}
