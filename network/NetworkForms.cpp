#include "network/NetworkForms.h"

#include "network/Cargamensa.h"
#include "network/Cargamensa_re.h"
#include "network/Mensa.h"
#include "network/Mensajes_re.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerNetworkForms() {
    registerForm(frmMensa);
    registerForm(frmCargamensa);
    registerForm(frmMensajes_re);
    registerForm(frmCargamensa_re);
}
