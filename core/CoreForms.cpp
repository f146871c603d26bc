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
#include "core/RPTListas.h"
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
    registerForm<TfrmIniciar>("TfrmIniciar", frmIniciar);
    registerForm<TfrmData>("TfrmData", frmData);
    registerForm<TfrmCodigoCon>("TfrmCodigoCon", frmCodigoCon);
    registerForm<TfrmAbarra>("TfrmAbarra", frmAbarra);
    registerForm<TfrmNo_conexion>("TfrmNo_conexion", frmNo_conexion);
    registerForm<TfrmMensa2>("TfrmMensa2", frmMensa2);
    registerForm<TfrmMensaje2>("TfrmMensaje2", frmMensaje2);
    registerForm<Tfrmpruebas>("Tfrmpruebas", frmpruebas);
    registerForm<TfrmRPTListas>("TfrmRPTListas", frmRPTListas);
    // Only its audit call exists: the general list of plays, its print and export come with the
    // sales reports, and until then the menu keeps "Lista General" disabled.
    gvb::ui::FormRegistry::instance().setOpenable("TfrmRPTListas", false);
    registerForm<TfrmBuscoRece>("TfrmBuscoRece", frmBuscoRece);
    registerForm<TfrmBuscoAge>("TfrmBuscoAge", frmBuscoAge);
    registerForm<TfrmDiro>("TfrmDiro", frmDiro);
    registerForm<TfrmClave>("TfrmClave", frmClave);
    registerForm<TfrmMenu>("TfrmMenu", frmMenu);
    registerForm<TfrmIndexo>("TfrmIndexo", frmIndexo);
    registerForm<TfrmMenuvalida>("TfrmMenuvalida", frmMenuvalida);
    registerForm<TfrmNiveles>("TfrmNiveles", frmNiveles);
    registerForm<TfrmUsuba>("TfrmUsuba", frmUsuba);
    registerForm<Tfrmusura>("Tfrmusura", frmusura);
    registerForm<TfrmUsurec>("TfrmUsurec", frmUsurec);
    registerForm<TfrmUsuredit>("TfrmUsuredit", frmUsuredit);
    registerForm<TfrmMoroso>("TfrmMoroso", frmMoroso);
    registerForm<TfrmInfo_time>("TfrmInfo_time", frmInfo_time);
    registerForm<TfrmAStyle>("TfrmAStyle", frmAStyle);
    registerForm<TfrmPediClave>("TfrmPediClave", frmPediClave);
    registerForm<TfrmClave_mod>("TfrmClave_mod", frmClave_mod);
}
