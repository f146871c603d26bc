#include "network/NetworkForms.h"

#include "network/Autorizar.h"
#include "network/CombiAge.h"
#include "network/Desauto_phone.h"
#include "network/Desautorizar.h"
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/Seria_maq.h"
#include "network/Seria_maqman.h"
#include "network/UserAge.h"
#include "network/useragex.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerNetworkForms() {
    registerForm(frmuseragex);
    registerForm(frmUserAge);
    registerForm(frmRPTTAgencias);
    registerForm(frmRPTTUsuarios);
    registerForm(frmAutorizar);
    registerForm(frmDesautorizar);
    registerForm(frmDesauto_phone);
    registerForm(frmSeria_maq);
    registerForm(frmSeria_maqman);
    registerForm(frmCombiAge);
}
