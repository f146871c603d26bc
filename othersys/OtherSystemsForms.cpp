#include "othersys/OtherSystemsForms.h"

#include "othersys/ApordiasG.h"
#include "othersys/ApormesesG.h"
#include "othersys/Cargos_Ad.h"
#include "othersys/Cargos_ad_crea.h"
#include "othersys/RPRecG2.h"
#include "othersys/RPRecG21.h"
#include "othersys/RPRecG22.h"
#include "platform/FormRegistry.h"

void registerOtherSystemsForms() {
    using gvb::ui::registerForm;
    registerForm(frmCargos_Ad);
    registerForm(frmCargos_ad_crea);
    registerForm(frmRPRecG2);
    registerForm(frmRPRecG21, true);   // a new window for every level opened
    registerForm(frmRPRecG22);
    registerForm(frmApormesesG);
    registerForm(frmApordiasG);
}
