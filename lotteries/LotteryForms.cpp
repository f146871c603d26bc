#include "lotteries/LotteryForms.h"

#include "lotteries/Activar.h"
#include "lotteries/Agetopegru.h"
#include "lotteries/Agetopegru1.h"
#include "lotteries/ControlTopes.h"
#include "lotteries/ControlTopes1.h"
#include "lotteries/ct0.h"
#include "lotteries/Atapado.h"
#include "lotteries/Destapamar.h"
#include "lotteries/DispoNro.h"
#include "lotteries/LisLot.h"
#include "lotteries/Loterxx.h"
#include "lotteries/Ordenar.h"
#include "lotteries/RifaCarga.h"
#include "lotteries/RifaGene.h"
#include "lotteries/Tapados.h"
#include "lotteries/TopeDina2.h"
#include "lotteries/AtopeDina.h"
#include "lotteries/TopeGrupo.h"
#include "lotteries/AtopeGrupo.h"
#include "lotteries/Pmodificar.h"
#include "lotteries/Porcen_new.h"
#include "lotteries/Porcentajes.h"
#include "lotteries/Maximos.h"
#include "lotteries/Mmodificar.h"
#include "lotteries/Pmodificar2.h"
#include "lotteries/Porce_new2.h"
#include "lotteries/Porce_new3.h"
#include "lotteries/Porcentajes2.h"
#include "lotteries/Porcentajes3.h"
#include "lotteries/pmodificar3.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerLotteryForms() {
    // The catalogue, its editor, the order and the activation.
    registerForm(frmLisLot);
    registerForm(frmLoterxx);
    registerForm(frmOrdenar);
    registerForm(frmActivar);
    // Raffles: no menu entry reaches them.
    registerForm(frmRifaGene);
    registerForm(frmRifaCarga);
    // Blocked numbers: the list (a new one at every opening), blocking, and the unblocking form.
    registerForm(frmTapados, true);
    registerForm(frmAtapado);
    registerForm(frmDestapamar);
    // An agency's commissions and prize values, with their one-lottery and set editors.
    registerForm(frmPorcentajes);
    registerForm(frmPmodificar);
    registerForm(frmPorcen_new);
    // The availability of one number, level by level.
    registerForm(frmDispoNro);
    // Dynamic limits and group limits, each list with its entry dialog.
    registerForm(frmTopeDina2);
    registerForm(frmAtopeDina);
    registerForm(frmTopeGrupo);
    registerForm(frmAtopeGrupo);
    // A sub-bank's percentages and its maxima, each with its one-lottery and set editors.
    registerForm(frmPorcentajes2);
    registerForm(frmPmodificar2);
    registerForm(frmPorce_new2);
    registerForm(frmMaximos);
    registerForm(frmMmodificar);
    registerForm(frmPorce_new3);
    // Group maxima: no menu entry or form reaches them.
    registerForm(frmPorcentajes3);
    registerForm(frmpmodificar3);
    // Members of the limit groups, and the control of prize limits with its two drill-downs.
    registerForm(frmAgetopegru);
    registerForm(frmAgetopegru1);
    registerForm(frmControlTopes);
    registerForm(frmct0);
    registerForm(frmControlTopes1);
}
