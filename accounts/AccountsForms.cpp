#include "accounts/AccountsForms.h"

#include "accounts/Mensa3.h"
#include "accounts/cargapago2.h"
#include "platform/FormRegistry.h"

void registerAccountsForms() {
    gvb::ui::registerForm(frmcargapago2);
    gvb::ui::registerForm(frmMensa3);
}
