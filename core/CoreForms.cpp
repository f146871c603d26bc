#include "core/CoreForms.h"

#include "core/AStyle.h"
#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "core/Clave.h"
#include "core/Clave_mod.h"
#include "core/CodigoCon.h"
#include "core/Data.h"
#include "core/Diro.h"
#include "core/Indexo.h"
#include "core/Info_time.h"
#include "core/Iniciar.h"
#include "core/Mensa2.h"
#include "core/Mensaje2.h"
#include "core/Menu.h"
#include "core/Menuvalida.h"
#include "core/Niveles.h"
#include "core/Moroso.h"
#include "core/No_conexion.h"
#include "core/PediClave.h"
#include "core/Usuba.h"
#include "core/Usurec.h"
#include "core/Usuredit.h"
#include "core/abarra.h"
#include "core/pruebas.h"
#include "core/usura.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerCoreForms() {
    installDataNotices();
    registerForm(frmIniciar);
    registerForm(frmData);
    registerForm(frmCodigoCon);
    registerForm(frmAbarra);
    registerForm(frmNo_conexion);
    registerForm(frmMensa2);
    registerForm(frmMensaje2);
    registerForm(frmpruebas);
    registerForm(frmBuscoRece);
    registerForm(frmBuscoAge);
    registerForm(frmDiro);
    registerForm(frmClave);
    registerForm(frmMenu);
    registerForm(frmIndexo);
    registerForm(frmMenuvalida);
    registerForm(frmNiveles);
    registerForm(frmUsuba);
    registerForm(frmusura);
    registerForm(frmUsurec);
    registerForm(frmUsuredit);
    registerForm(frmMoroso);
    registerForm(frmInfo_time);
    registerForm(frmAStyle);
    registerForm(frmPediClave);
    registerForm(frmClave_mod);
}
