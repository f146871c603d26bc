#include "othersys/OtherSystemsForms.h"

#include "othersys/Cargos_Ad.h"
#include "othersys/Cargos_ad_crea.h"
#include "othersys/Preve.h"
#include "othersys/Rcierres.h"
#include "platform/FormRegistry.h"

void registerOtherSystemsForms() {
    using gvb::ui::registerForm;
    registerForm(frmCargos_Ad);
    registerForm(frmCargos_ad_crea);
    registerForm(frmPreve);
    registerForm(frmPreve1);
    registerForm(frmRcierres);
    registerForm(frmRcierres1);
}
