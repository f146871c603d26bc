#include "accounts/AccountsForms.h"

#include "accounts/CajaSele.h"
#include "accounts/cargapago2.h"
#include "accounts/cargapago2_rece.h"
#include "accounts/Cargopago3.h"
#include "accounts/Cargopago3_rece.h"
#include "accounts/CargosFijos.h"
#include "accounts/Cargosvar.h"
#include "accounts/Cargosvar0.h"
#include "accounts/Cargosvar0_rece.h"
#include "accounts/Cargosvar_rece.h"
#include "accounts/CreaPresta.h"
#include "accounts/Conci.h"
#include "accounts/Mensa3.h"
#include "accounts/Prestamos.h"
#include "accounts/Res_Fin.h"
#include "accounts/Res_Fin_Cv.h"
#include "accounts/Res_Fin_Pe.h"
#include "accounts/Resumenfinal.h"
#include "accounts/Resumenfinal_rece.h"
#include "accounts/RGCVPE.h"
#include "accounts/RPTPendientes.h"
#include "accounts/RPTVencidos.h"
#include "accounts/RPTVencidos_rece.h"

#include "platform/FormRegistry.h"

void registerAccountsForms() {
    gvb::ui::registerForm(frmcargapago2);
    gvb::ui::registerForm(frmMensa3);
    gvb::ui::registerForm(frmCargopago3);
    gvb::ui::registerForm(frmCajaSele);
    gvb::ui::registerForm(frmCargosvar);
    gvb::ui::registerForm(frmCargosvar0);
    // The sub-banks' sheet opens itself one level down: a new instance at every drill.
    gvb::ui::registerForm(frmcargapago2_rece, true);
    gvb::ui::registerForm(frmcargopago3_rece);
    gvb::ui::registerForm(frmCargosvar_rece);
    gvb::ui::registerForm(frmCargosvar0_rece);
    gvb::ui::registerForm(frmRGCVPE_A);
    gvb::ui::registerForm(frmRGCVPE_R);
    gvb::ui::registerForm(frmPrestamos);
    gvb::ui::registerForm(frmPrestamos_rece);
    gvb::ui::registerForm(frmCreaPresta);
    gvb::ui::registerForm(frmcreapresta_re);
    gvb::ui::registerForm(frmAgrCargo);
    gvb::ui::registerForm(frmEliCargo);
    gvb::ui::registerForm(frmRPTCargos);
    gvb::ui::registerForm(frmRes_Fin);
    gvb::ui::registerForm(frmRes_Fin_Cv);
    gvb::ui::registerForm(frmRes_Fin_Pe);
    gvb::ui::registerForm(frmConci_age);
    gvb::ui::registerForm(frmConci_age2);
    gvb::ui::registerForm(frmConci_ageXXI);
    gvb::ui::registerForm(frmConci_age3);
    gvb::ui::registerForm(frmConci_age4);
    gvb::ui::registerForm(frmConci_ageXXII);
    gvb::ui::registerForm(frmConci_rece);
    gvb::ui::registerForm(frmConci_rece2);
    gvb::ui::registerForm(frmConci_receXXI);
    gvb::ui::registerForm(frmConci_rece3);
    gvb::ui::registerForm(frmConci_rece4);
    gvb::ui::registerForm(frmResumenfinal);
    gvb::ui::registerForm(frmResumenfinal_rece);
    gvb::ui::registerForm(frmRPTVencidos);
    gvb::ui::registerForm(frmRPTVencidos_rece);
    gvb::ui::registerForm(frmRPTPendientes);
    registerAccountsPrints();
}
