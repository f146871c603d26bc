#include "network/NetworkForms.h"

#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/UserAge.h"
#include "network/useragex.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerNetworkForms() {
    registerForm(frmuseragex);
    registerForm(frmUserAge);
    registerForm(frmRPTTAgencias);
    registerForm(frmRPTTUsuarios);
}
