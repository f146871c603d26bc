#include "network/NetworkForms.h"

#include "network/ActiRec.h"
#include "network/agencia.h"
#include "network/Activa_desrece.h"
#include "network/autorece.h"
#include "network/Autorizar.h"
#include "network/Banco_agre.h"
#include "network/Bancos.h"
#include "network/Cargamensa.h"
#include "network/Cargamensa_re.h"
#include "network/CombiAge.h"
#include "network/Cobrador.h"
#include "network/Cobrador2.h"
#include "network/Correos.h"
#include "network/CreaCorreo.h"
#include "network/DatosVende.h"
#include "network/DatosVende1.h"
#include "network/Desauto_phone.h"
#include "network/desautorece.h"
#include "network/DM_usua2.h"
#include "network/DM_usua4.h"
#include "network/Dm_Usua3.h"
#include "network/Dm_usua5.h"
#include "network/Dm_usua51.h"
#include "network/Desautorizar.h"
#include "network/Mensa.h"
#include "network/Mensajes_re.h"
#include "network/Receptor.h"
#include "network/ModifiRece.h"
#include "network/SelePremia.h"
#include "network/Listadorece.h"
#include "network/LisAge.h"
#include "network/ActiAge.h"
#include "network/Cambiopa.h"
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "network/RutaCopia.h"
#include "network/Rutas.h"
#include "network/RutasMod.h"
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
    registerForm(frmAgencia);
    registerForm(frmLisAge);
    registerForm(frmActiAge);
    registerForm(frmuseragex);
    registerForm(frmUserAge);
    registerForm(frmRPTTAgencias);
    registerForm(frmRPTTUsuarios);
    registerForm(frmReceptor);
    registerForm(frmModifiRece);
    registerForm(frmSelePremia);
    registerForm(frmListadorece);
    registerForm(frmCambiopa);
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
    registerForm(frmDM_usua2);
    registerForm(frmDm_Usua3);
    registerForm(frmDM_usua4);
    registerForm(frmDm_usua5);
    registerForm(frmDm_usua51);
    registerForm(frmCobrador);
    registerForm(frmCobrador2);
    registerForm(frmRutas);
    registerForm(frmRutasMod);
    registerForm(frmRutaCopia);
    registerForm(frmHorario);
    registerForm(frmHorarios2);
    registerForm(frmHorarios1);
    registerNetworkPrints();
}
