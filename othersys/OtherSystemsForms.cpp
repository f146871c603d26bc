/*
 * Makes each other-systems form known to the form registry, mostly by its global instance pointer,
 * then calls registerOtherSystemsPrints() so one call covers both the forms and the print layouts.
 */
#include "othersys/OtherSystemsForms.h"

#include "othersys/ApordiasG.h"
#include "othersys/ApormesesG.h"
#include "othersys/Cargos_Ad.h"
#include "othersys/Cargos_ad_crea.h"
#include "othersys/Porsisage.h"
#include "othersys/Porsisrece.h"
#include "othersys/Preve.h"
#include "othersys/Rcierres.h"
#include "othersys/RotroSis.h"
#include "othersys/RotroSis2.h"
#include "othersys/Rotrosis21.h"
#include "othersys/Rotrosis3.h"
#include "othersys/RPRecG2.h"
#include "othersys/RPRecG21.h"
#include "othersys/RPRecG22.h"
#include "platform/FormRegistry.h"

void registerOtherSystemsForms() {
    using gvb::ui::registerForm;
    registerForm(frmCargos_Ad);
    registerForm(frmCargos_ad_crea);
    // Each of the five Porsisage and five Porsisrece forms is registered on its own, including the
    // ...11 dialogs.
    registerForm(frmPorsisage);
    registerForm(frmPorsisage1);
    registerForm(frmPorsisage11);
    registerForm(frmPorsisage2);
    registerForm(frmPorsisage3);
    registerForm(frmPorsisrece);
    registerForm(frmPorsisrece1);
    registerForm(frmPorsisrece11);
    registerForm(frmPorsisrece2);
    registerForm(frmPorsisrece3);
    registerForm(frmPreve);
    registerForm(frmPreve1);
    registerForm(frmRcierres);
    registerForm(frmRcierres1);
    registerForm(frmRotroSis);
    // TfrmRotroSis2 is the only entry given as an explicit type argument plus a name string
    // instead of a global pointer, and the string matches the class name.
    gvb::ui::registerForm<TfrmRotroSis2>(QStringLiteral("TfrmRotroSis2"), true);   // a window per opening
    registerForm(frmRotrosis21);
    registerForm(frmRotrosis3);
    registerForm(frmRPRecG2);
    registerForm(frmRPRecG21, true);   // a new window for every level opened
    registerForm(frmRPRecG22);
    registerForm(frmApormesesG);
    registerForm(frmApordiasG);
    registerOtherSystemsPrints();
}
