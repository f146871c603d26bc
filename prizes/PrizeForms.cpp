#include "prizes/PrizeForms.h"

#include "platform/FormRegistry.h"
#include "prizes/Anular.h"
#include "prizes/Mensa4.h"
#include "prizes/RPRece2111.h"
#include "prizes/RPA.h"
#include "prizes/RPRece211.h"
#include "prizes/ConfProc.h"
#include "prizes/EjePre.h"
#include "prizes/MTicket.h"
#include "prizes/Premios.h"
#include "prizes/Premios_new.h"
#include "prizes/Seleccion2.h"
#include "prizes/Sorteador.h"
#include "prizes/Sorteador2.h"
#include "prizes/mensaje.h"
#include "prizes/ControPre.h"
#include "prizes/Repremiar2.h"
#include "prizes/VPremios.h"
#include "prizes/RPTPremios.h"
#include "prizes/TKGanador.h"
#include "prizes/TKGanador1.h"

// Each form of the prizes and tickets registers here as it is written:
//   gvb::ui::registerForm(frmRPTPremios);
// The per-opening ones (new window at every drill) with registerForm(frmX, true).
void registerPrizeForms() {
    gvb::ui::registerForm(frmRPRece2111);
    gvb::ui::registerForm(frmMensa4);
    gvb::ui::registerForm(frmAnular);
    gvb::ui::registerForm(frmRPRece211);
    gvb::ui::registerForm(frmRPA);
    gvb::ui::registerForm(frmPremios_new);
    gvb::ui::registerForm(frmmensaje);
    gvb::ui::registerForm(frmSeleccion2);
    gvb::ui::registerForm(frmPremios);
    gvb::ui::registerForm(frmConfProc);
    gvb::ui::registerForm(frmMTicket);
    gvb::ui::registerForm(frmEjePre);
    gvb::ui::registerForm(frmSorteador);
    gvb::ui::registerForm(frmSorteador2);
    gvb::ui::registerForm(frmVPremios);
    gvb::ui::registerForm(frmControPre);
    gvb::ui::registerForm(frmRepremiar2);
    gvb::ui::registerForm(frmRPTPremios);
    gvb::ui::registerForm(frmTKGanador);
    gvb::ui::registerForm(frmTKGanador1);
    registerPrizePrints();
}
