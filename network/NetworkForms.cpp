#include "network/NetworkForms.h"

#include "network/ActiRec.h"
#include "network/Activa_desrece.h"
#include "network/Receptor.h"
#include "network/autorece.h"
#include "network/desautorece.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerNetworkForms() {
    registerForm(frmReceptor);
    registerForm(frmActiva_desrece);
    registerForm(frmActiRec);
    registerForm(frmautorece);
    registerForm(frmdesautorece);
}
