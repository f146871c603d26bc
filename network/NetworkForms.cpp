#include "network/NetworkForms.h"

#include "network/ActiRec.h"
#include "network/Activa_desrece.h"
#include "network/Cargamensa.h"
#include "network/Cargamensa_re.h"
#include "network/Mensa.h"
#include "network/Mensajes_re.h"
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/Receptor.h"
#include "network/UserAge.h"
#include "network/autorece.h"
#include "network/desautorece.h"
#include "network/useragex.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerNetworkForms() {
    registerForm(frmuseragex);
    registerForm(frmUserAge);
    registerForm(frmRPTTAgencias);
    registerForm(frmRPTTUsuarios);
    registerForm(frmReceptor);
    registerForm(frmActiva_desrece);
    registerForm(frmActiRec);
    registerForm(frmautorece);
    registerForm(frmdesautorece);
    registerForm(frmMensa);
    registerForm(frmCargamensa);
    registerForm(frmMensajes_re);
    registerForm(frmCargamensa_re);
}
