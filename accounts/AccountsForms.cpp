#include "accounts/AccountsForms.h"

#include "accounts/CajaSele.h"
#include "accounts/Cargopago3.h"
#include "accounts/Cargosvar.h"
#include "accounts/Cargosvar0.h"
#include "accounts/Mensa3.h"
#include "accounts/RPTPendientes.h"
#include "accounts/RPTVencidos.h"
#include "accounts/RPTVencidos_rece.h"
#include "accounts/Resumenfinal.h"
#include "accounts/Resumenfinal_rece.h"
#include "accounts/cargapago2.h"
#include "platform/FormRegistry.h"

void registerAccountsForms() {
    gvb::ui::registerForm(frmcargapago2);
    gvb::ui::registerForm(frmMensa3);
    gvb::ui::registerForm(frmCargopago3);
    gvb::ui::registerForm(frmCajaSele);
    gvb::ui::registerForm(frmCargosvar);
    gvb::ui::registerForm(frmCargosvar0);
    gvb::ui::registerForm(frmResumenfinal);
    gvb::ui::registerForm(frmResumenfinal_rece);
    gvb::ui::registerForm(frmRPTVencidos);
    gvb::ui::registerForm(frmRPTVencidos_rece);
    gvb::ui::registerForm(frmRPTPendientes);
}
