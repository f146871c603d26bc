#include "network/NetworkForms.h"

#include "network/Banco_agre.h"
#include "network/Bancos.h"
#include "network/Correos.h"
#include "network/CreaCorreo.h"
#include "network/DatosVende.h"
#include "network/DatosVende1.h"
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
    registerForm(frmBancos);
    registerForm(frmBanco_agre);
    registerForm(frmDatosVende);
    registerForm(frmDatosVende1);
    registerForm(frmCorreos);
    registerForm(frmCreaCorreo);
}
