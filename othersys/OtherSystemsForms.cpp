#include "othersys/OtherSystemsForms.h"

#include "othersys/Cargos_Ad.h"
#include "othersys/Cargos_ad_crea.h"
#include "othersys/Porsisage.h"
#include "othersys/Porsisrece.h"
#include "platform/FormRegistry.h"

void registerOtherSystemsForms() {
    using gvb::ui::registerForm;
    registerForm(frmCargos_Ad);
    registerForm(frmCargos_ad_crea);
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
}
