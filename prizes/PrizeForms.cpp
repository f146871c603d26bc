#include "prizes/PrizeForms.h"

#include "platform/FormRegistry.h"
#include "prizes/Anular.h"
#include "prizes/Mensa4.h"
#include "prizes/RPRece2111.h"
#include "prizes/RPA.h"
#include "prizes/RPRece211.h"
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
    gvb::ui::registerForm(frmRPTPremios);
    gvb::ui::registerForm(frmTKGanador);
    gvb::ui::registerForm(frmTKGanador1);
}
