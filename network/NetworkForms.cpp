#include "network/NetworkForms.h"

#include "network/ActiRec.h"
#include "network/Activa_desrece.h"
#include "network/autorece.h"
#include "network/Autorizar.h"
#include "network/Banco_agre.h"
#include "network/Bancos.h"
#include "network/Cargamensa.h"
#include "network/Cargamensa_re.h"
#include "network/CombiAge.h"
#include "network/Correos.h"
#include "network/CreaCorreo.h"
#include "network/DatosVende.h"
#include "network/DatosVende1.h"
#include "network/Desauto_phone.h"
#include "network/desautorece.h"
#include "network/Desautorizar.h"
#include "network/Mensa.h"
#include "network/Mensajes_re.h"
#include "network/Receptor.h"
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/Seria_maq.h"
#include "network/Seria_maqman.h"
#include "network/UserAge.h"
#include "network/useragex.h"
#include "network/Grupos.h"
#include "network/GruposE.h"
#include "network/Horario.h"
#include "network/Horarios1.h"
#include "network/Horarios2.h"
#include "network/LisGrp.h"
#include "network/SeleCobra.h"
#include "network/SeleGrupo.h"
#include "network/SeleRece2.h"
#include "network/ZonasCrea.h"
#include "network/zonas.h"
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
    registerForm(frmAutorizar);
    registerForm(frmDesautorizar);
    registerForm(frmDesauto_phone);
    registerForm(frmSeria_maq);
    registerForm(frmSeria_maqman);
    registerForm(frmCombiAge);
    registerForm(frmMensa);
    registerForm(frmCargamensa);
    registerForm(frmMensajes_re);
    registerForm(frmCargamensa_re);
    registerForm(frmBancos);
    registerForm(frmBanco_agre);
    registerForm(frmDatosVende);
    registerForm(frmDatosVende1);
    registerForm(frmCorreos);
    registerForm(frmCreaCorreo);
    registerForm(frmLisGrp);
    registerForm(frmGrupos);
    registerForm(frmGruposE);
    registerForm(frmzonas);
    registerForm(frmZonasCrea);
    registerForm(frmSeleRece2);
    registerForm(frmSeleGrupo);
    registerForm(frmSeleCobra);
    registerForm(frmHorario);
    registerForm(frmHorarios2);
    registerForm(frmHorarios1);
}
